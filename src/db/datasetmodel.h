#pragma once
// Qt table model over a dataset, for the grids. A row appended or removed reaches the views as
// that one row, so a long list filling up is not redrawn from scratch for each row.
#include <QAbstractTableModel>
#include <QStringList>

#include "db/dataset.h"

namespace db {

// Characters a text field holds (its column's size); 0 for other fields and unknown names.
int tamanhoTexto(const DataSet& ds, int campo);
int tamanhoTexto(const DataSet& ds, std::string_view campo);

// Model role answering the number of characters a cell's column holds (0 = no limit), so that
// the grids' editors take no more than the database does.
inline constexpr int kTamanhoCampoRole = Qt::UserRole + 77;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;    // dataset field name
        QString title;    // header text
        bool editable = false;
    };

    explicit DataSetModel(DataSet* ds, QObject* parent = nullptr);
    ~DataSetModel() override;

    // Columns shown; empty list shows every field with its name as title.
    void setColumns(std::vector<Column> cols);
    DataSet* dataSet() const { return ds_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits the row in the dataset (edit, set, post); the change stays in the change log.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int fieldOf(int column) const;

private:
    void changed(DataSet::Change c);
    DataSet* ds_;
    std::vector<Column> cols_;
    int observer_ = -1;
    int rows_ = 0;  // rows as last told to the views
};

}  // namespace db
