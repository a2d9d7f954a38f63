#include "app/DlgUpload.h"
#include "foundation/UiText.h"

#include "app/core/OfflineMessage.h"
#include "foundation/DriveWait.h"
#include "foundation/FileContainer.h"
#include "foundation/MsgException.h"
#include "foundation/UiServices.h"
#include "link/DriveCmdSet.h"
#include "taskmgr/CfgExchange.h"
#include "ui/core/UiThread.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

using namespace ImageTransfer;

namespace {

// The worker's progress reaches the dialog on its own thread.
class CQueuedProgress : public ICfgProgress {
public:
    explicit CQueuedProgress(QObject* pTarget, std::function<void(int)> fn)
        : m_pTarget(pTarget), m_fn(std::move(fn)) {}
    void fnOnCfgProgress(int percent) override {
        fnRunOnUiThread(m_pTarget, [fn = m_fn, percent] { fn(percent); });
    }

private:
    QObject* m_pTarget;
    std::function<void(int)> m_fn;
};

QCheckBox* fnBox(QWidget* parent, int id, int textId, const char* text) {
    auto* b = new QCheckBox(fnUiString(textId, text), parent);
    b->setObjectName(QString::number(id));
    b->setChecked(true);
    return b;
}

QDialogButtonBox* fnOkCancel(QDialog* dlg) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return buttons;
}

} // namespace

CDlgUpload::CDlgUpload(IUploadHost* pHost, const QString& partNo, const QString& machineKey,
                       CCfgExchange& image, const CDevInfo& devInfo, CParaMgr* pParas,
                       const QString& filePath, QWidget* pParent)
    : QDialog(pParent), m_pHost(pHost), m_image(image), m_devInfo(devInfo), m_pParas(pParas),
      m_strPath(filePath) {
    setObjectName(QStringLiteral("416"));
    setWindowTitle(fnUiString(61162, "Data exchange"));
    resize(480, 360);
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("448"));
    const struct {
        int id;
        const char* tip;
        QStyle::StandardPixmap icon;
    } tools[] = {{ID_OPEN, "開啟組態檔", QStyle::SP_DialogOpenButton},
                 {ID_SAVE, "儲存組態檔", QStyle::SP_DialogSaveButton},
                 {ID_READ, "讀取組態", QStyle::SP_ArrowUp},
                 {ID_WRITE, "寫入組態", QStyle::SP_ArrowDown}};
    for (const auto& t : tools) {
        QAction* a = m_pToolBar->addAction(style()->standardIcon(t.icon), fnUiString(t.id, t.tip));
        a->setObjectName(QStringLiteral("cmd%1").arg(t.id));
        a->setData(t.id);
    }
    connect(m_pToolBar, &QToolBar::actionTriggered, this, [this](QAction* a) {
        switch (a->data().toInt()) {
        case ID_OPEN: {
            const QString path =
                QFileDialog::getOpenFileName(this, fnUiString(61163, "Open Data exchange file"), QString(),
                                             fnUiString(61164, "DataExchange (*.zq2)"));
            if (!path.isEmpty())
                fnOpenImageFile(path);
            break;
        }
        case ID_SAVE: {
            QFileDialog dlg(this, fnUiString(61165, "Exchange file"), QString(),
                            fnUiString(61164, "DataExchange (*.zq2)"));
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setDefaultSuffix(QStringLiteral("zq2"));
            if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
                fnSaveImageFile(dlg.selectedFiles().constFirst());
            break;
        }
        case ID_READ:
            m_image.m_bHasProgramDv = m_image.m_bHasDh = m_image.m_bHasMh = m_image.m_bHasParas = 1;
            fnStartReadFromDrive();
            break;
        case ID_WRITE:
            fnStartWriteToDrive();
            break;
        default:
            break;
        }
        fnUpdateToolbar();
    });
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QString::number(IDC_PROGRESS));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->resize(200, 16);
    m_pProgress->hide();
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QString::number(IDC_LIST));

    m_image.fnReset();
    m_image.m_strPartNo = partNo;
    m_image.m_strMachineKey = machineKey;
    m_pToolBar->setVisible(m_strPath.isEmpty());
    fnUpdateToolbar();
    fnLayout();
    // Message boxes of the worker are asked on the window's thread while the worker waits; a
    // request or transfer that throws says why in a message box.
    m_runner.fnSetOnError([](const QString& text) { fnGetUiServices()->fnMessageBox(text); });
    if (!m_strPath.isEmpty())
        QTimer::singleShot(2, this, [this] { fnStartReadFromDrive(); });
}

CDlgUpload::~CDlgUpload() {
    m_runner.fnWaitForEnd();
    m_image.m_bReady = false;
}

void CDlgUpload::fnLayout() {
    const QRect r = rect();
    // Laid out before the dialog is shown too: whether the toolbar belongs to it, not whether it
    // is on the screen yet.
    const int top = m_pToolBar->isHidden() ? 0 : m_pToolBar->sizeHint().height();
    m_pToolBar->setGeometry(0, 0, r.width(), top);
    m_pProgress->move(0, r.height() - m_pProgress->height());
    m_pList->setGeometry(0, 50, r.width(), std::max(0, r.height() - 100));
}

void CDlgUpload::resizeEvent(QResizeEvent*) {
    fnLayout();
}

void CDlgUpload::fnUpdateToolbar() {
    for (QAction* a : m_pToolBar->actions()) {
        const int id = a->data().toInt();
        a->setEnabled(!m_bWorking && (id != ID_WRITE || m_image.m_bReady));
    }
}

void CDlgUpload::fnAddLine(const QString& text) {
    m_pList->addItem(text);
    m_pList->setCurrentRow(m_pList->count() - 1);
}

QStringList CDlgUpload::fnLines() const {
    QStringList lines;
    for (int i = 0; i < m_pList->count(); ++i)
        lines << m_pList->item(i)->text();
    return lines;
}

bool CDlgUpload::fnStartReadFromDrive() {
    if (m_bWorking)
        return false;
    m_pList->clear();
    if (!m_pHost)
        return false;
    if (!m_pHost->fnIsOnline()) {
        m_pHost->fnGoOnline();
        if (!m_pHost->fnIsOnline())
            return false;
    }
    if (!m_image.m_bHasProgramDv) {
        fnReadWhenMatched();
        return m_bWorking;
    }
    // The image is read from what the drive holds: the project has to be there first. A drive
    // that could not be read holds no program found to differ: it is said in the link's words,
    // and nothing is built for it (downloading again would not help).
    fnSetWorking(true);
    if (m_pHost->fnCompareQuiet()) {
        fnCheckDriveProgram(nullptr);
        return m_bWorking;
    }
    // The quiet comparison says no match also for a drive it could not read: whether the drive
    // can be read is asked first, so that nothing is built for a lost drive (the build empties the
    // output list, where the frame has said why the drive was lost).
    fnCheckDriveProgram([this] {
        fnAddLine(fnUiString(61166, "Compile..."));
        if (!m_pHost->fnBuild()) {
            fnAddLine(fnUiString(61167, "Compile...FAIL!"));
            fnSetWorking(false);
            return;
        }
        fnCheckDriveProgram(nullptr);
    });
    return m_bWorking;
}

void CDlgUpload::fnCheckDriveProgram(std::function<void()> whenRead) {
    auto unread = std::make_shared<std::optional<QString>>();
    fnThenDrive([this, unread] { return m_pHost->fnIsDriveProgramMatched(unread.get()); },
                [this, unread, whenRead = std::move(whenRead)](bool bMatched) {
                    if (unread->has_value()) {
                        fnAddLine(fnUiString(64420,
                                             "Error! The drive could not be read to compare it with the "
                                             "project (%1).")
                                      .arg(fnLinkReason(**unread)));
                        fnSetWorking(false);
                        return;
                    }
                    if (whenRead) {
                        whenRead();
                        return;
                    }
                    if (bMatched) {
                        fnReadWhenMatched();
                        return;
                    }
                    fnAddLine(fnUiString(61168, "Error! Project is not match! "));
                    fnAddLine(fnUiString(63671, "Download the project into the drive first, then write the "
                                                "download image again."));
                    fnSetWorking(false);
                });
}

void CDlgUpload::fnReadWhenMatched() {
    // The read stops a running program: the user is asked first, and No leaves it running. What
    // the drive is asked meanwhile (whether its program runs, the program's stop) is waited for
    // on the dialog's worker, the sequence going on when the answer is in.
    const bool bFrameRuns = m_pHost->fnIsProgramRunning();
    fnSetWorking(true);
    auto afterRunState = [this, bFrameRuns](bool bRunning) {
        if (bRunning && !m_image.fnAskReadStop()) {
            fnAddLine(fnUiString(62970, "Nothing was read: the PLC program keeps running."));
            fnSetWorking(false);
            return;
        }
        auto startRead = [this] {
            fnAddLine(fnUiString(61169, "Read data from DUT..."));
            fnStartWorker(ST_READING);
        };
        if (!bRunning) {
            startRead();
            return;
        }
        // Stopped before the words are read, through the frame when it knows the program runs
        // (so that its own state follows).
        const QString stopped = fnUiString(62971, "The PLC program was stopped (P5-01 0).");
        CDriveCmdSet* pCmd = m_image.fnGetCmdSet();
        if (bFrameRuns || !pCmd) {
            if (bFrameRuns)
                m_pHost->fnStopProgram();
            fnAddLine(stopped);
            startRead();
            return;
        }
        auto error = std::make_shared<QString>();
        fnThenDrive(
            [pCmd, error] {
                try {
                    pCmd->fnRunProgram(false);
                } catch (const CMsgException& e) {
                    *error = e.fnText();
                    return false;
                }
                return true;
            },
            [this, error, stopped, startRead](bool bStopped) {
                if (!bStopped) {
                    fnAddLine(*error);
                    fnAddLine(fnUiString(62689, "Fail!"));
                    fnSetWorking(false);
                    return;
                }
                fnAddLine(stopped);
                startRead();
            });
    };
    if (bFrameRuns)
        afterRunState(true);
    else
        fnThenDrive([this] { return m_image.fnDriveProgramMayRun(); }, afterRunState);
}

bool CDlgUpload::fnStartWriteToDrive() {
    if (m_bWorking)
        return false;
    if (!m_image.m_bReady) {
        fnGetUiServices()->fnMessageBox(fnUiString(IDS_NO_DATA, "沒有正確的資料可供寫入"));
        return false;
    }
    if (!m_pHost)
        return false;
    if (!m_pHost->fnIsOnline())
        m_pHost->fnGoOnline();
    if (!m_pHost->fnIsOnline())
        return false; // nothing can be written without the drive
    // The write stops the program: asked first whether the frame knows that it runs or only the
    // drive tells; it is stopped only once every check has passed. The drive's answers are waited
    // for on the dialog's worker, the sequence going on when they are in.
    const bool bFrameRuns = m_pHost->fnIsProgramRunning();
    fnSetWorking(true);
    auto afterRunState = [this, bFrameRuns](bool bRunning) {
        if (bRunning &&
            !fnGetUiServices()->fnAskYesNo(fnUiString(61170, "此動作即將停止PLC程式,確定嗎?"), false)) {
            fnSetWorking(false);
            return;
        }
        const bool bOptions = m_fnDownloadOptions ? m_fnDownloadOptions(m_image) : [this] {
            CDlgDownloadOpt dlg(m_image, this);
            return dlg.exec() == QDialog::Accepted;
        }();
        if (!bOptions) {
            fnSetWorking(false);
            return;
        }
        // Every check of the image and the drive comes before the first request that changes it.
        auto why = std::make_shared<QString>();
        fnThenDrive([this, why] { return m_image.fnCheckBeforeWrite(*why); },
                    [this, why, bFrameRuns](bool bChecked) {
                        if (!bChecked) {
                            fnSetWorking(false);
                            fnGetUiServices()->fnMessageBox(*why);
                            return;
                        }
                        if (bFrameRuns)
                            m_pHost->fnStopProgram();
                        fnAddLine(QString());
                        fnAddLine(fnUiString(61171, "Write data to DUT..."));
                        fnStartWorker(ST_WRITING);
                    });
    };
    CDriveCmdSet* pCmd = m_image.fnGetCmdSet();
    if (bFrameRuns || !pCmd) {
        afterRunState(bFrameRuns);
    } else {
        auto p5_01 = std::make_shared<std::uint16_t>(0);
        fnThenDrive(
            [pCmd, p5_01] { return pCmd->fnReadP5_01(*p5_01); },
            [p5_01, afterRunState](bool bRead) { afterRunState(bRead && *p5_01 != CDriveCmdSet::RUN_STOP); });
    }
    return m_bWorking;
}

void CDlgUpload::fnSetWorking(bool bWorking) {
    m_bWorking = bWorking;
    fnUpdateToolbar();
}

void CDlgUpload::fnThenDrive(std::function<bool()> request, std::function<void(bool)> then) {
    m_runner.fnStart(std::move(request), std::move(then));
}

void CDlgUpload::fnStartWorker(int state) {
    m_nState = state;
    fnSetWorking(true);
    m_runner.fnStart(
        [this, state] {
            CQueuedProgress progress(this, [this](int percent) { fnOnProgress(percent); });
            return state == ST_READING ? m_image.fnUpload(&progress) : m_image.fnDownload(&progress);
        },
        [this](bool bOk) { fnOnWorkerEnd(bOk); });
}

void CDlgUpload::fnOnProgress(int percent) {
    if (percent >= 0) {
        m_pProgress->show();
        m_pProgress->setValue(std::min(percent, 100));
    }
    const QString line = fnProgressLine(m_nState, percent);
    if (!line.isEmpty())
        fnAddLine(line);
    if (percent == 100) {
        QTimer::singleShot(100, this, [this] {
            m_pProgress->hide();
            fnAddLine(QStringLiteral("================="));
        });
    }
}

void CDlgUpload::fnOnWorkerEnd(bool bSuccess) {
    m_bWorking = false;
    fnReportResult(bSuccess);
    fnUpdateToolbar();
    emit workFinished(bSuccess);
}

void CDlgUpload::fnReportResult(bool bSuccess) {
    // A failed read says why before its "Fail!" (a drive that stopped answering, and when).
    if (!bSuccess && m_nState == ST_READING && !m_image.fnGetLastError().isEmpty())
        fnAddLine(m_image.fnGetLastError());
    for (const QString& line : fnReportLines(m_nState, bSuccess, m_image, m_pParas))
        fnAddLine(line);
    if (bSuccess && m_nState == ST_READING && !m_strPath.isEmpty())
        fnSaveImageFile(m_strPath);
}

bool CDlgUpload::fnOpenImageFile(const QString& path) {
    if (m_bWorking)
        return false;
    m_nState = ST_LOADING;
    m_pList->clear();
    fnAddLine(QString());
    fnAddLine(fnUiString(61172, "Read data from \"%1\"...").arg(path));
    // Every load starts from an empty image: a refused file leaves nothing of the one before it.
    m_image.fnReset();
    if (!QFileInfo(path).isFile()) {
        fnReportResult(false);
        return false;
    }
    QString reason;
    if (::fnOpenImageFile(m_image, path, &reason) != CR_OK) {
        // The image is taken only whole: a refused file leaves it as it was, not ready.
        fnGetUiServices()->fnMessageBox(reason.isEmpty() ? fnUiString(IDS_FAILED, "失敗") : reason);
        fnReportResult(false);
        fnUpdateToolbar();
        return false;
    }
    fnReportResult(true);
    fnUpdateToolbar();
    return true;
}

bool CDlgUpload::fnSaveImageFile(const QString& path) {
    m_nState = ST_SAVING;
    fnAddLine(QString());
    fnAddLine(fnUiString(61173, "Saving data to \"%1\"...").arg(path));
    QString reason;
    if (!::fnSaveImageFile(m_image, path, m_devInfo, &reason)) {
        fnReportResult(false);
        // The previous file stays as it was; the box says why the new one is not there.
        fnGetUiServices()->fnMessageBox(reason.isEmpty()
                                            ? fnUiString(IDS_FAILED, "失敗")
                                            : fnUiString(IDS_FAILED, "失敗") + QStringLiteral(": ") + reason);
        return false;
    }
    fnReportResult(true);
    return true;
}

void CDlgUpload::closeEvent(QCloseEvent* e) {
    // The worker uses the image and this window; the dialog stays until it has ended.
    if (m_bWorking) {
        e->ignore();
        return;
    }
    m_image.m_bReady = false;
    QDialog::closeEvent(e);
}

void CDlgUpload::reject() {
    if (m_bWorking)
        return;
    m_image.m_bReady = false;
    QDialog::reject();
}

CDlgUploadOpt::CDlgUploadOpt(CCfgExchange& image, QWidget* pParent) : QDialog(pParent), m_image(image) {
    setObjectName(QStringLiteral("507"));
    setWindowTitle(fnUiString(63666, "Write download image"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(fnUiString(61174, "由專案提供之項目----------------------------------------"), this));
    layout->addWidget(fnBox(this, 1579, 61176, "程式區/DV區"));
    layout->addWidget(
        new QLabel(fnUiString(61175, "由機器上載之項目---------------------------------------"), this));
    layout->addWidget(fnBox(this, 1328, 61178, "DH區"));
    layout->addWidget(fnBox(this, 1329, 61179, "MH區"));
    layout->addWidget(fnBox(this, 1300, 61180, "參數"));
    layout->addWidget(fnOkCancel(this));
}

void CDlgUploadOpt::accept() {
    auto ticked = [this](int id) { return findChild<QCheckBox*>(QString::number(id))->isChecked() ? 1 : 0; };
    m_image.m_bHasProgramDv = ticked(1579);
    m_image.m_bHasDh = ticked(1328);
    m_image.m_bHasMh = ticked(1329);
    m_image.m_bHasParas = ticked(1300);
    QDialog::accept();
}

CDlgDownloadOpt::CDlgDownloadOpt(CCfgExchange& image, QWidget* pParent) : QDialog(pParent), m_image(image) {
    setObjectName(QStringLiteral("450"));
    // No title of its own: the words of the command that opens it.
    setWindowTitle(fnMenuWords(fnUiString(CDlgUpload::ID_WRITE, "寫入組態")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fnBox(this, 1327, 61177, "程式區和DV區(分區組態將同步下載)"));
    layout->addWidget(fnBox(this, 1328, 61178, "DH區"));
    layout->addWidget(fnBox(this, 1329, 61179, "MH區"));
    layout->addWidget(fnBox(this, 1300, 61180, "參數"));
    layout->addWidget(fnOkCancel(this));
    // Only the parts the image holds can be chosen: a part it lacks would write nothing of it.
    const std::pair<int, bool> held[] = {{1327, m_image.m_bHasProgramDv != 0},
                                         {1328, m_image.m_bHasDh != 0},
                                         {1329, m_image.m_bHasMh != 0},
                                         {1300, m_image.m_bHasParas != 0}};
    for (const auto& [id, bHeld] : held) {
        QCheckBox* box = findChild<QCheckBox*>(QString::number(id));
        box->setChecked(bHeld);
        box->setEnabled(bHeld);
    }
}

void CDlgDownloadOpt::accept() {
    auto ticked = [this](int id) { return findChild<QCheckBox*>(QString::number(id))->isChecked(); };
    const bool bProgram = ticked(1327);
    const bool bDh = ticked(1328);
    // The drive's sizes are read only for the DH question, so that a Cancel or a choice that does
    // not need them leaves the drive untouched (the read opens and closes the hidden parameters).
    // The window does not wait for the drive's answers (fnAwaitDrive).
    if (!bProgram && bDh && !fnAwaitDrive([this] { return m_image.fnReadDriveSizes(); })) {
        // Without the drive's sizes the DH question compares against zero. A read that may have
        // left the hidden parameters open says so at once (its failure carries the note): the
        // user is the one to lock the drive again.
        if (const CDriveCmdSet* pCmd = m_image.fnGetCmdSet(); pCmd && pCmd->fnHiddenMayBeOpen())
            if (IUiServices* pUi = fnGetUiServices())
                pUi->fnMessageBox(m_image.fnGetLastError());
    }
    if (!bProgram && bDh &&
        CCfgExchange::stFnImageValue(m_image.m_nDhSize) > CCfgExchange::stFnDriveValue(m_image.m_nDhSize) &&
        !fnGetUiServices()->fnAskYesNo(
            fnUiString(61316, "DH區的大小比機器上所設定的大小還大,這樣會蓋掉其他的分區,確定要繼續嗎?"),
            false))
        return;
    m_image.m_bWriteSizes = bProgram;
    m_image.m_bWriteProgramDv = bProgram;
    m_image.m_bWriteDh = bDh;
    m_image.m_bWriteMh = ticked(1329);
    m_image.m_bWriteParas = ticked(1300);
    QDialog::accept();
}
