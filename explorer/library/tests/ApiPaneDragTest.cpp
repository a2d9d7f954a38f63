// Dragging from the API library pane onto an MSM editor in the whole application: the data the
// pane's tree gives its selected API, class and function nodes, and the drop of an API on the
// program's editor, which hands a new call to the call dialog.
#include "ui/DocTemplate.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/views/widget/PouTextView.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "ui/core/EditorDrop.h"
#include "explorer/library/DockAPI.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "taskmgr/TaskMgr.h"

#include "app/tests/FrameTestSupport.h"
#include "foundation/tests/WaitFor.h"

#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace editordrop;

namespace {

// Records each API call request the editor hands to the call dialogs instead of showing a dialog;
// both handlers return false, and object-function requests are not kept.
class CCallRecorder : public ITextCallDialogs {
public:
    bool fnRunApiDialog(CPouViewModel&, const stApiCallRequest& r) override {
        apis.push_back(r);
        return false;
    }
    bool fnRunObjFunDialog(CPouViewModel&, const stObjFunCallRequest&) override { return false; }
    // Requests in the order they arrive; the test reads only the first one after the drop.
    std::vector<stApiCallRequest> apis;
};

class ApiPaneDragTest : public FrameTest {
protected:
    // The call dialogs are cleared before the frame goes down because the recorder lives on the
    // test's stack, and a later call would otherwise reach it after it is gone.
    void TearDown() override {
        CPouViewModel::stFnSetCallDialogs(nullptr);
        FrameTest::TearDown();
    }
    // The data the pane's tree gives for the node selected in it.
    std::unique_ptr<QMimeData> fnDragData(CDockAPI& pane, stApiNode* pNode) {
        // Selecting through the pane sets the tree's selection model, so the data below is built
        // from the same indexes a drag of that node would use; the check makes sure exactly one
        // node is selected.
        pane.fnSelectNode(pNode);
        CAPI_ViewTree* tree = pane.fnGetTree();
        const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
        EXPECT_EQ(selected.size(), 1);
        // The model's mimeData returns a new object that the caller owns, so the unique_ptr takes
        // it over and frees it.
        return std::unique_ptr<QMimeData>(tree->model()->mimeData(selected));
    }
};

} // namespace

TEST_F(ApiPaneDragTest, TheSelectedNodesDataIsWhatTheEditorsReadAndAnApiDropOpensTheCall) {
    m_app = std::make_unique<CMovikApp>();
    fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
    ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
    CDockAPI& pane = *fnInstallApiPane(*m_app);
    fnFrame().fnGetPane(CMainFrame::PANE_API)->show();
    fnNewProject();
    CApiTreeModel& model = pane.fnGetModel();

    // A library of the model's folder with one API, shown in the pane.
    CAPI_Lib* pLib = nullptr;
    // The trailing 0 is the library type that the decoded API drag is later expected to report.
    CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(QStringLiteral("MOTION"), pLib, 0);
    ASSERT_NE(pLib, nullptr);
    CAPI_Folder* pFolder = nullptr;
    pLib->fnGetOrAddFolder(QStringLiteral("General"), pFolder);
    ASSERT_NE(pFolder, nullptr);
    CPOU_BASE* pApi = nullptr;
    pFolder->fnAddItem(QStringLiteral("HOME"), QString(), CPOU_BASE::LANG_MSM, pApi);
    ASSERT_NE(pApi, nullptr);
    // The model is filled from the libraries node and the pane is synced before the search, since
    // the node for HOME exists only after that fill.
    model.fnFillLibGroup(model.fnLibrariesNode(), 0);
    pane.fnSync();
    stApiNode* pApiNode = model.fnFindApiNode(pApi);
    ASSERT_NE(pApiNode, nullptr);

    // What each selected node gives the editors.
    const stApiDrag api = fnDecodeApiDrag(fnDragData(pane, pApiNode).get());
    EXPECT_EQ(api.item, ITEM_API);
    EXPECT_EQ(api.libType, 0);
    EXPECT_EQ(api.lib, "MOTION");
    EXPECT_EQ(api.api, "HOME");
    // A library node decodes to ITEM_NONE, so only API, class and function nodes give the editors
    // something to read.
    EXPECT_EQ(fnDecodeApiDrag(fnDragData(pane, model.fnFindLibNode(pLib)).get()).item, ITEM_NONE);
    // The last class under the objects node is taken, with a guard for a model that has no objects
    // node.
    stApiNode* pClass = model.fnObjectsNode() ? model.fnObjectsNode()->fnLastChild() : nullptr;
    ASSERT_NE(pClass, nullptr) << "the model's object classes";
    const stApiDrag cls = fnDecodeApiDrag(fnDragData(pane, pClass).get());
    EXPECT_EQ(cls.item, ITEM_CLASS);
    EXPECT_EQ(cls.className, pClass->item.pClass->NAME);
    // Only the first object-function child is checked before the loop breaks; a class without one
    // skips the function check without failing.
    for (const auto& child : pClass->children)
        if (child->item.kind == CAPI_Item::OBJECT_FUN) {
            const stApiDrag fun = fnDecodeApiDrag(fnDragData(pane, child.get()).get());
            EXPECT_EQ(fun.item, ITEM_FUNCTION);
            EXPECT_EQ(fun.className, pClass->item.pClass->NAME);
            EXPECT_EQ(fun.function, child->item.pFun->NAME);
            break;
        }

    // The API dropped on the editor of a program of the device.
    CCallRecorder calls;
    // The recorder is installed before the drop so that the view model sends the API request to
    // it.
    CPouViewModel::stFnSetCallDialogs(&calls);
    auto* tm = dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* pPou = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                                   CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(pPou, nullptr);
    pPou->fnOpen(false);
    auto* frame = dynamic_cast<CPouFrame*>(pPou->fnGetFrame());
    ASSERT_NE(frame, nullptr);
    // The editor's parent widget is the text view, and the drag events are sent to that view.
    auto* view = qobject_cast<CPouTextView*>(frame->fnGetEditor()->parentWidget());
    ASSERT_NE(view, nullptr);
    // New drag data is made because each earlier object was freed right after it was decoded.
    const std::unique_ptr<QMimeData> data = fnDragData(pane, pApiNode);
    const QPoint at = view->rect().center();
    // The view has to accept the enter event with this data, or a real drag would never reach the
    // drop.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    // The request is awaited instead of checked at once, because the drop may pass it on through
    // the event loop.
    ASSERT_TRUE(fnWaitUntil([&] { return !calls.apis.empty(); }));
    // The request carries the dropped API's own object and its library's name.
    EXPECT_EQ(calls.apis[0].pApi, pApi);
    EXPECT_EQ(calls.apis[0].strLib, "MOTION");
    EXPECT_EQ(calls.apis[0].nValueA, 3);
}
