#include "db/datascanonicas.h"

#include <algorithm>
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

DatasCanonicasDoBanco::Forma DatasCanonicasDoBanco::forma(const std::string& tabela, const std::string& coluna) {
    const std::string chave = tabela + "." + coluna;
    const auto i = colunas_.find(chave);
    if (i != colunas_.end()) return i->second;
    return colunas_[chave] = ler(tabela, coluna);
}

bool DatasCanonicasDoBanco::canonica(const std::string& tabela, const std::string& coluna) {
    return forma(tabela, coluna) != Forma::Outra;
}

FormaEstrita DatasCanonicasDoBanco::estrita(const std::string& tabela, const std::string& coluna) {
    switch (forma(tabela, coluna)) {
    case Forma::Datas: return FormaEstrita::Datas;
    case Forma::Estrita: return FormaEstrita::Estrita;
    default: return FormaEstrita::Nenhuma;
    }
}

// One scan: the rows neither NULL, blanks nor a date of the strict form are few or none where
// the column keeps one form, and only they are tried against the others. The patterns see the
// bytes, as character set NONE, whatever the column's collation. A text blob is left as it is,
// read whole on every row: the scan could not take a long one as a text.
DatasCanonicasDoBanco::Forma DatasCanonicasDoBanco::ler(const std::string& tabela, const std::string& coluna) {
    const TiposColunas& tipos = conexao_.tiposColunas();
    if (tipos.nomeTipo(tabela, coluna).starts_with("BLOB")) return Forma::Outra;
    const std::string x = nome(tabela) + "." + nome(coluna);
    // Even a binary collation does not take a tab inside the range of blanks ("[\x01- ]").
    const std::string b = "CAST(" + x + " AS VARCHAR(" + std::to_string(tipos.bytes(tabela, coluna)) + ") CHARACTER SET NONE)";
    const std::string dia = "(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/", ano = "[1-9][0-9]{3}";
    const std::string depois = "(( |T)([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9]([.][0-9]{1,9})?)?)?[\x01- ]*";
    // The days there are: 29/02 of a leap year only.
    const std::string datas = "(((0[1-9]|1[0-9]|2[0-8])/(0[1-9]|1[0-2])|(29|30)/(0[13-9]|1[0-2])|31/(0[13578]|1[02]))/" + ano +
                              "|29/02/([0-9]{2}(0[48]|[2468][048]|[13579][26])|(0[48]|[2468][048]|[13579][26])00))";
    Query q(conexao_, "SELECT MAX(CASE WHEN " + b + " SIMILAR TO '" + dia + ano + depois + "' THEN 1 WHEN " + b +
                          " SIMILAR TO '" + dia + "[0-9]{4}%' THEN 2 ELSE 3 END) FROM " + nome(tabela) + " WHERE " + x +
                          " IS NOT NULL AND NOT (" + b + " SIMILAR TO '" + datas + depois + "|[\x01- ]*')");
    q.open();
    if (q.value(0).isNull()) return Forma::Datas;
    switch (q.value(0).toInt()) {
    case 1: return Forma::Estrita;
    case 2: return Forma::Canonica;
    default: return Forma::Outra;
    }
}

std::vector<std::string> DatasCanonicasDoBanco::alteradas() {
    std::vector<std::string> r;
    for (auto& [chave, forma] : colunas_) {
        if (forma == Forma::Outra) continue;
        const std::size_t ponto = chave.find('.');
        const Forma agora = ler(chave.substr(0, ponto), chave.substr(ponto + 1));
        const bool mudou = agora < std::min(forma, Forma::Estrita);
        forma = agora;
        if (mudou) r.push_back(chave);
    }
    return r;
}

}  // namespace db
