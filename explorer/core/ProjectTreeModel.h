#pragma once

#include "explorer/core/ProjectNodeKinds.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <memory>
#include <vector>

class CPouList;
class CTaskBase;
class CTaskMgrBase;

// The project tree as an item model: one column, a node per project, device, folder, task, POU,
// function or PR table. Every node carries its record (CProjectViewItemInfo); captions, images,
// boldness, check boxes and the drop rules are the model's, so the pane only shows it. The tree
// is a view of the project: it is rebuilt wholesale or per node after every change, never kept
// as state of its own.
class CProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct stNode {
        CProjectViewItemInfo info;
        QString caption;
        int image = -1;
        int selImage = -1;
        bool bold = false;
        // -1 no check box, else 0 unchecked or 1 checked.
        int check = -1;
        // What the view should show: expanded or collapsed.
        bool bExpanded = false;
        stNode* parent = nullptr;
        std::vector<std::unique_ptr<stNode>> children;
        // Unique for the model's life: drag data names a node by it, never by its address.
        quint64 serial = 0;
    };
    enum E_ROLE { KindRole = Qt::UserRole + 1, ImageRole, SelectedImageRole, BoldRole };
    // The drag data of a node inside this program: the node, its kind, the name it stands for,
    // the name of its owner POU and whether its POU is textual.
    static QString stFnNodeMimeType() { return QStringLiteral("application/x-movik-project-node"); }
    struct stDragInfo {
        int kind = -1;
        QString name;
        QString ownerName;
        bool bTextual = false;
    };
    // The drag data read back; kind -1 for data of another kind.
    static stDragInfo stFnDecodeDrag(const class QMimeData* pData);
    // What a ladder view does with a node dropped on it: an API item inserts an API box named
    // after the item, a ladder macro opens the macro dialog for it when the view shows the
    // macro's owner, a textual program opens the task launch dialog for it.
    enum E_LADDER_DROP { LADDER_DROP_NONE, LADDER_DROP_API, LADDER_DROP_MACRO, LADDER_DROP_TASK_LAUNCH };
    struct stLadderDrop {
        E_LADDER_DROP action = LADDER_DROP_NONE;
        QString name;
    };
    static stLadderDrop stFnLadderDropFor(const stDragInfo& drag, const QString& viewPouName);

    explicit CProjectTreeModel(QObject* parent = nullptr);
    ~CProjectTreeModel() override;

    // --- the item model ---------------------------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The check box of a POU node: the POU's enabled flag (refused while monitoring).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

    QModelIndex fnIndexOf(const stNode* pNode) const;
    stNode* fnNodeOf(const QModelIndex& index) const;
    stNode* fnRoot() { return &m_root; }
    // Whether the node is still in the tree (drag data may outlive it).
    bool fnIsLive(const stNode* pNode) const;
    // The node of a serial, null when it is gone.
    stNode* fnFindSerial(quint64 serial) const;
    // The first node that stands for the POU, null for none.
    stNode* fnFindPouNode(const CPOU_BASE* pPou, const stNode* pFrom = nullptr) const;
    // The first node of a kind below a node (the whole tree without one).
    stNode* fnFindKind(int kind, const stNode* pFrom = nullptr) const;

    // --- building -----------------------------------------------------------------------------------
    CProject* fnGetProject() const { return m_pProject; }
    // Clears and rebuilds the whole tree from the project (null: an empty tree).
    void fnRebuildTree(CProject* pProject);
    stNode* fnAddProjectNode(CProject* pProject);
    stNode* fnAddDeviceNode(stNode* pParent, CProject* pProject, CDeviceBase* pDevice);
    // Deletes the POU nodes below a task, program, macro, time-out or error-catch node and adds
    // them again from the node's list.
    void fnRefreshNode(stNode* pNode);
    // One POU node below a container node; null when the POU does not belong there.
    stNode* fnAddPouNode(stNode* pParent, CPOU_BASE* pPou);
    void fnFillLadMacros(stNode* pFolder);
    // The PR procedure folders; the first two give the last node added.
    stNode* fnFillPrTables(stNode* pRoot);
    stNode* fnFillFunTables(stNode* pRoot);
    void fnFillFunTableEntries(stNode* pTable);
    void fnFillFunctionList(stNode* pRoot);
    void fnSetCaption(stNode* pNode, const QString& caption);
    void fnSetImage(stNode* pNode, int image, int selImage);
    void fnSetExpanded(stNode* pNode, bool bExpand, bool bAll = false);
    void fnSetCheck(stNode* pNode, int check);
    void fnRemoveNode(stNode* pNode);
    // A plain node appended under a parent (station nodes, the library folder's nodes).
    stNode* fnAddNode(stNode* pParent, int kind, const QString& caption, int image, int selImage = -1,
                      bool bold = false) {
        return _fnAdd(pParent, kind, caption, image, selImage, bold);
    }

    // --- captions -----------------------------------------------------------------------------------
    // The caption suffix of a POU node: "[PRG,LD] (*text*)" for a program, "[MRO,..]" for a macro
    // list POU, the description part alone for the others.
    static QString stFnGetPouCaption(int kind, const CPOU_BASE* pPou);
    // A task node's caption without times (task 0 to 4).
    static QString stFnTaskCaption(const CTaskMgrBase& taskMgr, int task);
    static QString stFnPrTableCaption(const CPrTable& table);
    static QString stFnFunEntryCaption(int index, const CPOU_BASE* pPou);
    static QString stFnFunctionCaption(const CPOU_BASE& pou);
    // The image of a POU by language and password.
    static int stFnPouImage(const CPOU_BASE& pou, bool bWithPassword = true);
    // Task captions with the scan times (counts of 20 microseconds) while monitoring, without
    // them otherwise; a node's text changes only when it differs.
    void fnUpdateScanTimes(const std::uint16_t cur[5], const std::uint16_t max[5], bool bMonitoring);
    // The debug POU node after a build: "...(Program Size:[used / area]Words)".
    void fnShowProgramSize(int usedWords);

    // --- POU lists and drops ------------------------------------------------------------------------
    CTaskMgrBase* fnTaskMgr(const stNode* pNode) const;
    // The list a container or POU node shows; null for other kinds.
    CPouList* fnGetNodePouList(const stNode* pNode) const;
    // The POU kind a POU takes in the list of a target node kind; -1 for none.
    static int stFnKindOfTarget(int targetKind);
    // A Task1 to Task3 node or POU node whose task is in trigger mode.
    bool fnIsTriggerTaskNode(const stNode* pNode) const;
    // The drop rule of the tree (without the online and device checks).
    static bool stFnCanDropKinds(int sourceKind, int targetKind, const CPOU_BASE* pPou);
    bool fnCanDropPou(const stNode* pSource, const stNode* pTarget) const;
    // Moves the POU of the source node next to the target node's POU (or to the end of a folder);
    // false, with nothing changed, when refused.
    bool fnMovePouByDrop(stNode* pSource, stNode* pTarget);

    // --- handles (the nodes of the device added last) ---------------------------------------------
    stNode* m_hProject = nullptr;
    stNode* m_hDevice = nullptr;
    stNode* m_hSlaveRoot = nullptr;
    stNode* m_hTask[5] = {};
    stNode* m_hStartRoot = nullptr;
    stNode* m_hPrg = nullptr;
    stNode* m_hApis = nullptr;
    stNode* m_hDevPou = nullptr;
    stNode* m_hPrFamily = nullptr;
    stNode* m_hFunTable = nullptr;
    stNode* m_hFunList = nullptr;
    stNode* m_hPrRoot = nullptr;

signals:
    // The view follows the model's wishes for expansion and selection.
    void expandRequested(const QModelIndex& index, bool bExpand, bool bAll);
    void selectRequested(const QModelIndex& index);
    // A drop changed the POU structure; the pane rebuilds after the drop has ended.
    void structureChanged();

private:
    stNode* _fnAdd(stNode* pParent, int kind, const QString& caption, int image, int selImage, bool bold);
    void _fnDeleteChildren(stNode* pNode, bool (*pred)(int kind));
    void _fnClearHandles();
    void _fnForgetHandles(const stNode* pNode);
    void _fnAddTaskNodes(stNode* pTasks, CDeviceBase* pDevice);
    CPOU_BASE* _fnDebugPou(CDeviceBase* pDevice) const;

    stNode m_root;
    CProject* m_pProject = nullptr;
    bool m_bResetting = false;
    quint64 m_nNextSerial = 1;
};
