#pragma once
// Loads the plain answers of the rules service into the widgets that show them.
#include <QList>
#include <QStringList>

#include "pcasp/pcasptipos.h"

class QComboBox;
class QListWidget;
class QTableView;

namespace forms {

// A check list of standard filters: its items become the labels, unchecked.
void carregaFiltros(QListWidget* lista, const QStringList& rotulos);
// Positions of the checked items, first to last: the ordinals the index-component mode takes.
QList<int> marcados(const QListWidget* lista);

// A combo box of complement codes: the labels as items, each with its code as the item data.
void carregaComplementos(QComboBox* combo, const pcasp::ComplementosFonteSTN& complementos);

// Grid fields that take the complement lists: expense and revenue entries, bank accounts.
inline QStringList camposComplemento() { return {QStringLiteral("COMPFR_STN"), QStringLiteral("DESC_COMPFR_STN")}; }
inline QStringList camposComplementoCC() { return {QStringLiteral("COMPFR_STN")}; }

// A grid over a dataset model: the first column whose field is one of the names (upper case)
// offers the labels as its pick list. False when the grid has no such column.
bool carregaListaEscolha(QTableView* grade, const QStringList& nomesCampo, const QStringList& rotulos);
// The pick list a grid column offers (empty when none).
QStringList listaEscolha(const QTableView* grade, int coluna);

}  // namespace forms
