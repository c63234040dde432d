/*
 * Shows the error report in Qt's modal print preview, extended with page thumbnails and a PDF
 * button. Both extras are attached to the dialog's own inner window and toolbar, and each is left
 * out when its host isn't found. Each paint request draws the report into the preview and then
 * rebuilds the thumbnails from the same printer. The report is held by reference throughout, so it
 * must stay alive until the call returns.
 */
#include "export/ui/visualizarrelatorio.h"

#include <QAction>
#include <QDockWidget>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <exception>

#include "components/messagebox.h"
#include "components/ui/caixamensagem.h"
#include "export/relatorioerros.h"

namespace cidades {

namespace {

// "Salvar PDF" of the preview: writes the file and says whether it was saved (and why not).
void salvarPdfComAviso(RelatorioErros& relatorio, const QString& arquivo, QObject* janela) {
    // Runs inside a signal handler, and Qt doesn't support exceptions passing through its event
    // loop: a failed save therefore ends as a message.
    ui::MessageRequest r;
    r.owner = janela;
    try {
        const int paginas = relatorio.salvarPdf(arquivo);
        r.caption = QStringLiteral("Informação");
        r.icon = ui::Icon::Information;
        r.text = QStringLiteral("Relatório salvo em \"%1\" (%2 %3).")
                     .arg(QDir::toNativeSeparators(arquivo))
                     .arg(paginas)
                     .arg(paginas == 1 ? QStringLiteral("página") : QStringLiteral("páginas"));
    } catch (const std::exception& e) {
        r.caption = QStringLiteral("Erro");
        r.icon = ui::Icon::Error;
        r.text = QString::fromUtf8(e.what());
    }
    ui::showMessage(r);
}

}  // namespace

void visualizarRelatorio(RelatorioErros& relatorio, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(RelatorioErros::leiaute());
    printer.setDocName(QStringLiteral("Relatório de Erros"));
    // Declared after the printer, which it uses without owning, so that it is destroyed first.
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("Relatório de Erros"));

    // The dialog has no accessor for its inner widgets, so they are searched for by type; either
    // may come back null.
    auto* visao = dlg.findChild<QPrintPreviewWidget*>();
    QListWidget* miniaturas = nullptr;
    if (auto* janela = dlg.findChild<QMainWindow*>(); janela && visao) {
        // Page thumbnails beside the page; a click shows that page.
        auto* doca = new QDockWidget(QStringLiteral("Páginas"), janela);
        doca->setFeatures(QDockWidget::NoDockWidgetFeatures);
        miniaturas = new QListWidget(doca);
        miniaturas->setViewMode(QListView::IconMode);
        miniaturas->setFlow(QListView::TopToBottom);
        miniaturas->setWrapping(false);
        miniaturas->setMovement(QListView::Static);
        miniaturas->setIconSize(QSize(120, 170));
        miniaturas->setFixedWidth(160);
        doca->setWidget(miniaturas);
        janela->addDockWidget(Qt::LeftDockWidgetArea, doca);
        // Rows count from 0 and preview pages from 1: row 0 shows page 1. Clearing the list
        // reports row -1, which must not move the preview.
        QObject::connect(miniaturas, &QListWidget::currentRowChanged, visao, [visao](int linha) {
            if (linha >= 0) visao->setCurrentPage(linha + 1);
        });
    }
    if (auto* barra = dlg.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Salvar PDF"));
        QObject::connect(pdf, &QAction::triggered, &dlg, [&relatorio, &dlg] {
            const QString nome = QStringLiteral("RelatorioErros.pdf");
            const QString inicio = relatorio.pastaInicial().isEmpty() ? nome : QDir(relatorio.pastaInicial()).filePath(nome);
            const QString arq = ui::escolheArquivo(ui::PedidoArquivo{ui::TipoDialogoArquivo::Salvar,
                                                                     QStringLiteral("Salvar Relatório"), inicio,
                                                                     QStringLiteral("Arquivos PDF (*.pdf)"), &dlg});
            // An empty path saves nothing. The suffix is compared without case: "erros" becomes
            // "erros.pdf", while "erros.PDF" stays as it is.
            if (!arq.isEmpty())
                salvarPdfComAviso(relatorio,
                                  arq.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? arq : arq + ".pdf", &dlg);
        });
    }

    // Connected before exec() so that the first painting is caught. The list pointer is copied
    // here, so the dock must already have been built; it is null without one.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&relatorio, miniaturas](QPrinter* impressora) {
        relatorio.desenhar(*impressora);
        if (!miniaturas) return;
        // Thumbnails drawn from the same page layout, scaled down.
        miniaturas->clear();
        int n = 0;
        for (const QImage& img : relatorio.miniaturas(*impressora, QSize(120, 170)))
            miniaturas->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(img)), QString::number(++n)));
    });
    if (visao) visao->setZoomFactor(1.0);
    // The screen's area first: maximising alone needs a window manager.
    if (QScreen* tela = dlg.screen()) dlg.setGeometry(tela->availableGeometry());
    dlg.setWindowState(Qt::WindowMaximized);
    // Blocks until the dialog closes, which keeps the locals captured by the handlers valid.
    dlg.exec();
}

}  // namespace cidades
