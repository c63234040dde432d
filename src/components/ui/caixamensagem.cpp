#include "components/ui/caixamensagem.h"

#include <QAbstractButton>
#include <QApplication>
#include <utility>

namespace ui {

static_assert(Ok == QMessageBox::Ok && Yes == QMessageBox::Yes && No == QMessageBox::No &&
              Cancel == QMessageBox::Cancel && Save == QMessageBox::Save && Abort == QMessageBox::Abort &&
              Retry == QMessageBox::Retry && Ignore == QMessageBox::Ignore && NoButton == QMessageBox::NoButton);

namespace {
QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

Buttons mostraCaixa(const MessageRequest& r) {
    const std::unique_ptr<QMessageBox> box = criaCaixa(r);
    // Closing the box with Esc or the title bar reports the escape button.
    return box->exec();
}

FileDialogHandler& fileHandlerSlot() {
    static FileDialogHandler handler;
    return handler;
}
}  // namespace

std::unique_ptr<QMessageBox> criaCaixa(const MessageRequest& r) {
    const auto buttons = QMessageBox::StandardButtons::fromInt(r.buttons == NoButton ? Ok : r.buttons);
    QWidget* dono = qobject_cast<QWidget*>(r.owner);
    if (r.ownedByActiveWindow) dono = QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(qtIcon(r.icon), r.caption, displayText(r.text), buttons, dono);
    box->setTextFormat(Qt::PlainText);
    static const std::pair<QMessageBox::StandardButton, const char*> textos[] = {
        {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Yes, "&Sim"},
        {QMessageBox::No, "&Não"},        {QMessageBox::YesToAll, "Sim para &todos"},
        {QMessageBox::NoToAll, "Nã&o para todos"}, {QMessageBox::Abort, "&Abortar"},
        {QMessageBox::Retry, "&Repetir"}, {QMessageBox::Ignore, "&Ignorar"}, {QMessageBox::Close, "&Fechar"},
        {QMessageBox::Save, "&Salvar"},   {QMessageBox::Help, "Aj&uda"}};
    for (const auto& [botao, texto] : textos)
        if (QAbstractButton* b = box->button(botao)) b->setText(QString::fromUtf8(texto));
    return box;
}

void instalaCaixaMensagem() { setMessagePresenter(mostraCaixa); }

std::unique_ptr<QFileDialog> criaDialogoArquivo(const PedidoArquivo& p) {
    auto d = std::make_unique<QFileDialog>(p.owner, p.titulo, p.caminho, p.filtro);
    // The toolkit's own dialog: its labels can be set, the desktop's cannot.
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    switch (p.tipo) {
    case TipoDialogoArquivo::Abrir:
        d->setFileMode(QFileDialog::ExistingFile);
        d->setAcceptMode(QFileDialog::AcceptOpen);
        d->setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
        break;
    case TipoDialogoArquivo::Salvar:
        d->setFileMode(QFileDialog::AnyFile);
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setLabelText(QFileDialog::Accept, QStringLiteral("&Salvar"));
        break;
    case TipoDialogoArquivo::Pasta:
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly, true);
        d->setLabelText(QFileDialog::Accept, QStringLiteral("&Escolher"));
        break;
    }
    d->setLabelText(QFileDialog::LookIn, QStringLiteral("Procurar em:"));
    d->setLabelText(QFileDialog::FileName,
                    p.tipo == TipoDialogoArquivo::Pasta ? QStringLiteral("Pasta:") : QStringLiteral("Nome do arquivo:"));
    d->setLabelText(QFileDialog::FileType, QStringLiteral("Arquivos do tipo:"));
    d->setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    return d;
}

QString escolheArquivo(const PedidoArquivo& p) {
    if (const FileDialogHandler& h = fileHandlerSlot()) return h(p);
    const std::unique_ptr<QFileDialog> d = criaDialogoArquivo(p);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
    return d->selectedFiles().constFirst();
}

void setFileDialogHandler(FileDialogHandler h) { fileHandlerSlot() = std::move(h); }

}  // namespace ui
