#pragma once

#include <QObject>

class CBackDoor;

// Feeds every key press of the program, once, to the hidden-mode keys, before any window
// handles it; the key still goes on to its window.
class CBackDoorKeys : public QObject {
    Q_OBJECT
public:
    explicit CBackDoorKeys(CBackDoor& backDoor, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CBackDoor& m_backDoor;
};
