#include "export/escritorxml.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "components/falhaarquivo.h"
#include "components/gravacaosegura.h"
#include "db/error.h"
#include "db/pecassql.h"
#include "db/win1252.h"
#include "export/formatacao.h"
#include "export/tabelastce.h"
#include "export/zip.h"

namespace cidades {

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString raiz(TipoExecucao tipo) {
    return tipo == TipoExecucao::Contratacao ? QStringLiteral("RemessaContratacao")
                                             : QStringLiteral("PrestacaoContasMensal");
}

// Rows written between two looks at the clock and the cancel flag: the progress is shown
// if the interval has passed, so the window follows within a moment and costs nothing
// next to the writing.
constexpr int kLinhasEntreEventos = 256;

// Whole days: a company database may keep a period column as TIMESTAMP, and the rows of the
// last day that carry a time of day belong to the period as well.
// The days the run binds to the period's parameters: the statement's text is written for the
// same ones (the ranges of a date kept as text, {entre:}).
std::map<std::string, QDate, std::less<>> diasDoPeriodo(const ContextoExecucao* contexto) {
    if (!contexto) return {};
    return {{"INI", contexto->inicio}, {"FIM", contexto->fim}};
}

void vincularPeriodo(db::Query& q, const std::map<std::string, QDate, std::less<>>& dias) {
    for (const auto& [nome, dia] : dias)
        if (q.params().has(nome)) q.definirDia(nome, dia);
}

// Plain characters of a value: copied as they are, in runs. Markup characters, control
// characters and 0xEF (the lead byte of U+FFFE and U+FFFF in UTF-8) take the slow path.
constexpr std::array<bool, 256> tabelaSimples() {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x100; ++c) t[static_cast<std::size_t>(c)] = true;
    t['&'] = t['<'] = t['>'] = false;
    t[0xEF] = false;
    return t;
}
constexpr std::array<bool, 256> kSimples = tabelaSimples();

// Room for n more bytes at the end of out, written through a raw pointer; fechar cuts off
// what was not used. Values are written this way rather than one append per byte.
class Reserva {
public:
    Reserva(QByteArray& out, qsizetype n) : out_(out) { out_.resize(out_.size() + n); }
    char* inicio(qsizetype n) { return out_.data() + out_.size() - n; }
    void fechar(const char* fim) { out_.resize(fim - out_.constData()); }

private:
    QByteArray& out_;
};

// Character data of an element, written as UTF-8: markup characters escaped, characters
// that XML 1.0 does not allow (control characters other than tab, LF and CR, lone
// surrogates, U+FFFE and U+FFFF) dropped. Line ends inside the value are counted, since
// they make lines of the file too.
void escaparUtf8(QStringView v, QByteArray& out, int& terminadores) {
    const qsizetype n = v.size();
    if (n == 0) return;
    const char16_t* p = v.utf16();
    // At most five bytes per unit ("&amp;"); a pair of units makes four.
    Reserva r(out, 5 * n);
    char* o = r.inicio(5 * n);
    char16_t anterior = 0;
    qsizetype i = 0;
    while (i < n) {
        char16_t u = p[i];
        if (u < 0x80 && kSimples[u]) {
            // A run of plain ASCII, the bulk of every file.
            do {
                *o++ = static_cast<char>(u);
                if (++i == n) break;
                u = p[i];
            } while (u < 0x80 && kSimples[u]);
            anterior = p[i - 1];
            continue;
        }
        ++i;
        if (u < 0x80) {
            if (u == u'&') o = std::copy_n("&amp;", 5, o);
            else if (u == u'<') o = std::copy_n("&lt;", 4, o);
            else if (u == u'>') o = std::copy_n("&gt;", 4, o);
            else if (u == 0x09 || u == 0x0A || u == 0x0D) {
                if (u == 0x0D || (u == 0x0A && anterior != 0x0D)) ++terminadores;
                *o++ = static_cast<char>(u);
            } else {
                continue;  // dropped: the characters around it become neighbours
            }
        } else if (u < 0x800) {
            *o++ = static_cast<char>(0xC0 | (u >> 6));
            *o++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u)) {
            if (i < n && QChar::isLowSurrogate(p[i])) {
                const char32_t cp = QChar::surrogateToUcs4(u, p[i++]);
                *o++ = static_cast<char>(0xF0 | (cp >> 18));
                *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                *o++ = static_cast<char>(0x80 | (cp & 0x3F));
            }
        } else if (QChar::isLowSurrogate(u) || u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else {
            *o++ = static_cast<char>(0xE0 | (u >> 12));
            *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (u & 0x3F));
        }
        anterior = u;
    }
    r.fechar(o);
}

// Lines are gathered and written in blocks of about this size.
constexpr qsizetype kBloco = 1 << 18;

// A well-formed UTF-8 sequence of `len` bytes at p (no overlong form, no surrogate, not past U+10FFFF).
bool sequenciaUtf8(const unsigned char* p, std::size_t resta, std::size_t len) {
    if (len > resta) return false;
    const unsigned char c = p[0];
    if (len == 1) return c < 0x80;
    if (c < 0xC2 || c > 0xF4) return false;
    for (std::size_t k = 1; k < len; ++k)
        if ((p[k] & 0xC0) != 0x80) return false;
    if (c == 0xE0 && p[1] < 0xA0) return false;
    if (c == 0xED && p[1] > 0x9F) return false;
    if (c == 0xF0 && p[1] < 0x90) return false;
    if (c == 0xF4 && p[1] > 0x8F) return false;
    return true;
}

// Type "T" of a text column, done on its UTF-8 bytes: the same cut to the size (in UTF-16
// units, a pair never split), trim and escaping as Ret followed by the escaping of a line,
// without the round trip through UTF-16. False when the value holds a CR (Ret's clean-up
// applies then).
bool textoDireto(const std::string& v, int tamanho, QByteArray& out, int& terminadores) {
    if (v.find('\r') != std::string::npos) return false;
    // Qt's decoder drops a leading byte-order mark: let it handle that case.
    if (v.size() >= 3 && v.compare(0, 3, "\xEF\xBB\xBF") == 0) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(v.data());
    const std::size_t n = v.size();
    std::size_t fim = 0;
    int unidades = 0;
    while (fim < n) {
        // ASCII needs no check: one byte, one unit.
        const std::size_t ascii = std::min(n, fim + static_cast<std::size_t>(std::max(tamanho - unidades, 0)));
        while (fim < ascii && p[fim] < 0x80) ++fim, ++unidades;
        if (fim == n || unidades >= tamanho) break;
        const unsigned char c = p[fim];
        if (c < 0x80) continue;
        const std::size_t len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const int u = len == 4 ? 2 : 1;
        // Bytes that are not UTF-8 (a column of another character set) never reach the file
        // as they are: the general path decodes them into valid characters. That holds at the
        // cut too, where the decoded character may fit when the sequence taken for it would not.
        if (!sequenciaUtf8(p + fim, n - fim, len)) return false;
        if (unidades + u > tamanho) break;
        unidades += u;
        fim += len;
    }
    std::size_t ini = 0;
    while (ini < fim && p[ini] <= 0x20) ++ini;
    while (fim > ini && p[fim - 1] <= 0x20) --fim;
    std::size_t i = ini;
    while (i < fim) {
        std::size_t j = i;
        while (j < fim && kSimples[p[j]]) ++j;
        if (j > i) {
            out.append(reinterpret_cast<const char*>(p + i), static_cast<qsizetype>(j - i));
            i = j;
            continue;
        }
        const unsigned char c = p[i++];
        if (c == '&') out.append("&amp;", 5);
        else if (c == '<') out.append("&lt;", 4);
        else if (c == '>') out.append("&gt;", 4);
        else if (c == 0xEF) {
            // U+FFFE, U+FFFF: not XML characters; any other character of this lead byte stays.
            if (i + 1 < fim && p[i] == 0xBF && (p[i + 1] == 0xBE || p[i + 1] == 0xBF)) {
                i += 2;
                continue;
            }
            out.append(static_cast<char>(c));
        } else if (c == 0x09 || c == 0x0A) {
            if (c == 0x0A) ++terminadores;
            out.append(static_cast<char>(c));
        }
    }
    return true;
}

// Digits, dates and amounts need no escaping: written straight into the line.
bool valorDireto(FormatoRet tipo, const db::Value& v, int tamanho, QByteArray& out, int& terminadores) {
    using db::ValueType;
    const ValueType t = v.type();
    if (tipo == FormatoRet::T) {
        if (t == ValueType::Text) return textoDireto(v.text(), tamanho, out, terminadores);
        if (t == ValueType::Null) return true;
        return false;
    }
    if (tipo == FormatoRet::V && t == ValueType::Decimal) {
        std::string s;
        try {
            s = v.decimal().rescaled(4, db::Rounding::HalfEven).toString(2, db::Rounding::HalfAwayFromZero);
        } catch (const std::overflow_error&) {
            return false;  // the general path reports it
        }
        if (!valorCabe(s, tamanho)) return false;
        out.append(s.data(), static_cast<qsizetype>(s.size()));
        return true;
    }
    return false;
}

// Rows of one statement on their way from the thread that fetches them to the one that
// writes them, in order and a few batches at most; emptied batches come back to be filled
// again, so their values' buffers are reused.
constexpr std::size_t kLinhasPorLote = 256;
constexpr std::size_t kLotesEmTransito = 4;
// A writer that waits for rows gets them at this many, rather than at a full batch: it keeps
// close behind the fetch, and the statement's end waits for a few rows instead of a batch.
constexpr std::size_t kLinhasParaEscritorParado = 32;

struct Lote {
    std::vector<std::vector<db::Value>> linhas;  // grows to kLinhasPorLote and stays
    std::size_t n = 0;                           // rows in use
};

class FilaLotes {
public:
    // Fetching side: waits while the writer is behind; false once it has stopped.
    bool entregar(Lote&& lote) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return parada_ || cheios_.size() < kLotesEmTransito; });
        if (parada_) return false;
        cheios_.push_back(std::move(lote));
        parado_.store(false, std::memory_order_relaxed);  // until it has written this one
        cv_.notify_all();
        return true;
    }
    Lote livre() {
        std::lock_guard lock(m_);
        if (livres_.empty()) return {};
        Lote l = std::move(livres_.back());
        livres_.pop_back();
        l.n = 0;
        return l;
    }
    // No more rows: the writer ends once it has written what is queued.
    void fim() {
        std::lock_guard lock(m_);
        fim_ = true;
        cv_.notify_all();
    }
    // Either side: both stop, what is queued is not written.
    void parar() {
        std::lock_guard lock(m_);
        parada_ = true;
        cv_.notify_all();
    }
    // Fetching side: whether the writer has written every batch and waits for the next.
    bool escritorParado() const { return parado_.load(std::memory_order_relaxed); }
    // Writing side: the next batch; false at the end.
    bool retirar(Lote& lote) {
        std::unique_lock lock(m_);
        if (cheios_.empty()) parado_.store(true, std::memory_order_relaxed);
        cv_.wait(lock, [&] { return parada_ || fim_ || !cheios_.empty(); });
        if (parada_ || cheios_.empty()) return false;
        lote = std::move(cheios_.front());
        cheios_.pop_front();
        cv_.notify_all();
        return true;
    }
    void devolver(Lote&& lote) {
        std::lock_guard lock(m_);
        livres_.push_back(std::move(lote));
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Lote> cheios_;
    std::vector<Lote> livres_;
    bool fim_ = false, parada_ = false;
    std::atomic<bool> parado_{false};
};

}  // namespace

// ---- writer -----------------------------------------------------------------------------

class EscritorXml::LinhaQuery : public Linha {
public:
    explicit LinhaQuery(const db::Query& q) : q_(q) {}
    const db::Value& valor(std::string_view coluna) const override {
        const int i = q_.fieldIndex(coluna);
        if (i < 0) throw db::DataSetError("CdsSql: Field '" + std::string(coluna) + "' not found");
        return q_.value(i);
    }

private:
    const db::Query& q_;
};

// A row that came in a batch: its values by the statement's column names.
class EscritorXml::LinhaLote : public Linha {
public:
    explicit LinhaLote(const db::Query& q) : q_(q) {}
    const db::Value& valor(std::string_view coluna) const override {
        const int i = q_.fieldIndex(coluna);
        if (i < 0) throw db::DataSetError("CdsSql: Field '" + std::string(coluna) + "' not found");
        return (*valores_)[static_cast<std::size_t>(i)];
    }
    const std::vector<db::Value>* valores_ = nullptr;

private:
    const db::Query& q_;
};

EscritorXml::EscritorXml(db::Connection* conexao, IProgressoGeracao* progresso)
    : conexao_(conexao), progresso_(progresso ? progresso : &nulo_) {}

EscritorXml::~EscritorXml() { descartarArquivo(); }

void EscritorXml::setProgresso(IProgressoGeracao* progresso) { progresso_ = progresso ? progresso : &nulo_; }

void EscritorXml::aceitarCancelamento() {
    // A cancel already asked for stays.
    int concluida = Concluida;
    estado_.compare_exchange_strong(concluida, EmCurso);
}

void EscritorXml::recomecarContagem() {
    ListaArq.clear();
    Seq = 1;
    qtdLinha_ = 0;
    qtdErros_ = 0;
    tipoErro_.clear();
}

void EscritorXml::iniciarExecucao() {
    aceitarCancelamento();
    descartarArquivo();
    recomecarContagem();
    // The forms of the date texts are read anew each run: users change the data between runs.
    canonicas_ =
        conexao_ ? std::make_unique<db::DatasCanonicasDoBanco>(*conexao_, [this] { verificarCancelamento(); }) : nullptr;
}

void EscritorXml::anteciparFormas(const OrdemExecucao& arquivos, const ContextoExecucao& contexto) {
    if (!canonicas_ || &canonicas_->conexao() != conexao_) return;
    std::vector<std::string> consultas;
    for (const DescritorArquivo* arquivo : arquivos)
        for (const Secao& s : arquivo->secoes)
            if (s.executada(contexto)) consultas.push_back(s.consulta.toStdString());
    canonicas_->antecipar(std::move(consultas), diasDoPeriodo(&contexto));
}

void EscritorXml::conferirDatasCanonicas() {
    if (!canonicas_) return;
    if (std::vector<std::string> colunas = canonicas_->alteradas(); !colunas.empty())
        throw db::DatasAlteradasNaGeracao(std::move(colunas));
}

bool EscritorXml::cancelar() {
    int emCurso = EmCurso;
    if (!estado_.compare_exchange_strong(emCurso, Cancelada) && emCurso == Concluida) return false;
    if (!conexao_) return true;
    try {
        conexao_->cancelarOperacao();
    } catch (const db::DbError&) {
        // The flag alone still stops the run at its next row.
    }
    return true;
}

bool EscritorXml::concluirSeNaoCancelada(const std::function<void()>& passo, bool encerra) {
    if (encerra) {
        int emCurso = EmCurso;
        if (!estado_.compare_exchange_strong(emCurso, Concluida) && emCurso == Cancelada) return false;
    } else if (estado_ == Cancelada) {
        return false;
    }
    if (passo) passo();
    return true;
}

void EscritorXml::encerrarExecucao() {
    descartarArquivo();
    linha_.reset();
    query_.reset();
    canonicas_.reset();
    // Between runs there is nothing to cancel: a late click is not kept for the next.
    estado_ = Concluida;
    if (!conexao_ || !conexao_->connected()) return;
    try {
        conexao_->limparCancelamento();
    } catch (const db::DbError&) {
        // A lost connection holds no cancel.
    }
}

// A statement stopped by the user's cancel ends the run as cancelled, not as an error.
void EscritorXml::cancelarSeInterrompida(const db::DbError&) {
    if (!Cancela()) return;
    descartarArquivo();
    throw GeracaoCancelada();
}

bool EscritorXml::arquivoAberto() const { return arquivo_ != nullptr; }

void EscritorXml::verificarCancelamento() {
    if (Cancela()) throw GeracaoCancelada();
}

// The bar and the record label, at most once per interval.
void EscritorXml::mostrarProgresso() {
    progresso_->posicionarParcial(terminadores_);
    progresso_->setRegistroAtual(QStringLiteral("Registros Gravados: %1").arg(Seq - 1));
    proximoProgresso_ = std::chrono::steady_clock::now() + intervaloProgresso_;
}

// A file that was not completed never stays under its name.
void EscritorXml::descartarArquivo() {
    buffer_.resize(0);
    terminadores_ = 0;
    if (arquivo_) {
        arquivo_->descartar();
        arquivo_.reset();
    }
}

void EscritorXml::falhaArquivo(const QString& acao, const QString& detalhe) {
    const QString causa = Funcoes::causaFalhaGravacao(caminho_, arquivo_ ? arquivo_->codigoErro() : 0);
    const QString sistema = !detalhe.isEmpty() ? detalhe : arquivo_ ? arquivo_->erro() : QString();
    descartarArquivo();
    throw ErroArquivo(Funcoes::comDetalhe(QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3.")
                                              .arg(acao, QDir::toNativeSeparators(caminho_), causa),
                                          sistema)
                          .toStdString());
}

// The files of a run go into the folder it opened: one renamed, removed or replaced meanwhile
// stops the run, rather than leaving its files in a folder the user no longer sees or writing
// the rest into another.
void EscritorXml::verificarPasta(const QString& arquivoCompactado) {
    if (conferirPasta) {
        try {
            conferirPasta(arquivoCompactado);
        } catch (...) {
            descartarArquivo();
            throw;
        }
    }
    if (!pasta || pasta->noLugar()) return;
    descartarArquivo();
    // At the archive's turn every file is written: only the archive is missing.
    if (!arquivoCompactado.isEmpty())
        throw ErroArquivo(QStringLiteral("A pasta \"%1\" foi renomeada, removida ou substituída por outra durante a "
                                         "geração: o arquivo compactado \"%2\" não foi gravado. Escolha a pasta "
                                         "novamente e gere os arquivos de novo.")
                              .arg(QDir::toNativeSeparators(pasta->caminho()), arquivoCompactado)
                              .toStdString());
    throw ErroArquivo(QStringLiteral("A pasta \"%1\" foi renomeada, removida ou substituída por outra durante a "
                                     "geração, que foi interrompida: os arquivos que faltavam não foram gravados%2. "
                                     "Escolha a pasta novamente e gere os arquivos de novo.")
                          .arg(QDir::toNativeSeparators(pasta->caminho()),
                               zipar ? QStringLiteral(" e nenhum arquivo foi compactado") : QString())
                          .toStdString());
}

void EscritorXml::Criar_Arquivo(const QString& _File) {
    verificarCancelamento();
    descartarArquivo();
    arq_ = _File;
    qtdErros_ = 0;
    Seq = 1;
    alemDoLimite_ = false;
    caminho_ = PathTXT + _File;
    if (zipar) ListaArq << caminho_;

    progresso_->definirTotalParcial(0);
    progresso_->avancarArquivos();
    iLst_ = progresso_->adicionarArquivo(_File, EstadoArquivo::SendoPreenchido);
    progresso_->setArquivoAtual(QStringLiteral("Gerando o Arquivo \"") + _File + QStringLiteral("\" "));
    progresso_->setRegistroAtual(QStringLiteral("Iniciando Registro... "));

    // A cancel stops before the old file is touched.
    proximoProgresso_ = std::chrono::steady_clock::now() + intervaloProgresso_;
    verificarCancelamento();

    // Written under a temporary name and put in place when closed, so that a failed or
    // cancelled file never stands as if complete and the earlier file stays until then.
    // Its writes go straight to the file: the writer gathers its own blocks, and a failing write is seen at once.
    verificarPasta();
    arquivo_ = pasta ? std::make_unique<Funcoes::GravacaoSegura>(pasta, _File)
                     : std::make_unique<Funcoes::GravacaoSegura>(caminho_);
    if (!arquivo_->abrir()) falhaArquivo(QStringLiteral("criar"));
    if (compactador_) compactador_->iniciarEntrada(_File);

    raiz_ = raiz(tipo);
    GravaLinha(kDeclaracao, QString(), QString());
    GravaLinha(QLatin1Char('<') + raiz_ + QLatin1Char('>'), QString(), QString());
}

void EscritorXml::GravaLinha(const QString& tag, const QString& valor, const QString& fecha) {
    QByteArray fim;
    if (fecha == u"/") {
        const qsizetype p = tag.indexOf(u'<');
        fim = QByteArrayLiteral("</") + QStringView(tag).mid(p + 1).toUtf8();
    }
    fim += "\r\n";
    gravaLinhaUtf8(tag.toUtf8(), valor, fim);
}

void EscritorXml::gravaLinhaUtf8(const QByteArray& abre, QStringView valor, const QByteArray& fecha) {
    if (Cancela()) {
        descartarArquivo();
        throw GeracaoCancelada();
    }
    if (!arquivo_) throw ErroArquivo("Nenhum arquivo aberto para gravação");
    buffer_.append(abre);
    escaparUtf8(valor, buffer_, terminadores_);
    buffer_.append(fecha);
    ++terminadores_;
    if (buffer_.size() >= kBloco) descarregar();
    ++qtdLinha_;
}

bool EscritorXml::gravaCampoDireto(const QByteArray& abre, const Campo& c, const db::Value& v, const QByteArray& fecha) {
    if (Cancela() || !arquivo_) return false;  // the general path reports these
    const qsizetype antes = buffer_.size();
    const int terminadoresAntes = terminadores_;
    buffer_.append(abre);
    if (!valorDireto(c.tipo, v, c.tamanho, buffer_, terminadores_)) {
        buffer_.truncate(antes);
        terminadores_ = terminadoresAntes;
        return false;
    }
    buffer_.append(fecha);
    ++terminadores_;
    if (buffer_.size() >= kBloco) descarregar();
    ++qtdLinha_;
    return true;
}

void EscritorXml::descarregar() {
    if (buffer_.isEmpty()) return;
    if (!arquivo_->gravar(buffer_)) falhaArquivo(QStringLiteral("gravar"));
    // On its way to disk while the rows are still being fetched: closing the file, on the
    // fetching thread, then waits for its last blocks only.
    arquivo_->adiantarGravacao();
    if (!compactador_) {
        buffer_.resize(0);
        return;
    }
    // The block goes on to be deflated; writing goes on in one it has done with.
    QByteArray escrito = std::exchange(buffer_, compactador_->blocoLivre());
    compactador_->acrescentar(std::move(escrito));
    if (buffer_.capacity() < kBloco) buffer_.reserve(kBloco + kBloco / 4);
}

void EscritorXml::Fechar_Arquivo() {
    GravaLinha(QLatin1String("</") + raiz_ + QLatin1Char('>'), QString(), QString());
    descarregar();
    // On disk first, so that putting it in place takes little.
    if (!arquivo_->sincronizar()) falhaArquivo(QStringLiteral("concluir"));
    verificarPasta();
    // The file takes its name only when no cancel came before; the earlier file stays
    // otherwise. Once in place it is written: its row says so whatever comes next.
    const bool posto = concluirSeNaoCancelada(
        [this] {
            if (!arquivo_->concluir()) falhaArquivo(QStringLiteral("concluir"));
        },
        ultimoPasso);
    if (!posto) {
        descartarArquivo();
        throw GeracaoCancelada();
    }
    arquivo_.reset();
    if (compactador_) compactador_->concluirEntrada(caminho_);

    // Every line ends with a line break, so the breaks written are the file's lines.
    const int total = std::max(terminadores_, 1);
    progresso_->definirTotalParcial(total);
    progresso_->posicionarParcial(total);
    progresso_->setRegistroAtual(QStringLiteral("Registros Gravados: %1").arg(Seq - 1));
    concluirLinhaDaLista(QString::number(total), textoTamanho(caminho_));
}

// The file's row in the list: its figures, the day and the state its errors give.
void EscritorXml::concluirLinhaDaLista(const QString& linhas, const QString& tamanho) {
    const QString data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString status;
    EstadoArquivo estado = EstadoArquivo::ComSucesso;
    if (qtdErros_ != 0) {
        status = QString::number(qtdErros_) + QStringLiteral(" ERROS!");
        estado = EstadoArquivo::DadosIncorretos;
    } else if (tipoErro_ == u"ADVERTENCIA") {
        status = QStringLiteral("COM ADVERTÊNCIA!");
        estado = EstadoArquivo::ComAdvertencia;
    } else if (Seq == 1) {
        // Written whole, but the period had nothing to send in it.
        estado = EstadoArquivo::NenhumaInformacao;
    }
    progresso_->concluirArquivo(iLst_, linhas, data, tamanho, status, estado);
    zerarLinhaDaLista();
}

// The file's row is told: the next file starts without its warning and its lines.
void EscritorXml::zerarLinhaDaLista() {
    tipoErro_.clear();
    qtdLinha_ = 0;
}

int EscritorXml::contarLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivo(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                              .arg(QDir::toNativeSeparators(caminho), f.errorString())
                              .toStdString());
    int linhas = 0;
    bool textoPendente = false, crAnterior = false;
    char buf[65536];
    qint64 n;
    while ((n = f.read(buf, sizeof buf)) > 0) {
        for (qint64 i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == '\n') {
                if (!crAnterior) ++linhas;
                textoPendente = false;
                crAnterior = false;
            } else if (c == '\r') {
                ++linhas;
                textoPendente = false;
                crAnterior = true;
            } else {
                textoPendente = true;
                crAnterior = false;
            }
        }
    }
    if (n < 0)
        throw ErroArquivo(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                              .arg(QDir::toNativeSeparators(caminho), f.errorString())
                              .toStdString());
    if (textoPendente) ++linhas;
    // The lines after the first, plus one: an empty file shows 1.
    return std::max(linhas - 1, 0) + 1;
}

QString EscritorXml::textoTamanho(const QString& caminho) {
    const QFileInfo fi(caminho);
    // Thousandths of a kilobyte, halves away from zero.
    const qint64 milesimos = fi.exists() ? (fi.size() * 1000 + 512) / 1024 : 1000;
    return QStringLiteral("%1,%2 Kb").arg(milesimos / 1000).arg(milesimos % 1000, 3, 10, QLatin1Char('0'));
}

void EscritorXml::contarErro() {
    tipoErro_ = QStringLiteral("ERRO");
    ++qtdErros_;
}

void EscritorXml::contarAdvertencia() { tipoErro_ = QStringLiteral("ADVERTENCIA"); }

// A value too large for its element is never cut into another number: the element stays
// empty and the file is marked with an error.
void EscritorXml::foraDoFormato(const Registro& registro, const Campo& campo, const QString& valor,
                                const QString& motivo, const QString& colunaDataTexto) {
    if (!aoValorForaDoFormato) {
        contarErro();
        return;
    }
    ValorForaDoFormato f;
    f.arquivo = arq_;
    f.registro = registro.elemento;
    f.campo = campo.elemento;
    f.tipo = campo.tipo;
    f.tamanho = campo.tamanho;
    f.idNumRegistro = Seq;
    f.linha = terminadores_ + 1;
    f.valor = valor;
    f.motivo = motivo;
    f.chave = chaveDaLinha();
    f.colunaDataTexto = colunaDataTexto;
    aoValorForaDoFormato(f);
}

// "Licitação 12, Item 3" from the current row's key columns; NUMLIC by default.
QString EscritorXml::chaveDaLinha() const {
    if (!query_ || (!linhaAtual_ && query_->eof())) return {};
    static const std::vector<ColunaChave> padrao{{"NUMLIC", QStringLiteral("Licitação")}};
    const std::vector<ColunaChave>& colunas = chave_.empty() ? padrao : chave_;
    QStringList partes;
    for (const ColunaChave& c : colunas) {
        const int i = query_->fieldIndex(c.coluna);
        if (i < 0) continue;
        const db::Value& valor = linhaAtual_ ? (*linhaAtual_)[static_cast<std::size_t>(i)] : query_->value(i);
        const QString v = valor.toQString().trimmed();
        partes << c.rotulo + QLatin1Char(' ') + (v.isEmpty() ? QStringLiteral("(vazio)") : v);
    }
    return partes.join(QStringLiteral(", "));
}

// A row the engine could not deliver (a value that overflows in the query): the message
// names the file, the record and the last row read, the engine's text follows as detail.
// The codes stay, so that a lost connection is still told as such; the unfinished file goes.
void EscritorXml::falhaLeitura(const db::DbError& erro, bool primeira) {
    cancelarSeInterrompida(erro);
    if (!arquivo_) throw erro;
    QString onde;
    if (primeira) {
        onde = QStringLiteral("na primeira linha da consulta");
    } else {
        const QString chave = chaveDaLinha();
        const QString numero = Ret(FormatoRet::N, QString::number(Seq - 1), 5);
        onde = chave.isEmpty() ? QStringLiteral("na linha seguinte à do IdNumRegistro %1").arg(numero)
                               : QStringLiteral("na linha seguinte a %1 (IdNumRegistro %2)").arg(chave, numero);
    }
    const QString registro =
        registroAtual_.isEmpty() ? QString() : QStringLiteral(", registro \"%1\"").arg(registroAtual_);
    const QString texto = QStringLiteral("Erro ao ler os dados do arquivo \"%1\"%2, %3.\r\rDetalhe: %4")
                              .arg(arq_, registro, onde, QString::fromUtf8(erro.what()));
    descartarArquivo();
    throw db::DbError(texto.toStdString(), erro.codes(), erro.sqlCode());
}

// ---- queries ------------------------------------------------------------------------------

void EscritorXml::SQL(const QString& S, const ContextoExecucao* contexto) {
    verificarCancelamento();
    if (!conexao_) throw std::logic_error("EscritorXml: sem conexão");
    linha_.reset();
    query_.reset();
    db::PeriodoDaInstrucao periodo;
    periodo.dias = diasDoPeriodo(contexto);
    if (canonicas_ && &canonicas_->conexao() == conexao_) {
        canonicas_->instrucaoIniciada();
        periodo.canonicas = canonicas_.get();
    }
    const std::string texto = db::pecasSqlComIlegiveis(S.toStdString(), *conexao_, &periodo);
    query_ = std::make_unique<db::Query>(*conexao_, texto);
    ilegiveis_.clear();
    vincularPeriodo(*query_, periodo.dias);
    try {
        query_->open();
    } catch (const db::DbError& e) {
        cancelarSeInterrompida(e);
        // Prepared but not read: the first row's values broke it.
        if (query_->fieldCount() > 0) falhaLeitura(e, true);
        throw;
    }
    const std::string prefixo = db::kColunaIlegivel;
    for (int i = 0; i < query_->fieldCount(); ++i)
        if (query_->fields()[static_cast<std::size_t>(i)].name.starts_with(prefixo)) ilegiveis_.push_back(i);
    linha_ = std::make_unique<LinhaQuery>(*query_);
    linha_->contexto_ = contexto;
    verificarCancelamento();
}

bool EscritorXml::eof() const { return !query_ || query_->eof(); }

bool EscritorXml::proximo() {
    if (!query_) return false;
    try {
        return query_->next();
    } catch (const db::DbError& e) {
        cancelarSeInterrompida(e);
        throw;
    }
}

const Linha& EscritorXml::linha() const {
    if (!linha_) throw std::logic_error("EscritorXml: nenhuma consulta aberta");
    return *linha_;
}

db::Query& EscritorXml::CdsSql() {
    if (!query_) throw std::logic_error("EscritorXml: nenhuma consulta aberta");
    return *query_;
}

namespace {
bool iguaisSemCaixa(const std::string& a, const std::string& b) {
    return QLatin1StringView(a).compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

void EscritorXml::gravarRegistro(const Registro& registro, const Linha& linha) {
    gravarRegistroIdx(registro, marcas(registro), linha, nullptr);
}

void EscritorXml::gravarRegistroIdx(const Registro& registro, const Marcas& m, const Linha& linha,
                                    const std::vector<ColunasCampo>* colunas, const std::vector<db::Value>* valores) {
    // By index where it was found, else by name (a missing column is the row's error).
    const auto valorDe = [&](int indice, const std::string& nome) -> const db::Value& {
        if (indice < 0) return linha.valor(nome);
        return valores ? (*valores)[static_cast<std::size_t>(indice)] : query_->value(indice);
    };
    static const ColunasCampo porNome;
    // A sixth digit would be cut off: the numbers would repeat.
    if (Seq > limiteRegistros_) {
        if (!contarAlemDoLimite_)
            throw LimiteRegistrosExcedido("O arquivo \"" + arq_.toStdString() + "\" passou de " +
                                          std::to_string(limiteRegistros_) + " registros");
        // The file will not be kept: the record is only counted, for the message.
        alemDoLimite_ = true;
        ++Seq;
        return;
    }
    // The date texts of the row that held no date: the elements read from them are left empty
    // (a fallback of the statement would write another value), each the record's error.
    struct Ilegivel {
        std::string apelido;
        QString coluna, texto;
        bool registrado = false;
    };
    std::vector<Ilegivel> ilegiveis;
    if (valores || &linha == linha_.get()) {
        for (int indice : ilegiveis_) {
            const db::Value& v = valores ? (*valores)[static_cast<std::size_t>(indice)] : query_->value(indice);
            if (v.isNull()) continue;
            // The text's bytes as its column keeps them: UTF-8, or else a single-byte set.
            QStringDecoder utf8(QStringDecoder::Utf8);
            QString t = utf8(QByteArray::fromStdString(v.text()));
            if (utf8.hasError()) t = QString::fromStdString(db::win1252::paraUtf8(v.text()));
            const qsizetype a = t.indexOf(QLatin1Char('|')), b = a < 0 ? -1 : t.indexOf(QLatin1Char('|'), a + 1);
            if (b < 0) continue;
            ilegiveis.push_back({t.left(a).toStdString(), t.mid(a + 1, b - a - 1), t.mid(b + 1)});
        }
    }
    const auto motivoIlegivel = [](const QString& coluna) {
        return QStringLiteral("vem da coluna %1, que guarda datas como texto, e não é uma data (dia/mês/ano)").arg(coluna);
    };
    // "TABELA.COLUNA" of a text column the statement reads as kept, where the engine names it.
    const auto colunaDeTexto = [&](int indice, const std::string& nome) -> QString {
        if (!query_ || (!valores && &linha != linha_.get())) return {};
        const int n = indice >= 0 ? indice : query_->fieldIndex(nome);
        if (n < 0) return {};
        const db::FieldDef& f = query_->fields()[static_cast<std::size_t>(n)];
        const bool texto = f.type == db::FieldType::Text || f.type == db::FieldType::FixedText ||
                           f.type == db::FieldType::TextBlob;
        if (!texto || f.relation.empty() || f.origin.empty()) return {};
        return QString::fromStdString(f.relation + "." + f.origin);
    };
    gravaLinhaUtf8(m.abreRegistro, {}, m.fim);
    for (std::size_t i = 0; i < registro.campos.size(); ++i) {
        const Campo& c = registro.campos[i];
        if (c.condicao && !c.condicao(linha)) continue;
        const ColunasCampo& k = colunas ? (*colunas)[i] : porNome;
        QString valor;
        bool deIlegivel = false;
        for (Ilegivel& il : ilegiveis) {
            if (il.apelido.empty() || !c.leColuna() || (!iguaisSemCaixa(c.coluna, il.apelido) && !iguaisSemCaixa(c.reserva, il.apelido)))
                continue;
            if (!deIlegivel) foraDoFormato(registro, c, il.texto, motivoIlegivel(il.coluna), il.coluna);
            il.registrado = deIlegivel = true;
        }
        if (deIlegivel) {
            // Written empty, as every value out of its element's format.
        } else if (const db::Value* f = c.fracao.empty() ? nullptr : &valorDe(k.fracao, c.fracao); f && !f->isNull()) {
            foraDoFormato(registro, c, f->toQString(), motivoNaoInteiro());
        } else {
            switch (c.origem) {
            case Campo::Origem::Seq:
                valor = Ret(c.tipo, QString::number(Seq), c.tamanho);
                break;
            case Campo::Origem::Coluna: {
                const db::Value& primeiro = valorDe(k.coluna, c.coluna);
                const bool daReserva = primeiro.isNull() && !c.reserva.empty();
                const db::Value& v = daReserva ? valorDe(k.reserva, c.reserva) : primeiro;
                if (gravaCampoDireto(m.abreCampo[i], c, v, m.fechaCampo[i])) continue;
                QString motivo;
                if (auto r = retNoTamanho(c.tipo, v, c.tamanho, motivo)) {
                    valor = std::move(*r);
                } else if (const QString coluna = (c.tipo == FormatoRet::D || c.tipo == FormatoRet::DSBarra)
                                                      ? colunaDeTexto(daReserva ? k.reserva : k.coluna,
                                                                      daReserva ? c.reserva : c.coluna)
                                                      : QString();
                           !coluna.isEmpty()) {
                    // A date column kept as text, read as kept: named as where a statement reads it.
                    QString texto = v.toQString();
                    while (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
                    while (texto.startsWith(QLatin1Char(' '))) texto.remove(0, 1);
                    foraDoFormato(registro, c, texto, motivoIlegivel(coluna), coluna);
                } else {
                    foraDoFormato(registro, c, v.toQString(), motivo);
                }
                break;
            }
            case Campo::Origem::Tabela: {
                const db::Value& v = valorDe(k.coluna, c.coluna);
                const QString codigo = v.toQString();
                try {
                    valor = Ret(c.tipo, Retorna_Tabela_TCE(c.tabela, codigo), c.tamanho);
                } catch (const db::ConversionError&) {
                    // An integer code beyond the range of codes is the row's error; any other text
                    // that is no code still stops the run.
                    static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?[0-9]+ *$"));
                    if (!inteiro.match(codigo).hasMatch()) throw;
                    foraDoFormato(registro, c, codigo,
                                  QStringLiteral("não é um código da tabela %1 do TCE-ES").arg(c.tabela));
                }
                break;
            }
            case Campo::Origem::Codigo: {
                const db::Value& v = valorDe(k.coluna, c.coluna);
                const std::optional<QString> numero = numeroDoCodigo(v);
                QString motivo;
                if (!numero) foraDoFormato(registro, c, v.toQString(), QStringLiteral("não é um código numérico"));
                else if (auto r = retNoTamanho(c.tipo, *numero, c.tamanho, motivo)) valor = std::move(*r);
                else foraDoFormato(registro, c, v.toQString(), motivo);
                break;
            }
            case Campo::Origem::Calculado: {
                QString calculado;
                try {
                    calculado = c.calculo(linha);
                } catch (const ValorInvalido& e) {
                    foraDoFormato(registro, c, e.valor(), e.motivo());
                    break;
                }
                QString motivo;
                if (auto r = retNoTamanho(c.tipo, calculado, c.tamanho, motivo)) valor = std::move(*r);
                else foraDoFormato(registro, c, calculado, motivo);
                break;
            }
            case Campo::Origem::Vazio:
                valor = Ret(c.tipo, QString(), c.tamanho);
                break;
            case Campo::Origem::Ato:
                valor = Ret(c.tipo, linha.ato(), c.tamanho);
                break;
            }
        }
        gravaLinhaUtf8(m.abreCampo[i], valor, m.fechaCampo[i]);
    }
    // A text read where no element takes it as it came (an order, a term, a year): still the
    // record's error, named by the statement's column.
    for (const Ilegivel& il : ilegiveis) {
        if (il.registrado) continue;
        Campo c;
        c.elemento = il.apelido.empty() ? il.coluna : QString::fromStdString(il.apelido);
        foraDoFormato(registro, c, il.texto, motivoIlegivel(il.coluna), il.coluna);
    }
    gravaLinhaUtf8(m.fechaRegistro, {}, m.fim);
    ++Seq;
}

// The tags of a record in UTF-8, made once per record type rather than once per line.
EscritorXml::Marcas EscritorXml::marcas(const Registro& registro) {
    Marcas m;
    m.abreRegistro = ("    <" + registro.elemento + ">").toUtf8();
    m.fechaRegistro = ("    </" + registro.elemento + ">").toUtf8();
    m.fim = "\r\n";
    for (const Campo& c : registro.campos) {
        m.abreCampo.push_back(("      <" + c.elemento + ">").toUtf8());
        m.fechaCampo.push_back(("</" + c.elemento + ">\r\n").toUtf8());
    }
    return m;
}

void EscritorXml::gravarRegistros(const Registro& registro, const std::vector<CodigoAto>& atos) {
    if (!query_) throw std::logic_error("EscritorXml: nenhuma consulta aberta");
    if (query_->eof()) return;
    // Columns are looked up once per query, not once per row; a query without rows
    // needs none of them.
    std::vector<ColunasCampo> colunas(registro.campos.size());
    for (std::size_t i = 0; i < registro.campos.size(); ++i) {
        const Campo& c = registro.campos[i];
        ColunasCampo& k = colunas[i];
        if (c.leColuna()) {
            k.coluna = query_->fieldIndex(c.coluna);
            if (k.coluna < 0) throw db::DataSetError("CdsSql: Field '" + c.coluna + "' not found");
        }
        // Read only on some rows: one the statement lacks is the error of the row that reads it.
        if (!c.reserva.empty()) k.reserva = query_->fieldIndex(c.reserva);
        if (!c.fracao.empty()) k.fracao = query_->fieldIndex(c.fracao);
    }
    const Marcas m = marcas(registro);

    // The rows are formatted and written on a thread of their own, in the order they were
    // read, while this one goes on fetching: the statement and its attachment stay here.
    FilaLotes fila;
    std::exception_ptr falhaEscrita;
    LinhaLote linhaLote(*query_);
    linhaLote.contexto_ = linha_->contexto_;
    std::thread escritor([&] {
        int linhas = 0;
        Lote lote;
        try {
            while (fila.retirar(lote)) {
                for (std::size_t k = 0; k < lote.n; ++k) {
                    const std::vector<db::Value>& valores = lote.linhas[k];
                    linhaLote.valores_ = &valores;
                    linhaAtual_ = &valores;
                    if (atos.empty()) {
                        gravarRegistroIdx(registro, m, linhaLote, &colunas, &valores);
                    } else {
                        for (const CodigoAto& a : atos) {
                            linhaLote.ato_ = a.para(linhaLote);
                            gravarRegistroIdx(registro, m, linhaLote, &colunas, &valores);
                        }
                        linhaLote.ato_.clear();
                    }
                    if (++linhas % kLinhasEntreEventos == 0 && std::chrono::steady_clock::now() >= proximoProgresso_)
                        mostrarProgresso();
                }
                fila.devolver(std::move(lote));
                lote = Lote{};
            }
        } catch (...) {
            falhaEscrita = std::current_exception();
            fila.parar();
        }
        linhaAtual_ = nullptr;
    });
    // Whatever ends the reading, the writer has stopped before this returns.
    bool aguardado = false;
    const auto aguardarEscritor = [&](bool escrever) {
        if (aguardado) return;
        if (escrever) fila.fim();
        else fila.parar();
        escritor.join();
        aguardado = true;
    };
    struct Juncao {
        std::function<void()> f;
        ~Juncao() { f(); }
    } juncao{[&] { aguardarEscritor(false); }};

    Lote lote = fila.livre();
    const auto entregar = [&] {
        if (lote.n == 0) return;
        if (!fila.entregar(std::move(lote))) {
            aguardarEscritor(false);
            std::rethrow_exception(falhaEscrita);
        }
        lote = fila.livre();
    };
    while (!query_->eof()) {
        if (lote.n == lote.linhas.size()) lote.linhas.emplace_back();
        query_->trocarLinha(lote.linhas[lote.n++]);
        try {
            query_->next();
        } catch (const db::DbError& e) {
            // The rows before it are written first: the message names the last one and its number.
            std::vector<db::Value> ultima = lote.linhas[lote.n - 1];
            entregar();
            aguardarEscritor(true);
            if (falhaEscrita) std::rethrow_exception(falhaEscrita);
            struct Ultima {
                EscritorXml& w;
                ~Ultima() { w.linhaAtual_ = nullptr; }
            } fimUltima{*this};
            linhaAtual_ = &ultima;
            falhaLeitura(e, false);
        }
        if (lote.n == kLinhasPorLote || (lote.n >= kLinhasParaEscritorParado && fila.escritorParado())) {
            entregar();
            if (Cancela()) {
                aguardarEscritor(false);
                if (falhaEscrita) std::rethrow_exception(falhaEscrita);
                descartarArquivo();
                throw GeracaoCancelada();
            }
        }
    }
    entregar();
    aguardarEscritor(true);
    if (falhaEscrita) std::rethrow_exception(falhaEscrita);
}

void EscritorXml::gravarConsulta(const Registro& registro, const QString& S, const ContextoExecucao* contexto) {
    SQL(S, contexto);
    gravarRegistros(registro);
}

void EscritorXml::gravarArquivo(const DescritorArquivo& descritor, const ContextoExecucao& contexto) {
    Seq = 1;
    Criar_Arquivo(descritor.arquivo);
    GravaLinha(QStringLiteral("  <") + descritor.schema + QLatin1Char('>'), QString(), QString());
    // The section being read names the rows in messages, and only while it is read.
    struct FimDaSecao {
        EscritorXml& w;
        ~FimDaSecao() {
            w.registroAtual_.clear();
            w.chave_.clear();
        }
    } fimDaSecao{*this};
    bool contagemCompleta = true;
    {
        struct FimDaContagem {
            EscritorXml& w;
            ~FimDaContagem() { w.contarAlemDoLimite_ = false; }
        } fimDaContagem{*this};
        contarAlemDoLimite_ = true;
        try {
            for (const Secao& s : descritor.secoes) {
                if (!s.executada(contexto)) continue;
                registroAtual_ = s.registro.elemento;
                chave_ = s.chave;
                SQL(s.consulta, &contexto);
                gravarRegistros(s.registro, s.atos);
            }
        } catch (const db::DbError&) {
            // A row past the limit that cannot be read ends the count there: the limit is
            // what the file is reported for.
            if (!alemDoLimite_ || Cancela()) throw;
            contagemCompleta = false;
        }
    }
    if (alemDoLimite_) {
        // Past the limit the record numbers would repeat and the court would take a file
        // without its last rows: the file never stands under its name, and a run that cannot
        // send it makes no archive either.
        const int registros = Seq - 1;
        descartarArquivo();
        compactador_ = nullptr;
        if (linha_) linha_->ato_.clear();
        if (aoExcederLimite) aoExcederLimite(descritor.arquivo, limiteRegistros_, registros, contagemCompleta);
        else contarErro();
        progresso_->arquivoNaoGravado(iLst_, QStringLiteral("NÃO GERADO (LIMITE)"));
        zerarLinhaDaLista();
        verificarCancelamento();
        return;
    }
    GravaLinha(QStringLiteral("  </") + descritor.schema + QLatin1Char('>'), QString(), QString());
    Fechar_Arquivo();
}

}  // namespace cidades
