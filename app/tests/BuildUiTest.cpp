// A build from the menu as the user sees it: the progress window with its texts, and the saves
// the options ask for before and after it.
#include "app/OutputPane.h"
#include "app/TaskMgrUi.h"
#include "foundation/UiText.h"
#include "taskmgr/BatchBuild.h"

#include "FrameTestSupport.h"

#include <QFile>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct stStep {
    int position;
    QString text;
    bool bShown;
    bool operator==(const stStep& o) const {
        return position == o.position && text == o.text && bShown == o.bShown;
    }
};

std::ostream& operator<<(std::ostream& os, const stStep& s) {
    return os << s.position << ' ' << s.text.toStdString() << (s.bShown ? " shown" : " hidden");
}

// The program builds are batch runs for the driver.
class CBatchOn : public IBatchBuild {
public:
    int fnScanFolder(const QString&) override { return 0; }
    void fnBuildAll() override {}
    bool fnWriteReport() override { return true; }
    bool fnIsBatchMode() const override { return true; }
};

class BuildUiTest : public FrameTest {
protected:
    // Every change of the bar, with the text and whether the window was shown at that moment.
    void fnWatchProgress() {
        CDlgProgress* pDlg = m_app->fnGetTaskUi()->fnGetProgressDialog();
        EXPECT_NE(pDlg, nullptr);
        auto* pBar = pDlg->findChild<QProgressBar*>(QStringLiteral("progressBar"));
        QObject::connect(pBar, &QProgressBar::valueChanged, pDlg, [this, pDlg](int v) {
            m_steps.push_back({v, pDlg->fnGetText(), pDlg->isVisible()});
        });
    }
    std::vector<stStep> m_steps;
};

TEST_F(BuildUiTest, CompileFromTheMenuShowsItsStepsAndHidesTheProgressWindow) {
    fnStart();
    fnNewProject();
    fnWatchProgress();
    CModalScript script;
    fnCommand(ID_COMPILE);
    const COutputList* out = fnFrame().fnGetOutputList();
    ASSERT_FALSE(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed) << out->fnCopyText().toStdString();
    const std::vector<stStep> expected = {
        {5, fnUiString(62654, "Start..."), true},
        {10, QStringLiteral("......"), true},
        {15, fnUiString(62655, "Compile %1 POU...").arg(QLatin1String("Init")), true},
        {20, fnUiString(62655, "Compile %1 POU...").arg(QLatin1String("Task1")), true},
        {30, fnUiString(62655, "Compile %1 POU...").arg(QLatin1String("Task2")), true},
        {40, fnUiString(62655, "Compile %1 POU...").arg(QLatin1String("Task3")), true},
        {50, fnUiString(62655, "Compile %1 POU...").arg(QLatin1String("Task4")), true},
        {60, fnUiString(62656, "Compile Program POU..."), true},
        {70, fnUiString(62657, "Compile API..."), true},
        {80, fnUiString(62658, "Compile DevicePOU..."), true},
        // The end is reported beyond the range: the bar shows full.
        {100, fnUiString(62660, "Finished."), true},
    };
    EXPECT_EQ(m_steps, expected);
    EXPECT_FALSE(m_app->fnGetTaskUi()->fnGetProgressDialog()->isVisible());
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
}

// Where the project is kept decides how its saves end.
enum class EPlace { Folder, NoFile, Unwritable };

struct stSaveCase {
    const char* name;
    bool bSaveBeforeCompile;
    EPlace place;
    bool bBatch;
    bool bCopyBefore; // the ".tmp" copy written before the build (and removed when it ends)
    bool bFileAfter;  // the project file written after the build
    bool bModifiedAfter;
};

constexpr stSaveCase kSaveCases[] = {
    {"saved before and after a good build", true, EPlace::Folder, false, true, true, false},
    {"option off: nothing saved, still modified", false, EPlace::Folder, false, false, false, true},
    // A new project asks for its file; cancelled, it is not saved after the build either.
    {"save as cancelled: no save after, still modified", true, EPlace::NoFile, false, false, false, true},
    // A folder that cannot be made: the save fails and the project stays modified, so closing
    // still asks.
    {"failed save keeps the modified flag", true, EPlace::Unwritable, false, false, false, true},
    {"batch run saves nothing", true, EPlace::Folder, true, false, false, true},
};

TEST_F(BuildUiTest, SavesAroundABuildAsTheOptionsAsk) {
    for (const stSaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.name);
        COption::stFnReset();
        COption::stFnGetInstance().m_bSaveBeforeCompile = c.bSaveBeforeCompile;
        COption::stFnGetInstance().m_bSaveApiBeforeCompile = false;
        fnStart();
        fnNewProject();
        CProject* pProject = m_app->fnGetProject();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("work.qpf"));
        if (c.place == EPlace::Folder) {
            pProject->fnSetFolder(dir.path());
            pProject->fnSetFileName(QStringLiteral("work.qpf"));
        } else if (c.place == EPlace::Unwritable) {
            QFile blocker(dir.filePath(QStringLiteral("blocker")));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            pProject->fnSetFolder(dir.filePath(QStringLiteral("blocker/sub")));
            pProject->fnSetFileName(QStringLiteral("work.qpf"));
        }
        ASSERT_TRUE(pProject->fnIsModified());
        fnWatchProgress();
        // The temporary copy as the build runs.
        bool bCopyDuring = false;
        QObject::connect(m_app->fnGetTaskUi()->fnGetProgressDialog()->findChild<QProgressBar*>(
                             QStringLiteral("progressBar")),
                         &QProgressBar::valueChanged,
                         [&] { bCopyDuring = bCopyDuring || QFile::exists(file + QStringLiteral(".tmp")); });
        CModalScript script;
        if (c.place == EPlace::NoFile && !c.bBatch)
            script.fnThen([](QWidget* w) { QMetaObject::invokeMethod(w, "reject"); });
        // A save that fails says why, before the build and after it.
        if (c.place == EPlace::Unwritable && !c.bBatch)
            script.fnAnswer(QMessageBox::Ok).fnAnswer(QMessageBox::Ok);
        CBatchOn batch;
        IBatchBuild* pPrevBatch = c.bBatch ? fnSetBatchBuild(&batch) : nullptr;
        fnCommand(ID_COMPILE);
        if (c.bBatch)
            fnSetBatchBuild(pPrevBatch);
        ASSERT_FALSE(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed)
            << fnFrame().fnGetOutputList()->fnCopyText().toStdString();
        EXPECT_EQ(bCopyDuring, c.bCopyBefore);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".tmp")));
        EXPECT_EQ(QFile::exists(file), c.bFileAfter);
        EXPECT_EQ(pProject->fnIsModified(), c.bModifiedAfter);
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        for (const QString& m : script.m_messages)
            EXPECT_TRUE(m.contains(QStringLiteral("Cannot create the folder"))) << m.toStdString();
        if (c.bBatch) {
            bool bEverShown = false;
            for (const stStep& s : m_steps)
                bEverShown = bEverShown || s.bShown;
            EXPECT_FALSE(bEverShown);
        }
        m_steps.clear();
        m_app.reset();
        fnResetCoreContext();
    }
}

} // namespace

TEST_F(BuildUiTest, AFailedBuildKeepsTheModifiedFlagAfterTheCopyBeforeIt) {
    // The save before a build writes only the build's temporary copy: when the build then fails,
    // the project file does not hold the work and closing must still ask.
    COption::stFnReset();
    COption::stFnGetInstance().m_bSaveBeforeCompile = true;
    fnStart();
    fnNewProject();
    CProject* pProject = m_app->fnGetProject();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    pProject->fnSetFolder(dir.path());
    pProject->fnSetFileName(QStringLiteral("work.qpf"));
    ASSERT_EQ(m_app->fnGetTaskUi()->fnSaveBeforeBuild(), 0);
    m_app->fnGetTaskUi()->fnBuildFinished(false, 0, 0);
    EXPECT_TRUE(pProject->fnIsModified());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("work.qpf"))));
    m_app.reset();
    fnResetCoreContext();
}
