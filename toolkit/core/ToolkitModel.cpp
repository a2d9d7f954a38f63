#include "toolkit/core/ToolkitModel.h"

#include "foundation/Clock.h"
#include "foundation/FileContainer.h"
#include "foundation/KeySettings.h"
#include "foundation/MsgException.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/CommLinkFactory.h"
#include "link/ComPortPaths.h"
#include "link/CommSettings.h"
#include "link/ModbusMaster.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("CHCT_COMM/");
const QString kRule = QStringLiteral("=================");
constexpr int kRulePauseMs = 100;

// Parameters the confirmation clears on each of the three axes before the program is written.
constexpr int kClearedParas[] = {39, 59, 88};

} // namespace

QString fnToolkitText(const char* english) {
    return QCoreApplication::translate("VRKToolkit", english);
}

CToolkitProfile::CToolkitProfile()
    : QSettings(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("VRKToolkit")) {}

bool fnToolkitPortPasses(const QString& friendlyName, const CDevInfo& identity) {
    const QString name = friendlyName.toUpper();
    if (identity.m_nFamily == 3 && identity.m_nSeries == 6 &&
        (identity.m_nType == 5 || identity.m_nType == 6))
        return name.contains(QLatin1String("SILICON"));
    if (identity.m_nFamily == 3 && identity.m_nSeries == 7 && identity.m_nType == 0)
        return name.contains(QLatin1String("VRKA-Q7"));
    return false;
}

QString fnToolkitPortText(const stToolkitPort& port) {
    const QString text = fnToolkitText("Port %1:'%2'")
                             .arg(port.nPort)
                             .arg(port.strName.isEmpty() ? port.strPath : port.strName);
    return port.bAdapter ? fnToolkitText("%1 - drive adapter").arg(text) : text;
}

// The percent of an image write chooses its log line (transfer mode 3 only).
class CToolkitModel::CDownloadProgress : public ICfgProgress {
public:
    explicit CDownloadProgress(CToolkitModel& model) : m_model(model) {}
    void fnOnCfgProgress(int percent) override {
        IToolkitUi* pUi = m_model.m_pUi;
        if (!pUi)
            return;
        pUi->fnShowProgress(percent);
        if (m_model.m_nTransferMode != 3)
            return;
        const char* line = nullptr;
        switch (percent) {
        case -2:
            line = "Writing \"Parameter\"...FAIL!";
            break;
        case 2:
            line = "Writing \"Parameter\"...";
            break;
        case 5:
            line = "Writing \"Section size configuration\"...";
            break;
        case 15:
            line = "Writing \"DV\"...";
            break;
        case 30:
            line = "Writing \"Program\"...";
            break;
        case 50:
            line = "Writing \"DH\"...";
            break;
        case 70:
            line = "Writing \"MH\"...";
            break;
        case 85:
            line = "Burning and verifying...";
            break;
        case 100:
            line = "Finished.";
            break;
        default:
            break;
        }
        if (line)
            pUi->fnAddLogLine(fnToolkitText(line));
        if (percent == 100) {
            // The last line stays a moment with the full bar before the rule closes the block.
            fnGetClock()->fnSleepMs(kRulePauseMs);
            pUi->fnHideProgress();
            pUi->fnAddLogLine(kRule);
        }
    }

private:
    CToolkitModel& m_model;
};

// The percent of an upload chooses its line in the upload dialog's log.
class CToolkitModel::CUploadProgress : public ICfgProgress {
public:
    explicit CUploadProgress(IToolkitLog& log) : m_log(log) {}
    void fnOnCfgProgress(int percent) override {
        m_log.fnShowProgress(percent);
        const char* line = nullptr;
        switch (percent) {
        case 2:
            line = "Reading parameter from DUT...";
            break;
        case 10:
            line = "Reading \"DV\" from DUT...";
            break;
        case 30:
            line = "Reading \"Program\" from project...";
            break;
        case 50:
            line = "Reading \"DH\" from DUT...";
            break;
        case 60:
            line = "Reading \"MH\" from DUT...";
            break;
        case 100:
            line = "Reading finished.";
            break;
        default:
            break;
        }
        if (line)
            m_log.fnAddLogLine(fnToolkitText(line));
        if (percent == 100) {
            fnGetClock()->fnSleepMs(kRulePauseMs);
            m_log.fnHideProgress();
            m_log.fnAddLogLine(kRule);
        }
    }

private:
    IToolkitLog& m_log;
};

CToolkitModel::CToolkitModel(CCfgExchange& image) : m_image(image) {
    m_imageId.m_nFamily = kStartFamily;
    m_imageId.m_nSeries = kStartSeries;
    m_imageId.m_nType = kStartType;
    m_strPartNo = m_imageId.fnGetModelName();
    m_cmd.fnSetDevInfo(&m_imageId);
    m_cmd.fnSetStationSource(this);
    m_paras.fnSetCmdProvider(this);
    m_paras.m_devInfo = m_imageId;
    m_paras.m_pProgress = this;
    m_image.fnSetSources(this, nullptr, nullptr, &m_paras);
}

CToolkitModel::~CToolkitModel() {
    m_image.fnSetSources(nullptr, nullptr, nullptr, nullptr);
    if (m_pLink)
        m_pLink->fnClose(true);
}

void CToolkitModel::fnLog(const QString& text) {
    if (m_pUi)
        m_pUi->fnAddLogLine(text);
}

void CToolkitModel::fnMessage(const QString& text) {
    if (IUiServices* pUi = fnGetUiServices())
        pUi->fnMessageBox(text);
}

void CToolkitModel::fnLogOpenFailure(const stToolkitPort& port, const QString& linkError) {
    const QString path = CComPortPaths::stFnGetPath(port.nPort);
    if (!QFileInfo::exists(path)) {
        fnLog(fnToolkitText("%1: the path %2 does not exist.").arg(fnToolkitPortText(port), path));
        return;
    }
    // The system's reason where it refuses access (permissions), else the link's (in use).
    const QByteArray native = QFile::encodeName(path);
    const QString why = ::access(native.constData(), R_OK | W_OK) != 0
                            ? QString::fromLocal8Bit(std::strerror(errno))
                            : linkError;
    fnLog(fnToolkitText("%1: the port %2 cannot be opened (%3).").arg(fnToolkitPortText(port), path, why));
}

void CToolkitModel::fnOnParaProgress(const QString& text) {
    fnLog(text);
}

bool CToolkitModel::fnSameModel(const CDevInfo& a, const CDevInfo& b) const {
    return a.m_nFamily == b.m_nFamily && a.m_nSeries == b.m_nSeries && a.m_nType == b.m_nType;
}

// ---- the port list --------------------------------------------------------------------------

void CToolkitModel::fnBuildPortList(IComPortSource& source) {
    m_pSource = &source;
    m_ports.clear();
    QSet<QString> stable;
    for (const stSystemPort& p : source.fnListPorts())
        if (!p.strById.isEmpty())
            stable.insert(p.strById);
    QList<stToolkitPort> others;
    for (const stComPortEntry& e : fnEnumComPorts(source)) {
        stToolkitPort port;
        port.nPort = e.nPort;
        port.strName = e.strFriendlyName;
        port.strPath = e.strPath;
        port.bAdapter = fnToolkitPortPasses(e.strFriendlyName, m_imageId);
        (stable.contains(e.strPath) ? m_ports : others) << port;
    }
    m_ports << others;
    const int wanted = CToolkitProfile().value(kSection + QStringLiteral("ComPortSel"), kDefaultPort).toInt();
    m_nSelected = -1;
    for (int i = 0; i < m_ports.size() && m_nSelected < 0; ++i)
        if (m_ports[i].nPort == wanted)
            m_nSelected = i;
    for (int i = 0; i < m_ports.size() && m_nSelected < 0; ++i)
        if (m_ports[i].bAdapter)
            m_nSelected = i;
    if (m_nSelected < 0 && !m_ports.isEmpty())
        m_nSelected = 0;
    m_nListModel = m_imageId.fnGetModelIndex();
    m_bFilterChanged = false;
}

void CToolkitModel::fnSelectPort(int index) {
    if (index < 0 || index >= m_ports.size())
        return;
    m_nSelected = index;
    CToolkitProfile().setValue(kSection + QStringLiteral("ComPortSel"), m_ports[index].nPort);
}

namespace {

// The machine's ports with the paths typed before: a path typed next takes a number none of
// them holds, even where an earlier typed path is not there (yet).
class CPortsWithTyped : public IComPortSource {
public:
    CPortsWithTyped(IComPortSource& source, const QList<stToolkitPort>& listed)
        : m_source(source), m_listed(listed) {}
    QList<stSystemPort> fnListPorts() override {
        QList<stSystemPort> ports = m_source.fnListPorts();
        for (const stToolkitPort& p : m_listed)
            if (std::none_of(ports.cbegin(), ports.cend(), [&](const stSystemPort& s) {
                    return s.strPath == p.strPath || s.strById == p.strPath;
                }))
                ports << stSystemPort{p.strPath, QString(), QString()};
        return ports;
    }
    bool fnIsPresent(const QString& path) override {
        return m_source.fnIsPresent(path) ||
               std::any_of(m_listed.cbegin(), m_listed.cend(),
                           [&](const stToolkitPort& p) { return p.strPath == path; });
    }

private:
    IComPortSource& m_source;
    const QList<stToolkitPort>& m_listed;
};

} // namespace

bool CToolkitModel::fnSelectPath(const QString& path) {
    const QString typed = path.trimmed();
    if (typed.isEmpty())
        return false;
    for (int i = 0; i < m_ports.size(); ++i)
        if (m_ports[i].strPath == typed) {
            fnSelectPort(i);
            return true;
        }
    IComPortSource* pSource = m_pSource ? m_pSource : fnGetComPortSource();
    if (!pSource)
        return false;
    stToolkitPort port;
    CPortsWithTyped withTyped(*pSource, m_ports);
    port.nPort = fnComPortForPath(typed, withTyped);
    if (port.nPort <= 0)
        return false;
    port.strPath = typed;
    m_ports << port;
    fnSelectPort(static_cast<int>(m_ports.size() - 1));
    return true;
}

// ---- the drive ------------------------------------------------------------------------------

IModbusMaster& CToolkitModel::fnLink() {
    // Any identity but Q7 talks through the plain CN4 link.
    const int model = m_imageId.fnGetModelIndex() == 1 ? 1 : 0;
    if (!m_pLink || model != m_nLinkModel) {
        if (m_pLink)
            m_pLink->fnClose(true);
        m_pLink = fnCreateCommLink(model, 4);
        m_nLinkModel = model;
        m_cmd.fnSetLink(m_pLink.get());
    }
    return *m_pLink;
}

void CToolkitModel::fnGoOffline() {
    if (m_pLink)
        m_pLink->fnClose(true);
    m_bOnline = false;
    if (m_pUi)
        m_pUi->fnShowOnline(false);
}

bool CToolkitModel::fnOnlineAction(const QString& stationText) {
    bool ok = false;
    const int station = fnParseStationText(stationText, &ok);
    if (ok && station >= 0 && station <= 255)
        m_nStation = station;
    CToolkitProfile().setValue(kSection + QStringLiteral("Station"), stationText);
    if (m_bOnline) {
        fnGoOffline();
        return false;
    }
    if (m_nSelected < 0 || m_nSelected >= m_ports.size()) {
        fnLog(
            fnToolkitText("No serial port found: connect the drive's adapter or type the path of its port."));
        return false;
    }
    IModbusMaster& link = fnLink();
    link.fnClose(true);
    const stToolkitPort selected = m_ports[m_nSelected];
    const int port = selected.nPort;
    if (link.fnOpen(port, kBaudIndex, kProtocol) != 1) {
        fnLogOpenFailure(selected, link.fnGetLastError());
        fnGoOffline();
        return false;
    }
    std::uint16_t p3_00 = 0;
    if (m_cmd.fnReadP3_00(p3_00)) {
        m_nStation = p3_00;
    } else {
        int found = 0, baud = kBaudIndex, protocol = kProtocol;
        if (!link.fnAutoDetect(port, found, baud, protocol)) {
            fnLog(fnToolkitText("No drive answers on %1.").arg(fnToolkitPortText(selected)));
            fnGoOffline();
            return false;
        }
        m_nStation = found;
        if (m_pUi)
            m_pUi->fnShowStation(found);
        // The detection leaves the port closed: the drive is talked to on what it found.
        if (link.fnOpen(port, baud, protocol) != 1) {
            fnLogOpenFailure(selected, link.fnGetLastError());
            fnGoOffline();
            return false;
        }
    }
    // The drive's identity decides the model check and goes into every image read from it: a
    // drive that does not tell it is not taken as online.
    CDevInfo drive;
    bool bIdentity = false;
    try {
        bIdentity = m_cmd.fnReadDevIdentity(drive);
    } catch (const CMsgException& e) {
        // A drive that tells its identity but not its versions is not online; the log says why.
        fnLog(e.fnText());
    }
    if (!bIdentity) {
        fnGoOffline();
        return false;
    }
    m_driveId = drive;
    m_bOnline = true;
    if (m_pUi)
        m_pUi->fnShowOnline(true);
    return true;
}

// ---- the image ------------------------------------------------------------------------------

bool CToolkitModel::fnLoadImage(const QString& path) {
    m_nTransferMode = 2;
    if (m_pUi)
        m_pUi->fnClearLog();
    // Every load starts from an empty image, so a refused file leaves none.
    m_image.fnDiscard();
    m_bImageLoaded = false;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // The file is checked and unscrambled in memory: no unscrambled copy is left on the disk.
    CStoragePtr root;
    HRESULT hr = S_OK;
    QString why;
    const int r = fnLoadStorageFile(path, FK_IMAGE, root, &hr, STGM_OPEN_READ, &why);
    if (r != CR_OK) {
        // What a refused file would have shown goes with it.
        m_strPartNo.clear();
        m_strMachineKey.clear();
    }
    if (r == CR_FAIL) {
        // A sound block around something that is no (whole) compound file: a cut-short copy.
        fnMessage(fnToolkitText("The image file is damaged or incomplete: %1").arg(why));
        return false;
    }
    if (r != CR_OK) {
        fnMessage(fnToolkitText(r == CR_ID_NOT_MATCH ? "ID is not match"
                                                     : g_strContainerResult[r > 0 && r < 10 ? r : 0]));
        return false;
    }
    CDevInfo identity;
    if (fnFailed(identity.fnLoad(root.get(), nullptr)) || m_image.fnLoad(root.get(), nullptr) != S_OK) {
        m_strPartNo.clear();
        m_strMachineKey.clear();
        // The box says why, so that an image changed on the disk is not taken for a bad link.
        const QString why = m_image.fnGetLastError();
        fnMessage(why.isEmpty() ? fnToolkitText("Fail!")
                                : fnToolkitText("Fail!") + QStringLiteral("\n\n") + why);
        return false;
    }
    if (identity.fnGetModelIndex() != m_nListModel)
        m_bFilterChanged = true;
    m_imageId = identity;
    m_paras.m_devInfo = identity;
    m_strMachineKey = m_image.m_strMachineKey;
    m_strPartNo = m_image.m_strPartNo;
    if (!m_strMachineKey.isEmpty())
        m_strPartNo += QStringLiteral(" (Machine key=xxxx)");
    m_image.m_bReady = true;
    fnLog(fnToolkitText("Load %1 ...finished!").arg(path));
    m_bImageLoaded = true;
    return true;
}

void CToolkitModel::fnImagePathChanged(const QString& path) {
    m_enabled = m_checked = stToolkitParts();
    if (!QFileInfo(path).isFile() || !fnLoadImage(path))
        return;
    m_enabled.bProgramDv = m_image.m_bHasProgramDv != 0;
    m_enabled.bDh = m_image.m_bHasDh != 0;
    m_enabled.bMh = m_image.m_bHasMh != 0;
    m_enabled.bParas = m_image.m_bHasParas != 0;
    m_checked = m_enabled;
}

// ---- writing an image into the drive --------------------------------------------------------

bool CToolkitModel::fnDownload(const QString& imagePath, const QString& stationText) {
    if (!m_bOnline)
        fnOnlineAction(stationText);
    if (!m_bOnline)
        return false;
    if (!m_bImageLoaded && !fnLoadImage(imagePath))
        return false;
    // Every check and every question comes before the first write: a drive of another model, an
    // image that cannot make the write, a refused confirmation or warning, or an empty image
    // leave the drive as it was.
    if (!fnSameModel(m_imageId, m_driveId)) {
        fnMessage(fnToolkitText("Machine is not match!"));
        return false;
    }
    m_image.m_bWriteSizes = m_image.m_bWriteProgramDv = m_checked.bProgramDv;
    m_image.m_bWriteDh = m_checked.bDh;
    m_image.m_bWriteMh = m_checked.bMh;
    m_image.m_bWriteParas = m_checked.bParas;
    // Nothing chosen is nothing to write either: the drive is not touched for it.
    if (!m_image.m_bReady || m_checked == stToolkitParts()) {
        fnMessage(fnToolkitText("No valid data to write!"));
        return false;
    }
    // The questions that need nothing of the drive come before its first request: a No leaves
    // the drive without a single request, the hidden-parameter key included.
    QString why;
    if (!m_image.fnCheckWrite(why)) {
        fnMessage(why);
        return false;
    }
    if (m_checked.bProgramDv && (!m_pUi || !m_pUi->fnConfirmServoOff()))
        return false;
    // What the drive must tell before the write (read only; never throws).
    if (!m_image.fnCheckBeforeWrite(why)) {
        fnMessage(why);
        return false;
    }
    if (!m_checked.bProgramDv && m_checked.bDh) {
        // The DH warning needs the drive's DH section: read with the hidden parameters opened
        // and closed again, nothing else of the drive changes.
        if (!m_image.fnReadDriveSizes()) {
            fnMessage(m_image.fnGetLastError());
            return false;
        }
        if (CCfgExchange::stFnDriveValue(m_image.m_nDhSize) < static_cast<int>(m_image.m_dh.size())) {
            IUiServices* pUi = fnGetUiServices();
            if (!pUi ||
                !pUi->fnAskYesNo(fnToolkitText("The DH section of the image is larger than the one set in "
                                               "the drive, so it would overwrite other sections. Continue?"),
                                 false))
                return false;
        }
    }
    if (!m_checked.bProgramDv) {
        // Without the program the write still stops a running program (the confirmation above
        // covers the program's write): the user is asked first, and No leaves it running.
        std::uint16_t p5_01 = 0;
        if (m_cmd.fnReadP5_01(p5_01) && p5_01 != CDriveCmdSet::RUN_STOP) {
            IUiServices* pUi = fnGetUiServices();
            if (!pUi || !pUi->fnAskYesNo(fnUiString(61170, "This stops the PLC program. Continue?"), false))
                return false;
        }
    }
    if (m_checked.bProgramDv) {
        // The servo goes off on every axis before its program is replaced; these writes are
        // not checked, as the image write that follows checks the drive itself.
        for (int axis = 0; axis < 3; ++axis)
            for (int index : kClearedParas)
                m_cmd.fnWritePara(5, index, 0, axis);
    }
    fnLog(fnToolkitText("Write data to DUT..."));
    m_nTransferMode = 3;
    CDownloadProgress progress(*this);
    const bool ok = m_image.fnDownload(&progress);
    // The log keeps it too (a failed parameter write shows no message of its own), before the
    // word that ends the log.
    if (!ok && m_cmd.fnHiddenMayBeOpen())
        fnLog(fnUiString(64293, "The drive's hidden parameters may have been left open."));
    fnLog(fnToolkitText(ok ? "Finished!" : "Fail!"));
    return ok;
}

// ---- reading the drive into a new image -----------------------------------------------------

bool CToolkitModel::fnPrepareGenerate(const QString& stationText) {
    if (!m_bOnline)
        fnOnlineAction(stationText);
    return m_bOnline;
}

bool CToolkitModel::fnUploadAndSave(IToolkitLog& log, const stUploadChoices& choices, const QString& path) {
    m_image.m_bHasProgramDv = 0;
    m_image.m_bHasDh = choices.bDh ? 1 : 0;
    m_image.m_bHasMh = choices.bMh ? 1 : 0;
    m_image.m_bHasParas = choices.bParas ? 1 : 0;
    // The identity that goes into the image is the one the drive tells now, and it must be the
    // one it told when the tool went online.
    CDevInfo identity;
    bool bIdentity = false;
    QString identityFailure;
    try {
        bIdentity = m_cmd.fnReadDevIdentity(identity) && identity.fnGetModelIndex() >= 0 &&
                    fnSameModel(identity, m_driveId);
    } catch (const CMsgException& e) {
        identityFailure = e.fnText();
    }
    // The read stops a running program: the user is asked first, and No leaves it running.
    bool bRunning = false;
    if (bIdentity && !m_image.fnConfirmReadStop(false, &bRunning)) {
        log.fnAddLogLine(fnUiString(62970, "Nothing was read: the PLC program keeps running."));
        return false;
    }
    log.fnAddLogLine(fnToolkitText("Read data from DUT..."));
    CUploadProgress progress(log);
    if (bIdentity && bRunning) {
        // Stopped before the words are read, so that they are the words of a program at rest.
        try {
            m_cmd.fnRunProgram(false);
            log.fnAddLogLine(fnUiString(62971, "The PLC program was stopped (P5-01 0)."));
        } catch (const CMsgException& e) {
            log.fnAddLogLine(e.fnText());
            log.fnAddLogLine(fnToolkitText("Fail!"));
            return false;
        }
    }
    if (!bIdentity || !m_image.fnUpload(&progress)) {
        log.fnHideProgress();
        log.fnAddLogLine(bIdentity                   ? m_image.fnGetLastError()
                         : identityFailure.isEmpty() ? fnToolkitText("The drive did not tell its model.")
                                                     : identityFailure);
        log.fnAddLogLine(fnToolkitText("Fail!"));
        return false;
    }
    if (choices.bParas) {
        for (int g = 0; g < m_paras.m_nNormalGroups && g < m_paras.fnGetGroupCount(); ++g) {
            const int count = static_cast<int>(m_paras.m_groups[static_cast<std::size_t>(g)].size());
            log.fnAddLogLine(
                QStringLiteral("P%1-00 ~ P%1-%2").arg(g).arg(count - 1, 2, 10, QLatin1Char('0')));
        }
    }
    auto low = [](std::int32_t field) { return CCfgExchange::stFnImageValue(field); };
    if (choices.bDh)
        log.fnAddLogLine(
            fnUiString(62906, "%1 size: %2(Words)").arg(QStringLiteral("DH")).arg(low(m_image.m_nDhSize)));
    const int t = low(m_image.m_nTSize), tu = low(m_image.m_nTuSize), tucd = low(m_image.m_nTucdSize);
    log.fnAddLogLine(
        fnUiString(62906, "%1 size: %2(Words)").arg(QStringLiteral("MV")).arg(low(m_image.m_nMvSize)));
    log.fnAddLogLine(
        fnUiString(62906, "%1 size: %2(Words)").arg(QStringLiteral("X")).arg(low(m_image.m_nXSize)));
    log.fnAddLogLine(
        fnUiString(62906, "%1 size: %2(Words)").arg(QStringLiteral("Y")).arg(low(m_image.m_nYSize)));
    log.fnAddLogLine(fnUiString(62907, "%1 size: %2(x2 Words)").arg(QStringLiteral("T")).arg(t));
    log.fnAddLogLine(fnUiString(62907, "%1 size: %2(x2 Words)").arg(QStringLiteral("CU")).arg(tu - t));
    log.fnAddLogLine(fnUiString(62907, "%1 size: %2(x2 Words)").arg(QStringLiteral("CD")).arg(tucd / 2 - tu));
    log.fnAddLogLine(fnUiString(62908, "Auto DV Addr: %1").arg(low(m_image.m_nAutoDvStart)));
    if (path.isEmpty())
        return true;

    log.fnAddLogLine(QString());
    log.fnAddLogLine(fnToolkitText("Saving data to \"%1\"...").arg(path));
    QString why;
    if (!fnSaveImageFile(m_image, path, identity, &why)) {
        log.fnAddLogLine(why);
        log.fnAddLogLine(fnToolkitText("Fail!"));
        fnMessage(fnToolkitText("Fail!") + QStringLiteral("\n\n") + why);
        return false;
    }
    log.fnAddLogLine(fnToolkitText("Finished!"));
    return true;
}
