#pragma once
// One entry point for every message box of the program. Logic code asks for a message here;
// the window layer installs the presenter that shows the real box (ui/caixamensagem.h), and
// tests install a handler that answers instead of a user.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };

// Buttons of a box, combined with "|"; the values are the window toolkit's standard buttons,
// so either spelling may be passed and compared.
using Buttons = int;
inline constexpr Buttons NoButton = 0x00000000;
inline constexpr Buttons Ok = 0x00000400;
inline constexpr Buttons Save = 0x00000800;
inline constexpr Buttons Yes = 0x00004000;
inline constexpr Buttons No = 0x00010000;
inline constexpr Buttons Abort = 0x00040000;
inline constexpr Buttons Retry = 0x00080000;
inline constexpr Buttons Ignore = 0x00100000;
inline constexpr Buttons Cancel = 0x00400000;

struct MessageRequest {
    QString text;  // as given by the caller; "\r" marks a line break
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Ok;
    QObject* owner = nullptr;  // a window, or none
    bool ownedByActiveWindow = false;  // owned by the window active when it is shown
};

// Shows a modal message box (or hands the request to the installed handler) and returns the
// button pressed. Without a handler or presenter the message goes to the standard error output
// and the answer is the first of Ok, Yes, the given buttons.
Buttons showMessage(const MessageRequest& r);

// Tests install a handler that records the request and answers; an empty function restores the real box.
using MessageHandler = std::function<Buttons(const MessageRequest&)>;
void setMessageHandler(MessageHandler h);
// The handler in place (empty when the real box is shown).
MessageHandler messageHandler();
// The window layer's presenter, used when no handler is in place.
void setMessagePresenter(MessageHandler p);

// The text as it is displayed: "\r\n" and "\r" become "\n".
QString displayText(const QString& text);

// Test helper: records every request while alive and answers with the queued
// answers first, then with the default answer. Restores the previous handler
// when destroyed.
class MessageRecorder {
public:
    explicit MessageRecorder(Buttons answer = Ok);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void setAnswer(Buttons answer) { answer_ = answer; }
    // Answers used once each, in order, before the default answer.
    void queueAnswer(Buttons answer) { queued_.push_back(answer); }

    const std::vector<MessageRequest>& requests() const { return requests_; }
    std::size_t count() const { return requests_.size(); }
    bool empty() const { return requests_.empty(); }
    const MessageRequest& last() const { return requests_.back(); }
    QStringList texts() const;
    void clear() { requests_.clear(); }

private:
    Buttons answer_;
    std::vector<Buttons> queued_;
    std::vector<MessageRequest> requests_;
    MessageHandler previous_;
};

}  // namespace ui
