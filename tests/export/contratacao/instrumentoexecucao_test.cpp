// Contract-instrument and execution files: the format variants, the conditions that depend on
// the data, the act-code passes and odd data, on the contracting fixture.
#include <gtest/gtest.h>
#include <string>

#include "apoio_contratacao.h"
#include "export/contratacao/comum.h"

using namespace cidades;
using namespace cidades::contratacao;
using namespace contratacao_teste;

namespace {

// The termination term of the fixture is entered in February here: only the terms of each
// case are in March.
struct InstrumentoExecucao : ContratacaoTeste {
    InstrumentoExecucao()
        : ContratacaoTeste(Base::Fixture, {"UPDATE CONTRATOSADITAMENTO SET DTLAN = '11.02.2022' WHERE CODIGO = 1"}) {}
};

// The contract number is T 16, N 16 in the lote and item records and T 14 in the object of an
// amendment; the amended lote's term year is T 4, the other term years N 4.
TEST_F(InstrumentoExecucao, VariantesDeFormatoDoNumeroDoContrato) {
    c.execute("UPDATE CONTRATOSADITAMENTO SET CONTRATO = '001/2022', DTLAN = '31.03.2022' WHERE CODIGO = 2");
    c.execute("UPDATE CONTRATOS_PUBLICACOES SET TIPO = 'A' WHERE CONTRATO = '001/2022'");
    const auto todos = gravar(InstrumentoContratual());
    EXPECT_EQ(valores(todos, "InstrumentoContratacao", "NumeroInstrumentoContratacao"), QStringList{"001/2022"});
    EXPECT_EQ(valores(todos, "ItemContratado", "NumeroInstrumentoContratacao"),
              (QStringList{"0000000000012022", "0000000000012022"}));
    EXPECT_EQ(valores(todos, "LoteContratado", "NumeroInstrumentoContratacao").value(0), "0000000000012022");
    EXPECT_EQ(valores(todos, "ObjetoAlteracaoTermoContratual", "AnoTermoContratualAlteracao"), QStringList{"2022"});

    c.execute("UPDATE CONTRATOSADITAMENTO SET TERMO = '05/2A' WHERE CODIGO = 2");
    c.execute("UPDATE CONTRATOS SET CODIGO = 'CT-1234567890XYZ' WHERE CODIGO = '001/2022'");
    for (const char* t : {"CONTRATOSITEMLICIT", "CONTRATOS_PUBLICACOES", "CONTRATOSADITAMENTO"})
        c.execute(std::string("UPDATE ") + t + " SET CONTRATO = 'CT-1234567890XYZ' WHERE CONTRATO = '001/2022'");
    const auto odd = gravar(InstrumentoContratual());
    EXPECT_EQ(valores(odd, "InstrumentoContratacao", "NumeroInstrumentoContratacao"), QStringList{"CT-1234567890XYZ"});
    EXPECT_EQ(valores(odd, "ItemContratado", "NumeroInstrumentoContratacao").value(0), "0000001234567890");
    EXPECT_EQ(valores(odd, "ObjetoAlteracaoTermoContratual", "NumeroInstrumentoContratacao"),
              QStringList{"CT-1234567890X"});
    // A term that does not end in two digits: year 0, the run goes on.
    EXPECT_EQ(valores(odd, "ObjetoAlteracaoTermoContratual", "AnoTermoContratualAlteracao"), QStringList{"0000"});
    EXPECT_EQ(valores(odd, "LoteAlterado", "AnoTermoContratualAlteracao").value(0), "0");
    EXPECT_EQ(valores(odd, "ItemAlterado", "AnoTermoContratualAlteracao").value(0), "0000");
}

// Readjustment index and base date only for a validity of more than 180 days.
TEST_F(InstrumentoExecucao, ReajusteSomenteAcimaDe180Dias) {
    const struct {
        const char* fim;
        const char* dias;
        bool reajuste;
    } casos[] = {{"28.09.2022", "180", false}, {"29.09.2022", "181", true}, {"31.12.2022", "274", true},
                 {nullptr, "0", false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.fim ? k.fim : "NULL");
        c.execute(std::string("UPDATE CONTRATOS SET VIGENI = '01.04.2022', VIGENF = ") +
                  (k.fim ? "'" + std::string(k.fim) + "'" : std::string("NULL")) + " WHERE CODIGO = '001/2022'");
        const auto lotes = doTipo(gravar(InstrumentoContratual()), "LoteContratado");
        ASSERT_FALSE(lotes.empty());
        for (const auto& r : lotes) {
            EXPECT_EQ(r.valor("PrazoExecucaoLote"), k.dias);
            EXPECT_EQ(r.tem("IndiceReajuste"), k.reajuste);
            EXPECT_EQ(r.tem("DataBaseLote"), k.reajuste);
        }
    }
}

// The amendment's own kind mapped to the court's object code; code 10 gets its description.
TEST_F(InstrumentoExecucao, ObjetoDaAlteracaoPorTipo) {
    const struct {
        const char* tipo;
        const char* objeto;
    } casos[] = {{"1", "01"}, {"2", "02"},  {"5", "02"},  {"6", "03"}, {"7", "04"}, {"8", "05"},
                 {"9", "06"}, {"10", "08"}, {"12", "07"}, {"11", "10"}, {nullptr, "10"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo ? k.tipo : "NULL");
        c.execute(std::string("UPDATE CONTRATOSADITAMENTO SET TIPO_TCE = ") +
                  (k.tipo ? "'" + std::string(k.tipo) + "'" : std::string("NULL")) + " WHERE CODIGO = 2");
        const auto objetos = doTipo(gravar(InstrumentoContratual()), "ObjetoAlteracaoTermoContratual");
        ASSERT_EQ(objetos.size(), 1u);
        EXPECT_EQ(objetos[0].valor("ObjetoTermoContratualAlteracao"), k.objeto);
        EXPECT_EQ(objetos[0].tem("DescricaoObjetoTermoContratualAlteracao"), QString(k.objeto) == "10");
    }
}

// Payment form by financial document type: 2 gives "2", 3 gives "1", any other "3" with the
// document type's description; a document type missing from its table drops the payment.
TEST_F(InstrumentoExecucao, FormaDePagamentoPorTipoDeDocumento) {
    c.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (3, 'Cheque')");
    const struct {
        int tipo;
        const char* forma;
    } casos[] = {{2, "2"}, {3, "1"}, {9, "3"}, {4, nullptr}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        c.execute("UPDATE RATEIO_PAGAMENTO SET TIPODOCFINAN = " + std::to_string(k.tipo));
        const auto pagamentos = doTipo(gravar(Execucao()), "PagamentoMedicao");
        if (!k.forma) {
            EXPECT_TRUE(pagamentos.empty());
            continue;
        }
        ASSERT_EQ(pagamentos.size(), 4u);  // two payments x two measurements
        for (const auto& r : pagamentos) {
            EXPECT_EQ(r.valor("FormaPagamento"), k.forma);
            EXPECT_EQ(r.tem("DescricaoFormaPagamento"), k.tipo == 9);
            if (k.tipo == 9) {
                EXPECT_EQ(r.valor("DescricaoFormaPagamento"), "Outros");
            }
            // By invoice only for the measurement that holds an invoice number.
            EXPECT_EQ(r.tem("InstrumentoPagamento"), r.valor("PagamentoPorNotaFiscal") == "N");
        }
    }
}

// Four matrix records per measurement and president: 33, 34, then 39 (36 for a measurement of
// type 'C'), then 37, numbered on; only the 37 record of a works procurement says "Recebimento".
TEST_F(InstrumentoExecucao, MatrizDeResponsaveisDaMedicao) {
    for (const char* tipoObjeto : {"04", "02"}) {
        SCOPED_TRACE(tipoObjeto);
        c.execute(std::string("UPDATE CADLIC SET TIPOOBJETOTCE = '") + tipoObjeto + "' WHERE NUMLIC = 10");
        const auto todos = gravar(Execucao());
        const auto matriz = doTipo(todos, "MatrizResponsaveisExecucao");
        ASSERT_EQ(matriz.size(), 8u);
        QStringList atos;
        int seq = matriz[0].valor("IdNumRegistro").toInt();
        for (const auto& r : matriz) {
            EXPECT_EQ(r.valor("IdNumRegistro").toInt(), seq++);
            atos << r.valor("NumeroMedicao") + ":" + r.valor("TipoAtoPraticado");
            EXPECT_EQ(r.tem("Recebimento"), QString(tipoObjeto) == "04" && r.valor("TipoAtoPraticado") == "37");
        }
        EXPECT_EQ(atos, (QStringList{"1:33", "1:34", "1:39", "1:37", "2:33", "2:34", "2:36", "2:37"}));
        if (QString(tipoObjeto) == "04") {
            EXPECT_EQ(matriz[3].valor("Recebimento"), "S");
            EXPECT_EQ(matriz[7].valor("Recebimento"), "N");
        }
    }
    // Each amendment or apostille with a commission president: 43 then 44.
    QStringList termos;
    for (const auto& r : doTipo(gravar(InstrumentoContratual()), "MatrizResponsaveisInstrumentoContratual"))
        termos << r.valor("TipoTermoContratualAlteracao") + ":" + r.valor("TipoAtoPraticado");
    EXPECT_EQ(termos, (QStringList{"01:43", "01:44", "02:43", "02:44"}));
}

// Public and mixed-capital companies: no commitments at all, no designation act and no
// commitment or liquidation elements for a managing unit of type 7 or 9.
TEST_F(InstrumentoExecucao, EmpresaPublicaOuMista) {
    const struct {
        int tipoUnidade;
        const char* tipoEntidade;
        bool publica;
        bool empenhos;
    } casos[] = {{2, "2", true, true}, {7, "2", false, true}, {9, "2", false, true}, {2, "7", true, false},
                 {2, "9", true, false}};
    c.execute("INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO, DATAINI) VALUES ('020/2021', 4, 'X', '02.03.2022')");
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.tipoUnidade) + "/" + k.tipoEntidade);
        c.execute("UPDATE TABEMPRESA SET TIPO = " + std::to_string(k.tipoUnidade) + " WHERE EMPRESA = 1");
        tipoEntidade = QString::fromLatin1(k.tipoEntidade);
        const auto todos = gravar(Execucao());
        EXPECT_EQ(doTipo(todos, "EmpenhoContratacao").size(), k.empenhos ? 1u : 0u);
        const auto fiscais = doTipo(todos, "FiscalGestorContratacao");
        ASSERT_EQ(fiscais.size(), 2u);  // designated in March; not the whole-year manager
        for (const auto& r : fiscais) {
            for (const char* e : {"TipoAtoDesignacaoFiscalGestor", "NumeroAtoDesignacaoFiscalGestor",
                                  "AnoAtoDesignacaoFiscalGestor", "DataPublicacaoAtoDesignacaoFiscalGestor",
                                  "VeiculoPublicacaoAtoDesignacaoFiscalGestor",
                                  "DescricaoVeiculoPublicacaoAtoDesignacaoFiscalGestor",
                                  "UrlPublicacaoAtoDesignacaoFiscalGestor"})
                EXPECT_EQ(r.tem(e), k.publica) << e;
            // Roles other than inspector, substitute and manager are described.
            EXPECT_EQ(r.tem("DescricaoTipoFiscalGestor"), r.valor("TipoFiscalGestor") == "09");
        }
        for (const auto* nome : {"PagamentoMedicao", "NotaFiscalPagaMedicao"}) {
            const auto registros = doTipo(todos, nome);
            ASSERT_EQ(registros.size(), 4u) << nome;
            for (const auto& r : registros) {
                EXPECT_EQ(r.tem("NumeroEmpenho"), k.publica);
                EXPECT_EQ(r.tem("AnoLiquidacao"), k.publica);
                EXPECT_TRUE(r.tem("NumeroPagamento"));
            }
        }
    }
}

// Zero and negative prices, NULL dates, terms of every shape, a contract without its
// procurement row: the files are written whole and well-formed.
TEST_F(InstrumentoExecucao, DadosDefeituososNaoInterrompemAGeracao) {
    const char* linhas[] = {
        "UPDATE CONTRATOS_ITENSADIT SET VL_UNITARIO = 310000, VL_UNITARIO_ANT = 0",
        "INSERT INTO CONTRATOS_ITENSADIT (CODADIT, QTD_ADITADA, VL_UNITARIO, VL_UNITARIO_ANT) VALUES (2, -3, -10, 5)",
        "INSERT INTO CONTRATOSADITAMENTO (CODIGO, CONTRATO, TERMO, DTLAN, TIPO_TCE) VALUES (3, '020/2021', '', '16.03.2022', '')",
        "INSERT INTO CONTRATOSADITAMENTO (CODIGO, CONTRATO, TERMO, DTLAN) VALUES (4, '020/2021', NULL, '17.03.2022')",
        "INSERT INTO CONTRATOSADITAMENTO (CODIGO, CONTRATO, TERMO, DTLAN, JUSTIF) VALUES (5, '020/2021', "
        "'1234567890123456', '18.03.2022', 'Justificativa <com> & sinais')",
        "INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN) VALUES ('020/2021', 'AP', '21.03.2022')",
        "INSERT INTO CONTRATOS (CODIGO, ANO, NUMLIC, EMPRESA, CODIF, DTASSI) VALUES ('SEM-LIC', 2022, 999, 1, 1, "
        "'10.03.2022')",
        "INSERT INTO CONTRATOS (CODIGO, ANO, NUMLIC, EMPRESA, CODIF, DTASSI, VIGENI, VIGENF) VALUES ('NULOS', NULL, 10, 1, "
        "1, '11.03.2022', NULL, NULL)",
        "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, CADPRO, QTD, VLUNIT, VLTOTAL) VALUES ('NULOS', 1, "
        "'LOTE-A', 'P2', 0, -5, 0)",
        "INSERT INTO CADOBRAMEDICAO (NUMOBRA, MEDICAO, SEQMEDOBRA, DTMED, TIPOMED) VALUES (5, NULL, NULL, '31.03.2022', NULL)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, VALOR) VALUES (100, 1, '1234567890123', '26.03.2022', -1)",
    };
    for (const char* s : linhas) c.execute(s);
    const auto instrumento = gravar(InstrumentoContratual());
    const auto execucao = gravar(Execucao());
    // No contract of a missing procurement.
    for (const auto& r : instrumento) EXPECT_NE(r.valor("NumeroInstrumentoContratacao"), "SEM-LIC");
    const QStringList percentuais = valores(instrumento, "ItemAlterado", "PercentualReajuste");
    EXPECT_TRUE(percentuais.contains("0.00"));
    const QStringList anos = valores(instrumento, "ObjetoAlteracaoTermoContratual", "AnoTermoContratualAlteracao");
    EXPECT_EQ(anos.size(), 4);
    EXPECT_EQ(anos.count("0000"), 2);  // "" and NULL
    EXPECT_TRUE(anos.contains("2056"));
    EXPECT_TRUE(valores(instrumento, "LoteContratado", "CodigoLote").contains(QString()));
    EXPECT_TRUE(valores(execucao, "NotaFiscal", "NumeroNotaFiscal").contains("123456789"));
    EXPECT_EQ(doTipo(execucao, "MatrizResponsaveisExecucao").size(), 12u);
}

}  // namespace
