#pragma once

#include "app/core/SliderBothModel.h"

#include <QWidget>

class CSliderBoth;

// A thumb of the range slider: it reports its drag steps and its release to the slider.
class CSliderBothBtn : public QWidget {
    Q_OBJECT
public:
    CSliderBothBtn(CSliderBoth* pSlider, bool bLower);
    bool fnIsLower() const { return m_bLower; }
    bool fnIsDragging() const { return m_bDragging; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CSliderBoth* m_pSlider;
    bool m_bLower;
    bool m_bDragging = false;
    int m_nAnchor = 0;
};

// A scale with two draggable thumbs that divides a fixed range into three parts. The owner fills
// fnModel()'s range, step, initial values and minimums before the control is first painted;
// the control initialises itself on its first paint. Every drag step, and a drag end that
// changed the values, posts command(); a press on the control or a thumb sends pressed().
class CSliderBoth : public QWidget {
    Q_OBJECT
public:
    CSliderBoth(QWidget* pParent, int nId, int left, int top, int right);

    CSliderBothModel& fnModel() { return m_model; }
    const CSliderBothModel& fnModel() const { return m_model; }
    int fnId() const { return m_nId; }
    CSliderBothBtn* fnLowerThumb() const { return m_pLower; }
    CSliderBothBtn* fnUpperThumb() const { return m_pUpper; }
    // Applies the constraints to the chosen thumbs and moves them; nothing before the control
    // has initialised itself.
    void fnSetValues(int lower, int upper, bool bMoveLower, bool bMoveUpper);

    // From the thumbs.
    void fnOnThumbPressed();
    void fnOnThumbStep(int dx, bool bLower);
    void fnOnThumbReleased();

signals:
    void command(int id);
    void pressed();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void fnPlaceThumbs();
    void fnPostCommand();
    void fnInitialise();

    CSliderBothModel m_model;
    int m_nId;
    CSliderBothBtn* m_pLower;
    CSliderBothBtn* m_pUpper;
    bool m_bInitPosted = false;
};
