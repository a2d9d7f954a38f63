/*
 * Draws and drives a two-thumb range slider. The control owns a CSliderBothModel that holds the
 * values and thumb positions, and two CSliderBothBtn children that paint pointers and turn mouse
 * drags into relative steps. A thumb's drag steps and its release are posted to the UI thread.
 * There the control feeds them to the model, places both thumbs again from the model's pixel edges
 * and posts command() with its id. The model is initialised lazily: the first paint posts
 * fnInitialise once, and fnSetValues and drag steps do nothing until that has run.
 */
#include "app/SliderBoth.h"
#include "ui/core/UiThread.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

CSliderBothBtn::CSliderBothBtn(CSliderBoth* pSlider, bool bLower)
    : QWidget(pSlider), m_pSlider(pSlider), m_bLower(bLower) {
    // The object names tell the two thumbs apart for lookups by name, such as findChild.
    setObjectName(bLower ? QStringLiteral("lowerThumb") : QStringLiteral("upperThumb"));
    // The size comes from the model's constants: the thumb width, and the band between kThumbTop
    // and kThumbBottom as the height, so the shape in paintEvent fills the widget.
    resize(CSliderBothModel::kThumbWidth, CSliderBothModel::kThumbBottom - CSliderBothModel::kThumbTop);
}

void CSliderBothBtn::paintEvent(QPaintEvent*) {
    // A pointer: a body with a point toward the scale, raised edges and three grip lines.
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The point begins 5 pixels above the bottom. For example, a thumb 20 pixels high has straight
    // sides down to y 15 and its tip at (w/2, 19).
    const int tip = h - 5;
    const QPolygon shape(
        {QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, tip), QPoint(w / 2, h - 1), QPoint(0, tip)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(shape);
    p.setPen(Qt::white);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, tip);
    p.setPen(QColor(223, 223, 223));
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, tip - 1);
    p.setPen(Qt::black);
    p.drawLine(w - 1, 0, w - 1, tip);
    p.drawLine(w - 1, tip, w / 2, h - 1);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(w - 2, 1, w - 2, tip - 1);
    p.drawLine(w - 2, tip - 1, w / 2, h - 2);
    // The grip lines lie at y 4, 7 and 10, each a grey line over a white one.
    for (int i = 0; i < 3; ++i) {
        const int y = 4 + i * 3;
        p.setPen(QColor(128, 128, 128));
        p.drawLine(3, y, w - 4, y);
        p.setPen(Qt::white);
        p.drawLine(3, y + 1, w - 4, y + 1);
    }
}

void CSliderBothBtn::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // The anchor is the press position inside the thumb. Because the thumb moves under the cursor,
    // later x values are measured against the same spot on it.
    m_nAnchor = static_cast<int>(e->position().x());
    m_bDragging = true;
    // Grabbing keeps moves and the release coming to this thumb even when the cursor leaves it,
    // for example past the ends of the slider.
    grabMouse();
    // pressed() goes out at once, before any step, unlike the steps and the release, which are
    // posted.
    m_pSlider->fnOnThumbPressed();
}

void CSliderBothBtn::mouseMoveEvent(QMouseEvent* e) {
    if (!m_bDragging)
        return;
    const int dx = static_cast<int>(e->position().x()) - m_nAnchor;
    // Each step is relative to where the thumb stands now: it moves with the values.
    fnRunOnUiThread(
        m_pSlider, [s = m_pSlider, dx, lower = m_bLower] { s->fnOnThumbStep(dx, lower); }, EUiCall::kPost);
}

void CSliderBothBtn::mouseReleaseEvent(QMouseEvent* e) {
    // A release of another button, or one with no press on this thumb, does not end a drag.
    if (e->button() != Qt::LeftButton || !m_bDragging)
        return;
    m_bDragging = false;
    releaseMouse();
    update();
    fnRunOnUiThread(
        m_pSlider, [s = m_pSlider] { s->fnOnThumbReleased(); }, EUiCall::kPost);
}

CSliderBoth::CSliderBoth(QWidget* pParent, int nId, int left, int top, int right)
    : QWidget(pParent), m_nId(nId) {
    setObjectName(QString::number(nId));
    // The height is always the model's kHeight. The width is right minus left, so left 10 and
    // right 310 give 300.
    setGeometry(left, top, right - left, CSliderBothModel::kHeight);
    setFixedHeight(CSliderBothModel::kHeight);
    // The model gets the width before any thumb is placed, so that it can map values to pixels.
    m_model.fnSetWidth(width());
    m_pLower = new CSliderBothBtn(this, true);
    m_pUpper = new CSliderBothBtn(this, false);
    m_pLower->show();
    m_pUpper->show();
}

void CSliderBoth::fnSetValues(int lower, int upper, bool bMoveLower, bool bMoveUpper) {
    // Before the first paint has initialised the model, the call is ignored, so owners set the
    // initial values through fnModel().
    if (!m_model.fnIsInitialised())
        return;
    m_model.fnSetValues(lower, upper, bMoveLower, bMoveUpper);
    fnPlaceThumbs();
    update();
}

void CSliderBoth::fnOnThumbPressed() {
    emit pressed();
}

void CSliderBoth::fnOnThumbStep(int dx, bool bLower) {
    if (!m_model.fnIsInitialised())
        return;
    m_model.fnDragStep(dx, bLower);
    fnPlaceThumbs();
    // Every step posts a command, so the owner hears each intermediate value, not just the final
    // one.
    fnPostCommand();
}

void CSliderBoth::fnOnThumbReleased() {
    // fnDragEnd reports whether ending the drag changed the values; only then does one more
    // command follow.
    if (m_model.fnDragEnd())
        fnPostCommand();
}

void CSliderBoth::fnPostCommand() {
    // Posting delivers the command after the current event has finished and the thumbs are placed.
    // The id tells the owner which slider moved.
    fnRunOnUiThread(
        this, [this] { emit command(m_nId); }, EUiCall::kPost);
}

void CSliderBoth::fnPlaceThumbs() {
    // The lower thumb's right edge sits on the model's lower edge, and the upper thumb's left edge
    // on its upper edge. Both pointers therefore stand outside the span between them.
    m_pLower->move(m_model.fnLowerThumbRight() - CSliderBothModel::kThumbWidth, CSliderBothModel::kThumbTop);
    m_pUpper->move(m_model.fnUpperThumbLeft(), CSliderBothModel::kThumbTop);
}

void CSliderBoth::fnInitialise() {
    m_model.fnInitialise();
    fnPlaceThumbs();
    update();
}

void CSliderBoth::resizeEvent(QResizeEvent*) {
    // The model always learns the new width; the thumbs move only once it is initialised.
    m_model.fnSetWidth(width());
    if (m_model.fnIsInitialised())
        fnPlaceThumbs();
}

void CSliderBoth::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit pressed();
}

void CSliderBoth::paintEvent(QPaintEvent*) {
    // m_bInitPosted makes sure only one initialisation is posted, even if several paints arrive
    // before it runs.
    if (!m_model.fnIsInitialised() && !m_bInitPosted) {
        m_bInitPosted = true;
        fnRunOnUiThread(
            this, [this] { fnInitialise(); }, EUiCall::kPost);
    }
    QPainter p(this);
    // The background is the palette's highlight colour. The model's ticks are drawn in black from
    // y 5 down to each tick's yEnd.
    p.fillRect(rect(), palette().color(QPalette::Highlight));
    p.setPen(Qt::black);
    for (const auto& t : m_model.fnTicks())
        p.drawLine(t.x, 5, t.x, t.yEnd);
    // The groove: sunken, black above and left, white below and right.
    const int right = width() - 9;
    p.setPen(Qt::black);
    p.drawLine(9, 16, right, 16);
    p.drawLine(9, 16, 9, 19);
    p.setPen(Qt::white);
    p.drawLine(9, 19, right, 19);
    p.drawLine(right, 16, right, 19);
}
