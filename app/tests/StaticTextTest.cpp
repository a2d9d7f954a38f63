/*
 * Renders a CStaticText with filling on into a white image and checks the fill colour at the
 * bottom-right corner and somewhere a blue text pixel. It then checks that a longer string
 * measures wider and that a font chosen for 17 pixels has that size.
 */
#include "app/StaticText.h"

#include "TestApp.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

TEST(StaticText, PaintsFillAndText) {
    fnTestApp();
    CStaticText st;
    st.resize(80, 20);
    st.m_bFilled = true;
    st.m_clrFill = QColor(0, 255, 0);
    st.m_clrText = QColor(0, 0, 255);
    st.setText(QStringLiteral("VRK"));
    EXPECT_EQ(st.text(), QStringLiteral("VRK"));
    QImage img(st.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    st.render(&img);
    EXPECT_EQ(img.pixelColor(79, 19), QColor(0, 255, 0)); // the corner is filled
    bool sawText = false;
    // Blue above 128 with green below 128 matches only the text colour, not the green fill or the
    // white background.
    for (int y = 0; y < img.height() && !sawText; ++y)
        for (int x = 0; x < img.width() && !sawText; ++x)
            sawText = img.pixelColor(x, y).blue() > 128 && img.pixelColor(x, y).green() < 128;
    EXPECT_TRUE(sawText);
    EXPECT_GT(fnGetTextWidth(QStringLiteral("WWW"), st.font()),
              fnGetTextWidth(QStringLiteral("W"), st.font()));
    EXPECT_EQ(fnSelectFontOfHeight(QStringLiteral("Sans"), st.font(), 17).pixelSize(), 17);
}
