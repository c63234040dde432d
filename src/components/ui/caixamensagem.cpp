/*
 * Builds the program's message boxes and file pickers from plain request structures, with
 * Portuguese labels set by hand. instalaCaixaMensagem registers mostraCaixa as the presenter,
 * which runs the box made by criaCaixa and returns the button pressed. escolheArquivo asks the
 * installed handler first and otherwise runs the dialog made by criaDialogoArquivo, whose icon
 * provider and proxy model supply the type, size and date texts of the file list.
 */
#include "components/ui/caixamensagem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <utility>

namespace ui {

// Button values pass between the program's constants and the toolkit's as bare integers, both in
// criaCaixa and in the result of exec(). A value that differed would report the wrong button, so
// it stops the build instead.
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

const QLocale& ptBR() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// The toolkit names a folder "Folder" (its translations lack the text) and the type of a file
// after the file's MIME comment, which follows the program's locale.
class TiposEmPortugues : public QFileIconProvider {
public:
    // The order matters: a root is also a directory, so it is tested first. isDir() and isFile()
    // follow links, so a link to a folder reads "Pasta" and "Atalho" is left for links that lead
    // to neither, such as broken ones.
    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return QStringLiteral("Unidade");
        if (info.isDir()) return QStringLiteral("Pasta");
        if (info.isFile()) return QFileIconProvider::type(info);
        if (info.isSymLink()) return QStringLiteral("Atalho");
        return QStringLiteral("Desconhecido");
    }
};

// Sizes and dates of the file list in Brazilian form: the toolkit writes them in the machine's
// locale, whatever the program's.
class ColunasEmPortugues : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text of columns 1 (size) and 3 (modification date) is replaced; sorting,
    // icons and the other columns come from the source model. The index must be mapped first,
    // because the file system model understands only its own indexes.
    QVariant data(const QModelIndex& index, int role) const override {
        auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!fs || role != Qt::DisplayRole || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex origem = mapToSource(index);
        switch (index.column()) {
        case 1:
            // A folder keeps the source model's own text for this column.
            if (fs->isDir(origem)) break;
            // The traditional format counts in steps of 1024 with one decimal here: 1536 bytes
            // become "1,5 kB".
            return ptBR().formattedDataSize(fs->size(origem), 1, QLocale::DataSizeTraditionalFormat);
        case 3: {
            const QDateTime quando = fs->lastModified(origem);
            if (quando.isValid()) return ptBR().toString(quando, QStringLiteral("dd/MM/yyyy HH:mm"));
            break;
        }
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// A static inside a function is built at first use, so a handler can be set at any moment, even
// during static initialisation.
FileDialogHandler& fileHandlerSlot() {
    static FileDialogHandler handler;
    return handler;
}
}  // namespace

std::unique_ptr<QMessageBox> criaCaixa(const MessageRequest& r) {
    // A request without buttons gets OK, so that the box can be answered.
    const auto buttons = QMessageBox::StandardButtons::fromInt(r.buttons == NoButton ? Ok : r.buttons);
    // An owner that is no widget casts to null and the box has no parent. ownedByActiveWindow
    // replaces the given owner, even with null when no window of the program is active.
    QWidget* dono = qobject_cast<QWidget*>(r.owner);
    if (r.ownedByActiveWindow) dono = QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(qtIcon(r.icon), r.caption, displayText(r.text), buttons, dono);
    // With the default format a text that looks like HTML would be rendered as markup; here a
    // "<b>" is shown as typed.
    box->setTextFormat(Qt::PlainText);
    static const std::pair<QMessageBox::StandardButton, const char*> textos[] = {
        {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Yes, "&Sim"},
        {QMessageBox::No, "&Não"},        {QMessageBox::YesToAll, "Sim para &todos"},
        {QMessageBox::NoToAll, "Nã&o para todos"}, {QMessageBox::Abort, "&Abortar"},
        {QMessageBox::Retry, "&Repetir"}, {QMessageBox::Ignore, "&Ignorar"}, {QMessageBox::Close, "&Fechar"},
        {QMessageBox::Save, "&Salvar"},   {QMessageBox::Help, "Aj&uda"}};
    // button() gives null for a button the request did not ask for, so the whole table can be
    // tried on any box.
    for (const auto& [botao, texto] : textos)
        if (QAbstractButton* b = box->button(botao)) b->setText(QString::fromUtf8(texto));
    return box;
}

void instalaCaixaMensagem() { setMessagePresenter(mostraCaixa); }

std::unique_ptr<QFileDialog> criaDialogoArquivo(const PedidoArquivo& p) {
    auto d = std::make_unique<QFileDialog>(p.owner, p.titulo, p.caminho, p.filtro);
    // The toolkit's own dialog: its labels can be set, the desktop's cannot.
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    d->setLocale(ptBR());
    // The dialog does not own its icon provider, and the file list may still ask it after
    // the dialog is gone: one for the whole program.
    static TiposEmPortugues* const tipos = new TiposEmPortugues;
    d->setIconProvider(tipos);
    // The dialog owns the proxy and connects it to its file system model; the proxy has effect
    // only in the toolkit's own dialog, chosen above.
    d->setProxyModel(new ColunasEmPortugues(d.get()));
    // ExistingFile accepts only a file that is there, while AnyFile lets the user type a new name.
    // The folder case keeps the default accept mode, which is to open.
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

// An installed handler replaces the dialog entirely, and its answer is returned as it is. Setting
// an empty handler brings the dialog back, since an empty function tests as false. None of the
// modes allows several files, so the first path is the whole selection.
QString escolheArquivo(const PedidoArquivo& p) {
    if (const FileDialogHandler& h = fileHandlerSlot()) return h(p);
    const std::unique_ptr<QFileDialog> d = criaDialogoArquivo(p);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
    return d->selectedFiles().constFirst();
}

void setFileDialogHandler(FileDialogHandler h) { fileHandlerSlot() = std::move(h); }

}  // namespace ui
