/*
 * Shows the rows of tabempresa in a modal grid and lets the user change one column. ModeloEntidade
 * presents dm_.cdsEntidade to the view and posts each edited cell to that dataset, where it waits
 * as a pending change. Confirming sends the pending changes to the database through
 * gravaNaTransacao; cancelling only closes the window. The rows are loaded when the window is
 * shown, not when it is built, so the model must also cope with a closed dataset.
 */
#include "forms/uentidade.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/appexception.h"
#include "db/datasetmodel.h"
#include "forms/cadastro.h"

namespace forms {

namespace {

// The units with their court code, the only column written here (the other columns belong
// to the accounting product). A cell written here is only redrawn (the grid keeps its
// editors); any other change of the dataset shows the rows again. A value the column cannot
// take is reported, not thrown out of the grid's editor.
class ModeloEntidade : public QAbstractTableModel {
public:
    ModeloEntidade(db::DataSet& ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds) {
        // The callback captures this, so its handle is kept and the destructor removes it;
        // otherwise the dataset, which is not owned here, would call a model that is gone.
        obs_ = ds_.addObserver([this](db::DataSet::Change c) {
            // Moving to another record changes no cell, and proprio_ marks the notices that
            // setData causes itself.
            if (proprio_ || c == db::DataSet::Change::Position) return;
            beginResetModel();
            endResetModel();
        });
    }
    ~ModeloEntidade() override { ds_.removeObserver(obs_); }

    // A valid parent has no children, as the table is flat. A closed dataset counts as zero rows
    // and is not asked for its record count.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() || !ds_.active() ? 0 : ds_.recordCount(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* const titulos[] = {"Entidade", "Nome", "Código CidadES"};
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Vertical) return s + 1;
        return s >= 0 && s < 3 ? QString::fromUtf8(titulos[s]) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (i.isValid() && i.column() == 2) f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        // This role asks for the column's text size, not for a cell value, so it is answered
        // before the other roles are turned away.
        if (i.isValid() && role == db::kTamanhoCampoRole) return db::tamanhoTexto(ds_, campos[i.column()]);
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        // An unknown column or a row past the end gives an empty value instead of a read outside
        // the data.
        const int f = ds_.fieldIndex(campos[i.column()]);
        if (f < 0 || i.row() >= ds_.recordCount()) return {};
        return ds_.valueAt(i.row(), f).toQString();
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        // The flags are checked again because setData can be called without going through the
        // grid's editor.
        if (role != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
        // An editor left without a change changes nothing.
        if (data(i, Qt::EditRole).toString() == v.toString()) return true;
        bool ok = false;
        // Raised for the whole write, since moving, editing, setting and posting may each notify.
        // It is lowered after executaProtegido returns, whether or not the write succeeded.
        proprio_ = true;
        data::executaProtegido([&] {
            try {
                // Model rows start at 0 and record numbers at 1, so row 0 is record 1.
                ds_.setRecNo(i.row() + 1);
                ds_.edit();
                const QString t = v.toString();
                // Text made only of spaces is stored as null. Other text is stored as typed, outer
                // spaces included: trimming serves only the test.
                ds_.setValue(campos[i.column()], t.trimmed().isEmpty() ? db::Value() : db::Value(t));
                ds_.post();
                ok = true;
            } catch (...) {
                // A failed edit or post would leave the dataset in edit state and disturb the next
                // cell, so the record is put back before the error goes on to executaProtegido.
                if (ds_.state() != db::DataSetState::Browse) ds_.cancel();
                throw;
            }
        });
        proprio_ = false;
        if (ok) emit dataChanged(index(i.row(), 0), index(i.row(), 2));
        return ok;
    }

private:
    // Indexed by column number; the order must match titulos and the editable column 2 in flags.
    static constexpr const char* campos[] = {"EMPRESA", "NOME", "COD_TCE"};
    db::DataSet& ds_;
    int obs_ = -1;
    bool proprio_ = false;
};

}  // namespace

TfrmEntidade::TfrmEntidade(data::TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmEntidade"));
    setWindowTitle(QStringLiteral("CidadES"));
    setModal(true);
    resize(700, 450);

    auto* corpo = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Entidades"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    corpo->addWidget(titulo);

    modelo_ = new ModeloEntidade(dm_.cdsEntidade, this);
    gridEntidades_ = new QTableView(this);
    gridEntidades_->setObjectName(QStringLiteral("gridEntidades"));
    gridEntidades_->setModel(modelo_);
    // A view does not take ownership of its delegate, so the grid is made its parent.
    gridEntidades_->setItemDelegate(new CoresLista(gridEntidades_));
    gridEntidades_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridEntidades_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    gridEntidades_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gridEntidades_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    gridEntidades_->installEventFilter(this);
    corpo->addWidget(gridEntidades_, 1);

    auto* base = new QHBoxLayout;
    base->addStretch();
    btnOK_ = new QPushButton(QStringLiteral("C&onfirmar"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btncancelar_ = new QPushButton(QStringLiteral("Cancela&r"), this);
    btncancelar_->setObjectName(QStringLiteral("btncancelar"));
    for (QPushButton* b : {btnOK_, btncancelar_}) {
        // Push buttons in a QDialog are auto-default, and Enter typed in the grid could otherwise
        // press one of them.
        b->setAutoDefault(false);
        base->addWidget(b);
    }
    corpo->addLayout(base);

    connect(btnOK_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnOKClick(); }); });
    connect(btncancelar_, &QPushButton::clicked, this, [this] { btncancelarClick(); });
}

void TfrmEntidade::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    data::executaProtegido([this] { Carrega_Entidades(); });
}

bool TfrmEntidade::eventFilter(QObject* o, QEvent* e) {
    // The event is only observed and still passed on, so the grid takes the focus as usual.
    if (o == gridEntidades_ && e->type() == QEvent::FocusIn) gridEntidadesEnter();
    return QDialog::eventFilter(o, e);
}

// The focus is set last: it can reach gridEntidadesEnter through the event filter, and that method
// needs the rows to be there to place the current cell.
void TfrmEntidade::Carrega_Entidades() {
    dm_.cdsEntidade.close();
    dm_.cdsEntidade.setCommandText("select * from tabempresa");
    dm_.cdsEntidade.open();
    gridEntidades_->setFocus();
}

void TfrmEntidade::gridEntidadesEnter() {
    // The court code is what the user comes to change.
    const int linha = gridEntidades_->currentIndex().isValid() ? gridEntidades_->currentIndex().row() : 0;
    // The current row is kept and only the column moves: cell (4, 0) becomes (4, 2). Without a
    // current cell the first row is taken, and an empty list is left alone.
    if (modelo_->rowCount() > 0) gridEntidades_->setCurrentIndex(modelo_->index(linha, 2));
}

void TfrmEntidade::btnOKClick() {
    db::DataSet& ds = dm_.cdsEntidade;
    // A record still being edited is posted first, so that it is included in changeCount below.
    if (ds.active() && ds.state() != db::DataSetState::Browse) ds.post();
    if (ds.active() && ds.changeCount() > 0) {
        if (!gravaNaTransacao(dm_, ds)) {
            // The window stays open with the codes as typed.
            erro(QStringLiteral("Erro ao gravar!!!"));
            return;
        }
        informa(QStringLiteral("Salvo com sucesso!"));
    }
    // Reached after a successful save and also when nothing was changed; in the latter case no
    // message is shown and nothing is written.
    accept();
}

void TfrmEntidade::btncancelarClick() { reject(); }

}  // namespace forms
