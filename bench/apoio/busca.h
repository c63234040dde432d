#pragma once
// The floor of a run: its statements fetched through the client API and nothing else, each
// row fetched into the statement's own output message and left there.
#include <QDate>
#include <map>
#include <string>
#include <vector>

#include "db/connection.h"

namespace Firebird {
class IAttachment;
}

namespace bench {

class BuscaCrua {
public:
    // Attaches on its own, with the connection's user, password and character set.
    explicit BuscaCrua(const db::ConnectionParams& p);
    ~BuscaCrua();
    BuscaCrua(const BuscaCrua&) = delete;
    BuscaCrua& operator=(const BuscaCrua&) = delete;

    // Prepares, binds and fetches every statement in turn, all in one read-committed
    // transaction (record versions, waiting), as the data layer reads; returns the rows.
    // Parameters are DATE or TIMESTAMP, looked up by name in `datas`, bound as the run binds
    // a period: whole days, so a TIMESTAMP where the text takes the day as the period's end
    // gets the day's last instant and rows of that day with a time of day are fetched.
    long buscar(const std::vector<std::string>& instrucoes, const std::map<std::string, QDate>& datas);

    // One statement on its own, with its plan as the engine chose it.
    struct Medida {
        long linhas = 0;
        double segundos = 0;
        std::string plano;
    };
    Medida medir(const std::string& instrucao, const std::map<std::string, QDate>& datas);

private:
    long executar(const std::vector<std::string>& instrucoes, const std::map<std::string, QDate>& datas,
                  std::string* plano);
    Firebird::IAttachment* att_ = nullptr;
};

// The same statements through the data layer on `c`, the days bound as whole days as the run
// binds them, every column of every row read; returns the rows.
long buscarCamada(db::Connection& c, const std::vector<std::string>& instrucoes,
                  const std::map<std::string, QDate>& datas);

// One line per statement: its rows, its time bare and through the data layer, and its plan.
void detalharInstrucoes(db::Connection& c, BuscaCrua& crua, const std::vector<std::string>& instrucoes,
                        const std::map<std::string, QDate>& datas);

}  // namespace bench
