// Public calls: the two publication mappings, the accreditation period, the session and
// nature conditions, accredited and impeded bidders and the act-code passes.
#include <gtest/gtest.h>
#include <string>

#include "apoio_contratacao.h"
#include "export/contratacao/comum.h"

using namespace cidades;
using namespace cidades::contratacao;
using namespace contratacao_teste;

namespace {

struct Chamamento : ContratacaoTeste {
    void chamada(int n, const std::string& colunas, const std::string& valores) {
        const std::string s = std::to_string(n);
        c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, CHAMADAPUB, DATAE, DTREAL" + colunas +
                  ") VALUES (" + s + ", 1, 'C" + s + "', '" + s + "', 2022, 'S', '10.03.2022', '20.03.2022'" +
                  valores + ")");
        c.execute("INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO) VALUES (" + s + ", " + s + ")");
    }
};

// The call reads the whole first word of the publication kind, the accredited bidder its
// first two letters; "Outros" counts as "01" in both.
TEST_F(Chamamento, DuasLeiturasDoVeiculoDePublicacao) {
    const struct {
        const char* tipo;
        const char* chamada;
        const char* credenciado;
    } casos[] = {{"'Diário Oficial'", "01", "01"}, {"'DIÁRIO'", "01", "01"},  {"'Diario'", "06", "01"},
                 {"'Jornal A'", "02", "02"},       {"'Jo'", "06", "02"},      {"'Quadro de avisos'", "05", "05"},
                 {"'Outros'", "01", "01"},         {"'Outdoor'", "06", "01"}, {"'Site'", "06", "06"},
                 {nullptr, "06", "06"}};
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        const std::string s = std::to_string(n);
        chamada(n, "", "");
        c.execute("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (" + s + ", 1)");
        c.execute("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (" + s + ", 1, 1, 'A')");
        if (k.tipo)
            c.execute("INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) VALUES (" + s + ", 'S', " +
                      k.tipo + ", 'V', '05.03.2022')");
    }
    const auto todos = gravar(CredenciamentoChamamentoPublico());
    const auto chamadas = doTipo(todos, "CredenciamentoChamamentoPublico");
    const auto credenciados = doTipo(todos, "ProponenteCredenciado");
    ASSERT_EQ(chamadas.size(), std::size(casos));
    ASSERT_EQ(credenciados.size(), std::size(casos));
    for (const auto& r : chamadas) {
        const int i = r.valor("IdentificacaoContratacao").mid(1).toInt() - 1;
        EXPECT_EQ(r.valor("VeiculoPublicacaoEdital"), casos[i].chamada) << i;
    }
    for (const auto& r : credenciados) {
        const int i = r.valor("IdentificacaoContratacao").mid(1).toInt() - 1;
        EXPECT_EQ(r.valor("VeiculoDivulgacaoCredenciamento"), casos[i].credenciado) << i;
        EXPECT_EQ(r.valor("DataDivulgacaoCredenciamento"), casos[i].tipo ? "2022-03-05" : "2022-03-20") << i;
    }
}

// The accreditation period runs from the first to the last day of proposals (1 when either
// is missing or they are reversed); the term defaults to 1 day or 12 months; session and nature elements by flag.
TEST_F(Chamamento, PrazosSessaoENatureza) {
    const struct {
        const char* ini;
        const char* fim;
        const char* prazo;
        const char* unidade;
        const char* sessao;
        const char* natureza;
        const char* prazoCred;
        const char* vigencia;
    } casos[] = {{"'01.03.2022'", "'31.03.2022'", "NULL", "'D'", "'S'", "'17'", "30", "1"},
                 {"NULL", "'31.03.2022'", "NULL", "'M'", "NULL", "'18'", "1", "360"},
                 {"'01.03.2022'", "NULL", "5", "NULL", "'N'", "'01'", "1", "150"},
                 {"'10.03.2022'", "'10.03.2022'", "20", "'D'", "'s'", "NULL", "0", "20"},
                 {"'21.03.2022'", "'07.03.2022'", "2", "'D'", "NULL", "'10'", "1", "2"}};
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        chamada(n, ", DTPROPOSTAINI, DTPROPOSTAFIM, PRAZOEX, PRAZOEXTP, DECLARA_DOC_TCE, NATUREZATCE, HORREAL",
                std::string(", ") + k.ini + ", " + k.fim + ", " + k.prazo + ", " + k.unidade + ", " + k.sessao +
                    ", " + k.natureza + ", '09:00'");
    }
    const auto chamadas = doTipo(gravar(CredenciamentoChamamentoPublico()), "CredenciamentoChamamentoPublico");
    ASSERT_EQ(chamadas.size(), std::size(casos));
    for (const auto& r : chamadas) {
        const int i = r.valor("IdentificacaoContratacao").mid(1).toInt() - 1;
        EXPECT_EQ(r.valor("PrazoCredenciamento"), casos[i].prazoCred) << i;
        EXPECT_EQ(r.valor("PrazoVigencia"), casos[i].vigencia) << i;
        EXPECT_EQ(r.tem("HoraAberturaSessao"), i == 0) << i;
        EXPECT_EQ(r.tem("DataAberturaSessao"), i == 0) << i;
        EXPECT_EQ(r.tem("NaturezaContratacao"), i <= 1) << i;
    }
}

// Accredited bidders once per lote, the others as impeded; a works call carries the
// linked-asset flag in place of the place; eight acts per president.
TEST_F(Chamamento, CredenciadosImpedidosLotesEMatriz) {
    chamada(1, ", TIPOOBJETOTCE", ", '04'");
    c.execute("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (1, '00001', 'Um')");
    c.execute("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (1, '00002', 'Dois')");
    c.execute("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (1, 1)");
    c.execute("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, TIPO_EMPRESA, DTCREDE) "
              "VALUES (1, 1, 1, 'A', 'XX', '18.03.2022')");
    c.execute("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (1, 1, 2, 'I')");
    c.execute("INSERT INTO COMISSAO (CODCOMISS) VALUES (1)");
    c.execute("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (1, 1, 'P', '1', 'Presidente')");
    const auto todos = gravar(CredenciamentoChamamentoPublico());
    const auto credenciados = doTipo(todos, "ProponenteCredenciado");
    ASSERT_EQ(credenciados.size(), 2u);
    EXPECT_EQ(credenciados[0].valor("TipoEmpresa"), "99");
    EXPECT_TRUE(credenciados[0].tem("DescricaoTipoEmpresa"));
    EXPECT_EQ(credenciados[0].valor("TelefoneProponente"), "3333");
    EXPECT_EQ(credenciados[0].valor("DataHomologacaoCredenciamento"), "2022-03-18");
    const auto impedidos = doTipo(todos, "ImpedimentoCredenciamentoChamamentoPublico");
    ASSERT_EQ(impedidos.size(), 1u);
    EXPECT_EQ(impedidos[0].valor("NumeroIdentificacaoProponente"), "00036914725891");
    for (const auto& r : doTipo(todos, "LoteCredenciamentoChamamentoPublico")) {
        EXPECT_FALSE(r.tem("DescricaoLocalExecucaoFornecimento"));
        EXPECT_EQ(r.valor("Bemvinculadoridentificavel"), "3");  // not flagged as works
    }
    QStringList atos;
    for (const auto& r : doTipo(todos, "MatrizResponsaveisCredenciamentoChamamentoPublico"))
        atos << r.valor("TipoAtoPraticado");
    EXPECT_EQ(atos, (QStringList{"01", "05", "06", "18", "19", "22", "24", "31"}));
    for (std::size_t i = 0; i < todos.size(); ++i)
        EXPECT_EQ(todos[i].valor("IdNumRegistro").toInt(), static_cast<int>(i + 1));
}

}  // namespace
