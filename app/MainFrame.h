#pragma once

#include "app/core/OutputList.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QTimer;

// The editor's main window.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // Caption: "Movik-" followed by "(untitled)" for a project not saved yet or
    // "(<folder>/<file name>)", or nothing more without a project.
    void fnUpdateTitle();

    // The build list of the output pane.
    COutputList* fnGetOutputList() { return &m_outputList; }
    QMdiArea* fnGetMdiArea() const { return m_pMdiArea; }

    void fnToggleFullScreen();

    // The restore form while one is open.
    QMdiSubWindow* fnGetRestoreForm() const { return m_pRestoreForm; }
    void fnSetRestoreForm(QMdiSubWindow* pForm) { m_pRestoreForm = pForm; }

    // The periodic autosave of the open project (every kAutoSaveMs while a project is open).
    static constexpr int kAutoSaveMs = 5 * 60 * 1000;
    void fnOnAutoSaveTimer();

private:
    COutputList m_outputList;
    QMdiArea* m_pMdiArea;
    QTimer* m_pAutoSave;
    QPointer<QMdiSubWindow> m_pRestoreForm;
    bool m_bWasMaximized = true;
};
