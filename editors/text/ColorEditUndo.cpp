// Undo and redo, the marks, the clipboard and the commands of the text editor.
#include "editors/text/AutoFormat.h"
#include "editors/text/ColorEditModel.h"

#include <algorithm>

// --- undo --------------------------------------------------------------------------------------

void CColorEditModel::fnBeginEdit() {
    // Starts a fresh undo frame. Any new edit makes the redo history void, so the redo stack is
    // dropped here.
    m_curFrame.fnClear();
    m_bFrameChanged = false;
    m_redo.clear();
}

void CColorEditModel::fnEndEdit() {
    // Only a frame with steps reaches the undo stack. Swapping with a new empty frame leaves
    // m_curFrame empty for the next fnBeginEdit.
    if (!m_curFrame.fnIsEmpty()) {
        auto frame = std::make_unique<CUndoFrame>();
        std::swap(*frame, m_curFrame);
        m_undo.push_back(std::move(frame));
    }
    // The flag is read and reset before notifying. The modified mark then follows only edits that
    // really changed text, while CEC_CHANGE goes out after every edit, even an empty one.
    const bool changed = m_bFrameChanged;
    m_bFrameChanged = false;
    fnSendCommand(CEC_CHANGE);
    if (changed)
        fnMarkModified();
}

void CColorEditModel::fnUndo() {
    if (!fnCanEdit())
        return;
    // Undo replays the newest undo frame and pushes its inverse onto the redo stack. fnRedo
    // mirrors this, so the two stacks feed each other.
    const bool changed = fnReplayFrame(m_undo, m_redo);
    fnSendCommand(CEC_CHANGE);
    if (changed)
        fnMarkModified();
}

void CColorEditModel::fnRedo() {
    if (!fnCanEdit())
        return;
    const bool changed = fnReplayFrame(m_redo, m_undo);
    fnSendCommand(CEC_CHANGE);
    if (changed)
        fnMarkModified();
}

bool CColorEditModel::fnReplayFrame(std::deque<std::unique_ptr<CUndoFrame>>& source,
                                    std::deque<std::unique_ptr<CUndoFrame>>& destination) {
    if (source.empty())
        return false;
    std::unique_ptr<CUndoFrame> frame = std::move(source.back());
    source.pop_back();
    auto inverse = std::make_unique<CUndoFrame>();
    bool recolour = false;
    bool changed = false;
    tagUndoStep step;
    // Each step taken through fnPop first records an inverse holding the caret and anchor as they
    // are now. Replaying the inverse frame later puts them back.
    while (frame->fnPop(step)) {
        fnEnsureLineVisible(step.nLine);
        tagUndoStep inv;
        inv.nLine = step.nLine;
        inv.nCaretCol = m_nCaretCol;
        inv.nCaretLine = m_nCaretLine;
        inv.nAnchorCol = m_nAnchorCol;
        inv.nAnchorLine = m_nAnchorLine;
        switch (step.nKind) {
        case tagUndoStep::KIND_INSERTED:
            inv.nKind = tagUndoStep::KIND_DELETED;
            inv.strText = m_store.fnGetLine(step.nLine);
            // The line text is read before the range check. When the line is out of range nothing
            // is removed, but the inverse step is still recorded.
            if (step.nLine >= 0 && step.nLine < fnGetLineCount()) {
                m_store.fnRemoveLine(step.nLine, true);
                fnEmit(stColorEditEvent::LINES_REMOVED, step.nLine, step.nLine);
                changed = true;
            }
            break;
        case tagUndoStep::KIND_DELETED:
            inv.nKind = tagUndoStep::KIND_INSERTED;
            // Reinserting a line can shift colours on the lines below it. The whole text is
            // therefore recoloured once after all steps, not per line.
            m_store.fnInsertLine(step.strText, step.nLine, false);
            fnEmit(stColorEditEvent::LINES_INSERTED, step.nLine, step.nLine);
            recolour = true;
            changed = true;
            break;
        default:
            inv.nKind = tagUndoStep::KIND_CHANGED;
            inv.strText = m_store.fnGetLine(step.nLine);
            // A changed step counts as a change only when the text differs, so replaying a rewrite
            // to the same text leaves the modified state alone.
            if (inv.strText != step.strText)
                changed = true;
            m_store.fnSetLine(step.strText, step.nLine, 1);
            fnEmit(stColorEditEvent::LINES_CHANGED, step.nLine, step.nLine);
            break;
        }
        m_nCaretCol = step.nCaretCol;
        m_nCaretLine = step.nCaretLine;
        fnCaretMoved();
        // The anchor is set after fnCaretMoved, so the anchor left in place is the step's own,
        // whatever that call does.
        m_nAnchorCol = step.nAnchorCol;
        m_nAnchorLine = step.nAnchorLine;
        inverse->fnAdd(std::move(inv));
    }
    if (recolour) {
        m_store.fnRecolourAll();
        fnEmit(stColorEditEvent::ALL_CHANGED);
    }
    fnUpdateScrollBars();
    // The inverse frame goes to the other stack even when no step altered text. An empty source
    // returns earlier and leaves both stacks untouched.
    destination.push_back(std::move(inverse));
    fnEmit(stColorEditEvent::CARET);
    return changed;
}

// --- marks -------------------------------------------------------------------------------------

bool CColorEditModel::fnHasMarkOnLine(int line) const {
    return std::any_of(m_marks.begin(), m_marks.end(),
                       [line](const _tagBookMark& m) { return m.nLine == line; });
}

void CColorEditModel::fnAddBookMark(int line, const QString& text, bool bNotify) {
    // Marks are kept in the order they are added, and several may sit on one line. bNotify decides
    // only whether the parent hears of the new mark; the view is told either way.
    m_marks.push_back(_tagBookMark{line, text});
    if (bNotify)
        fnNotifyParent(CEN_MARK_ADDED, line, 0);
    fnEmit(stColorEditEvent::MARKS);
}

void CColorEditModel::fnDeleteAllMarks() {
    m_marks.clear();
    fnEmit(stColorEditEvent::MARKS);
}

void CColorEditModel::fnToggleBreakpoint(int line) {
    // Lines past the last are ignored. Examples: marks [5] and toggle 5 gives [], marks [5] and
    // toggle 7 gives [7], no marks and toggle 3 gives [3].
    if (line > fnGetLineCount() - 1)
        return;
    // Only the first mark is the breakpoint; marks that hosts added after it stay.
    if (!m_marks.empty()) {
        const int b = m_marks.front().nLine;
        fnNotifyParent(CEN_MARK_REMOVED, b, 0);
        m_marks.erase(m_marks.begin());
        if (b != line)
            fnAddBookMark(line, QString(), true);
    } else {
        fnAddBookMark(line, QString(), true);
    }
    fnEmit(stColorEditEvent::MARKS);
}

void CColorEditModel::fnShiftMarks(int fromLine, int delta) {
    bool moved = false;
    for (_tagBookMark& m : m_marks) {
        // Every mark at or after fromLine moves by delta. For example, marks 3 and 10 with
        // fnShiftMarks(5, 2) become 3 and 12. The view is told only if a mark moved.
        if (m.nLine >= fromLine) {
            m.nLine += delta;
            moved = true;
        }
    }
    if (moved)
        fnEmit(stColorEditEvent::MARKS);
}

// --- clipboard -----------------------------------------------------------------------------------

void CColorEditModel::fnCopy() {
    // Without a clipboard or a selection, copying silently does nothing.
    if (!m_pClipboard || !fnSelectionExists())
        return;
    m_pClipboard->fnSetText(fnGetSelectionForCopy());
}

void CColorEditModel::fnCut() {
    if (!fnCanEdit())
        return;
    fnBeginEdit();
    // Copying comes before deleting, while the selection still exists. Both happen inside one edit
    // frame, so a single undo restores the text.
    fnCopy();
    fnDeleteSelection();
    fnEndEdit();
}

void CColorEditModel::fnPaste() {
    if (!fnCanEdit() || !m_pClipboard)
        return;
    QString text;
    // A paste with no text on the clipboard opens no edit frame, so the redo history survives it.
    if (!m_pClipboard->fnGetText(text))
        return;
    fnBeginEdit();
    fnInsertText(text);
    fnEndEdit();
    fnEnsureCaretVisible();
}

// --- commands ----------------------------------------------------------------------------------

bool CColorEditModel::fnIsCommandEnabled(int id) const {
    // While monitoring, the commands that change text are off and copying stays on. Stopping at a
    // breakpoint is enabled only while monitoring. Ids not listed count as enabled.
    const bool monitoring = fnIsMonitoring();
    switch (id) {
    case CMD_STOP_BREAKPOINT:
        return fnIsProjectOpen() && monitoring;
    case CMD_UNDO:
        return fnCanUndo() && !monitoring;
    case CMD_REDO:
        return fnCanRedo() && !monitoring;
    case CMD_CUT:
        return fnSelectionExists() && !monitoring;
    case CMD_COPY:
        return fnSelectionExists();
    case CMD_PASTE:
        return m_pClipboard && m_pClipboard->fnHasText() && !monitoring;
    case CMD_FORMAT_BY_INSTRUCTION:
    case CMD_FORMAT_BY_PARAMETER:
    case CMD_FORMAT_MIN_SPACE:
        return fnHasAutoFormat() && fnIsProjectOpen() && !monitoring;
    default:
        return true;
    }
}

bool CColorEditModel::fnOnCommand(int id) {
    // A disabled command returns false, the same as an id the switch below does not handle.
    if (!fnIsCommandEnabled(id))
        return false;
    switch (id) {
    case CMD_ADD_MONITOR:
        fnNotifyParent(CEN_ADD_MONITOR, 0, 0);
        return true;
    case CMD_GOTO_DEFINITION:
        fnNotifyParent(CEN_GOTO_DEFINITION, 0, 0);
        return true;
    case CMD_COMPILE:
        fnNotifyParent(CEN_CMD_32860, 0, 0);
        return true;
    case CMD_STOP_BREAKPOINT:
        fnNotifyParent(CEN_CONTINUE_TASK, 0, 0);
        return true;
    case CMD_SELECT_ALL:
        fnSelectAll();
        return true;
    case CMD_UNDO:
        fnUndo();
        return true;
    case CMD_REDO:
        fnRedo();
        return true;
    case CMD_CUT:
        fnCut();
        return true;
    case CMD_COPY:
        fnCopy();
        return true;
    case CMD_PASTE:
        fnPaste();
        return true;
    case CMD_FORMAT_BY_INSTRUCTION:
        fnFormatByInstruction();
        return true;
    case CMD_FORMAT_BY_PARAMETER:
        fnFormatByParameter();
        return true;
    case CMD_FORMAT_MIN_SPACE:
        fnFormatMinSpace();
        return true;
    default:
        return false;
    }
}

void CColorEditModel::fnFormatByInstruction() {
    QStringList lines = fnGetLines();
    // The caret column goes in as the first column argument and -1 as the second;
    // fnFormatByParameter passes them the other way round.
    fnFormatAlignColumns(lines, m_nCaretCol, -1);
    fnApplyFormat(lines);
}

void CColorEditModel::fnFormatByParameter() {
    QStringList lines = fnGetLines();
    fnFormatAlignColumns(lines, -1, m_nCaretCol);
    fnApplyFormat(lines);
}

void CColorEditModel::fnFormatMinSpace() {
    QStringList lines = fnGetLines();
    fnFormatMinSpacing(lines);
    fnApplyFormat(lines);
}

void CColorEditModel::fnApplyFormat(const QStringList& formatted) {
    if (!fnCanEdit())
        return;
    const QStringList& lines = fnGetLines();
    int first = 0;
    // Lines at the top that already equal the formatted ones are skipped. If every line matches,
    // no edit frame is opened, so the redo history stays.
    while (first < lines.size() && lines[first] == formatted[first])
        ++first;
    if (first == lines.size())
        return;
    // One undoable edit; the lines are coloured once, together, afterwards. Caret and anchor
    // stay where they are.
    fnBeginEdit();
    // Only lines that differ are rewritten, each as one step of the same frame.
    for (int i = first; i < formatted.size(); ++i)
        if (lines[i] != formatted[i])
            fnSetLine(formatted[i], i, false, false, -1);
    fnEndEdit();
    m_store.fnRecolourAll();
    fnUpdateScrollBars();
    fnEmit(stColorEditEvent::ALL_CHANGED);
}
