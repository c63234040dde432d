/*
 * Edits court codes in the grid of the units window, confirms with btnOK and compares three
 * places: the recorded messages, the grid's model and the tabempresa row. A typed code passes from
 * the cell editor to the model, and reaches the table only on btnOK. When the write fails, the
 * tests expect the window to stay open, no transaction to remain active and the grid to keep the
 * typed code, so that btnOK can be pressed again.
 */
#include "forms/uentidade.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ambiente_cadastro.h"
#include "filho.h"

using forms::TfrmEntidade;

namespace {

// Units with budget allocations whose court code is empty (the export's check).
const char kSemCodigo[] =
    "select count(*) from (select tabempresa.cod_tce, tabempresa.empresa, tabempresa.nome, tabempresa.tipo from "
    "tabempresa where exists (select z.empresa from desdis z where z.empresa = tabempresa.empresa and z.extra = 'N')) "
    "t where coalesce(trim(t.cod_tce), '') = '' and t.empresa = 3";

// Finds the row by the unit number in column 0, so the tests do not depend on the order of the
// units. Returns -1 when the unit is absent, which gives an invalid index that digita checks for.
int linhaDa(TfrmEntidade& w, int empresa) {
    QAbstractItemModel* m = filho<QTableView>(w, "gridEntidades")->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toInt() == empresa) return r;
    return -1;
}

// Types into a cell through the grid's own editor, as the user does.
void digita(TfrmEntidade& w, int empresa, int coluna, const QString& texto) {
    const QModelIndex idx = filho<QTableView>(w, "gridEntidades")->model()->index(linhaDa(w, empresa), coluna);
    // A failed ASSERT leaves only this helper; the calling test goes on, and its later checks fail
    // as well.
    ASSERT_TRUE(idx.isValid());
    filho<QTableView>(w, "gridEntidades")->setCurrentIndex(idx);
    filho<QTableView>(w, "gridEntidades")->edit(idx);
    QLineEdit* editor = nullptr;
    // The grid may own other line edits, so the visible one is taken as the open editor.
    for (QLineEdit* e : filho<QTableView>(w, "gridEntidades")->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    // Selecting everything makes the keys replace the old code. Without it a retry over a code
    // already in the cell could mix the two.
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid commits the editor through a queued call
}

}  // namespace

TEST(TfrmEntidade, CourtCodeIsSavedAndTheUnitCheckNoLongerFindsIt) {
    AmbienteCadastro amb;
    TfrmEntidade w(*amb.dm);
    w.show();
    ASSERT_EQ(amb.valor(kSemCodigo), "1") << "demo data: unit 3 lacks its court code";
    QAbstractItemModel* m = filho<QTableView>(w, "gridEntidades")->model();
    ASSERT_EQ(m->columnCount(), 3);  // the court code beside the unit; nothing else of the unit is edited
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Entidade");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Código CidadES");
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    // Read before the edit and compared after the save, to show that saving the code leaves the
    // unit's type alone. The -1 stands for null, so a missing type can be compared too.
    const QString tipo = amb.valor("select coalesce(tipo, -1) from tabempresa where empresa = 3");
    EXPECT_EQ(filho<QTableView>(w, "gridEntidades")->model()->rowCount(), 4);  // every unit, none added or removed

    digita(w, 3, 2, "057E0300001");
    filho<QPushButton>(w, "btnOK")->click();

    EXPECT_EQ(amb.msgs.texts(), QStringList{"Salvo com sucesso!"});
    EXPECT_EQ(amb.msgs.last().caption, "Informação");
    EXPECT_EQ(amb.msgs.last().icon, ui::Icon::Information);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(amb.valor(kSemCodigo), "0");
    EXPECT_EQ(amb.valor("select cod_tce from tabempresa where empresa = 3"), "057E0300001");
    EXPECT_EQ(amb.valor("select coalesce(tipo, -1) from tabempresa where empresa = 3"), tipo);
    EXPECT_FALSE(amb.dm->TransacaoAtiva());
}

TEST(TfrmEntidade, ConfirmWithoutChangesClosesSilently) {
    AmbienteCadastro amb;
    TfrmEntidade w(*amb.dm);
    w.show();
    // Nothing was edited, so there is no success message, yet the window still closes as accepted.
    filho<QPushButton>(w, "btnOK")->click();
    EXPECT_TRUE(amb.msgs.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(TfrmEntidade, CourtCodeCellStopsAtTheColumnSize) {
    AmbienteCadastro amb;
    TfrmEntidade w(*amb.dm);
    w.show();
    // Fifteen characters are typed; the first 11, 057E0300001, stay and the last four, 1XYZ, are
    // dropped.
    digita(w, 3, 2, "057E03000011XYZ");  // more than the 11 characters the column holds
    EXPECT_EQ(filho<QTableView>(w, "gridEntidades")->model()->index(linhaDa(w, 3), 2).data().toString(), "057E0300001");
    filho<QPushButton>(w, "btnOK")->click();
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Salvo com sucesso!"});
    EXPECT_EQ(amb.valor("select cod_tce from tabempresa where empresa = 3"), "057E0300001");
}

TEST(TfrmEntidade, RefusedCodeIsRolledBackAndKeptForAnotherTry) {
    AmbienteCadastro amb;
    TfrmEntidade w(*amb.dm);
    w.show();
    // A new dialog's result is 0, the same as Rejected. With -1 set beforehand, a result still at
    // -1 shows that the window was neither accepted nor rejected.
    w.setResult(-1);
    // Set past the editor, one character more than the column holds: the database refuses it.
    QAbstractItemModel* m = filho<QTableView>(w, "gridEntidades")->model();
    ASSERT_TRUE(m->setData(m->index(linhaDa(w, 3), 2), QStringLiteral("057E03000011")));
    filho<QPushButton>(w, "btnOK")->click();

    // The database's refusal is reported first and the window's own failure message comes last.
    ASSERT_GE(amb.msgs.count(), 2u);
    EXPECT_TRUE(amb.msgs.requests().front().text.startsWith("Um valor informado é maior do que o campo do banco de dados "
                                                            "aceita."))
        << amb.msgs.texts().join("|").toStdString();
    EXPECT_EQ(amb.msgs.last().text, "Erro ao gravar!!!");
    EXPECT_EQ(amb.msgs.last().icon, ui::Icon::Error);
    EXPECT_FALSE(amb.msgs.texts().contains("Salvo com sucesso!"));
    EXPECT_EQ(w.result(), -1);  // still open
    EXPECT_FALSE(amb.dm->TransacaoAtiva());
    // The table still has no code, while the grid keeps the refused 12 characters for the user to
    // correct.
    EXPECT_EQ(amb.valor("select coalesce(cod_tce, 'null') from tabempresa where empresa = 3"), "null");
    EXPECT_EQ(filho<QTableView>(w, "gridEntidades")->model()->index(linhaDa(w, 3), 2).data().toString(), "057E03000011");

    amb.msgs.clear();
    digita(w, 3, 2, "057E0300001");
    filho<QPushButton>(w, "btnOK")->click();
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Salvo com sucesso!"});
    EXPECT_EQ(amb.valor("select cod_tce from tabempresa where empresa = 3"), "057E0300001");
}

TEST(TfrmEntidade, SecondUserSavingTheSameUnitGetsTheConflictAndSavesAfterTheReload) {
    AmbienteCadastro amb;
    TfrmEntidade w(*amb.dm);
    w.show();
    w.setResult(-1);

    // Another workstation saves the unit's code after this window has read it.
    {
        // A connection of its own makes this a separate user to the database. The block closes it
        // before the window saves, and the other code ends in 9 rather than 1, so the table shows
        // whose save won.
        db::ConnectionParams p = amb.dm->Conexao.params();
        db::Connection outro(p);
        db::DataSet ds(&outro, "cdsEntidade");
        ds.setCommandText("select * from tabempresa");
        ds.open();
        ASSERT_TRUE(ds.locate("EMPRESA", db::Value(3)));
        ds.edit();
        ds.setValue("COD_TCE", db::Value("057E0300009"));
        ds.post();
        // Zero errors means that the other save went through; otherwise the window would meet no
        // conflict.
        ASSERT_EQ(ds.applyUpdates(-1), 0);
    }

    digita(w, 3, 2, "057E0300001");
    // The answer must be queued before the click, because the box is answered while the click is
    // still running.
    amb.msgs.queueAnswer(ui::Yes);  // reload the unit as the other user left it
    filho<QPushButton>(w, "btnOK")->click();
    const QStringList textos = amb.msgs.texts();
    ASSERT_EQ(textos.size(), 3) << textos.join("|").toStdString();
    EXPECT_EQ(textos[0], "A atualização atual conflita com outro processo na rede\r"
                         "O Registro pode estar sendo atualizado por outro Usuário");
    EXPECT_TRUE(textos[1].startsWith("Registro alterado por outro usuário."));
    EXPECT_EQ(textos[2], "Erro ao gravar!!!");
    EXPECT_EQ(w.result(), -1);
    EXPECT_FALSE(amb.dm->TransacaoAtiva());
    // The reload does not discard what was typed: the table holds the other user's code ending in
    // 9 and the grid still holds the one ending in 1. A second btnOK, with nothing typed again,
    // then saves the grid's code.
    EXPECT_EQ(amb.valor("select cod_tce from tabempresa where empresa = 3"), "057E0300009");
    EXPECT_EQ(filho<QTableView>(w, "gridEntidades")->model()->index(linhaDa(w, 3), 2).data().toString(), "057E0300001");

    amb.msgs.clear();
    filho<QPushButton>(w, "btnOK")->click();
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Salvo com sucesso!"});
    EXPECT_EQ(amb.valor("select cod_tce from tabempresa where empresa = 3"), "057E0300001");
}
