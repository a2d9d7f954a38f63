/*
 * Paints a fixed 480×270 picture once at construction: a dark-blue vertical gradient with a large
 * bold title and a smaller line of text below it. The picture is shown as a frameless splash at
 * the screen's top-left corner. paintEvent only copies the stored pixmap, and a single-shot timer
 * accepts the dialog after SHOW_MS.
 */
#include "app/DlgLogo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

// The logo: the program's name on the maker's blue.
QPixmap fnMakeLogo() {
    QPixmap pixmap(480, 270);
    QPainter p(&pixmap);
    QLinearGradient fill(0, 0, 0, pixmap.height());
    fill.setColorAt(0, QColor(0, 70, 150));
    fill.setColorAt(1, QColor(0, 30, 80));
    p.fillRect(pixmap.rect(), fill);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    // The title's box is shortened by 40 px at the bottom so the title sits above centre, and the
    // second line's box starts 120 px down so it sits below the title.
    p.drawText(pixmap.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Movik"));
    QFont small = p.font();
    small.setPixelSize(16);
    small.setBold(false);
    p.setFont(small);
    p.drawText(pixmap.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter,
               QStringLiteral("Quorvel Industrial Automation"));
    return pixmap;
}

} // namespace

CDlgLogo::CDlgLogo(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_bitmap(fnMakeLogo()) {
    setFixedSize(m_bitmap.size());
    move(0, 0);
    QTimer::singleShot(SHOW_MS, this, &QDialog::accept);
}

void CDlgLogo::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, m_bitmap);
}
