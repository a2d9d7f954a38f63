#pragma once

// The rules of the download tool without a window: the port list and its model filter, going
// online, loading an image with its checks and texts, writing an image into a drive and reading
// a drive into a new image. The drive work (Online, Download, the upload) blocks its caller until
// the drive answered, so the window runs it on a worker thread; what it tells the user goes
// through IToolkitLog and IToolkitUi (log lines, progress, the confirmation) and the UI services
// (message boxes and questions), which the window hands to its own thread.

#include "link/CommDetectScan.h"
#include "link/ComPortList.h"
#include "link/DriveCmdSet.h"
#include "link/ParaMgr.h"
#include "model/DevInfo.h"
#include "taskmgr/CfgExchange.h"

#include <QList>
#include <QSettings>
#include <QString>

#include <atomic>
#include <memory>

class IModbusMaster;

// A log list with its progress bar.
class IToolkitLog {
public:
    virtual ~IToolkitLog() = default;
    virtual void fnAddLogLine(const QString& text) = 0;
    virtual void fnClearLog() = 0;
    // Shows the progress bar at the percent.
    virtual void fnShowProgress(int percent) = 0;
    virtual void fnHideProgress() = 0;
};

// The main window as the model sees it.
class IToolkitUi : public IToolkitLog {
public:
    virtual void fnShowOnline(bool bOnline) = 0;
    virtual void fnShowStation(int station) = 0;
    // The "Please confirm" dialog before the servo is switched off; true for "Ok".
    virtual bool fnConfirmServoOff() = 0;
};

// The tool's texts in the chosen language (the English text is the key).
QString fnToolkitText(const char* english);

// The tool's own profile branch (not the editor's): section "CHCT_COMM" with "ComPortSel" and
// "Station".
class CToolkitProfile : public QSettings {
public:
    CToolkitProfile();
};

// Whether a port's friendly name is that of the adapter of a model: K-T and K-T-W ports hold
// "SILICON", Q7 ports "VRKA-Q7" (in any case); no port is for any other identity.
bool fnToolkitPortPasses(const QString& friendlyName, const CDevInfo& identity);

// One port of the list: every serial port of the machine is listed (a drive may hang on any
// adapter, or on a path the user typed); the adapters of the image's model are marked.
struct stToolkitPort {
    int nPort = 0;
    QString strName; // the friendly name, empty when the system gives none
    QString strPath; // the path the number leads to
    bool bAdapter = false;
};
// "Port %d:'%s'" with the friendly name (the path when there is none), the drive's adapters
// marked.
QString fnToolkitPortText(const stToolkitPort& port);

// The content boxes of the main window: which parts of the image are chosen, and which the
// loaded image holds (a box is enabled only for those).
struct stToolkitParts {
    bool bProgramDv = false; // program, DV and the section sizes
    bool bDh = false;
    bool bMh = false;
    bool bParas = false;
    bool operator==(const stToolkitParts&) const = default;
};

// The content choices of an upload.
struct stUploadChoices {
    bool bDh = true;
    bool bMh = true;
    bool bParas = true;
};

class CToolkitModel : public ICmdImpl, public IDriveStationSource, public IParaProgress {
public:
    // The image identity at start: the K-T model.
    static constexpr int kStartFamily = 3, kStartSeries = 6, kStartType = 5;
    static constexpr int kBaudIndex = 7, kProtocol = 6;
    static constexpr int kDefaultPort = 4;

    // image: the image object the tool works on (the process-wide one in the program).
    explicit CToolkitModel(CCfgExchange& image);
    ~CToolkitModel() override;
    CToolkitModel(const CToolkitModel&) = delete;
    CToolkitModel& operator=(const CToolkitModel&) = delete;

    void fnSetUi(IToolkitUi* pUi) { m_pUi = pUi; }
    // Where the parameter files the drive's catalogue is written into go (tests).
    void fnSetParaCfgFolder(const QString& folder) { m_paras.fnSetCfgFolder(folder); }

    // --- the port list -----------------------------------------------------------------------
    // Lists the machine's ports, those with a stable /dev/serial/by-id name first, the adapters
    // of the image identity's model marked, and selects the one of the profile's "ComPortSel"
    // (else the first marked one, else the first). The window shows the list.
    void fnBuildPortList(IComPortSource& source);
    const QList<stToolkitPort>& fnGetPorts() const { return m_ports; }
    int fnGetSelectedIndex() const { return m_nSelected; }
    // A port chosen in the list; its number is kept in the profile.
    void fnSelectPort(int index);
    // A path the user typed (a pty, a by-id name) becomes the selected port; false when no
    // number is left for it.
    bool fnSelectPath(const QString& path);

    // --- the drive ---------------------------------------------------------------------------
    // The Online action: the station text becomes the station; online goes offline, offline
    // opens the selected port and finds the drive. True when online afterwards.
    bool fnOnlineAction(const QString& stationText);
    bool fnIsOnline() const { return m_bOnline.load(); }
    int fnGetStation() const { return m_nStation.load(); }
    const CDevInfo& fnGetDriveIdentity() const { return m_driveId; }
    void fnGoOffline();

    // --- the image ---------------------------------------------------------------------------
    // Loads a ".zq2" file into an empty image; a refused file says why through a message box,
    // except a missing file or one without a compound file inside, which fail silently. A
    // refused file leaves no image: nothing of the one loaded before can be written.
    bool fnLoadImage(const QString& path);
    // The image path edited: the boxes unchecked, the file loaded when it exists; the parts of
    // a loaded image are enabled and checked.
    void fnImagePathChanged(const QString& path);
    bool fnIsImageLoaded() const { return m_bImageLoaded; }
    const CDevInfo& fnGetImageIdentity() const { return m_imageId; }
    // The part number line: the image's part number, " (Machine key=xxxx)" after it when the
    // image has a machine key; the model name before any image is loaded.
    QString fnGetPartNumberText() const { return m_strPartNo; }
    const stToolkitParts& fnGetEnabledParts() const { return m_enabled; }
    const stToolkitParts& fnGetCheckedParts() const { return m_checked; }
    void fnSetCheckedParts(const stToolkitParts& parts) { m_checked = parts; }
    // Whether the port list must be built again: an image of another model came in.
    bool fnPortFilterChanged() const { return m_bFilterChanged; }

    // --- writing an image into the drive -----------------------------------------------------
    // The Download button: online, the image, the model check, the drive's sizes, the DH
    // warning or the confirmation, then the write with its log. Offline, the Online action runs
    // first with the station text. True when the image was written.
    bool fnDownload(const QString& imagePath, const QString& stationText);

    // --- reading the drive into a new image ---------------------------------------------------
    // Whether Generate may open its dialog: online, going online first when offline.
    bool fnPrepareGenerate(const QString& stationText);
    // The upload of the dialog: the chosen parts read into the image object, the size lines
    // into the dialog's log, and the image saved to path (when not empty). True when read and
    // saved.
    bool fnUploadAndSave(IToolkitLog& log, const stUploadChoices& choices, const QString& path);

    // The transfer mode: 2 from an image load on, 3 from the start of a download on.
    int fnGetTransferMode() const { return m_nTransferMode; }

    // ICmdImpl, IDriveStationSource
    CDriveCmdSet* fnGetCmdSet() override { return &m_cmd; }
    std::uint8_t fnGetStationNo() override { return static_cast<std::uint8_t>(m_nStation.load()); }
    // IParaProgress: the parameter manager's lines go to the main window's log.
    void fnOnParaProgress(const QString& text) override;
    void fnOnParaEvent(int, int) override {}

private:
    class CDownloadProgress;
    class CUploadProgress;
    void fnLog(const QString& text);
    // Why the selected port did not open, into the log.
    void fnLogOpenFailure(const stToolkitPort& port, const QString& linkError);
    void fnMessage(const QString& text);
    // The link that talks to the image identity's model (made anew when the model changes).
    IModbusMaster& fnLink();
    bool fnSameModel(const CDevInfo& a, const CDevInfo& b) const;

    CCfgExchange& m_image;
    IToolkitUi* m_pUi = nullptr;
    CDevInfo m_imageId;
    CDevInfo m_driveId;
    int m_nLinkModel = -1;
    std::unique_ptr<IModbusMaster> m_pLink;
    CDriveCmdSet m_cmd;
    CParaMgr m_paras;
    QList<stToolkitPort> m_ports;
    IComPortSource* m_pSource = nullptr;
    int m_nSelected = -1;
    int m_nListModel = -1;
    bool m_bFilterChanged = false;
    std::atomic<bool> m_bOnline{false};
    std::atomic<int> m_nStation{1};
    bool m_bImageLoaded = false;
    int m_nTransferMode = 0;
    QString m_strPartNo;
    QString m_strMachineKey;
    stToolkitParts m_enabled;
    stToolkitParts m_checked;
};
