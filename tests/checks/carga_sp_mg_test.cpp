// The SP (AUDESP) and MG (SICOM) blocks of the funding-source loader: their probes, the
// missing-groups-only load, the old names, the clean-ups and the group reformatting.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "apoio_carga.h"
#include "apoio_verificacoes.h"
#include "checks/cargablocos.h"
#include "db/query.h"

using namespace apoio_carga;

namespace {

// Exercises the SP and MG variants of ATUALIZA_FONTES on seeded databases and checks whether the
// load is skipped, runs, or fails under its handler. A case sets the year and state, seeds rows
// through this helper or plain SQL, calls cria and then the load, and reads the outcome from the
// tables, Erros() and mensagens. Sentinel rows decide whether the SP blocks and the MG block from
// 2023 load. MG also deletes unused codes and pads groups to two digits. The helper's rows are
// given the key -1, so the checks find them by group and code.
void vincodigo(db::Connection& k, const char* grupo, const char* codigo, const char* nome, const char* padrao = "S") {
    k.execute(std::string("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES (-1, '") + grupo +
              "', '" + codigo + "', '" + nome + "', '" + padrao + "')");
}

}  // namespace

// The probe needs two sentinels, and one missing is enough to load. For 2023 they are the codes
// 690/000 and 601/000, under whatever name. For 2021 and 2022 the names of 260/701 and 800/000
// count as well, so a 260/701 called FUNDEB-VAAT is as good as missing.
TEST(CargaSpMg, SpLoadsWhenEitherSentinelIsMissing) {
    const struct {
        const char* ano;
        std::vector<std::array<const char*, 3>> codigos;  // group, code, name already there
        bool carrega;
    } casos[] = {
        {"2023", {{"690", "000", "x"}}, true},
        {"2023", {{"601", "000", "x"}}, true},
        {"2023", {{"690", "000", "x"}, {"601", "000", "x"}}, false},
        {"2021", {{"260", "701", "FUNDEB-VAAF"}}, true},
        {"2022", {{"260", "701", "FUNDEB-VAAT"}, {"800", "000", "EMENDA PARL.IND"}}, true},
        {"2021", {{"260", "701", "FUNDEB-VAAF"}, {"800", "000", "EMENDA PARL.IND"}}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ano) + " " + c.codigos[0][0] + (c.codigos.size() > 1 ? " + " + std::string(c.codigos[1][0]) : ""));
        BaseVerificacoes base;
        base.empresa(c.ano, "SP");
        for (const auto& v : c.codigos) vincodigo(base.conexao, v[0], v[1], v[2]);
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        // The seeds go into VINCODIGO only, so FONGRUPO is empty before the call and ends with
        // either the 17 groups of the list or nothing.
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), c.carrega ? 17 : 0);
    }
}

// Puts the same seeds through both sides of the 2022 limit. Up to 2022 only missing groups are
// added, and an existing one keeps its type and text; from 2023 it is overwritten. On both sides
// the previous name of an application group or code goes to NOME_ANT, unless one is already stored
// there.
TEST(CargaSpMg, SpKeepsGroupsUntil2022AndSavesOldNamesOnce) {
    for (const char* ano : {"2021", "2023"}) {
        SCOPED_TRACE(ano);
        BaseVerificacoes base;
        base.empresa(ano, "SP");
        db::Connection& k = base.conexao;
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONTIPO, FONGRUPODESC) VALUES (-1, '01', 'X', 'minha')");
        k.execute("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (-1, '800', 'velho')");
        // NOME_ANT is already filled here, so the load must leave it at antigo and not store atual
        // over it.
        k.execute("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME, NOME_ANT) VALUES (-1, '110', 'atual', 'antigo')");
        vincodigo(k, "100", "000", "velho codigo");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        // The fourth character is the last digit of the year, so this is true for 2021 and false
        // for 2023. Another year in the loop would need a different test.
        const bool ate2022 = ano[3] == '1';
        EXPECT_EQ(umTexto(k, "SELECT FONTIPO || '|' || FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '01'"),
                  ate2022 ? "X|minha" : "1|TESOURO");
        EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '08'"),
                  ate2022 ? "EMENDAS PARLAMENTARES INDIVIDUAIS" : "EMENDAS PARL. INDIVIDUAIS/LEGIS.MUNIC.");
        // This column is read alone because joining a NULL with || would make the whole text NULL.
        EXPECT_EQ(umTexto(k, "SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '19'"), "(null)");
        EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '92'"),
                  "TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS-VINCULADOS–exercícios anteriores");
        // Still 17 although 01 was seeded, because 01 is one of the list's own codes.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 17);
        EXPECT_EQ(umTexto(k, "SELECT NOME_ANT || '|' || VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '800'"),
                  "velho|TRANSF.UNIÃO DECORRENTES EMENDA PARL.IND");
        EXPECT_EQ(umTexto(k, "SELECT NOME_ANT FROM VINGRUPO WHERE VINGRUPO = '110'"), "antigo");
        EXPECT_EQ(umTexto(k, "SELECT NOME_ANT FROM VINCODIGO WHERE VINGRUPO = '100' AND VINCODIGO = '000'"), "velho codigo");
        // Rows written by the load have no old name.
        EXPECT_EQ(umTexto(k, "SELECT NOME_ANT FROM VINGRUPO WHERE VINGRUPO = '260'"), "(null)");
        EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '260' AND VINCODIGO = '701'"),
                  "FUNDEB-Complementação da União-VAAF");
        if (ate2022) {
            EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME || '|' || DETALHAMENTO FROM VINCODIGO WHERE VINGRUPO = '800' AND VINCODIGO = '000'"),
                      "TRANSF.UNIÃO DECORRENTES EMENDA PARL.IND|TRANSFERÊNCIAS DA UNIÃO DECORRENTES DE EMENDAS PARLAMENTARES "
                      "INDIVIDUAIS - Convênios/Entidades/Fundos");
        } else {
            EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME || '|' || DETALHAMENTO FROM VINCODIGO WHERE VINGRUPO = '302' AND VINCODIGO = '000'"),
                      "ATENÇÃO DE MÉDIA/ALTA COMPLEX.AMBUL/HOSP|ATENÇÃO DE MÉDIA E ALTA COMPLEXIDADE AMBULATORIAL E HOSPITALAR - "
                      "Convênios/Entidades/Fundos");
        }
    }
}

// Reads the handler texts from the blocks, then forces one failure to see a text completed. SP
// carries the placeholder {ano}, while MG has fixed words, so its text is the same for 2015 and
// 2023.
TEST(CargaSpMg, HandlerTextsWithTheYearAndTwoLineBreaks) {
    const struct {
        const char* uf;
        int ano;
        const char* texto;
    } casos[] = {
        {"SP", 2021, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o AUDESP {ano}! \r\rERRO:"},
        {"SP", 2024, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o AUDESP {ano}! \r\rERRO:"},
        {"MG", 2015, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o SICOM! \r\rERRO:"},
        {"MG", 2023, "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o SICOM! \r\rERRO:"},
    };
    for (const auto& c : casos) {
        const checks::BlocoCarga* b = checks::blocoDaVez(c.uf, c.ano);
        ASSERT_NE(b, nullptr) << c.uf << c.ano;
        EXPECT_STREQ(b->manipulador, c.texto) << c.uf << c.ano;
    }
    // A failing probe: the state's text with the year, then the engine's message; nothing written.
    BaseVerificacoes base;
    base.empresa("2023", "SP");
    // The SP probe looks for its sentinels in VINCODIGO, so without the table it fails. The
    // database belongs to this test alone, and no other test loses the table.
    base.conexao.execute("DROP TABLE VINCODIGO");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    ASSERT_EQ(base.mensagens->textos.size(), 1u);
    const QString t = base.mensagens->textos[0];
    EXPECT_TRUE(t.startsWith("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o "
                             "AUDESP 2023! \r\rERRO:"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("VINCODIGO")) << t.toStdString();
    EXPECT_EQ(base.mensagens->tipos[0], checks::TipoMensagem::Erro);
    EXPECT_EQ(v->Erros(), t);
    EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONGRUPO"), 0);
}

// MG pads groups to two digits where PI uses three. The unused 7 is deleted, 0 becomes 00 and
// meets the list's row, and 23 is already wide enough. The year changes one expected text: the
// FUNDEB share is 60% in 2020 and 70% in 2021.
TEST(CargaSpMg, MgUpTo2022CleansUpNullSafelyAndReformatsGroups) {
    for (const char* ano : {"2020", "2021"}) {
        SCOPED_TRACE(ano);
        BaseVerificacoes base;
        base.empresa(ano, "MG");
        db::Connection& k = base.conexao;
        for (const char* g : {"0", "23", "7"})
            k.execute(std::string("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (-1, '") + g + "', 'antigo')");
        for (const char* i : {"8", "9"}) k.execute(std::string("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (-1, '") + i + "')");
        // Budget allocations use groups 0 and 23 and the use identifier 8; a NULL in between.
        k.execute("INSERT INTO DESORC (FICHA, FONGRUPO, FONINDUSO) VALUES (1, '0', '8')");
        k.execute("INSERT INTO DESORC (FICHA, FONGRUPO, FONINDUSO) VALUES (2, '23', NULL)");
        k.execute("INSERT INTO DESDIS (FICHA, FONGRUPO, FONINDUSO) VALUES (3, NULL, NULL)");
        // The use identifier 9 only a commitment uses: these years' clean-up does not look there.
        k.execute("INSERT INTO DESPES (PKEMP, FRI) VALUES (1, '9')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        // The list's text replaces antigo, so existing groups are overwritten here, unlike in SP
        // up to 2022.
        EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '00'"), "RECURSOS ORDINÁRIOS");
        EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '23'"), "SEEMG");
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO IN ('0', '7', '07')"), 0);
        // 16 is the list alone: 00 and 23 are among its rows and 7 is gone.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 16);
        // 8 stays because a budget allocation uses it. The NULL identifiers in DESORC and DESDIS
        // must not keep the delete from finding 9.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO WHERE FONINDUSO = '8'"), 1);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO WHERE FONINDUSO = '9'"), 0);
        EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME || '|' || DETALHAMENTO || '|' || PADRAO FROM VINCODIGO WHERE VINGRUPO = '018' AND VINCODIGO = '000'"),
                  ano[3] == '0' ? "FUNDEB 60%|FUNDEB 60%|S" : "FUNDEB 70%|FUNDEB 70%|S");
    }
}

// A code in group 088 selects the delete rule, as group 540 does for PI in 2018. Five groups hold
// one code each, with different flags and uses, so a count of 0 or 1 per group tells what became
// of its code.
TEST(CargaSpMg, MgApplicationCodeDeleteByGroup088) {
    for (bool com088 : {true, false}) {
        SCOPED_TRACE(com088 ? "com 088" : "sem 088");
        BaseVerificacoes base;
        base.empresa("2022", "MG");
        db::Connection& k = base.conexao;
        if (com088) vincodigo(k, "088", "000", "x");
        vincodigo(k, "500", "001", "nao padrao, sem uso", "N");
        vincodigo(k, "501", "001", "nao padrao, empenho", "N");
        vincodigo(k, "502", "000", "padrao, sem uso");
        vincodigo(k, "503", "000", "padrao, extra");
        vincodigo(k, "504", "000", "padrao, empenho");
        // The groups need rows of their own so that the step which deletes groups without codes
        // has something to act on.
        for (const char* g : {"500", "501", "502", "503", "504"})
            k.execute(std::string("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO) VALUES (-1, '") + g + "')");
        k.execute("INSERT INTO EXTRA (VINGRUPO, VINCODIGO) VALUES ('503', '000')");
        k.execute("INSERT INTO EXTRA (VINGRUPO, VINCODIGO) VALUES (NULL, NULL)");
        k.execute("INSERT INTO DESCON (PK_DESCON, VINGRUPO, VINCODIGO) VALUES (-1, '501', '001')");
        k.execute("INSERT INTO DESCON (PK_DESCON, VINGRUPO, VINCODIGO) VALUES (-1, '504', '000')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        const auto fica = [&](const char* g) { return conta(k, std::string("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '") + g + "'"); };
        // With 088 every code no table uses goes, whatever its flag; else only the standard ones EXTRA does not use.
        EXPECT_EQ(fica("500"), com088 ? 0 : 1);
        EXPECT_EQ(fica("501"), 1);
        EXPECT_EQ(fica("502"), 0);
        EXPECT_EQ(fica("503"), 1);
        // 504 is standard and used only by DESCON. That use saves it when 088 is there; otherwise
        // only EXTRA is looked at and it goes.
        EXPECT_EQ(fica("504"), com088 ? 1 : 0);
        EXPECT_EQ(fica("088"), 1);  // written again by the 2022 list
        // A group without codes goes.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '502'"), 0);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '503'"), 1);
        EXPECT_EQ(umTexto(k, "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '033'"), "TRANSF.DEST.SETOR CULT.LC 195/22-ART 5º AUDIOVISUAL");
    }
}

// From 2023 the clean-up also looks at commitments and at CADCONV_DETALHE, so use there keeps a
// code. The tables get a used and an unused code, except FONGRUPO, whose one seed, 998, is used by
// an agreement.
TEST(CargaSpMg, MgFrom2023KeepsCodesOfCommitmentsAndAgreements) {
    BaseVerificacoes base;
    base.empresa("2023", "MG");
    db::Connection& k = base.conexao;
    // 1001 is there but group 719 is not: the block loads.
    k.execute("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (-1, 1001, 'x')");
    k.execute("INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (-1, 5555)");
    k.execute("INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (-1, 6666)");
    k.execute("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (-1, '9')");
    k.execute("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (-1, '8')");
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (-1, '998')");
    k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO) VALUES (-1, '099', 'P')");
    k.execute("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO) VALUES (-1, '098', 'P')");
    // One commitment protects three codes: 9 through FRI, 099 through FRC and 5555 through FONRO.
    // FRG is NULL in both rows, so only the agreement below can keep group 998.
    k.execute("INSERT INTO DESPES (PKEMP, FRI, FRG, FRC, FONRO) VALUES (1, '9', NULL, '099', 5555)");
    k.execute("INSERT INTO DESPES (PKEMP, FRI, FRG, FRC, FONRO) VALUES (2, NULL, NULL, NULL, NULL)");
    k.execute("INSERT INTO CADCONV_DETALHE (FONGRUPO) VALUES ('998')");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().toStdString(), "");
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO WHERE FONINDUSO IN ('9', '8')"), 1);
    // The kept 9 and two more from the load. In 2020 and 2021 this 9 would have been deleted,
    // because only DESPES uses it.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO"), 3);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '998'"), 1);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO IN ('099', '098')"), 1);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONRO WHERE FONRO IN (5555, 6666)"), 1);
    // The seeded x is replaced: being a sentinel does not shield a row once the block loads.
    EXPECT_EQ(umTexto(k, "SELECT DESCRICAO FROM FONRO WHERE FONRO = 1001"),
              "Identificação das despesas com manutenção e desenvolvimento do ensino");
    EXPECT_EQ(umTexto(k, "SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '719'"),
              "Transferências da Política Nacional Aldir Blanc de Fomento à Cultura - Lei nº 14.399/2022");
    EXPECT_EQ(umTexto(k, "SELECT VINCODIGONOME || '|' || DETALHAMENTO FROM VINCODIGO WHERE VINGRUPO = '999' AND VINCODIGO = '999'"),
              "A definir|A definir");
    // Both sentinels there: nothing is deleted or written.
    k.execute("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (-1, '7')");
    v->ATUALIZA_FONTES();
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO WHERE FONINDUSO = '7'"), 1);
}

// Two failures during the padding with different reach: a code that is not a number stops the
// block, while a code the database refuses costs only its own row.
TEST(CargaSpMg, MgReformatErrors) {
    {  // A group that is not a whole number ends the block under the SICOM text.
        BaseVerificacoes base;
        base.empresa("2019", "MG");
        db::Connection& k = base.conexao;
        k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (-1, 'A1')");
        k.execute("INSERT INTO DESORC (FICHA, FONGRUPO) VALUES (1, 'A1')");
        auto v = base.cria();
        v->ATUALIZA_FONTES();
        ASSERT_EQ(base.mensagens->textos.size(), 1u);
        const QString t = base.mensagens->textos[0];
        EXPECT_TRUE(t.startsWith("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o "
                                 "SICOM! \r\rERRO:'A1'"))
            << t.toStdString();
        EXPECT_EQ(v->Erros(), t);
        // A failure does not undo earlier steps: the 5 use identifiers were written before the
        // padding and stay. FONGRUPO holds just A1, because the list's groups would have come
        // after it.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONINDUSO"), 5);  // written before the failure, kept
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO"), 1);
    }
    // A rewritten group the database refuses stays as it was, VErros says why, and the load goes on.
    BaseVerificacoes base;
    base.empresa("2019", "MG");
    db::Connection& k = base.conexao;
    k.execute("ALTER TABLE FONGRUPO ADD CONSTRAINT FONGRUPO_SEM_05 CHECK (FONGRUPO <> '05')");
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (-1, '5')");
    k.execute("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (-1, '4')");
    k.execute("INSERT INTO DESORC (FICHA, FONGRUPO) VALUES (1, '5')");
    k.execute("INSERT INTO DESORC (FICHA, FONGRUPO) VALUES (2, '4')");
    auto v = base.cria();
    v->ATUALIZA_FONTES();
    // This MG load announces nothing when it finishes, so no message is expected and the refusal
    // appears only in Erros().
    EXPECT_TRUE(base.mensagens->textos.empty());
    EXPECT_TRUE(v->Erros().startsWith("Erro :")) << v->Erros().toStdString();
    EXPECT_TRUE(v->Erros().contains("FONGRUPO_SEM_05")) << v->Erros().toStdString();
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO IN ('5', '04')"), 2);
    // Rows in FONCODIGO and VINGRUPO show that the other lists were written in spite of the
    // refusal.
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONCODIGO"), 2);
    EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM VINGRUPO"), 38);
}
