// National (STN) source and complement codes. The source codes are those of the STN table
// load for the year, with the differences kept from the published checks.
#include <algorithm>

#include "checks/cargadados.h"
#include "checks/validadores.h"
#include "components/funcoes.h"

namespace checks {
namespace {

// 2019: the load also writes x.410.0391, which the checks never accepted.
constexpr Faixa STN2019_FORA[] = {14100391, 24100391};
constexpr Faixa COMPL2020[] = {1111, {1121, 1125}, 1131, 1132, 1141, 1151, 2111, {2121, 2125}, 2131, 2132, 2141, 2151, 3110, 3120};
constexpr Faixa COMPL2022_MAIS[] = {1001, 1002, 1070};
constexpr Faixa COMPL2023_MAIS[] = {1001, 1002, 1070, 3210, 3220};
static_assert(faixasOrdenadas(COMPL2020) && faixasOrdenadas(COMPL2023_MAIS));

std::int32_t numeroCodigo(const QString& f) {
    QString d = Funcoes::Peganumero(f).trimmed();
    if (d.isEmpty()) d = QStringLiteral("0");
    return inteiro32(d);
}

// Whether a code of the load stays out of the year's list text.
bool foraDaLista(int ano, std::int64_t v) {
    if (ano == 2019) return contem(STN2019_FORA, v);
    if (ano >= 2023) {
        const std::int64_t fonte = v % 1000;
        return fonte >= 715 && fonte <= 719;
    }
    return false;
}

}  // namespace

std::vector<std::int64_t> conjuntoFonteStn(int ano) {
    if (ano < 2019) return {};
    std::vector<std::int64_t> v = codigosCargaNumericos(QStringLiteral("STN"), "FONTE_STN", ano);
    if (ano == 2019) std::erase_if(v, [](std::int64_t c) { return contem(STN2019_FORA, c); });
    return v;
}

bool validaFonteStn(int ano, const QString& f) {
    if (ano < 2019) return true;
    const std::int32_t n = numeroCodigo(f);
    const auto v = conjuntoFonteStn(ano);
    return std::binary_search(v.begin(), v.end(), std::int64_t{n});
}

bool validaComplFonteStn(int ano, const QString& f) {
    // No complement set before 2020: accepted, like the source check.
    if (ano < 2020) return true;
    const std::int32_t n = numeroCodigo(f);
    if (ano >= 2023) return Conjunto{COMPL2020, {}, COMPL2023_MAIS}.tem(n);
    if (ano == 2022) return Conjunto{COMPL2020, {}, COMPL2022_MAIS}.tem(n);
    return contem(COMPL2020, n);
}

QString listaFonteStn(int ano) {
    if (ano < 2019) return {};
    QStringList itens;
    QStringList codigos = codigosCarga(QStringLiteral("STN"), QStringLiteral("FONTE_STN"), ano);
    codigos.sort();  // by exercise digit, then source
    codigos.removeDuplicates();
    for (const QString& c : codigos) {
        const QString d = Funcoes::Peganumero(c);
        if (!d.isEmpty() && foraDaLista(ano, inteiro64(d))) continue;
        itens << QLatin1Char('\'') + c + QLatin1Char('\'');
    }
    const QString lista = itens.join(QStringLiteral(", "));
    return ano >= 2021 ? QLatin1Char(' ') + lista + QLatin1Char(' ') : lista;
}

}  // namespace checks
