#pragma once

#include "editors/text/Colorizer.h"

#include <QString>
#include <QStringList>

#include <vector>

// The text lines of an editor with their colour vectors and display widths. The colour vector
// count always equals the line count. The widest width follows every change; the per-line widths
// are kept so that a change of one line does not measure the whole text again.
class CEditLineStore {
public:
    CEditLineStore();
    CEditLineStore(const CEditLineStore&) = delete;
    CEditLineStore& operator=(const CEditLineStore&) = delete;

    int fnGetCount() const { return static_cast<int>(m_lines.size()); }
    int fnGetWidest() const { return m_nWidest; }
    const QStringList& fnGetLines() const { return m_lines; }
    // A copy of line n; empty when n is out of range.
    QString fnGetLine(int n) const;
    // Display width of line n; 0 when n is out of range.
    int fnGetLineWidth(int n) const;
    // Colours of line n; an empty vector when n is out of range. A line whose colours were put
    // off is coloured here.
    const CLineColours& fnGetColours(int n) const;
    // The colours of lines first..last (to the end when last < 0) are made again when they are
    // next asked for (the colouriser already knows their state).
    void fnDeferColours(int first, int last);

    // Inserts a line at n (0..count). With notify the colouriser hears of it and colours it.
    void fnInsertLine(const QString& text, int n, bool bNotify);
    // Replaces line n and colours it (colourFlag 1 single line, 0 full pass, -1 not now because a
    // full pass follows). False when n is out of range.
    bool fnSetLine(const QString& text, int n, int colourFlag);
    void fnRemoveLine(int n, bool bRecompute);
    void fnRemoveLines(int first, int last);
    // One empty line.
    void fnReset();
    void fnRecolourAll();
    void fnUpdateWidest();

    CColorizer* fnGetColorizer() const { return m_pColorizer; }
    // Null returns to the built-in colouriser.
    void fnSetColorizer(CColorizer* p) { m_pColorizer = p ? p : &m_builtIn; }

private:
    void fnWidthChanged(int oldWidth, int newWidth);

    int m_nWidest = 0;
    QStringList m_lines;
    std::vector<int> m_widths;
    // Colours are filled when asked for: a line whose flag is set is coloured then.
    mutable std::vector<CLineColours> m_colours;
    mutable std::vector<char> m_deferred;
    CColorizer m_builtIn;
    CColorizer* m_pColorizer = &m_builtIn;
};
