#include "db/datascanonicas.h"

#include <stdexcept>

#include "db/connection.h"
#include "db/query.h"

namespace db {

namespace {

std::string nome(const std::string& n) { return "\"" + n + "\""; }

std::string texto(const std::vector<std::string>& colunas) {
    std::string lista;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const std::size_t ponto = colunas[i].find('.');
        if (i > 0) lista += i + 1 == colunas.size() ? " e " : ", ";
        lista += colunas[i].substr(ponto + 1) + " da tabela " + colunas[i].substr(0, ponto);
    }
    return (colunas.size() == 1 ? "Durante a geração, a coluna " + lista + ", que guarda datas como texto, passou a ter"
                                : "Durante a geração, as colunas " + lista + ", que guardam datas como texto, passaram a ter") +
           " uma data escrita de outra forma que não dd/mm/aaaa. Uma linha alterada durante a geração pode ter ficado "
           "fora dos arquivos.\rGere os arquivos novamente.";
}

}  // namespace

DatasAlteradasNaGeracao::DatasAlteradasNaGeracao(std::vector<std::string> colunas)
    : std::runtime_error(texto(colunas)), colunas_(std::move(colunas)) {}

bool DatasCanonicasDoBanco::canonica(const std::string& tabela, const std::string& coluna) {
    const std::string chave = tabela + "." + coluna;
    const auto i = colunas_.find(chave);
    if (i != colunas_.end()) return i->second;
    return colunas_[chave] = ler(tabela, coluna);
}

// One text in another form is enough; a canonical column is read to its end. The patterns see
// the bytes: the column's collation is binary where the ranges are used.
bool DatasCanonicasDoBanco::ler(const std::string& tabela, const std::string& coluna) {
    const std::string x = nome(tabela) + "." + nome(coluna);
    Query q(conexao_, "SELECT FIRST 1 1 FROM " + nome(tabela) + " WHERE " + x + " IS NOT NULL AND NOT (" + x +
                          " SIMILAR TO '(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/[0-9]{4}%' OR " + x +
                          " SIMILAR TO '[\x01- ]*')");
    q.open();
    return q.eof();
}

std::vector<std::string> DatasCanonicasDoBanco::alteradas() {
    std::vector<std::string> r;
    for (auto& [chave, canonica] : colunas_) {
        if (!canonica) continue;
        const std::size_t ponto = chave.find('.');
        if (ler(chave.substr(0, ponto), chave.substr(ponto + 1))) continue;
        canonica = false;
        r.push_back(chave);
    }
    return r;
}

}  // namespace db
