#pragma once

#include <vector>

// The rules of the two-thumb range slider without a window: a fixed range divided into three
// consecutive parts by a lower and an upper value, with a minimum for the first part (minimum
// lower), for the third part (minimum distance of the upper value from the top) and for the
// middle part (minimum gap). The widget maps pixels through it and paints what it says.
class CSliderBothModel {
public:
    static constexpr int kHeight = 27;
    static constexpr int kThumbWidth = 10;
    static constexpr int kThumbTop = 8;
    static constexpr int kThumbBottom = 26;

    // Filled by the owner after creating the control and before it is first painted.
    int m_nInitLower = 0;
    int m_nInitUpper = 0;
    int m_nMinLower = 0;
    int m_nMinTopDistance = 0;
    int m_nMinGap = 0;
    int m_nMin = 0;
    int m_nMax = 200;
    int m_nStep = 10;

    int fnLower() const { return m_nLower; }
    int fnUpper() const { return m_nUpper; }
    bool fnIsInitialised() const { return m_bInitialised; }

    // The client width the geometry is computed for.
    void fnSetWidth(int width) { m_nWidth = width; }
    int fnWidth() const { return m_nWidth; }
    // Pixels per unit: (width - 28) / (maximum - minimum); 0 for an empty range.
    double fnScale() const;
    // The lower thumb's right edge and the upper thumb's left edge, in whole pixels.
    int fnLowerThumbRight() const;
    int fnUpperThumbLeft() const;

    // Applies the constraints to the chosen thumbs and stores their values; nothing before the
    // control has initialised itself.
    void fnSetValues(int lower, int upper, bool bMoveLower, bool bMoveUpper);
    // The first paint: the initial values with all constraints (no report to the owner).
    void fnInitialise();
    // One drag step of a thumb by dx pixels (relative to where the thumb is); the owner is told
    // after every step.
    void fnDragStep(int dx, bool bLower);
    // The end of a drag: true when the values differ from the last reported pair (which they
    // then become), so that the owner is told.
    bool fnDragEnd();

    struct stTick {
        int x;
        int yEnd; // the tick runs from y 5 down to here
    };
    // The tick marks of the scale. With fewer than two intervals every tick is a long one.
    std::vector<stTick> fnTicks() const;

private:
    int m_nLower = 0;
    int m_nUpper = 200;
    int m_nReportedLower = 0;
    int m_nReportedUpper = 200;
    int m_nWidth = 0;
    bool m_bInitialised = false;
};
