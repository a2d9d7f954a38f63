#pragma once

// A window shows its whole title: one that opens, or whose title changes (another language),
// narrower than its title and the title bar's icon and buttons beside it is widened.

#include <QObject>

class QWidget;

// The width a window needs to show its title whole.
int fnTitleWidth(const QWidget* pWindow);

// Widens the window to its title's width where it is narrower.
void fnFitWindowToTitle(QWidget* pWindow);

// Fits every window of the application as it opens or its title changes.
class CWindowTitleFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
