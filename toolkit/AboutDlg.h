#pragma once

// The download tool's about box: the program's name and version, and OK. The main window offers
// it in its context menu and on F1.

#include <QDialog>

class QAction;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// Adds "About VRKToolkit..." to the window's context menu and to F1; the box opens modal over it.
QAction* fnAddAboutAction(QWidget* pWindow);
