#pragma once

#include "editors/text/Colorizer.h"

#include <QRegularExpression>

#include <memory>
#include <vector>

// A delimited span (block comment, line comment, string).
struct CHighlightingSpan {
    QRegularExpression begin;
    QRegularExpression end;
    std::uint32_t colour = 0;
    bool bMultiLine = false;
    // A plain text that every begin match contains, to skip lines cheaply.
    QString strBeginHint;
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

// The lines covered by one multi-line span; a negative last line means it is still open.
struct MultiLineSpanInterval {
    const CHighlightingSpan* pSpan = nullptr;
    int nFirst = 0;
    int nLast = -1;
};

// The Structured Text colouriser: comments, strings, numbers and keywords, with the block
// comments tracked across lines. When a line changes it asks the editor to recolour the lines
// that a comment it opens, closes or continues reaches.
class CColorizerST : public CColorizer {
public:
    static constexpr std::uint32_t kComment = fnRgb(0, 128, 0);
    static constexpr std::uint32_t kString = fnRgb(165, 42, 42);
    static constexpr std::uint32_t kNumber = fnRgb(255, 0, 255);
    static constexpr std::uint32_t kKeyword = fnRgb(0, 0, 255);

    CColorizerST();
    void fnColorizeLine(int line, const QString& text, CLineColours& colours, bool bSingleLine) override;
    void fnOnLinesRemoved(int first, int last) override;
    void fnOnLineInserted(int line, const QString& text) override;
    void fnLoadKeywords() override {}
    void fnAttachEditor(CColorEditModel* pEditor) override { m_pEditor = pEditor; }
    static QString fnMakeKeywordPattern(const QString& keyword);

    // The known multi-line spans, in the order they were found (first line, last line).
    std::vector<std::pair<int, int>> fnGetIntervals() const;

private:
    void fnFindInterval(int line);
    void fnScanSpans(int line, const QString& text);
    void fnApplyRules(const QString& text, int count);
    void fnPaintSections(CLineColours& colours);
    bool fnIsListed(const MultiLineSpanInterval* p) const;
    void fnUnlink(MultiLineSpanInterval* p);

    std::vector<std::unique_ptr<CHighlightingSpan>> m_lstSpans;
    std::vector<CHighlightingRule> m_lstRules;
    bool m_bIntervalsKept = true;
    CColorEditModel* m_pEditor = nullptr;
    int m_nSegmentStart = 0;
    std::vector<CHighlightedSection> m_lstSections;
    std::vector<std::unique_ptr<MultiLineSpanInterval>> m_lstIntervals;
    MultiLineSpanInterval* m_pCurInterval = nullptr;
    // An interval taken out of the list, or the placeholder, while one line is coloured.
    std::vector<std::unique_ptr<MultiLineSpanInterval>> m_detached;
};
