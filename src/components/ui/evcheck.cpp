#include "components/ui/evcheck.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <array>

TEvCheckBase::TEvCheckBase(const QString& inputMask, QWidget* parent) : QLineEdit(parent) {
    setInputMask(inputMask);
    // What the user types becomes the number checked.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (syncing_)
            return;
        value_ = text();
        valueSet_ = true;
        valid_ = check(value_);
    });
}

void TEvCheckBase::setValue(const QString& texto) {
    if (valueSet_ && texto == value_)
        return;
    value_ = texto;
    valueSet_ = true;
    valid_ = check(value_);
    syncing_ = true;
    setText(texto);
    syncing_ = false;
}

void TEvCheckBase::setValid(bool) { valid_ = valueSet_ && check(value_); }

void TEvCheckBase::setAssociate(QLineEdit* edit) {
    if (edit == associate_)
        return;
    if (associate_)
        associate_->removeEventFilter(this);
    associate_ = edit;  // cleared by QPointer when the edit is destroyed
    if (edit)
        edit->installEventFilter(this);
}

bool TEvCheckBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched != associate_ || event->type() != QEvent::FocusOut)
        return QLineEdit::eventFilter(watched, event);
    // An edit losing the focus inside its own destructor is a QLineEdit no more: that is no exit
    // of the user's, and the half-destroyed edit is neither read nor handed out.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    // Switching to another program or opening a menu is not leaving the edit.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (check(edit->text()))
        return false;
    if (OnError)
        OnError(edit);
    else
        QApplication::beep();
    // The focus has already moved on; take it back once the change is done.
    QPointer<QLineEdit> guard(edit);
    QTimer::singleShot(0, edit, [guard] {
        if (guard) {
            guard->setFocus(Qt::OtherFocusReason);
            guard->selectAll();
        }
    });
    // The edit does not see the exit, so its own exit handling (editingFinished) does not run.
    return true;
}

TEvCheckCPF::TEvCheckCPF(QWidget* parent) : TEvCheckBase(QStringLiteral("999.999.999-99;_"), parent) {}

TEvCheckCNPJ::TEvCheckCNPJ(QWidget* parent) : TEvCheckBase(QStringLiteral("99.999.999/9999-99;_"), parent) {}
