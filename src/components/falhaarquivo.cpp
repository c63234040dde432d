#include "components/falhaarquivo.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace Funcoes {

namespace {

// The system's refusal to write into `caminho`; 0 when it may be written.
int recusaGravacao(const QString& caminho) {
    return ::access(QFile::encodeName(caminho).constData(), W_OK) == 0 ? 0 : errno;
}

// The owner of the file, when it is another user than this one; empty otherwise.
QString outroDono(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0 || st.st_uid == ::getuid()) return {};
    const QString nome = nomeDaConta(st.st_uid);
    return nome.isEmpty() ? QString::number(st.st_uid) : nome;
}

bool discoCheio(const QString& pasta) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(pasta).constData(), &s) != 0) return false;
    return s.f_bavail == 0;
}

// Another read or save of the file held it for longer than a save waits.
const QString kEmGravacao = QStringLiteral(
    "o arquivo está em uso por outro usuário ou outra estação, que não terminou de lê-lo ou gravá-lo");
const QString kDeNovo = QStringLiteral(
    "tente de novo em alguns instantes; se a mensagem se repetir, verifique a conexão com a pasta compartilhada");

// A cause and, where one follows from it, what to do.
struct Causa {
    QString texto;
    QString remedio;
};

// `nomearPasta` false where the message has named the folder already: the cause then says
// "a pasta" rather than naming it twice in one sentence.
Causa causa(const QString& caminho, int codigo, bool nomearPasta) {
    const QFileInfo arquivo(caminho);
    const QString pasta = QDir::toNativeSeparators(arquivo.absolutePath());
    const QString aPasta = nomearPasta ? QStringLiteral("a pasta \"%1\"").arg(pasta) : QStringLiteral("a pasta");
    const QFileInfo infoPasta(arquivo.absolutePath());
    const QString outraPasta = QStringLiteral("escolha outra pasta");
    if (arquivo.isDir())
        return {QStringLiteral("já existe uma pasta com esse nome"), QStringLiteral("escolha outro nome ou remova a pasta")};
    if (!infoPasta.exists())
        return {aPasta + QStringLiteral(" não existe"), QStringLiteral("crie-a ou escolha outra pasta")};
    if (!infoPasta.isDir())
        return {nomearPasta ? QStringLiteral("\"%1\" não é uma pasta").arg(pasta)
                            : QStringLiteral("esse caminho não é de uma pasta"),
                {}};
    // A file every user saves by its name is not written through a link.
    if (codigo == ELOOP && arquivo.isSymLink())
        return {QStringLiteral("o arquivo é um link simbólico para \"%1\", e o programa não grava por meio de links")
                    .arg(QDir::toNativeSeparators(arquivo.symLinkTarget())),
                QStringLiteral("ponha o próprio arquivo no lugar do link")};
    if (codigo == EWOULDBLOCK) return {kEmGravacao, kDeNovo};
    // A read-only disk refuses the folder and the file alike, whoever asks.
    const int naPasta = recusaGravacao(arquivo.absolutePath());
    if (naPasta == EROFS || codigo == EROFS)
        return {aPasta + QStringLiteral(" está num disco somente para leitura"), outraPasta};
    // The system's own word for a full disk is the cause, whatever the folder allows (a file
    // written in place, in a folder that takes no new file).
    if (codigo == ENOSPC || codigo == EDQUOT) return {QStringLiteral("não há espaço livre no disco"), {}};
    // A file that may not be written is refused before its folder is needed.
    if (arquivo.exists() && recusaGravacao(caminho) != 0) {
        if (const QString dono = outroDono(caminho); !dono.isEmpty())
            return {QStringLiteral("o arquivo pertence a outro usuário (\"%1\") e este usuário não tem permissão para "
                                   "alterá-lo")
                        .arg(dono),
                    QStringLiteral("peça a quem administra a pasta que dê aos usuários do programa permissão de "
                                   "gravação nesse arquivo")};
        return {QStringLiteral("o arquivo está protegido contra gravação ou aberto em outro programa"), {}};
    }
    // A folder marked unchangeable refuses the superuser too.
    if (naPasta == EPERM) return {aPasta + QStringLiteral(" está protegida contra alterações"), outraPasta};
    if (naPasta != 0)
        return {nomearPasta ? QStringLiteral("sem permissão para gravar na pasta \"%1\"").arg(pasta)
                            : QStringLiteral("sem permissão para gravar na pasta"),
                outraPasta};
    if (codigo == EACCES || codigo == EPERM)
        return {QStringLiteral("o arquivo está protegido contra gravação ou aberto em outro programa"), {}};
    // The code the system gave is the cause: a disk error is no full disk, however little room
    // is left. The free space tells only a failure that came without a code.
    if (codigo == 0 && discoCheio(arquivo.absolutePath())) return {QStringLiteral("não há espaço livre no disco"), {}};
    return {QStringLiteral("falha de gravação no disco"), {}};
}

}  // namespace

QString nomeDaConta(uid_t uid) {
    std::vector<char> area(16384);
    struct passwd conta {};
    struct passwd* achada = nullptr;
    if (::getpwuid_r(uid, &conta, area.data(), area.size(), &achada) == 0 && achada && achada->pw_name)
        return QString::fromLocal8Bit(achada->pw_name);
    return {};
}

QString causaFalhaGravacao(const QString& caminho, int codigo, bool nomearPasta) {
    const Causa c = causa(caminho, codigo, nomearPasta);
    return c.remedio.isEmpty() ? c.texto : c.texto + QStringLiteral("; ") + c.remedio;
}

QString pastaSemGravacao(const QString& pasta, int codigo, const QString& arquivo) {
    const QString nome = arquivo.isEmpty() ? QDir(pasta).filePath(QStringLiteral("orvik.tmp")) : arquivo;
    // The message names the folder: the cause names it again only when it is another one.
    const bool outra =
        QDir::cleanPath(QFileInfo(nome).absolutePath()) != QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    return comDetalhe(QStringLiteral("Não é possível gravar arquivos na pasta \"%1\": %2.\rEscolha outra pasta.")
                          .arg(QDir::toNativeSeparators(pasta), causa(nome, codigo, outra).texto),
                      codigo ? QString::fromLocal8Bit(std::strerror(codigo)) : QString());
}

QString causaFalhaLeitura(const QString& caminho, int codigo) {
    switch (codigo) {
    case EACCES:
    case EPERM: {
        const QString dono = outroDono(caminho);
        return dono.isEmpty() ? QStringLiteral("este usuário não tem permissão para lê-lo")
                              : QStringLiteral("ele pertence a outro usuário (\"%1\") e este usuário não tem "
                                               "permissão para lê-lo")
                                    .arg(dono);
    }
    case EIO: return QStringLiteral("falha de leitura no disco");
    case EWOULDBLOCK: return kEmGravacao + QStringLiteral("; ") + kDeNovo;
    default: return QStringLiteral("falha de leitura");
    }
}

QString comDetalhe(const QString& mensagem, const QString& detalhe) {
    const QString d = detalhe.trimmed();
    if (d.isEmpty() || d.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0) return mensagem;
    return mensagem + QStringLiteral("\r\rDetalhe: ") + d;
}

}  // namespace Funcoes
