#pragma once

#include "project/FunTable.h"
#include "project/TaskMgr.h"
#include "foundation/AutoName.h"
#include "foundation/CmdImpl.h"
#include "link/DriveCmdSet.h"
#include "link/ModbusMaster.h"
#include "link/ParaMgr.h"
#include "pou/PouDevice.h"
#include "pou/PouList.h"
#include "pou/Program.h"
#include "model/DevInfo.h"
#include "model/RelayOper.h"
#include "model/SymbolScope.h"
#include "model/VariableTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPOU_BASE;

// What the online code, the explorer and the drive command set ask of a device: its station,
// its motion-network station, an extension text and the online and monitoring states.
class IDeviceInst : public IDriveStationSource {
public:
    // The Modbus station from the profile (section "CHCT_COMM", key "Station"; 127 when absent),
    // cached in the device.
    std::uint8_t fnGetStationNo() override = 0;
    virtual void fnSetStationNo(std::uint8_t station) = 0;
    // The drive's station on the motion network (0 master, n > 0 slave n).
    virtual int fnGetExtPtr() const = 0;
    virtual void fnSetExtPtr(int station) = 0;
    virtual QString fnGetExtText() const = 0;
    virtual void fnSetExtText(const QString& text) = 0;
    virtual bool fnIsOnline() const = 0;
    virtual void fnSetOnline(bool bOnline) = 0;
    virtual bool fnIsMonitoring() const = 0;
    virtual void fnSetMonitoring(bool bOn) = 0;
};

// The timer and counter counts of a device, as the link, the ladder compiler and the build take
// them.
using IPLC_Info = IDrivePlcInfo;

// One drive of a project: identity and model, link and command set, parameter manager, the 21
// memory areas with their ranges and comments, the global variables, the task manager with the
// POUs of the tasks and the function POU list. It is the global end of the one symbol scope
// (with the register layout of its model), the device side of every POU and the station and PLC
// source of its command set. It persists into the storage "Device%03d" of the device list.
class CDeviceBase : public CAutoName,
                    public CDevInfo,
                    public IDeviceInst,
                    public IPLC_Info,
                    public ICmdImpl,
                    public ISymbolScope,
                    public IPouDevice,
                    public ICurDeviceIdentity {
public:
    // How long the destructor waits for the monitor reader before it reports it and goes on
    // (2 s unless set).
    static std::chrono::milliseconds stFnGetWorkerStopLimit();
    static void stFnSetWorkerStopLimit(std::chrono::milliseconds limit);

    // A device about to be loaded: no task manager and no global table yet.
    explicit CDeviceBase(int nModelIndex);
    // A new device: named, with a new task manager, an empty global table and the model's default
    // comments and system variables.
    CDeviceBase(int nModelIndex, const QString& name);
    ~CDeviceBase() override;
    CDeviceBase(const CDeviceBase&) = delete;
    CDeviceBase& operator=(const CDeviceBase&) = delete;

    // --- name --------------------------------------------------------------------------------
    bool fnSetName(const QString& name) override;
    QString fnGetName() const override { return m_strName; }

    // --- storage (the device's "Device%03d") ---------------------------------------------------
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override;
    int fnClearData() override { return 0; }

    // --- model, link and process-wide objects --------------------------------------------------
    int fnGetModelIndex() const { return CDevInfo::fnGetModelIndex(); }
    int fnGetModelIndex() override { return CDevInfo::fnGetModelIndex(); }
    // The part number of the machine key (stored as the device's model name text).
    const QString& fnGetModelNameText() const { return m_strModelName; }
    void fnSetModelNameText(const QString& text) { m_strModelName = text; }
    // The model whose databases the device reads: K-T-W reads those of K-T.
    QString fnGetDbModelName() const { return ::fnGetDbModelName(fnGetModelIndex()); }
    QString fnGetSeriesModelName() const { return ::fnGetSeriesModelName(fnGetModelIndex()); }
    // The drive configuration program's settings of the device's model.
    QString fnGetToolSection() const { return ::fnGetToolSection(fnGetModelIndex()); }
    QString fnGetToolBaud() const { return ::fnGetToolBaud(fnGetModelIndex()); }
    QString fnGetToolSeriesIdx() const { return ::fnGetToolSeriesIdx(fnGetModelIndex()); }
    QString fnGetToolServoIdx() const { return ::fnGetToolServoIdx(fnGetModelIndex()); }
    // Files of the user-interface language ("ENG", "CHT", "CHS"), the Traditional Chinese ones
    // where the language has none: the language settings file, and the help folders of the
    // model's commands and parameters.
    QString fnGetLangSettingPath() const;
    QString fnGetCmdHelpPath() const;
    QString fnGetParaHelpPath() const;
    // Switching the monitor on failed: the device's monitor flag and the register refresh go off.
    void fnResetMonitorState();
    // Whether the parameter set holds the connected drive's parameters: it has groups and its
    // identity (family, series, type and the two versions) is the drive's.
    static bool stFnParaSetFitsDrive(const CParaMgr& paras, const CDevInfo& drive);
    // Before the drive's parameters are read: goes online through goOnline when offline; then,
    // online, reads the parameter set again from the drive unless it already fits the drive.
    // runWork runs the drive reads (behind a progress window); without it they run here. False
    // when the device is not online or the read failed; a failed read that may have left the
    // drive's hidden parameters open is told in a message box.
    bool fnRefreshDriveParaInfo(const std::function<void()>& goOnline,
                                const std::function<bool(const std::function<bool()>&)>& runWork = {});
    // Replaces the link with the one that fits the model and the connector setting ("CN" of
    // section "CHCT_COMM", default 4): K-T and K-T-W get the CN3 link for 3, the CN4 link
    // otherwise; Q7 its own; other models none.
    void fnCreateCommLink();
    IModbusMaster* fnGetLink() const { return m_pLink.get(); }
    // Makes this device the command provider of the objects that talk to the drive.
    void fnBindCmdSet();
    void fnSyncParaIdentity();
    CDriveCmdSet* fnGetCmdSet() override { return &m_cmdSet; }
    CParaMgr& fnGetParaMgr() { return m_paraMgr; }
    // Makes this device the process-wide current one: the model tables and the database folder
    // follow its identity until another device becomes current or this one is destroyed.
    void fnMakeCurrent();
    const CDevInfo* fnGetCurDeviceIdentity() const override { return this; }

    // --- members -------------------------------------------------------------------------------
    ITaskMgr* fnGetTaskMgr() const { return m_pTaskMgr.get(); }
    // Takes over a task manager (the device list makes one for each loaded device).
    void fnSetTaskMgr(std::unique_ptr<ITaskMgr> pTaskMgr);
    CVariableTableBase* fnGetGlobalVarTable() override { return m_pGlobalVars.get(); }
    CRelayOperImple& fnGetRelayOper() { return m_relay; }
    const CRelayOperImple& fnGetRelayOper() const { return m_relay; }
    CPouList& fnGetFunPouList() { return m_funPouList; }
    CFunTableMgr& fnGetFunTableMgr() { return *m_pFunTableMgr; }
    const CFunTableMgr& fnGetFunTableMgr() const { return *m_pFunTableMgr; }
    // The device's programs, kept in memory only.
    CProgramList& fnGetProgramList() { return m_programList; }
    // The first function POU, other than pSkip, whose name equals the name ignoring case.
    CPOU_BASE* fnFindFunPouByName(const QString& name, const CPOU_BASE* pSkip) const;
    // The word buffer of an area that the build fills (empty until then).
    std::vector<std::uint16_t>& fnGetAreaBuffer(int nKind) {
        return m_areaBuffers.at(static_cast<size_t>(nKind));
    }
    const QString& fnGetMachineKey() const { return m_strMachineKey; }
    void fnSetMachineKey(const QString& key) { m_strMachineKey = key; }
    const QString& fnGetCfgPassword() const { return m_strCfgPassword; }
    void fnSetCfgPassword(const QString& password) { m_strCfgPassword = password; }
    const CDevInfo& fnGetConnectedDevInfo() const { return m_connectedInfo; }
    const CDevInfo& fnGetDbDevInfo() const { return m_dbInfo; }
    // The DV counters: the fixed end (after the last word used below the automatic start) and
    // the automatic end (after the last word used from it on); the allocations keep them.
    int fnGetDvLowEnd() const { return m_nDvLowEnd; }
    int fnGetDvHighEnd() const { return m_nDvHighEnd; }
    int& fnDvLowEnd() { return m_nDvLowEnd; }
    int& fnDvHighEnd() { return m_nDvHighEnd; }
    // The device-memory image: one word buffer per area kind, empty until allocated.
    std::array<std::vector<std::uint16_t>, DEV_AREA_COUNT>& fnGetAreaImage() { return m_areaBuffers; }

    // --- IPouDevice ----------------------------------------------------------------------------
    ICmdImpl* fnGetPouCmdProvider() override { return this; }
    stLadderSize fnGetLadderSize() override { return m_ladderSize; }
    int fnGetLadderRowCount() override { return fnGetConst10000(); }
    bool fnHasTaskMgr() override { return m_pTaskMgr != nullptr; }
    bool fnIsPouNameUsed(const QString& name, const CPOU_BASE* pSkip) override;
    CPOU_BASE* fnFindPouByName(const QString& name) override;
    void fnRegisterTaskTrigger(int task, CPOU_BASE* pTriggered, CPOU_BASE* pTriggering) override;
    bool fnApplyBreakpoint() override;
    const ISymbolScope* fnGetSymbolScope() override { return this; }
    // The code address of a line of the program assembled last (its line records), with the
    // program area's base; -1 for a line without code.
    int fnGetLineCodeAddress(const CPOU_BASE* pPou, int line) override;

    // --- ISymbolScope: the global end, with the register layout of the model ------------------
    QString fnResolveSymbol(const QString& symbol, QString* pType = nullptr,
                            bool* pGlobal = nullptr) const override;
    int fnGetOperandFlags(const QString& symbol) const override;
    double fnGetInitValue(const QString& symbol) const override;
    QString fnGetComment(const QString& name) const override;
    CVariableTableBase::Var_UserDB* fnFindVar(const QString& name, bool* pGlobal = nullptr) const override;
    QString fnGetNameAt(const QString& address) const override;
    // A valid device address gives its word offset; otherwise the first global variable of that
    // name that is not BOOL gives the offset of its address; -1 for none.
    int fnGetRegisterOffset(const QString& text) const override;
    int fnGetDVBase() const override;
    const CVariableTableBase* fnGetGlobalTable() const override { return m_pGlobalVars.get(); }

    // --- symbol and address services -------------------------------------------------------------
    // The look-ups with a POU go through the POU's scope (its table first), without one through
    // the device's globals.
    bool fnVerifyPou(CPOU_BASE* pPou) override;
    int fnLookupSymbol(const QString& text, CPOU_BASE* pPou);
    QString fnResolveSymbolType(const QString& symbol, CPOU_BASE* pPou, QString& type, bool& bGlobal);
    QString fnResolveSymbolInfo(const QString& symbol, CPOU_BASE* pPou);
    int fnGetConst63() const { return 63; }
    bool fnIsOperandAddr(const QString& address);
    QString fnGetVarComment(const QString& name, CPOU_BASE* pPou);
    QString fnGetVarNameByAddr(const QString& address, CPOU_BASE* pPou);
    // The register offset of an address relative to the start of the data memory; -1 when it
    // is none (0xFFFF for the PLC stack).
    int fnGetWordOffset(const QString& address) const;
    // Automatic addresses for the variables of two tables, around the fixed ones; false (after
    // its message) when an address is out of its area or an area is full.
    bool fnAllocateAddresses(CVariableTableBase* pTableA, CVariableTableBase* pTableB);
    void fnListAreaNames(QStringList& list, int flags) const;
    void fnListDeclarations(CPOU_BASE* pPou, QStringList& list, const QString& filter);
    bool fnCheckAddrOverlap(const QString& address, const CVariableTableBase* pTable,
                            const CVariableTableBase::Var_UserDB* pSkip) const;
    bool fnIsValidSymbolName(const QString& text);
    int fnGetCDEnd() const;
    int fnGetConst512() const { return 512; }
    // Program folder, "/Data/", the series-and-model name, "/" and the name.
    QString fnGetDataPath(const QString& name) const;
    // The base of an area in the layout of the device's model; the base register of the current
    // identity's model is added unless bRelative.
    int fnGetAreaBase(int nKind, bool bRelative) const;
    int fnGetAreaBaseKT(int nKind, bool bRelative) const;
    int fnGetAreaBaseQ7(int nKind, bool bRelative) const;
    void fnSetMonitorFlag(std::uint8_t flag) { m_byFlags[0] = flag; }
    std::uint8_t fnGetMonitorFlag() const { return m_byFlags[0]; }
    // The model's default comments (fill only addresses without a comment) and its system
    // variables (BOOL variables at the commented bits, not saved).
    void fnLoadDefaultRelayCmt();
    void fnAddDefaultRelayVars();
    // The comment of a device address, as the user gives it: kept with the device's comments, and
    // the system variables at that address show it (they are not stored, so they take it back
    // from there when the project opens). An empty text gives the default back.
    void fnSetDeviceComment(const QString& address, const QString& text);
    // Selects the model's instruction databases for the assembler and the text aliases.
    void fnLoadDeviceDB(int nModelIndex);
    int fnGetConst10000() const { return m_ladderSize.nRows; }
    // size - 1 of an area (-1 for an empty range), 0 for kinds outside the configured ones.
    int fnGetAreaLastIndex(int nKind) const;
    bool fnIsAddrFitForType(const QString& address, const QString& type) const;

    // --- IDeviceInst ---------------------------------------------------------------------------
    std::uint8_t fnGetStationNo() override;
    void fnSetStationNo(std::uint8_t station) override;
    int fnGetExtPtr() const override { return m_nExtPtr; }
    void fnSetExtPtr(int station) override { m_nExtPtr = station; }
    QString fnGetExtText() const override { return m_strExtText; }
    void fnSetExtText(const QString& text) override { m_strExtText = text; }
    bool fnIsOnline() const override;
    void fnSetOnline(bool bOnline) override;
    bool fnIsMonitoring() const override;
    void fnSetMonitoring(bool bOn) override;

    // --- IPLC_Info -----------------------------------------------------------------------------
    int fnGetTimerCount() override;
    int fnGetCounterCount() override;

private:
    void _fnConstruct(int nModelIndex);
    void _fnSetupAreas();
    int _fnAreaSize(int nKind) const;
    // The relative base of an area: MV nMhWidth words after MH, kind 0 nKind0Offset words after DV.
    int _fnLayoutBase(int nKind, int nMhWidth, int nKind0Offset) const;
    // Calls fn(word, bit, text) for each non-empty cell of one default comment file.
    template <typename Fn> void _fnForEachDefaultCell(const QString& file, Fn fn) const;
    void _fnStopWorkers();

    int m_nDvLowEnd = 0;
    int m_nDvHighEnd = 0;
    CDriveCmdSet m_cmdSet;
    std::unique_ptr<IModbusMaster> m_pLink;
    CDevInfo m_connectedInfo;
    int m_nExtPtr = 0;
    CParaMgr m_paraMgr;
    // Asked by the command set on whichever thread sends a request.
    std::atomic<std::uint8_t> m_byStation{0};
    QString m_strExtText;
    std::array<std::uint8_t, 3> m_byFlags{};
    CDevInfo m_dbInfo;
    QString m_strModelName;
    QString m_strMachineKey;
    QString m_strCfgPassword;
    CRelayOperImple m_relay;
    std::array<std::vector<std::uint16_t>, DEV_AREA_COUNT> m_areaBuffers;
    stLadderSize m_ladderSize;
    std::unique_ptr<ITaskMgr> m_pTaskMgr;
    std::unique_ptr<CVariableTableBase> m_pGlobalVars;
    CPouList m_funPouList{true};
    std::unique_ptr<CFunTableMgr> m_pFunTableMgr = std::make_unique<CFunTableMgr>(this);
    CProgramList m_programList;
    CSymbolScope m_globals{nullptr, nullptr, true};
};
