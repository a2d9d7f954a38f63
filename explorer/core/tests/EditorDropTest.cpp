// Project-tree nodes dropped on the POU editors: only ladder views take them, a macro only on
// its owner's view.
#include "ui/core/EditorDrop.h"
#include "explorer/core/ProjectTreeModel.h"

#include "ExplorerTestSupport.h"

#include <QMimeData>

using namespace explorertest;
using namespace editordrop;

namespace {
// Fixture that turns one tree node into the model's drag data and asks the editor-drop rules what
// a view of the given editor kind, showing the given POU, would do with it.
class TreeDrop : public TreeFixture {
protected:
    stEditorDrop fnDrop(CProjectTreeModel::stNode* n, E_EDITOR editor, const QString& pouName) {
        // QAbstractItemModel::mimeData hands back a new object; the unique_ptr frees it after the
        // drop has been worked out.
        std::unique_ptr<QMimeData> data(m_model.mimeData({m_model.fnIndexOf(n)}));
        stDropTarget target;
        target.editor = editor;
        target.pouName = pouName;
        return fnEditorDropFor(data.get(), target);
    }
    CProjectTreeModel m_model;
};
} // namespace

TEST_F(TreeDrop, LadderViewsTakeApiItemsTheirOwnMacrosAndTextualPrograms) {
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Owner"), CPOU_BASE::LANG_LD);
    pLd->fnAddLadMacro(QStringLiteral("Mac"), QString());
    CPOU_BASE* pTxt = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Txt"), CPOU_BASE::LANG_MSM);
    m_model.fnRebuildTree(m_pProject.get());
    // The tree has no library folder here, so the device variable node is recast as an API item by
    // its kind and file name.
    CProjectTreeModel::stNode* api = m_model.fnFindKind(DEV_VAR);
    api->info.kind = API_ITEM;
    api->info.fileName = QStringLiteral("MOVE1");
    CProjectTreeModel::stNode* mac = m_model.fnFindKind(LAD_MACRO);
    CProjectTreeModel::stNode* txt = m_model.fnFindPouNode(pTxt, m_model.m_hPrg);
    CProjectTreeModel::stNode* ld = m_model.fnFindPouNode(pLd, m_model.m_hPrg);
    ASSERT_TRUE(mac && txt && ld);
    const QString owner = QStringLiteral("Owner");
    // Each case gives the node, the editor kind, the POU the view shows, and the expected action
    // and name. A macro drops only on its owner "Owner"; a textual program drops as a task launch
    // only on a ladder view.
    struct {
        const char* what;
        CProjectTreeModel::stNode* node;
        E_EDITOR editor;
        QString pou;
        E_ACTION action;
        QString name;
    } const kCases[] = {
        {"API item on a ladder view", api, EDITOR_LADDER, owner, DROP_API_CALL, QStringLiteral("MOVE1")},
        {"API item on MSM", api, EDITOR_MSM, owner, DROP_NONE, QString()},
        {"macro on its owner", mac, EDITOR_LADDER, owner, DROP_MACRO, QStringLiteral("Mac")},
        {"macro on another ladder", mac, EDITOR_LADDER, QStringLiteral("Other"), DROP_NONE, QString()},
        {"textual program", txt, EDITOR_LADDER, owner, DROP_TASK_LAUNCH, QStringLiteral("Txt")},
        {"textual program on ST", txt, EDITOR_ST, owner, DROP_NONE, QString()},
        {"ladder program", ld, EDITOR_LADDER, owner, DROP_NONE, QString()},
    };
    // Every case also checks that the drop carries no library.
    for (const auto& c : kCases) {
        const stEditorDrop drop = fnDrop(c.node, c.editor, c.pou);
        EXPECT_EQ(drop.action, c.action) << c.what;
        EXPECT_EQ(drop.name, c.name) << c.what;
        // A tree item names no library: the view looks the API up by its name.
        EXPECT_TRUE(drop.lib.isEmpty()) << c.what;
    }
}
