#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

#include "db/pecassql.h"
#include "apoio_contratacao.h"
#include "export/contratacao/comum.h"

using namespace cidades;
using namespace cidades::contratacao;
using namespace contratacao_teste;

namespace {

TEST(EmpPubMista, SomenteSeteENoveInteiros) {
    const struct {
        const char* tipo;
        bool mista;
    } casos[] = {{"7", true}, {"9", true}, {"07", false}, {"09", false}, {"5", false}, {"", false}, {" 7", false}};
    for (const auto& k : casos) {
        ContextoExecucao ctx;
        ctx.tipoEntidade = QString::fromLatin1(k.tipo);
        EXPECT_EQ(ctx.empPubMista(), k.mista) << k.tipo;
    }
}

TEST(CodigoLote, MarcaViraExpressaoSegura) {
    const QString s = db::pecasSql(consulta("SELECT {lote:L} LOTE, {lote:P} X FROM T"));
    EXPECT_FALSE(s.contains("{lote:"));
    EXPECT_TRUE(s.contains("RIGHT(TRIM(TRAILING FROM L.LOTELIC),5)"));
    EXPECT_TRUE(s.contains("RIGHT(TRIM(TRAILING FROM P.LOTELIC),5)"));
    EXPECT_EQ(db::pecasSql(consulta("SELECT 1 FROM T")), "SELECT 1 FROM T");
}

// The textual macros ("@nome@") and the pieces ("{nome:arg}") cannot be taken for each other: a
// macro is put in by its own pass only, a brace without a piece is refused, and a macro that no
// pass gives a value (unknown, or of a branch not filled) is an error of the program.
TEST(MacrosDeTexto, SintaxePropriaEErroParaAQueFicaSemValor) {
    EXPECT_EQ(consulta("SELECT 1 FROM CADLIC C WHERE @modalidadeDireta@"),
              "SELECT 1 FROM CADLIC C WHERE (C.CODMOD IN (1,5,11,12) OR {fracao:C.CODMOD} IS NOT NULL)");
    EXPECT_EQ(preencher("SELECT '@a@' A, @b@@a@ B, @c@ FROM T", {{"a", "1"}, {"b", "@a@"}}),
              "SELECT '1' A, @a@1 B, @c@ FROM T");
    EXPECT_THROW(preencher("SELECT @a@ FROM T", {{"a", "1"}, {"ausente", "2"}}), std::logic_error);
    EXPECT_THROW(consulta("SELECT 1 FROM CADLIC C @fichasPesqisa@"), std::logic_error);
    EXPECT_THROW(consulta("SELECT {periodo:C.@coluna@} FROM CADLIC C"), std::logic_error);
    EXPECT_THROW(db::pecasSql("SELECT 1 FROM CADLIC C @fichasPesquisa@"), std::logic_error);
    EXPECT_THROW(db::pecasSql("SELECT {periodo:C.@coluna@} FROM CADLIC C"), std::logic_error);
    EXPECT_THROW(db::pecasSql(consulta("SELECT 1 FROM CADLIC C {fichasPesquisa}")), std::logic_error);
    // In quotes, an "@" is the text's own.
    EXPECT_EQ(db::pecasSql(consulta("SELECT 1 FROM T WHERE EMAIL LIKE '%@%'")), "SELECT 1 FROM T WHERE EMAIL LIKE '%@%'");
}

// One database, one procurement per case; each file written once and read back.
using Casos = ContratacaoTeste;

// The situations a notice or lote reached in March, by state, modality and date.
TEST_F(Casos, SituacaoDoEditalEDoLote) {
    const struct {
        int comp;
        int codmod;
        const char* rp;
        const char* chamada;
        const char* datae;
        const char* dtreal;
        const char* dtenc;
        const char* codigos;
    } casos[] = {
        {1, 2, "N", "N", "10.03.2022", nullptr, nullptr, "EDP"},
        {2, 2, "N", "N", "10.02.2022", "10.03.2022", nullptr, "LHM"},
        {2, 1, "S", "N", "10.02.2022", "10.03.2022", nullptr, "LRA"},
        {2, 12, "N", "N", "10.02.2022", "10.03.2022", nullptr, "LRA"},
        {2, 2, "S", "N", "10.02.2022", "10.03.2022", nullptr, "LAV"},
        {2, 2, "N", "N", "10.03.2022", "10.04.2022", nullptr, "EDP"},
        {3, 6, "S", "S", "10.02.2022", nullptr, "31.03.2022", "LCF"},
        {3, 2, "S", "N", "10.02.2022", nullptr, "01.03.2022", "LAF"},
        {3, 2, "N", "N", "10.02.2022", "10.03.2022", "10.03.2022", "LCT"},
        {3, 2, "N", "N", "10.02.2022", "10.03.2022", "01.04.2022", ""},
        {4, 2, "N", "N", "10.03.2022", "15.03.2022", nullptr, "EDA LAN"},
        {5, 2, "N", "N", "10.02.2022", "15.03.2022", nullptr, "LDS"},
        {6, 2, "N", "N", "10.02.2022", "15.03.2022", nullptr, "LFR"},
        {7, 2, "N", "N", "10.03.2022", "15.03.2022", nullptr, "EDR LRV"},
        {8, 2, "N", "N", "10.02.2022", "15.03.2022", nullptr, "EDS LSP"},
        {4, 2, "N", "N", "10.02.2022", "15.02.2022", nullptr, ""},
    };
    auto data = [](const char* d) { return d ? "'" + std::string(d) + "'" : std::string("NULL"); };
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, NATUREZATCE, COMP, CODMOD, REGISTROPRECO, "
                  "CHAMADAPUB, DATAE, DTREAL, DTENC) VALUES (" +
                  std::to_string(n) + ", 1, 'CASO" + std::to_string(n) + "', '" + std::to_string(n) + "', '01', " +
                  std::to_string(k.comp) + ", " + std::to_string(k.codmod) + ", '" + k.rp + "', '" + k.chamada +
                  "', " + data(k.datae) + ", " + data(k.dtreal) + ", " + data(k.dtenc) + ")");
    }
    std::map<QString, QStringList> obtidos;
    for (const auto& r : doTipo(gravar(SituacaoContratacao()), "SituacaoLote"))
        obtidos[r.valor("IdentificacaoContratacao")] << r.valor("CodigoSituacaoLote");
    n = 0;
    for (const auto& k : casos) {
        ++n;
        QStringList esperado = QString::fromLatin1(k.codigos).split(' ', Qt::SkipEmptyParts);
        QStringList obtido = obtidos[QStringLiteral("CASO%1").arg(n)];
        esperado.sort();
        obtido.sort();
        EXPECT_EQ(obtido, esperado) << "caso " << n;
    }
}

// A procurement of nature 09 to 12 has no notice number in any of these files.
TEST_F(Casos, NaturezaSemEdital) {
    const char* naturezas[] = {"01", "02", "08", "09", "10", "11", "12", ""};
    int n = 0;
    for (const char* nat : naturezas) {
        ++n;
        c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, NATUREZATCE, COMP, CODMOD, DATAE, DTREAL) "
                  "VALUES (" + std::to_string(n) + ", 1, 'NAT" + nat + "', 'E', 2022, '" + nat +
                  "', 4, 2, '01.02.2022', '15.03.2022')");
        c.execute("INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO) VALUES (" + std::to_string(n) + ", " +
                  std::to_string(n) + ")");
    }
    const auto lotes = doTipo(gravar(SituacaoContratacao()), "SituacaoLote");
    const auto ocorrencias = doTipo(gravar(Ocorrencias()), "Ocorrencia");
    ASSERT_EQ(lotes.size(), 16u);
    ASSERT_EQ(ocorrencias.size(), 8u);
    for (const auto* lista : {&lotes, &ocorrencias}) {
        for (const auto& r : *lista) {
            const QString nat = r.valor("IdentificacaoContratacao").mid(3);
            const bool semEdital = QStringList{"09", "10", "11", "12"}.contains(nat);
            EXPECT_EQ(r.tem("NumeroEdital"), !semEdital) << nat.toStdString();
            EXPECT_EQ(r.tem("AnoEdital"), !semEdital) << nat.toStdString();
        }
    }
}

// The tie type of a proposal: 1 without a tie with the winning value or for the winner
// itself, else 3 with the preference and 2 without.
TEST_F(Casos, TipoDeEmpate) {
    c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, COMP, DTREAL) VALUES "
              "(1, 1, 'T', '1', 2022, 2, '10.03.2022')");
    c.execute("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (1, 1)");
    const struct {
        int codif;
        int subem;
        int valor;
        const char* preferencia;
        const char* empate;
    } casos[] = {{11, 1, 100, "S", "1"}, {12, 2, 100, "S", "3"}, {13, 3, 100, "N", "2"},
                 {14, 4, 100, nullptr, "2"}, {15, 5, 120, "S", "1"}};
    for (const auto& k : casos) {
        const std::string f = std::to_string(k.codif);
        c.execute("INSERT INTO DESFOR (CODIF, INSMF, NOME) VALUES (" + f + ", '" + f + "', 'F" + f + "')");
        c.execute("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, USA_PREFERENCIA) VALUES (1, 1, " + f +
                  ", 'A', " + (k.preferencia ? "'" + std::string(k.preferencia) + "'" : std::string("NULL")) + ")");
        c.execute("INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, SUBEM, VATO1) VALUES (1, 1, " + f +
                  ", 1, 1, " + std::to_string(k.subem) + ", " + std::to_string(k.valor) + ")");
    }
    std::map<QString, QString> empates;
    for (const auto& r : doTipo(gravar(Licitacao()), "AvaliacaoPropostaLote"))
        empates[r.valor("NumeroIdentificacaoLicitante")] = r.valor("TipoEmpate");
    for (const auto& k : casos)
        EXPECT_EQ(empates[QStringLiteral("%1").arg(k.codif, 14, 10, QLatin1Char('0'))], k.empate) << k.codif;
}

// Each commission president gives one record per act code, numbered on without a gap
// after the records before it.
TEST_F(Casos, PassesDeCodigoDeAto) {
    for (int n = 1; n <= 2; ++n) {
        const std::string s = std::to_string(n);
        c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, DATAE, DTREAL, ESPECIETCE_NRO) VALUES (" + s +
                  ", 1, 'M" + s + "', '10.03.2022', '11.03.2022', " + (n == 1 ? "1" : "4") + ")");
        c.execute("INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO) VALUES (" + s + ", " + s + ")");
        c.execute("INSERT INTO COMISSAO (CODCOMISS, TIPO) VALUES (" + s + ", 'P')");
        c.execute("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (" + s + ", " + s +
                  ", 'P" + s + "', '1', 'Presidente')");
    }
    const struct {
        const DescritorArquivo* d;
        const char* registro;
        QStringList atos;
    } arquivos[] = {
        {&EditalLicitacao(), "MatrizResponsaveisEdital",
         {"01", "02", "05", "06", "07", "08", "09", "10", "11", "12", "17", "18", "19", "22", "24"}},
        {&Licitacao(), "MatrizResponsaveisContratacao", {"25", "26", "27", "28", "29", "35"}},
    };
    for (const auto& a : arquivos) {
        SCOPED_TRACE(a.registro);
        const auto todos = gravar(*a.d);
        const auto matriz = doTipo(todos, a.registro);
        ASSERT_EQ(matriz.size(), static_cast<std::size_t>(2 * a.atos.size()));
        // The numbers run on from the records of the earlier types.
        int seq = static_cast<int>(todos.size() - matriz.size());
        for (std::size_t i = 0; i < matriz.size(); ++i) {
            const auto& r = matriz[i];
            EXPECT_EQ(r.valor("IdNumRegistro").toInt(), ++seq);
            EXPECT_EQ(r.valor("TipoAtoPraticado"), a.atos[static_cast<int>(i % a.atos.size())]);
            // Technical responsibility only for acts 09 and 11, and only for project types 1 to 3.
            const bool tecnica = (r.valor("TipoAtoPraticado") == "09" || r.valor("TipoAtoPraticado") == "11") &&
                                 r.valor("IdentificacaoContratacao") == "M1";
            EXPECT_EQ(r.tem("TipoResponsabilidadeTecnicaProjeto"), tecnica);
            EXPECT_EQ(r.tem("NumeroResponsabilidadeTecnica"), tecnica);
            EXPECT_EQ(r.tem("UrlResponsabilidadeTecnica"), tecnica);
        }
    }
}

}  // namespace
