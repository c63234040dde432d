#include "data/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <linux/posix_acl.h>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "components/arquivotrava.h"
#include "components/gravacaosegura.h"
#include "discocheio.h"
#include "instalacao_teste.h"
#include "outraconta.h"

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

// The bytes of a text as each kind of settings file holds it.
using Codifica = QByteArray (*)(const QString&);
QByteArray utf8(const QString& t) { return t.toUtf8(); }
QByteArray utf8Bom(const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }
QByteArray ansi(const QString& t) { return data::toWindows1252(t); }
QByteArray utf16le(const QString& t) { return utf16(t, true, true); }  // Notepad's "Unicode"
QByteArray utf16be(const QString& t) { return utf16(t, false, true); }

// A literal's bytes, the zero bytes among them.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N]) {
    return QByteArray(literal, N - 1);
}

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
        EXPECT_TRUE(msg.contains("ORVIKPARAMS.ini: não há espaço livre no disco.")) << e.what();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[ORVIK]\r\nMES=03\r\n"));
}

// A folder at the settings file's name: the cause is said in Portuguese, the system's own text
// under "Detalhe" for support; the folder stays as it was, nothing left beside it.
TEST(IniFile, PastaNoNomeDizACausaEmPortugues) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ORVIKPARAMS.ini";
    ASSERT_TRUE(QDir().mkpath(path));
    IniFile ini(path);
    try {
        ini.writeInteger("ORVIK", "UltimoMesGerado", 3);
        FAIL() << "a gravação sobre uma pasta não falhou";
    } catch (const std::runtime_error& e) {
        const QString msg = QString::fromUtf8(e.what());
        EXPECT_TRUE(msg.startsWith("Não foi possível gravar o arquivo " + QDir::toNativeSeparators(path) +
                                   ": já existe uma pasta com esse nome; escolha outro nome ou remova a pasta.\r\r"
                                   "Detalhe: "))
            << e.what();
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"ORVIKPARAMS.ini"});
}

// A link at the settings file's name is read through, and a save is refused naming where it
// points: neither its target is written (it may be anywhere, another user's file) nor the link
// replaced (the target would no longer get the settings).
TEST(IniFile, LinkNoNomeERecusadoDizendoParaOndeAponta) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/dados";
    const QString fora = dir.path() + "/fora.ini";
    ASSERT_TRUE(QDir().mkpath(pasta));
    InstalacaoTeste::grava(fora, "[ORVIK]\r\nCaminho=C:\\Remessas\\\r\n");
    const QString path = pasta + "/ORVIKPARAMS.ini";
    fs::create_symlink(fora.toStdString(), path.toStdString());

    IniFile ini(path);
    EXPECT_EQ(ini.readString("ORVIK", "Caminho"), "C:\\Remessas\\");
    try {
        ini.writeInteger("ORVIK", "UltimoMesGerado", 2);
        FAIL() << "a gravação por um link não foi recusada";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            "Não foi possível gravar o arquivo " + path + ": o arquivo é um link simbólico para \"" + fora +
            "\", e o programa não grava por meio de links; ponha o próprio arquivo no lugar do link."))
            << e.what();
    }
    EXPECT_TRUE(fs::is_symlink(path.toStdString()));
    EXPECT_EQ(InstalacaoTeste::le(fora), QByteArray("[ORVIK]\r\nCaminho=C:\\Remessas\\\r\n"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"ORVIKPARAMS.ini"});
}

// Each line keeps its own end (CR LF, LF or CR alone) and the file its encoding; a new line takes
// the file's most common end, and saving the same values again gives the same bytes. The bytes
// are written out as each encoding has them (UTF-16 a character in two bytes, low first in LE).
TEST(IniFile, LineEndsAndEncodingAreKept) {
    const struct Caso {
        const char* nome;
        QByteArray antes, depois;
    } casos[] = {
        {"CR", "[VORK]\rAno=2022\rServidor=srv\r", "[VORK]\rAno=2022\rServidor=srv\rPasta=C:\\Saída\\\r"},
        {"LF, CR solto no fim", "[VORK]\nAno=2022\nServidor=srv\r", "[VORK]\nAno=2022\nServidor=srv\rPasta=C:\\Saída\\\n"},
        {"CR LF e LF", "[VORK]\r\nAno=2022\nServidor=srv\r\n\r\n[Outra]\r\n",
         "[VORK]\r\nAno=2022\nServidor=srv\r\nPasta=C:\\Saída\\\r\n\r\n[Outra]\r\n"},
        {"sem fim na última linha", "[VORK]\nAno=2022\nServidor=srv", "[VORK]\nAno=2022\nServidor=srv\nPasta=C:\\Saída\\\n"},
        {"UTF-8 com BOM", "\xEF\xBB\xBF[VORK]\r\nAno=2022\r\nServidor=srv\r\n",
         "\xEF\xBB\xBF[VORK]\r\nAno=2022\r\nServidor=srv\r\nPasta=C:\\Saída\\\r\n"},
        {"Windows-1252", "[VORK]\r\nAno=2022\r\nServidor=srv\r\nMunic\xEDpio=Vit\xF3ria\r\n",
         "[VORK]\r\nAno=2022\r\nServidor=srv\r\nMunic\xEDpio=Vit\xF3ria\r\nPasta=C:\\Sa\xED" "da\\\r\n"},
        {"UTF-16LE",
         bytes("\xFF\xFE"
               ";\0 \0M\0u\0n\0i\0c\0\xED\0p\0i\0o\0\r\0\n\0"
               "[\0V\0O\0R\0K\0]\0\r\0\n\0"
               "A\0n\0o\0=\0" "2\0" "0\0" "2\0" "2\0\r\0\n\0"
               "S\0e\0r\0v\0i\0d\0o\0r\0=\0s\0r\0v\0\r\0\n\0"),
         bytes("\xFF\xFE"
               ";\0 \0M\0u\0n\0i\0c\0\xED\0p\0i\0o\0\r\0\n\0"
               "[\0V\0O\0R\0K\0]\0\r\0\n\0"
               "A\0n\0o\0=\0" "2\0" "0\0" "2\0" "2\0\r\0\n\0"
               "S\0e\0r\0v\0i\0d\0o\0r\0=\0s\0r\0v\0\r\0\n\0"
               "P\0a\0s\0t\0a\0=\0C\0:\0\\\0S\0a\0\xED\0d\0a\0\\\0\r\0\n\0")},
        {"UTF-16BE",
         bytes("\xFE\xFF"
               "\0[\0V\0O\0R\0K\0]\0\r\0\n"
               "\0A\0n\0o\0=\0" "2\0" "0\0" "2\0" "2\0\r\0\n"
               "\0S\0e\0r\0v\0i\0d\0o\0r\0=\0s\0r\0v\0\r\0\n"),
         bytes("\xFE\xFF"
               "\0[\0V\0O\0R\0K\0]\0\r\0\n"
               "\0A\0n\0o\0=\0" "2\0" "0\0" "2\0" "2\0\r\0\n"
               "\0S\0e\0r\0v\0i\0d\0o\0r\0=\0s\0r\0v\0\r\0\n"
               "\0P\0a\0s\0t\0a\0=\0C\0:\0\\\0S\0a\0\xED\0d\0a\0\\\0\r\0\n")},
    };
    const QString pasta = QString::fromUtf8("C:\\Saída\\");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString path = dir.path() + "/VORK.INI";
        InstalacaoTeste::grava(path, c.antes);
        IniFile ini(path);
        EXPECT_EQ(ini.sections().value(0), "VORK");
        EXPECT_EQ(ini.readString("VORK", "Ano"), "2022");
        EXPECT_EQ(ini.readString("VORK", "Servidor"), "srv");
        ini.writeString("VORK", "Pasta", pasta);
        EXPECT_EQ(InstalacaoTeste::le(path), c.depois);
        ini.writeString("VORK", "Pasta", pasta);
        EXPECT_EQ(InstalacaoTeste::le(path), c.depois);
        IniFile lido(path);
        EXPECT_EQ(lido.readString("VORK", "Pasta"), pasta);
        EXPECT_EQ(lido.readString("VORK", "Servidor"), "srv");
        lido.writeString("VORK", "Pasta", pasta);
        EXPECT_EQ(InstalacaoTeste::le(path), c.depois);
    }
}

// What the file cannot hold as it is, or what would not be read back as it was given, is refused
// with a message naming the file (and the key): nothing is written and what was read stays.
TEST(IniFile, RefusesWhatTheFileCannotHold) {
    const QByteArray vork = "[VORK]\r\nAno=2022\r\n";
    const QByteArray ansi1252 = "[VORK]\r\nAno=2022\r\nNome=Munic\xEDpio\r\n";
    const struct Caso {
        const char* nome;
        QByteArray entrada;
        QString chave;
        QString valor;
        const char* causa;
    } casos[] = {
        {"quebra de linha LF", vork, "Caminho", "C:\\a\n[VORK]\nAno=1999", "Caminho tem uma quebra de linha"},
        {"quebra de linha CR", vork, "Caminho", "/home/x\r", "Caminho tem uma quebra de linha"},
        {"byte nulo no valor", vork, "Caminho", QString("C:\\a") + QChar(0) + "b", "Caminho tem um caractere nulo"},
        {"caractere fora do Windows-1252", ansi1252, "Caminho", "C:\\Ω", "Caminho tem o caractere \"Ω\""},
        {"caractere fora do plano básico", ansi1252, "Caminho", "C:\\𝄞", "Caminho tem o caractere \"𝄞\""},
        {"metade de um par UTF-16", vork, "Caminho", QString("C:\\") + QChar(0xD834), "caractere inválido"},
        {"chave com =", vork, "a=b", "1", "\"a=b\" não pode ser gravado"},
        {"chave que abre seção", vork, "[Outra]", "1", "\"[Outra]\" não pode ser gravado"},
        {"chave de comentário", vork, ";x", "1", "\";x\" não pode ser gravado"},
        {"chave vazia", vork, " ", "1", "não pode ser gravado"},
        {"chave com quebra de linha", vork, "a\nb", "1", "não pode ser gravado"},
        {"UTF-16 com número ímpar de bytes", utf16le("[VORK]\r\nAno=2022\r\n") + '\n', "Caminho", "C:\\",
         "número ímpar de bytes"},
        {"UTF-16 sem BOM", utf16("[VORK]\r\nAno=2022\r\n", true, false), "Caminho", "C:\\", "bytes nulos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString path = dir.path() + "/ORVIKPARAMS.ini";
        InstalacaoTeste::grava(path, c.entrada);
        IniFile ini(path);
        const QString antes = ini.readString("VORK", "Ano");
        try {
            ini.writeString("VORK", c.chave, c.valor);
            ADD_FAILURE() << "gravou";
        } catch (const std::runtime_error& e) {
            const QString msg = QString::fromUtf8(e.what());
            EXPECT_TRUE(msg.startsWith("Não foi possível gravar o arquivo " + path + ": ")) << e.what();
            EXPECT_TRUE(msg.contains(QString::fromUtf8(c.causa))) << e.what();
        }
        EXPECT_EQ(InstalacaoTeste::le(path), c.entrada);
        EXPECT_FALSE(ini.valueExists("VORK", c.chave));
        EXPECT_EQ(ini.readString("VORK", "Ano"), antes);
        // The file stays writable: a refused value locks nothing out.
        if (IniFile(path).codificacaoReconhecida() && !c.entrada.startsWith("\xFF\xFE")) {
            ini.writeString("VORK", "Depois", "1");
            EXPECT_EQ(IniFile(path).readString("VORK", "Depois"), "1");
        }
    }
}

// A Windows-1252 file is told from UTF-8 by the bytes UTF-8 does not allow. A change that would
// leave it with none, but with bytes that read as UTF-8 ("Ã©" is the UTF-8 of "é"), would be read
// back as other texts: it is refused and the file stays as it was.
TEST(IniFile, RefusesAChangeThatWouldBeReadBackAsUtf8) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ORVIKPARAMS.ini";
    const QByteArray antes = "[ORVIK]\r\nCaminho=C:\\Relat\xF3rios\\\r\nTitulo=\xC3\xA9\r\n";
    InstalacaoTeste::grava(path, antes);
    IniFile ini(path);
    ASSERT_TRUE(ini.isWindows1252());
    ASSERT_EQ(ini.readString("ORVIK", "Titulo"), QString::fromUtf8("Ã©"));
    const auto recusa = [&](const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << "gravou";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("seria lido")) << e.what();
        }
        EXPECT_EQ(InstalacaoTeste::le(path), antes);
        EXPECT_EQ(ini.readString("ORVIK", "Titulo"), QString::fromUtf8("Ã©"));
    };
    recusa([&] { ini.writeString("ORVIK", "Caminho", "/dados/"); });
    recusa([&] { ini.deleteKey("ORVIK", "Caminho"); });
    // A change that keeps a byte UTF-8 does not allow is written as before.
    ini.writeString("ORVIK", "Caminho", QString::fromUtf8("/dados/Saída/"));
    EXPECT_EQ(IniFile(path).readString("ORVIK", "Titulo"), QString::fromUtf8("Ã©"));
    EXPECT_EQ(IniFile(path).readString("ORVIK", "Caminho"), QString::fromUtf8("/dados/Saída/"));
}

// A save of several values checks them all before it writes any, and writes them in one replace
// of the file; a refusal names what the value is to the user and what to do.
TEST(IniFile, SaveOfSeveralValuesIsAllOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ORVIKPARAMS.ini";
    const QByteArray antes = "[ORVIK]\r\nTipoUltimaGeracao=1\r\nUltimoMesGerado=2\r\nCaminho=C:\\Sa\xED" "da\\\r\n";
    InstalacaoTeste::grava(path, antes);
    IniFile ini(path);
    const auto valores = [](const QString& pasta) {
        return std::vector<IniFile::Valor>{
            {"ORVIK", "TipoUltimaGeracao", "3", {}, {}},
            {"ORVIK", "UltimoMesGerado", "7", {}, {}},
            {"ORVIK", "UltimaEntidadeGerada", "4", {}, {}},
            {"ORVIK", "Caminho", pasta, "o nome da pasta de geração dos arquivos", "Escolha outra pasta."}};
    };
    for (const QString& pasta : {QString::fromUtf8("/home/u/дир/"), QString("/home/u/a\nb/")}) {
        SCOPED_TRACE(pasta.toStdString());
        try {
            ini.write(valores(pasta));
            ADD_FAILURE() << "gravou";
        } catch (const std::runtime_error& e) {
            const QString msg = QString::fromUtf8(e.what());
            EXPECT_TRUE(msg.contains(": o nome da pasta de geração dos arquivos tem ")) << e.what();
            EXPECT_FALSE(msg.contains("Caminho")) << e.what();
            EXPECT_TRUE(msg.contains(".\rEscolha outra pasta.")) << e.what();
        }
        EXPECT_EQ(InstalacaoTeste::le(path), antes);
        EXPECT_EQ(ini.readString("ORVIK", "UltimoMesGerado"), "2");
        EXPECT_FALSE(ini.valueExists("ORVIK", "UltimaEntidadeGerada"));
    }
    // A character the file's Windows-1252 lacks: UTF-8 is offered as the other way out.
    try {
        ini.write(valores(QString::fromUtf8("/home/u/дир/")));
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("\"UTF-8\"")) << e.what();
    }

    ini.write(valores("/home/u/saida/"));
    EXPECT_EQ(InstalacaoTeste::le(path), QByteArray("[ORVIK]\r\nTipoUltimaGeracao=3\r\nUltimoMesGerado=7\r\n"
                                                    "Caminho=/home/u/saida/\r\nUltimaEntidadeGerada=4\r\n"));
}

// The bytes of the lines a save does not change stay as they were: a last line without an end
// does not gain one, a rewritten line keeps its own end.
TEST(IniFile, LinesNotChangedKeepTheirBytes) {
    const struct Caso {
        const char* nome;
        const char* antes;
        const char* chave;
        const char* depois;
    } casos[] = {
        {"última linha sem fim", "[VORK]\nAno=2022\nServidor=srv", "Ano", "[VORK]\nAno=2023\nServidor=srv"},
        {"a própria última linha", "[VORK]\r\nServidor=srv\r\nAno=2022", "Ano", "[VORK]\r\nServidor=srv\r\nAno=2023"},
        {"fim próprio da linha", "[VORK]\r\nAno=2022\nServidor=srv\r\n\r\n", "Ano",
         "[VORK]\r\nAno=2023\nServidor=srv\r\n\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString path = dir.path() + "/VORK.INI";
        InstalacaoTeste::grava(path, c.antes);
        IniFile ini(path);
        ini.writeString("VORK", c.chave, "2023");
        EXPECT_EQ(InstalacaoTeste::le(path), QByteArray(c.depois));
        ini.writeString("VORK", c.chave, "2023");
        EXPECT_EQ(InstalacaoTeste::le(path), QByteArray(c.depois));
    }
}

// Files made of random pieces: a new section is added after every byte that was there, what
// was read is read again, and a second save of the same value changes nothing.
TEST(IniFile, RandomFilesKeepEveryByteAndKey) {
    const char* pedacos[] = {"[VORK]", "[outra]", "Ano=2022", " Chave = valor ", "=x", "; [comentário]",
                             "Município=São Mateus", "[", "]", "a=b=c", " ", "\t", "\r", "\n", "\r\n",
                             "\r\r\n", "\n\r", "ç", "€"};
    const Codifica codificacoes[] = {utf8, utf8Bom, ansi, utf16le, utf16be};
    QRandomGenerator aleatorio(2022);
    const QString valor = QString::fromUtf8("C:\\Saída ç");
    for (int n = 0; n < 200; ++n) {
        const int cod = aleatorio.bounded(5);
        QString texto;
        for (int i = aleatorio.bounded(25); i > 0; --i) texto += QString::fromUtf8(pedacos[aleatorio.bounded(19)]);
        QByteArray bytes = codificacoes[cod](texto);
        if (cod < 3)  // stray bytes, none of them zero nor a UTF-16 mark
            for (int i = aleatorio.bounded(3); i > 0; --i)
                bytes.insert(aleatorio.bounded(bytes.size() + 1), char(aleatorio.bounded(1, 0xFE)));
        SCOPED_TRACE(testing::Message() << "arquivo " << n << ": " << bytes.toHex().constData());
        QTemporaryDir dir;
        const QString path = dir.path() + "/VORK.INI";
        InstalacaoTeste::grava(path, bytes);
        IniFile ini(path);
        std::vector<std::array<QString, 3>> lidos;  // section, key, value
        for (const QString& s : ini.sections())
            for (const QString& k : ini.keys(s)) lidos.push_back({s, k, ini.readString(s, k)});
        ini.writeString("Orvik Teste", "Chave", valor);
        const QByteArray gravado = InstalacaoTeste::le(path);
        ASSERT_TRUE(gravado.startsWith(bytes));
        IniFile lido(path);
        EXPECT_EQ(lido.readString("Orvik Teste", "Chave"), valor);
        for (const auto& [s, k, v] : lidos) EXPECT_EQ(lido.readString(s, k), v) << s.toStdString() << "/" << k.toStdString();
        lido.writeString("Orvik Teste", "Chave", valor);
        EXPECT_EQ(InstalacaoTeste::le(path), gravado);
    }
}

// --- two users of one installation ----------------------------------------------------------

namespace {

// Saves the value of the key Caminho, as the account the parent named: "gravou", or the refusal.
// ORVIK_ESPERA_MS: how long it waits for another save of the file. ORVIK_PARAR: "matar", it is
// killed (kill -9) when the file written in place holds its new bytes but not yet their length;
// "esperar", it says "no meio" there and goes on at a line of its input. ORVIK_LIMITE: the size
// past which a write ends the process (SIGXFSZ), in the middle of that write.
ORVIK_ENTRADA_FILHO(GravarConfiguracaoComoOutraConta) {
    if (!assumirConta()) return 90;
    if (const int ms = qEnvironmentVariableIntValue("ORVIK_ESPERA_MS"); ms > 0)
        Funcoes::GravacaoSegura::definirEspera(std::chrono::milliseconds(ms));
    Funcoes::travas::definirGancho([parar = qEnvironmentVariable("ORVIK_PARAR")](Funcoes::travas::Etapa e, const QByteArray&) {
        if (e != Funcoes::travas::Etapa::ReescritaNoLugar) return;
        if (parar == u"matar") ::raise(SIGKILL);
        if (parar == u"esperar") {
            std::printf("no meio\n");
            std::fflush(stdout);
            std::getchar();
        }
    });
    if (const rlim_t limite = qEnvironmentVariable("ORVIK_LIMITE").toULongLong(); limite > 0) {
        const rlimit semCore{0, 0}, tamanho{limite, limite};
        if (::setrlimit(RLIMIT_CORE, &semCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &tamanho) != 0) return 91;
    }
    QString resposta = QStringLiteral("gravou");
    try {
        IniFile(qEnvironmentVariable("ORVIK_INI")).writeString("ORVIK", "Caminho", qEnvironmentVariable("ORVIK_VALOR"));
    } catch (const std::exception& e) {
        resposta = QString::fromUtf8(e.what());
    }
    std::printf("resposta: %s\n", resposta.replace(QLatin1Char('\r'), QLatin1Char('|')).toUtf8().constData());
    return 0;
}

QString gravarComo(const Conta& conta, const QString& ini, const QString& valor, QMap<QString, QString> ambiente = {}) {
    ambiente.insert("ORVIK_INI", ini);
    ambiente.insert("ORVIK_VALOR", valor);
    const SaidaFilho s = executarComo(conta, "GravarConfiguracaoComoOutraConta", ambiente);
    const qsizetype p = s.saida.indexOf("resposta: ");
    if (!s.terminou || s.status != 0 || p < 0) return "o filho falhou: " + s.saida;
    return s.saida.mid(p + 10).section(QLatin1Char('\n'), 0, 0);
}

struct Dono {
    uid_t usuario;
    gid_t grupo;
    mode_t modo;
    bool operator==(const Dono&) const = default;
};

void PrintTo(const Dono& d, std::ostream* os) { *os << d.usuario << ":" << d.grupo << " " << std::oct << d.modo; }

Dono dono(const QString& caminho) {
    struct stat st {};
    ::lstat(QFile::encodeName(caminho).constData(), &st);
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

void darA(const QString& caminho, uid_t usuario, gid_t grupo, mode_t modo) {
    ASSERT_EQ(::lchown(QFile::encodeName(caminho).constData(), usuario, grupo), 0) << caminho.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), modo), 0) << caminho.toStdString();
}

QStringList arquivosDaPasta(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A settings file in a folder a group shares (the folder 0775 and the file 0664 of that group):
// a save keeps the file the group's and its owner's, so that every user of the group saves
// after another. The owner's save replaces the file; another user's, who cannot give a file
// away, writes it in place; the superuser's gives the file back to whom it was.
TEST(IniFile, ArquivoDeUmaPastaDoGrupoContinuaDoGrupo) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    const gid_t grupo = numeroLivre(3);
    const Conta a = contaDeTeste(1, {grupo}), b = contaDeTeste(2, {grupo});
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString pasta = dir.path() + "/dados";
    ASSERT_TRUE(QDir().mkpath(pasta));
    darA(pasta, a.usuario, grupo, 0775);
    const QString ini = pasta + "/ORVIKPARAMS.ini";
    InstalacaoTeste::grava(ini, "; pasta da remessa\r\n[ORVIK]\r\nTipoUltimaGeracao=1\r\nCaminho=/remessas/inicial/\r\n");
    darA(ini, a.usuario, grupo, 0664);

    const std::pair<Conta, QString> gravacoes[] = {{a, "/remessas/de-a/"}, {b, "/b/"}, {a, "/remessas/de-a/de-novo/"},
                                                   {b, "/remessas/de-b/mais-longa/"}};
    for (const auto& [conta, valor] : gravacoes) {
        SCOPED_TRACE(testing::Message() << "usuário " << conta.usuario << ", " << valor.toStdString());
        EXPECT_EQ(gravarComo(conta, ini, valor), "gravou");
        EXPECT_EQ(InstalacaoTeste::le(ini), "; pasta da remessa\r\n[ORVIK]\r\nTipoUltimaGeracao=1\r\nCaminho=" + valor.toUtf8() + "\r\n");
        EXPECT_EQ(dono(ini), (Dono{a.usuario, grupo, 0664}));
    }
    IniFile(ini).writeString("ORVIK", "Caminho", "/remessas/do-administrador/");
    EXPECT_EQ(IniFile(ini).readString("ORVIK", "Caminho"), "/remessas/do-administrador/");
    EXPECT_EQ(dono(ini), (Dono{a.usuario, grupo, 0664}));
    EXPECT_EQ(arquivosDaPasta(pasta), QStringList{"ORVIKPARAMS.ini"});
}

// A file everyone may write, in a folder the user cannot write: written in place it would have no
// copy beside it to come back from a save stopped half way, so the save is refused, saying why
// and what to do, and the file stays as it was. A link at the name is refused as anywhere.
TEST(IniFile, ArquivoQueTodosGravamNumaPastaSemGravacaoERecusadoComACausa) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    const Conta a = contaDeTeste(1), b = contaDeTeste(2);
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString pasta = dir.path() + "/dados";
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString ini = pasta + "/ORVIKPARAMS.ini", fora = dir.path() + "/fora.ini", link = pasta + "/LINK.ini";
    InstalacaoTeste::grava(ini, "[ORVIK]\r\nCaminho=/remessas/inicial/\r\nUltimoMesGerado=3\r\n");
    darA(ini, a.usuario, a.grupo, 0666);
    InstalacaoTeste::grava(fora, "[ORVIK]\r\nCaminho=/fora/\r\n");
    darA(fora, a.usuario, a.grupo, 0666);
    std::filesystem::create_symlink(fora.toStdString(), link.toStdString());
    darA(pasta, a.usuario, a.grupo, 0755);

    const QString recusa = gravarComo(b, ini, "/r/");
    EXPECT_EQ(recusa, "Não foi possível gravar o arquivo " + ini + ": sem permissão para gravar na pasta \"" + pasta +
                          "\", onde a gravação guarda uma cópia do arquivo até terminar.|Peça a quem administra a pasta "
                          "que dê aos usuários do programa permissão de gravação nela.||Detalhe: Permission denied");
    EXPECT_EQ(InstalacaoTeste::le(ini), "[ORVIK]\r\nCaminho=/remessas/inicial/\r\nUltimoMesGerado=3\r\n");
    EXPECT_EQ(dono(ini), (Dono{a.usuario, a.grupo, 0666}));
    const QString recusaLink = gravarComo(b, link, "/x/");
    EXPECT_TRUE(recusaLink.startsWith("Não foi possível gravar o arquivo " + link + ": o arquivo é um link simbólico para \"" +
                                      fora + "\""))
        << recusaLink.toStdString();
    EXPECT_EQ(InstalacaoTeste::le(fora), "[ORVIK]\r\nCaminho=/fora/\r\n");
    EXPECT_EQ(arquivosDaPasta(pasta), (QStringList{"LINK.ini", "ORVIKPARAMS.ini"}));
}

// Two saves in place at once: the second waits for the first to let go of the file, and the
// file holds one whole text, never the two mixed.
TEST(IniFile, GravacaoNoLugarEsperaAQueEstaEmCurso) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString ini = dir.path() + "/ORVIKPARAMS.ini";
    const QByteArray antes = "[ORVIK]\r\nCaminho=/remessas/uma-pasta-bem-mais-longa-que-a-outra/\r\n";
    InstalacaoTeste::grava(ini, antes);
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0666), 0);
    // A save in place under way, as another user's holds the file.
    const int emCurso = ::open(QFile::encodeName(ini).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_TRUE(Funcoes::travas::travar(emCurso, false));
    auto outra = std::async(std::launch::async, [&] { return gravarComo(contaDeTeste(2), ini, "/r/"); });
    EXPECT_EQ(outra.wait_for(std::chrono::seconds(2)), std::future_status::timeout);
    EXPECT_EQ(InstalacaoTeste::le(ini), antes);
    ::close(emCurso);
    EXPECT_EQ(outra.get(), "gravou");
    EXPECT_EQ(InstalacaoTeste::le(ini), "[ORVIK]\r\nCaminho=/r/\r\n");
}

// A save refused names its true cause: another user's file that this user may not write.
TEST(IniFile, RecusaDoArquivoDeOutroUsuarioDizDeQuemEle) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    const gid_t grupo = numeroLivre(3);
    const Conta a = contaDeTeste(1, {grupo}), b = contaDeTeste(2, {grupo});
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    darA(dir.path(), a.usuario, grupo, 0775);
    const QString ini = dir.path() + "/ORVIKPARAMS.ini";
    const QByteArray antes = "[ORVIK]\r\nCaminho=/remessas/de-a/\r\n";
    InstalacaoTeste::grava(ini, antes);
    darA(ini, a.usuario, a.grupo, 0644);
    const QString recusa = gravarComo(b, ini, "/remessas/de-b/");
    EXPECT_TRUE(recusa.startsWith("Não foi possível gravar o arquivo " + ini + ": o arquivo pertence a outro usuário (\"" +
                                  QString::number(a.usuario) + "\") e este usuário não tem permissão para alterá-lo;"))
        << recusa.toStdString();
    EXPECT_EQ(InstalacaoTeste::le(ini), antes);
}

// A full disk under a file written in place leaves it as it was and says why.
TEST(IniFile, DiscoCheioNaGravacaoNoLugarMantemOArquivo) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    testdb::DiscoCheio disco;
    if (!disco.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos pequeno";
    const QString pasta = QString::fromStdString(disco.pasta());
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0777), 0);
    const QString ini = pasta + "/ORVIKPARAMS.ini";
    const QByteArray antes = "[ORVIK]\r\nMES=03\r\n";
    InstalacaoTeste::grava(ini, antes);
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0666), 0);
    disco.encher();
    const QString recusa = gravarComo(contaDeTeste(2), ini, QString(20000, QLatin1Char('x')));
    EXPECT_TRUE(recusa.contains("ORVIKPARAMS.ini: não há espaço livre no disco.")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("Detalhe: No space left on device")) << recusa.toStdString();
    EXPECT_EQ(InstalacaoTeste::le(ini), antes);
}

// --- a file written in place, whole for every reader ------------------------------------------

namespace {

// A folder every user may write and in it a file of the superuser's that everyone may write: the
// test users' saves write it in place, as another member's file in a folder of a group.
struct ArquivoDeOutro {
    QTemporaryDir dir;
    QString ini = dir.path() + "/ORVIKPARAMS.ini";
    explicit ArquivoDeOutro(const QByteArray& texto) {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        InstalacaoTeste::grava(ini, texto);
        ::chmod(QFile::encodeName(ini).constData(), 0666);
    }
    QString copia() const { return dir.path() + "/" + Funcoes::GravacaoSegura::nomeCopia(ini); }
};

const QByteArray kAntes = "; pasta da remessa\r\n[ORVIK]\r\nCaminho=/remessas/pasta-antiga-de-todo-mundo/\r\nUltimoMesGerado=3\r\n";
QByteArray comCaminho(const QString& valor) {
    return "; pasta da remessa\r\n[ORVIK]\r\nCaminho=" + valor.toUtf8() + "\r\nUltimoMesGerado=3\r\n";
}

// What a reader of the settings has: the key Caminho and every key of the section.
QStringList lido(const QString& ini) {
    const IniFile f(ini);
    return QStringList{f.readString("ORVIK", "Caminho")} + f.keys("ORVIK");
}

// Until the child writes `marca`; false when it ends or stays silent first.
bool aguardarSaida(QProcess& p, const char* marca, QByteArray& saida) {
    while (!saida.contains(marca) && p.waitForReadyRead(60000)) saida += p.readAll();
    return saida.contains(marca);
}

class EsperaDeTeste {
public:
    explicit EsperaDeTeste(std::chrono::milliseconds ms) { Funcoes::GravacaoSegura::definirEspera(ms); }
    ~EsperaDeTeste() { Funcoes::GravacaoSegura::definirEspera(anterior_); }

private:
    std::chrono::milliseconds anterior_ = Funcoes::GravacaoSegura::espera();
};

const QString kEmUso = QStringLiteral(
    "o arquivo está em uso por outro usuário ou outra estação, que não terminou de lê-lo ou gravá-lo; tente de novo "
    "em alguns instantes; se a mensagem se repetir, verifique a conexão com a pasta compartilhada");

}  // namespace

// A save in place stopped in the middle of its write (kill -9; a write cut short by the end of
// the process) leaves in the file neither the earlier text nor the new one: the next read has
// the earlier text whole and puts it back in the file, its copy gone, and a save after that
// writes as ever.
TEST(IniFile, GravacaoNoLugarInterrompidaVoltaAoTextoInteiro) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    const QString longa = "/nova/" + QString(300, QLatin1Char('x')) + "/";
    const struct Caso {
        const char* nome;
        QString valor;
        QMap<QString, QString> ambiente;
    } casos[] = {
        {"kill -9 entre os bytes novos e o tamanho", "/nova/", {{"ORVIK_PARAR", "matar"}}},
        {"fim do processo no meio da escrita", longa, {{"ORVIK_LIMITE", QString::number(kAntes.size() + 40)}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ArquivoDeOutro f(kAntes);
        const QString resposta = gravarComo(contaDeTeste(2), f.ini, c.valor, c.ambiente);
        ASSERT_FALSE(resposta.contains("gravou")) << resposta.toStdString();
        const QByteArray parado = InstalacaoTeste::le(f.ini);
        ASSERT_NE(parado, kAntes);
        ASSERT_NE(parado, comCaminho(c.valor));
        EXPECT_EQ(lido(f.ini), (QStringList{"/remessas/pasta-antiga-de-todo-mundo/", "Caminho", "UltimoMesGerado"}));
        EXPECT_EQ(InstalacaoTeste::le(f.ini), kAntes);
        EXPECT_EQ(arquivosDaPasta(f.dir.path()), QStringList{"ORVIKPARAMS.ini"});
        EXPECT_EQ(gravarComo(contaDeTeste(2), f.ini, "/r/"), "gravou");
        EXPECT_EQ(InstalacaoTeste::le(f.ini), comCaminho("/r/"));
    }
}

// A save stopped half way by an owner's save that comes before any read: the owner's save
// replaces the file whole, and no copy is left to bring the earlier text back over it.
TEST(IniFile, GravacaoDoDonoDepoisDeUmaInterrompidaFicaComOTextoDele) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    ArquivoDeOutro f(kAntes);
    ASSERT_FALSE(gravarComo(contaDeTeste(2), f.ini, "/nova/", {{"ORVIK_PARAR", "matar"}}).contains("gravou"));
    ASSERT_TRUE(QFile::exists(f.copia()));
    Funcoes::GravacaoSegura g(f.ini, Funcoes::GravacaoSegura::Permissoes::DeConfiguracao);
    ASSERT_TRUE(g.abrir() && g.gravar(comCaminho("/do-dono/")) && g.concluir()) << g.erro().toStdString();
    EXPECT_EQ(lido(f.ini), (QStringList{"/do-dono/", "Caminho", "UltimoMesGerado"}));
    EXPECT_EQ(InstalacaoTeste::le(f.ini), comCaminho("/do-dono/"));
    EXPECT_EQ(arquivosDaPasta(f.dir.path()), QStringList{"ORVIKPARAMS.ini"});
}

// A read while another user's save rewrites the file waits for it and has the new text whole;
// one that waits past its limit has nothing (and a save after it is refused), never the half
// text the file holds meanwhile.
TEST(IniFile, LeituraDuranteAGravacaoNoLugarTemUmTextoInteiro) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    ArquivoDeOutro f(kAntes);
    QProcess outra;
    iniciarComo(outra, contaDeTeste(2), "GravarConfiguracaoComoOutraConta",
                {{"ORVIK_INI", f.ini}, {"ORVIK_VALOR", "/nova/"}, {"ORVIK_PARAR", "esperar"}});
    QByteArray saida;
    ASSERT_TRUE(aguardarSaida(outra, "no meio", saida)) << saida.toStdString();
    ASSERT_NE(InstalacaoTeste::le(f.ini), comCaminho("/nova/"));  // the half text, without the lock
    {
        EsperaDeTeste curta(std::chrono::milliseconds(100));
        IniFile cedo(f.ini);
        EXPECT_EQ(cedo.erroLeitura(), EWOULDBLOCK);
        EXPECT_TRUE(cedo.sections().isEmpty());
        try {
            cedo.writeString("ORVIK", "Caminho", "/x/");
            FAIL() << "a gravação de um arquivo não lido não foi recusada";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Não foi possível gravar o arquivo " + f.ini +
                                                               ": o arquivo não pode ser lido (" + kEmUso + ")."))
                << e.what();
        }
    }
    auto leitura = std::async(std::launch::async, [&] { return lido(f.ini); });
    outra.write("\n");
    outra.waitForBytesWritten(60000);
    EXPECT_EQ(leitura.get(), (QStringList{"/nova/", "Caminho", "UltimoMesGerado"}));
    ASSERT_TRUE(aguardarSaida(outra, "resposta:", saida) && outra.waitForFinished(60000)) << saida.toStdString();
    EXPECT_TRUE(saida.contains("resposta: gravou")) << saida.toStdString();
    EXPECT_EQ(InstalacaoTeste::le(f.ini), comCaminho("/nova/"));
    EXPECT_EQ(arquivosDaPasta(f.dir.path()), QStringList{"ORVIKPARAMS.ini"});
}

// A save behind a read or save that holds the file (on a share that stalls) waits a limited
// time and then says so, the file as it was: another user's save in place and the owner's alike.
TEST(IniFile, GravacaoAtrasDeOutraEsperaUmTempoLimitadoEDizPorque) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    ArquivoDeOutro f(kAntes);
    const int parada = ::open(QFile::encodeName(f.ini).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(Funcoes::travas::travarParaLer(parada), Funcoes::travas::Estado::Livre);
    const QString esperado = "Não foi possível gravar o arquivo " + f.ini + ": " + kEmUso + ".";
    const QString daOutra = gravarComo(contaDeTeste(2), f.ini, "/r/", {{"ORVIK_ESPERA_MS", "200"}});
    EXPECT_TRUE(daOutra.startsWith(esperado)) << daOutra.toStdString();
    {
        EsperaDeTeste curta(std::chrono::milliseconds(200));
        try {
            IniFile(f.ini).writeString("ORVIK", "Caminho", "/do-dono/");
            FAIL() << "a gravação não esperou pela leitura em curso";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(esperado)) << e.what();
        }
    }
    ::close(parada);
    EXPECT_EQ(InstalacaoTeste::le(f.ini), kAntes);
    EXPECT_EQ(arquivosDaPasta(f.dir.path()), QStringList{"ORVIKPARAMS.ini"});
}

namespace {

// An access list as the system keeps it (the attribute "system.posix_acl_access"): entries of
// a tag, permissions and a user or group number, in the order the system sorts them.
struct EntradaAcl {
    quint16 tag, permissoes;
    quint32 id = ACL_UNDEFINED_ID;
};
QByteArray listaDeAcesso(std::initializer_list<EntradaAcl> entradas) {
    QByteArray a(4 + 8 * entradas.size(), '\0');
    auto* p = reinterpret_cast<uchar*>(a.data());
    qToLittleEndian<quint32>(2, p);  // the list's version
    p += 4;
    for (const EntradaAcl& e : entradas) {
        qToLittleEndian<quint16>(e.tag, p);
        qToLittleEndian<quint16>(e.permissoes, p + 2);
        qToLittleEndian<quint32>(e.id, p + 4);
        p += 8;
    }
    return a;
}

QByteArray listaDe(const QString& caminho) {
    QByteArray a(1024, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(caminho).constData(), "system.posix_acl_access", a.data(), a.size());
    return n < 0 ? QByteArray() : a.left(n);
}

}  // namespace

// A file whose access list names users keeps it through every save: the owner's (a new file in
// its place), another member's (in place) and the superuser's. Without it a user named there
// would lose access, and the group would gain what the list's mask gave.
TEST(IniFile, ListaDeAcessoDoArquivoFicaComEle) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    const gid_t grupo = numeroLivre(4);
    const Conta a = contaDeTeste(1, {grupo}), b = contaDeTeste(2, {grupo}), c = contaDeTeste(3);
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString pasta = dir.path() + "/dados";
    ASSERT_TRUE(QDir().mkpath(pasta));
    darA(pasta, a.usuario, grupo, 02775);
    const QString ini = pasta + "/ORVIKPARAMS.ini";
    InstalacaoTeste::grava(ini, kAntes);
    darA(ini, a.usuario, grupo, 0640);
    // The owner and b write, c reads, the group reads (the mask lets b write).
    const QByteArray lista = listaDeAcesso({{ACL_USER_OBJ, ACL_READ | ACL_WRITE},
                                            {ACL_USER, ACL_READ | ACL_WRITE, b.usuario},
                                            {ACL_USER, ACL_READ, c.usuario},
                                            {ACL_GROUP_OBJ, ACL_READ},
                                            {ACL_MASK, ACL_READ | ACL_WRITE},
                                            {ACL_OTHER, 0}});
    if (::setxattr(QFile::encodeName(ini).constData(), "system.posix_acl_access", lista.constData(), lista.size(), 0) != 0)
        GTEST_SKIP() << "o sistema de arquivos da pasta temporária não guarda listas de acesso (ACL): "
                     << std::strerror(errno);
    ASSERT_EQ(dono(ini), (Dono{a.usuario, grupo, 0660}));

    for (const auto& [conta, valor] : {std::pair{a, QString("/de-a/")}, std::pair{b, QString("/de-b/")}}) {
        SCOPED_TRACE(testing::Message() << "usuário " << conta.usuario);
        EXPECT_EQ(gravarComo(conta, ini, valor), "gravou");
        EXPECT_EQ(InstalacaoTeste::le(ini), comCaminho(valor));
        EXPECT_EQ(listaDe(ini), lista);
        EXPECT_EQ(dono(ini), (Dono{a.usuario, grupo, 0660}));
    }
    IniFile(ini).writeString("ORVIK", "Caminho", "/do-administrador/");
    EXPECT_EQ(listaDe(ini), lista);
    EXPECT_EQ(dono(ini), (Dono{a.usuario, grupo, 0660}));
    EXPECT_EQ(arquivosDaPasta(pasta), QStringList{"ORVIKPARAMS.ini"});
}

// A file with a second name (a hard link) stays one file with two names through every save, the
// owner's, another member's and the superuser's: both names show the text saved.
TEST(IniFile, ArquivoComOutroNomeContinuaUmSoArquivo) {
    if (!podeUsarOutrasContas()) GTEST_SKIP() << semOutrasContas();
    const gid_t grupo = numeroLivre(3);
    const Conta a = contaDeTeste(1, {grupo}), b = contaDeTeste(2, {grupo});
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString pasta = dir.path() + "/dados";
    ASSERT_TRUE(QDir().mkpath(pasta));
    darA(pasta, a.usuario, grupo, 02775);
    const QString ini = pasta + "/ORVIKPARAMS.ini", outro = pasta + "/ORVIKPARAMS-2022.ini";
    InstalacaoTeste::grava(ini, kAntes);
    darA(ini, a.usuario, grupo, 0664);
    ASSERT_EQ(::link(QFile::encodeName(ini).constData(), QFile::encodeName(outro).constData()), 0);
    struct stat inicio {};
    ::stat(QFile::encodeName(ini).constData(), &inicio);

    for (const auto& [conta, valor] : {std::pair{a, QString("/de-a/")}, std::pair{b, QString("/de-b/")}}) {
        SCOPED_TRACE(testing::Message() << "usuário " << conta.usuario);
        EXPECT_EQ(gravarComo(conta, ini, valor), "gravou");
        EXPECT_EQ(InstalacaoTeste::le(outro), comCaminho(valor));
    }
    IniFile(ini).writeString("ORVIK", "Caminho", "/do-administrador/");
    EXPECT_EQ(InstalacaoTeste::le(outro), comCaminho("/do-administrador/"));
    struct stat fim {};
    ::stat(QFile::encodeName(outro).constData(), &fim);
    EXPECT_EQ(fim.st_ino, inicio.st_ino);
    EXPECT_EQ(fim.st_nlink, 2u);
    EXPECT_EQ(dono(ini), (Dono{a.usuario, grupo, 0664}));
    EXPECT_EQ(arquivosDaPasta(pasta), (QStringList{"ORVIKPARAMS-2022.ini", "ORVIKPARAMS.ini"}));
}
