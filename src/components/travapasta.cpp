#include "components/travapasta.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Funcoes {

namespace {

// A run touches its record every half minute while it holds the folder: a record of another
// workstation untouched for two minutes is taken as abandoned.
constexpr qint64 kIdadeAbandono = 120;
constexpr auto kIntervaloRenovacao = std::chrono::seconds(30);

// An open-file-description lock, as the temporaries use: it belongs to the open file, so a
// second run in the same process is refused too, and it goes when the process dies.
int travar(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

bool mesmoArquivo(int fd, const QByteArray& caminho) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(caminho.constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool processoVivo(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

struct Registro {
    QString estacao;
    qint64 processo = 0;
};

// "<workstation>\n<process>\n".
Registro lerRegistro(int fd) {
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    const QStringList partes = QString::fromUtf8(buf, n).split(QLatin1Char('\n'));
    Registro r;
    r.estacao = partes.value(0).trimmed();
    r.processo = partes.value(1).trimmed().toLongLong();
    return r;
}

bool recente(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_mtime >= QDateTime::currentSecsSinceEpoch() - kIdadeAbandono;
}

}  // namespace

TravaPasta::TravaPasta(QString pasta, QString estacao)
    : caminho_(QDir(pasta).absoluteFilePath(nomeArquivo())), estacao_(std::move(estacao)) {}

TravaPasta::~TravaPasta() { liberar(); }

bool TravaPasta::adquirir() {
    liberar();
    ocupante_.clear();
    const QByteArray c = QFile::encodeName(caminho_);
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const int fd = ::open(c.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return true;
        const int trava = travar(fd);
        if (trava == EAGAIN || trava == EACCES) {
            const Registro r = lerRegistro(fd);
            ::close(fd);
            ocupante_ = r.estacao.isEmpty() ? QStringLiteral("(não identificada)") : r.estacao;
            return false;
        }
        // Released and removed by its holder in the meantime: the file that now has the name.
        if (!mesmoArquivo(fd, c)) {
            ::close(fd);
            continue;
        }
        // The record of a run that did not end well. On this workstation a free lock means
        // the run is gone; a share may keep another workstation's lock to itself, so that
        // one's run counts as going on while its record is recent. Where the folder takes no
        // lock at all, the process tells.
        const Registro r = lerRegistro(fd);
        if (!r.estacao.isEmpty()) {
            const bool daqui = r.estacao == estacao_;
            const bool ocupada = daqui ? trava != 0 && r.processo != ::getpid() && processoVivo(r.processo)
                                       : recente(fd);
            if (ocupada) {
                ::close(fd);
                ocupante_ = r.estacao;
                return false;
            }
        }
        // Any user of the share can take the folder after this run.
        ::fchmod(fd, 0666);
        const QByteArray registro = estacao_.toUtf8() + '\n' + QByteArray::number(::getpid()) + '\n';
        // Without its record (a full disk) the lock still holds; the writing says what is wrong.
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, registro.constData(), static_cast<size_t>(registro.size()), 0);
        fd_ = fd;
        parando_ = false;
        renovador_ = std::thread([this] {
            std::unique_lock<std::mutex> espera(mutex_);
            while (!parar_.wait_for(espera, kIntervaloRenovacao, [this] { return parando_; })) renovar();
        });
        return true;
    }
    return true;
}

void TravaPasta::renovar() {
    if (fd_ >= 0) ::futimens(fd_, nullptr);
}

void TravaPasta::liberar() {
    if (renovador_.joinable()) {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            parando_ = true;
        }
        parar_.notify_all();
        renovador_.join();
    }
    if (fd_ < 0) return;
    // Removed under the lock, and only the file that was held; a run waiting on it sees the
    // name gone and takes a new file.
    const QByteArray c = QFile::encodeName(caminho_);
    if (mesmoArquivo(fd_, c)) ::unlink(c.constData());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace Funcoes
