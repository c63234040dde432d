/*
 * Checks how a window's controls change between browse mode, set by desabilita, and edit mode, set
 * by abilita. Every test builds its own Form, a window filled with tagged and named controls that
 * hold sample values; all but the test of the kinds then run the mode calls on the top widget and
 * read back enabled state, contents and colours. Tags, names and data fields steer how a control
 * is treated, so changing one in Form changes what the assertions prove. Qt needs a QApplication
 * to exist before a Form is built.
 */
#include "components/funcoes.h"
#include "components/ui/formmodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Funcoes;

namespace {

// The parent owns the new widget, so nothing here is deleted by hand. A tag of 0 or a null field
// leaves that property unset, which is how a plain control differs from a tagged or data-aware
// one.
template <class W>
W* add(QWidget* parent, const char* name, int tag = 0, const char* field = nullptr) {
    auto* w = new W(parent);
    w->setObjectName(name);
    if (tag)
        setTag(w, tag);
    if (field)
        w->setProperty(kDataFieldProperty, field);
    return w;
}

// Reads the Disabled colour group even when the widget is enabled, so a colour expected of an
// enabled grid is the one stored for its disabled state.
QColor base(const QWidget* w) { return w->palette().color(QPalette::Disabled, QPalette::Base); }

// A registration window as the windows build it: a data-entry panel, a list and the command buttons.
struct Form {
    // Must stay the first member: initializers run in declaration order, and the controls below
    // take this widget, or the panel made right after it, as their parent.
    QWidget form;
    QGroupBox* panel = add<QGroupBox>(&form, "Panel");
    QLineEdit* dbCpf = add<QLineEdit>(panel, "DBEdit1", 0, "CPF");
    QCheckBox* dbRevisado = add<QCheckBox>(panel, "DBCheckBox1", 0, "REVISADO");
    QDateEdit* data = add<QDateEdit>(panel, "DateInicio");
    QComboBox* dbTipo = add<QComboBox>(panel, "RzDBComboBox1", 0, "TIPO");
    QPlainTextEdit* dbObs = add<QPlainTextEdit>(panel, "DBMemo1", 0, "OBS");
    QPlainTextEdit* memo = add<QPlainTextEdit>(panel, "Memo1");
    QPlainTextEdit* memo99 = add<QPlainTextEdit>(panel, "Memo99", 99);
    QCheckBox* check = add<QCheckBox>(panel, "CheckBox1");
    QCheckBox* check99 = add<QCheckBox>(panel, "CheckBox99", 99);
    QLineEdit* edit = add<QLineEdit>(panel, "Edit1");
    QComboBox* combo = add<QComboBox>(panel, "ComboBox1");
    QComboBox* combo99 = add<QComboBox>(panel, "ComboBox99", 99);
    QComboBox* packCombo = add<QComboBox>(panel, "RzComboBox1");
    QComboBox* packCombo99 = add<QComboBox>(panel, "RzComboBox99", 99);
    QToolButton* speed = add<QToolButton>(panel, "spPesquisa");
    QToolButton* speed99 = add<QToolButton>(panel, "spLista", 99);
    QToolButton* help = add<QToolButton>(panel, "spHelpForm");
    QTableView* grid = add<QTableView>(&form, "DBGrid1", 99);
    QTableView* grid2 = add<QTableView>(&form, "DBGrid2", 2);
    QTableView* grid55 = add<QTableView>(&form, "DBGrid55", 55);
    QPushButton* incluir = add<QPushButton>(&form, "BtnIncluir");
    QPushButton* ok = add<QPushButton>(&form, "BtnOk");
    QPushButton* cancel = add<QPushButton>(&form, "btnCancel");
    QPushButton* aux = add<QPushButton>(&form, "BtAux");
    // Same tag as BitBtn1 but named like an OK button. The two are expected to move in opposite
    // directions, which shows that the tag alone does not settle a button's state.
    QPushButton* okTag2 = add<QPushButton>(&form, "btnok", 2);
    QPushButton* tag2 = add<QPushButton>(&form, "BitBtn1", 2);
    QPushButton* tag3 = add<QPushButton>(&form, "BitBtn3", 3);
    QPushButton* pack66 = add<QPushButton>(&form, "RzBitBtn66", 66);

    Form() {
        // Index 1 is neither the first item nor the -1 of a cleared combo, so a test can tell a
        // kept selection from a lost one.
        for (QComboBox* c : {dbTipo, combo, combo99, packCombo, packCombo99}) {
            c->addItems({"A", "B"});
            c->setCurrentIndex(1);
        }
        // These are ordinary Qt combo boxes and buttons by class, so their kind has to be set
        // explicitly.
        setControlKind(packCombo, ControlKind::PackComboBox);
        setControlKind(packCombo99, ControlKind::PackComboBox);
        setControlKind(pack66, ControlKind::PackBitButton);
        combo->setEditable(true);  // its inner line edit is not a control of the form
        edit->setText("texto");
        dbCpf->setText("111");
        memo->setPlainText("memo");
        memo99->setPlainText("fica");
        dbObs->setPlainText("obs");
    }
};

}  // namespace

// One Qt class can stand for several kinds: a QLineEdit with a field is a DbEdit and one without
// is an Edit. The pack combo gets its kind from the Form constructor, and a group box falls
// through to Other.
TEST(FormModes, KindsFromQtClasses) {
    Form f;
    EXPECT_EQ(controlKind(f.dbCpf), ControlKind::DbEdit);
    EXPECT_EQ(controlKind(f.edit), ControlKind::Edit);
    EXPECT_EQ(controlKind(f.dbTipo), ControlKind::DbComboBox);
    EXPECT_EQ(controlKind(f.packCombo), ControlKind::PackComboBox);
    EXPECT_EQ(controlKind(f.data), ControlKind::DateTimePicker);
    EXPECT_EQ(controlKind(f.grid), ControlKind::Grid);
    EXPECT_EQ(controlKind(f.panel), ControlKind::Other);
}

// Browse mode locks the entry controls. Plain ones are also emptied, while those with tag 99 keep
// both their state and their contents.
TEST(FormModes, BrowseMode) {
    Form f;
    desabilita(&f.form);
    const QColor grey(232, 232, 232);

    EXPECT_FALSE(f.dbCpf->isEnabled());
    EXPECT_EQ(base(f.dbCpf), grey);
    EXPECT_EQ(f.dbCpf->text(), "111");  // data-aware controls keep the row's values
    EXPECT_FALSE(f.dbRevisado->isEnabled());
    EXPECT_FALSE(f.data->isEnabled());
    EXPECT_EQ(base(f.data), grey);
    EXPECT_FALSE(f.dbTipo->isEnabled());
    EXPECT_EQ(f.dbTipo->currentIndex(), 1);
    // A data-aware memo is locked by making it read-only and stays enabled, unlike the other
    // data-aware controls above.
    EXPECT_TRUE(f.dbObs->isEnabled());
    EXPECT_TRUE(f.dbObs->isReadOnly());
    EXPECT_EQ(f.dbObs->toPlainText(), "obs");

    EXPECT_FALSE(f.memo->isEnabled());
    EXPECT_TRUE(f.memo->toPlainText().isEmpty());
    // isEnabled() is false when an ancestor is disabled, so this also shows that the panel itself
    // was left enabled.
    EXPECT_TRUE(f.memo99->isEnabled());
    EXPECT_EQ(f.memo99->toPlainText(), "fica");
    EXPECT_FALSE(f.check->isEnabled());
    EXPECT_TRUE(f.check99->isEnabled());
    EXPECT_FALSE(f.edit->isEnabled());
    EXPECT_TRUE(f.edit->text().isEmpty());
    EXPECT_FALSE(f.combo->isEnabled());
    EXPECT_EQ(f.combo->currentIndex(), -1);
    EXPECT_TRUE(f.combo99->isEnabled());
    EXPECT_EQ(f.combo99->currentIndex(), 1);
    EXPECT_FALSE(f.packCombo->isEnabled());
    EXPECT_EQ(f.packCombo->currentIndex(), -1);
    EXPECT_TRUE(f.packCombo99->isEnabled());
    EXPECT_EQ(f.packCombo99->currentIndex(), 1);

    EXPECT_FALSE(f.speed->isEnabled());
    EXPECT_TRUE(f.speed99->isEnabled());

    // Grids split by tag: 99 is open and white while browsing, 2 is closed and has the button-face
    // colour. For 55 only the colour is checked.
    EXPECT_TRUE(f.grid->isEnabled());
    EXPECT_EQ(base(f.grid), QColor(Qt::white));
    EXPECT_FALSE(f.grid2->isEnabled());
    EXPECT_EQ(base(f.grid2), corFaceBotao());
    EXPECT_EQ(base(f.grid55), corFaceBotao());

    EXPECT_TRUE(f.incluir->isEnabled());
    EXPECT_FALSE(f.ok->isEnabled());
    EXPECT_FALSE(f.cancel->isEnabled());
    EXPECT_FALSE(f.aux->isEnabled());
    EXPECT_TRUE(f.okTag2->isEnabled());
    EXPECT_FALSE(f.tag2->isEnabled());
    EXPECT_TRUE(f.tag3->isEnabled());
    EXPECT_FALSE(f.pack66->isEnabled());
}

// Starts from browse mode, so that the controls expected to be enabled really have to be switched
// back on.
TEST(FormModes, EditModeIsTheReverse) {
    Form f;
    desabilita(&f.form);
    // Browse mode does not touch the help button, so it is disabled by hand; otherwise its check
    // below would pass without abilita doing anything.
    f.help->setEnabled(false);
    abilita(&f.form);

    EXPECT_TRUE(f.dbCpf->isEnabled());
    EXPECT_EQ(base(f.dbCpf), corJanela());
    EXPECT_TRUE(f.dbRevisado->isEnabled());
    EXPECT_TRUE(f.data->isEnabled());
    EXPECT_TRUE(f.dbTipo->isEnabled());
    EXPECT_FALSE(f.dbObs->isReadOnly());
    EXPECT_TRUE(f.memo->isEnabled());
    EXPECT_TRUE(f.check->isEnabled());
    EXPECT_TRUE(f.edit->isEnabled());
    EXPECT_EQ(base(f.edit), corJanela());
    EXPECT_TRUE(f.combo->isEnabled());
    EXPECT_TRUE(f.packCombo->isEnabled());
    // The tag 99 pack combo goes the other way: enabled while browsing, disabled and grey while
    // editing.
    EXPECT_FALSE(f.packCombo99->isEnabled());
    EXPECT_EQ(base(f.packCombo99), QColor(232, 232, 232));

    EXPECT_TRUE(f.speed->isEnabled());
    EXPECT_TRUE(f.help->isEnabled());

    EXPECT_FALSE(f.grid->isEnabled());
    EXPECT_EQ(base(f.grid), corFaceBotao());
    EXPECT_TRUE(f.grid2->isEnabled());
    EXPECT_EQ(base(f.grid2), QColor(Qt::white));
    EXPECT_EQ(base(f.grid55), QColor(Qt::white));

    EXPECT_FALSE(f.incluir->isEnabled());
    EXPECT_TRUE(f.ok->isEnabled());
    EXPECT_TRUE(f.cancel->isEnabled());
    EXPECT_TRUE(f.aux->isEnabled());
    EXPECT_FALSE(f.okTag2->isEnabled());
    EXPECT_TRUE(f.tag2->isEnabled());
    // Tag 3 is outside the swap: this button is enabled in both modes.
    EXPECT_TRUE(f.tag3->isEnabled());
    EXPECT_TRUE(f.pack66->isEnabled());
}

// Runs desabilita from both starting states, since a single run could not tell a button left alone
// from one forced to that state.
TEST(FormModes, HelpButtonUntouchedInBrowseMode) {
    Form f;
    f.help->setEnabled(true);
    desabilita(&f.form);
    EXPECT_TRUE(f.help->isEnabled());
    f.help->setEnabled(false);
    desabilita(&f.form);
    EXPECT_FALSE(f.help->isEnabled());
}

TEST(FormModes, InnerPartsOfControlsAreLeftAlone) {
    Form f;
    // An editable combo box creates a QLineEdit child of its own, which a search through all
    // descendants would find.
    f.dbTipo->setEditable(true);
    f.dbTipo->setCurrentIndex(1);
    auto* search = new QLineEdit(f.dbObs);  // a line edit inside a memo is part of the memo
    search->setText("dentro");
    desabilita(&f.form);
    // Walked as plain edits, both would have been cleared.
    EXPECT_EQ(f.dbTipo->lineEdit()->text(), "B");
    EXPECT_EQ(search->text(), "dentro");
    desabilita(nullptr);  // no form, nothing to do
}
