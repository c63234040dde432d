#pragma once
// Court code of each managing unit (TABEMPRESA). The units belong to the
// accounting product: the list edits the existing rows and never adds or removes one.
#include <QDialog>

#include "data/basedados.h"

class QAbstractTableModel;
class QPushButton;
class QTableView;

namespace forms {

class TfrmEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntidade(data::TDM& dm, QWidget* parent = nullptr);

    void Carrega_Entidades();
    void btnOKClick();
    void btncancelarClick();
    void gridEntidadesEnter();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QTableView* gridEntidades_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btncancelar_ = nullptr;

    data::TDM& dm_;
    QAbstractTableModel* modelo_ = nullptr;
};

}  // namespace forms
