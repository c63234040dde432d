#pragma once
// Small text and message routines shared by the whole program, and the
// browse/edit modes of the registration windows.
#include <QMessageBox>
#include <QString>
#include <QVariant>
#include <stdexcept>

class QWidget;

namespace Funcoes {

// Kind of the standard message dialog; sets its icon and caption.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Standard modal message dialog; the button pressed is not reported.
void uniMENSAGEM(const QString& texto, TMsgDlgType tipo, QMessageBox::StandardButtons botoes);
void uniShowMessage(const QString& texto, TMsgDlgType tipo, QMessageBox::StandardButtons botoes);
// Caption and icon that the dialog of a kind shows.
QString captionFor(TMsgDlgType tipo);

// The ASCII digits of the text, in order.
QString Peganumero(const QString& texto);
// The character repeated count times (empty for count <= 0).
QString Replic(int count, QChar c);
// The last count characters, or the whole text when it is not longer.
QString Right(const QString& texto, int count);
// The digits of the text, zero-filled on the left and cut to width from the right.
QString StrZero(const QString& texto, int width);
// Lines of a text file after its first one. Throws InOutError when it cannot be read.
int QuantasLin(const QString& fileName);
// True when the text is empty or made of blanks (character 32) only.
bool Empty(const QString& texto);
// True when the text occurs within "0123456789".
bool IsDigit(const QString& texto);
// A one-character line break (carriage return) to join message lines.
QString Pulo();
QVariant IIF(bool flag, const QVariant& seVerdadeiro, const QVariant& seFalso);

// Version of the build as "major.minor.release.build"; with a prefix that is not
// blank, prefix + " (" + version + ")".
QString GetBuildInfo(const QString& prefix = QString());

class InOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
