#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../apoio_esquemas.h"
#include "../apoio_teste.h"
#include "apoio_contratacao.h"
#include "dbfixture.h"
#include "export/arquivos.h"
#include "export/contratacao/comum.h"
#include "export/dmarqs2022.h"
#include "export/escritorxml.h"

using namespace cidades;
using namespace cidades::contratacao;
using namespace contratacao_teste;

namespace {

const QString kContratacao = QStringLiteral("CONTRATAÇÃO");
const QString kMarco = QStringLiteral("03 - MARÇO");

// The whole contracting run of the fixture, as the generation dialog starts it.
struct Contratacao : ContratacaoTeste {
    Contratacao() : ContratacaoTeste(Base::Fixture) {}
    ProgressoTeste prog;
    AvisosTeste avisos;

    QString caminho(const QString& nome) const { return dir.path() + "/" + nome; }
    QByteArray gerar(const QString& nome, const QString& mes = kMarco) {
        TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
        g.Gera_arquivos(kContratacao, "1", dir.path() + "/", mes, false);
        return ler(caminho(nome));
    }
};

// One golden file per generator, from the fixture; every file is well-formed XML.
TEST_F(Contratacao, ArquivosIguaisAosModelos) {
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_TRUE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    const bool regravar = qEnvironmentVariableIsSet("ORVIK_REGRAVAR_MODELOS");
    int escritos = 0;
    for (const DescritorArquivo* d : arquivosContratacao()) {
        const QString nome = d->arquivo;
        const QString modelo = QStringLiteral(ORVIK_TEST_DATA "/contratacao/") + nome;
        const QByteArray gerado = ler(caminho(nome));
        if (regravar) {
            QFile f(modelo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(gerado);
        }
        EXPECT_EQ(gerado, ler(modelo)) << nome.toStdString();
        EXPECT_EQ(erroXml(gerado), QString()) << nome.toStdString();
        ASSERT_LT(escritos, static_cast<int>(prog.arquivos.size()));
        EXPECT_EQ(prog.arquivos[escritos].nome, nome);
        // A file of the period with nothing in it says so.
        EXPECT_EQ(prog.arquivos[escritos].estado,
                  registros(gerado).empty() ? EstadoArquivo::NenhumaInformacao : EstadoArquivo::ComSucesso);
        ++escritos;
    }
    EXPECT_EQ(escritos, 13);
}

// Every table's rows stored the other way round: records that tie on a file's order (two
// bidders of one procurement, proposals of one lote) keep the order of their rows' keys, and
// the procurements that of their numbers, so the files are still the golden ones.
TEST_F(Contratacao, LinhasGravadasAoContrarioDaoOsModelos) {
    EXPECT_GT(esquemas_teste::linhasInvertidas(c), 20);
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_TRUE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    for (const DescritorArquivo* d : arquivosContratacao())
        EXPECT_EQ(esquemas_teste::primeiraDiferenca(ler(caminho(d->arquivo)),
                                                    ler(QStringLiteral(ORVIK_TEST_DATA "/contratacao/") + d->arquivo)),
                  "")
            << d->arquivo.toStdString();
}

// A company database of character set NONE, as older installations have it: its accented
// texts compare in upper case as in WIN1252 ("Diário Oficial" is a "DIÁRIO"), so the files
// are the golden ones.
TEST(ContratacaoConjuntoNone, DaOsModelos) {
    testdb::TempDatabase tmp(testdb::Kind::CompanyNone);
    db::Connection c(tmp.params());
    c.connect();
    // Texts travel in Windows-1252 from the start, as the company system keeps them.
    ASSERT_TRUE(c.textoWin1252());
    carregarFixture(c);
    QTemporaryDir dir;
    ProgressoTeste prog;
    AvisosTeste avisos;
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_TRUE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    for (const DescritorArquivo* d : arquivosContratacao())
        EXPECT_EQ(esquemas_teste::primeiraDiferenca(ler(dir.path() + "/" + d->arquivo),
                                                    ler(QStringLiteral(ORVIK_TEST_DATA "/contratacao/") + d->arquivo)),
                  "")
            << d->arquivo.toStdString();
}

// The company's entity type decides whether the budget records are written; a procurement's
// own unit decides "ServicoNaturezaContinua".
TEST_F(Contratacao, EmpresaPublicaOuMistaNaoGravaOrcamento) {
    const struct {
        int tipo;
        int orcamentos;
    } casos[] = {{2, 4}, {7, 0}, {9, 0}, {5, 4}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        c.execute("UPDATE TABEMPRESA SET TIPO = " + std::to_string(k.tipo) + " WHERE EMPRESA = 1");
        const auto todos = registros(gerar("EditalLicitacao.xml"));
        EXPECT_EQ(doTipo(todos, "OrcamentoContratacao").size(), static_cast<std::size_t>(k.orcamentos));
        EXPECT_EQ(doTipo(todos, "LoteEdital").size(), 6u);
        const auto contratacoes = doTipo(todos, "Contratacao");
        ASSERT_EQ(contratacoes.size(), 4u);
        const bool mista = k.tipo == 7 || k.tipo == 9;
        EXPECT_EQ(contratacoes[0].tem("ServicoNaturezaContinua"), mista);
    }
}

// Two proposals ranked first for one item: the run goes on and reads the first supplier's.
TEST_F(Contratacao, EmpateNoPrimeiroLugarNaoInterrompeAGeracao) {
    c.execute("UPDATE CADPRO_PROPOSTA SET SUBEM = 1 WHERE NUMLIC = 10 AND CODIF = 3 AND ITEMP = 1");
    c.execute("UPDATE CADPRO_PROPOSTA SET VATO1 = 295000 WHERE NUMLIC = 10 AND CODIF = 3 AND ITEMP = 1");
    const QByteArray xml = gerar("Licitacao.xml");
    EXPECT_EQ(erroXml(xml), QString());
    const auto todos = registros(xml);
    const auto lotes = doTipo(todos, "AvaliacaoPropostaLote");
    ASSERT_EQ(lotes.size(), 5u);
    EXPECT_EQ(lotes[0].valor("ValorFinalLoteProposta"), "290000.00");
    EXPECT_EQ(lotes[1].valor("ValorFinalLoteProposta"), "290000.00");
    const auto resultado = doTipo(todos, "ResultadoLicitacao");
    ASSERT_EQ(resultado.size(), 2u);
    EXPECT_EQ(resultado[0].valor("NumeroIdentificacaoLicitanteVencedor"), "18473652000109");
    // The whole remittance is written: no warning, the run ends with its success message.
    EXPECT_TRUE(avisos.avisos.isEmpty()) << avisos.avisos.join("|").toStdString();
    EXPECT_EQ(avisos.informacoes, QStringList{"Arquivos gerados com Sucesso!!!"});
}

// A suspension from 20 March to 10 April: in April the end of the suspension is an
// occurrence of type 12 and the contract, still in force, is in execution.
TEST_F(Contratacao, SuspensaoQueAtravessaOMes) {
    const auto abril = registros(gerar("Ocorrencias.xml", QStringLiteral("04 - ABRIL")));
    const auto ocorrencias = doTipo(abril, "Ocorrencia");
    ASSERT_EQ(ocorrencias.size(), 2u);  // one per lote of the procurement
    EXPECT_EQ(ocorrencias[0].valor("TipoOcorrencia"), "12");
    EXPECT_EQ(ocorrencias[0].valor("DataOcorrencia"), "2022-04-10");
    EXPECT_FALSE(ocorrencias[0].tem("DataPublicacaoOcorrencia"));
    QStringList situacoes;
    for (const auto& r : doTipo(registros(ler(caminho("SituacaoContratacao.xml"))), "SituacaoInstrumentoContratacao"))
        if (r.valor("NumeroInstrumentoContratacao") == "020/2021")
            situacoes << r.valor("CodigoSituacaoInstrumentoContratacao");
    EXPECT_EQ(situacoes, QStringList{"ICE"});
}

// Odd data of every kind: the run writes every file, well-formed, and ends normally.
TEST_F(Contratacao, DadosDefeituososNaoInterrompemAGeracao) {
    const char* linhas[] = {
        "INSERT INTO CADLIC (NUMLIC, EMPRESA, DATAE, DTREAL, COMP) VALUES (20, 1, '31.03.2022', NULL, NULL)",
        "INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (20, 20, 9)",
        "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (20, 'LOTE-A', 'Lote com chave sem dígitos')",
        "INSERT INTO CADOBRA (SEQUENCIAL, PROCLIC) VALUES (NULL, 9)",
        "INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, NATUREZATCE, TIPOOBJETOTCE, ESPECIETCE, "
        "AUTORIZACAO_TCE, COMP, CODMOD, DATAE, DTREAL, DTENC, DISCR, MOTIVO, \"LOCAL\", TRIBUTOS_TCE) VALUES (21, 2, "
        "'X&Y<1>', 'Nº 9 & <b>', 2022, '07', '99', '', '', 4, 99, '20.03.2022', '20.03.2022', '20.03.2022', "
        "'Objeto com ' || ASCII_CHAR(1) || ' controle ' || ASCII_CHAR(31) || ' e acentuação çãõ', "
        "'Motivo < > & \"aspas\"', 'Sala ' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Dois', '99')",
        "INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (21, 21, NULL)",
        "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC) VALUES (21, '7')",
        "INSERT INTO COMISSAO (CODCOMISS, TIPO, PORTARIADECRETO) VALUES (9, '', '')",
        "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (21, 9, NULL, NULL, 'Presidente')",
        "INSERT INTO MEMBROS (CODCOMISS) VALUES (9)",
        "INSERT INTO CONTRATOS (CODIGO, ANO, NUMLIC, EMPRESA, CODIF) VALUES ('X-1', NULL, 21, 2, 1)",
        "INSERT INTO CONTRATOSADITAMENTO (CODIGO, CONTRATO, TERMO, TIPOHIST, DATAINSC, DATAENCERRAMENTO) "
        "VALUES (9, 'X-1', 'TERMO ÚNICO', 'Rescisão', '20.03.2022', '20.03.2022')",
        "INSERT INTO CONTRATOSADITAMENTO (CODIGO, CONTRATO, TERMO, TIPOHIST, DATAINSC, DATAENCERRAMENTO) "
        "VALUES (10, 'X-1', NULL, 'Rescisão', '21.03.2022', '21.03.2022')",
        "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (21, 1)",
        "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (21, 1, 2, NULL)",
        "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, LOTELIC, SUBEM) "
        "VALUES (21, 1, 2, 1, 1, 'ABCDE', 1)",
    };
    for (const char* s : linhas) c.execute(s);

    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_TRUE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    for (const DescritorArquivo* d : arquivosContratacao())
        EXPECT_EQ(erroXml(ler(caminho(d->arquivo))), QString()) << d->arquivo.toStdString();
    const auto edital = registros(ler(caminho("EditalLicitacao.xml")));
    // Without an opening date the finalisation year is unknown.
    const auto contratacoes = doTipo(edital, "Contratacao");
    ASSERT_EQ(contratacoes.size(), 6u);
    int semAbertura = 0;
    for (const auto& r : contratacoes) {
        if (!r.valor("DataAberturaLicitacao").isEmpty()) continue;
        ++semAbertura;
        EXPECT_EQ(r.valor("AnoPrevisaoFinalizacaoContratacao"), "0000");
    }
    EXPECT_EQ(semAbertura, 1);
    // A lote key that does not end in digits gives an empty code; "7" gives 7.
    QStringList lotes;
    for (const auto& r : doTipo(edital, "LoteEdital")) lotes << r.valor("CodigoLote");
    EXPECT_TRUE(lotes.contains(QString()));
    EXPECT_TRUE(lotes.contains("7"));
    // A termination term that does not end in two digits: year "0000".
    QStringList anos;
    for (const auto& r : doTipo(registros(ler(caminho("Ocorrencias.xml"))), "TermoRescisao"))
        anos << r.valor("AnoTermoRescisao");
    EXPECT_TRUE(anos.contains("0000"));
    EXPECT_TRUE(anos.contains("2022"));
    const QByteArray situacao = ler(caminho("SituacaoContratacao.xml"));
    EXPECT_TRUE(situacao.contains("<JustificativaSituacao>Motivo &lt; &gt; &amp; \"aspas\"</JustificativaSituacao>"));
}

// The company database keeps CODTIP as two digits: the files write the number the code
// stands for, "TipoEmpresa" follows a company ("02" as "2"), and a code that is not a
// one-digit number is an error of the row, its element left empty, the run going on.
TEST_F(Contratacao, TipoDeIdentificacaoPeloNumeroDoCodigo) {
    const struct {
        const char* codigo;
        const char* tipo;
        bool empresa;
        const char* motivo;
    } casos[] = {{"02", "2", true, nullptr},  {"2", "2", true, nullptr},   {" 2", "2", true, nullptr},
                 {"01", "1", false, nullptr}, {"03", "3", false, nullptr}, {"X", "", false, "não é um código numérico"},
                 {"12", "", false, "tem mais dígitos do que os 1 do campo"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        // Supplier 1 bids and signs the contracts; supplier 4 is its administrator, who signs for it.
        c.execute(std::string("UPDATE DESFOR SET CODTIP = '") + k.codigo + "' WHERE CODIF IN (1, 4)");
        TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
        EXPECT_EQ(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false), k.motivo == nullptr);
        const auto participantes = doTipo(registros(ler(caminho("Licitacao.xml"))), "LicitanteParticipante");
        ASSERT_FALSE(participantes.empty());
        EXPECT_EQ(participantes[0].valor("NumeroIdentificacaoLicitante"), "18473652000109");
        EXPECT_EQ(participantes[0].valor("TipoIdentificacaoLicitante"), k.tipo);
        EXPECT_EQ(participantes[0].tem("TipoEmpresa"), k.empresa);
        const auto instrumentos = doTipo(registros(ler(caminho("InstrumentoContratual.xml"))), "InstrumentoContratacao");
        ASSERT_FALSE(instrumentos.empty());
        EXPECT_EQ(instrumentos[0].valor("TipoIdentificacaoContratado"), k.tipo);
        EXPECT_EQ(instrumentos[0].valor("TipoIdentificacaoSignatarioContratado"), k.tipo);
        QStringList problemas;
        db::DataSet& log = *g.GetDataSourceLog();
        for (log.first(); !log.eof(); log.next()) {
            EXPECT_EQ(log.text("erro"), "G.0002");
            problemas << QString::fromStdString(log.text("problema"));
        }
        if (!k.motivo) {
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join("\n").toStdString();
            continue;
        }
        const QString esperado = QStringLiteral("campo \"TipoIdentificacaoLicitante\" (N 1): o valor \"%1\" %2.")
                                     .arg(QString::fromLatin1(k.codigo), QString::fromUtf8(k.motivo));
        EXPECT_EQ(problemas.filter(esperado).size(), 4) << problemas.join("\n").toStdString();
        EXPECT_EQ(problemas.filter("TipoIdentificacaoSignatarioContratado").size(), 3);
    }
}

// A company database of an older installation: the dates of contracts, terms, suspensions
// and proposals kept as TIMESTAMP with a time of day (starting late in the day and ending early,
// so that the instants fall half a day short of the days), the term as NUMERIC with a decimal
// place. Day counts are whole days and dates are dates: the files are those of the stand-in
// schema, and the run logs nothing.
TEST_F(Contratacao, DatasComHoraEPrazoNumericoDaoOsMesmosArquivos) {
    const char* const datas[][2] = {
        {"CONTRATOS", "VIGENI"},           {"CONTRATOS", "VIGENF"},
        {"CONTRATOSADITAMENTO", "DTLAN"},  {"CONTRATOSADITAMENTO", "DATAENCERRAMENTO"},
        {"CONTRATOSADITAMENTO", "DTPUBLICACAO"},
        {"CONTRATOSAPOSTILAMENTO", "DTLAN"}, {"CONTRATOSAPOSTILAMENTO", "DATAENCERRAMENTO"},
        {"CONTRATOS_SUSPENSAO", "DTINI"},  {"CONTRATOS_SUSPENSAO", "DTFIM"},
        {"CADLIC", "DTPROPOSTAINI"},       {"CADLIC", "DTPROPOSTAFIM"},
    };
    for (const auto& [tabela, coluna] : datas)
        c.execute(std::string("ALTER TABLE ") + tabela + " ALTER " + coluna + " TYPE TIMESTAMP");
    c.execute("ALTER TABLE CADLIC ALTER PRAZOEX TYPE NUMERIC(15,1)");
    c.execute("UPDATE CONTRATOS SET VIGENI = VIGENI + 0.75, VIGENF = VIGENF + 0.25");
    c.execute("UPDATE CONTRATOSADITAMENTO SET DTLAN = DTLAN + 0.75, DATAENCERRAMENTO = DATAENCERRAMENTO + 0.25");
    c.execute("UPDATE CONTRATOSAPOSTILAMENTO SET DTLAN = DTLAN + 0.75, DATAENCERRAMENTO = DATAENCERRAMENTO + 0.25");
    c.execute("UPDATE CONTRATOS_SUSPENSAO SET DTINI = DTINI + 0.4375, DTFIM = DTFIM + 0.6875");
    c.execute("UPDATE CADLIC SET DTPROPOSTAINI = DTPROPOSTAINI + 0.75, DTPROPOSTAFIM = DTPROPOSTAFIM + 0.25");

    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_TRUE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    for (const DescritorArquivo* d : arquivosContratacao()) {
        const QString nome = d->arquivo;
        EXPECT_EQ(ler(caminho(nome)), ler(QStringLiteral(ORVIK_TEST_DATA "/contratacao/") + nome)) << nome.toStdString();
    }
    EXPECT_EQ(g.GetQuantidadeErros(), 0);
    EXPECT_EQ(avisos.informacoes, QStringList{"Arquivos gerados com Sucesso!!!"});
    // The suspension's dates reach Ocorrencias.xml as the text of a union of a DATE and
    // TIMESTAMP columns, times included: the element holds the date alone.
    const auto abril = registros(gerar("Ocorrencias.xml", QStringLiteral("04 - ABRIL")));
    const auto ocorrencias = doTipo(abril, "Ocorrencia");
    ASSERT_FALSE(ocorrencias.empty());
    EXPECT_EQ(ocorrencias[0].valor("DataOcorrencia"), "2022-04-10");
}

// A term with decimals in a whole-number element: the element is written empty and the
// value logged for the row, never its digits glued across the decimal comma nor cut at it.
// A term in months counts 30 days each, 2,5 months 75 days.
TEST_F(Contratacao, PrazoComDecimaisEhErroDoRegistro) {
    c.execute("ALTER TABLE CADLIC ALTER PRAZOEX TYPE NUMERIC(15,1)");
    c.execute("UPDATE CADLIC SET PRAZOEX = 10.5 WHERE NUMLIC = 11");  // in days
    c.execute("UPDATE CADLIC SET PRAZOEX = 2.5 WHERE NUMLIC = 10");   // in months

    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_FALSE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    const QString processo10 = "2022.057E0200001.00010", processo11 = "2022.057E0200001.00011";
    const auto valorDe = [&](const QString& arquivo, const QString& registro, const QString& processo,
                             const QString& elemento) {
        QStringList r;
        for (const auto& g2 : doTipo(registros(ler(caminho(arquivo))), registro))
            if (g2.valor("IdentificacaoContratacao") == processo) r << g2.valor(elemento);
        return r;
    };
    EXPECT_EQ(valorDe("EditalLicitacao.xml", "Contratacao", processo11, "PrazoVigenciaContratacao"), QStringList{""});
    EXPECT_EQ(valorDe("EditalLicitacao.xml", "Contratacao", processo11, "AnoPrevisaoFinalizacaoContratacao"),
              QStringList{""});
    EXPECT_EQ(valorDe("EditalLicitacao.xml", "LoteEdital", processo11, "PrazoExecucaoLote"), QStringList{""});
    EXPECT_EQ(valorDe("ContratacaoDireta.xml", "ContratacaoDireta", processo11, "PrazoVigenciaContratacao"),
              QStringList{""});
    EXPECT_EQ(valorDe("ContratacaoDireta.xml", "LoteContratacaoDireta", processo11, "PrazoExecucaoLote"),
              QStringList{""});
    EXPECT_EQ(valorDe("AtaRegistroPrecos.xml", "AtaRegistroPrecos", processo11, "PrazoVigenciaArp"), QStringList{""});
    EXPECT_EQ(valorDe("EditalLicitacao.xml", "Contratacao", processo10, "PrazoVigenciaContratacao"), QStringList{""});
    EXPECT_EQ(valorDe("EditalLicitacao.xml", "Contratacao", processo10, "AnoPrevisaoFinalizacaoContratacao"),
              QStringList{"2022"});
    EXPECT_EQ(valorDe("EditalLicitacao.xml", "LoteEdital", processo10, "PrazoExecucaoLote"),
              (QStringList{"75", "75"}));

    QStringList problemas;
    db::DataSet& log = *g.GetDataSourceLog();
    for (log.first(); !log.eof(); log.next()) {
        EXPECT_EQ(log.text("erro"), "G.0002");
        EXPECT_EQ(log.text("descricao").rfind("Valor fora do formato do campo ", 0), 0u) << log.text("descricao");
        problemas << QString::fromStdString(log.text("problema"));
    }
    const QString naoInteiro = QStringLiteral("o valor \"10,5\" não é um número inteiro");
    EXPECT_EQ(problemas.filter("\"PrazoVigenciaArp\" (N 4): " + naoInteiro).size(), 1) << problemas.join("\n").toStdString();
    EXPECT_EQ(problemas.filter("\"PrazoVigenciaContratacao\" (T 5): " + naoInteiro).size(), 1);
    EXPECT_EQ(problemas.filter("\"PrazoVigenciaContratacao\" (T 4): " + naoInteiro).size(), 1);
    EXPECT_EQ(problemas.filter("\"PrazoVigenciaContratacao\" (T 5): o valor \"2,5\" não é um número inteiro").size(), 1);
    EXPECT_EQ(problemas.filter(QStringLiteral("\"AnoPrevisaoFinalizacaoContratacao\" (N 4): o valor \"10,5\" do prazo "
                                              "(PRAZOEX) não dá um número inteiro de dias")).size(),
              2);
    EXPECT_EQ(problemas.filter("\"PrazoExecucaoLote\"").size(), 2);
    EXPECT_EQ(problemas.size(), 8) << problemas.join("\n").toStdString();
}

// A term in days that does not fit its element, or below zero (a contract that ends before it
// starts), is the record's error and the element is written empty: never cut to its size nor
// written with its sign.
TEST_F(Contratacao, PrazoLongoOuNegativoEhErroDoRegistro) {
    c.execute("UPDATE CADLIC SET PRAZOEX = 47025, PRAZOEXTP = 'D' WHERE NUMLIC = 11");
    c.execute("UPDATE CONTRATOS SET VIGENF = VIGENI - 10");

    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_FALSE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    const QString processo11 = "2022.057E0200001.00011";
    QStringList direta, edital;
    for (const auto& r : doTipo(registros(ler(caminho("ContratacaoDireta.xml"))), "ContratacaoDireta"))
        if (r.valor("IdentificacaoContratacao") == processo11) direta << r.valor("PrazoVigenciaContratacao");
    for (const auto& r : doTipo(registros(ler(caminho("EditalLicitacao.xml"))), "Contratacao"))
        if (r.valor("IdentificacaoContratacao") == processo11) edital << r.valor("PrazoVigenciaContratacao");
    EXPECT_EQ(direta, QStringList{""});         // T 4
    EXPECT_EQ(edital, QStringList{"47025"});    // T 5: it fits
    const auto instrumento = registros(ler(caminho("InstrumentoContratual.xml")));
    int contratos = 0;
    for (const auto& r : doTipo(instrumento, "InstrumentoContratacao"))
        if (r.tem("PrazoVigenciaContrato")) {
            EXPECT_EQ(r.valor("PrazoVigenciaContrato"), "");
            ++contratos;
        }
    for (const auto& r : doTipo(instrumento, "LoteContratado")) EXPECT_EQ(r.valor("PrazoExecucaoLote"), "");
    EXPECT_GT(contratos, 0);

    QStringList problemas;
    db::DataSet& log = *g.GetDataSourceLog();
    for (log.first(); !log.eof(); log.next()) {
        EXPECT_EQ(log.text("erro"), "G.0002");
        problemas << QString::fromStdString(log.text("problema"));
    }
    EXPECT_EQ(problemas.filter("\"PrazoVigenciaContratacao\" (T 4): o valor \"47025\" tem mais dígitos do que os 4 do "
                               "campo").size(),
              1)
        << problemas.join("\n").toStdString();
    EXPECT_EQ(problemas.filter("\"PrazoVigenciaContrato\" (T 4): o valor \"-10\" é negativo").size(), contratos);
    EXPECT_GT(problemas.filter("\"PrazoExecucaoLote\" (T 5): o valor \"-10\" é negativo").size(), 0);
}

// A fraction kept where a whole number or a code is expected (NUMERIC columns holding 0,5, 1,5
// or 2,5) is the record's error, its element written empty: never rounded, nor written with its
// decimals because the statement turned it into text, nor taken for another code.
TEST_F(Contratacao, FracaoOndeSeEsperaInteiroEhErroDoRegistro) {
    struct Caso {
        const char* tipo;
        const char* valores;
        const char* arquivo;
        const char* registro;
        const char* elemento;
        const char* problema;
    };
    const Caso casos[] = {
        {"ALTER TABLE CADLIC ALTER MICROEMPRESA TYPE NUMERIC(15,2)", "UPDATE CADLIC SET MICROEMPRESA = 0.5",
         "EditalLicitacao.xml", "LoteEdital", "BeneficiosLeiComplementar", "(N 1): o valor \"1,5\" não é um número inteiro"},
        {"ALTER TABLE CADOBRAMEDICAO ALTER SEQMEDOBRA TYPE NUMERIC(15,2)",
         "UPDATE CADOBRAMEDICAO SET MEDICAO = NULL, SEQMEDOBRA = 2.5", "Execucao.xml", "Medicao", "NumeroMedicao",
         "(T 16): o valor \"2,5\" não é um número inteiro"},
        // A code chosen by a CASE: not the CASE's default ("06").
        {"ALTER TABLE CONTRATOS_PUBLICACOES ALTER VEICPUB TYPE NUMERIC(15,2)", "UPDATE CONTRATOS_PUBLICACOES SET VEICPUB = 1.5",
         "InstrumentoContratual.xml", "InstrumentoContratacao", "VeiculoPublicacaoInstrumentoContratacao",
         "(N 2): o valor \"1,5\" não é um número inteiro"},
        {"ALTER TABLE CONTRATOS_PUBLICACOES ALTER VEICPUB TYPE NUMERIC(15,2)", "UPDATE CONTRATOS_PUBLICACOES SET VEICPUB = 1.5",
         "AtaRegistroPrecos.xml", "AtaRegistroPrecos", "VeiculoPublicacaoArp", "(N 2): o valor \"1,5\" não é um número inteiro"},
        {"ALTER TABLE CONTRATOS_PUBLICACOES ALTER VEICPUB TYPE NUMERIC(15,2)", "UPDATE CONTRATOS_PUBLICACOES SET VEICPUB = 1.5",
         "InstrumentoContratual.xml", "AlteracaoTermoContratual", "VeiculoPublicacaoTermoAlteracaoContratual",
         "(N 2): o valor \"1,5\" não é um número inteiro"},
        {"ALTER TABLE CADLIC ALTER ESPECIETCE_NRO TYPE NUMERIC(15,2)", "UPDATE CADLIC SET ESPECIETCE_NRO = 1.5",
         "ContratacaoDireta.xml", "ContratacaoDireta", "ResponsavelProjeto",
         "(T 1): o valor \"1,5\" não é um número inteiro"},
        // The responsibility-matrix elements that the kind of project decides are not left out.
        {"ALTER TABLE CADLIC ALTER ESPECIETCE_NRO TYPE NUMERIC(15,2)", "UPDATE CADLIC SET ESPECIETCE_NRO = 1.5",
         "EditalLicitacao.xml", "MatrizResponsaveisEdital", "NumeroResponsabilidadeTecnica",
         "(T 20): o valor \"1,5\" não é um número inteiro"},
        {"UPDATE LICITCOMISS SET CARGO = 'Presidente' WHERE NUMLIC = 11", "UPDATE CADLIC SET ESPECIETCE_NRO = 1.5",
         "ContratacaoDireta.xml", "MatrizResponsaveisContratacaoDireta", "NumeroResponsabilidadeTecnica",
         "(T 20): o valor \"1,5\" não é um número inteiro"},
        {"ALTER TABLE CADPRO_PROPOSTA ALTER LC123 TYPE NUMERIC(15,2)",
         "UPDATE CADPRO_PROPOSTA SET LC123 = 0.5 WHERE LC123 IS NOT NULL", "Licitacao.xml", "AvaliacaoPropostaLote",
         "ReducaoPropostaLeiComplementar", "(T 1): o valor \"0,5\" não é um número inteiro"},
        // A modality with a fraction: a direct contracting (11) is not left out, a ratified lote
        // is not taken for another situation, an annulment (12) names no origin.
        {"ALTER TABLE CADLIC ALTER CODMOD TYPE NUMERIC(15,2)", "UPDATE CADLIC SET CODMOD = 5.5 WHERE NUMLIC IN (11, 12)",
         "Ocorrencias.xml", "Ocorrencia", "OrigemOcorrencia", "(N 2): o valor \"5,5\" não é um número inteiro"},
        {"ALTER TABLE CADLIC ALTER CODMOD TYPE NUMERIC(15,2)", "UPDATE CADLIC SET CODMOD = 5.5 WHERE NUMLIC IN (11, 12)",
         "ContratacaoDireta.xml", "ContratacaoDireta", "NaturezaContratacaoDireta",
         "(N 2): o valor \"5,5\" não é um número inteiro"},
        {"ALTER TABLE CADLIC ALTER CODMOD TYPE NUMERIC(15,2)", "UPDATE CADLIC SET CODMOD = 5.5 WHERE NUMLIC IN (11, 12)",
         "SituacaoContratacao.xml", "SituacaoLote", "CodigoSituacaoLote",
         "(T 3): o valor \"5,5\" não é um número inteiro"},
    };
    for (const Caso& k : casos) {
        c.execute(k.tipo);
        c.execute(k.valores);
    }
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_FALSE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    QStringList problemas;
    db::DataSet& log = *g.GetDataSourceLog();
    for (log.first(); !log.eof(); log.next()) problemas << QString::fromStdString(log.text("problema"));
    for (const Caso& k : casos) {
        int n = 0;
        for (const auto& r : doTipo(registros(ler(caminho(k.arquivo))), k.registro))
            if (r.tem(k.elemento) && r.valor(k.elemento).isEmpty()) ++n;
        EXPECT_GT(n, 0) << k.arquivo << " " << k.registro;
        const QString onde = QStringLiteral("Arquivo \"%1\", registro \"%2\" ").arg(k.arquivo, k.registro);
        const QString campo = QStringLiteral("campo \"%1\" ").arg(k.elemento) + QString::fromUtf8(k.problema);
        EXPECT_EQ(problemas.filter(onde).filter(campo).size(), n)
            << problemas.join("\n").toStdString();
    }
}

// A notice published twice: its vehicle and name come from the first publication, whatever
// order the rows were stored in.
TEST_F(Contratacao, PublicacaoDoEditalEhAPrimeira) {
    c.execute("DELETE FROM PUBLICLIC WHERE NUMLIC = 10");
    c.execute("INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) "
              "VALUES (10, 'S', 'Jornal A Gazeta', 'A Gazeta', '20.03.2022 06:00')");
    c.execute("INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) "
              "VALUES (10, 'S', 'Diário Oficial dos Municípios', 'DOM/ES', '04.03.2022 06:00')");
    int contratacoes = 0;
    for (const auto& r : doTipo(registros(gerar("EditalLicitacao.xml")), "Contratacao"))
        if (r.valor("IdentificacaoContratacao") == "2022.057E0200001.00010") {
            EXPECT_EQ(r.valor("VeiculoPublicacaoEdital"), "01");
            EXPECT_EQ(r.valor("DescricaoVeiculoPublicacaoEdital"), "DOM/ES");
            ++contratacoes;
        }
    EXPECT_EQ(contratacoes, 1);
}

// A database failure ends the run and names the file being written.
TEST_F(Contratacao, FalhaDaBaseDeDadosNomeiaOArquivo) {
    c.execute("DROP TABLE CONTRATOS_SUSPENSAO");
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    try {
        g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false);
        ADD_FAILURE() << "a falha não foi informada";
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("Arquivo em geração: SituacaoContratacao.xml"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(avisos.mensagens().isEmpty());
}

// A file that would pass the last record number is never put in place: the file written
// before stays under its name, and the run is told how many records it would have had, the
// act-code passes inside a row counted as well.
TEST_F(Contratacao, ArquivoAlemDoUltimoNumeroDeRegistroNaoFicaNoNome) {
    EscritorXml w(&c, &prog);
    w.PathTXT = dir.path() + "/";
    w.tipo = TipoExecucao::Contratacao;
    const ContextoExecucao ctx = contexto();
    QStringList avisosLimite;
    w.aoExcederLimite = [&](const QString& a, int limite, int registros, bool completa) {
        avisosLimite << QStringLiteral("%1 %2 %3 %4").arg(a).arg(limite).arg(registros).arg(completa ? 1 : 0);
    };
    w.gravarArquivo(EditalLicitacao(), ctx);
    EXPECT_TRUE(avisosLimite.isEmpty());
    const QByteArray completo = ler(caminho("EditalLicitacao.xml"));
    const int total = registros(completo).back().valor("IdNumRegistro").toInt();
    for (const int limite : {5, 25}) {
        SCOPED_TRACE(limite);
        ASSERT_LT(limite, total);
        avisosLimite.clear();
        w.setLimiteRegistros(limite);
        w.gravarArquivo(EditalLicitacao(), ctx);
        EXPECT_EQ(ler(caminho("EditalLicitacao.xml")), completo);
        EXPECT_EQ(avisosLimite, QStringList{QStringLiteral("EditalLicitacao.xml %1 %2 1").arg(limite).arg(total)});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"EditalLicitacao.xml"});
}

// The demonstration's March: records in every file that has a source.
TEST(ContratacaoDemonstracao, MarcoTemRegistrosEmCadaArquivo) {
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    QTemporaryDir dir;
    ProgressoTeste prog;
    AvisosTeste avisos;
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_TRUE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, true));
    const struct {
        const char* arquivo;
        const char* registro;
        int quantos;
    } casos[] = {{"EditalLicitacao.xml", "<Contratacao>", 6},
                 {"EditalLicitacao.xml", "<MatrizResponsaveisEdital>", 60},
                 {"Licitacao.xml", "<LicitanteImpedido>", 3},
                 {"Licitacao.xml", "<AvaliacaoPropostaLote>", 5},
                 {"Licitacao.xml", "<ComissaoLicitacao>", 5},
                 {"InstrumentoContratual.xml", "<InstrumentoContratacao>", 8},
                 {"InstrumentoContratual.xml", "<LoteContratado>", 4},
                 {"InstrumentoContratual.xml", "<ItemContratado>", 3},
                 {"InstrumentoContratual.xml", "<AlteracaoTermoContratual>", 4},
                 {"InstrumentoContratual.xml", "<ItemAlterado>", 1},
                 {"InstrumentoContratual.xml", "<SubTipoContratado>", 2},
                 {"InstrumentoContratual.xml", "<MatrizResponsaveisInstrumentoContratual>", 4},
                 {"Execucao.xml", "<FiscalGestorContratacao>", 1},
                 {"Execucao.xml", "<Medicao>", 1},
                 {"Execucao.xml", "<ItemMedido>", 1},
                 {"Execucao.xml", "<EmpenhoContratacao>", 4},
                 {"Execucao.xml", "<PagamentoMedicao>", 2},
                 {"Execucao.xml", "<NotaFiscal>", 1},
                 {"Execucao.xml", "<ChaveAcessoNfe>", 1},
                 {"Execucao.xml", "<NotaFiscalPagaMedicao>", 2},
                 {"Execucao.xml", "<MatrizResponsaveisExecucao>", 8},
                 {"Execucao.xml", "<FiscalGestorMedicao>", 4},
                 {"Execucao.xml", "<BemVinculadorItemMedido>", 2},
                 {"Sancao.xml", "<Sancao>", 0},
                 {"SituacaoContratacao.xml", "<CodigoSituacaoLote>LAN</CodigoSituacaoLote>", 1},
                 {"SituacaoContratacao.xml", "<CodigoSituacaoLote>LRV</CodigoSituacaoLote>", 1},
                 {"SituacaoContratacao.xml", "<CodigoSituacaoInstrumentoContratacao>RSC<", 1},
                 {"SituacaoContratacao.xml", "<CodigoSituacaoInstrumentoContratacao>IES<", 1},
                 {"Ocorrencias.xml", "<TermoRescisao>", 1},
                 {"BemVinculador.xml", "<BemVinculador>", 3},
                 {"ContratacaoDireta.xml", "<ContratacaoDireta>", 3},
                 {"ContratacaoDireta.xml", "<OrcamentoContratacaoDireta>", 1},
                 {"ContratacaoDireta.xml", "<MatrizResponsaveisContratacaoDireta>", 14},
                 {"ContratacaoDireta.xml", "<BemVinculadorContratacaoDireta>", 1},
                 {"AtaRegistroPrecos.xml", "<ItemAtaRegistroPrecos>", 3},
                 {"AtaRegistroPrecos.xml", "<OrgaoGerenciadoAtaRegistroPrecos>", 1},
                 {"AtaRegistroPrecos.xml", "<SubTipoContratacaoAtaRegistroPrecos>", 1},
                 {"ConcessaoAdesaoAtaRegistroPrecos.xml", "<ItemConcessaoAtaRegistroPrecos>", 1},
                 {"AdesaoAtaRegistroPrecos.xml", "<AdesaoAtaRegistroPrecos>", 1},
                 {"AdesaoAtaRegistroPrecos.xml", "<MatrizResponsaveisAdesaoAtaRegistroPrecos>", 1},
                 {"CredenciamentoChamamentoPublico.xml", "<CredenciamentoChamamentoPublico>", 1},
                 {"CredenciamentoChamamentoPublico.xml", "<ProponenteCredenciado>", 3},
                 {"CredenciamentoChamamentoPublico.xml", "<ImpedimentoCredenciamentoChamamentoPublico>", 1}};
    for (const auto& k : casos) {
        const QByteArray xml = ler(dir.path() + "/" + k.arquivo);
        EXPECT_EQ(erroXml(xml), QString()) << k.arquivo;
        EXPECT_EQ(xml.count(k.registro), k.quantos) << k.arquivo << " " << k.registro;
    }
    // Every file but the sanctions, which have no source, holds records.
    for (const DescritorArquivo* d : arquivosContratacao()) {
        const auto todos = registros(ler(dir.path() + "/" + d->arquivo));
        EXPECT_EQ(todos.empty(), d->arquivo == QStringLiteral("Sancao.xml")) << d->arquivo.toStdString();
    }
    EXPECT_TRUE(QFile::exists(dir.path() + "/" + QStringLiteral("ORVIK_CONTRATAÇÃO_1_03.zip")));
}

}  // namespace
