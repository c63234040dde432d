#pragma once
// What the registration windows share: their message boxes, list colours, key
// handling, the save inside the window's transaction, and the base window with
// browse and edit modes (insert, alter, delete, confirm, cancel, exit).
#include <QDialog>
#include <QStyledItemDelegate>
#include <memory>

#include "data/basedados.h"
#include "db/datasetmodel.h"
#include "forms/ligacao.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace forms {

// Message boxes of the windows (no owner window).
void aviso(const QString& texto);                 // warning, caption "OK"
void erro(const QString& texto);                  // error, caption "OK"
void informa(const QString& texto);               // information, caption "Informação"
void atencao(const QString& texto);               // warning, caption "Atenção"
bool confirma(const QString& texto);              // Yes / No question

// Writes the dataset's changes inside the data module's transaction: committed when the
// database took every change, otherwise rolled back with the engine's reasons shown and the
// changes kept for another try. True when saved.
bool gravaNaTransacao(data::TDM& dm, db::DataSet& ds);

// Colours of the lists: odd and even records, and the highlighted row; black text.
class CoresLista : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QColor corFundo(int linha, bool destacada);
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    // A text cell's editor takes no more characters than its column holds.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
};

// A line edit of a data panel, named for the bindings: size limit or input mask, and its
// row in the form layout when one is given.
QLineEdit* edita(QWidget* pai, QFormLayout* f, const QString& rotulo, const char* nome, int max = 0,
                 const QString& mascara = {});

// Enter and the down arrow move to the next control, the up arrow to the previous one.
void ligaNavegacao(QWidget* w);
// Typed keys other than the digits (and backspace) are refused.
void soDigitos(QWidget* w);

// A read-only list over a dataset: whole-row selection, the list colours, and the
// dataset's cursor following the selected row.
QTableView* criaLista(QWidget* parent, db::DataSetModel* modelo, const char* nome, int tag);

class TfrmCadastro : public QDialog {
    Q_OBJECT
public:
    TfrmCadastro(data::TDM& dm, db::DataSet& ds, const QString& titulo, QWidget* parent = nullptr);
    ~TfrmCadastro() override;

    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();

    bool emEdicao() const { return editando_; }
    db::DataSet& dataSet() const { return ds_; }
    Ligacoes& ligacoes() { return *lig_; }

protected:
    QPushButton* BtnIncluir_ = nullptr;
    QPushButton* BtnAlterar_ = nullptr;
    QPushButton* BtnExcluir_ = nullptr;
    QPushButton* BtnOk_ = nullptr;
    QPushButton* BtnCancel_ = nullptr;
    QPushButton* BtnSair_ = nullptr;
    QTableView* gridRegistros_ = nullptr;

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    // Opens the window's dataset (FormShow).
    virtual void abreDados() = 0;
    // Fills the new row's key, database number and company.
    virtual void novoRegistro() = 0;
    // Checks the entries in order; shows the first failure and focuses its control.
    virtual bool valida() = 0;
    virtual QWidget* primeiroControle() const = 0;
    // Extra steps of the subclasses.
    virtual void aposIncluir() {}
    virtual void aposAlterar() {}
    virtual void aposGravar() {}
    virtual bool excluiRegistro();  // deletes the current row; true when saved

    // Adds the list of the window under the data panel.
    void montaLista(std::vector<db::DataSetModel::Column> colunas);
    // Browse mode or edit mode of the window.
    void modoConsulta();
    void modoEdicao();

    // Stops at a failed check: message and focus.
    bool falha(const QString& texto, QWidget* controle);

    // The company context of the data module; an error when the database is not open.
    data::TCadCli& cadCli() const;
    // The company row's managing unit; the conversion error when it is null or not a number.
    std::int64_t empresa() const;
    // Opens the dataset on the current managing unit (parameter EMPRESA).
    void abreDadosDaEmpresa();
    // A new row: temporary key -1 in `chave`, the database number and, when asked, the unit.
    void novoRegistroCom(const char* chave, bool daEmpresa);

    data::TDM& dm_;
    db::DataSet& ds_;
    std::unique_ptr<Ligacoes> lig_;
    QWidget* painelDados = nullptr;  // the data-entry panel the subclasses fill
    QVBoxLayout* corpo_ = nullptr;
    db::DataSetModel* modelo_ = nullptr;

private:
    bool editando_ = false;
};

}  // namespace forms
