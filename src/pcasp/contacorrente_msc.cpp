// MSC information fragments: for a combination code, the select, join and group-by pieces that
// a balance query over a row source "A" splices in, one column per information item.
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "pcasp/contacorrente.h"
#include "pcasp/contacorrente_interno.h"

namespace pcasp {

namespace {

// One information item of a fragment, found by its key. The group-by text must repeat the select
// expression without its alias, so a change to one belongs in the other; an item without a group
// form, such as the constant '0', is selected but left out of the grouping.
struct ItemMSC {
    const char* chave;
    const char* selecao;
    const char* agrupamento;  // nullptr: no group form
    bool coladoAoSeguinte = false;  // the next group item follows after a bare comma
};

// Several keys share an output alias (DC, NR, ND), so a combination may list only one key of each
// such family. C, D, E and RE come from the join pieces of mode "L"; none of those pieces
// introduces B or X, so the calling query has to supply them.
constexpr ItemMSC kItensMatriz[] = {
    {"PO", "C.CONTA_MATRIZ AS PO", "C.CONTA_MATRIZ"},
    {"FP", "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP",
     "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END"},
    {"DC", "'0' DC", nullptr},
    {"DC_COM_AS", "'0' AS DC", nullptr},
    {"DC_CONTA", "case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC",
     "case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end"},
    {"FR", "A.FONTE_STN AS FR", "A.FONTE_STN"},
    {"CF", "CASE   WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL   ELSE A.COMPFR_STN END CF",
     "CASE   WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL   ELSE A.COMPFR_STN END"},
    {"NR", "D.CONTA_MATRIZ AS NR", "D.CONTA_MATRIZ"},
    {"NR_ORIGEM", "COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ) AS NR", "COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ)"},
    {"FS", "E.CONTA_MATRIZ AS FS", "E.CONTA_MATRIZ"},
    {"ND", "A.CDCATEC_STN AS ND", "A.CDCATEC_STN"},
    {"ND_2018", "SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND", "SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8)"},
    {"ES", "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES",
     "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END"},
    {"AI", "A.ANO_DOC AS AI", "A.ANO_DOC"},
};

// AL reads fund and revenue codes from the row itself: FONRO '15001001' gives FR '1500' and CO
// '1001', while '15000000' or a null gives a null CO. PO depends on C.TIPO and falls back to
// '10131' when the company row is absent. FS selects one concatenated value but groups by its two
// columns.
constexpr ItemMSC kItensAL[] = {
    {"PO", "CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END AS PO",
     "CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END"},
    {"FP", "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP",
     "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END"},
    {"DC", "'0' DC", nullptr},
    {"DC_SALDO", "case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC",
     "case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end"},
    {"FR", "SUBSTRING(A.FONRO FROM 1 FOR 4) FR", "SUBSTRING(A.FONRO FROM 1 FOR 4)"},
    {"CO", "CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END CO",
     "CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END"},
    {"NR", "SUBSTRING(A.CODRE FROM 1 FOR 8) AS NR", "SUBSTRING(A.CODRE FROM 1 FOR 8)"},
    {"FS", "A.CDFUNCAO||A.CDSUBFUNCAO AS FS", "A.CDFUNCAO, A.CDSUBFUNCAO", true},
    {"ND", "A.CDCATEC AS ND", "A.CDCATEC"},
    {"AI", "A.ANO_DOC AS AI", "A.ANO_DOC"},
};

// One code of a year's table, with the item keys in output order. An empty list is still a row, so
// its code answers with an empty text, whereas a code without a row gets no answer.
struct Combinacao {
    int codigo;
    const char* itens;
    bool semVirgulaFinal = false;  // the select piece ends without its comma
};

// Code | items, one table per exercise text.
constexpr Combinacao kMatriz2018[] = {
    {0, ""}, {1, "PO"}, {2, "PO, FP"}, {3, "PO, FP, DC", true}, {4, "PO, FP, FR"}, {5, "PO, FR"}, {6, "PO, FR, NR"},
    {7, "PO, FS, FR, ND_2018"}, {8, "PO, FP, DC_COM_AS, FR"},
};
// Code 9, which adds AI, starts here; 2018 has no row for it. ND now comes from the row source
// instead of the D join that ND_2018 reads.
constexpr Combinacao kMatriz2019[] = {
    {0, ""}, {1, "PO"}, {2, "PO, FP"}, {3, "PO, FP, DC"}, {4, "PO, FP, FR"}, {5, "PO, FR"}, {6, "PO, FR, NR"},
    {7, "PO, FS, FR, ND, ES"}, {8, "PO, FP, FR, DC_CONTA"}, {9, "PO, FS, FR, ND, ES, AI"},
};
// Differs from 2019 by CF, placed after FR in codes 6, 7 and 9 only.
constexpr Combinacao kMatriz2020[] = {
    {0, ""}, {1, "PO"}, {2, "PO, FP"}, {3, "PO, FP, DC"}, {4, "PO, FP, FR"}, {5, "PO, FR"}, {6, "PO, FR, CF, NR"},
    {7, "PO, FS, FR, CF, ND, ES"}, {8, "PO, FP, FR, DC_CONTA"}, {9, "PO, FS, FR, CF, ND, ES, AI"},
};
// Against 2020, codes 4 and 5 gain CF, codes 7 and 9 lose ES, and code 6 takes NR_ORIGEM, which
// needs the RE join that only this table's code 6 receives.
constexpr Combinacao kMatrizOutros[] = {
    {0, ""}, {1, "PO"}, {2, "PO, FP"}, {3, "PO, FP, DC"}, {4, "PO, FP, FR, CF"}, {5, "PO, FR, CF"}, {6, "PO, FR, CF, NR_ORIGEM"},
    {7, "PO, FS, FR, CF, ND"}, {8, "PO, FP, FR, DC_CONTA"}, {9, "PO, FS, FR, CF, ND, AI"},
};

// Unlike Combinacao, a row also carries the plain column names, because the AL function answers
// mode "A" too.
struct CombinacaoAL {
    int codigo;
    const char* nomes;
    const char* itens;
};

// AL from 2022: code | 'A' names | items of "S" and "G".
constexpr CombinacaoAL kCombinacoesAL[] = {
    {0, "UG, BALCO", ""},
    {1, "UG, BALCO", "PO"},
    {2, "UG, BALCO, ISF", "PO, FP"},
    {3, "UG, BALCO, ISF", "PO, FP, DC"},
    {4, "UG, BALCO, ISF, FONRO", "PO, FP, FR, CO"},
    {5, "UG, BALCO, FONRO", "PO, FR, CO"},
    {6, "UG, BALCO, CODRE, FONRO", "PO, FR, CO, NR"},
    {7, "UG, BALCO, CDCATEC, CDFUNCAO, CDSUBFUNCAO, FONRO", "PO, FS, FR, CO, ND"},
    {8, "UG, BALCO, ISF, FONRO", "PO, FP, FR, DC_SALDO"},
    {9, "UG, BALCO, CDCATEC, CDFUNCAO, CDSUBFUNCAO, FONRO, ANO_DOC, NDOC", "PO, FS, FR, CO, ND, AI"},
};

// Each join text begins and ends with a blank, so the pieces can be concatenated in sequence. C
// serves the PO item, which is why every combination but 0 includes this join.
const QString kJuncaoEmpresa = QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
const QString kJuncaoFuncao =
    QStringLiteral(" LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ");
// Reads D.CODRE_ORIGEM, so it has to come after the join that introduces D.
const QString kJuncaoOrigem = QStringLiteral(" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ");

// Resolves the keys in list order, which becomes the column order. A key missing from the
// dictionary is dropped silently, so a typing error in a table loses a column without any error.
// The pointers refer to the static dictionaries and stay valid after the call.
std::vector<const ItemMSC*> itensDaCombinacao(std::span<const ItemMSC> dicionario, const char* lista) {
    std::vector<const ItemMSC*> itens;
    for (const QString& chave : cc::nomesDaLista(lista))
        for (const ItemMSC& i : dicionario)
            if (chave == QLatin1String(i.chave)) itens.push_back(&i);
    return itens;
}

// " item, item, " (or ending in a bare blank); empty for no items.
QString pedacoSelecao(const std::vector<const ItemMSC*>& itens, bool semVirgulaFinal) {
    if (itens.empty()) return {};
    QStringList partes;
    for (const ItemMSC* i : itens) partes << QString::fromUtf8(i->selecao);
    // For example, code 1 gives " C.CONTA_MATRIZ AS PO, ", ready for the caller's next column;
    // with semVirgulaFinal the last comma becomes a blank.
    return QLatin1Char(' ') + partes.join(QStringLiteral(", ")) + (semVirgulaFinal ? QStringLiteral(" ") : QStringLiteral(", "));
}

// " ,item, item " continuing the caller's group-by list; empty for no items.
QString pedacoAgrupamento(const std::vector<const ItemMSC*>& itens) {
    if (itens.empty()) return {};
    // The leading comma assumes the caller already has a group-by expression before this piece,
    // and that at least one item has a group form; PO, first in every non-empty combination,
    // ensures the latter.
    QString texto = QStringLiteral(" ,");
    const ItemMSC* anterior = nullptr;
    for (const ItemMSC* i : itens) {
        // Skipping before anterior is updated keeps the separators right: "PO, FP, DC" with the
        // constant DC groups by PO and FP only, with no stray comma.
        if (!i->agrupamento) continue;
        if (anterior) texto += anterior->coladoAoSeguinte ? QStringLiteral(",") : QStringLiteral(", ");
        texto += QString::fromUtf8(i->agrupamento);
        anterior = i;
    }
    return texto + QLatin1Char(' ');
}

enum class TabelaMatriz { Ano2018, Ano2019, Ano2020e2021, Outros };

// Compares the exact text and never converts it, so nothing is raised here. Whatever is not one of
// the four listed years, including an empty text or "2017", uses the same table as 2022.
TabelaMatriz tabelaDoExercicio(const QString& exercicio) {
    if (exercicio == QLatin1String("2018")) return TabelaMatriz::Ano2018;
    if (exercicio == QLatin1String("2019")) return TabelaMatriz::Ano2019;
    if (exercicio == QLatin1String("2020") || exercicio == QLatin1String("2021")) return TabelaMatriz::Ano2020e2021;
    return TabelaMatriz::Outros;
}

// The spans view static arrays, so the caller may keep pointers to their rows.
std::span<const Combinacao> combinacoes(TabelaMatriz t) {
    switch (t) {
        case TabelaMatriz::Ano2018: return kMatriz2018;
        case TabelaMatriz::Ano2019: return kMatriz2019;
        case TabelaMatriz::Ano2020e2021: return kMatriz2020;
        case TabelaMatriz::Outros: break;
    }
    return kMatrizOutros;
}

// The expression that matches a revenue code of A with the CODRENUMERO of RECTAB.
QString chaveReceita(TabelaMatriz t, int nivel, const ContextoContaCorrente& ctx) {
    // In 2018 the rule is a plain cut plus '00', with no special case for codes starting with 9.
    // Level 8 yields 8 + 2 = 10 characters and level 10 yields 12 + 2 = 14; the final 14 is level
    // 11, since the caller passes only 8 to 11.
    if (t == TabelaMatriz::Ano2018) {
        const int tamanho = nivel == 8 ? 8 : nivel == 9 ? 10 : nivel == 10 ? 12 : 14;
        return QStringLiteral("substring(A.CODRE FROM 1 FOR %1)||'00'").arg(tamanho);
    }
    // This goes by the state of the revenue tables, not the company's own state, and replaces the
    // whole general CASE below. Deduction codes are translated through RECORC_DEDUCOES, and FIRST
    // 1 keeps the subquery to a single value.
    if (nivel == 8 && ctx.ufReceita == QLatin1String("PB"))
        return QStringLiteral(
            "CASE WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') "
            "FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE ) "
            "WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0' "
            "ELSE  substring(A.CODRE from 1 for 8)||'00' END");

    // 2018 has already returned, so this is true for 2020, 2021 and every text in the Outros
    // group, even one naming an earlier year.
    const bool depoisDe2019 = t != TabelaMatriz::Ano2019;
    const QString sufixo = nivel == 9 ? QStringLiteral("'0000'") : QStringLiteral("'00'");
    // Cut and suffix together set the key length: level 8 gives 8 + 2 = 10 characters, level 9
    // gives 8 + 4 = 12, level 10 gives 12 + 2 = 14 and level 11 gives 14 + 2 = 16.
    const int tamanho = nivel == 10 ? 12 : nivel == 11 ? 14 : 8;
    QStringList ramos;
    // Codes starting 97 keep the replace of every 9 by 1, as the courts' tables were loaded.
    ramos << QStringLiteral("WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||") + sufixo;
    // MS at level 10 splits the codes starting with 9 by whether a tenth character exists. A
    // nine-character code loses its leading 9, leaving 8, and six zeros bring it to 14. Longer
    // codes get two zeros in 2020 and 2021 and four in the Outros group.
    if (nivel == 10 && depoisDe2019 && ctx.estado == QLatin1String("MS")) {
        ramos << QStringLiteral("WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') "
                                "AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||") +
                     (t == TabelaMatriz::Outros ? QStringLiteral("'0000'") : QStringLiteral("'00'"));
        ramos << QStringLiteral("WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') "
                                "AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'");
    } else {
        // The leading 9 is dropped by starting at position 2. In the LIKE patterns the percent
        // sign is followed by a quote, not a digit, so arg replaces only %1.
        ramos << QStringLiteral("WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') "
                                "THEN substring(A.CODRE from 2 for %1) ||")
                         .arg(tamanho) +
                     sufixo;
    }
    // At level 8 in the Outros group a 999 code is looked up in RECTAB and replaced by the number
    // of its origin; elsewhere it only gains a '0'.
    if (nivel == 8 && t == TabelaMatriz::Outros)
        ramos << QStringLiteral("WHEN (A.CODRE LIKE '999%') THEN (SELECT (SELECT H.NUMERO FROM PEGA_NUMERO(Y.CODRE_ORIGEM) H) "
                                "FROM RECTAB Y WHERE Y.CODRENUMERO = A.CODRE)");
    else
        ramos << QStringLiteral("WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'");
    // PA at level 9 keeps characters 9 and 10 of the code: 10 + 2 gives the same 12 characters as
    // the usual 8 + 4, but without zeroing those two.
    if (nivel == 9 && depoisDe2019 && ctx.estado == QLatin1String("PA"))
        ramos << QStringLiteral("ELSE  substring(A.CODRE from 1 for 10)||'00'");
    else
        ramos << QStringLiteral("ELSE  substring(A.CODRE from 1 for %1)||").arg(tamanho) + sufixo;
    return QStringLiteral("CASE ") + ramos.join(QLatin1Char(' ')) + QStringLiteral(" END");
}

// The text extends the ON clause of a LEFT JOIN, so a revenue row that fails it leaves null
// columns and the balance row survives. Moved to a WHERE, the same test would drop those rows.
QString condicaoValida(TabelaMatriz t, const QString& alias) {
    if (t == TabelaMatriz::Ano2018) return {};
    if (t == TabelaMatriz::Ano2019) return QStringLiteral(" AND %1.VALIDO = 'S'").arg(alias);
    return QStringLiteral(" AND %1.VALIDO = 'S' AND %1.CONTA_MATRIZ IS NOT NULL").arg(alias);
}

// Joins of combination 6: the revenue row of the code (level 8) or of its detailed code and
// then its origin (levels 9 to 11); nothing for other levels but the origin join of other years.
CamposContaCorrente juncoesReceita(TabelaMatriz t, const ContextoContaCorrente& ctx) {
    // An empty std::function would throw when called, so a missing callback counts as level 0,
    // which adds no revenue join.
    const int nivel = ctx.nivelReceita ? ctx.nivelReceita() : 0;
    // Kept optional so that "no answer" stays distinct from an empty text: level 5 in 2019 ends
    // unassigned.
    std::optional<QString> texto;
    if (nivel == 8)
        texto = kJuncaoEmpresa + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = ") + chaveReceita(t, nivel, ctx) +
                condicaoValida(t, QStringLiteral("D")) + QLatin1Char(' ');
    else if (nivel >= 9 && nivel <= 11)
        texto = kJuncaoEmpresa + QStringLiteral(" LEFT JOIN RECTAB F ON F.CODRENUMERO = ") + chaveReceita(t, nivel, ctx) +
                condicaoValida(t, QStringLiteral("F")) + QStringLiteral("  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ");
    // Runs after the level joins because RE hangs on D. At levels 9 to 11 D is itself the origin
    // of F, so RE is one step further back, and NR_ORIGEM uses it when D has no CONTA_MATRIZ.
    if (t == TabelaMatriz::Outros) texto = texto.value_or(QString()) + kJuncaoOrigem;
    return texto ? CamposContaCorrente(*texto) : CamposContaCorrente();
}

}  // namespace

// The code is checked before the mode: an unknown code is unassigned in every mode, and a known
// code is unassigned in any mode but "S", "G" and "L".
CamposContaCorrente camposMatriz(const ContextoContaCorrente& ctx, int contaCorrente, const QString& tipo) {
    const TabelaMatriz t = tabelaDoExercicio(ctx.exercicio);
    const Combinacao* linha = nullptr;
    for (const Combinacao& c : combinacoes(t))
        if (c.codigo == contaCorrente) linha = &c;
    if (!linha) return {};
    const auto itens = itensDaCombinacao(kItensMatriz, linha->itens);
    if (tipo == QLatin1String("S")) return CamposContaCorrente(pedacoSelecao(itens, linha->semVirgulaFinal));
    if (tipo == QLatin1String("G")) return CamposContaCorrente(pedacoAgrupamento(itens));
    if (tipo != QLatin1String("L")) return {};
    // Each case must introduce the aliases its items read: D for revenue in code 6, E for FS in
    // codes 7 and 9. The revenue level is asked only on this path.
    switch (contaCorrente) {
        case 0: return CamposContaCorrente(QString());
        case 6: return juncoesReceita(t, ctx);
        case 7:
            // Only ND_2018 reads D.CONTA_MATRIZ here, so only 2018 joins TABCATEC.
            if (t == TabelaMatriz::Ano2018)
                return CamposContaCorrente(kJuncaoEmpresa + QStringLiteral(" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC ") +
                                           kJuncaoFuncao);
            return CamposContaCorrente(kJuncaoEmpresa + kJuncaoFuncao);
        case 9: return CamposContaCorrente(kJuncaoEmpresa + kJuncaoFuncao);
        default: return CamposContaCorrente(kJuncaoEmpresa);
    }
}

CamposContaCorrente camposContaCorrenteAL(const ContextoContaCorrente& ctx, int contaCorrente, const QString& tipo) {
    // The year is read first, so a text that is not a number raises db::ConversionError whatever
    // the code or mode; years before 2022 are unassigned.
    if (lerExercicio(ctx.exercicio) < 2022) return {};
    const CombinacaoAL* linha = nullptr;
    for (const CombinacaoAL& c : kCombinacoesAL)
        if (c.codigo == contaCorrente) linha = &c;
    if (!linha) return {};
    const auto itens = itensDaCombinacao(kItensAL, linha->itens);
    // Code 0 still names UG and BALCO here, although its "S", "G" and "L" answers are empty texts.
    if (tipo == QLatin1String("A")) return CamposContaCorrente(cc::nomesDaLista(linha->nomes));
    if (tipo == QLatin1String("S")) return CamposContaCorrente(pedacoSelecao(itens, false));
    if (tipo == QLatin1String("G")) return CamposContaCorrente(pedacoAgrupamento(itens));
    // The company join is enough for codes 1 to 9, because apart from C and B the AL items read
    // only columns of A; B must come from the calling query.
    if (tipo == QLatin1String("L")) return CamposContaCorrente(contaCorrente == 0 ? QString() : kJuncaoEmpresa);
    return {};
}

}  // namespace pcasp
