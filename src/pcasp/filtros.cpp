// The standard filter operations: a filter member, or the members checked in a list, as one
// SQL condition for the service's state and year.
#include <functional>

#include "pcasp/filtrospadrao.h"
#include "pcasp/pcasp.h"

namespace pcasp {

namespace {

// Each position is the ordinal of its filter in TypeFiltrosPadrao: ToString indexes the table
// directly, and the positions checked by the user come back as Marcados. Moving a label without
// moving its enum member would pair it with another filter's condition.
constexpr const char* kRotulosDespesa[] = {
    "Ensino Infantil - Creche (R.Próprios-25%)",
    "Ensino Infantil - Pré-Escola (R.Próprios-25%)",
    "Ensino Fundamental (R.Próprios-25%)",
    "Ensino Vinculado (100%)",
    "Fundeb Prof. Educação Básica - Infantil - Creche",
    "Fundeb Prof. Educação Básica - Infantil - Pré-Escola",
    "Fundeb Prof .Educação Básica - Fundamental",
    "Fundeb Outros - Infantil - Creche",
    "Fundeb Outros - Infantil - Pré-Escola",
    "Fundeb Outros - Fundamental",
    "COVID-19",
    "Saúde (R.Próprios-15%)",
    "Saúde Vínculado(100%)",
    "Recurso não Vinculado",
    "Transf.União Emenda Parlam. individual",
    "Transf.União Emenda Parlam. bancada",
};
// TpIndiceComponente directly follows the filter members, so its ordinal is also their count, 16
// here. A filter added without its label stops the build, but two swapped labels still compile.
static_assert(std::size(kRotulosDespesa) == static_cast<std::size_t>(TypeFiltrosPadrao::TpIndiceComponente));

constexpr const char* kRotulosCC[] = {
    "Ensino R.Próprios (25%)", "Ensino Vinculado (100%)", "Fundeb Magistério",      "Fundeb Outros",
    "COVID-19",                "Saúde R.Próprios (15%)",  "Saúde Vínculado (100%)", "Recurso não Vinculado",
};
static_assert(std::size(kRotulosCC) == static_cast<std::size_t>(TypeFiltrosPadraoCC::TpIndiceComponenteCC));

constexpr const char* kRotulosReceita[] = {
    "COVID-19",
    "Transf.União Emenda Parlam. individual",
    "Transf.União Emenda Parlam. bancada",
};
static_assert(std::size(kRotulosReceita) == static_cast<std::size_t>(TypeFiltrosPadraoRec::TpIndiceComponenteRec));

template <std::size_t N>
QStringList lista(const char* const (&rotulos)[N]) {
    QStringList l;
    for (const char* r : rotulos) l << QString::fromUtf8(r);
    return l;
}

// An alias made only of blanks counts as not given.
bool presente(const QString& alias) { return !alias.trimmed().isEmpty(); }

// A string_view need not end in a null character, so the length is passed along with the pointer.
QString texto(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

// The COVID-19 base of a state, or of "any other state".
QString covidBase(std::span<const textos::CovidPorEstado> tabela, const QString& uf, const QString& tab) {
    // The first matching row wins and a row with an empty uf matches every state, so that row has
    // to come after the ones that name a state.
    for (const auto& linha : tabela)
        if (linha.uf.empty() || texto(linha.uf) == uf) return textos::comAliases(linha.texto, {}, {}, tab);
    return {};
}

// From 2022 the new COVID-19 sources join the state's own rule.
QString covidComFontes2022(const QString& base, const QString& tab, int ano) {
    // The two parentheses opened below are not closed here; the text from fontesCovid2022() has to
    // close them. Up to 2021 the base goes back unchanged.
    if (ano < 2022) return base;
    return QStringLiteral("((") + base + textos::comAliases(textos::fontesCovid2022(), {}, {}, tab);
}

// The common procedure: one member's condition, or the checked members joined by OR, in
// parentheses. Positions that are not filter members are skipped.
QString montaFiltro(int quantidadeFiltros, bool indiceComponente, bool lista, int membro, const QList<int>& marcados,
                    const std::function<QString(int)>& condicao) {
    QString t;
    // The list mode has to leave before the else branch, which would otherwise ask for the
    // condition of the mode's own ordinal.
    if (lista) return {};
    if (indiceComponente) {
        for (int i : marcados) {
            // With the 16 expense filters, Marcados {0, 20, 2} skips 20 and gives "(c0 OR c2)".
            // The check also keeps a mode's ordinal from being cast to a filter.
            if (i < 0 || i >= quantidadeFiltros) continue;
            const QString c = condicao(i);
            if (t.trimmed().isEmpty())
                t = c;
            else
                t += QStringLiteral(" OR ") + c;
        }
    } else {
        t = condicao(membro);
    }
    // The outer parentheses let a caller put AND next to the result, since AND binds tighter than
    // the OR inside. A blank result stays empty because "()" is not a valid condition.
    return t.trimmed().isEmpty() ? QString() : QLatin1Char('(') + t + QLatin1Char(')');
}

}  // namespace

QString ToString(TypeFiltrosPadrao filtro) {
    const auto i = static_cast<std::size_t>(filtro);
    // The index-component mode has ordinal 16, just past the table, and so gets an empty text. A
    // negative value turns into a huge unsigned index and ends the same way.
    return i < std::size(kRotulosDespesa) ? QString::fromUtf8(kRotulosDespesa[i]) : QString();
}

QStringList RotulosFiltrosPadraoDespesa() { return lista(kRotulosDespesa); }
QStringList RotulosFiltrosPadraoCC() { return lista(kRotulosCC); }
QStringList RotulosFiltrosPadraoReceita() { return lista(kRotulosReceita); }

// Copies the text in chunks and swaps a placeholder only where a word starts. With orc "D",
// "ORC.X" becomes "D.X", while "VALORC.X" is left as it is. An empty alias still leaves the dot.
QString textos::comAliases(std::string_view t, const QString& orc, const QString& emp, const QString& tab) {
    QString s;
    s.reserve(static_cast<qsizetype>(t.size()) + 64);
    std::size_t i = 0;
    while (i < t.size()) {
        const std::string_view resto = t.substr(i);
        // The cast matters because isalnum is undefined for negative char values, which the bytes
        // of accented UTF-8 letters can be.
        const bool inicioDePalavra = i == 0 || !(std::isalnum(static_cast<unsigned char>(t[i - 1])) || t[i - 1] == '_');
        if (inicioDePalavra && (resto.starts_with("ORC.") || resto.starts_with("EMP.") || resto.starts_with("TAB."))) {
            s += resto.starts_with("ORC.") ? orc : resto.starts_with("EMP.") ? emp : tab;
            // Only the three letters are skipped; the next round copies the dot as ordinary text,
            // since the character before it is a letter.
            i += 3;  // the point stays
            continue;
        }
        // Only O, E or T can start a placeholder, so the copy runs up to the next one. Searching
        // from i + 1 ensures progress, and min turns "not found" into the end of the text. Chunks
        // break only before these ASCII letters, so no multi-byte character is split.
        const std::size_t fim = std::min(t.size(), t.find_first_of("OET", i + 1));
        s += QString::fromUtf8(t.data() + i, static_cast<qsizetype>(fim - i));
        i = fim;
    }
    return s;
}

// The aliases given decide which side is filtered: budget, commitment or both. The lambda builds
// one filter's condition and montaFiltro decides how often it runs and adds the parentheses.
QString TPCASP::GetFiltrosPadraoDespesa(const QString& TabelaDespesaOrc, const QString& TabelaDespesaEmpenho,
                                        TypeFiltrosPadrao Retorno, const QList<int>& Marcados) {
    const QString& orc = TabelaDespesaOrc;
    const QString& emp = TabelaDespesaEmpenho;
    auto condicao = [&](int membro) -> QString {
        const auto filtro = static_cast<TypeFiltrosPadrao>(membro);
        // COVID-19 is answered before the year is parsed, so its condition does not depend on the
        // year, unlike in the two other operations.
        if (filtro == TypeFiltrosPadrao::TpCovid19) {
            const textos::CovidDespesa* forma = nullptr;
            // The first match ends the search and forma is dereferenced below for whichever state
            // this is, so the table needs a row with an empty uf, placed last.
            for (const auto& linha : textos::covidDespesa())
                if (linha.uf.empty() || texto(linha.uf) == FEstado) {
                    forma = &linha;
                    break;
                }
            const bool porFonte = FEstado == QLatin1String("MT") || FEstado == QLatin1String("RS");
            if (porFonte) {
                // With both aliases these two states use a single text written for both tables,
                // instead of two halves joined by OR.
                if (presente(orc) && presente(emp)) return textos::comAliases(forma->combinado, orc, emp);
                if (presente(emp)) return textos::comAliases(forma->empenho, orc, emp);
                if (presente(orc)) return textos::comAliases(forma->orcamento, orc, emp);
                return {};
            }
            // Other states: the commitment form covers the budget too; without a commitment
            // alias the budget form is built with the budget alias as passed.
            return textos::comAliases(presente(emp) ? forma->empenho : forma->orcamento, orc, emp);
        }
        const int a = ano();
        for (const auto& linha : textos::condicoesDespesa()) {
            // Both ends of a band are inclusive: a row ending in 2021 still serves 2021, and 2022
            // moves on to a later row. The first fitting row returns, so the bands of one filter
            // must not overlap.
            if (linha.filtro != filtro || a < linha.anoDe || a > linha.anoAte) continue;
            const QString partOrc = textos::comAliases(linha.orcamento, orc, emp);
            const QString partEmp = textos::comAliases(linha.empenho, orc, emp);
            // The OR is left bare here, because montaFiltro encloses the whole result.
            if (presente(orc) && presente(emp)) return partOrc + QStringLiteral(" OR ") + partEmp;
            if (presente(orc)) return partOrc;
            if (presente(emp)) return partEmp;
            return {};
        }
        return {};
    };
    // The same enum member serves twice: its ordinal is the number of filters, and as Retorno it
    // selects the checked-list mode.
    return montaFiltro(static_cast<int>(TypeFiltrosPadrao::TpIndiceComponente),
                       Retorno == TypeFiltrosPadrao::TpIndiceComponente, Retorno == TypeFiltrosPadrao::TpLista,
                       static_cast<int>(Retorno), Marcados, condicao);
}

QString TPCASP::GetFiltrosPadraoCC(const QString& TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                                   const QList<int>& Marcados) {
    const QString& tab = TabelaDesconDetalhe;
    auto condicao = [&](int membro) -> QString {
        const auto filtro = static_cast<TypeFiltrosPadraoCC>(membro);
        const int a = ano();
        // The state picks the base first, and the year then decides whether the 2022 sources are
        // added to it.
        if (filtro == TypeFiltrosPadraoCC::TpCovid19CC) return covidComFontes2022(covidBase(textos::covidCC(), FEstado, tab), tab, a);
        for (const auto& linha : textos::condicoesCC())
            if (linha.filtro == filtro && a >= linha.anoDe && a <= linha.anoAte) return textos::comAliases(linha.texto, {}, {}, tab);
        return {};
    };
    return montaFiltro(static_cast<int>(TypeFiltrosPadraoCC::TpIndiceComponenteCC),
                       Retorno == TypeFiltrosPadraoCC::TpIndiceComponenteCC, Retorno == TypeFiltrosPadraoCC::TpListaCC,
                       static_cast<int>(Retorno), Marcados, condicao);
}

QString TPCASP::GetFiltrosPadraoReceita(const QString& TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                        const QList<int>& Marcados) {
    const QString& tab = TabelaReceitaOrc;
    // The year is read only for COVID-19; the amendment texts have no year bands.
    auto condicao = [&](int membro) -> QString {
        const auto filtro = static_cast<TypeFiltrosPadraoRec>(membro);
        if (filtro == TypeFiltrosPadraoRec::TpCovid19Rec) {
            // MT and RS filter by their own sources only when the revenue alias is given.
            const bool semFonte = !presente(tab) && (FEstado == QLatin1String("MT") || FEstado == QLatin1String("RS"));
            // Passing an empty state matches no row that names one, so covidBase falls through to
            // the row for any other state.
            const QString base = covidBase(textos::covidReceita(), semFonte ? QString() : FEstado, tab);
            return covidComFontes2022(base, tab, ano());
        }
        for (const auto& linha : textos::emendasReceita())
            if (linha.filtro == filtro) return textos::comAliases(linha.texto, {}, {}, tab);
        return {};
    };
    return montaFiltro(static_cast<int>(TypeFiltrosPadraoRec::TpIndiceComponenteRec),
                       Retorno == TypeFiltrosPadraoRec::TpIndiceComponenteRec, Retorno == TypeFiltrosPadraoRec::TpListaRec,
                       static_cast<int>(Retorno), Marcados, condicao);
}

}  // namespace pcasp
