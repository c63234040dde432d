#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

#include "apoio_teste.h"
#include "components/falhaarquivo.h"
#include "consultaquefalha.h"
#include "db/datascanonicas.h"
#include "db/error.h"
#include "dbfixture.h"
#include "discocheio.h"
#include "export/dmarqs2022.h"
#include "export/ui/uaguardevista.h"
#include "export/zip.h"
#include "limitearquivo.h"
#include "processofilho.h"
#include "semgravacao.h"

#include <QLabel>
#include <QProgressBar>

using namespace cidades;

namespace {

struct ProgressoRotulo : ProgressoTeste {
    QStringList rotulos;
    void setContaErros(const QString& t) override { rotulos << t; }
};

QStringList entradasZip(const QString& arquivo) {
    QStringList r;
    int erro = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!za) {
        r << QStringLiteral("<inválido %1>").arg(erro);
        return r;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) r << QString::fromUtf8(zip_get_name(za, i, 0));
    zip_close(za);
    return r;
}

struct Driver : ::testing::Test {
    QTemporaryDir dir;
    ProgressoRotulo prog;
    AvisosTeste avisos;
    testdb::TempDatabase db{testdb::Kind::Company};
    db::Connection c{db.params()};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        c.connect();
    }
    void empresa(const char* exercicio = "2022") {
        c.execute(std::string("INSERT INTO CADCLI (CGC, MEXER, EST, CID, CEP) VALUES ('1', '") + exercicio +
                  "', 'ES', 'Castelo', '29360-000')");
    }
    QString pasta() const { return dir.path() + "/"; }
    QStringList arquivos() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

TEST(Fabrica, SomenteOExercicio2022TemGerador) {
    EXPECT_NE(TDmGeracaoFactory::GetInstanciaDmGeracao("2022", {}), nullptr);
    EXPECT_EQ(TDmGeracaoFactory::GetInstanciaDmGeracao("2021", {}), nullptr);
    EXPECT_EQ(TDmGeracaoFactory::GetInstanciaDmGeracao("2023", {}), nullptr);
}

TEST(Periodo, DoPrimeiroAoUltimoDiaDoMes) {
    const struct {
        const char *mes, *ano, *ini, *fim;
    } casos[] = {{"02", "2022", "01.02.2022", "28.02.2022"},
                 {"02", "2024", "01.02.2024", "29.02.2024"},
                 {"12", "2022", "01.12.2022", "31.12.2022"},
                 {"04", "2022", "01.04.2022", "30.04.2022"}};
    for (const auto& k : casos) {
        QString ini, fim;
        TDmArqs_2022::periodo(k.mes, k.ano, ini, fim);
        EXPECT_EQ(ini, k.ini);
        EXPECT_EQ(fim, k.fim);
    }
    QString ini, fim;
    for (const char* mes : {"", "13", "AB", "00"})
        EXPECT_THROW(TDmArqs_2022::periodo(mes, "2022", ini, fim), db::ConversionError) << mes;
    EXPECT_THROW(TDmArqs_2022::periodo("02", "", ini, fim), db::ConversionError);
}

TEST(NomeZip, TipoEntidadeEMes) {
    EXPECT_EQ(TDmArqs_2022::nomeArquivoZip("MENSAIS", "1", "03"), "ORVIK_MENSAIS_1_03.zip");
    EXPECT_EQ(TDmArqs_2022::nomeArquivoZip(QStringLiteral("BALANÇO"), "1, 2, 5", ""),
              QStringLiteral("ORVIK_BALANÇO_1, 2, 5_.zip"));
    EXPECT_EQ(TDmArqs_2022::nomeArquivoZip("MENSAIS", "../1", "03"), "ORVIK_MENSAIS_.._1_03.zip");
}

// Unit 1 lacks its court code, unit 2 its court type; unit 3 owns only extra-budget
// allocations and is not checked.
TEST_F(Driver, UnidadesGestorasSemCodigoOuTipoSaoRegistradasEAGeracaoSegue) {
    empresa();
    c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO) VALUES (1, 'PREFEITURA', '  ', 2)");
    c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO) VALUES (2, 'CÂMARA', '057L0100001', NULL)");
    c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO) VALUES (3, 'FUNDO', NULL, NULL)");
    c.execute("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')");
    c.execute("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (2, 2, 'N')");
    c.execute("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (3, 3, 'S')");

    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));

    EXPECT_EQ(prog.rotulos, (QStringList{"1 Erro Encontrado.", "2 Erros Encontrados."}));
    db::DataSet& log = *g.GetDataSourceLog();
    ASSERT_EQ(log.recordCount(), 2);
    log.first();
    EXPECT_EQ(log.text("erro"), "I.0001");
    EXPECT_EQ(log.text("descricao"), "Código do TCE-ES Inválido");
    EXPECT_EQ(log.text("tipo"), "I");
    EXPECT_EQ(log.text("Arquivo"), "");
    EXPECT_EQ(log.value("linha").integer(), 0);
    EXPECT_EQ(log.text("problema"), "Código do TCE-ES não informado para a Unidade Gestora 1-PREFEITURA");
    EXPECT_EQ(log.text("solucao"), "Clique no botão Configurações e informe");
    log.next();
    EXPECT_EQ(log.text("erro"), "I.0002");
    EXPECT_EQ(log.text("descricao"), "Tipo do Orgão Inválido");
    EXPECT_EQ(log.text("problema"),
              "Tipo do Orgão (tabela TCE-ES) não informado para a Unidade Gestora 2-CÂMARA");

    EXPECT_EQ(g.GetQuantidadeErros(), 0);
    // The success comes after the packing, never before it.
    EXPECT_EQ(avisos.eventos, (QStringList{QStringLiteral("aguarde: Aguarde...\rCompactando arquivos"), "fim aguarde",
                                           "informar: Arquivos gerados com Sucesso!!!"}));
    EXPECT_EQ(g.nomeZip(), "ORVIK_MENSAIS_1_03.zip");
    EXPECT_EQ(entradasZip(pasta() + "ORVIK_MENSAIS_1_03.zip"),
              (QStringList{"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml", "Licitacao.xml",
                           "LicitacaoItemLote.xml"}));
    // Nothing of March in the company: every file is written without records.
    for (const auto& a : prog.arquivos) EXPECT_EQ(a.estado, EstadoArquivo::NenhumaInformacao);
    EXPECT_EQ(g.GetDataSourceGerando()->recordCount(), 0);
}

TEST_F(Driver, UnidadeSemCodigoESemTipoTemDuasEntradas) {
    empresa();
    c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (7, 'AUTARQUIA')");
    c.execute("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 7, 'N')");
    TDmArqs_2022 g({&c, &prog, &avisos});
    g.Gera_arquivos(QStringLiteral("ORÇAMENTO"), "7", pasta(), "", false);
    db::DataSet& log = *g.GetDataSourceLog();
    ASSERT_EQ(log.recordCount(), 2);
    log.first();
    EXPECT_EQ(log.text("erro"), "I.0001");
    log.next();
    EXPECT_EQ(log.text("erro"), "I.0002");

    // A new run starts with an empty log.
    c.execute("UPDATE TABEMPRESA SET COD_TCE = 'X', TIPO = 3");
    g.Gera_arquivos(QStringLiteral("ORÇAMENTO"), "7", pasta(), "", false);
    EXPECT_EQ(g.GetDataSourceLog()->recordCount(), 0);
}

TEST_F(Driver, AdvertenciaNaoContaComoErro) {
    TDmArqs_2022 g({&c, &prog, &avisos});
    g.Log("W.0001", "Aviso", "A", "Licitacao.xml", "Problema", "Solução", 12);
    EXPECT_EQ(g.escritor().TipoErro(), "ADVERTENCIA");
    EXPECT_EQ(g.GetQuantidadeErros(), 0);
    EXPECT_TRUE(prog.rotulos.isEmpty());
    g.Log("E.0001", "Erro", "E", "Licitacao.xml", "Problema", "Solução", 13);
    EXPECT_EQ(g.escritor().TipoErro(), "ERRO");
    EXPECT_EQ(g.GetQuantidadeErros(), 1);
    EXPECT_EQ(prog.rotulos, QStringList{"1 Erro Encontrado."});
    EXPECT_EQ(g.GetDataSourceLog()->recordCount(), 2);
}

TEST_F(Driver, FevereiroDoExercicioDaEmpresa) {
    empresa("2024");
    TDmArqs_2022 g({&c, &prog, &avisos});
    g.Gera_arquivos("MENSAIS", "1", pasta(), "02 - FEVEREIRO", false);
    EXPECT_EQ(g.exercicio(), "2024");
    EXPECT_EQ(g.sdtIni(), "01.02.2024");
    EXPECT_EQ(g.sdtFim(), "29.02.2024");
}

// Budget and balance runs write no file by design: they succeed and pack an empty archive.
TEST_F(Driver, OrcamentoEBalancoCompactamUmArquivoVazio) {
    empresa();
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_TRUE(g.Gera_arquivos(QStringLiteral("ORÇAMENTO"), "1", pasta(), "", true));
    EXPECT_TRUE(g.Gera_arquivos(QStringLiteral("BALANÇO"), "1, 2, 5", pasta(), "13 - ENCERRAMENTO", true));
    EXPECT_EQ(avisos.informacoes, QStringList(2, "Arquivos gerados com Sucesso!!!"));
    EXPECT_TRUE(prog.arquivos.empty());
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("ORVIK_BALANÇO_1, 2, 5_13 - ENCERRAMENTO.zip"),
                                       QStringLiteral("ORVIK_ORÇAMENTO_1_.zip")}));
    for (const QString& a : arquivos()) EXPECT_TRUE(entradasZip(pasta() + a).isEmpty()) << a.toStdString();
}

// The files this version writes, in run order, packed; the others are named, and the run
// does not claim a finished remittance.
TEST_F(Driver, ContratacaoGravaOsSeisArquivosEAvisaDosQueFaltam) {
    empresa();
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_TRUE(g.Gera_arquivos(QStringLiteral("CONTRATAÇÃO"), "12", pasta(), QStringLiteral("03 - MARÇO"), true));
    EXPECT_EQ(g.sdtFim(), "31.03.2022");
    const QStringList seis{"EditalLicitacao.xml",
                           "Licitacao.xml",
                           "InstrumentoContratual.xml",
                           "Execucao.xml",
                           "ContratacaoDireta.xml",
                           "AtaRegistroPrecos.xml",
                           "ConcessaoAdesaoAtaRegistroPrecos.xml",
                           "AdesaoAtaRegistroPrecos.xml",
                           "CredenciamentoChamamentoPublico.xml",
                           "Sancao.xml",
                           "SituacaoContratacao.xml",
                           "Ocorrencias.xml",
                           "BemVinculador.xml"};
    QStringList gravados;
    for (const auto& a : prog.arquivos) gravados << a.nome;
    EXPECT_EQ(gravados, seis);
    EXPECT_EQ(entradasZip(pasta() + QStringLiteral("ORVIK_CONTRATAÇÃO_12_03.zip")), seis);
    EXPECT_EQ(avisos.informacoes, QStringList{"Arquivos gerados com Sucesso!!!"});
    EXPECT_TRUE(avisos.avisos.isEmpty());
}

// A date column kept as text in one form, read through its index ranges, that another user
// writes in another form while the run goes: the run ends with the error naming the column and
// no archive, so that no row of the month is left out unnoticed.
TEST_F(Driver, DataDeTextoEscritaDeOutraFormaDuranteAGeracaoNaoCompacta) {
    empresa();
    c.execute("ALTER TABLE CADLIC ALTER COLUMN DATAE TYPE VARCHAR(30)");
    c.execute("INSERT INTO CADLIC (NUMLIC, DATAE) VALUES (900, '10/01/2022')");
    TDmArqs_2022 g({&c, &prog, &avisos});
    db::Connection outra(db.params());
    outra.connect();
    bool mudou = false;
    prog.aoProcessar = [&] {
        // After the first file, whose statements read the column's form.
        if (!mudou && prog.arquivos.size() > 2) {
            outra.execute("UPDATE CADLIC SET DATAE = ' 15/03/2022' WHERE NUMLIC = 900");
            mudou = true;
        }
    };
    try {
        g.Gera_arquivos(QStringLiteral("CONTRATAÇÃO"), "12", pasta(), QStringLiteral("03 - MARÇO"), true);
        FAIL() << "a run whose text dates changed form must not end as a success";
    } catch (const db::DatasAlteradasNaGeracao& e) {
        EXPECT_NE(std::string(e.what()).find("DATAE"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(mudou);
    EXPECT_FALSE(QFileInfo::exists(pasta() + QStringLiteral("ORVIK_CONTRATAÇÃO_12_03.zip")));
    EXPECT_TRUE(avisos.informacoes.isEmpty());

    // The next run reads the new form and goes to its end.
    prog.aoProcessar = nullptr;
    EXPECT_TRUE(g.Gera_arquivos(QStringLiteral("CONTRATAÇÃO"), "12", pasta(), QStringLiteral("03 - MARÇO"), true));
    EXPECT_TRUE(QFileInfo::exists(pasta() + QStringLiteral("ORVIK_CONTRATAÇÃO_12_03.zip")));
}

TEST_F(Driver, TipoDeGeracaoDesconhecidoEhErro) {
    empresa();
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_THROW(g.Gera_arquivos(QStringLiteral("MENSAL"), "1", pasta(), QStringLiteral("03 - MARÇO"), true),
                 std::invalid_argument);
    EXPECT_TRUE(avisos.eventos.isEmpty());
    EXPECT_TRUE(arquivos().isEmpty());
}

TEST_F(Driver, MesInvalidoEncerraAGeracaoComErro) {
    empresa();
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_THROW(g.Gera_arquivos("MENSAIS", "1", pasta(), "", true), db::ConversionError);
    EXPECT_TRUE(avisos.mensagens().isEmpty());
    EXPECT_TRUE(arquivos().isEmpty());
}

TEST_F(Driver, ExercicioDaEmpresaQueNaoEhAnoEncerraAGeracaoDizendoOnde) {
    empresa("ABCD");
    TDmArqs_2022 g({&c, &prog, &avisos});
    try {
        g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true);
        FAIL() << "a run with the year 'ABCD' must end with an error";
    } catch (const db::ConversionError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O exercício da empresa gravado na tabela CADCLI, coluna MEXER, não é um ano: \"ABCD\"."));
    }
    EXPECT_TRUE(arquivos().isEmpty());
}

// The file begun when the cancel arrives is dropped; earlier files stay; no archive, and the end
// of the packing run says so (no archive of the name was in the folder).
TEST_F(Driver, CancelarEntreArquivos) {
    empresa();
    TDmArqs_2022 g({&c, &prog, &avisos});
    prog.aoProcessar = [&] {
        if (prog.eventos == 3) g.Cancelar();
    };
    EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));
    EXPECT_EQ(avisos.mensagens(), QStringList{QStringLiteral("A geração foi cancelada e nenhum arquivo foi compactado.")});
    EXPECT_TRUE(avisos.informacoes.isEmpty());
    EXPECT_EQ(arquivos(), (QStringList{"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml"}));
    ASSERT_EQ(prog.arquivos.size(), 3u);
    EXPECT_TRUE(prog.arquivos[1].concluido);
    EXPECT_EQ(prog.arquivos[2].nome, "Licitacao.xml");
    EXPECT_FALSE(prog.arquivos[2].concluido);
    EXPECT_EQ(prog.arquivos[2].estado, EstadoArquivo::SendoPreenchido);

    // The next run of the same generator starts without the flag.
    prog.aoProcessar = nullptr;
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), false));
    EXPECT_EQ(arquivos().size(), 4);
}

// A cancel that comes before the run reaches its files (the click just after "OK", while the
// run starts or holds the folder) cancels it: nothing is written, made or left in the folder;
// the packing run's end says that no archive was made; the next run goes on.
TEST_F(Driver, CancelarAntesDosArquivos) {
    empresa();
    gravar(pasta() + "Licitacao.xml", "anterior");
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_TRUE(g.Cancelar());
    EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));
    EXPECT_EQ(avisos.mensagens(), QStringList{QStringLiteral("A geração foi cancelada e nenhum arquivo foi compactado.")});
    EXPECT_TRUE(prog.arquivos.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Licitacao.xml"});
    EXPECT_EQ(ler(pasta() + "Licitacao.xml"), "anterior");
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));
}

// A cancel that comes while the archive is made, before it takes its name, cancels the run:
// no success message, the earlier archive stays, no temporary is left. The files put in
// place before stay, and the run's end says that the archive in the folder is not theirs.
TEST_F(Driver, CancelarAoCompactarMantemOArquivoAnterior) {
    empresa();
    const QString zip = pasta() + "ORVIK_MENSAIS_1_03.zip";
    {
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    TDmArqs_2022 g({&c, &prog, &avisos});
    bool aceito = false;
    avisos.aoAguardar = [&] { aceito = g.Cancelar(); };
    EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));
    EXPECT_TRUE(aceito);
    EXPECT_TRUE(avisos.informacoes.isEmpty());
    const QString fim = QStringLiteral("A geração foi cancelada e nenhum arquivo foi compactado. O arquivo compactado "
                                       "\"ORVIK_MENSAIS_1_03.zip\" que está na pasta é de uma geração anterior e não "
                                       "tem os arquivos desta.");
    EXPECT_EQ(avisos.avisos, QStringList{fim});
    // Said once the wait panel is gone.
    EXPECT_EQ(avisos.eventos.mid(avisos.eventos.size() - 2), (QStringList{"fim aguarde", "avisar: " + fim}));
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "anterior");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml", "Licitacao.xml",
                           "LicitacaoItemLote.xml", "ORVIK_MENSAIS_1_03.zip"}));
}

// Once the run's last result is in place (the archive, or the last file of a run that does
// not pack), the run is over: a cancel then is refused and changes nothing.
TEST_F(Driver, CancelarDepoisDoResultadoNoLugarNaoMudaNada) {
    empresa();
    for (const bool zipar : {true, false}) {
        avisos.informacoes.clear();
        TDmArqs_2022 g({&c, &prog, &avisos});
        bool aceito = true;
        avisos.aoInformar = [&] { aceito = g.Cancelar(); };
        EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), zipar)) << zipar;
        EXPECT_FALSE(aceito) << zipar;
        EXPECT_EQ(avisos.informacoes, QStringList{"Arquivos gerados com Sucesso!!!"}) << zipar;
        EXPECT_EQ(entradasZip(pasta() + "ORVIK_MENSAIS_1_03.zip").size(), 4) << zipar;
        // Nor is it kept for a later run.
        EXPECT_FALSE(g.Cancelar());
        avisos.aoInformar = nullptr;
        EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), false)) << zipar;
    }
}

// The packing failure names the archive, and no success message comes before it.
TEST_F(Driver, FalhaAoCompactarEhInformada) {
    empresa();
    ASSERT_TRUE(QDir(dir.path()).mkdir("ORVIK_MENSAIS_1_03.zip"));
    TDmArqs_2022 g({&c, &prog, &avisos});
    try {
        g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true);
        ADD_FAILURE() << "sem erro";
    } catch (const ErroCompactacao& e) {
        EXPECT_NE(std::string(e.what()).find("ORVIK_MENSAIS_1_03.zip"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(avisos.informacoes.isEmpty());
    EXPECT_EQ(avisos.eventos.last(), "fim aguarde");
}

// Another workstation's run holds the folder (a second process): a run into it is refused
// before it writes anything, naming that workstation, and the other run keeps its hold. Once
// that run ends the folder is free; a run killed on this workstation frees it with its process.
TEST_F(Driver, PastaEmUsoPorOutraEstacaoRecusaAGeracao) {
    empresa();
    gravar(pasta() + "Licitacao.xml", "da outra estação");
    {
        ProcessoFilho outra(ProcessoFilho::Acao::SegurarPasta, pasta(), {{"ESTACAO-02", "0000000000e2"}});
        ASSERT_TRUE(outra.pronto());
        const QStringList antes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        TDmArqs_2022 g({&c, &prog, &avisos});
        EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));
        EXPECT_EQ(avisos.avisos,
                  QStringList{QStringLiteral("A pasta \"%1\" está sendo usada por uma geração de arquivos na estação "
                                             "\"ESTACAO-02\".\r\rAguarde o fim dessa geração ou escolha outra pasta. "
                                             "Nenhum arquivo foi gravado.\r\rSe nenhuma geração estiver em andamento "
                                             "nessa estação, tente de novo daqui a dois minutos; se a pasta continuar "
                                             "em uso, remova o arquivo \"%2\".")
                                  .arg(QDir::toNativeSeparators(pasta()), dir.path() + "/.ORVIK_geracao.trava")});
        EXPECT_TRUE(avisos.informacoes.isEmpty());
        EXPECT_TRUE(prog.arquivos.empty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), antes);
        EXPECT_EQ(ler(pasta() + "Licitacao.xml"), "da outra estação");
        Funcoes::TravaPasta aindaSegura(pasta());
        EXPECT_EQ(aindaSegura.adquirir(), Funcoes::TravaPasta::Resultado::Ocupada);
        EXPECT_EQ(aindaSegura.ocupante(), "ESTACAO-02");
    }
    {
        ProcessoFilho morta(ProcessoFilho::Acao::SegurarPasta, pasta());
        ASSERT_TRUE(morta.pronto());
        morta.matar();
    }
    avisos = AvisosTeste{};
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));
    EXPECT_EQ(avisos.informacoes, QStringList{"Arquivos gerados com Sucesso!!!"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".trava"), QStringList{});
    EXPECT_EQ(arquivos().size(), 5);
}

// Every run that writes the folder holds it first: budget and balance runs, which write only
// their archive, are refused in a held folder too, and nothing is made or probed there.
TEST_F(Driver, OrcamentoEBalancoRespeitamAPastaEmUso) {
    empresa();
    ProcessoFilho outra(ProcessoFilho::Acao::SegurarPasta, pasta(), {{"ESTACAO-02", "0000000000e2"}});
    ASSERT_TRUE(outra.pronto());
    const QStringList antes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_FALSE(g.Gera_arquivos(QStringLiteral("ORÇAMENTO"), "1", pasta(), "", true));
    EXPECT_FALSE(g.Gera_arquivos(QStringLiteral("BALANÇO"), "1", pasta(), "13 - ENCERRAMENTO", true));
    EXPECT_TRUE(avisos.informacoes.isEmpty());
    ASSERT_EQ(avisos.avisos.size(), 2);
    for (const QString& a : avisos.avisos) EXPECT_TRUE(a.contains("\"ESTACAO-02\"")) << a.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), antes);
}

// A name the program cannot use as its hold (here a folder) refuses the run before anything is
// written, naming the file and what to do.
TEST_F(Driver, NomeDaTravaQueNaoServeRecusaAGeracao) {
    empresa();
    ASSERT_TRUE(QDir(dir.path()).mkdir(".ORVIK_geracao.trava"));
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true));
    EXPECT_EQ(avisos.avisos,
              QStringList{QStringLiteral("A pasta \"%1\" não pode ser reservada para a geração: \"%2\" é uma pasta, e "
                                         "esse nome é o que o programa usa para reservar a pasta.\r\rRemova-o ou "
                                         "escolha outra pasta. Nenhum arquivo foi gravado.")
                              .arg(QDir::toNativeSeparators(pasta()), dir.path() + "/.ORVIK_geracao.trava")});
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_TRUE(prog.arquivos.empty());
}

namespace {

// Runs `aoConcluir` once, as the first file after it was set is put in place.
struct ProgressoAoConcluir : ProgressoRotulo {
    std::function<void()> aoConcluir;
    void concluirArquivo(int linha, const QString& l, const QString& d, const QString& t, const QString& s,
                         EstadoArquivo estado) override {
        ProgressoRotulo::concluirArquivo(linha, l, d, t, s, estado);
        if (aoConcluir) std::exchange(aoConcluir, nullptr)();
    }
};

}  // namespace

// The folder renamed, replaced by another of the same name, or reached through a link pointed
// elsewhere, while the run writes: the run writes into and cleans up the folder it opened, and
// stops saying why. Nothing of the run but the files already in place is left in the folder it
// opened, and nothing at all goes into the other one.
TEST_F(Driver, PastaRenomeadaOuSubstituidaDuranteAGeracao) {
    namespace fs = std::filesystem;
    empresa();
    enum class Caso { Renomeada, Substituida, LinkParaOutra };
    for (const Caso caso : {Caso::Renomeada, Caso::Substituida, Caso::LinkParaOutra}) {
        SCOPED_TRACE(static_cast<int>(caso));
        QTemporaryDir base;
        const QString aberta = base.path() + "/aberta", outra = base.path() + "/outra";
        const QString saida = caso == Caso::LinkParaOutra ? base.path() + "/link" : base.path() + "/saida";
        ASSERT_TRUE(QDir().mkpath(caso == Caso::LinkParaOutra ? aberta : saida));
        if (caso == Caso::LinkParaOutra) {
            ASSERT_TRUE(QDir().mkpath(outra));
            fs::create_directory_symlink(aberta.toStdString(), saida.toStdString());
        }
        ProgressoAoConcluir mexe;
        mexe.aoConcluir = [&] {
            if (caso == Caso::LinkParaOutra) {
                fs::remove(saida.toStdString());
                fs::create_directory_symlink(outra.toStdString(), saida.toStdString());
                return;
            }
            ASSERT_TRUE(QDir().rename(saida, aberta));
            if (caso == Caso::Substituida) {
                ASSERT_TRUE(QDir().mkpath(outra));
                ASSERT_TRUE(QDir().rename(outra, saida));
            }
        };
        TDmArqs_2022 g({&c, &mexe, &avisos});
        try {
            g.Gera_arquivos("MENSAIS", "1", saida + "/", QStringLiteral("03 - MARÇO"), true);
            ADD_FAILURE() << "sem erro";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
                QStringLiteral("A pasta \"%1\" foi renomeada, removida ou substituída por outra durante a geração")
                    .arg(saida)))
                << e.what();
        }
        EXPECT_EQ(QDir(aberta).entryList(QDir::Files | QDir::Hidden), QStringList{mexe.arquivos.at(0).nome});
        EXPECT_TRUE(QDir(saida).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(avisos.informacoes.isEmpty());
    }
}

// The folder renamed while the archive is made, every file in place: the run stops saying that
// the archive was not made (not that files are missing), with the remedy, and no archive is made
// in either folder.
TEST_F(Driver, PastaRenomeadaAoCompactar) {
    empresa();
    const QString saida = dir.path() + "/saida", aberta = dir.path() + "/aberta";
    ASSERT_TRUE(QDir().mkpath(saida));
    avisos.aoAguardar = [&] { ASSERT_TRUE(QDir().rename(saida, aberta)); };
    TDmArqs_2022 g({&c, &prog, &avisos});
    try {
        g.Gera_arquivos("MENSAIS", "1", saida + "/", QStringLiteral("03 - MARÇO"), true);
        ADD_FAILURE() << "sem erro";
    } catch (const ErroArquivo& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("A pasta \"%1\" foi renomeada, removida ou substituída por outra durante a geração: "
                                 "o arquivo compactado \"ORVIK_MENSAIS_1_03.zip\" não foi gravado. Escolha a pasta "
                                 "novamente e gere os arquivos de novo.")
                      .arg(saida));
    }
    EXPECT_EQ(QDir(aberta).entryList(QDir::Files | QDir::Hidden).filter(".zip"), QStringList{});
    EXPECT_EQ(QDir(aberta).entryList(QDir::Files | QDir::Hidden).size(), 4);
    EXPECT_TRUE(avisos.informacoes.isEmpty());
}

// An archive name that is a link to a read-only file: the archive takes the link's place as
// a new file, which the next run replaces again.
TEST_F(Driver, LinkNoNomeDoArquivoZipNaoImpoeAsPermissoesDoAlvo) {
    empresa();
    QTemporaryDir fora;
    const QString alvo = fora.path() + "/anterior.zip";
    gravar(alvo, "arquivo de outro sistema");
    ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString zip = pasta() + "ORVIK_MENSAIS_1_03.zip";
    ASSERT_TRUE(QFile::link(alvo, zip));
    for (int vez = 0; vez < 2; ++vez) {
        TDmArqs_2022 g({&c, &prog, &avisos});
        EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true)) << vez;
        EXPECT_TRUE(QFileInfo(zip).permissions() & QFileDevice::WriteOwner) << vez;
        EXPECT_EQ(entradasZip(zip).size(), 4) << vez;
    }
    EXPECT_EQ(ler(alvo), "arquivo de outro sistema");
}

// On a share without locks the hold's record is what holds the folder: a rewrite of it that
// fails (here every write past a file's first byte is refused) stops the run at its next file,
// saying why. The files put in place before stay, nothing more is written, and the hold goes.
TEST_F(Driver, RegistroDaTravaQueNaoSeRegravaParaAGeracao) {
    empresa();
    Funcoes::travas::definirCompartilhamento(Funcoes::travas::Compartilhamento::SemTravas);
    struct Restaurar {
        ~Restaurar() { Funcoes::travas::definirCompartilhamento(Funcoes::travas::Compartilhamento::Normal); }
    } restaurar;
    struct Progresso : ProgressoRotulo {
        std::function<void()> aoConcluir;
        void concluirArquivo(int linha, const QString& l, const QString& d, const QString& t, const QString& s,
                             EstadoArquivo estado) override {
            ProgressoRotulo::concluirArquivo(linha, l, d, t, s, estado);
            if (aoConcluir) std::exchange(aoConcluir, nullptr)();
        }
    } progresso;
    std::optional<LimiteDeArquivo> limite;
    progresso.aoConcluir = [&] { limite.emplace(1); };
    TDmArqs_2022 g({&c, &progresso, &avisos});
    try {
        g.Gera_arquivos("MENSAIS", "1", pasta(), QStringLiteral("03 - MARÇO"), true);
        ADD_FAILURE() << "a geração seguiu sem regravar a reserva da pasta";
    } catch (const ErroArquivo& e) {
        limite.reset();
        const QString msg = QString::fromUtf8(e.what());
        EXPECT_EQ(msg.section("\r\rDetalhe: ", 0, 0),
                  QStringLiteral("A geração foi interrompida: o arquivo \"%1.ORVIK_geracao.trava\", que reserva a pasta "
                                 "\"%1\" para esta geração, não pôde ser atualizado: falha de gravação no disco. Sem "
                                 "ele em dia, outra estação tomaria a pasta por abandonada e gravaria nela junto com "
                                 "esta geração. Os arquivos já gravados ficaram na pasta; os que faltavam não foram "
                                 "gravados e nenhum arquivo foi compactado.\r\rResolva a causa e gere os arquivos de "
                                 "novo.")
                      .arg(pasta()));
        EXPECT_EQ(msg.section("\r\rDetalhe: ", 1), "File too large");
    }
    limite.reset();
    ASSERT_GE(progresso.arquivos.size(), 2u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{progresso.arquivos[0].nome});
    EXPECT_TRUE(avisos.mensagens().isEmpty());
}

// A record that cannot be kept stops the run as a rewrite that fails does, with its message:
// one removed during the run in a folder that no longer takes a new file (it cannot be put
// back), or a look at it that fails (a share that lost its server). Nothing after the first
// file is written, and no success is told. A record gone with its folder leaves the folder's
// own message.
TEST_F(Driver, RegistroDaTravaQueNaoSeMantemParaAGeracao) {
    namespace fs = std::filesystem;
    empresa();
    // NaoVoltaAoCompactar: every file is in place; only the archive is missing.
    enum class Falha { NaoVolta, ConsultaFalha, PastaRemovida, NaoVoltaAoCompactar };
    for (const Falha falha : {Falha::NaoVolta, Falha::ConsultaFalha, Falha::PastaRemovida, Falha::NaoVoltaAoCompactar}) {
        SCOPED_TRACE(static_cast<int>(falha));
        const QString saida = dir.path() + QStringLiteral("/caso%1/").arg(static_cast<int>(falha));
        ASSERT_TRUE(QDir().mkpath(saida));
        ProgressoAoConcluir progresso;
        TDmArqs_2022 g({&c, &progresso, &avisos});
        std::optional<SemGravacao> protegida;
        bool filtrada = false;
        int erro = ESTALE;
        const auto naoVolta = [&] {
            ASSERT_TRUE(QFile::remove(saida + Funcoes::TravaPasta::nomeArquivo()));
            protegida.emplace(saida);
            erro = ::geteuid() == 0 ? EPERM : EACCES;
        };
        progresso.aoConcluir = [&] {
            switch (falha) {
            case Falha::NaoVolta: naoVolta(); break;
            case Falha::ConsultaFalha: filtrada = consultasQueFalham(g.escritor().pasta->fd(), ESTALE); break;
            case Falha::PastaRemovida: fs::remove_all(saida.toStdString()); break;
            case Falha::NaoVoltaAoCompactar: break;
            }
        };
        avisos.aoAguardar = falha == Falha::NaoVoltaAoCompactar ? std::function<void()>(naoVolta) : nullptr;
        QString msg;
        // The look that fails is the run's thread's own.
        std::thread([&] {
            try {
                g.Gera_arquivos("MENSAIS", "1", saida, QStringLiteral("03 - MARÇO"), true);
            } catch (const ErroArquivo& e) {
                msg = QString::fromUtf8(e.what());
            }
        }).join();
        if (falha == Falha::NaoVolta || falha == Falha::NaoVoltaAoCompactar) {
            ASSERT_TRUE(protegida) << "nenhum arquivo chegou ao fim";
            if (!protegida->ok()) GTEST_SKIP() << protegida->motivo().toStdString();
        }
        if (falha == Falha::ConsultaFalha && !filtrada) GTEST_SKIP() << "o sistema não aceita o filtro de chamadas";
        const QString arquivo = saida + Funcoes::TravaPasta::nomeArquivo();
        if (falha == Falha::PastaRemovida) {
            EXPECT_TRUE(msg.startsWith(
                QStringLiteral("A pasta \"%1\" foi renomeada, removida ou substituída por outra durante a geração")
                    .arg(QDir::cleanPath(saida))))
                << msg.toStdString();
        } else if (falha == Falha::NaoVoltaAoCompactar) {
            EXPECT_EQ(msg, Funcoes::comDetalhe(
                               QStringLiteral("A geração foi interrompida: o arquivo \"%1\", que reserva a pasta "
                                              "\"%2\" para esta geração, não pôde ser atualizado: %3. Sem ele em "
                                              "dia, outra estação tomaria a pasta por abandonada e gravaria nela junto "
                                              "com esta geração. Todos os arquivos ficaram na pasta; o arquivo "
                                              "compactado \"ORVIK_MENSAIS_1_03.zip\" não foi gravado.\r\rResolva "
                                              "a causa e gere os arquivos de novo.")
                                   .arg(arquivo, saida, Funcoes::causaFalhaGravacao(arquivo, erro, false)),
                               QString::fromLocal8Bit(std::strerror(erro))));
            protegida.reset();
            QStringList todos;
            for (const auto& a : progresso.arquivos) todos << a.nome;
            todos.sort();
            EXPECT_EQ(QDir(saida).entryList(QDir::Files, QDir::Name), todos);
        } else {
            EXPECT_EQ(msg, Funcoes::comDetalhe(
                               QStringLiteral("A geração foi interrompida: o arquivo \"%1\", que reserva a pasta "
                                              "\"%2\" para esta geração, não pôde ser atualizado: %3. Sem ele em "
                                              "dia, outra estação tomaria a pasta por abandonada e gravaria nela junto "
                                              "com esta geração. Os arquivos já gravados ficaram na pasta; os que "
                                              "faltavam não foram gravados e nenhum arquivo foi compactado.\r\rResolva "
                                              "a causa e gere os arquivos de novo.")
                                   .arg(arquivo, saida, Funcoes::causaFalhaGravacao(arquivo, erro, false)),
                               QString::fromLocal8Bit(std::strerror(erro))));
            protegida.reset();
            ASSERT_GE(progresso.arquivos.size(), 2u);
            EXPECT_EQ(QDir(saida).entryList(QDir::Files), QStringList{progresso.arquivos[0].nome});
        }
        EXPECT_TRUE(avisos.mensagens().isEmpty());
    }
}

namespace {

// The process acts as another user (its effective user and group) while this lives: the
// superuser's test, which keeps its database open, standing for a user of the share.
class ComoOutroUsuario {
public:
    explicit ComoOutroUsuario(unsigned id) {
        ok_ = ::setegid(id) == 0 && ::seteuid(id) == 0;
    }
    ~ComoOutroUsuario() {
        (void)!::seteuid(0);
        (void)!::setegid(0);
    }
    ComoOutroUsuario(const ComoOutroUsuario&) = delete;
    ComoOutroUsuario& operator=(const ComoOutroUsuario&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace

// In a folder where only a file's owner may remove it (the sticky bit, as /tmp has it), the
// hold another user's run left cannot be removed by this user: the run is refused, naming the
// file and its owner and what to do, and the file stays.
TEST_F(Driver, TravaAbandonadaDeOutroUsuarioNaPastaComStickyBit) {
    if (::geteuid() != 0) GTEST_SKIP() << "só o superusuário faz o papel de dois usuários";
    empresa();
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString compartilhada = dir.path() + "/compartilhada/";
    ASSERT_TRUE(QDir().mkpath(compartilhada));
    ::chmod(QFile::encodeName(compartilhada).constData(), 01777);
    const QString trava = compartilhada + ".ORVIK_geracao.trava";
    // A run of this machine that is gone, started by the user 65534.
    const Funcoes::Maquina& aqui = Funcoes::maquinaLocal();
    const QByteArray registro =
        "ORVIK trava\n" + aqui.estacao.toUtf8() + "\n" + aqui.id.toUtf8() + "\n999999999\nabc123\n3\n";
    gravar(trava, registro);
    ASSERT_EQ(::chown(QFile::encodeName(trava).constData(), 65534, 65534), 0);
    TDmArqs_2022 g({&c, &prog, &avisos});
    {
        ComoOutroUsuario outro(65533);
        ASSERT_TRUE(outro.ok());
        EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", compartilhada, QStringLiteral("03 - MARÇO"), true));
    }
    const passwd* dono = ::getpwuid(65534);
    ASSERT_NE(dono, nullptr);
    EXPECT_EQ(avisos.avisos,
              QStringList{QStringLiteral("A pasta \"%1\" não pode ser reservada para a geração: o arquivo \"%2\", "
                                         "deixado por uma geração que não está mais em andamento, pertence a outro "
                                         "usuário (%3), e esta pasta só deixa o dono de um arquivo removê-lo.\r\rPeça "
                                         "a esse usuário ou ao administrador que remova o arquivo, ou escolha outra "
                                         "pasta. Nenhum arquivo foi gravado.")
                              .arg(compartilhada, trava, QString::fromLocal8Bit(dono->pw_name))});
    EXPECT_TRUE(prog.arquivos.empty());
    EXPECT_EQ(ler(trava), registro);
    EXPECT_EQ(QDir(compartilhada).entryList(QDir::Files | QDir::Hidden), QStringList{".ORVIK_geracao.trava"});
}

TEST(AguardeVista, JanelaSemBordaComLegenda) {
    TfrmAguardeVista w;
    EXPECT_EQ(w.size(), QSize(386, 93));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NEAR(w.windowOpacity(), 220.0 / 255.0, 0.01);
    EXPECT_EQ(w.caption(), QStringLiteral("Aguarde... \rCalculando Relatório"));
    w.setCaption(QStringLiteral("Aguarde...\rCompactando arquivos"));
    EXPECT_EQ(w.lblCaption->text(), "Aguarde...\nCompactando arquivos");
    EXPECT_TRUE(w.lblCaption->wordWrap());
    EXPECT_EQ(w.lblCaption->font().pixelSize(), 16);
    EXPECT_TRUE(w.lblCaption->font().bold());
    EXPECT_TRUE(w.Lmens1->text().isEmpty());
    w.mostrar();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.PROGRESS->isVisible());
    EXPECT_FALSE(w.Img->pixmap().isNull());
}

}  // namespace

// On a share that keeps each workstation's lock to itself, a run stopped for minutes (a laptop
// asleep) is taken for abandoned by another workstation, which takes the folder. The first run,
// going on, writes nothing more beside the other: the file it was writing does not take its
// name, no later file is begun, no archive is made; it says why, and the other's hold stays.
TEST(PastaTomada, GeracaoCujaPastaOutraEstacaoTomouPara) {
    testdb::TempDatabase db{testdb::Kind::Company};
    db::Connection c{db.params()};
    c.connect();
    c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, CID, CEP) VALUES ('1', '2022', 'ES', 'Castelo', '29360-000')");
    // Records enough in "InscricaoGenerica.xml" for the run to show its progress inside the file.
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 600) DO BEGIN "
              "INSERT INTO DESFOR (CODIF, CODTIP, NOME) VALUES (:I, '04', 'ASSOCIAÇÃO DE MORADORES ' || :I); "
              "INSERT INTO EXTRA (EXTRA, EMPRESA, CODIF) VALUES (:I, 1, :I); I = I + 1; END END");
    const struct {
        const char* caso;
        bool zipar;
        bool noMeioDoArquivo;  // or once the first file is in place
    } casos[] = {{"entre arquivos", true, false}, {"no meio de um arquivo", false, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        QTemporaryDir dir;
        const QString pasta = dir.path() + "/";
        struct Progresso : ProgressoTeste {
            std::function<void()> aoConcluir;
            void concluirArquivo(int linha, const QString& l, const QString& d, const QString& t, const QString& s,
                                 EstadoArquivo estado) override {
                ProgressoTeste::concluirArquivo(linha, l, d, t, s, estado);
                if (aoConcluir) aoConcluir();
            }
        } prog;
        AvisosTeste avisos;
        Funcoes::TravaPasta outra(pasta, {"ESTACAO-02", "0000000000e2"});
        QString tomadaEm;
        auto tomar = [&] {
            if (!tomadaEm.isEmpty()) return;
            tomadaEm = prog.arquivos.back().nome;
            // The other workstation does not see this one's lock.
            Funcoes::travas::definirCompartilhamento(Funcoes::travas::Compartilhamento::SoDaEstacao);
            struct Restaurar {
                ~Restaurar() { Funcoes::travas::definirCompartilhamento(Funcoes::travas::Compartilhamento::Normal); }
            } restaurar;
            ASSERT_EQ(outra.adquirir(), Funcoes::TravaPasta::Resultado::Ocupada);
            Funcoes::TravaPasta::avancarRelogio(std::chrono::minutes(3));
            ASSERT_EQ(outra.adquirir(), Funcoes::TravaPasta::Resultado::Obtida);
        };
        if (k.noMeioDoArquivo) {
            // Inside a file the record label says how many records are written.
            prog.aoProcessar = [&] {
                if (prog.registroAtual.startsWith("Registros Gravados")) tomar();
            };
        } else {
            prog.aoConcluir = tomar;
        }
        TDmArqs_2022 g({&c, &prog, &avisos});
        g.escritor().setIntervaloProgresso(std::chrono::milliseconds(0));
        try {
            g.Gera_arquivos("MENSAIS", "1", pasta, QStringLiteral("03 - MARÇO"), k.zipar);
            ADD_FAILURE() << "a geração seguiu numa pasta tomada por outra";
        } catch (const ErroArquivo& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("A pasta \"%1\" passou a ser usada por outra geração de arquivos durante esta")
                    .arg(pasta)))
                << e.what();
        }
        ASSERT_FALSE(tomadaEm.isEmpty());
        // The files put in place before the folder was taken, and, taken between files, the
        // one just put in place.
        QStringList esperados;
        for (const auto& a : prog.arquivos) {
            if (a.nome == tomadaEm && k.noMeioDoArquivo) break;
            esperados << a.nome;
            if (a.nome == tomadaEm) break;
        }
        esperados.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), esperados);
        EXPECT_TRUE(avisos.informacoes.isEmpty());
        EXPECT_TRUE(ler(outra.caminho()).startsWith("ORVIK trava\nESTACAO-02\n"));
    }
}

// A disk that fills once the run holds its folder: the files of the earlier run stay whole
// under their names, the cause is said in Portuguese, nothing is packed and no success is
// announced. (A disk already full refuses the run as the hold's record cannot be written.)
TEST(DiscoCheio, ArquivosAnterioresFicamESemSucesso) {
    testdb::DiscoCheio disco(512);
    if (!disco.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos pequeno";
    testdb::TempDatabase db{testdb::Kind::CompanyDemo};
    db::Connection c{db.params()};
    c.connect();
    const QString pasta = QString::fromStdString(disco.pasta()) + "/";
    ProgressoTeste prog;
    AvisosTeste avisos;
    {
        TDmArqs_2022 g({&c, &prog, &avisos});
        ASSERT_TRUE(g.Gera_arquivos("MENSAIS", "1", pasta, QStringLiteral("03 - MARÇO"), false));
    }
    std::map<QString, QByteArray> anteriores;
    for (const QString& n : QDir(pasta).entryList(QDir::Files)) {
        QFile f(pasta + n);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        anteriores[n] = f.readAll();
    }
    ASSERT_EQ(anteriores.size(), 4u);
    bool cheio = false;
    prog.aoProcessar = [&] {
        if (!std::exchange(cheio, true)) disco.encher(2048);
    };
    avisos.informacoes.clear();
    TDmArqs_2022 g({&c, &prog, &avisos});
    try {
        g.Gera_arquivos("MENSAIS", "1", pasta, QStringLiteral("03 - MARÇO"), true);
        ADD_FAILURE() << "a geração num disco cheio não falhou";
    } catch (const ErroArquivo& e) {
        // The cause in Portuguese; the system's own text only under "Detalhe".
        const QString msg = QString::fromUtf8(e.what());
        EXPECT_TRUE(msg.section("\r\rDetalhe: ", 0, 0).endsWith(": não há espaço livre no disco.")) << e.what();
        EXPECT_EQ(msg.section("\r\rDetalhe: ", 1), "No space left on device") << e.what();
    }
    EXPECT_TRUE(avisos.informacoes.isEmpty());
    disco.esvaziar();
    QStringList restantes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    restantes.removeAll(".enchimento");
    EXPECT_EQ(restantes.size(), 4) << restantes.join(", ").toStdString();
    for (const auto& [nome, conteudo] : anteriores) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        EXPECT_EQ(f.readAll(), conteudo) << nome.toStdString();
    }
}
