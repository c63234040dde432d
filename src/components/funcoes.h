#pragma once
// Small text and message routines shared by the whole program (the browse/edit modes of the
// registration windows are in ui/formmodes.h).
#include <QString>
#include <QVariant>
#include <stdexcept>

#include "components/messagebox.h"

namespace Funcoes {

// Kind of the standard message dialog; sets its icon and caption.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Standard modal message dialog; the button pressed is not reported.
void uniMENSAGEM(const QString& texto, TMsgDlgType tipo, ui::Buttons botoes);
void uniShowMessage(const QString& texto, TMsgDlgType tipo, ui::Buttons botoes);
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
// True when the text is not empty and holds only the digits 0 to 9 (years, codes read as numbers).
bool soDigitos(const QString& texto);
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

}  // namespace Funcoes
