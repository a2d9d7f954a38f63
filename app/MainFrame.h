#pragma once

#include <QMainWindow>

// The editor's main window.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // Caption: "Movik-" followed by the open project's place, or nothing without a project.
    void fnUpdateTitle();
};
