/*
 * Tests the check-digit validation of CPF and CNPJ numbers and the edits built on it. The static
 * checks take text with or without its mask; the edits recompute their validity whenever the
 * number is assigned or typed. A check edit can also watch another line edit through setAssociate:
 * when focus leaves that edit with an invalid number, OnError is called and focus is brought back.
 * The focus tests need an active window and must run the event loop before looking at results.
 */
#include "components/ui/evcheck.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(EvCheck, CpfCheckDigits) {
    // For 111.444.777 the weighted sum is 162, remainder 8 by 11, so the first digit is 11 - 8 =
    // 3; with it the second sum is 204, remainder 6, giving 5. The last case starts with a
    // full-width 1: counted as a digit it would make a valid number, so only ASCII digits may
    // count.
    const struct { QString text; bool valid; } cases[] = {
        {"111.444.777-35", true},
        {"11144477735", true},
        {"529.982.247-25", true},
        {"111.444.777-36", false},
        {"111.444.777-45", false},
        {"111.111.111-11", false},  // all digits equal
        {"000.000.000-00", false},
        {"123.456.789-0A", false},  // a letter
        {"___.___.___-__", true},   // mask alone: no digits, nothing to check
        {"..-", true},
        {"", true},
        {"   ", true},
        {"1114447773", false},      // 10 digits
        {"111444777350", false},    // 12 digits
        {"111 444 777/35", true},
        {"111,444,777-35", false},  // comma is not allowed
        {QString::fromUtf8("１11444777-35"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TEvCheckCPF::IsValid(c.text), c.valid) << c.text.toStdString();
        // Both entry points must give the same answer for the same text.
        EXPECT_EQ(taxid::cpfValido(c.text), c.valid) << c.text.toStdString();
    }
}

TEST(EvCheck, CnpjCheckDigits) {
    // For 11.222.333/0001 the sums are 102 and 120, with remainders 3 and 10 by 11, which give the
    // digits 8 and 1. The all-equal and wrong-length rules are the same as for CPF.
    const struct { QString text; bool valid; } cases[] = {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"45.997.418/0001-53", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-91", false},
        {"00.000.000/0000-00", false},
        {"11.111.111/1111-11", false},
        {"11.222.333/0001-8", false},  // 13 digits
        {"__.___.___/____-__", true},
        {"", true},
        {"11.222.333/0001-8X", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEvCheckCNPJ::IsValid(c.text), c.valid) << c.text.toStdString();
}

TEST(EvCheck, EhTudoIgual) {
    // An empty text has no differing character, so it counts as all equal, as does a single digit.
    EXPECT_TRUE(TEvCheckCPF::EhTudoIgual(""));
    EXPECT_TRUE(TEvCheckCPF::EhTudoIgual("7"));
    EXPECT_TRUE(TEvCheckCNPJ::EhTudoIgual("99999"));
    EXPECT_FALSE(TEvCheckCPF::EhTudoIgual("99989"));
}

TEST(EvCheck, PropertiesFollowTheNumber) {
    TEvCheckCPF cpf;
    EXPECT_FALSE(cpf.Valid());  // nothing set yet
    cpf.setValid(true);
    EXPECT_FALSE(cpf.Valid());  // assigning recomputes instead of storing

    cpf.setCPF("11144477735");
    EXPECT_TRUE(cpf.Valid());
    // The number is returned as it was assigned, without the mask that the edit displays.
    EXPECT_EQ(cpf.CPF(), "11144477735");
    EXPECT_EQ(cpf.text(), "111.444.777-35");  // shown through the mask

    cpf.setCPF("111.444.777-36");
    EXPECT_FALSE(cpf.Valid());
    cpf.setValid(true);
    EXPECT_FALSE(cpf.Valid());

    EXPECT_TRUE(cpf.setProperty("CPF", "529.982.247-25"));
    EXPECT_TRUE(cpf.property("Valid").toBool());

    // Typing replaces the number.
    cpf.clear();
    QTest::keyClicks(&cpf, "11144477736");
    // After typing, the number is the displayed text, mask included. Replacing the last 6 with 5
    // makes it valid at once.
    EXPECT_EQ(cpf.CPF(), "111.444.777-36");
    EXPECT_FALSE(cpf.Valid());
    QTest::keyClick(&cpf, Qt::Key_Backspace);
    QTest::keyClick(&cpf, Qt::Key_5);
    EXPECT_TRUE(cpf.Valid());

    TEvCheckCNPJ cnpj;
    cnpj.setCNPJ("11222333000181");
    EXPECT_TRUE(cnpj.Valid());
    EXPECT_EQ(cnpj.text(), "11.222.333/0001-81");
}

namespace {
// Holds three edits in one shown window. They are children of w, which deletes them; a test may
// delete one earlier, as Qt then detaches it from its parent.
struct Window {
    QWidget w;
    QLineEdit* watched = new QLineEdit(&w);
    QLineEdit* next = new QLineEdit(&w);
    TEvCheckCPF* check = new TEvCheckCPF(&w);
    Window() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(watched);
        l->addWidget(next);
        l->addWidget(check);
        w.show();
        w.activateWindow();
    }
};
}  // namespace

TEST(EvCheck, AssociatedEditKeepsTheFocusWhileInvalid) {
    Window win;
    // Focus changes only take effect in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    QObject* errorSender = nullptr;
    int errors = 0;
    win.check->OnError = [&](QObject* sender) {
        errorSender = sender;
        ++errors;
    };
    int exits = 0;
    // QLineEdit emits editingFinished when it loses focus, so this counter shows whether the
    // edit's normal exit handling ran.
    QObject::connect(win.watched, &QLineEdit::editingFinished, [&] { ++exits; });
    win.check->setAssociate(win.watched);
    EXPECT_EQ(win.check->Associate(), win.watched);

    win.watched->setText("111.444.777-36");
    win.watched->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    win.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The second pass runs events that the first may have queued.
    QApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(errorSender, win.watched);
    EXPECT_EQ(exits, 0);  // the edit's own exit handling does not run
    EXPECT_TRUE(win.watched->hasFocus());
    // The whole number is selected, so typing replaces it.
    EXPECT_EQ(win.watched->selectedText(), "111.444.777-36");

    win.watched->setText("111.444.777-35");
    win.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(win.next->hasFocus());
}

TEST(EvCheck, AssociationEndsWhenTheEditGoesOrIsReplaced) {
    Window win;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    int errors = 0;
    win.check->OnError = [&](QObject*) { ++errors; };
    win.check->setAssociate(win.watched);
    win.check->setAssociate(win.next);  // the first edit is no longer watched

    // "123" is too short to be valid, so an edit still being watched would report an error when
    // left.
    win.watched->setText("123");
    win.watched->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    win.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(errors, 0);

    delete win.next;
    win.next = nullptr;
    EXPECT_EQ(win.check->Associate(), nullptr);
}

// An invalid edit destroyed while it has the focus loses it inside its own destructor: that
// exit is no exit of the user's, and the half-destroyed edit is neither read nor handed out.
TEST(EvCheck, AnEditDestroyedWithTheFocusIsNotChecked) {
    Window win;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    int errors = 0;
    win.check->OnError = [&](QObject*) { ++errors; };
    win.check->setAssociate(win.watched);
    win.watched->setText("111.444.777-36");
    win.watched->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Without the focus the deletion below would cause no focus loss and the test would prove
    // nothing.
    ASSERT_TRUE(win.watched->hasFocus());

    delete win.watched;
    win.watched = nullptr;
    // Runs events still queued after the deletion, so a late check would be counted as well.
    QApplication::processEvents();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(win.check->Associate(), nullptr);
}
