/*
 * Finds the MDI sub-window around a widget and forwards its area's activation signal to a
 * callback, telling it whether that sub-window is the active one.
 */
#include "ui/SubWindowActivation.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>

bool fnOnSubWindowActivated(QWidget* inside, QObject* context,
                            std::function<void(bool active, QMdiSubWindow* activated)> fn) {
    QWidget* w = inside ? inside->parentWidget() : nullptr;
    // The walk goes up through nested widgets until it meets a sub-window or runs out of parents.
    while (w && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    if (!sub || !sub->mdiArea())
        return false;
    QObject::connect(sub->mdiArea(), &QMdiArea::subWindowActivated, context,
                     [sub, fn = std::move(fn)](QMdiSubWindow* active) { fn(active == sub, active); });
    return true;
}
