#pragma once

#include "editors/ladder/LadderUndo.h"
#include "ladder/Ladder.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What the ladder editing model needs of its surroundings: the program's monitoring state, the
// project's modified flags, undo and the windows that the view opens. Every default does nothing.
class ILadderEditHost {
public:
    virtual ~ILadderEditHost() = default;
    virtual bool fnIsMonitoring() const { return false; }
    virtual bool fnIsOnline() const { return false; }
    // Sets the project's modified and needs-compile flags.
    virtual void fnSetProjectModified() {}
    // An undo step is recorded (the model keeps the records; fnPushUndo tells the host here). A
    // host may forward it to its model's fnPushUndo, so that commands outside the model's edits
    // that call it record their step too.
    virtual void fnTakeUndoSnapshot() {}
    // The command entry opened with one typed character.
    virtual void fnOpenCommandEntry(QChar /*c*/) {}
    // The element at the cursor edited as by a double-click.
    virtual void fnEditElement() {}
    virtual void fnAddToWatch() {}
    // The tip of a MACRO, API or TRIGGER box (instruction 55 to 57); inst -1 hides it.
    virtual void fnShowTip(int /*inst*/, int /*row*/, int /*off*/) {}
    // The zoom style and the detail height changed (the view applies them and stores the style).
    virtual void fnApplyStyle(int /*style*/, int /*detailH*/) {}
    virtual void fnInsertModeChanged(bool /*insert*/) {}
    virtual bool fnTipsEnabled() const { return true; }
};

// Keys as the model takes them.
enum E_LD_KEY {
    LDK_LEFT,
    LDK_RIGHT,
    LDK_UP,
    LDK_DOWN,
    LDK_PAGEUP,
    LDK_PAGEDOWN,
    LDK_HOME,
    LDK_END,
    LDK_BACKSPACE,
    LDK_INSERT,
    LDK_DELETE
};

// Element classes of a pending insertion.
enum E_LD_ELEM {
    LE_LD = 0,
    LE_LDI = 1,
    LE_LDP = 2,
    LE_LDF = 3,
    LE_BOX = 4,
    LE_OUT = 5,
    LE_STL = 6,
    LE_HLINE = 7,
    LE_VLINE = 8,
    LE_INV = 9,
    LE_COMPARE = 10,
    LE_PLABEL = 11,
    LE_ILABEL = 12,
    LE_NP = 13,
    LE_PN = 14
};

// The ladder view's rules without a window: cursor, selection and scrolling over the cell grid
// of a CLadder, element insertion and deletion with the connection codes, labels, wraps, the
// network check and insert mode, and the modified row ranges. Positions are in pixels of the
// view's client area; the view forwards its events and paints from the fields.
//
// Every edit is all or nothing: a refused edit shows its message and leaves grid, labels, ranges
// and cursor as they were; an edit that would turn a network the compiler accepted into one it
// refuses is refused with the network's message.
class CLadderEditModel {
public:
    explicit CLadderEditModel(CLadder* pLadder, ILadderEditHost* pHost = nullptr);

    // --- geometry ---------------------------------------------------------------------------
    void fnSetGeometry(int cellW, int rowH, int clientW, int clientH, int outputW = 0);
    int fnGetHScroll() const { return m_nHScroll; }
    int fnGetVScroll() const { return m_nVScroll; }
    int fnGetHScrollMax() const;
    int fnGetVScrollMax() const;
    void fnSetVScroll(int pos);
    void fnSetHScroll(int pos);

    // --- cursor, keys, mouse ---------------------------------------------------------------
    void fnSetCursor(int row, int off);
    int fnGetCurRow() const { return m_nCurRow; }
    int fnGetCurOff() const { return m_nCurOff; }
    int fnGetCurX() const { return m_nCurX; }
    int fnGetCurY() const { return m_nCurY; }
    void fnKeyDown(E_LD_KEY key, bool shift = false);
    void fnChar(QChar c, bool ctrl = false);
    void fnLButtonDown(int x, int y);
    void fnMouseMove(int x, int y, bool leftHeld);
    void fnLButtonUp();
    void fnMButtonDown(int x, int y);
    // One auto-scroll step (the 50 ms timer while dragging outside the client area).
    void fnAutoScrollDrag();
    bool fnIsAutoScrolling() const { return m_bAutoScroll; }
    void fnWheel(int delta, bool ctrl, bool shift);
    int fnGetStyle() const { return m_nStyle; }
    int fnGetDetailH() const { return m_nDetailH; }
    void fnSetStyle(int style, int detailH) {
        m_nStyle = style;
        m_nDetailH = detailH;
    }
    void fnPointToCell(int x, int y, int& row, int& off) const;
    void fnSelectAll();
    void fnClearSelection();

    // The element at the ends of a cell: the head of an operand cell, and the end of an element.
    int fnCellStartLeft(int row, int off) const;
    int fnCellEndRight(int row, int off) const;
    // Cells of the element at (row, off): a compare 3 or 5, a comment row all, else 1.
    int fnElementWidth(int row, int off) const;

    struct STSel {
        int nStartRow = 0, nStartOff = 0, nEndRow = 0, nEndOff = 0;
    };
    bool fnIsSelected() const { return m_bSelected; }
    const STSel& fnGetSelRaw() const { return m_selRaw; }
    const STSel& fnGetSelBlock() const { return m_selBlock; }
    bool fnIsSelWholeRows() const { return m_bSelWholeRows; }

    // --- insertion ---------------------------------------------------------------------------
    void fnSetPending(int elemClass, const QString& typed, int inst = -1, int cmpOp = 0, int sym1 = 0,
                      int sym2 = 0, int boxIndex = 0);
    // Inserts the pending element at the cursor; false (with its message shown) when refused.
    // Only an insertion that goes through marks the project modified.
    bool fnInsertElement();
    // How many insertions did not go through: a caller that ends in an insertion tells a refused
    // one from one that was never tried.
    int fnGetRefusedInserts() const { return m_nRefusedInserts; }
    bool fnDeleteElement();
    bool fnCheckPLabel(const QString& text, int row);
    bool fnCheckILabel(const QString& text, int row);
    void fnFreeRowLabels(int row);
    void fnShiftLabelsOnInsert(int row);
    void fnShiftLabelsOnDelete(int row);
    void fnAddModifiedRange(int a, int b);
    // The pending element's width in cells (0 when the typed text gives none).
    int fnPendingCells() const;

    // --- undo, clipboard and rows (LadderEditBlocks.cpp) ---------------------------------------
    // Records the state before an edit; inside an edit the record is kept only when the edit
    // goes through. Every edit of the model calls it; commands that change cells outside the
    // model's edits call it first too.
    void fnPushUndo();
    // False when there is nothing to undo or redo (or while monitoring).
    bool fnUndo();
    bool fnRedo();
    const CLadderUndoStack& fnGetUndoStack() const { return m_undo; }
    // The clipboard data of the shown selection (LadderClip.h), empty without a selection; in the
    // label column the refusal "禁止複製".
    QByteArray fnCopy(std::uint32_t viewId = 0);
    // Copies the selection into block and deletes it; false for nothing cut.
    bool fnCut(QByteArray& block, std::uint32_t viewId = 0);
    // Pastes clipboard data at the cursor; false (with its message shown) when refused or when the
    // data is no ladder block.
    bool fnPaste(const QByteArray& data);
    // A row inserted at the cursor row (the rows below move down), and the cursor row deleted.
    bool fnInsertRow();
    bool fnDeleteRow();
    // --- typed instructions and element commands (LadderTypedCommand.cpp) ---------------------
    // The typed instruction line (8-bit text, at most 119 characters) with the symbol indexes of
    // its first two operands; the instruction is found again by the next check.
    void fnSetTyped(const QString& line, int sym1 = 0, int sym2 = 0);
    QString fnGetTyped() const { return QString::fromLatin1(m_szTyped); }
    int fnGetPendClass() const { return m_nPendClass; }
    int fnGetPendInst() const { return m_nPendInst; }
    // Classifies the typed line as the element to insert at the cursor (label, contact, coil,
    // box, compare); false with its message shown. The vertical links of a parallel (OR) form
    // are kept pending and set by the insertion that follows, only when it succeeds.
    bool fnCheckTypedCommand();
    // The cell at the cursor becomes a contact of another kind (its connection kept).
    bool fnSetContactKind(int kind);
    // A horizontal line, INV, NP or PN at the cursor.
    bool fnInsertSimple(int elemClass);
    // A vertical line at the cursor; with moveDown the cursor then goes one row down.
    bool fnVerticalLine(bool moveDown);
    bool fnDeleteVerticalLine(bool moveDown);

    static bool stFnIsInsertMode();
    static void stFnSetInsertMode(bool b);
    int fnGetNextWrapNo() const { return m_nNextWrapNo; }
    CLadder* fnGetLadder() const { return m_pLad; }

private:
    struct Snapshot;
    // Runs an edit as one step: a refusal (false) restores what the edit changed, and so does an
    // edit that breaks a network the compiler accepted before.
    // The refusal names the networks of the cursor row, of the selection's ends (withSelection)
    // and of lastRow, the last row the edit writes when that is below the cursor row.
    bool transact(const std::function<bool()>& body, bool withSelection = false, int lastRow = -1);
    bool runEdit(const std::function<bool()>& body, bool withSelection, int lastRow);
    STLadderUndo takeUndo() const;
    void applyUndo(const STLadderUndo& u);
    void writeCells(int row, int off, const uint8_t* src, int len);
    void clearOperandsAfter(int row, int off);
    void writeWithOutputRight(int row, int off, const uint8_t* src, int len);
    void markRowsModified(int first, int last);
    Snapshot takeSnapshot(int from, int to) const;
    void restoreSnapshot(const Snapshot& s);
    uint8_t* grid() { return m_pLad->fnGetCells(); }
    const uint8_t* cgrid() const { return static_cast<const CLadder*>(m_pLad)->fnGetCells(); }
    uint8_t* cell(int row, int off) { return grid() + static_cast<size_t>(row) * m_nRowBytes + off; }
    const uint8_t* ccell(int row, int off) const {
        return cgrid() + static_cast<size_t>(row) * m_nRowBytes + off;
    }
    bool isComment(int row) const;
    bool editAllowed() const;
    void refuse(const QString& text);
    void update(int row, int off);
    void touch(int row);

    bool doInsert();
    // Sets the vertical links of a parallel form and their connection codes.
    void applyPendingLinks(const std::vector<std::pair<int, int>>& links);
    bool checkParallel(int width);
    void moveCursorDown();
    bool writeElement(int row, int off);
    void writeContactOperand(int row, int off);
    void writeBox(int kind, int row, int off, int cells);
    void writeBoxOperand(int k, const QString& text, int row, int off, bool dword);
    void clearForOverwrite(int row, int off, int width);
    void fillLine(int row, int off, int length);
    void healRun(int row, int from, int to, bool arrives);
    bool wrapToNewRow(int row, int off);
    // Opens a gap in insert mode; 0 nothing to shift, 1 done (cursor on the gap), -1 refused.
    int insertGap(int width, QString& message);
    void deleteAtCursor();
    void markNetworkModified();
    bool prepareTyped();
    bool parseMnemonic();
    QStringList tokens() const;
    void moveRows(int from, int delta);

    void snapCursor();
    void updateCursorXY();
    void scrollCursorIntoView();
    void shiftSelect(E_LD_KEY key);
    void dragSelectTo(int x, int y);
    void setCursorFromPoint(int x, int y);
    void finishSel();

    CLadder* m_pLad;
    ILadderEditHost* m_pHost;
    ILadderEditHost m_noHost;
    int m_nRows;
    int m_nCols;
    int m_nRowBytes;

    int m_nCellW = 40, m_nRowH = 30, m_nClientW = 480, m_nClientH = 300, m_nOutputW = 0;
    int m_nHScroll = 0, m_nVScroll = 0, m_nTopRow = 0;
    int m_nCurRow = 0, m_nCurOff = 0, m_nCurX = 40, m_nCurY = 0;
    int m_nAnchorRow = 0, m_nAnchorOff = 0;
    STSel m_selRaw, m_selBlock;
    bool m_bSelected = false;
    bool m_bSelWholeRows = false;
    int m_nDownX = 0, m_nDownY = 0, m_nDragOutX = 0, m_nDragOutY = 0;
    bool m_bAutoScroll = false;
    int m_nStyle = 10;
    int m_nDetailH = 0;
    int m_nTipRow = -1, m_nTipOff = -1;

    int m_nPendClass = 0;
    int m_nPendInst = -1;
    int m_nPendCmpOp = 0;
    QByteArray m_szTyped;
    int m_nSymIdx1 = 0, m_nSymIdx2 = 0, m_nBoxIndex = 0;
    int m_nNextWrapNo = 0;
    std::vector<std::pair<int, int>> m_pendLinks;
    int m_nEditLo = 0, m_nEditHi = 0;
    int m_nRefusedInserts = 0;
    CLadderUndoStack m_undo;
    bool m_bInEdit = false;
    bool m_bTellingHost = false;
    std::optional<STLadderUndo> m_pendingUndo;
};
