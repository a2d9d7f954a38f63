#pragma once

#include "editors/text/Colorizer.h"

#include <QRegularExpression>
#include <QStringView>

#include <memory>
#include <vector>

// A delimited span (block comment, line comment, string). Its markers are plain texts, found as
// they stand; an empty end marker runs the span to the end of the line.
struct CHighlightingSpan {
    QString strBegin;
    QString strEnd;
    std::uint32_t colour = 0;
    bool bMultiLine = false;
};

// A pattern rule (numbers, keywords).
struct CHighlightingRule {
    QString strPattern;
    QRegularExpression re;
    std::uint32_t colour = 0;
    // A plain text that every match contains (empty: none), to skip lines cheaply.
    QString strHint;
    bool bDigits = false;
};

struct CHighlightedSection {
    int nStart = 0;
    int nLength = 0;
    std::uint32_t colour = 0;
};

// What the colouriser knows of one line: whether it begins and ends inside a block comment, and
// how many block comments begin on it.
struct stStLineState {
    bool bStartIn = false;
    bool bEndIn = false;
    int nOpens = 0;
};

// The Structured Text colouriser: comments, strings, numbers and keywords, with the block
// comments tracked across lines. A line's colours follow from its text and from whether it begins
// inside a block comment, which the colouriser keeps for every line. When a change alters where a
// line ends (inside a comment or not), the lines below are followed only as far as their state
// changes, and the editor is asked to recolour just those; it colours them when they are shown.
class CColorizerST : public CColorizer {
public:
    static constexpr std::uint32_t kComment = fnRgb(0, 128, 0);
    static constexpr std::uint32_t kString = fnRgb(165, 42, 42);
    static constexpr std::uint32_t kNumber = fnRgb(255, 0, 255);
    static constexpr std::uint32_t kKeyword = fnRgb(0, 0, 255);

    CColorizerST();
    void fnColorizeLine(int line, const QString& text, CLineColours& colours, bool bSingleLine) override;
    void fnRepaintLine(int line, const QString& text, CLineColours& colours) override;
    bool fnTrackAllLines(const QStringList& lines) override;
    void fnOnLinesRemoved(int first, int last) override;
    void fnOnLineInserted(int line, const QString& text) override;
    void fnLoadKeywords() override {}
    void fnAttachEditor(CColorEditModel* pEditor) override { m_pEditor = pEditor; }
    static QString fnMakeKeywordPattern(const QString& keyword);

    // The block comments of the text, (first line, last line) in the order they begin; a last
    // line of -1 means the comment is still open at the end of the text.
    std::vector<std::pair<int, int>> fnGetIntervals() const;

private:
    // Whether the line before `line` ends inside a block comment.
    bool fnStartsInComment(int line) const;
    // Scans one line from its start state; with bSections it fills m_lstSections (spans and
    // rules). Returns whether the line ends inside a block comment; nOpens counts the block
    // comments that begin on it.
    bool fnScanLine(QStringView text, bool bStartIn, int& nOpens, bool bSections);
    // Brings the states from line `from` down up to date, as far as they change, and asks the
    // editor to recolour the lines whose state changed.
    void fnFollowDown(int from);
    void fnApplyRules(QStringView text, int base);
    void fnPaintSections(CLineColours& colours);

    std::vector<std::unique_ptr<CHighlightingSpan>> m_lstSpans;
    std::vector<CHighlightingRule> m_lstRules;
    CColorEditModel* m_pEditor = nullptr;
    std::vector<CHighlightedSection> m_lstSections;
    std::vector<stStLineState> m_lines;
};
