#include "components/messagebox.h"
#include "components/ui/caixamensagem.h"

#include <QMessageBox>
#include <QAbstractButton>
#include <QDir>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

TEST(MessageBox, DisplayTextTurnsCarriageReturnsIntoLineBreaks) {
    EXPECT_EQ(ui::displayText("a\rb"), "a\nb");
    EXPECT_EQ(ui::displayText("a\r\nb"), "a\nb");
    EXPECT_EQ(ui::displayText("a\nb\r"), "a\nb\n");
}

TEST(MessageBox, RecorderAnswersAndRestores) {
    {
        ui::MessageRecorder outer(ui::Yes);
        {
            ui::MessageRecorder inner(ui::No);
            inner.queueAnswer(ui::Cancel);
            EXPECT_EQ(ui::showMessage({"x\ry", "OK", ui::Icon::Warning}), ui::Cancel);
            EXPECT_EQ(ui::showMessage({"z", "OK"}), ui::No);
            ASSERT_EQ(inner.count(), 2u);
            EXPECT_EQ(inner.requests()[0].text, "x\ry");  // kept as given
            EXPECT_EQ(inner.requests()[0].icon, ui::Icon::Warning);
            EXPECT_EQ(inner.texts(), QStringList({"x\ry", "z"}));
        }
        EXPECT_EQ(ui::showMessage({"w", "OK"}), ui::Yes);
        EXPECT_EQ(outer.count(), 1u);
    }
    EXPECT_FALSE(bool(ui::messageHandler()));
}

TEST(MessageBox, RealBoxShowsConvertedTextAndReturnsTheButton) {
    ui::instalaCaixaMensagem();
    QString shown;
    QString caption;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shown = box->text();
                caption = box->windowTitle();
                box->button(QMessageBox::No)->click();
            }
        }
    });
    const auto answer = ui::showMessage({"Deseja realmente excluir o registro?\rSim?", QString::fromUtf8("Confirmação"),
                                         ui::Icon::Question, QMessageBox::Yes | QMessageBox::No});
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(shown, "Deseja realmente excluir o registro?\nSim?");
    EXPECT_EQ(caption, QString::fromUtf8("Confirmação"));
    ui::setMessagePresenter({});
}

TEST(MessageBox, WithoutWindowLayerTheMessageGoesToStandardErrorAndTheFirstAnswerIsTaken) {
    EXPECT_EQ(ui::showMessage({"a", "b"}), ui::Ok);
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
