// Items dropped on a ladder view in its POU window: the drag and drop events reach the view with
// the data the project tree and the API library pane write, and the view opens the dialog that
// belongs to the item.
#include "foundation/UiText.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/LadderViewDialogs.h"
#include "editors/ladder/widget/PouViewLD.h"

#include "ui/DocTemplate.h"
#include "ui/core/EditorDrop.h"
#include "explorer/core/ProjectTreeModel.h"
#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/tests/WaitFor.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Creates the QApplication only when none exists yet, so it returns null if another fixture
// already made one. The statics keep argc and argv alive for the whole life of the application, as
// QApplication requires.
QApplication* fnDropApp() {
    static int argc = 1;
    static char name[] = "ladder_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// Collects each message box text in shown instead of showing it. Yes/no questions get the default
// they were passed, and folder browsing always declines.
class CDropUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { shown.append(text); }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList shown;
};

// Records the dialogs the view opens, with their arguments, and confirms none.
class CDialogRecorder : public ILadderViewDialogs {
public:
    bool fnMacroDialog(CPouViewLD&, const QString& name, int info, int index) override {
        opened.append(QStringLiteral("macro %1 %2 %3").arg(name).arg(info).arg(index));
        return false;
    }
    bool fnTriggerDialog(CPouViewLD&, const QString& pou, int task, int condition, bool locked) override {
        opened.append(QStringLiteral("launch %1 %2 %3 %4").arg(pou).arg(task).arg(condition).arg(locked));
        return false;
    }
    // Records the library and API, then how many argument names the in, out and inOut lists hold
    // together, then condition, index and task. "api MOTION:MOVE1 0 3 -1 -1" therefore reads: no
    // arguments, condition 3, index -1, task -1.
    bool fnApiCallDialog(CPouViewLD&, const QString& lib, const QString& api, const QStringList& in,
                         const QStringList& out, const QStringList& inOut, int condition, int index,
                         int task) override {
        opened.append(QStringLiteral("api %1:%2 %3 %4 %5 %6")
                          .arg(lib, api)
                          .arg(in.size() + out.size() + inOut.size())
                          .arg(condition)
                          .arg(index)
                          .arg(task));
        return false;
    }
    QStringList opened;
};

// The fixture opens the sample project, adds the macro Mac to Plc0 and the textual program Txt,
// and registers MOTION/General/MOVE1. It then opens Plc0 in the ladder editor inside an MDI area
// and builds the project tree model that the drags come from.
class LadderDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnDropApp();
        // The core context is reset and the task manager factory installed before the project file
        // opens, because the project's device task manager is used right after.
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&ui);
        fnSetLadderViewDialogs(&dialogs);
        CToolbarStatus::stFnResetInstance();
        // stFnOpenFile fills error on failure, and the assertion prints it.
        QString error;
        project = CProject::stFnOpenFile(
            QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), error);
        ASSERT_TRUE(project) << error.toStdString();
        tm = static_cast<CTaskMgrBase*>(project->fnGetCurDevice()->fnGetTaskMgr());
        pou = tm->fnFindPouByName(QStringLiteral("Plc0"));
        ASSERT_NE(pou, nullptr);
        // The macro belongs to Plc0, the POU this view edits. The refused-items test checks that a
        // macro of another POU is not taken.
        mac = pou->fnAddLadMacro(QStringLiteral("Mac"), QString());
        ASSERT_NE(mac, nullptr);
        textual = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Txt"), CPOU_BASE::LANG_MSM,
                               CPOU_BASE::LANG_MSM, true, nullptr, nullptr);
        ASSERT_NE(textual, nullptr);
        // A library with one API.
        CAPI_Lib* pLib = nullptr;
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(QStringLiteral("MOTION"), pLib, 0);
        ASSERT_NE(pLib, nullptr);
        CAPI_Folder* pFolder = nullptr;
        pLib->fnGetOrAddFolder(QStringLiteral("General"), pFolder);
        ASSERT_NE(pFolder, nullptr);
        CPOU_BASE* pApi = nullptr;
        pFolder->fnAddItem(QStringLiteral("MOVE1"), QString(), CPOU_BASE::LANG_MSM, pApi);
        ASSERT_NE(pApi, nullptr);

        // The ladder editor must be installed on the template before fnOpenDocument, or the
        // document is not a CLadderPouFrame, the dynamic_cast yields null and the assertion stops
        // SetUp.
        fnInstallLadderPouEditor(&ldTemplate);
        win.resize(1200, 700);
        win.setCentralWidget(area = new QMdiArea(&win));
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        auto* frame = dynamic_cast<CLadderPouFrame*>(ldTemplate.fnOpenDocument(area, pou));
        ASSERT_NE(frame, nullptr);
        frame->fnActivate();
        view = frame->fnGetView();
        ASSERT_NE(view, nullptr);
        // Built after Mac, Txt and the library exist, so fnFindPouNode can find their nodes.
        tree.fnRebuildTree(project.get());
    }
    void TearDown() override {
        // area is still null if SetUp stopped before the window was built, so the list is then
        // empty. The sub windows are deleted before project.reset(), so no frame outlives the POU
        // it was opened on.
        const auto subs = area ? area->subWindowList() : QList<QMdiSubWindow*>();
        for (QMdiSubWindow* w : subs)
            delete w;
        project.reset();
        fnSetLadderViewDialogs(nullptr);
        CToolbarStatus::stFnResetInstance();
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    // Builds the payload the API library pane writes: an encoded stApiDrag stored under the API
    // node MIME type.
    static std::unique_ptr<QMimeData> fnLibraryData(const QString& lib, const QString& api) {
        editordrop::stApiDrag drag;
        drag.item = editordrop::ITEM_API;
        drag.libType = 0;
        drag.lib = lib;
        drag.api = api;
        auto data = std::make_unique<QMimeData>();
        data->setData(editordrop::fnApiNodeMimeType(), editordrop::fnEncodeApiDrag(drag));
        return data;
    }
    std::unique_ptr<QMimeData> fnTreeData(CProjectTreeModel::stNode* n) {
        // Takes ownership of the model's mimeData for the single index of node n.
        return std::unique_ptr<QMimeData>(tree.mimeData({tree.fnIndexOf(n)}));
    }
    // Drags the data over the middle of the view and drops it as the desktop does: enter, move,
    // drop. Whether the view took it.
    bool fnDrop(const QMimeData* data) {
        QWidget* vp = view->viewport();
        const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at.toPoint(), offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &enter);
        // A refused enter ends the drag here, with no move or drop sent. That false result is how
        // the tests detect refused items.
        if (!enter.isAccepted())
            return false;
        // Of the offered copy and move actions, the view must pick copy at enter and again at
        // drop.
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDragMoveEvent move(at.toPoint(), offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        EXPECT_TRUE(move.isAccepted());
        // QDropEvent takes the QPointF itself, while the drag events take the rounded QPoint.
        QDropEvent drop(at, offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        return true;
    }

    // Members initialise in declaration order, so this call makes the QApplication exist before
    // win and tree are constructed.
    QApplication* app = fnDropApp();
    CDropUi ui;
    CDialogRecorder dialogs;
    std::unique_ptr<CProject> project;
    CTaskMgrBase* tm = nullptr;
    CPOU_BASE* pou = nullptr;
    CPOU_BASE* textual = nullptr;
    CPOU_BASE* mac = nullptr;
    CDocTemplate ldTemplate{DOC_POU_LD, QStringLiteral("ladder")};
    QMainWindow win;
    QMdiArea* area = nullptr;
    CPouViewLD* view = nullptr;
    CProjectTreeModel tree;
};

} // namespace

TEST_F(LadderDropTest, EachDroppedItemOpensItsDialogOnceTheDragHasEnded) {
    // The tree has no API node here, so a DEV_VAR node is made into one that names only MOVE1. The
    // expected dialog still names MOTION, the library registered in SetUp.
    CProjectTreeModel::stNode* apiItem = tree.fnFindKind(DEV_VAR);
    ASSERT_NE(apiItem, nullptr);
    apiItem->info.kind = API_ITEM;
    apiItem->info.fileName = QStringLiteral("MOVE1");
    CProjectTreeModel::stNode* macro = tree.fnFindPouNode(mac);
    ASSERT_NE(macro, nullptr);
    // Txt is looked up under m_hPrg, the tree's program branch.
    CProjectTreeModel::stNode* program = tree.fnFindPouNode(textual, tree.m_hPrg);
    ASSERT_NE(program, nullptr);
    // Each case gives a label for failure messages, the drag data, and the single dialog line its
    // drop must record.
    struct {
        const char* what;
        std::unique_ptr<QMimeData> data;
        QString opened;
    } kCases[] = {
        // A new call: no arguments, condition 3, no map entry, no task.
        {"library API", fnLibraryData(QStringLiteral("MOTION"), QStringLiteral("MOVE1")),
         QStringLiteral("api MOTION:MOVE1 0 3 -1 -1")},
        {"tree API item", fnTreeData(apiItem), QStringLiteral("api MOTION:MOVE1 0 3 -1 -1")},
        {"macro of this POU", fnTreeData(macro), QStringLiteral("macro Mac 3 -1")},
        {"textual program", fnTreeData(program), QStringLiteral("launch Txt -1 3 1")},
    };
    for (auto& c : kCases) {
        dialogs.opened.clear();
        ASSERT_TRUE(fnDrop(c.data.get())) << c.what;
        // Not while the drop's event runs.
        EXPECT_TRUE(dialogs.opened.isEmpty()) << c.what;
        // The dialog opens only after the drop's event has returned, so the test waits for it to
        // arrive.
        EXPECT_TRUE(fnWaitUntil([this] { return !dialogs.opened.isEmpty(); })) << c.what;
        // Exactly one dialog per drop, with the expected arguments.
        EXPECT_EQ(dialogs.opened, QStringList{c.opened}) << c.what;
    }
    // None of the accepted drops produced a message box.
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(LadderDropTest, RefusedItemsAreNotTakenAndAnApiGoneSinceTheDragSaysSo) {
    // Not taken: a ladder program, another POU's macro, a monitored view, foreign data.
    CProjectTreeModel::stNode* ladder = tree.fnFindPouNode(pou);
    ASSERT_NE(ladder, nullptr);
    // Plc0 is itself the ladder POU shown in the view, and its tree node is refused.
    EXPECT_FALSE(fnDrop(fnTreeData(ladder).get()));
    CPOU_BASE* other = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Other"), CPOU_BASE::LANG_LD,
                                    CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    CPOU_BASE* otherMac = other->fnAddLadMacro(QStringLiteral("OtherMac"), QString());
    // The tree is rebuilt so that Other and OtherMac get nodes.
    tree.fnRebuildTree(project.get());
    CProjectTreeModel::stNode* otherMacro = tree.fnFindPouNode(otherMac);
    ASSERT_NE(otherMacro, nullptr);
    EXPECT_FALSE(fnDrop(fnTreeData(otherMacro).get()));
    // Plain text naming the API is not the API node MIME type, so it is refused.
    QMimeData text;
    text.setText(QStringLiteral("MOTION:MOVE1"));
    EXPECT_FALSE(fnDrop(&text));
    // While monitoring, even valid library data is refused at enter. Monitoring is switched off
    // again before the next drop.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    EXPECT_FALSE(fnDrop(fnLibraryData(QStringLiteral("MOTION"), QStringLiteral("MOVE1")).get()));
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    // Lets any deferred dialog run before checking that none opened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.opened.isEmpty());
    // An API no loaded library has (any more): the view says so and opens nothing.
    ASSERT_TRUE(fnDrop(fnLibraryData(QStringLiteral("MOTION"), QStringLiteral("GONE")).get()));
    EXPECT_TRUE(fnWaitUntil([this] { return !ui.shown.isEmpty(); }));
    EXPECT_EQ(ui.shown, QStringList{fnUiString(61287, "API is not existed")});
    EXPECT_TRUE(dialogs.opened.isEmpty());
}
