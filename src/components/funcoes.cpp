/*
 * Gathers digit filters, padding, line counting and message boxes as free functions that keep no
 * state between calls. A message box takes both its caption and its icon from one kind before the
 * request goes to ui::showMessage. StrZero is built from IsDigit, Replic and Right, so a change to
 * any of these changes its padding too.
 */
#include "components/funcoes.h"

#include "components/messagebox.h"

#include <QFile>
#include <algorithm>

namespace Funcoes {

namespace {
ui::Icon iconFor(TMsgDlgType tipo) {
    switch (tipo) {
    case TMsgDlgType::mtWarning: return ui::Icon::Warning;
    case TMsgDlgType::mtError: return ui::Icon::Error;
    case TMsgDlgType::mtInformation: return ui::Icon::Information;
    case TMsgDlgType::mtConfirmation: return ui::Icon::Question;
    // Leaves the switch for the shared return below, so a custom box has no icon.
    case TMsgDlgType::mtCustom: break;
    }
    return ui::Icon::None;
}
}  // namespace

QString captionFor(TMsgDlgType tipo) {
    switch (tipo) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Aviso");
    case TMsgDlgType::mtError: return QStringLiteral("Erro");
    case TMsgDlgType::mtInformation: return QStringLiteral("Informação");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Confirmação");
    case TMsgDlgType::mtCustom: break;
    }
    // A box without a kind still says what it is, never the executable's name.
    return QStringLiteral("Mensagem");
}

void uniMENSAGEM(const QString& texto, TMsgDlgType tipo, ui::Buttons botoes) {
    ui::MessageRequest r;
    r.text = texto;
    r.caption = captionFor(tipo);
    r.icon = iconFor(tipo);
    r.buttons = botoes;
    ui::showMessage(r);
}

void uniShowMessage(const QString& texto, TMsgDlgType tipo, ui::Buttons botoes) {
    uniMENSAGEM(texto, tipo, botoes);
}

QString Peganumero(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

QString Replic(int count, QChar c) { return count > 0 ? QString(count, c) : QString(); }

QString Right(const QString& texto, int count) {
    // A negative count is taken as zero and gives an empty text.
    if (count < 0)
        count = 0;
    return count < texto.size() ? texto.right(count) : texto;
}

QString StrZero(const QString& texto, int width) {
    QString digits;
    for (QChar c : texto)
        if (IsDigit(QString(c)))
            digits += c;
    // Replic gives nothing for a negative count, so one expression both pads and cuts: "12a3" at
    // width 5 becomes "00123", and "123456" at width 4 becomes "3456".
    return Right(Replic(width - int(digits.size()), QLatin1Char('0')) + digits, width);
}

int QuantasLin(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw InOutError("Não foi possível abrir o arquivo " + fileName.toStdString() + ": " +
                         f.errorString().toStdString());
    // A line ends at LF, CR or CR LF; a last line without its break still counts.
    qint64 lines = 0;
    // Both flags live outside the read loop, so a CR at the end of one buffer and its LF at the
    // start of the next still count as one break.
    bool pendingCr = false;
    bool openLine = false;
    char buf[65536];
    for (;;) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n < 0)
            throw InOutError("Erro ao ler o arquivo " + fileName.toStdString() + ": " + f.errorString().toStdString());
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == '\n') {
                // The CR before this LF has already counted the line. "a", CR, LF, "b" counts one
                // at the CR, nothing at the LF and one for the open last line: 2 in all, so the
                // result is 1.
                if (!pendingCr)
                    ++lines;
                pendingCr = false;
                openLine = false;
            } else if (c == '\r') {
                ++lines;
                pendingCr = true;
                openLine = false;
            } else {
                pendingCr = false;
                openLine = true;
            }
        }
    }
    if (openLine)
        ++lines;
    // The first line is left out of the result; an empty file has none to leave out and gives 0
    // rather than -1.
    return lines > 0 ? int(lines - 1) : 0;
}

bool Empty(const QString& texto) {
    for (QChar c : texto)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool IsDigit(const QString& texto) {
    // This is a substring test, so "234" passes and "13" does not; for several digits in free
    // order use soDigitos. Callers here pass one character at a time.
    return !texto.isEmpty() && QStringLiteral("0123456789").contains(texto);
}

bool soDigitos(const QString& texto) {
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString Pulo() { return QStringLiteral("\r"); }

// Both values are evaluated before the call, whichever is returned, so neither argument may rely
// on the flag to guard it.
QVariant IIF(bool flag, const QVariant& seVerdadeiro, const QVariant& seFalso) {
    return flag ? seVerdadeiro : seFalso;
}

QString GetBuildInfo(const QString& prefix) {
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(ORVIK_VERSION_MAJOR)
                                .arg(ORVIK_VERSION_MINOR)
                                .arg(ORVIK_VERSION_PATCH)
                                .arg(ORVIK_VERSION_TWEAK);
    // The trimmed text only decides whether there is a prefix; the prefix itself is joined with
    // its own blanks kept.
    if (prefix.trimmed().isEmpty())
        return version;
    return prefix + QStringLiteral(" (") + version + QLatin1Char(')');
}

}  // namespace Funcoes
