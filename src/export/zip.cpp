#include "export/zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>
#include <zlib.h>

#include "components/falhaarquivo.h"
#include "components/gravacaosegura.h"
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
    if (!detalhe.trimmed().isEmpty()) texto += QStringLiteral("\r\rDetalhe: ") + detalhe.trimmed();
    throw ErroCompactacao(texto.toStdString());
}

// Told while the temporary is still there: a disk filled by it is seen as full.
[[noreturn]] void falhaGravacao(const QString& arquivo, const Funcoes::GravacaoSegura& gravacao) {
    falha(arquivo, Funcoes::causaFalhaGravacao(arquivo, {}, gravacao.codigoErro()), gravacao.erro());
}

// A failure inside libzip: writing the archive (the save's own failure), lack of memory, or
// reading one of the files, whichever it was.
[[noreturn]] void falhaZip(const QString& arquivo, zip_t* za, const SaidaZip& saida, const QStringList& lista) {
    const QString detalhe = QString::fromLocal8Bit(zip_strerror(za));
    if (saida.erroSistema() != 0) falha(arquivo, Funcoes::causaFalhaGravacao(arquivo, {}, saida.erroSistema()), detalhe);
    const int codigo = zip_error_code_zip(zip_get_error(za));
    if (codigo == ZIP_ER_MEMORY) falha(arquivo, QStringLiteral("não há memória suficiente"), detalhe);
    for (const QString& caminho : lista) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            falha(arquivo, QStringLiteral("o arquivo \"%1\" não pode ser lido").arg(QDir::toNativeSeparators(caminho)),
                  detalhe);
    }
    falha(arquivo, QStringLiteral("falha ao compactar os arquivos"), detalhe);
}

struct FechaZip {
    void operator()(zip_t* za) const { zip_discard(za); }
};

}  // namespace

void ZIP(const QStringList& ListaArq, const QString& FileNomeArq, bool UsaSenha, const QString& senha) {
    const QFileInfo destino(FileNomeArq);
    // Temporaries of packings killed on this workstation go at once; one that another
    // workstation is still writing stays.
    Funcoes::removerTemporariosAbandonados(destino.absolutePath(), QStringLiteral(".ORVIK_*.zip.*"));

    // Built under a temporary name beside the archive; only a complete archive takes its
    // name (replacing a link there, never writing through it).
    Funcoes::GravacaoSegura gravacao(destino.absoluteFilePath());
    if (!gravacao.abrir()) falhaGravacao(FileNomeArq, gravacao);

    if (ListaArq.isEmpty()) {
        if (!gravacao.gravar(kZipVazio, sizeof kZipVazio)) falhaGravacao(FileNomeArq, gravacao);
    } else {
        SaidaZip saida(gravacao);
        zip_error_t ze;
        zip_error_init(&ze);
        std::unique_ptr<zip_t, FechaZip> za(saida.abrir(&ze));
        if (!za) {
            const QString detalhe = QString::fromLocal8Bit(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            falha(FileNomeArq, QStringLiteral("falha ao compactar os arquivos"), detalhe);
        }
        zip_error_fini(&ze);
        const QByteArray senhaUtf8 = senha.toUtf8();
        for (const QString& caminho : ListaArq) {
            const QFileInfo fi(caminho);
            if (!fi.isFile() || !fi.isReadable())
                falha(FileNomeArq, QStringLiteral("o arquivo \"%1\" não pode ser lido")
                                       .arg(QDir::toNativeSeparators(caminho)));
            zip_source_t* src = zip_source_file(za.get(), QFile::encodeName(caminho).constData(), 0, -1);
            if (!src) falhaZip(FileNomeArq, za.get(), saida, ListaArq);
            const QByteArray nome = fi.fileName().toUtf8();
            const zip_int64_t idx = zip_file_add(za.get(), nome.constData(), src, ZIP_FL_ENC_UTF_8);
            if (idx < 0) {
                zip_source_free(src);
                falhaZip(FileNomeArq, za.get(), saida, ListaArq);
            }
            if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9) < 0)
                falhaZip(FileNomeArq, za.get(), saida, ListaArq);
            if (UsaSenha &&
                zip_file_set_encryption(za.get(), static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256,
                                        senhaUtf8.constData()) < 0)
                falhaZip(FileNomeArq, za.get(), saida, ListaArq);
        }
        if (zip_close(za.get()) < 0) falhaZip(FileNomeArq, za.get(), saida, ListaArq);
        za.release();
    }

    if (!gravacao.concluir()) falhaGravacao(FileNomeArq, gravacao);
}

// ---- packing along with the run ----------------------------------------------------------

namespace {

// Bytes handed over and not yet deflated: beyond this the run waits for the deflating.
constexpr qint64 kAtrasoMaximo = qint64(8) << 20;
constexpr std::size_t kBlocosGuardados = 8;
constexpr uInt kSaida = 1u << 18;
constexpr quint32 kLimiteZip = 0xFFFFFFFFu;

void poe16(QByteArray& b, quint32 v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
void poe32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// What an entry's headers hold; the sizes and the check come when its data is done.
struct Entrada {
    QByteArray nome;   // UTF-8
    bool utf8 = false;  // a name that is not plain ASCII says so in its flags
    quint32 deslocamento = 0;
    quint32 crc = 0;
    quint32 comprimido = 0;
    quint32 tamanho = 0;
    quint16 hora = 0, data = 0;
    quint32 atributos = 0;  // the file's mode, as a Unix system stores it

    // General purpose flags: the maximum compression of level 9, and UTF-8 names.
    quint16 flags() const { return static_cast<quint16>(0x0002 | (utf8 ? 0x0800 : 0)); }

    QByteArray cabecalhoLocal() const {
        QByteArray b;
        poe32(b, 0x04034b50);
        poe16(b, 20);  // version needed: deflate
        poe16(b, flags());
        poe16(b, 8);
        poe16(b, hora);
        poe16(b, data);
        poe32(b, crc);
        poe32(b, comprimido);
        poe32(b, tamanho);
        poe16(b, static_cast<quint32>(nome.size()));
        poe16(b, 0);
        return b + nome;
    }

    QByteArray cabecalhoCentral() const {
        QByteArray b;
        poe32(b, 0x02014b50);
        poe16(b, (3u << 8) | 63u);  // made by: Unix, as libzip writes it
        poe16(b, 20);
        poe16(b, flags());
        poe16(b, 8);
        poe16(b, hora);
        poe16(b, data);
        poe32(b, crc);
        poe32(b, comprimido);
        poe32(b, tamanho);
        poe16(b, static_cast<quint32>(nome.size()));
        poe16(b, 0);  // extra field
        poe16(b, 0);  // comment
        poe16(b, 0);  // disk
        poe16(b, 0);  // internal attributes
        poe32(b, atributos << 16);
        poe32(b, deslocamento);
        return b + nome;
    }
};

// The DOS date and time of the local time, as libzip writes a file's modification time.
void horaDos(const QDateTime& t, quint16& hora, quint16& data) {
    const QDateTime local = t.toLocalTime();
    QDate d = local.date();
    if (d.year() < 1980) d = QDate(1980, d.month(), d.day());
    const QTime h = local.time();
    data = static_cast<quint16>(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    hora = static_cast<quint16>((h.hour() << 11) | (h.minute() << 5) | (h.second() >> 1));
}

}  // namespace

struct Compactador::Impl {
    struct Comando {
        enum class Tipo { Inicio, Dados, Fim, Encerrar } tipo;
        QByteArray dados;   // the bytes, or the name of a new entry
        quint16 hora = 0, data = 0;
        quint32 atributos = 0;
    };

    QString arquivo;
    Funcoes::GravacaoSegura gravacao;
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

    // The deflating thread's own.
    std::vector<Entrada> entradas;
    quint64 posicao = 0;
    z_stream z{};
    bool zIniciado = false;
    QByteArray saida;

    explicit Impl(const QString& a) : arquivo(a), gravacao(QFileInfo(a).absoluteFilePath()) {}

    ~Impl() {
        if (zIniciado) deflateEnd(&z);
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

    bool gravar(const QByteArray& b) {
        if (!gravacao.gravar(b)) {
            registrarFalha({}, {}, true);
            return false;
        }
        posicao += static_cast<quint64>(b.size());
        return true;
    }

    // Deflates what is in z's input; with `fim`, to the entry's end.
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
                entradas.back().comprimido += feitos;
                if (!gravar(QByteArray::fromRawData(saida.constData(), feitos))) return false;
            }
            if (fim ? r == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) return true;
        }
    }

    void iniciar(const QByteArray& nome) {
        if (posicao > kLimiteZip || entradas.size() >= 0xFFFF) {
            registrarFalha(QStringLiteral("os arquivos passam do tamanho que um arquivo compactado comporta"), {});
            return;
        }
        Entrada e;
        e.nome = nome;
        e.utf8 = std::any_of(nome.begin(), nome.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        e.deslocamento = static_cast<quint32>(posicao);
        entradas.push_back(e);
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
        gravar(entradas.back().cabecalhoLocal());
    }

    void acrescentar(QByteArray& dados) {
        Entrada& e = entradas.back();
        const quint64 total = quint64(e.tamanho) + quint64(dados.size());
        if (total > kLimiteZip) {
            registrarFalha(QStringLiteral("os arquivos passam do tamanho que um arquivo compactado comporta"), {});
            return;
        }
        e.crc = static_cast<quint32>(crc32(e.crc, reinterpret_cast<const Bytef*>(dados.constData()),
                                           static_cast<uInt>(dados.size())));
        e.tamanho = static_cast<quint32>(total);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
        z.avail_in = static_cast<uInt>(dados.size());
        deflatear(false);
    }

    void concluirEntrada(const Comando& c) {
        if (!deflatear(true)) return;
        Entrada& e = entradas.back();
        e.hora = c.hora;
        e.data = c.data;
        e.atributos = c.atributos;
        // The local header again, now with the sizes and the check, over the first one.
        const QByteArray cabecalho = e.cabecalhoLocal();
        if (::pwrite(gravacao.descritor(), cabecalho.constData(), static_cast<size_t>(cabecalho.size()),
                     static_cast<off_t>(e.deslocamento)) != cabecalho.size()) {
            gravacao.registrarErro(errno);
            registrarFalha({}, {}, true);
        }
    }

    void encerrar() {
        const quint64 inicio = posicao;
        QByteArray diretorio;
        for (const Entrada& e : entradas) diretorio += e.cabecalhoCentral();
        if (inicio + quint64(diretorio.size()) > kLimiteZip) {
            registrarFalha(QStringLiteral("os arquivos passam do tamanho que um arquivo compactado comporta"), {});
            return;
        }
        QByteArray fim;
        poe32(fim, 0x06054b50);
        poe16(fim, 0);
        poe16(fim, 0);
        poe16(fim, static_cast<quint32>(entradas.size()));
        poe16(fim, static_cast<quint32>(entradas.size()));
        poe32(fim, static_cast<quint32>(diretorio.size()));
        poe32(fim, static_cast<quint32>(inicio));
        poe16(fim, 0);
        if (gravar(diretorio)) gravar(fim);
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
                if (ativo) encerrar();
                return;
            }
        }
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

Compactador::Compactador(const QString& arquivo) : d_(std::make_unique<Impl>(arquivo)) {
    const QFileInfo destino(arquivo);
    Funcoes::removerTemporariosAbandonados(destino.absolutePath(), QStringLiteral(".ORVIK_*.zip.*"));
    // A temporary that cannot be made is told when the archive is concluded, as ZIP tells it.
    if (!d_->gravacao.abrir()) {
        d_->registrarFalha({}, {}, true);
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
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) {
        d_->registrarFalha(
            QStringLiteral("o arquivo \"%1\" não pode ser lido").arg(QDir::toNativeSeparators(caminho)),
            QString::fromStdString(std::generic_category().message(errno)));
    }
    horaDos(QDateTime::fromSecsSinceEpoch(st.st_mtime), c.hora, c.data);
    c.atributos = st.st_mode;
    d_->enviar(std::move(c));
}

QByteArray Compactador::blocoLivre() {
    std::lock_guard<std::mutex> trava(d_->mutex);
    if (d_->livres.empty()) return {};
    QByteArray b = std::move(d_->livres.back());
    d_->livres.pop_back();
    return b;
}

void Compactador::concluir() {
    if (d_->fio.joinable()) {
        d_->enviar({Impl::Comando::Tipo::Encerrar, {}});
        d_->fio.join();
    }
    try {
        if (d_->falhou) {
            if (d_->falhaDeGravacao) falhaGravacao(d_->arquivo, d_->gravacao);
            falha(d_->arquivo, d_->causa, d_->detalhe);
        }
        if (!d_->gravacao.concluir()) falhaGravacao(d_->arquivo, d_->gravacao);
    } catch (...) {
        // The cause is told with the temporary still there (a full disk is seen as full).
        descartar();
        throw;
    }
}

void Compactador::descartar() {
    d_->parar();
    d_->gravacao.descartar();
}

}  // namespace cidades
