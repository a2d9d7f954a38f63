#pragma once

#include "link/ModbusMaster.h"
#include "link/ThreadTexts.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <initializer_list>

class CDevInfo;
struct stDevAddr;

// What the command set asks of its device: the Modbus station, asked afresh before every request.
class IDriveStationSource {
public:
    virtual ~IDriveStationSource() = default;
    virtual std::uint8_t fnGetStationNo() = 0;
};

// The device's timer and up-counter counts, which place the counters behind the timers in the
// drive's timer-and-counter area.
class IDrivePlcInfo {
public:
    virtual ~IDrivePlcInfo() = default;
    virtual int fnGetTimerCount() = 0;
    virtual int fnGetCounterCount() = 0;
};

// The drive command set: every drive operation as requests on the device's link.
//
// Two failure conventions, fixed per operation: the result convention returns false and leaves
// the failure text in fnGetLastError(); the throw convention stores the link's text as the last
// error and throws a CMsgException with the operation's own text. The last error is replaced by
// every failure and left alone by every success. Like the link's, it is kept per calling thread:
// the poller, the monitor and the user-interface thread each read their own failure.
//
// There is no lock of its own: each single request is atomic under the link's lock, sequences of
// requests are not.
class CDriveCmdSet {
public:
    // Drive words of the block functions (area codes of 0xF5 and 0xF6).
    enum E_AREA : std::uint8_t {
        AREA_DH = 0,
        AREA_DV = 1,
        AREA_MH = 2,
        AREA_MV = 3,
        AREA_X = 4,
        AREA_Y = 5,
        AREA_TC = 6,
        AREA_CODE = 7,
        OBJ_TASK_STACK = 0x62,
        OBJ_TASK_OR = 0x63,  // write: OR mask into a task control word; read: stored DV words
        OBJ_TASK_AND = 0x64, // write: AND mask into a task control word; read: stored code words
        OBJ_TASK_REC = 0x65,
        OBJ_BREAKPOINT = 0x66,
        OBJ_SCAN_KEY = 0x67, // read: scan times; write: machine key
        OBJ_SM_BITS = 0x68,
        OBJ_RUN_STATE = 0x69,
        OBJ_VERSION = 0x6A,
        OBJ_OPCODE_MAP = 0x6B,
    };

    // Registers (axis 0).
    enum E_REG : std::uint16_t {
        REG_P0_00 = 0x0000,
        REG_P0_01 = 0x0002,
        REG_P0_46 = 0x005C,
        REG_P2_08 = 0x0210,
        REG_P2_30 = 0x023C,
        REG_P3_00 = 0x0300,
        REG_P3_06 = 0x030C,
        REG_P3_08 = 0x0310,
        REG_P3_32 = 0x0340,
        REG_P3_33 = 0x0342,
        REG_P4_07 = 0x040E,
        REG_P4_09 = 0x0412,
        REG_P5_00 = 0x0500,
        REG_P5_01 = 0x0502,
        REG_P5_02 = 0x0504,
        REG_VERSION4 = 0xFD00,
        REG_GROUP_NUM = 0xFE02,
        REG_GROUP_SEL = 0xFE04,
        REG_GROUP_CAP = 0xFE06,
        REG_SEC_DV = 0xFE08,
        REG_SEC_P = 0xFE0A,
        REG_SEC_DH = 0xFE0C,
        REG_SEC_MV = 0xFE0E,
        REG_SEC_X = 0xFE10,
        REG_SEC_Y = 0xFE12,
        REG_SEC_TC = 0xFE4C,
        REG_ACTUAL_DV = 0xFE4E,
        REG_SEC_T = 0xFE50,
        REG_SEC_TU = 0xFE52,
        REG_AUTO_DV_START = 0xFE54,
        REG_ACTUAL_AUTO_DV = 0xFE56,
        REG_FAT_VERSION = 0xFE58,
    };

    // P5-01 run-control values.
    enum E_RUN : std::uint16_t {
        RUN_STOP = 0,
        RUN_RUN = 1,
        RUN_PREPARE_BURN = 2,
        RUN_BURN_Q7 = 4,
        RUN_COMMISSION = 12,
        RUN_LEAVE_COMMISSION = 14,
    };

    static constexpr int UPLOAD_CHUNK = 10;
    // The words of one area (or object) a 16-bit index reaches.
    static constexpr int AREA_WORDS = 0x10000;
    static constexpr int CFG_WORDS = 16;
    static constexpr int MH_WORDS = 128;
    static constexpr std::uint16_t FAT_TABLE_VERSION = 0x0101;
    static constexpr std::uint16_t BURN_DONE_BIT = 0x1000;

    CDriveCmdSet() = default;
    CDriveCmdSet(const CDriveCmdSet&) = delete;
    CDriveCmdSet& operator=(const CDriveCmdSet&) = delete;

    // Binding by the device; the command set owns none of these.
    void fnSetLink(IModbusMaster* pLink) { m_pLink = pLink; }
    IModbusMaster* fnGetLink() const { return m_pLink; }
    void fnSetDevInfo(CDevInfo* pInfo) { m_pDevInfo = pInfo; }
    CDevInfo* fnGetDevInfo() const { return m_pDevInfo; }
    void fnSetStationSource(IDriveStationSource* pSource) { m_pStation = pSource; }
    IDriveStationSource* fnGetStationSource() const { return m_pStation; }
    void fnSetPlcInfo(IDrivePlcInfo* pInfo) { m_pPlcInfo = pInfo; }
    IDrivePlcInfo* fnGetPlcInfo() const { return m_pPlcInfo; }

    // Register of parameter Pg-i of axis a: ((a << 13) XOR (g << 8)) + 2i, low 16 bits.
    static std::uint16_t fnParaRegister(int group, int index, int axis = 0);

    // ---- Registers, parameters and blocks
    bool fnReadParas(int group, int index, int count, std::uint16_t* words, int axis = 0);
    bool fnWritePara(int group, int index, std::uint16_t word, int axis = 0);
    bool fnWriteParas(int group, int index, int count, const std::uint16_t* words, int axis = 0);
    // 0xF6 in chunks of at most 10 words; a count of 0 or less succeeds without a request.
    bool fnUploadArea(int area, int start, int count, std::uint16_t* words);
    bool fnReadParaGroupNum(int& normalGroups, int& hiddenGroups, int& flag);
    int fnGetParaGroupCap(int group);
    bool fnReadParaCfg(int group, int index, std::uint16_t cfg[CFG_WORDS]);

    QString fnGetLastError() const;
    // Whether the failure of the last error is a request that got nothing at all from the drive
    // (no link, or no reply in time), as against a refusal, a damaged reply or a check of the
    // command set's own. Kept with the last error, per calling thread.
    bool fnLastFailureUnanswered() const;
    // Whether the failure of the last error is the link's port itself failing (gone, or refusing
    // to write or read), as against anything the drive did.
    bool fnLastFailurePortFailed() const;
    // The last failure whole (its text and whether it got no answer), for the clean-ups that keep
    // the failure that ended an operation as the one the caller sees.
    struct CFailure {
        QString text;
        bool unanswered = false;
        bool portFailed = false;
    };
    CFailure fnGetFailure() const;
    void fnSetFailure(const CFailure& failure);
    QString fnGetLinkError() const;
    void fnSetLastError(const QString& text);
    // Whether the hidden parameters that an operation opened may have been left open: its
    // closing clean-up failed (CHiddenParaUnlock). Cleared when they are opened or closed again.
    bool fnHiddenMayBeOpen() const { return m_bHiddenMayBeOpen.load(); }

    // ---- Section sizes (hidden group -2)
    void fnWriteSectionDV_Size(std::uint16_t size);
    void fnWriteSectionP_Size(std::uint16_t size);
    void fnWriteSectionDH_Size(std::uint16_t size);
    void fnWriteSectionMV_Size(std::uint16_t size);
    void fnWriteSectionX_Size(std::uint16_t size);
    void fnWriteSectionY_Size(std::uint16_t size);
    void fnWriteSectionTC_Size(std::uint16_t size);
    void fnWriteActualDV_Size(std::uint16_t size);
    void fnWriteSectionT_Size(std::uint16_t size);
    void fnWriteSectionTU_Size(std::uint16_t size);
    void fnWriteAutoDV_StartAddr(std::uint16_t index);
    void fnWriteActualAutoDV_Size(std::uint16_t size);
    void fnWriteFAT_TableVersion(std::uint16_t version);
    int fnReadSectionDV_Size();
    int fnReadSectionP_Size();
    int fnReadSectionDH_Size();
    int fnReadSectionMV_Size();
    int fnReadSectionX_Size();
    int fnReadSectionY_Size();
    int fnReadSectionTUD_Size();
    int fnReadActualDV_Size();
    int fnReadSectionT_Size();
    int fnReadSectionTU_Size();
    int fnReadAutoDV_StartAddr();
    int fnReadActualAutoDV_Size();
    int fnReadFAT_TableVersion();

    // ---- Run control and hidden parameters
    bool fnRunProgram(bool bRun);
    bool fnReadP5_01(std::uint16_t& value);
    bool fnSendP5_01Cmd12();
    bool fnSendP5_01Cmd14();
    void fnPrepareBurn();
    void fnBurnActionForQ7();
    void fnEnableHiddenParas();
    void fnRestoreP2_08();
    void fnEnterUserProgMode();
    bool fnWaitBurnDone();
    void fnSetDebugMode(bool bOn);
    bool fnReadP3_00(std::uint16_t& value);
    void fnClearP3_08();
    bool fnClearP3_08Pair();
    // The burn wait: total limit and poll interval in ms (7000 and 200 in the product).
    void fnSetBurnWait(int limitMs, int pollMs) {
        m_nBurnLimitMs = limitMs;
        m_nBurnPollMs = pollMs;
    }

    // ---- Program and data-area transfer
    void fnDownloadProgram(int count, const std::uint16_t* words, const QString& machineKey);
    void fnDownloadDV(int count, const std::uint16_t* words);
    void fnDownloadAutoDV(int count, const std::uint16_t* words, int startIndex);
    void fnDownloadDH(int count, const std::uint16_t* words);
    // Always sends 128 words: words must hold them.
    void fnDownloadMH(int count, const std::uint16_t* words);
    bool fnWriteMachineKey(const std::uint16_t words[10]);
    bool fnReadCodeWords(int index, std::uint16_t words[2]);
    bool fnCompareDV(int length, const std::uint16_t* words);
    bool fnCompareAutoDV(int length, const std::uint16_t* words, int startIndex);
    bool fnCompareProgram(int length, const std::uint16_t* words, int unused = 0);
    // The scramble of the code words with the five key words.
    static void fnScrambleCode(const std::uint16_t key[5], int count, const std::uint16_t* in,
                               std::uint16_t* out);
    // The key block of a key text; false when its narrow form is longer than 10 bytes or holds
    // characters outside ASCII.
    static bool fnMakeKeyBlock(const QString& key, std::uint16_t words[5]);
    // An empty key or the default key: the code goes unscrambled.
    static bool fnIsPlainKey(const QString& key);

    // ---- Task-debug objects
    bool fnReadRunState(int first[4], int second[4], bool& bFlag);
    void fnReadTaskScanTimes(std::uint16_t first[5], std::uint16_t second[5]);
    bool fnResetTaskMaxScanTime(int task);
    int fnReadTaskStatus(int task);
    bool fnReadTaskHoldState(int unused, std::uint16_t words[2]);
    bool fnReadMonitorBlock(int task, std::uint16_t words[30]);
    void fnWriteCpuReg(int task, int group, int count, std::uint32_t value);
    bool fnWriteCpuRegText(int task, const QString& text, bool bAsReal48);
    void fnTaskSingleStep(int task);
    void fnTaskStepOver(int task);
    bool fnHoldTask(int task);
    bool fnReleaseTask(int task);
    bool fnSetBreakpoint(bool bSet, std::uint16_t codeAddress);
    void fnReadTaskStack(int task, int group, int count, std::uint16_t* words);
    QString fnFormatTaskStackValue(int task, int group, int count);
    int fnReadObjectVersion(int classNumber);
    // The poll cycle's current task (0 to 4), owned by the poll callback; process-wide.
    static std::atomic<int>& stFnPollTask();

    // ---- Identity, versions, alarms, inputs and outputs, servo state, motion network
    bool fnReadDevIdentity(CDevInfo& info);
    void fnCheckFirmwareVersion();
    std::int32_t fnReadSubVersion();
    QString fnGetFirmwareVersionText();
    int fnReadAlarmNum(int axis);
    bool fnIsServoOn(int axis);
    void fnGetIoOnOffY(int axis, bool& y0, bool& y1, bool& y2);
    bool fnForceInput(const QString& address, bool bState);
    bool fnReleaseForcedInput(const QString& address);
    bool fnReleaseAllForcedInputs();
    int fnReadTwxNetStation();
    bool fnSetTwxNetStation(int station);
    bool fnIsTwxNetRunning();
    bool fnReadTwxSlotTypes(int slot, QString& foundName, QString& storedName);
    bool fnTwxNetCommand(int operation, bool& bFinished, bool& bRunning);
    // Waits of the motion-network command in ms (the product's: 1000, 200, 100).
    void fnSetTwxWaits(int firstRetryMs, int retryMs, int pollMs) {
        m_nTwxFirstRetryMs = firstRetryMs;
        m_nTwxRetryMs = retryMs;
        m_nTwxPollMs = pollMs;
    }

    // ---- Device operand access
    bool fnReadDevValue(const QString& address, std::uint16_t* rawWords, const QString& declaredType,
                        void* value, int rawCount);
    bool fnWriteDevValue(const QString& address, const std::uint16_t* words, const QString& declaredType,
                         std::int32_t value, std::int32_t unused, int wordCount);
    bool fnWriteAxisMvBit(bool bValue, int axis);
    int fnGetOperandWordIndex(int kind, int word, int bit);
    // The block area code of an area kind, -1 when the kind has no drive area.
    static int fnAreaCodeOfKind(int kind);

private:
    friend class CHiddenParaUnlock;

    std::uint8_t _fnStation();
    // Stores the link's text as the last error.
    void _fnTakeLinkError();
    // The parsed operand with its area and word, for a typed read or write; false when it names
    // no word of a drive area (an SM operand is one only as BOOL).
    bool _fnLocateOperand(const QString& address, const QString& declaredType, stDevAddr& a, int& area,
                          int& word);
    // Stores the link's text and throws the given text.
    [[noreturn]] void _fnThrowLink(const QString& text);
    [[noreturn]] void _fnThrowText(const QString& text);
    bool _fnReadReg(std::uint16_t reg, int count, std::uint16_t* words);
    bool _fnWriteReg(std::uint16_t reg, std::uint16_t value);
    bool _fnWriteRegs(std::uint16_t reg, int count, const std::uint16_t* words);
    bool _fnDownloadChunk(int area, int index, int count, const std::uint16_t* words);
    // _fnDownloadChunk that takes the link's text as the last error when it fails.
    bool _fnWriteObject(int object, int index, int count, const std::uint16_t* words);
    // Whether count words from index lie inside an area; otherwise the last error says so.
    bool _fnIndexFits(int area, int index, int count);
    // A single step (mask 2) or step over (16) of a task, sent once; throws the link's text.
    void _fnSendStep(int task, std::uint16_t mask);
    // Stops the program, then writes the codes to P5-01 in order; false at the first failure.
    bool _fnStopThenWriteP5_01(std::initializer_list<std::uint16_t> codes);
    // Writes one section register; throws "Write <name> size error!" ("Write <name> error!"
    // without bSize) when the write fails.
    void _fnWriteSection(std::uint16_t reg, std::uint16_t value, const char* name, bool bSize = true);
    // One register as a signed word; throws "<name> size error!" ("<name> error!" without bSize)
    // when the read fails.
    int _fnReadSection(std::uint16_t reg, const char* name, bool bSize = true);
    // P0-00, the firmware's main version (throws "Fail to get Main Version!").
    int _fnReadMainVersion();
    bool _fnCompareArea(std::uint16_t lengthReg, int area, int length, int compareCount,
                        const std::uint16_t* words, int startIndex);
    bool _fnAxisOfInput(const QString& address, int& axis, std::uint16_t& mask);

    IModbusMaster* m_pLink = nullptr;
    CDevInfo* m_pDevInfo = nullptr;
    IDriveStationSource* m_pStation = nullptr;
    IDrivePlcInfo* m_pPlcInfo = nullptr;
    CThreadTexts m_strLastError;
    std::atomic<bool> m_bHiddenMayBeOpen{false};
    int m_nBurnLimitMs = 7000;
    int m_nBurnPollMs = 200;
    int m_nTwxFirstRetryMs = 1000;
    int m_nTwxRetryMs = 200;
    int m_nTwxPollMs = 100;
};

// Opens the hidden parameters for the length of an operation and closes them again on every way
// out: fnRestore() closes them explicitly (and throws on failure); otherwise the destructor does,
// swallowing a failure so that the first failure reaches the caller.
class CHiddenParaUnlock {
public:
    explicit CHiddenParaUnlock(CDriveCmdSet& cmdSet);
    ~CHiddenParaUnlock();
    CHiddenParaUnlock(const CHiddenParaUnlock&) = delete;
    CHiddenParaUnlock& operator=(const CHiddenParaUnlock&) = delete;
    void fnRestore();

private:
    // Closes them as a clean-up, swallowing a failure (which fnHiddenMayBeOpen then tells).
    void fnClose();
    // Closes them; until that has gone through, they may be open. Throws on failure.
    void fnLock();
    CDriveCmdSet& m_cmdSet;
    bool m_bOpen = false;
};

// The failure text of an operation that opened the hidden parameters, with a sentence saying
// they may have been left open when closing them failed (CDriveCmdSet::fnHiddenMayBeOpen): the
// user then knows to lock the drive again.
QString fnWithHiddenParaNote(const CDriveCmdSet& cmd, const QString& failure);

// Name of a motion-network device type code.
QString fnTwxDeviceTypeName(int code);
