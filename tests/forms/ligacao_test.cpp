#include "forms/ligacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include "db/dataset.h"
#include "db/script.h"
#include "dbfixture.h"

// Codes and flags of CHAR columns wider than them ("02 ", "S ") choose their item and tick
// their box, as the engine compares them; a leading blank still makes another code.
TEST(Ligacoes, CodigosDeColunasCharMaisLargas) {
    testdb::TempDatabase banco{testdb::Kind::Company};
    db::Connection c{banco.params()};
    c.connect();
    db::runScript(c, "ALTER TABLE CADCLI ALTER COLUMN TIPIMP TYPE CHAR(4);\n"
                     "ALTER TABLE CADCLI ALTER COLUMN PCASP TYPE CHAR(2);\n");
    const struct {
        const char* tipimp;
        const char* pcasp;
        int indice;
        bool marcado;
    } casos[] = {{"02", "S", 1, true}, {"01", "N", 0, false}, {" 02", "S", -1, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipimp);
        c.execute("DELETE FROM CADCLI");
        c.execute("INSERT INTO CADCLI (CGC, MEXER, TIPIMP, PCASP) VALUES ('1', '2022', ?, ?)", {k.tipimp, k.pcasp});
        db::DataSet ds(&c, "CADCLI");
        ds.setCommandText("SELECT TIPIMP, PCASP FROM CADCLI");
        ds.open();
        ASSERT_EQ(ds.value("PCASP").toQString().size(), 2);  // the flag does come padded
        QComboBox combo;
        combo.addItems({"Um", "Dois"});
        QCheckBox marca;
        forms::Ligacoes lig(ds);
        lig.liga(&combo, "TIPIMP", {QStringLiteral("01"), QStringLiteral("02")});
        lig.liga(&marca, "PCASP", QStringLiteral("S"), QStringLiteral("N"));
        lig.carrega();
        EXPECT_EQ(combo.currentIndex(), k.indice);
        EXPECT_EQ(marca.isChecked(), k.marcado);
    }
}
