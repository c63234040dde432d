// The column lists through the service's interface: the plan state and the MG funding-source
// expression that the service settles at creation reach the lists.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "dbfixture.h"
#include "pcasp/pcasp.h"

using namespace pcasp;

namespace {

// gtest builds a new fixture object per test, so the two databases start fresh and criar() can
// insert its rows without clearing earlier ones.
class ContaCorrenteServico : public ::testing::Test {
protected:
    // Only the company connection is opened here; conexaoPCASP just receives its parameters and is
    // first used in criar().
    void SetUp() override {
        conexao.params() = company.params();
        conexao.connect();
        conexaoPCASP.params() = pcaspDb.params();
    }

    // Both rows must exist before Create, because the service is built on these connections: the
    // company row carries state and year, the PCASP row carries the same state with its
    // standard-plan flag.
    std::shared_ptr<IPCASP> criar(const char* uf, const char* ano, const char* planoPadrao) {
        conexao.execute("insert into cadcli (cgc, est, mexer, pcasp) values ('27.165.554/0001-03', ?, ?, 'S')", {uf, ano});
        conexaoPCASP.execute(
            "insert into estados_pcasp (uf, utiliza_receita_padrao, utiliza_despesa_padrao, utiliza_plano_padrao, "
            "exerc_inicial) values (?, 'N', 'N', ?, '2014')",
            {uf, planoPadrao});
        // The service is handed conexaoPCASP disconnected, while conexao stays open.
        conexaoPCASP.disconnect();
        return TPCASP::Create(uf, ano, std::make_shared<TPCASPDataVORK>(conexao, conexaoPCASP), -1);
    }

    // The databases are declared before the connections, so the connections are destroyed first
    // and no longer hold the temporary databases when these go.
    testdb::TempDatabase company{testdb::Kind::Company};
    testdb::TempDatabase pcaspDb{testdb::Kind::Pcasp, "TCE_PCASP.FDB"};
    db::Connection conexao;
    db::Connection conexaoPCASP;
};

}  // namespace

TEST_F(ContaCorrenteServico, MGUsaAExpressaoDaFonte) {
    auto servico = criar("MG", "2021", "N");
    const CamposContaCorrente r = servico->GetCampos_ContaCorrente(18, "TCEG");
    ASSERT_TRUE(r.ehTexto());
    EXPECT_EQ(r.texto(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
              "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
    EXPECT_EQ(servico->GetCampos_ContaCorrente(29, "A").paraVariant().toStringList(),
              (QStringList{"UG", "BALCO", "FONCODIGO", "VINGRUPO", "ISF"}));
    // An unassigned answer turns into an invalid variant, not into an empty list.
    EXPECT_FALSE(servico->GetCampos_ContaCorrente(5, "A").paraVariant().isValid());
}

TEST_F(ContaCorrenteServico, GOEOPlanoPadraoRespondemComoSP) {
    // The plan state stays "GO" even though the list comes from the SP rules.
    auto go = criar("GO", "2020", "N");
    ASSERT_EQ(go->GetPlanoUFPadrao(), "GO");
    EXPECT_EQ(go->GetCampos_ContaCorrente(30, "A").nomes(),
              (QStringList{"UG", "BALCO", "ORGAORECEBEDOR", "BALCOC", "DATA_XML"}));
}

TEST_F(ContaCorrenteServico, ALPeloDespachoEPelaOperacaoPropria) {
    auto al = criar("AL", "2022", "N");
    EXPECT_EQ(al->GetCampos_ContaCorrente(7, "G").texto(),
              "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
    // Code numbers are not shared between the two operations: this one answers from AL's own
    // lists, the call above from the default ones.
    EXPECT_EQ(al->GetCampos_ContaCorrenteAL(5, "A").nomes(), (QStringList{"UG", "BALCO", "FONRO"}));
    EXPECT_EQ(al->GetCampos_ContaCorrenteAL(1, "L").texto(), " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
    EXPECT_EQ(al->GetCampos_Matriz(1, "S").texto(), " C.CONTA_MATRIZ AS PO, ");
}

TEST_F(ContaCorrenteServico, ALAntesDe2022NaoTemListas) {
    auto al = criar("AL", "2021", "N");
    EXPECT_FALSE(al->GetCampos_ContaCorrenteAL(1, "A").atribuido());
}
