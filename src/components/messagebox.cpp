/*
 * Sends each message request to the first destination present: the installed handler, then the
 * presenter, then standard error with an answer picked from the offered buttons. Handler and
 * presenter sit in process-wide slots read at every call, so a change takes effect with the next
 * request. A MessageRecorder occupies the handler slot for its lifetime.
 */
#include "components/messagebox.h"

#include <cstdio>

namespace ui {

namespace {
MessageHandler& handlerSlot() {
    static MessageHandler handler;
    return handler;
}

MessageHandler& presenterSlot() {
    static MessageHandler presenter;
    return presenter;
}
}  // namespace

QString displayText(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

Buttons showMessage(const MessageRequest& r) {
    if (const MessageHandler& h = handlerSlot()) return h(r);
    if (const MessageHandler& p = presenterSlot()) return p(r);
    // No window layer (a tool or a batch run): the message is not lost.
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(r.caption), qUtf8Printable(displayText(r.text)));
    if (r.buttons == NoButton || (r.buttons & Ok)) return Ok;
    if (r.buttons & Yes) return Yes;
    // The lowest bit set wins: No | Cancel answers No, since 0x00010000 is below 0x00400000.
    for (Buttons b = 1; b != 0; b <<= 1)
        if (r.buttons & b) return b;
    return Ok;
}

void setMessageHandler(MessageHandler h) { handlerSlot() = std::move(h); }

MessageHandler messageHandler() { return handlerSlot(); }

void setMessagePresenter(MessageHandler p) { presenterSlot() = std::move(p); }

// The previous handler is saved before the slot is overwritten. The new one captures this, so
// nested recorders must be destroyed in reverse order of creation, or the slot would refer to a
// dead one.
MessageRecorder::MessageRecorder(Buttons answer) : answer_(answer), previous_(messageHandler()) {
    setMessageHandler([this](const MessageRequest& r) {
        requests_.push_back(r);
        if (!queued_.empty()) {
            const Buttons a = queued_.front();
            queued_.erase(queued_.begin());
            return a;
        }
        return answer_;
    });
}

MessageRecorder::~MessageRecorder() { setMessageHandler(previous_); }

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const MessageRequest& r : requests_) out << r.text;
    return out;
}

}  // namespace ui
