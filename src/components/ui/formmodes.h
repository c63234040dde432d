#pragma once
// Browse and edit modes of the registration windows.
#include <QColor>
#include <QObject>

class QWidget;

namespace Funcoes {

// Browse mode (desabilita) and edit mode (abilita) of a form: every control of
// the form is set by its kind, its tag and, for buttons, its name.
//
// Controls carry two dynamic properties that the windows set:
//  - "tag" (int, default 0), the role marker (2, 3, 55, 66, 99);
//  - "dataField" (the bound field name) marks a data-aware control.
// The kind is taken from the Qt class unless the property "formKind" holds a
// ControlKind (needed for the control-pack kinds, which have no Qt class of their own).
enum class ControlKind {
    Other,           // left alone; its children are visited
    DbEdit,          // QLineEdit with dataField
    Edit,            // QLineEdit
    DbCheckBox,      // QCheckBox with dataField
    CheckBox,        // QCheckBox
    DateTimePicker,  // QDateTimeEdit, QDateEdit
    DbComboBox,      // QComboBox with dataField (control pack, data-aware)
    ComboBox,        // QComboBox
    PackComboBox,    // control-pack combo box: only through "formKind"
    DbMemo,          // QPlainTextEdit / QTextEdit with dataField
    Memo,            // QPlainTextEdit / QTextEdit
    SpeedButton,     // QToolButton
    Grid,            // QAbstractItemView
    BitButton,       // QPushButton
    PackBitButton,   // control-pack button: only through "formKind"
};

inline constexpr char kTagProperty[] = "tag";
inline constexpr char kDataFieldProperty[] = "dataField";
inline constexpr char kKindProperty[] = "formKind";

int tagOf(const QObject* o);
void setTag(QObject* o, int tag);
void setControlKind(QObject* o, ControlKind kind);
ControlKind controlKind(const QObject* o);

// Colours of the two modes.
QColor corDesabilitado();  // light grey 232,232,232
QColor corJanela();        // the window (edit background) colour
QColor corFaceBotao();     // the button-face colour

void desabilita(QWidget* form);
void abilita(QWidget* form);

}  // namespace Funcoes
