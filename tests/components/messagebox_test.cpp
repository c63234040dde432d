#include "components/messagebox.h"
#include "components/ui/caixamensagem.h"

#include <QMessageBox>
#include <QAbstractButton>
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
