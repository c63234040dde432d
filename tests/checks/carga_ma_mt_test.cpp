// MA and MT loads: their clean-ups, the rewriting of group codes, probes and handler texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apoio_carga.h"
#include "apoio_verificacoes.h"
#include "checks/cargablocos.h"
#include "db/query.h"

using namespace apoio_carga;

namespace {

// Runs the statements in the order written, so a test can set up its rows in one readable list.
void executa(db::Connection& k, std::initializer_list<const char*> sqls) {
    for (const char* s : sqls) k.execute(s);
}

}  // namespace

// The seeded rows cover the outcomes of the clean-up: codes that a plan or budget table uses are
// kept, unused ones are deleted, and kept group codes are rewritten without the leading zero.
// After that the MA list of 2018, with 5 groups, 25 codes and 27 FONRO rows, is written over what
// is left.
TEST(CargaMaMt, Ma2018CleansUpRenumbersAndSparesAccountsWithoutDetails) {
    BaseVerificacoes base;
    base.empresa("2018", "MA");
    db::Connection& k = base.conexao;
    executa(k, {
                   // Account A disagrees with its detail row; account B has no detail rows.
                   "INSERT INTO DESCON (PK_DESCON, CONTA, FONGRUPO, FONCODIGO, FONRO) VALUES (1, 'A', '01', '00', 0)",
                   "INSERT INTO DESCON (PK_DESCON, CONTA, FONGRUPO, FONCODIGO, FONRO) VALUES (2, 'B', '07', '77', 77)",
                   "INSERT INTO DESCON_DETALHE (CONTA, FONGRUPO, FONCODIGO, FONRO) VALUES ('A', '1', '00', 0)",
                   "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONTIPO) VALUES (900, '02', NULL)",
                   "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONTIPO) VALUES (901, '07', '')",
                   "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONTIPO) VALUES (902, '08', '2')",
                   "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO) VALUES (900, '77', 'P')",
                   "INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (900, 77)",
                   "INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (901, 78)",
                   "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('02')",
                   "INSERT INTO RECORC (FONGRUPO, FONRO) VALUES ('07', 78)",
                   // NULLs in the referencing columns must not stop the clean-up.
                   "INSERT INTO DESORC (FONGRUPO, FONCODIGO, FONRO) VALUES (NULL, NULL, NULL)",
               });
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    // The account takes over the code of its detail row, "1" in place of "01".
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPO FROM DESCON WHERE CONTA = 'A'"), "1");
    // Without detail rows there is nothing to copy from, so account B keeps its three values, even
    // though group "07" itself is renamed and code "77" is not among the kept ones.
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPO || '/' || FONCODIGO || '/' || FONRO FROM DESCON WHERE CONTA = 'B'"), "07/77/77");
    // "02" became "2" and took the published type; "07" became "7" with type "1"; "08" went.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 6);
    // The six groups are the five published ones and "7", which survives because RECORC uses it as
    // "07". Since "02" turns into the published code "2", the load updates that row instead of
    // adding another.
    EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '2'"), "2");
    EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '7'"), "1");
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO IN ('02', '07', '08')"), 0);
    // This is the size of the published list, so the old code "77" adds nothing to it. The
    // reference from DESCON does not protect it.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 25);
    // FONRO 78 is used by RECORC and stays, 77 goes. The one row kept and the 27 published ones
    // make the 28 checked next.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO WHERE FONRO IN (77, 78)"), 1);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), 28);
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '6'"), "Recursos de outras fontes exercícios anteriores");
    // Code 90 present: not even the clean-up runs.
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (99903, '08')");
    // The new "08" is as unused as the one deleted in the first run, so its survival shows that
    // the second run stops before the clean-up.
    base.cria()->ATUALIZA_FONTES();
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '08'"), 1);
}

// MT pads group codes to three digits where MA strips the zero, so a kept group does not meet the
// published one digit codes and stands beside them. For 2018 the lists that start in 2016 apply.
TEST(CargaMaMt, MtBefore2019KeepsTheThreeDigitGroupsBesideTheNewOnes) {
    BaseVerificacoes base;
    base.empresa("2018", "MT");
    db::Connection& k = base.conexao;
    executa(k, {
                   "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONTIPO) VALUES (900, '1', NULL)",
                   "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONTIPO) VALUES (901, '5', '2')",
                   "INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (900, '7')",
                   "INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (901, '8')",
                   "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO) VALUES (900, '99', 'P')",
                   "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('1')",
                   "INSERT INTO DESCON (PK_DESCON, FONINDUSO, FONGRUPO, FONCODIGO) VALUES (1, '8', NULL, NULL)",
               });
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    // The group a plan action uses is now "001", and "1", "3", "9" stand beside it.
    EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '001'"), "1");
    // The old "1" lives on as "001", the unused "5" is gone, and the three published groups are
    // added. The inner query sorts the rows so that the joined text has a fixed order.
    EXPECT_EQ(umTexto(k, "SELECT LIST(FONGRUPO, ',') FROM (SELECT FONGRUPO FROM FONGRUPO ORDER BY FONGRUPO)"), "001,1,3,9");
    // The eight published values and "8", which is kept because a DESCON row uses it. "7" was
    // unused and went. The NULLs in that same DESCON row must not keep the unused group "5" and
    // code "99" alive.
    EXPECT_EQ(umTexto(k, "SELECT LIST(FONINDUSO, ',') FROM (SELECT FONINDUSO FROM FONINDUSO ORDER BY FONINDUSO)"), "0,1,2,3,4,5,6,8,9");
    // The published list has 33 rows for this band, so the unused "99" is no longer there.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 33);
    EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 3000"), "Apoio a Pessoa Idosa - API");
    // Detailed sources present: nothing is deleted or written.
    k.execute("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (99902, '7')");
    // The "7" just inserted is unused and would be deleted by a clean-up, as the first one was.
    // Finding it afterwards, with the four groups unchanged, shows that the run ended at the
    // probe.
    base.cria()->ATUALIZA_FONTES();
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO WHERE FONINDUSO = '7'"), 1);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 4);
}

// Detailed sources present before 2019: only a database that holds the 2015 list gets the rows
// the 2016 list adds; any other is left as it is. The list's text is found alike in a database
// of character set NONE.
TEST(CargaMaMt, Mt2018TopsUpOnlyADatabaseWithThe2015List) {
    // Four runs, for both character sets with and without the telltale row. The database is held
    // by a pointer because its kind is chosen at run time for each pass.
    for (const bool none : {false, true}) {
        for (const bool lista2015 : {false, true}) {
            SCOPED_TRACE(lista2015 ? "com a lista de 2015" : "sem a lista de 2015");
            SCOPED_TRACE(none ? "conjunto NONE" : "conjunto WIN1252");
            auto base = std::make_unique<BaseVerificacoes>(none ? testdb::Kind::CompanyNone : testdb::Kind::Company);
            base->empresa("2018", "MT");
            db::Connection& k = base->conexao;
            // The three rows make the database look already loaded, and two of them carry texts
            // that are not the published ones, so an unwanted write would change the snapshot.
            executa(k, {
                           "INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (900, 0, 'Sem Detalhamento')",
                           "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC, VINCULADO) VALUES (900, '00', 'P', 'MEU TEXTO', 'N')",
                           "INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO) VALUES (900, '1', 'MINHA CONTRAPARTIDA')",
                       });
            // The description matters as well as the code, and it has accented letters. Those are
            // stored as different bytes in UTF-8 and WIN1252, so the probe must compare in the
            // encoding the database really holds.
            if (lista2015)
                k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC, VINCULADO) "
                          "VALUES (901, '04', 'P', 'Contribuição ao Programa Ensino Fundamental', 'N')");
            // The snapshot is taken after the rows are inserted and before the load, so that it
            // can prove that nothing at all was changed, not just that the counts agree.
            const std::string antes = retrato(k);
            auto v = base->cria();
            v->ATUALIZA_FONTES();
            EXPECT_EQ(v->Erros().toStdString(), "");
            if (!lista2015) {
                EXPECT_EQ(retrato(k), antes);
                continue;
            }
            EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '25'"), "Demais Recursos Vinculados Destinados à Educação");
            // Topping up also puts the published text over the company's own "MEU TEXTO".
            EXPECT_EQ(umTexto(k, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '00'"), "Recursos Ordinários");
            // The FONRO table keeps its single row: the 43 rows of the full list are not written
            // when only the additions are loaded.
            EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), 1);
        }
    }
}

// MA 2019 and 2021: a database that holds the year's list, its text as the list wrote it, keeps
// its sources as they are, in a database of character set NONE as in WIN1252; one without it
// gets the list.
TEST(CargaMaMt, MaListOfTheYearIsFoundAlikeInNoneAndWin1252) {
    const struct {
        const char* ano;
        // The row that marks the year's list as present. For 2019 it is seeded with the flag "S"
        // although the list itself has "N" for code 35, so the flag must not decide whether the
        // list is recognised. The 2021 text has an en dash, one byte in WIN1252 and three in
        // UTF-8.
        const char* linha;
    } casos[] = {
        {"2019", "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, FONCODIGODESC, VINCULADO) VALUES (901, '35', 'P', "
                 "'Recursos da Cessão Onerosa do Bônus de Assinatura do Pré-Sal', 'S')"},
        {"2021", "INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (901, 1118, "
                 "'Transferências do FUNDEB 70% – Complementação da União - VAAT')"},
    };
    for (const auto& c : casos) {
        for (const bool none : {false, true}) {
            for (const bool lista : {false, true}) {
                SCOPED_TRACE(std::string(c.ano) + (none ? " conjunto NONE" : " conjunto WIN1252") +
                             (lista ? " com a lista do ano" : " sem a lista do ano"));
                auto base = std::make_unique<BaseVerificacoes>(none ? testdb::Kind::CompanyNone : testdb::Kind::Company);
                base->empresa(c.ano, "MA");
                db::Connection& k = base->conexao;
                if (lista) k.execute(c.linha);
                // Packs three counts into one number, which stays unambiguous while FONCODIGO and
                // FONRO have fewer than a thousand rows each. The 2019 list with 5 groups, 29
                // codes and 24 FONRO rows would give 5029024.
                const auto fontes = [&k] {
                    return conta(k, "SELECT COUNT(*) FROM FONGRUPO") * 1000000 + conta(k, "SELECT COUNT(*) FROM FONCODIGO") * 1000 +
                           conta(k, "SELECT COUNT(*) FROM FONRO");
                };
                // Counted after the optional row is in place, so the value before the load is 1000
                // for 2019 with its marker, 1 for 2021 with its marker, and 0 without one.
                const auto antes = fontes();
                auto v = base->cria();
                v->ATUALIZA_FONTES();
                EXPECT_EQ(v->Erros().toStdString(), "");
                if (lista)
                    EXPECT_EQ(fontes(), antes);
                else
                    EXPECT_NE(fontes(), antes);
            }
        }
    }
}

// The rows left by the earlier year must not be taken for the new year's list, or the second load
// would stop at its probe. The sentinel is a code that only the later list brings, so its count
// goes from 0 to 1.
TEST(CargaMaMt, ANewYearLoadsOverTheListOfTheYearBefore) {
    const struct {
        const char* uf;
        const char* antes;
        const char* depois;
        const char* sentinela;
        int fongrupo, foncodigo, fonro;
    } casos[] = {
        {"MA", "2022", "2023", "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '714'", 84, 0, 0},
        {"MT", "2019", "2020", "SELECT COUNT(*) FROM FONRO WHERE FONRO = 112000", 2, 46, 49},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.depois);
        BaseVerificacoes base;
        base.empresa(c.antes, c.uf);
        db::Connection& k = base.conexao;
        base.cria()->ATUALIZA_FONTES();
        EXPECT_EQ(conta(k, c.sentinela), 0);
        // The fiscal year is read from this column. Changing it moves the same database, with the
        // previous year's rows still in it, into the next band.
        k.execute(std::string("UPDATE CADCLI SET MEXER = '") + c.depois + "'");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(conta(k, c.sentinela), 1);
        // The totals equal the sizes of the later lists, such as 46 and 49 for MT 2020, where 2019
        // had 42 and 43. The older list therefore leaves no extra rows behind.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), c.fongrupo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), c.foncodigo);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO"), c.fonro);
    }
}

// Both groups are in use, so the clean-up keeps them and the rewriting has to turn them into
// numbers. "02" comes first and could be converted; "X1" cannot, and it ends the whole block with
// the state's own message.
TEST(CargaMaMt, AGroupThatIsNotANumberEndsTheBlockUnderItsStateText) {
    const struct {
        const char* uf;
        const char* texto;
    } casos[] = {
        {"MA",
         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com a tabela do TCE-MA em conformidade com "
         "PORTARIA Nº 1107, DE 05 DE SETEMBRO DE 2018!\r\rERRO:"},
        {"MT", "Ocorreram problemas na atualização das tabelas de FONTE E DESTINAÇÃO DE RECURSOS conforme a tabela do APLIC.\rErro: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        BaseVerificacoes base;
        base.empresa("2018", c.uf);
        db::Connection& k = base.conexao;
        executa(k, {
                       "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (900, '02')",
                       "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (901, 'X1')",
                       "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('02')",
                       "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('X1')",
                   });
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        // The asserting form ends the test here if there is no message, because the next lines
        // read the first element.
        ASSERT_EQ(base.mensagens->textos.size(), 1u);
        const QString t = base.mensagens->textos[0];
        // The text must be longer than the fixed part, so the cause of the failure has been added
        // behind it.
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(c.texto)) && t.size() > QString::fromUtf8(c.texto).size()) << t.toStdString();
        EXPECT_EQ(base.mensagens->tipos[0], checks::TipoMensagem::Erro);
        EXPECT_EQ(v->Erros(), t);
        // The rows rewritten before the failing one are not applied, and nothing is loaded.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '02' AND FONTIPO IS NULL"), 1);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 0);
        // The fiscal year 2024 falls into a later block than the 2018 one that ran above, and it
        // must carry the same text.
        EXPECT_STREQ(checks::blocoDaVez(c.uf, 2024)->manipulador, c.texto);
    }
}

// Unlike a code that cannot be converted, a value refused by the database does not end the block.
// The constraint rejects "007", the padded form of "7", while "8" can become "008".
TEST(CargaMaMt, ARewrittenGroupTheDatabaseRefusesIsReported) {
    BaseVerificacoes base;
    base.empresa("2017", "MT");
    db::Connection& k = base.conexao;
    executa(k, {
                   "ALTER TABLE FONGRUPO ADD CONSTRAINT CK_TESTE_GRUPO CHECK (FONGRUPO <> '007')",
                   "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (900, '7')",
                   "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (901, '8')",
                   "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('7')",
                   "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('8')",
               });
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    // The refusal goes into the error text only, and the next check makes sure that no message is
    // shown for it.
    EXPECT_TRUE(v->Erros().startsWith("Erro :")) << v->Erros().toStdString();
    EXPECT_TRUE(base.mensagens->textos.empty());
    // The refused row stays as it was, the others are written and the load goes on.
    EXPECT_EQ(umTexto(k, "SELECT LIST(FONGRUPO, ',') FROM (SELECT FONGRUPO FROM FONGRUPO ORDER BY FONGRUPO)"), "008,1,3,7,9");
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 33);
}

// Spot checks on rows where neighbouring lists could easily be mixed up. Some years have no list
// of their own: MA 2024 reads the 2023 list and MT 2023 the 2022 one. The texts must match
// exactly, including the blank at the end of MA code 31 and the doubled word in FONINDUSO 9.
TEST(CargaMaMt, TellingRowsOfTheDerivedLists) {
    const struct {
        const char* uf;
        const char* ano;
        const char* sql;
        const char* esperado;
    } casos[] = {
        {"MA", "2019", "SELECT DESCRICAO FROM FONRO WHERE FONRO = 57", "Transferências de Convênios de Outras Instituições"},
        {"MA", "2019", "SELECT VINCULADO FROM FONCODIGO WHERE FONCODIGO = '35'", "N"},
        {"MA", "2021", "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '31'",
         "Transferências de Recursos do Estado para a Assistência Social "},
        {"MA", "2020", "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '30'",
         "Transferências Fundo a Fundo de Recursos do SUS provenientes do Governo Estadual"},
        {"MA", "2024", "SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '9'", "Recursos Recursos condicionado"},
        {"MT", "2015", "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '80'", "Consignações e Retenções"},
        {"MT", "2020", "SELECT DESCRICAO FROM FONRO WHERE FONRO = 70000",
         "Transferências da União decorrentes de emedas parlamentares individuais (§ 9., art.166 CF)"},
        {"MT", "2020", "SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '5'", "Contrapartida - Convênios Federais"},
        {"MT", "2020", "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '24'",
         "Outras Transferências de Convênios ou Contratos de Repasse da União (não relacionados à Educação/Saúde/Assist. Social)"},
        {"MT", "2023", "SELECT DESCRICAO FROM FONRO WHERE FONRO = 3110800",
         "Identificação das Transferências da União decorrentes de emendas parlamentares individuais recebidas para enfrentamento do "
         "Coronavírus"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano + " " + c.sql);
        // Each case loads into a fresh database, so the value read comes from that year's load and
        // not from an earlier case.
        BaseVerificacoes base;
        base.empresa(c.ano, c.uf);
        base.cria()->ATUALIZA_FONTES();
        EXPECT_EQ(umTexto(base.conexao, c.sql), c.esperado);
    }
}
