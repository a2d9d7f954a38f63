/*
 * Builds the project tree's context menus and carries out their commands on the tree model and on
 * the task manager of a node. fnContextMenu takes the fixed popup of the node's kind and trims or
 * rewrites it for the task's trigger mode. It then sets each entry's enabled and checked state
 * through fnIsEnabled and fnIsChecked. The command methods change POUs, macros, tasks, PR tables
 * or the project, refresh the affected tree nodes and end in fnMarkProject, which flags the
 * project as modified and needing compile unless monitoring. Methods that change the task POU
 * lists call fnDetachTaskPouLists on the task manager before the change.
 */
#include "explorer/core/ProjectTreeCommands.h"
#include "foundation/UiText.h"

#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "model/DataType.h"
#include "model/VariableTable.h"

#include <functional>

using stNode = CProjectTreeModel::stNode;
using stMenuItem = CProjectTreeCommands::stMenuItem;

namespace {

// Loads a UI string by id through the UI services; fnItem treats an empty result as no string for
// the id.
QString fnStr(int id) {
    return fnGetUiServices()->fnLoadString(id);
}

bool fnMonitoring() {
    return CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

// Maps the five task folder kinds to task numbers 0..4. Every other kind, including the rows under
// a task, gives -1, which callers use to reject the node.
int fnTaskOfNode(int kind) {
    switch (kind) {
    case NODE_TASK_0:
        return 0;
    case NODE_TASK_1:
        return 1;
    case NODE_TASK2:
        return 2;
    case NODE_TASK_3:
        return 3;
    case NODE_TASK4:
        return 4;
    default:
        return -1;
    }
}

stMenuItem fnItem(int id, const char* text) {
    stMenuItem m;
    m.id = id;
    // A command's text is the string of its id; the text here serves only without one.
    m.text = fnStr(id);
    if (m.text.isEmpty())
        m.text = QString::fromUtf8(text);
    return m;
}
// A command whose string id serves other entries too takes the text of its own id here.
stMenuItem fnItem(int id, int textId, const char* text) {
    // The text comes from textId and then the id is replaced, so the entry runs id. For example,
    // ID_ERR_CATCH shows the text of IDS_ERR_CATCH_SWITCH.
    stMenuItem m = fnItem(textId, text);
    m.id = id;
    return m;
}

// The POU's error-catch switch: its command's string reads "Delete" for the handlers' rows.
constexpr int IDS_ERR_CATCH_SWITCH = 63670;

// An entry with id 0, no text and no sub-menu is a separator. The state pass in fnContextMenu
// gives id 0 entries no state of their own.
stMenuItem fnSep() {
    return stMenuItem{};
}
// The "New" sub-menu header takes its text from string 61000 and has id 0, so it runs no command.
// Only its children get states, and fnContextMenu may disable the whole header in trigger mode.
stMenuItem fnNew(std::vector<stMenuItem> sub) {
    stMenuItem m;
    m.text = fnStr(61000);
    m.sub = std::move(sub);
    return m;
}

// The popups of the menu by node kind, before the run-time adjustments.
std::vector<stMenuItem> fnPopup(int kind) {
    using C = CProjectTreeCommands;
    // The order of each list is the menu's order. Kinds not listed get an empty menu, and
    // fnContextMenu then returns an empty list.
    switch (kind) {
    case PRJ_MGR:
        return {fnItem(C::ID_RENAME_PROJECT, "Rename")};
    case PRJ_ROOT:
        return {fnItem(C::ID_NEW_DEVICE, "New device..."), fnItem(ID_PROJECT_PASSWORD, "Project password"),
                fnItem(C::ID_RENAME_PROJECT, "Rename"),
                fnItem(C::ID_OPEN_PROJECT_FOLDER, "Open folder in file manager")};
    case DEV_ROOT:
        return {fnItem(ID_MACHINE_KEY, "Machine key"),   fnItem(ID_WRITE_IMAGE, "Make download file"),
                fnItem(C::ID_COMPILE_DEVICE, "Compile"), fnSep(),
                fnItem(C::ID_RENAME_PROJECT, "Rename"),  fnItem(C::ID_DELETE_DEVICE, "Delete")};
    case SUB_DEV_ROOT:
        return {fnItem(ID_TWXNET_STATION, "Set master/slave"), fnItem(C::ID_TWXNET_START, "Start TWXNET"),
                fnItem(C::ID_TWXNET_RESCAN, "Rescan TWXNET"),
                fnItem(C::ID_TWXNET_RESAVE, "Save TWXNET environment again")};
    case DEV_HMI:
    case DEV_SCOP:
    case DEV_PARA:
        return {fnItem(C::ID_TOOL_MOUNT, "Mount/unmount")};
    case DEV_VAR:
    case TASK_0_POU_VAR:
        // The variable tables' files are read and written by the variable view; entries here that
        // transferred nothing are left out.
        return {};
    case ACTION_TABLE:
        return {fnItem(C::ID_NEW_ACTION_TABLE, "New action table")};
    case FUNCTION_TABLE_FUN:
        return {fnNew({fnItem(C::ID_NEW_MSM, "MSM"), fnItem(C::ID_NEW_ST, "ST")})};
    case E_ITEM_FUNCTION_TABLE_FUN_ITEM:
        return {fnItem(C::ID_DELETE, "Delete"), fnItem(C::ID_RENAME_FUN_POU, "Rename"),
                fnItem(C::ID_PR_PARA_NAMES, "Parameter names")};
    case FUN_TABLE:
        return {fnItem(C::ID_NEW_FUN_TABLE, "New function table")};
    case FUN_TABLE_ITEM:
        return {fnItem(C::ID_EDIT_FUN_TABLE, "Edit"), fnItem(C::ID_RENAME_FUN_TABLE, "Rename"),
                fnItem(C::ID_DELETE_FUN_TABLE, "Delete")};
    case FUN_ITEM:
        return {fnItem(C::ID_DELETE_FUN_ITEM, "Delete")};
    case ITEM_PR:
        return {fnItem(C::ID_NEW_PR_TABLE, "New PR table")};
    case ITEM_PR_ITEM:
        return {fnItem(C::ID_WATCH_PR_TABLE, "Watch"), fnItem(C::ID_DELETE_PR_TABLE, "Delete")};
    case NODE_TASK:
        return {fnItem(C::ID_TASK_PROGRAM, "Program configuration")};
    case NODE_START_ROOT:
        return {fnNew({fnItem(C::ID_NEW_MSM, "MSM"), fnItem(C::ID_NEW_ST, "ST")}), fnSep(),
                fnItem(C::ID_IMPORT_POU, "Import MSM")};
    case START_ROOT:
        return {
            fnItem(C::ID_PROPERTIES, "Properties.."), fnSep(), fnItem(C::ID_COMPILE_POU, "&Compile"), fnSep(),
            fnItem(C::ID_DELETE, "&Remove"),          fnSep(), fnItem(C::ID_EXPORT_POU, "Export")};
    case ERR_CATCH_ROOT:
        return {fnItem(C::ID_NEW_MSM, "New MSM")};
    // The error-catch handler rows: their Delete is the delete command; Task0's row has the switch
    // of its POU.
    case START_ERR_CATCH_CONTENT:
    case TASK_1_ERR_CATCH_CONTENT:
    case TASK_2_ERR_CATCH_CONTENT:
        return {fnItem(C::ID_DELETE, "Delete")};
    case TASK_3_ERR_CATCH_CONTENT:
        return {fnItem(C::ID_DELETE, "&Delete")};
    case TASK_0_ERR_CATCH_CONTENT:
        return {fnItem(C::ID_ERR_CATCH, IDS_ERR_CATCH_SWITCH, "Enable error catch")};
    case TASK_4_ERR_CATCH_CONTENT:
    case PRG_ERR_CATCH_CONTENT:
    case MACRO_ERR_CATCH_CONTENT:
        return {fnItem(C::ID_DELETE, "&Delete")};
    case NODE_LAD_MACRO:
        return {fnNew({fnItem(C::ID_NEW_MACRO_MSM, "MSM"), fnItem(C::ID_NEW_MACRO_ST, "ST")}),
                fnItem(C::ID_SORT, " Sort")};
    case LAD_MACRO:
        return {fnItem(C::ID_PROPERTIES, "Properties.."), fnItem(C::ID_REMOVE_MACRO, "Remove")};
    case NODE_TASK_0:
        return {fnNew({fnItem(C::ID_NEW_LD, "&Ladder")}),
                fnSep(),
                fnItem(C::ID_CYCLE_TIME, "Set cycle time"),
                fnItem(C::ID_TIMEOUT, "Time-out handling"),
                fnItem(C::ID_IO_REFRESH, "I/O refresh"),
                fnSep(),
                fnItem(C::ID_RESET_MAX_SCAN0, "Reset maximum scan time")};
    case NODE_TASK_1:
    case NODE_TASK2:
    case NODE_TASK_3:
        // The reset entry's id is ID_RESET_MAX_SCAN0 plus the task number, so NODE_TASK2 gives
        // ID_RESET_MAX_SCAN0+2. This relies on the reset ids running consecutively up to
        // ID_RESET_MAX_SCAN4, the range fnIsEnabled tests.
        return {fnNew({fnItem(C::ID_NEW_LD, "&Ladder"), fnItem(C::ID_NEW_MSM, "&MSM")}),
                fnSep(),
                fnItem(C::ID_TRIGGER_SWITCH, "Change to cyclic task"),
                fnItem(C::ID_CYCLE_TIME, "Set cycle time"),
                fnItem(C::ID_TIMEOUT, "Time-out handling"),
                fnSep(),
                fnItem(C::ID_RESET_MAX_SCAN0 + fnTaskOfNode(kind), "Reset maximum scan time")};
    case NODE_TASK4:
        return {fnNew({fnItem(C::ID_NEW_LD, "&Ladder")}), fnSep(),
                fnItem(C::ID_RESET_MAX_SCAN4, "Reset maximum scan time")};
    case TASK_0_TIMEOUT_ROOT:
    case TASK_0_ERR_CATCH_ROOT:
    case TASK_1_TIMEOUT_ROOT:
    case TASK_1_ERR_CATCH_ROOT:
    case TASK_2_TIMEOUT_ROOT:
    case TASK_2_ERR_CATCH_ROOT:
    case TASK_3_TIMEOUT_ROOT:
    case TASK_3_ERR_CATCH_ROOT:
    case TASK_4_ERR_CATCH_ROOT:
    case PRG_ERR_CATCH_ROOT:
    case MACRO_ERR_CATCH_ROOT:
        return {fnNew({fnItem(C::ID_NEW_MSM, "MSM")})};
    case TASK_0_POU_ROOT:
    case TASK_1_POU_ROOT:
    case TASK_2_POU_ROOT:
    case TASK_3_POU_ROOT:
        return {fnItem(C::ID_PROPERTIES, "Properties.."),
                fnSep(),
                fnItem(C::ID_COMPILE_POU, "&Compile"),
                fnSep(),
                fnItem(C::ID_ERR_CATCH, IDS_ERR_CATCH_SWITCH, "Enable error catch"),
                fnItem(C::ID_DELETE, "&Remove")};
    case TASK_4_POU_ROOT:
        return {fnItem(C::ID_PROPERTIES, "Properties.."), fnSep(), fnItem(C::ID_COMPILE_POU, "&Compile"),
                fnSep(), fnItem(C::ID_DELETE, "&Remove")};
    case NODE_PRG:
        return {fnNew({fnItem(C::ID_NEW_LD, "&Ladder"), fnItem(C::ID_NEW_MSM, "&MSM"),
                       fnItem(C::ID_NEW_ST, "ST")}),
                fnItem(C::ID_SORT, "Sort"), fnSep(), fnItem(C::ID_EXPORT_POUS, "Export POUs"),
                fnItem(C::ID_IMPORT_POUS, "Import POUs")};
    case PRG_ROOT:
        return {fnItem(C::ID_PROPERTIES, "Properties.."),
                fnSep(),
                fnItem(C::ID_COMPILE_POU, "&Compile"),
                fnSep(),
                fnItem(C::ID_ERR_CATCH, IDS_ERR_CATCH_SWITCH, "Enable error catch"),
                fnItem(C::ID_DELETE, "Delete")};
    case PRG_VAR:
    case MACRO_VAR:
        return {fnItem(C::ID_COMPILE_DEVICE, "Compile")};
    case NODE_MACRO:
        return {fnNew({fnItem(C::ID_NEW_LD, "&Ladder"), fnItem(C::ID_NEW_MSM, "&MSM")}), fnSep(),
                fnItem(C::ID_IMPORT_POU, "Import MSM/ladder")};
    case MACRO_ROOT:
        return {fnItem(C::ID_RENAME_PROJECT, "Rename"),
                fnSep(),
                fnItem(C::ID_COMPILE_POU, "&Compile"),
                fnSep(),
                fnItem(C::ID_ERR_CATCH, IDS_ERR_CATCH_SWITCH, "Enable error catch"),
                fnItem(C::ID_DELETE, "Delete"),
                fnSep(),
                fnItem(C::ID_EXPORT_POU, "Export")};
    case NODE_APIS:
        return {fnItem(C::ID_LIB_PATH, "Path"), fnItem(C::ID_LIB_REFRESH, "Refresh")};
    case API_ITEM:
        return {fnItem(C::ID_LIB_SHOW_PATH, "Show path")};
    default:
        return {};
    }
}

// Removes only the first entry with the id, and only at this level, not in its sub-menus. When no
// entry matches, the list is unchanged.
void fnRemoveId(std::vector<stMenuItem>& items, int id) {
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->id == id) {
            items.erase(it);
            return;
        }
}

// Commands that change the project: refused while the device is online.
bool fnIsEditCommand(int id) {
    using C = CProjectTreeCommands;
    // fnIsEnabled disables these ids while the device is online. Ids not listed here are not
    // blocked by the online state through this test.
    switch (id) {
    case C::ID_PROPERTIES:
    case C::ID_NEW_PROJECT:
    case C::ID_RENAME_PROJECT:
    case C::ID_NEW_DEVICE:
    case C::ID_DELETE_DEVICE:
    case C::ID_COMPILE_DEVICE:
    case C::ID_DELETE:
    case C::ID_CYCLE_TIME:
    case C::ID_NEW_LD:
    case C::ID_NEW_MSM:
    case C::ID_COMPILE_POU:
    case C::ID_TRIGGER_SWITCH:
    case C::ID_TIMEOUT:
    case C::ID_ERR_CATCH:
    case C::ID_IMPORT_POU:
    case C::ID_EXPORT_POU:
    case C::ID_IO_REFRESH:
    case C::ID_TASK_PROGRAM:
    case C::ID_EXPORT_VAR_TABLE:
    case C::ID_IMPORT_VAR_TABLE:
    case C::ID_EXPORT_POUS:
    case C::ID_IMPORT_POUS:
    case C::ID_NEW_MACRO_MSM:
    case C::ID_REMOVE_MACRO:
    case C::ID_NEW_MACRO_ST:
    case C::ID_NEW_ST:
        return true;
    default:
        return false;
    }
}

// The node whose POU the error-catch switch acts on: Task0's handler row switches its POU's.
const stNode* fnErrCatchSwitchNode(const stNode* pNode) {
    // Only Task0's handler row that has a parent is redirected. Any other node, and null, comes
    // back unchanged.
    return pNode && pNode->info.kind == TASK_0_ERR_CATCH_CONTENT && pNode->parent ? pNode->parent : pNode;
}

} // namespace

// --- menus and states ----------------------------------------------------------------------------

bool CProjectTreeCommands::_fnOnline(const stNode* pNode) const {
    // The device is the node's own; without one it is the project's current device. When there is
    // no node device and no project, the node counts as offline.
    CDeviceBase* d = pNode && pNode->info.pDevice ? pNode->info.pDevice
                     : m_model.fnGetProject()     ? m_model.fnGetProject()->fnGetCurDevice()
                                                  : nullptr;
    return d && d->fnIsOnline();
}

bool CProjectTreeCommands::fnIsEnabled(int id, const stNode* pNode) const {
    // The redirect comes first, so the online test and the kind check below both use the POU row
    // instead of the handler row.
    if (id == ID_ERR_CATCH)
        pNode = fnErrCatchSwitchNode(pNode);
    const bool bOnline = _fnOnline(pNode);
    // On POU rows the switch needs the device offline, a POU, and a POU that is not ladder; a
    // ladder Task0 POU shows the switch greyed. On any other row ID_ERR_CATCH falls through to the
    // edit-command rule and is enabled only offline.
    if (id == ID_ERR_CATCH && pNode) {
        switch (pNode->info.kind) {
        case TASK_0_POU_ROOT:
        case TASK_1_POU_ROOT:
        case TASK_2_POU_ROOT:
        case TASK_3_POU_ROOT:
        case TASK_4_POU_ROOT:
        case PRG_ROOT:
            return !bOnline && pNode->info.pObject && !pNode->info.pObject->fnIsLadder();
        default:
            break;
        }
    }
    if (fnIsEditCommand(id))
        return !bOnline;
    // The reset-scan commands are the opposite of the edit commands: they need the device online.
    if (id >= ID_RESET_MAX_SCAN0 && id <= ID_RESET_MAX_SCAN4)
        return bOnline;
    return true;
}

bool CProjectTreeCommands::fnIsChecked(int id, const stNode* pNode) const {
    if (!pNode)
        return false;
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    // task is -1 for every node that is not a task folder, so the timeout and I/O refresh entries
    // can show checked only on task folders. The task is computed before pNode is redirected for
    // the error-catch switch.
    const int task = fnTaskOfNode(pNode->info.kind);
    switch (id) {
    case ID_ERR_CATCH:
        pNode = fnErrCatchSwitchNode(pNode);
        // Checked when the POU's value read by fnGetAttrC is nonzero, the same value
        // fnToggleErrCatch flips and fnDelete clears.
        return pNode->info.pObject && pNode->info.pObject->fnGetAttrC() != 0;
    case ID_TIMEOUT:
        // Only tasks 0..3 are checked for a timeout flag; Task4 never shows it checked.
        return tm && task >= 0 && task <= 3 && tm->fnGetTask(task).m_nTimeoutCheck != 0;
    case ID_IO_REFRESH:
        // Only task 0 has the I/O refresh flag.
        return tm && task == 0 && tm->fnGetTask(0).m_nIoRefresh != 0;
    default:
        return false;
    }
}

std::vector<stMenuItem> CProjectTreeCommands::fnContextMenu(const stNode* pNode) const {
    if (!pNode)
        return {};
    const int kind = pNode->info.kind;
    std::vector<stMenuItem> items = fnPopup(kind);
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    // Structured Text is not offered at these folders, although the menu holds it.
    if (kind == FUNCTION_TABLE_FUN || kind == NODE_START_ROOT || kind == NODE_PRG)
        fnRemoveId(items.front().sub, ID_NEW_ST);
    if (kind == NODE_LAD_MACRO)
        fnRemoveId(items.front().sub, ID_NEW_MACRO_ST);
    const int task = fnTaskOfNode(kind);
    // Adjustments apply to task folders 0..3 only. bTrigger is true for tasks 1..3 whose kind is
    // not MOTION_CYCLIC; task 0 always counts as cyclic here.
    if (tm && task >= 0 && task <= 3) {
        const bool bTrigger = task > 0 && tm->fnGetTask(task).m_nKind != CTaskBase::MOTION_CYCLIC;
        for (stMenuItem& m : items) {
            if (m.id == ID_CYCLE_TIME && !bTrigger)
                m.text = QStringLiteral("%1:%2(ms)").arg(fnStr(144)).arg(tm->fnGetTask(task).m_nCycleTime);
            if (m.id == ID_TRIGGER_SWITCH)
                m.text = fnStr(bTrigger ? 163 : 162);
            if (bTrigger && (m.id == ID_CYCLE_TIME || m.id == ID_TIMEOUT))
                m = fnSep();
            if (bTrigger && !m.sub.empty())
                m.bDisabled = true;
        }
    }
    // std::function lets the lambda call itself on sub-menus. A disable set earlier is kept
    // through the OR, and only the three switch ids are checkable.
    std::function<void(std::vector<stMenuItem>&)> states = [&](std::vector<stMenuItem>& list) {
        for (stMenuItem& m : list) {
            if (m.id) {
                m.bDisabled = m.bDisabled || !fnIsEnabled(m.id, pNode);
                m.bCheckable = m.id == ID_ERR_CATCH || m.id == ID_TIMEOUT || m.id == ID_IO_REFRESH;
                // fnIsChecked gives false for every id other than the three switches.
                m.bChecked = fnIsChecked(m.id, pNode);
            }
            states(m.sub);
        }
    };
    states(items);
    return items;
}

// --- helpers -------------------------------------------------------------------------------------

void CProjectTreeCommands::fnMarkProject() {
    // While monitoring nothing is marked. Otherwise both the modified and the needs-compile flags
    // are set.
    CProject* p = m_model.fnGetProject();
    if (p && !fnMonitoring()) {
        p->fnSetModified(true);
        p->fnSetNeedCompile(true);
    }
}

// Refreshes the start folder, each task folder and the program folder after a POU row is removed
// or its switch changes.
void CProjectTreeCommands::_fnRefreshPouNodes() {
    m_model.fnRefreshNode(m_model.m_hStartRoot);
    for (stNode* t : m_model.m_hTask)
        m_model.fnRefreshNode(t);
    m_model.fnRefreshNode(m_model.m_hPrg);
}

void CProjectTreeCommands::_fnRefreshAfterMacroChange(stNode* pFolder) {
    // Whether the folder sits under a program row is read before the folder is refilled. It
    // decides whether the task folders or the program folder are refreshed next.
    const bool bOfProgram = pFolder && pFolder->parent && pFolder->parent->info.kind == PRG_ROOT;
    if (pFolder)
        m_model.fnFillLadMacros(pFolder);
    // The same ladder POU shows under its task too; its node there is refreshed with the task.
    if (bOfProgram) {
        for (stNode* t : m_model.m_hTask)
            m_model.fnRefreshNode(t);
    } else {
        m_model.fnRefreshNode(m_model.m_hPrg);
    }
}

// --- new POUs and macros -------------------------------------------------------------------------

bool CProjectTreeCommands::fnNewPouTarget(const stNode* pNode, int& pouKind) const {
    if (!pNode)
        return false;
    // Maps a folder kind to the kind of POU that New creates there. Any other kind gives false,
    // and fnCreatePou does nothing.
    switch (pNode->info.kind) {
    case NODE_START_ROOT:
        pouKind = CPOU_BASE::KIND_INIT;
        return true;
    case NODE_TASK_0:
    case NODE_TASK_1:
    case NODE_TASK2:
    case NODE_TASK_3:
    case NODE_TASK4:
        // This relies on the task POU kinds being consecutive from KIND_TASK0; NODE_TASK_3 gives
        // KIND_TASK0+3.
        pouKind = CPOU_BASE::KIND_TASK0 + fnTaskOfNode(pNode->info.kind);
        return true;
    case NODE_PRG:
        pouKind = CPOU_BASE::KIND_PROGRAM;
        return true;
    case NODE_MACRO:
        pouKind = CPOU_BASE::KIND_MACRO;
        return true;
    case FUNCTION_TABLE_FUN:
        pouKind = CPOU_BASE::KIND_FUN_TABLE;
        return true;
    case ERR_CATCH_ROOT:
    case TASK_0_ERR_CATCH_ROOT:
    case TASK_1_ERR_CATCH_ROOT:
    case TASK_2_ERR_CATCH_ROOT:
    case TASK_3_ERR_CATCH_ROOT:
    case TASK_4_ERR_CATCH_ROOT:
    case PRG_ERR_CATCH_ROOT:
        pouKind = CPOU_BASE::KIND_ERR_CATCH;
        return true;
    case TASK_0_TIMEOUT_ROOT:
    case TASK_1_TIMEOUT_ROOT:
    case TASK_2_TIMEOUT_ROOT:
    case TASK_3_TIMEOUT_ROOT:
        pouKind = CPOU_BASE::KIND_TIMEOUT;
        return true;
    default:
        return false;
    }
}

CPOU_BASE* CProjectTreeCommands::fnCreatePou(stNode* pNode, int id, const QString& name,
                                             const QString& description) {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    int pouKind = 0;
    if (!tm || !fnNewPouTarget(pNode, pouKind))
        return nullptr;
    // The task POU lists are detached before the new POU is added, as fnDelete and
    // fnBeforeTaskProgram do before their changes.
    tm->fnDetachTaskPouLists();
    // ID_NEW_LD gives LD with LD, ID_NEW_ST gives MSM with ST as sub-language, and any other id
    // gives MSM with MSM.
    int lang = CPOU_BASE::LANG_MSM, subLang = CPOU_BASE::LANG_MSM;
    if (id == ID_NEW_LD)
        lang = subLang = CPOU_BASE::LANG_LD;
    else if (id == ID_NEW_ST)
        subLang = CPOU_BASE::LANG_ST;
    CTaskBase* pTask = nullptr;
    CPOU_BASE* pOwner = nullptr;
    if (pouKind == CPOU_BASE::KIND_TIMEOUT) {
        const int k = pNode->info.kind;
        // Only the four task timeout roots reach here, because fnNewPouTarget maps only those to
        // KIND_TIMEOUT. So the final fallback of 3 is TASK_3_TIMEOUT_ROOT.
        pTask = &tm->fnGetTask(k == TASK_0_TIMEOUT_ROOT   ? 0
                               : k == TASK_1_TIMEOUT_ROOT ? 1
                               : k == TASK_2_TIMEOUT_ROOT ? 2
                                                          : 3);
    } else if (pouKind == CPOU_BASE::KIND_ERR_CATCH) {
        // An error-catch POU is created for the POU held by the folder node.
        pOwner = pNode->info.pObject;
    }
    CPOU_BASE* pPou = tm->fnNewPou(pouKind, name, lang, subLang, true, pTask, pOwner);
    // When the task manager refuses the POU, only message 196 is shown: no description, marking or
    // refresh follows.
    if (!pPou) {
        fnGetUiServices()->fnMessageBox(fnStr(196));
        return nullptr;
    }
    pPou->fnSetDescription(description);
    pPou->fnOpen(true);
    // A new MSM program POU starts with its error-catch value at 1, so the switch shows checked on
    // its row.
    if (pouKind == CPOU_BASE::KIND_PROGRAM && lang == CPOU_BASE::LANG_MSM)
        pPou->fnSetAttrC(1);
    fnMarkProject();
    stNode* pNew = nullptr;
    // Under a function table folder, the list is refilled and the new POU's node is searched for
    // among that folder's nodes.
    if (pNode->info.kind == FUNCTION_TABLE_FUN) {
        m_model.fnFillFunctionList(pNode);
        pNew = m_model.fnFindPouNode(pPou, pNode);
        if (!pNew)
            return nullptr;
        m_model.fnSetExpanded(pNode, true);
    } else {
        // The program folder is refreshed and expanded when it is not the target; the target
        // itself is refreshed on the next step.
        if (pNode != m_model.m_hPrg) {
            m_model.fnRefreshNode(m_model.m_hPrg);
            m_model.fnSetExpanded(m_model.m_hPrg, true);
        }
        m_model.fnRefreshNode(pNode);
        // The new POU is expected as the folder's last child after the refresh. If it is not
        // there, the POU still exists but nothing is selected and null is returned.
        pNew = pNode->children.empty() ? nullptr : pNode->children.back().get();
        if (!pNew || pNew->info.pObject != pPou)
            return nullptr;
        m_model.fnSetExpanded(pNode, true);
        m_model.fnSetExpanded(pNew, true, true);
    }
    // The node is selected before the editor is activated, so the editor takes the focus last.
    emit m_model.selectRequested(m_model.fnIndexOf(pNew));
    _fnActivateEditor(pPou);
    return pPou;
}

void CProjectTreeCommands::_fnActivateEditor(CPOU_BASE* pPou) {
    // Last the new POU's editor takes the focus from the tree: what the user types next is its
    // text, never keys for the tree, where a blank would clear the POU's box and so leave it out
    // of the build.
    if (IPouFrame* pFrame = pPou ? pPou->fnGetFrame() : nullptr)
        pFrame->fnActivate();
}

CPOU_BASE* CProjectTreeCommands::fnNewLadMacro(stNode* pNode, int id, const QString& name,
                                               const QString& description) {
    // This works only on a ladder macro folder whose node holds the owner POU.
    if (!pNode || pNode->info.kind != NODE_LAD_MACRO || !pNode->info.pObject)
        return nullptr;
    CPOU_BASE* owner = pNode->info.pObject;
    CPOU_BASE* pMacro = owner->fnAddLadMacro(name, description);
    if (!pMacro) {
        fnGetUiServices()->fnMessageBox(fnStr(196));
        return nullptr;
    }
    // ID_NEW_MACRO_ST gives ST as sub-language; every other id gives MSM.
    pMacro->fnSetSubLang(id == ID_NEW_MACRO_ST ? CPOU_BASE::LANG_ST : CPOU_BASE::LANG_MSM);
    pMacro->fnOpen(true);
    pMacro->fnSetDescription(description);
    fnMarkProject();
    _fnRefreshAfterMacroChange(pNode);
    _fnActivateEditor(pMacro);
    return pMacro;
}

// --- sort ----------------------------------------------------------------------------------------

bool& CProjectTreeCommands::stFnSortDescending() {
    // One flag is shared by all instances for the whole run. fnSort flips it before each sort, so
    // the first sort is descending and later sorts alternate.
    static bool bDescending = false;
    return bDescending;
}

// With "false", B,A,C becomes A,B,C: A moves before B, and C finds no greater name. With "true", a
// name moves before the first earlier name that is not greater, so B,A,C becomes C,B,A. Names
// compare case-sensitively by QString::compare.
void CProjectTreeCommands::stFnSortPouList(CPouList& list, bool bDescending) {
    // Insertion: the element at i goes before the first earlier element m for which
    // "name(m) > name(i)" differs from the direction flag.
    std::vector<CPOU_BASE*> v;
    for (CPOU_BASE* p : list)
        v.push_back(p);
    for (size_t i = 0; i < v.size(); ++i) {
        CPOU_BASE* cur = v[i];
        for (size_t m = 0; m < i; ++m) {
            const bool bGreater =
                QString::compare(v[m]->fnGetName(), cur->fnGetName(), Qt::CaseSensitive) > 0;
            if (bGreater != bDescending) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                v.insert(v.begin() + static_cast<std::ptrdiff_t>(m), cur);
                break;
            }
        }
    }
    // The list gets the same pointers back in the new order.
    list.fnRemoveAll();
    for (CPOU_BASE* p : v)
        list.fnAddTail(p);
}

void CProjectTreeCommands::fnSort(stNode* pNode) {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    if (!tm)
        return;
    // Only the program folder or a ladder macro folder with its owner is sorted. Any other node
    // returns before the project is marked or the flag flips.
    CPouList* pList = nullptr;
    if (pNode->info.kind == NODE_PRG)
        pList = &tm->fnGetProgramList();
    else if (pNode->info.kind == NODE_LAD_MACRO && pNode->info.pObject)
        pList = pNode->info.pObject->fnGetLadMacroList();
    else
        return;
    fnMarkProject();
    bool& bDescending = stFnSortDescending();
    bDescending = !bDescending;
    stFnSortPouList(*pList, bDescending);
    // The program folder is refreshed and expanded, and its last child is expanded and selected.
    if (pNode->info.kind == NODE_PRG) {
        m_model.fnRefreshNode(pNode);
        m_model.fnSetExpanded(pNode, true);
        if (!pNode->children.empty()) {
            stNode* last = pNode->children.back().get();
            m_model.fnSetExpanded(last, true, true);
            emit m_model.selectRequested(m_model.fnIndexOf(last));
        }
    } else {
        _fnRefreshAfterMacroChange(pNode);
    }
}

// --- delete --------------------------------------------------------------------------------------

bool CProjectTreeCommands::fnDelete(stNode* pNode) {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    if (!pNode || !tm)
        return false;
    // The POU lists are detached before any branch removes anything.
    tm->fnDetachTaskPouLists();
    CPOU_BASE* pPou = pNode->info.pObject;
    CDeviceBase* d = pNode->info.pDevice;
    const QString askAll = fnUiString(61298, "Ok to delete the item and all its content?");
    bool bDone = false;
    // Syncs the device's function-table globals and refills the function tables. It is called only
    // for function-table item and program rows, and it uses the row's device.
    auto syncTables = [this, d] {
        d->fnGetFunTableMgr().fnSyncGlobalVars();
        m_model.fnFillFunTables(m_model.m_hFunTable);
    };
    switch (pNode->info.kind) {
    case E_ITEM_FUNCTION_TABLE_FUN_ITEM:
        if (pPou && fnGetUiServices()->fnAskYesNo(fnUiString(61161, "Ok to delete the item?"), true)) {
            // After confirmation, the function list under m_hFunList is refilled and the tables
            // are synced; the node itself is not removed here.
            tm->fnLocatePou(pPou);
            m_model.fnFillFunctionList(m_model.m_hFunList);
            syncTables();
            bDone = true;
        }
        break;
    case START_ROOT:
    case TASK_0_POU_ROOT:
    case TASK_1_POU_ROOT:
    case TASK_2_POU_ROOT:
    case TASK_3_POU_ROOT:
    case TASK_4_POU_ROOT:
        if (pPou && fnGetUiServices()->fnAskYesNo(askAll, true)) {
            // The POU is removed from the task manager, then its node is dropped, then fnLocatePou
            // runs, and finally every POU folder is refreshed.
            tm->fnRemovePou(pPou, nullptr);
            m_model.fnRemoveNode(pNode);
            tm->fnLocatePou(pPou);
            _fnRefreshPouNodes();
            bDone = true;
        }
        break;
    case PRG_ROOT:
    case START_ERR_CATCH_CONTENT:
    case MACRO_ROOT:
        if (pPou && fnGetUiServices()->fnAskYesNo(askAll, true)) {
            const bool bProgram = pNode->info.kind == PRG_ROOT;
            // A start error-catch row drops only its node and does not call fnRemovePou. Program
            // and macro rows are removed from the task manager, and program rows also resync the
            // tables.
            if (bProgram || pNode->info.kind == MACRO_ROOT)
                tm->fnRemovePou(pPou, nullptr);
            m_model.fnRemoveNode(pNode);
            tm->fnLocatePou(pPou);
            _fnRefreshPouNodes();
            if (bProgram)
                syncTables();
            bDone = true;
        }
        break;
    case LAD_MACRO:
        if (pPou && fnGetUiServices()->fnAskYesNo(askAll, true)) {
            stNode* folder = pNode->parent;
            // The macro is deleted from its owner's macro list. A macro without an owner only has
            // its folder refreshed.
            if (CPOU_BASE* owner = pPou->fnGetOwnerPou())
                owner->fnGetLadMacroList()->fnDelete(pPou);
            _fnRefreshAfterMacroChange(folder);
            bDone = true;
        }
        break;
    case TASK_0_ERR_CATCH_CONTENT:
    case TASK_1_ERR_CATCH_CONTENT:
    case TASK_2_ERR_CATCH_CONTENT:
    case TASK_3_ERR_CATCH_CONTENT:
    case TASK_4_ERR_CATCH_CONTENT:
    case PRG_ERR_CATCH_CONTENT:
    case MACRO_ERR_CATCH_CONTENT:
        // Handler rows ask no question, unlike the other rows; they need an owner POU whose switch
        // is cleared.
        if (pPou && pPou->fnGetOwnerPou()) {
            // The error-catch POU itself stays; only its switch goes off.
            pPou->fnGetOwnerPou()->fnSetAttrC(0);
            _fnRefreshPouNodes();
            bDone = true;
        }
        break;
    default:
        break;
    }
    // The project is marked whatever happened, including a refusal at the question.
    fnMarkProject();
    return bDone;
}

// Does the same as fnDelete's LAD_MACRO branch without asking first.
void CProjectTreeCommands::fnRemoveMacro(stNode* pNode) {
    if (!pNode || pNode->info.kind != LAD_MACRO || !pNode->info.pObject)
        return;
    CPOU_BASE* pPou = pNode->info.pObject;
    stNode* folder = pNode->parent;
    if (CPOU_BASE* owner = pPou->fnGetOwnerPou())
        owner->fnGetLadMacroList()->fnDelete(pPou);
    _fnRefreshAfterMacroChange(folder);
    fnMarkProject();
}

// --- switches ------------------------------------------------------------------------------------

void CProjectTreeCommands::fnToggleErrCatch(stNode* pNode) {
    // Task0's handler row acts on its parent POU row, as in fnErrCatchSwitchNode.
    if (pNode && pNode->info.kind == TASK_0_ERR_CATCH_CONTENT)
        pNode = pNode->parent;
    if (!pNode || !pNode->info.pObject)
        return;
    stNode* pTaskNode = nullptr;
    // Task folders 0..3 name the task node to refresh, and PRG_ROOT leaves it null. Any other
    // kind, Task4's POU row among them, returns before the value is changed.
    switch (pNode->info.kind) {
    case TASK_0_POU_ROOT:
        pTaskNode = m_model.m_hTask[0];
        break;
    case TASK_1_POU_ROOT:
        pTaskNode = m_model.m_hTask[1];
        break;
    case TASK_2_POU_ROOT:
        pTaskNode = m_model.m_hTask[2];
        break;
    case TASK_3_POU_ROOT:
        pTaskNode = m_model.m_hTask[3];
        break;
    case PRG_ROOT:
        break;
    default:
        return;
    }
    CPOU_BASE* pPou = pNode->info.pObject;
    // The value flips between 0 and 1: any nonzero value becomes 0, and 0 becomes 1.
    pPou->fnSetAttrC(pPou->fnGetAttrC() ? 0 : 1);
    m_model.fnRefreshNode(pTaskNode);
    m_model.fnRefreshNode(m_model.m_hPrg);
    fnMarkProject();
}

void CProjectTreeCommands::fnToggleTimeout(stNode* pNode) {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    const int task = pNode ? fnTaskOfNode(pNode->info.kind) : -1;
    if (!tm || task < 0 || task > 3)
        return;
    // The flag is refused while monitoring, but only when a current device exists.
    if (m_model.fnGetProject() && m_model.fnGetProject()->fnGetCurDevice() && fnMonitoring())
        return;
    std::int32_t& flag = tm->fnGetTask(task).m_nTimeoutCheck;
    // The flag is flipped, then the whole tree is rebuilt from the project rather than one node
    // refreshed.
    flag = flag ? 0 : 1;
    m_model.fnRebuildTree(m_model.fnGetProject());
    fnMarkProject();
}

void CProjectTreeCommands::fnToggleIoRefresh(stNode* pNode) {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    // Only Task0's folder has the I/O refresh flag.
    if (!tm || pNode->info.kind != NODE_TASK_0)
        return;
    std::int32_t& flag = tm->fnGetTask(0).m_nIoRefresh;
    flag = flag ? 0 : 1;
    m_model.fnRebuildTree(m_model.fnGetProject());
    fnMarkProject();
}

bool CProjectTreeCommands::fnGetCycleTime(const stNode* pNode, int& ms) const {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    const int task = pNode ? fnTaskOfNode(pNode->info.kind) : -1;
    if (!tm || task < 0 || task > 3)
        return false;
    // Tasks 1..3 in trigger mode have no cycle time, so the result is false; task 0 always has
    // one.
    if (task > 0 && tm->fnGetTask(task).m_nKind != CTaskBase::MOTION_CYCLIC)
        return false;
    ms = tm->fnGetTask(task).m_nCycleTime;
    return true;
}

void CProjectTreeCommands::fnSetCycleTime(stNode* pNode, int ms) {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    int old = 0;
    // fnGetCycleTime serves as the test that the node is a cyclic task 0..3; its value is not
    // used. The caption is rebuilt from stFnTaskCaption. The project is marked even when nothing
    // was set.
    if (tm && fnGetCycleTime(pNode, old)) {
        const int task = fnTaskOfNode(pNode->info.kind);
        tm->fnGetTask(task).m_nCycleTime = ms;
        m_model.fnSetCaption(pNode, CProjectTreeModel::stFnTaskCaption(*tm, task));
    }
    fnMarkProject();
}

void CProjectTreeCommands::fnSwitchTriggerMode(stNode* pNode) {
    CTaskMgrBase* tm = m_model.fnTaskMgr(pNode);
    const int task = pNode ? fnTaskOfNode(pNode->info.kind) : -1;
    // Only tasks 1..3 can switch mode.
    if (!tm || task < 1 || task > 3)
        return;
    CTaskBase& t = tm->fnGetTask(task);
    if (t.m_nKind == CTaskBase::MOTION_CYCLIC) {
        // Going from cyclic to trigger releases the task's POU list (kind KIND_TASK0+task) before
        // the mode and caption change.
        tm->fnReleasePouList(CPOU_BASE::KIND_TASK0 + task);
        t.m_nKind = CTaskBase::MOTION_SOFT_TRIGGER;
        m_model.fnSetCaption(pNode, QStringLiteral("Motion-Soft-Trigger(Task_%1)").arg(task));
    } else {
        // The ladder POUs' trigger boxes that launch a POU into this task.
        t.m_launchedList.fnRemoveAll();
        t.m_launcherList.fnRemoveAll();
        // Both lists are rebuilt from every ladder program POU's trigger table, from entry 1 up to
        // TABLE_SIZE-1. An entry counts when its task is this one and its name finds a POU.
        for (CPOU_BASE* p : tm->fnGetProgramList()) {
            if (!p->fnIsLadder())
                continue;
            for (int i = 1; i < CPOU_BASE::TABLE_SIZE; ++i) {
                const stTriggerEntry& e = p->fnGetTrigger(i);
                if (e.nTask != task || e.strPou.isEmpty())
                    continue;
                if (CPOU_BASE* pLaunched = tm->fnFindPouByName(e.strPou))
                    tm->fnRegisterTaskTrigger(task, pLaunched, p);
            }
        }
        // If any POU is launched into the task, the switch back is refused. The node is refreshed,
        // the first launcher's editor opens, and the message names the first launched POU. The
        // task stays in trigger mode without rebuilding or marking.
        if (CPOU_BASE* pFirst = t.m_launchedList.fnGetHead()) {
            m_model.fnRefreshNode(pNode);
            if (CPOU_BASE* pLauncher = t.m_launcherList.fnGetHead())
                pLauncher->fnOpen(true);
            fnGetUiServices()->fnMessageBox(
                fnUiString(62735, "\"%1\" is launched for the task").arg(pFirst->fnGetName()));
            return;
        }
        t.m_nKind = CTaskBase::MOTION_CYCLIC;
        m_model.fnSetCaption(pNode, QStringLiteral("Motion-Cyclic(Task_%1)").arg(task));
    }
    // Both successful directions refresh the program folder, rebuild the tree and mark the
    // project.
    m_model.fnRefreshNode(m_model.m_hPrg);
    m_model.fnRebuildTree(m_model.fnGetProject());
    fnMarkProject();
}

CProjectTreeCommands::E_COMPILE CProjectTreeCommands::fnCompile(stNode* pNode) {
    if (!pNode)
        return COMPILE_NOTHING;
    // The device root only reports COMPILE_DEVICE and leaves the compile to the caller. POU rows
    // holding a POU compile it here and report COMPILE_POU. Every other node, and a POU row
    // without a POU, gives COMPILE_NOTHING.
    switch (pNode->info.kind) {
    case DEV_ROOT:
        return COMPILE_DEVICE;
    case START_ROOT:
    case ERR_CATCH_ROOT:
    case START_ERR_CATCH_CONTENT:
    case TASK_0_TIMEOUT_ROOT:
    case TASK_0_TIMEOUT_CONTENT:
    case TASK_0_POU_ROOT:
    case TASK_0_ERR_CATCH_ROOT:
    case TASK_0_ERR_CATCH_CONTENT:
    case TASK_1_TIMEOUT_ROOT:
    case TASK_1_TIMEOUT_CONTENT:
    case TASK_1_POU_ROOT:
    case TASK_1_ERR_CATCH_ROOT:
    case TASK_1_ERR_CATCH_CONTENT:
    case TASK_2_TIMEOUT_ROOT:
    case TASK_2_TIMEOUT_CONTENT:
    case TASK_2_POU_ROOT:
    case TASK_2_ERR_CATCH_ROOT:
    case TASK_2_ERR_CATCH_CONTENT:
    case TASK_3_TIMEOUT_ROOT:
    case TASK_3_TIMEOUT_CONTENT:
    case TASK_3_POU_ROOT:
    case TASK_3_ERR_CATCH_ROOT:
    case TASK_3_ERR_CATCH_CONTENT:
    case TASK_4_POU_ROOT:
    case TASK_4_ERR_CATCH_ROOT:
    case TASK_4_ERR_CATCH_CONTENT:
    case PRG_ROOT:
    case PRG_ERR_CATCH_ROOT:
    case PRG_ERR_CATCH_CONTENT:
        if (!pNode->info.pObject)
            return COMPILE_NOTHING;
        pNode->info.pObject->fnCompile();
        return COMPILE_POU;
    default:
        return COMPILE_NOTHING;
    }
}

void CProjectTreeCommands::fnRenameProject(const QString& name, const QString& description) {
    CProject* p = m_model.fnGetProject();
    if (!p)
        return;
    p->fnSetName(name);
    // The project is marked modified directly, without fnMarkProject, so this also happens while
    // monitoring and does not set needs-compile.
    p->fnSetModified(true);
    p->fnSetComment(description);
    m_model.fnSetCaption(m_model.m_hProject, name);
}

// This is called before the program configuration changes the task POU lists, so those lists are
// detached first.
void CProjectTreeCommands::fnBeforeTaskProgram(stNode* pNode) {
    if (CTaskMgrBase* tm = m_model.fnTaskMgr(pNode))
        tm->fnDetachTaskPouLists();
}

void CProjectTreeCommands::fnAfterTaskProgram() {
    // Afterwards the whole tree is rebuilt from the project, because the configuration may have
    // moved POUs between tasks.
    m_model.fnRebuildTree(m_model.fnGetProject());
    fnMarkProject();
}

// --- PR tables -----------------------------------------------------------------------------------

std::vector<MonitorItem> CProjectTreeCommands::stFnPrWatchItems(const CPrTable& table,
                                                                CVariableTableBase& globals) {
    std::vector<MonitorItem> items;
    auto add = [&items](const QString& comment, const QString& address, const QString& type) {
        MonitorItem m;
        m.strComment = comment;
        m.strAddress = address;
        m.strType = type;
        items.push_back(m);
    };
    const QString name = table.fnGetName();
    const CVariableTableBase::Var_UserDB* pIdx = globals.fnFindVar(name + CPrTable::fnGetPrIdxSuffix());
    // The index row is added only when the global named with the index suffix carries the
    // "(*PrIdx*)" comment.
    if (pIdx && pIdx->strComment == QLatin1String("(*PrIdx*)"))
        add(pIdx->fnGetName(), pIdx->strAddress, pIdx->strType);
    const CVariableTableBase::Var_UserDB* pTable = globals.fnFindVar(name);
    // Without a "(*PrTable*)" global that has an address, only the index row, if any, is returned.
    if (!pTable || pTable->strComment != QLatin1String("(*PrTable*)") || pTable->strAddress.isEmpty())
        return items;
    const int rows = table.fnGetSize1();
    const int cols = table.fnGetSize2();
    if (rows < 1 || cols < 1)
        return items;
    QString address = pTable->strAddress;
    // rows 2 and cols 3 give "Current PR = ?" at cell 0, then for row 1 "PR#01, FunNo, name[3]",
    // "PR#01, Next PR = ?", "PR#01, Para_1" and "PR#01, Para_2". In general that is
    // 1+(rows-1)*(cols+1) rows, plus the index row.
    for (int i = 0; i < rows * cols; ++i) {
        const int row = i / cols;
        const int col = i % cols;
        // The offset address of the current cell is used only in column 0, for the current-PR and
        // next-PR rows.
        const QString high = fnOffsetAddress(address, 1);
        if (row == 0 && col == 0) {
            add(QStringLiteral("Current PR = ?"), high, QStringLiteral("INT"));
        } else if (row > 0 && col == 0) {
            add(QString::asprintf("PR#%02d, FunNo, ", row) + QStringLiteral("%1[%2]").arg(name).arg(i),
                address, QStringLiteral("INT"));
            add(QString::asprintf("PR#%02d, Next PR = ?", row), high, QStringLiteral("INT"));
        } else if (row > 0) {
            add(QString::asprintf("PR#%02d, Para_%d", row, col), address, QStringLiteral("DINT"));
        }
        // The address advances one DINT for every cell, including the skipped cells of row 0, so
        // cell i's address stays at the table's start plus i DINTs.
        address = fnGetNextAddress(QStringLiteral("DINT"), address);
    }
    return items;
}

int CProjectTreeCommands::fnWatchPrTable(stNode* pNode) {
    CProject* p = m_model.fnGetProject();
    if (!p || !pNode || pNode->info.kind != ITEM_PR_ITEM || !pNode->info.pPrTable || !pNode->info.pDevice)
        return 0;
    CVariableTableBase* globals = pNode->info.pDevice->fnGetGlobalVarTable();
    if (!globals)
        return 0;
    const std::vector<MonitorItem> items = stFnPrWatchItems(*pNode->info.pPrTable, *globals);
    auto& list = p->fnGetWatchList().fnItems();
    // Rows are appended at the end without any check for duplicates, so watching the same table
    // twice adds its rows twice.
    list.insert(list.end(), items.begin(), items.end());
    // The watch list is saved with the project: new rows are a change to save and to autosave.
    if (!items.empty())
        p->fnSetModified(true);
    // Returns the number of rows added. It is 0 when the node, device, globals or table variables
    // are missing.
    return static_cast<int>(items.size());
}

bool CProjectTreeCommands::fnDeletePrTable(stNode* pNode) {
    if (!pNode || pNode->info.kind != ITEM_PR_ITEM || !pNode->info.pPrTable || !pNode->info.pDevice)
        return false;
    // The table goes with its procedure and variables and cannot be undone: it asks first.
    if (!fnGetUiServices()->fnAskYesNo(fnUiString(61161, "Ok to delete the item?"), true))
        return false;
    CFunTableMgr& mgr = pNode->info.pDevice->fnGetFunTableMgr();
    // The table is deleted by name in the device's function-table manager. Then the function
    // tables and the PR tables are refilled and expanded, and the last PR table node, if any, is
    // selected.
    mgr.fnDeletePrTable(pNode->info.pPrTable->fnGetName());
    m_model.fnFillFunTables(m_model.m_hFunTable);
    m_model.fnSetExpanded(m_model.m_hFunTable, true);
    stNode* last = m_model.fnFillPrTables(m_model.m_hPrRoot);
    m_model.fnSetExpanded(m_model.m_hPrRoot, true);
    if (last)
        emit m_model.selectRequested(m_model.fnIndexOf(last));
    fnMarkProject();
    return true;
}
