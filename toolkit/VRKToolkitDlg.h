#pragma once

// The download tool's main window: a thin layer over CToolkitModel. Drive work (Online,
// Download, going online for Generate, the upload) runs on a worker thread; its log lines and
// progress reach the window queued, and the questions it asks wait for the user on the
// window's thread. While a transfer runs the buttons, the port list and the image edit are
// disabled, so a second transfer cannot start.

#include "toolkit/core/ToolkitModel.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;

// Control ids, kept as the widgets' object names.
enum E_TOOLKIT_IDS {
    IDC_TK_PORT = 1000,
    IDC_TK_ONLINE = 1001,
    IDC_TK_IMAGE = 1002,
    IDC_TK_TITLE = 1003,
    IDC_TK_STATION = 1005,
    IDC_TK_DOWNLOAD = 1006,
    IDC_TK_GENERATE = 1007,
    IDC_TK_UPLOAD_LOG = 1008,
    IDC_TK_UPLOAD_PROGRESS = 1009,
    IDC_TK_PART_NO = 1011,
    IDC_TK_PARAMETER = 1300,
    IDC_TK_PROGRESS = 1325,
    IDC_TK_LOG = 1326,
    IDC_TK_PROGRAM = 1327,
    IDC_TK_DH = 1328,
    IDC_TK_MH = 1329,
    IDC_TK_UPLOAD = 3,
};

// The confirmation before the servo goes off.
class CDlgConfirm : public QDialog {
    Q_OBJECT
public:
    explicit CDlgConfirm(QWidget* parent = nullptr);
};

class CVRKToolkitDlg : public QDialog, public IToolkitUi {
    Q_OBJECT
public:
    // image: the image object the tool works on (the process-wide one when null).
    explicit CVRKToolkitDlg(QWidget* parent = nullptr, CCfgExchange* pImage = nullptr);
    ~CVRKToolkitDlg() override;

    CToolkitModel& fnModel() { return m_model; }
    // The port (its path; empty for none) and the station (-1 for none) the editor handed over,
    // taken before the connection tried at start.
    void fnTakeHandOver(const QString& portPath, int station);
    // A transfer runs, or the connection tried at start is still to come.
    bool fnIsBusy() const { return m_pWorker != nullptr || m_bStartPending; }
    // Runs drive work on the worker; then, back on the window's thread, after().
    void fnRunOnWorker(const std::function<void()>& work, const std::function<void()>& after = {});

    // IToolkitUi (any thread).
    void fnAddLogLine(const QString& text) override;
    void fnClearLog() override;
    void fnShowProgress(int percent) override;
    void fnHideProgress() override;
    void fnShowOnline(bool bOnline) override;
    void fnShowStation(int station) override;
    bool fnConfirmServoOff() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fnBuildPortList();
    void fnShowParts();
    void fnEnable();
    // A path typed into the port list becomes the selected port.
    void fnTakeTypedPort();
    void fnOnTypedPortEntered();
    void fnOnOnline();
    void fnOnImagePathChanged();
    void fnOnBrowse();
    void fnOnDownload();
    void fnOnGenerate();

    CToolkitModel m_model;
    QComboBox* m_pPort = nullptr;
    QPushButton* m_pOnline = nullptr;
    QLineEdit* m_pImage = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLineEdit* m_pStation = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pPartNo = nullptr;
    QCheckBox* m_pProgram = nullptr;
    QCheckBox* m_pDh = nullptr;
    QCheckBox* m_pMh = nullptr;
    QCheckBox* m_pParameter = nullptr;
    QListWidget* m_pLog = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pDownload = nullptr;
    QPushButton* m_pGenerate = nullptr;
    QThread* m_pWorker = nullptr;
    bool m_bStartPending = true;
};

// The upload dialog of Generate: which parts to read, the save dialog, the upload on a worker
// with its own log and progress.
class CDlgToolkitUpload : public QDialog, public IToolkitLog {
    Q_OBJECT
public:
    CDlgToolkitUpload(CVRKToolkitDlg& owner, QWidget* parent = nullptr);
    ~CDlgToolkitUpload() override;
    // The save dialog; tests put their own answer here.
    std::function<QString()> m_fnAskPath;
    bool fnIsBusy() const { return m_pWorker != nullptr; }

    void fnAddLogLine(const QString& text) override;
    void fnClearLog() override;
    void fnShowProgress(int percent) override;
    void fnHideProgress() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fnOnUpload();

    CVRKToolkitDlg& m_owner;
    QCheckBox* m_pDh = nullptr;
    QCheckBox* m_pMh = nullptr;
    QCheckBox* m_pParameter = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QListWidget* m_pLog = nullptr;
    QPushButton* m_pUpload = nullptr;
    QThread* m_pWorker = nullptr;
};
