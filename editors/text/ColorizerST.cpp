/*
 * Colours Structured Text lines and keeps, for every line, whether it starts and ends inside a
 * "(*" "*)" block comment and how many such comments begin on it. A line is scanned for the
 * leftmost span marker. Numbers and keywords are matched by regular expressions in the text
 * between spans. The results are gathered as sections and then painted into the colour vector.
 * Colouring, inserting or removing a line updates its state, then follows the lines below only
 * while their start state changes, asking the editor through m_pfnRecolour to recolour those
 * lines.
 */
#include "editors/text/ColorizerST.h"

#include "editors/text/ColorEditModel.h"

#include <algorithm>

namespace {
const char* const kKeywords[] = {"IF",        "THEN",   "ELSE",  "ELSIF",      "END_IF", "CASE",    "OF",
                                 "END_CASE",  "FOR",    "TO",    "BY",         "DO",     "END_FOR", "WHILE",
                                 "END_WHILE", "REPEAT", "UNTIL", "END_REPEAT", "EXIT",   "RETURN",  "TRUE",
                                 "FALSE",     "NOT",    "AND",   "OR",         "XOR"};

bool fnHasDigit(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

QString CColorizerST::fnMakeKeywordPattern(const QString& keyword) {
    return QStringLiteral("[ \\n\\x{8}]+") + keyword + QStringLiteral("[ \\n\\x{8}$]*");
}

CColorizerST::CColorizerST() {
    // fnScanLine takes m_lstSpans.front() as the block comment whose end it seeks on lines that
    // start inside one, so that span has to be pushed first.
    auto span = [this](const QString& b, const QString& e, std::uint32_t colour, bool multi) {
        auto s = std::make_unique<CHighlightingSpan>();
        s->strBegin = b;
        s->strEnd = e;
        s->colour = colour;
        s->bMultiLine = multi;
        m_lstSpans.push_back(std::move(s));
    };
    // The block comment first: on equal columns the earlier span wins (the markers differ in
    // their first character, so this never decides anything today).
    span(QStringLiteral("(*"), QStringLiteral("*)"), kComment, true);
    // Lines hold no line feed: a line comment runs to the end of its line.
    span(QStringLiteral("//"), QString(), kComment, false);
    span(QStringLiteral("\""), QStringLiteral("\""), kString, false);
    // Numbers are found by their regular expression. bDigits makes fnApplyRules skip any segment
    // with no digit at all.
    CHighlightingRule number;
    number.strPattern = QStringLiteral("(+|-)?[0-9]+([.][0-9]+)?");
    // "+" with nothing before it in a group is a literal plus.
    number.re = QRegularExpression(QStringLiteral("(\\+|-)?[0-9]+([.][0-9]+)?"));
    number.colour = kNumber;
    number.bDigits = true;
    m_lstRules.push_back(number);
    for (const char* k : kKeywords) {
        CHighlightingRule rule;
        rule.strPattern = fnMakeKeywordPattern(QString::fromLatin1(k));
        rule.re = QRegularExpression(rule.strPattern);
        rule.colour = kKeyword;
        // The keyword itself is the hint, so a segment that does not contain it is never searched.
        rule.strHint = QString::fromLatin1(k);
        m_lstRules.push_back(rule);
    }
}

std::vector<std::pair<int, int>> CColorizerST::fnGetIntervals() const {
    std::vector<std::pair<int, int>> r;
    int open = -1;
    const int n = static_cast<int>(m_lines.size());
    for (int i = 0; i < n; ++i) {
        const stStLineState& s = m_lines[static_cast<size_t>(i)];
        // A comment carried in closes here unless the line holds no end marker at all.
        if (s.bStartIn && !(s.bEndIn && s.nOpens == 0)) {
            r.emplace_back(open, i);
            open = -1;
        }
        // Each block comment that begins and ends on this line is reported as (i, i). The last one
        // stays open when the line ends inside a comment.
        for (int k = 0; k < s.nOpens; ++k) {
            if (k == s.nOpens - 1 && s.bEndIn)
                open = i;
            else
                r.emplace_back(i, i);
        }
    }
    // A comment still open after the last line is reported with -1 as its last line. Sorting puts
    // the pairs in order of their first line.
    if (n > 0 && m_lines.back().bEndIn)
        r.emplace_back(open, -1);
    std::sort(r.begin(), r.end());
    return r;
}

bool CColorizerST::fnStartsInComment(int line) const {
    return line > 0 && line - 1 < static_cast<int>(m_lines.size()) &&
           m_lines[static_cast<size_t>(line - 1)].bEndIn;
}

void CColorizerST::fnColorizeLine(int line, const QString& text, CLineColours& colours,
                                  bool /*bSingleLine*/) {
    if (line < 0)
        return;
    // A full pass colours the lines in order from the top: a line past the known ones joins them
    // with the state of the line above.
    if (line >= static_cast<int>(m_lines.size()))
        m_lines.resize(static_cast<size_t>(line) + 1);
    const bool startIn = fnStartsInComment(line);
    int opens = 0;
    colours.assign(static_cast<size_t>(text.size()), 0);
    // The scan yields the line's end state and comment count. Once they are stored, fnFollowDown
    // updates the lines below that now start differently.
    const bool endIn = fnScanLine(text, startIn, opens, true);
    fnPaintSections(colours);
    stStLineState& s = m_lines[static_cast<size_t>(line)];
    s = {startIn, endIn, opens};
    fnFollowDown(line + 1);
}

void CColorizerST::fnRepaintLine(int line, const QString& text, CLineColours& colours) {
    int opens = 0;
    colours.assign(static_cast<size_t>(text.size()), 0);
    // Uses the stored start state and stores nothing, so a deferred line is coloured without
    // disturbing the states fnTrackAllLines built.
    fnScanLine(text, fnStartsInComment(line), opens, true);
    fnPaintSections(colours);
}

bool CColorizerST::fnTrackAllLines(const QStringList& lines) {
    // Rebuilds every state from the top without sections. Returning true lets the editor put off
    // each line's colours until it is shown.
    m_lines.assign(static_cast<size_t>(lines.size()), stStLineState());
    bool in = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        stStLineState& s = m_lines[static_cast<size_t>(i)];
        s.bStartIn = in;
        in = s.bEndIn = fnScanLine(lines[i], in, s.nOpens, false);
    }
    return true;
}

void CColorizerST::fnFollowDown(int from) {
    if (!m_pEditor || from < 0)
        return;
    const QStringList& text = m_pEditor->fnGetLines();
    const int n = std::min(static_cast<int>(m_lines.size()), static_cast<int>(text.size()));
    int j = from;
    for (; j < n; ++j) {
        stStLineState& s = m_lines[static_cast<size_t>(j)];
        const bool startIn = fnStartsInComment(j);
        // The first line whose start state already agrees stops the walk, since the states below
        // it were worked out from that same start.
        if (s.bStartIn == startIn)
            break;
        s.bStartIn = startIn;
        s.bEndIn = fnScanLine(text[j], startIn, s.nOpens, false);
    }
    // Only lines whose state changed are recoloured. If the first line already agreed, the editor
    // is not asked at all.
    if (j > from && m_pfnRecolour)
        m_pfnRecolour(from, j - 1);
}

bool CColorizerST::fnScanLine(QStringView text, bool bStartIn, int& nOpens, bool bSections) {
    const int len = static_cast<int>(text.size());
    nOpens = 0;
    int pos = 0;
    const CHighlightingSpan& block = *m_lstSpans.front();
    // A line starting inside a block comment is comment up to and including its first "*)", or
    // wholly if there is none, in which case it still ends inside.
    if (bStartIn) {
        const int e = static_cast<int>(text.indexOf(block.strEnd));
        if (e < 0) {
            if (bSections)
                m_lstSections.push_back({0, len, block.colour});
            return true;
        }
        pos = e + static_cast<int>(block.strEnd.size());
        if (bSections)
            m_lstSections.push_back({0, pos, block.colour});
    }
    while (pos < len) {
        const CHighlightingSpan* best = nullptr;
        int at = -1;
        // The leftmost begin marker wins. In "x := 1; // (*" the "//" comes first and runs to the
        // end of the line, so the "(*" after it opens nothing.
        for (const auto& s : m_lstSpans) {
            const int i = static_cast<int>(text.indexOf(s->strBegin, pos));
            if (i >= 0 && (at < 0 || i < at)) {
                best = s.get();
                at = i;
            }
        }
        if (!best)
            break;
        // Text before the span gets the number and keyword rules; text inside a span never does.
        if (bSections)
            fnApplyRules(text.mid(pos, at - pos), pos);
        // nOpens counts every block comment that begins here, including those closed on the same
        // line.
        if (best->bMultiLine)
            ++nOpens;
        const int after = at + static_cast<int>(best->strBegin.size());
        const int e = best->strEnd.isEmpty() ? -1 : static_cast<int>(text.indexOf(best->strEnd, after));
        // An unclosed span runs to the end of the line. Only an unclosed block comment makes the
        // line end inside; an unclosed string does not carry over.
        if (e < 0) {
            if (bSections)
                m_lstSections.push_back({at, len - at, best->colour});
            return best->bMultiLine;
        }
        const int end = e + static_cast<int>(best->strEnd.size());
        if (bSections)
            m_lstSections.push_back({at, end - at, best->colour});
        pos = end;
    }
    if (bSections && pos < len)
        fnApplyRules(text.mid(pos), pos);
    return false;
}

// Each rule colours its leftmost match in the segment, then searches on after it: a keyword with
// the blanks around it, and only where a blank precedes it inside the segment.
void CColorizerST::fnApplyRules(QStringView text, int base) {
    if (text.isEmpty())
        return;
    for (const CHighlightingRule& rule : m_lstRules) {
        // The digit test or the hint skips a rule cheaply before any regular expression runs.
        if (rule.bDigits ? !fnHasDigit(text) : !text.contains(rule.strHint))
            continue;
        qsizetype from = 0;
        while (from < text.size()) {
            const QRegularExpressionMatch m = rule.re.match(text, from);
            // A zero-length match stops the rule, because from would not advance past it.
            if (!m.hasMatch() || m.capturedLength() == 0)
                break;
            m_lstSections.push_back({base + static_cast<int>(m.capturedStart()),
                                     static_cast<int>(m.capturedLength()), rule.colour});
            from = m.capturedEnd();
        }
    }
}

void CColorizerST::fnPaintSections(CLineColours& colours) {
    // Sections are painted in the order they were added, a later one over an earlier, and clipped
    // to the line. The list is then cleared, so each scan with sections must be followed by
    // exactly one paint.
    std::fill(colours.begin(), colours.end(), 0);
    const int n = static_cast<int>(colours.size());
    for (const CHighlightedSection& s : m_lstSections) {
        const int a = std::max(s.nStart, 0);
        const int b = std::min(s.nStart + s.nLength, n);
        for (int i = a; i < b; ++i)
            colours[static_cast<size_t>(i)] = s.colour;
    }
    m_lstSections.clear();
}

void CColorizerST::fnOnLinesRemoved(int first, int last) {
    const int n = static_cast<int>(m_lines.size());
    // The range is clipped to the known lines: removing 5..20 when 10 states exist erases 5..9.
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last)
        return;
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + last + 1);
    // The line that moved up now follows the line above the removed ones.
    fnFollowDown(first);
}

void CColorizerST::fnOnLineInserted(int line, const QString& /*text*/) {
    // An insertion past the end is clamped to an append.
    line = std::clamp(line, 0, static_cast<int>(m_lines.size()));
    // Until it is coloured (which follows at once) the new line passes its start state on.
    const bool in = fnStartsInComment(line);
    // Equal start and end states with nOpens 0 keep the lines below consistent, so nothing below
    // needs following until fnColorizeLine rescans the new line.
    m_lines.insert(m_lines.begin() + line, stStLineState{in, in, 0});
}
