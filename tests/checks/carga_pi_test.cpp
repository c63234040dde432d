// The PI funding-source loads: every year's variant, its probes, clean-ups and messages.
#include <gtest/gtest.h>

#include <set>

#include "apoio_carga.h"
#include "apoio_verificacoes.h"
#include "checks/carga.h"
#include "checks/cargablocos.h"
#include "checks/cargadados.h"
#include "db/query.h"

using namespace apoio_carga;

namespace {

// Checks the PI funding-source load, mostly by running ATUALIZA_FONTES on a test database and
// counting the rows it leaves. A run starts with a new BaseVerificacoes: empresa sets the year and
// state, seed rows go in through conexao, and cria then gives the object to call. Results are read
// from the tables, from the texts gathered in mensagens and from Erros(). One test reads the lists
// and year bands without a database, and its numbers must agree with the row counts expected after
// a load. The texts below are indexed 0 for 2014, 1 for 2018 and 2 for 2019.
const char* const mensagemAno[] = {
    "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2014!",
    "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2018!",
    "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2019!",
};

}  // namespace

// Each case gets its own database and runs the load twice. As nothing is there beforehand, the
// expected counts are the sizes of that year's lists: 2019 must leave 2 use identifiers, 44 groups
// and 28 application groups.
TEST(CargaPi, EveryYearOnAnEmptyDatabaseAndASecondRun) {
    const struct {
        int ano;
        int foninduso, fongrupo, fonro, vingrupo, stn;
        const char* mensagem;    // shown on each run that loads
        bool mensagemDeNovo;     // the 2019 variant loads and speaks at every call
        const char* sentinela;   // a query that must find a row afterwards
    } casos[] = {
        {2013, 0, 0, 0, 0, 0, nullptr, false, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {2014, 0, 22, 0, 26, 0, mensagemAno[0], false, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '911' AND FONTIPO = '92'"},
        {2016, 0, 0, 0, 0, 0, nullptr, false, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {2018, 0, 34, 0, 22, 0, mensagemAno[1], false, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '960'"},
        {2019, 2, 44, 0, 28, 0, mensagemAno[2], true, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '970' AND FONTIPO IS NULL"},
        {2020, 2, 51, 12, 28, 130, nullptr, false, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 0"},
        {2021, 2, 54, 13, 31, 142, nullptr, false, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 2100"},
        {2022, 3, 81, 9, 9, 237, nullptr, false, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '999'"},
        {2023, 3, 84, 13, 9, 252, nullptr, false, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '662'"},
        {2027, 3, 84, 13, 9, 252, nullptr, false, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 7004"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano);
        BaseVerificacoes base;
        base.empresa(std::to_string(c.ano).c_str(), "PI");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_FALSE(v->cdsAux().active());
        db::Connection& k = base.conexao;
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO"), c.foninduso);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), c.fongrupo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 0);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), c.fonro);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO"), c.vingrupo);
        // One standard code "000" per group, named after it.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINCODIGO V JOIN VINGRUPO G ON G.VINGRUPO = V.VINGRUPO WHERE V.VINCODIGO = '000' "
                           "AND V.PADRAO = 'S' AND V.VINCODIGONOME = G.VINGRUPONOME AND V.DETALHAMENTO = G.VINGRUPONOME"),
                  c.vingrupo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONTE_STN"), c.stn);
        // Years without a PI variant have no loaded row to look for, so they query RDB$DATABASE,
        // Firebird's one-row system table, and the same check for exactly 1 still holds.
        EXPECT_EQ(conta(k, c.sentinela), 1);
        const std::vector<QString> uma = c.mensagem ? std::vector<QString>{QString::fromUtf8(c.mensagem)} : std::vector<QString>{};
        EXPECT_EQ(base.mensagens->textos, uma);
        if (c.mensagem) {
            EXPECT_EQ(base.mensagens->tipos[0], checks::TipoMensagem::Informacao);
        }
        // The second run is compared with this snapshot. It matters most for 2019, which writes
        // its lists again and must end with the same rows, not with added ones.
        const std::string antes = retrato(k);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(retrato(k), antes);
        // Totals after both calls: 2019 goes from 1 to 2, 2014 stays at 1, and a silent year stays
        // at 0 because its expected vector is empty.
        EXPECT_EQ(base.mensagens->textos.size(), uma.size() * (c.mensagemDeNovo ? 2 : 1));
    }
}

// Works on the lists alone, so a lost or doubled row is reported by table and year instead of as a
// wrong total after a load.
TEST(CargaPi, ListsMatchThePublishedCallSites) {
    // Writes per table of each year: FONINDUSO, FONGRUPO, FONRO, CA.
    const struct {
        int ano;
        // The order is that of tabelas below. A year's numbers must agree with the first test,
        // where CA is the vingrupo column: for 2022 both give 3, 81, 9 and 9.
        int n[4];
    } casos[] = {
        {2014, {0, 22, 0, 26}}, {2018, {0, 34, 0, 22}}, {2019, {2, 44, 0, 28}}, {2020, {2, 51, 12, 28}},
        {2021, {2, 54, 13, 31}}, {2022, {3, 81, 9, 9}}, {2023, {3, 84, 13, 9}},
    };
    const char* tabelas[] = {"FONINDUSO", "FONGRUPO", "FONRO", "CA"};
    int total = 0;
    for (const auto& c : casos)
        for (int t = 0; t < 4; ++t) {
            const auto linhas = checks::listaCarga("PI", tabelas[t], c.ano);
            EXPECT_EQ(static_cast<int>(linhas.size()), c.n[t]) << c.ano << " " << tabelas[t];
            total += static_cast<int>(linhas.size());
            // Ascending code order, no code twice.
            std::set<int> vistos;
            // Starts at -1 so that code 0, which the 2020 detailed sources contain, is accepted as
            // a first code.
            int anterior = -1;
            for (const checks::LinhaLista& l : linhas) {
                const int codigo = l.texto(0).toInt();
                // Codes are compared as numbers, so leading zeros do not affect the order.
                // Strictly greater rejects a repeat as well as a step back: after 911, both 911
                // and 910 fail.
                EXPECT_GT(codigo, anterior) << c.ano << " " << tabelas[t] << " " << l.texto(0).toStdString();
                anterior = codigo;
            }
        }
    // Each bracket is one year: 48, 56, 74, 93, 100, 102 and 109, which makes 582.
    EXPECT_EQ(total, (22 + 26) + (34 + 22) + (2 + 44 + 28) + (2 + 51 + 28 + 12) + (2 + 54 + 31 + 13) + (3 + 81 + 9 + 9) + (3 + 84 + 9 + 13));
    EXPECT_TRUE(checks::listaCarga("PI", "FONGRUPO", 2017).empty());
    // The 2020 detailed sources are those of 2021 without 2100.
    QStringList r21 = checks::codigosCarga("PI", "FONRO", 2021);
    // Comparing two QStringLists looks at order too, so once 2100 is taken out of the 13 codes of
    // 2021, the other 12 must stand in the same sequence as in 2020.
    r21.removeAll("2100");
    EXPECT_EQ(checks::codigosCarga("PI", "FONRO", 2020), r21);

    // Here lista is the year of the chosen block, or 0 for none. The 2023 block also serves later
    // years such as 2031, while 2015 and 2017 get nothing instead of falling back on 2014.
    const struct {
        int ano;
        int lista;
    } bandas[] = {{2013, 0}, {2014, 2014}, {2015, 0}, {2017, 0}, {2018, 2018}, {2019, 2019},
                  {2020, 2020}, {2021, 2021}, {2022, 2022}, {2023, 2023}, {2031, 2023}};
    for (const auto& b : bandas) {
        const auto blocos = checks::blocosDaVez("PI", b.ano);
        EXPECT_EQ(blocos.empty() ? 0 : blocos.front()->anoArquivo, b.lista) << b.ano;
        EXPECT_LE(blocos.size(), 1u) << b.ano;
        if (!blocos.empty()) {
            // The block holds {ano} as a placeholder. The year is put in when the text is shown,
            // as the failure tests see with 2014 and 2020.
            EXPECT_STREQ(blocos.front()->manipulador,
                         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES {ano}! \r\rERRO:");
            EXPECT_FALSE(blocos.front()->filtro);
        }
    }
}

// Follows one 2014 run through its steps: unused groups are deleted, the remaining codes are
// padded to three digits, then the lists are written. The order matters, because the list's 007
// can meet the old row 7 only after the padding.
TEST(CargaPi, Year2014CleansUpReformatsAndLoads) {
    BaseVerificacoes base;
    base.empresa("2014", "PI");
    db::Connection& k = base.conexao;
    // '7' and '12' are used, '8' is not; the NULLs must not stop the clean-up.
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (900, '7', 'sete')");
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (901, '8', 'oito')");
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (902, '12', 'doze')");
    k.execute("INSERT INTO DESORC (FICHA, FONGRUPO) VALUES (1, '7')");
    // In SQL, a NULL inside a NOT IN subquery makes the test unknown for a value that is not
    // found, so a clean-up that let it through would delete no group at all.
    k.execute("INSERT INTO DESORC (FICHA, FONGRUPO) VALUES (2, NULL)");
    k.execute("INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('12')");
    k.execute("INSERT INTO PPA_ACOES (FONGRUPO) VALUES (NULL)");
    // Group 999 has no code and goes; 555 keeps its own (not standard) code; an EXTRA row with
    // a NULL code.
    k.execute("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (900, '999', 'sem codigo')");
    k.execute("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (901, '555', 'com codigo')");
    // The flag N keeps this code from counting as standard. Standard codes already present turn
    // the whole variant off, as the last part of the test shows.
    k.execute("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, PADRAO) VALUES (900, '555', '001', 'N')");
    k.execute("INSERT INTO EXTRA (VINGRUPO, VINCODIGO) VALUES ('555', NULL)");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    ASSERT_EQ(base.mensagens->textos.size(), 1u);
    EXPECT_EQ(base.mensagens->textos[0].toStdString(), mensagemAno[0]);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO IN ('7', '8', '12')"), 0);
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '012'"), "doze");
    // "7" became "007" and the list's row found it.
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC || '|' || FONTIPO || '|' || PK_FONGRUPO FROM FONGRUPO WHERE FONGRUPO = '007'"),
              "OPERAÇÕES DE CRÉDITO|2|900");
    // 22 from the list plus the kept 012. The old 7 adds nothing, because it became the list's
    // 007.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 23);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '999'"), 0);
    // 26 from the list plus 555. The codes also come to 27: one standard code for each of the 26,
    // and 555/001.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO"), 27);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINCODIGO"), 27);
    EXPECT_EQ(umTexto(k, "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '131'"),
              "REMUNERAÇÃO DE APLICAÇÕES FINANCEIRAS-Alienação de Bens");

    // With standard codes present the variant does nothing and says nothing.
    k.execute("DELETE FROM FONGRUPO WHERE FONGRUPO = '012'");
    v->ATUALIZA_FONTES();
    EXPECT_EQ(base.mensagens->textos.size(), 1u);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 22);
}

// Sends the same five codes through both delete rules. With a code in group 540, a code goes when
// DESCON, RECORC and EXTRA all lack it, whatever its flag. Without one, only standard codes can
// go, and only use in EXTRA keeps them.
TEST(CargaPi, Year2018CleansApplicationCodesByGroup540) {
    for (bool com540 : {true, false}) {
        SCOPED_TRACE(com540);
        BaseVerificacoes base;
        base.empresa("2018", "PI");
        db::Connection& k = base.conexao;
        const char* codigos[][3] = {
            {"777", "001", "N"},  // used by nothing, not standard
            {"777", "002", "S"},  // used by nothing, standard
            {"777", "003", "N"},  // used by DESCON
            {"777", "004", "S"},  // used by RECORC
            {"777", "005", "S"},  // used by EXTRA
        };
        int pk = 900;
        for (const auto& c : codigos)
            k.execute("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, PADRAO) VALUES (" + std::to_string(pk++) + ", '" + c[0] +
                      "', '" + c[1] + "', '" + c[2] + "')");
        if (com540) k.execute("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, PADRAO) VALUES (950, '540', '009', 'N')");
        k.execute("INSERT INTO DESCON (PK_DESCON, VINGRUPO, VINCODIGO) VALUES (1, '777', '003')");
        k.execute("INSERT INTO DESCON (PK_DESCON, VINGRUPO, VINCODIGO) VALUES (2, NULL, NULL)");
        k.execute("INSERT INTO RECORC (VINGRUPO, VINCODIGO) VALUES ('777', '004')");
        k.execute("INSERT INTO EXTRA (VINGRUPO, VINCODIGO) VALUES ('777', '005')");
        // The NULL group must neither stop the delete nor protect 777/001 just because the code
        // matches.
        k.execute("INSERT INTO EXTRA (VINGRUPO, VINCODIGO) VALUES (NULL, '001')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        ASSERT_EQ(base.mensagens->textos.size(), 1u);
        EXPECT_EQ(base.mensagens->textos[0].toStdString(), mensagemAno[1]);
        // LIST joins values in the order it reads them, so the inner query sorts them first.
        db::Query q(k, "SELECT LIST(VINCODIGO, ',') FROM (SELECT VINCODIGO FROM VINCODIGO WHERE VINGRUPO = '777' ORDER BY VINCODIGO)");
        q.open();
        // With 540, the unused 001 and 002 go. Without it, 002 and 004 go: both are standard and
        // absent from EXTRA, and the use of 004 in RECORC does not count.
        EXPECT_EQ(q.value(0).toString(), com540 ? "003,004,005" : "001,003,005");
        // Group 540's own unused code goes too; the list then writes 540's standard code.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '540' AND VINCODIGO = '009'"), 0);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '540' AND VINCODIGO = '000'"), 1);
    }
}

// Three failures with different reach: a code that cannot be padded ends the block, a padded code
// refused by a constraint costs only its own row, and a failing probe stops the block before it
// writes groups.
TEST(CargaPi, ReformatFailureAndRefusalsAreReported) {
    {  // A group that is not a number ends the block under its handler; the clean-up stays done.
        BaseVerificacoes base;
        base.empresa("2014", "PI");
        db::Connection& k = base.conexao;
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (900, 'A1')");
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (901, '8')");
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (902, '9')");
        // A1 and 9 are in use so that they survive the clean-up and reach the padding.
        k.execute("INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('A1')");
        k.execute("INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('9')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        ASSERT_EQ(base.mensagens->textos.size(), 1u);
        EXPECT_EQ(base.mensagens->tipos[0], checks::TipoMensagem::Erro);
        const QString t = base.mensagens->textos[0];
        EXPECT_TRUE(t.startsWith("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES 2014! \r\rERRO:"))
            << t.toStdString();
        EXPECT_TRUE(t.contains("A1")) << t.toStdString();
        EXPECT_EQ(v->Erros(), t);
        EXPECT_FALSE(v->cdsAux().active());
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '8'"), 0);
        // 9 would have become 009, but the block ended at A1 and no padded code reached the table.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '9'"), 1);  // not applied
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 2);
    }
    {  // A rewritten code the database refuses is said in VErros and the load goes on.
        BaseVerificacoes base;
        base.empresa("2018", "PI");
        db::Connection& k = base.conexao;
        // The constraint lets 7 in and refuses 007, so the error comes only when the padded code
        // is written.
        k.execute("ALTER TABLE FONGRUPO ADD CONSTRAINT CK_TESTE_GRUPO CHECK (FONGRUPO <> '007')");
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (900, '7')");
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (901, '5')");
        k.execute("INSERT INTO DESORC (FICHA, FONGRUPO) VALUES (1, '7')");
        k.execute("INSERT INTO DESORC (FICHA, FONGRUPO) VALUES (2, '5')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_TRUE(v->Erros().startsWith("Erro :")) << v->Erros().toStdString();
        EXPECT_TRUE(v->Erros().contains("CK_TESTE_GRUPO")) << v->Erros().toStdString();
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO IN ('7', '005')"), 2);
        // The 34 groups of the list plus 7 and 005, which means that the 2018 list holds neither
        // 005 nor 007.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 36);
        ASSERT_EQ(base.mensagens->textos.size(), 1u);
        EXPECT_EQ(base.mensagens->textos[0].toStdString(), mensagemAno[1]);
    }
    {  // The use-identifier probe compares the text code with a number: a code that is not one fails it.
        BaseVerificacoes base;
        base.empresa("2020", "PI");
        // Firebird converts the text column to a number for the comparison and raises a conversion
        // error on A.
        base.conexao.execute("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (900, 'A')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        ASSERT_EQ(base.mensagens->textos.size(), 1u);
        EXPECT_TRUE(v->Erros().startsWith("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES 2020! \r\rERRO:"))
            << v->Erros().toStdString();
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), 0);
    }
}

// Each part seeds rows that meet a probe in part or in full, then tells from counts and texts
// whether the step ran.
TEST(CargaPi, ProbesLoadWhatIsMissing) {
    {  // 2021: group 118 with VAAT but not 129: the groups load; with both they do not.
        BaseVerificacoes base;
        base.empresa("2021", "PI");
        db::Connection& k = base.conexao;
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (900, '118', 'FUNDEB VAAT')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        // 54 and not 55: 118 is in the list, so the seeded row is updated in place.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 54);
        EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '118'"),
                  "Transferências do FUNDEB 70% – Complementação da União–VAAT");
        // Leaves just the two rows the probe looks for. Had the step run, the count would be back
        // at 54, so 2 shows that it was skipped.
        k.execute("DELETE FROM FONGRUPO WHERE FONGRUPO NOT IN ('118', '129')");
        v->ATUALIZA_FONTES();
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 2);
        // Without VAAT in 129's text the step loads again.
        k.execute("UPDATE FONGRUPO SET FONGRUPODESC = 'outra' WHERE FONGRUPO = '129'");
        v->ATUALIZA_FONTES();
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 54);
        EXPECT_EQ(v->Erros().toStdString(), "");
    }
    {  // 2023 over the 2022 load (which holds 719 as well): the 2023 lists still load.
        BaseVerificacoes base;
        base.empresa("2023", "PI");
        db::Connection& k = base.conexao;
        auto v = base.cria();
        // Runs the 2022 block directly, because the year set above would select the 2023 one. The
        // database then looks as it does after a load in the previous year.
        checks::MotorCarga(*v).executaBloco(*checks::blocoDaVez("PI", 2022));
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '719'"), 1);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), 9);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 84);
        EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '753'"),
                  "Recursos Provenientes de Taxas, Contribuições e Preços Públicos");
        // The 13 codes of 2023 plus those two make 15, so seven of the nine 2022 codes are shared
        // and updated in place.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), 15);  // 3111 and 3112 of 2022 stay
        EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 1111"),
                  "Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)");
    }
    {  // 2020: the detailed sources load while 9130 is missing; 2100 is not one of them.
        BaseVerificacoes base;
        base.empresa("2020", "PI");
        // The seeded 1111 does not satisfy the probe, so the list still loads and replaces the
        // text of this row.
        base.conexao.execute("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (900, 1111, 'minha')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(umTexto(base.conexao, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 1111"),
                  "Benefícios Previdenciários - Poder Executivo - Plano Previdenciário");
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONRO"), 12);
        EXPECT_EQ(umTexto(base.conexao, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 9130"),
                  "Recurso oriundos das transferênciasdescorrentes da alínea \"b\" do inciso I do art. 5º da Lei Complementar nº173/2020");
    }
}
