#pragma once
// Data-aware controls: plain Qt widgets bound to the fields of a dataset. What the
// user types goes into the current row (putting it in edit state); moving, posting
// or reloading the dataset shows the row again in the widgets.
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <string_view>
#include <vector>

#include "db/dataset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace forms {

// How a line edit's text is stored in its field.
enum class Formato {
    Texto,    // as typed (trailing mask blanks removed)
    Digitos,  // the digits only: masked CPF, CNPJ and phone edits store no literals
    Data,     // "dd/MM/yyyy" in an edit masked 99/99/9999
    Inteiro
};

class Ligacoes : public QObject {
    Q_OBJECT
public:
    explicit Ligacoes(db::DataSet& ds, QObject* parent = nullptr);
    ~Ligacoes() override;

    db::DataSet& dataSet() const { return ds_; }

    void liga(QLineEdit* e, const char* campo, Formato f = Formato::Texto);
    // Item i of the combo box stands for valores[i]; a value with no item shows no item.
    void liga(QComboBox* c, const char* campo, std::vector<QVariant> valores);
    void liga(QCheckBox* c, const char* campo, QVariant marcado, QVariant desmarcado);
    void liga(QPlainTextEdit* m, const char* campo, int maximo = 0);

    // Shows the current row in every widget.
    void carrega();
    // Writes what the widgets hold into the row being edited (edits whose text is
    // written only when they are left, such as dates).
    void grava();

    // The control bound to a field (nullptr when none) and the label the user sees for it
    // (empty when it has none).
    QWidget* controle(std::string_view campo) const;
    QString rotulo(std::string_view campo) const;

private:
    struct Ligacao {
        QPointer<QWidget> w;
        std::string campo;
        Formato formato = Formato::Texto;
        std::vector<QVariant> valores;
        QVariant marcado, desmarcado;
    };
    void escreve(const Ligacao& l);
    void mostra(const Ligacao& l);
    bool editando() const;

    db::DataSet& ds_;
    std::vector<Ligacao> ligacoes_;
    int observador_ = -1;
    bool ocupado_ = false;  // a change of our own, not to be shown back
};

// Text of a line edit without mask blanks and literals when it has no digits.
QString textoDigitado(const QLineEdit* e);

}  // namespace forms
