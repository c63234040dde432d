/*
 * Checks the message layer in three states: with recorders standing in for the user, with a real
 * Qt box, and with no window layer at all. After that it inspects the box and file pickers built
 * by the same layer for their Portuguese texts. The handler and the presenter outlive a single
 * call, so a test that installs one has to leave it cleared: the console test below gets its
 * answers only when no presenter remains.
 */
#include "components/messagebox.h"
#include "components/ui/caixamensagem.h"

#include <QMessageBox>
#include <QAbstractButton>
#include <QDir>
#include <QTimer>
#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QAbstractProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "qstringteste.h"

TEST(MessageBox, DisplayTextTurnsCarriageReturnsIntoLineBreaks) {
    EXPECT_EQ(ui::displayText("a\rb"), "a\nb");
    // The pair counts as one break; replacing each character on its own would give two.
    EXPECT_EQ(ui::displayText("a\r\nb"), "a\nb");
    EXPECT_EQ(ui::displayText("a\nb\r"), "a\nb\n");
}

TEST(MessageBox, RecorderAnswersAndRestores) {
    {
        ui::MessageRecorder outer(ui::Yes);
        {
            ui::MessageRecorder inner(ui::No);
            // Queued answers go first and the constructor's answer serves once the queue is empty,
            // so the first message gets Cancel and the second No.
            inner.queueAnswer(ui::Cancel);
            EXPECT_EQ(ui::showMessage({"x\ry", "OK", ui::Icon::Warning}), ui::Cancel);
            EXPECT_EQ(ui::showMessage({"z", "OK"}), ui::No);
            ASSERT_EQ(inner.count(), 2u);
            EXPECT_EQ(inner.requests()[0].text, "x\ry");  // kept as given
            EXPECT_EQ(inner.requests()[0].icon, ui::Icon::Warning);
            EXPECT_EQ(inner.texts(), QStringList({"x\ry", "z"}));
        }
        // The inner recorder is gone, so the outer one answers again. Its count of 1 shows that
        // the two earlier messages never reached it.
        EXPECT_EQ(ui::showMessage({"w", "OK"}), ui::Yes);
        EXPECT_EQ(outer.count(), 1u);
    }
    EXPECT_FALSE(bool(ui::messageHandler()));
}

TEST(MessageBox, RealBoxShowsConvertedTextAndReturnsTheButton) {
    ui::instalaCaixaMensagem();
    QString shown;
    QString caption;
    // showMessage blocks until the box closes, so the click has to be scheduled beforehand. The
    // zero timer fires inside the box's own event loop, while the captured locals are still alive.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shown = box->text();
                caption = box->windowTitle();
                // No is clicked because Yes is what the same pair of buttons yields without a
                // window layer; No proves that the click decided the answer.
                box->button(QMessageBox::No)->click();
            }
        }
    });
    const auto answer = ui::showMessage({"Deseja realmente excluir o registro?\rSim?", QString::fromUtf8("Confirmação"),
                                         ui::Icon::Question, QMessageBox::Yes | QMessageBox::No});
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(shown, "Deseja realmente excluir o registro?\nSim?");
    EXPECT_EQ(caption, QString::fromUtf8("Confirmação"));
    // An empty presenter takes the window layer out again, which the next test depends on.
    ui::setMessagePresenter({});
}

TEST(MessageBox, WithoutWindowLayerTheMessageGoesToStandardErrorAndTheFirstAnswerIsTaken) {
    EXPECT_EQ(ui::showMessage({"a", "b"}), ui::Ok);
    // With two buttons offered Yes is taken, and with Cancel alone Cancel is, so the answer is one
    // of the buttons in the request.
    EXPECT_EQ(ui::showMessage({"a", "b", ui::Icon::Question, ui::Yes | ui::No}), ui::Yes);
    EXPECT_EQ(ui::showMessage({"a", "b", ui::Icon::Question, ui::Cancel}), ui::Cancel);
}

TEST(MessageBox, ButtonsAndFileDialogsSpeakPortuguese) {
    const auto caixa = ui::criaCaixa({"Confirma?", "CidadES", ui::Icon::Question, ui::Yes | ui::No});
    EXPECT_EQ(caixa->button(QMessageBox::Yes)->text(), "&Sim");
    EXPECT_EQ(caixa->button(QMessageBox::No)->text(), "&Não");
    EXPECT_EQ(ui::criaCaixa({"x", "OK", ui::Icon::Error, ui::Ok | ui::Cancel})
                  ->button(QMessageBox::Cancel)
                  ->text(),
              "Cancelar");

    // Only the accept button and the name label vary with the kind of picker; the other labels are
    // expected to be the same for all three.
    struct Caso {
        ui::TipoDialogoArquivo tipo;
        const char* aceitar;
        const char* nome;
    } casos[] = {{ui::TipoDialogoArquivo::Abrir, "&Abrir", "Nome do arquivo:"},
                 {ui::TipoDialogoArquivo::Salvar, "&Salvar", "Nome do arquivo:"},
                 {ui::TipoDialogoArquivo::Pasta, "&Escolher", "Pasta:"}};
    for (const Caso& c : casos) {
        const auto d = ui::criaDialogoArquivo({c.tipo, "Título", QDir::tempPath(), "Arquivos PDF (*.pdf)"});
        EXPECT_EQ(d->labelText(QFileDialog::LookIn), "Procurar em:");
        EXPECT_EQ(d->labelText(QFileDialog::FileName), QString::fromUtf8(c.nome));
        EXPECT_EQ(d->labelText(QFileDialog::FileType), "Arquivos do tipo:");
        EXPECT_EQ(d->labelText(QFileDialog::Accept), QString::fromUtf8(c.aceitar));
        EXPECT_EQ(d->labelText(QFileDialog::Reject), "Cancelar");
        EXPECT_EQ(d->directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
    }
}

// The file list of the pickers speaks Portuguese whatever the machine's locale (the tests run
// under C): folder type, sizes and dates.
TEST(MessageBox, FileListOfThePickersInPortuguese) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Remessa março"));
    const QString arquivo = dir.filePath("Balancete.pdf");
    {
        // The block closes the file before its date is set below; a buffered write flushed later
        // would change the modification time again.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(123456, 'x'));
    }
    // A local time, turned into epoch seconds for the file system and shown as local time again,
    // so the expected text holds in any time zone.
    const QDateTime quando(QDate(2022, 3, 15), QTime(14, 30));
    for (const QString& p : {dir.filePath("Remessa março"), arquivo}) {
        const timespec t[2] = {{quando.toSecsSinceEpoch(), 0}, {quando.toSecsSinceEpoch(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), t, 0), 0);
    }
    const auto d = ui::criaDialogoArquivo({ui::TipoDialogoArquivo::Abrir, "Abrir", dir.path(), "Todos (*)"});
    d->show();
    // What the dialog's detail view shows.
    auto* vista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* fs = d->findChild<QFileSystemModel*>();
    ASSERT_TRUE(vista && fs);
    auto texto = [&](const QString& caminho, int coluna) {
        // The index belongs to the file system model, but the view may sit on a proxy. A model
        // accepts only its own indexes, so it is mapped first. Columns 1, 2 and 3 are size, type
        // and date.
        QModelIndex i = fs->index(caminho, coluna);
        if (auto* proxy = qobject_cast<QAbstractProxyModel*>(vista->model())) i = proxy->mapFromSource(i);
        return vista->model()->data(i).toString();
    };
    const QString pasta = dir.filePath("Remessa março");
    // The model reads file details in a background thread, so the cells start out empty. Waiting
    // runs the event loop that delivers them, for at most five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !texto(pasta, 2).isEmpty() && !texto(arquivo, 1).isEmpty(); }, 5000));
    EXPECT_EQ(texto(pasta, 2), "Pasta");
    EXPECT_EQ(texto(pasta, 3), "15/03/2022 14:30");
    // 123456 / 1024 = 120.56, rounded to one decimal and written with a comma.
    EXPECT_EQ(texto(arquivo, 1), "120,6 kB");
    EXPECT_EQ(texto(arquivo, 3), "15/03/2022 14:30");
    d->close();
}
