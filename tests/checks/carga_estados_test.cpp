// The state blocks beyond CE and PB: their own step kinds and telling rows.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "apoio_carga.h"
#include "apoio_verificacoes.h"
#include "checks/cargablocos.h"
#include "db/query.h"

using namespace apoio_carga;

// Follows one FONRO table through a load for RR in 2021, with one row of an earlier year already
// in place.
TEST(CargaEstados, RrWritesTheFiveYearsBeforeTheFiscalYear) {
    BaseVerificacoes base;
    // Neither the year nor the state is handed to cria, so the load can take them only from this
    // CADCLI row, which has to exist before ATUALIZA_FONTES runs.
    base.empresa("2021", "RR");
    db::Connection& k = base.conexao;
    // An old description of an earlier year is rewritten, not doubled.
    k.execute("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (900, '2018', 'antiga')");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    // The total includes the row inserted above. Had 2018 been added beside the old row instead of
    // rewriting it, the count would be 7, not 6.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), 6);
    EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO WHERE FONRO = '2020'"), "Recursos de 2020 Não Comprometidos (Livres)");
    EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO WHERE FONRO = '2018'"), "Recursos de 2018 Não Comprometidos (Livres)");
    // Both edges of the range: for 2021 the fiscal year itself is left out, and so is 2015, six
    // years back.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO WHERE FONRO IN ('2021', '2015')"), 0);
}

// Picks out single rows by state and year and compares their full text, so that a list taken from
// the wrong year or a text altered in passing shows up.
TEST(CargaEstados, TellingRowsOfRnAndRr) {
    // The expected texts are exact, down to dashes and spaces. In RN 2020 the group 117 reads
    // "União - Entrada" while its code 000 reads "União -Entrada", and some rows have a long dash
    // where others have a hyphen. Evening them out here would break the comparison.
    const struct {
        const char* uf;
        const char* ano;
        const char* sql;
        const char* esperado;
    } casos[] = {
        {"RN", "2019", "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '116'", "Transferências do FUNDEB - Destinação 40%"},
        {"RN", "2019", "SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '410' AND VINCODIGO = '000'",
         "Recursos vinculados ao RPPS - Plano Previdenciário - Defensoria Pública do Estado"},
        {"RN", "2020", "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '117'",
         "Transferências do FUNDEB - Complementação da União - Entrada de Recursos"},
        {"RN", "2020", "SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '117' AND VINCODIGO = '000'",
         "Transferências do FUNDEB - Complementação da União -Entrada de Recursos"},
        {"RN", "2024", "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '1111'",
         "Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"},
        {"RR", "2022", "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '2124'",
         "Benefícios Previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Previdenciário)"},
        {"RR", "2023", "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '1141'",
         "Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano Previdenciário)"},
        {"RR", "2020", "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '114'", "Transferências do FUNDEB 60% – Complementação da União"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano + " " + c.sql);
        // Each case gets a database of its own. Rows left by another state or year could satisfy a
        // probe and stop the load under test.
        BaseVerificacoes base;
        // The year goes first and the state second, the reverse of the columns in the table above.
        base.empresa(c.ano, c.uf);
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(umTexto(base.conexao, c.sql), c.esperado);
    }
}

// One group already in the table is enough to make the 2023 load leave everything as it was, and
// that counts as a normal end: Erros stays empty.
TEST(CargaEstados, RrAndRnSentinelsStopTheLoad) {
    for (const char* uf : {"RR", "RN"}) {
        BaseVerificacoes base;
        base.empresa("2023", uf);
        db::Connection& k = base.conexao;
        // The second letter picks the sentinel: "RR" has 'R' there and gets 717, "RN" has 'N' and
        // gets 712.
        k.execute(std::string("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (900, '") + (uf[1] == 'R' ? "717" : "712") + "')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        // The one group is the sentinel itself. FONINDUSO is looked at as well because it started
        // empty, so a load that skipped only the groups would still be caught.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 1) << uf;
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO"), 0) << uf;
    }
}

// A row already present has a different effect by table and state: it may be rewritten, kept while
// other tables load, or hold back further rows of its own table.
TEST(CargaEstados, ToAndBaWriteIntoTheProbeOnlyWhenItIsEmpty) {
    {
        BaseVerificacoes base;
        base.empresa("2022", "TO");
        db::Connection& k = base.conexao;
        k.execute("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO) VALUES (900, '9', 'outra')");
        // This single row makes FONRO not empty, which keeps the TO load out of that table,
        // whereas the FONINDUSO row above does not keep it out of FONINDUSO.
        k.execute("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (900, 0, 'minha')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        // Code 9 was there as "outra" and takes the list's text. The total of 3 is that row plus
        // two new ones, so it was not doubled.
        EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '9'"), "Recursos Condicionados");
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO"), 3);
        EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO"), "minha");
        // FONCODIGO is filled although FONRO was left alone. The space at the end of the expected
        // text belongs to the stored description.
        EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '9015'"),
                  "Auxílio Financeiro ao Setor Cultural em função da COVID 19 - Lei Aldir Blanc ");
    }
    {
        BaseVerificacoes base;
        base.empresa("2021", "BA");
        db::Connection& k = base.conexao;
        // For BA the table that must be empty is FONCODIGO. Code 55 of type X keeps its text and
        // remains the only row, so even an unrelated code holds the list back.
        k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC) VALUES (900, '55', 'X', 'minha')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '55' AND TIPO = 'X'"), "minha");
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 1);
    }
}

// In these rows the first digit of the source decides the prefix: 15500000 reads "Exercício
// Corrente - Transferência do Salário-Educação", while 95500000 has the same text without
// "Exercício Corrente - ".
TEST(CargaEstados, SeDescriptionsByExerciseDigit) {
    const struct {
        const char* ano;
        const char* fonro;
        const char* esperado;
    } casos[] = {
        {"2023", "15000000", "Exercício Corrente - Recursos não Vinculados de Impostos"},
        {"2023", "95500000", "Transferência do Salário-Educação"},
        {"2023", "98981401", "Recursos Condicionados - Transferências da União para ações emergenciais destinadas ao setor cultural"},
        {"2022", "15500000", "Exercício Corrente - Transferência do Salário-Educação"},
        {"2020", "10015173", "Exercício Corrente - Auxílio Financeiro LC 173/2020"},
    };
    for (const auto& c : casos) {
        BaseVerificacoes base;
        base.empresa(c.ano, "SE");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        // The source is joined to the query as a bare number, without quotes, so the table above
        // may hold digits only.
        EXPECT_EQ(umTexto(base.conexao, std::string("SELECT DESCRICAO FROM FONRO WHERE FONRO = ") + c.fonro), c.esperado) << c.ano;
    }
}

// Looks the blocks up directly by state and year, without a database, and checks the text each one
// keeps for a failed load. For MS, the test further down sees the same text at the start of the
// message shown.
TEST(CargaEstados, HandlerTextsOfTheStates) {
    // "{ano}" is expected as it stands: the block holds the placeholder, not the year. An empty
    // text is a valid entry too, as for BA, RN, RR and AL.
    const struct {
        const char* uf;
        int ano;
        const char* texto;
    } casos[] = {
        {"TO", 2022, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SICAP {ano}! \r\rERRO:"},
        {"SE", 2021, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES {ano}! \r\rERRO:"},
        {"BA", 2022, ""},
        {"RN", 2022, ""},
        {"RR", 2022, ""},
        {"MS", 2019, "Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO DE RECURSOS de acordo com a tabela disponibilizada pelo SICOM.\rErro: "},
        {"AL", 2022, ""},
        {"PA", 2018, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o ECONTAS ! \r\rERRO:"},
        {"PA", 2022, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o ECONTAS ! \r\rERRO:"},
        {"PE", 2021, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES ! \r\rERRO:"},
        {"RO", 2022, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o SIGAP! \r\rERRO:"},
    };
    for (const auto& c : casos) {
        const checks::BlocoCarga* b = checks::blocoDaVez(c.uf, c.ano);
        // Has to be an ASSERT: the next line reads through the pointer, and a state and year
        // without a block would end the whole test program instead of failing here.
        ASSERT_NE(b, nullptr) << c.uf;
        EXPECT_STREQ(b->manipulador, c.texto) << c.uf;
    }
}

// RS shows a sentinel that stops the load; GO shows a load that runs over existing codes and gives
// a new name to one of them but not to the other.
TEST(CargaEstados, RsAndGoSentinelsAndNewNames) {
    {
        BaseVerificacoes base;
        base.empresa("2023", "RS");
        // With code 0604 of type P in place, RS 2023 writes no group and adds no code, so the
        // counts below stay at 0 and 1.
        base.conexao.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO) VALUES (900, '0604', 'P')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), 0);
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONCODIGO"), 1);
    }
    BaseVerificacoes base;
    base.empresa("2022", "GO");
    db::Connection& k = base.conexao;
    // Both codes exist beforehand with a text of their own. The load renames 00 to "Recursos Não
    // Vinculados de Impostos" and leaves 94 as "antiga", so an existing code is not rewritten as a
    // rule.
    k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC) VALUES (900, '00', 'P', 'Recursos Ordinários')");
    k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC) VALUES (901, '94', 'P', 'antiga')");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '00'"), "Recursos Não Vinculados de Impostos");
    EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '94'"), "antiga");
    EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '2'"), "91");
    EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '094' AND VINCODIGO = '000'"),
              "Ass.Finan.Transp.Coletivo,Art5,IV,123/22");
}

// The RO load of 2023 deletes old rows before its lists count, and what it spares depends on the
// table. A second call on the same database then shows that the deletion happens only once.
TEST(CargaEstados, RoCleanUpKeepsReferencedCodesAndToleratesNulls) {
    BaseVerificacoes base;
    base.empresa("2023", "RO");
    db::Connection& k = base.conexao;
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (900, '7')");
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (901, '8')");
    k.execute("INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (900, 77)");
    k.execute("INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (901, 78)");
    // A group and a detailed source used only by DESDIS; a NULL in the referencing columns.
    k.execute("INSERT INTO DESDIS (FICHA, FONGRUPO, FONRO) VALUES (1, '7', 77)");
    // In SQL, NOT IN over a set holding a NULL is never true, so a clean-up written that way would
    // delete nothing. Group 8 disappearing below shows that this row does not block it.
    k.execute("INSERT INTO DESORC (FICHA, FONGRUPO, FONRO) VALUES (1, NULL, NULL)");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    // Group 7 survives because DESDIS uses it and group 8 goes. The same DESDIS row names source
    // 77, yet 77 is deleted along with 78: being used there protects the group, not the source.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '7'"), 1);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '8'"), 0);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO WHERE FONRO IN (77, 78)"), 0);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), 28);
    // The expected text begins with a no-break space, written as an escape because it looks like
    // an ordinary space in an editor. It is part of the stored description.
    EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '753'"),
              "\u00a0Recursos Provenientes de Taxas, Contribuições e Preços Públicos");
    // With 604 present nothing is deleted or written.
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (99902, '8')");
    // The first call deleted a group 8 just like this one; it now stays because that call itself
    // brought in 604.
    v->ATUALIZA_FONTES();
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '8'"), 1);
}

// Runs the same year twice, with FONRO empty and with one row in it, and expects the list and its
// notice together or neither of them.
TEST(CargaEstados, Pa2018LoadsOnlyIntoAnEmptyTableAndSaysSo) {
    for (bool vazia : {true, false}) {
        BaseVerificacoes base;
        base.empresa("2018", "PA");
        // Source 5 has no part in the checks below; that there is a row at all is what stops the
        // load. The table then keeps 1 row instead of receiving 86.
        if (!vazia) base.conexao.execute("INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (99900, 5)");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONRO"), vazia ? 86 : 1);
        // The notice appears only when rows were written. The size is asserted first because the
        // text is then read at index 0.
        ASSERT_EQ(base.mensagens->textos.size(), vazia ? 1u : 0u);
        if (vazia) {
            EXPECT_EQ(base.mensagens->textos[0].toStdString(), "TABELA DE FONTE DE RECURSO FOI ATUALIZADA DE ACORDO COM O ECONTAS!");
        }
        EXPECT_EQ(umTexto(base.conexao, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 20012017"), vazia ? "Recursos Ordinários - Exerc.Ant." : "(nenhuma)");
    }
}

// AL restores its own wording on a repeated call, so a description edited by hand is lost. The
// states in the last test behave the other way and keep such an edit.
TEST(CargaEstados, AlWritesChangedDescriptionsBack) {
    BaseVerificacoes base;
    base.empresa("2022", "AL");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    base.conexao.execute("UPDATE FONRO SET DESCRICAO = 'mudada' WHERE FONRO = 17070000");
    v->ATUALIZA_FONTES();
    // Still 200 rows after two calls: the changed source was updated in place, not inserted again.
    EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONRO"), 200);
    EXPECT_EQ(umTexto(base.conexao, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 17070000"),
              "Transferências da União – inciso I do art. 5º da Lei Complementar 173/2020");
}

// Two separate databases: one where part of the codes is missing and the list is written, and one
// where the load fails and has to report it.
TEST(CargaEstados, MsLoadsOnlyTheMissingListsAndItsProbeFailsOnATextGroup) {
    {
        BaseVerificacoes base;
        base.empresa("2020", "MS");
        db::Connection& k = base.conexao;
        // "07" and "65" present but not "68": the whole 2020 list is written again.
        k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC) VALUES (99900, '07', 'P', 'x')");
        k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC) VALUES (99901, '65', 'P', 'x')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        // The 'x' put in by hand is replaced, which shows that the list was written over existing
        // codes and not just completed with the missing ones.
        EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '07'"), "Precatórios do Fundef");
        EXPECT_EQ(umTexto(k, "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '002'"),
                  "Programa de Apoio aos Sistemas de Ensino para Atendimento à Educação de Jovens e Adultos -PEJA");
    }
    BaseVerificacoes base;
    base.empresa("2021", "MS");
    // 'A1' cannot be read as a number, and with it in the table the 2021 load ends in an error.
    // ATUALIZA_FONTES does not let the error out: it shows one message.
    base.conexao.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (99900, 'A1')");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    ASSERT_EQ(base.mensagens->textos.size(), 1u);
    const QString t = base.mensagens->textos[0];
    EXPECT_TRUE(t.startsWith("Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO DE RECURSOS de acordo com a tabela "
                             "disponibilizada pelo SICOM.\rErro: "))
        << t.toStdString();
    // The text shown and the text kept in Erros are the same, and no FONCODIGO row is left behind
    // by the failed load.
    EXPECT_EQ(v->Erros(), t);
    EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONCODIGO"), 0);
}

// A database loaded for an earlier year, then opened for a later one: the later lists must load
// although the earlier ones wrote rows of their own too. Then the probes find the load done: a
// second call writes nothing, not even over a text the user changed since.
TEST(CargaEstados, ANewYearLoadsOverTheListsOfAnEarlierYear) {
    const struct {
        const char* uf;
        const char* antes;
        const char* depois;
        // Results are compared as text, counts too, so five rows are written "5". Where LIST is
        // used, the inner SELECT puts the rows in order first, giving "3210,3220".
        std::vector<std::pair<const char*, const char*>> esperados;  // query, its text afterwards
        const char* mudaTexto;                                       // a row of the new lists, changed by hand
    } casos[] = {
        {"RO", "2022", "2023",
         {{"SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO IN ('662', '712', '713', '714', '719')", "5"},
          {"SELECT LIST(FONRO, ',') FROM (SELECT FONRO FROM FONRO WHERE FONRO >= 3210 ORDER BY FONRO)", "3210,3220"},
          {"SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '704'",
           "Transferências da União Referentes a Compensações Financeiras pela Exploração de Recursos Naturais"},
          {"SELECT COUNT(*) FROM FONCODIGO", "84"}},
         "UPDATE FONRO SET DESCRICAO = 'Emendas estaduais de bancada' WHERE FONRO = 3220"},
        {"RN", "2022", "2023",
         {{"SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO IN ('712', '713', '714', '719')", "4"},
          {"SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '757'", "Recursos de Depósitos Judiciais – Lides das quais o Ente faz parte"},
          {"SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '1132'",
           "Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização (Plano Previdenciário)"},
          {"SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '0000'", "Não se aplica"}},
         "UPDATE FONCODIGO SET FONCODIGODESC = 'TJM - capitalização' WHERE FONCODIGO = '1132'"},
        {"PI", "2021", "2022",
         {{"SELECT DESCRICAO FROM FONRO WHERE FONRO = 1111",
           "Benefícios Previdenciários - Poder Executivo - Fundo em Capitalização (Plano Previdenciário)."},
          {"SELECT DESCRICAO FROM FONRO WHERE FONRO = 9120",
           "Recursos oriundos da Cessão Onerosa do Bônus de Assinatura do Pré-Sal destinados aos Municípios, nos termos da Lei "
           "13.885/2019 e alterações posteriores"},
          {"SELECT COUNT(*) FROM FONRO", "13"}},
         "UPDATE FONRO SET DESCRICAO = 'Cessão onerosa (pré-sal)' WHERE FONRO = 9120"},
        // A database of 2018 opened for 2020: the application codes of 2019 and 2020 come in.
        {"PI", "2018", "2020",
         {{"SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '116'", "Emendas Individuais"},
          {"SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '170'", "RPPS - Déficit Financeiro (Plano Previdenciário)"}},
         "UPDATE VINGRUPO SET VINGRUPONOME = 'Emendas individuais (saúde)' WHERE VINGRUPO = '116'"},
        // Only the rows the 2016 lists add come in: no clean-up, the groups are not rewritten again.
        {"MT", "2015", "2016",
         {{"SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '25'", "Demais Recursos Vinculados Destinados à Educação"},
          {"SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '9'", "Outras Contrapartidas"},
          {"SELECT COUNT(*) FROM FONCODIGO", "37"},
          {"SELECT LIST(FONGRUPO, ',') FROM (SELECT FONGRUPO FROM FONGRUPO ORDER BY FONGRUPO)", "1,3,9"}},
         "UPDATE FONCODIGO SET FONCODIGODESC = 'Outros recursos da educação' WHERE FONCODIGO = '25'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.antes + " -> " + c.depois);
        BaseVerificacoes base;
        base.empresa(c.antes, c.uf);
        db::Connection& k = base.conexao;
        // The first load belongs to the earlier year and its object is gone at the end of this
        // line, as if that database had been closed.
        base.cria()->ATUALIZA_FONTES();
        // No WHERE is needed since empresa inserted a single company. The object for the later
        // year is made after this change, so it cannot have seen the old year.
        k.execute(std::string("UPDATE CADCLI SET MEXER = '") + c.depois + "'");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        for (const auto& [sql, esperado] : c.esperados) EXPECT_EQ(umTexto(k, sql), esperado) << sql;
        k.execute(c.mudaTexto);
        // Taken after the edit by hand, so the edit is part of what must survive. An equal picture
        // after the next call means that none of the seven tables changed in the columns it reads,
        // neither by a restored text nor by an added row.
        const std::string depois = retrato(k);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(retrato(k), depois);
    }
}
