// The library pane's drag data for the POU editors and what each editor does with it, without a
// window: API, class and function nodes, the library of the right list, the object variable a
// class drop adds.
#include "ui/core/EditorDrop.h"
#include "explorer/library/core/ApiDrag.h"
#include "explorer/library/core/ApiTreeModel.h"

#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "model/VariableTable.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

using namespace editordrop;

namespace {

class ApiDragTest : public ::testing::Test {
protected:
    // Resets the core context and installs the task manager factory before the project is built;
    // m_pTm is then the device's task manager seen as CTaskMgrBase. Each ASSERT ends SetUp early,
    // so the tests never run without a class or either API.
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("Line1"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        m_pTm = dynamic_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        // The class database is read from the source tree's data folder. The object-class and
        // object-function cases need a class from it that has at least one function.
        ASSERT_TRUE(CClassMgr::stFnGetInstance()->fnLoadClassDb(
            QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
        // Keeps the first class whose function list is not empty. The pointer is const in the
        // class list and is cast so that fnItem can store it in a CAPI_Item.
        for (const CClass* c : CClassMgr::stFnGetInstance()->fnGetClasses())
            if (!m_pClass && !c->funs.fnIsEmpty())
                m_pClass = const_cast<CClass*>(c);
        ASSERT_NE(m_pClass, nullptr) << "a class with a function";
        // The same library name in the libraries (list 0) and in the conflict group (list 3).
        m_pApi0 = fnAddApi(0);
        m_pApi3 = fnAddApi(3);
        ASSERT_NE(m_pApi0, nullptr);
        ASSERT_NE(m_pApi3, nullptr);
    }
    void TearDown() override {
        m_pProject.reset();
        fnResetCoreContext();
    }
    // Gets or adds library "MOTION" of list `type` and its folder "General", then adds the MSM API
    // "MOVE1" to it. Returns null when the library or the folder could not be had, and in that
    // case leaves m_libs[type] as it was.
    CPOU_BASE* fnAddApi(int type) {
        CAPI_Lib* pLib = nullptr;
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(QStringLiteral("MOTION"), pLib, type);
        CAPI_Folder* pFolder = nullptr;
        CPOU_BASE* pApi = nullptr;
        if (!pLib)
            return nullptr;
        pLib->fnGetOrAddFolder(QStringLiteral("General"), pFolder);
        if (!pFolder)
            return nullptr;
        pFolder->fnAddItem(QStringLiteral("MOVE1"), QString(), CPOU_BASE::LANG_MSM, pApi);
        m_libs[type] = pLib;
        return pApi;
    }
    // Builds the pane item a node of kind `kind` would carry. A kind of group 3 points at list 3's
    // library and m_pApi3, and any other group at list 0's. For example CONFLICT_API gives
    // m_libs[3] and m_pApi3, while SYSTEM_API gives m_libs[0] and m_pApi0. Kinds from OBJECT_CLASS
    // on also get the class and its first function.
    CAPI_Item fnItem(int kind) const {
        CAPI_Item item;
        item.kind = kind;
        if (CAPI_Item::stFnGroupOf(kind) >= 0) {
            const int type = CAPI_Item::stFnGroupOf(kind) == 3 ? 3 : 0;
            item.pLib = m_libs[type];
            item.pFolder = item.pLib->fnFindFolder(QStringLiteral("General"));
            item.pApi = type == 3 ? m_pApi3 : m_pApi0;
        }
        if (kind >= CAPI_Item::OBJECT_CLASS) {
            item.pClass = m_pClass;
            item.pFun = m_pClass->funs.fnGetHead();
        }
        return item;
    }
    // Runs a drag end to end: the item is encoded into fresh MIME data, and fnEditorDropFor
    // decides what an editor of that kind would do with it. The target POU is named "Main", and
    // bApiPou says whether that POU is itself an API.
    static stEditorDrop fnDrop(const CAPI_Item& item, E_EDITOR editor, bool bApiPou = false) {
        QMimeData data;
        fnAddApiDragData(item, data);
        stDropTarget target;
        target.editor = editor;
        target.pouName = QStringLiteral("Main");
        target.bPouIsApi = bApiPou;
        return fnEditorDropFor(&data, target);
    }

    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    CClass* m_pClass = nullptr;
    // Indexed by list number 0 to 4, matching fnAddApi's `type`.
    CAPI_Lib* m_libs[5] = {};
    CPOU_BASE* m_pApi0 = nullptr;
    CPOU_BASE* m_pApi3 = nullptr;
};

} // namespace

// Each case gives an item kind, an editor kind and whether the target POU is an API, with the
// action and name expected. A class drop carries no name, and a function drop carries the name of
// the class's first function.
TEST_F(ApiDragTest, EachEditorTakesApisAndOnlyMsmTakesObjects) {
    using I = CAPI_Item;
    // fnItem fills pFun with this same head function, so its name is the one expected for
    // OBJECT_FUN drops.
    const QString fun = m_pClass->funs.fnGetHead()->NAME;
    struct {
        int kind;
        E_EDITOR editor;
        bool bApiPou;
        E_ACTION action;
        QString name;
    } const kCases[] = {
        // An API of any group opens the call dialog in every editor.
        {I::SYSTEM_API, EDITOR_LADDER, false, DROP_API_CALL, QStringLiteral("MOVE1")},
        {I::SYSTEM_API, EDITOR_MSM, false, DROP_API_CALL, QStringLiteral("MOVE1")},
        {I::SYSTEM_API, EDITOR_ST, false, DROP_API_CALL, QStringLiteral("MOVE1")},
        {I::CONFLICT_API, EDITOR_LADDER, false, DROP_API_CALL, QStringLiteral("MOVE1")},
        {I::SYSTEM_API, EDITOR_MSM, true, DROP_API_CALL, QStringLiteral("MOVE1")},
        // A class adds an object variable, a function calls it: MSM only, never inside an API.
        {I::OBJECT_CLASS, EDITOR_MSM, false, DROP_OBJECT_VAR, QString()},
        {I::OBJECT_FUN, EDITOR_MSM, false, DROP_OBJ_FUN, fun},
        {I::OBJECT_CLASS, EDITOR_MSM, true, DROP_REFUSED_IN_API, QString()},
        {I::OBJECT_FUN, EDITOR_MSM, true, DROP_REFUSED_IN_API, QString()},
        {I::OBJECT_CLASS, EDITOR_ST, false, DROP_NONE, QString()},
        {I::OBJECT_CLASS, EDITOR_LADDER, false, DROP_NONE, QString()},
        {I::OBJECT_FUN, EDITOR_ST, false, DROP_NONE, QString()},
        {I::OBJECT_FUN, EDITOR_LADDER, false, DROP_NONE, QString()},
        // Libraries, folders and attributes give the editors nothing.
        {I::SYSTEM_LIB, EDITOR_MSM, false, DROP_NONE, QString()},
        {I::SYSTEM_FOLDER, EDITOR_LADDER, false, DROP_NONE, QString()},
        {I::OBJECT_ATTR, EDITOR_MSM, false, DROP_NONE, QString()},
    };
    // The kind and editor are printed on failure, so a failing row can be found in the table.
    for (const auto& c : kCases) {
        const stEditorDrop drop = fnDrop(fnItem(c.kind), c.editor, c.bApiPou);
        EXPECT_EQ(drop.action, c.action) << c.kind << " on " << c.editor;
        EXPECT_EQ(drop.name, c.name) << c.kind << " on " << c.editor;
        // Only the two object actions are expected to carry the class name. For the other actions
        // className is left unchecked.
        if (c.action == DROP_OBJECT_VAR || c.action == DROP_OBJ_FUN) {
            EXPECT_EQ(drop.className, m_pClass->NAME);
        }
    }
}

// fnFindDroppedApi turns a drop back into its API and writes the library's name into `lib`.
TEST_F(ApiDragTest, TheDroppedApiIsTheOneOfTheListThePaneShowedItIn) {
    QString lib;
    // Both lists hold "MOTION" with "MOVE1", yet the conflict item resolves to m_pApi3. The drop
    // therefore carries the list as well as the names.
    EXPECT_EQ(fnFindDroppedApi(fnDrop(fnItem(CAPI_Item::CONFLICT_API), EDITOR_MSM), lib), m_pApi3);
    EXPECT_EQ(lib, QStringLiteral("MOTION"));
    EXPECT_EQ(fnFindDroppedApi(fnDrop(fnItem(CAPI_Item::SYSTEM_API), EDITOR_LADDER), lib), m_pApi0);
    // A project-tree item names the API alone: the first library that holds it.
    stEditorDrop byName{DROP_API_CALL, -1, QString(), QStringLiteral("move1"), QString()};
    EXPECT_EQ(fnFindDroppedApi(byName, lib), m_pApi0);
    EXPECT_EQ(lib, QStringLiteral("MOTION"));
    // An unknown name gives null and also clears `lib`, which still held "MOTION" from the line
    // before.
    byName.name = QStringLiteral("NOSUCH");
    EXPECT_EQ(fnFindDroppedApi(byName, lib), nullptr);
    EXPECT_TRUE(lib.isEmpty());
    // An API deleted since the drag started is not found.
    stEditorDrop gone = fnDrop(fnItem(CAPI_Item::SYSTEM_API), EDITOR_MSM);
    // The drop is otherwise whole, but it now names a library that holds no such API.
    gone.lib = QStringLiteral("OTHER");
    EXPECT_EQ(fnFindDroppedApi(gone, lib), nullptr);
}

// fnAddObjectVarFor numbers object variables <class>_<n>, skipping numbers that are already
// declared in the POU's own table. It adds the new variable to the device's global table.
TEST_F(ApiDragTest, AClassDropAddsAGlobalObjectVariableAndAFunctionDropOnlyWhenNoneIsDeclared) {
    // A program POU named "Main" in MSM, the same name fnDrop gives its target.
    CPOU_BASE* pPou = m_pTm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                                      CPOU_BASE::LANG_MSM, true, nullptr, nullptr);
    ASSERT_NE(pPou, nullptr);
    CVariableTableBase& globals = *m_pDev->fnGetGlobalVarTable();
    const QString cls = m_pClass->NAME;
    // The POU's own table already uses the first number.
    pPou->fnGetVarTable()->fnAddObjectVar(cls, nullptr);
    const QString first = cls + QStringLiteral("_1");
    ASSERT_NE(pPou->fnGetVarTable()->fnFindVar(first), nullptr);

    // The last argument false means a class drop. The result here is <class>_2, and it is declared
    // as a global of the class's type.
    const QString added = fnAddObjectVarFor(pPou, cls, false);
    EXPECT_EQ(added, cls + QStringLiteral("_2"));
    const auto* pVar = globals.fnFindVar(added);
    ASSERT_NE(pVar, nullptr);
    EXPECT_EQ(pVar->strType, cls);
    // A function drop adds none while one is declared, here or in the POU.
    EXPECT_TRUE(fnAddObjectVarFor(pPou, cls, true).isEmpty());
    // A class drop always adds one.
    EXPECT_EQ(fnAddObjectVarFor(pPou, cls, false), cls + QStringLiteral("_3"));
    // No POU, no class: nothing.
    EXPECT_TRUE(fnAddObjectVarFor(nullptr, cls, false).isEmpty());
    EXPECT_TRUE(fnAddObjectVarFor(pPou, QString(), false).isEmpty());
}

// Every decoded record that is damaged or foreign must decode to ITEM_NONE, and then no editor
// acts on it.
TEST(EditorDropData, DamagedOrForeignDataIsRefused) {
    stApiDrag good;
    good.item = ITEM_API;
    good.libType = 0;
    good.lib = QStringLiteral("MOTION");
    good.api = QStringLiteral("MOVE1");
    const QByteArray bytes = fnEncodeApiDrag(good);
    QByteArray wrongVersion = bytes;
    // Only the first byte is changed, and it is the version byte of the encoded record.
    wrongVersion[0] = char(9);
    QByteArray badItem;
    {
        QDataStream out(&badItem, QIODevice::WriteOnly);
        // These fields are written in the order the record uses: version 1, item, list number,
        // library, API and two strings. Here the item is 7, which the case below expects to be
        // refused.
        out << quint8(1) << qint32(7) << qint32(0) << good.lib << good.api << QString() << QString();
    }
    QByteArray longName;
    {
        QDataStream out(&longName, QIODevice::WriteOnly);
        // The same layout with a 300-character library name, which the case below expects to be
        // refused.
        out << quint8(1) << qint32(ITEM_API) << qint32(0) << QString(300, u'A') << good.api << QString()
            << QString();
    }
    struct {
        const char* what;
        QByteArray data;
        int item;
    } const kCases[] = {
        {"whole", bytes, ITEM_API},
        {"cut short", bytes.left(bytes.size() - 3), ITEM_NONE},
        {"other version", wrongVersion, ITEM_NONE},
        {"unknown item", badItem, ITEM_NONE},
        {"name too long", longName, ITEM_NONE},
        {"oversized", bytes + QByteArray(5000, 'x'), ITEM_NONE},
        {"empty", QByteArray(), ITEM_NONE},
    };
    // Each case is decoded on its own and also put to an MSM editor. Only the whole record becomes
    // an API call, and every other case gives DROP_NONE.
    for (const auto& c : kCases) {
        QMimeData data;
        data.setData(fnApiNodeMimeType(), c.data);
        const stApiDrag back = fnDecodeApiDrag(&data);
        EXPECT_EQ(back.item, c.item) << c.what;
        stDropTarget target;
        target.editor = EDITOR_MSM;
        EXPECT_EQ(fnEditorDropFor(&data, target).action, c.item == ITEM_API ? DROP_API_CALL : DROP_NONE)
            << c.what;
    }
    // Data without the pane's MIME type is ignored even when its text looks like "library:API".
    // Null data is also ignored.
    QMimeData text;
    text.setText(QStringLiteral("MOTION:MOVE1"));
    EXPECT_EQ(fnEditorDropFor(&text, stDropTarget{}).action, DROP_NONE);
    EXPECT_EQ(fnEditorDropFor(nullptr, stDropTarget{}).action, DROP_NONE);
    // A monitored ladder view takes nothing.
    QMimeData data;
    data.setData(fnApiNodeMimeType(), bytes);
    stDropTarget monitored;
    monitored.bMonitoring = true;
    EXPECT_EQ(fnEditorDropFor(&data, monitored).action, DROP_NONE);
    // The same bytes are taken once bMonitoring is cleared, so the refusal comes from that flag
    // alone.
    monitored.bMonitoring = false;
    EXPECT_EQ(fnEditorDropFor(&data, monitored).action, DROP_API_CALL);
}
