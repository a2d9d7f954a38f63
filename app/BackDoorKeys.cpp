#include "app/BackDoorKeys.h"

#include "app/core/BackDoor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

CBackDoorKeys::CBackDoorKeys(CBackDoor& backDoor, QObject* parent) : QObject(parent), m_backDoor(backDoor) {}

bool CBackDoorKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key press travels from the focus widget up to its window; count it at its first stop.
    QWidget* first = QApplication::focusWidget();
    if (!first)
        first = QApplication::activeWindow();
    if (watched == first)
        m_backDoor.fnOnKey(static_cast<QKeyEvent*>(event)->key());
    return false;
}
