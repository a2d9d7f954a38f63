/*
 * Keeps four containers indexed by line (text, display width, colour vector, deferred flag), and
 * every insert or removal updates all four together. The widest width is kept up incrementally: a
 * rescan happens only when the widest line shrinks or goes. Colouring goes through the current
 * colouriser. Lines flagged as deferred are coloured on first read in fnGetColours, which is why
 * the colours and flags are mutable. The constructor resets the store, so it starts with one empty
 * line.
 */
#include "editors/text/EditLineStore.h"

#include "editors/text/DisplayWidth.h"

#include <algorithm>

namespace {
// Out-of-range reads get a reference to this shared empty vector, which outlives every caller.
const CLineColours kNoColours;
}

CEditLineStore::CEditLineStore() {
    fnReset();
}

QString CEditLineStore::fnGetLine(int n) const {
    if (n < 0 || n >= fnGetCount())
        return QString();
    return m_lines[n];
}

int CEditLineStore::fnGetLineWidth(int n) const {
    if (n < 0 || n >= fnGetCount())
        return 0;
    return m_widths[static_cast<size_t>(n)];
}

const CLineColours& CEditLineStore::fnGetColours(int n) const {
    if (n < 0 || n >= fnGetCount())
        return kNoColours;
    const auto i = static_cast<size_t>(n);
    // The flag is cleared before colouring, so each deferred line is coloured only once, on its
    // first read.
    if (m_deferred[i]) {
        m_deferred[i] = 0;
        m_pColorizer->fnRepaintLine(n, m_lines[n], m_colours[i]);
    }
    return m_colours[i];
}

void CEditLineStore::fnDeferColours(int first, int last) {
    // A negative last means up to the last line, and a negative first starts at 0.
    const int end = last < 0 ? fnGetCount() - 1 : std::min(last, fnGetCount() - 1);
    for (int i = std::max(first, 0); i <= end; ++i)
        m_deferred[static_cast<size_t>(i)] = 1;
}

void CEditLineStore::fnWidthChanged(int oldWidth, int newWidth) {
    // A growing width raises the maximum at once. A shrinking line forces a rescan only when it
    // held the maximum. For example, a widest line of 40 set to 30 has oldWidth 40, which equals
    // the widest, so the store rescans.
    if (newWidth >= m_nWidest)
        m_nWidest = newWidth;
    else if (oldWidth == m_nWidest)
        fnUpdateWidest();
}

void CEditLineStore::fnInsertLine(const QString& text, int n, bool bNotify) {
    // An out-of-range position appends or prepends instead of failing.
    n = std::clamp(n, 0, fnGetCount());
    const int w = fnGetDisplayWidth(text);
    m_lines.insert(n, text);
    m_widths.insert(m_widths.begin() + n, w);
    m_colours.insert(m_colours.begin() + n, CLineColours());
    m_deferred.insert(m_deferred.begin() + n, 0);
    // An old width of -1 never equals the maximum, so an insert never rescans.
    fnWidthChanged(-1, w);
    if (bNotify) {
        m_pColorizer->fnOnLineInserted(n, text);
        m_pColorizer->fnColorizeLine(n, text, m_colours[static_cast<size_t>(n)], true);
    }
}

bool CEditLineStore::fnSetLine(const QString& text, int n, int colourFlag) {
    if (n < 0 || n >= fnGetCount())
        return false;
    const int oldWidth = m_widths[static_cast<size_t>(n)];
    const int w = fnGetDisplayWidth(text);
    m_lines[n] = text;
    m_widths[static_cast<size_t>(n)] = w;
    // At 0 or above the line is coloured now and its deferred flag dropped. With -1 the line keeps
    // its old colours and flag until the following full pass.
    if (colourFlag >= 0) {
        m_deferred[static_cast<size_t>(n)] = 0;
        m_pColorizer->fnColorizeLine(n, text, m_colours[static_cast<size_t>(n)], colourFlag != 0);
    }
    fnWidthChanged(oldWidth, w);
    return true;
}

void CEditLineStore::fnRemoveLine(int n, bool bRecompute) {
    if (n < 0 || n >= fnGetCount())
        return;
    const int w = m_widths[static_cast<size_t>(n)];
    m_lines.removeAt(n);
    m_widths.erase(m_widths.begin() + n);
    m_colours.erase(m_colours.begin() + n);
    m_deferred.erase(m_deferred.begin() + n);
    // Without bRecompute the maximum can stay stale until the caller runs fnUpdateWidest.
    if (bRecompute && w == m_nWidest)
        fnUpdateWidest();
    // The colouriser hears of the removal only after all four containers have shrunk.
    m_pColorizer->fnOnLinesRemoved(n, n);
}

void CEditLineStore::fnRemoveLines(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, fnGetCount() - 1);
    // An empty or fully out-of-range span returns before the colouriser is told anything.
    if (first > last)
        return;
    m_lines.remove(first, last - first + 1);
    m_widths.erase(m_widths.begin() + first, m_widths.begin() + last + 1);
    m_colours.erase(m_colours.begin() + first, m_colours.begin() + last + 1);
    m_deferred.erase(m_deferred.begin() + first, m_deferred.begin() + last + 1);
    fnUpdateWidest();
    m_pColorizer->fnOnLinesRemoved(first, last);
}

void CEditLineStore::fnReset() {
    m_lines.clear();
    m_widths.clear();
    m_colours.clear();
    m_deferred.clear();
    m_nWidest = 0;
    // The store never stays empty: a reset ends with one notified empty line.
    fnInsertLine(QString(), 0, true);
}

void CEditLineStore::fnRecolourAll() {
    fnUpdateWidest();
    // When the colouriser tracks every line itself, all lines are only flagged and coloured on
    // demand. Otherwise every line is coloured now, in order.
    if (m_pColorizer->fnTrackAllLines(m_lines)) {
        std::fill(m_deferred.begin(), m_deferred.end(), 1);
        return;
    }
    std::fill(m_deferred.begin(), m_deferred.end(), 0);
    for (int i = 0; i < fnGetCount(); ++i)
        m_pColorizer->fnColorizeLine(i, m_lines[i], m_colours[static_cast<size_t>(i)], false);
}

void CEditLineStore::fnUpdateWidest() {
    m_nWidest = m_widths.empty() ? 0 : *std::max_element(m_widths.begin(), m_widths.end());
}
