/*
 * Runs find and replace over the editor's live line list, which the edits change as the search
 * runs. Each call builds one Horspool matcher and turns the caret's display column into a unit
 * index to start from. Matches are mapped back to display columns to set the selection. Find next
 * searches from the caret to the end, then from the top up to the caret. Replace all does the same
 * two passes, but bounds the wrapped pass so it neither searches replaced text again nor runs past
 * the start position.
 */
#include "editors/text/FindReplace.h"

#include "editors/text/ColorEditModel.h"
#include "editors/text/DisplayWidth.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"

#include <algorithm>
#include <array>

namespace {
// ASCII case folding without a branch.
constexpr std::array<char16_t, 128> kAsciiFold = [] {
    // 'A' to 'Z' map to their lower-case codes (plus 32), and every other ASCII code maps to
    // itself.
    std::array<char16_t, 128> t{};
    for (int i = 0; i < 128; ++i)
        t[static_cast<size_t>(i)] = static_cast<char16_t>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    return t;
}();

struct CExact {
    static char16_t fnFold(QChar c) { return c.unicode(); }
};
struct CFolded {
    static char16_t fnFold(QChar c) {
        const char16_t u = c.unicode();
        // Above ASCII each unit is case-folded on its own, so a match always has as many units as
        // the needle.
        return u < 0x80 ? kAsciiFold[u] : c.toCaseFolded().unicode();
    }
};

// A search text looked for line after line (Horspool's skip table; without match case both sides
// are case-folded).
class CLineMatcher {
public:
    CLineMatcher(const QString& needle, bool bMatchCase) : m_bMatchCase(bMatchCase) {
        m_needle.reserve(static_cast<size_t>(needle.size()));
        for (QChar c : needle)
            m_needle.push_back(bMatchCase ? CExact::fnFold(c) : CFolded::fnFold(c));
        const qsizetype m = static_cast<qsizetype>(m_needle.size());
        // Every byte starts with a full shift of m. Each needle unit but the last sets its
        // distance from the end: for "abc", 'a' gets 2, 'b' gets 1 and every other byte 3. Units
        // share an entry by their low byte, and the later, smaller value wins, so a shift can only
        // be shorter than the true one and no match is skipped.
        m_skip.fill(m);
        for (qsizetype i = 0; i + 1 < m; ++i)
            m_skip[m_needle[static_cast<size_t>(i)] & 0xFF] = m - 1 - i;
    }
    qsizetype fnIndexIn(QStringView text, qsizetype from) const {
        return m_bMatchCase ? fnFind<CExact>(text, from) : fnFind<CFolded>(text, from);
    }

private:
    template <typename Fold> qsizetype fnFind(QStringView text, qsizetype from) const {
        const qsizetype m = static_cast<qsizetype>(m_needle.size());
        const qsizetype n = text.size();
        // A start outside 0..n finds nothing. An empty needle matches at the start itself.
        if (from < 0 || from > n)
            return -1;
        if (m == 0)
            return from;
        const char16_t* needle = m_needle.data();
        const char16_t lastNeedle = needle[m - 1];
        for (qsizetype i = from; i + m <= n;) {
            // The window's last unit is compared first, and its byte also chooses the shift.
            const char16_t last = Fold::fnFold(text[i + m - 1]);
            if (last == lastNeedle) {
                qsizetype j = m - 2;
                // The rest of the window is checked backwards from the unit before the last.
                while (j >= 0 && Fold::fnFold(text[i + j]) == needle[j])
                    --j;
                if (j < 0)
                    return i;
            }
            i += m_skip[last & 0xFF];
        }
        return -1;
    }

    bool m_bMatchCase;
    std::vector<char16_t> m_needle;
    std::array<qsizetype, 256> m_skip{};
};

// Columns past the end of the line count as extra units, so the index is clamped to the line
// length. A caret column inside a wide unit gives the index after that unit. An out-of-range caret
// line reads as an empty line.
int fnCaretIndex(const CColorEditModel& e) {
    const QString& line = e.fnGetLines().value(e.fnGetCaretLine());
    return std::clamp(fnGetCharCountForWidth(line, e.fnGetCaretCol()), 0, static_cast<int>(line.size()));
}
} // namespace

void CFindReplace::fnSeedFromSelection() {
    m_strFind = m_pEditor->fnGetSelText();
}

bool CFindReplace::fnFindNext(bool bScroll) {
    CColorEditModel& e = *m_pEditor;
    const QStringList& lines = e.fnGetLines();
    const int count = static_cast<int>(lines.size());
    const int s = e.fnGetCaretLine();
    const int idx = fnCaretIndex(e);
    const CLineMatcher matcher(m_strFind, m_bMatchCase);
    int m = -1;
    qsizetype k = -1;
    // Each line is searched once, and the caret line only from the caret index on. The loop stops
    // at the first hit, and m keeps that hit's line.
    for (int line = std::max(s, 0); line < count && k < 0; ++line) {
        k = matcher.fnIndexIn(QStringView(lines[line]), line == s ? idx : 0);
        m = line;
    }
    for (int line = 0; line <= s && line < count && k < 0; ++line) {
        // On the wrap the caret line is cut at the caret index, so only matches lying wholly
        // before the caret are found there.
        const QStringView text = line == s ? QStringView(lines[line]).left(idx) : QStringView(lines[line]);
        k = matcher.fnIndexIn(text, 0);
        m = line;
    }
    if (k < 0)
        return false;
    const QStringView text(lines[m]);
    // The unit index becomes a column through the widths of the units before it. The match's width
    // is measured over as many units as the find text has.
    const int a = fnGetWidthOfChars(text, static_cast<int>(k));
    const int b = a + fnGetDisplayWidth(text.mid(k, m_strFind.size()));
    e.fnSetSel(a, m, b, m);
    e.fnScrollToCaret(bScroll);
    return true;
}

bool CFindReplace::fnOnFindNext() {
    if (fnFindNext(true))
        return true;
    // No hit in either pass leaves the selection as it was and shows the message.
    fnGetUiServices()->fnMessageBox(fnUiString(62728, "Cant find the words!"));
    return false;
}

bool CFindReplace::fnOnReplace() {
    const Qt::CaseSensitivity cs = m_bMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString sel = m_pEditor->fnGetSelText();
    // The selection is replaced only when it equals the find text under the same case rule; then
    // the next match is selected either way.
    if (!sel.isEmpty() && sel.compare(m_strFind, cs) == 0)
        m_pEditor->fnInsertBlock(m_strReplace);
    return fnOnFindNext();
}

int CFindReplace::fnOnReplaceAll() {
    CColorEditModel& e = *m_pEditor;
    const QStringList& lines = e.fnGetLines();
    const qsizetype flen = m_strFind.size();
    const CLineMatcher matcher(m_strFind, m_bMatchCase);
    int n = 0;
    // Replaces [k, k + flen) of the line and sets from to the index just after the inserted text
    // on the caret's line: the rest of the line, which follows it there, is never searched twice.
    // (A replacement with a line break leaves the caret after that rest.)
    qsizetype from = 0;
    auto replaceAt = [&](int line, qsizetype k) {
        const QStringView text(lines[line]);
        // rest is the number of units after the match. Counting the resume point back from the end
        // of the caret's line covers replacements that add or remove units or lines. For "xxFOOyy"
        // with k = 2, "FOO" replaced by "Z": rest is 2, the new line is "xxZyy", and from is 5 - 2
        // = 3.
        const qsizetype rest = text.size() - (k + flen);
        const int a = fnGetWidthOfChars(text, static_cast<int>(k));
        const int b = a + fnGetDisplayWidth(text.mid(k, flen));
        e.fnSetSel(a, line, b, line);
        // When the editor refuses the insert, the lambda returns false and the caller stops its
        // pass.
        if (!e.fnInsertBlock(m_strReplace))
            return false;
        from = lines[e.fnGetCaretLine()].size() - rest;
        return true;
    };
    // An empty find text replaces nothing and reports 0.
    if (flen > 0) {
        const int s0 = e.fnGetCaretLine();
        const int idx0 = fnCaretIndex(e);
        // From the caret to the end of the text.
        bool refused = false;
        qsizetype firstOnStartLine = -1;
        int line = std::max(s0, 0);
        from = idx0;
        // The line count is read again on each turn, because a replacement with a line break adds
        // lines.
        while (line < lines.size()) {
            const qsizetype k = matcher.fnIndexIn(lines[line], from);
            if (k < 0) {
                ++line;
                from = 0;
                continue;
            }
            if (!replaceAt(line, k)) {
                refused = true;
                break;
            }
            // The first replacement on the start line marks where the wrapped pass must stop
            // reading.
            if (line == s0 && firstOnStartLine < 0)
                firstOnStartLine = k;
            ++n;
            // The search resumes on the caret's line, which can lie below the old line after a
            // multi-line replacement.
            line = e.fnGetCaretLine();
        }
        // Then once from the top to where the search began: a match there must start before the
        // start position and may reach past it into the text that was there (an occurrence
        // across the caret), but not into what the first part replaced. Both bounds are counted
        // from the end of the start line, which replacements in front of them do not move.
        int endLine = std::max(s0, 0);
        if (endLine < lines.size()) {
            const qsizetype size = lines[endLine].size();
            // Both bounds are counted back from the end of the start line as it stands after the
            // first pass. Say the line has 12 units, idx0 is 5 and the first replacement was at 7:
            // limitBack is 7 and protectBack 5. A later replacement at 1 that shrinks the line to
            // 10 units gives startMax 3 and a search text cut to 5 units.
            const qsizetype limitBack = size - std::min<qsizetype>(idx0, size);
            const qsizetype protectBack = firstOnStartLine < 0 ? 0 : size - firstOnStartLine;
            line = 0;
            from = 0;
            while (!refused && line <= endLine && line < lines.size()) {
                QStringView text(lines[line]);
                qsizetype startMax = text.size();
                if (line == endLine) {
                    startMax = text.size() - limitBack;
                    text = text.left(text.size() - protectBack);
                }
                const qsizetype k = matcher.fnIndexIn(text, from);
                // A hit starting at or after the old start position belongs to the first pass, so
                // the wrap ends on the start line.
                if (k < 0 || k >= startMax) {
                    if (line == endLine)
                        break;
                    ++line;
                    from = 0;
                    continue;
                }
                // A hit across the original start position ends the wrap after its replacement,
                // since the text behind it was searched in the first pass.
                const bool straddles = line == endLine && k + flen > startMax;
                const qsizetype countBefore = lines.size();
                if (!replaceAt(line, k))
                    break;
                ++n;
                if (straddles)
                    break;
                const int newLine = e.fnGetCaretLine();
                // Replacing on the end line moves the end line to wherever the caret lands. A
                // replacement above it shifts the end line by the number of lines that replacement
                // added or removed.
                if (line == endLine)
                    endLine = newLine;
                else
                    endLine += static_cast<int>(lines.size() - countBefore);
                line = newLine;
            }
        }
    }
    e.fnEnsureCaretVisible();
    // The message carries the count of replacements from both passes.
    fnGetUiServices()->fnMessageBox(fnUiString(62729, "%1Word is replaced").arg(n));
    return n;
}
