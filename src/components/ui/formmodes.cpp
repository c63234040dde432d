// Browse and edit modes of the registration windows (Funcoes::desabilita / abilita).
#include "components/ui/formmodes.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace Funcoes {

// A control without the property reads as 0, so an untagged control follows the rules of tag 0 in
// apply().
int tagOf(const QObject* o) { return o->property(kTagProperty).toInt(); }

void setTag(QObject* o, int tag) { o->setProperty(kTagProperty, tag); }

// An explicit kind wins over detection by class in controlKind(). It is the only way to get
// PackComboBox and PackBitButton, which detection does not return.
void setControlKind(QObject* o, ControlKind kind) { o->setProperty(kKindProperty, int(kind)); }

ControlKind controlKind(const QObject* o) {
    const QVariant explicitKind = o->property(kKindProperty);
    if (explicitKind.isValid())
        return ControlKind(explicitKind.toInt());
    // A non-empty data field name makes the control a bound one: a line edit with a field is
    // DbEdit, without one Edit. The difference matters because apply() empties unbound edits and
    // memos but leaves the content of bound ones.
    const bool bound = !o->property(kDataFieldProperty).toString().isEmpty();
    if (qobject_cast<const QLineEdit*>(o))
        return bound ? ControlKind::DbEdit : ControlKind::Edit;
    if (qobject_cast<const QCheckBox*>(o))
        return bound ? ControlKind::DbCheckBox : ControlKind::CheckBox;
    if (qobject_cast<const QDateTimeEdit*>(o))
        return ControlKind::DateTimePicker;
    if (qobject_cast<const QComboBox*>(o))
        return bound ? ControlKind::DbComboBox : ControlKind::ComboBox;
    if (qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o))
        return bound ? ControlKind::DbMemo : ControlKind::Memo;
    if (qobject_cast<const QToolButton*>(o))
        return ControlKind::SpeedButton;
    if (qobject_cast<const QAbstractItemView*>(o))
        return ControlKind::Grid;
    if (qobject_cast<const QPushButton*>(o))
        return ControlKind::BitButton;
    // Labels, panels, tabs and other unrecognised widgets end here; walk() leaves them as they are
    // and goes into their children.
    return ControlKind::Other;
}

QColor corDesabilitado() { return QColor(232, 232, 232); }
QColor corJanela() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Base); }
QColor corFaceBotao() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Button); }

namespace {

void setColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);  // every colour group, so a disabled control shows it too
    w->setPalette(p);
}

// The class is tested again because setControlKind() can give a kind to a widget of another class;
// such a widget is left alone.
void clearText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->clear();
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->clear();
}

void setReadOnly(QWidget* w, bool ro) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(ro);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->setReadOnly(ro);
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->setReadOnly(ro);
}

void clearSelection(QWidget* w) {
    if (auto* cb = qobject_cast<QComboBox*>(w))
        cb->setCurrentIndex(-1);
}

bool isConfirmButton(const QWidget* w) {
    const QString name = w->objectName().toUpper();
    return name == QLatin1String("BTNOK") || name == QLatin1String("BTAUX") || name == QLatin1String("BTNCANCEL");
}

// Puts one control in edit mode (edit true) or browse mode. The tag selects exceptions, and its
// meaning depends on the kind: 99 leaves a Memo, CheckBox or ComboBox untouched, but inverts a
// PackComboBox and keeps a SpeedButton enabled while browsing.
void apply(QWidget* w, ControlKind kind, bool edit) {
    const int tag = tagOf(w);
    switch (kind) {
    case ControlKind::DbEdit:
    case ControlKind::DateTimePicker:
    case ControlKind::DbComboBox:
        w->setEnabled(edit);
        setColor(w, edit ? corJanela() : corDesabilitado());
        break;
    case ControlKind::DbCheckBox:
        w->setEnabled(edit);
        break;
    case ControlKind::DbMemo:
        // Read-only rather than disabled, so that a long text can still be scrolled and copied
        // while browsing.
        setReadOnly(w, !edit);
        setColor(w, edit ? corJanela() : corDesabilitado());
        break;
    case ControlKind::Memo:
        if (tag == 99)
            break;
        w->setEnabled(edit);
        setColor(w, edit ? corJanela() : corDesabilitado());
        clearText(w);
        break;
    case ControlKind::CheckBox:
        if (tag != 99)
            w->setEnabled(edit);
        break;
    case ControlKind::Edit:
        w->setEnabled(edit);
        setColor(w, edit ? corJanela() : corDesabilitado());
        // Emptied on entering either mode and whatever the tag, so a caller that wants text here
        // has to set it after the mode change.
        clearText(w);
        break;
    case ControlKind::ComboBox:
        if (tag == 99)
            break;
        w->setEnabled(edit);
        setColor(w, edit ? corJanela() : corDesabilitado());
        // The selection is dropped only on the return to browsing; entering edit mode keeps it.
        if (!edit)
            clearSelection(w);
        break;
    case ControlKind::PackComboBox: {
        // Tag 99 marks a search combo that works the other way round.
        const bool enabled = tag == 99 ? !edit : edit;
        w->setEnabled(enabled);
        setColor(w, enabled ? corJanela() : corDesabilitado());
        if (!edit && tag != 99)
            clearSelection(w);
        break;
    }
    case ControlKind::SpeedButton:
        // While browsing only tag 99 stays enabled. The button named spHelpForm is not touched
        // then, so it keeps the state it had.
        if (edit)
            w->setEnabled(true);
        else if (w->objectName() != QLatin1String("spHelpForm"))
            w->setEnabled(tag == 99);
        break;
    case ControlKind::Grid:
        // Tag 2 marks a grid used during editing; the other grids serve to pick a record and are
        // disabled meanwhile.
        if (tag == 2) {
            w->setEnabled(edit);
            setColor(w, edit ? QColor(Qt::white) : corFaceBotao());
        } else {
            w->setEnabled(!edit);
            // Tag 55 swaps the colours, not the enabling: a plain grid is white while browsing and
            // button-coloured while editing, and a grid with tag 55 the reverse.
            const bool buttonFace = (tag == 55) != edit;
            setColor(w, buttonFace ? corFaceBotao() : QColor(Qt::white));
        }
        break;
    case ControlKind::BitButton:
    case ControlKind::PackBitButton:
        // Confirm buttons work while editing and the others while browsing; tag 2 swaps either.
        // With tag 0, btnOk is enabled only in edit mode and a "new record" button only in browse
        // mode; with tag 2 it is the other way round.
        if (isConfirmButton(w))
            w->setEnabled(edit ? tag != 2 : tag == 2);
        else
            w->setEnabled(edit ? tag == 2 : tag != 2);
        // An ordinary button with tag 3 is already enabled while browsing by the rule above, so
        // this keeps it enabled in both modes.
        if (edit && tag == 3)
            w->setEnabled(true);
        // Must come after the general rule, which would enable an ordinary button with tag 66 only
        // while browsing; here it follows edit mode.
        if (kind == ControlKind::PackBitButton && tag == 66)
            w->setEnabled(edit);
        break;
    case ControlKind::Other:
        break;
    }
}

// Visits the form's controls in creation order; the inner parts of a control
// (the line edit of a combo box, the scroll bars of a grid) are not visited.
void walk(QObject* parent, bool edit) {
    // A copy of the list, because clearing a control emits signals and a slot may add children
    // during the loop.
    const QObjectList children = parent->children();
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        // Dialogs and other windows owned by the form are skipped with all they contain.
        if (!w || w->isWindow())
            continue;
        const ControlKind kind = controlKind(w);
        if (kind == ControlKind::Other)
            walk(w, edit);
        else
            apply(w, kind, edit);
    }
}

}  // namespace

// Browse mode for everything inside the form; the form widget itself is not changed, and null is
// ignored.
void desabilita(QWidget* form) {
    if (form)
        walk(form, false);
}

void abilita(QWidget* form) {
    if (form)
        walk(form, true);
}

}  // namespace Funcoes
