#pragma once
// The date text columns whose every text has the one form "dd/mm/yyyy..." (DatasCanonicas), read
// from the database for one run: the period's ranges ({entre:}) leave out the rows of a text in
// another form, so the form is read again at the run's end, other users having had the run's
// time to change a row.
#include <map>
#include <string>
#include <vector>

#include "db/pecassql.h"

namespace db {

class Connection;

class DatasCanonicasDoBanco : public DatasCanonicas {
public:
    explicit DatasCanonicasDoBanco(Connection& conexao) : conexao_(conexao) {}
    // Read the first time a statement asks, with one query over the table's rows.
    bool canonica(const std::string& tabela, const std::string& coluna) override;
    // The columns taken as canonical that no longer are ("TABELA.COLUNA"), read again now.
    std::vector<std::string> alteradas();
    Connection& conexao() const { return conexao_; }

private:
    bool ler(const std::string& tabela, const std::string& coluna);
    Connection& conexao_;
    std::map<std::string, bool> colunas_;  // "TABELA.COLUNA"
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
