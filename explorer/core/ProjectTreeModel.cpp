/*
 * Implements the Qt item model behind the project tree: a tree of stNode records owned through
 * each node's children vector under the invisible m_root, built from a project's devices and the
 * task manager's POU lists. fnRebuildTree clears everything and re-adds the project, device, PR,
 * task and program nodes; fnRefreshNode later rebuilds one folder from its list. The m_h handle
 * pointers are shortcuts to well-known nodes and are cleared whenever their node leaves the tree.
 * Drags carry a node serial that is looked up again on drop, and a valid drop moves the POU
 * between task manager lists, or turns a program into a ladder macro, before structureChanged asks
 * for a rebuild.
 */
#include "explorer/core/ProjectTreeModel.h"
#include "foundation/UiText.h"

#include "explorer/core/ProjectOnline.h"

#include "assembler/ZqMPServices.h"
#include "foundation/CompanionPaths.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "model/VariableTable.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace {

// Resolves a UI string resource id through the UI services; the ids used in this file are passed
// through as they are.
QString fnTreeStr(int id) {
    return fnGetUiServices()->fnLoadString(id);
}

// Monitoring state of the toolbar singleton; while it is set, check changes and drops are refused.
bool fnTreeMonitoring() {
    return CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

// True only for a non-null POU whose language is LANG_MSM; the sub-language (ST or not) is not
// looked at.
bool fnIsTextual(const CPOU_BASE* pPou) {
    return pPou && pPou->fnGetLang() == CPOU_BASE::LANG_MSM;
}

// The kinds a node refresh deletes before it adds the list again.
bool fnIsRefreshedKind(int kind) {
    // Kinds not listed here, such as the timeout content nodes that _fnAddTaskNodes adds, survive
    // a refresh; a macro folder goes with the POU node that holds it.
    switch (kind) {
    case START_ROOT:
    case ERR_CATCH_ROOT:
    case START_ERR_CATCH_CONTENT:
    case TASK_0_POU_ROOT:
    case TASK_0_ERR_CATCH_ROOT:
    case TASK_0_ERR_CATCH_CONTENT:
    case TASK_1_GLOBAL_ERR_CATCH:
    case TASK_1_POU_ROOT:
    case TASK_1_TRIG_POU:
    case TASK_1_ERR_CATCH_ROOT:
    case TASK_1_ERR_CATCH_CONTENT:
    case TASK_2_GLOBAL_ERR_CATCH:
    case TASK_2_POU_ROOT:
    case TASK_2_TRIG_POU:
    case TASK_2_ERR_CATCH_ROOT:
    case TASK_2_ERR_CATCH_CONTENT:
    case TASK_3_GLOBAL_ERR_CATCH:
    case TASK_3_POU_ROOT:
    case TASK_3_TRIG_POU:
    case TASK_3_ERR_CATCH_ROOT:
    case TASK_3_ERR_CATCH_CONTENT:
    case TASK_4_POU_ROOT:
    case TASK_4_ERR_CATCH_ROOT:
    case TASK_4_ERR_CATCH_CONTENT:
    case PRG_ROOT:
    case PRG_ERR_CATCH_ROOT:
    case PRG_ERR_CATCH_CONTENT:
    case MACRO_ROOT:
    case MACRO_ERR_CATCH_ROOT:
    case MACRO_ERR_CATCH_CONTENT:
        return true;
    default:
        return false;
    }
}

// Predicate for _fnDeleteChildren that empties a node completely.
bool fnAnyKind(int) {
    return true;
}

// Task n (1 to 3) of a task node kind and of its POU node kinds; -1 for others.
int fnMotionTaskOfKind(int kind) {
    // Relies on the enum order: each motion task's kinds lie in one block from its task node kind
    // up to its ERR_CATCH_CONTENT kind, so TASK_2_POU_ROOT gives 2. Kinds of tasks 0 and 4 give
    // -1.
    if (kind >= NODE_TASK_1 && kind <= TASK_1_ERR_CATCH_CONTENT)
        return 1;
    if (kind >= NODE_TASK2 && kind <= TASK_2_ERR_CATCH_CONTENT)
        return 2;
    if (kind >= NODE_TASK_3 && kind <= TASK_3_ERR_CATCH_CONTENT)
        return 3;
    return -1;
}

// Task node kind by task number 0 to 4, as used when the task nodes are added.
constexpr int kTaskNodeKinds[5] = {NODE_TASK_0, NODE_TASK_1, NODE_TASK2, NODE_TASK_3, NODE_TASK4};

} // namespace

CProjectTreeModel::CProjectTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

CProjectTreeModel::~CProjectTreeModel() = default;

// --- the item model ------------------------------------------------------------------------------

QModelIndex CProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // The tree has column 0 only; an invalid parent stands for m_root, whose children are the
    // project nodes. The raw stNode pointer goes into the index and stays valid only while that
    // node is in the tree.
    if (column != 0 || row < 0)
        return {};
    const stNode* p = parent.isValid() ? fnNodeOf(parent) : &m_root;
    if (!p || row >= static_cast<int>(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[static_cast<size_t>(row)].get());
}

QModelIndex CProjectTreeModel::parent(const QModelIndex& child) const {
    const stNode* n = fnNodeOf(child);
    // Nodes directly under m_root get an invalid parent index, as Qt expects for top-level rows.
    if (!n || !n->parent || n->parent == &m_root)
        return {};
    return fnIndexOf(n->parent);
}

int CProjectTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const stNode* p = parent.isValid() ? fnNodeOf(parent) : &m_root;
    return p ? static_cast<int>(p->children.size()) : 0;
}

int CProjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CProjectTreeModel::data(const QModelIndex& index, int role) const {
    const stNode* n = fnNodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return n->caption;
    // A check below zero means the node has no check box, so the role has no value.
    case Qt::CheckStateRole:
        if (n->check < 0)
            return {};
        return n->check ? Qt::Checked : Qt::Unchecked;
    // Custom roles pass the kind, both images and the bold flag to the view's delegate.
    case KindRole:
        return n->info.kind;
    case ImageRole:
        return n->image;
    case SelectedImageRole:
        return n->selImage;
    case BoldRole:
        return n->bold;
    default:
        return {};
    }
}

// Only check-state changes are accepted, and only on nodes that have a box.
bool CProjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    stNode* n = fnNodeOf(index);
    if (!n || role != Qt::CheckStateRole || n->check < 0)
        return false;
    // Only with a project and a current device, and never while the drive runs the program.
    if (!m_pProject || !m_pProject->fnGetCurDevice() || fnTreeMonitoring())
        return false;
    // Any value other than Qt::Checked, a partial check included, counts as unchecked.
    const bool bEnable = value.toInt() == Qt::Checked;
    // Only the POU nodes of the start list, tasks 0 to 4 and programs write attribute A of their
    // POU; any other checkable node just records its new check.
    switch (n->info.kind) {
    case START_ROOT:
    case TASK_0_POU_ROOT:
    case TASK_1_POU_ROOT:
    case TASK_2_POU_ROOT:
    case TASK_3_POU_ROOT:
    case TASK_4_POU_ROOT:
    case PRG_ROOT:
        if (CPOU_BASE* pPou = n->info.pObject) {
            pPou->fnSetAttrA(bEnable ? 1 : 0);
            pPou->fnRepaintView();
            if (!fnTreeMonitoring()) {
                m_pProject->fnSetModified(true);
                m_pProject->fnSetNeedCompile(true);
            }
        }
        break;
    default:
        break;
    }
    // The node's own check is updated for every accepted kind, so the box follows even when no POU
    // attribute was written.
    n->check = bEnable ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CProjectTreeModel::flags(const QModelIndex& index) const {
    const stNode* n = fnNodeOf(index);
    // The empty area below the nodes takes drops only.
    if (!n)
        return Qt::ItemIsDropEnabled;
    // Names change through the rename dialogs, never in place.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (n->check >= 0)
        f |= Qt::ItemIsUserCheckable;
    // Only these kinds can be dragged; mimeData and stFnLadderDropFor read them.
    switch (n->info.kind) {
    case FUN_ITEM:
    case START_ROOT:
    case LAD_MACRO:
    case TASK_0_POU_ROOT:
    case TASK_1_POU_ROOT:
    case TASK_2_POU_ROOT:
    case TASK_3_POU_ROOT:
    case TASK_4_POU_ROOT:
    case PRG_ROOT:
    case MACRO_ROOT:
    case API_ITEM:
        f |= Qt::ItemIsDragEnabled;
        break;
    default:
        break;
    }
    return f;
}

QStringList CProjectTreeModel::mimeTypes() const {
    return {stFnNodeMimeType()};
}

QMimeData* CProjectTreeModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first index is encoded. The order (serial, kind, name, owner name, textual flag)
    // must match the reads in fnDecodeNode and stFnDecodeDrag.
    const stNode* n = indexes.isEmpty() ? nullptr : fnNodeOf(indexes.first());
    if (!n)
        return nullptr;
    auto* data = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Library items drag their file name, POU nodes their POU's name, and any other node its
    // caption.
    QString name = n->info.kind == API_ITEM ? n->info.fileName
                   : n->info.pObject        ? n->info.pObject->fnGetName()
                                            : n->caption;
    // Only a POU that has an owner, such as a ladder macro, sends an owner name; any other sends
    // an empty string.
    const CPOU_BASE* pOwner = n->info.pObject ? n->info.pObject->fnGetOwnerPou() : nullptr;
    out << n->serial << n->info.kind << name << (pOwner ? pOwner->fnGetName() : QString())
        << fnIsTextual(n->info.pObject);
    data->setData(stFnNodeMimeType(), bytes);
    data->setText(name);
    return data;
}

namespace {
// Reads only the leading serial and looks it up again. A node removed since the drag began is not
// found, so a stale drag yields null instead of a freed pointer.
CProjectTreeModel::stNode* fnDecodeNode(const QMimeData* data, const CProjectTreeModel& model) {
    if (!data || !data->hasFormat(CProjectTreeModel::stFnNodeMimeType()))
        return nullptr;
    QDataStream in(data->data(CProjectTreeModel::stFnNodeMimeType()));
    quint64 serial = 0;
    in >> serial;
    return in.status() == QDataStream::Ok ? model.fnFindSerial(serial) : nullptr;
}
} // namespace

// Needs no model, so views outside the tree can read what is being dragged. The serial is read
// into ptr and dropped; a short or damaged stream gives a default stDragInfo.
CProjectTreeModel::stDragInfo CProjectTreeModel::stFnDecodeDrag(const QMimeData* pData) {
    stDragInfo info;
    if (!pData || !pData->hasFormat(stFnNodeMimeType()))
        return info;
    QDataStream in(pData->data(stFnNodeMimeType()));
    quint64 ptr = 0;
    int kind = -1;
    in >> ptr >> kind >> info.name >> info.ownerName >> info.bTextual;
    if (in.status() != QDataStream::Ok)
        return stDragInfo{};
    info.kind = kind;
    return info;
}

// Maps a tree drag to what a ladder view inserts. A macro is accepted only by the view of its own
// owner: macro M1 of Main dropped on view Main gives LADDER_DROP_MACRO, on view Aux nothing. A
// program is accepted only when it is MSM, as a task launch.
CProjectTreeModel::stLadderDrop CProjectTreeModel::stFnLadderDropFor(const stDragInfo& drag,
                                                                     const QString& viewPouName) {
    switch (drag.kind) {
    case API_ITEM:
        return {LADDER_DROP_API, drag.name};
    case LAD_MACRO:
        if (!drag.ownerName.isEmpty() && drag.ownerName == viewPouName)
            return {LADDER_DROP_MACRO, drag.name};
        return {};
    case PRG_ROOT:
        if (drag.bTextual)
            return {LADDER_DROP_TASK_LAUNCH, drag.name};
        return {};
    default:
        return {};
    }
}

// Row and column are ignored: a drop always lands on the node under the cursor, and it must be
// another node than the one dragged.
bool CProjectTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                        const QModelIndex& parent) const {
    const stNode* pSource = fnDecodeNode(data, *this);
    const stNode* pTarget = fnNodeOf(parent);
    return pSource && pTarget && pSource != pTarget && fnCanDropPou(pSource, pTarget);
}

bool CProjectTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                     const QModelIndex& parent) {
    // Source and target are looked up again here, since the tree may have changed since
    // canDropMimeData ran.
    stNode* pSource = fnDecodeNode(data, *this);
    stNode* pTarget = fnNodeOf(parent);
    if (!pSource || !pTarget || pSource == pTarget)
        return false;
    if (!fnMovePouByDrop(pSource, pTarget))
        return false;
    // The rebuild waits until the view has finished the drag that still refers to the nodes.
    emit structureChanged();
    // The view must not remove the dragged row itself: the move is done in the project.
    return false;
}

// Finds the row by a linear scan of the siblings; m_root and nodes without a parent give an
// invalid index.
QModelIndex CProjectTreeModel::fnIndexOf(const stNode* pNode) const {
    if (!pNode || pNode == &m_root || !pNode->parent)
        return {};
    const auto& siblings = pNode->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == pNode)
            return createIndex(static_cast<int>(i), 0, const_cast<stNode*>(pNode));
    return {};
}

CProjectTreeModel::stNode* CProjectTreeModel::fnNodeOf(const QModelIndex& index) const {
    // The internal pointer was set by createIndex in index() or fnIndexOf.
    return index.isValid() ? static_cast<stNode*>(index.internalPointer()) : nullptr;
}

// Depth-first search from m_root, for callers that hold a node pointer and must know whether it
// survived a rebuild; m_root itself does not count.
bool CProjectTreeModel::fnIsLive(const stNode* pNode) const {
    if (!pNode)
        return false;
    std::vector<const stNode*> stack{&m_root};
    while (!stack.empty()) {
        const stNode* n = stack.back();
        stack.pop_back();
        for (const auto& c : n->children) {
            if (c.get() == pNode)
                return true;
            stack.push_back(c.get());
        }
    }
    return false;
}

// Same search by serial. m_nNextSerial grows on each add and fnRebuildTree does not reset it, so a
// serial from before a rebuild matches no new node.
CProjectTreeModel::stNode* CProjectTreeModel::fnFindSerial(quint64 serial) const {
    std::vector<const stNode*> stack{&m_root};
    while (!stack.empty()) {
        const stNode* n = stack.back();
        stack.pop_back();
        for (const auto& c : n->children) {
            if (c->serial == serial)
                return c.get();
            stack.push_back(c.get());
        }
    }
    return nullptr;
}

// Pre-order search below pFrom, which is itself not tested. Macro folders are skipped because they
// carry their owner POU too, but their children are still searched. A POU referenced by several
// nodes, such as a function table entry, yields the first in tree order.
CProjectTreeModel::stNode* CProjectTreeModel::fnFindPouNode(const CPOU_BASE* pPou,
                                                            const stNode* pFrom) const {
    const stNode* start = pFrom ? pFrom : &m_root;
    for (const auto& c : start->children) {
        if (c->info.pObject == pPou && c->info.kind != NODE_LAD_MACRO)
            return c.get();
        if (stNode* n = fnFindPouNode(pPou, c.get()))
            return n;
    }
    return nullptr;
}

// First node of the kind in pre-order below pFrom, with pFrom itself not tested.
CProjectTreeModel::stNode* CProjectTreeModel::fnFindKind(int kind, const stNode* pFrom) const {
    const stNode* start = pFrom ? pFrom : &m_root;
    for (const auto& c : start->children) {
        if (c->info.kind == kind)
            return c.get();
        if (stNode* n = fnFindKind(kind, c.get()))
            return n;
    }
    return nullptr;
}

// --- node operations -----------------------------------------------------------------------------

CProjectTreeModel::stNode* CProjectTreeModel::_fnAdd(stNode* pParent, int kind, const QString& caption,
                                                     int image, int selImage, bool bold) {
    // Project and device are copied from the parent, so fnTaskMgr works for every descendant; a
    // negative selImage means the same image when selected.
    auto node = std::make_unique<stNode>();
    node->info.kind = kind;
    node->info.pProject = pParent->info.pProject;
    node->info.pDevice = pParent->info.pDevice;
    node->caption = caption;
    node->image = image;
    node->selImage = selImage < 0 ? image : selImage;
    node->bold = bold;
    node->parent = pParent;
    node->serial = m_nNextSerial++;
    stNode* p = node.get();
    // New nodes always go at the end, so the row is the old child count.
    const int row = static_cast<int>(pParent->children.size());
    // During a model reset, per-row signals are skipped.
    if (!m_bResetting)
        beginInsertRows(fnIndexOf(pParent), row, row);
    pParent->children.push_back(std::move(node));
    if (!m_bResetting)
        endInsertRows();
    return p;
}

// Must run before the subtree is destroyed: it compares each handle with every node of the subtree
// and nulls the ones that match.
void CProjectTreeModel::_fnForgetHandles(const stNode* pNode) {
    // A node that goes takes its handle (and those of its descendants) with it.
    std::vector<const stNode*> stack{pNode};
    while (!stack.empty()) {
        const stNode* n = stack.back();
        stack.pop_back();
        for (stNode** h : {&m_hProject, &m_hDevice, &m_hSlaveRoot, &m_hTask[0], &m_hTask[1], &m_hTask[2],
                           &m_hTask[3], &m_hTask[4], &m_hStartRoot, &m_hPrg, &m_hApis, &m_hDevPou,
                           &m_hPrFamily, &m_hFunTable, &m_hFunList, &m_hPrRoot})
            if (*h == n)
                *h = nullptr;
        for (const auto& c : n->children)
            stack.push_back(c.get());
    }
}

void CProjectTreeModel::_fnDeleteChildren(stNode* pNode, bool (*pred)(int kind)) {
    // Walks backwards so that erasing row i does not shift the rows still to be visited.
    for (int i = static_cast<int>(pNode->children.size()) - 1; i >= 0; --i) {
        stNode* c = pNode->children[static_cast<size_t>(i)].get();
        if (!pred(c->info.kind))
            continue;
        _fnForgetHandles(c);
        if (!m_bResetting)
            beginRemoveRows(fnIndexOf(pNode), i, i);
        pNode->children.erase(pNode->children.begin() + i);
        if (!m_bResetting)
            endRemoveRows();
    }
}

// A node not found among its parent's children gives row -1 and is left alone.
void CProjectTreeModel::fnRemoveNode(stNode* pNode) {
    if (!pNode || !pNode->parent)
        return;
    stNode* parent = pNode->parent;
    const int row = fnIndexOf(pNode).row();
    if (row < 0)
        return;
    // Handles are cleared while the subtree still exists; the erase then destroys it.
    _fnForgetHandles(pNode);
    beginRemoveRows(fnIndexOf(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
}

void CProjectTreeModel::_fnClearHandles() {
    // Starting at m_root covers every node, so every handle ends up null.
    _fnForgetHandles(&m_root);
}

void CProjectTreeModel::fnSetCaption(stNode* pNode, const QString& caption) {
    // An unchanged caption sends no dataChanged.
    if (!pNode || pNode->caption == caption)
        return;
    pNode->caption = caption;
    const QModelIndex i = fnIndexOf(pNode);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void CProjectTreeModel::fnSetImage(stNode* pNode, int image, int selImage) {
    if (!pNode)
        return;
    pNode->image = image;
    pNode->selImage = selImage;
    const QModelIndex i = fnIndexOf(pNode);
    emit dataChanged(i, i, {ImageRole, SelectedImageRole});
}

// A check of -1 removes the box, 0 and 1 show it unchecked or checked.
void CProjectTreeModel::fnSetCheck(stNode* pNode, int check) {
    if (!pNode)
        return;
    pNode->check = check;
    const QModelIndex i = fnIndexOf(pNode);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void CProjectTreeModel::fnSetExpanded(stNode* pNode, bool bExpand, bool bAll) {
    if (!pNode)
        return;
    pNode->bExpanded = bExpand;
    // With bAll the whole subtree, pNode included, takes the same state.
    if (bAll) {
        std::vector<stNode*> stack{pNode};
        while (!stack.empty()) {
            stNode* n = stack.back();
            stack.pop_back();
            n->bExpanded = bExpand;
            for (auto& c : n->children)
                stack.push_back(c.get());
        }
    }
    // The folder of the programs waiting for a trigger shows an open folder while expanded.
    if (pNode->info.kind == NODE_PRG)
        fnSetImage(pNode, bExpand ? prjimg::kFolderOpen : prjimg::kFolder,
                   bExpand ? prjimg::kFolderOpen : prjimg::kFolder);
    // During a rebuild the state is only stored in bExpanded, and no expandRequested is sent.
    if (!m_bResetting)
        emit expandRequested(fnIndexOf(pNode), bExpand, bAll);
}

// --- building ------------------------------------------------------------------------------------

void CProjectTreeModel::fnRebuildTree(CProject* pProject) {
    // m_bResetting is set inside begin/endResetModel, so _fnAdd and _fnDeleteChildren send no row
    // signals, which would be invalid during a reset.
    beginResetModel();
    m_bResetting = true;
    // Handles are cleared before the nodes they point to are destroyed; with a null project the
    // tree stays empty.
    _fnClearHandles();
    m_root.children.clear();
    m_pProject = pProject;
    if (pProject) {
        stNode* p = fnAddProjectNode(pProject);
        fnSetExpanded(p, true);
    }
    // fnAddDeviceNode expands its whole subtree, so the PR family is collapsed again here; its
    // children keep their expanded flag. With several devices the handle points into the last one
    // added.
    if (m_hPrFamily)
        fnSetExpanded(m_hPrFamily, false);
    m_bResetting = false;
    endResetModel();
}

CProjectTreeModel::stNode* CProjectTreeModel::fnAddProjectNode(CProject* pProject) {
    // The project node is bold and has one device node per device, in the project's device order.
    stNode* p = _fnAdd(&m_root, PRJ_ROOT, pProject->fnGetName(), prjimg::kProject, -1, true);
    p->info.pProject = pProject;
    m_hProject = p;
    for (CDeviceBase* d : pProject->fnGetDeviceList())
        fnAddDeviceNode(p, pProject, d);
    return p;
}

// Super-user mode shows the task manager's listing POU instead of its debug POU; null without a
// device or a CTaskMgrBase task manager.
CPOU_BASE* CProjectTreeModel::_fnDebugPou(CDeviceBase* pDevice) const {
    auto* tm = pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
    if (!tm)
        return nullptr;
    return fnIsSuperUserMode() ? tm->fnGetListingPou() : tm->fnGetDebugPou();
}

CProjectTreeModel::stNode* CProjectTreeModel::fnAddDeviceNode(stNode* pParent, CProject* pProject,
                                                              CDeviceBase* pDevice) {
    // The caption is the device name with the series model in brackets, as in Axis(X1). Each
    // device overwrites m_hDevice and the other device handles.
    stNode* dev =
        _fnAdd(pParent, DEV_ROOT,
               pDevice->fnGetName() + QLatin1Char('(') + pDevice->fnGetSeriesModelName() + QLatin1Char(')'),
               prjimg::kDevice, -1, true);
    dev->info.pProject = pProject;
    dev->info.pDevice = pDevice;
    m_hDevice = dev;
    // The drive configuration tool's functions, only while the tool's version is the one they
    // were made for; the folder starts collapsed.
    stNode* tool = nullptr;
    // The tool folder and its five views are added only when the drive tool is installed; each
    // view comes from the table's kind, string id and image.
    if (fnIsDriveToolInstalled()) {
        tool = _fnAdd(dev, DEV_VRKASOFT, fnTreeStr(320), prjimg::kTool, -1, false);
        static constexpr struct {
            int kind, text, image;
        } kToolViews[] = {{DEV_SCOP, 313, prjimg::kScope},
                          {DEV_PARA, 315, prjimg::kPara},
                          {DEV_E_CAM, 317, prjimg::kECam},
                          {DEV_MON, 318, prjimg::kMon},
                          {DEV_CAPTURE, 319, prjimg::kCapture}};
        for (const auto& v : kToolViews)
            _fnAdd(tool, v.kind, fnTreeStr(v.text), v.image, -1, false);
    }
    m_hSlaveRoot = _fnAdd(dev, SUB_DEV_ROOT, fnTreeStr(238), prjimg::kSlaves, -1, true);
    CPOU_BASE* pDebug = _fnDebugPou(pDevice);
    // For DEV_POU the POU caption adds only its description; fnShowProgramSize later replaces the
    // whole caption.
    m_hDevPou = _fnAdd(dev, DEV_POU, fnTreeStr(146) + stFnGetPouCaption(DEV_POU, pDebug), prjimg::kDebugPou,
                       -1, false);
    m_hDevPou->info.pObject = pDebug;
    _fnAdd(dev, DEV_VAR, fnTreeStr(145), prjimg::kVar, -1, false);
    _fnAdd(dev, DEV_CMT, fnTreeStr(147), prjimg::kCmt, -1, false);
    _fnAdd(dev, DEV_SESSION, fnTreeStr(170), prjimg::kSession, -1, false);
    _fnAdd(dev, DEV_CFG, fnTreeStr(148), prjimg::kCfg, -1, false);

    // The PR family holds the PR tables, function tables and function list, each filled from the
    // device right after its folder is made.
    m_hPrFamily = _fnAdd(dev, PR_FAMILY, fnTreeStr(456), prjimg::kPr, -1, true);
    m_hPrRoot = _fnAdd(m_hPrFamily, ITEM_PR, fnTreeStr(455), prjimg::kPrTables, -1, true);
    fnFillPrTables(m_hPrRoot);
    m_hFunTable = _fnAdd(m_hPrFamily, FUN_TABLE, fnTreeStr(449), prjimg::kFunTables, -1, true);
    fnFillFunTables(m_hFunTable);
    m_hFunList = _fnAdd(m_hPrFamily, FUNCTION_TABLE_FUN, fnTreeStr(454), prjimg::kFunList, -1, true);
    fnFillFunctionList(m_hFunList);

    // Tasks come before the program folder. The device is then expanded completely and the tool
    // folder closed again.
    stNode* tasks = _fnAdd(dev, NODE_TASK, fnTreeStr(149), prjimg::kTasks, -1, true);
    _fnAddTaskNodes(tasks, pDevice);
    m_hPrg = _fnAdd(dev, NODE_PRG, fnTreeStr(160), prjimg::kFolder, prjimg::kFolderOpen, true);
    fnRefreshNode(m_hPrg);
    fnSetExpanded(dev, true, true);
    if (tool)
        fnSetExpanded(tool, false);
    return dev;
}

// Adds the start folder, then tasks 0 to 4. Tasks 0 and 4 are always treated as cyclic; tasks 1 to
// 3 follow their kind. Without a task manager the task captions are empty.
void CProjectTreeModel::_fnAddTaskNodes(stNode* pTasks, CDeviceBase* pDevice) {
    auto* tm = dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr());
    m_hStartRoot = _fnAdd(pTasks, NODE_START_ROOT, fnTreeStr(150), prjimg::kStartTask, -1, true);
    fnRefreshNode(m_hStartRoot);
    for (int n = 0; n < 5; ++n) {
        const bool bCyclic = n == 0 || n == 4 || (tm && tm->fnGetTask(n).m_nKind == CTaskBase::MOTION_CYCLIC);
        const int image = n == 0 || n == 4 || bCyclic ? prjimg::kTask : prjimg::kStartTask;
        stNode* t =
            _fnAdd(pTasks, kTaskNodeKinds[n], tm ? stFnTaskCaption(*tm, n) : QString(), image, -1, true);
        m_hTask[n] = t;
        // A timeout node is added only for cyclic tasks 0 to 3 with the timeout check on, and
        // shows only the first timeout POU. It is added before fnRefreshNode, and its kind is not
        // a refreshed one, so it stays the task's first child.
        if (tm && n < 4 && bCyclic && tm->fnGetTask(n).m_nTimeoutCheck) {
            if (CPOU_BASE* pTimeout = tm->fnGetTask(n).m_timeoutList.fnGetHead()) {
                static constexpr int kTimeoutKinds[4] = {TASK_0_TIMEOUT_CONTENT, TASK_1_TIMEOUT_CONTENT,
                                                         TASK_2_TIMEOUT_CONTENT, TASK_3_TIMEOUT_CONTENT};
                stNode* o = _fnAdd(t, kTimeoutKinds[n],
                                   pTimeout->fnGetName() + stFnGetPouCaption(kTimeoutKinds[n], pTimeout),
                                   prjimg::kTimeout, -1, true);
                o->info.pObject = pTimeout;
            }
        }
        fnRefreshNode(t);
    }
}

// The const reference is cast away to call fnGetTask. A cyclic task's caption is its text followed
// by the cycle time, e.g. text plus " 10ms]" for 10 ms; task 4 and trigger tasks show a text only.
QString CProjectTreeModel::stFnTaskCaption(const CTaskMgrBase& taskMgr, int task) {
    auto& tm = const_cast<CTaskMgrBase&>(taskMgr);
    if (task == 0)
        return QStringLiteral("%1 %2ms]").arg(fnTreeStr(151)).arg(tm.fnGetTask(0).m_nCycleTime);
    if (task == 4)
        return fnTreeStr(159);
    // Indexed by task number; entry 0 is unused because task 0 is handled above.
    static constexpr int kCyclic[4] = {0, 152, 153, 154};
    static constexpr int kTrigger[4] = {0, 155, 156, 158};
    const CTaskBase& t = tm.fnGetTask(task);
    if (t.m_nKind == CTaskBase::MOTION_CYCLIC)
        return QStringLiteral("%1 %2ms]").arg(fnTreeStr(kCyclic[task])).arg(t.m_nCycleTime);
    return fnTreeStr(kTrigger[task]);
}

// Null when the node, its device or a CTaskMgrBase task manager is missing.
CTaskMgrBase* CProjectTreeModel::fnTaskMgr(const stNode* pNode) const {
    CDeviceBase* d = pNode ? pNode->info.pDevice : nullptr;
    return d ? dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr()) : nullptr;
}

// A folder and the POU nodes inside it map to the same list, so dropping onto a POU aims at the
// list holding it. For tasks 1 to 3 this is m_pouList whatever the task's mode.
CPouList* CProjectTreeModel::fnGetNodePouList(const stNode* pNode) const {
    CTaskMgrBase* tm = fnTaskMgr(pNode);
    if (!tm)
        return nullptr;
    switch (pNode->info.kind) {
    case NODE_LAD_MACRO: {
        // A macro folder's list belongs to the ladder POU of its parent node.
        CPOU_BASE* owner = pNode->parent ? pNode->parent->info.pObject : nullptr;
        return owner ? owner->fnGetLadMacroList() : nullptr;
    }
    case NODE_START_ROOT:
    case START_ROOT:
        return &tm->fnGetInitList();
    case NODE_TASK_0:
    case TASK_0_POU_ROOT:
        return &tm->fnGetTask(0).m_pouList;
    case NODE_TASK_1:
    case TASK_1_POU_ROOT:
        return &tm->fnGetTask(1).m_pouList;
    case NODE_TASK2:
    case TASK_2_POU_ROOT:
        return &tm->fnGetTask(2).m_pouList;
    case NODE_TASK_3:
    case TASK_3_POU_ROOT:
        return &tm->fnGetTask(3).m_pouList;
    case NODE_TASK4:
    case TASK_4_POU_ROOT:
        return &tm->fnGetTask(4).m_pouList;
    case NODE_PRG:
    case PRG_ROOT:
        return &tm->fnGetProgramList();
    default:
        return nullptr;
    }
}

// Rebuilds a folder's POU children from the list its kind selects; other kinds and nodes without a
// task manager are left unchanged.
void CProjectTreeModel::fnRefreshNode(stNode* pNode) {
    CTaskMgrBase* tm = fnTaskMgr(pNode);
    if (!pNode || !tm)
        return;
    const int kind = pNode->info.kind;
    CPouList* pList = nullptr;
    int extraKind = -1;
    CPOU_BASE* pExtra = nullptr;
    switch (kind) {
    case NODE_START_ROOT:
        pList = &tm->fnGetInitList();
        break;
    case NODE_TASK_0:
        pList = &tm->fnGetTask(0).m_pouList;
        break;
    case NODE_TASK_1:
    case NODE_TASK2:
    case NODE_TASK_3: {
        const int n = fnMotionTaskOfKind(kind);
        CTaskBase& t = tm->fnGetTask(n);
        // A cyclic motion task shows its POU list headed by the first global error catch; a
        // soft-trigger task shows the launched list and no error catch.
        if (t.m_nKind == CTaskBase::MOTION_CYCLIC) {
            pList = &t.m_pouList;
            static constexpr int kGlobal[4] = {0, TASK_1_GLOBAL_ERR_CATCH, TASK_2_GLOBAL_ERR_CATCH,
                                               TASK_3_GLOBAL_ERR_CATCH};
            extraKind = kGlobal[n];
            pExtra = t.m_errCatchList.fnGetHead();
        } else {
            pList = &t.m_launchedList;
        }
        break;
    }
    case NODE_TASK4:
        pList = &tm->fnGetTask(4).m_pouList;
        break;
    case NODE_PRG:
        pList = &tm->fnGetProgramList();
        break;
    case NODE_MACRO:
        pList = &tm->fnGetMacroList();
        break;
    case TASK_0_TIMEOUT_ROOT:
    case TASK_1_TIMEOUT_ROOT:
    case TASK_2_TIMEOUT_ROOT:
    case TASK_3_TIMEOUT_ROOT: {
        // Task 0's timeout root is mapped explicitly because fnMotionTaskOfKind covers tasks 1 to
        // 3 only.
        const int n = kind == TASK_0_TIMEOUT_ROOT ? 0 : fnMotionTaskOfKind(kind);
        pList = &tm->fnGetTask(n).m_timeoutList;
        break;
    }
    case ERR_CATCH_ROOT:
    case TASK_0_ERR_CATCH_ROOT:
    case TASK_1_ERR_CATCH_ROOT:
    case TASK_2_ERR_CATCH_ROOT:
    case TASK_3_ERR_CATCH_ROOT:
    case TASK_4_ERR_CATCH_ROOT:
    case PRG_ERR_CATCH_ROOT:
        // An error catch root lists the error catches of the POU its node carries.
        pList = pNode->info.pObject ? pNode->info.pObject->fnGetErrCatchList() : nullptr;
        break;
    default:
        return;
    }
    // Kept children stay at their rows; the new ones are appended after them.
    _fnDeleteChildren(pNode, &fnIsRefreshedKind);
    if (pExtra) {
        stNode* e = _fnAdd(pNode, extraKind, pExtra->fnGetName() + stFnGetPouCaption(extraKind, pExtra),
                           prjimg::kErrCatch, -1, true);
        e->info.pObject = pExtra;
    }
    if (pList)
        for (CPOU_BASE* p : *pList)
            fnAddPouNode(pNode, p);
}

// Chooses the node kind from the parent kind and the POU's kind; returns null when the parent does
// not take that POU, such as a non-program in the program folder.
CProjectTreeModel::stNode* CProjectTreeModel::fnAddPouNode(stNode* pParent, CPOU_BASE* pPou) {
    if (!pParent || !pPou)
        return nullptr;
    CTaskMgrBase* tm = fnTaskMgr(pParent);
    const int parentKind = pParent->info.kind;
    const int pouKind = pPou->fnGetKind();
    // Entries of tasks 1 to 3 in soft-trigger mode get the TRIG_POU kinds.
    auto trig = [tm](int n) { return tm && tm->fnGetTask(n).m_nKind == CTaskBase::MOTION_SOFT_TRIGGER; };
    int kind = -1;
    int errKind = -1;
    switch (parentKind) {
    case NODE_START_ROOT:
        kind = START_ROOT;
        errKind = START_ERR_CATCH_CONTENT;
        break;
    case NODE_TASK_0:
        kind = TASK_0_POU_ROOT;
        errKind = TASK_0_ERR_CATCH_CONTENT;
        break;
    case NODE_TASK_1:
        kind = trig(1) ? TASK_1_TRIG_POU : TASK_1_POU_ROOT;
        errKind = TASK_1_ERR_CATCH_CONTENT;
        break;
    case NODE_TASK2:
        kind = trig(2) ? TASK_2_TRIG_POU : TASK_2_POU_ROOT;
        errKind = TASK_2_ERR_CATCH_CONTENT;
        break;
    case NODE_TASK_3:
        kind = trig(3) ? TASK_3_TRIG_POU : TASK_3_POU_ROOT;
        errKind = TASK_3_ERR_CATCH_CONTENT;
        break;
    case NODE_TASK4:
        kind = TASK_4_POU_ROOT;
        errKind = TASK_4_ERR_CATCH_CONTENT;
        break;
    case NODE_PRG:
        if (pouKind == CPOU_BASE::KIND_PROGRAM) {
            kind = PRG_ROOT;
            errKind = PRG_ERR_CATCH_CONTENT;
        }
        break;
    case NODE_MACRO:
        kind = MACRO_ROOT;
        errKind = MACRO_ERR_CATCH_CONTENT;
        break;
    case TASK_0_TIMEOUT_ROOT:
    case TASK_1_TIMEOUT_ROOT:
    case TASK_2_TIMEOUT_ROOT:
    case TASK_3_TIMEOUT_ROOT:
        if (pouKind == CPOU_BASE::KIND_TIMEOUT)
            kind = parentKind + 1;
        break;
    case ERR_CATCH_ROOT:
    case TASK_0_ERR_CATCH_ROOT:
    case TASK_1_ERR_CATCH_ROOT:
    case TASK_2_ERR_CATCH_ROOT:
    case TASK_3_ERR_CATCH_ROOT:
    case TASK_4_ERR_CATCH_ROOT:
    case PRG_ERR_CATCH_ROOT:
        if (pouKind == CPOU_BASE::KIND_ERR_CATCH)
            kind = parentKind + 1;
        break;
    default:
        break;
    }
    if (kind < 0)
        return nullptr;
    // Language image first, with the password variant; timeout and error catch POUs take their own
    // images instead.
    int image = stFnPouImage(*pPou);
    if (kind == TASK_0_TIMEOUT_CONTENT || kind == TASK_1_TIMEOUT_CONTENT || kind == TASK_2_TIMEOUT_CONTENT ||
        kind == TASK_3_TIMEOUT_CONTENT)
        image = prjimg::kTimeout;
    else if (pouKind == CPOU_BASE::KIND_ERR_CATCH)
        image = prjimg::kErrCatch;
    const bool bTrigNode = kind == TASK_1_TRIG_POU || kind == TASK_2_TRIG_POU || kind == TASK_3_TRIG_POU;
    // Programs are bold except as trigger entries.
    const bool bold = pouKind == CPOU_BASE::KIND_PROGRAM && !bTrigNode;
    stNode* n = _fnAdd(pParent, kind, pPou->fnGetName() + stFnGetPouCaption(kind, pPou), image, -1, bold);
    n->info.pObject = pPou;
    // Start, task and program POUs (not trigger entries) get a box showing attribute A, which
    // setData writes back.
    if (!bTrigNode && ((pouKind >= CPOU_BASE::KIND_INIT && pouKind <= CPOU_BASE::KIND_TASK0 + 4) ||
                       pouKind == CPOU_BASE::KIND_PROGRAM))
        n->check = pPou->fnGetAttrA() ? 1 : 0;
    // A ladder POU gets a macro folder carrying the same POU. An MSM POU with attribute C, under a
    // parent that has an error catch kind, gets the first POU of its error catch list as a child.
    if (pPou->fnIsLadder()) {
        stNode* folder = _fnAdd(n, NODE_LAD_MACRO, fnUiString(61317, "Macro"), prjimg::kFolder,
                                prjimg::kFolderOpen, false);
        folder->info.pObject = pPou;
        fnFillLadMacros(folder);
    } else if (fnIsTextual(pPou) && pPou->fnGetAttrC() && errKind >= 0) {
        CPouList* pErr = pPou->fnGetErrCatchList();
        if (CPOU_BASE* pCatch = pErr ? pErr->fnGetHead() : nullptr) {
            stNode* e = _fnAdd(n, errKind, pCatch->fnGetName() + stFnGetPouCaption(errKind, pCatch),
                               prjimg::kErrCatch, -1, true);
            e->info.pObject = pCatch;
        }
    }
    return n;
}

// Empties the folder, adds one node per macro of the owner's macro list, and opens the folder.
void CProjectTreeModel::fnFillLadMacros(stNode* pFolder) {
    if (!pFolder)
        return;
    _fnDeleteChildren(pFolder, &fnAnyKind);
    CPOU_BASE* owner = pFolder->info.pObject;
    if (CPouList* pList = owner ? owner->fnGetLadMacroList() : nullptr)
        for (CPOU_BASE* m : *pList) {
            stNode* n = _fnAdd(pFolder, LAD_MACRO, m->fnGetName() + stFnGetPouCaption(LAD_MACRO, m),
                               stFnPouImage(*m), -1, false);
            n->info.pObject = m;
        }
    fnSetExpanded(pFolder, true);
}

// One node per PR table of the device; returns the last node added, or null when there is none.
CProjectTreeModel::stNode* CProjectTreeModel::fnFillPrTables(stNode* pRoot) {
    if (!pRoot || !pRoot->info.pDevice)
        return nullptr;
    _fnDeleteChildren(pRoot, &fnAnyKind);
    stNode* last = nullptr;
    for (CPrTable* t : pRoot->info.pDevice->fnGetFunTableMgr().fnGetPrTables()) {
        last = _fnAdd(pRoot, ITEM_PR_ITEM, stFnPrTableCaption(*t), prjimg::kPr, -1, true);
        last->info.pPrTable = t;
    }
    return last;
}

// Example: table T1 of 9 rows and 4 columns on function table F gives "T1(* #Para=3, #PR=8 , F
// *)".
QString CProjectTreeModel::stFnPrTableCaption(const CPrTable& table) {
    // The table holds PR count + 1 rows of parameter count + 1 columns.
    return QStringLiteral("%1(* #Para=%2, #PR=%3 , %4 *)")
        .arg(table.fnGetName())
        .arg(table.fnGetSize2() - 1)
        .arg(table.fnGetSize1() - 1)
        .arg(table.fnGetFunTableName());
}

CProjectTreeModel::stNode* CProjectTreeModel::fnFillFunTables(stNode* pRoot) {
    if (!pRoot || !pRoot->info.pDevice)
        return nullptr;
    // Each function table node is followed at once by its entries.
    _fnDeleteChildren(pRoot, &fnAnyKind);
    stNode* last = nullptr;
    for (CFunTable* t : pRoot->info.pDevice->fnGetFunTableMgr().fnGetFunTables()) {
        last = _fnAdd(pRoot, FUN_TABLE_ITEM, t->fnGetName(), prjimg::kFunTableItem, -1, true);
        last->info.pFunTable = t;
        fnFillFunTableEntries(last);
    }
    return last;
}

QString CProjectTreeModel::stFnFunEntryCaption(int index, const CPOU_BASE* pPou) {
    // The index is padded to three digits: entry 7 gives (007), then NULL for an empty slot, or
    // the POU name with its description in (* *) when it has one.
    const QString number = QStringLiteral("(%1)").arg(index, 3, 10, QLatin1Char('0'));
    if (!pPou)
        return number + QStringLiteral(" NULL");
    const QString desc = pPou->fnGetDescription();
    if (!desc.isEmpty())
        return QStringLiteral("%1 %2  (*%3*)").arg(number, pPou->fnGetName(), desc);
    return QStringLiteral("%1 %2").arg(number, pPou->fnGetName());
}

void CProjectTreeModel::fnFillFunTableEntries(stNode* pTable) {
    if (!pTable || !pTable->info.pFunTable)
        return;
    _fnDeleteChildren(pTable, &fnAnyKind);
    const CFunEntries& entries = pTable->info.pFunTable->fnGetEntries();
    for (int i = 0; i < entries.fnGetCount(); ++i) {
        // Entry nodes carry both the POU and its table; an empty slot gets a null POU and the MSM
        // image.
        CPOU_BASE* p = entries.fnGetAt(i);
        stNode* n = _fnAdd(pTable, FUN_ITEM, stFnFunEntryCaption(i, p),
                           p ? stFnPouImage(*p, false) : prjimg::kMsm, -1, false);
        n->info.pObject = p;
        n->info.pFunTable = pTable->info.pFunTable;
    }
}

// Appends description and PR variable when present, e.g. Name  (*desc[P1]*) with both,
// Name(*[P1]*) with the variable only.
QString CProjectTreeModel::stFnFunctionCaption(const CPOU_BASE& pou) {
    const QString desc = pou.fnGetDescription();
    const QString para = pou.fnGetPrVar();
    if (!desc.isEmpty() && !para.isEmpty())
        return QStringLiteral("%1  (*%2[%3]*)").arg(pou.fnGetName(), desc, para);
    if (!desc.isEmpty())
        return QStringLiteral("%1  (*%2*)").arg(pou.fnGetName(), desc);
    if (!para.isEmpty())
        return QStringLiteral("%1(*[%2]*)").arg(pou.fnGetName(), para);
    return pou.fnGetName();
}

void CProjectTreeModel::fnFillFunctionList(stNode* pRoot) {
    if (!pRoot || !pRoot->info.pDevice)
        return;
    _fnDeleteChildren(pRoot, &fnAnyKind);
    // One node per function POU of the device, in the list's order.
    for (CPOU_BASE* p : pRoot->info.pDevice->fnGetFunPouList()) {
        stNode* n = _fnAdd(pRoot, E_ITEM_FUNCTION_TABLE_FUN_ITEM, stFnFunctionCaption(*p),
                           stFnPouImage(*p, false), -1, false);
        n->info.pObject = p;
    }
}

// --- captions ------------------------------------------------------------------------------------

QString CProjectTreeModel::stFnGetPouCaption(int kind, const CPOU_BASE* pPou) {
    if (!pPou)
        return QString();
    // Ladder gives LD, an ST sub-language ST, anything else MSM.
    const QString lang = pPou->fnIsLadder()                           ? QStringLiteral("LD")
                         : pPou->fnGetSubLang() == CPOU_BASE::LANG_ST ? QStringLiteral("ST")
                                                                      : QStringLiteral("MSM");
    const QString desc = pPou->fnGetDescription();
    const QString descPart = desc.isEmpty() ? QString() : QStringLiteral(" (*%1*)").arg(desc);
    // Only program and macro nodes get the tag: an ST program described as init gives "[PRG,ST]
    // (*init*)". Other kinds get only the description part, or nothing.
    if (kind == PRG_ROOT)
        return QStringLiteral("[PRG,%1]%2").arg(lang, descPart);
    if (kind == MACRO_ROOT)
        return QStringLiteral("[MRO,%1]%2").arg(lang, descPart);
    return descPart;
}

int CProjectTreeModel::stFnPouImage(const CPOU_BASE& pou, bool bWithPassword) {
    // The password image is used only when asked for and the POU has one; function entries ask
    // without it.
    const bool pwd = bWithPassword && pou.fnHasPassword();
    if (pou.fnIsLadder())
        return pwd ? prjimg::kLadderPwd : prjimg::kLadder;
    if (pou.fnGetSubLang() == CPOU_BASE::LANG_ST)
        return pwd ? prjimg::kStPwd : prjimg::kSt;
    return pwd ? prjimg::kMsmPwd : prjimg::kMsm;
}

void CProjectTreeModel::fnUpdateScanTimes(const std::uint16_t cur[5], const std::uint16_t max[5],
                                          bool bMonitoring) {
    // Uses the task manager of m_hDevice, the last device added. Captions are rebuilt from the
    // task each time, so the scan suffix disappears when monitoring stops.
    CTaskMgrBase* tm = fnTaskMgr(m_hDevice);
    if (!tm)
        return;
    for (int n = 0; n < 5; ++n) {
        QString caption = stFnTaskCaption(*tm, n);
        // Tasks 0 and 4 and cyclic motion tasks get the suffix from cur[n] and max[n]; trigger
        // tasks never do. A null task handle is skipped inside fnSetCaption.
        const bool bTimed = n == 0 || n == 4 || tm->fnGetTask(n).m_nKind == CTaskBase::MOTION_CYCLIC;
        if (bMonitoring && bTimed)
            caption += prjonline::fnScanSuffix(cur[n], max[n]);
        fnSetCaption(m_hTask[n], caption);
    }
}

void CProjectTreeModel::fnShowProgramSize(int usedWords) {
    if (!m_hDevPou)
        return;
    // The area is the size of relay info 0 of the current device, or 0 without one; 1200 words
    // used of 4096 shows [1200 / 4096].
    CDeviceBase* d = m_pProject ? m_pProject->fnGetCurDevice() : m_hDevPou->info.pDevice;
    int area = 0;
    if (d)
        if (const CRelayInfo* r = d->fnGetRelayOper().fnGetRelayInfo(0))
            area = r->fnGetSize();
    fnSetCaption(
        m_hDevPou,
        fnUiString(62791, "%1(Program Size:[%2 / %3]Words)").arg(fnTreeStr(146)).arg(usedWords).arg(area));
}

// --- drops ---------------------------------------------------------------------------------------

int CProjectTreeModel::stFnKindOfTarget(int targetKind) {
    // The POU kind a POU takes when dropped onto that target, or -1 for targets that give none.
    switch (targetKind) {
    case NODE_START_ROOT:
    case START_ROOT:
        return CPOU_BASE::KIND_INIT;
    case NODE_TASK_0:
    case TASK_0_POU_ROOT:
        return CPOU_BASE::KIND_TASK0;
    case NODE_TASK_1:
    case TASK_1_POU_ROOT:
        return CPOU_BASE::KIND_TASK0 + 1;
    case NODE_TASK2:
    case TASK_2_POU_ROOT:
        return CPOU_BASE::KIND_TASK0 + 2;
    case NODE_TASK_3:
    case TASK_3_POU_ROOT:
        return CPOU_BASE::KIND_TASK0 + 3;
    case NODE_TASK4:
    case TASK_4_POU_ROOT:
        return CPOU_BASE::KIND_TASK0 + 4;
    case NODE_PRG:
    case PRG_ROOT:
        return CPOU_BASE::KIND_PROGRAM;
    case NODE_LAD_MACRO:
        return CPOU_BASE::KIND_LAD_MACRO;
    default:
        return -1;
    }
}

bool CProjectTreeModel::fnIsTriggerTaskNode(const stNode* pNode) const {
    // True for any node of tasks 1 to 3 while that task is in soft-trigger mode, the task node
    // included.
    const int n = pNode ? fnMotionTaskOfKind(pNode->info.kind) : -1;
    CTaskMgrBase* tm = fnTaskMgr(pNode);
    return n > 0 && tm && tm->fnGetTask(n).m_nKind == CTaskBase::MOTION_SOFT_TRIGGER;
}

// Only POU nodes of the start list, tasks and programs can be dragged here. The start list refuses
// ladder, tasks 0 and 4 refuse MSM, and a macro folder takes only MSM programs; a ladder program
// on the start folder gives false.
bool CProjectTreeModel::stFnCanDropKinds(int sourceKind, int targetKind, const CPOU_BASE* pPou) {
    if (!pPou)
        return false;
    switch (sourceKind) {
    case START_ROOT:
    case TASK_0_POU_ROOT:
    case TASK_1_POU_ROOT:
    case TASK_2_POU_ROOT:
    case TASK_3_POU_ROOT:
    case TASK_4_POU_ROOT:
    case PRG_ROOT:
        break;
    default:
        return false;
    }
    switch (targetKind) {
    case NODE_START_ROOT:
    case START_ROOT:
        return !pPou->fnIsLadder();
    case NODE_TASK_0:
    case TASK_0_POU_ROOT:
    case NODE_TASK4:
    case TASK_4_POU_ROOT:
        return !fnIsTextual(pPou);
    case NODE_TASK_1:
    case TASK_1_POU_ROOT:
    case NODE_TASK2:
    case TASK_2_POU_ROOT:
    case NODE_TASK_3:
    case TASK_3_POU_ROOT:
    case NODE_PRG:
    case PRG_ROOT:
        return true;
    case NODE_LAD_MACRO:
        return sourceKind == PRG_ROOT && fnIsTextual(pPou);
    default:
        return false;
    }
}

bool CProjectTreeModel::fnCanDropPou(const stNode* pSource, const stNode* pTarget) const {
    // Drops are also refused while monitoring, onto trigger tasks, and between devices.
    if (!pSource || !pTarget || fnTreeMonitoring())
        return false;
    if (fnIsTriggerTaskNode(pTarget))
        return false;
    if (pSource->info.pDevice != pTarget->info.pDevice)
        return false;
    return stFnCanDropKinds(pSource->info.kind, pTarget->info.kind, pSource->info.pObject);
}

bool CProjectTreeModel::fnMovePouByDrop(stNode* pSource, stNode* pTarget) {
    if (!fnCanDropPou(pSource, pTarget))
        return false;
    CTaskMgrBase* tm = fnTaskMgr(pSource);
    CPOU_BASE* pPou = pSource->info.pObject;
    CPouList* pFrom = fnGetNodePouList(pSource);
    CPouList* pTo = fnGetNodePouList(pTarget);
    // A target with no POU list of its own, such as a macro under a folder, cannot receive.
    if (!tm || !pPou || !pTo)
        return false;
    const int targetKind = pTarget->info.kind;
    if (targetKind == NODE_LAD_MACRO) {
        // A program becomes a macro of the ladder POU: its variables join the owner's table.
        CPOU_BASE* owner = pTarget->info.pObject;
        // A POU cannot become a macro of itself, and its source list is needed to take it out.
        if (!owner || owner == pPou || !pFrom)
            return false;
        if (tm->fnIsPouInOtherTask(pPou, nullptr))
            tm->fnRemovePou(pPou, nullptr);
        auto pos = pFrom->fnFind(pPou);
        if (!pos)
            return false;
        pFrom->fnRemoveAt(pos);
        CVariableTableBase* pOwnTable = pPou->fnGetVarTable();
        CVariableTableBase* pOwnerTable = owner->fnGetVarTable();
        // Variables are copied by name; a name the owner already has keeps the owner's definition.
        if (pOwnTable && pOwnerTable && pOwnTable != pOwnerTable) {
            for (CVariableTableBase::Var_UserDB* v : pOwnTable->fnGetList()) {
                if (!v || pOwnerTable->fnFindVar(v->fnGetName()))
                    continue;
                auto* copy = new CVariableTableBase::Var_UserDB();
                copy->fnCopyFrom(*v);
                pOwnerTable->fnAppendVar(copy);
            }
        }
        pPou->fnSetOwnerPou(owner);
        pPou->fnSetKind(CPOU_BASE::KIND_LAD_MACRO);
        // A macro shares its owner's table; its own one goes.
        pPou->fnSetSharedVarTable(pOwnerTable);
        if (pOwnTable != pOwnerTable)
            delete pOwnTable;
        owner->fnGetLadMacroList()->fnAddTail(pPou);
        pPou->fnRefreshVarViews();
        owner->fnRefreshVarViews();
    } else {
        // The target's POU is the reference; a folder takes the POU at its end.
        CPOU_BASE* pRef = pTarget->info.pObject;
        if (pRef && !pTo->fnFind(pRef))
            pRef = nullptr;
        if (!tm->fnMovePouToList(pPou, pRef, pFrom, pTo))
            return false;
        // The kind changes only between lists; a move inside one list keeps it.
        if (pFrom != pTo)
            pPou->fnSetKind(stFnKindOfTarget(targetKind));
    }
    // Any successful move marks the project modified and in need of compiling.
    if (m_pProject && !fnTreeMonitoring()) {
        m_pProject->fnSetModified(true);
        m_pProject->fnSetNeedCompile(true);
    }
    return true;
}
