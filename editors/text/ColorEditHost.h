#pragma once

#include <QString>

class CColorEditModel;

// Notification codes the editor sends to its parent (a = first, b = second integer). Keys are
// Qt key codes and key flags Qt keyboard modifiers.
enum E_COLOR_EDIT_NOTIFY {
    CEN_KEYDOWN = 0x100,       // virtual key, key flags; the key is processed only on a non-zero answer
    CEN_CARET_MOVED = 0x591,   // caret column, caret line
    CEN_CHAR_BEFORE = 0x592,   // character, key flags
    CEN_SCROLLED = 0x593,      // top line or left column changed
    CEN_CARET_PLACED = 0x594,  // caret column, caret line (only while focused)
    CEN_CHAR_AFTER = 0x595,    // character, key flags
    CEN_CMD_32860 = 0x596,     // compile command from the editor
    CEN_MARK_ADDED = 0x597,    // line
    CEN_MARK_REMOVED = 0x598,  // line
    CEN_LINES_SHIFTED = 0x599, // first line, +1 inserted / -1 removed
    CEN_WORD_SELECTED = 0x59A, // line, clicked column
    CEN_ADD_MONITOR = 0x59B,
    CEN_CTRL_ENTER = 0x59C, // 13, key flags
    CEN_GOTO_DEFINITION = 0x59D,
    // The completion list (control 1021, a) accepted its choice (a double click or Enter in the
    // list); the editor passes it on to its parent unchanged.
    CEN_LIST_ACCEPTED = -3,
    // Ctrl+E while monitoring: the task held at its breakpoint runs on (the hosting view acts).
    CEN_CONTINUE_TASK = -4,
};

// Edit-control commands the editor sends to its parent beside the notifications.
enum E_COLOR_EDIT_COMMAND { CEC_SETFOCUS = 0x0100, CEC_KILLFOCUS = 0x0200, CEC_CHANGE = 0x0300 };

// The hosting view: receives the notifications and answers them.
class IColorEditParent {
public:
    virtual ~IColorEditParent() = default;
    virtual int fnOnEditNotify(CColorEditModel* pEditor, int code, int a, int b) = 0;
    virtual void fnOnEditCommand(CColorEditModel* /*pEditor*/, int /*code*/) {}
};

// What changed in the editor, for the widget and whoever else draws it.
struct stColorEditEvent {
    enum E_KIND {
        LINES_CHANGED,  // text or colours of lines first..last
        LINES_INSERTED, // lines first..last were inserted (later lines moved down)
        LINES_REMOVED,  // lines first..last were removed (later lines moved up)
        ALL_CHANGED,    // the whole text or all its colours
        CARET,          // caret or anchor moved
        SCROLLED,       // top line or left column changed
        SCROLL_RANGE,   // line count or widest line changed
        MARKS,          // the mark list, the mark index or the execution line changed
        LOOK,           // colours or read-only look changed
    };
    E_KIND kind;
    int first = 0;
    int last = 0;
};

class IColorEditObserver {
public:
    virtual ~IColorEditObserver() = default;
    virtual void fnOnEditEvent(CColorEditModel* pEditor, const stColorEditEvent& ev) = 0;
};

// What the editor asks of the object it edits (the POU): whether editing is locked, whether the
// drive is monitored, and marking the object and the project modified.
class IColorEditOwner {
public:
    virtual ~IColorEditOwner() = default;
    // An item of an API library that is not in edit mode: shown grey, no text changes.
    virtual bool fnIsLocked() const { return false; }
    virtual bool fnIsProjectOpen() const { return false; }
    // The drive is being monitored: editing is refused.
    virtual bool fnIsMonitoring() const { return false; }
    // The text changed through an edit: the owner and the project are modified and need a compile.
    virtual void fnMarkModified() = 0;
};

// The clipboard's text (the widget installs the system clipboard).
class IColorEditClipboard {
public:
    virtual ~IColorEditClipboard() = default;
    virtual bool fnHasText() const = 0;
    // False when there is no text on the clipboard.
    virtual bool fnGetText(QString& text) const = 0;
    virtual bool fnSetText(const QString& text) = 0;
};
