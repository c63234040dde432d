#include "components/gravacaosegura.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Funcoes {

namespace {

QString sufixoAleatorio() {
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(kLetras[QRandomGenerator::global()->bounded(62)]);
    return s;
}

QByteArray nativo(const QString& caminho) { return QFile::encodeName(caminho); }

bool mesmoArquivo(int fd, const QByteArray& caminho) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(caminho.constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Open-file-description locks: held by the open file rather than the process, so that a
// check made by the same process (another save under way) sees them too. File systems of a
// network share pass them to the server when they pass locks at all.
int travar(int fd, short tipo, bool espera) {
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    int r;
    do {
        r = ::fcntl(fd, espera ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR && espera);
    return r == 0 ? 0 : errno;
}

bool processoVivo(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// A save on another workstation rewrites its temporary all the time: one untouched for an
// hour is taken as abandoned. The same rule holds for temporaries named without workstation.
constexpr qint64 kIdadeAbandono = 3600;

bool antigo(const QByteArray& caminho) {
    struct stat st {};
    return ::lstat(caminho.constData(), &st) == 0 &&
           st.st_mtime < QDateTime::currentSecsSinceEpoch() - kIdadeAbandono;
}

const QRegularExpression& formatoTemporario() {
    static const QRegularExpression formato(QStringLiteral("^\\..+\\.([A-Za-z0-9_-]+)\\.([0-9]+)\\.[A-Za-z0-9]{6}$"));
    return formato;
}

void removerSeAbandonado(const QString& caminho, const QString& nome) {
    const QRegularExpression& formato = formatoTemporario();
    const QByteArray c = nativo(caminho);
    struct stat st {};
    if (::lstat(c.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const QRegularExpressionMatch m = formato.match(nome);
    if (!m.hasMatch()) {
        if (antigo(c)) ::unlink(c.constData());
        return;
    }
    const bool daqui = m.captured(1) == nomeEstacao();
    const int fd = ::open(c.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && (daqui ? !processoVivo(m.captured(2).toLongLong()) : antigo(c)))
            ::unlink(c.constData());
        return;
    }
    // A save under way holds a write lock: a read lock is refused then.
    const int trava = travar(fd, F_RDLCK, false);
    bool remover;
    if (trava == EAGAIN || trava == EACCES)
        remover = false;
    else if (trava == 0)
        // On this workstation a free lock means a dead save; a share may keep another
        // workstation's lock to itself, so its temporary also has to be old.
        remover = daqui || antigo(c);
    else
        remover = daqui ? !processoVivo(m.captured(2).toLongLong()) : antigo(c);
    // Under the lock, and only the file that was looked at.
    if (remover && mesmoArquivo(fd, c)) ::unlink(c.constData());
    ::close(fd);
}

void removerAbandonados(const QString& pasta, const std::function<bool(const QString&)>& doGrupo) {
    const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nome : nomes)
        if (nome.startsWith(u'.') && doGrupo(nome)) removerSeAbandonado(pasta + QLatin1Char('/') + nome, nome);
}

}  // namespace

QString nomeEstacao() {
    static const QString nome = [] {
        QString n = QSysInfo::machineHostName();
        for (QChar& c : n)
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-') c = u'_';
        return n.isEmpty() ? QStringLiteral("estacao") : n;
    }();
    return nome;
}

GravacaoSegura::GravacaoSegura(QString destino, Permissoes permissoes)
    : destino_(std::move(destino)), permissoes_(permissoes) {}

GravacaoSegura::~GravacaoSegura() { descartar(); }

QString GravacaoSegura::nomeTemporario(const QString& destino, qint64 processo, const QString& sufixo) {
    return QLatin1Char('.') + QFileInfo(destino).fileName() + QLatin1Char('.') + nomeEstacao() + QLatin1Char('.') +
           QString::number(processo) + QLatin1Char('.') + sufixo;
}

bool GravacaoSegura::abrir() {
    descartar();
    errno_ = 0;
    const QFileInfo fi(destino_);
    const QString pasta = fi.absolutePath();
    caminhoFinal_ = fi.absoluteFilePath();
    const QByteArray destino = nativo(caminhoFinal_);
    struct stat st {};
    if (::lstat(destino.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno_ = EISDIR;
            return false;
        }
        // A file marked read-only is not replaced behind the user's back.
        if (S_ISREG(st.st_mode) && ::access(destino.constData(), W_OK) != 0) {
            errno_ = errno;
            return false;
        }
    }
    // A settings file keeps the permissions of the one it replaces (readable by its owner
    // alone stays so, even when a link stood at its name); any other file is a new file.
    mode_t modo = 0;
    const bool manterModo = permissoes_ == Permissoes::DoArquivoAnterior && ::stat(destino.constData(), &st) == 0 &&
                            S_ISREG(st.st_mode);
    if (manterModo) modo = st.st_mode & 07777;

    // Every temporary of a save that no longer runs goes, whatever file it was for: a run
    // of another type writes other names in the same folder. Names without workstation only
    // when they are this file's.
    const QString prefixo = QLatin1Char('.') + fi.fileName() + QLatin1Char('.');
    removerAbandonados(pasta, [&prefixo](const QString& nome) {
        return nome.startsWith(prefixo) || formatoTemporario().match(nome).hasMatch();
    });

    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString temp = pasta + QLatin1Char('/') + nomeTemporario(destino_, ::getpid(), sufixoAleatorio());
        const QByteArray t = nativo(temp);
        const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            errno_ = errno;
            return false;
        }
        // A file system without locks still has the name to tell whose the file is.
        travar(fd, F_WRLCK, true);
        // Removed by a cleaner between its creation and the lock: another name.
        if (!mesmoArquivo(fd, t)) {
            ::close(fd);
            continue;
        }
        if (manterModo) ::fchmod(fd, modo);
        fd_ = fd;
        temporario_ = temp;
        return true;
    }
    errno_ = EEXIST;
    return false;
}

bool GravacaoSegura::gravar(const char* dados, qint64 tamanho) {
    if (fd_ < 0) {
        errno_ = EBADF;
        return false;
    }
    while (tamanho > 0) {
        const ssize_t n = ::write(fd_, dados, static_cast<size_t>(tamanho));
        if (n < 0) {
            if (errno == EINTR) continue;
            errno_ = errno;
            return false;
        }
        dados += n;
        tamanho -= n;
    }
    return true;
}

bool GravacaoSegura::sincronizar() {
    if (fd_ < 0) {
        errno_ = EBADF;
        return false;
    }
    if (::fsync(fd_) != 0) {
        errno_ = errno;
        return false;
    }
    return true;
}

bool GravacaoSegura::concluir() {
    if (!sincronizar()) return false;
    // rename() replaces the name itself, a link standing there included.
    if (::rename(nativo(temporario_).constData(), nativo(caminhoFinal_).constData()) != 0) {
        errno_ = errno;
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    temporario_.clear();
    return true;
}

void GravacaoSegura::descartar() {
    if (fd_ < 0) return;
    ::unlink(nativo(temporario_).constData());
    ::close(fd_);
    fd_ = -1;
    temporario_.clear();
}

QString GravacaoSegura::erro() const {
    return errno_ == 0 ? QString() : QString::fromStdString(std::generic_category().message(errno_));
}

void removerTemporariosAbandonados(const QString& pasta, const QString& filtro) {
    const QRegularExpression padrao(QRegularExpression::wildcardToRegularExpression(filtro));
    removerAbandonados(pasta, [&padrao](const QString& nome) { return padrao.match(nome).hasMatch(); });
}

}  // namespace Funcoes
