#pragma once
// The date text columns whose every text has the one form "dd/mm/yyyy..." (DatasCanonicas), or
// the strict one, read from the database for one run: the period's ranges ({entre:}) leave out
// the rows of a text in another form, and the short reading reads a text of another form wrong,
// so the form is read again at the run's end, other users having had the run's time to change a
// row.
#include <QDate>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/pecassql.h"

namespace db {

class DatasCanonicasDoBanco : public DatasCanonicas {
public:
    // `verificarCancelamento` is called while a statement waits for forms read ahead, and
    // throws to end the wait when the run is cancelled.
    explicit DatasCanonicasDoBanco(Connection& conexao, std::function<void()> verificarCancelamento = {});
    ~DatasCanonicasDoBanco() override;
    DatasCanonicasDoBanco(const DatasCanonicasDoBanco&) = delete;
    DatasCanonicasDoBanco& operator=(const DatasCanonicasDoBanco&) = delete;
    // Both read the first time a statement asks, with one query over the table's rows.
    bool canonica(const std::string& tabela, const std::string& coluna) override;
    FormaEstrita estrita(const std::string& tabela, const std::string& coluna) override;
    // Those not read yet, with one scan a table.
    void preparar(const std::vector<std::pair<std::string, std::string>>& colunas) override;
    // The forms the run's statements (their texts, with the days the run binds) will ask of,
    // read ahead on an attachment of its own while the run goes on, a table at a time in the
    // order they first ask, with one scan a table; a statement that asks before its table is
    // read waits for it. Where that cannot be done the statement reads them as it asks.
    void antecipar(std::vector<std::string> instrucoes, std::map<std::string, QDate, std::less<>> dias);
    // A statement of the run begins: those before it have read all their rows. A table whose
    // every statement that asks of it has ended is read again then, while the run goes on.
    void instrucaoIniciada();
    // The columns whose texts, read again now, no longer keep the form they were taken to have
    // ("TABELA.COLUNA"): canonical, strict, or strict and every one a date, whose period is read
    // by its days' texts alone, which a text of that form holding no date escapes. Of a table,
    // only the rows written since the oldest transaction then active, when that was known.
    std::vector<std::string> alteradas();
    Connection& conexao() const { return conexao_; }

private:
    // Their order is that of the values the scan gives.
    enum class Forma { Outra = 0, Canonica = 1, Estrita = 2, Datas = 3, Dias = 4 };
    struct Antecipacao;
    Forma forma(const std::string& tabela, const std::string& coluna);
    bool antecipada(const std::string& chave);
    void pararAntecipacao();
    static std::vector<Forma> ler(Connection& conexao, const TiposColunas& tipos, const std::string& tabela,
                                  const std::vector<std::string>& colunas, std::optional<std::int64_t> desde = {});
    std::vector<Forma> ler(const std::string& tabela, const std::vector<std::string>& colunas);
    void executarAntecipacao(ConnectionParams params, TiposColunas tipos, std::vector<std::string> instrucoes,
                             std::map<std::string, QDate, std::less<>> dias);
    Connection& conexao_;
    std::function<void()> verificarCancelamento_;
    std::map<std::string, Forma> colunas_;  // "TABELA.COLUNA"
    // The oldest transaction active before a scan this run used: rows written later are those
    // the end reads again. Unset where it could not be read (every row is read again).
    std::optional<std::int64_t> desde_;
    bool semLimite_ = false;
    // Statements begun (instrucaoIniciada); of each column, how many had begun when a statement
    // last asked of it; the columns whose forms came from the reading ahead, and what it read
    // again (Antecipacao::conferidas).
    std::size_t iniciadas_ = 0;
    std::map<std::string, std::size_t> perguntada_;
    std::set<std::string> adiantadas_;
    std::map<std::string, std::pair<Forma, std::size_t>> conferidas_;
    std::unique_ptr<Antecipacao> antecipacao_;
};

// Texts that were "dd/mm/yyyy..." when a run began changed form during it: a row changed then
// may be missing from the files. `colunas`: "TABELA.COLUNA".
class DatasAlteradasNaGeracao : public std::runtime_error {
public:
    explicit DatasAlteradasNaGeracao(std::vector<std::string> colunas);
    const std::vector<std::string>& colunas() const { return colunas_; }

private:
    std::vector<std::string> colunas_;
};

}  // namespace db
