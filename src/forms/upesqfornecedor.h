#pragma once
// Supplier search: suppliers and creditors (DESFOR) found by a part of their name.
#include <QDialog>
#include <string>

#include "data/basedados.h"
#include "db/datasetmodel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace forms {

class TfrmPesqFornecedor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesqFornecedor(data::TDM& dm, QWidget* parent = nullptr);
    ~TfrmPesqFornecedor() override;

    // Most names fetched at once (tests use a small one).
    void setLimite(int limite) { limite_ = limite; }

    // The window's own list of suppliers (CODIF, NOME, INSMF).
    db::DataSet cdsFornecedor;

    void FormShow();
    void BTNPROCURAClick();
    void gridFornecedoresDblClick();
    void gridFornecedoresTitleClick(int coluna);
    // Code of the chosen supplier (the current row); null when the list is empty.
    db::Value escolhido() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* Editnome_ = nullptr;
    QPushButton* BTNPROCURA_ = nullptr;
    QTableView* gridFornecedores_ = nullptr;
    QPushButton* BtnOk_ = nullptr;
    QPushButton* btncancel_ = nullptr;

    void mostrarAviso();
    db::DataSetModel* modelo_ = nullptr;
    QLabel* aviso_ = nullptr;
    int limite_ = 500;
};

// Statement of the search: the first `limite` suppliers in name order, all or those whose
// name matches the parameter :NOME (see padraoNome).
std::string sqlPesquisaFornecedor(bool porNome, int limite);

// The pattern that finds a typed name anywhere in NOME: upper case, wild cards on both sides,
// the wild-card characters typed by the user taken literally (escape character "\").
QString padraoNome(const QString& digitado);

}  // namespace forms
