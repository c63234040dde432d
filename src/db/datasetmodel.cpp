/*
 * Presents a DataSet as a Qt table, with a row per record and a column per configured Column, or
 * per field when none are configured. The constructor registers an observer, and later dataset
 * changes arrive in changed(), which picks the narrowest Qt notification that the row counts
 * allow. rows_ is the count last told to the views, so after construction it moves only between a
 * begin and an end call. Reads and edits map a view column to a dataset field through fieldOf().
 */
#include "db/datasetmodel.h"

namespace db {

int tamanhoTexto(const DataSet& ds, int campo) {
    // Out-of-range indexes give 0, which covers the -1 that fieldOf() returns for a column outside
    // the configured list.
    if (campo < 0 || campo >= ds.fieldCount()) return 0;
    const FieldDef& f = ds.fields()[campo];
    return f.type == FieldType::Text || f.type == FieldType::FixedText ? f.size : 0;
}

int tamanhoTexto(const DataSet& ds, std::string_view campo) { return tamanhoTexto(ds, ds.fieldIndex(campo)); }

DataSetModel::DataSetModel(DataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds) {
    rows_ = ds_->recordCount();
    // The callback captures this, so the destructor has to unregister it through the handle kept
    // in observer_.
    observer_ = ds_->addObserver([this](DataSet::Change c) { changed(c); });
}

DataSetModel::~DataSetModel() {
    if (ds_) ds_->removeObserver(observer_);
}

void DataSetModel::setColumns(std::vector<Column> cols) {
    beginResetModel();
    cols_ = std::move(cols);
    endResetModel();
}

void DataSetModel::changed(DataSet::Change c) {
    const int now = ds_->recordCount();
    const int at = ds_->changedRow();
    switch (c) {
    case DataSet::Change::Position: return;
    case DataSet::Change::Inserted:
        // The dataset has already changed here: now is the new count, rows_ the old one. With
        // rows_ 5 and now 6, at may be 0 to 5, 5 being an append; now 7 would fall through to the
        // full reset.
        if (now == rows_ + 1 && at >= 0 && at <= rows_) {
            beginInsertRows({}, at, at);
            rows_ = now;
            endInsertRows();
            return;
        }
        break;
    case DataSet::Change::Removed:
        // Here at refers to the old numbering, so the last row that can go is rows_ - 1.
        if (now == rows_ - 1 && at >= 0 && at < rows_) {
            beginRemoveRows({}, at, at);
            rows_ = now;
            endRemoveRows();
            return;
        }
        break;
    case DataSet::Change::Row:
        if (now == rows_) {
            // The changed row is not singled out: the whole grid is repainted. An empty grid has
            // no corner cells to name, so nothing is emitted.
            if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
            return;
        }
        break;
    case DataSet::Change::Reset: break;
    }
    // Anything else (or counts that do not agree): the whole grid again.
    beginResetModel();
    rows_ = now;
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return cols_.empty() ? ds_->fieldCount() : static_cast<int>(cols_.size());
}

int DataSetModel::fieldOf(int column) const {
    if (cols_.empty()) return column;
    if (column < 0 || column >= static_cast<int>(cols_.size())) return -1;
    return ds_->fieldIndex(cols_[column].field.toStdString());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && role == kTamanhoCampoRole) return tamanhoTexto(*ds_, fieldOf(index.column()));
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    int f = fieldOf(index.column());
    if (f < 0 || index.row() >= ds_->recordCount()) return {};
    // The row being edited shows the edit buffer.
    if (ds_->state() == DataSetState::Edit && ds_->recNo() == index.row() + 1) return ds_->value(f).toQString();
    return ds_->valueAt(index.row(), f).toQString();
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    if (cols_.empty()) {
        if (section < ds_->fieldCount()) return QString::fromStdString(ds_->fields()[section].name);
        return {};
    }
    return section < static_cast<int>(cols_.size()) ? cols_[section].title : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    // Without configured columns no cell gets the editable flag, and setData() then refuses every
    // edit.
    if (!cols_.empty() && index.isValid() && cols_[index.column()].editable) fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    int f = fieldOf(index.column());
    if (f < 0) return false;
    // Record numbers start at 1 and model rows at 0. The calls below take no row, so the record
    // must be made current first.
    ds_->setRecNo(index.row() + 1);
    ds_->edit();
    const QString text = value.toString();
    ds_->setValue(f, text.isEmpty() ? Value() : Value(text));
    ds_->post();
    return true;
}

}  // namespace db
