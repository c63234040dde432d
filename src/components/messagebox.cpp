#include "components/messagebox.h"

#include <QAbstractButton>

namespace ui {

namespace {
MessageHandler& handlerSlot() {
    static MessageHandler handler;
    return handler;
}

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
}  // namespace

QString displayText(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

std::unique_ptr<QMessageBox> criaCaixa(const MessageRequest& r) {
    const QMessageBox::StandardButtons buttons = r.buttons == QMessageBox::NoButton ? QMessageBox::Ok : r.buttons;
    auto box = std::make_unique<QMessageBox>(qtIcon(r.icon), r.caption, displayText(r.text), buttons, r.owner);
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

QMessageBox::StandardButton showMessage(const MessageRequest& r) {
    if (const MessageHandler& h = handlerSlot())
        return h(r);
    const std::unique_ptr<QMessageBox> box = criaCaixa(r);
    const int result = box->exec();
    // Closing the box with Esc or the title bar reports the escape button.
    return static_cast<QMessageBox::StandardButton>(result);
}

namespace {
FileDialogHandler& fileHandlerSlot() {
    static FileDialogHandler handler;
    return handler;
}
}  // namespace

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

void setMessageHandler(MessageHandler h) { handlerSlot() = std::move(h); }

MessageHandler messageHandler() { return handlerSlot(); }

MessageRecorder::MessageRecorder(QMessageBox::StandardButton answer)
    : answer_(answer), previous_(messageHandler()) {
    setMessageHandler([this](const MessageRequest& r) {
        requests_.push_back(r);
        if (!queued_.empty()) {
            const QMessageBox::StandardButton a = queued_.front();
            queued_.erase(queued_.begin());
            return a;
        }
        return answer_;
    });
}

MessageRecorder::~MessageRecorder() { setMessageHandler(previous_); }

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const MessageRequest& r : requests_)
        out << r.text;
    return out;
}

}  // namespace ui
