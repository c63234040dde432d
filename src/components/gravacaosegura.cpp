#include "components/gravacaosegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

#include "components/travapasta.h"

namespace Funcoes {

namespace {

QString sufixoAleatorio() {
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(kLetras[QRandomGenerator::global()->bounded(62)]);
    return s;
}

QByteArray nativo(const QString& caminho) { return QFile::encodeName(caminho); }

// A save on another machine writes its temporary all the time: one this workstation has seen
// unchanged for an hour of its own clock is taken as abandoned. Its dates only tell a change:
// the server's or the other machine's clock is never compared with this one.
constexpr auto kSemMudancaTemporarioAbandonado = std::chrono::hours(1);

QByteArray assinatura(const struct stat& st) {
    QByteArray a;
    for (const qint64 v : {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                           qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)})
        a += QByteArray::number(v) + ' ';
    return a;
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
    const QString chave = pasta.caminhoDe(QFile::decodeName(c));
    // Another machine's save: gone once its temporary has stood unchanged long enough while
    // this workstation watched the file that was opened.
    auto parado = [&] {
        struct stat aberto {};
        return ::fstat(fd, &aberto) == 0 &&
               travas::semMudancaHa(chave, assinatura(aberto), kSemMudancaTemporarioAbandonado);
    };
    // Judged under a read lock kept until the file is gone: a save that has just made this
    // temporary cannot lock it meanwhile, and once it can, it finds its name gone. A lock only
    // looked at would let the save lock it and go on writing a file removed a moment later.
    bool remover = false;
    switch (travas::travarParaLer(fd)) {
    case travas::Estado::Presa: remover = false; break;
    // On this machine a free lock means a dead save; a share may keep another machine's lock
    // to itself, so its temporary also has to stand unchanged.
    case travas::Estado::Livre: remover = daqui || parado(); break;
    case travas::Estado::Desconhecido: remover = daqui ? !travas::processoVivo(processo) : parado(); break;
    }
    if (remover) {
        travas::etapa(travas::Etapa::AntesDeRemoverTemporario, c);
        // Only the file that was looked at.
        if (travas::mesmoArquivo(fd, pasta.fd(), c) && ::unlinkat(pasta.fd(), c.constData(), 0) == 0)
            travas::esquecer(chave);
    }
    ::close(fd);
}

// Every temporary of the program whose save no longer runs, whatever file it was for. Those
// of the run whose record holds the folder stay, however they look: a share may keep that
// run's locks from this workstation, and the archive's temporary is written only at the
// run's end, so that neither its lock nor its age tells that the run goes on.
void removerAbandonados(const Pasta& pasta) {
    const std::optional<TravaPasta::Titular> titular = TravaPasta::titular(pasta.fd());
    for (const auto& [nome, m] : travas::nomesDaPasta(pasta.fd(), formatoTemporario())) {
        if (titular && m.captured(3) == titular->maquina && travas::lerProcesso(m.captured(4)) == titular->processo)
            continue;
        removerSeAbandonado(pasta, nome, m);
    }
}

}  // namespace

std::shared_ptr<const Pasta> Pasta::abrir(const QString& caminho, int* erro) {
    QString absoluto = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    // Opened as a place, not for reading: files are made, renamed and removed through it, which
    // a folder the user may write into but not list (-wx) allows.
    const int fd = ::open(nativo(absoluto).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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

bool lerTudo(int fd, QByteArray& conteudo) {
    conteudo.clear();
    char bloco[65536];
    for (off_t posicao = 0;;) {
        const ssize_t n = ::pread(fd, bloco, sizeof bloco, posicao);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        conteudo.append(bloco, n);
        posicao += n;
    }
}

namespace {

// Every byte from the file's current position; errno set when false.
bool escreverTudo(int fd, const char* dados, qint64 tamanho) {
    while (tamanho > 0) {
        const ssize_t n = ::write(fd, dados, static_cast<size_t>(tamanho));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        dados += n;
        tamanho -= n;
    }
    return true;
}

// The file holds `conteudo`, from its start, on disk; errno set when false. `nome`, the file's
// name, is told to a test at the moment between the bytes and the length.
bool substituirConteudo(int fd, const QByteArray& conteudo, const QByteArray& nome = {}) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !escreverTudo(fd, conteudo.constData(), conteudo.size())) return false;
    if (!nome.isEmpty()) travas::etapa(travas::Etapa::ReescritaNoLugar, nome);
    return ::ftruncate(fd, conteudo.size()) == 0 && ::fsync(fd) == 0;
}

std::atomic<std::chrono::milliseconds::rep> esperaAtual{5000};

QByteArray nomeDaCopia(const QByteArray& nome) { return '.' + nome + ".orvik-copia"; }

constexpr char kAcl[] = "system.posix_acl_access";

// The access control list of the file at `origem` (through a link, as its mode is read) given
// to `fd`; none when it has none, not even one the folder's default list gave the new file.
// False when it has one that `fd` could not take.
bool copiarAcl(const QByteArray& origem, int fd) {
    QByteArray acl;
    for (;;) {
        const ssize_t n = ::getxattr(origem.constData(), kAcl, nullptr, 0);
        if (n < 0) {
            if (errno != ENODATA && errno != ENOTSUP) return false;
            return ::fremovexattr(fd, kAcl) == 0 || errno == ENODATA || errno == ENOTSUP;
        }
        acl.resize(n);
        const ssize_t lidos = ::getxattr(origem.constData(), kAcl, acl.data(), acl.size());
        if (lidos >= 0) {
            acl.resize(lidos);
            break;
        }
        if (errno != ERANGE) return false;  // grown meanwhile: asked again
    }
    return ::fsetxattr(fd, kAcl, acl.constData(), acl.size(), 0) == 0;
}

// `nome` in `dir`, opened with `flags` (never through a link) and locked, for writing when
// `escrita`, while it is the file at the name: one put there meanwhile by a save is locked in
// turn. Anything but a file comes unlocked. -1 with errno set: EWOULDBLOCK when others held the
// lock past `limite`. `travado`: the lock is held, not merely absent from the file system.
int abrirTravado(int dir, const QByteArray& nome, int flags, bool escrita, std::chrono::milliseconds limite,
                 bool* travado = nullptr) {
    for (int vez = 0; vez < 16; ++vez) {
        const int fd = ::openat(dir, nome.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fd;
        const travas::Estado estado = travas::travarAte(fd, escrita, limite);
        if (estado == travas::Estado::Presa) {
            ::close(fd);
            errno = EWOULDBLOCK;
            return -1;
        }
        if (travas::mesmoArquivo(fd, dir, nome)) {
            if (travado) *travado = estado == travas::Estado::Livre;
            return fd;
        }
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return -1;
}

// The copy of the file, when one stands at its name (only a file the program could have made).
int abrirCopia(int dir, const QByteArray& nome) {
    const int c = ::openat(dir, nomeDaCopia(nome).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (c < 0) return -1;
    struct stat st {};
    if (::fstat(c, &st) == 0 && S_ISREG(st.st_mode)) return c;
    ::close(c);
    errno = ENOENT;
    return -1;
}

// A copy beside a file that `fd` holds under its write lock is what a save in place that
// stopped left: its text is put back in the file, and then the copy goes. False, with errno
// set, when it cannot be (the copy stays, for the next).
bool reporCopia(int dir, const QByteArray& nome, int fd) {
    const int c = abrirCopia(dir, nome);
    if (c < 0) return errno == ENOENT || errno == ELOOP;
    QByteArray texto;
    const bool ok = lerTudo(c, texto) && substituirConteudo(fd, texto);
    const int erro = errno;
    ::close(c);
    if (!ok) {
        errno = erro;
        return false;
    }
    return ::unlinkat(dir, nomeDaCopia(nome).constData(), 0) == 0 || errno == ENOENT;
}

}  // namespace

bool lerArquivoCompartilhado(const QString& caminho, QByteArray& conteudo) {
    conteudo.clear();
    const QFileInfo info(caminho);
    int erro = 0;
    const auto pasta = Pasta::abrir(info.absolutePath(), &erro);
    if (!pasta) {
        errno = erro;
        return false;
    }
    const int dir = pasta->fd();
    const QByteArray nome = nativo(info.fileName());
    struct stat st {};
    if (::fstatat(dir, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // A link is read through (no save writes through it), anything else as the system gives it.
    const bool arquivo = S_ISREG(st.st_mode);
    const int fd = arquivo ? abrirTravado(dir, nome, O_RDONLY, false, GravacaoSegura::espera())
                           : ::openat(dir, nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // No save under way holds the file while it is read: a copy beside it is a stopped save's.
    const int copia = arquivo ? abrirCopia(dir, nome) : -1;
    const bool ok = lerTudo(copia >= 0 ? copia : fd, conteudo);
    erro = errno;
    if (copia >= 0) ::close(copia);
    ::close(fd);
    if (ok && copia >= 0) {
        // Put back for every reader, where this user may and no one is at it. Where locks are
        // not kept, a save under way cannot be told from a stopped one: the copy is only read.
        bool travado = false;
        const int gravavel = abrirTravado(dir, nome, O_RDWR, true, std::chrono::milliseconds(0), &travado);
        if (gravavel >= 0) {
            if (travado) reporCopia(dir, nome, gravavel);
            ::close(gravavel);
        }
    }
    errno = erro;
    return ok;
}

GravacaoSegura::GravacaoSegura(QString destino, Permissoes permissoes)
    : destino_(std::move(destino)), permissoes_(permissoes) {}

GravacaoSegura::GravacaoSegura(std::shared_ptr<const Pasta> pasta, const QString& nome, Permissoes permissoes)
    : pasta_(std::move(pasta)),
      nome_(pasta_ ? nome : QString()),
      destino_(pasta_ ? pasta_->caminhoDe(nome) : nome),
      permissoes_(permissoes) {}

GravacaoSegura::~GravacaoSegura() { descartar(); }

std::chrono::milliseconds GravacaoSegura::espera() { return std::chrono::milliseconds(esperaAtual.load()); }

void GravacaoSegura::definirEspera(std::chrono::milliseconds espera) { esperaAtual = espera.count(); }

QString GravacaoSegura::nomeCopia(const QString& destino) {
    return QFile::decodeName(nomeDaCopia(nativo(QFileInfo(destino).fileName())));
}

bool GravacaoSegura::falhar() {
    errno_ = errno;
    return false;
}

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
    const bool configuracao = permissoes_ == Permissoes::DeConfiguracao;
    struct stat st {};
    const bool existe = ::fstatat(dir, destino.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (existe) {
        if (S_ISDIR(st.st_mode)) {
            errno_ = EISDIR;
            return false;
        }
        // A link at the name of a file every user saves would send each save wherever it
        // points, a file of another user among them; replaced, it would no longer be followed.
        if (configuracao && S_ISLNK(st.st_mode)) {
            errno_ = ELOOP;
            return false;
        }
        // A file marked read-only is not replaced behind the user's back.
        if (S_ISREG(st.st_mode) && ::faccessat(dir, destino.constData(), W_OK, 0) != 0) {
            errno_ = errno;
            return false;
        }
    }
    // A file keeps the permissions, the group, the owner and the access list of the one it
    // replaces (readable by its owner alone stays so, even when a link stood at its name); any
    // other file is a new file. Only a file at the name itself is written in place, never the
    // target of a link.
    const bool doAnterior = permissoes_ != Permissoes::DeArquivoNovo;
    const bool emLugarPossivel = doAnterior && existe && S_ISREG(st.st_mode);
    struct stat anterior {};
    const bool manter =
        doAnterior && ::fstatat(dir, destino.constData(), &anterior, 0) == 0 && S_ISREG(anterior.st_mode);

    // Every temporary of the program whose save no longer runs goes, whatever file it was
    // for: a run of another type writes other names in the same folder.
    removerAbandonados(*pasta_);

    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString nome = nomeTemporario(nome_, ::getpid(), sufixoAleatorio());
        const QByteArray t = nativo(nome);
        // Where the folder takes no new file, a file written in place could have no copy:
        // the save is refused.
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
        if (manter) {
            // Owner and group first: a change of owner clears the set-id bits the mode
            // restores. The access list last: a mode sets its mask.
            const bool dono = ::fchown(fd, anterior.st_uid, anterior.st_gid) == 0;
            // Another user's file: the group at least, for its target or its copy.
            if (!dono) ::fchown(fd, static_cast<uid_t>(-1), anterior.st_gid);
            ::fchmod(fd, anterior.st_mode & (dono ? 07777 : 0777));
            const bool acl = copiarAcl(nativo(pasta_->caminhoDe(nome_)), fd);
            // Written in place, this temporary becomes the copy of its earlier text.
            if (emLugarPossivel && (!dono || !acl || (configuracao && anterior.st_nlink > 1)))
                return abrirEmLugar(fd, t);
        }
        fd_ = fd;
        nomeTemporario_ = t;
        return true;
    }
    errno_ = EEXIST;
    return false;
}

bool GravacaoSegura::abrirEmLugar(int copia, const QByteArray& nomeCopia) {
    copia_ = copia;
    nomeTemporarioCopia_ = nomeCopia;
    // Without following a link, and without waiting on what is not a file.
    const int fd = ::openat(pasta_->fd(), nativo(nome_).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errno_ = fd < 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (fd >= 0) ::close(fd);
        descartar();
        return false;
    }
    emLugar_ = fd;
    conteudo_.clear();
    return true;
}

bool GravacaoSegura::concluirEmLugar() {
    const int dir = pasta_->fd();
    const QByteArray nome = nativo(nome_);
    // The file now at the name, under its lock: another save of it, or a read, is waited for.
    const int fd = abrirTravado(dir, nome, O_RDWR, true, espera());
    if (fd < 0) return falhar();
    ::close(emLugar_);
    emLugar_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return falhar();
    if (!S_ISREG(st.st_mode)) {
        errno_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // A save stopped half way is undone first: its copy is the text this one starts from.
    QByteArray antes;
    if (!reporCopia(dir, nome, fd) || !lerTudo(fd, antes)) return falhar();
    // The space a longer text needs is taken before any byte changes: a full disk leaves the
    // file as it was. A file system that cannot reserve space is written all the same.
    if (conteudo_.size() > antes.size() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(conteudo_.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return falhar();
    // The earlier text whole beside the file, on disk, before any byte of the file changes:
    // from here a stop at any moment is undone from it.
    const QByteArray copia = nomeDaCopia(nome);
    if (!substituirConteudo(copia_, antes) ||
        ::renameat(dir, nomeTemporarioCopia_.constData(), dir, copia.constData()) != 0)
        return falhar();
    nomeTemporarioCopia_.clear();
    if (!substituirConteudo(fd, conteudo_, nome)) {
        falhar();
        // The earlier text back, and only then its copy gone; otherwise the next read or save
        // puts it back.
        if (substituirConteudo(fd, antes)) ::unlinkat(dir, copia.constData(), 0);
        return false;
    }
    // A copy that stayed would bring the earlier text back: then it is back already.
    if (::unlinkat(dir, copia.constData(), 0) != 0) {
        falhar();
        substituirConteudo(fd, antes);
        return false;
    }
    ::close(emLugar_);
    emLugar_ = -1;
    conteudo_.clear();
    ::close(copia_);
    copia_ = -1;
    return true;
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
    if (emLugar_ >= 0) {
        conteudo_.append(dados, tamanho);
        return true;
    }
    if (fd_ < 0) {
        errno_ = EBADF;
        return false;
    }
    if (!escreverTudo(fd_, dados, tamanho)) {
        errno_ = errno;
        return false;
    }
    return true;
}

bool GravacaoSegura::sincronizar() {
    if (emLugar_ >= 0) return true;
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
    if (emLugar_ >= 0) return concluirEmLugar();
    if (!sincronizar()) return false;
    const int dir = pasta_->fd();
    const QByteArray nome = nativo(nome_);
    // The file at the name is replaced under its lock: a save of it in place, or a read, is
    // waited for. A link at the name (where it may be replaced) has no lock to take.
    int atual = -1;
    if (permissoes_ != Permissoes::DeArquivoNovo) {
        atual = abrirTravado(dir, nome, O_RDWR, true, espera());
        struct stat st {};
        if (atual < 0) {
            // A copy with no file beside it (removed by hand) tells of no file.
            if (errno == ENOENT)
                ::unlinkat(dir, nomeDaCopia(nome).constData(), 0);
            else if (!(errno == ELOOP && permissoes_ == Permissoes::DoArquivoAnterior))
                return falhar();
        } else if (::fstat(atual, &st) == 0 && S_ISREG(st.st_mode) && !reporCopia(dir, nome, atual)) {
            // A save in place that stopped is undone before its copy goes: the file is whole
            // whenever this one stops.
            falhar();
            ::close(atual);
            return false;
        }
    }
    // rename() replaces the name itself, a link standing there included.
    const bool ok = ::renameat(dir, nomeTemporario_.constData(), dir, nome.constData()) == 0;
    const int erro = errno;
    if (atual >= 0) ::close(atual);
    if (!ok) {
        errno_ = erro;
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    nomeTemporario_.clear();
    return true;
}

void GravacaoSegura::descartar() {
    if (emLugar_ >= 0) {
        ::close(emLugar_);
        emLugar_ = -1;
        conteudo_.clear();
    }
    if (copia_ >= 0) {
        // Not yet the copy: once it is, it stays until the file is whole.
        if (!nomeTemporarioCopia_.isEmpty()) ::unlinkat(pasta_->fd(), nomeTemporarioCopia_.constData(), 0);
        ::close(copia_);
        copia_ = -1;
        nomeTemporarioCopia_.clear();
    }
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

}  // namespace Funcoes
