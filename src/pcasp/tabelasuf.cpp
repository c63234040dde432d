/*
 * Holds the table of per-state constants and uses it to bring nature codes to the form in which
 * the rules service looks them up. A state's text becomes a TPCASPUF through ufConhecida, and that
 * value is the index of its row. TCatec splits an expense code and fills a missing sub-item with
 * the row's zeros; TCodre cuts a revenue code to the row's digit count for the year. The checks
 * after the table stop the build when rows and enum drift apart.
 */
#include "pcasp/tabelasuf.h"

#include "db/inteiro.h"

#include <algorithm>

#include "db/error.h"
#include "pcasp/pcasptipos.h"

namespace pcasp {

// state, revenue digits before 2018, in 2018, in 2019-2020, from 2021, sub-item zeros, ordinary sources
constexpr std::array<RegraUF, kQuantidadeUF> kTabela{{
    RegraUF{"AC", 8, 10, 10, 10, "00", ""},
    RegraUF{"AL", 16, 14, 14, 14, "00000000", ""},
    RegraUF{"AM", 8, 8, 8, 8, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (010) ) )"},
    RegraUF{"AP", 8, 8, 8, 8, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (00,01) ) )"},
    RegraUF{"BA", 8, 12, 12, 12, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (0,01) ) )"},
    RegraUF{"CE", 8, 10, 10, 10, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (1) ) )"},
    RegraUF{"DF", 8, 8, 8, 8, "00", ""},
    RegraUF{"ES", 8, 8, 8, 8, "00", ""},
    RegraUF{"GO", 8, 8, 8, 8, "00", R"( ((CAST(TAB.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(TAB.FONCODIGO AS INTEGER) IN (90,91,92,93) AND TAB.VINGRUPO IN ('024','028','032'))) )"},
    RegraUF{"MA", 8, 8, 8, 8, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (00,01) ) )"},
    RegraUF{"MG", 8, 8, 8, 8, "00", R"( ( CAST(TAB.VINGRUPO AS INTEGER) IN (000,001) ) )"},
    RegraUF{"MS", 8, 8, 8, 12, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (0,1) ) )"},
    RegraUF{"MT", 10, 14, 14, 14, "0000", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (0,1) ) )"},
    RegraUF{"PA", 10, 10, 10, 10, "0000", R"( ( CAST(TAB.FONGRUPO AS INTEGER) IN (1,3) ) )"},
    RegraUF{"PB", 8, 8, 8, 8, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (00,001,111) ) )"},
    RegraUF{"PE", 8, 8, 8, 8, "00", ""},
    RegraUF{"PI", 8, 8, 8, 8, "00", R"( ( CAST(TAB.FONGRUPO AS INTEGER) IN (1,901) ) )"},
    RegraUF{"PR", 12, 14, 14, 14, "0000", ""},
    RegraUF{"RJ", 8, 8, 8, 8, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (0,00,11) ) )"},
    RegraUF{"RN", 8, 10, 10, 10, "00", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (00,000) ) )"},
    RegraUF{"RO", 14, 14, 14, 14, "000000", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (00,01) ) )"},
    RegraUF{"RR", 8, 8, 8, 8, "00", R"( ( CAST(TAB.FONGRUPO AS INTEGER) IN (1,901) ) )"},
    RegraUF{"RS", 14, 14, 14, 14, "000000", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (0001,0020) ) )"},
    RegraUF{"SC", 8, 8, 8, 8, "00", ""},
    RegraUF{"SE", 8, 8, 8, 8, "00", ""},
    RegraUF{"SP", 8, 8, 10, 10, "00", R"( ( CAST(TAB.FONGRUPO AS INTEGER) IN (1,4,91,94) ) )"},
    RegraUF{"TO", 16, 16, 16, 16, "00000000", R"( ( CAST(TAB.FONCODIGO AS INTEGER) IN (00) ) )"},
}};

// The lookup indexes by TPCASPUF: rows must follow the alphabetical order of the codes.
static_assert(std::is_sorted(kTabela.begin(), kTabela.end(), [](const RegraUF& a, const RegraUF& b) { return a.uf < b.uf; }));
// Sorting alone would accept a repeated or wrong code, so these two checks also pin positions 7
// and 26.
static_assert(kTabela[static_cast<std::size_t>(TPCASPUF::UfES)].uf == "ES");
static_assert(kTabela[static_cast<std::size_t>(TPCASPUF::UfTO)].uf == "TO");
// The zeros serve both as padding and, by their count, as the sub-item length, so an empty text or
// another digit would spoil both uses. A row left out at the end would fail the size test.
static_assert(std::all_of(kTabela.begin(), kTabela.end(), [](const RegraUF& r) {
    return r.uf.size() == 2 && !r.subdesdobroDespesa.empty() &&
           r.subdesdobroDespesa.find_first_not_of('0') == std::string_view::npos;
}));

// The header declares this name extern for its inline lookup, while the constexpr table stays
// local to this file and can be checked at compile time.
const std::array<RegraUF, kQuantidadeUF> kRegrasUF = kTabela;

// There is no default state: "es" gives UfES, while an empty text or an unlisted code raises the
// error with the text in it.
TPCASPUF ufConhecida(const QString& uf) {
    const auto i = StringToUF(uf);
    if (!i) throw PCASPError(QStringLiteral("O estado “%1” não é uma unidade da federação conhecida pelo serviço PCASP!").arg(uf));
    return *i;
}

const RegraUF& regraUF(const QString& uf) { return regraUF(ufConhecida(uf)); }

// An empty text leaves the fields as they are.
void TCatec::SetCatec(const QString& Value) {
    if (Value.isEmpty()) return;
    // Points separate the parts; blanks separate them too.
    QStringList partes;
    // Empty parts between points are kept, so "3..90" still puts 90 in Modalidade, whereas a run
    // of blanks counts as one separator.
    for (const QString& trecho : Value.split(QLatin1Char('.')))
        if (trecho.contains(QLatin1Char(' ')))
            partes += trecho.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else
            partes += trecho;
    // A text of blanks yields no parts at all; value(0) then gives an empty string where at(0)
    // would be out of range.
    Categoria = partes.value(0);
    if (partes.size() > 1) Grupo = partes.at(1);
    if (partes.size() > 2) Modalidade = partes.at(2);
    if (partes.size() > 3) Elemento = partes.at(3);
    if (partes.size() > 4) Desdobro = partes.at(4);
    // "3.3.90.30.01.05.02" has seven parts, so Subdesdobro becomes "0502".
    for (int i = 5; i < partes.size(); ++i) Subdesdobro += partes.at(i);
}

// Desdobro and Subdesdobro bring their own point when present. A joined Subdesdobro comes back as
// one group: the seven parts above return as "3.3.90.30.01.0502".
QString TCatec::ToString() const {
    QString s = Categoria + QLatin1Char('.') + Grupo + QLatin1Char('.') + Modalidade + QLatin1Char('.') + Elemento;
    if (!Desdobro.isEmpty()) s += QLatin1Char('.') + Desdobro;
    if (!Subdesdobro.isEmpty()) s += QLatin1Char('.') + Subdesdobro;
    return s;
}

// The year does not influence the result. For RS, "3.3.90.30.01" becomes "33903001" followed by
// six zeros.
QString TCatec::ToString(TPCASPUF Uf, const QString&) const {
    // The size is passed along because a string_view does not promise a terminating zero.
    const QString sub = Subdesdobro.isEmpty() ? QString::fromLatin1(regraUF(Uf).subdesdobroDespesa.data(),
                                                                   static_cast<qsizetype>(regraUF(Uf).subdesdobroDespesa.size()))
                                              : Subdesdobro;
    return Categoria + Grupo + Modalidade + Elemento + Desdobro + sub;
}

// Points go first, so that the cut counts digits. A code shorter than the limit is returned whole,
// not padded.
QString TCodre::ToString(TPCASPUF Uf, const QString& _Exerc) const {
    const int ano = db::lerInteiro(_Exerc);
    const RegraUF& r = regraUF(Uf);
    // Tested from the newest list down, so each year meets its own limit: SP keeps 8 digits in
    // 2018 and 10 in 2019.
    const int n = ano >= 2021 ? r.codre2021 : ano >= 2019 ? r.codre2019 : ano == 2018 ? r.codre2018 : r.codre;
    QString s = Codre;
    s.remove(QLatin1Char('.'));
    return s.left(n);
}

}  // namespace pcasp
