#pragma once

// The link settings dialog: port, station, bit rate, protocol and connector, with the search for
// a drive on every port (auto-detect) or on the chosen one. OK writes the profile section
// "CHCT_COMM" and the device's station; the caller then re-creates the device's link.

#include "link/CommDetectScan.h"
#include "link/CommSettings.h"
#include "ui/WorkRunner.h"

#include <QDialog>
#include <QList>

#include <atomic>
#include <memory>

class CDeviceBase;
class CHCT_COMM;
class ILang;
class IDeviceInst;
class IModbusMaster;
class QComboBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QLabel;

class CDlgCommSet : public QDialog {
    Q_OBJECT
public:
    // Control ids of the dialog, kept as the object names of its widgets.
    static constexpr int IDC_PORT = 1139;
    static constexpr int IDC_STATION = 1142;
    static constexpr int IDC_BAUD = 1144;
    static constexpr int IDC_PROTOCOL = 1146;
    static constexpr int IDC_RANGE = 1147;
    static constexpr int IDC_RESULTS = 1148;
    static constexpr int IDC_AUTO_DETECT = 1033;
    static constexpr int IDC_DETECT_PORT = 1038;
    static constexpr int IDC_CN3 = 1172;
    static constexpr int IDC_CN4 = 1171;

    // lang: message texts; bSilent: search the chosen port and accept at once, without message
    // boxes; pStation: the device's station (read when the dialog opens, set by OK); nModelIndex:
    // the device's model (0, 1 or 2).
    CDlgCommSet(ILang& lang, bool bSilent, IDeviceInst* pStation, int nModelIndex, QWidget* parent = nullptr);
    ~CDlgCommSet() override;

    // The station text as the dialog holds it, and its value by the station text rule (-1 when it
    // is no number).
    QString fnGetStationText() const;
    int fnGetStation() const;

    // True while a search runs on the worker thread.
    bool fnIsSearching() const { return m_runner.fnIsRunning(); }
    // The result lines of the last scan.
    const QList<_tagComInfo>& fnGetResults() const { return m_results; }
    // The ports the dialog offers (from the machine's port list).
    const QList<stComPortEntry>& fnGetPorts() const { return m_ports; }
    // Whether the saved port was there when the dialog opened (no search starts by itself then).
    bool fnSavedPortExists() const { return m_bSavedPortExists; }

    // Starts the scan of every port (the auto-detect button).
    void fnStartAutoDetect();
    // Starts the search on the chosen port (the detect-on-this-port button).
    void fnStartDetectOnPort();
    // Asks a running search to stop; it ends after the port being searched (searchFinished).
    void fnCancelSearch();

    void accept() override;
    void reject() override;

    // Asks other programs to release their ports before a scan; the application installs the
    // port-release client here (none: nothing is asked).
    static void stFnSetReleaseOthersHook(std::function<void()> hook);

signals:
    // The search on the worker thread ended (the lines are in fnGetResults()).
    void searchFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _fnBuild();
    void _fnLoad();
    // Lists the machine's ports into the port combo.
    void _fnListPorts();
    void _fnSetConnector(bool bCn3, bool bForceSettings);
    IModbusMaster& _fnCurrentLink();
    void _fnSelectPort(int nPort);
    int _fnSelectedPort() const;
    void _fnOnResultSelected(int row);
    void _fnSetSearching(bool bOn);
    void _fnOnScanLine(const _tagComInfo& line);
    void _fnOnScanDone();
    void _fnOnPortDetectDone(bool bOk, int station);
    // The silent search found a drive: true when it is the one the settings name, or the user
    // says to use it.
    bool _fnMayUseFoundDrive(int station);
    // Runs an OK or Cancel that came while a search ran; true when there was one.
    bool _fnClosePending();

    ILang& m_lang;
    bool m_bSilent;
    IDeviceInst* m_pStation;
    int m_nModelIndex;
    // The station the dialog opened with (the device's).
    int m_nSavedStation = 0;
    std::unique_ptr<CHCT_COMM> m_pCn4Link;
    std::unique_ptr<CHCT_COMM> m_pCn3Link;
    bool m_bCn3 = false;
    QList<stComPortEntry> m_ports;
    QList<_tagComInfo> m_results;
    bool m_bOpened = false;
    // The profile's port, and whether this machine has it.
    int m_nSavedPort = 4;
    bool m_bSavedPortExists = false;

    std::atomic<bool> m_bCancel{false};
    enum E_CLOSE { CLOSE_NONE, CLOSE_ACCEPT, CLOSE_REJECT };
    E_CLOSE m_ePendingClose = CLOSE_NONE;

    QComboBox* m_pPort;
    QComboBox* m_pStationCombo;
    QComboBox* m_pBaud;
    QComboBox* m_pProtocol;
    QLabel* m_pRange;
    QListWidget* m_pResults;
    QPushButton* m_pAutoDetect;
    QPushButton* m_pDetectPort;
    QRadioButton* m_pCn3;
    QRadioButton* m_pCn4;
    QProgressBar* m_pProgress;
    QPushButton* m_pOk;
    // The search's worker; the last member, so that it has stopped before any other goes.
    CWorkRunner m_runner{this};
};

// The link settings command for a device: the dialog over the device's station and model with the
// program's language texts. True when the user accepted; the profile and the device's station
// then hold the new settings (station also in *pStation), and the caller re-creates the link.
bool fnRunCommSetDialog(CDeviceBase& device, bool bSilent, QWidget* parent, int* pStation = nullptr);
