/*
 * Edits a device's link settings and searches for a drive, either across every listed port or on
 * the chosen one. _fnBuild makes the widgets, _fnLoad fills them from the saved settings and the
 * device's station, and the first show may start a search by itself. Searches run on m_runner's
 * worker: lines and progress come back through fnRunOnUiThread, and the atomic m_bCancel stops
 * them. The completion handlers re-enable the controls, emit searchFinished and carry out an OK or
 * Cancel deferred during the search. accept checks station, port and path before saving anything.
 */
#include "app/DlgCommSet.h"

#include "ui/core/LangMgr.h"
#include "project/DeviceBase.h"
#include "foundation/Profile.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"
#include "ui/core/UiThread.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Indexed by the saved baud index and by each scan line's nBaudIndex, so the order of the entries
// must stay as it is.
const char* const kBaudTexts[] = {"0:4800",   "1:9600",       "2:19200",      "3:38400",    "4:57600",
                                  "5:115200", "6:115200 X 4", "7:115200 X 8", "8:2.3M bps", "9:4.6M bps"};
// Indexed in the same way by the saved protocol number and the scan lines.
const char* const kProtocolTexts[] = {"0:7,N,2 [ASCII]", "1:7,E,1 [ASCII]", "2:7,O,1 [ASCII]",
                                      "3:8,N,2 [ASCII]", "4:8,E,1 [ASCII]", "5:8,O,1 [ASCII]",
                                      "6:8,N,2 [RTU]",   "7:8,E,1 [RTU]",   "8:8:O,1 [RTU]"};
// These are indices into the tables above: CN3 gets "5:115200", and CN4 gets "7:115200 X 8" with
// "6:8,N,2 [RTU]".
constexpr int kCn3Baud = 5;
constexpr int kCn4Baud = 7;
constexpr int kCn4Protocol = 6;
// This id and kTextFailed are read from the language tables directly, with no English fallback.
constexpr int kTextDone = 193;
// The dialog's own texts (string ids).
constexpr int kTextTitle = 34050;
constexpr int kTextPort = 34051;
constexpr int kTextStation = 34052;
constexpr int kTextBaud = 34053;
constexpr int kTextProtocol = 34054;
constexpr int kTextConnector = 34055;
constexpr int kTextAutoDetect = 34056;
constexpr int kTextDetectPort = 34057;
constexpr int kTextStop = 34058;
constexpr int kTextStationRange = 34059;
constexpr int kTextNoPort = 34060;
constexpr int kTextFailed = 177;

// A machine without a port list.
class CNoPorts : public IComPortSource {
public:
    // With no ports listed, _fnListPorts keeps the saved port as the only choice.
    QList<stSystemPort> fnListPorts() override { return {}; }
};

IComPortSource& fnPortSource() {
    static CNoPorts none;
    IComPortSource* p = fnGetComPortSource();
    // fnGetComPortSource may return null; the local empty source is used then, and it lives for
    // the rest of the program's run.
    return p ? *p : none;
}

std::function<void()>& fnReleaseOthersHook() {
    // One hook shared by all dialogs. It stays empty until stFnSetReleaseOthersHook sets it, and
    // while empty fnStartAutoDetect skips the call.
    static std::function<void()> hook;
    return hook;
}

QString fnId(int id) {
    // Widget object names are the decimal control ids, e.g. IDC_PORT gives "1139".
    return QString::number(id);
}

// A text of the language tables, or the built-in English where no table has it.
QString fnText(ILang& lang, int id, const char* fallback) {
    const QString text = lang.fnGetString(id);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// " (<path> does not exist)" for a port whose path is not there, which a failure on it owes to
// that; nothing otherwise.
QString fnMissingPathNote(int port) {
    const QString path = CComPortPaths::stFnGetPath(port);
    return QFileInfo::exists(path) ? QString()
                                   : QLatin1Char(' ') + fnUiString(60471, "(%1 does not exist)").arg(path);
}

} // namespace

void CDlgCommSet::stFnSetReleaseOthersHook(std::function<void()> hook) {
    // The hook is read each time an auto-detect starts, so a new one applies from the next scan
    // on.
    fnReleaseOthersHook() = std::move(hook);
}

CDlgCommSet::CDlgCommSet(ILang& lang, bool bSilent, IDeviceInst* pStation, int nModelIndex, QWidget* parent)
    : QDialog(parent), m_lang(lang), m_bSilent(bSilent), m_pStation(pStation), m_nModelIndex(nModelIndex) {
    // The connector link; a Q7 drive only answers its own link's settings.
    if (nModelIndex == 1)
        m_pCn4Link = std::make_unique<CHCT_COMM_Q7>();
    else
        m_pCn4Link = std::make_unique<CHCT_COMM>();
    m_pCn3Link = std::make_unique<CHCT_COMM_NORMAL>();
    // _fnLoad fills the widgets that _fnBuild makes, so this order is required.
    _fnBuild();
    _fnLoad();
}

CDlgCommSet::~CDlgCommSet() {
    // The runner, the last member, waits for the search to stop.
    m_bCancel = true;
}

void CDlgCommSet::_fnBuild() {
    setWindowTitle(fnText(m_lang, kTextTitle, "Communication Setting"));
    m_pPort = new QComboBox(this);
    m_pPort->setObjectName(fnId(IDC_PORT));
    m_pPort->setEditable(true);
    // NoInsert keeps typed text out of the item list; _fnSelectedPort parses such text instead.
    m_pPort->setInsertPolicy(QComboBox::NoInsert);
    m_pPort->setMinimumContentsLength(28);
    m_pStationCombo = new QComboBox(this);
    m_pStationCombo->setObjectName(fnId(IDC_STATION));
    m_pStationCombo->setEditable(true);
    m_pStationCombo->setInsertPolicy(QComboBox::NoInsert);
    m_pBaud = new QComboBox(this);
    m_pBaud->setObjectName(fnId(IDC_BAUD));
    m_pProtocol = new QComboBox(this);
    m_pProtocol->setObjectName(fnId(IDC_PROTOCOL));
    m_pRange = new QLabel(QStringLiteral("0x01~0x7F(1~127) "), this);
    m_pRange->setObjectName(fnId(IDC_RANGE));
    m_pRange->setStyleSheet(QStringLiteral("color: red"));
    m_pResults = new QListWidget(this);
    m_pResults->setObjectName(fnId(IDC_RESULTS));
    m_pResults->setMinimumWidth(500);
    m_pAutoDetect = new QPushButton(fnText(m_lang, kTextAutoDetect, "Auto Detect"), this);
    m_pAutoDetect->setObjectName(fnId(IDC_AUTO_DETECT));
    m_pDetectPort = new QPushButton(fnText(m_lang, kTextDetectPort, "Detect This Port"), this);
    m_pDetectPort->setObjectName(fnId(IDC_DETECT_PORT));
    m_pCn3 = new QRadioButton(QStringLiteral("CN3"), this);
    m_pCn3->setObjectName(fnId(IDC_CN3));
    m_pCn4 = new QRadioButton(QStringLiteral("CN4"), this);
    m_pCn4->setObjectName(fnId(IDC_CN4));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);

    // The list holds kMinStation through kMaxStation, and any other number can still be typed.
    for (int n = kMinStation; n <= kMaxStation; ++n)
        m_pStationCombo->addItem(QString::number(n));
    for (const char* t : kBaudTexts)
        m_pBaud->addItem(QString::fromLatin1(t));
    for (const char* t : kProtocolTexts)
        m_pProtocol->addItem(QString::fromLatin1(t));

    auto* form = new QFormLayout;
    form->addRow(fnText(m_lang, kTextPort, "Port"), m_pPort);
    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(m_pStationCombo, 1);
    stationRow->addWidget(m_pRange);
    form->addRow(fnText(m_lang, kTextStation, "Station"), stationRow);
    form->addRow(fnText(m_lang, kTextBaud, "Baud rate"), m_pBaud);
    form->addRow(fnText(m_lang, kTextProtocol, "Protocol"), m_pProtocol);
    auto* connector = new QGroupBox(fnText(m_lang, kTextConnector, "Connector"), this);
    auto* connRow = new QHBoxLayout(connector);
    connRow->addWidget(m_pCn3);
    connRow->addWidget(m_pCn4);
    auto* detectRow = new QHBoxLayout;
    detectRow->addWidget(m_pAutoDetect);
    detectRow->addWidget(m_pDetectPort);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(connector);
    layout->addLayout(detectRow);
    layout->addWidget(m_pResults, 1);
    layout->addWidget(m_pProgress);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgCommSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgCommSet::reject);
    // A click forces that connector's default rate, and for CN4 its protocol too. _fnLoad sets the
    // connector without forcing, so the saved values stay.
    connect(m_pCn3, &QRadioButton::clicked, this, [this] { _fnSetConnector(true, true); });
    connect(m_pCn4, &QRadioButton::clicked, this, [this] { _fnSetConnector(false, true); });
    // While a scan runs the same button stops it.
    connect(m_pAutoDetect, &QPushButton::clicked, this, [this] {
        if (fnIsSearching())
            fnCancelSearch();
        else
            fnStartAutoDetect();
    });
    connect(m_pDetectPort, &QPushButton::clicked, this, &CDlgCommSet::fnStartDetectOnPort);
    // Selecting a result line copies its station and port into the form.
    connect(m_pResults, &QListWidget::currentRowChanged, this, &CDlgCommSet::_fnOnResultSelected);
}

void CDlgCommSet::_fnLoad() {
    const stCommSettings s = stCommSettings::stFnLoad();
    // A saved port of 0 becomes 1, and one above kMaxComPorts becomes kMaxComPorts.
    m_nSavedPort = std::clamp(s.nComPort, 1, kMaxComPorts);
    // The combo must be filled before the checks below look the saved port up in it.
    _fnListPorts();
    // The saved port when it is there; otherwise the first port this machine has.
    m_bSavedPortExists = m_pPort->findData(m_nSavedPort) >= 0 &&
                         !(m_ports.isEmpty() && !QFileInfo::exists(CComPortPaths::stFnGetPath(m_nSavedPort)));
    // If ports are listed but the saved one is absent, the first listed port is chosen instead.
    _fnSelectPort(m_bSavedPortExists || m_ports.isEmpty() ? m_nSavedPort : m_ports.first().nPort);

    // Without a device the dialog opens at kMaxStation. Only the low byte is kept, so a station of
    // 300 would show as 44.
    const int station = m_pStation ? m_pStation->fnGetStationNo() : kMaxStation;
    m_nSavedStation = station & 0xFF;
    m_pStationCombo->setEditText(QString::number(station & 0xFF));
    // A saved index outside the table falls back to the CN4 values.
    m_pBaud->setCurrentIndex(s.nBaudIndex >= 0 && s.nBaudIndex < m_pBaud->count() ? s.nBaudIndex : kCn4Baud);
    m_pProtocol->setCurrentIndex(s.nProtocol >= 0 && s.nProtocol < m_pProtocol->count() ? s.nProtocol
                                                                                        : kCn4Protocol);
    // Not forced, so the saved rate and protocol stay even under CN4, where those combos are
    // disabled.
    _fnSetConnector(s.fnIsCn3(), false);
}

void CDlgCommSet::_fnListPorts() {
    // The ports this machine has, with their adapter and path beside their number, and the saved
    // one when its path (a pseudo-terminal, a name the user typed) leads somewhere.
    m_ports = fnEnumComPorts(fnPortSource());
    m_pPort->clear();
    for (const stComPortEntry& e : m_ports) {
        QString text = e.strPortName;
        if (!e.strFriendlyName.isEmpty())
            text += QStringLiteral(" ") + e.strFriendlyName;
        // Each item reads name, then friendly name if any, then "(path)", and carries the port
        // number as its data.
        text += QStringLiteral(" (%1)").arg(e.strPath);
        m_pPort->addItem(text, e.nPort);
    }
    const QString savedPath = CComPortPaths::stFnGetPath(m_nSavedPort);
    // True when the saved path differs from the default pattern. Port 4's default is "/dev/ttyS3",
    // so any other path saved for it counts as its own.
    const bool bOwnPath = savedPath != QStringLiteral("/dev/ttyS%1").arg(m_nSavedPort - 1);
    // A machine without ports keeps the saved one as the choice, so OK keeps the settings.
    if (m_pPort->findData(m_nSavedPort) < 0 &&
        ((bOwnPath && QFileInfo::exists(savedPath)) || m_ports.isEmpty()))
        m_pPort->addItem(QStringLiteral("COM%1 (%2)").arg(m_nSavedPort).arg(savedPath), m_nSavedPort);
}

// m_bOpened limits the automatic search to the first show; later shows start nothing.
void CDlgCommSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bOpened)
        return;
    m_bOpened = true;
    // A search runs when asked for, or at once when the saved port is not there (CN4 scans every
    // port); the silent form searches the chosen port and accepts what it found.
    if (!m_bCn3 && !m_bSavedPortExists)
        fnStartAutoDetect();
    else if (m_bSilent)
        fnStartDetectOnPort();
}

void CDlgCommSet::_fnSetConnector(bool bCn3, bool bForceSettings) {
    m_bCn3 = bCn3;
    m_pCn3->setChecked(bCn3);
    m_pCn4->setChecked(!bCn3);
    if (bCn3) {
        if (bForceSettings)
            m_pBaud->setCurrentIndex(kCn3Baud);
    } else if (bForceSettings) {
        // CN4 runs at one bit rate and one format only.
        m_pBaud->setCurrentIndex(kCn4Baud);
        m_pProtocol->setCurrentIndex(kCn4Protocol);
    }
    // Rate and protocol can be edited only under CN3, and only while no search runs.
    m_pBaud->setEnabled(bCn3 && !fnIsSearching());
    m_pProtocol->setEnabled(bCn3 && !fnIsSearching());
}

IModbusMaster& CDlgCommSet::_fnCurrentLink() {
    // Read when a search starts. The connector cannot change during a search because
    // _fnSetSearching disables both radio buttons.
    return m_bCn3 ? static_cast<IModbusMaster&>(*m_pCn3Link) : static_cast<IModbusMaster&>(*m_pCn4Link);
}

void CDlgCommSet::_fnSelectPort(int nPort) {
    const int row = m_pPort->findData(nPort);
    if (row >= 0)
        m_pPort->setCurrentIndex(row);
}

int CDlgCommSet::_fnSelectedPort() const {
    const QString text = m_pPort->currentText().trimmed();
    // An item's exact full text is tried first. Typed text shorter than an item's text matches
    // nothing and goes to the parsing below.
    const int row = m_pPort->findText(text);
    if (row >= 0)
        return m_pPort->itemData(row).toInt();
    // A name typed as "COM<n>", or a path of the machine (a pty, a by-id name).
    if (text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = text.mid(3).toInt(&ok);
        // "com12" gives 12, while "COM0", "COMx" or a number above kMaxComPorts gives 0.
        return ok && n >= 1 && n <= kMaxComPorts ? n : 0;
    }
    if (text.startsWith(QLatin1Char('/')))
        return fnComPortForPath(text, fnPortSource());
    return 0;
}

QString CDlgCommSet::fnGetStationText() const {
    return m_pStationCombo->currentText();
}

int CDlgCommSet::fnGetStation() const {
    return fnParseStationText(fnGetStationText());
}

void CDlgCommSet::_fnSetSearching(bool bOn) {
    // All inputs except the auto-detect button, which turns into Stop, are locked during a search.
    for (QWidget* w : {static_cast<QWidget*>(m_pPort), static_cast<QWidget*>(m_pStationCombo),
                       static_cast<QWidget*>(m_pDetectPort), static_cast<QWidget*>(m_pCn3),
                       static_cast<QWidget*>(m_pCn4), static_cast<QWidget*>(m_pResults)})
        w->setEnabled(!bOn);
    m_pBaud->setEnabled(!bOn && m_bCn3);
    m_pProtocol->setEnabled(!bOn && m_bCn3);
    m_pAutoDetect->setText(bOn ? fnText(m_lang, kTextStop, "Stop")
                               : fnText(m_lang, kTextAutoDetect, "Auto Detect"));
    m_pProgress->setVisible(bOn);
}

void CDlgCommSet::fnStartAutoDetect() {
    if (fnIsSearching())
        return;
    // The choice is read before re-listing, which clears the combo, and restored afterwards. A
    // typed name missing from the new list is put back as edit text.
    const int selected = _fnSelectedPort();
    const QString typed = m_pPort->currentText();
    // Re-listing picks up adapters plugged in since the dialog opened.
    _fnListPorts();
    if (m_pPort->findData(selected) >= 0)
        _fnSelectPort(selected);
    else
        m_pPort->setEditText(typed);
    // Both lists are cleared together, so a row of the list widget stays the same index into
    // m_results.
    m_results.clear();
    m_pResults->clear();
    // The drive configuration tool and other programs let go of their ports first.
    if (fnReleaseOthersHook())
        fnReleaseOthersHook()();
    // The scan starts from the saved rate and protocol, not from the ones now shown in the combos.
    const stCommSettings s = stCommSettings::stFnLoad();
    m_bCancel = false;
    // The range is at least 1, because a 0..0 range shows a busy bar instead of progress.
    m_pProgress->setRange(0, std::max<int>(1, static_cast<int>(m_ports.size())));
    m_pProgress->setValue(0);
    _fnSetSearching(true);
    IModbusMaster* pLink = &_fnCurrentLink();
    // Copies are handed to the worker so it reads nothing the UI thread may rebuild. Only
    // m_bCancel and the hooks reach the dialog, and the hooks post back to the UI thread.
    const QList<stComPortEntry> ports = m_ports;
    const int model = m_nModelIndex;
    m_runner.fnStart(
        [this, pLink, ports, model, s] {
            stDetectScanHooks hooks;
            hooks.progress = [this](int done, int) {
                fnRunOnUiThread(this, [this, done] { m_pProgress->setValue(done); });
            };
            hooks.line = [this](const _tagComInfo& line) {
                fnRunOnUiThread(this, [this, line] { _fnOnScanLine(line); });
            };
            fnRunDetectScan(*pLink, ports, model, s.nBaudIndex, s.nProtocol, m_bCancel, hooks);
            // The outcome is carried by the lines; the completion handler ignores this value.
            return true;
        },
        [this](bool) { _fnOnScanDone(); });
}

void CDlgCommSet::_fnOnScanLine(const _tagComInfo& line) {
    m_results << line;
    // Each passing line moves rate and protocol to the ones it answered on, so a later passing
    // line overwrites an earlier one.
    if (line.bPassed) {
        m_pBaud->setCurrentIndex(line.nBaudIndex);
        m_pProtocol->setCurrentIndex(line.nProtocol);
    }
    // A failed line gets the missing-path note when its port's path is not there.
    m_pResults->addItem(line.bPassed ? line.fnGetText() : line.fnGetText() + fnMissingPathNote(line.nPort));
}

void CDlgCommSet::_fnOnScanDone() {
    _fnSetSearching(false);
    // The first drive found is taken into the dialog.
    for (int i = 0; i < m_results.size(); ++i)
        if (m_results[i].bPassed) {
            // The row change runs _fnOnResultSelected, which fills in the station and port.
            m_pResults->setCurrentRow(i);
            break;
        }
    // Emitted before any deferred close, so listeners see the finished results.
    emit searchFinished();
    if (_fnClosePending())
        return;
    // The silent form then searches the port now chosen, and accepts or rejects from there.
    if (m_bSilent)
        fnStartDetectOnPort();
}

void CDlgCommSet::_fnOnResultSelected(int row) {
    if (row < 0 || row >= m_results.size())
        return;
    m_pStationCombo->setEditText(QString::number(m_results[row].nStation));
    _fnSelectPort(m_results[row].nPort);
}

void CDlgCommSet::fnStartDetectOnPort() {
    if (fnIsSearching())
        return;
    const int port = _fnSelectedPort();
    m_bCancel = false;
    // A 0..0 range shows a busy bar, since a single port gives nothing to count.
    m_pProgress->setRange(0, 0);
    _fnSetSearching(true);
    IModbusMaster* pLink = &_fnCurrentLink();
    // The synchronous link tries the dialog's own settings first.
    const int baud = m_pBaud->currentIndex();
    const int protocol = m_pProtocol->currentIndex();
    // Shared so that the worker's write and the completion's read use one int, however long either
    // of them holds it.
    auto station = std::make_shared<int>(0);
    m_runner.fnStart(
        [pLink, port, baud, protocol, station] {
            int b = baud, p = protocol;
            // Port 0 fails without touching the link; fnClose runs in every case, including after
            // a skipped attempt.
            const bool ok = port > 0 && pLink->fnAutoDetect(port, *station, b, p);
            pLink->fnClose(false);
            return ok;
        },
        [this, station](bool ok) { _fnOnPortDetectDone(ok, *station); });
}

void CDlgCommSet::_fnOnPortDetectDone(bool bOk, int station) {
    _fnSetSearching(false);
    // The station is set only on success; a failure leaves the typed one.
    if (bOk)
        m_pStationCombo->setEditText(QString::number(station));
    emit searchFinished();
    if (_fnClosePending())
        return;
    if (m_bSilent) {
        // A found drive that differs from the saved one and is declined makes the dialog reject. A
        // failed silent search still goes through accept, which checks and saves the settings as
        // they stand.
        if (bOk && !_fnMayUseFoundDrive(station)) {
            reject();
            return;
        }
        accept();
        return;
    }
    // The search on one port ends with a word on its outcome; a path that is not there is named.
    fnGetUiServices()->fnMessageBox(bOk ? m_lang.fnGetString(kTextDone)
                                        : m_lang.fnGetString(kTextFailed) +
                                              fnMissingPathNote(_fnSelectedPort()));
}

bool CDlgCommSet::_fnMayUseFoundDrive(int station) {
    const int port = _fnSelectedPort();
    // The same station on the same port needs no question.
    if (station == m_nSavedStation && port == m_nSavedPort)
        return true;
    // The drive found may be another one on the line: it is named and used only when the user
    // says so; No leaves every setting as it was.
    const QString saved =
        QStringLiteral("COM%1 (%2)").arg(m_nSavedPort).arg(CComPortPaths::stFnGetPath(m_nSavedPort));
    // On the same port only the station differs. On another port, both ports are named with their
    // paths.
    const QString question =
        port == m_nSavedPort
            ? fnUiString(
                  60470,
                  "No drive answers as station %1 on %2. The drive found there answers as station %3.\n"
                  "Use station %3?")
                  .arg(m_nSavedStation)
                  .arg(saved)
                  .arg(station)
            : fnUiString(62500,
                         "No drive answers as station %1 on %2. A drive was found on %3 as station %4.\n"
                         "Use it?")
                  .arg(m_nSavedStation)
                  .arg(saved, QStringLiteral("COM%1 (%2)").arg(port).arg(CComPortPaths::stFnGetPath(port)))
                  .arg(station);
    return fnGetUiServices()->fnAskYesNo(question, false);
}

void CDlgCommSet::fnCancelSearch() {
    // This only sets the flag; the worker reads it, and the completion handler does the rest.
    m_bCancel = true;
}

bool CDlgCommSet::_fnClosePending() {
    // The request is cleared before acting, so the accept or reject called here does not find the
    // same request again.
    const E_CLOSE pending = m_ePendingClose;
    m_ePendingClose = CLOSE_NONE;
    if (pending == CLOSE_ACCEPT)
        accept();
    else if (pending == CLOSE_REJECT)
        reject();
    return pending != CLOSE_NONE;
}

void CDlgCommSet::accept() {
    // A running search stops first; the dialog closes when it has ended.
    if (fnIsSearching()) {
        m_bCancel = true;
        m_ePendingClose = CLOSE_ACCEPT;
        return;
    }
    const int station = fnGetStation();
    // Each failed check shows its message and keeps the dialog open, with nothing saved.
    if (station < kMinStation || station > kMaxStation) {
        fnGetUiServices()->fnMessageBox(
            fnText(m_lang, kTextStationRange, "The station must lie within 1~127 (0x01~0x7F)."));
        return;
    }
    const int port = _fnSelectedPort();
    // 0 comes from text that _fnSelectedPort could not turn into a port.
    if (port <= 0) {
        fnGetUiServices()->fnMessageBox(
            fnText(m_lang, kTextNoPort, "There is no port %1.").arg(m_pPort->currentText()));
        return;
    }
    // A port whose path is not there (an adapter unplugged, a path mistyped) is kept only when
    // the user says so: the adapter may be plugged in later.
    if (const QString path = CComPortPaths::stFnGetPath(port);
        !QFileInfo::exists(path) &&
        !fnGetUiServices()->fnAskYesNo(
            fnUiString(60472, "The path %1 of COM%2 does not exist. Keep it anyway?").arg(path).arg(port),
            false))
        return;
    if (m_pStation)
        m_pStation->fnSetStationNo(static_cast<std::uint8_t>(station));
    stCommSettings s;
    s.nComPort = port;
    s.nBaudIndex = m_pBaud->currentIndex();
    s.nProtocol = m_pProtocol->currentIndex();
    // The connector is saved as its number, 3 or 4.
    s.nConnector = m_bCn3 ? 3 : 4;
    s.fnSaveLink();
    // The number keeps leading to the port chosen, also in the next session.
    CProfile().setValue(QStringLiteral("ComPorts/COM%1").arg(port), CComPortPaths::stFnGetPath(port));
    QDialog::accept();
}

void CDlgCommSet::reject() {
    // Same deferral as accept: Cancel during a search stops it, and _fnClosePending rejects once
    // the search ends.
    if (fnIsSearching()) {
        m_bCancel = true;
        m_ePendingClose = CLOSE_REJECT;
        return;
    }
    QDialog::reject();
}

bool fnRunCommSetDialog(CDeviceBase& device, bool bSilent, QWidget* parent, int* pStation) {
    CDlgCommSet dlg(ILangImpl::stFnGetInstance(), bSilent, &device, device.fnGetModelIndex(), parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The station is read after exec returns, while the dialog still exists.
    if (pStation)
        *pStation = dlg.fnGetStation();
    return true;
}
