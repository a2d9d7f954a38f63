#include "app/BackDoorKeys.h"
#include "app/core/BackDoor.h"

#include "TestApp.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(BackDoorKeys, TypedLettersReachTheKeysOnceAndTheWindowToo) {
    fnTestApp();
    CBackDoor door;
    std::vector<int> calls;
    door.fnAddUnit(QStringLiteral("KWMZT"), QStringLiteral("Mode"), [&](int on) { calls.push_back(on); });
    CBackDoorKeys keys(door);
    qApp->installEventFilter(&keys);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    // A widget that ignores keys passes them on to its parents.
    auto* plain = new QWidget(&window);
    plain->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(plain);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Capital letters as the keys send them; each key press counts once although it passes the
    // window on its way.
    QTest::keyClicks(edit, QStringLiteral("KWMZT"));
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(edit->text(), QStringLiteral("KWMZT"));
    plain->setFocus();
    QTest::keyClicks(plain, QStringLiteral("kwmzt"));
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
    qApp->removeEventFilter(&keys);
}
