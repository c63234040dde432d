// The month's last day whole, whatever the type of the period column: a company database may
// keep any of them as TIMESTAMP. Every period column of the monthly and contracting queries
// gets its March events at 31.03 00:00, then at 15:00 (the same files, byte for byte), then
// at 01.04 00:00 (never in: the records the column selects leave the files).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "apoio_teste.h"
#include "db/script.h"
#include "dbfixture.h"
#include "export/dmarqs2022.h"

using namespace cidades;

namespace {

// Records of one file that a column's events give.
struct Registros {
    const char* arquivo;
    std::vector<const char*> registros;
};

struct Caso {
    bool contratacao;  // the contracting fixture and run; else the demo's monthly run
    const char* tabela;
    const char* coluna;
    // Holds a time of day. The schema's TIMESTAMP columns do, and here so does every column
    // that no query ties to a DATE (in a COALESCE, a UNION or a difference of days).
    bool comHora;
    std::vector<Registros> selecionados;
    const char* preparo = nullptr;  // makes the column alone decide the records
};

const char* const kCredores = "CredorFornecedorIdentificacaoEspecial.xml";

const std::vector<Caso>& casos() {
    static const std::vector<Caso> c = {
        // Monthly: the suppliers of the month's movements, the procurements homologated.
        {false, "DESPES", "DATAE", true, {{kCredores, {"CredorFornecedorIdentificacaoEspecial"}}}},
        {false, "RECEIT", "DTLAN", true, {{kCredores, {"CredorFornecedorIdentificacaoEspecial"}}}},
        {false, "CONTRATOS", "VIGENI", false, {{kCredores, {"CredorFornecedorIdentificacaoEspecial"}}},
         "UPDATE CONTRATOS SET CODIF = 8 WHERE CODIGO = '0018/2022'"},
        {false, "CADCONV", "DATA", true, {{kCredores, {"CredorFornecedorIdentificacaoEspecial"}}}},
        {false, "CADLIC", "DTHOM", true,
         {{"Licitacao.xml", {"Licitacao"}}, {"LicitacaoItemLote.xml", {"LicitacaoItemLote"}}}},
        // Contracting: procurements.
        {true, "CADLIC", "DATAE", true,
         {{"EditalLicitacao.xml",
           {"Contratacao", "ArquivoEditalContratacao", "OrcamentoContratacao", "LoteEdital", "ItemEdital",
            "PesquisaMercadoItem", "FornecedorPesquisaContratacao", "MatrizResponsaveisEdital", "SubTipoContratacao",
            "BemVinculadorContratacao"}},
          {"CredenciamentoChamamentoPublico.xml",
           {"CredenciamentoChamamentoPublico", "ArquivoEditalCredenciamentoChamamentoPublico",
            "OrcamentoCredenciamentoChamamentoPublico", "LoteCredenciamentoChamamentoPublico",
            "ItemCredenciamentoChamamentoPublico", "PesquisaMercadoItemCredenciamentoChamamentoPublico",
            "FornecedorPesquisaCredenciamentoChamamentoPublico", "MatrizResponsaveisCredenciamentoChamamentoPublico",
            "SubTipoCredenciamentoChamamentoPublico", "BemVinculadorCredenciamentoChamamentoPublico"}},
          {"AtaRegistroPrecos.xml",
           {"LoteAtaRegistroPrecos", "ItemAtaRegistroPrecos", "SubTipoContratacaoAtaRegistroPrecos"}},
          {"AdesaoAtaRegistroPrecos.xml",
           {"OrcamentoAdesaoAtaRegistroPrecos", "LoteAdesaoAtaRegistroPrecos", "ItemAdesaoAtaRegistroPrecos",
            "MatrizResponsaveisAdesaoAtaRegistroPrecos"}},
          {"ConcessaoAdesaoAtaRegistroPrecos.xml",
           {"ConcessaoAdesaoAtaRegistroPrecos", "LoteConcessaoAtaRegistroPrecos", "ItemConcessaoAtaRegistroPrecos"}},
          {"ContratacaoDireta.xml",
           {"ContratacaoDireta", "LoteContratacaoDireta", "ItemContratacaoDireta",
            "PesquisaMercadoItemContratacaoDireta", "FornecedorPesquisaContratacaoDireta",
            "PropostaRatificadaContratacaoDireta"}},
          {"BemVinculador.xml", {"BemVinculador"}},
          {"Licitacao.xml", {"ComissaoLicitacao", "MembroComissaoLicitacao"}},
          {"SituacaoContratacao.xml", {"SituacaoLote"}}}},
        {true, "CADLIC", "DTREAL", true,
         {{"Licitacao.xml",
           {"LicitanteParticipante", "RepresentanteProcuradorLicitante", "LicitanteImpedido", "AvaliacaoPropostaLote",
            "AvaliacaoPropostaItem", "MatrizResponsaveisContratacao"}},
          {"SituacaoContratacao.xml", {"SituacaoLote"}},
          {"Ocorrencias.xml", {"Ocorrencia"}},
          {"AtaRegistroPrecos.xml", {"AtaRegistroPrecos", "OrgaoGerenciadoAtaRegistroPrecos"}},
          {"AdesaoAtaRegistroPrecos.xml", {"AdesaoAtaRegistroPrecos"}},
          {"CredenciamentoChamamentoPublico.xml",
           {"ProponenteCredenciado", "ImpedimentoCredenciamentoChamamentoPublico"}}}},
        // The result: closing, homologation or adjudication in the month, each alone.
        {true, "CADLIC", "DTENC", true,
         {{"Licitacao.xml", {"ResultadoLicitacao"}}, {"SituacaoContratacao.xml", {"SituacaoLote"}}},
         "UPDATE CADLIC SET DTHOM = NULL, DTADJ = NULL"},
        {true, "CADLIC", "DTHOM", true, {{"Licitacao.xml", {"ResultadoLicitacao"}}},
         "UPDATE CADLIC SET DTENC = NULL, DTADJ = NULL"},
        {true, "CADLIC", "DTADJ", true, {{"Licitacao.xml", {"ResultadoLicitacao"}}},
         "UPDATE CADLIC SET DTENC = NULL, DTHOM = NULL"},
        // Contract instruments and their terms.
        {true, "CONTRATOS", "DTASSI", false,
         {{"InstrumentoContratual.xml",
           {"InstrumentoContratacao", "LoteContratado", "ItemContratado", "SubTipoContratado"}},
          {"SituacaoContratacao.xml", {"SituacaoInstrumentoContratacao"}}}},
        // In force at the end of the month: begun by its last day and not ended before it.
        {true, "CONTRATOS", "VIGENI", false, {{"SituacaoContratacao.xml", {"SituacaoInstrumentoContratacao"}}},
         "UPDATE CONTRATOS SET VIGENI = DTASSI WHERE CODIGO = '001/2022'"},
        {true, "CONTRATOS", "VIGENF", false, {{"SituacaoContratacao.xml", {"SituacaoInstrumentoContratacao"}}}},
        {true, "CONTRATOSADITAMENTO", "DTLAN", false,
         {{"InstrumentoContratual.xml",
           {"AlteracaoTermoContratual", "ObjetoAlteracaoTermoContratual", "LoteAlterado", "ItemAlterado",
            "MatrizResponsaveisInstrumentoContratual"}}}},
        {true, "CONTRATOSAPOSTILAMENTO", "DTLAN", false,
         {{"InstrumentoContratual.xml", {"AlteracaoTermoContratual", "MatrizResponsaveisInstrumentoContratual"}}}},
        {true, "CONTRATOSADITAMENTO", "DATAINSC", true,
         {{"Ocorrencias.xml", {"Ocorrencia"}}, {"SituacaoContratacao.xml", {"SituacaoInstrumentoContratacao"}}}},
        {true, "CONTRATOSADITAMENTO", "DATAENCERRAMENTO", false, {{"Ocorrencias.xml", {"TermoRescisao"}}}},
        {true, "CONTRATOS_SUSPENSAO", "DTINI", false,
         {{"Ocorrencias.xml", {"Ocorrencia"}}, {"SituacaoContratacao.xml", {"SituacaoInstrumentoContratacao"}}}},
        // Suspended since February: still suspended on the last day.
        {true, "CONTRATOS_SUSPENSAO", "DTFIM", false, {{"Ocorrencias.xml", {"Ocorrencia"}}},
         "UPDATE CONTRATOS_SUSPENSAO SET DTINI = '2022-02-20', DTFIM = '2022-03-28'"},
        // Execution.
        {true, "CONTRATOS_RESPONSAVEL", "DATAINI", true, {{"Execucao.xml", {"FiscalGestorContratacao"}}}},
        {true, "CONTRATOS_RESPONSAVEL", "DATAFIM", true, {{"Execucao.xml", {"FiscalGestorContratacao"}}},
         "UPDATE CONTRATOS_RESPONSAVEL SET DATAINI = '2022-01-10', DATAFIM = '2022-03-15' WHERE NUMERO = '020/2021' "
         "AND TIPO = 'F'"},
        {true, "CADOBRAMEDICAO", "DTMED", true,
         {{"Execucao.xml",
           {"Medicao", "ItemMedido", "MatrizResponsaveisExecucao", "FiscalGestorMedicao", "ImagemMedicao",
            "BemVinculadorItemMedido", "ControleUGExecucao"}}}},
        {true, "DESPES", "DATAE", true, {{"Execucao.xml", {"EmpenhoContratacao"}}}},
        {true, "RATEIO_PAGAMENTO", "DTLAN", true, {{"Execucao.xml", {"PagamentoMedicao", "NotaFiscalPagaMedicao"}}}},
        {true, "NOTA", "DTLAN", true, {{"Execucao.xml", {"NotaFiscal"}}}},
    };
    return c;
}

// The run of March 2022: every file it writes, by name.
std::map<QString, QByteArray> gerar(db::Connection& c, bool contratacao) {
    QTemporaryDir dir;
    ProgressoTeste prog;
    AvisosTeste avisos;
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_TRUE(g.Gera_arquivos(contratacao ? QStringLiteral("CONTRATAÇÃO") : QStringLiteral("MENSAIS"), "1",
                                dir.path() + "/", QStringLiteral("03 - MARÇO"), false));
    std::map<QString, QByteArray> arquivos;
    for (const QString& nome : QDir(dir.path()).entryList({"*.xml"})) {
        QFile f(dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        arquivos[nome] = f.readAll();
    }
    return arquivos;
}

class UltimoDia : public ::testing::TestWithParam<Caso> {};

TEST_P(UltimoDia, EventoAsQuinzeHorasEntraEOPrimeiroInstanteDeAbrilNao) {
    const Caso& k = GetParam();
    testdb::TempDatabase base(k.contratacao ? testdb::Kind::Company : testdb::Kind::CompanyDemo);
    db::Connection c(base.params());
    c.connect();
    if (k.contratacao) db::runScriptFile(c, ORVIK_TEST_DATA "/contratacao/fixture.sql");
    if (k.preparo) c.execute(k.preparo);
    const std::string tabela = k.tabela, coluna = k.coluna;
    if (k.comHora) c.execute("ALTER TABLE " + tabela + " ALTER COLUMN " + coluna + " TYPE TIMESTAMP");
    // The month's events: their keys before they move.
    const std::string doMes = " WHERE " + coluna + " >= '2022-03-01' AND " + coluna + " < '2022-04-01'";
    c.execute("ALTER TABLE " + tabela + " ADD ORVIK_TESTE_MES SMALLINT");
    ASSERT_GT(c.execute("UPDATE " + tabela + " SET ORVIK_TESTE_MES = 1" + doMes), 0) << "nenhum evento em março";
    const auto mover = [&](const char* momento) {
        // A DATE column keeps the day of the moment.
        c.execute("UPDATE " + tabela + " SET " + coluna + " = CAST('" + momento +
                  "' AS TIMESTAMP) WHERE ORVIK_TESTE_MES = 1");
        return gerar(c, k.contratacao);
    };

    const auto meiaNoite = mover("2022-03-31 00:00");
    const auto tarde = mover("2022-03-31 15:00");
    const auto abril = mover("2022-04-01 00:00");
    ASSERT_FALSE(meiaNoite.empty());
    for (const auto& [nome, xml] : meiaNoite) EXPECT_TRUE(tarde.at(nome) == xml) << nome.toStdString();
    for (const Registros& r : k.selecionados)
        for (const char* registro : r.registros) {
            const QByteArray marca = QByteArray("<") + registro + ">";
            const auto antes = meiaNoite.at(r.arquivo).count(marca);
            EXPECT_GT(antes, 0) << r.arquivo << " " << registro;
            EXPECT_LT(abril.at(r.arquivo).count(marca), antes) << r.arquivo << " " << registro;
        }
}

std::string nomeCaso(const ::testing::TestParamInfo<Caso>& i) {
    return std::string(i.param.contratacao ? "Contratacao_" : "Mensais_") + i.param.tabela + "_" + i.param.coluna;
}

INSTANTIATE_TEST_SUITE_P(Colunas, UltimoDia, ::testing::ValuesIn(casos()), nomeCaso);

}  // namespace
