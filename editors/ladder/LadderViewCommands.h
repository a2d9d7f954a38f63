#pragma once

#include "editors/ladder/LadderCommandIds.h"

#include <QString>

#include <vector>

class CLadder;
class ILadderPaintSource;

// The ladder view's commands as data: id, accelerator (table 376), text, and the rule that
// enables (and ticks) each one. The view routes by this table; tests read it.

enum E_LD_RULE {
    LR_NONE,          // no rule: the command stays as it was
    LR_EDITABLE,      // the program is not monitoring
    LR_CONTACT_KIND,  // the cell is one of the four contact kinds (ticked for its own kind)
    LR_UNDO,          // editable and something to undo
    LR_REDO,          // editable and something to redo
    LR_SELECTION,     // editable and a selection is shown
    LR_PASTE,         // editable and the clipboard offers a ladder block
    LR_MACRO_TRIGGER, // not a comment row, the cell is a MACRO or TRIGGER box
    LR_API_BOX,       // not a comment row, the cell is an API box
    LR_SHOW_COMMENTS, // ticked when comments are shown
    LR_SHOW_SYMBOL,   // ticked when symbol names are shown
    LR_SHOW_BOTH,     // ticked when symbol and address are shown
    LR_ZOOM_IN,       // style below 35
    LR_ZOOM_OUT,      // style above 0
    LR_DETAIL_UP,     // detail height + 15 below 800
    LR_DETAIL_DOWN,   // detail height above 0
    LR_LIVE_OPERAND,  // the cell holds a bit operand that can be set or watched
    LR_FORCE_INPUT,   // a contact on an input X0.0 .. X2.5
    LR_ALWAYS,        // always enabled
    LR_SAVE,          // a project is open and modified
    LR_SAVE_AS,       // a project is open
};

struct STLadderCommand {
    int nId;
    const char* szKey; // accelerator as a key sequence ("" for none)
    QString strText;
    E_LD_RULE eRule;
    int nTickKind; // LR_CONTACT_KIND: the cell kind that ticks it
    bool bViewCmd; // reaches the view's own command handler
};

const std::vector<STLadderCommand>& fnLadderCommands();
const STLadderCommand* fnFindLadderCommand(int id);
// The text of a string id in the active language; the built-in text when no table holds it.
QString fnLadderText(int id, const char* builtin);
// The text a command shows: the string of its id in the active language, the table's text
// without one.
QString fnLadderCommandText(const STLadderCommand& c);

// The state an update rule reads.
struct STLadderCmdContext {
    const CLadder* pLadder = nullptr;
    int nCurRow = 0, nCurOff = 0;
    bool bMonitoring = false;
    bool bUndo = false, bRedo = false;
    bool bSelected = false;
    bool bClipboardLadder = false;
    bool bShowComments = false, bShowSymbol = true, bShowBoth = false;
    int nStyle = 0, nDetailH = 0;
    bool bProjectOpen = false, bProjectModified = false;
};

struct STLadderCmdState {
    bool bVerdict = false; // false: the command keeps its previous state
    bool bEnabled = false;
    bool bChecked = false;
};

// The update rule of a command at the cursor. In the label column (and on a negative row) there
// is no verdict.
STLadderCmdState fnLadderCommandState(int id, const STLadderCmdContext& ctx);

// The view's pop-up menu: 341 while editing, 424 while the program monitors. An id 0 is a
// separator; an entry with a sub-menu title sits in that sub-menu (entries of one sub-menu follow
// each other).
struct STLadderMenuItem {
    int nId;
    const char* szSub; // UTF-8 title of the sub-menu, or null
};
const std::vector<STLadderMenuItem>& fnLadderPopupMenu(bool monitoring);
// The title of a pop-up's sub-menu in the active language.
QString fnLadderSubMenuText(const char* szSub);
inline constexpr int kLadderMenuEdit = 341;
inline constexpr int kLadderMenuMonitor = 424;

// The buttons of the main window's ladder toolbar (the element commands) and of its ladder
// device toolbar (the contact kind of the cell and the display of operands); an id 0 is a
// separator.
const std::vector<int>& fnLadderToolBarIds(bool device);

// The ids of the view's element commands that the view's keys reach even where the main window
// has a key of its own (F7, F9): inside a ladder view the ladder's key table wins.
bool fnIsLadderElementCommand(int id);

// One entry for the watch list.
struct STLadderWatchEntry {
    QString strName;
    QString strAddress;
    QString strType;
    bool operator==(const STLadderWatchEntry&) const = default;
};
// What "add to watch" adds for the element at (row, off): a contact or coil its bit, a compare
// its two operands, a timer, counter or clock its number as DINT and BOOL and its set value as
// INT, SET, RST, OUTI, PLS and PLF their bit, an API call the arguments of its parameters (IN,
// then OUT, then IN_OUT; read through the source, which knows the calls and object attributes).
// Local variables carry the POU's name in front.
std::vector<STLadderWatchEntry> fnLadderWatchEntries(const CLadder& lad, int row, int off,
                                                     const QString& pouName,
                                                     const ILadderPaintSource* pSource = nullptr);

// Display of operands: 2 symbol and address, 0 symbol names, 1 addresses.
int fnLadderDisplayMode(bool showSymbol, bool showBoth);
// Ctrl+Q: symbol and address -> symbol -> address -> symbol and address.
void fnLadderCycleDisplay(bool& showSymbol, bool& showBoth);
// The status text of the cursor: "Row:%d,Col:%d [%s]", "[NULL]" on a comment row; empty for a
// negative row.
QString fnLadderStatusText(const CLadder& lad, int row, int off);
// The insert-mode pane text.
QString fnLadderInsertModeText(bool insert);
// The style read from the profile: above 34 it becomes 35, below 0 it becomes 0.
int fnLadderProfileStyle(int stored);
