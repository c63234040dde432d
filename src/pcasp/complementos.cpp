// Complement codes (COMPFR_STN) that a national funding source allows, with their labels.
// The rules are fixed: no database is read.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "pcasp/pcasp.h"

namespace pcasp {

namespace {

// Pairs a code with its label. The label is UTF-8 and already begins with the code, so it has to
// be read with fromUtf8 and shown as it stands.
struct Complemento {
    int codigo;
    const char* rotulo;
};

// Must stay in ascending order of code without repeats; the static_assert below stops the build
// otherwise. A code handed to Lista::add should have an entry here, or its label is reduced to the
// bare number.
constexpr Complemento kComplementos[] = {
    {0, "0000-Não se Aplica"},
    {1001, "1001-Identificação das despesas com manutenção e desenvolvimento do ensino"},
    {1002, "1002-Identificação das despesas com ações e serviços públicos de saúde"},
    {1070, "1070-Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica em efetivo exercício"},
    {1111, "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"},
    {1121, "1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano Previdenciário)"},
    {1122, "1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {1123, "1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"},
    {1124, "1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {1125, "1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"},
    {1131, "1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano Previdenciário)"},
    {1132, "1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização (Plano Previdenciário)"},
    {1141, "1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano Previdenciário)"},
    {1151, "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)"},
    {2111, "2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"},
    {2121, "2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"},
    {2122, "2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"},
    {2123, "2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"},
    {2124, "2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Financeiro)"},
    {2125, "2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"},
    {2131, "2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano Financeiro)"},
    {2132, "2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição (Plano Financeiro)"},
    {2141, "2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"},
    {2151, "2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"},
    {3110, "3110-Transf.União Emenda Parlam. individual"},
    {3120, "3120-Transf.União Emenda Parlam. bancada"},
    {3210, "3210-Transf.Estados Emenda Parlam. individual"},
    {3220, "3220-Transf.Estados Emenda Parlam. bancada"},
};

// Pension labels of the expense and revenue lists before 2022.
constexpr Complemento kComplementosAte2021[] = {
    {1111, "1111-Plano Previdênciario - Poder Executivo"},
    {1121, "1121-Plano Previdênciario - Poder Legislativo"},
    {1123, "1123-Plano Previdênciario - Tribunal de Contas dos Municípios"},
    {2111, "2111-Plano Financeiro - Poder Executivo"},
    {2121, "2121-Plano Financeiro - Poder Legislativo"},
    {2123, "2123-Plano Financeiro - Tribunal de Contas dos Municípios"},
};

// Compares each entry with the one before it. Because the test is >=, a repeated code fails just
// like one out of order; a table of one entry passes.
constexpr bool ordenada(const Complemento* t, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i)
        if (t[i - 1].codigo >= t[i].codigo) return false;
    return true;
}
static_assert(ordenada(kComplementos, std::size(kComplementos)));
static_assert(ordenada(kComplementosAte2021, std::size(kComplementosAte2021)));

// Sources that take no complement.
constexpr int kSemComplemento[] = {500, 501, 540, 541, 542, 543, 544, 550, 551, 552, 553, 571, 572, 574,
                                   576, 621, 622, 632, 633, 634, 701, 702, 705, 710, 750, 751, 753, 754,
                                   755, 756, 757, 758, 760, 800, 801, 802, 803, 860, 861, 862, 869, 880};
// Sources that take no state amendment (2023 on).
constexpr int kSemEmendaEstadual[] = {500, 501, 540, 541, 542, 543, 544, 550, 551, 552, 553, 572, 574, 621,
                                      622, 633, 702, 750, 751, 753, 755, 756, 757, 758, 760, 800, 801, 802,
                                      803, 860, 861, 862, 869, 880, 570, 600, 601, 602, 603, 604, 631, 662,
                                      700, 704, 706, 707, 708, 709, 712, 713, 714, 752, 898};
// The sizes are pinned so that an entry dropped or added by accident stops the build. The second
// figure derives from the first: 42 sources, less the 8 that do accept a state amendment (571 is
// one), plus 19 others, gives 53.
static_assert(std::size(kSemComplemento) == 42);
static_assert(std::size(kSemEmendaEstadual) == 42 - 8 + 19);

// Six-digit beginnings of revenue codes, compared as numbers once the points are gone:
// "1.3.2.1.01" becomes 132101.
constexpr int kC6Receita[] = {132101, 171151, 171152, 172150, 172151, 172152};

// A linear search on purpose: kSemEmendaEstadual is not sorted (570 comes after 880), so a binary
// search would miss entries.
template <std::size_t N>
bool em(const int (&lista)[N], int v) {
    return std::find(std::begin(lista), std::end(lista), v) != std::end(lista);
}

// Exact, case-sensitive comparison; the listed strings are read as Latin-1.
bool em(const QString& v, std::initializer_list<const char*> lista) {
    for (const char* s : lista)
        if (v == QLatin1String(s)) return true;
    return false;
}

// Gathers the answer as two parallel lists: position i of codigos and position i of rotulos
// describe the same complement, so both must grow together, as add does.
class Lista {
public:
    explicit Lista(bool rotulosAte2021) : ate2021_(rotulosAte2021) {}
    // Keeps the order of the calls and does not look for repeats, so the rules that call it must
    // not add the same code twice.
    void add(std::initializer_list<int> codigos) {
        for (int c : codigos) {
            r_.codigos << QString::number(c);
            r_.rotulos << rotulo(c);
        }
    }
    ComplementosFonteSTN& resultado() { return r_; }

private:
    // With the flag set, the older table is searched first and the current one fills the gaps. For
    // 1111 that gives "1111-Plano Previdênciario - Poder Executivo", while 0 is missing from the
    // older table and still gets "0000-Não se Aplica". A code in neither table is labelled with
    // its own number.
    QString rotulo(int c) const {
        if (ate2021_)
            for (const auto& x : kComplementosAte2021)
                if (x.codigo == c) return QString::fromUtf8(x.rotulo);
        for (const auto& x : kComplementos)
            if (x.codigo == c) return QString::fromUtf8(x.rotulo);
        return QString::number(c);
    }
    bool ate2021_;
    ComplementosFonteSTN r_;
};

QString semPontos(QString s) {
    s.remove(QLatin1Char('.'));
    return s;
}

// The three-digit source code: the first digit (current or prior year) does not matter.
int codigoFonte(const QString& fonte) {
    // Expects the points already removed: "1.540" arrives as "1540" and gives 540, as does "2540".
    // Text that is too short or not numeric gives -1, which equals no listed source, so a test of
    // the kind "not in the list" is true for it.
    bool ok = false;
    const int v = fonte.mid(1, 3).toInt(&ok);
    return ok ? v : -1;
}

}  // namespace

// Has three kinds of answer: no value for a blank source or an exception, a list with oferecido
// false, and a list with oferecido true. Years before 2022 use fixed lists; later years start from
// code 0 and add codes rule by rule, for expense ("D") or revenue ("R"). Another value of
// ADespesaReceita leaves just code 0, not offered.
std::optional<ComplementosFonteSTN> TPCASP::GetComplementoFonteSTN(const QString& AFonteSTN,
                                                                   const QString& ADespesaReceita,
                                                                   const QString& AFUNCAOSUBFUNCAO,
                                                                   const QString& ACODRE, int aTipoEntidade) {
    const QString fonte = semPontos(AFonteSTN);
    if (fonte.trimmed().isEmpty()) return std::nullopt;
    try {
        // Read inside the try, so that whatever ano() throws also ends as an answer without a
        // value.
        const int a = ano();
        const QString codigoTexto = fonte.mid(1, 3);
        const int f = codigoFonte(fonte);
        // In these years the branches exclude one another and the order of the codes is the order
        // of the list: source 410 ends with 0, while the general case begins with it. Sources
        // starting with 97 return early, with empty lists and without oferecido being set to true.
        // The 97 test works on text, since it covers a whole range of codes.
        if (a < 2022) {
            Lista l(true);
            if (f == 410)
                l.add({1111, 1121, 1123, 0});
            else if (f == 420)
                l.add({2111, 2121, 2123, 0});
            else if (f == 550)
                l.add({3110});
            else if (codigoTexto.startsWith(QLatin1String("97")))
                return l.resultado();
            else
                l.add({0, 3110, 3120});
            l.resultado().oferecido = true;
            return l.resultado();
        }

        Lista l(false);
        // Code 0 always comes first in this branch, before any rule is tried, and does not count
        // as an offer.
        l.add({0});
        bool oferecido = false;
        // Adds the codes and raises oferecido in one step. Rules are not exclusive: several can
        // apply to one source, and their codes follow the order of the calls.
        auto regra = [&](bool vale, std::initializer_list<int> codigos) {
            if (!vale) return;
            l.add(codigos);
            oferecido = true;
        };
        // For entity type 8, sources 500 and 501 receive the codes of both pension plans, as if
        // they were 800 and 801 at once.
        const bool previdencia = (f == 500 || f == 501) && aTipoEntidade == 8;
        if (ADespesaReceita == QLatin1String("D")) {
            // The function is the first two characters: "12361" gives "12", so source 500 adds
            // 1001 to the list.
            const QString funcao = AFUNCAOSUBFUNCAO.left(2);
            regra(f == 500 && funcao == QLatin1String("12"), {1001});
            regra(f == 500 && funcao == QLatin1String("10"), {1002});
            regra(f == 540 || f == 541 || f == 542 || f == 543, {1070});
            regra(f == 800 || previdencia, {1111, 1121});
            regra(f == 801 || previdencia, {2111, 2121});
            regra(!em(kSemComplemento, f), {3110, 3120});
            // Calls add directly, so these two codes do not raise oferecido. Expense source 571 in
            // 2023 therefore lists 0, 3210 and 3220 with oferecido false.
            if (a >= 2023 && !em(kSemEmendaEstadual, f)) l.add({3210, 3220});
        } else if (ADespesaReceita == QLatin1String("R")) {
            // Two readings of the revenue code are kept: digitos drops whatever is not a digit,
            // while codre below drops the points alone.
            QString digitos;
            for (QChar c : ACODRE)
                if (c.isDigit()) digitos += c;
            const bool p4 = em(digitos.left(4), {"1715", "1751"});
            const QString codre = semPontos(ACODRE);
            const QString c3 = codre.left(3);
            bool okC6 = false;
            const int c6 = codre.left(6).toInt(&okC6);
            regra((f == 540 || f == 541 || f == 542) && p4, {1070});
            // Accepts a revenue code beginning with 111, or one whose first six characters form a
            // number in kC6Receita. The length test keeps a shorter code from counting as a
            // six-digit one.
            regra(f == 500 && (c3 == QLatin1String("111") || (okC6 && codre.left(6).size() == 6 && em(kC6Receita, c6))), {1001, 1002});
            regra(f == 800 || previdencia, {1111, 1121});
            regra(f == 801 || previdencia, {2111, 2121});
            // Prefixes 171 and 241 lead to the amendments labelled União, and 172 and 242, from
            // 2023 on, to those labelled Estados. One revenue code has one prefix, so it never
            // gets both pairs.
            regra(em(c3, {"171", "241"}) && !em(kSemComplemento, f), {3110, 3120});
            if (a >= 2023 && em(c3, {"172", "242"}) && !em(kSemEmendaEstadual, f)) l.add({3210, 3220});
        }
        l.resultado().oferecido = oferecido;
        return l.resultado();
    } catch (...) {
        // Whatever goes wrong, the caller sees no complement offered.
        return std::nullopt;
    }
}

// Works without the expense or revenue side, so the rules depend on source, entity type and year
// alone. Source 500 gets 1001 and 1002 together, and the pension rules give ten codes per plan
// instead of two. Source 500 with entity type 8 yields 23 codes: 0, those two and twenty pension
// codes.
std::optional<ComplementosFonteSTN> TPCASP::GetComplementoFonteSTNCC(const QString& AFonteSTN, int aTipoEntidade) {
    const QString fonte = semPontos(AFonteSTN);
    if (fonte.trimmed().isEmpty()) return std::nullopt;
    try {
        Lista l(false);
        // This answer has a value with empty lists, unlike the one for a blank source, which has
        // none. A caller can tell the two apart.
        if (ano() < 2022) return l.resultado();  // the control is emptied
        const int f = codigoFonte(fonte);
        l.add({0});
        bool oferecido = false;
        auto regra = [&](bool vale, std::initializer_list<int> codigos) {
            if (!vale) return;
            l.add(codigos);
            oferecido = true;
        };
        const bool previdencia = (f == 500 || f == 501) && aTipoEntidade == 8;
        regra(f == 500, {1001, 1002});
        regra(f == 540 || f == 541 || f == 542 || f == 543, {1070});
        regra(f == 800 || previdencia, {1111, 1121, 1122, 1123, 1124, 1125, 1131, 1132, 1141, 1151});
        regra(f == 801 || previdencia, {2111, 2121, 2122, 2123, 2124, 2125, 2131, 2132, 2141, 2151});
        regra(!em(kSemComplemento, f), {3110, 3120});
        // As in the expense and revenue lists, the state amendments leave oferecido untouched.
        if (ano() >= 2023 && !em(kSemEmendaEstadual, f)) l.add({3210, 3220});
        l.resultado().oferecido = oferecido;
        return l.resultado();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace pcasp
