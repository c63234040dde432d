#include "components/arquivotrava.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QSysInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace Funcoes {

namespace {

QString estacaoDoSistema() {
    QString n = QSysInfo::machineHostName();
    for (QChar& c : n)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-') c = u'_';
    return n.isEmpty() ? QStringLiteral("estacao") : n;
}

// The system's identity of the installation; a host's own number where there is none.
QString idDoSistema() {
    for (const char* arquivo : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(arquivo));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray id = f.readAll().trimmed();
        if (id.isEmpty()) continue;
        return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(12));
    }
    return QStringLiteral("%1").arg(static_cast<quint32>(::gethostid()), 12, 16, QLatin1Char('0'));
}

// The machine a test set in place of this one, read without a lock on every look.
std::atomic<const Maquina*> maquinaDefinida{nullptr};

std::atomic<travas::Compartilhamento>& compartilhamentoAtual() {
    static std::atomic<travas::Compartilhamento> c{travas::Compartilhamento::Normal};
    return c;
}

std::function<void(travas::Etapa, const QByteArray&)>& gancho() {
    static std::function<void(travas::Etapa, const QByteArray&)> g;
    return g;
}

std::atomic<qint64> avancoRelogioS{0};

std::chrono::steady_clock::time_point agora() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(avancoRelogioS.load());
}

// The files of other machines this workstation has seen, since when unchanged, and when last
// looked at: a watch left for a day (its file gone some other way) is dropped, which only
// starts it again should the file still be there.
struct Observacao {
    QByteArray visto;
    std::chrono::steady_clock::time_point desde, ultimaVez;
};
constexpr auto kObservacaoEsquecida = std::chrono::hours(24);
std::mutex mutexObservacoes;
QMap<QString, Observacao> observacoes;

}  // namespace

const Maquina& maquinaLocal() {
    if (const Maquina* definida = maquinaDefinida.load(std::memory_order_acquire)) return *definida;
    static const Maquina doSistema{estacaoDoSistema(), idDoSistema()};
    return doSistema;
}

QString nomeEstacao() { return maquinaLocal().estacao; }

namespace travas {

void definirMaquinaLocal(const Maquina& maquina) {
    // Every machine set is kept: a reference handed out before stays good.
    static std::mutex mutex;
    static std::deque<Maquina> definidas;
    std::lock_guard<std::mutex> trava(mutex);
    definidas.push_back(maquina);
    maquinaDefinida.store(&definidas.back(), std::memory_order_release);
}

void definirCompartilhamento(Compartilhamento c) { compartilhamentoAtual() = c; }
Compartilhamento compartilhamento() { return compartilhamentoAtual(); }

void definirGancho(std::function<void(Etapa, const QByteArray&)> g) { gancho() = std::move(g); }

void etapa(Etapa e, const QByteArray& nome) {
    if (gancho()) gancho()(e, nome);
}

Estado testar(int fd) {
    switch (compartilhamento()) {
    case Compartilhamento::SoDaEstacao: return Estado::Livre;
    case Compartilhamento::SemTravas: return Estado::Desconhecido;
    case Compartilhamento::Normal: break;
    }
    // Open-file-description locks: a test made by another open file of this very process
    // sees them too. The type asked for is a write lock: any holder conflicts with it.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return Estado::Desconhecido;
    return fl.l_type == F_UNLCK ? Estado::Livre : Estado::Presa;
}

bool travar(int fd, bool espera) {
    switch (compartilhamento()) {
    case Compartilhamento::SoDaEstacao: return true;
    case Compartilhamento::SemTravas: return false;
    case Compartilhamento::Normal: break;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    int r;
    do {
        r = ::fcntl(fd, espera ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR && espera);
    return r == 0;
}

Estado travarParaLer(int fd) {
    switch (compartilhamento()) {
    case Compartilhamento::SoDaEstacao: return Estado::Livre;
    case Compartilhamento::SemTravas: return Estado::Desconhecido;
    case Compartilhamento::Normal: break;
    }
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return Estado::Livre;
    return errno == EAGAIN || errno == EACCES ? Estado::Presa : Estado::Desconhecido;
}

bool semMudancaHa(const QString& chave, const QByteArray& visto, std::chrono::seconds limite) {
    std::lock_guard<std::mutex> trava(mutexObservacoes);
    const auto t = agora();
    auto it = observacoes.find(chave);
    if (it == observacoes.end() || it->visto != visto) {
        observacoes.removeIf([t](const auto& o) { return t - o.value().ultimaVez >= kObservacaoEsquecida; });
        observacoes.insert(chave, Observacao{visto, t, t});
        return false;
    }
    it->ultimaVez = t;
    return t - it->desde >= limite;
}

void esquecer(const QString& chave) {
    std::lock_guard<std::mutex> trava(mutexObservacoes);
    observacoes.remove(chave);
}

void avancarRelogio(std::chrono::seconds s) { avancoRelogioS += s.count(); }

Estado travarAte(int fd, bool escrita, std::chrono::milliseconds limite) {
    switch (compartilhamento()) {
    case Compartilhamento::SoDaEstacao: return Estado::Livre;
    case Compartilhamento::SemTravas: return Estado::Desconhecido;
    case Compartilhamento::Normal: break;
    }
    // Asked again and again rather than waited for in the system: a holder behind a stalled
    // share would keep a waiting call there for good.
    const auto fim = std::chrono::steady_clock::now() + limite;
    auto pausa = std::chrono::milliseconds(5);
    for (;;) {
        struct flock fl {};
        fl.l_type = escrita ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return Estado::Livre;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) return Estado::Desconhecido;
        const auto agora = std::chrono::steady_clock::now();
        if (agora >= fim) return Estado::Presa;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pausa, fim - agora));
        pausa = std::min(pausa * 2, std::chrono::milliseconds(100));
    }
}

bool processoVivo(qint64 pid) {
    // kill(0) and kill(-1) speak of process groups: they name no process of a record.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

qint64 lerProcesso(const QString& texto) {
    bool ok = false;
    const qint64 pid = texto.trimmed().toLongLong(&ok);
    return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
}

bool mesmoArquivo(int fd, int pasta, const QByteArray& nome) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::fstatat(pasta, nome.constData(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool mesmoArquivo(int fd, int outro) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::fstat(outro, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QList<NomeDaPasta> nomesDaPasta(int pasta, const QRegularExpression& formato) {
    QList<NomeDaPasta> nomes;
    // A descriptor of its own: closedir() closes the one it reads.
    const int fd = ::openat(pasta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nomes;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return nomes;
    }
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nome(e->d_name);
        if (QRegularExpressionMatch m = formato.match(QFile::decodeName(nome)); m.hasMatch())
            nomes << NomeDaPasta{nome, std::move(m)};
    }
    ::closedir(d);
    return nomes;
}

}  // namespace travas
}  // namespace Funcoes
