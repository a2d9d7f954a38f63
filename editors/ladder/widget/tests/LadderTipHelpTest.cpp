// A click on the tip of a ladder box brings the output pane's instruction help forward, at the
// library entry's page for an API box.

#include "editors/ladder/widget/LadderTipWnd.h"
#include "editors/ladder/widget/PouViewLD.h"

#include "app/OutputPane.h"
#include "app/tests/TestApp.h"
#include "app/core/OutputList.h"
#include "ladder/Ladder.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(LadderTipHelpTest, AClickShowsTheHelpTabAndAnApiEntrysPage) {
    fnTestApp();
    QTemporaryDir libs;
    ASSERT_TRUE(libs.isValid());
    ASSERT_TRUE(QDir(libs.path()).mkpath(QStringLiteral("MOTIONLIB_HELP")));
    for (const char* page : {"MOTIONLIB_HELP/MoveAbs.htm", "MOTIONLIB_HELP/MOTIONLIB.htm"}) {
        QFile f(libs.filePath(QString::fromLatin1(page)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    COutputList list;
    CDockOutput out(&list);
    out.fnGetTabs()->setCurrentIndex(CDockOutput::TAB_BUILD);

    CLadder lad;
    CPouViewLD view(&lad, nullptr);
    CDlgLD_Tip* tip = view.fnGetTip();
    QStringList seen;
    tip->fnSetHelpHandler([&](const QString& lib, const QString& api) {
        seen << lib + QLatin1Char(':') + api;
        fnLdShowTipHelp(&out, libs.path(), lib, api);
    });
    tip->resize(120, 60);
    tip->show();
    // No API box shown yet: the help tab alone.
    QTest::mouseClick(tip, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(seen, QStringList({QStringLiteral(":")}));
    EXPECT_EQ(out.fnGetTabs()->currentIndex(), CDockOutput::TAB_HELP);
    COutputHelp* help = out.fnGetHelpPage(CDockOutput::TAB_HELP);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->fnModel().fnTarget(), QString());

    // An API box's names: its own page, or the library's page at the entry.
    const struct {
        const char *api, *target;
    } cases[] = {{"MoveAbs", "/MOTIONLIB_HELP/MoveAbs.htm"}, {"Home", "/MOTIONLIB_HELP/MOTIONLIB.htm#Home"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.api);
        out.fnGetTabs()->setCurrentIndex(CDockOutput::TAB_BUILD);
        fnLdShowTipHelp(&out, libs.path(), QStringLiteral("MOTIONLIB"), QString::fromLatin1(c.api));
        EXPECT_EQ(out.fnGetTabs()->currentIndex(), CDockOutput::TAB_HELP);
        EXPECT_EQ(help->fnModel().fnTarget(), libs.path() + QString::fromLatin1(c.target));
    }
    // No output pane: nothing to show, nothing breaks.
    fnLdShowTipHelp(nullptr, libs.path(), QStringLiteral("MOTIONLIB"), QStringLiteral("MoveAbs"));
}

} // namespace
