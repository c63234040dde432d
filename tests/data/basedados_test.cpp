#include "data/basedados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

#include "ambiente_dm.h"
#include "entradafilho.h"
#include "instalacao_teste.h"
#include "semgravacao.h"
#include "data/appexception.h"
#include "data/caminhos.h"
#include "data/empresaprincipal.h"
#include "components/funcoes.h"
#include "components/messagebox.h"
#include "db/query.h"
#include "pcasp/pcasp.h"

using data::TDM;

namespace {

const QString kPcaspAusente =
    QStringLiteral("Base de Dados do PCASP (TCE_PCASP.FDB) não encontrada na pasta TABDEF!!! O Sistema será finalizado.");

struct LimpaEncerramento {
    ~LimpaEncerramento() { data::limpaEncerramento(); }
};

// A database that is there and cannot be opened, as users meet it: another file at its name, one
// read-only, one of another version of the engine, one held by another program, a folder.
enum class Defeito { Texto, Lixo, SomenteLeitura, OutraVersao, Preso, Pasta };

// Holds the database the parent named open, as another copy of the program in local mode does,
// until its input closes.
ORVIK_ENTRADA_FILHO(SegurarBanco) {
    db::ConnectionParams p;
    p.database = qEnvironmentVariable("ORVIK_BANCO").toStdString();
    db::Connection c(p);
    try {
        c.connect();
    } catch (const std::exception& e) {
        std::printf("falha: %s\n", e.what());
        return 1;
    }
    std::printf("ok\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// The defect in place at `arquivo`, a database, while it lives.
class ComDefeito {
public:
    ComDefeito(Defeito d, const QString& arquivo) { fazer(d, arquivo); }
    ~ComDefeito() {
        if (preso_.state() == QProcess::NotRunning) return;
        preso_.closeWriteChannel();
        if (!preso_.waitForFinished(30000)) preso_.kill();
    }
    // Where the defect could not be made (the file system refuses the immutable attribute).
    QString motivo() const { return semGravacao_ && !semGravacao_->ok() ? semGravacao_->motivo() : QString(); }

private:
    void fazer(Defeito d, const QString& arquivo) {
        switch (d) {
        case Defeito::Texto: InstalacaoTeste::grava(arquivo, "Banco de dados da empresa: ver pasta ARQ2022\r\n"); break;
        case Defeito::Lixo: {
            QByteArray lixo(1 << 20, '\0');
            QRandomGenerator(45).fillRange(reinterpret_cast<quint32*>(lixo.data()), lixo.size() / 4);
            InstalacaoTeste::grava(arquivo, lixo);
            break;
        }
        case Defeito::SomenteLeitura: semGravacao_ = std::make_unique<SemGravacao>(arquivo); break;
        case Defeito::OutraVersao: {
            // The on-disk structure's major number, in the header page: 12 is Firebird 3's, 11 Firebird 2.5's.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(18));
            ASSERT_EQ(f.read(1), QByteArray(1, '\x0c'));
            f.seek(18);
            f.write(QByteArray(1, '\x0b'));
            break;
        }
        case Defeito::Pasta:
            // A folder of the database's name, a copy of the database in it, as a backup unpacked
            // into a folder of its name leaves.
            ASSERT_TRUE(QFile::rename(arquivo, arquivo + ".original"));
            ASSERT_TRUE(QDir().mkpath(arquivo));
            ASSERT_TRUE(QFile::rename(arquivo + ".original", arquivo + "/" + QFileInfo(arquivo).fileName()));
            break;
        case Defeito::Preso: {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(variavelEntradaFilho()), "SegurarBanco");
            env.insert("ORVIK_BANCO", arquivo);
            preso_.setProcessEnvironment(env);
            preso_.start(QCoreApplication::applicationFilePath(), {});
            QByteArray saida;
            while (!saida.contains('\n') && preso_.waitForReadyRead(60000)) saida += preso_.readAllStandardOutput();
            ASSERT_EQ(saida, "ok\n");
            break;
        }
        }
    }

    std::unique_ptr<SemGravacao> semGravacao_;
    QProcess preso_;
};

struct CasoDefeito {
    Defeito defeito;
    const char* nome;
    QString texto;     // what the message says, the file's path at %1
    QString detalhe;   // the start of the engine's text under "Detalhe"
};

std::vector<CasoDefeito> casosDefeito() {
    const QString naoBanco = "O arquivo \"%1\" não é um banco de dados do Firebird, ou está danificado.\r"
                             "Verifique se ele é mesmo o banco de dados (e não outro arquivo com o mesmo nome); se "
                             "estiver danificado, restaure a última cópia de segurança (backup) ou entre em contato com "
                             "o suporte.";
    return {
        {Defeito::Texto, "um arquivo de texto", naoBanco, "I/O error during \"read\" operation for file \"%1\""},
        {Defeito::Lixo, "um arquivo que não é de banco de dados", naoBanco, "file %1 is not a valid database"},
        {Defeito::SomenteLeitura, "somente para leitura",
         "O banco de dados \"%1\" não pode ser gravado: o arquivo, a sua pasta ou o disco está somente para leitura.\r"
         "Peça a quem administra a instalação que libere a gravação desse arquivo e tente novamente.",
         "no permission for read-write access to database %1"},
        {Defeito::OutraVersao, "de outra versão do Firebird",
         "O banco de dados \"%1\" é de outra versão do Firebird: a estrutura do arquivo não é a do Firebird 3, que "
         "este programa usa.\rConverta-o para o Firebird 3 (um backup feito na versão de origem e restaurado no "
         "Firebird 3) ou entre em contato com o suporte.",
         "unsupported on-disk structure for file %1; found 11."},
        {Defeito::Pasta, "uma pasta",
         "Em \"%1\", onde deve estar o arquivo do banco de dados, há uma pasta.\rVeja o que ela guarda (o banco de "
         "dados pode estar dentro dela), mude-a de nome ou de lugar e ponha nesse lugar o arquivo do banco de dados, "
         "ou entre em contato com o suporte.",
         "I/O error during \"read\" operation for file \"%1\""},
        {Defeito::Preso, "aberto por outro programa",
         "O banco de dados \"%1\" já está aberto por outra cópia do programa.\rNeste modo (local) um banco de dados "
         "só pode ser usado por um programa de cada vez: feche a outra cópia e tente novamente.",
         "I/O error during \"lock\" operation for file \"%1\""},
    };
}

}  // namespace

TEST(TDM, StartsOnTheYearsCompanyDatabase) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    EXPECT_TRUE(rec.empty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(data::DM, &dm);
    EXPECT_TRUE(dm.Conexao.connected());
    EXPECT_EQ(dm.Conexao.params().database, amb.empresaFdb().toStdString());
    EXPECT_EQ(dm.Conexao.params().role, "RoleName");
    ASSERT_TRUE(dm.CadCli);
    EXPECT_EQ(data::cadCliPrincipal(), dm.CadCli.get());
    EXPECT_EQ(dm.CadCli->Exercicio(), "2022");
    EXPECT_TRUE(dm.qrCliente.active());
    EXPECT_EQ(dm.exercicio(), "2022");
    EXPECT_EQ(dm.estado(), "ES");
    EXPECT_TRUE(dm.PCASP_OBJ);
    EXPECT_FALSE(dm.encerramentoPedido());
    // The reference database is not kept attached between queries.
    EXPECT_FALSE(dm.ConexaoPCASP.connected());
    EXPECT_EQ(dm.ConexaoPCASP.params().serverCharSet, "WIN1252");
}

TEST(TDM, LowerCaseDataFolderFindsItsPcaspDatabase) {
    AmbienteDM::Opcoes op;
    op.pastaDados = QStringLiteral("vork_8");  // on this machine "VORK_8" would be another folder
    AmbienteDM amb(op);
    LimpaEncerramento limpa;
    ui::MessageRecorder rec;
    TDM dm;
    EXPECT_TRUE(rec.empty()) << rec.texts().join("|").toStdString();
    EXPECT_TRUE(dm.PCASP_OBJ);
    EXPECT_FALSE(dm.encerramentoPedido());
    EXPECT_EQ(data::CaminhoDB("TB"), amb.base() + "TABDEF/");
}

TEST(TDM, MissingSettingsFileIsNamedWithTheFolderItWasLookedFor) {
    AmbienteDM amb;
    ASSERT_TRUE(QFile::remove(amb.programa() + "VORK.INI"));
    LimpaEncerramento limpa;
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_TRUE(rec.last().text.contains("Arquivo de configuração \"VORK.INI\" não encontrado na pasta \"" +
                                         amb.programa() + "\""))
        << rec.last().text.toStdString();
    EXPECT_EQ(rec.last().caption, "Erro de Configuração");
    EXPECT_FALSE(dm.Conexao.connected());
    // The message asks to open the program again: it ends.
    EXPECT_TRUE(dm.encerramentoPedido());
    EXPECT_TRUE(data::encerramentoSolicitado());
}

// A setting the program cannot work with is said in Portuguese, naming the file, the key and the
// value; nothing is looked for in a folder built from it.
TEST(TDM, BadSettingsNameTheFileTheKeyAndTheValue) {
    const QString usuarioLongo = QStringLiteral("CONTABILIDADE_PREFEITURA_MUNICIPAL_DE_VILA_VELHA");
    struct Caso {
        QString ano, usuario;
        bool pasta;       // a folder named VORK.INI instead of the file
        QString espera;   // in the message, after the file's path
    } casos[] = {
        {"99999999999999999999", "", false, "\" não é válido: \"99999999999999999999\"."},
        // A year is four digits: no folder "ARQ20222" is looked for.
        {"20222", "", false, "\" não é válido: \"20222\"."},
        {"222", "", false, "\" não é válido: \"222\"."},
        {"", "", false, "\" não informa o ano (chave ANO)."},
        {"2022", usuarioLongo, false,
         "\") tem 48 caracteres; o Firebird aceita no máximo 31: \"" + usuarioLongo + "\"."},
        {"2022", "", true, "\" há uma pasta chamada \"VORK.INI\" no lugar do arquivo de configuração."},
    };
    for (const Caso& c : casos) {
        AmbienteDM amb;
        const QString ini = amb.programa() + "VORK.INI";
        QFile::remove(ini);
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(ini));
        } else {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(("[VORK]\r\nANO=" + c.ano + "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + amb.base() +
                     "\r\n" + (c.usuario.isEmpty() ? QString() : "Usuario_BD=" + c.usuario + "\r\n"))
                        .toUtf8());
        }
        LimpaEncerramento limpa;
        ui::MessageRecorder rec;
        TDM dm;
        ASSERT_EQ(rec.count(), 1u) << rec.texts().join("|").toStdString();
        // Shown first, then the program ends: the message asks to correct and open it again.
        EXPECT_TRUE(dm.encerramentoPedido());
        EXPECT_TRUE(data::encerramentoSolicitado());
        const ui::MessageRequest& m = rec.last();
        EXPECT_TRUE(m.text.contains((c.pasta ? amb.programa() : ini) + c.espera)) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains("não encontrado")) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains("ARQ9999")) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains("ARQ2022")) << m.text.toStdString();
        EXPECT_EQ(m.caption, "Erro de Configuração");
        EXPECT_EQ(m.icon, ui::Icon::Error);
        EXPECT_FALSE(dm.Conexao.connected());
    }
}

TEST(TDM, CompanyYearThatIsNotANumberNamesTheTableTheColumnAndTheValue) {
    AmbienteDM amb;
    amb.conectaEmpresa()->execute("UPDATE CADCLI SET MEXER = 'ABCD'");
    LimpaEncerramento limpa;
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join("|").toStdString();
    EXPECT_TRUE(rec.last().text.startsWith(
        "O exercício da empresa gravado na tabela CADCLI, coluna MEXER, não é um ano: \"ABCD\".\r"))
        << rec.last().text.toStdString();
    EXPECT_TRUE(rec.last().text.endsWith("abra o programa novamente.")) << rec.last().text.toStdString();
    EXPECT_TRUE(dm.encerramentoPedido());
    EXPECT_EQ(rec.last().icon, ui::Icon::Error);
    EXPECT_FALSE(dm.PCASP_OBJ);
    EXPECT_EQ(data::anoDaEmpresa(" 2022"), 2022);
    for (const char* ruim : {"", "22", "20221", "2O22", "-202"}) EXPECT_THROW(data::anoDaEmpresa(ruim), data::ErroConfiguracao);
}

// A settings file saved as UTF-16 without its byte-order mark shows its year in an editor: the
// message says that its encoding is not recognised and how to save it, not that the year is missing.
TEST(TDM, SettingsFileInAnUnknownEncodingSaysHowToSaveIt) {
    AmbienteDM amb;
    const QString ini = amb.programa() + "VORK.INI";
    const QString texto = "[VORK]\r\nANO=2022\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + amb.base() + "\r\n";
    InstalacaoTeste::grava(ini, utf16(texto, true, false));
    LimpaEncerramento limpa;
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join("|").toStdString();
    const QString& m = rec.last().text;
    EXPECT_TRUE(m.startsWith("O arquivo de configuração \"" + ini + "\" está gravado numa codificação que o programa não "
                             "reconhece")) << m.toStdString();
    EXPECT_TRUE(m.contains("salve-o com a codificação \"UTF-8\"")) << m.toStdString();
    EXPECT_FALSE(m.contains("chave ANO")) << m.toStdString();
    EXPECT_EQ(rec.last().caption, "Erro de Configuração");
    EXPECT_TRUE(dm.encerramentoPedido());
}

TEST(TDM, MissingCompanyDatabaseIsReportedAndLeavesTheModuleEmpty) {
    AmbienteDM::Opcoes op;
    op.empresa = false;
    AmbienteDM amb(op);
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_EQ(rec.count(), 1u);
    // Said in Portuguese, naming the file and what to check; the engine's text as the detail.
    EXPECT_TRUE(rec.last().text.startsWith("O banco de dados \"" + amb.empresaFdb() + "\" não foi encontrado.\r"))
        << rec.last().text.toStdString();
    EXPECT_TRUE(rec.last().text.contains("VORK.INI"));
    EXPECT_FALSE(dm.Conexao.connected());
    // Not a setting the program cannot use: it does not end.
    EXPECT_FALSE(dm.encerramentoPedido());
    EXPECT_FALSE(dm.CadCli);
    EXPECT_FALSE(dm.PCASP_OBJ);
    EXPECT_FALSE(dm.qrCliente.active());
    EXPECT_EQ(dm.exercicio(), "");
}

// A start-up that could not open the company database runs again when the program needs it,
// saying again what still fails; once the database is there, the module is complete.
TEST(TDM, StartUpThatFailedRunsAgainWhenNeeded) {
    AmbienteDM::Opcoes op;
    op.empresa = false;
    AmbienteDM amb(op);
    LimpaEncerramento limpa;
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_FALSE(dm.garanteAbertura());
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.requests()[1].text, rec.requests()[0].text);
    EXPECT_FALSE(dm.encerramentoPedido());

    testdb::TempDatabase empresa(testdb::Kind::CompanyDemo, "VORK2022.FDB");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(empresa.path()), amb.empresaFdb()));
    EXPECT_TRUE(dm.garanteAbertura());
    EXPECT_EQ(rec.count(), 2u) << rec.texts().join("|").toStdString();
    EXPECT_TRUE(dm.criadoSemErro());
    EXPECT_EQ(dm.exercicio(), "2022");
    EXPECT_TRUE(dm.CadCli);
    EXPECT_TRUE(dm.PCASP_OBJ);
    EXPECT_TRUE(dm.garanteAbertura());
    EXPECT_EQ(rec.count(), 2u);
}

TEST(TDM, ConnectionFailedAtStartUpIsRetriedOnALostConnection) {
    AmbienteDM::Opcoes op;
    op.empresa = false;
    AmbienteDM amb(op);
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_FALSE(dm.Conexao.connected());
    testdb::TempDatabase empresa(testdb::Kind::CompanyDemo, "VORK2022.FDB");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(empresa.path()), amb.empresaFdb()));
    data::AppException(db::DbError("Unable to complete network request to host \"srv\".", {335544721}, -902));
    EXPECT_EQ(rec.last().text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\r"
                                              "Detalhe: Unable to complete network request to host \"srv\"."));
    EXPECT_TRUE(dm.Conexao.connected());
}

// A database that is there and cannot be opened is not said to be missing: what is wrong with
// which file and what to do, in Portuguese, the engine's text under "Detalhe", as an error.
// Without the company's database the window stays (its commands open it again); without the
// PCASP's the program ends.
TEST(TDM, DatabaseThatCannotBeOpenedSaysWhatIsWrongWithIt) {
    const QString fim = "Base de Dados do PCASP (TCE_PCASP.FDB) da pasta TABDEF não pode ser aberta!!! O Sistema será "
                        "finalizado.\r\r";
    for (const bool pcasp : {false, true}) {
        for (const CasoDefeito& c : casosDefeito()) {
            SCOPED_TRACE(testing::Message() << (pcasp ? "PCASP, " : "empresa, ") << c.nome);
            AmbienteDM amb;
            const QString arquivo = pcasp ? amb.base() + "TABDEF/TCE_PCASP.FDB" : amb.empresaFdb();
            ComDefeito defeito(c.defeito, arquivo);
            if (!defeito.motivo().isEmpty()) {
                ADD_FAILURE() << "o banco não pôde ficar somente para leitura: " << defeito.motivo().toStdString();
                continue;
            }
            LimpaEncerramento limpa;
            ui::MessageRecorder rec;
            TDM dm;
            ASSERT_EQ(rec.count(), 1u) << rec.texts().join("|").toStdString();
            const ui::MessageRequest& m = rec.last();
            EXPECT_TRUE(m.text.startsWith((pcasp ? fim : QString()) + c.texto.arg(arquivo) + "\r\rDetalhe: " +
                                          c.detalhe.arg(arquivo)))
                << m.text.toStdString();
            EXPECT_FALSE(m.text.contains("não encontrad")) << m.text.toStdString();
            EXPECT_EQ(m.icon, ui::Icon::Error);
            EXPECT_EQ(m.caption, "Erro na Base de Dados");
            EXPECT_FALSE(pcasp ? bool(dm.PCASP_OBJ) : dm.Conexao.connected());
            EXPECT_EQ(dm.encerramentoPedido(), pcasp);
            EXPECT_EQ(data::encerramentoSolicitado(), pcasp);
        }
    }
}

TEST(TDM, MissingPcaspDatabaseAsksToEndTheProgram) {
    AmbienteDM::Opcoes op;
    op.pcasp = false;
    AmbienteDM amb(op);
    LimpaEncerramento limpa;
    ui::MessageRecorder rec;
    {
        TDM dm;
        // Said once.
        ASSERT_EQ(rec.count(), 1u) << rec.texts().join("|").toStdString();
        EXPECT_EQ(rec.requests()[0].text, kPcaspAusente);
        EXPECT_EQ(rec.requests()[0].caption, "Erro na Base de Dados");
        EXPECT_EQ(rec.requests()[0].icon, ui::Icon::Error);
        EXPECT_TRUE(dm.encerramentoPedido());
        EXPECT_TRUE(data::encerramentoSolicitado());
        EXPECT_FALSE(dm.PCASP_OBJ);
        ASSERT_TRUE(dm.CadCli);

        // Later on, a missing reference database is an ordinary error.
        rec.clear();
        data::limpaEncerramento();
        EXPECT_THROW(dm.ConexaoPCASP.connect(), std::runtime_error);
        EXPECT_TRUE(rec.empty());
        EXPECT_FALSE(data::encerramentoSolicitado());
    }
}

TEST(TDM, TwoCompanyRowsRefuseTheRulesServiceOnly) {
    AmbienteDM amb;
    {
        auto c = amb.conectaEmpresa();
        c->execute("INSERT INTO CADCLI (CGC, MEXER, EST) VALUES ('11.111.111/0001-11', '2022', 'ES')");
    }
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_TRUE(rec.last().text.startsWith(QStringLiteral("O seguinte erro ocorreu...\rErro:")));
    EXPECT_TRUE(rec.last().text.contains(QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!")));
    EXPECT_FALSE(dm.PCASP_OBJ);
    ASSERT_TRUE(dm.CadCli);
    EXPECT_TRUE(dm.qrCliente.active());
    EXPECT_EQ(dm.exercicio(), "2022");
}

TEST(TDM, CompanyTableWithoutAColumnOfTheCompanyRowIsReported) {
    AmbienteDM amb;
    {
        auto c = amb.conectaEmpresa();
        c->execute("ALTER TABLE CADCLI DROP COD_MUNIC");
    }
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_TRUE(rec.last().text.startsWith(QStringLiteral("O Campo \"COD_MUNIC\" não foi encontrado na tabela qrCliente")))
        << rec.last().text.toStdString();
    EXPECT_FALSE(dm.qrCliente.active());
    EXPECT_FALSE(dm.PCASP_OBJ);
}

TEST(TDM, RegistrationTransactionAndErrorCount) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    dm.cdsConsorcio.open();
    const int antes = dm.cdsConsorcio.recordCount();

    // Rolled back: nothing reaches the table.
    dm.cdsConsorcio.append();
    dm.cdsConsorcio.setValue("PK_ORVIK_CONSORCIO", db::Value(-1));
    dm.cdsConsorcio.setValue("DB", db::Value(-1));
    dm.cdsConsorcio.setValue("CNPJ", db::Value("12345678000190"));
    dm.cdsConsorcio.setValue("NOME", db::Value("CONSÓRCIO TESTE"));
    dm.cdsConsorcio.post();
    dm.IniciaTransacao();
    dm.IniciaTransacao();  // a second start keeps the open transaction
    EXPECT_TRUE(dm.TransacaoAtiva());
    EXPECT_EQ(dm.AplicaAlteracoes(dm.cdsConsorcio), 0);
    dm.DesfazTransacao();
    EXPECT_FALSE(dm.TransacaoAtiva());
    auto contar = [&] {
        db::Query q(dm.Conexao, "SELECT COUNT(*) FROM ORVIK_CONSORCIO");
        q.open();
        return q.value(0).toInt();
    };
    EXPECT_EQ(contar(), antes);

    // Committed.
    dm.IniciaTransacao();
    EXPECT_EQ(dm.AplicaAlteracoes(dm.cdsConsorcio), 0);
    dm.ConfirmaTransacao();
    EXPECT_EQ(contar(), antes + 1);
    EXPECT_EQ(dm.cdsConsorcio.changeCount(), 0);

    // Nothing to apply: no error.
    dm.Erros = 5;
    EXPECT_EQ(dm.AplicaAlteracoes(dm.cdsConsorcio), 0);
    EXPECT_EQ(dm.Erros, 0);
}

TEST(TDM, FurtherServices) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    {
        auto c = amb.conectaEmpresa();
        c->execute("DELETE FROM CONFIG_VORK WHERE MODULO = 'TESTE'");
        c->execute("INSERT INTO CONFIG_VORK (MODULO, PARAMETRO, VALOR) VALUES ('TESTE', 'P1', '  valor  ')");
        c->execute("INSERT INTO CONFIG_VORK (MODULO, PARAMETRO, VALOR) VALUES ('TESTE', 'O''B', 'aspas')");
    }
    EXPECT_EQ(dm.RETORNA_PARAMETRO("TESTE", "P1"), "valor");
    EXPECT_EQ(dm.RETORNA_PARAMETRO("TESTE", "NENHUM"), "");
    // Values travel as parameters: a quote is an ordinary character.
    EXPECT_EQ(dm.RETORNA_PARAMETRO("TESTE", "O'B"), "aspas");
    EXPECT_EQ(dm.RETORNA_PARAMETRO("TESTE", "' OR '1'='1"), "");
    EXPECT_FALSE(dm.CdsConfig_VORK.active());

    EXPECT_EQ(dm.getFiltroElementosFolha(), "'01', '03', '04', '05', '08', '11'");
    EXPECT_EQ(dm.getVORK_Empresa(), "");
    EXPECT_EQ(dm.getVORK_Login(), "");

    QWidget w;
    dm.CaptionForm(&w);
    EXPECT_EQ(w.windowTitle(), "ORVIK (" + Funcoes::GetBuildInfo() + ")");
}

TEST(TDM, DestroyReleasesTheCompanyContext) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    {
        TDM dm;
        EXPECT_NE(data::cadCliPrincipal(), nullptr);
    }
    EXPECT_EQ(data::DM, nullptr);
    EXPECT_EQ(data::cadCliPrincipal(), nullptr);
}
