/*
 * Tests the application helpers for version, debugger detection, paths and form lookup, and the
 * overlay that TBlockUI lays over a control or rectangle. The overlay, its target and its two
 * callbacks are shared by all TBlockUI instances, so one test can affect the next unless it
 * unblocks and clears the callbacks. The widget tests need a running QApplication.
 */
#include "components/apputils.h"
#include "components/ui/apputils.h"
#include "components/ui/blockui.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

TEST(AppUtils, Version) {
    const QString all = TAppUtils::GetAppVersion(TVersion::All);
    const QStringList parts = all.split('.');
    // An assertion rather than an expectation, because the indexing below needs all four parts.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], TAppUtils::GetAppVersion(TVersion::Major));
    EXPECT_EQ(parts[1], TAppUtils::GetAppVersion(TVersion::Minor));
    EXPECT_EQ(parts[2], TAppUtils::GetAppVersion(TVersion::Release));
    EXPECT_EQ(parts[3], TAppUtils::GetAppVersion(TVersion::Build));
    EXPECT_EQ(TAppUtils::GetAppVersion(TVersion::Build), QString::number(ORVIK_VERSION_TWEAK));
}

TEST(AppUtils, TracerFromProcStatus) {
    // Linux reports the process id of the tracer in this field, and 0 means none. A status text
    // without the field also counts as not traced.
    EXPECT_FALSE(TAppUtils::tracerAttached("Name:\tx\nTracerPid:\t0\nUid:\t0\n"));
    EXPECT_TRUE(TAppUtils::tracerAttached("Name:\tx\nTracerPid:\t4242\nUid:\t0\n"));
    EXPECT_FALSE(TAppUtils::tracerAttached("Name:\tx\n"));
    // The test itself normally runs without a debugger; it must then read "not debugging".
    if (qEnvironmentVariableIsEmpty("ORVIK_UNDER_DEBUGGER")) {
        // Set ORVIK_UNDER_DEBUGGER when running the tests in a debugger, or this expectation
        // fails.
        EXPECT_FALSE(TAppUtils::IsDebugging());
    }
}

TEST(AppUtils, AppPathAndOwner) {
    const QString path = TAppUtils::GetAppPath();
    EXPECT_TRUE(path.endsWith(QDir::separator()));
    // Canonical paths are compared so that the trailing separator and symbolic links make no
    // difference.
    EXPECT_EQ(QDir(path).canonicalPath(), QDir::current().canonicalPath());
    EXPECT_EQ(ui::TAppUtils::GetOwner(), qApp);
}

TEST(AppUtils, FindFormByName) {
    QWidget main;
    main.setObjectName("frmPrincipalES");
    auto* mdi = new QMdiArea(&main);
    auto* child = new QWidget;
    child->setObjectName("FrmGeraCidades");
    // The area wraps the child in a QMdiSubWindow, so the lookup has to search below the top-level
    // widget. Names match regardless of case.
    mdi->addSubWindow(child);
    EXPECT_EQ(ui::TAppUtils::FindFormByName("FRMPRINCIPALES"), &main);
    EXPECT_EQ(ui::TAppUtils::FindFormByName("frmgeracidades"), child);
    EXPECT_EQ(ui::TAppUtils::FindFormByName("nenhum"), nullptr);
}

TEST(BlockUI, CoversAControlAndCallsBack) {
    QWidget form;
    form.resize(400, 300);
    auto* label = new QLabel("x", &form);
    label->setGeometry(20, 30, 100, 50);
    form.show();
    // The form must really be on screen before mapToGlobal gives the position the overlay is
    // compared with.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QWidget* blocked = nullptr;
    // A marker that is neither null nor the label, so a callback passing null would differ from no
    // callback at all. It is never dereferenced.
    QWidget* unblocked = reinterpret_cast<QWidget*>(1);
    TBlockUI::SetOnAfterBloquear([&](QWidget* w) { blocked = w; });
    TBlockUI::SetOnAfterDesbloquear([&](QWidget* w) { unblocked = w; });
    {
        TBlockUI block(&form, label);
        EXPECT_EQ(block.GetTarget(), label);
        block.Bloquear();
        QWidget* ov = TBlockUI::overlay();
        ASSERT_NE(ov, nullptr);
        EXPECT_TRUE(ov->isVisible());
        // The overlay is positioned in screen coordinates, not relative to the form.
        EXPECT_EQ(ov->geometry(), QRect(label->mapToGlobal(QPoint(0, 0)), label->size()));
        EXPECT_EQ(blocked, label);
        block.Bloquear();  // a second call keeps the one overlay
        EXPECT_EQ(TBlockUI::overlay(), ov);
        block.FormBloqueioOnClick();
    }  // the destructor unblocks
    EXPECT_EQ(TBlockUI::overlay(), nullptr);
    EXPECT_EQ(unblocked, label);
    // The callbacks capture local variables by reference and outlive this test, so they must be
    // removed before it returns.
    TBlockUI::SetOnAfterBloquear({});
    TBlockUI::SetOnAfterDesbloquear({});
}

TEST(BlockUI, RectangleAndSharedState) {
    QWidget form;
    TBlockUI first(&form, 10, 20, 30, 40);
    EXPECT_EQ(first.GetTarget(), nullptr);
    first.Bloquear();
    ASSERT_NE(TBlockUI::overlay(), nullptr);
    EXPECT_EQ(TBlockUI::overlay()->geometry(), QRect(10, 20, 30, 40));
    first.Desbloquear();
    EXPECT_EQ(TBlockUI::overlay(), nullptr);
    first.Desbloquear();  // nothing to undo

    // A second instance takes over the target of the first.
    QLabel other;
    TBlockUI second(&form, &other);
    EXPECT_EQ(first.GetTarget(), &other);

    // Without a target or a whole rectangle nothing is shown.
    second.SetTarget(nullptr);
    second.Bloquear();
    EXPECT_EQ(TBlockUI::overlay(), nullptr);
    // The third value is the width; leaving it undefined makes the rectangle incomplete.
    second.SetTarget(1, 2, TBlockUI::NaoDefinido, 4);
    second.Bloquear();
    EXPECT_EQ(TBlockUI::overlay(), nullptr);
}
