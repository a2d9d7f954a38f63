#pragma once

#include "app/core/ImageTransferModel.h"
#include "ui/WorkRunner.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CCfgExchange;
class CDevInfo;
class CParaMgr;
class QListWidget;
class QProgressBar;
class QToolBar;

// What the image transfer dialog asks of the main frame and the current device.
class IUploadHost {
public:
    virtual ~IUploadHost() = default;
    virtual bool fnIsOnline() = 0;
    // Takes the port and goes online.
    virtual void fnGoOnline() = 0;
    virtual bool fnIsProgramRunning() = 0;
    virtual void fnStopProgram() = 0;
    // Compares the drive with the project without a message; true when they match.
    virtual bool fnCompareQuiet() = 0;
    // Builds the current device's program; true on success.
    virtual bool fnBuild() = 0;
    // The drive holds the project's program. A drive that could not be read is not found to
    // differ: false, with the link's words in pUnread. Asked on the dialog's worker.
    virtual bool fnIsDriveProgramMatched(std::optional<QString>* pUnread) = 0;
};

// Moves download images between ".zq2" files and drives: reads an image from the drive, writes
// one into it, opens and saves image files. With a file path it reads the drive and saves the
// image to that path without further input. The drive work, the requests before a transfer
// included, runs on a worker thread; while it runs the commands are refused. A read or write
// started says how it went in the list (and workFinished once its transfer has ended).
class CDlgUpload : public QDialog {
    Q_OBJECT
public:
    static constexpr int ID_OPEN = 33641;
    static constexpr int ID_SAVE = 33642;
    static constexpr int ID_READ = 33643;
    static constexpr int ID_WRITE = 33644;
    static constexpr int IDC_PROGRESS = 1325;
    static constexpr int IDC_LIST = 1326;

    CDlgUpload(IUploadHost* pHost, const QString& partNo, const QString& machineKey, CCfgExchange& image,
               const CDevInfo& devInfo, CParaMgr* pParas, const QString& filePath,
               QWidget* pParent = nullptr);
    ~CDlgUpload() override;

    // Starts the read or the write with its questions and checks; true while the dialog is at work
    // on it (fnIsWorking), false when it ended at once (refused, declined, nothing to do).
    bool fnStartReadFromDrive();
    bool fnStartWriteToDrive();
    bool fnOpenImageFile(const QString& path);
    bool fnSaveImageFile(const QString& path);
    void fnReportResult(bool bSuccess);
    void fnAddLine(const QString& text);
    QStringList fnLines() const;
    bool fnIsWorking() const { return m_bWorking; }
    int fnState() const { return m_nState; }

    // The options dialogs and the questions; tests replace them.
    std::function<bool(CCfgExchange&)> m_fnUploadOptions;
    std::function<bool(CCfgExchange&)> m_fnDownloadOptions;

signals:
    void workFinished(bool bSuccess);

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // Asks on the worker whether the drive holds the project's program. A drive that could not be
    // read is said to be so. One that was read goes on with whenRead when it is given; otherwise a
    // match goes on to the read and a drive that differs is said not to match.
    void fnCheckDriveProgram(std::function<void()> whenRead);
    // What follows the drive's comparison with the project: the run state, the stop, the read.
    void fnReadWhenMatched();
    void fnStartWorker(int state);
    // While the dialog waits for the drive or its worker, its commands are refused.
    void fnSetWorking(bool bWorking);
    // Sends request on the worker and goes on with then(its result) on the window's thread: the
    // window never waits for the drive, and nothing it runs meanwhile holds the sequence up.
    void fnThenDrive(std::function<bool()> request, std::function<void(bool)> then);
    void fnOnProgress(int percent);
    void fnOnWorkerEnd(bool bSuccess);
    void fnUpdateToolbar();
    void fnLayout();

    IUploadHost* m_pHost;
    CCfgExchange& m_image;
    const CDevInfo& m_devInfo;
    CParaMgr* m_pParas;
    QString m_strPath;
    int m_nState = ImageTransfer::ST_NONE;
    std::atomic<bool> m_bWorking{false};
    QToolBar* m_pToolBar;
    QProgressBar* m_pProgress;
    QListWidget* m_pList;
    // The transfer's worker; the last member, so that it has ended before any other goes.
    CWorkRunner m_runner{this};
};

// What a new image holds: program and DV come from the project, the rest from the drive.
class CDlgUploadOpt : public QDialog {
    Q_OBJECT
public:
    CDlgUploadOpt(CCfgExchange& image, QWidget* pParent = nullptr);
    void accept() override;

private:
    CCfgExchange& m_image;
};

// What of an image is written into the drive. Opening reads the drive's sizes; a DH larger than
// the drive's, written without the program, is asked about.
class CDlgDownloadOpt : public QDialog {
    Q_OBJECT
public:
    CDlgDownloadOpt(CCfgExchange& image, QWidget* pParent = nullptr);
    void accept() override;

private:
    CCfgExchange& m_image;
};
