#include "editors/text/ColorizerST.h"

#include <algorithm>

namespace {
const char* const kKeywords[] = {"IF",    "THEN",      "ELSE",  "ELSIF", "END_IF",     "CASE",   "OF",
                                 "END_CASE", "FOR",    "TO",    "BY",    "DO",         "END_FOR", "WHILE",
                                 "END_WHILE", "REPEAT", "UNTIL", "END_REPEAT", "EXIT", "RETURN", "TRUE",
                                 "FALSE", "NOT",       "AND",   "OR",    "XOR"};

bool fnHasDigit(const QString& text, int count) {
    for (int i = 0; i < count && i < text.size(); ++i)
        if (text[i].isDigit())
            return true;
    return false;
}
} // namespace

QString CColorizerST::fnMakeKeywordPattern(const QString& keyword) {
    return QStringLiteral("[ \\n\\x{8}]+") + keyword + QStringLiteral("[ \\n\\x{8}$]*");
}

CColorizerST::CColorizerST() {
    auto span = [this](const QString& b, const QString& e, std::uint32_t colour, bool multi, const QString& hint) {
        auto s = std::make_unique<CHighlightingSpan>();
        s->begin = QRegularExpression(b);
        s->end = QRegularExpression(e);
        s->colour = colour;
        s->bMultiLine = multi;
        s->strBeginHint = hint;
        m_lstSpans.push_back(std::move(s));
    };
    span(QStringLiteral("[(][*]"), QStringLiteral("[*][)]"), kComment, true, QStringLiteral("(*"));
    span(QStringLiteral("//"), QStringLiteral("\\n"), kComment, false, QStringLiteral("//"));
    span(QStringLiteral("\""), QStringLiteral("\""), kString, false, QStringLiteral("\""));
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
        rule.strHint = QString::fromLatin1(k);
        m_lstRules.push_back(rule);
    }
}

std::vector<std::pair<int, int>> CColorizerST::fnGetIntervals() const {
    std::vector<std::pair<int, int>> r;
    for (const auto& p : m_lstIntervals)
        r.emplace_back(p->nFirst, p->nLast);
    return r;
}

bool CColorizerST::fnIsListed(const MultiLineSpanInterval* p) const {
    return std::any_of(m_lstIntervals.begin(), m_lstIntervals.end(), [p](const auto& q) { return q.get() == p; });
}

void CColorizerST::fnUnlink(MultiLineSpanInterval* p) {
    auto it = std::find_if(m_lstIntervals.begin(), m_lstIntervals.end(), [p](const auto& q) { return q.get() == p; });
    if (it == m_lstIntervals.end())
        return;
    m_detached.push_back(std::move(*it));
    m_lstIntervals.erase(it);
}

void CColorizerST::fnColorizeLine(int line, const QString& text, CLineColours& colours, bool bSingleLine) {
    m_bIntervalsKept = true;
    if (line == 0 && !bSingleLine)
        m_lstIntervals.clear();
    m_pCurInterval = nullptr;
    fnFindInterval(line);
    colours.assign(static_cast<size_t>(text.size()), 0);
    fnScanSpans(line, text);
    fnPaintSections(colours);
    MultiLineSpanInterval* c = m_pCurInterval;
    if (c) {
        int start = 0, end = 0;
        if (bSingleLine) {
            start = (c->nLast >= 0 ? c->nFirst : line) + 1;
            end = (c->nLast < 0 && m_bIntervalsKept) ? line + 1 : c->nLast;
        }
        if (!fnIsListed(c))
            m_pCurInterval = nullptr;
        if (bSingleLine && m_pfnRecolour)
            m_pfnRecolour(start, end);
    }
    m_detached.clear();
}

void CColorizerST::fnFindInterval(int line) {
    MultiLineSpanInterval* open = nullptr;
    for (const auto& p : m_lstIntervals) {
        if (p->nLast < 0) {
            open = p.get();
            break;
        }
    }
    MultiLineSpanInterval* containing = nullptr;
    for (const auto& p : m_lstIntervals)
        if (p->nFirst >= 0 && p->nFirst <= line && (p->nLast < 0 || p->nLast >= line))
            containing = p.get();
    m_pCurInterval = containing;
    if (open && containing && open != containing) {
        // A comment opened above an earlier closed comment now ends where that one ended.
        open->nLast = containing->nLast;
        std::erase_if(m_lstIntervals, [containing](const auto& q) { return q.get() == containing; });
        m_pCurInterval = open;
    }
}

void CColorizerST::fnScanSpans(int line, const QString& text) {
    int restStart = 0;
    bool restEmpty = false;
    MultiLineSpanInterval* pending = nullptr;
    m_nSegmentStart = 0;
    const int len = static_cast<int>(text.size());
    if (MultiLineSpanInterval* c = m_pCurInterval) {
        if (c->nFirst == line) {
            fnUnlink(c);
            m_bIntervalsKept = false;
        } else {
            const QRegularExpressionMatch m = c->pSpan->end.match(text);
            if (m.hasMatch()) {
                const int p = static_cast<int>(m.capturedStart());
                const int ml = static_cast<int>(m.capturedLength());
                m_lstSections.push_back({0, p + ml, c->pSpan->colour});
                restStart = p + ml;
                m_nSegmentStart = p + ml;
                c->nLast = line;
                auto placeholder = std::make_unique<MultiLineSpanInterval>();
                placeholder->nFirst = line;
                placeholder->nLast = -1;
                m_pCurInterval = placeholder.get();
                m_detached.push_back(std::move(placeholder));
                m_bIntervalsKept = false;
            } else {
                m_lstSections.push_back({0, len, c->pSpan->colour});
                restEmpty = true;
                if (c->nLast == line)
                    c->nLast = -1;
                pending = c;
            }
        }
    }
    while (!pending && !restEmpty) {
        const QString segment = text.mid(restStart);
        const CHighlightingSpan* best = nullptr;
        int bestIdx = -1, bestLen = 0;
        for (const auto& s : m_lstSpans) {
            if (!segment.contains(s->strBeginHint))
                continue;
            const QRegularExpressionMatch m = s->begin.match(segment);
            if (m.hasMatch() && (bestIdx < 0 || m.capturedStart() < bestIdx)) {
                best = s.get();
                bestIdx = static_cast<int>(m.capturedStart());
                bestLen = static_cast<int>(m.capturedLength());
            }
        }
        if (!best)
            break;
        const int beginCol = m_nSegmentStart + bestIdx;
        restStart = beginCol + bestLen;
        if (best->bMultiLine) {
            auto iv = std::make_unique<MultiLineSpanInterval>();
            iv->pSpan = best;
            iv->nFirst = line;
            iv->nLast = -1;
            pending = iv.get();
            if (!m_pCurInterval)
                m_pCurInterval = pending;
            else
                m_bIntervalsKept = false;
            m_lstIntervals.push_back(std::move(iv));
        }
        fnApplyRules(segment, beginCol - m_nSegmentStart);
        const QString rest = text.mid(restStart);
        const QRegularExpressionMatch e = best->end.match(rest);
        if (e.hasMatch()) {
            const int q = static_cast<int>(e.capturedStart());
            const int m2 = static_cast<int>(e.capturedLength());
            m_lstSections.push_back({beginCol, bestLen + q + m2, best->colour});
            restStart += q + m2;
            if (pending) {
                pending->nLast = line;
                pending = nullptr;
            }
            m_nSegmentStart = beginCol + bestLen + q + m2;
        } else {
            m_lstSections.push_back({beginCol, bestLen + static_cast<int>(rest.size()), best->colour});
            restEmpty = true;
            if (m_pCurInterval && m_pCurInterval->nLast == line)
                m_pCurInterval->nLast = -1;
        }
    }
    if (!restEmpty) {
        const QString rest = text.mid(restStart);
        fnApplyRules(rest, static_cast<int>(rest.size()));
    }
}

void CColorizerST::fnApplyRules(const QString& text, int count) {
    if (count <= 0)
        return;
    const QString part = text.left(count);
    for (const CHighlightingRule& rule : m_lstRules) {
        if (rule.bDigits ? !fnHasDigit(part, count) : !part.contains(rule.strHint))
            continue;
        int base = m_nSegmentStart;
        QString remaining = part;
        while (true) {
            const QRegularExpressionMatch m = rule.re.match(remaining);
            if (!m.hasMatch() || m.capturedLength() == 0)
                break;
            const int idx = static_cast<int>(m.capturedStart());
            const int ml = static_cast<int>(m.capturedLength());
            m_lstSections.push_back({base + idx, ml, rule.colour});
            base += idx + ml;
            remaining = remaining.mid(idx + ml);
        }
    }
}

void CColorizerST::fnPaintSections(CLineColours& colours) {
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
    if (m_lstIntervals.empty())
        return;
    int a = first;
    const int count = last - first + 1;
    std::erase_if(m_lstIntervals, [&](const std::unique_ptr<MultiLineSpanInterval>& p) {
        const bool hit = (p->nFirst >= first && p->nFirst <= last) || (p->nLast >= first && p->nLast <= last);
        if (hit)
            a = std::min(a, p->nFirst);
        return hit;
    });
    for (const auto& p : m_lstIntervals) {
        if (p->nFirst > last)
            p->nFirst -= count;
        if (p->nLast > last)
            p->nLast -= count;
    }
    if (a >= 0 && last >= 0 && m_pfnRecolour)
        m_pfnRecolour(a, a);
}

void CColorizerST::fnOnLineInserted(int line, const QString& text) {
    bool hasEnd = false;
    for (const auto& s : m_lstSpans)
        if (s->bMultiLine && s->end.match(text).hasMatch())
            hasEnd = true;
    for (const auto& p : m_lstIntervals) {
        if (p->nFirst < line) {
            if (p->nLast >= line)
                ++p->nLast;
            else if (p->nLast == line - 1 && hasEnd)
                p->nLast = line;
        } else {
            ++p->nFirst;
            if (p->nLast >= 0)
                ++p->nLast;
        }
    }
}
