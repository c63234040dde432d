#include "data/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

#include "discocheio.h"
#include "instalacao_teste.h"

using data::IniFile;

namespace {

const QByteArray kVork =
    "; installer's comment\r\n"
    "[vork]\r\n"
    "ANO=2022\r\n"
    "  Caminho_Base_Dados = C:\\Dados\\VORK_8\\ \r\n"
    "Servidor=\r\n"
    "Lista=a,b;c\r\n"
    "Aspas=\"x\"\r\n"
    "\r\n"
    "[Outra]\r\n"
    "ano=1999\r\n";

}  // namespace

TEST(IniFile, ReadsNamesWithoutCaseAndValuesVerbatim) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/vork.ini";
    InstalacaoTeste::grava(path, kVork);
    IniFile ini(path);
    struct Caso {
        const char* secao;
        const char* chave;
        const char* esperado;
    } casos[] = {
        {"VORK", "Ano", "2022"},
        {"Vork", "CAMINHO_BASE_DADOS", "C:\\Dados\\VORK_8\\"},
        {"VORK", "Lista", "a,b;c"},
        {"VORK", "Aspas", "\"x\""},
        {"VORK", "Servidor", ""},
        {"VORK", "Falta", "padrão"},
        {"outra", "ANO", "1999"},
        {"Nenhuma", "ANO", "padrão"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ini.readString(c.secao, c.chave, QStringLiteral("padrão")), QString::fromUtf8(c.esperado))
            << c.secao << "/" << c.chave;
    EXPECT_EQ(ini.readInteger("VORK", "ANO", 0), 2022);
    EXPECT_EQ(ini.readInteger("VORK", "Lista", 7), 7);
    EXPECT_TRUE(ini.valueExists("vork", "servidor"));
    EXPECT_FALSE(ini.valueExists("vork", "falta"));
    EXPECT_EQ(ini.sections(), (QStringList{"vork", "Outra"}));
}

TEST(IniFile, FindsTheFileWhateverTheCaseOfItsName) {
    QTemporaryDir dir;
    InstalacaoTeste::grava(dir.path() + "/Vork.Ini", "[VORK]\nANO=2021\n");
    EXPECT_TRUE(data::existeSemCaixa(dir.path(), "VORK.INI"));
    EXPECT_EQ(data::arquivoSemCaixa(dir.path() + "/", "VORK.INI"), dir.path() + "/Vork.Ini");
    EXPECT_EQ(IniFile(data::arquivoSemCaixa(dir.path(), "VORK.INI")).readString("vork", "ano"), "2021");
    EXPECT_FALSE(data::existeSemCaixa(dir.path(), "OUTRO.INI"));
    EXPECT_EQ(data::arquivoSemCaixa(dir.path(), "OUTRO.INI"), dir.path() + "/OUTRO.INI");
}

TEST(IniFile, DetectsWindows1252AndKeepsItWhenWriting) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/p.ini";
    // "Município" and "€" in Windows-1252 bytes: not valid UTF-8.
    InstalacaoTeste::grava(path, "[ORVIK]\r\nNome=Munic\xEDpio \x80\r\n");
    {
        IniFile ini(path);
        EXPECT_TRUE(ini.isWindows1252());
        EXPECT_EQ(ini.readString("orvik", "nome"), QString::fromUtf8("Município €"));
        ini.writeString("ORVIK", "Pasta", QString::fromUtf8("C:\\Saída\\"));
    }
    EXPECT_EQ(InstalacaoTeste::le(path), QByteArray("[ORVIK]\r\nNome=Munic\xEDpio \x80\r\nPasta=C:\\Sa\xED" "da\\\r\n"));

    InstalacaoTeste::grava(path, "[ORVIK]\nNome=Município\n");
    IniFile utf(path);
    EXPECT_FALSE(utf.isWindows1252());
    EXPECT_EQ(utf.readString("ORVIK", "Nome"), QString::fromUtf8("Município"));
}

TEST(IniFile, WritingKeepsOtherSectionsKeysAndOrder) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/vork.ini";
    InstalacaoTeste::grava(path, kVork);
    IniFile ini(path);
    ini.writeString("VORK", "servidor", "srv");        // existing key, other case
    ini.writeString("vork", "Novo", "1;2");             // new key at the end of its section
    ini.writeString("ORVIK", "Mes", "03");              // new section at the end
    ini.deleteKey("Outra", "ANO");
    const QByteArray esperado =
        "; installer's comment\r\n"
        "[vork]\r\n"
        "ANO=2022\r\n"
        "  Caminho_Base_Dados = C:\\Dados\\VORK_8\\ \r\n"
        "servidor=srv\r\n"
        "Lista=a,b;c\r\n"
        "Aspas=\"x\"\r\n"
        "Novo=1;2\r\n"
        "\r\n"
        "[Outra]\r\n"
        "[ORVIK]\r\n"
        "Mes=03\r\n";
    EXPECT_EQ(InstalacaoTeste::le(path), esperado);
    IniFile again(path);
    EXPECT_EQ(again.readString("ORVIK", "MES"), "03");
    // A file readable by its owner only stays so when written.
    namespace fs = std::filesystem;
    fs::permissions(path.toStdString(), fs::perms::owner_read | fs::perms::owner_write);
    again.writeString("ORVIK", "Mes", "04");
    EXPECT_EQ(fs::status(path.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(again.readString("VORK", "Servidor"), "srv");
}

TEST(IniFile, MissingFileReadsAsDefaultsAndIsCreatedOnWrite) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ORVIKPARAMS.ini";
    IniFile ini(path);
    EXPECT_EQ(ini.readString("ORVIK", "Pasta", "x"), "x");
    EXPECT_FALSE(ini.readBool("ORVIK", "Flag", false));
    ini.writeBool("ORVIK", "Flag", true);
    EXPECT_TRUE(IniFile(path).readBool("orvik", "flag", false));
}

// A full disk leaves the settings file as it was and says why it could not be written.
TEST(IniFile, DiscoCheioMantemArquivoEDizACausa) {
    testdb::DiscoCheio disco;
    if (!disco.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos pequeno";
    const QString path = QString::fromStdString(disco.pasta()) + "/ORVIKPARAMS.ini";
    InstalacaoTeste::grava(path, "[ORVIK]\r\nMES=03\r\n");
    disco.encher();
    IniFile ini(path);
    try {
        ini.writeString("ORVIK", "PASTA", QString(20000, QLatin1Char('x')));
        FAIL() << "a gravação num disco cheio não falhou";
    } catch (const std::runtime_error& e) {
        const QString msg = QString::fromUtf8(e.what());
        EXPECT_TRUE(msg.contains("ORVIKPARAMS.ini")) << e.what();
        EXPECT_TRUE(msg.contains("No space left on device")) << e.what();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[ORVIK]\r\nMES=03\r\n"));
}

// A link at the settings file's name: the file is written in the folder in the link's place,
// with what was read through it; the link's target is never written.
TEST(IniFile, LinkNoNomeESubstituidoEOAlvoFicaIntacto) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/dados";
    const QString fora = dir.path() + "/fora.ini";
    ASSERT_TRUE(QDir().mkpath(pasta));
    InstalacaoTeste::grava(fora, "[ORVIK]\r\nCaminho=C:\\Remessas\\\r\n");
    fs::permissions(fora.toStdString(), fs::perms::owner_read | fs::perms::owner_write);
    const QString path = pasta + "/ORVIKPARAMS.ini";
    fs::create_symlink(fora.toStdString(), path.toStdString());

    IniFile ini(path);
    ini.writeInteger("ORVIK", "UltimoMesGerado", 2);
    EXPECT_FALSE(fs::is_symlink(path.toStdString()));
    EXPECT_EQ(InstalacaoTeste::le(path), QByteArray("[ORVIK]\r\nCaminho=C:\\Remessas\\\r\nUltimoMesGerado=2\r\n"));
    // What was read through a file readable by its owner only stays so.
    EXPECT_EQ(fs::status(path.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(InstalacaoTeste::le(fora), QByteArray("[ORVIK]\r\nCaminho=C:\\Remessas\\\r\n"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"ORVIKPARAMS.ini"});
}
