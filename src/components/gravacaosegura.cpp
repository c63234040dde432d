#include "components/gravacaosegura.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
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

// A save on another machine rewrites its temporary all the time: one untouched for an hour
// is taken as abandoned.
constexpr qint64 kIdadeTemporarioAbandonado = 3600;

bool antigo(const struct stat& st) {
    return st.st_mtime < QDateTime::currentSecsSinceEpoch() - kIdadeTemporarioAbandonado;
}

// The program's mark: nothing else names a file so, and a user's own hidden files (".notas.v2.1.backup")
// never take this shape.
const QRegularExpression& formatoTemporario() {
    static const QRegularExpression formato(QStringLiteral(
        "^\\.(.+)\\.orvik-temp\\.([A-Za-z0-9_-]+)\\.([0-9a-f]{12})\\.([1-9][0-9]*)\\.[A-Za-z0-9]{6}$"));
    return formato;
}

void removerSeAbandonado(const Pasta& pasta, const QByteArray& c, const QRegularExpressionMatch& m) {
    struct stat st {};
    if (::fstatat(pasta.fd(), c.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return;
    const Maquina& aqui = maquinaLocal();
    const bool daqui = m.captured(2) == aqui.estacao && m.captured(3) == aqui.id;
    const qint64 processo = travas::lerProcesso(m.captured(4));
    const int fd = ::openat(pasta.fd(), c.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    // Judged under a read lock kept until the file is gone: a save that has just made this
    // temporary cannot lock it meanwhile, and once it can, it finds its name gone. A lock only
    // looked at would let the save lock it and go on writing a file removed a moment later.
    bool remover = false;
    switch (travas::travarParaLer(fd)) {
    case travas::Estado::Presa: remover = false; break;
    // On this machine a free lock means a dead save; a share may keep another machine's lock
    // to itself, so its temporary also has to be old.
    case travas::Estado::Livre: remover = daqui || antigo(st); break;
    case travas::Estado::Desconhecido: remover = daqui ? !travas::processoVivo(processo) : antigo(st); break;
    }
    if (remover) {
        travas::etapa(travas::Etapa::AntesDeRemoverTemporario, c);
        // Only the file that was looked at.
        if (travas::mesmoArquivo(fd, pasta.fd(), c)) ::unlinkat(pasta.fd(), c.constData(), 0);
    }
    ::close(fd);
}

void removerAbandonados(const Pasta& pasta, const std::function<bool(const QString&)>& doGrupo) {
    for (const auto& [nome, m] : travas::nomesDaPasta(pasta.fd(), formatoTemporario()))
        if (doGrupo(m.captured(1))) removerSeAbandonado(pasta, nome, m);
}

}  // namespace

std::shared_ptr<const Pasta> Pasta::abrir(const QString& caminho, int* erro) {
    QString absoluto = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    const int fd = ::open(nativo(absoluto).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (erro) *erro = errno;
        return nullptr;
    }
    if (absoluto.size() > 1 && absoluto.endsWith(QLatin1Char('/'))) absoluto.chop(1);
    return std::shared_ptr<const Pasta>(new Pasta(fd, absoluto));
}

Pasta::~Pasta() { ::close(fd_); }

bool Pasta::noLugar() const {
    struct stat a {}, b {};
    return ::fstat(fd_, &a) == 0 && ::stat(nativo(caminho_).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

GravacaoSegura::GravacaoSegura(QString destino, Permissoes permissoes)
    : destino_(std::move(destino)), permissoes_(permissoes) {}

GravacaoSegura::GravacaoSegura(std::shared_ptr<const Pasta> pasta, const QString& nome, Permissoes permissoes)
    : pasta_(std::move(pasta)),
      nome_(pasta_ ? nome : QString()),
      destino_(pasta_ ? pasta_->caminhoDe(nome) : nome),
      permissoes_(permissoes) {}

GravacaoSegura::~GravacaoSegura() { descartar(); }

QString GravacaoSegura::nomeTemporario(const QString& destino, qint64 processo, const QString& sufixo,
                                       const Maquina& maquina) {
    return QLatin1Char('.') + QFileInfo(destino).fileName() + QStringLiteral(".orvik-temp.") + maquina.estacao +
           QLatin1Char('.') + maquina.id + QLatin1Char('.') + QString::number(processo) + QLatin1Char('.') + sufixo;
}

bool GravacaoSegura::abrir() {
    descartar();
    errno_ = 0;
    if (!pasta_) {
        const QFileInfo fi(destino_);
        int erro = 0;
        auto pasta = Pasta::abrir(fi.absolutePath(), &erro);
        if (!pasta) {
            errno_ = erro;
            return false;
        }
        pasta_ = std::move(pasta);
        nome_ = fi.fileName();
    }
    const int dir = pasta_->fd();
    const QByteArray destino = nativo(nome_);
    struct stat st {};
    if (::fstatat(dir, destino.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno_ = EISDIR;
            return false;
        }
        // A file marked read-only is not replaced behind the user's back.
        if (S_ISREG(st.st_mode) && ::faccessat(dir, destino.constData(), W_OK, 0) != 0) {
            errno_ = errno;
            return false;
        }
    }
    // A settings file keeps the permissions of the one it replaces (readable by its owner
    // alone stays so, even when a link stood at its name); any other file is a new file.
    mode_t modo = 0;
    const bool manterModo = permissoes_ == Permissoes::DoArquivoAnterior &&
                            ::fstatat(dir, destino.constData(), &st, 0) == 0 && S_ISREG(st.st_mode);
    if (manterModo) modo = st.st_mode & 07777;

    // Every temporary of the program whose save no longer runs goes, whatever file it was
    // for: a run of another type writes other names in the same folder.
    removerAbandonados(*pasta_, [](const QString&) { return true; });

    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString nome = nomeTemporario(nome_, ::getpid(), sufixoAleatorio());
        const QByteArray t = nativo(nome);
        const int fd = ::openat(dir, t.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            errno_ = errno;
            return false;
        }
        // A file system without locks still has the name to tell whose the file is. A
        // clean-up that judged the file abandoned before the lock holds it until it has
        // removed it: the lock waits for that.
        travas::travar(fd, true);
        // Removed by a clean-up between its creation and the lock: another name.
        if (!travas::mesmoArquivo(fd, dir, t)) {
            ::close(fd);
            continue;
        }
        if (manterModo) ::fchmod(fd, modo);
        fd_ = fd;
        nomeTemporario_ = t;
        return true;
    }
    errno_ = EEXIST;
    return false;
}

QString GravacaoSegura::temporario() const {
    return nomeTemporario_.isEmpty() ? QString() : pasta_->caminhoDe(QFile::decodeName(nomeTemporario_));
}

int GravacaoSegura::abrirParaLeitura() const {
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    const int fd = ::openat(pasta_->fd(), nomeTemporario_.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    if (travas::mesmoArquivo(fd, fd_)) return fd;
    ::close(fd);
    errno = ENOENT;
    return -1;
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

void GravacaoSegura::adiantarGravacao() {
    if (fd_ >= 0) (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool GravacaoSegura::concluir() {
    if (!sincronizar()) return false;
    // rename() replaces the name itself, a link standing there included.
    if (::renameat(pasta_->fd(), nomeTemporario_.constData(), pasta_->fd(), nativo(nome_).constData()) != 0) {
        errno_ = errno;
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    nomeTemporario_.clear();
    return true;
}

void GravacaoSegura::descartar() {
    if (fd_ < 0) return;
    // In the folder opened, whatever happened to its name meanwhile.
    ::unlinkat(pasta_->fd(), nomeTemporario_.constData(), 0);
    ::close(fd_);
    fd_ = -1;
    nomeTemporario_.clear();
}

QString GravacaoSegura::erro() const {
    return errno_ == 0 ? QString() : QString::fromStdString(std::generic_category().message(errno_));
}

void removerTemporariosAbandonados(const Pasta& pasta, const QString& filtro) {
    const QRegularExpression padrao(QRegularExpression::wildcardToRegularExpression(filtro));
    removerAbandonados(pasta, [&padrao](const QString& alvo) { return padrao.match(alvo).hasMatch(); });
}

void removerTemporariosAbandonados(const QString& pasta, const QString& filtro) {
    if (const auto p = Pasta::abrir(pasta)) removerTemporariosAbandonados(*p, filtro);
}

}  // namespace Funcoes
