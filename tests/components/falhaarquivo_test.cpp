#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include "components/falhaarquivo.h"
#include "discocheio.h"
#include "semgravacao.h"

using Funcoes::causaFalhaGravacao;
using Funcoes::comDetalhe;

namespace {

// A folder on a disk mounted read-only, for as long as it lives (the superuser only).
class DiscoSomenteLeitura {
public:
    explicit DiscoSomenteLeitura(const QString& pasta) : pasta_(QFile::encodeName(pasta)) {
        QDir().mkpath(pasta);
        montado_ = ::mount("tmpfs", pasta_.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    ~DiscoSomenteLeitura() {
        if (montado_) ::umount2(pasta_.constData(), MNT_DETACH);
    }
    bool ok() const { return montado_; }

private:
    QByteArray pasta_;
    bool montado_ = false;
};

}  // namespace

// Each cause is said in Portuguese alone, whatever the system's code: the system's own text
// never goes into it.
TEST(FalhaArquivo, CausaEmPortuguesSemOTextoDoSistema) {
    QTemporaryDir dir;
    const QString raiz = dir.path();
    ASSERT_TRUE(QDir().mkpath(raiz + "/ocupado.xml"));
    QFile arquivo(raiz + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    struct Caso {
        QString caminho;
        int codigo;
        QString causa;
    };
    const Caso casos[] = {
        {raiz + "/ocupado.xml", EISDIR, "já existe uma pasta com esse nome; escolha outro nome ou remova a pasta"},
        {raiz + "/falta/A.xml", ENOENT,
         "a pasta \"" + QDir::toNativeSeparators(raiz + "/falta") + "\" não existe; crie-a ou escolha outra pasta"},
        {raiz + "/arquivo/A.xml", ENOTDIR, "\"" + QDir::toNativeSeparators(raiz + "/arquivo") + "\" não é uma pasta"},
        {raiz + "/A.xml", ENOSPC, "não há espaço livre no disco"},
        {raiz + "/A.xml", EDQUOT, "não há espaço livre no disco"},
        {raiz + "/A.xml", EACCES, "o arquivo está protegido contra gravação ou aberto em outro programa"},
        {raiz + "/A.xml", EIO, "falha de gravação no disco"},
    };
    for (const Caso& c : casos) EXPECT_EQ(causaFalhaGravacao(c.caminho, c.codigo), c.causa) << c.codigo;
}

// A read-only disk is told as such, whoever asks (the superuser writes past any permission,
// not past a read-only disk), and not as a lack of permission.
TEST(FalhaArquivo, DiscoSomenteLeitura) {
    QTemporaryDir dir;
    DiscoSomenteLeitura leitura(dir.path() + "/leitura");
    if (!leitura.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos somente para leitura";
    const QString esperada = "a pasta \"" + QDir::toNativeSeparators(dir.path() + "/leitura") +
                             "\" está num disco somente para leitura; escolha outra pasta";
    EXPECT_EQ(causaFalhaGravacao(dir.path() + "/leitura/A.xml", EROFS), esperada);
    EXPECT_EQ(causaFalhaGravacao(dir.path() + "/leitura/A.xml"), esperada);
}

// The system's text goes under "Detalhe", on a paragraph of its own, when it says something.
TEST(FalhaArquivo, TextoDoSistemaSoComoDetalhe) {
    EXPECT_EQ(comDetalhe("Não foi possível gravar o arquivo \"A.xml\": não há espaço livre no disco.",
                         " No space left on device\n"),
              "Não foi possível gravar o arquivo \"A.xml\": não há espaço livre no disco.\r\rDetalhe: No space left "
              "on device");
    EXPECT_EQ(comDetalhe("Causa.", ""), "Causa.");
    EXPECT_EQ(comDetalhe("Causa.", "Unknown error"), "Causa.");
}

// A folder where no file can be made is told with the causes of any failed write, the remedy of
// choosing another folder once, and the system's text under "Detalhe".
TEST(FalhaArquivo, PastaSemGravacaoComAsMesmasCausas) {
    QTemporaryDir dir;
    const QString falta = QDir::toNativeSeparators(dir.path() + "/falta");
    const QString pasta = QDir::toNativeSeparators(dir.path());
    EXPECT_EQ(Funcoes::pastaSemGravacao(dir.path() + "/falta", ENOENT),
              "Não é possível gravar arquivos na pasta \"" + falta +
                  "\": a pasta não existe.\rEscolha outra pasta.\r\rDetalhe: No such file or directory");
    EXPECT_EQ(Funcoes::pastaSemGravacao(dir.path(), ENOSPC),
              "Não é possível gravar arquivos na pasta \"" + pasta +
                  "\": não há espaço livre no disco.\rEscolha outra pasta.\r\rDetalhe: No space left on device");
    EXPECT_EQ(Funcoes::pastaSemGravacao(dir.path(), EIO),
              "Não é possível gravar arquivos na pasta \"" + pasta +
                  "\": falha de gravação no disco.\rEscolha outra pasta.\r\rDetalhe: Input/output error");
}

// The message names the folder once: the cause of a folder that refuses files says "a pasta",
// whatever refuses them, and a file of the folder that is in the way is told as such.
TEST(FalhaArquivo, PastaSemGravacaoNomeiaAPastaUmaVez) {
    QTemporaryDir dir;
    const QString raiz = dir.path();
    ASSERT_TRUE(QDir().mkpath(raiz + "/protegida"));
    SemGravacao protegida(raiz + "/protegida");
    if (!protegida.ok()) GTEST_SKIP() << protegida.motivo().toStdString();
    DiscoSomenteLeitura leitura(raiz + "/leitura");
    QFile arquivo(raiz + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ASSERT_TRUE(QDir().mkpath(raiz + "/ocupada/.ORVIK_geracao.trava"));
    struct Caso {
        QString pasta;
        int codigo;
        QString arquivo;
        QString causa;
    };
    std::vector<Caso> casos = {
        {raiz + "/falta/", ENOENT, {}, "a pasta não existe"},
        {raiz + "/arquivo", ENOTDIR, {}, "esse caminho não é de uma pasta"},
        {raiz + "/ocupada", EISDIR, raiz + "/ocupada/.ORVIK_geracao.trava", "já existe uma pasta com esse nome"},
    };
    // The superuser writes past any permission: a folder is refused to it only when unchangeable.
    casos.push_back(::geteuid() == 0 ? Caso{raiz + "/protegida", EPERM, {}, "a pasta está protegida contra alterações"}
                                     : Caso{raiz + "/protegida", EACCES, {}, "sem permissão para gravar na pasta"});
    if (leitura.ok()) casos.push_back({raiz + "/leitura", EROFS, {}, "a pasta está num disco somente para leitura"});
    for (const Caso& c : casos) {
        const QString texto = Funcoes::pastaSemGravacao(c.pasta, c.codigo, c.arquivo);
        EXPECT_TRUE(texto.startsWith("Não é possível gravar arquivos na pasta \"" + QDir::toNativeSeparators(c.pasta) +
                                     "\": " + c.causa + ".\rEscolha outra pasta."))
            << texto.toStdString();
        EXPECT_EQ(texto.count(QDir::toNativeSeparators(raiz)), 1) << texto.toStdString();
    }
}

// An error the system reports on a full disk is told as itself: only the system's own code for
// a full disk (or a quota) is told as one. A failure without a code on a full disk is told by
// the free space.
TEST(FalhaArquivo, ErroDeDiscoNumDiscoCheioNaoEhDiscoCheio) {
    testdb::DiscoCheio disco(64);
    if (!disco.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos";
    disco.encher();
    const QString arquivo = QString::fromStdString(disco.pasta()) + "/A.xml";
    const struct {
        int codigo;
        const char* causa;
    } casos[] = {{EIO, "falha de gravação no disco"},
                 {EFBIG, "falha de gravação no disco"},
                 {ENOSPC, "não há espaço livre no disco"},
                 {EDQUOT, "não há espaço livre no disco"},
                 {0, "não há espaço livre no disco"}};
    for (const auto& c : casos) EXPECT_EQ(causaFalhaGravacao(arquivo, c.codigo), QString::fromUtf8(c.causa)) << c.codigo;
    EXPECT_EQ(Funcoes::pastaSemGravacao(QString::fromStdString(disco.pasta()), EIO),
              "Não é possível gravar arquivos na pasta \"" + QString::fromStdString(disco.pasta()) +
                  "\": falha de gravação no disco.\rEscolha outra pasta.\r\rDetalhe: Input/output error");
}
