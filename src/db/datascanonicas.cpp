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
    return colunas_[chave] = ler(tabela, {coluna}).front();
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

void DatasCanonicasDoBanco::preparar(const std::vector<std::pair<std::string, std::string>>& colunas) {
    std::map<std::string, std::vector<std::string>> porTabela;
    for (const auto& [tabela, coluna] : colunas) {
        auto& lista = porTabela[tabela];
        if (!colunas_.count(tabela + "." + coluna) && std::find(lista.begin(), lista.end(), coluna) == lista.end())
            lista.push_back(coluna);
    }
    for (const auto& [tabela, lista] : porTabela) {
        if (lista.empty()) continue;
        const std::vector<Forma> formas = ler(tabela, lista);
        for (std::size_t i = 0; i < lista.size(); ++i) colunas_[tabela + "." + lista[i]] = formas[i];
    }
}

// One scan of the table for all the columns: each row's form, the least of them the column's.
// The patterns see the bytes, as character set NONE, whatever the column's collation. A text
// blob is left as it is, read whole on every row: the scan could not take a long one as a text.
std::vector<DatasCanonicasDoBanco::Forma> DatasCanonicasDoBanco::ler(const std::string& tabela,
                                                                      const std::vector<std::string>& colunas) {
    const TiposColunas& tipos = conexao_.tiposColunas();
    const std::string dia = "(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/", ano = "[1-9][0-9]{3}";
    const std::string depois = "(( |T)([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9]([.][0-9]{1,9})?)?)?[\x01- ]*";
    // The days there are: 29/02 of a leap year only.
    const std::string datas = "(((0[1-9]|1[0-9]|2[0-8])/(0[1-9]|1[0-2])|(29|30)/(0[13-9]|1[0-2])|31/(0[13578]|1[02]))/" + ano +
                              "|29/02/([0-9]{2}(0[48]|[2468][048]|[13579][26])|(0[48]|[2468][048]|[13579][26])00))";
    std::vector<Forma> r(colunas.size(), Forma::Outra);
    std::vector<std::size_t> lidas;
    std::string lista;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        if (tipos.nomeTipo(tabela, colunas[i]).starts_with("BLOB")) continue;
        const std::string x = nome(tabela) + "." + nome(colunas[i]);
        // Even a binary collation does not take a tab inside the range of blanks ("[\x01- ]").
        const std::string b =
            "CAST(" + x + " AS VARCHAR(" + std::to_string(tipos.bytes(tabela, colunas[i])) + ") CHARACTER SET NONE)";
        lista += std::string(lidas.empty() ? "" : ", ") + "MIN(CASE WHEN " + x + " IS NULL OR " + b + " SIMILAR TO '" +
                 datas + depois + "|[\x01- ]*' THEN 3 WHEN " + b + " SIMILAR TO '" + dia + ano + depois + "' THEN 2 WHEN " +
                 b + " SIMILAR TO '" + dia + "[0-9]{4}%' THEN 1 ELSE 0 END)";
        lidas.push_back(i);
    }
    if (lidas.empty()) return r;
    Query q(conexao_, "SELECT " + lista + " FROM " + nome(tabela));
    q.open();
    for (std::size_t k = 0; k < lidas.size(); ++k) {
        const Value& v = q.value(static_cast<int>(k));
        r[lidas[k]] = v.isNull() ? Forma::Datas : static_cast<Forma>(v.toInt());
    }
    return r;
}

std::vector<std::string> DatasCanonicasDoBanco::alteradas() {
    std::map<std::string, std::vector<std::string>> porTabela;
    for (const auto& [chave, forma] : colunas_) {
        if (forma == Forma::Outra) continue;
        const std::size_t ponto = chave.find('.');
        porTabela[chave.substr(0, ponto)].push_back(chave.substr(ponto + 1));
    }
    std::vector<std::string> r;
    for (const auto& [tabela, lista] : porTabela) {
        const std::vector<Forma> agora = ler(tabela, lista);
        for (std::size_t i = 0; i < lista.size(); ++i) {
            Forma& forma = colunas_[tabela + "." + lista[i]];
            const bool mudou = agora[i] < forma;
            forma = agora[i];
            if (mudou) r.push_back(tabela + "." + lista[i]);
        }
    }
    return r;
}

}  // namespace db
