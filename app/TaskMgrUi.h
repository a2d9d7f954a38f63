#pragma once

#include "taskmgr/TaskMgr.h"

#include <QDialog>
#include <QPointer>

class CMovikApp;
class QLabel;
class QProgressBar;

// The modeless progress window of a build: a status text and a bar from 0 to 100. It stays on
// top of the main window and is only updated while the work runs on the window's thread.
class CDlgProgress : public QDialog {
public:
    explicit CDlgProgress(QWidget* pParent = nullptr);
    // The text changes only when one is given; a position beyond the range shows the bar full.
    void fnSetProgress(int position, const QString& text);
    QString fnGetText() const;
    int fnGetPosition() const;

private:
    QLabel* m_pText;
    QProgressBar* m_pBar;
};

// The application's side of a build: its progress window, the saves the options ask for before
// and after it, and what the windows show when it ends. Installed for the whole process by the
// application object.
class CAppTaskUi : public ITaskMgrUi {
public:
    explicit CAppTaskUi(CMovikApp& app);
    ~CAppTaskUi() override;
    CAppTaskUi(const CAppTaskUi&) = delete;
    CAppTaskUi& operator=(const CAppTaskUi&) = delete;

    void fnSetProgress(int percent, const QString& text) override;
    void fnShowProgress(bool bShow) override;
    int fnSaveBeforeBuild() override;
    void fnBuildFinished(bool bSuccess, int programSize, int saveResult) override;

    // The progress window, made over the main window on first use (null without one).
    CDlgProgress* fnGetProgressDialog();

protected:
    // The program size on the project pane, when there is one.
    virtual void fnShowProgramSize(int programSize);

private:
    CMovikApp& m_app;
    QPointer<CDlgProgress> m_pDialog;
};
