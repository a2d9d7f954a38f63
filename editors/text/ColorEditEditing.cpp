// The editing operations of the text editor: insert, paste, new line, Backspace, Delete and the
// selection delete, and what typing does with them.
#include "assembler/MsmText.h"
#include "editors/text/ColorEditModel.h"
#include "editors/text/DisplayWidth.h"
#include "foundation/TextWidth.h"

#include <algorithm>

namespace {
// Blanks only: editor text holds no TAB.
QString fnTrimBlanks(const QString& text) {
    // Only U+0020 is stripped from either end, unlike QString::trimmed, which also removes other
    // whitespace.
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    return text.mid(a, b - a);
}
} // namespace

QString CColorEditModel::fnGetTabFill(int col) const {
    // A negative column is treated as column 0 before the fill is computed.
    return fnPadToTabStop(std::max(col, 0), m_nTabSize);
}

void CColorEditModel::fnInsertChar(QChar ch) {
    fnInsertTextAtCaret(QString(ch));
}

void CColorEditModel::fnInsertTextAtCaret(const QString& text) {
    if (text.isEmpty())
        return;
    if (m_nCaretLine >= 0 && m_nCaretLine < fnGetLineCount()) {
        const QString& s = m_store.fnGetLines()[m_nCaretLine];
        // The caret column is a display column, so it is turned into a character index (at least
        // 0) before the text is spliced in.
        const int i = std::max(fnGetCharCountForWidth(s, m_nCaretCol), 0);
        fnSetLine(s.left(i) + text + s.mid(i), m_nCaretLine, false, true, 1);
        // The caret advances by the inserted text's display width, not its character count.
        m_nCaretCol += fnGetDisplayWidth(text);
        fnCaretMoved();
        fnEnsureCaretVisible();
    } else {
        fnInsertLine(text, m_nCaretLine, true, false);
        m_nCaretCol = fnGetDisplayWidth(text);
        fnCaretMoved();
    }
    // Anchor and caret coincide afterwards, so no selection remains.
    m_nAnchorCol = m_nCaretCol;
    m_nAnchorLine = m_nCaretLine;
}

void CColorEditModel::fnInsertTab() {
    const QString fill = fnGetTabFill(m_nCaretCol);
    if (!fill.isEmpty())
        fnInsertTextAtCaret(fill);
}

void CColorEditModel::fnInsertText(const QString& textIn) {
    QString text = textIn;
    // Only CR LF pairs are turned into LF; a lone CR reaches the loop as an ordinary character.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (fnHasSelection())
        fnDeleteSelection();
    const QString cur = fnGetLineText(m_nCaretLine);
    const bool bValidLine = m_nCaretLine >= 0 && m_nCaretLine < fnGetLineCount();
    const int idx = fnCharIndex(m_nCaretLine, m_nCaretCol);
    const QString head = cur.left(idx);
    QString acc, tail;
    bool started = false;
    // run follows the display column of the line being built, restarting at 0 after each line
    // break, so a TAB is filled from the column where it lands.
    int run = m_nCaretCol;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch == u'\n') {
            // The first line break on an existing line cuts it at the caret: head plus the
            // collected text stays, and the tail is kept for the last inserted line. Every later
            // break inserts the collected text as a new line.
            if (!started && bValidLine) {
                tail = cur.mid(idx);
                fnSetLine(head + acc, m_nCaretLine, false, true, 1);
            } else {
                fnInsertLine(acc, m_nCaretLine, false, false);
            }
            acc.clear();
            m_nCaretCol = 0;
            ++m_nCaretLine;
            fnCaretMoved();
            started = true;
            run = 0;
        } else if (ch == u'\t') {
            const QString fill = fnGetTabFill(run);
            acc += fill;
            run += static_cast<int>(fill.size());
        } else {
            int len = 1;
            // Characters fnIsPrintableAt rejects are dropped. The len it reports, 2 for a two-unit
            // character, makes the loop skip the second unit and count two columns.
            if (fnIsPrintableAt(text, i, len)) {
                acc += QStringView(text).mid(i, len);
                run += len == 2 ? 2 : fnGetCharWidth(ch);
            }
            i += len - 1;
        }
    }
    if (started) {
        // The rest of the split line goes on the last line; it is inserted even when it is empty,
        // so that a text ending in a line break keeps that line break.
        const QString joined = acc + tail;
        fnInsertLine(joined, m_nCaretLine, false, false);
        m_nCaretCol = fnGetDisplayWidth(joined);
        fnCaretMoved();
    } else if (!acc.isEmpty()) {
        if (bValidLine) {
            fnSetLine(head + acc + cur.mid(idx), m_nCaretLine, false, true, 1);
            m_nCaretCol = fnGetDisplayWidth(head) + fnGetDisplayWidth(acc);
        } else {
            fnInsertLine(acc, m_nCaretLine, true, false);
            m_nCaretCol = fnGetDisplayWidth(acc);
        }
        fnCaretMoved();
    }
    m_nAnchorCol = m_nCaretCol;
    m_nAnchorLine = m_nCaretLine;
    // A text without line breaks changed one line, which fnSetLine coloured already.
    if (started) {
        // Several lines were set or inserted, so the whole text is recoloured and reported at
        // once.
        m_store.fnRecolourAll();
        fnEmit(stColorEditEvent::ALL_CHANGED);
    }
    fnUpdateScrollBars();
    fnEmit(stColorEditEvent::CARET);
}

bool CColorEditModel::fnInsertBlock(const QString& text) {
    // Refused edits return false without touching the text; an accepted block goes in as one edit
    // between fnBeginEdit and fnEndEdit.
    if (!fnCanEdit())
        return false;
    fnBeginEdit();
    fnInsertText(text);
    fnEndEdit();
    return true;
}

void CColorEditModel::fnNewLine() {
    // While the completion list is active the text stays unchanged; only the anchor is reset and
    // the caret event sent.
    if (!m_bCompletionActive) {
        const QString s = fnGetLineText(m_nCaretLine);
        // The character index is clamped into the line, so a caret past the line's end splits
        // after its last character.
        const int d = std::clamp(fnGetCharCountForWidth(s, m_nCaretCol), 0, static_cast<int>(s.size()));
        const QString right = s.mid(d);
        fnSetLine(s.left(d), m_nCaretLine, false, true, 1);
        m_nCaretCol = 0;
        ++m_nCaretLine;
        fnCaretMoved();
        // Splitting at the start moves the split line itself down.
        const int o = d == 0 ? m_nCaretLine - 1 : m_nCaretLine;
        fnNotifyParent(CEN_LINES_SHIFTED, o, 1);
        fnShiftMarks(o, 1);
        const QString indent = fnGetIndentFor(fnGetLineText(m_nCaretLine - 1));
        // The new line starts with the indentation derived from the line above, followed by the
        // right part without its outer blanks. The caret lands after the indentation, whose length
        // in blanks is its display width.
        fnInsertLine(indent + fnTrimBlanks(right), m_nCaretLine, true, false);
        m_nCaretCol = static_cast<int>(indent.size());
        fnCaretMoved();
        fnEnsureCaretVisible();
    }
    m_nAnchorCol = m_nCaretCol;
    m_nAnchorLine = m_nCaretLine;
    fnEmit(stColorEditEvent::CARET);
}

QString CColorEditModel::fnGetIndentFor(const QString& text) {
    // A line of blanks only is returned whole, so its indentation carries over to the new line.
    if (fnTrimBlanks(text).isEmpty())
        return text;
    QString fields[4];
    if (!fnSplitMsmLine(text, fields) || fields[1].isEmpty())
        return QStringLiteral(" ");
    // The instruction is looked for after the label, which may contain the same letters.
    const qsizetype from = (!text.isEmpty() && text[0] != u' ') ? fields[0].size() : 0;
    const qsizetype at = text.indexOf(fields[1], from);
    // Example: for "L1  LD X" the search starts after the two-character label, finds the
    // instruction at index 4, and gives four blanks.
    const int n = at < 0 ? 0 : fnGetDisplayWidth(QStringView(text).left(at));
    return QString(n, u' ');
}

void CColorEditModel::fnBackspace() {
    if (m_nCaretCol == 0 && m_nCaretLine == 0)
        return;
    const QString s = fnGetLineText(m_nCaretLine);
    // Whether the character before the caret is wide is read before it is removed, so the caret
    // steps back two columns for it instead of one.
    const bool wide = fnIsWideCharAtColumnEnd(s, m_nCaretCol);
    const int i = fnGetCharCountForWidth(s, m_nCaretCol);
    QString changed = s;
    if (i >= 1 && i - 1 < s.size())
        changed.remove(i - 1, 1);
    fnSetLine(changed, m_nCaretLine, false, true, 1);
    m_nCaretCol -= wide ? 2 : 1;
    fnCaretMoved();
    // A column below 0 means the caret was at the start of the line, so the line is joined to the
    // end of the one above. The caret goes to that line's old width j.
    if (m_nCaretCol < 0) {
        if (m_nCaretLine == 0) {
            m_nCaretCol = 0;
            fnCaretMoved();
        } else {
            const int line = m_nCaretLine;
            // This is taken before the delete: a caret line past the end of the text shifts no
            // marks and sends no notice.
            const bool bLineExists = line < fnGetLineCount();
            const int j = m_store.fnGetLineWidth(line - 1);
            m_nCaretCol = j;
            m_nCaretLine = line - 1;
            fnCaretMoved();
            fnSetLine(fnGetLineText(line - 1) + changed, line - 1, false, true, 1);
            fnDeleteLine(line, false, true);
            fnEmit(stColorEditEvent::ALL_CHANGED);
            m_nCaretCol = j;
            fnCaretMoved();
            // The join removes a line as Delete at the end of the line above does: the marks
            // below follow their lines and the view hears of it.
            if (bLineExists) {
                fnNotifyParent(CEN_LINES_SHIFTED, line, -1);
                fnShiftMarks(line, -1);
            }
        }
    }
    m_nAnchorCol = m_nCaretCol;
    m_nAnchorLine = m_nCaretLine;
    fnEmit(stColorEditEvent::CARET);
}

void CColorEditModel::fnDeleteChar() {
    if (m_nCaretLine < 0 || m_nCaretLine >= fnGetLineCount())
        return;
    const QString s = fnGetLineText(m_nCaretLine);
    // Inside the line the character at the caret goes. At or past the line's end the next line is
    // appended and removed, and nothing happens on the last line.
    if (m_nCaretCol < m_store.fnGetLineWidth(m_nCaretLine)) {
        const int i = std::max(fnGetCharCountForWidth(s, m_nCaretCol), 0);
        QString changed = s;
        changed.remove(i, 1);
        fnSetLine(changed, m_nCaretLine, false, true, 1);
    } else if (m_nCaretLine + 1 < fnGetLineCount()) {
        fnSetLine(s + fnGetLineText(m_nCaretLine + 1), m_nCaretLine, false, true, 1);
        fnDeleteLine(m_nCaretLine + 1, false, true);
        fnNotifyParent(CEN_LINES_SHIFTED, m_nCaretLine + 1, -1);
        fnShiftMarks(m_nCaretLine + 1, -1);
        fnEmit(stColorEditEvent::ALL_CHANGED);
    }
    m_nAnchorCol = m_nCaretCol;
    m_nAnchorLine = m_nCaretLine;
    fnEmit(stColorEditEvent::CARET);
}

void CColorEditModel::fnDeleteSelection() {
    if (!fnSelectionExists())
        return;
    // After the swap the anchor is on the upper line; on a single line the columns are ordered
    // separately below.
    if (m_nAnchorLine > m_nCaretLine) {
        std::swap(m_nAnchorLine, m_nCaretLine);
        std::swap(m_nAnchorCol, m_nCaretCol);
    }
    fnCaretMoved();
    if (m_nAnchorLine == m_nCaretLine) {
        const int lo = std::min(m_nAnchorCol, m_nCaretCol);
        const int hi = std::max(m_nAnchorCol, m_nCaretCol);
        const int loIdx = fnCharIndex(m_nCaretLine, lo);
        const int hiIdx = fnCharIndex(m_nCaretLine, hi);
        m_nAnchorCol = lo;
        m_nCaretCol = lo;
        fnCaretMoved();
        const QString& s = m_store.fnGetLines()[m_nCaretLine];
        fnSetLine(s.left(loIdx) + s.mid(hiIdx), m_nCaretLine, false, true, 1);
    } else {
        if (m_nCaretLine - m_nAnchorLine > 1) {
            // Lines strictly between the two ends are deleted first, which brings the caret's line
            // to just below the anchor's.
            fnDeleteLines(m_nAnchorLine + 1, m_nCaretLine - 1);
            m_nCaretLine = m_nAnchorLine + 1;
            fnCaretMoved();
        }
        const QString tail = fnGetLineText(m_nCaretLine).mid(fnCharIndex(m_nCaretLine, m_nCaretCol));
        const QString head = fnGetLineText(m_nAnchorLine).left(fnCharIndex(m_nAnchorLine, m_nAnchorCol));
        fnSetLine(head + tail, m_nAnchorLine, false, true, 1);
        fnDeleteLine(m_nCaretLine, false, true);
        --m_nCaretLine;
        fnCaretMoved();
        m_store.fnRecolourAll();
        fnUpdateScrollBars();
        fnEmit(stColorEditEvent::ALL_CHANGED);
    }
    // In both cases the caret ends where the selection began, with no selection left.
    m_nCaretCol = m_nAnchorCol;
    m_nCaretLine = m_nAnchorLine;
    fnCaretMoved();
}

void CColorEditModel::fnClearCaretLine() {
    // Selecting from column 0 to the end of the caret line and deleting that empties the line but
    // keeps it.
    m_nAnchorCol = 0;
    m_nAnchorLine = m_nCaretLine;
    m_nCaretCol = m_store.fnGetLineWidth(m_nCaretLine);
    fnDeleteSelection();
}

// --- typing ------------------------------------------------------------------------------------

void CColorEditModel::fnTypeChar(QChar ch) {
    // Each typing method checks fnCanEdit, replaces any selection and wraps the whole change in
    // fnBeginEdit and fnEndEdit.
    if (!fnCanEdit())
        return;
    fnBeginEdit();
    if (fnHasSelection())
        fnDeleteSelection();
    fnInsertChar(ch);
    fnEndEdit();
}

void CColorEditModel::fnTypeTab() {
    if (!fnCanEdit())
        return;
    fnBeginEdit();
    if (fnHasSelection())
        fnDeleteSelection();
    fnInsertTab();
    fnEndEdit();
}

void CColorEditModel::fnTypeEnter() {
    if (!fnCanEdit())
        return;
    // While the completion list is open it takes the Enter: nothing changes here.
    if (m_bCompletionActive) {
        fnNewLine();
        return;
    }
    fnBeginEdit();
    if (fnHasSelection())
        fnDeleteSelection();
    fnNewLine();
    fnEndEdit();
}

void CColorEditModel::fnTypeBackspace() {
    if (!fnCanEdit())
        return;
    fnBeginEdit();
    // With a selection, Backspace removes only the selection, not also the character before it;
    // Delete below does the same.
    if (fnHasSelection())
        fnDeleteSelection();
    else
        fnBackspace();
    fnEndEdit();
}

void CColorEditModel::fnTypeDelete() {
    if (!fnCanEdit())
        return;
    fnBeginEdit();
    if (fnHasSelection())
        fnDeleteSelection();
    else
        fnDeleteChar();
    fnEndEdit();
}
