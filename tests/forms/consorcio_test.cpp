/*
 * Drives the consortium and supplier search windows through their child widgets, with clicks and
 * key strokes, then compares the recorded messages, the widgets and the rows read back by direct
 * SQL. Each test builds its own environment before the window, so the window is destroyed first,
 * while the data module it refers to still exists. Messages pile up in amb.msgs, so a test clears
 * it before an action whose messages it compares as a whole list. The last test builds the windows
 * through their factory functions instead and checks who owns them.
 */
#include "forms/uconsorcio.h"
#include "forms/upesqfornecedor.h"

#include <QLabel>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ambiente_cadastro.h"
#include "components/ui/evcheck.h"
#include "filho.h"

using forms::TfrmConsorcio;
using forms::TfrmPesqFornecedor;

namespace {

// Clears the box and puts the cursor at 0 before typing, so a second call on the same window
// replaces the number instead of adding to it. An empty string types nothing and leaves the box
// cleared, which is how the empty CNPJ case is made.
void digitaCnpj(TfrmConsorcio& w, const QString& cnpj) {
    filho<TEvCheckCNPJ>(w, "vcnpj")->clear();
    filho<TEvCheckCNPJ>(w, "vcnpj")->setCursorPosition(0);
    QTest::keyClicks(filho<TEvCheckCNPJ>(w, "vcnpj"), cnpj);
}

// Fills the member entry boxes and presses btnAddO. tipo is an index of the combo, with -1 for
// nothing chosen; data is typed as day, month and year digits, and an empty one leaves the date
// blank. click() does nothing on a disabled button, so the window must already be altering a saved
// consortium.
void adiciona(TfrmConsorcio& w, const QString& codigo, int tipo, const QString& data = {}) {
    filho<QLineEdit>(w, "edCodigoMembro")->setText(codigo);
    filho<QComboBox>(w, "cbTipoMovimento")->setCurrentIndex(tipo);
    filho<QLineEdit>(w, "edDataMovimento")->clear();
    filho<QLineEdit>(w, "edDataMovimento")->setCursorPosition(0);
    if (!data.isEmpty()) QTest::keyClicks(filho<QLineEdit>(w, "edDataMovimento"), data);
    filho<QPushButton>(w, "btnAddO")->click();
}

}  // namespace

TEST(TfrmConsorcio, ChecksTheCnpj) {
    AmbienteCadastro amb;
    TfrmConsorcio w(*amb.dm);
    w.show();
    filho<QPushButton>(w, "BtnIncluir")->click();
    // A new consortium takes no members until it is saved.
    EXPECT_FALSE(filho<QPushButton>(w, "btnAddO")->isEnabled());
    EXPECT_FALSE(filho<QLineEdit>(w, "edCodigoMembro")->isEnabled());
    // For 112223330001 the weighted sums are 102 and 120, which leave 3 and 10 modulo 11 and give
    // the check digits 8 and 1. The second case ends in 82, so only its last digit is wrong.
    // Fourteen zeros satisfy the arithmetic and have to be refused by a rule of their own.
    const std::pair<const char*, const char*> casos[] = {
        {"", "CNPJ não pode ser vazio!!!"},
        {"11222333000182", "CNPJ Inválido!!!"},
        {"00000000000000", "CNPJ Inválido!!!"},
    };
    for (const auto& [cnpj, mensagem] : casos) {
        amb.msgs.clear();
        digitaCnpj(w, cnpj);
        filho<QPushButton>(w, "BtnOk")->click();
        EXPECT_EQ(amb.msgs.texts(), QStringList{QString::fromUtf8(mensagem)}) << cnpj;
        EXPECT_EQ(amb.msgs.last().caption, "OK");
        // The focus goes back to the refused box and the window stays in its insertion, which lets
        // the next case be typed without pressing BtnIncluir again.
        EXPECT_EQ(w.focusWidget(), filho<TEvCheckCNPJ>(w, "vcnpj"));
    }
    // The demo data already holds one consortium, so a count of 1 means that no refused attempt
    // was stored.
    EXPECT_EQ(amb.valor("select count(*) from orvik_consorcio"), "1");

    // The members page shows its code and date boxes whole.
    filho<QTabWidget>(w, "abas")->setCurrentIndex(1);
    // The page has just become current; its pending layout events must run before the widths are
    // measured.
    QCoreApplication::processEvents();
    EXPECT_GE(filho<QLineEdit>(w, "edCodigoMembro")->width(), filho<QLineEdit>(w, "edCodigoMembro")->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    EXPECT_GE(filho<QLineEdit>(w, "edDataMovimento")->width(), filho<QLineEdit>(w, "edDataMovimento")->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")));
}

TEST(TfrmConsorcio, NewConsortiumGetsItsKeyAndTwoMembersThenGoesWithThem) {
    AmbienteCadastro amb;
    TfrmConsorcio w(*amb.dm);
    w.show();
    filho<QPushButton>(w, "BtnIncluir")->click();
    digitaCnpj(w, "11222333000181");
    QTest::keyClicks(filho<QLineEdit>(w, "edNome"), "Consorcio Intermunicipal de Saude");
    QTest::keyClicks(filho<QPlainTextEdit>(w, "edAtuacao"), "Saude");
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    // The key is read from the dataset after the save, and the query below uses it to prove that
    // the stored row carries the same one.
    const std::int64_t chave = amb.dm->cdsConsorcio.value("PK_ORVIK_CONSORCIO").toInt();
    ASSERT_GT(chave, 0);
    const db::Params pk{db::Value(chave)};
    EXPECT_EQ(amb.valor("select cnpj || '|' || nome || '|' || atuacao from orvik_consorcio where pk_orvik_consorcio = ?", pk),
              "11222333000181|Consorcio Intermunicipal de Saude|Saude");

    // Altered right after its save: the members come in under the real key.
    filho<QPushButton>(w, "BtnAlterar")->click();
    EXPECT_TRUE(filho<QPushButton>(w, "btnAddO")->isEnabled());
    // Each refusal breaks one rule at a time: first no code with a valid type, then a valid code
    // with no type.
    adiciona(w, "", 0);
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Informe o código do ente!"});
    EXPECT_EQ(amb.msgs.last().caption, "Atenção");
    amb.msgs.clear();
    adiciona(w, "1", -1);
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Informe o tipo de lançamento do ente!"});
    amb.msgs.clear();
    adiciona(w, "1", 0, "15032018");
    adiciona(w, "2", 1);
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    EXPECT_TRUE(filho<QLineEdit>(w, "edCodigoMembro")->text().isEmpty());
    EXPECT_EQ(filho<QComboBox>(w, "cbTipoMovimento")->currentIndex(), -1);
    // Type index 0 is stored as C and index 1 as E. The coalesce is needed because joining a null
    // date would make the whole text null, and list() would then skip member 2.
    EXPECT_EQ(amb.valor("select list(codif || ':' || tipo || ':' || coalesce(data, '-'), ' ') from (select * from "
                        "orvik_ente_consorcio where consorcio = ? order by codif)",
                        pk),
              "1:C:2018-03-15 2:E:-");
    // No member may be left under a negative parent key, which would tie it to no saved
    // consortium.
    EXPECT_EQ(amb.valor("select count(*) from orvik_ente_consorcio where consorcio < 0"), "0");
    // The list shows the members with the supplier's name and CNPJ.
    ASSERT_EQ(filho<QTableView>(w, "gridMembros")->model()->rowCount(), 2);
    EXPECT_EQ(filho<QTableView>(w, "gridMembros")->model()->index(0, 1).data().toString(), "Comercial Alimentícia São Sebastião Ltda - ME");
    EXPECT_EQ(filho<QTableView>(w, "gridMembros")->model()->index(0, 2).data().toString(), "18.473.652/0001-09");

    // The type differs from the one stored for member 2, so the code alone decides what counts as
    // a duplicate.
    adiciona(w, "2", 2);
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Ente já cadastrado neste consórcio!"});
    amb.msgs.clear();

    // Removing one member removes it from the database.
    filho<QTableView>(w, "gridMembros")->selectRow(1);
    // Row 1 is member 2, so only code 1 may remain afterwards.
    filho<QPushButton>(w, "btnRemO")->click();
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    EXPECT_EQ(amb.valor("select list(codif) from orvik_ente_consorcio where consorcio = ?", pk), "1");

    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_FALSE(w.emEdicao());
    // Deleting the consortium takes its members with it.
    filho<QPushButton>(w, "BtnExcluir")->click();
    EXPECT_EQ(amb.msgs.last().text, "Deseja realmente excluir o registro?");
    EXPECT_EQ(amb.valor("select count(*) from orvik_consorcio where pk_orvik_consorcio = ?", pk), "0");
    EXPECT_EQ(amb.valor("select count(*) from orvik_ente_consorcio where consorcio = ?", pk), "0");
    EXPECT_EQ(amb.valor("select count(*) from orvik_ente_consorcio"), "2");  // the demo consortium's
}

TEST(TfrmConsorcio, UnknownMemberCodeOpensTheSupplierSearch) {
    AmbienteCadastro amb;
    TfrmConsorcio w(*amb.dm);
    w.show();
    int pesquisas = 0;
    // Stands in for the search window, which would wait for a user; it counts the calls and
    // returns supplier 7 as the choice.
    w.pesquisaFornecedor = [&](QWidget*) {
        ++pesquisas;
        return db::Value(7);
    };
    filho<QPushButton>(w, "BtnAlterar")->click();
    filho<QLineEdit>(w, "edCodigoMembro")->setText("5");
    // setText moves no focus, so the exit handler is called directly. Code 5 exists and opens no
    // search; 9999 does not, and the chosen 7 replaces it in the box.
    w.edCodigoMembroExit();
    EXPECT_EQ(pesquisas, 0);
    filho<QLineEdit>(w, "edCodigoMembro")->setText("9999");
    w.edCodigoMembroExit();
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(filho<QLineEdit>(w, "edCodigoMembro")->text(), "7");
    // F2 opens the search on request, without leaving the box.
    QTest::keyClick(filho<QLineEdit>(w, "edCodigoMembro"), Qt::Key_F2);
    EXPECT_EQ(pesquisas, 2);
}

TEST(TfrmPesqFornecedor, FindsByAnyPartOfTheNameThroughAParameter) {
    AmbienteCadastro amb;
    TfrmPesqFornecedor w(*amb.dm);
    w.show();
    // The unfiltered count is the expected result of the empty search, the last case below.
    const int todos = filho<QTableView>(w, "gridFornecedores")->model()->rowCount();
    EXPECT_GE(todos, 25);
    // Names are read, not cut at ten characters.
    EXPECT_GE(filho<QTableView>(w, "gridFornecedores")->columnWidth(1), filho<QTableView>(w, "gridFornecedores")->fontMetrics().averageCharWidth() * 30);
    struct Caso {
        const char* digitado;
        int achados;
    };
    const Caso casos[] = {
        {"construtora", 2},     // typed in lower case, searched in upper case
        {"LTDA - ", 2},
        {"%", 0},               // taken literally
        {"' OR 1=1 --", 0},     // only a value, never SQL
        {";castelo", 0},        // the semicolon is a character like any other
        {"", todos},
    };
    for (const Caso& c : casos) {
        filho<QLineEdit>(w, "Editnome")->clear();
        QTest::keyClicks(filho<QLineEdit>(w, "Editnome"), c.digitado);
        // The box itself turns the typed text into upper case, before any search runs.
        EXPECT_EQ(filho<QLineEdit>(w, "Editnome")->text(), QString(c.digitado).toUpper());
        filho<QPushButton>(w, "BTNPROCURA")->click();
        EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
        EXPECT_EQ(filho<QTableView>(w, "gridFornecedores")->model()->rowCount(), c.achados) << c.digitado;
    }
    filho<QLineEdit>(w, "Editnome")->clear();
    QTest::keyClicks(filho<QLineEdit>(w, "Editnome"), "construtora serrana");
    filho<QPushButton>(w, "BTNPROCURA")->click();
    ASSERT_EQ(filho<QTableView>(w, "gridFornecedores")->model()->rowCount(), 1);
    // With one row left, Return on the grid accepts the window without a row being selected first.
    QTest::keyClick(filho<QTableView>(w, "gridFornecedores"), Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.escolhido().toInt(), 8);
}

// A large register is never read whole: the list holds the first names in order and says so.
TEST(TfrmPesqFornecedor, FetchesOnlyWhatTheListShows) {
    AmbienteCadastro amb;
    TfrmPesqFornecedor w(*amb.dm);
    // The test above finds at least 25 suppliers, so a limit of 10 is sure to cut the list and
    // bring up the notice.
    w.setLimite(10);
    w.show();
    auto* aviso = w.findChild<QLabel*>("avisoLimite");
    ASSERT_TRUE(aviso);
    EXPECT_EQ(filho<QTableView>(w, "gridFornecedores")->model()->rowCount(), 10);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_TRUE(aviso->text().contains("10"));
    // Two matches fit under the limit of 10, so the notice has to disappear after this search.
    QTest::keyClicks(filho<QLineEdit>(w, "Editnome"), "construtora");
    filho<QPushButton>(w, "BTNPROCURA")->click();
    EXPECT_EQ(filho<QTableView>(w, "gridFornecedores")->model()->rowCount(), 2);
    EXPECT_FALSE(aviso->isVisible());
}

#include "forms/cadastros.h"
#include "forms/udocumento.h"
#include "forms/uentidade.h"
#include "forms/uresponsavel.h"

TEST(Cadastros, EachCommandGetsANewWindowOverTheMainDataModule) {
    AmbienteCadastro amb;
    QWidget pai;
    for (auto* cria : {&forms::criaEntidade, &forms::criaResponsavel, &forms::criaDocumento, &forms::criaConsorcio}) {
        // The smart pointer deletes each window at the end of its round, although the window also
        // has a parent. Deletion takes it off the parent's children, so none is left for the check
        // after the loop.
        std::unique_ptr<QWidget> w(cria(&pai));
        ASSERT_TRUE(qobject_cast<QDialog*>(w.get()));
        EXPECT_EQ(w->windowTitle(), "CidadES");
        EXPECT_EQ(w->parentWidget(), &pai);
    }
    EXPECT_TRUE(pai.findChildren<QDialog*>().isEmpty());
}
