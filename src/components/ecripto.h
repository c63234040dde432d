#pragma once
// Reversible scrambling of a text with a text key, kept in three views
// (plain, character form, hexadecimal form) plus a salted hexadecimal form.
//
// This is an obfuscation scheme of the program's own, not encryption: nothing in
// the program uses it to protect a password or any other secret, and nothing should.
#include <QObject>
#include <QString>

// Default key of a new component; a build may define its own.
#ifndef ORVIK_CRIPTO_DEFAULT_KEY
#define ORVIK_CRIPTO_DEFAULT_KEY "#$%&"
#endif

class TEvCriptografa : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CriptoBin READ CriptoBin WRITE setCriptoBin)
    Q_PROPERTY(QString CriptoHex READ CriptoHex WRITE setCriptoHex)
    Q_PROPERTY(QString Key READ Key WRITE setKey)
    Q_PROPERTY(QString Text READ Text WRITE setText)

public:
    explicit TEvCriptografa(QObject* parent = nullptr);

    QString CriptoBin() const { return FCriptoBin; }
    QString CriptoHex() const { return FCriptoHex; }
    QString Key() const { return FKey; }
    QString Text() const { return FText; }

    // A new key empties the three other views.
    void setKey(const QString& value);
    // Each view recomputes the other two. The character and hexadecimal forms
    // need a non-empty key for a non-empty text (std::invalid_argument otherwise);
    // on an error no view changes.
    void setText(const QString& value);
    void setCriptoBin(const QString& value);
    void setCriptoHex(const QString& value);

    QString TextToCriptoBin(const QString& s) const;
    QString CriptoBinToText(const QString& s) const;
    QString TextToCriptoHex(const QString& s) const;
    QString CriptoHexToText(const QString& s) const;
    // Salted form: a random first byte, so two calls on one text differ.
    // Empty when the text or the key is blank. Lets pending events run once per character.
    QString TextToCripto128(const QString& s) const;
    // Empty when the text or the key is blank; db::ConversionError for a text of
    // only two digits or with a pair that is not hexadecimal.
    QString Cripto128ToText(const QString& s) const;

    static QString Invert(const QString& s);
    static QString DecToHex(quint8 value);
    static quint8 HexToDec(const QString& pair);

private:
    QString scramble(const QString& s) const;

    QString FCriptoBin;
    QString FCriptoHex;
    QString FKey;
    QString FText;
};
