/*
 * Fills check lists, combo boxes and grid columns from plain label lists, and reads back the
 * ticked positions or a column's pick list. A grid's pick list lives only in the delegate set on
 * its column, so it is read back from there. A null widget is accepted: nothing is loaded, and the
 * result, where there is one, is empty or false.
 */
#include "forms/pcaspcontroles.h"

#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTableView>

#include "db/datasetmodel.h"

namespace forms {

namespace {

// Edits a grid cell with a combo box of fixed choices.
class DelegateListaEscolha : public QStyledItemDelegate {
public:
    DelegateListaEscolha(QStringList itens, QObject* parent) : QStyledItemDelegate(parent), itens_(std::move(itens)) {}
    const QStringList& itens() const { return itens_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->addItems(itens_);
        // Editable, so a cell value outside the choices still shows and survives the edit; a fixed
        // combo box would ignore it in setCurrentText and write back its own current item.
        combo->setEditable(true);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList itens_;
};

}  // namespace

void carregaFiltros(QListWidget* lista, const QStringList& rotulos) {
    if (!lista) return;
    lista->clear();
    for (const QString& r : rotulos) {
        auto* item = new QListWidgetItem(r, lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QList<int> marcados(const QListWidget* lista) {
    QList<int> r;
    if (!lista) return r;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) r << i;
    return r;
}

void carregaComplementos(QComboBox* combo, const pcasp::ComplementosFonteSTN& complementos) {
    if (!combo) return;
    combo->clear();
    // value(i) gives a default code when there are fewer codes than labels, where at(i) must stay
    // in range.
    for (int i = 0; i < complementos.rotulos.size(); ++i) combo->addItem(complementos.rotulos.at(i), complementos.codigos.value(i));
}

bool carregaListaEscolha(QTableView* grade, const QStringList& nomesCampo, const QStringList& rotulos) {
    if (!grade) return false;
    const auto* modelo = qobject_cast<const db::DataSetModel*>(grade->model());
    if (!modelo || !modelo->dataSet()) return false;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        const int campo = modelo->fieldOf(c);
        if (campo < 0) continue;
        const QString nome = QString::fromStdString(modelo->dataSet()->fields().at(campo).name).toUpper();
        // Only the field's name is raised to upper case, so a lower-case entry in nomesCampo never
        // matches.
        if (!nomesCampo.contains(nome)) continue;
        // A view does not own its delegates, so the column's earlier one is deleted here; with
        // none set this deletes null, which does nothing.
        delete grade->itemDelegateForColumn(c);
        grade->setItemDelegateForColumn(c, new DelegateListaEscolha(rotulos, grade));
        return true;
    }
    return false;
}

QStringList listaEscolha(const QTableView* grade, int coluna) {
    if (!grade) return {};
    // A dynamic_cast, because the delegate class has no Q_OBJECT; another delegate, or none, gives
    // an empty list.
    const auto* d = dynamic_cast<const DelegateListaEscolha*>(grade->itemDelegateForColumn(coluna));
    return d ? d->itens() : QStringList();
}

}  // namespace forms
