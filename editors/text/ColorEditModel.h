#pragma once

#include "editors/text/ColorEditHost.h"
#include "editors/text/EditLineStore.h"
#include "editors/text/UndoFrame.h"
#include "foundation/CommandIds.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

// One mark of the editor: a bookmark, or the breakpoint (the first mark of the list).
struct _tagBookMark {
    int nLine = 0;
    QString strText;
};

// The text editor without its window: the line store with its colours, caret, anchor and
// selection in display columns, the editing operations, undo and redo, the marks, the clipboard
// commands, the auto-format commands and the scroll position. The widget draws it and turns
// keys and mouse into these operations; the hosting view hears the notifications through
// IColorEditParent; everything that draws it observes it through IColorEditObserver.
//
// Every user edit runs as fnBeginEdit, the operations (which record their steps), fnEndEdit.
// An edit that changed the text marks the owner modified; nothing else does.
class CColorEditModel {
public:
    // Commands of the editor (menu 318 and the views' accelerators).
    enum E_COMMAND {
        CMD_FORMAT_BY_INSTRUCTION = 32826,
        CMD_FORMAT_BY_PARAMETER = 32827,
        CMD_FORMAT_MIN_SPACE = 32828,
        CMD_COMPILE = 32860,
        CMD_SELECT_ALL = ID_SELECT_ALL,
        CMD_ADD_MONITOR = ID_ADD_WATCH,
        CMD_GOTO_DEFINITION = 33873,
        CMD_FIND_REPLACE = 33946,
        CMD_STOP_BREAKPOINT = ID_CONTINUE_TASK,
        CMD_COPY = ID_EDIT_COPY,
        CMD_CUT = ID_EDIT_CUT,
        CMD_PASTE = ID_EDIT_PASTE,
        CMD_UNDO = ID_EDIT_UNDO,
        CMD_REDO = ID_EDIT_REDO,
    };
    static constexpr int kMsmCtrlId = 127;
    static constexpr int kStCtrlId = 427;

    explicit CColorEditModel(IColorEditOwner* pOwner = nullptr, int ctrlId = kMsmCtrlId);
    virtual ~CColorEditModel();
    CColorEditModel(const CColorEditModel&) = delete;
    CColorEditModel& operator=(const CColorEditModel&) = delete;

    // --- hosts ---------------------------------------------------------------------------------
    int fnGetCtrlId() const { return m_nCtrlId; }
    IColorEditOwner* fnGetOwner() const { return m_pOwner; }
    void fnSetOwner(IColorEditOwner* p) { m_pOwner = p; }
    void fnSetParent(IColorEditParent* p) { m_pParent = p; }
    bool fnHasParent() const { return m_pParent != nullptr; }
    void fnAddObserver(IColorEditObserver* p);
    void fnRemoveObserver(IColorEditObserver* p);
    void fnSetClipboard(IColorEditClipboard* p) { m_pClipboard = p; }
    // Sends a notification to the parent; its answer, 0 without a parent.
    int fnNotifyParent(int code, int a, int b);
    void fnSendCommand(int code);

    // --- flags ---------------------------------------------------------------------------------
    bool fnIsReadOnly() const { return m_bReadOnly; }
    void fnSetReadOnly(bool b) { m_bReadOnly = b; }
    bool fnIsCompletionActive() const { return m_bCompletionActive; }
    void fnSetCompletionActive(bool b) { m_bCompletionActive = b; }
    int fnGetTabSize() const { return m_nTabSize; }
    // The owner is an API-library item that may not be edited.
    bool fnIsLocked() const { return m_pOwner && m_pOwner->fnIsLocked(); }
    bool fnIsMonitoring() const { return m_pOwner && m_pOwner->fnIsMonitoring(); }
    bool fnIsProjectOpen() const { return m_pOwner && m_pOwner->fnIsProjectOpen(); }
    // Whether the user may change the text now: not read-only, not locked, not monitoring.
    bool fnCanEdit() const { return !m_bReadOnly && !fnIsLocked() && !fnIsMonitoring(); }
    int fnGetExecLine() const { return m_nExecLine; }
    void fnSetExecLine(int line);
    int fnGetMarkIndex() const { return m_nMarkIndex; }
    void fnSetMarkIndexAndRedraw(int line);

    // --- text in and out -----------------------------------------------------------------------
    void fnClear();
    // Replaces the whole text; cannot be undone and marks nothing modified.
    void fnSetText(const QString& text);
    int fnGetLineCount() const { return m_store.fnGetCount(); }
    const QStringList& fnGetLines() const { return m_store.fnGetLines(); }
    QString fnGetLineText(int n) const { return m_store.fnGetLine(n); }
    QString fnGetLine(int n) const { return m_store.fnGetLine(n); }
    int fnGetLineWidth(int n) const { return m_store.fnGetLineWidth(n); }
    const CLineColours& fnGetLineColours(int n) const { return m_store.fnGetColours(n); }
    int fnGetWidest() const { return m_store.fnGetWidest(); }
    QString fnGetCaretLineText() const { return fnGetLineText(m_nCaretLine); }
    QString fnGetTextAfterCaret() const;
    // The selection when it lies on one line; else empty.
    QString fnGetSelText() const;
    // The selection with CR LF between its lines (what copy puts on the clipboard).
    QString fnGetSelectionForCopy() const;
    const CEditLineStore& fnGetStore() const { return m_store; }
    CColorizer* fnGetColorizer() const { return m_store.fnGetColorizer(); }
    // Installs a colouriser (null: the built-in one) and recolours every line.
    virtual void fnSetColorizer(CColorizer* p);
    // Colours lines first..last again (to the end when last < 0) without recording an undo step
    // and without marking anything modified: the text does not change.
    void fnRecolourLines(int first, int last);
    // As fnRecolourLines, for a colouriser that already knows the lines' new state: each line is
    // coloured when it is next shown, so a long run below an edit costs only what is on screen.
    void fnDeferRecolour(int first, int last);

    // --- caret and selection -------------------------------------------------------------------
    int fnGetCaretCol() const { return m_nCaretCol; }
    int fnGetCaretLine() const { return m_nCaretLine; }
    int fnGetAnchorCol() const { return m_nAnchorCol; }
    int fnGetAnchorLine() const { return m_nAnchorLine; }
    void fnSetCaretCol(int col);
    void fnSetCaretLine(int line);
    void fnSetCaretPos(int col, int line);
    void fnSetAnchor(int col, int line);
    void fnSetSel(int anchorCol, int anchorLine, int caretCol, int caretLine);
    void fnSelectLine(int line);
    void fnSelectAll();
    void fnClampPosition(int& col, int& line) const;
    // Whether anchor and caret differ; tells the observers when that answer changed.
    bool fnHasSelection();
    bool fnSelectionExists() const { return m_nAnchorCol != m_nCaretCol || m_nAnchorLine != m_nCaretLine; }
    bool fnIsSelected(int col, int line) const;

    // --- line primitives (record an undo step unless bNoRecord) -------------------------------
    void fnInsertLine(const QString& text, int line, bool bNotify, bool bNoRecord);
    void fnSetLine(const QString& text, int line, bool bNoRecord, bool bUpdateScroll, int colourFlag);
    void fnDeleteLine(int line, bool bNoRecord, bool bUpdateScroll);
    void fnDeleteLines(int first, int last);
    void fnResetLines();

    // --- editing operations (the caller brackets them with fnBeginEdit/fnEndEdit) -------------
    QString fnGetTabFill(int col) const;
    void fnInsertChar(QChar ch);
    void fnInsertTextAtCaret(const QString& text);
    void fnInsertTab();
    // Inserts a text that may hold line breaks and TABs at the caret, over the selection.
    void fnInsertText(const QString& text);
    // fnInsertText as one undoable edit; refused when the text may not be edited.
    bool fnInsertBlock(const QString& text);
    virtual void fnNewLine();
    void fnBackspace();
    void fnDeleteChar();
    void fnDeleteSelection();
    void fnClearCaretLine();
    // Blanks that put a new line under the instruction of the line above.
    static QString fnGetIndentFor(const QString& text);

    // --- what typing does (each one edit; nothing when the text may not be edited) ------------
    void fnTypeChar(QChar ch);
    virtual void fnTypeTab();
    void fnTypeEnter();
    void fnTypeBackspace();
    void fnTypeDelete();

    // --- caret keys and the mouse (the widget maps its events here) -----------------------------
    // Page Up/Down, Home, End, Left, Right, Up, Down (Qt key codes) with their Shift and Ctrl
    // rules; false for other keys.
    bool fnMoveCaretByKey(int key, bool bShift, bool bCtrl);
    // A click at a column boundary of a line (clamped into the text; a column inside a
    // full-width character goes before it); with bExtend the anchor stays.
    void fnClickAt(int col, int line, bool bExtend);
    // Dragging to a column (a column inside a full-width character goes after it).
    bool fnDragTo(int col, int line);
    // Double-click: selects the word (letters, digits, "_") around the character at col, or that
    // one character; tells the parent the line and the column.
    void fnSelectWordAt(int col, int line);

    // --- undo ----------------------------------------------------------------------------------
    void fnBeginEdit();
    void fnEndEdit();
    bool fnCanUndo() const { return !m_undo.empty(); }
    bool fnCanRedo() const { return !m_redo.empty(); }
    int fnGetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int fnGetRedoCount() const { return static_cast<int>(m_redo.size()); }
    void fnUndo();
    void fnRedo();

    // --- marks ---------------------------------------------------------------------------------
    const std::vector<_tagBookMark>& fnGetMarks() const { return m_marks; }
    bool fnHasMarkOnLine(int line) const;
    void fnAddBookMark(int line, const QString& text, bool bNotify);
    void fnDeleteAllMarks();
    void fnToggleBreakpoint(int line);

    // --- clipboard and commands ----------------------------------------------------------------
    void fnCopy();
    void fnCut();
    void fnPaste();
    bool fnIsCommandEnabled(int id) const;
    // The column rules of the auto-format commands are MSM's; other languages have none.
    virtual bool fnHasAutoFormat() const { return true; }
    // Runs a command of the editor when it is enabled; false for commands the editor leaves to
    // its window (find and replace) or does not handle.
    bool fnOnCommand(int id);
    // The auto-format commands: the whole text re-spaced as one undoable edit.
    void fnFormatByInstruction();
    void fnFormatByParameter();
    void fnFormatMinSpace();

    // --- scroll position -----------------------------------------------------------------------
    // The visible area in rows and columns of the text, and the margin's width in columns.
    void fnSetViewport(int clientRows, int clientCols, int marginCols);
    int fnGetTopLine() const { return m_nTopLine; }
    int fnGetLeftCol() const { return m_nLeftCol; }
    void fnSetLeftCol(int col);
    int fnGetClientRows() const { return m_nClientRows; }
    int fnGetPageRows() const;
    int fnGetPageColumns() const { return m_nClientCols - 1; }
    int fnGetVisibleEnd() const;
    // Without bNotify the parent is not told (the wheel scrolls quietly).
    void fnSetTopLine(int line, bool bNotify = true);
    // A line shown with four lines above it and selected whole (a line looked for by number,
    // a message's line).
    void fnShowLine(int line);
    void fnEnsureLineVisible(int line);
    void fnEnsureCaretVisible();
    void fnScrollToCaret(bool bRedraw);
    void fnUpdateScrollBars();

protected:
    void fnEmit(stColorEditEvent::E_KIND kind, int first = 0, int last = 0);
    void fnCaretMoved();

private:
    void fnRecord(int kind, int line, const QString& text);
    bool fnReplayFrame(std::deque<std::unique_ptr<CUndoFrame>>& source,
                       std::deque<std::unique_ptr<CUndoFrame>>& destination);
    void fnShiftMarks(int fromLine, int delta);
    void fnApplyFormat(const QStringList& formatted);
    void fnMarkModified();
    int fnCharIndex(int line, int col) const;

    IColorEditOwner* m_pOwner = nullptr;
    IColorEditParent* m_pParent = nullptr;
    IColorEditClipboard* m_pClipboard = nullptr;
    std::vector<IColorEditObserver*> m_observers;
    int m_nCtrlId;
    bool m_bCompletionActive = false;
    bool m_bReadOnly = false;
    int m_nTabSize = 4;
    int m_nExecLine = -1;
    int m_nMarkIndex = -1;
    int m_nLeftCol = 0;
    int m_nTopLine = 0;
    int m_nAnchorCol = 0;
    int m_nAnchorLine = 0;
    int m_nCaretCol = 0;
    int m_nCaretLine = 0;
    bool m_bSelVisible = false;
    int m_nClientRows = 30;
    int m_nClientCols = 80;
    int m_nMarginCols = 6;
    // While the whole text is replaced, single-line events are not sent.
    int m_nBulk = 0;
    CEditLineStore m_store;
    CUndoFrame m_curFrame;
    // The current frame changed the text (a step that only re-stores a line does not count).
    bool m_bFrameChanged = false;
    std::deque<std::unique_ptr<CUndoFrame>> m_undo;
    std::deque<std::unique_ptr<CUndoFrame>> m_redo;
    std::vector<_tagBookMark> m_marks;
    // Recolour requests that arrive while lines are being recoloured wait here, so that a chain
    // of requests down a long text runs as a loop and not as a recursion.
    std::deque<std::pair<int, int>> m_pendingRecolour;
    bool m_bRecolouring = false;
};
