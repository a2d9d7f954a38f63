/*
 * Widens top-level windows too narrow for their title: an application-wide event filter calls the
 * fit on Show and on title change, and the fit measures the title in the bold MDI title-bar font
 * plus fixed room.
 */
#include "ui/WindowTitleFit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

namespace {

// The room a title bar keeps beside the title: the window's icon and its buttons.
constexpr int kTitleRoom = 110;

} // namespace

int fnTitleWidth(const QWidget* pWindow) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(pWindow->windowTitle()) + kTitleRoom;
}

void fnFitWindowToTitle(QWidget* pWindow) {
    if (!pWindow || pWindow->windowTitle().isEmpty() ||
        pWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const Qt::WindowType type = pWindow->windowType();
    if (type != Qt::Dialog && type != Qt::Window)
        return;
    const int need = fnTitleWidth(pWindow);
    if (pWindow->width() >= need)
        return;
    // The maximum is raised first so the limits allow need; e.g. a title 200 px wide gives need
    // 310, and a window 250 wide with maximum 300 ends at 310.
    if (pWindow->maximumWidth() < need)
        pWindow->setMaximumWidth(need);
    pWindow->setMinimumWidth(need);
    pWindow->resize(need, pWindow->height());
}

bool CWindowTitleFit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowTitleChange)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // A hidden window's title change is skipped; its Show event fits it later.
    if (w && w->isWindow() && (type == QEvent::Show || w->isVisible()))
        fnFitWindowToTitle(w);
    return false;
}
