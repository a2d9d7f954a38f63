/*
 * Maps the range slider's values to pixels and enforces its constraints as thumbs move. Geometry
 * leaves 14 pixels at each side, so the track spans width minus 28 and fnScale converts units to
 * pixels over it. fnSetValues clamps only the thumbs being moved, using the other thumb's stored
 * value as a bound, and does nothing until fnInitialise has run. Drag steps store values at once;
 * fnDragEnd compares them with the last reported pair.
 */
#include "app/core/SliderBothModel.h"

#include <algorithm>

double CSliderBothModel::fnScale() const {
    if (m_nMax <= m_nMin)
        return 0.0;
    // Width 228 and range 0 to 200 give 200 / 200 = 1 pixel per unit.
    return static_cast<double>(m_nWidth - 28) / static_cast<double>(m_nMax - m_nMin);
}

int CSliderBothModel::fnLowerThumbRight() const {
    // At value 50 and scale 1 this gives 65, while fnUpperThumbLeft gives 64 for the same value.
    return 15 + static_cast<int>(static_cast<double>(m_nLower - m_nMin) * fnScale());
}

int CSliderBothModel::fnUpperThumbLeft() const {
    return 14 + static_cast<int>(static_cast<double>(m_nUpper - m_nMin) * fnScale());
}

void CSliderBothModel::fnSetValues(int lower, int upper, bool bMoveLower, bool bMoveUpper) {
    if (!m_bInitialised)
        return;
    int l = std::max(lower, m_nMin);
    int u = std::min(upper, m_nMax);
    if (bMoveLower) {
        // The gap rule is applied after the minimum lower, so it wins over it.
        l = std::max(m_nMinLower, std::min(u, l));
        if (u - l < m_nMinGap)
            l = u - m_nMinGap;
    }
    if (bMoveUpper) {
        // The gap rule also wins over the top distance: max 200, top distance 30, lower 160, gap
        // 20 caps the upper at 170, then raises it to 180.
        u = std::max(u, l);
        if (m_nMax - u < m_nMinTopDistance)
            u = m_nMax - m_nMinTopDistance;
        if (u - l < m_nMinGap)
            u = l + m_nMinGap;
    }
    if (bMoveLower)
        m_nLower = l;
    if (bMoveUpper)
        m_nUpper = u;
}

void CSliderBothModel::fnInitialise() {
    m_bInitialised = true;
    fnSetValues(m_nInitLower, m_nInitUpper, true, true);
}

void CSliderBothModel::fnDragStep(int dx, bool bLower) {
    const double s = fnScale();
    if (s <= 0.0)
        return;
    // A step smaller than one unit's pixels moves nothing: with scale 2, dx 3 moves one unit and
    // dx -1 none.
    const int units = static_cast<int>(static_cast<double>(dx) / s); // truncated toward zero
    if (bLower)
        fnSetValues(m_nLower + units, m_nUpper, true, false);
    else
        fnSetValues(m_nLower, m_nUpper + units, false, true);
}

bool CSliderBothModel::fnDragEnd() {
    // Stepping back to the reported values reports nothing.
    if (m_nLower == m_nReportedLower && m_nUpper == m_nReportedUpper)
        return false;
    m_nReportedLower = m_nLower;
    m_nReportedUpper = m_nUpper;
    return true;
}

std::vector<CSliderBothModel::stTick> CSliderBothModel::fnTicks() const {
    std::vector<stTick> ticks;
    if (m_nStep <= 0 || m_nMax <= m_nMin)
        return ticks;
    // Integer division drops a partial last interval: range 0 to 205 with step 10 gives 20
    // intervals and 21 ticks.
    const int n = (m_nMax - m_nMin) / m_nStep;
    if (n <= 0)
        return ticks;
    const int half = n / 2;
    ticks.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // Ticks spread over the track from x 14 to width minus 14.
        const int x = 14 + i * (m_nWidth - 28) / n;
        // Every half-th tick is long: with 20 intervals, ticks 0, 10 and 20 are long and the rest
        // short.
        const bool bLong = half < 1 || i % half == 0;
        ticks.push_back({x, bLong ? 11 : 8});
    }
    return ticks;
}
