/*
 * Lays out the error log as a ruled A4 table and draws it on a paged device, into a PDF or into
 * images. The layout class does its work on construction: it reads the log, breaks the texts of
 * each row into lines with the metrics of one device, and shares the resulting bands out over
 * pages. Drawing a page only replays the stored positions, so the painter must use the units of
 * that device or be scaled to them, as the images are.
 */
#include "export/relatorioerros.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <memory>
#include <stdexcept>
#include <vector>

#include "components/falhaarquivo.h"
#include "components/gravacaosegura.h"

namespace cidades {

namespace {

// Geometry of the bands, in millimetres from the top-left corner inside the margins.
constexpr double kMargem = 6.35;
// The first band of each page starts at this height.
constexpr double kAlturaCabecalho = 39.2;
// Horizontal positions of the vertical rules: left border, two column separators, right border.
// The horizontal rules run from the first to the last.
constexpr double kReguas[] = {2.4, 29.9, 104.0, 188.9};
constexpr double kRespiro = 0.8;   // blank above and below the texts of a detail band
constexpr double kEspessura = 0.2; // rules
// Least height of a band, its blank margins included.
constexpr double kAlturaMinima = 5.0;

// Position and width are in millimetres, and campo is the log field that fills the column. The
// last column is 188.9 - 106.1 - 0.6 = 82.2 mm wide.
struct Coluna {
    double x;
    double largura;
    int pontos;
    const char* campo;
};
// The solution memo would reach past the right rule at its full width; it stops at the rule.
constexpr Coluna kColunas[] = {{3.7, 25.1, 10, "erro"}, {31.2, 71.4, 8, "descricao"}, {106.1, 188.9 - 106.1 - 0.6, 9, "solucao"}};

QPageLayout leiauteA4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(kMargem, kMargem, kMargem, kMargem),
                       QPageLayout::Millimeter);
}

QFont arial(int pontos) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pontos);
    return f;
}

// A field that the log does not have gives an empty text, so its column stays blank.
QString textoDoCampo(db::DataSet& log, int linha, const char* campo) {
    const int i = log.fieldIndex(campo);
    if (i < 0) return {};
    QString t = log.valueAt(linha, i).toQString();
    // QTextLayout breaks lines at the separator character, not at CR or LF. The pair is replaced
    // first, or it would count as two breaks.
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

// Pages of the report laid out for one device's metrics, drawn page by page.
class Maquete {
public:
    // The scales turn millimetres into device units: at 600 dpi, 600 / 25.4 is about 23.6 units
    // per mm. The page height is read here too, so the device must have its page layout before
    // this runs.
    Maquete(QPaintDevice& device, db::DataSet& log, const QString& entidade, const QString& mes)
        : mm_(device.logicalDpiY() / 25.4), mmX_(device.logicalDpiX() / 25.4),
          altura_(device.height()), entidade_(entidade), mes_(mes) {
        const int n = log.active() ? log.recordCount() : 0;
        for (int r = 0; r < n; ++r) {
            Entrada e;
            for (int c = 0; c < 3; ++c) {
                auto lay = std::make_unique<QTextLayout>(textoDoCampo(log, r, kColunas[c].campo),
                                                         arial(kColunas[c].pontos), &device);
                QTextOption op(Qt::AlignLeft);
                // Text without blanks that is wider than the column is broken anywhere rather than
                // crossing the rule.
                op.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                lay->setTextOption(op);
                lay->setCacheEnabled(true);
                lay->beginLayout();
                qreal y = 0;
                for (;;) {
                    QTextLine l = lay->createLine();
                    if (!l.isValid()) break;
                    // Setting the width is what fits text into the line, so the height may only be
                    // read after it.
                    l.setLineWidth(kColunas[c].largura * mmX_);
                    l.setPosition(QPointF(0, y));
                    y += l.height();
                }
                lay->endLayout();
                e.colunas[c] = std::move(lay);
            }
            entradas_.push_back(std::move(e));
        }
        pagina();
    }

    int paginas() const { return static_cast<int>(paginas_.size()); }

    void desenhaPagina(QPainter& p, int n) const {
        if (entradas_.empty()) return;  // an empty log prints a blank page
        desenhaCabecalho(p, n);
        for (const Pedaco& pd : paginas_.at(n)) {
            const Entrada& e = entradas_[pd.entrada];
            for (int c = 0; c < 3; ++c) {
                const QTextLayout& lay = *e.colunas[c];
                // A column whose text ended on an earlier page has an empty range, and its first
                // index may lie past the last line.
                if (pd.de[c] >= pd.ate[c]) continue;
                // Line positions count from the start of the whole text. Subtracting that of the
                // first line drawn brings a continued text to the top of its band.
                const qreal topo = lay.lineAt(pd.de[c]).y();
                const QPointF origem(kColunas[c].x * mmX_, pd.y + kRespiro * mm_ - topo);
                for (int i = pd.de[c]; i < pd.ate[c]; ++i) lay.lineAt(i).draw(&p, origem);
            }
            regua(p);
            for (double x : kReguas) p.drawLine(QLineF(x * mmX_, pd.y, x * mmX_, pd.y + pd.altura));
            // Only the bottom rule is drawn: the top one is the bottom of the band above, or of
            // the header.
            p.drawLine(QLineF(kReguas[0] * mmX_, pd.y + pd.altura, kReguas[3] * mmX_, pd.y + pd.altura));
        }
    }

private:
    struct Entrada {
        std::unique_ptr<QTextLayout> colunas[3];
    };
    // The part of one entry that lies on one page.
    struct Pedaco {
        // An index into entradas_, a position and height in device units, and for each column the
        // lines from de up to, but not including, ate.
        int entrada;
        qreal y, altura;
        int de[3], ate[3];
    };

    void regua(QPainter& p) const {
        QPen caneta(Qt::black);
        caneta.setWidthF(kEspessura * mm_);
        p.setPen(caneta);
    }

    // Fills paginas_: every entry as one band, moved to the next page when it does not fit;
    // only a band taller than a whole page is split between pages, line by line.
    void pagina() {
        // The first page exists even without entries, so paginas() is at least 1 and an empty log
        // still gives its blank page.
        paginas_.emplace_back();
        const qreal topo = kAlturaCabecalho * mm_;
        const qreal respiro = 2 * kRespiro * mm_;
        const qreal minima = kAlturaMinima * mm_;
        qreal y = topo;
        auto novaPagina = [&] {
            paginas_.emplace_back();
            y = topo;
        };
        for (int i = 0; i < static_cast<int>(entradas_.size()); ++i) {
            const Entrada& e = entradas_[i];
            // Next line to place in each column; the columns advance separately, since their texts
            // differ in length.
            int prox[3] = {0, 0, 0};
            // Height of the tallest text still to be placed, without the blank margins; 0 once
            // every column is done.
            auto resta = [&]() {
                qreal h = 0;
                for (int c = 0; c < 3; ++c) {
                    const QTextLayout& lay = *e.colunas[c];
                    if (prox[c] < lay.lineCount())
                        h = qMax(h, lay.lineAt(lay.lineCount() - 1).rect().bottom() - lay.lineAt(prox[c]).y());
                }
                return h;
            };
            for (;;) {
                const qreal precisa = qMax(resta() + respiro, minima);
                const qreal livre = altura_ - y;
                // Moves the band only if it would fit on an empty page and this page already holds
                // something; without the second test the loop could repeat forever. An A4 page has
                // 297 - 12.7 = 284.3 mm inside the margins, thus 245.1 mm under the header. With
                // 40 mm free, a band of 60 mm moves to the next page, while one of 300 mm starts
                // here and is split.
                if (precisa > livre && y > topo && precisa <= altura_ - topo) {
                    novaPagina();
                    continue;
                }
                Pedaco pd{i, y, 0, {}, {}};
                qreal h = 0;
                for (int c = 0; c < 3; ++c) {
                    const QTextLayout& lay = *e.colunas[c];
                    int j = prox[c];
                    pd.de[c] = j;
                    // Heights are measured from the first line of this piece, so that a continued
                    // text does not count the lines already placed.
                    const qreal inicio = j < lay.lineCount() ? lay.lineAt(j).y() : 0;
                    while (j < lay.lineCount() && lay.lineAt(j).rect().bottom() - inicio <= livre - respiro) ++j;
                    // A line taller than the free space of an empty page goes anyway.
                    if (j == prox[c] && j < lay.lineCount() && y <= topo) ++j;
                    pd.ate[c] = j;
                    if (j > prox[c]) h = qMax(h, lay.lineAt(j - 1).rect().bottom() - inicio);
                }
                // No column could fit a line in the rest of the page. This cannot repeat on the
                // new page, because at its top one line is taken whatever its height.
                const bool nada = pd.de[0] == pd.ate[0] && pd.de[1] == pd.ate[1] && pd.de[2] == pd.ate[2];
                if (nada && resta() > 0) {
                    novaPagina();
                    continue;
                }
                for (int c = 0; c < 3; ++c) prox[c] = pd.ate[c];
                // One line of 4 mm gives 4 + 1.6 = 5.6 mm, and three empty texts give the least
                // height. The free space is the upper limit, so that the bottom rule stays on the
                // page.
                pd.altura = qMin(qMax(h + respiro, minima), livre);
                paginas_.back().push_back(pd);
                y += pd.altura;
                if (resta() <= 0) break;
                // Lines are left over, so the entry goes on at the top of a new page; the next
                // entry follows directly below its last piece.
                novaPagina();
            }
        }
    }

    // Takes the box in millimetres. The alinha argument sets only the horizontal alignment, as the
    // text is always centred vertically.
    void texto(QPainter& p, double xmm, double ymm, double wmm, double hmm, int pontos, int alinha,
               const QString& t) const {
        p.setFont(arial(pontos));
        p.setPen(Qt::black);
        p.drawText(QRectF(xmm * mmX_, ymm * mm_, wmm * mmX_, hmm * mm_), alinha | Qt::AlignVCenter, t);
    }

    void desenhaCabecalho(QPainter& p, int n) const {
        const double direita = kReguas[3];
        texto(p, 40.7, 1.5, direita - 40.7, 6, 10, Qt::AlignLeft,
              QStringLiteral("RELATÓRIOS DE ERROS PARA GERAÇÃO DOS ARQUIVOS "));
        texto(p, direita - 60, 8.0, 60, 5, 8, Qt::AlignRight,
              QStringLiteral("Página %1 de %2").arg(n + 1).arg(paginas()));
        // The call to texto() leaves a plain black pen, so the rule's pen is set again before each
        // group of lines.
        regua(p);
        p.drawLine(QLineF(kReguas[0] * mmX_, 14.0 * mm_, direita * mmX_, 14.0 * mm_));
        texto(p, 3.7, 15.0, 20, 5, 10, Qt::AlignLeft, QStringLiteral("Entidade:"));
        texto(p, 22.0, 15.0, direita - 22.0, 5, 10, Qt::AlignLeft, entidade_);
        texto(p, 3.7, 20.5, 20, 5, 10, Qt::AlignLeft, QStringLiteral("Mes:"));
        texto(p, 22.0, 20.5, direita - 22.0, 5, 10, Qt::AlignLeft, mes_);
        regua(p);
        p.drawLine(QLineF(kReguas[0] * mmX_, 26.5 * mm_, direita * mmX_, 26.5 * mm_));

        const double cima = 32.0;
        texto(p, 3.7, cima, 25, kAlturaCabecalho - cima, 10, Qt::AlignLeft, QStringLiteral("Código"));
        texto(p, 31.2, cima, 70, kAlturaCabecalho - cima, 10, Qt::AlignLeft, QStringLiteral("Descrição"));
        texto(p, 106.1, cima, 80, kAlturaCabecalho - cima, 10, Qt::AlignLeft, QStringLiteral("Solução"));
        regua(p);
        for (double x : kReguas) p.drawLine(QLineF(x * mmX_, cima * mm_, x * mmX_, kAlturaCabecalho * mm_));
        p.drawLine(QLineF(kReguas[0] * mmX_, cima * mm_, direita * mmX_, cima * mm_));
        p.drawLine(QLineF(kReguas[0] * mmX_, kAlturaCabecalho * mm_, direita * mmX_, kAlturaCabecalho * mm_));
    }

    qreal mm_, mmX_;
    qreal altura_;
    QString entidade_, mes_;
    std::vector<Entrada> entradas_;
    std::vector<std::vector<Pedaco>> paginas_;
};

}  // namespace

// The log is held by reference and must outlive the report.
RelatorioErros::RelatorioErros(db::DataSet& log, QString entidade, QString mes)
    : log_(log), entidade_(std::move(entidade)), mes_(std::move(mes)) {}

// The page layout is set first because the layout of the bands reads the device's height. Returns
// 0 when painting cannot start.
int RelatorioErros::desenhar(QPagedPaintDevice& device) {
    device.setPageLayout(leiauteA4());
    Maquete m(device, log_, entidade_, mes_);
    QPainter p;
    if (!p.begin(&device)) return 0;
    for (int i = 0; i < m.paginas(); ++i) {
        // The device already begins on its first page; a call before it would add a blank one.
        if (i > 0) device.newPage();
        m.desenhaPagina(p, i);
    }
    p.end();
    return m.paginas();
}

// Written whole first, then saved under a temporary name beside the file and put in its place
// only when complete: a save that fails (a full disk) leaves the earlier file of the name as it
// was, and a link at the name is replaced, its target never written. A report saved over one
// kept private stays private.
int RelatorioErros::salvarPdf(const QString& arquivo) {
    Funcoes::GravacaoSegura gravacao(arquivo, Funcoes::GravacaoSegura::Permissoes::DoArquivoAnterior);
    // Builds the exception for the caller to throw. It reads the save's error code when called, so
    // it must be called after the failing step.
    auto falhou = [&arquivo, &gravacao](const QString& detalhe) {
        return std::runtime_error(
            Funcoes::comDetalhe(QStringLiteral("Não foi possível salvar o relatório em \"%1\": %2.")
                                    .arg(QDir::toNativeSeparators(arquivo),
                                         Funcoes::causaFalhaGravacao(arquivo, gravacao.codigoErro())),
                                detalhe)
                .toStdString());
    };
    if (!gravacao.abrir()) throw falhou(gravacao.erro());
    QByteArray conteudo;
    int paginas = 0;
    {
        // The block ends the PDF writer and its buffer before the bytes are checked and written.
        QBuffer saida(&conteudo);
        saida.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&saida);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("ORVIK"));
        pdf.setTitle(QStringLiteral("Relatório de Erros"));
        paginas = desenhar(pdf);
    }
    // Zero pages means that the painter could not start. The save has no error of its own to
    // report then, so the detail is empty.
    if (paginas == 0 || conteudo.isEmpty()) throw falhou(QString());
    if (!gravacao.gravar(conteudo) || !gravacao.concluir()) throw falhou(gravacao.erro());
    return paginas;
}

// Pages break as they do on the given device, whatever the image size. Unlike desenhar(), this
// leaves the device's page layout as the caller set it.
std::vector<QImage> RelatorioErros::miniaturas(QPaintDevice& device, QSize tamanho) {
    Maquete m(device, log_, entidade_, mes_);
    const QRectF pagina(0, 0, device.width(), device.height());
    std::vector<QImage> r;
    for (int i = 0; i < m.paginas(); ++i) {
        QImage img(tamanho, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The smaller ratio keeps the proportions: a page of 2000 by 3000 in an image of 200 by
        // 200 is scaled by 1/15 to about 133 by 200, and the rest stays white.
        const qreal escala = qMin(tamanho.width() / pagina.width(), tamanho.height() / pagina.height());
        p.scale(escala, escala);
        m.desenhaPagina(p, i);
        p.end();
        r.push_back(std::move(img));
    }
    return r;
}

QPageLayout RelatorioErros::leiaute() { return leiauteA4(); }

}  // namespace cidades
