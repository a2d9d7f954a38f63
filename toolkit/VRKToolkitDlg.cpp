/*
 * Builds the download tool's main window and Generate's upload dialog on top of CToolkitModel,
 * wiring each widget to a model call. Every drive action goes through fnRunOnWorker, which runs it
 * on one QThread from fnStartWorker. While m_pWorker is set, fnIsBusy is true, fnEnable greys the
 * controls and closing is refused. The model reports back through the IToolkitUi or IToolkitLog
 * methods, which pass each change to the window's thread; only fnConfirmServoOff waits for its
 * answer. Generate goes online on the worker first, then opens CDlgToolkitUpload, whose own worker
 * calls fnUploadAndSave with the dialog as its log.
 */
#include "toolkit/VRKToolkitDlg.h"

#include "toolkit/AboutDlg.h"
#include "toolkit/ToolkitUi.h"

#include "link/ComPortList.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Gives a control id's decimal text, e.g. IDC_TK_PORT 1000 becomes "1000", which serves as the
// widget's object name.
QString fnId(int id) {
    return QString::number(id);
}

// Returns the widget it was given, so a widget can be created and named in one expression.
template <class W> W* fnNamed(W* w, int id) {
    w->setObjectName(fnId(id));
    return w;
}

// A worker that runs work and, on the thread of owner, after.
QThread* fnStartWorker(QObject* owner, const std::function<void()>& work,
                       const std::function<void()>& after) {
    QThread* pThread = QThread::create(work);
    // The finished signal is emitted on the worker thread; giving owner as the context object
    // makes the lambda run on owner's thread, after the work has returned.
    QObject::connect(pThread, &QThread::finished, owner, [pThread, after] {
        pThread->deleteLater();
        if (after)
            after();
    });
    // The thread is started only after the connection exists, so its finished signal cannot be
    // missed.
    pThread->start();
    return pThread;
}

void fnAppendLine(QListWidget* pLog, const QString& text) {
    pLog->addItem(text);
    // Selecting the new last row scrolls the list to the newest line.
    pLog->setCurrentRow(pLog->count() - 1);
}

} // namespace

CDlgConfirm::CDlgConfirm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("133"));
    setWindowTitle(fnToolkitText("Please confirm"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(
        fnToolkitText("It will ") + QStringLiteral("\n\n") + fnToolkitText("1.Servo off") +
        QStringLiteral("\n\n") + fnToolkitText("2.P5-39 set to 0") + QStringLiteral("\n\n") +
        fnToolkitText("3.P5-59 set to 0") + QStringLiteral("\n\n") + fnToolkitText("4.P5-88 set to 0")));
    auto* pButtons = new QDialogButtonBox(this);
    // The four steps listed above are the servo-off writes fnDownload makes on each of three axes
    // once this dialog is accepted.
    QPushButton* pOk = pButtons->addButton(fnToolkitText("Ok"), QDialogButtonBox::AcceptRole);
    pOk->setObjectName(QStringLiteral("1"));
    pButtons->addButton(fnToolkitText("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    // Ok is the default button, so Enter accepts the confirmation.
    pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
    // Wide enough for the whole title beside the title bar's icon and close button.
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    // For example, a title 200 pixels wide in the bold title-bar font gives a minimum width of
    // 310.
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + 110);
}

// ---- the main window ------------------------------------------------------------------------

CVRKToolkitDlg::CVRKToolkitDlg(QWidget* parent, CCfgExchange* pImage)
    : QDialog(parent), m_model(pImage ? *pImage : *CCfgExchange::stFnGetInstance()) {
    setObjectName(QStringLiteral("102"));
    setWindowTitle(QStringLiteral("VRKToolkit  V2.0.0"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // The model's log, progress and question calls now reach this window; the destructor points
    // the model back to null.
    m_model.fnSetUi(this);

    m_pTitle = fnNamed(new QLabel(QStringLiteral("VRK Toolkit     V2.0.0")), IDC_TK_TITLE);
    QFont big = m_pTitle->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_pTitle->setFont(big);
    m_pPartNo = fnNamed(new QLabel, IDC_TK_PART_NO);
    for (QLabel* pBlue : {m_pTitle, m_pPartNo})
        pBlue->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_pPort = fnNamed(new QComboBox, IDC_TK_PORT);
    m_pPort->setMinimumWidth(260);
    // A port the machine does not list (a pty, a by-id name) can be typed as its path.
    m_pPort->setEditable(true);
    // Typed text never becomes an item by itself: each item index must match m_model's port list,
    // because activated passes the index straight to fnSelectPort. fnTakeTypedPort adds typed
    // ports through the model instead.
    m_pPort->setInsertPolicy(QComboBox::NoInsert);
    m_pOnline = fnNamed(new QPushButton, IDC_TK_ONLINE);
    m_pImage = fnNamed(new QLineEdit, IDC_TK_IMAGE);
    m_pBrowse = new QPushButton(QStringLiteral("..."));
    m_pBrowse->setObjectName(QStringLiteral("browse"));
    m_pBrowse->setToolTip(fnToolkitText("Choose the image file"));
    m_pBrowse->setAccessibleName(m_pBrowse->toolTip());
    m_pStation = fnNamed(new QLineEdit, IDC_TK_STATION);
    m_pStation->setMaximumWidth(80);
    m_pProgram = fnNamed(new QCheckBox(fnToolkitText("Program / DV / All section size")), IDC_TK_PROGRAM);
    m_pDh = fnNamed(new QCheckBox(fnToolkitText("DH area")), IDC_TK_DH);
    m_pMh = fnNamed(new QCheckBox(fnToolkitText("MH area")), IDC_TK_MH);
    m_pParameter = fnNamed(new QCheckBox(fnToolkitText("Parameter")), IDC_TK_PARAMETER);
    m_pLog = fnNamed(new QListWidget, IDC_TK_LOG);
    m_pProgress = fnNamed(new QProgressBar, IDC_TK_PROGRESS);
    m_pDownload = fnNamed(new QPushButton(fnToolkitText("Download")), IDC_TK_DOWNLOAD);
    m_pGenerate = fnNamed(new QPushButton(fnToolkitText("Generate *.zq2")), IDC_TK_GENERATE);

    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(fnToolkitText("Com Port")), 0, 0);
    pGrid->addWidget(m_pPort, 0, 1);
    pGrid->addWidget(m_pOnline, 0, 2);
    pGrid->addWidget(new QLabel(fnToolkitText("File:(*.zq2)")), 1, 0);
    pGrid->addWidget(m_pImage, 1, 1);
    pGrid->addWidget(m_pBrowse, 1, 2);
    pGrid->addWidget(new QLabel(fnToolkitText("Station:")), 2, 0);
    pGrid->addWidget(m_pStation, 2, 1, Qt::AlignLeft);
    pGrid->addWidget(new QLabel(fnToolkitText("Part number:")), 3, 0);
    pGrid->addWidget(m_pPartNo, 3, 1, 1, 2);
    auto* pBoxes = new QGridLayout;
    pBoxes->addWidget(m_pProgram, 0, 0);
    pBoxes->addWidget(m_pDh, 0, 1);
    pBoxes->addWidget(m_pParameter, 1, 0);
    pBoxes->addWidget(m_pMh, 1, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pDownload);
    pButtons->addWidget(m_pGenerate);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTitle);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pBoxes);
    pLayout->addLayout(pButtons);
    pLayout->addWidget(m_pProgress);
    pLayout->addWidget(m_pLog, 1);
    resize(560, 480);
    fnAddAboutAction(this);

    // Initialisation: the offline state, the port list, the station, the idle progress bar,
    // the content boxes unchecked and disabled until an image is loaded.
    fnShowOnline(false);
    fnBuildPortList();
    m_pPartNo->clear();
    m_pStation->setText(QString::number(m_model.fnGetStation()));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->hide();
    // With no image loaded yet, the model's enabled and checked parts are presumably all false, so
    // the boxes start disabled and unchecked.
    fnShowParts();

    connect(m_pOnline, &QPushButton::clicked, this, &CVRKToolkitDlg::fnOnOnline);
    connect(m_pPort, &QComboBox::activated, this, [this](int index) { m_model.fnSelectPort(index); });
    connect(m_pPort->lineEdit(), &QLineEdit::returnPressed, this, &CVRKToolkitDlg::fnOnTypedPortEntered);
    connect(m_pImage, &QLineEdit::textChanged, this, &CVRKToolkitDlg::fnOnImagePathChanged);
    connect(m_pBrowse, &QPushButton::clicked, this, &CVRKToolkitDlg::fnOnBrowse);
    connect(m_pDownload, &QPushButton::clicked, this, &CVRKToolkitDlg::fnOnDownload);
    connect(m_pGenerate, &QPushButton::clicked, this, &CVRKToolkitDlg::fnOnGenerate);
    // Any toggle sends all four states at once, so the model always holds a complete set.
    for (QCheckBox* pBox : {m_pProgram, m_pDh, m_pMh, m_pParameter})
        connect(pBox, &QCheckBox::toggled, this, [this] {
            m_model.fnSetCheckedParts(
                {m_pProgram->isChecked(), m_pDh->isChecked(), m_pMh->isChecked(), m_pParameter->isChecked()});
        });
    // The tool tries to connect as soon as its window opens.
    QTimer::singleShot(20, this, [this] {
        // Cleared first, so fnEnable, called once the worker has started, sees only the worker. A
        // port handed over in the 20 ms before this is the one tried.
        m_bStartPending = false;
        fnOnOnline();
    });
}

CVRKToolkitDlg::~CVRKToolkitDlg() {
    // A worker still running is waited for; it asks nothing of the window any more (the window
    // refuses to close while one runs).
    if (m_pWorker) {
        // Blocks until the drive work returns, so the thread object is never deleted while it
        // runs.
        m_pWorker->wait();
        delete m_pWorker;
    }
    m_model.fnSetUi(nullptr);
}

void CVRKToolkitDlg::mousePressEvent(QMouseEvent* event) {
    // The window moves when dragged anywhere on its own surface.
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CVRKToolkitDlg::closeEvent(QCloseEvent* event) {
    // This also covers the moment before the first connection attempt, while m_bStartPending is
    // still set.
    if (fnIsBusy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CVRKToolkitDlg::fnRunOnWorker(const std::function<void()>& work, const std::function<void()>& after) {
    // Only one worker at a time; a call while one runs is dropped, and its after() with it.
    if (m_pWorker)
        return;
    m_pWorker = fnStartWorker(this, work, [this, after] {
        // This lambda runs on the window's thread. m_pWorker is assigned there too, after
        // fnStartWorker returns, so it is always set before this clears it. Clearing it first lets
        // fnEnable see the window as idle.
        m_pWorker = nullptr;
        fnEnable();
        // An image of another model loaded while online lists its ports once offline.
        if (!m_model.fnIsOnline() && m_model.fnPortFilterChanged())
            fnBuildPortList();
        if (after)
            after();
    });
    // Disables the controls now that m_pWorker is set.
    fnEnable();
}

void CVRKToolkitDlg::fnEnable() {
    // The four content boxes are left out; they keep the state fnShowParts gave them.
    const bool bIdle = !fnIsBusy();
    for (QWidget* w :
         {static_cast<QWidget*>(m_pOnline), static_cast<QWidget*>(m_pPort), static_cast<QWidget*>(m_pImage),
          static_cast<QWidget*>(m_pBrowse), static_cast<QWidget*>(m_pStation),
          static_cast<QWidget*>(m_pDownload), static_cast<QWidget*>(m_pGenerate)})
        w->setEnabled(bIdle);
}

void CVRKToolkitDlg::fnBuildPortList() {
    m_pPort->clear();
    // Without a port source, the model keeps its previous list and the combo is refilled from it.
    if (IComPortSource* pSource = fnGetComPortSource())
        m_model.fnBuildPortList(*pSource);
    for (const stToolkitPort& port : m_model.fnGetPorts())
        m_pPort->addItem(fnToolkitPortText(port), port.nPort);
    // The model's selected index is -1 when no port is listed, which leaves the combo with no
    // current item.
    m_pPort->setCurrentIndex(m_model.fnGetSelectedIndex());
}

void CVRKToolkitDlg::fnShowParts() {
    const stToolkitParts enabled = m_model.fnGetEnabledParts();
    const stToolkitParts checked = m_model.fnGetCheckedParts();
    const struct {
        QCheckBox* box;
        bool on, check;
    } boxes[] = {{m_pProgram, enabled.bProgramDv, checked.bProgramDv},
                 {m_pDh, enabled.bDh, checked.bDh},
                 {m_pMh, enabled.bMh, checked.bMh},
                 {m_pParameter, enabled.bParas, checked.bParas}};
    for (const auto& b : boxes) {
        // Blocks toggled while a box is set, so each assignment does not send the model a
        // half-updated set of four states.
        const QSignalBlocker quiet(b.box);
        b.box->setEnabled(b.on);
        b.box->setChecked(b.check);
    }
    // The part number shows only for a loaded image; otherwise the label is empty.
    m_pPartNo->setText(m_model.fnIsImageLoaded() ? m_model.fnGetPartNumberText() : QString());
}

// ---- what the model tells the window (any thread) -------------------------------------------

void CVRKToolkitDlg::fnAddLogLine(const QString& text) {
    fnRunOnThreadOf(
        this, [this, text] { fnAppendLine(m_pLog, text); }, false);
}

void CVRKToolkitDlg::fnClearLog() {
    fnRunOnThreadOf(
        this, [this] { m_pLog->clear(); }, false);
}

void CVRKToolkitDlg::fnShowProgress(int percent) {
    fnRunOnThreadOf(
        this,
        [this, percent] {
            // Out-of-range values are clamped; e.g. the -2 the download reports for a failed
            // parameter write shows as 0.
            m_pProgress->setValue(std::clamp(percent, 0, 100));
            m_pProgress->show();
        },
        false);
}

void CVRKToolkitDlg::fnHideProgress() {
    fnRunOnThreadOf(
        this, [this] { m_pProgress->hide(); }, false);
}

void CVRKToolkitDlg::fnShowOnline(bool bOnline) {
    fnRunOnThreadOf(
        this,
        [this, bOnline] {
            m_pOnline->setText(bOnline ? fnToolkitText("Online") : fnToolkitText("Offline"));
            m_pOnline->setStyleSheet(
                bOnline
                    ? QStringLiteral("QPushButton { background: rgb(255, 255, 0); color: rgb(255, 0, 0); }")
                    : QStringLiteral(
                          "QPushButton { background: rgb(90, 104, 66); color: rgb(20, 255, 197); }"));
        },
        false);
}

void CVRKToolkitDlg::fnShowStation(int station) {
    fnRunOnThreadOf(
        this, [this, station] { m_pStation->setText(QString::number(station)); }, false);
}

bool CVRKToolkitDlg::fnConfirmServoOff() {
    bool bOk = false;
    // Waits (true) for the answer. That wait is what makes capturing bOk by reference sound: it is
    // filled in before fnConfirmServoOff returns.
    fnRunOnThreadOf(
        this,
        [&] {
            CDlgConfirm dlg(this);
            bOk = dlg.exec() == QDialog::Accepted;
        },
        true);
    return bOk;
}

// ---- the user's actions ---------------------------------------------------------------------

void CVRKToolkitDlg::fnTakeTypedPort() {
    const QString text = m_pPort->currentText().trimmed();
    // Text already listed, such as an item's own "Port 3:'...'" label, or text not starting with
    // '/', is left to the combo's selection. For example, "/dev/ttyS9" goes on to the model.
    if (m_pPort->findText(text) >= 0 || !text.startsWith(QLatin1Char('/')))
        return;
    // For a path the model did not list, the model appends the port to its list and selects it;
    // the same port is added here as the last item, keeping indices in step.
    if (m_model.fnSelectPath(text)) {
        const stToolkitPort& port = m_model.fnGetPorts().back();
        m_pPort->addItem(fnToolkitPortText(port), port.nPort);
        m_pPort->setCurrentIndex(m_pPort->count() - 1);
    }
}

void CVRKToolkitDlg::fnTakeHandOver(const QString& portPath, int station) {
    // A station outside 0..255, such as the -1 that means none, leaves the field as it is.
    if (station >= 0 && station <= 255)
        m_pStation->setText(QString::number(station));
    if (portPath.isEmpty())
        return;
    // The size before the call tells a new path, which the model appends, from one it already
    // listed, which only gets selected.
    const int before = static_cast<int>(m_model.fnGetPorts().size());
    if (!m_model.fnSelectPath(portPath))
        return;
    if (m_model.fnGetPorts().size() > before) {
        const stToolkitPort& port = m_model.fnGetPorts().back();
        m_pPort->addItem(fnToolkitPortText(port), port.nPort);
    }
    // Either way the combo follows the model's selection.
    m_pPort->setCurrentIndex(m_model.fnGetSelectedIndex());
}

// Enter in the port box is the box's own (it connects on the port typed), not the window's
// default button's, which would take a connection down again.
void CVRKToolkitDlg::keyPressEvent(QKeyEvent* event) {
    const bool bEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Covers focus in the combo or in its line edit, which is a child of the combo.
    if (bEnter && m_pPort->isAncestorOf(QApplication::focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Enter on the port box connects on the port it shows, as the start does: off the port in use
// first when online on another.
void CVRKToolkitDlg::fnOnTypedPortEntered() {
    // The typed port is taken on the window's thread, before the worker reads the selection.
    fnTakeTypedPort();
    // The station text is read here and copied into the work, so the worker never touches a
    // widget.
    const QString station = m_pStation->text();
    fnRunOnWorker([this, station] {
        // fnOnlineAction goes offline when already online, so going offline first makes it always
        // try to connect.
        if (m_model.fnIsOnline())
            m_model.fnGoOffline();
        m_model.fnOnlineAction(station);
    });
}

void CVRKToolkitDlg::fnOnOnline() {
    fnTakeTypedPort();
    const QString station = m_pStation->text();
    // Toggles the connection: offline when online, otherwise a connection attempt on the selected
    // port.
    fnRunOnWorker([this, station] { m_model.fnOnlineAction(station); });
}

void CVRKToolkitDlg::fnOnImagePathChanged() {
    // Runs on the window's thread and loads the image there, clearing the log first.
    m_model.fnImagePathChanged(m_pImage->text());
    // An image of another model lists that model's ports.
    if (m_model.fnPortFilterChanged() && !m_model.fnIsOnline())
        fnBuildPortList();
    fnShowParts();
}

void CVRKToolkitDlg::fnOnBrowse() {
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), m_pImage->text(), fnToolkitText("Movik Image") + QStringLiteral(" (*.zq2)"));
    // A cancelled dialog returns an empty path and leaves the field alone. A chosen path fires
    // textChanged, which loads the image.
    if (!path.isEmpty())
        m_pImage->setText(path);
}

void CVRKToolkitDlg::fnOnDownload() {
    fnTakeTypedPort();
    const QString path = m_pImage->text();
    const QString station = m_pStation->text();
    // The download may load the image itself, so afterwards the boxes and the part number are
    // refreshed.
    fnRunOnWorker([this, path, station] { m_model.fnDownload(path, station); }, [this] { fnShowParts(); });
}

void CVRKToolkitDlg::fnOnGenerate() {
    fnTakeTypedPort();
    const QString station = m_pStation->text();
    fnRunOnWorker([this, station] { m_model.fnPrepareGenerate(station); },
                  [this] {
                      // Going online may have failed; the log already says why, so no dialog
                      // opens.
                      if (!m_model.fnIsOnline())
                          return;
                      auto* pDlg = new CDlgToolkitUpload(*this, this);
                      // The dialog deletes itself when closed, and open() returns at once.
                      pDlg->setAttribute(Qt::WA_DeleteOnClose);
                      pDlg->open();
                  });
}

// ---- the upload dialog ----------------------------------------------------------------------

CDlgToolkitUpload::CDlgToolkitUpload(CVRKToolkitDlg& owner, QWidget* parent)
    : QDialog(parent), m_owner(owner) {
    setObjectName(QStringLiteral("130"));
    setWindowTitle(fnToolkitText("Upload"));
    m_pDh = fnNamed(new QCheckBox(fnToolkitText("DH")), IDC_TK_DH);
    m_pMh = fnNamed(new QCheckBox(fnToolkitText("MH")), IDC_TK_MH);
    m_pParameter = fnNamed(new QCheckBox(fnToolkitText("Parameter")), IDC_TK_PARAMETER);
    m_pProgress = fnNamed(new QProgressBar, IDC_TK_UPLOAD_PROGRESS);
    m_pLog = fnNamed(new QListWidget, IDC_TK_UPLOAD_LOG);
    m_pUpload = fnNamed(new QPushButton(fnToolkitText("Upload")), IDC_TK_UPLOAD);
    auto* pBoxes = new QHBoxLayout;
    for (QCheckBox* pBox : {m_pDh, m_pMh, m_pParameter}) {
        // All three parts are read unless the user unchecks them.
        pBox->setChecked(true);
        pBoxes->addWidget(pBox);
    }
    pBoxes->addStretch();
    pBoxes->addWidget(m_pUpload);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pBoxes);
    pLayout->addWidget(m_pProgress);
    pLayout->addWidget(m_pLog, 1);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->hide();
    resize(420, 360);
    m_fnAskPath = [this] {
        QFileDialog dlg(this, fnToolkitText("Save Image"), QString(),
                        fnToolkitText("Movik img") + QStringLiteral(" (*.zq2)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("zq2"));
        // The save dialog asks before overwriting an existing file.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        // Returns an empty path when the dialog is cancelled or nothing was chosen.
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    };
    connect(m_pUpload, &QPushButton::clicked, this, &CDlgToolkitUpload::fnOnUpload);
}

CDlgToolkitUpload::~CDlgToolkitUpload() {
    if (m_pWorker) {
        // Blocks until the upload returns, as the main window's destructor does.
        m_pWorker->wait();
        delete m_pWorker;
    }
}

void CDlgToolkitUpload::closeEvent(QCloseEvent* event) {
    if (fnIsBusy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CDlgToolkitUpload::reject() {
    // Escape and the close button do nothing while an upload runs.
    if (!fnIsBusy())
        QDialog::reject();
}

void CDlgToolkitUpload::fnOnUpload() {
    if (m_pWorker)
        return;
    // The log is cleared before the save dialog, so a cancelled save leaves it empty.
    m_pLog->clear();
    // The boxes are read on the dialog's thread, before the worker starts.
    const stUploadChoices choices{m_pDh->isChecked(), m_pMh->isChecked(), m_pParameter->isChecked()};
    const QString path = m_fnAskPath ? m_fnAskPath() : QString();
    // A cancelled save dialog reads nothing from the drive.
    if (path.isEmpty())
        return;
    m_pUpload->setEnabled(false);
    m_pWorker = fnStartWorker(
        this, [this, choices, path] { m_owner.fnModel().fnUploadAndSave(*this, choices, path); },
        [this] {
            m_pWorker = nullptr;
            // Runs on the dialog's thread once the upload has returned, success or failure.
            m_pUpload->setEnabled(true);
        });
}

void CDlgToolkitUpload::fnAddLogLine(const QString& text) {
    fnRunOnThreadOf(
        this, [this, text] { fnAppendLine(m_pLog, text); }, false);
}

void CDlgToolkitUpload::fnClearLog() {
    fnRunOnThreadOf(
        this, [this] { m_pLog->clear(); }, false);
}

void CDlgToolkitUpload::fnShowProgress(int percent) {
    fnRunOnThreadOf(
        this,
        [this, percent] {
            m_pProgress->setValue(std::clamp(percent, 0, 100));
            m_pProgress->show();
        },
        false);
}

void CDlgToolkitUpload::fnHideProgress() {
    fnRunOnThreadOf(
        this, [this] { m_pProgress->hide(); }, false);
}
