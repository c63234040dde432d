// Per-state code sets of the four funding-source levels and the STN checks, by table of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "apoio_verificacoes.h"
#include "checks/cargadados.h"
#include "checks/validadores.h"
#include "components/funcoes.h"

using namespace checks;

namespace {

// Checks which funding-source codes are accepted per level, state and year, and how unreadable
// numbers fail. Table rows pass through avalia, which builds the rule context and calls the
// validator of the row's level. A second group of tests sets those validators against the lists
// the loader writes, so that known differences are pinned and new ones fail. The last group covers
// the STN sources, first by year alone and then through a company's checks object with its own
// database.
enum Nivel { FONRO, IDUSO, GRUPO, CODIGO };
// Erro stands for a thrown ErroConversao, which is a different outcome from Nao, a plain refusal.
enum Esperado { Nao, Sim, Erro };

// Holds raw pointers, so the texts must outlive the call that uses them. planoPadrao has a
// default, which lets most rows leave it out.
struct Caso {
    Nivel nivel;
    const char* uf;
    const char* ano;
    const char* x;
    Esperado esperado;
    bool planoPadrao = false;
};

// Picks the validator by level. The callback answers false, so MG rows follow the ordinary code
// sets; the test for the MG chamber builds its own context instead.
bool avalia(const Caso& c) {
    ContextoRegra ctx{QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), c.planoPadrao, [] { return false; }};
    const QString x = QString::fromUtf8(c.x);
    switch (c.nivel) {
    case FONRO: return validaFonroFR(ctx, x);
    case IDUSO: return validaIdusoFR(ctx, x);
    case GRUPO: return validaGrupoFR(ctx, x);
    case CODIGO: return validaCodigoFR(ctx, x);
    }
    // Reached just for a value outside the four levels; without it such a call would run off the
    // end of a non-void function.
    return false;
}

}  // namespace

// Leading blanks and a sign are accepted, while trailing blanks, a lone sign, decimals and empty
// text throw. The limits are exact: 9223372036854775807 is read, and one more throws instead of
// wrapping.
TEST(ConversaoEstrita, LeSoNumerosInteirosDaLargura) {
    EXPECT_EQ(inteiro64(QStringLiteral("  -12")), -12);
    EXPECT_EQ(inteiro64(QStringLiteral("+7")), 7);
    EXPECT_EQ(inteiro64(QStringLiteral("9223372036854775807")), INT64_MAX);
    EXPECT_EQ(inteiro64(QStringLiteral("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(inteiro32(QStringLiteral("2147483647")), 2147483647);
    for (const char* ruim : {"", " ", "12 ", "1a", "-", "+", "9223372036854775808", "1.5"})
        EXPECT_THROW(inteiro64(QString::fromLatin1(ruim)), ErroConversao) << ruim;
    // One past the 32-bit maximum: it would fit inteiro64, so the narrower range needs its own
    // check.
    EXPECT_THROW(inteiro32(QStringLiteral("2147483648")), ErroConversao);
    try {
        inteiro64(QStringLiteral("12 "));
    } catch (const ErroConversao& e) {
        // The text is quoted unchanged in the message, which keeps the trailing blank visible.
        EXPECT_STREQ(e.what(), "'12 ' não é um valor inteiro válido");
    }
}

// Rows often come in pairs that differ in one thing, to mark where a rule starts or ends: RS
// refuses detailed source 1001 in 2022 and accepts it in 2023. Spelling can count as well as
// value: for RN in 2021 group 090 passes and 90 does not, while RS in 2023 takes both 0 and 000 as
// detailed source. Blank text may be accepted, refused or throw, depending on level, state and
// year, so none of these outcomes can be assumed for a new rule.
TEST(CodigosPorEstado, TabelaDeCasos) {
    const Caso casos[] = {
        // states without rows accept anything, the empty text included
        {FONRO, "ES", "2022", "", Sim},
        {FONRO, "ES", "2022", "xyz", Sim},
        {IDUSO, "SP", "2022", "", Sim},
        {CODIGO, "AC", "2023", "abc", Sim},
        // detailed source
        {FONRO, "MA", "2023", " ", Sim},
        {FONRO, "MA", "2017", "0", Nao},
        {FONRO, "MA", "2018", "7", Sim},
        {FONRO, "MA", "2018", "", Nao},
        {FONRO, "RS", "2022", "1001", Nao},
        {FONRO, "RS", "2023", "0", Sim},
        {FONRO, "RS", "2023", "000", Sim},
        {FONRO, "RS", "2023", "7", Nao},
        {FONRO, "RS", "2023", "1001", Sim},
        {FONRO, "RS", "2023", "3220", Sim},
        {FONRO, "RS", "2023", "2122", Nao},
        {FONRO, "PA", "2018", "1001", Sim},
        {FONRO, "PA", "2018", "2001", Nao},
        {FONRO, "PA", "2018", "20012017", Sim},
        {FONRO, "PA", "2018", "20012018", Nao},
        {FONRO, "PA", "2018", "1021", Sim},
        {FONRO, "PA", "2018", "1121", Nao},
        {FONRO, "PA", "2017", "1001", Nao},
        {FONRO, "PA", "2018", "", Nao},
        {FONRO, "CE", "2022", "2500000000", Sim},
        {FONRO, "CE", "2022", "1500100100", Sim},
        {FONRO, "CE", "2022", "2899000002", Nao},
        {FONRO, "CE", "2022", " ", Nao},
        {FONRO, "CE", "2021", "1410000001", Sim},
        {FONRO, "CE", "2021", "1410013101", Nao},
        {FONRO, "AL", "2022", "15001001", Sim},
        {FONRO, "AL", "2022", "35001001", Nao},
        {FONRO, "AL", "2022", "15001003", Nao},
        {FONRO, "AL", "2022", "27077071", Nao},
        {FONRO, "AL", "2021", "qualquer", Sim},
        {FONRO, "AL", "2022", "1500", Erro},  // no complement part to read
        {FONRO, "RO", "2022", "3210", Nao},
        {FONRO, "RO", "2023", "3210", Sim},
        {FONRO, "RO", "2015", "1", Nao},
        {FONRO, "RO", "2020", "104", Sim},
        {FONRO, "MT", "2020", "75000", Sim},
        {FONRO, "MT", "2019", "75000", Nao},
        {FONRO, "MT", "2018", "21000", Nao},
        {FONRO, "MT", "2016", "24000", Sim},
        {FONRO, "MT", "2016", "70000", Nao},
        {FONRO, "MT", "2019", "2500", Nao},
        {FONRO, "MG", "2022", "", Sim},
        {FONRO, "MG", "2023", "7001", Sim},
        {FONRO, "PI", "2023", "7004", Sim},
        {FONRO, "PE", "2020", "10010000", Nao},
        {FONRO, "SE", "2019", "10010000", Nao},
        {FONRO, "RO", "2022", "12 ", Erro},
        {FONRO, "RO", "2022", "99999999999999999999", Erro},
        // source group
        {GRUPO, "RN", "2021", "90", Nao},
        {GRUPO, "RN", "2021", "090", Sim},
        {GRUPO, "RN", "2021", "550", Sim},
        {GRUPO, "RN", "2020", "090", Nao},
        {GRUPO, "RR", "2015", "qualquer", Sim, true},
        {GRUPO, "RR", "2015", " ", Nao, true},
        {GRUPO, "RR", "2015", "12", Nao},
        {GRUPO, "RR", "2013", "", Sim},
        {GRUPO, "PB", "2019", " 1", Nao},
        {GRUPO, "PB", "2019", "2", Sim},
        {GRUPO, "PB", "2022", "662", Nao},
        {GRUPO, "PB", "2023", "662", Sim},
        {GRUPO, "PB", "2017", "1", Nao},
        {GRUPO, "CE", "2021", "500", Nao},
        {GRUPO, "CE", "2022", "760", Nao},
        {GRUPO, "CE", "2022", "759", Sim},
        {GRUPO, "MS", "2020", " 2 ", Sim},
        {GRUPO, "MG", "2023", "880", Nao},
        {GRUPO, "MG", "2022", "40", Sim},
        {GRUPO, "RS", "2023", "01", Nao},
        {GRUPO, "RS", "2023", "9", Sim},
        {GRUPO, "RS", "2022", "x", Sim},
        {GRUPO, "SP", "2021", "19", Sim},
        {GRUPO, "SP", "2020", "19", Nao},
        // source code (FONCODIGO)
        {CODIGO, "RS", "2023", "500", Nao},
        {CODIGO, "RS", "2023", "0500", Sim},
        {CODIGO, "RN", "2021", "0040", Sim},
        {CODIGO, "RN", "2021", "40", Nao},
        {CODIGO, "RN", "2021", " 2100 ", Sim},
        {CODIGO, "RN", "2020", "", Sim},
        {CODIGO, "RN", "2022", "", Erro},
        {CODIGO, "MG", "2023", "007", Sim},
        {CODIGO, "MG", "2023", "7", Nao},
        {CODIGO, "MG", "2022", "2", Sim},
        {CODIGO, "MA", "2023", "", Sim},
        {CODIGO, "MA", "2017", "x", Sim},
        {CODIGO, "MA", "2022", "1", Nao},
        {CODIGO, "MS", "2023", "0", Nao},
        {CODIGO, "MS", "2023", "0000", Sim},
        {CODIGO, "MS", "2021", "64", Sim},
        {CODIGO, "MS", "2020", "64", Nao},
        {CODIGO, "RR", "2023", "0000", Sim},
        {CODIGO, "RR", "2023", "000", Nao},
        {CODIGO, "RR", "2022", "3210", Nao},
        {CODIGO, "TO", "2022", "9015", Sim},
        {CODIGO, "TO", "2021", "", Sim},
        {CODIGO, "RO", "2016", " ", Erro},
        {CODIGO, "MT", "2014", "13", Sim},
        {CODIGO, "MT", "2016", "13", Nao},
        {CODIGO, "BA", "2020", "9", Sim},
        {CODIGO, "BA", "2019", "9", Nao},
        // use identifier
        {IDUSO, "RN", "2019", "", Erro},
        {IDUSO, "RN", "2021", "", Sim},
        {IDUSO, "MT", "2015", "6", Nao},
        {IDUSO, "MT", "2016", "6", Sim},
        {IDUSO, "MT", "2022", "0", Nao},
        {IDUSO, "MS", "2021", "  ", Sim},
        {IDUSO, "MS", "2022", "  ", Nao},
        {IDUSO, "MS", "2023", " 2 ", Sim},
        {IDUSO, "PA", "2022", " ", Erro},
        {IDUSO, "PI", "2018", "1", Nao},
        {IDUSO, "MA", "2019", "x", Sim},
        {IDUSO, "MA", "2022", "0", Nao},
        {IDUSO, "TO", "2022", "9", Sim},
        {IDUSO, "RO", "2022", "7", Nao},
        // a fiscal year that is not a number
        {IDUSO, "PA", "20a2", "1", Erro},
    };
    for (const Caso& c : casos) {
        // Names the failing row; without it a mismatch would show two booleans and no hint of the
        // case.
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano + " [" + c.x + "] nivel " + std::to_string(c.nivel));
        // Throwing rows need their own branch: an exception escaping from EXPECT_EQ would end the
        // test and leave the later rows unchecked.
        if (c.esperado == Erro)
            EXPECT_THROW(avalia(c), ErroConversao);
        else
            EXPECT_EQ(avalia(c), c.esperado == Sim);
    }
}

// With the callback answering true, MG in 2017 takes codes its sets lack, such as 77. The empty
// text is still refused.
TEST(CodigosPorEstado, CamaraDeMinasAceitaTudoAte2022) {
    ContextoRegra ctx{QStringLiteral("MG"), QStringLiteral("2017"), false, [] { return true; }};
    EXPECT_TRUE(validaIdusoFR(ctx, QStringLiteral("9")));
    EXPECT_TRUE(validaGrupoFR(ctx, QStringLiteral("99")));
    EXPECT_TRUE(validaCodigoFR(ctx, QStringLiteral("77")));
    EXPECT_FALSE(validaIdusoFR(ctx, QString()));  // the empty test comes first
    // Swapping the callback in the same context is enough to bring the ordinary set back, and 77
    // is refused again.
    ctx.camaraMG = [] { return false; };
    EXPECT_FALSE(validaCodigoFR(ctx, QStringLiteral("77")));
}

namespace {

// Reduces codes to numbers so that lists written in different styles can be compared. Spellings
// that differ by leading zeros merge into one entry, and a code without digits would make
// inteiro64 throw.
std::set<std::int64_t> numeros(const QStringList& codigos) {
    std::set<std::int64_t> r;
    for (const QString& c : codigos) r.insert(inteiro64(Funcoes::Peganumero(c)));
    return r;
}

// The codes of the loader's list that the validator refuses, and those it accepts beyond it
// among `extras`.
void comparaComCarga(Nivel nivel, const char* uf, int ano, const char* tabela, std::set<std::int64_t> recusadosEsperados,
                     std::set<std::int64_t> extras, std::set<std::int64_t> aceitosForaEsperados) {
    SCOPED_TRACE(std::string(uf) + " " + std::to_string(ano) + " " + tabela);
    const QStringList lista = codigosCarga(QString::fromLatin1(uf), QString::fromLatin1(tabela), ano);
    // An empty list would yield no refusals and could pass for agreement. ASSERT leaves this
    // helper alone; the calling test goes on to its next comparison.
    ASSERT_FALSE(lista.isEmpty());
    const std::set<std::int64_t> carga = numeros(lista);
    std::set<std::int64_t> recusados, aceitosFora;
    // Kept in a named variable because Caso stores just the pointer from c_str().
    const std::string anoTxt = std::to_string(ano);
    // The code is passed as the loader writes it, since leading zeros can decide the answer; just
    // the refused ones are turned into numbers. The temporary from toUtf8() lives until the whole
    // condition is evaluated, so the pointer is valid during avalia but must not be kept.
    for (const QString& c : lista)
        if (!avalia(Caso{nivel, uf, anoTxt.c_str(), c.toUtf8().constData(), Sim})) recusados.insert(inteiro64(Funcoes::Peganumero(c)));
    for (std::int64_t e : extras) {
        const std::string t = std::to_string(e);
        // An extra that the loader already holds is skipped, as it is no difference. The number is
        // probed in plain decimal form, without leading zeros.
        if (!carga.count(e) && avalia(Caso{nivel, uf, anoTxt.c_str(), t.c_str(), Sim})) aceitosFora.insert(e);
    }
    // Both sets must match exactly, so a difference that disappears fails just as a new one does.
    EXPECT_EQ(recusados, recusadosEsperados);
    EXPECT_EQ(aceitosFora, aceitosForaEsperados);
}

}  // namespace

// Arguments after the table name are the refusals expected within the load, the codes to probe
// outside it, and the probes expected to pass. With no probes, as for CE 2019, just refusals of
// loaded codes are tested.
TEST(CodigosPorEstado, DiferemDasListasDaCargaSoOndeSeSabe) {
    comparaComCarga(FONRO, "CE", 2019, "FONRO", {}, {}, {});
    // Codes the CE validator refuses in 2020 and 2021 when the load contains them.
    const std::set<std::int64_t> ceFora = {1410013101, 1410013102, 1410023101, 1410023102, 1420013101, 1420013102,
                                           1420023101, 1420023102, 1972000000, 2410013101, 2410013102, 2410023101,
                                           2410023102, 2420013101, 2420013102, 2420023101, 2420023102, 2972000000};
    // Codes the CE validator accepts in the same two years although the load lacks them.
    const std::set<std::int64_t> ceMais = {1410000001, 1410000002, 1420000001, 2410000001, 2410000002, 2420000001};
    for (int ano : {2020, 2021}) {
        // the loader's list may not hold every code of the difference; refused ones must be among them
        const QStringList lista = codigosCarga(QStringLiteral("CE"), QStringLiteral("FONRO"), ano);
        // Keeps just the codes of ceFora that this year's list holds. One that the list lacks
        // can't turn up among the refusals, so expecting it would fail the exact comparison.
        std::set<std::int64_t> foraNaLista;
        for (std::int64_t v : numeros(lista))
            if (ceFora.count(v)) foraNaLista.insert(v);
        // Passing ceMais twice, as probes and as expectation, demands that all six be missing from
        // the load and accepted.
        comparaComCarga(FONRO, "CE", ano, "FONRO", foraNaLista, ceMais, ceMais);
    }
    // The load holds 2899000002 and the validator refuses it, matching the CE 2022 row of the case
    // table.
    comparaComCarga(FONRO, "CE", 2022, "FONRO", {2899000002}, {}, {});
    comparaComCarga(FONRO, "CE", 2023, "FONRO", {2899000002}, {}, {});
    // PB: the group and source-code sets equal the loads
    comparaComCarga(GRUPO, "PB", 2022, "FONGRUPO", {}, {662}, {});
    comparaComCarga(GRUPO, "PB", 2023, "FONGRUPO", {}, {}, {});
    comparaComCarga(CODIGO, "PB", 2018, "FONCODIGO", {}, {}, {});
    // Probes with an empty expectation must be either in the load or refused.
    comparaComCarga(CODIGO, "PB", 2020, "FONCODIGO", {}, {118, 119, 199}, {});
    comparaComCarga(CODIGO, "PB", 2022, "FONCODIGO", {}, {3210, 3220}, {});
    comparaComCarga(CODIGO, "PB", 2023, "FONCODIGO", {}, {}, {});
    comparaComCarga(IDUSO, "PB", 2022, "FONINDUSO", {}, {0, 3}, {});
    comparaComCarga(IDUSO, "CE", 2020, "FONINDUSO", {}, {0, 3}, {});
}

// Dots, blanks and a leading zero don't change the code: in 2023 "01.500" and "1 500" both pass as
// 1500. Blank text is refused without an error in 2022, whereas 2147483648, one past the 32-bit
// limit, throws. In 2018 even "abc" passes.
TEST(FontesStn, ConjuntosPorAno) {
    struct C {
        int ano;
        const char* f;
        Esperado e;
    } casos[] = {
        {2019, "1.001.0000", Sim}, {2019, "10010000", Sim}, {2019, "1.410.0391", Nao}, {2019, "1.500", Nao},
        {2020, "2.961.0000", Sim}, {2020, "1.118.0000", Nao}, {2021, "1.118.0000", Sim}, {2022, "9.899", Sim},
        {2022, "9.662", Nao},      {2023, "9.662", Sim},      {2023, "1.719", Sim},      {2023, "01.500", Sim},
        {2023, "1 500", Sim},      {2018, "abc", Sim},        {2022, "", Nao},           {2022, " ", Nao},
        {2022, "12345678901", Erro}, {2022, "2147483648", Erro},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(std::to_string(c.ano) + " " + c.f);
        if (c.e == Erro)
            EXPECT_THROW(validaFonteStn(c.ano, QString::fromLatin1(c.f)), ErroConversao);
        else
            EXPECT_EQ(validaFonteStn(c.ano, QString::fromLatin1(c.f)), c.e == Sim);
    }
    // Complements have their own sets by year: 1001 is refused in 2021 and accepted in 2022, and
    // 2019 takes even 9999.
    EXPECT_TRUE(validaComplFonteStn(2021, QStringLiteral("1121")));
    EXPECT_TRUE(validaComplFonteStn(2021, QStringLiteral("11.21")));
    EXPECT_FALSE(validaComplFonteStn(2021, QStringLiteral("1001")));
    EXPECT_TRUE(validaComplFonteStn(2022, QStringLiteral("1001")));
    EXPECT_FALSE(validaComplFonteStn(2022, QStringLiteral("3210")));
    EXPECT_TRUE(validaComplFonteStn(2023, QStringLiteral("3220")));
    EXPECT_FALSE(validaComplFonteStn(2023, QString()));
    EXPECT_TRUE(validaComplFonteStn(2019, QStringLiteral("9999")));
}

TEST(FontesStn, ListaDoAnoEConjuntoDaCarga) {
    EXPECT_TRUE(listaFonteStn(2018).isEmpty());
    EXPECT_TRUE(listaFonteStn(2019).startsWith(QStringLiteral("'1.001.0000', '1.090.0000', '1.111.0000'")));
    // The 2022 text has a blank at both ends, which is why the loop below trims before splitting.
    EXPECT_TRUE(listaFonteStn(2022).startsWith(QStringLiteral(" '1.500', '1.501', '1.540'")));
    EXPECT_TRUE(listaFonteStn(2022).endsWith(QStringLiteral("' ")));
    // Size of the accepted set per year; 2024 has as many codes as 2023.
    const std::map<int, int> tamanhos = {{2019, 184}, {2020, 130}, {2021, 142}, {2022, 237}, {2023, 252}, {2024, 252}};
    for (auto [ano, n] : tamanhos) {
        SCOPED_TRACE(ano);
        const auto conjunto = conjuntoFonteStn(ano);
        EXPECT_EQ(static_cast<int>(conjunto.size()), n);
        // every listed code is accepted; 2023 on the list lacks x.715 to x.719
        const QStringList itens = listaFonteStn(ano).trimmed().split(QStringLiteral(", "));
        // Five codes, x.715 to x.719, under three leading digits make 15, so from 2023 the list
        // has 252 - 15 = 237 items.
        EXPECT_EQ(itens.size(), ano >= 2023 ? n - 15 : n);
        // The items still carry their single quotes, so the validator has to ignore those as well
        // as the dots.
        for (const QString& i : itens) EXPECT_TRUE(validaFonteStn(ano, i)) << i.toStdString();
        // Missing from the list in all these years, even though the 2023 check accepts 1.719.
        EXPECT_EQ(itens.contains(QStringLiteral("'1.719'")), false);
    }
    // the load writes x.410.0391 in 2019, which the checks refuse
    const auto carga2019 = numeros(codigosCarga(QStringLiteral("STN"), QStringLiteral("FONTE_STN"), 2019));
    // The load has two numbers more than the 184 accepted for 2019; 1.410.0391, read as 14100391,
    // is among those refused.
    EXPECT_EQ(carga2019.size(), 186u);
    EXPECT_TRUE(carga2019.count(14100391) && !validaFonteStn(2019, QStringLiteral("1.410.0391")));
}

// In 2019 a short source is completed from the company's own FONTE_STN table, so the result
// depends on its rows: 1.001 finds 1.001.0000.
TEST(FontesStn, FonteCurtaDe2019PelaTabelaDaEmpresa) {
    BaseVerificacoes base;
    base.empresa("2019", "ES");
    base.conexao.execute("INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN) VALUES (1, '1.001.0000')");
    auto v = base.cria();
    EXPECT_EQ(v->RETORNA_FONTE_STN(QStringLiteral("1.001")), QStringLiteral("1.001.0000"));
    // No row begins with 1.090, so the result is empty, although 1.090.0000 is on the 2019 list.
    EXPECT_EQ(v->RETORNA_FONTE_STN(QStringLiteral("1.090")), QString());
    // Blank text comes back unchanged, not as an empty result.
    EXPECT_EQ(v->RETORNA_FONTE_STN(QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_TRUE(v->VALIDA_FONTESTN(QStringLiteral("1.001.0000")));
}

// For 2022 the short source is returned as given, with no FONTE_STN row stored by the test.
TEST(FontesStn, OutrosAnosDevolvemOArgumento) {
    BaseVerificacoes base;
    base.empresa("2022", "ES");
    auto v = base.cria();
    EXPECT_EQ(v->RETORNA_FONTE_STN(QStringLiteral("1.500")), QStringLiteral("1.500"));
    EXPECT_TRUE(v->VALIDA_FONRO_FR(QString()));  // ES has no detailed-source rule
    // Rules are set per level: ES accepts any detailed source here but still refuses group 3.
    EXPECT_FALSE(v->VALIDA_GRUPO_FR(QStringLiteral("3")));
}
