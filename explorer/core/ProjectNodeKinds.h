#pragma once

#include <QString>

class CProject;
class CDeviceBase;
class CPOU_BASE;
class CFunTable;
class CPrTable;

// The kinds of the project tree's nodes. A node's kind is also the index of its popup in the
// pane's context menu, so the numbers are fixed.
enum E_PRJ_NODE_KIND {
    PRJ_MGR = 0,
    PRJ_ROOT = 1,
    DEV_ROOT = 2,
    SUB_DEV_ROOT = 3,
    SUB_DEV = 4,
    DEV_HMI = 5,
    DEV_VRKASOFT = 6,
    DEV_SCOP = 7,
    DEV_PARA = 8,
    DEV_E_CAM = 9,
    DEV_MON = 10,
    DEV_CAPTURE = 11,
    DEV_POU = 12,
    DEV_VAR = 13,
    DEV_CMT = 14,
    DEV_SESSION = 15,
    DEV_CFG = 16,
    PR_FAMILY = 17,
    ACTION_TABLE = 18,
    ACTION_TABLE_ITEM = 19,
    ACTION_TABLE_FUN_TABLE = 20,
    FUNCTION_TABLE_FUN = 21,
    E_ITEM_FUNCTION_TABLE_FUN_ITEM = 22,
    FUN_TABLE = 23,
    FUN_TABLE_ITEM = 24,
    FUN_ITEM = 25,
    ITEM_PR = 26,
    ITEM_PR_ITEM = 27,
    NODE_TASK = 28,
    NODE_START_ROOT = 29,
    START_ROOT = 30,
    START_VAR = 31,
    ERR_CATCH_ROOT = 32,
    START_ERR_CATCH_CONTENT = 33,
    NODE_LAD_MACRO = 34,
    LAD_MACRO = 35,
    NODE_TASK_0 = 36,
    TASK_0_STATUS = 37,
    TASK_0_RUN = 38,
    TASK_0_TIMEOUT_ROOT = 39,
    TASK_0_TIMEOUT_CONTENT = 40,
    TASK_0_POU_ROOT = 41,
    TASK_0_POU_VAR = 42,
    TASK_0_ERR_CATCH_ROOT = 43,
    TASK_0_ERR_CATCH_CONTENT = 44,
    NODE_TASK_1 = 45,
    TASK_1_STATUS = 46,
    TASK_1_RUN = 47,
    TASK_1_TIMEOUT_ROOT = 48,
    TASK_1_TIMEOUT_CONTENT = 49,
    TASK_1_GLOBAL_ERR_CATCH = 50,
    TASK_1_POU_ROOT = 51,
    TASK_1_TRIG_POU = 52,
    TASK_1_POU_VAR = 53,
    TASK_1_ERR_CATCH_ROOT = 54,
    TASK_1_ERR_CATCH_CONTENT = 55,
    NODE_TASK2 = 56,
    TASK_2_STATUS = 57,
    TASK_2_RUN = 58,
    TASK_2_TIMEOUT_ROOT = 59,
    TASK_2_TIMEOUT_CONTENT = 60,
    TASK_2_GLOBAL_ERR_CATCH = 61,
    TASK_2_POU_ROOT = 62,
    TASK_2_TRIG_POU = 63,
    TASK_2_POU_VAR = 64,
    TASK_2_ERR_CATCH_ROOT = 65,
    TASK_2_ERR_CATCH_CONTENT = 66,
    NODE_TASK_3 = 67,
    NODE_TASK_3_STATUS = 68,
    NODE_TASK_3_RUN = 69,
    TASK_3_TIMEOUT_ROOT = 70,
    TASK_3_TIMEOUT_CONTENT = 71,
    TASK_3_GLOBAL_ERR_CATCH = 72,
    TASK_3_POU_ROOT = 73,
    TASK_3_TRIG_POU = 74,
    TASK_3_POU_VAR = 75,
    TASK_3_ERR_CATCH_ROOT = 76,
    TASK_3_ERR_CATCH_CONTENT = 77,
    NODE_TASK4 = 78,
    TASK_4_STATUS = 79,
    TASK_4_RUN = 80,
    TASK_4_POU_ROOT = 81,
    TASK_4_POU_VAR = 82,
    TASK_4_ERR_CATCH_ROOT = 83,
    TASK_4_ERR_CATCH_CONTENT = 84,
    NODE_PRG = 85,
    PRG_ROOT = 86,
    PRG_VAR = 87,
    PRG_ERR_CATCH_ROOT = 88,
    PRG_ERR_CATCH_CONTENT = 89,
    NODE_MACRO = 90,
    MACRO_ROOT = 91,
    MACRO_VAR = 92,
    MACRO_ERR_CATCH_ROOT = 93,
    MACRO_ERR_CATCH_CONTENT = 94,
    NODE_APIS = 95,
    NODE_API_FOLDER = 96,
    API_ITEM = 97,
    PRJ_NODE_KIND_COUNT = 98
};

// The record behind every node of the project tree.
struct CProjectViewItemInfo {
    int kind = PRJ_MGR;
    CProject* pProject = nullptr;
    CDeviceBase* pDevice = nullptr;
    CPOU_BASE* pObject = nullptr;
    // For an API item: the library file that holds it, and its name.
    QString folder;
    QString fileName;
    // A function table's node and its entries: the table; a PR table's node: the PR table.
    CFunTable* pFunTable = nullptr;
    CPrTable* pPrTable = nullptr;
};

// The images of the tree's image list that the nodes name.
namespace prjimg {
constexpr int kProject = 0, kLadder = 1, kFolder = 2, kCfg = 3, kVar = 4, kTool = 6, kMsm = 7,
              kFolderOpen = 10, kStartTask = 12, kTasks = 13, kCmt = 17, kSession = 18, kTask = 19,
              kTimeout = 20, kErrCatch = 21, kMsmPwd = 22, kLadderPwd = 23, kDevice = 24, kSlaves = 26,
              kDebugPou = 28, kScope = 29, kPara = 30, kECam = 32, kMon = 33, kCapture = 34, kSt = 35,
              kStPwd = 36, kPrTables = 39, kFunTableItem = 40, kFunTables = 41, kFunList = 42, kPr = 43;
constexpr int kCount = 44;
} // namespace prjimg
