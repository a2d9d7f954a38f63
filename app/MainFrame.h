#pragma once

#include "app/core/OutputList.h"

#include <QMainWindow>

// The editor's main window.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // Caption: "Movik-" followed by the open project's place, or nothing without a project.
    void fnUpdateTitle();

    // The build list of the output pane.
    COutputList* fnGetOutputList() { return &m_outputList; }

private:
    COutputList m_outputList;
};
