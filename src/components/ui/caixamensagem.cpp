#include "components/ui/caixamensagem.h"

#include <QApplication>
#include <QMessageBox>

#include "components/messagebox.h"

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
    const auto buttons = QMessageBox::StandardButtons::fromInt(r.buttons == NoButton ? Ok : r.buttons);
    QWidget* dono = qobject_cast<QWidget*>(r.owner);
    if (r.ownedByActiveWindow) dono = QApplication::activeWindow();
    QMessageBox box(qtIcon(r.icon), r.caption, displayText(r.text), buttons, dono);
    box.setTextFormat(Qt::PlainText);
    // Closing the box with Esc or the title bar reports the escape button.
    return box.exec();
}
}  // namespace

void instalaCaixaMensagem() { setMessagePresenter(mostraCaixa); }

}  // namespace ui
