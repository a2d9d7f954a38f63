#pragma once

#include "foundation/CommandIds.h"

// Command ids of the ladder view (its keys, pop-up menus and toolbars) and of the input-assistant
// pane's element palettes. The view routes the shared edit, file and build commands
// (foundation/CommandIds.h) through the same table.
enum E_LADDER_CMD : int {
    // The elements the cursor cell becomes.
    ID_LD_LD = 32864,
    ID_LD_LDI = 32865,
    ID_LD_LDP = 32866,
    ID_LD_LDF = 32867,
    ID_LD_OUT = 32868,
    ID_LD_OUTI = 33024,
    ID_LD_HLINE = 32975,
    ID_LD_VLINE = 32976,
    ID_LD_VLINE_DOWN = 32977, // draws the vertical line and moves the cursor down
    ID_LD_DELETE_VLINE = 32902,
    ID_LD_DELETE_VLINE_DOWN = 32873,
    ID_LD_INV = 33006,
    ID_LD_NP = 33012,
    ID_LD_PN = 33014,
    ID_LD_API = 33020,
    ID_LD_JUMP = 33397,
    ID_LD_MACRO = 33399,
    ID_LD_TRIGGER = 33400,
    // The contact kind of the contact at the cursor (the device toolbar), in this order.
    ID_LD_KIND_LD = 33443,
    ID_LD_KIND_LDI = 33444,
    ID_LD_KIND_LDP = 33445,
    ID_LD_KIND_LDF = 33446,
    // Editing.
    ID_LD_DELETE = 32925,
    ID_LD_INSERT_ROW = 32898,
    ID_LD_DELETE_ROW = 32900,
    ID_LD_DEVICE_COMMENT = 33414,
    ID_LD_NETWORK_COMMENT = 32907,
    ID_LD_ROW_COMMENT = 32906,
    ID_LD_SELECT_CALL = 33702,      // the macro or trigger box's choice of what it calls
    ID_LD_REPLACE_LIB_NAME = 33682, // the library name of an API box
    ID_LD_COMPILE = 32986,
    ID_LD_P_MACRO = 32989,
    // Display.
    ID_LD_SHOW_COMMENTS = 32917,
    ID_LD_SHOW_SYMBOL = 33418,
    ID_LD_SHOW_BOTH = 33419,
    ID_LD_CYCLE_DISPLAY = 336, // Ctrl+Q
    ID_LD_ZOOM_IN = 32919,
    ID_LD_ZOOM_OUT = 32920,
    ID_LD_DETAIL_UP = 33767,
    ID_LD_DETAIL_DOWN = 33768,
    // The operand at the cursor on a running drive.
    ID_LD_SET_ON = 33568,
    ID_LD_SET_OFF = 33569,
    ID_LD_RISING_EDGE = 33650,
    ID_LD_FALLING_EDGE = 33652,
    ID_LD_FORCE_ON = 33655,
    ID_LD_FORCE_OFF = 33657,
    ID_LD_FORCE_RELEASE = 33660,
    ID_LD_FORCE_RELEASE_ALL = 33661,
    // The input-assistant pane's palettes: the toolbars and the element each button selects.
    ID_LD_BAR_OUTPUTS = 417,
    ID_LD_BAR_TIMERS = 33548,
    ID_LD_BAR_COMPARES = 435,
    ID_LD_BAR_DCOMPARES = 479,
    ID_LD_PAL_SET = 33543,
    ID_LD_PAL_RST = 33544,
    ID_LD_PAL_PLS = 33545,
    ID_LD_PAL_PLF = 33546,
    ID_LD_PAL_OUT_NOT = 33547,
    ID_LD_PAL_TIM10 = 33550,
    ID_LD_PAL_TIM100 = 33551,
    ID_LD_PAL_CNTU = 33552,
    ID_LD_PAL_CNTD = 33553,
    ID_LD_PAL_CLK = 33554,
    ID_LD_PAL_GT = 33616,
    ID_LD_PAL_LT = 33617,
    ID_LD_PAL_EQ = 33618,
    ID_LD_PAL_NE = 33619,
    ID_LD_PAL_GE = 33620,
    ID_LD_PAL_LE = 33621,
    ID_LD_PAL_DGT = 33748,
    ID_LD_PAL_DLT = 33749,
    ID_LD_PAL_DEQ = 33750,
    ID_LD_PAL_DNE = 33751,
    ID_LD_PAL_DGE = 33752,
    ID_LD_PAL_DLE = 33753,
};
