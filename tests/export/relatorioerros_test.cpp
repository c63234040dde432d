/*
 * Checks the error report that RelatorioErros builds from a log data set, in its three outputs:
 * pages drawn on a paint device, a PDF file and the preview dialog. For the pages, a fake paged
 * device hands QPainter an engine that stores each text under its page, so the tests can search
 * words and count pages without rendering. The log is filled by criaLog and then entrada, in that
 * order. The dialog tests queue a callback before opening the modal window; it runs inside the
 * window's event loop and must close it, or the call would not return.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "apoio_teste.h"
#include "discocheio.h"
#include "components/messagebox.h"
#include "components/ui/caixamensagem.h"
#include "export/relatorioerros.h"
#include "export/ui/visualizarrelatorio.h"

using cidades::RelatorioErros;

namespace {

// A paged device that keeps the texts drawn on each page instead of drawing them.
class Gravador : public QPaintEngine {
public:
    // Declares every feature as supported, so QPainter has nothing to emulate by other drawing
    // calls and text arrives at drawTextItem.
    Gravador() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter does not start on an engine whose begin() returns false.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Both overloads are replaced because the base versions fall back on each other. Lines and
    // shapes leave no trace in the recording.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    // One drawn string may arrive as several items, for instance when it wraps, so a page is a
    // list of fragments in drawing order.
    void drawTextItem(const QPointF&, const QTextItem& t) override { paginas.back() << t.text(); }
    Type type() const override { return QPaintEngine::User; }
    // Starts with one empty page, since the first page is drawn without a call to newPage(). That
    // keeps back() valid and makes the size equal to the number of pages.
    std::vector<QStringList> paginas{QStringList()};
};

class PaginasGravadas : public QPagedPaintDevice {
public:
    // The base class gets no private data. Code that draws here must measure the page through
    // width(), height() and the resolution, which are answered by metric() below.
    PaginasGravadas() : QPagedPaintDevice(nullptr) {}
    bool newPage() override {
        motor.paginas.emplace_back();
        return true;
    }
    // Accepts any layout and ignores it; the page keeps the fixed size given by metric().
    bool setPageLayout(const QPageLayout&) override { return true; }
    QPaintEngine* paintEngine() const override { return &motor; }
    // Mutable because paintEngine() is const but has to return a pointer through which the painter
    // changes the engine.
    mutable Gravador motor;

protected:
    // A4 inside margins of 6.35 mm, at 300 dots per inch.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            // (210 - 12.7) / 25.4 * 300 is 2330.3, rounded to 2330 dots. The height below comes to
            // 3357.9, rounded to 3358.
            case PdmWidth: return qRound((210 - 12.7) / 25.4 * 300);
            case PdmHeight: return qRound((297 - 12.7) / 25.4 * 300);
            // Whole millimetres of the same area: 197.3 and 284.3 without their fractions.
            case PdmWidthMM: return 197;
            case PdmHeightMM: return 284;
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 300;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            // Qt reads this metric as a fixed-point number and divides it by the same scale, so
            // the ratio comes out as 1.
            case PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
            default: return 0;
        }
    }
};

// Creates the log in memory, without a connection, and leaves it ready for entrada to append to.
void criaLog(db::DataSet& log) {
    using db::FieldDef;
    using db::FieldType;
    // The last value of each definition is the text length; the integer and the text blobs carry
    // 0.
    log.createDataSet({FieldDef{"erro", {}, {}, FieldType::Text, 20}, FieldDef{"descricao", {}, {}, FieldType::Text, 200},
                       FieldDef{"tipo", {}, {}, FieldType::Text, 1}, FieldDef{"Arquivo", {}, {}, FieldType::Text, 30},
                       FieldDef{"linha", {}, {}, FieldType::Integer, 0},
                       FieldDef{"problema", {}, {}, FieldType::TextBlob, 0},
                       FieldDef{"solucao", {}, {}, FieldType::TextBlob, 0}});
}

// Adds one posted row and leaves the cursor to the caller. Kind, file and line get fixed values
// because the report does not print them.
void entrada(db::DataSet& log, const QString& erro, const QString& descricao, const QString& problema,
             const QString& solucao) {
    log.append();
    log.setValue("erro", erro);
    log.setValue("descricao", descricao);
    log.setValue("tipo", "I");
    log.setValue("Arquivo", "");
    log.setValue("linha", 0);
    log.setValue("problema", problema);
    log.setValue("solucao", solucao);
    log.post();
}

// The space keeps the last word of one fragment apart from the first word of the next.
QString junta(const QStringList& l) { return l.join(QLatin1Char(' ')); }

}  // namespace

TEST(RelatorioErros, TextosDoCabecalhoEDasEntradas) {
    db::DataSet log;
    criaLog(log);
    entrada(log, "I.0001", "Código do TCE-ES Inválido", "Código do TCE-ES não informado para a Unidade Gestora 3-FUNDO",
            "Clique no botão Configurações e informe");
    entrada(log, "I.0002", "Tipo do Orgão Inválido", "Tipo do Orgão não informado para a Unidade Gestora 4-INSTITUTO",
            "Clique no botão Configurações e informe");
    // Puts the cursor on a known record before the report reads the log; the last check of this
    // test looks for the same number.
    log.setRecNo(2);

    PaginasGravadas dev;
    // The value returned by desenhar must agree with the pages the device has recorded.
    EXPECT_EQ(RelatorioErros(log, "0001-PREFEITURA", "03 - MARÇO").desenhar(dev), 1);
    ASSERT_EQ(dev.motor.paginas.size(), 1u);
    const QString t = junta(dev.motor.paginas[0]);
    for (const char* s : {"RELATÓRIOS DE ERROS PARA GERAÇÃO DOS ARQUIVOS", "Página 1 de 1", "Entidade:",
                          "0001-PREFEITURA", "Mes:", "03 - MARÇO", "Código", "Descrição", "Solução", "I.0001",
                          "I.0002", "Código do TCE-ES Inválido", "Tipo do Orgão Inválido", "Configurações"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << " em: " << t.toStdString();
    // The problem, kind, file and line are not printed.
    EXPECT_FALSE(t.contains("Unidade Gestora"));
    EXPECT_EQ(log.recNo(), 2);  // cursor left where it was
}

// Checks that long logs are split over pages without losing or repeating a line.
TEST(RelatorioErros, PaginasNumeradasEEntradasUmaVezCada) {
    struct Caso {
        int entradas;
        int linhasSolucao;
    };
    // Many short entries, more entries of two lines, and three entries of 400 lines. The last case
    // forces a split inside an entry: 3358 dots for 400 lines would leave about 8 dots, or 2
    // points, for each.
    for (const Caso c : {Caso{60, 1}, Caso{150, 2}, Caso{3, 400}}) {
        db::DataSet log;
        criaLog(log);
        for (int i = 0; i < c.entradas; ++i) {
            QStringList linhas;
            // Every solution line gets its own mark, such as [S2L399]. The closing bracket keeps
            // [S1L1] from being found inside [S1L10].
            for (int l = 0; l < c.linhasSolucao; ++l) linhas << QStringLiteral("[S%1L%2]").arg(i).arg(l);
            // The number is padded to four digits, so entry 7 has the code E.0007.
            entrada(log, QStringLiteral("E.%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Descrição %1").arg(i),
                    QString(), linhas.join("\r\n"));
        }
        PaginasGravadas dev;
        const int paginas = RelatorioErros(log, "ENT", "MES").desenhar(dev);
        // Adds the number of entries to any failure message, which tells the three cases apart.
        SCOPED_TRACE(c.entradas);
        EXPECT_GT(paginas, 1);
        ASSERT_EQ(static_cast<int>(dev.motor.paginas.size()), paginas);
        QStringList todos;
        for (int p = 0; p < paginas; ++p) {
            const QString t = junta(dev.motor.paginas[p]);
            // Each page states the total, so the report must know the number of pages before it
            // draws the first one.
            EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas))) << p;
            EXPECT_TRUE(t.contains("RELATÓRIOS DE ERROS")) << p;
            todos << dev.motor.paginas[p];
        }
        for (int i = 0; i < c.entradas; ++i) {
            // count() compares whole fragments, so each code must be drawn as one piece of text.
            // The marks below are searched with filter(), which also finds them inside a longer
            // fragment.
            EXPECT_EQ(todos.count(QStringLiteral("E.%1").arg(i, 4, 10, QLatin1Char('0'))), 1) << i;
            for (int l = 0; l < c.linhasSolucao; ++l)
                EXPECT_EQ(todos.filter(QStringLiteral("[S%1L%2]").arg(i).arg(l)).size(), 1) << i << " " << l;
        }
    }
}

// An empty log still gives one page, but nothing is written on it, not even the heading.
TEST(RelatorioErros, LogVazioDaUmaPaginaEmBranco) {
    db::DataSet log;
    criaLog(log);
    PaginasGravadas dev;
    EXPECT_EQ(RelatorioErros(log, "ENT", "MES").desenhar(dev), 1);
    ASSERT_EQ(dev.motor.paginas.size(), 1u);
    EXPECT_TRUE(dev.motor.paginas[0].isEmpty());

    db::DataSet fechado;  // a log never opened prints the same
    PaginasGravadas dev2;
    EXPECT_EQ(RelatorioErros(fechado, "ENT", "MES").desenhar(dev2), 1);
}

TEST(RelatorioErros, PdfComAsPaginasDoRelatorio) {
    QTemporaryDir dir;
    db::DataSet log;
    criaLog(log);
    // Enough entries to need more than one page; the codes need no padding here because only pages
    // are counted.
    for (int i = 0; i < 80; ++i) entrada(log, QStringLiteral("E.%1").arg(i), "Descrição", {}, "Solução");
    const QString arq = dir.filePath("relatorio.pdf");
    const int paginas = RelatorioErros(log, "ENT", "MES").salvarPdf(arq);
    EXPECT_GT(paginas, 1);
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Page objects: "/Type /Page" not followed by "s".
    int n = 0;
    // The searched text is 11 characters long, so i + 11 is the character right after it. An "s"
    // there means "/Type /Pages", the node that groups the pages, which is not counted.
    for (qsizetype i = pdf.indexOf("/Type /Page"); i >= 0; i = pdf.indexOf("/Type /Page", i + 1))
        if (pdf.mid(i + 11, 1) != "s") ++n;
    EXPECT_EQ(n, paginas);
    // The document is named after the report (the title is written in UTF-16, high byte first).
    QByteArray titulo("/Title (\xfe\xff");
    // Each character becomes two bytes: "R" is 00 52 and "ó" is 00 F3. None of the bytes of this
    // title is a parenthesis or a backslash, which a PDF string would have to escape.
    for (QChar ch : QStringLiteral("Relatório de Erros")) titulo.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xff));
    // The closing parenthesis shows that the title ends there and has nothing added to it.
    EXPECT_TRUE(pdf.contains(titulo + ')')) << pdf.left(300).toStdString();
    // The page size is A4 in points.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595") || pdf.contains("/MediaBox [0 0 594")) << pdf.left(2000).toStdString();
}

// A save that fails (a full disk) leaves the file the user had under that name as it was; a
// link at the name is replaced by the report, its target never written.
TEST(RelatorioErros, SalvarPdfNaoEstragaOArquivoQueEstavaNoNome) {
    testdb::DiscoCheio disco(512);
    // Mounting needs rights that a normal user may not have; the test is then skipped rather than
    // failed.
    if (!disco.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos pequeno";
    db::DataSet log;
    criaLog(log);
    for (int i = 0; i < 80; ++i) entrada(log, QStringLiteral("E.%1").arg(i), "Descrição", {}, "Solução");
    const QString pasta = QString::fromStdString(disco.pasta());
    const QString arq = pasta + "/relatorio.pdf";
    gravar(arq, "relatório de ontem");
    // Sets the mode to 0600 explicitly, so the later check does not depend on the umask of whoever
    // runs the tests.
    ASSERT_TRUE(QFile::setPermissions(arq, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The disk is filled only after the old report is in place, so that file is whole when the
    // save fails.
    disco.encher(4096);
    EXPECT_THROW(RelatorioErros(log, "ENT", "MES").salvarPdf(arq), std::runtime_error);
    // Frees the space again, because the saves that follow have to succeed.
    disco.esvaziar();
    EXPECT_EQ(ler(arq), "relatório de ontem");
    // Saved again over it, it stays readable by its owner alone.
    EXPECT_GT(RelatorioErros(log, "ENT", "MES").salvarPdf(arq), 1);
    EXPECT_TRUE(ler(arq).startsWith("%PDF"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(arq).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits together with setuid, setgid and
    // sticky, so none of these may be set either.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // The link's target lies outside the small disk, in a folder of its own.
    QTemporaryDir fora;
    const QString documento = fora.filePath("contrato.pdf");
    gravar(documento, "contrato assinado");
    std::filesystem::create_symlink(documento.toStdString(), (pasta + "/link.pdf").toStdString());
    EXPECT_GT(RelatorioErros(log, "ENT", "MES").salvarPdf(pasta + "/link.pdf"), 1);
    EXPECT_EQ(ler(documento), "contrato assinado");
    // The name now belongs to a regular file, so the link was replaced and not followed.
    EXPECT_FALSE(QFileInfo(pasta + "/link.pdf").isSymLink());
    EXPECT_TRUE(ler(pasta + "/link.pdf").startsWith("%PDF"));
    // Hidden files are listed too, so a temporary file left by the failed save or by the good ones
    // would show up. The helper's filler file is taken out of the list, and sorting makes the
    // comparison independent of the directory order.
    QStringList restantes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    restantes.removeAll(".enchimento");
    restantes.sort();
    EXPECT_EQ(restantes, (QStringList{"link.pdf", "relatorio.pdf"}));
}

TEST(RelatorioErros, PreviewMaximizadoA100PorCentoComMiniaturas) {
    db::DataSet log;
    criaLog(log);
    for (int i = 0; i < 70; ++i) entrada(log, QStringLiteral("E.%1").arg(i), "Descrição", {}, "Solução");
    // Set by the callback, so the test fails if the preview never became the active modal window.
    bool visto = false;
    // Queued before the dialog exists: visualizarRelatorio blocks in the dialog's event loop, and
    // the timer fires there. The captured locals stay valid because the call returns only after
    // the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        visto = true;
        EXPECT_TRUE(dlg->windowState() & Qt::WindowMaximized);
        auto* visao = dlg->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(visao, nullptr);
        EXPECT_DOUBLE_EQ(visao->zoomFactor(), 1.0);
        EXPECT_GE(visao->pageCount(), 2);
        auto* miniaturas = dlg->findChild<QListWidget*>();
        ASSERT_NE(miniaturas, nullptr);
        // One thumbnail for each page of the preview.
        EXPECT_EQ(miniaturas->count(), visao->pageCount());
        dlg->reject();
    });
    RelatorioErros relatorio(log, "ENT", "MES");
    visualizarRelatorio(relatorio, nullptr);
    EXPECT_TRUE(visto);
}

TEST(RelatorioErros, SalvarPdfDizOQueAconteceu) {
    QTemporaryDir dir;
    db::DataSet log;
    criaLog(log);
    entrada(log, "E.1", "Descrição", {}, "Solução");
    RelatorioErros relatorio(log, "ENT", "MES");
    // Given with a "/" at the end, as the generator receives its folder; the proposed path must
    // not contain it twice.
    relatorio.setPastaInicial(dir.path() + "/");
    const QString ausente = dir.filePath("nao_existe/relatorio.pdf");
    const QString bom = dir.filePath("relatorio");  // ".pdf" is added
    QStringList inicios;
    // The first save gets the path in the missing folder, the second the good one. Two saves use
    // up the list, so a third request would find it empty.
    QStringList respostas{ausente, bom};
    // Answers in place of the file dialog and notes the path each request proposes. It captures
    // locals by reference, so it is removed after the preview closes and before they go out of
    // scope.
    ui::setFileDialogHandler([&](const ui::PedidoArquivo& p) {
        inicios << p.caminho;
        return respostas.takeFirst();
    });
    // Collects the message boxes, so none waits for a click while the test runs.
    ui::MessageRecorder rec;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QAction* salvar = nullptr;
        // The action is found by its visible label, so a new wording of the button must be
        // repeated here.
        for (QAction* a : dlg->findChildren<QAction*>())
            if (a->text() == "Salvar PDF") salvar = a;
        ASSERT_NE(salvar, nullptr);
        salvar->trigger();
        salvar->trigger();
        dlg->reject();
    });
    visualizarRelatorio(relatorio, nullptr);
    ui::setFileDialogHandler({});

    // The dialog starts in the run's output folder.
    ASSERT_EQ(inicios.size(), 2);
    EXPECT_EQ(inicios[0], QDir(dir.path()).filePath("RelatorioErros.pdf"));
    // One message for each attempt, the failure first and the confirmation second.
    ASSERT_EQ(rec.count(), 2u);
    // A folder that does not exist: said in Portuguese, nothing silent.
    EXPECT_EQ(rec.requests()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(rec.requests()[0].text.startsWith("Não foi possível salvar o relatório em \"" + ausente + "\": a pasta \"" +
                                                  dir.filePath("nao_existe") + "\" não existe"))
        << rec.requests()[0].text.toStdString();
    // The failed save did not create the missing folder or the file.
    EXPECT_FALSE(QFile::exists(ausente));
    // A save is confirmed, as news rather than a warning.
    EXPECT_EQ(rec.requests()[1].icon, ui::Icon::Information);
    EXPECT_EQ(rec.requests()[1].caption, QStringLiteral("Informação"));
    // A single entry fits on one page, so the singular "página" is expected, and the path is shown
    // with the added extension.
    EXPECT_EQ(rec.requests()[1].text, "Relatório salvo em \"" + bom + ".pdf\" (1 página).");
    EXPECT_TRUE(QFile::exists(bom + ".pdf"));
}
