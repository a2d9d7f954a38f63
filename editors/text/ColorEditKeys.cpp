// Caret movement by keys and by the mouse.
#include "editors/text/ColorEditModel.h"
#include "editors/text/DisplayWidth.h"

#include <algorithm>

namespace {
// Double-click selection counts a letter, digit or underscore as part of a word; the
// Ctrl+Left/Right jumps test only isLetterOrNumber, so for them an underscore ends a word.
bool fnIsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

// Columns are display columns, not character indexes: a full-width character covers two, so moves
// convert through fnCharIndex and fnGetWidthOfChars, or step by 2. Without Shift, anchorRule pulls
// the anchor to the caret, and it runs once more after the switch, so the selection collapses onto
// the new caret. Every handled key returns true, even an Up on the first line that changes
// nothing.
bool CColorEditModel::fnMoveCaretByKey(int key, bool bShift, bool bCtrl) {
    const int count = fnGetLineCount();
    const int last = count - 1;
    auto anchorRule = [&] {
        if (!bShift) {
            m_nAnchorCol = m_nCaretCol;
            m_nAnchorLine = m_nCaretLine;
        }
    };
    // The caret line is read before any move, and the Left and Right word scans work on this copy.
    const QString s = fnGetLineText(m_nCaretLine);
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        anchorRule();
        int line;
        if (key == Qt::Key_PageUp) {
            line = m_nCaretLine - fnGetPageRows();
            if (line <= 0)
                line = 0;
        } else {
            line = m_nCaretLine + fnGetPageRows();
            if (line >= last)
                line = last;
        }
        // The column is kept if the target line is wide enough, otherwise it is pulled to that
        // line's end; the target line then becomes the top line.
        const int col = std::min(m_nCaretCol, m_store.fnGetLineWidth(line));
        fnSetCaretPos(col, line);
        fnSetTopLine(line);
        break;
    }
    case Qt::Key_End:
        // Home and End do not call anchorRule first; the call after the switch brings the anchor
        // along when Shift is up.
        if (bCtrl)
            fnSetCaretPos(m_store.fnGetLineWidth(last), last);
        else
            fnSetCaretCol(m_store.fnGetLineWidth(m_nCaretLine));
        break;
    case Qt::Key_Home:
        if (bCtrl)
            fnSetCaretPos(0, 0);
        else
            fnSetCaretCol(0);
        break;
    case Qt::Key_Left:
        anchorRule();
        // Ctrl+Left at column 0 takes the plain branch and wraps to the end of the previous line.
        if (bCtrl && m_nCaretCol > 0) {
            // Word left: a non-blank marks a word; stop at the first non-alphanumeric after it.
            const int i = fnCharIndex(m_nCaretLine, m_nCaretCol);
            int k = 0;
            bool seen = false;
            for (int j = i - 1; j >= 0; --j) {
                if (s[j] != u' ')
                    seen = true;
                if (seen && !s[j].isLetterOrNumber()) {
                    // Trace: in "ab cd" with the caret after 'd' (i=5), j=4 and 3 are letters; j=2
                    // is a space after a non-blank was seen, so k=3, the start of "cd". If the
                    // character just left of the caret is itself the stop, k=j and only that
                    // character is stepped over. If no stop is found, k stays 0.
                    k = j == i - 1 ? j : j + 1;
                    break;
                }
            }
            fnSetCaretCol(fnGetWidthOfChars(s, k));
        } else {
            // A full-width character ending at the caret is passed in one press of two columns. A
            // negative result wraps to the end of the previous line, or stays at 0 on the first
            // line.
            const int col = m_nCaretCol - (fnIsWideCharAtColumnEnd(s, m_nCaretCol) ? 2 : 1);
            if (col >= 0)
                fnSetCaretCol(col);
            else if (m_nCaretLine > 0)
                fnSetCaretPos(m_store.fnGetLineWidth(m_nCaretLine - 1), m_nCaretLine - 1);
            else
                fnSetCaretCol(0);
        }
        break;
    case Qt::Key_Right: {
        anchorRule();
        const int width = m_store.fnGetLineWidth(m_nCaretLine);
        if (bCtrl && m_nCaretCol < width) {
            const int i = fnCharIndex(m_nCaretLine, m_nCaretCol);
            // k starts at the line's length, so a word that runs to the end of the line sends the
            // caret there.
            int k = static_cast<int>(s.size());
            bool seen = false;
            for (int j = i; j < s.size(); ++j) {
                if (s[j] != u' ')
                    seen = true;
                if (seen && !s[j].isLetterOrNumber()) {
                    // Trace: in "ab, cd" with the caret at 0, the scan stops at ',' (j=2) and k=2
                    // puts the caret before the comma; a stop at the caret itself (j == i) moves
                    // past that one character, so pressing again advances.
                    k = j == i ? j + 1 : j;
                    break;
                }
            }
            fnSetCaretCol(fnGetWidthOfChars(s, k));
        } else if (!bCtrl && m_nCaretCol < width) {
            fnSetCaretCol(m_nCaretCol + (fnIsWideCharAtColumn(s, m_nCaretCol) ? 2 : 1));
        } else if (m_nCaretLine < last) {
            fnSetCaretPos(0, m_nCaretLine + 1);
        } else {
            fnSetCaretCol(width);
        }
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int line = m_nCaretLine + (key == Qt::Key_Up ? -1 : 1);
        // The return comes before anchorRule, fnEnsureCaretVisible and the CARET event, so nothing
        // at all changes.
        if (line < 0 || line > last)
            return true;
        anchorRule();
        const QString t = fnGetLineText(line);
        int col = m_nCaretCol;
        // A column that would fall inside a full-width character on the target line moves one to
        // the right, past it, before it is capped at that line's width.
        if (fnIsInsideWideChar(t, col))
            ++col;
        fnSetCaretPos(std::min(col, m_store.fnGetLineWidth(line)), line);
        break;
    }
    default:
        return false;
    }
    // Each handled move except the blocked Up/Down scrolls the caret into view and sends one more
    // CARET event.
    fnEnsureCaretVisible();
    anchorRule();
    fnEmit(stColorEditEvent::CARET);
    return true;
}

void CColorEditModel::fnClickAt(int col, int line, bool bExtend) {
    // Line and column are clamped into the text; fnCaretMoved runs after the line and again after
    // the column, so the parent hears twice.
    line = std::clamp(line, 0, fnGetLineCount() - 1);
    col = std::clamp(col, 0, m_store.fnGetLineWidth(line));
    m_nCaretLine = line;
    fnCaretMoved();
    // A column inside a full-width character moves to that character's left edge.
    m_nCaretCol = fnIsInsideWideChar(fnGetLineText(line), col) ? col - 1 : col;
    fnCaretMoved();
    if (!bExtend) {
        m_nAnchorCol = m_nCaretCol;
        m_nAnchorLine = m_nCaretLine;
    }
    // Called for its side effect: m_bSelVisible and a CARET event change only when a selection
    // appears or disappears.
    fnHasSelection();
    fnEmit(stColorEditEvent::CARET);
}

bool CColorEditModel::fnDragTo(int col, int line) {
    line = std::clamp(line, 0, fnGetLineCount() - 1);
    // Only the lower bound is clamped here; a column past the line's width becomes the width.
    col = std::max(col, 0);
    const QString t = fnGetLineText(line);
    const int width = m_store.fnGetLineWidth(line);
    if (col >= width)
        col = width;
    else if (fnIsInsideWideChar(t, col))
        ++col;
    // False means the position did not change and no event was sent. The anchor is never moved
    // here, so the selection runs from where the click left it.
    if (col == m_nCaretCol && line == m_nCaretLine)
        return false;
    fnSetCaretPos(col, line);
    fnHasSelection();
    return true;
}

void CColorEditModel::fnSelectWordAt(int col, int line) {
    line = std::clamp(line, 0, fnGetLineCount() - 1);
    col = std::clamp(col, 0, m_store.fnGetLineWidth(line));
    const QString t = fnGetLineText(line);
    const int n = static_cast<int>(t.size());
    // k is one less than the number of characters that fit in col + 1 columns, which is the
    // character whose cells hold column col; it is capped at n.
    const int k = std::min(fnGetCharCountForWidth(t, col + 1) - 1, n);
    int a = k, b = k + 1;
    // Within a word, a and b grow to the ends of the run; the caret goes to the word's start and
    // the anchor to its end, both as columns.
    if (k >= 0 && k < n && fnIsWordChar(t[k])) {
        while (a > 0 && fnIsWordChar(t[a - 1]))
            --a;
        while (b < n && fnIsWordChar(t[b]))
            ++b;
        m_nCaretCol = fnGetWidthOfChars(t, a);
        m_nCaretLine = line;
        fnCaretMoved();
        m_nAnchorCol = fnGetWidthOfChars(t, b);
        m_nAnchorLine = line;
    } else {
        // Not a word character: this one character is selected (nothing past the end).
        b = std::min(b, n);
        // Clamping a into [0, b] keeps the pair ordered when k is -1 (an empty line), so the
        // selection is then empty.
        a = std::clamp(a, 0, b);
        m_nCaretCol = fnGetWidthOfChars(t, b);
        m_nCaretLine = line;
        fnCaretMoved();
        m_nAnchorCol = fnGetWidthOfChars(t, a);
        m_nAnchorLine = line;
    }
    fnEmit(stColorEditEvent::CARET);
    // The parent receives the clamped line and column.
    fnNotifyParent(CEN_WORD_SELECTED, line, col);
}
