/*
 * Paints a text widget with settable colours and drawing flags. It also gives font helpers: the
 * width and height of a text's bounding box with tabs expanded, and a font derived from another
 * with a given face and pixel height.
 */
#include "app/StaticText.h"

#include <QFontMetrics>
#include <QPainter>

CStaticText::CStaticText(QWidget* parent) : QWidget(parent) {}

void CStaticText::setText(const QString& text) {
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    m_strText = text;
    // It paints its text itself: a screen reader finds it in the description.
    setAccessibleDescription(text);
    if (wasVisible)
        show();
    update();
}

void CStaticText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A fill colour wins over transparency. A transparent, unfilled control paints no background
    // at all.
    if (m_bFilled)
        p.fillRect(rect(), m_clrFill);
    else if (!m_bTransparent)
        p.fillRect(rect(), palette().window());
    p.setFont(font());
    p.setPen(m_clrText);
    p.drawText(rect(), m_nFormat, m_strText);
}

int fnGetTextWidth(const QString& text, const QFont& font) {
    // An empty QRect lets the text spread unconstrained, so a text with several lines counts all
    // of them.
    return QFontMetrics(font).boundingRect(QRect(), Qt::TextExpandTabs, text).width();
}

int fnGetTextHeight(const QString& text, const QFont& font) {
    return QFontMetrics(font).boundingRect(QRect(), Qt::TextExpandTabs, text).height();
}

QFont fnSelectFontOfHeight(const QString& faceName, const QFont& current, int height) {
    QFont f(current);
    f.setFamily(faceName);
    f.setPixelSize(height);
    f.setStretch(QFont::Unstretched);
    f.setWeight(QFont::Medium);
    return f;
}
