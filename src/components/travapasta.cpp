#include "components/travapasta.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "components/falhaarquivo.h"

namespace Funcoes {

namespace {

// A record of another machine unchanged for this long, as this workstation watched it, is
// abandoned: its holder rewrites it every half minute.
constexpr auto kSemMudancaAbandonado = std::chrono::seconds(120);
std::atomic<qint64> intervaloRenovacaoMs{30000};
// Between two rewrites the holder looks every second that its record still stands: one
// removed (by hand, by a cleaner) is put back before another run is likely to start.
constexpr auto kIntervaloConferencia = std::chrono::seconds(1);

const QByteArray kCabecalho = QByteArrayLiteral("ORVIK trava\n");

// "ORVIK trava\n<workstation>\n<machine>\n<process>\n<mark of the run>\n<count>\n".
struct Registro {
    bool valido = false;    // written by the program
    bool completo = false;  // and finished
    QString estacao, maquina;
    qint64 processo = 0;
    QByteArray marca;
};

Registro lerRegistro(const QByteArray& conteudo) {
    Registro r;
    // A file just made, still without its record, is one being written.
    if (conteudo.size() < kCabecalho.size()) {
        r.valido = kCabecalho.startsWith(conteudo);
        return r;
    }
    if (!conteudo.startsWith(kCabecalho)) return r;
    r.valido = true;
    const QList<QByteArray> linhas = conteudo.mid(kCabecalho.size()).split('\n');
    // Five lines, each ended.
    if (linhas.size() < 6) return r;
    r.completo = true;
    r.estacao = QString::fromUtf8(linhas[0]);
    r.maquina = QString::fromUtf8(linhas[1]);
    r.processo = travas::lerProcesso(QString::fromUtf8(linhas[2]));
    r.marca = linhas[3];
    return r;
}

// The whole record written at the start of the file: 0, or the system's code of the failure
// (a write cut short is written on until the system says why).
int gravarRegistro(int fd, const QByteArray& r) {
    qint64 feitos = 0;
    while (feitos < r.size()) {
        const ssize_t n = ::pwrite(fd, r.constData() + feitos, static_cast<size_t>(r.size() - feitos), feitos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        feitos += n;
    }
    return 0;
}

QByteArray lerConteudo(int fd) {
    char buf[4096];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    return n > 0 ? QByteArray(buf, n) : QByteArray();
}

// Takes the record at `nome` away, and removes it only when it is the one `doRegistro` accepts:
// moved aside first, so that a record another run has just put at the name is never removed,
// but put back. False, with errno, when the name cannot be moved.
bool retirar(int dir, const QByteArray& nome, const std::function<bool(int, const QByteArray&)>& doRegistro) {
    const QByteArray aparte = nome + '.' + maquinaLocal().id.toLatin1() + '.' + QByteArray::number(::getpid()) + '.' +
                              QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".retirado";
    travas::etapa(travas::Etapa::AntesDeRetirarRegistro, nome);
    if (::renameat(dir, nome.constData(), dir, aparte.constData()) != 0) {
        if (errno == ENOENT) return true;
        // No room for the other name (a full disk): looked at and removed where it stands.
        const int erro = errno;
        const int fd = ::openat(dir, nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return errno == ENOENT;
        const bool removido = doRegistro(fd, lerConteudo(fd)) && travas::mesmoArquivo(fd, dir, nome) &&
                              ::unlinkat(dir, nome.constData(), 0) == 0;
        ::close(fd);
        errno = erro;
        return removido;
    }
    const int fd = ::openat(dir, aparte.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // One that cannot be read cannot be told: it goes back.
    const bool doProcurado = fd >= 0 && doRegistro(fd, lerConteudo(fd));
    if (fd >= 0) ::close(fd);
    if (doProcurado) {
        ::unlinkat(dir, aparte.constData(), 0);
        return true;
    }
    // Another run's record: back at its name, unless a third one is there already; moved
    // back, never linked there first, so that no run looking meanwhile sees a second link.
    if (::renameat2(dir, aparte.constData(), dir, nome.constData(), RENAME_NOREPLACE) == 0) {
        travas::etapa(travas::Etapa::RegistroDevolvido, nome);
        return true;
    }
    // A file system that cannot refuse to replace (EINVAL): a link, then the other name goes.
    if (errno != EEXIST && ::linkat(dir, aparte.constData(), dir, nome.constData(), 0) != 0 && errno != EEXIST)
        ::renameat(dir, aparte.constData(), dir, nome.constData());
    ::unlinkat(dir, aparte.constData(), 0);
    return true;
}

// A folder with the sticky bit lets only the owner of a file, or of the folder, remove or
// rename it: a file of another user there stays, whatever this user may write.
bool soODonoRemove(int dir, const struct stat& arquivo) {
    struct stat pasta {};
    const uid_t eu = ::geteuid();
    return ::fstat(dir, &pasta) == 0 && (pasta.st_mode & S_ISVTX) && arquivo.st_uid != eu && pasta.st_uid != eu;
}

// A record moved aside by a process of this machine that died before removing it.
void removerRetiradosAbandonados(int dir) {
    static const QRegularExpression formato(
        QStringLiteral("^\\.ORVIK_geracao\\.trava\\.([0-9a-f]{12})\\.([0-9]+)\\.[0-9a-z]+\\.retirado$"));
    // Judged by the process that moved it aside, not by a lock: a lock on it is the record's
    // holder's, and tells nothing of whether that process is still to put it back.
    for (const auto& [nome, m] : travas::nomesDaPasta(dir, formato))
        if (m.captured(1) == maquinaLocal().id && !travas::processoVivo(travas::lerProcesso(m.captured(2))))
            ::unlinkat(dir, nome.constData(), 0);
}

}  // namespace

void TravaPasta::definirIntervaloRenovacao(std::chrono::milliseconds intervalo) {
    intervaloRenovacaoMs = intervalo.count();
}

void TravaPasta::avancarRelogio(std::chrono::seconds s) { travas::avancarRelogio(s); }

TravaPasta::TravaPasta(std::shared_ptr<const Pasta> pasta, Maquina maquina)
    : pasta_(std::move(pasta)), caminhoPasta_(pasta_->caminho()), maquina_(std::move(maquina)) {}

TravaPasta::TravaPasta(const QString& pasta, Maquina maquina)
    : caminhoPasta_(QDir::cleanPath(QDir(pasta).absolutePath())), maquina_(std::move(maquina)) {}

TravaPasta::~TravaPasta() { liberar(); }

QString TravaPasta::caminho() const { return caminhoPasta_ + QLatin1Char('/') + nomeArquivo(); }

QByteArray TravaPasta::registro() const {
    return kCabecalho + maquina_.estacao.toUtf8() + '\n' + maquina_.id.toUtf8() + '\n' +
           QByteArray::number(::getpid()) + '\n' + marca_ + '\n' + QByteArray::number(contador_) + '\n';
}

// A new file of the hold, made by this run (never one found at the name), with its record.
// 0, or the system's code of the failure.
int TravaPasta::criar(int dir, bool devolvido) {
    const QByteArray nome = QFile::encodeName(nomeArquivo());
    const int fd = ::openat(dir, nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    // Readable by every user of the share, whatever this one's umask: another user's run has
    // to read whose hold it is.
    ::fchmod(fd, 0644);
    travas::travar(fd, false);
    const int erro = gravarRegistro(fd, registro());
    if (erro != 0 && devolvido) falhouRenovacao(erro);
    if (erro != 0 && !devolvido) {
        // A run that cannot write its record (a full disk) could not write its files either:
        // refused now, rather than leaving a hold that names no one should it be killed.
        if (travas::mesmoArquivo(fd, dir, nome)) ::unlinkat(dir, nome.constData(), 0);
        ::close(fd);
        return erro;
    }
    // A record put back during the run stays even without its record: it still holds the
    // folder as one being written.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return 0;
}

TravaPasta::Resultado TravaPasta::adquirir() {
    liberar();
    ocupante_.clear();
    motivo_.clear();
    dono_.clear();
    erro_ = 0;
    erroRenovacao_ = 0;
    if (!pasta_) {
        pasta_ = Pasta::abrir(caminhoPasta_, &erro_);
        if (!pasta_) return Resultado::SemGravacao;
    }
    const int dir = pasta_->fd();
    const QByteArray nome = QFile::encodeName(nomeArquivo());
    removerRetiradosAbandonados(dir);
    perdida_ = false;
    marca_ = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    contador_ = 0;
    auto inutilizavel = [this](const QString& motivo) {
        motivo_ = motivo;
        return Resultado::Inutilizavel;
    };
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        int criado;
        {
            std::lock_guard<std::mutex> trava(mutex_);
            criado = criar(dir, false);
        }
        if (criado == 0) {
            iniciarRenovador();
            return Resultado::Obtida;
        }
        if (criado != EEXIST) {
            erro_ = criado;
            return Resultado::SemGravacao;
        }
        // Something has the name: only a file of the program's own is ever a hold.
        struct stat st {};
        if (::fstatat(dir, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // released meanwhile
            erro_ = errno;
            return Resultado::SemGravacao;
        }
        if (S_ISLNK(st.st_mode)) return inutilizavel(QStringLiteral("é um link"));
        if (S_ISDIR(st.st_mode)) return inutilizavel(QStringLiteral("é uma pasta"));
        if (!S_ISREG(st.st_mode)) return inutilizavel(QStringLiteral("não é um arquivo comum"));
        if (st.st_nlink > 1) return inutilizavel(QStringLiteral("é um link para outro arquivo"));
        // Read only: a hold another user made may be closed to this one's writing, and is
        // respected all the same.
        const int fd = ::openat(dir, nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            return inutilizavel(QStringLiteral("não pode ser lido por este usuário"));
        }
        if (!travas::mesmoArquivo(fd, dir, nome)) {
            ::close(fd);
            continue;
        }
        const QByteArray conteudo = lerConteudo(fd);
        const travas::Estado estado = travas::testar(fd);
        ::close(fd);
        const Registro r = lerRegistro(conteudo);
        ocupante_ = r.estacao.isEmpty() ? QStringLiteral("(não identificada)") : r.estacao;
        // A lock someone holds makes the file a hold, whatever it holds (a record of a form
        // this version does not know): only a file no one holds is judged by its content.
        if (estado == travas::Estado::Presa) return Resultado::Ocupada;
        if (!r.valido) {
            ocupante_.clear();
            return inutilizavel(QStringLiteral("não foi feito por este programa"));
        }

        bool abandonado;
        if (r.completo && r.estacao == maquina_.estacao && r.maquina == maquina_.id)
            // On this machine a free lock means the run is gone; without locks, its process
            // tells, and a record without a valid process is abandoned.
            abandonado = estado == travas::Estado::Livre || !travas::processoVivo(r.processo);
        else
            // Another machine's lock may not be seen from here: its record, rewritten every
            // half minute while its run goes on, has to stay unchanged while this one watches.
            abandonado = travas::semMudancaHa(caminho(), conteudo, kSemMudancaAbandonado);
        if (!abandonado) return Resultado::Ocupada;

        if (!retirar(dir, nome, [&conteudo](int, const QByteArray& c) { return c == conteudo; })) {
            erro_ = errno;
            if (erro_ == EPERM && soODonoRemove(dir, st)) {
                dono_ = nomeDaConta(st.st_uid);
                if (dono_.isEmpty()) dono_ = QStringLiteral("de número %1").arg(st.st_uid);
                return Resultado::DeOutroUsuario;
            }
            ocupante_.clear();
            return Resultado::SemGravacao;
        }
        ocupante_.clear();
    }
    return Resultado::Ocupada;
}

void TravaPasta::iniciarRenovador() {
    parando_ = false;
    renovador_ = std::thread([this] {
        using std::chrono::steady_clock;
        std::unique_lock<std::mutex> espera(mutexFio_);
        auto proxima = steady_clock::now() + std::chrono::milliseconds(intervaloRenovacaoMs.load());
        for (;;) {
            const auto renovacao = std::chrono::milliseconds(intervaloRenovacaoMs.load());
            const auto ate = std::min(proxima, steady_clock::now() + std::min<steady_clock::duration>(
                                                                        renovacao, kIntervaloConferencia));
            if (parar_.wait_until(espera, ate, [this] { return parando_; })) return;
            if (steady_clock::now() < proxima) {
                conferir(false);
                continue;
            }
            conferir(true);
            proxima = steady_clock::now() + renovacao;
        }
    });
}

void TravaPasta::renovar() { conferir(true); }

void TravaPasta::conferir(bool reescrever) {
    std::lock_guard<std::mutex> trava(mutex_);
    // A folder another run took is never taken back.
    if (fd_ < 0 || !pasta_ || perdida_) return;
    const int dir = pasta_->fd();
    const QByteArray nome = QFile::encodeName(nomeArquivo());
    if (reescrever) ++contador_;
    // Any failure to keep the record counts as a failed rewrite: a record that cannot be
    // looked at (a share that lost its server) or put back is not kept up to date, and
    // another workstation would soon take it for abandoned.
    struct stat st {};
    if (::fstatat(dir, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            falhouRenovacao(errno);
            return;
        }
        // Removed while the run goes on: put back, so that no other run goes ahead; another
        // run that made its own in the gap holds the folder now.
        if (const int erro = criar(dir, true); erro == EEXIST)
            perdida_ = true;
        else if (erro != 0)
            falhouRenovacao(erro);
        return;
    }
    // Something else at the name (another run's record) is left alone, and the folder is
    // no longer this run's.
    struct stat proprio {};
    if (::fstat(fd_, &proprio) != 0) {
        falhouRenovacao(errno);
        return;
    }
    if (st.st_dev != proprio.st_dev || st.st_ino != proprio.st_ino) {
        perdida_ = true;
        return;
    }
    if (!reescrever) return;
    // Over the one before: in one file only the count changes, and it only goes up, so the
    // record never grows shorter and nothing of an earlier one is left past its end.
    if (const int erro = gravarRegistro(fd_, registro()); erro != 0) falhouRenovacao(erro);
}

void TravaPasta::falhouRenovacao(int erro) {
    int nenhum = 0;
    erroRenovacao_.compare_exchange_strong(nenhum, erro);
}

std::optional<TravaPasta::Titular> TravaPasta::titular(int pasta) {
    const QByteArray nome = QFile::encodeName(nomeArquivo());
    const int fd = ::openat(pasta, nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const bool comum = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const Registro r = comum ? lerRegistro(lerConteudo(fd)) : Registro{};
    ::close(fd);
    if (!r.completo) return std::nullopt;
    return Titular{r.maquina, r.processo};
}

void TravaPasta::liberar() {
    if (renovador_.joinable()) {
        {
            std::lock_guard<std::mutex> trava(mutexFio_);
            parando_ = true;
        }
        parar_.notify_all();
        renovador_.join();
    }
    std::lock_guard<std::mutex> trava(mutex_);
    if (fd_ < 0) return;
    // In the folder opened, whatever its name has become; and only this run's record.
    // The file this run made is the one it keeps open (its number cannot pass to another
    // file meanwhile), with or without its record (a full disk). A hold lost, or another
    // file at the name, is another run's: not even moved aside for a moment, in which a third
    // run would find the folder free.
    const int proprio = fd_;
    const QByteArray nome = QFile::encodeName(nomeArquivo());
    if (!perdida_ && travas::mesmoArquivo(proprio, pasta_->fd(), nome))
        retirar(pasta_->fd(), nome, [proprio](int fd, const QByteArray&) { return travas::mesmoArquivo(fd, proprio); });
    ::close(fd_);
    fd_ = -1;
}

}  // namespace Funcoes
