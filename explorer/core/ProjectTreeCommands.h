#pragma once

#include "explorer/core/ProjectTreeModel.h"
#include "foundation/CommandIds.h"

#include "model/WatchList.h"

#include <QString>

#include <vector>

class CVariableTableBase;

// The commands of the project tree's context menus on POUs, macros and tasks, and their enable
// and check rules, without a window. Questions and messages go through the UI services; what a
// dialog asks for (a name, a cycle time) is handed in by the pane after the dialog's OK.
class CProjectTreeCommands {
public:
    // Command ids of the menus (their texts are the menu's own); the frame's commands that the
    // menus offer too are in foundation/CommandIds.h.
    enum E_CMD {
        ID_PROPERTIES = 135,
        ID_NEW_PROJECT = 32783,
        ID_RENAME_PROJECT = 32798,
        ID_NEW_DEVICE = 32807,
        ID_DELETE_DEVICE = 32810,
        ID_COMPILE_DEVICE = ID_COMPILE,
        ID_DELETE = 33041,
        ID_CYCLE_TIME = 33047,
        ID_NEW_LD = 33088,
        ID_NEW_MSM = 33089,
        ID_COMPILE_POU = 33143,
        // The hold buttons of tasks 0 to 4.
        ID_TASK0_HOLD = 33150,
        ID_TASK1_HOLD = 33151,
        ID_TASK2_HOLD = 33152,
        ID_TASK3_HOLD = 33153,
        ID_TASK4_HOLD = 33170,
        ID_TRIGGER_SWITCH = 33251,
        ID_TIMEOUT = 33255,
        ID_ERR_CATCH = 33259,
        ID_IMPORT_POU = 33261,
        ID_EXPORT_POU = 33262,
        ID_IO_REFRESH = 33324,
        ID_TASK_PROGRAM = 33334,
        ID_EXPORT_VAR_TABLE = 33341,
        ID_IMPORT_VAR_TABLE = 33342,
        ID_EXPORT_POUS = 33362,
        ID_IMPORT_POUS = 33365,
        // The library folder node: its folder, refill, and an entry's folder shown.
        ID_LIB_PATH = 33423,
        ID_LIB_REFRESH = 33424,
        ID_LIB_SHOW_PATH = 33427,
        ID_NEW_MACRO_MSM = 33429,
        ID_MACRO_PROPERTIES = 33432,
        ID_REMOVE_MACRO = 33433,
        ID_RESET_MAX_SCAN0 = 33604,
        ID_RESET_MAX_SCAN4 = 33608,
        // The motion network: rescan, start or stop, save its configuration again.
        ID_TWXNET_RESCAN = 33633,
        ID_TWXNET_START = 33634,
        ID_TWXNET_RESAVE = 33639,
        ID_TOOL_MOUNT = 33760,
        ID_NEW_MACRO_ST = 33839,
        ID_NEW_FUN_TABLE = 33851,
        ID_DELETE_FUN_TABLE = 33853,
        ID_RENAME_FUN_POU = 33857,
        ID_RENAME_FUN_TABLE = 33860,
        ID_DELETE_FUN_ITEM = 33861,
        ID_NEW_ACTION_TABLE = 33863,
        ID_SORT = 33865,
        ID_EDIT_FUN_TABLE = 33870,
        ID_NEW_PR_TABLE = 33917,
        ID_NEW_ST = 33942,
        ID_OPEN_PROJECT_FOLDER = 33945,
        ID_PR_PARA_NAMES = 33962,
        ID_DELETE_PR_TABLE = 33928,
        ID_WATCH_PR_TABLE = 33931,
    };
    struct stMenuItem {
        int id = 0; // 0: a separator, or a submenu when sub is not empty
        QString text;
        bool bDisabled = false;
        bool bChecked = false;
        bool bCheckable = false;
        std::vector<stMenuItem> sub;
    };
    // What the compile command asks of the window.
    enum E_COMPILE { COMPILE_NOTHING, COMPILE_DEVICE, COMPILE_POU };

    explicit CProjectTreeCommands(CProjectTreeModel& model) : m_model(model) {}

    // The context menu of a node's kind with the run-time adjustments, enable and check states.
    std::vector<stMenuItem> fnContextMenu(const CProjectTreeModel::stNode* pNode) const;
    bool fnIsEnabled(int id, const CProjectTreeModel::stNode* pNode) const;
    bool fnIsChecked(int id, const CProjectTreeModel::stNode* pNode) const;

    // New POU: the POU kind the node gives (false at nodes that create none).
    bool fnNewPouTarget(const CProjectTreeModel::stNode* pNode, int& pouKind) const;
    // Creates the POU (language by command), opens its editor and selects its node; null, after
    // "name used", when the task manager refuses the name.
    CPOU_BASE* fnCreatePou(CProjectTreeModel::stNode* pNode, int id, const QString& name,
                           const QString& description);
    CPOU_BASE* fnNewLadMacro(CProjectTreeModel::stNode* pNode, int id, const QString& name,
                             const QString& description);
    void fnSort(CProjectTreeModel::stNode* pNode);
    // The sort of a POU list by name: descending with the flag, ascending without.
    static void stFnSortPouList(CPouList& list, bool bDescending);
    static bool& stFnSortDescending();
    // Delete (with its question where the kind has one); true when something was deleted.
    bool fnDelete(CProjectTreeModel::stNode* pNode);
    void fnRemoveMacro(CProjectTreeModel::stNode* pNode);
    void fnToggleErrCatch(CProjectTreeModel::stNode* pNode);
    void fnToggleTimeout(CProjectTreeModel::stNode* pNode);
    void fnToggleIoRefresh(CProjectTreeModel::stNode* pNode);
    // The cycle time command: the task's time when the node takes one.
    bool fnGetCycleTime(const CProjectTreeModel::stNode* pNode, int& ms) const;
    void fnSetCycleTime(CProjectTreeModel::stNode* pNode, int ms);
    // Cyclic to soft trigger, or back when no POU is launched for the task.
    void fnSwitchTriggerMode(CProjectTreeModel::stNode* pNode);
    E_COMPILE fnCompile(CProjectTreeModel::stNode* pNode);
    void fnRenameProject(const QString& name, const QString& description);
    // The POU lists the task program dialog copies: the derived lists emptied first.
    void fnBeforeTaskProgram(CProjectTreeModel::stNode* pNode);
    void fnAfterTaskProgram();

    // The PR table of a node: its watch entries added to the project's watch list (the index
    // variable, the current PR, and per PR its function number, next PR and parameters).
    static std::vector<MonitorItem> stFnPrWatchItems(const CPrTable& table, CVariableTableBase& globals);
    int fnWatchPrTable(CProjectTreeModel::stNode* pNode);
    // Deletes the PR table of the node with its variables after the question; false when the
    // answer is No (nothing changes then).
    bool fnDeletePrTable(CProjectTreeModel::stNode* pNode);

    void fnMarkProject();

private:
    void _fnRefreshPouNodes();
    void _fnRefreshAfterMacroChange(CProjectTreeModel::stNode* pFolder);
    // Gives the focus to the POU's open editor, if any.
    void _fnActivateEditor(CPOU_BASE* pPou);
    bool _fnOnline(const CProjectTreeModel::stNode* pNode) const;
    CProjectTreeModel& m_model;
};
