#pragma once
// CPF and CNPJ entry with check-digit validation. Each validator is a masked
// line edit of its own and can also watch another edit, keeping the focus in it
// while its text is invalid.
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "components/taxid.h"

class TEvCheckBase : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QLineEdit* Associate READ Associate WRITE setAssociate)
    Q_PROPERTY(bool Valid READ Valid WRITE setValid)

public:
    // Called with the watched edit when it is left with an invalid text; when
    // not set, the system beep sounds instead.
    std::function<void(QObject* sender)> OnError;

    QLineEdit* Associate() const { return qobject_cast<QLineEdit*>(associate_.data()); }
    void setAssociate(QLineEdit* edit);
    // False until the number is first set.
    bool Valid() const { return valid_; }
    // The value is ignored: the validity of the number is computed again.
    void setValid(bool);

protected:
    TEvCheckBase(const QString& inputMask, QWidget* parent);
    virtual bool check(const QString& texto) const = 0;
    const QString& value() const { return value_; }
    void setValue(const QString& texto);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString value_;
    bool valueSet_ = false;
    bool valid_ = false;
    bool syncing_ = false;
    // Kept as a plain object: an edit in its destructor is no QLineEdit any more, and a
    // QPointer<QLineEdit> would downcast it on every event the filter sees.
    QPointer<QObject> associate_;
};

class TEvCheckCPF : public TEvCheckBase {
    Q_OBJECT
    Q_PROPERTY(QString CPF READ CPF WRITE setCPF)

public:
    explicit TEvCheckCPF(QWidget* parent = nullptr);
    QString CPF() const { return value(); }
    void setCPF(const QString& cpf) { setValue(cpf); }

    static bool IsValid(const QString& texto) { return taxid::cpfValido(texto); }
    static bool EhTudoIgual(const QString& digitos) { return taxid::tudoIgual(digitos); }

protected:
    bool check(const QString& texto) const override { return IsValid(texto); }
};

class TEvCheckCNPJ : public TEvCheckBase {
    Q_OBJECT
    Q_PROPERTY(QString CNPJ READ CNPJ WRITE setCNPJ)

public:
    explicit TEvCheckCNPJ(QWidget* parent = nullptr);
    QString CNPJ() const { return value(); }
    void setCNPJ(const QString& cnpj) { setValue(cnpj); }

    static bool IsValid(const QString& texto) { return taxid::cnpjValido(texto); }
    static bool EhTudoIgual(const QString& digitos) { return taxid::tudoIgual(digitos); }

protected:
    bool check(const QString& texto) const override { return IsValid(texto); }
};
