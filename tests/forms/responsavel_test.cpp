/*
 * Drives the two registration windows through their own widgets, against a real database, and
 * checks what the user is told, where the focus lands and what ends up stored. A test first builds
 * its AmbienteCadastro, which holds the data module, the recorded messages and the query helper,
 * and then the window on top of that data module, so the window is destroyed first. The usual path
 * is BtnIncluir to start a row, typed entries, then BtnOk, which either reports one problem and
 * stays in edit mode or saves and returns to browse mode. Messages accumulate in amb.msgs, so it
 * is cleared before a step whose messages are counted.
 */
#include "forms/uresponsavel.h"
#include "forms/udocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ambiente_cadastro.h"
#include "components/ui/evcheck.h"
#include "filho.h"

using forms::TfrmDocumento;
using forms::TfrmResponsavel;

namespace {

// Types the entries as a user would and can be called again on the same window, because old
// contents are cleared first. Keys land at the cursor, hence the moves to position 0. Dates go in
// as bare digits, day first: 01022022 is stored as 2022-02-01. tipo is a combo index, with -1 for
// no selection, and index 1 is stored as 2.
void preenche(TfrmResponsavel& w, const QString& cpf, const QString& nome, int tipo, const QString& inicio) {
    filho<TEvCheckCPF>(w, "vcpf")->clear();
    filho<TEvCheckCPF>(w, "vcpf")->setCursorPosition(0);
    QTest::keyClicks(filho<TEvCheckCPF>(w, "vcpf"), cpf);
    filho<QLineEdit>(w, "edNome")->clear();
    QTest::keyClicks(filho<QLineEdit>(w, "edNome"), nome);
    filho<QComboBox>(w, "cbTipo")->setCurrentIndex(tipo);
    filho<QLineEdit>(w, "edDataIni")->clear();
    filho<QLineEdit>(w, "edDataIni")->setCursorPosition(0);
    QTest::keyClicks(filho<QLineEdit>(w, "edDataIni"), inicio);
}

}  // namespace

TEST(TfrmResponsavel, ChecksTheEntriesInOrder) {
    struct Caso {
        const char* cpf;
        const char* nome;
        int tipo;
        const char* mensagem;
        // Object name of the widget that must hold the focus after the refusal.
        const char* foco;
    };
    // One entry is spoiled per case and the others stay valid, so the message can come from that
    // entry alone. 11144477735 has correct check digits and 11144477736 does not. 11111111111
    // satisfies the check digit arithmetic (540 mod 11 and 650 mod 11 are both 1), so it has to be
    // refused for its repeated digits.
    const Caso casos[] = {
        {"", "Ana", 0, "CPF não pode ser vazio!!!", "vcpf"},
        {"11144477736", "Ana", 0, "CPF Inválido!!!", "vcpf"},
        {"11111111111", "Ana", 0, "CPF Inválido!!!", "vcpf"},
        {"11144477735", "", 0, "Nome não pode ser vazio!!!", "edNome"},
        {"11144477735", "Ana", -1, "Tipo de Responsável não pode ser vazio!!!", "cbTipo"},
    };
    AmbienteCadastro amb;
    TfrmResponsavel w(*amb.dm);
    w.show();
    // Clicked once for the whole loop: a refused confirmation leaves the window in edit mode,
    // which the emEdicao check at the end of each round confirms.
    filho<QPushButton>(w, "BtnIncluir")->click();
    for (const Caso& c : casos) {
        amb.msgs.clear();
        preenche(w, c.cpf, c.nome, c.tipo, "01022022");
        filho<QPushButton>(w, "BtnOk")->click();
        // Exactly one message shows that checking stops at the first problem. It is an ASSERT
        // because last() below needs a message to exist.
        ASSERT_EQ(amb.msgs.count(), 1u) << c.mensagem;
        EXPECT_EQ(amb.msgs.last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(amb.msgs.last().caption, "OK");
        EXPECT_EQ(amb.msgs.last().icon, ui::Icon::Warning);
        ASSERT_TRUE(w.focusWidget());
        EXPECT_EQ(w.focusWidget()->objectName(), c.foco) << c.mensagem;
        EXPECT_TRUE(w.emEdicao());
    }
    // A required field the window does not check is named as the user sees it.
    amb.msgs.clear();
    // Empty text sends no keys, so the date stays as clear() left it while the other entries are
    // valid.
    preenche(w, "11144477735", "Ana", 0, "");
    filho<QPushButton>(w, "BtnOk")->click();
    ASSERT_EQ(amb.msgs.count(), 1u);
    EXPECT_EQ(amb.msgs.last().text, "O Campo 'Início' deve ser preenchido!!");
    ASSERT_TRUE(w.focusWidget());
    EXPECT_EQ(w.focusWidget()->objectName(), "edDataIni");
    EXPECT_TRUE(w.emEdicao());
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel"), "3");  // the demo rows only
}

TEST(TfrmResponsavel, NewRowIsSavedWithItsRealKeyAndCanBeEditedRightAway) {
    AmbienteCadastro amb;
    TfrmResponsavel w(*amb.dm);
    w.show();
    EXPECT_FALSE(filho<TEvCheckCPF>(w, "vcpf")->isEnabled());  // browse mode
    EXPECT_TRUE(filho<QPushButton>(w, "BtnSair")->isEnabled());
    filho<QPushButton>(w, "BtnIncluir")->click();
    EXPECT_TRUE(filho<TEvCheckCPF>(w, "vcpf")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BtnSair")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BtnOk")->isEnabled());
    // Combo index 1 here is the tipo 2 expected in the stored row below.
    preenche(w, "11144477735", "Renata Cogo Altoe", 1, "01022022");
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    EXPECT_FALSE(w.emEdicao());
    EXPECT_FALSE(amb.dm->TransacaoAtiva());

    // The key is read from the dataset after the save and then used to look the row up, so a
    // provisional key left in the dataset would fail either here or in the query.
    const qint64 chave = amb.dm->cdsResponsavel.value("PK_ORVIK_RESPONSAVEL").toInt();
    EXPECT_GT(chave, 0);
    // Joining the columns compares the whole row at once, and a null column makes the joined text
    // null, so a column left unsaved fails too.
    EXPECT_EQ(amb.valor("select cpf || '|' || nome || '|' || tipo || '|' || empresa || '|' || data_ini from "
                        "orvik_responsavel where pk_orvik_responsavel = ?",
                        db::Params{db::Value(static_cast<std::int64_t>(chave))}),
              "11144477735|Renata Cogo Altoe|2|1|2022-02-01");

    // Altered right after: the same row changes, no second one appears.
    filho<QPushButton>(w, "BtnAlterar")->click();
    filho<QLineEdit>(w, "edNome")->clear();
    QTest::keyClicks(filho<QLineEdit>(w, "edNome"), "Renata Altoe");
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    // A count of 1 together with the unchanged key proves an update in place; a second insert
    // would raise both the count and the maximum key.
    EXPECT_EQ(amb.valor("select count(*) || '|' || max(nome) || '|' || max(pk_orvik_responsavel) from orvik_responsavel "
                        "where cpf = '11144477735'"),
              QString("1|Renata Altoe|%1").arg(chave));
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel"), "4");

    // Deleted right after, once confirmed.
    amb.msgs.setAnswer(ui::No);
    // Answered No, the deletion must leave the 3 demo rows and the new one, 4 in total. The same
    // click answered Yes brings the count back to 3.
    filho<QPushButton>(w, "BtnExcluir")->click();
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel"), "4");
    amb.msgs.setAnswer(ui::Yes);
    filho<QPushButton>(w, "BtnExcluir")->click();
    EXPECT_EQ(amb.msgs.last().text, "Deseja realmente excluir o registro?");
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel where cpf = '11144477735'"), "0");
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel"), "3");
}

TEST(TfrmResponsavel, RefusedSaveRollsBackAndKeepsTheEntries) {
    AmbienteCadastro amb;
    {
        // The installation's user does not own the tables: the index comes from the owner.
        db::ConnectionParams dono;
        // Just the database path is copied, leaving the other parameters at their defaults, so
        // this connection does not log in as the data module's user. The block ends its life
        // before the window opens.
        dono.database = amb.dm->Conexao.params().database;
        db::Connection ddl(dono);
        ddl.connect();
        ddl.execute("CREATE UNIQUE INDEX UNQ_RESP_CPF ON ORVIK_RESPONSAVEL (EMPRESA, CPF)");
    }
    // Same EMPRESA and CPF as the entry typed below, so the unique index refuses the save. The key
    // is negative while saved rows are expected to have positive ones, which keeps the clash on
    // the index.
    amb.dm->Conexao.execute("INSERT INTO ORVIK_RESPONSAVEL (PK_ORVIK_RESPONSAVEL, EMPRESA, CPF, NOME, TIPO, DATA_INI) "
                            "VALUES (-1, 1, '11144477735', 'Já existe', 1, '2022-01-01')");
    TfrmResponsavel w(*amb.dm);
    w.show();
    filho<QPushButton>(w, "BtnIncluir")->click();
    preenche(w, "11144477735", "Outra Pessoa", 2, "01032022");
    filho<QPushButton>(w, "BtnOk")->click();

    // The database's refusal is reported before the closing message. The first is searched for
    // among the texts, while the closing one must come last.
    ASSERT_GE(amb.msgs.count(), 2u);
    EXPECT_TRUE(amb.msgs.texts().join("|").contains("Violação de Chave Primária")) << amb.msgs.texts().join("|").toStdString();
    EXPECT_EQ(amb.msgs.last().text, "Erro ao gravar!!!");
    EXPECT_EQ(amb.msgs.last().caption, "OK");
    EXPECT_EQ(amb.msgs.last().icon, ui::Icon::Error);
    EXPECT_FALSE(amb.dm->TransacaoAtiva());
    // 3 demo rows plus the one inserted above: nothing of the refused row remains.
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel"), "4");
    // Still editing, with what was typed.
    EXPECT_TRUE(w.emEdicao());
    EXPECT_EQ(filho<QLineEdit>(w, "edNome")->text(), "Outra Pessoa");
    // The field shows the CPF with its punctuation, although the column holds bare digits.
    EXPECT_EQ(forms::textoDigitado(filho<TEvCheckCPF>(w, "vcpf")), "111.444.777-35");

    // Corrected and confirmed again.
    amb.msgs.clear();
    // BtnIncluir is not clicked again: the second attempt relies on the insertion surviving the
    // rollback. A different valid CPF avoids the index, and the count goes from 4 to 5.
    preenche(w, "52998224725", "Outra Pessoa", 2, "01032022");
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel where cpf = '52998224725' and nome = 'Outra Pessoa'"), "1");
    EXPECT_EQ(amb.valor("select count(*) from orvik_responsavel"), "5");
}

TEST(TfrmDocumento, ChecksMonthThenTypeAndSaves) {
    AmbienteCadastro amb;
    TfrmDocumento w(*amb.dm);
    w.show();
    filho<QPushButton>(w, "BtnIncluir")->click();
    EXPECT_EQ(w.focusWidget(), filho<QComboBox>(w, "cbMes"));
    // Month and type are both empty here, yet one message is expected, about the month. The type
    // is reported once the month is filled.
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Mês de Referência não pode ser vazio!!!"});
    EXPECT_EQ(w.focusWidget(), filho<QComboBox>(w, "cbMes"));
    amb.msgs.clear();
    filho<QComboBox>(w, "cbMes")->setCurrentIndex(2);
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_EQ(amb.msgs.texts(), QStringList{"Tipo de Documento não pode ser vazio!!!"});
    EXPECT_EQ(w.focusWidget(), filho<QComboBox>(w, "cbDoc"));

    amb.msgs.clear();
    filho<QComboBox>(w, "cbDoc")->setCurrentIndex(2);  // NEX
    filho<QCheckBox>(w, "ckRevisado")->setChecked(true);
    QTest::keyClicks(filho<QLineEdit>(w, "edNroDoc"), "12/2022");
    filho<QLineEdit>(w, "edDataDoc")->setCursorPosition(0);
    QTest::keyClicks(filho<QLineEdit>(w, "edDataDoc"), "15032022");
    // Stands in for the file dialog, so it must be set before btnArquivo is clicked. The folder is
    // dropped on the way: /tmp/pasta/notas.pdf is stored as notas.pdf.
    w.escolheArquivo = [](QWidget*) { return QStringLiteral("/tmp/pasta/notas.pdf"); };
    filho<QPushButton>(w, "btnArquivo")->click();
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    EXPECT_GT(amb.dm->cdsDocumento.value("PK_ORVIK_DOCUMENTO").toInt(), 0);
    // Month index 2 is stored as 3, and the ticked box as tipo 2.
    EXPECT_EQ(amb.valor("select mes || '|' || doc || '|' || tipo || '|' || nro_doc || '|' || data_doc || '|' || arquivo "
                        "|| '|' || empresa from orvik_documento where doc = 'NEX'"),
              "3|NEX|2|12/2022|2022-03-15|notas.pdf|1");
}

// The check box is not touched, so its value has to come from the window itself: tipo must be 1,
// not null. Month and type alone are enough to save.
TEST(TfrmDocumento, UntouchedRevisedBoxSavesItsUntickedValue) {
    AmbienteCadastro amb;
    TfrmDocumento w(*amb.dm);
    w.show();
    filho<QPushButton>(w, "BtnIncluir")->click();
    filho<QComboBox>(w, "cbMes")->setCurrentIndex(0);
    filho<QComboBox>(w, "cbDoc")->setCurrentIndex(0);
    filho<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(amb.msgs.empty()) << amb.msgs.texts().join("|").toStdString();
    EXPECT_FALSE(w.emEdicao());
    EXPECT_EQ(amb.valor("select tipo from orvik_documento where doc = 'IFV'"), "1");
}

TEST(TfrmDocumento, FileNameLongerThanItsColumnIsRefused) {
    AmbienteCadastro amb;
    TfrmDocumento w(*amb.dm);
    w.show();
    filho<QPushButton>(w, "BtnIncluir")->click();
    // QLineEdit silently cuts text longer than maxLength, so a long file name has to be measured
    // before it reaches the field.
    EXPECT_EQ(filho<QLineEdit>(w, "edArquivo")->maxLength(), 30);  // the column's size
    w.escolheArquivo = [](QWidget*) { return QStringLiteral("/tmp/extratos_bancarios_marco_2022.pdf"); };
    filho<QPushButton>(w, "btnArquivo")->click();
    ASSERT_EQ(amb.msgs.count(), 1u);
    EXPECT_TRUE(amb.msgs.last().text.startsWith("O nome do arquivo \"extratos_bancarios_marco_2022.pdf\" tem 33 "
                                                "caracteres; o campo \"Arquivo PDF\" aceita no máximo 30."))
        << amb.msgs.last().text.toStdString();
    // Refused means nothing is kept, not even the first 30 characters.
    EXPECT_TRUE(amb.dm->cdsDocumento.value("ARQUIVO").isNull());
    EXPECT_EQ(filho<QLineEdit>(w, "edArquivo")->text(), "");
}

TEST(TfrmDocumento, CompanyWithoutANumericCodeIsRefused) {
    AmbienteCadastro amb;
    amb.dm->Conexao.execute("UPDATE CADCLI SET EMPRESA = NULL");
    // Commits in case the update left a transaction open, so the window starts without one.
    if (amb.dm->Conexao.inTransaction()) amb.dm->Conexao.commit();
    TfrmDocumento w(*amb.dm);
    w.show();  // opening reads the unit: refused with the conversion error, not taken as unit 0
    ASSERT_EQ(amb.msgs.count(), 1u);
    EXPECT_TRUE(amb.msgs.last().text.startsWith("Data ou Número Inválido.")) << amb.msgs.last().text.toStdString();
    EXPECT_TRUE(amb.msgs.last().text.endsWith("'' não é um número inteiro válido")) << amb.msgs.last().text.toStdString();
    EXPECT_FALSE(amb.dm->cdsDocumento.active());
}
