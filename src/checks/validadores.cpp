/*
 * Converts codes to whole numbers strictly and decides whether a code is accepted for a state and
 * year by walking a table of rules. avaliaRegras selects the rows, converts the code through
 * inteiro64 or inteiro32 when the rule needs a number, and looks it up with contem or in a list
 * kept by codigosCargaNumericos. Those lists are shared by the whole process behind a mutex. A
 * text that must be a number and is not raises ErroConversao.
 */
#include "checks/validadores.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "checks/cargadados.h"
#include "components/funcoes.h"

namespace checks {

ErroConversao::ErroConversao(const QString& texto)
    : std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString()), texto_(texto) {}

std::int64_t inteiro64(const QString& texto) {
    int i = 0;
    const int n = texto.size();
    while (i < n && texto[i] == QLatin1Char(' ')) ++i;
    bool negativo = false;
    if (i < n && (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-'))) negativo = texto[i++] == QLatin1Char('-');
    if (i >= n) throw ErroConversao(texto);
    // Accumulated as a negative number so that the lowest value fits too.
    std::int64_t v = 0;
    constexpr std::int64_t minimo = std::numeric_limits<std::int64_t>::min();
    for (; i < n; ++i) {
        const QChar ch = texto[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) throw ErroConversao(texto);
        const int d = ch.unicode() - '0';
        // Tested before multiplying, since signed overflow is undefined. Division truncates toward
        // zero, which gives the lowest v that still fits: -922337203685477580 for d = 8,
        // -922337203685477579 for d = 9. So -9223372036854775808 is read and -9223372036854775809
        // raises.
        if (v < (minimo + d) / 10) throw ErroConversao(texto);
        v = v * 10 - d;
    }
    if (!negativo) {
        // The lowest value has no positive counterpart, so 9223372036854775808 without a minus
        // sign raises.
        if (v == minimo) throw ErroConversao(texto);
        v = -v;
    }
    return v;
}

std::int32_t inteiro32(const QString& texto) {
    const std::int64_t v = inteiro64(texto);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw ErroConversao(texto);
    return static_cast<std::int32_t>(v);
}

bool contem(std::span<const Faixa> faixas, std::int64_t v) {
    // Finds the first range that starts above v; the one before it is the only candidate, which is
    // true only while the ranges are ascending and apart. With {118, 120} and 129, v = 121 steps
    // back to 118-120 and fails on ate.
    auto it = std::upper_bound(faixas.begin(), faixas.end(), v, [](std::int64_t x, const Faixa& f) { return x < f.de; });
    if (it == faixas.begin()) return false;
    --it;
    return v <= it->ate;
}

const std::vector<std::int64_t>& codigosCargaNumericos(const QString& uf, const char* tabela, int ano) {
    static std::mutex trava;
    static std::map<std::pair<QString, int>, std::vector<std::int64_t>> lidos;
    const QString tab = QLatin1String(tabela);
    // Held during the load as well, so two threads cannot fill the same key twice. The returned
    // reference outlives the lock because map nodes do not move and no entry is erased.
    std::lock_guard<std::mutex> g(trava);
    auto chave = std::make_pair(uf + QLatin1Char('/') + tab, ano);
    auto it = lidos.find(chave);
    if (it != lidos.end()) return it->second;
    std::vector<std::int64_t> v;
    for (const QString& c : codigosCarga(uf, tab, ano)) {
        const QString digitos = Funcoes::Peganumero(c);
        if (digitos.isEmpty()) continue;
        try {
            v.push_back(inteiro64(digitos));
        } catch (const ErroConversao&) {
        }
    }
    // avaliaRegras searches this list by halving, so it must be sorted.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return lidos.emplace(chave, std::move(v)).first->second;
}

bool avaliaRegras(std::span<const Regra> regras, const ContextoRegra& c, const QString& x,
                  bool (*especial)(int, const ContextoRegra&, const QString&, std::int64_t), bool semRegra) {
    std::int64_t ano = 0;
    bool anoLido = false;
    for (const Regra& r : regras) {
        if (c.uf != QLatin1String(r.uf.data(), static_cast<qsizetype>(r.uf.size()))) continue;
        // The year is converted only when a row of the state turns up, so a state without rows
        // gets semRegra even if mexer is not a number.
        if (!anoLido) {
            ano = inteiro32(c.mexer);
            anoLido = true;
        }
        if (ano < r.de || ano > r.ate) continue;
        switch (r.teste) {
        case PreTeste::Nenhum: break;
        case PreTeste::Vazio:
            if (x.isEmpty()) return false;
            break;
        case PreTeste::Branco:
            if (x.trimmed().isEmpty()) return false;
            break;
        case PreTeste::BrancoAceita:
            if (x.trimmed().isEmpty()) return true;
            break;
        }
        if (r.modo == Modo::Continua) continue;
        if (r.modo == Modo::PlanoPadrao) {
            if (c.planoPadrao) return true;
            continue;
        }
        if (r.tamanho != 0) {
            const qsizetype n = (r.tamanhoAparado ? x.trimmed() : x).size();
            if (r.tamanho > 0 ? n != r.tamanho : n < -r.tamanho) return false;
        }
        const QString valor = r.aparado ? x.trimmed() : x;
        // Converted on demand, so Aceita, Recusa and Textos rows do not raise for a code that is
        // not a number.
        auto numero = [&] { return r.largura32 ? std::int64_t{inteiro32(valor)} : inteiro64(valor); };
        switch (r.modo) {
        case Modo::Aceita: return true;
        case Modo::Recusa: return false;
        case Modo::Continua:
        case Modo::PlanoPadrao: continue;
        case Modo::Textos:
            return std::any_of(r.textos.begin(), r.textos.end(), [&](std::string_view t) {
                return valor == QLatin1String(t.data(), static_cast<qsizetype>(t.size()));
            });
        case Modo::Camara:
            if (c.camaraMG && c.camaraMG()) return true;
            return r.conjunto.tem(numero());
        case Modo::Conjunto: return r.conjunto.tem(numero());
        case Modo::Carga: {
            const std::int64_t v = numero();
            const auto& lista = codigosCargaNumericos(c.uf, r.tabelaCarga, r.anoCarga ? r.anoCarga : static_cast<int>(ano));
            // Without a list the base set decides alone; menos and mais apply only to a loaded
            // list.
            if (lista.empty()) return contem(r.conjunto.base, v);
            return (std::binary_search(lista.begin(), lista.end(), v) && !contem(r.conjunto.menos, v)) ||
                   contem(r.conjunto.mais, v);
        }
        case Modo::Especial: return especial(r.especial, c, x, ano);
        }
    }
    return semRegra;
}

}  // namespace checks
