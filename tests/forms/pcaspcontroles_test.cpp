/*
 * Checks the helpers that put PCASP filters and complements into lists, combos and grid columns,
 * and that read the user's ticks back. The service runs in memory and the datasets have no
 * connection, so no database is needed. Stale items are placed in the list and the combo first, to
 * show that a load replaces the content.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTableView>

#include "../pcasp/apoio_pcasp.h"
#include "db/datasetmodel.h"
#include "pcasp/filtrospadrao.h"
#include "forms/pcaspcontroles.h"

using namespace pcasp;

TEST(PcaspControles, ListaDeFiltrosMarcados) {
    QListWidget lista;
    lista.addItem("antigo");
    forms::carregaFiltros(&lista, RotulosFiltrosPadraoDespesa());
    ASSERT_EQ(lista.count(), 16);
    EXPECT_EQ(lista.item(3)->text(), "Ensino Vinculado (100%)");
    EXPECT_TRUE(forms::marcados(&lista).isEmpty());
    lista.item(0)->setCheckState(Qt::Checked);
    lista.item(2)->setCheckState(Qt::Checked);
    // Ticked rows come back as zero-based positions in list order, the form in which the service
    // takes them below.
    EXPECT_EQ(forms::marcados(&lista), (QList<int>{0, 2}));

    auto s = testepcasp::servicoEmMemoria("ES", "2022");
    const QString um = s->GetFiltrosPadraoDespesa("D", "", TypeFiltrosPadrao::TpEnsino25EICreche, {});
    const QString tres = s->GetFiltrosPadraoDespesa("D", "", TypeFiltrosPadrao::TpEnsino25EF, {});
    // Rows 0 and 2 stand for the two filters fetched above. mid(1, size - 2) drops the first and
    // last character of each, so (A) and (B) are expected to combine as (A OR B) within a single
    // pair of parentheses.
    EXPECT_EQ(s->GetFiltrosPadraoDespesa("D", "", TypeFiltrosPadrao::TpIndiceComponente, forms::marcados(&lista)),
              "(" + um.mid(1, um.size() - 2) + " OR " + tres.mid(1, tres.size() - 2) + ")");
}

TEST(PcaspControles, ComboDeComplementos) {
    QComboBox combo;
    combo.addItem("antigo", "9");
    const auto c = testepcasp::servicoEmMemoria("ES", "2022")->GetComplementoFonteSTN("1.500", "D", "10.301", "", 0);
    ASSERT_TRUE(c.has_value());
    forms::carregaComplementos(&combo, *c);
    ASSERT_EQ(combo.count(), 2);
    // The label shows the code with four digits, 0000, while the item's data keeps it as 0.
    EXPECT_EQ(combo.itemText(0), "0000-Não se Aplica");
    EXPECT_EQ(combo.itemData(0).toString(), "0");
    EXPECT_EQ(combo.itemData(1).toString(), "1002");
}

TEST(PcaspControles, ListaDeEscolhaDaGrade) {
    db::DataSet ds(nullptr, "lancamentos");
    std::vector<db::FieldDef> campos(3);
    campos[0].name = "CONTA";
    campos[1].name = "desc_compfr_stn";
    campos[2].name = "COMPFR_STN";
    ds.createDataSet(campos);
    db::DataSetModel modelo(&ds);
    QTableView grade;
    grade.setModel(&modelo);
    const QStringList rotulos = {"0000-Não se Aplica", "3110-Transf.União Emenda Parlam. individual"};

    // Expense and revenue lists take the first of either field; bank accounts only COMPFR_STN.
    EXPECT_TRUE(forms::carregaListaEscolha(&grade, forms::camposComplemento(), rotulos));
    EXPECT_EQ(forms::listaEscolha(&grade, 1), rotulos);
    // COMPFR_STN is there too, but only the first matching column receives the list.
    EXPECT_TRUE(forms::listaEscolha(&grade, 2).isEmpty());
    EXPECT_TRUE(forms::carregaListaEscolha(&grade, forms::camposComplementoCC(), {"x"}));
    EXPECT_EQ(forms::listaEscolha(&grade, 2), QStringList{"x"});

    // Asks the column's delegate for its editor directly, to see that a user would get a combo
    // with both labels.
    auto* editor = grade.itemDelegateForColumn(1)->createEditor(&grade, {}, modelo.index(0, 1));
    auto* combo = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    delete editor;

    db::DataSet outro(nullptr, "sem");
    std::vector<db::FieldDef> so(1);
    so[0].name = "CONTA";
    outro.createDataSet(so);
    db::DataSetModel modelo2(&outro);
    QTableView grade2;
    grade2.setModel(&modelo2);
    // With neither field in the dataset there is no column to fill, and the helper reports it by
    // returning false.
    EXPECT_FALSE(forms::carregaListaEscolha(&grade2, forms::camposComplemento(), rotulos));
}
