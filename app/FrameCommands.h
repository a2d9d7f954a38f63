#pragma once

// Command ids of the main frame's menus and toolbars. Each command's menu text is the string of
// the same id in the language tables.
enum E_FRAME_CMD : int {
    ID_COMPILE = 32830,
    ID_SEARCH = 32926,
    ID_VIEW_PROJECT = 32955,
    ID_VIEW_OUTPUT = 32956,
    ID_LINK_SETTINGS = 33005,
    ID_DOWNLOAD = 33011,
    ID_RUN_STOP = 33148,
    ID_VIEW_CPU_REG = 33178,
    ID_VIEW_MONITOR = 33202,
    ID_LADDER_MONITOR = 33280,
    ID_VIEW_POU_LIB = 33344,
    ID_VIEW_API = 33450,
    ID_READ_IMAGE = 33518,
    ID_ONLINE = 33538,
    ID_VIEW_LADDER_ASSIST = 33555,
    ID_LANG_ENG = 33561,
    ID_LANG_CHT = 33564,
    ID_LANG_CHS = 33565,
    ID_DEBUG_MODE = 33601,
    ID_COMPARE = 33602,
    ID_DEFAULT_LAYOUT = 33663,
    ID_VIEW_API_COMPARE = 33718,
    ID_NO_ACTION = 33773,
    ID_BURN_Q7 = 33915,
    ID_DOWNLOAD_TOOL = 33960,
    // Commands and menus of our own (no id of the original): full screen and the menu titles.
    ID_FULL_SCREEN = 34010,
    IDS_MENU_VIEW = 34001,
    IDS_MENU_BUILD = 34002,
    IDS_MENU_ONLINE = 34003,
    IDS_MENU_LANGUAGE = 34004,
};

// The frame's private messages, delivered to the user-interface thread as queued calls.
enum E_FRAME_MSG : int {
    WM_SHOW_TASK_PC = 368,
    WM_PARAM_MSG = 1225,
    WM_COMM_FATAL_ERROR = 1485,
    WM_REFRESH_TASK_TAGS = 1486,
    WM_NO_ACTION_1487 = 1487,
    WM_REFRESH_REGISTERS = 1488,
    WM_DEBUG_MODE = 1490,
    WM_SHOW_SCAN_TIMES = 1491,
    WM_NO_ACTION_1495 = 1495,
    WM_REDRAW_WINDOW = 1496,
    WM_TAKE_OVER_PORT = 1497,
    WM_COMPARE_WITH_DRIVE = 1499,
    WM_RUN_STOP = 1500,
    WM_BUILD_AND_MATCH = 1501,
    WM_REFRESH_AXIS_LAMPS = 1505,
    WM_RESET_LADDER_MONITOR = 1515,
    WM_PARA_CFG_READ = 1525,
};
