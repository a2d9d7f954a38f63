/*
 * Holds the editor's text in m_store, the caret and anchor in display columns, the undo frames and
 * the scroll position, and reports each change in two ways: fnNotifyParent and fnSendCommand reach
 * one parent, while fnEmit sends events to a list of observers. Each line primitive records a
 * tagUndoStep in m_curFrame, then changes the store, then emits the matching event. While m_nBulk
 * is above zero, fnEmit sends nothing, and fnSetText uses this to rebuild the text and then report
 * it once. The scroll helpers compare the caret with m_nTopLine, m_nLeftCol and the viewport given
 * to fnSetViewport.
 */
#include "editors/text/ColorEditModel.h"

#include "editors/text/DisplayWidth.h"
#include "foundation/TextWidth.h"

#include <algorithm>

CColorEditModel::CColorEditModel(IColorEditOwner* pOwner, int ctrlId) : m_pOwner(pOwner), m_nCtrlId(ctrlId) {
    // The store, caret, marks and undo lists start reset; no parent or observer is attached yet,
    // so these events reach no one.
    fnClear();
}

CColorEditModel::~CColorEditModel() = default;

// --- hosts -------------------------------------------------------------------------------------

void CColorEditModel::fnAddObserver(IColorEditObserver* p) {
    // Null and duplicate observers are ignored, so each registered observer hears an event once.
    if (p && std::find(m_observers.begin(), m_observers.end(), p) == m_observers.end())
        m_observers.push_back(p);
}

void CColorEditModel::fnRemoveObserver(IColorEditObserver* p) {
    std::erase(m_observers, p);
}

int CColorEditModel::fnNotifyParent(int code, int a, int b) {
    return m_pParent ? m_pParent->fnOnEditNotify(this, code, a, b) : 0;
}

void CColorEditModel::fnSendCommand(int code) {
    if (m_pParent)
        m_pParent->fnOnEditCommand(this, code);
}

void CColorEditModel::fnEmit(stColorEditEvent::E_KIND kind, int first, int last) {
    // Events dropped while m_nBulk is raised are not queued; the caller that raised it sends
    // ALL_CHANGED when it is done.
    if (m_nBulk > 0 || m_observers.empty())
        return;
    const stColorEditEvent ev{kind, first, last};
    // An observer may detach itself while it is told.
    const std::vector<IColorEditObserver*> observers = m_observers;
    // Each observer in the copy is checked against the live list before the call, so one removed
    // earlier in the same round is skipped.
    for (IColorEditObserver* p : observers)
        if (std::find(m_observers.begin(), m_observers.end(), p) != m_observers.end())
            p->fnOnEditEvent(this, ev);
}

void CColorEditModel::fnCaretMoved() {
    // Every caret setter ends here: the parent gets the new column and line, and the observers get
    // a CARET event.
    fnNotifyParent(CEN_CARET_MOVED, m_nCaretCol, m_nCaretLine);
    fnEmit(stColorEditEvent::CARET);
}

void CColorEditModel::fnMarkModified() {
    if (m_pOwner)
        m_pOwner->fnMarkModified();
}

void CColorEditModel::fnSetExecLine(int line) {
    m_nExecLine = line;
    fnEmit(stColorEditEvent::MARKS);
}

void CColorEditModel::fnSetMarkIndexAndRedraw(int line) {
    m_nMarkIndex = line;
    fnEmit(stColorEditEvent::MARKS);
}

// --- text in and out ---------------------------------------------------------------------------

void CColorEditModel::fnClear() {
    // fnResetLines already sends ALL_CHANGED and CEC_CHANGE; the undo and redo lists are emptied
    // afterwards, so no undo step reaches back past the clear.
    fnResetLines();
    fnSetCaretPos(0, 0);
    m_nAnchorCol = 0;
    m_nAnchorLine = 0;
    m_nLeftCol = 0;
    m_nTopLine = 0;
    m_bSelVisible = false;
    m_bCompletionActive = false;
    m_redo.clear();
    m_undo.clear();
    m_curFrame.fnClear();
    m_bFrameChanged = false;
    m_nExecLine = -1;
    m_nMarkIndex = -1;
    fnEmit(stColorEditEvent::ALL_CHANGED);
}

void CColorEditModel::fnSetText(const QString& text) {
    // m_nBulk goes up before fnClear so that the clear and every line insert below are silent; a
    // count is used, so nested raises stay balanced.
    ++m_nBulk;
    fnClear();
    QString acc;
    int run = 0;
    const qsizetype n = text.size();
    // Each '\n' closes a line, which is inserted unrecorded at the caret line, and moves the caret
    // down; a TAB becomes the blanks fnGetTabFill gives for the current column; run tracks that
    // column.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch == u'\n') {
            // Set text cannot be undone: nothing is recorded.
            fnInsertLine(acc, m_nCaretLine, false, true);
            acc.clear();
            run = 0;
            m_nCaretCol = 0;
            ++m_nCaretLine;
            fnCaretMoved();
        } else if (ch == u'\t') {
            const QString fill = fnGetTabFill(run);
            acc += fill;
            run += static_cast<int>(fill.size());
        } else {
            int len = 1;
            // Characters that fnIsPrintableAt rejects are dropped, but i still skips all len
            // units.
            if (fnIsPrintableAt(text, i, len)) {
                acc += QStringView(text).mid(i, len);
                // A two-unit character counts as two columns.
                run += len == 2 ? 2 : fnGetCharWidth(ch);
            }
            i += len - 1;
        }
    }
    // The text after the last '\n' is inserted only if it is not empty, so a final line break adds
    // no empty line.
    if (!acc.isEmpty())
        fnInsertLine(acc, m_nCaretLine, false, true);
    fnSetCaretPos(0, 0);
    m_nAnchorCol = 0;
    m_nAnchorLine = 0;
    m_nLeftCol = 0;
    m_nTopLine = 0;
    m_bSelVisible = false;
    // m_nBulk is lowered before fnUpdateScrollBars, so the top line can be reset and the final
    // events reach the observers.
    --m_nBulk;
    m_store.fnRecolourAll();
    fnUpdateScrollBars();
    fnEmit(stColorEditEvent::ALL_CHANGED);
}

int CColorEditModel::fnCharIndex(int line, int col) const {
    // value() gives an empty string for a line out of range, so the index is then 0; the result
    // never exceeds the line's length.
    const QString& text = m_store.fnGetLines().value(line);
    return std::clamp(fnGetCharCountForWidth(text, col), 0, static_cast<int>(text.size()));
}

QString CColorEditModel::fnGetTextAfterCaret() const {
    return fnGetLineText(m_nCaretLine).mid(fnCharIndex(m_nCaretLine, m_nCaretCol));
}

QString CColorEditModel::fnGetSelText() const {
    // A selection that spans lines gives empty text here, unlike fnGetSelectionForCopy.
    if (m_nAnchorLine != m_nCaretLine || m_nAnchorCol == m_nCaretCol)
        return QString();
    const int lo = fnCharIndex(m_nCaretLine, std::min(m_nAnchorCol, m_nCaretCol));
    const int hi = fnCharIndex(m_nCaretLine, std::max(m_nAnchorCol, m_nCaretCol));
    return fnGetLineText(m_nCaretLine).mid(lo, hi - lo);
}

QString CColorEditModel::fnGetSelectionForCopy() const {
    if (!fnSelectionExists())
        return QString();
    int sc = m_nAnchorCol, sl = m_nAnchorLine, ec = m_nCaretCol, el = m_nCaretLine;
    // The earlier position goes first, whether it is the anchor or the caret.
    if (sl > el || (sl == el && sc > ec)) {
        std::swap(sc, ec);
        std::swap(sl, el);
    }
    const int si = fnCharIndex(sl, sc);
    const int ei = fnCharIndex(el, ec);
    if (sl == el)
        return fnGetLineText(sl).mid(si, ei - si);
    // Text from si to the end of the first line, whole middle lines, then the last line up to ei,
    // joined by CR LF with no break at the end.
    QString text = fnGetLineText(sl).mid(si);
    text += QLatin1String("\r\n");
    for (int i = sl + 1; i < el; ++i) {
        text += fnGetLineText(i);
        text += QLatin1String("\r\n");
    }
    text += fnGetLineText(el).left(ei);
    return text;
}

void CColorEditModel::fnSetColorizer(CColorizer* p) {
    m_store.fnSetColorizer(p);
    m_store.fnRecolourAll();
    fnEmit(stColorEditEvent::ALL_CHANGED);
}

void CColorEditModel::fnRecolourLines(int first, int last) {
    // A call that arrives while the loop runs only queues its range and returns, and the running
    // loop picks it up.
    m_pendingRecolour.emplace_back(first, last);
    if (m_bRecolouring)
        return;
    m_bRecolouring = true;
    while (!m_pendingRecolour.empty()) {
        const auto [a, b0] = m_pendingRecolour.front();
        m_pendingRecolour.pop_front();
        // A negative last means to the end of the text; b is capped at the last line.
        const int b = b0 < 0 ? fnGetLineCount() - 1 : std::min(b0, fnGetLineCount() - 1);
        for (int i = std::max(a, 0); i <= b; ++i)
            m_store.fnSetLine(QString(m_store.fnGetLines()[i]), i, a == b0 ? 1 : 0);
        // An empty range sends no event.
        if (std::max(a, 0) <= b)
            fnEmit(stColorEditEvent::LINES_CHANGED, std::max(a, 0), b);
    }
    m_bRecolouring = false;
}

void CColorEditModel::fnDeferRecolour(int first, int last) {
    const int a = std::max(first, 0);
    // The range is clamped as in fnRecolourLines; if it is empty, the store is not called.
    const int b = last < 0 ? fnGetLineCount() - 1 : std::min(last, fnGetLineCount() - 1);
    if (a > b)
        return;
    m_store.fnDeferColours(a, b);
    fnEmit(stColorEditEvent::LINES_CHANGED, a, b);
}

// --- caret and selection -----------------------------------------------------------------------

void CColorEditModel::fnSetCaretCol(int col) {
    m_nCaretCol = col;
    fnCaretMoved();
}

void CColorEditModel::fnSetCaretLine(int line) {
    m_nCaretLine = line;
    fnCaretMoved();
}

void CColorEditModel::fnSetCaretPos(int col, int line) {
    // The values are stored as given, without clamping.
    m_nCaretCol = col;
    m_nCaretLine = line;
    fnCaretMoved();
}

void CColorEditModel::fnSetAnchor(int col, int line) {
    m_nAnchorCol = col;
    m_nAnchorLine = line;
    // Only observers hear an anchor change; the parent is not notified.
    fnEmit(stColorEditEvent::CARET);
}

void CColorEditModel::fnSetSel(int anchorCol, int anchorLine, int caretCol, int caretLine) {
    // Both ends are clamped into the text before they are stored, and fnCaretMoved reports once.
    fnClampPosition(anchorCol, anchorLine);
    fnClampPosition(caretCol, caretLine);
    m_nAnchorCol = anchorCol;
    m_nAnchorLine = anchorLine;
    m_nCaretCol = caretCol;
    m_nCaretLine = caretLine;
    fnCaretMoved();
}

void CColorEditModel::fnSelectLine(int line) {
    fnSetSel(0, line, m_store.fnGetLineWidth(line), line);
}

void CColorEditModel::fnSelectAll() {
    const int last = fnGetLineCount() - 1;
    // The anchor is set directly and is reported through the caret move; the view then scrolls to
    // the text's end.
    m_nAnchorCol = 0;
    m_nAnchorLine = 0;
    fnSetCaretPos(m_store.fnGetLineWidth(last), last);
    fnEnsureCaretVisible();
}

void CColorEditModel::fnClampPosition(int& col, int& line) const {
    // max(..., 0) keeps the bounds ordered when there are no lines, as std::clamp requires.
    line = std::clamp(line, 0, std::max(fnGetLineCount() - 1, 0));
    col = std::clamp(col, 0, m_store.fnGetLineWidth(line));
}

bool CColorEditModel::fnHasSelection() {
    const bool b = fnSelectionExists();
    if (b != m_bSelVisible) {
        m_bSelVisible = b;
        fnEmit(stColorEditEvent::CARET);
    }
    return b;
}

bool CColorEditModel::fnIsSelected(int col, int line) const {
    if (!fnSelectionExists())
        return false;
    int sc = m_nAnchorCol, sl = m_nAnchorLine, ec = m_nCaretCol, el = m_nCaretLine;
    if (sl > el || (sl == el && sc > ec)) {
        std::swap(sc, ec);
        std::swap(sl, el);
    }
    if (line < sl || line > el)
        return false;
    if (sl == el)
        return sc <= col && col < ec;
    if (line == sl)
        return col >= sc;
    if (line == el)
        return col < ec;
    return true;
}

// --- line primitives ---------------------------------------------------------------------------

void CColorEditModel::fnRecord(int kind, int line, const QString& text) {
    // A step holds the text that undoes it, plus the caret and anchor at the time it is recorded.
    m_curFrame.fnAdd(tagUndoStep{text, kind, line, m_nCaretCol, m_nCaretLine, m_nAnchorCol, m_nAnchorLine});
}

void CColorEditModel::fnInsertLine(const QString& text, int line, bool bNotify, bool bNoRecord) {
    // line may equal the line count, which appends.
    line = std::clamp(line, 0, fnGetLineCount());
    if (!bNoRecord) {
        fnRecord(tagUndoStep::KIND_INSERTED, line, QString());
        m_bFrameChanged = true;
    }
    m_store.fnInsertLine(text, line, bNotify);
    fnEmit(stColorEditEvent::LINES_INSERTED, line, line);
    if (bNotify)
        fnUpdateScrollBars();
}

void CColorEditModel::fnSetLine(const QString& text, int line, bool bNoRecord, bool bUpdateScroll,
                                int colourFlag) {
    // A line out of range is ignored: nothing is recorded or sent.
    if (line < 0 || line >= fnGetLineCount())
        return;
    if (!bNoRecord) {
        const QString& old = m_store.fnGetLines()[line];
        if (old != text)
            m_bFrameChanged = true;
        // The step is recorded even when the text is the same.
        fnRecord(tagUndoStep::KIND_CHANGED, line, old);
    }
    m_store.fnSetLine(text, line, colourFlag);
    fnEmit(stColorEditEvent::LINES_CHANGED, line, line);
    if (bUpdateScroll)
        fnUpdateScrollBars();
}

void CColorEditModel::fnDeleteLine(int line, bool bNoRecord, bool bUpdateScroll) {
    if (line < 0 || line >= fnGetLineCount())
        return;
    if (!bNoRecord) {
        fnRecord(tagUndoStep::KIND_DELETED, line, m_store.fnGetLines()[line]);
        m_bFrameChanged = true;
    }
    m_store.fnRemoveLine(line, bUpdateScroll);
    fnEmit(stColorEditEvent::LINES_REMOVED, line, line);
    if (bUpdateScroll)
        fnUpdateScrollBars();
}

void CColorEditModel::fnDeleteLines(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, fnGetLineCount() - 1);
    if (first > last)
        return;
    // Replayed newest first, every line goes back in at first, so the order comes out right.
    int caretLine = m_nCaretLine;
    for (int i = first; i <= last; ++i, --caretLine)
        m_curFrame.fnAdd(tagUndoStep{m_store.fnGetLines()[i], tagUndoStep::KIND_DELETED, first, m_nCaretCol,
                                     caretLine, m_nAnchorCol, m_nAnchorLine});
    m_bFrameChanged = true;
    // The whole range goes in one store call and one LINES_REMOVED event.
    m_store.fnRemoveLines(first, last);
    fnEmit(stColorEditEvent::LINES_REMOVED, first, last);
}

void CColorEditModel::fnResetLines() {
    // The reset is part of fnClear, which empties the frame it would be recorded in.
    m_store.fnReset();
    fnUpdateScrollBars();
    fnEmit(stColorEditEvent::ALL_CHANGED);
    fnSendCommand(CEC_CHANGE);
}

// --- scroll position ---------------------------------------------------------------------------

void CColorEditModel::fnSetViewport(int clientRows, int clientCols, int marginCols) {
    m_nClientRows = std::max(clientRows, 0);
    m_nClientCols = std::max(clientCols, 0);
    m_nMarginCols = std::max(marginCols, 0);
    fnUpdateScrollBars();
}

int CColorEditModel::fnGetPageRows() const {
    // A page is the client rows, but never more rows than the text has lines.
    return std::min(fnGetLineCount(), m_nClientRows);
}

int CColorEditModel::fnGetVisibleEnd() const {
    return std::min(fnGetLineCount(), m_nTopLine + fnGetPageRows());
}

void CColorEditModel::fnSetLeftCol(int col) {
    m_nLeftCol = std::max(col, 0);
    fnEmit(stColorEditEvent::SCROLLED);
    fnNotifyParent(CEN_SCROLLED, 0, 0);
}

void CColorEditModel::fnSetTopLine(int line, bool bNotify) {
    // The line is capped at the last line, then raised to 0, so an empty text gives 0.
    m_nTopLine = std::max(std::min(line, fnGetLineCount() - 1), 0);
    fnEmit(stColorEditEvent::SCROLLED);
    if (bNotify)
        fnNotifyParent(CEN_SCROLLED, 0, 0);
}

void CColorEditModel::fnShowLine(int line) {
    line = std::clamp(line, 0, std::max(fnGetLineCount() - 1, 0));
    fnSetTopLine(line > 3 ? line - 4 : 0);
    fnSetAnchor(0, line);
    fnSetCaretPos(fnGetLineWidth(line), line);
}

void CColorEditModel::fnEnsureLineVisible(int line) {
    // Only a line outside [top, top + rows) scrolls, and it then becomes the top line.
    if (line >= m_nTopLine && line < m_nTopLine + m_nClientRows)
        return;
    fnSetTopLine(line);
}

void CColorEditModel::fnEnsureCaretVisible() {
    bool changed = false;
    const int count = fnGetLineCount();
    const int visibleEnd = fnGetVisibleEnd();
    if (m_nCaretLine >= visibleEnd && count - 1 > std::min(count, m_nClientRows)) {
        m_nTopLine = std::max(m_nTopLine + m_nCaretLine - (visibleEnd - 1), 0);
        changed = true;
    } else if (m_nCaretLine < m_nTopLine) {
        m_nTopLine = m_nCaretLine;
        changed = true;
    }
    // n is the number of text columns beside the margin; a caret past m_nLeftCol + n scrolls right
    // until it sits on the right edge.
    const int n = fnGetPageColumns() - m_nMarginCols;
    if (m_nCaretCol > m_nLeftCol + n) {
        m_nLeftCol = m_nCaretCol - n;
        changed = true;
    }
    if (m_nCaretCol < m_nLeftCol) {
        m_nLeftCol = m_nCaretCol;
        changed = true;
    }
    if (changed)
        fnEmit(stColorEditEvent::SCROLLED);
    // The parent is told even when nothing scrolled.
    fnNotifyParent(CEN_SCROLLED, 0, 0);
}

void CColorEditModel::fnScrollToCaret(bool bRedraw) {
    const int n = fnGetPageColumns() - m_nMarginCols;
    bool changed = false;
    if (m_nCaretLine < m_nTopLine || m_nCaretLine >= fnGetVisibleEnd()) {
        // Unlike fnEnsureCaretVisible, a caret off the page becomes the top line.
        m_nTopLine = std::max(m_nCaretLine, 0);
        changed = true;
    }
    if (m_nCaretCol > m_nLeftCol + n) {
        m_nLeftCol = m_nCaretCol - n;
        changed = true;
    } else if (std::min(m_nCaretCol, m_nAnchorCol) < m_nLeftCol) {
        m_nLeftCol = std::max(std::min(m_nCaretCol, m_nAnchorCol), 0);
        changed = true;
    }
    if (changed)
        fnEmit(stColorEditEvent::SCROLLED);
    if (bRedraw)
        fnNotifyParent(CEN_SCROLLED, 0, 0);
}

void CColorEditModel::fnUpdateScrollBars() {
    fnEmit(stColorEditEvent::SCROLL_RANGE);
    // When every line fits and no bulk replace is running, the top line is forced to 0, and the
    // parent is told either way.
    if (m_nBulk == 0 && fnGetLineCount() <= m_nClientRows) {
        const bool moved = m_nTopLine != 0;
        m_nTopLine = 0;
        if (moved)
            fnEmit(stColorEditEvent::SCROLLED);
        fnNotifyParent(CEN_SCROLLED, 0, 0);
    }
}
