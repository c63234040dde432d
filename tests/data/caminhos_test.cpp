/*
 * Checks how short folder codes become paths, where each user's copy of the settings goes, how an
 * unreadable settings file is reported, and how connection parameters are filled in. A test sets
 * up an InstalacaoTeste, writes settings text with ini() and then calls the data functions. These
 * take no installation argument, so they work on shared state and the settings must be written
 * before the call. A later ini() in the same test has to take effect at once. One case reruns part
 * of the work in a child process under another account and reads its answer from the child's
 * output.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/appexception.h"
#include "data/caminhos.h"
#include "data/configuracao.h"
#include "data/inifile.h"
#include "data/statusconexao.h"
#include "db/error.h"
#include "dbfixture.h"
#include "instalacao_teste.h"
#include "outraconta.h"

using data::CaminhoDB;

namespace {

struct Caso {
    const char* codigo;
    const char* esperado;
};

// EXPECT_EQ does not stop the loop, so one run shows every wrong row. The rows share a single
// source line, so the code in the message is what tells them apart.
void confere(std::initializer_list<Caso> casos) {
    for (const Caso& c : casos) EXPECT_EQ(CaminhoDB(c.codigo), QString::fromUtf8(c.esperado)) << "código " << c.codigo;
}

}  // namespace

TEST(CaminhoDB, ServerModeWithLinuxServer) {
    // The argument is the separator for local folders: D and AP come out with backslashes, while
    // the server's own paths follow SO_Servidor.
    InstalacaoTeste inst(QLatin1Char('\\'));
    inst.ini("[VORK]\r\nAno=2022\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/opt/dados/\r\n"
             "Diretorio_Servidor=Z:\\vork_8\\dados\\\r\nServidorFOTOS=fsrv\r\nCaminho_Base_Fotos=/fotos/\r\n");
    // A takes years off Ano and S adds them, one if no number is given: BA is 2022 - 1 = 2021, BA3
    // is 2019, BS2 is 2024. The number may also stand before the letter, so B3A is 2019 as well,
    // and the X after B5A leaves 2022 - 5 = 2017 unchanged. The BK codes give the same folders as
    // B without the "srv:" prefix, and the unknown XYZ gives an empty text, not an error.
    confere({
        {"B", "srv:/opt/dados/ARQ2022/"},
        {"b", "srv:/opt/dados/ARQ2022/"},
        {"BA", "srv:/opt/dados/ARQ2021/"},
        {"BA3", "srv:/opt/dados/ARQ2019/"},
        {"BS", "srv:/opt/dados/ARQ2023/"},
        {"BS2", "srv:/opt/dados/ARQ2024/"},
        {"B3A", "srv:/opt/dados/ARQ2019/"},
        {"B5AX", "srv:/opt/dados/ARQ2017/"},
        {"BKT", "/opt/dados/ARQ2022/TEMP/"},
        {"BK", "/opt/dados/ARQ2022/"},
        {"BKA", "/opt/dados/ARQ2021/"},
        {"TB", "srv:/opt/dados/TABDEF/"},
        {"BF", "fsrv:/fotos/FOTOS/VORKFOTOS.FDB"},
        {"BKF", "/fotos/FOTOS/VORKFOTOS.FDB"},
        {"D", "Z:\\vork_8\\dados\\ARQ2022\\"},
        {"DA2", "Z:\\vork_8\\dados\\ARQ2020\\"},
        {"DS", "Z:\\vork_8\\dados\\ARQ2023\\"},
        {"DF", "Z:\\vork_8\\dados\\FOTOS\\"},
        {"AP", "Z:\\vork_8\\dados\\"},
        {"EXE", "Z:\\VORK_8\\"},
        {"XYZ", ""},
    });
}

TEST(CaminhoDB, ServerSeparatorIsSlashOnlyForUpperCaseLinux) {
    InstalacaoTeste inst(QLatin1Char('\\'));
    // SO_Servidor is compared with its case, so "linux" gets backslashes. The base keeps the slash
    // written in the settings: B joins ARQ2022 straight to it, while TB shows that slash followed
    // by an added backslash. A Caminho_Base_Fotos that already names an .fdb file is used as it
    // stands, less the trailing blank, with no FOTOS/VORKFOTOS.FDB appended.
    inst.ini("[VORK]\r\nAno=2022\r\nServidor=srv\r\nSO_Servidor=linux\r\nCaminho_Base_Dados=/opt/dados/\r\n"
             "Caminho_Base_Fotos=/fotos/base.fdb \r\nServidorFOTOS=fsrv\r\n");
    confere({
        {"B", "srv:/opt/dados/ARQ2022\\"},
        {"BS2", "srv:/opt/dados/ARQ2024\\"},
        {"BKT", "/opt/dados/ARQ2022\\TEMP\\"},
        {"TB", "srv:/opt/dados/\\TABDEF\\"},
        {"BF", "fsrv:/fotos/base.fdb"},
    });
}

TEST(CaminhoDB, LocalModeWindowsExamples) {
    InstalacaoTeste inst(QLatin1Char('\\'));
    // Leaving out Servidor selects local mode, where B has no server prefix and equals D.
    inst.ini("[VORK]\r\nAno=2022\r\nCaminho_Base_Dados=C:\\Dados\\VORK_8\\\r\n");
    // BA2 and B3A still count years here (2020 and 2019), but B5A and BS give TABDEF, unlike in
    // server mode, where they name year folders.
    confere({
        {"B", "C:\\Dados\\VORK_8\\ARQ2022\\"},
        {"D", "C:\\Dados\\VORK_8\\ARQ2022\\"},
        {"BA2", "C:\\Dados\\VORK_8\\ARQ2020\\"},
        {"B3A", "C:\\Dados\\VORK_8\\ARQ2019\\"},
        {"TB", "C:\\Dados\\VORK_8\\TABDEF\\"},
        {"TD", "C:\\Dados\\VORK_8\\TABDEF\\"},
        {"B5A", "C:\\Dados\\VORK_8\\TABDEF\\"},
        {"BS", "C:\\Dados\\VORK_8\\TABDEF\\"},
        {"EXE", "C:\\Dados\\VORK_8\\"},
        {"AP", "C:\\Dados\\VORK_8\\"},
    });
    // When the base ends in dados, EXE and TABDEF move up to the folder above it, while the year
    // folders stay below dados.
    inst.ini("[VORK]\r\nAno=2022\r\nCaminho_Base_Dados=C:\\vork_8\\dados\\\r\n");
    confere({{"EXE", "C:\\VORK_8\\"}, {"TD", "C:\\VORK_8\\TABDEF\\"}, {"B", "C:\\vork_8\\dados\\ARQ2022\\"}});
}

TEST(CaminhoDB, LocalModeOnThisMachineUsesSlash) {
    InstalacaoTeste inst;
    inst.ini("[VORK]\nAno=2022\nCaminho_Base_Dados=/srv/vork_8/dados/\n");
    // On this machine case matters: the folder keeps its own.
    confere({{"B", "/srv/vork_8/dados/ARQ2022/"}, {"TD", "/srv/vork_8/TABDEF/"}, {"EXE", "/srv/vork_8/"}});
    // With no [VORK] section both the base and the year are empty, so B shrinks to "ARQ" plus the
    // separator and does not fail.
    inst.ini("[Outra]\nX=1\n");
    confere({{"B", "ARQ/"}});
}

TEST(CaminhoDB, YearArithmeticNeedsIntegers) {
    InstalacaoTeste inst;
    inst.ini("[VORK]\nAno=20x2\nCaminho_Base_Dados=/d/\n");
    EXPECT_EQ(CaminhoDB("B"), "/d/ARQ20x2/");  // only appends the text
    EXPECT_THROW(CaminhoDB("BA"), db::ConversionError);
    // Caught by hand because the text matters too: it has to name the key, the full path of the
    // settings file and the refused value.
    try {
        CaminhoDB("DA");
        ADD_FAILURE() << "um ano que não é número deveria ser recusado";
    } catch (const db::ConversionError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "O ano (chave ANO) do arquivo de configuração \"" + inst.programa() +
                                                   "VORK.INI\" não é um número: \"20x2\"");
    }
    inst.ini("[VORK]\nAno=2022\nCaminho_Base_Dados=/d/\n");
    // What follows the A must be a number if there is anything there. BA alone means one year, but
    // the X in BAX cannot be converted, even though Ano is valid here.
    EXPECT_THROW(CaminhoDB("BAX"), db::ConversionError);
}

TEST(CaminhoDB, CreatesTheFoldersOfItsCodes) {
    InstalacaoTeste inst;
    const QString base = inst.raiz() + "base/";
    inst.ini("[VORK]\nAno=2022\nCaminho_Base_Dados=" + base.toUtf8() + "\n");
    // One level only: the year folder does not exist yet.
    try {
        CaminhoDB("TPD");
        FAIL() << "sem erro";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Não é possível criar o diretório: " + base + "ARQ2022/TEMP/");
    }
    // This call has to come before the second TPD: it creates ARQ2022 on its way to EXPORTA, and
    // TPD, which adds just the last level, can then succeed.
    EXPECT_EQ(CaminhoDB("DE"), base + "ARQ2022/EXPORTA/");  // all levels
    EXPECT_TRUE(QFileInfo(base + "ARQ2022/EXPORTA").isDir());
    EXPECT_EQ(CaminhoDB("TPD"), base + "ARQ2022/TEMP/");
    EXPECT_TRUE(QFileInfo(base + "ARQ2022/TEMP").isDir());
    EXPECT_EQ(CaminhoDB("RTM"), base + "RTM/");
    EXPECT_TRUE(QFileInfo(base + "RTM").isDir());

    // Server mode: the folder is made where this machine reaches it, the server's path is returned.
    const QString dirServ = inst.raiz() + "srv/";
    inst.ini("[VORK]\nAno=2022\nServidor=srv\nSO_Servidor=LINUX\nCaminho_Base_Dados=/opt/d/\nDiretorio_Servidor=" +
             dirServ.toUtf8() + "\n");
    EXPECT_EQ(CaminhoDB("BKAB"), "/opt/d/ARQ2022/BCK/");
    EXPECT_TRUE(QFileInfo(dirServ + "ARQ2022/BCK").isDir());
    EXPECT_EQ(CaminhoDB("TPB"), "/opt/d/ARQ2022/TEMP/");
    // The server's paths take the server's separator, the local folders this machine's.
    inst.ini("[VORK]\nAno=2022\nServidor=srv\nSO_Servidor=WINDOWS\nCaminho_Base_Dados=D:\\d\\\nDiretorio_Servidor=" +
             dirServ.toUtf8() + "\n");
    EXPECT_EQ(CaminhoDB("BKAB"), "D:\\d\\ARQ2022\\BCK\\");
    EXPECT_EQ(CaminhoDB("TPB"), "D:\\d\\ARQ2022\\TEMP\\");
    EXPECT_EQ(CaminhoDB("TPD"), dirServ + "ARQ2022/TEMP/");
    EXPECT_EQ(CaminhoDB("DI"), dirServ + "ARQ2022/IMPORTA/");

    // A folder below a plain file cannot be made.
    InstalacaoTeste::grava(inst.raiz() + "arquivo", "x");
    inst.ini("[VORK]\nAno=2022\nCaminho_Base_Dados=" + inst.raiz().toUtf8() + "arquivo/\n");
    EXPECT_THROW(CaminhoDB("DE"), std::runtime_error);
}

// The switch is trimmed but keeps its case: "  S  " turns it on and "s" does not. A null valor
// stands for settings without the key, which also means off.
TEST(CamIniUsuario, TerminalServicesSwitch) {
    struct Caso {
        const char* valor;
        bool porUsuario;
    } casos[] = {{"S", true}, {"  S  ", true}, {"s", false}, {" s ", false}, {"N", false}, {nullptr, false}};
    for (const Caso& c : casos) {
        // A new installation for each row, so that a copy made for one value is not found by the
        // next.
        InstalacaoTeste inst;
        const QString appdata = inst.raiz() + "appdata";
        inst.env["APPDATA"] = appdata;
        const QByteArray conteudo =
            c.valor ? "[VORK]\nAno=2022\nTERMINAL_SERVICES=" + QByteArray(c.valor) + "\n" : QByteArray("[VORK]\nAno=2022\n");
        inst.ini(conteudo);
        const QString pasta = appdata + "/Velmoran/VORK_8/";
        const QString arquivo = pasta + "VORK.INI";
        // The call returns the folder, not the file, and makes the user's copy as a side effect,
        // so the checks on the file must follow it.
        EXPECT_EQ(data::camIniUsuario("VORK.INI"), c.porUsuario ? pasta : inst.programa()) << (c.valor ? c.valor : "(none)");
        EXPECT_EQ(QFileInfo::exists(arquivo), c.porUsuario);
        if (c.porUsuario) {
            EXPECT_EQ(InstalacaoTeste::le(arquivo), conteudo);
            namespace fs = std::filesystem;
            // The copy must have exactly mode 0600, since these settings can hold the database
            // password in Senha_BD.
            EXPECT_EQ(fs::status(arquivo.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        }
    }
    EXPECT_TRUE(data::appExceptionInstalado());
}

TEST(CamIniUsuario, ExistingCopyIsUsedAndNotReplaced) {
    InstalacaoTeste inst;
    inst.env["APPDATA"] = inst.raiz() + "appdata";
    // The file is written in lower case but asked for as VORK.INI, so it must be found whatever
    // the case of its name.
    inst.ini("[VORK]\nTERMINAL_SERVICES=S\nAno=2022\n", "vork.ini");
    const QString pasta = inst.raiz() + "appdata/Velmoran/VORK_8/";
    QDir().mkpath(pasta);
    // The different year would expose an overwrite. This copy has no TERMINAL_SERVICES, yet it is
    // still chosen below, so the switch comes from the program folder's file.
    InstalacaoTeste::grava(pasta + "VORK.INI", "[VORK]\nAno=2030\n");
    EXPECT_EQ(data::camIniUsuario("VORK.INI"), pasta);
    EXPECT_EQ(InstalacaoTeste::le(pasta + "VORK.INI"), "[VORK]\nAno=2030\n");
    EXPECT_EQ(data::caminhoVorkIni(), pasta + "VORK.INI");
    // A forced copy over an existing one fails, and the program folder is used.
    EXPECT_EQ(data::camIniUsuario("VORK.INI", true), inst.programa());
}

TEST(CamIniUsuario, PerUserRootWithoutAppdata) {
    struct Caso {
        const char* xdg;
        const char* esperado;  // below the test's root
    } casos[] = {{"xdg", "xdg/Velmoran/VORK_8/"}, {"", "home/.config/Velmoran/VORK_8/"}};
    for (const Caso& c : casos) {
        InstalacaoTeste inst;
        // An APPDATA of blanks counts as not set. The root is then XDG_CONFIG_HOME, or .config in
        // the home folder when that is missing too.
        inst.env["APPDATA"] = "   ";
        if (*c.xdg) inst.env["XDG_CONFIG_HOME"] = inst.raiz() + c.xdg;
        inst.ini("[VORK]\nTERMINAL_SERVICES=S\n");
        EXPECT_EQ(data::camIniUsuario("VORK.INI"), inst.raiz() + c.esperado);
    }
}

TEST(CamIniUsuario, InHouseDomainAddsTheClientFolder) {
    // The client's name is the folder just above VORK_8; its blank becomes an underscore, so
    // "Cliente Um" gives Cliente_Um.
    InstalacaoTeste inst(QLatin1Char('/'), "Sistemas/Cliente Um/VORK_8");
    inst.altera([](data::Instalacao& in) { in.dominioInterno = "VELMORAN"; });
    inst.env["APPDATA"] = inst.raiz() + "appdata";
    // The domain is compared without its outer blanks and without case. Any other domain, as set
    // further down, drops the client level from the path.
    inst.env["USERDOMAIN"] = " velmoran ";
    inst.ini("[VORK]\nTERMINAL_SERVICES=S\n");
    EXPECT_EQ(data::camIniUsuario("VORK.INI"), inst.raiz() + "appdata/Velmoran/Cliente_Um/VORK_8/");
    inst.env["USERDOMAIN"] = "OUTRO";
    EXPECT_EQ(data::camIniUsuario("VORK.INI"), inst.raiz() + "appdata/Velmoran/VORK_8/");
}

namespace {

// The year of the installation whose program folder the parent named, read as the account it
// named: the year, or the refusal.
ORVIK_ENTRADA_FILHO(LerAnoComoOutraConta) {
    // The account must change before any settings are read, or the file would be opened with the
    // parent's rights. Status 90 lets the parent tell a failed switch from a refusal, which is a
    // normal answer with status 0.
    if (!assumirConta()) return 90;
    data::Instalacao in;
    in.pastaPrograma = qEnvironmentVariable("ORVIK_PROGRAMA");
    in.nomeExecutavel = QStringLiteral("orvik");
    // Every variable reads as empty, so the child's environment cannot redirect the settings to a
    // per-user folder.
    in.ambiente = [](const QString&) { return QString(); };
    data::setInstalacao(in);
    QString resposta;
    try {
        resposta = data::anoConfigurado();
    } catch (const std::exception& e) {
        resposta = QString::fromUtf8(e.what());
    }
    // Messages separate their lines with CR; turning it into "|" keeps the answer on the one line
    // that the parent cuts out.
    std::printf("resposta: %s\n", resposta.replace(QLatin1Char('\r'), QLatin1Char('|')).toUtf8().constData());
    return 0;
}

}  // namespace

// A settings file that this user cannot read is said so, with why; not taken for a file without
// the year.
TEST(AnoConfigurado, ArquivoQueNaoPodeSerLidoDizPorQue) {
    InstalacaoTeste inst;
    inst.ini("[VORK]\r\nANO=2022\r\n");
    const QString ini = inst.programa() + "VORK.INI";
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
    QString resposta;
    if (podeUsarOutrasContas()) {
        // The folders are opened to everyone so that the file's own 0600 is the one thing that
        // stops the other account.
        for (const QString& pasta : {inst.raiz(), inst.programa()})
            ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0755), 0);
        const SaidaFilho s = executarComo(contaDeTeste(1), "LerAnoComoOutraConta", {{"ORVIK_PROGRAMA", inst.programa()}});
        ASSERT_TRUE(s.terminou && s.status == 0 && s.saida.contains("resposta: ")) << s.saida.toStdString();
        resposta = s.saida.section("resposta: ", 1).section(QLatin1Char('\n'), 0, 0);
    } else {
        // The owner itself, without the permission to read.
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0200), 0);
        try {
            data::anoConfigurado();
        } catch (const data::ErroConfiguracao& e) {
            resposta = QString::fromUtf8(e.what()).replace(QLatin1Char('\r'), QLatin1Char('|'));
        }
    }
    // The file's owner is named only when it is someone else. That owner is the user running this
    // test, who created the file.
    const QString causa = podeUsarOutrasContas()
                              ? QString("ele pertence a outro usuário (\"%1\") e este usuário não tem permissão para lê-lo")
                                    .arg(QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name))
                              : QString("este usuário não tem permissão para lê-lo");
    EXPECT_EQ(resposta, "O arquivo de configuração \"" + ini + "\" não pode ser lido: " + causa +
                            ".|Peça a quem administra a instalação que libere a leitura desse arquivo para este usuário e "
                            "abra o programa novamente.||Detalhe: Permission denied");
}

TEST(FalhaConexao, ProbesTheDatabaseInTheTabdefFolder) {
    InstalacaoTeste inst;
    testdb::TempDatabase banco(testdb::Kind::Empty, "TCE_PCASP.FDB");
    // The settings point at VORK_8/dados/, so TD resolves to VORK_8/TABDEF, beside dados, which is
    // where the database is copied.
    const QString base = inst.raiz() + "VORK_8/";
    QDir().mkpath(base + "TABDEF");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(banco.path()), base + "TABDEF/TCE_PCASP.FDB"));
    inst.ini("[VORK]\nAno=2022\nCaminho_Base_Dados=" + base.toUtf8() + "dados/\n");
    // An empty result means that the connection worked.
    EXPECT_FALSE(data::falhaConexao("TCE_PCASP.FDB", "TD"));
    const std::optional<db::DbError> falha = data::falhaConexao("NADA.FDB", "TD");
    ASSERT_TRUE(falha);
    // Told by the system's code the engine reports, as a server's missing file is.
    EXPECT_EQ(falha->erroSistema(), ENOENT) << falha->what();
    EXPECT_TRUE(data::bancoAusente(data::entradaDe(*falha))) << falha->what();
}

TEST(ParametrosConexao, UserAndPasswordAreSettings) {
    InstalacaoTeste inst;
    inst.ini("[VORK]\nAno=2022\n");
    db::ConnectionParams p = data::parametrosConexao("/x/VORK2022.FDB");
    EXPECT_EQ(p.user, "FWKFSPT4");
    EXPECT_EQ(p.password, "");
    EXPECT_EQ(p.database, "/x/VORK2022.FDB");
    inst.ini("[VORK]\nUsuario_BD=CONTAB\nSenha_BD=segredo\n");
    p = data::parametrosConexao("a");
    EXPECT_EQ(p.user, "CONTAB");
    EXPECT_EQ(p.password, "segredo");
    // The environment variable wins over Senha_BD, which is still in the settings at this point.
    inst.env["ORVIK_DB_PASSWORD"] = "outro";
    EXPECT_EQ(data::parametrosConexao("a").password, "outro");
}
