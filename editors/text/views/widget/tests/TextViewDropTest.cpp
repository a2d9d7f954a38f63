// Items of the API library pane dropped on the MSM and Structured Text views: the drag and drop
// events with the pane's data reach the view, which hands the call to the call dialogs, adds the
// object variable of a class or refuses objects inside an API.
#include "foundation/UiText.h"
#include "ui/DocTemplate.h"
#include "app/MainFrame.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/tests/EditTestSupport.h"
#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/widget/PouTextView.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "ui/core/EditorDrop.h"
#include "foundation/CoreContext.h"
#include "foundation/tests/WaitFor.h"
#include "model/VariableTable.h"
#include "pou/ApiMgr.h"
#include "pou/PouDevice.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace editordrop;

namespace {

QApplication* fnApp() {
    static int argc = 1;
    static char name[] = "text_views_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

class CGlobalsDevice : public IPouDevice {
public:
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    CVariableTableBase globals;
};

// The call dialogs' stand-in: the API dialog confirms with fixed arguments, the object call
// dialog is only recorded.
class CDropDialogs : public ITextCallDialogs {
public:
    bool fnRunApiDialog(CPouViewModel& view, const stApiCallRequest& r) override {
        apis.push_back(r);
        view.fnInsertApiCallText(r.strLib, r.pApi->fnGetName(), {{QStringLiteral("K1")}, {}, {}}, -1);
        return true;
    }
    bool fnRunObjFunDialog(CPouViewModel&, const stObjFunCallRequest& r) override {
        objFuns.push_back(r);
        return false;
    }
    std::vector<stApiCallRequest> apis;
    std::vector<stObjFunCallRequest> objFuns;
};

class TextViewDropTest : public ::testing::Test {
protected:
    TextViewDropTest() {
        fnResetCoreContext();
        fnInstallTextPouEditors(&msmTemplate, &stTemplate);
        CPouViewModel::stFnSetCallDialogs(&dialogs);
        // The frame puts its own user interface in; the test reads the messages.
        fnSetUiServices(&ui);
        win.resize(1100, 760);
        win.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&win));
        api = new CPOU_BASE(nullptr, CPOU_BASE::KIND_API, QStringLiteral("HOME"), nullptr,
                            CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
        EXPECT_EQ(CAPI_Mgr::stFnGetInstance()->fnAddApiItem(QStringLiteral("MOTION"), api), CAPI_Mgr::R_DONE);
    }
    ~TextViewDropTest() override {
        const auto subs = area->subWindowList();
        for (QMdiSubWindow* w : subs)
            delete w;
        CPouViewModel::stFnSetCallDialogs(nullptr);
        CPOU_BASE::stFnSetEditorHost(nullptr);
        fnResetCoreContext();
    }
    CPouTextView* fnOpen(CPOU_BASE& pou) {
        CDocTemplate& t = pou.fnGetSubLang() == CPOU_BASE::LANG_ST ? stTemplate : msmTemplate;
        auto* f = dynamic_cast<CPouFrame*>(t.fnOpenDocument(area, &pou));
        if (!f)
            return nullptr;
        f->fnActivate();
        QApplication::processEvents();
        return qobject_cast<CPouTextView*>(f->fnGetEditor()->parentWidget());
    }
    static std::unique_ptr<QMimeData> fnData(int item, const QString& lib, const QString& name,
                                             const QString& fun = QString()) {
        stApiDrag drag;
        drag.item = item;
        drag.libType = item == ITEM_API ? 0 : -1;
        if (item == ITEM_API) {
            drag.lib = lib;
            drag.api = name;
        } else {
            drag.className = name;
            drag.function = fun;
        }
        auto data = std::make_unique<QMimeData>();
        data->setData(fnApiNodeMimeType(), fnEncodeApiDrag(drag));
        return data;
    }
    // Enter, move and drop over the editor's middle. A drop on the editor reaches the view: the
    // editor and its viewport take no drops themselves. Whether the view took it.
    bool fnDrop(CPouTextView* v, const QMimeData* data) {
        EXPECT_FALSE(v->fnGetEditor()->acceptDrops());
        EXPECT_FALSE(v->fnGetEditor()->viewport()->acceptDrops());
        EXPECT_TRUE(v->acceptDrops());
        const QPoint at = v->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &enter);
        QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &move);
        EXPECT_EQ(enter.isAccepted(), move.isAccepted());
        if (!enter.isAccepted())
            return false;
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &drop);
        EXPECT_TRUE(drop.isAccepted());
        return true;
    }

    QApplication* app = fnApp(); // before any widget
    CRecordingUi ui;
    CDropDialogs dialogs;
    CDocTemplate msmTemplate{DOC_POU_IL, "MSM"};
    CDocTemplate stTemplate{DOC_POU_ST, "Structured Text"};
    CMainFrame win;
    QMdiArea* area = win.fnGetMdiArea();
    CPOU_BASE* api = nullptr;
};

} // namespace

TEST_F(TextViewDropTest, ADroppedApiOpensTheCallDialogInMsmAndStructuredText) {
    CPOU_BASE msm(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    msm.fnSetMsmText({QStringLiteral("   LD X0"), QString()});
    CPOU_BASE st(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Count"), nullptr, CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST, false, nullptr);
    for (CPOU_BASE* pou : {&msm, &st}) {
        dialogs.apis.clear();
        CPouTextView* v = fnOpen(*pou);
        ASSERT_NE(v, nullptr);
        v->fnGetEditor()->fnModel().fnSetSel(0, 1, 0, 1);
        ASSERT_TRUE(fnDrop(v, fnData(ITEM_API, QStringLiteral("MOTION"), QStringLiteral("HOME")).get()));
        // The dialog opens once the drag has ended.
        EXPECT_TRUE(dialogs.apis.empty());
        ASSERT_TRUE(fnWaitUntil([this] { return !dialogs.apis.empty(); })) << pou->fnGetName().toStdString();
        ASSERT_EQ(dialogs.apis.size(), 1u);
        EXPECT_EQ(dialogs.apis[0].pApi, api);
        EXPECT_EQ(dialogs.apis[0].strLib, "MOTION");
        EXPECT_EQ(dialogs.apis[0].nValueA, 3);
        EXPECT_EQ(dialogs.apis[0].nValueB, -1);
        EXPECT_EQ(dialogs.apis[0].nTrigger, -1);
        EXPECT_TRUE(dialogs.apis[0].args.inputs.isEmpty());
        // The confirmed call is written at the caret line.
        if (pou == &msm) {
            EXPECT_EQ(v->fnGetEditor()->fnModel().fnGetLine(1).trimmed(), "CALL_API MOTION:HOME(K1)");
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(TextViewDropTest, ClassesAndFunctionsGoIntoMsmOnlyAndNeverIntoAnApi) {
    CGlobalsDevice device;
    CPOU_BASE msm(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), &device, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    CPouTextView* v = fnOpen(msm);
    ASSERT_NE(v, nullptr);
    const QString cls = QStringLiteral("AXIS");
    // A function while no variable of its class is declared: one is added and named in the call.
    ASSERT_TRUE(fnDrop(v, fnData(ITEM_FUNCTION, QString(), cls, QStringLiteral("Start")).get()));
    ASSERT_TRUE(fnWaitUntil([this] { return !dialogs.objFuns.empty(); }));
    EXPECT_EQ(dialogs.objFuns[0].strClass, cls);
    EXPECT_EQ(dialogs.objFuns[0].strFunction, "Start");
    EXPECT_EQ(dialogs.objFuns[0].strObject, "AXIS_1");
    ASSERT_NE(device.globals.fnFindVar(QStringLiteral("AXIS_1")), nullptr);
    // Again: the class is declared now, so none is added and the dialog gets no name.
    ASSERT_TRUE(fnDrop(v, fnData(ITEM_FUNCTION, QString(), cls, QStringLiteral("Start")).get()));
    ASSERT_TRUE(fnWaitUntil([this] { return dialogs.objFuns.size() == 2; }));
    EXPECT_TRUE(dialogs.objFuns[1].strObject.isEmpty());
    EXPECT_EQ(device.globals.fnFindVar(QStringLiteral("AXIS_2")), nullptr);
    // A class always adds the next one.
    ASSERT_TRUE(fnDrop(v, fnData(ITEM_CLASS, QString(), cls).get()));
    ASSERT_TRUE(fnWaitUntil([&] { return device.globals.fnFindVar(QStringLiteral("AXIS_2")) != nullptr; }));
    EXPECT_TRUE(ui.messages.isEmpty());

    // Structured Text takes no objects.
    CPOU_BASE st(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Count"), &device, CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST, false, nullptr);
    CPouTextView* sv = fnOpen(st);
    ASSERT_NE(sv, nullptr);
    EXPECT_FALSE(fnDrop(sv, fnData(ITEM_CLASS, QString(), cls).get()));
    EXPECT_FALSE(fnDrop(sv, fnData(ITEM_FUNCTION, QString(), cls, QStringLiteral("Start")).get()));

    // The MSM editor of an API: the drop is taken and refused with the message; nothing is added.
    CPOU_BASE apiPou(nullptr, CPOU_BASE::KIND_API, QStringLiteral("MINE"), &device, CPOU_BASE::LANG_MSM,
                     CPOU_BASE::LANG_MSM, false, nullptr);
    CPouTextView* av = fnOpen(apiPou);
    ASSERT_NE(av, nullptr);
    for (int item : {int(ITEM_CLASS), int(ITEM_FUNCTION)}) {
        ui.messages.clear();
        ASSERT_TRUE(fnDrop(av, fnData(item, QString(), cls, QStringLiteral("Start")).get()));
        ASSERT_TRUE(fnWaitUntil([this] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messages, QStringList{fnUiString(62798, "API is not support object!")});
    }
    EXPECT_EQ(device.globals.fnFindVar(QStringLiteral("AXIS_3")), nullptr);
    EXPECT_EQ(dialogs.objFuns.size(), 2u);
    // Foreign data is not taken.
    QMimeData text;
    text.setText(QStringLiteral("MOTION:HOME"));
    EXPECT_FALSE(fnDrop(v, &text));
}
