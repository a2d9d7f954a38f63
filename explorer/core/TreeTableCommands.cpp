/*
 * Carries out the project tree's follow-up work on the shared CProjectTreeModel it was built with:
 * function tables, PR tables, function POUs, POU file imports, the library folder and the
 * motion-network station list. Most methods first change the project data, then refill the
 * affected folder nodes of the model. They then expand or select the node of the changed object
 * and mark the open project through _fnMark. Questions and texts come from the UI services. The
 * station list and the scan follow-up read the network manager singleton.
 */
#include "explorer/core/TreeTableCommands.h"
#include "foundation/UiText.h"

#include "foundation/FileContainer.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/MsgException.h"
#include "link/DriveCmdSet.h"
#include "link/TwxNetMgr.h"
#include "foundation/UiServices.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QDir>

using stNode = CProjectTreeModel::stNode;

// Marks only when the model has a project, so a command on a model without one changes no flag.
void CTreeTableCommands::_fnMark() {
    if (m_model.fnGetProject())
        fnMarkOpenProjectChanged();
}

// Expands pParent, then requests selection of the first child whose function table, PR table or
// POU pointer equals pObject. The match is by address, so one lookup serves all three kinds.
// Returns that child, or null when pParent is null or nothing matches.
stNode* CTreeTableCommands::_fnSelectChild(stNode* pParent, const void* pObject) {
    if (!pParent)
        return nullptr;
    m_model.fnSetExpanded(pParent, true);
    for (const auto& c : pParent->children)
        if (c->info.pFunTable == pObject || c->info.pPrTable == pObject || c->info.pObject == pObject) {
            // Nothing is selected here: the selectRequested signal carries the child's index to
            // whatever is connected.
            emit m_model.selectRequested(m_model.fnIndexOf(c.get()));
            return c.get();
        }
    return nullptr;
}

void CTreeTableCommands::fnAfterNewFunTable(CFunTable* pTable) {
    if (!pTable)
        return;
    // The folder is refilled before the lookup, so the new table already has a node to select.
    m_model.fnFillFunTables(m_model.m_hFunTable);
    _fnSelectChild(m_model.m_hFunTable, pTable);
    _fnMark();
    // Here the table's global variable is updated after the tree work; the edit path below updates
    // it first.
    pTable->fnUpdateGlobalVar();
}

void CTreeTableCommands::fnAfterFunTableEdit(CFunTable* pTable) {
    if (!pTable)
        return;
    pTable->fnUpdateGlobalVar();
    m_model.fnFillFunTables(m_model.m_hFunTable);
    _fnSelectChild(m_model.m_hFunTable, pTable);
    _fnMark();
}

void CTreeTableCommands::fnAfterPrSetting(CPrTable* pTable) {
    // The function table folder is refilled along with the PR folder before the PR table's node is
    // looked up under the PR root.
    m_model.fnFillFunTables(m_model.m_hFunTable);
    m_model.fnFillPrTables(m_model.m_hPrRoot);
    _fnSelectChild(m_model.m_hPrRoot, pTable);
    _fnMark();
}

bool CTreeTableCommands::fnDeleteFunTable(stNode* pNode) {
    // Only a function table item that names both its table and its device can be deleted; anything
    // else returns false without asking.
    if (!pNode || pNode->info.kind != FUN_TABLE_ITEM || !pNode->info.pFunTable || !pNode->info.pDevice)
        return false;
    // Deleting a table cannot be undone: it asks first.
    if (!fnGetUiServices()->fnAskYesNo(fnUiString(61161, "Ok to delete the item?"), true))
        return false;
    CFunTable* pTable = pNode->info.pFunTable;
    CDeviceBase* pDevice = pNode->info.pDevice;
    // The table's name is read while the table still exists, and the global variable of that name
    // is removed first. When the device has no global table or no such variable, only the table
    // goes.
    if (CVariableTableBase* globals = pDevice->fnGetGlobalVarTable())
        if (CVariableTableBase::Var_UserDB* v = globals->fnFindVar(pTable->fnGetName()))
            globals->fnRemoveVar(v);
    // pTable is not touched after fnDelete; the folder is refilled from the manager right away.
    pDevice->fnGetFunTableMgr().fnGetFunTables().fnDelete(pTable);
    m_model.fnFillFunTables(m_model.m_hFunTable);
    _fnMark();
    return true;
}

bool CTreeTableCommands::fnRenameFunPou(stNode* pNode, const QString& name, const QString& description) {
    CPOU_BASE* pPou = pNode ? pNode->info.pObject : nullptr;
    if (!pPou || !pNode->info.pDevice)
        return false;
    // Checks every other function POU of the device, ignoring case. Renaming "Calc" to "CALC" on
    // itself passes; "calc" held by another POU returns false with nothing changed.
    for (CPOU_BASE* p : pNode->info.pDevice->fnGetFunPouList())
        if (p != pPou && p->fnGetName().compare(name, Qt::CaseInsensitive) == 0)
            return false;
    pPou->fnSetName(name);
    pPou->fnSetDescription(description);
    _fnMark();
    // Both the function list and the function table folders are refilled and left expanded.
    m_model.fnFillFunctionList(m_model.m_hFunList);
    m_model.fnSetExpanded(m_model.m_hFunList, true);
    m_model.fnFillFunTables(m_model.m_hFunTable);
    m_model.fnSetExpanded(m_model.m_hFunTable, true);
    return true;
}

bool CTreeTableCommands::fnRenameFunTable(stNode* pNode, const QString& name) {
    CFunTable* pTable = pNode ? pNode->info.pFunTable : nullptr;
    if (!pTable || !pNode->info.pDevice)
        return false;
    CFunTableMgr& mgr = pNode->info.pDevice->fnGetFunTableMgr();
    // A table found under the new name blocks the rename unless it is this table, so retyping the
    // table's own name goes through.
    CFunTable* other = mgr.fnFindFunTable(name);
    if (other && other != pTable)
        return false;
    // The old name is kept so PR tables that refer to the table by that name can be repointed.
    // They are repointed only when fnRename reports success.
    const QString oldName = pTable->fnGetName();
    if (pTable->fnRename(name))
        for (CPrTable* pr : mgr.fnGetPrTables())
            if (pr->fnGetFunTableName() == oldName)
                pr->fnSetFunTableName(name);
    pTable->fnUpdateGlobalVar();
    _fnMark();
    m_model.fnFillFunTables(m_model.m_hFunTable);
    m_model.fnSetExpanded(m_model.m_hFunTable, true);
    // fnFillPrTables returns a node of the refilled PR folder; when that node is not null, it is
    // selected.
    stNode* last = m_model.fnFillPrTables(m_model.m_hPrRoot);
    m_model.fnSetExpanded(m_model.m_hPrRoot, true);
    if (last)
        emit m_model.selectRequested(m_model.fnIndexOf(last));
    return true;
}

void CTreeTableCommands::fnSetParaDefinition(stNode* pNode, const QString& text) {
    CPOU_BASE* pPou = pNode ? pNode->info.pObject : nullptr;
    if (!pPou)
        return;
    // The project is marked only when the text differs; the folder is refilled either way.
    if (pPou->fnGetPrVar() != text) {
        pPou->fnSetPrVar(text);
        _fnMark();
    }
    m_model.fnFillFunctionList(m_model.m_hFunList);
    m_model.fnSetExpanded(m_model.m_hFunList, true);
}

CPOU_BASE* CTreeTableCommands::fnImportPou(stNode* pNode, const QString& path) {
    // The node decides the task manager, and a node without one imports nothing and returns null.
    // The node's kind then tells the reader which list to file the POU in.
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    if (!tm)
        return nullptr;
    CPOU_BASE* p = poufile::fnImportPouFile(path, *tm, pNode->info.kind);
    // The whole tree is rebuilt, and only on success: an imported POU can land in a task list and
    // in the program list at once.
    if (p)
        m_model.fnRebuildTree(m_model.fnGetProject());
    return p;
}

bool CTreeTableCommands::fnImportPouList(CDeviceBase* pDevice, const QString& path,
                                         const poufile::FnAskPassword& fnAsk) {
    // A device without a CTaskMgrBase task manager gives false without the file being read.
    auto* tm = pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
    const bool bOk = tm && poufile::fnImportPouListFile(path, *tm, fnAsk);
    // The tree is rebuilt even when the import fails.
    m_model.fnRebuildTree(m_model.fnGetProject());
    return bOk;
}

void CTreeTableCommands::fnAfterPouProperties(stNode* pNode) {
    CPOU_BASE* pPou = pNode ? pNode->info.pObject : nullptr;
    if (!pPou)
        return;
    // The caption is the POU's name followed by the kind-specific suffix the model derives from
    // the node kind and the POU.
    m_model.fnSetCaption(pNode,
                         pPou->fnGetName() + CProjectTreeModel::stFnGetPouCaption(pNode->info.kind, pPou));
    // When the first child is an error-catch node of a task or program, it takes the name of the
    // head of the POU's error-catch list. That name follows a rename, e.g. "Renamed" gives
    // "Renamed_ERR_".
    if (!pNode->children.empty()) {
        stNode* first = pNode->children.front().get();
        switch (first->info.kind) {
        case TASK_0_ERR_CATCH_CONTENT:
        case TASK_1_ERR_CATCH_CONTENT:
        case TASK_2_ERR_CATCH_CONTENT:
        case TASK_3_ERR_CATCH_CONTENT:
        case PRG_ERR_CATCH_CONTENT:
            if (pPou->fnGetErrCatchList() && pPou->fnGetErrCatchList()->fnGetHead())
                m_model.fnSetCaption(first, pPou->fnGetErrCatchList()->fnGetHead()->fnGetName());
            break;
        default:
            break;
        }
    }
    // The same image is set for the normal and the selected state.
    const int image = CProjectTreeModel::stFnPouImage(*pPou);
    m_model.fnSetImage(pNode, image, image);
}

void CTreeTableCommands::fnFillStations() {
    stNode* root = m_model.m_hSlaveRoot;
    CDeviceBase* pDevice = root ? root->info.pDevice : nullptr;
    if (!root || !pDevice)
        return;
    // Children are removed from the back until none remain.
    while (!root->children.empty())
        m_model.fnRemoveNode(root->children.back().get());
    // A text missing from the string tables falls back to the built-in wording.
    auto str = [](int id, const char* fallback) {
        const QString s = fnGetUiServices()->fnLoadString(id);
        return s.isEmpty() ? QString::fromUtf8(fallback) : s;
    };
    CTWXNET_MGR& net = CTWXNET_MGR::stFnGetInstance();
    // Without a complete scan, the root only says why (the cancel text when cancelled, the failure
    // text otherwise) and gets no station nodes.
    if (!net.m_bScanComplete) {
        // A cancelled scan shows no station: what it read is not the whole network.
        m_model.fnSetCaption(root, net.m_bScanCancelled ? str(34090, "從站(掃描取消)")
                                                        : str(239, "從站(掃描失敗)"));
        return;
    }
    // The device's ext value picks the root caption. 0 gives the master text; any other number
    // gives the slave text followed by it, e.g. 3 gives "<slave text> 3".
    const int station = pDevice->fnGetExtPtr();
    m_model.fnSetCaption(root, station == 0 ? str(458, "主站")
                                            : QStringLiteral("%1 %2").arg(str(238, "從站")).arg(station));
    // One node per online slot, in slot order. A slot whose text contains "Offline" gets image 27
    // instead of 25, as with a slot configured but not found.
    for (int n = 0; n < CTWXNET_MGR::kSlotCount; ++n) {
        if (!net.fnIsSlotOnline(n))
            continue;
        const QString text = net.fnGetSlotText(n);
        m_model.fnAddNode(root, SUB_DEV, text, text.contains(QStringLiteral("Offline")) ? 27 : 25);
    }
    m_model.fnSetExpanded(root, true);
}

bool CTreeTableCommands::stFnScanFollowUp(CDeviceBase& device, const std::atomic<bool>* pCancel) {
    CTWXNET_MGR& net = CTWXNET_MGR::stFnGetInstance();
    // A failed or cancelled first scan ends with false.
    if (!net.fnScan(pCancel))
        return false;
    // Nothing more is sent when every slot matched or no change is pending.
    if (net.fnIsAllMatched() || !net.m_bChangePending)
        return true;
    // The cancel flag is looked at between the scan and the drive command.
    if (net.fnStopOnCancel(pCancel))
        return false;
    // The pending flag is cleared before the command goes out.
    net.m_bChangePending = false;
    CDriveCmdSet* pCmd = device.fnGetCmdSet();
    bool bFinished = false;
    bool bRunning = false;
    // A missing command set, a refused command and a CMsgException all give false.
    try {
        if (!pCmd || !pCmd->fnTwxNetCommand(3, bFinished, bRunning))
            return false;
    } catch (const CMsgException&) {
        return false;
    }
    // Rescans so the network manager holds the state after the command; that scan's result is
    // returned.
    return net.fnScan(pCancel);
}

stNode* CTreeTableCommands::fnAddLibraryNode(stNode* pDeviceNode) {
    if (!pDeviceNode)
        return nullptr;
    // An empty text from the string table falls back to the built-in caption.
    const QString text = fnGetUiServices()->fnLoadString(161);
    stNode* node =
        m_model.fnAddNode(pDeviceNode, NODE_APIS, text.isEmpty() ? fnUiString(61160, "應用指令") : text,
                          prjimg::kFolder, prjimg::kFolderOpen, true);
    // The new node becomes the model's library folder handle before it is filled.
    m_model.m_hApis = node;
    fnFillLibraryFolder(node);
    m_model.fnSetExpanded(node, true);
    return node;
}

void CTreeTableCommands::fnFillLibraryFolder(stNode* pNode) {
    if (!pNode)
        return;
    while (!pNode->children.empty())
        m_model.fnRemoveNode(pNode->children.back().get());
    // A QDir built from an empty profile value has the path ".". The next check therefore treats
    // an unset key like a missing folder and leaves the node empty.
    const QDir root(CProfile().value(QStringLiteral("LIB/APIs")).toString());
    if (root.path().isEmpty() || root.path() == QStringLiteral(".") || !root.exists())
        return;
    // Every entry, file or folder, gets a folder node, sorted by name. Only directories get
    // children, so a loose file shows up as an empty folder node.
    for (const QFileInfo& entry : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        stNode* folder = m_model.fnAddNode(pNode, NODE_API_FOLDER, entry.fileName(), prjimg::kFolder,
                                           prjimg::kFolderOpen, true);
        if (!entry.isDir())
            continue;
        // Sub-folders of a folder are not descended into.
        for (const QFileInfo& file : QDir(entry.filePath()).entryInfoList(QDir::Files, QDir::Name)) {
            QStringList names;
            // A file that is not a POU list file fails here and is skipped, so a single-POU file
            // beside a list adds nothing.
            if (poufile::fnListTextPous(file.filePath(), names) != CR_OK)
                continue;
            for (const QString& name : std::as_const(names)) {
                stNode* item = m_model.fnAddNode(folder, API_ITEM, name, prjimg::kMsm);
                // The item keeps the path of the list file it came from and the POU's name.
                item->info.folder = file.filePath();
                item->info.fileName = name;
            }
        }
    }
}
