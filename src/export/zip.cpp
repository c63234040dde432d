#include "export/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <string.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>
#include <zlib.h>

#include "components/falhaarquivo.h"
#include "components/gravacaosegura.h"
#include "data/configuracao.h"
#include "export/saidazip.h"

namespace cidades {

namespace {

// End-of-central-directory record of an archive without entries; libzip writes
// no file at all for such an archive.
constexpr char kZipVazio[22] = {'P', 'K', 5, 6};

// The cause in Portuguese; the system's or libzip's own text only as the detail. An earlier
// archive of the name is never touched by a failed packing, and the user is told it is there.
[[noreturn]] void falha(const QString& arquivo, const QString& causa, const QString& detalhe = {}) {
    QString texto = QStringLiteral("Não foi possível gerar o arquivo compactado \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(arquivo), causa);
    if (QFileInfo(arquivo).isFile())
        texto += QStringLiteral(" O arquivo compactado anterior, de mesmo nome, foi mantido.");
    throw ErroCompactacao(Funcoes::comDetalhe(texto, detalhe).toStdString());
}

// Told while the temporary is still there: a disk filled by it is seen as full.
[[noreturn]] void falhaGravacao(const QString& arquivo, const Funcoes::GravacaoSegura& gravacao) {
    falha(arquivo, Funcoes::causaFalhaGravacao(arquivo, gravacao.codigoErro()), gravacao.erro());
}

// A failure inside libzip: writing the archive (the save's own failure), lack of memory, or
// another, whichever it was.
[[noreturn]] void falhaZip(const QString& arquivo, zip_t* za, const SaidaZip& saida) {
    const QString detalhe = QString::fromLocal8Bit(zip_strerror(za));
    if (saida.erroSistema() != 0) falha(arquivo, Funcoes::causaFalhaGravacao(arquivo, saida.erroSistema()), detalhe);
    const int codigo = zip_error_code_zip(zip_get_error(za));
    if (codigo == ZIP_ER_MEMORY) falha(arquivo, QStringLiteral("não há memória suficiente"), detalhe);
    falha(arquivo, QStringLiteral("falha ao compactar os arquivos"), detalhe);
}

struct FechaZip {
    void operator()(zip_t* za) const { zip_discard(za); }
};

}  // namespace

// ---- packing along with the run ----------------------------------------------------------

namespace {

// Bytes handed over and not yet deflated: beyond this the run waits for the deflating.
constexpr qint64 kAtrasoMaximo = qint64(8) << 20;
constexpr std::size_t kBlocosGuardados = 8;
constexpr uInt kSaida = 1u << 18;

// An entry deflated along with the run: its deflated bytes lie in the temporary of the
// deflated entries, from `inicio`, until libzip copies them into the archive.
struct Entrada {
    QByteArray nome;         // UTF-8
    quint64 inicio = 0;      // raw deflate, as libzip's level 9 makes it
    quint64 comprimido = 0;
    quint32 crc = 0;
    quint64 tamanho = 0;
    time_t modificacao = 0;
    quint32 modo = 0;        // the file's mode, as a Unix system stores it
};

// The source libzip reads an entry from: the bytes already deflated, told as deflated, so
// that libzip copies them as they are instead of compressing them again. A cancel is looked
// at before each block.
class FonteDeflatada {
public:
    FonteDeflatada(const Entrada& e, int descritor, const std::function<bool()>& cancelada, bool& cancelou)
        : e_(e), fd_(descritor), cancelada_(cancelada), cancelou_(cancelou) {
        zip_error_init(&erro_);
    }
    ~FonteDeflatada() { zip_error_fini(&erro_); }
    FonteDeflatada(const FonteDeflatada&) = delete;
    FonteDeflatada& operator=(const FonteDeflatada&) = delete;

    static zip_int64_t chamada(void* estado, void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando) {
        auto* fonte = static_cast<FonteDeflatada*>(estado);
        if (comando == ZIP_SOURCE_FREE) {
            delete fonte;
            return 0;
        }
        return fonte->executar(dados, tamanho, comando);
    }

    // The system's code of a failed read; 0 when none failed.
    int erroSistema() const { return erroSistema_; }

private:
    zip_int64_t ler(char* dados, zip_uint64_t tamanho) {
        if (cancelada_ && cancelada_()) {
            cancelou_ = true;
            zip_error_set(&erro_, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        const zip_uint64_t n = std::min<zip_uint64_t>(tamanho, e_.comprimido - posicao_);
        zip_uint64_t lidos = 0;
        while (lidos < n) {
            const ssize_t r = ::pread(fd_, dados + lidos, static_cast<size_t>(n - lidos),
                                      static_cast<off_t>(e_.inicio + posicao_ + lidos));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                erroSistema_ = r < 0 ? errno : EIO;
                zip_error_set(&erro_, ZIP_ER_READ, erroSistema_);
                return -1;
            }
            lidos += static_cast<zip_uint64_t>(r);
        }
        posicao_ += n;
        return static_cast<zip_int64_t>(n);
    }

    zip_int64_t executar(void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando) {
        switch (comando) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_GET_FILE_ATTRIBUTES);
        case ZIP_SOURCE_OPEN:
            posicao_ = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return ler(static_cast<char*>(dados), tamanho);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, dados, tamanho, &erro_);
            if (!st) return -1;
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME |
                        ZIP_STAT_ENCRYPTION_METHOD;
            st->size = e_.tamanho;
            st->comp_size = e_.comprimido;
            st->comp_method = ZIP_CM_DEFLATE;
            st->encryption_method = ZIP_EM_NONE;
            st->crc = e_.crc;
            st->mtime = e_.modificacao;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            auto* a = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, dados, tamanho, &erro_);
            if (!a) return -1;
            // What a file's source and libzip's deflating give: a Unix file's mode, deflate's
            // version, and the flag of level 9.
            a->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                        ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            a->host_system = ZIP_OPSYS_UNIX;
            a->external_file_attributes = e_.modo << 16;
            a->version_needed = 20;
            a->general_purpose_bit_flags = 0x0002;
            a->general_purpose_bit_mask = 0x0006;
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&erro_, dados, tamanho);
        default:
            zip_error_set(&erro_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    const Entrada& e_;
    const int fd_;
    const std::function<bool()>& cancelada_;
    bool& cancelou_;
    zip_uint64_t posicao_ = 0;
    int erroSistema_ = 0;
    zip_error_t erro_;
};

}  // namespace

struct Compactador::Impl {
    struct Comando {
        enum class Tipo { Inicio, Dados, Fim, Encerrar } tipo;
        QByteArray dados;   // the bytes, or the name of a new entry
        time_t modificacao = 0;
        quint32 modo = 0;
    };

    QString arquivo;
    // The run's folder: the archive is made there whatever its name becomes.
    std::shared_ptr<const Funcoes::Pasta> pasta;
    Funcoes::GravacaoSegura gravacao;
    // The deflated entries as they come: a temporary of the archive's own name, under the
    // same lock, so that the temporaries of a killed run go together at the next packing.
    Funcoes::GravacaoSegura deflatados;
    std::thread fio;

    // Shared with the deflating thread.
    std::mutex mutex;
    std::condition_variable haComando, haEspaco;
    std::deque<Comando> fila;
    qint64 atraso = 0;
    bool abandonar = false;
    std::vector<QByteArray> livres;
    // The first failure met; the deflating goes on taking (and dropping) what comes.
    bool falhou = false;
    QString causa, detalhe;
    bool falhaDeGravacao = false;

    // The deflating thread's own until it ends.
    std::vector<Entrada> entradas;
    quint64 gravados = 0;  // bytes in `deflatados`
    z_stream z{};
    bool zIniciado = false;
    QByteArray saida;
    // The archive's password (UTF-8, ended by a zero byte); empty = none.
    QByteArray senha;

    Impl(std::shared_ptr<const Funcoes::Pasta> p, const QString& a)
        : arquivo(a),
          pasta(std::move(p)),
          gravacao(pasta, QFileInfo(a).fileName()),
          deflatados(pasta, QFileInfo(a).fileName()) {}

    ~Impl() {
        if (zIniciado) deflateEnd(&z);
        esquecerSenha();
    }

    void esquecerSenha() {
        if (!senha.isEmpty()) explicit_bzero(senha.data(), static_cast<size_t>(senha.size()));
        senha.clear();
    }

    void enviar(Comando c) {
        {
            std::unique_lock<std::mutex> trava(mutex);
            if (c.tipo == Comando::Tipo::Dados) {
                haEspaco.wait(trava, [&] { return atraso < kAtrasoMaximo || abandonar; });
                atraso += c.dados.size();
            }
            fila.push_back(std::move(c));
        }
        haComando.notify_one();
    }

    void registrarFalha(const QString& c, const QString& d, bool deGravacao = false) {
        std::lock_guard<std::mutex> trava(mutex);
        if (falhou) return;
        falhou = true;
        causa = c;
        detalhe = d;
        falhaDeGravacao = deGravacao;
    }
    bool jaFalhou() {
        std::lock_guard<std::mutex> trava(mutex);
        return falhou;
    }

    // Deflates what is in z's input; with `fim`, to the entry's end. What comes out goes
    // to disk at once.
    bool deflatear(bool fim) {
        for (;;) {
            z.next_out = reinterpret_cast<Bytef*>(saida.data());
            z.avail_out = kSaida;
            const int r = deflate(&z, fim ? Z_FINISH : Z_NO_FLUSH);
            if (r == Z_STREAM_ERROR) {
                registrarFalha(QStringLiteral("falha ao compactar os arquivos"), QString::fromLatin1(z.msg ? z.msg : ""));
                return false;
            }
            const uInt feitos = kSaida - z.avail_out;
            if (feitos > 0) {
                // The cause is told now, while the temporary is there (a disk it filled is seen as full).
                if (!deflatados.gravar(saida.constData(), static_cast<qint64>(feitos))) {
                    registrarFalha(Funcoes::causaFalhaGravacao(arquivo, deflatados.codigoErro()), deflatados.erro());
                    return false;
                }
                entradas.back().comprimido += feitos;
                gravados += feitos;
            }
            if (fim ? r == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) return true;
        }
    }

    void iniciar(const QByteArray& nome) {
        Entrada e;
        e.nome = nome;
        e.inicio = gravados;
        entradas.push_back(std::move(e));
        if (!zIniciado) {
            // The parameters libzip deflates with at level 9: raw deflate, the largest window
            // and memory level.
            if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
                registrarFalha(QStringLiteral("não há memória suficiente"), {});
                return;
            }
            zIniciado = true;
            saida.resize(kSaida);
        } else {
            deflateReset(&z);
        }
    }

    void acrescentar(QByteArray& dados) {
        Entrada& e = entradas.back();
        e.crc = static_cast<quint32>(crc32(e.crc, reinterpret_cast<const Bytef*>(dados.constData()),
                                           static_cast<uInt>(dados.size())));
        e.tamanho += static_cast<quint64>(dados.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
        z.avail_in = static_cast<uInt>(dados.size());
        deflatear(false);
    }

    void concluirEntrada(const Comando& c) {
        if (!deflatear(true)) return;
        Entrada& e = entradas.back();
        e.modificacao = c.modificacao;
        e.modo = c.modo;
    }

    // The deflating thread: the commands in order, until the end or until abandoned.
    void executar() {
        for (;;) {
            Comando c;
            {
                std::unique_lock<std::mutex> trava(mutex);
                haComando.wait(trava, [&] { return !fila.empty() || abandonar; });
                if (abandonar) return;
                c = std::move(fila.front());
                fila.pop_front();
            }
            const bool ativo = !jaFalhou();
            switch (c.tipo) {
            case Comando::Tipo::Inicio:
                if (ativo) iniciar(c.dados);
                break;
            case Comando::Tipo::Dados:
                if (ativo) acrescentar(c.dados);
                {
                    std::lock_guard<std::mutex> trava(mutex);
                    atraso -= c.dados.size();
                    if (livres.size() < kBlocosGuardados) {
                        c.dados.resize(0);
                        livres.push_back(std::move(c.dados));
                    }
                }
                haEspaco.notify_one();
                break;
            case Comando::Tipo::Fim:
                if (ativo) concluirEntrada(c);
                break;
            case Comando::Tipo::Encerrar:
                return;
            }
        }
    }

    [[noreturn]] void falhaLeituraDeflatados(const QString& detalhe) const {
        falha(arquivo,
              QStringLiteral("o arquivo temporário \"%1\" não pode ser lido")
                  .arg(QDir::toNativeSeparators(deflatados.temporario())),
              detalhe);
    }

    // The deflated entries read back: the temporary they were written to, opened again
    // for reading (the one written, not a file put at its name since).
    int abrirDeflatados() {
        const int fd = deflatados.abrirParaLeitura();
        if (fd >= 0) return fd;
        falhaLeituraDeflatados(QString::fromStdString(std::generic_category().message(errno)));
    }

    // The archive, written by libzip into the temporary from the deflated entries, as libzip
    // writes it from the files at level 9. False when cancelled on the way.
    bool gravarArquivo(const std::function<bool()>& cancelada) {
        if (entradas.empty()) {
            if (!gravacao.gravar(kZipVazio, sizeof kZipVazio)) falhaGravacao(arquivo, gravacao);
            return true;
        }
        struct Fecha {
            int fd;
            ~Fecha() { ::close(fd); }
        } leitura{abrirDeflatados()};
        bool cancelou = false;
        std::vector<FonteDeflatada*> fontes;
        SaidaZip saidaZip(gravacao);
        zip_error_t ze;
        zip_error_init(&ze);
        std::unique_ptr<zip_t, FechaZip> za(saidaZip.abrir(&ze));
        if (!za) {
            const QString d = QString::fromLocal8Bit(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            falha(arquivo, QStringLiteral("falha ao compactar os arquivos"), d);
        }
        for (const Entrada& e : entradas) {
            auto* estado = new FonteDeflatada(e, leitura.fd, cancelada, cancelou);
            zip_source_t* src = zip_source_function_create(&FonteDeflatada::chamada, estado, &ze);
            if (!src) {
                delete estado;
                const QString d = QString::fromLocal8Bit(zip_error_strerror(&ze));
                zip_error_fini(&ze);
                falha(arquivo, QStringLiteral("não há memória suficiente"), d);
            }
            fontes.push_back(estado);
            const zip_int64_t idx = zip_file_add(za.get(), e.nome.constData(), src, ZIP_FL_ENC_UTF_8);
            if (idx < 0) {
                zip_source_free(src);
                zip_error_fini(&ze);
                falhaZip(arquivo, za.get(), saidaZip);
            }
            if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9) < 0) {
                zip_error_fini(&ze);
                falhaZip(arquivo, za.get(), saidaZip);
            }
            // Encrypted over the deflated bytes as they are: libzip deflates nothing again.
            if (!senha.isEmpty() &&
                zip_file_set_encryption(za.get(), static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256, senha.constData()) < 0) {
                zip_error_fini(&ze);
                falhaZip(arquivo, za.get(), saidaZip);
            }
        }
        zip_error_fini(&ze);
        if (zip_close(za.get()) < 0) {
            if (cancelou) return false;
            // The sources live while the archive is open: a failed read back is told as the
            // temporary's.
            for (const FonteDeflatada* f : fontes)
                if (f->erroSistema() != 0) falhaLeituraDeflatados(QString::fromLocal8Bit(zip_strerror(za.get())));
            falhaZip(arquivo, za.get(), saidaZip);
        }
        za.release();
        return true;
    }

    void parar() {
        if (!fio.joinable()) return;
        {
            std::lock_guard<std::mutex> trava(mutex);
            abandonar = true;
        }
        haComando.notify_all();
        haEspaco.notify_all();
        fio.join();
    }
};

Compactador::Compactador(std::shared_ptr<const Funcoes::Pasta> pasta, const QString& arquivo)
    : d_(std::make_unique<Impl>(std::move(pasta), arquivo)) {
    // Opening the temporaries removes the folder's abandoned ones first. A temporary that
    // cannot be made is told when the archive is written.
    if (!d_->gravacao.abrir()) {
        d_->registrarFalha({}, {}, true);
        return;
    }
    if (!d_->deflatados.abrir()) {
        d_->registrarFalha(Funcoes::causaFalhaGravacao(arquivo, d_->deflatados.codigoErro()),
                           d_->deflatados.erro());
        return;
    }
    d_->fio = std::thread([this] { d_->executar(); });
}

Compactador::~Compactador() { descartar(); }

void Compactador::iniciarEntrada(const QString& nome) {
    d_->enviar({Impl::Comando::Tipo::Inicio, nome.toUtf8()});
}

void Compactador::acrescentar(QByteArray dados) {
    if (dados.isEmpty() || !d_->fio.joinable()) return;
    d_->enviar({Impl::Comando::Tipo::Dados, std::move(dados)});
}

void Compactador::concluirEntrada(const QString& caminho) {
    Impl::Comando c{Impl::Comando::Tipo::Fim, {}};
    struct stat st {};
    if (::fstatat(d_->pasta->fd(), QFile::encodeName(QFileInfo(caminho).fileName()).constData(), &st, 0) != 0) {
        d_->registrarFalha(
            QStringLiteral("o arquivo \"%1\" não pode ser lido").arg(QDir::toNativeSeparators(caminho)),
            QString::fromStdString(std::generic_category().message(errno)));
    }
    c.modificacao = st.st_mtime;
    c.modo = static_cast<quint32>(st.st_mode);
    d_->enviar(std::move(c));
}

void Compactador::concluirEntrada(time_t modificacao, quint32 modo) {
    Impl::Comando c{Impl::Comando::Tipo::Fim, {}};
    c.modificacao = modificacao;
    c.modo = modo;
    d_->enviar(std::move(c));
}

void Compactador::protegerComSenha(const QString& senha) {
    d_->esquecerSenha();
    d_->senha = senha.toUtf8();
}

QByteArray Compactador::blocoLivre() {
    std::lock_guard<std::mutex> trava(d_->mutex);
    if (d_->livres.empty()) return {};
    QByteArray b = std::move(d_->livres.back());
    d_->livres.pop_back();
    return b;
}

bool Compactador::gravar(const std::function<bool()>& cancelada) {
    auto cancelou = [&] { return cancelada && cancelada(); };
    if (cancelou()) {
        descartar();
        return false;
    }
    if (d_->fio.joinable()) {
        d_->enviar({Impl::Comando::Tipo::Encerrar, {}});
        d_->fio.join();
    }
    try {
        if (d_->falhou) {
            if (d_->falhaDeGravacao) falhaGravacao(d_->arquivo, d_->gravacao);
            falha(d_->arquivo, d_->causa, d_->detalhe);
        }
        if (cancelou() || !d_->gravarArquivo(cancelada)) {
            descartar();
            return false;
        }
        d_->esquecerSenha();
        // The deflated entries are in the archive: their room on disk is given back before
        // the archive is synced.
        d_->deflatados.descartar();
        if (!d_->gravacao.sincronizar()) falhaGravacao(d_->arquivo, d_->gravacao);
    } catch (...) {
        // The cause is told with the temporary still there (a full disk is seen as full).
        descartar();
        throw;
    }
    return true;
}

void Compactador::porNoLugar() {
    if (d_->gravacao.concluir()) return;
    try {
        falhaGravacao(d_->arquivo, d_->gravacao);
    } catch (...) {
        descartar();
        throw;
    }
}

void Compactador::descartar() {
    d_->esquecerSenha();
    d_->parar();
    d_->gravacao.descartar();
    d_->deflatados.descartar();
}

// ---- packing of a list of files ---------------------------------------------------------

namespace {

// What the password of a protected archive lacks, with where to give it.
[[noreturn]] void semSenha(const QString& arquivo) {
    falha(arquivo,
          QStringLiteral("nenhuma senha de arquivo compactado está configurada.\rInforme-a na chave Senha_ZIP "
                         "(seção [VORK]) do arquivo de configuração \"%1\", ou na variável de ambiente "
                         "ORVIK_ZIP_PASSWORD, e tente novamente")
              .arg(QDir::toNativeSeparators(data::caminhoVorkIni())));
}

[[noreturn]] void falhaLeitura(const QString& arquivo, const QString& caminho, int codigo) {
    const QString nome = QDir::toNativeSeparators(caminho);
    QString causa;
    if (codigo == ENOENT || codigo == ENOTDIR)
        causa = QStringLiteral("o arquivo \"%1\" não existe").arg(nome);
    else if (codigo == EISDIR)
        causa = QStringLiteral("\"%1\" é uma pasta, não um arquivo").arg(nome);
    else if (codigo == EACCES || codigo == EPERM || codigo == EIO)
        causa = QStringLiteral("o arquivo \"%1\" não pode ser lido: %2").arg(nome, Funcoes::causaFalhaLeitura(caminho, codigo));
    else
        causa = QStringLiteral("o arquivo \"%1\" não pode ser lido").arg(nome);
    falha(arquivo, causa, QString::fromStdString(std::generic_category().message(codigo)));
}

// One file handed to the packing as the run hands its files: in blocks, as they are read,
// then its end with the time and mode of the file read.
void entregar(Compactador& c, const QString& arquivo, const QString& caminho) {
    // Not held up by a pipe at the name; a file read through a link is the link's target.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) falhaLeitura(arquivo, caminho, errno);
    struct Fecha {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) falhaLeitura(arquivo, caminho, errno);
    if (S_ISDIR(st.st_mode)) falhaLeitura(arquivo, caminho, EISDIR);
    if (!S_ISREG(st.st_mode))
        falha(arquivo, QStringLiteral("\"%1\" não é um arquivo comum").arg(QDir::toNativeSeparators(caminho)));
    c.iniciarEntrada(QFileInfo(caminho).fileName());
    constexpr qsizetype kBloco = qsizetype(1) << 18;
    for (;;) {
        QByteArray bloco = c.blocoLivre();
        bloco.resize(kBloco);
        const ssize_t lidos = ::read(fd, bloco.data(), static_cast<size_t>(kBloco));
        if (lidos < 0 && errno == EINTR) continue;
        if (lidos < 0) falhaLeitura(arquivo, caminho, errno);
        if (lidos == 0) break;
        bloco.resize(lidos);
        c.acrescentar(std::move(bloco));
    }
    if (::fstat(fd, &st) != 0) falhaLeitura(arquivo, caminho, errno);
    c.concluirEntrada(st.st_mtime, static_cast<quint32>(st.st_mode));
}

}  // namespace

bool ZIP(const QStringList& ListaArq, const QString& FileNomeArq, bool UsaSenha, QString* causa) {
    try {
        const QFileInfo destino(FileNomeArq);
        if (destino.fileName().isEmpty())
            falha(FileNomeArq, QStringLiteral("o caminho não termina no nome do arquivo"));
        // Nothing is touched before the password is known.
        QString senha;
        if (UsaSenha) {
            if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
                falha(FileNomeArq, QStringLiteral("a biblioteca de compactação desta instalação não criptografa "
                                                  "arquivos (AES-256)"));
            try {
                senha = data::senhaCompactacao();
            } catch (const data::ErroConfiguracao& e) {
                throw ErroCompactacao((QStringLiteral("Não foi possível gerar o arquivo compactado \"%1\".\r")
                                           .arg(QDir::toNativeSeparators(FileNomeArq)) +
                                       QString::fromUtf8(e.what()))
                                          .toStdString());
            }
            if (senha.isEmpty()) semSenha(FileNomeArq);
        }
        int erro = 0;
        const auto pasta = Funcoes::Pasta::abrir(destino.absolutePath(), &erro);
        if (!pasta)
            falha(FileNomeArq, Funcoes::causaFalhaGravacao(destino.absoluteFilePath(), erro),
                  QString::fromStdString(std::generic_category().message(erro)));
        Compactador c(pasta, FileNomeArq);
        if (UsaSenha) {
            c.protegerComSenha(senha);
            senha.fill(QLatin1Char('\0'));
        }
        for (const QString& caminho : ListaArq) entregar(c, FileNomeArq, caminho);
        // Nothing cancels it: false here would be a packing stopped without a cause.
        if (!c.gravar()) falha(FileNomeArq, QStringLiteral("falha ao compactar os arquivos"));
        c.porNoLugar();
        return true;
    } catch (const std::bad_alloc&) {
        if (causa)
            *causa = QStringLiteral("Não foi possível gerar o arquivo compactado \"%1\": não há memória suficiente.")
                         .arg(QDir::toNativeSeparators(FileNomeArq));
    } catch (const std::exception& e) {
        if (causa) *causa = QString::fromUtf8(e.what());
    }
    return false;
}

}  // namespace cidades
