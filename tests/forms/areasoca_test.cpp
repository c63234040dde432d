// The OCA area combo boxes as the user drives them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include "../checks/validadores_apoio.h"
#include "forms/areasoca.h"

// The area combo comes first and the sub-area combo follows it through a signal, as a form would
// wire them.
TEST(AreasOcaCombo, CarregaEscolheEMantemAEscolha) {
    Empresas e;
    auto& v = e.da("ES", "2022");
    QComboBox area;
    QComboBox subArea;
    area.addItem(QStringLiteral("antiga"), QStringLiteral("9.9"));
    // Sub-areas are reloaded only from this signal, so the counts below depend on the index
    // changes that loads and keys cause in the area combo.
    QObject::connect(&area, &QComboBox::currentIndexChanged,
                     [&] { forms::carregaSubAreasOca(&subArea, v, area.currentData().toString()); });

    forms::carregaAreasOca(&area, v, QStringLiteral("08"), QStringLiteral("243"));
    ASSERT_EQ(area.count(), 3);
    EXPECT_EQ(area.itemText(2), QStringLiteral("3.4 - Assistência Social"));
    EXPECT_EQ(area.itemData(2).toString(), QStringLiteral("3.4"));
    EXPECT_EQ(area.currentIndex(), -1);  // nothing chosen for the user
    EXPECT_EQ(subArea.count(), 0);

    // End jumps to the last item, index 2, and that index change loads the sub-areas of 3.4.
    QTest::keyClick(&area, Qt::Key_End);
    ASSERT_EQ(area.currentData().toString(), QStringLiteral("3.4"));
    ASSERT_EQ(subArea.count(), 3);
    EXPECT_EQ(subArea.itemText(1), QStringLiteral("3.4.2 - Assistência Comunitária"));
    EXPECT_EQ(subArea.itemData(1).toString(), QStringLiteral("3.4.2"));

    // Another sub-function that still has the area keeps it; one without it clears the choice.
    forms::carregaAreasOca(&area, v, QStringLiteral("08"), QStringLiteral("244"));
    EXPECT_EQ(area.count(), 1);
    EXPECT_EQ(area.currentData().toString(), QStringLiteral("3.4"));
    EXPECT_EQ(subArea.count(), 3);
    forms::carregaAreasOca(&area, v, QStringLiteral("08"), QStringLiteral("845"));
    // A single remaining area is still not chosen for the user. The index falls from 0 to -1,
    // which empties the sub-areas.
    EXPECT_EQ(area.count(), 1);
    EXPECT_EQ(area.currentIndex(), -1);
    EXPECT_EQ(subArea.count(), 0);
}
