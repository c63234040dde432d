#include "components/messagebox.h"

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

QMessageBox::StandardButton showMessage(const MessageRequest& r) {
    if (const MessageHandler& h = handlerSlot())
        return h(r);
    const QMessageBox::StandardButtons buttons = r.buttons == QMessageBox::NoButton ? QMessageBox::Ok : r.buttons;
    QMessageBox box(qtIcon(r.icon), r.caption, displayText(r.text), buttons, r.owner);
    box.setTextFormat(Qt::PlainText);
    const int result = box.exec();
    // Closing the box with Esc or the title bar reports the escape button.
    return static_cast<QMessageBox::StandardButton>(result);
}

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
