#pragma once
// The date text columns whose every text has the one form "dd/mm/yyyy..." (DatasCanonicas), or
// the strict one, read from the database for one run: the period's ranges ({entre:}) leave out
// the rows of a text in another form, and the short reading reads a text of another form wrong,
// so the form is read again at the run's end, other users having had the run's time to change a
// row.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/pecassql.h"

namespace db {

class Connection;

class DatasCanonicasDoBanco : public DatasCanonicas {
public:
    explicit DatasCanonicasDoBanco(Connection& conexao) : conexao_(conexao) {}
    // Both read the first time a statement asks, with one query over the table's rows.
    bool canonica(const std::string& tabela, const std::string& coluna) override;
    FormaEstrita estrita(const std::string& tabela, const std::string& coluna) override;
    // Those not read yet, with one scan a table.
    void preparar(const std::vector<std::pair<std::string, std::string>>& colunas) override;
    // The columns whose texts, read again now, no longer keep the form they were taken to have
    // ("TABELA.COLUNA"): canonical, strict, or strict and every one a date, whose period is read
    // by its days' texts alone, which a text of that form holding no date escapes.
    std::vector<std::string> alteradas();
    Connection& conexao() const { return conexao_; }

private:
    // Their order is that of the values the scan gives.
    enum class Forma { Outra = 0, Canonica = 1, Estrita = 2, Datas = 3 };
    Forma forma(const std::string& tabela, const std::string& coluna);
    std::vector<Forma> ler(const std::string& tabela, const std::vector<std::string>& colunas);
    Connection& conexao_;
    std::map<std::string, Forma> colunas_;  // "TABELA.COLUNA"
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
