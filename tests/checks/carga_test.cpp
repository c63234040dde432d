// Funding-source loaders on real scratch company databases.
#include <gtest/gtest.h>

#include <map>

#include "apoio_carga.h"
#include "apoio_verificacoes.h"
#include "checks/carga.h"
#include "checks/cargablocos.h"
#include "checks/cargadados.h"
#include "db/query.h"

using checks::MotorCarga;

using namespace apoio_carga;

namespace {

// One row is one scenario: the state and year given to the company, then the exact row count each
// table must hold after the load. The rows below are filled by position, so the field order is
// part of the data: {"CE", 2019, 2, 0, 0, 62, 45, 49, 0} reads as 2 FONINDUSO, no FONGRUPO, no
// FONCODIGO, 62 FONRO, 45 VINGRUPO, 49 VINCODIGO and no FONTE_STN rows.
struct Contagem {
    const char* uf;
    int ano;
    int foninduso, fongrupo, foncodigo, fonro, vingrupo, vincodigo, stn;
    // The count this query returns is compared with exactly 1, so it catches a duplicated row as
    // well as a missing one. Rows with nothing particular to look for use RDB$DATABASE, the
    // Firebird system table that holds a single row.
    const char* sentinela;  // a query that must find a row afterwards
};

}  // namespace

// Each scenario loads twice. The first call proves what is written from nothing, the second that
// running the loader again on its own result changes nothing in the snapshot.
TEST(AtualizaFontes, EveryBlockAndStnBranchOnAnEmptyDatabase) {
    // The last number follows the year alone, whatever the state: 0 up to 2019, 130 in 2020, 142
    // in 2021, 237 in 2022 and 252 from 2023 on. The other six depend on both state and year,
    // which is why a state appears once for every variant of its lists. A new row needs counts
    // taken from an empty database, not from one that already had a load.
    const Contagem casos[] = {
        {"CE", 2019, 2, 0, 0, 62, 45, 49, 0, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 1990000003"},
        {"CE", 2020, 2, 0, 0, 132, 49, 49, 130, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '971'"},
        {"CE", 2017, 2, 0, 0, 132, 49, 49, 0, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 1971000000"},
        {"CE", 2021, 2, 0, 0, 132, 49, 49, 142, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN = '1.129.0040'"},
        {"CE", 2022, 0, 71, 0, 180, 0, 0, 237, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '500'"},
        {"CE", 2024, 0, 71, 0, 180, 0, 0, 252, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 1500000000"},
        {"PB", 2017, 0, 0, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"PB", 2018, 0, 2, 37, 0, 0, 0, 0, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '970'"},
        {"PB", 2019, 0, 2, 37, 0, 0, 0, 0, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '2' AND FONTIPO = '91'"},
        {"PB", 2021, 0, 2, 58, 0, 0, 0, 142, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '993'"},
        {"PB", 2022, 3, 83, 26, 1, 42, 42, 237, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN = '9.715'"},
        {"PB", 2023, 3, 84, 28, 1, 42, 42, 252, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '662'"},
        {"PB", 2026, 3, 84, 28, 1, 42, 42, 252, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN = '9.719'"},
        {"RN", 2018, 0, 0, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"RN", 2019, 2, 0, 0, 0, 54, 76, 0, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '116' AND VINCODIGO = '040'"},
        {"RN", 2020, 2, 0, 0, 0, 57, 63, 130, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '214' AND VINCODIGO = '210'"},
        {"RN", 2021, 2, 57, 4, 0, 0, 0, 142, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '2100'"},
        {"RN", 2022, 3, 79, 20, 0, 0, 0, 237, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '715'"},
        {"RN", 2025, 3, 83, 21, 0, 0, 0, 252, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '898'"},
        {"RR", 2017, 0, 0, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"RR", 2018, 0, 43, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '970'"},
        {"RR", 2019, 2, 52, 0, 6, 0, 0, 0, "SELECT COUNT(*) FROM FONRO WHERE FONRO = '2014'"},
        {"RR", 2020, 2, 52, 0, 6, 0, 0, 130, "SELECT COUNT(*) FROM FONRO WHERE FONRO = '2015'"},
        {"RR", 2021, 2, 54, 0, 6, 0, 0, 142, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '118'"},
        {"RR", 2022, 3, 73, 26, 1, 42, 42, 237, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '2124'"},
        {"RR", 2023, 3, 84, 28, 1, 42, 42, 252, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '717'"},
        {"RR", 2024, 0, 0, 0, 0, 0, 0, 252, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"TO", 2021, 0, 0, 0, 0, 0, 0, 142, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"TO", 2022, 3, 73, 37, 1, 0, 0, 237, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '9020' AND VINCULADO = 'N'"},
        {"TO", 2025, 3, 73, 37, 1, 0, 0, 252, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 0"},
        {"SE", 2019, 0, 0, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"SE", 2021, 0, 0, 0, 194, 0, 0, 142, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 29903120"},
        {"SE", 2022, 0, 0, 0, 297, 0, 0, 237, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 98800000"},
        {"SE", 2023, 0, 0, 0, 333, 0, 0, 252, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 16593220"},
        {"BA", 2019, 0, 0, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"BA", 2020, 0, 0, 1, 0, 0, 0, 130, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '55'"},
        {"RS", 2022, 0, 0, 0, 0, 0, 0, 237, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"RS", 2023, 0, 3, 84, 28, 0, 0, 252, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '0604' AND VINCULADO = 'N'"},
        {"GO", 2020, 0, 0, 0, 0, 0, 0, 130, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"GO", 2021, 0, 2, 56, 0, 59, 59, 142, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '94'"},
        {"GO", 2024, 0, 2, 68, 0, 69, 69, 252, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '95'"},
        {"RO", 2021, 0, 0, 0, 0, 0, 0, 142, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"RO", 2022, 7, 3, 79, 26, 0, 0, 237, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 0"},
        {"RO", 2025, 7, 3, 84, 28, 0, 0, 252, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '604'"},
        {"AL", 2021, 0, 0, 0, 0, 0, 0, 142, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"AL", 2022, 0, 0, 0, 200, 0, 0, 237, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 27077071"},
        {"PA", 2020, 0, 0, 0, 151, 0, 0, 130, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 99999999"},
        {"PA", 2021, 0, 0, 0, 185, 0, 0, 142, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 29400002"},
        {"PA", 2022, 0, 0, 0, 189, 0, 0, 237, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 28990000"},
        {"PA", 2023, 0, 0, 0, 0, 0, 0, 252, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"PE", 2023, 0, 0, 0, 61, 0, 0, 252, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 1"},
        {"MS", 2018, 0, 0, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"MS", 2019, 0, 2, 56, 0, 46, 46, 0, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '075'"},
        {"MS", 2020, 0, 2, 61, 0, 67, 67, 130, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '68'"},
        {"MS", 2021, 0, 2, 58, 0, 65, 65, 142, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '18' AND FONCODIGODESC = 'Transferências do FUNDEB - Impostos 70%'"},
        {"MS", 2022, 0, 2, 61, 0, 65, 65, 237, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '59'"},
        {"MS", 2023, 1, 79, 17, 0, 0, 0, 252, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '7407'"},
        {"MA", 2017, 0, 0, 0, 0, 0, 0, 0, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"MA", 2018, 0, 5, 25, 27, 0, 0, 0, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '90'"},
        {"MA", 2019, 0, 5, 29, 24, 0, 0, 0, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '35' AND VINCULADO = 'N'"},
        {"MA", 2020, 0, 2, 30, 67, 0, 0, 130, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 135000000"},
        {"MA", 2021, 0, 2, 30, 120, 0, 0, 142, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 1118"},
        {"MA", 2022, 3, 79, 0, 0, 0, 0, 237, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '717' AND FONTIPO IS NULL"},
        {"MA", 2030, 3, 84, 0, 0, 0, 0, 252, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '662'"},
        {"MT", 2015, 6, 3, 29, 43, 0, 0, 0, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '94' AND TIPO = 'S'"},
        {"MT", 2017, 8, 3, 33, 43, 0, 0, 0, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 999999"},
        {"MT", 2019, 8, 2, 42, 43, 0, 0, 0, "SELECT COUNT(*) FROM FONRO WHERE FONRO = 21000"},
        {"MT", 2020, 8, 2, 46, 49, 0, 0, 130, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '36'"},
        {"MT", 2021, 0, 0, 0, 0, 0, 0, 142, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"MT", 2025, 9, 3, 84, 30, 0, 0, 252, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '719'"},
        {"SP", 2020, 0, 0, 0, 0, 0, 0, 130, "SELECT COUNT(*) FROM RDB$DATABASE"},
        {"SP", 2021, 0, 17, 0, 0, 117, 133, 142, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '800' AND VINCODIGONOME LIKE '%PARL.IND%'"},
        {"SP", 2022, 0, 17, 0, 0, 117, 133, 237, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '260' AND VINCODIGO = '701'"},
        {"SP", 2023, 0, 17, 0, 0, 111, 135, 252, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '690'"},
        {"MG", 2018, 5, 16, 2, 0, 38, 38, 0, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '23'"},
        {"MG", 2020, 5, 16, 2, 0, 40, 40, 130, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '062'"},
        {"MG", 2021, 5, 16, 2, 0, 47, 47, 142, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '030'"},
        {"MG", 2022, 5, 16, 2, 0, 75, 75, 237, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '034'"},
        {"MG", 2023, 2, 77, 11, 14, 1, 1, 252, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '719'"},
        {"ES", 2022, 0, 0, 0, 0, 0, 0, 237, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN = '1.501'"},
        {"ES", 2020, 0, 0, 0, 0, 0, 0, 130, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN = '2.961.0000'"},
    };
    // The database object is created inside the loop, so no scenario sees rows left by the one
    // before it and the counts can be exact.
    for (const Contagem& c : casos) {
        // All scenarios share the same assertions; without this trace a failure would not tell
        // which state and year it belongs to.
        SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(c.ano));
        BaseVerificacoes base;
        base.empresa(std::to_string(c.ano).c_str(), c.uf);
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_TRUE(base.mensagens->textos.empty());
        // The loader works through the shared auxiliary dataset and has to leave it closed, on
        // success here and after a failure in FailingStepGoesToTheOuterHandler.
        EXPECT_FALSE(v->cdsAux().active());
        db::Connection& k = base.conexao;
        // The zeros matter as much as the other numbers: they show that no list of another state
        // or year slipped in. For PB 2018 only FONGRUPO (2) and FONCODIGO (37) may have rows.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO"), c.foninduso);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), c.fongrupo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), c.foncodigo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), c.fonro);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO"), c.vingrupo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINCODIGO"), c.vincodigo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONTE_STN"), c.stn);
        // New rows carry a negative temporary key until they are applied. A negative key found in
        // the table would mean that the replacement by a real one was missed.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO WHERE PK_FONRO < 0"), 0);
        // NULL is tested separately because a comparison with NULL is never true in SQL, so "< 0"
        // alone would let a row without a key pass.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINCODIGO WHERE PK_VINCODIGO IS NULL OR PK_VINCODIGO < 0"), 0);
        EXPECT_EQ(conta(k, c.sentinela), 1);
        // Taken after the first load and before the second, so the comparison below covers the
        // contents and not just the row counts. Some blocks have no probe and write again at every
        // call; they must find their own rows and put the same values back.
        const std::string antes = retrato(k);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(retrato(k), antes);
    }
}

TEST(AtualizaFontes, PublishedTextsAndMissingOnes) {
    BaseVerificacoes base;
    base.empresa("2022", "PB");
    db::Connection& k = base.conexao;
    // A description this system was not given is kept on update, empty on insert.
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (-1, '501', 'Mantida')");
    // The row seeded above is in place before the loader runs, so '501' takes the update path
    // while '541', absent so far, takes the insert path. Both are codes without a description
    // here, which separates "keep" from "empty".
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '501'"), "Mantida");
    // An empty string is expected, not NULL: umTexto shows a NULL column as "(null)", as the
    // upsert test below relies on.
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '541'"), "");
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '704'"),
              "Transferência da União Referente a Royalties do Petróleo e Gás Natural");
    EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '2124'"),
              "Benefícios Previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Previdenciário)");
    // No WHERE is needed, as PB 2022 loads a single FONRO row (see the PB 2022 line of the table
    // above).
    EXPECT_EQ(umTexto(k, "SELECT FONRO FROM FONRO"), "0");
    // In SQL a NULL operand makes the whole concatenation NULL, so this one comparison also proves
    // that none of the three columns was left unset. '000' is the code a group gets when its list
    // gives none.
    EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME || '|' || DETALHAMENTO || '|' || PADRAO FROM VINCODIGO WHERE VINGRUPO = '230' AND VINCODIGO = '000'"),
              "FUNDEB 70%|FUNDEB 70%|S");
    EXPECT_EQ(umTexto(k, "SELECT FUNCAO FROM FONTE_STN WHERE FONTE_STN = '2.501'"),
              "Outros recursos não vinculados que não se enquadrem na especificação acima");
    EXPECT_EQ(umTexto(k, "SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '9.898'"),
              "Recursos não classificados – a classificar (Recursos Condicionados)");
}

// A probe looks for one telling row and skips its step when that row exists. The four cases check
// how far a skip reaches: one step, a whole state, no step at all, or a probe that can never
// succeed.
TEST(AtualizaFontes, ProbesSkipWhatIsLoaded) {
    {  // CE 2023: the detailed sources are there, the groups are not.
        BaseVerificacoes base;
        base.empresa("2023", "CE");
        // One row with the probed number is enough to count as loaded, although its text is wrong
        // and the other 179 of the 180 detailed sources are absent.
        base.conexao.execute("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (-1, 1500000000, 'X')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONRO"), 1);
        // skip
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), 71);
    }
    {  // PB 2023 with the 2023 sentinel: nothing of PB runs.
        BaseVerificacoes base;
        base.empresa("2023", "PB");
        // This single group stands for a finished load, so the count stays at 1 instead of going
        // to 84 and FONCODIGO stays empty instead of getting its 28 codes.
        base.conexao.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (-1, '662')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), 1);
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONCODIGO"), 0);
    }
    {  // PB 2023 over the 2022 load (which holds 604 as well): the 2023 lists still load.
        BaseVerificacoes base;
        base.empresa("2023", "PB");
        auto v = base.cria();
        // Runs the 2022 block directly while the company is already in 2023, which gives the state
        // of a database that was loaded last year and is opened in the new one.
        checks::MotorCarga(*v).executaBloco(*checks::blocoDaVez("PB", 2022));
        // Confirms the starting point, 26 codes as in the PB 2022 scenario; otherwise the 28
        // expected next could come from a plain first load.
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONCODIGO"), 26);
        v->ATUALIZA_FONTES();
        // The 2023 lists are laid over the old rows: the codes grow from 26 to 28 and the groups
        // from 83 to 84, the totals of a load from nothing. Rows the two years share are therefore
        // reused, not added twice.
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONCODIGO"), 28);
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), 84);
    }
    {  // CE 2019: the group step probes a group the list never writes, so it rewrites the names.
        BaseVerificacoes base;
        base.empresa("2019", "CE");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        // Both texts are changed by hand so that the second load reveals which step ran again: the
        // group name is restored, while the FONRO description stays changed because that step
        // finds its probed row and is skipped.
        base.conexao.execute("UPDATE VINGRUPO SET VINGRUPONOME = 'mudado' WHERE VINGRUPO = '001'");
        base.conexao.execute("UPDATE FONRO SET DESCRICAO = 'mudado' WHERE FONRO = 1001000000");
        v->ATUALIZA_FONTES();
        EXPECT_EQ(umTexto(base.conexao, "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '001'"), "Recursos Ordinários");
        EXPECT_EQ(umTexto(base.conexao, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 1001000000"), "mudado");
        EXPECT_EQ(umTexto(base.conexao, "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '410'"),
                  "Recursos vinculados ao RPPS - Plano Previdenciário - Poder Legislativo Municipal");
    }
}

// With several companies in one table, rows are told apart by DB. The same group '1' exists under
// number 7, and the load for number 5 must neither update that row nor take it for its own.
TEST(AtualizaFontes, CompanyFilterWithDatabaseNumberFive) {
    BaseVerificacoes base;
    base.empresa("2019", "PB", 5);
    // The number is set in three places, on the company, in the context and on the object created
    // below. The context is the one from which new rows and the :DB parameter take their value, so
    // it has to agree with the others.
    base.numeroContexto = 5;
    base.conexao.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC, DB) VALUES (-1, '1', 'outro banco', 7)");
    auto v = base.cria(5);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    // The same 2 groups and 37 codes as PB 2019 without a company number, which shows that the
    // foreign row did not stand in for one of them.
    EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO WHERE DB = 5"), 2);
    EXPECT_EQ(umTexto(base.conexao, "SELECT FONGRUPODESC FROM FONGRUPO WHERE DB = 7"), "outro banco");
    EXPECT_EQ(umTexto(base.conexao, "SELECT FONGRUPODESC FROM FONGRUPO WHERE DB = 5 AND FONGRUPO = '1'"),
              "Recursos do Exercício Corrente ");
    EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONCODIGO WHERE DB = 5"), 37);
}

TEST(AtualizaFontes, FailingStepGoesToTheOuterHandler) {
    BaseVerificacoes base;
    base.empresa("2019", "CE");
    // CE 2019 needs this table for its 45 groups, so the load breaks partway: after FONINDUSO has
    // been written and with the auxiliary dataset in use.
    base.conexao.execute("DROP TABLE VINGRUPO");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    // ASSERT stops the test here when the list is empty; the next lines index element 0, which
    // would be out of bounds.
    ASSERT_EQ(base.mensagens->textos.size(), 1u);
    EXPECT_EQ(base.mensagens->tipos[0], checks::TipoMensagem::Erro);
    // Just the fixed opening is compared, as the text after it comes from the database engine. The
    // \r inside it is the line break used in these messages.
    EXPECT_TRUE(v->Erros().startsWith("Atualizando Fontes \rErro: ")) << v->Erros().toStdString();
    EXPECT_EQ(base.mensagens->textos[0], v->Erros());
    // The error path must also release the shared dataset: closed and without an index, so that a
    // later user does not inherit the sort order of the step that failed.
    EXPECT_FALSE(v->cdsAux().active());
    EXPECT_EQ(v->cdsAux().indexFieldNames(), "");
    // What was applied before the failure stays.
    EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONINDUSO"), 2);
}

// The Verifica routines look for a row by its code, update it if found and add it otherwise. Most
// of the sections below open the dataset on the target table first, since those routines work on
// whatever the shared dataset currently holds.
TEST(Upserts, RoutinesFindUpdateOrAddOneRow) {
    BaseVerificacoes base;
    base.empresa("2022", "ES");
    db::Connection& k = base.conexao;
    k.execute("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (-1, 59000, 'velha')");
    k.execute("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (-1, '410', '131', 'velho')");
    auto v = base.cria();
    MotorCarga m(*v);
    db::DataSet& ds = v->cdsAux();
    // Closes before changing the command, so each section starts with a fresh read of its table,
    // including rows written through plain SQL.
    auto abre = [&](const char* sql) {
        ds.close();
        ds.setCommandText(sql);
        ds.open();
    };
    abre("SELECT * FROM FONGRUPO ");
    // An empty type is stored as NULL, not as an empty string, and the same goes for the two
    // blanks passed for '01' below.
    m.Verifica_fonte("500", "", QStringLiteral("Recursos não vinculados de Impostos"));
    EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '500'"), "(null)");
    // Second call for '500': the row is found and only gains its type, so the four calls of this
    // section leave three rows.
    m.Verifica_fonte("500", "1", QStringLiteral("Recursos não vinculados de Impostos"));
    m.Verifica_fonte("01", "  ", QStringLiteral("TESOURO"));
    // Groups are matched as text here: '1' does not find the '01' added just before and becomes a
    // row of its own. Verifica_CA further down behaves differently.
    m.Verifica_fonte("1", "", QStringLiteral("Recursos do Exercício Corrente "));
    EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '500'"), "1");
    EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '01'"), "(null)");
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 3);

    abre("SELECT * FROM FONRO ");
    // FONRO is matched as a number, so "059000" finds the seeded 59000 and updates it in spite of
    // the leading zero.
    m.Verifica_fonRO("059000", QStringLiteral("nova"));
    // A missing description gives an empty text on a new row. The number is also above 2147483647,
    // the largest signed 32-bit integer, so the path from text to column must not go through a
    // 32-bit type.
    m.Verifica_fonRO("2990000003", std::nullopt);
    EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 59000"), "nova");
    EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 2990000003"), "");
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), 2);

    abre("SELECT * FROM VINCODIGO ");
    // The key is the pair of group and code. The seeded 410/131 is renamed in place, and 420/231
    // is unknown and is added with a real, positive key.
    m.Verifica_VINCODIGO("410", "131", QStringLiteral("novo"));
    m.Verifica_VINCODIGO("420", "231", QStringLiteral("outro"));
    EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '410'"), "novo");
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '420' AND PK_VINCODIGO > 0"), 1);

    // Verifica_CA writes a group and its code together, in VINGRUPO and VINCODIGO, although the
    // dataset was last opened on VINCODIGO alone. With no code given it uses '000', and with no
    // code name it takes the group name for both the name and DETALHAMENTO.
    m.Verifica_CA("001", QStringLiteral("Recursos Ordinários"), QString(), "", QString());
    // The group is treated as a number and written with three digits, so "1" becomes "001" and
    // hits the row of the call before. This is why the count of '001' stays at 1.
    m.Verifica_CA("1", QStringLiteral("Recursos Ordinários"), QString(), "", QString());
    // A code name of its own replaces the group name: 260/701 is stored under the FUNDEB text, not
    // under "EDUCAÇÃO-FUNDEB", and DETALHAMENTO follows it.
    m.Verifica_CA("260", QStringLiteral("EDUCAÇÃO-FUNDEB"), QStringLiteral("FUNDEB-Complementação da União-VAAF"), "701", QString());
    // The last argument sets DETALHAMENTO on its own, so a shortened name can go with the full
    // wording; the name still comes from the group.
    m.Verifica_CA("302", QStringLiteral("ATENÇÃO DE MÉDIA/ALTA COMPLEX.AMBUL/HOSP"), QString(), "",
                  QStringLiteral("ATENÇÃO DE MÉDIA E ALTA COMPLEXIDADE AMBULATORIAL E HOSPITALAR - Convênios/Entidades/Fundos"));
    const auto ca = [&](const char* g, const char* c) {
        return umTexto(k, std::string("SELECT VINCODIGONOME || '|' || DETALHAMENTO || '|' || PADRAO FROM VINCODIGO WHERE VINGRUPO = '") +
                              g + "' AND VINCODIGO = '" + c + "'");
    };
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '001'"), 1);
    EXPECT_EQ(ca("001", "000"), "Recursos Ordinários|Recursos Ordinários|S");
    EXPECT_EQ(ca("260", "701"), "FUNDEB-Complementação da União-VAAF|FUNDEB-Complementação da União-VAAF|S");
    EXPECT_EQ(ca("302", "000"),
              "ATENÇÃO DE MÉDIA/ALTA COMPLEX.AMBUL/HOSP|ATENÇÃO DE MÉDIA E ALTA COMPLEXIDADE AMBULATORIAL E HOSPITALAR - "
              "Convênios/Entidades/Fundos|S");
    // Checked before the failing calls start, so that the error text seen afterwards can only come
    // from them.
    EXPECT_EQ(v->Erros().toStdString(), "");

    // A group that is not a number writes nothing; a closed dataset and a refused row are reported.
    m.Verifica_CA("x1", QStringLiteral("nada"), QString(), "", QString());
    EXPECT_TRUE(v->Erros().startsWith("Erro :"));
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPONOME = 'nada'"), 0);
    // From here on the dataset is closed on purpose. The routine must report this instead of
    // throwing, and the dataset has to be opened again before the FONCODIGO calls.
    ds.close();
    m.Verifica_fonIDUSO("1", QStringLiteral("x"));
    EXPECT_TRUE(v->Erros().startsWith("Erro :"));
    abre("SELECT * FROM FONCODIGO ");
    m.Verifica_fonCODIGO("12345", "P", QStringLiteral("longo demais"), "S");
    EXPECT_TRUE(v->Erros().startsWith("Erro :")) << v->Erros().toStdString();
    // A valid row right after the refused one: the dataset must still be usable and must not carry
    // the rejected row along, hence a total of 1.
    m.Verifica_fonCODIGO("0000", "P", QStringLiteral("Não se Aplica"), "S");
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 1);
}

TEST(AtualizaFontes, StateHandlerTextWithTheYearAndTheEngineMessage) {
    BaseVerificacoes base;
    base.empresa("2021", "PI");
    // Gives the first step something to delete, so that its effect can be told from a step that
    // never ran.
    base.conexao.execute("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (-1, '7')");
    auto v = base.cria();
    // A block of a state with its own handler whose second probe fails.
    const checks::BlocoCarga bloco{
        "PI", 2021, 2021, false, 2021, false,
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES {ano}! \r\rERRO:",
        {{checks::TipoPasso::Executa, "DELETE FROM FONINDUSO"},
         {checks::TipoPasso::SondaQrx, "SELECT * FROM TABELA_QUE_NAO_EXISTE"},
         {checks::TipoPasso::Executa, "DELETE FROM FONGRUPO"}}};
    // The steps run in order: the delete succeeds, the probe on the missing table raises, and the
    // third step is not reached. With a handler text in the block, the error ends as a message and
    // does not leave this call.
    MotorCarga(*v).rodaBloco(bloco);
    ASSERT_EQ(base.mensagens->textos.size(), 1u);
    const QString t = base.mensagens->textos[0];
    // The {ano} mark in the block text is replaced by the year, here 2021; the engine's own
    // message is appended after "ERRO:".
    EXPECT_TRUE(t.startsWith("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES 2021! \r\rERRO:"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("TABELA_QUE_NAO_EXISTE")) << t.toStdString();
    EXPECT_EQ(v->Erros(), t);
    EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONINDUSO"), 0);  // done before the failure, kept
    // Without a handler the error goes on to the caller (the loader's outer handler).
    checks::BlocoCarga semManipulador = bloco;
    // An empty text means that the block has no handler. The rest of the block is unchanged, and
    // its first delete simply finds no rows this time before the probe raises again.
    semManipulador.manipulador = "";
    EXPECT_ANY_THROW(MotorCarga(*v).rodaBloco(semManipulador));
}

TEST(AtualizaFontes, LoadsWithoutProbeWriteTheirTextsBack) {
    {  // PB 2019 loads at every call: a description changed by hand comes back, trailing blank included.
        BaseVerificacoes base;
        base.empresa("2019", "PB");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        base.conexao.execute("UPDATE FONGRUPO SET FONGRUPODESC = 'mudado' WHERE FONGRUPO = '1'");
        v->ATUALIZA_FONTES();
        // The bar marks the end of the value: if the trailing blank were lost on the way, the
        // result would be "Corrente|" and not "Corrente |".
        EXPECT_EQ(umTexto(base.conexao, "SELECT FONGRUPODESC || '|' FROM FONGRUPO WHERE FONGRUPO = '1'"),
                  "Recursos do Exercício Corrente |");
        // Three writes of the same list, one by hand and two by the loader, still leave the two
        // original rows.
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), 2);
    }
    {  // CE 2022: a detailed source already there is found and gets the published text.
        BaseVerificacoes base;
        base.empresa("2022", "CE");
        // Unlike 1500000000 in the 2023 case above, this number does not stop the step: the list
        // is loaded and the existing row is corrected.
        base.conexao.execute("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (-1, 1760000000, 'outra')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(umTexto(base.conexao, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 1760000000"),
                  "Recursos de Emolumentos e Taxas judiciais");
        // The seeded row is one of the 180, the same total as from an empty table, so it was
        // matched and not doubled.
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONRO"), 180);
    }
}
