#include "taskmgr/CfgExchange.h"

#include "taskmgr/DownloadInfo.h"
#include "taskmgr/DownloadSteps.h"
#include "assembler/ZqMP.h"
#include "project/DeviceBase.h"
#include "foundation/DriveWait.h"
#include "foundation/FileContainer.h"
#include "foundation/MsgException.h"
#include "foundation/SafeFile.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "link/ParaMgr.h"
#include "model/DevInfo.h"
#include "model/DriveMemory.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

const QString kPropertyStream = QStringLiteral("Porperty");
const QString kXStream = QStringLiteral("X");
const QString kYStream = QStringLiteral("Y");
const QString kDvStream = QStringLiteral("DV");
const QString kDhStream = QStringLiteral("DH");
const QString kFcsStream = QStringLiteral("FCS");
const QString kProgramStream = QStringLiteral("P");
const QString kMvStream = QStringLiteral("MV");
const QString kMhStream = QStringLiteral("MH");
const QString kTcStream = QStringLiteral("TC");

std::int16_t fnLow(std::int32_t field) {
    return static_cast<std::int16_t>(field & 0xFFFF);
}

// The drive's value into the high half, the image's kept in the low half.
void fnSetHigh(std::int32_t& field, int driveValue) {
    field =
        static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(driveValue)) << 16) |
                                  (static_cast<std::uint32_t>(field) & 0xFFFF));
}

// A word block: the byte count, then the words, low byte first.
HRESULT fnWriteWords(CStream* pStream, const std::vector<std::uint16_t>& words) {
    QByteArray bytes(static_cast<qsizetype>(words.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < words.size(); ++i)
        qToLittleEndian(words[i], bytes.data() + 2 * i);
    return fnWriteBlob(pStream, bytes);
}

// Reads a word block that must hold exactly count words; the count was checked to be 0 to
// 32767, so the buffer is bounded before the stored byte count is even looked at.
bool fnReadWords(CStream* pStream, int count, std::vector<std::uint16_t>& words) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 2 + 1);
    std::uint32_t read = 0;
    if (fnFailed(fnReadBlob(pStream, bytes.data(), static_cast<std::uint32_t>(count) * 2, &read)) ||
        read != static_cast<std::uint32_t>(count) * 2)
        return false;
    words.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        words[static_cast<std::size_t>(i)] = qFromLittleEndian<std::uint16_t>(bytes.data() + 2 * i);
    return true;
}

HRESULT fnWriteShorts(CStream* pStream, std::initializer_list<std::int32_t> fields) {
    for (std::int32_t f : fields)
        RETURN_IF_FAILED(fnWriteShort(pStream, fnLow(f)));
    return S_OK;
}

// Checks that the sizes of an image fit together and its word arrays match them; the reason
// when not. The same rules hold for an image filled from a drive and one read from a file, so
// every image that is saved opens again.
bool fnCheckImage(const stCfgImageData& d, QString& why) {
    const struct {
        const char* name;
        std::int32_t value;
    } sizes[] = {{"X size", d.m_nXSize},
                 {"Y size", d.m_nYSize},
                 {"DV section size", d.m_nDvSectionSize},
                 {"actual DV length", d.m_nActualDvLen},
                 {"program length", d.m_nProgramLen},
                 {"DH size", d.m_nDhSize},
                 {"MV size", d.m_nMvSize},
                 {"T size", d.m_nTSize},
                 {"T+CU size", d.m_nTuSize},
                 {"T+CU+CD size", d.m_nTucdSize},
                 {"auto-DV start", d.m_nAutoDvStart},
                 {"actual auto-DV length", d.m_nActualAutoDvLen}};
    for (const auto& s : sizes) {
        if (fnLow(s.value) < 0) {
            why = fnUiString(62680, "The image's %1 is negative (%2).")
                      .arg(QLatin1String(s.name))
                      .arg(fnLow(s.value));
            return false;
        }
    }
    // Every section within what the drive's memory holds (one changed byte of a file, which no
    // checksum covers, must not reach the drive's layout).
    if (fnLow(d.m_nDvSectionSize) + fnLow(d.m_nDhSize) + fnLow(d.m_nProgramLen) > DriveMemory::kDataWords) {
        why = fnUiString(64215, "The image's DV section, DH section and program (%1, %2 and %3 words) exceed "
                                "the drive's %4 data words.")
                  .arg(fnLow(d.m_nDvSectionSize))
                  .arg(fnLow(d.m_nDhSize))
                  .arg(fnLow(d.m_nProgramLen))
                  .arg(DriveMemory::kDataWords);
        return false;
    }
    // The drive's areas: DV and DH share its data words, the program its code area.
    if (fnLow(d.m_nDvSectionSize) + fnLow(d.m_nDhSize) > CCfgExchange::kDataWords) {
        why = fnUiString(63702,
                         "The image's DV section (%1 words) and DH section (%2 words) exceed the drive's "
                         "%3 data words.")
                  .arg(fnLow(d.m_nDvSectionSize))
                  .arg(fnLow(d.m_nDhSize))
                  .arg(CCfgExchange::kDataWords);
        return false;
    }
    if (fnLow(d.m_nMvSize) + fnLow(d.m_nXSize) + fnLow(d.m_nYSize) > DriveMemory::kBitWords) {
        why = fnUiString(64214, "The image's MV, X and Y sections (%1, %2 and %3 words) exceed the drive's "
                                "%4 words.")
                  .arg(fnLow(d.m_nMvSize))
                  .arg(fnLow(d.m_nXSize))
                  .arg(fnLow(d.m_nYSize))
                  .arg(DriveMemory::kBitWords);
        return false;
    }
    // The timers come first, the up-counters after them, the down-counters last, two words each.
    const int t = fnLow(d.m_nTSize), tu = fnLow(d.m_nTuSize), tucd = fnLow(d.m_nTucdSize);
    const struct {
        const char* name;
        int count;
    } timers[] = {{"T size", t}, {"T+CU size", tu}, {"T+CU+CD size", tucd / 2}};
    for (const auto& c : timers) {
        if (c.count > DriveMemory::kTimerCounters) {
            why = fnUiString(64213, "The image's %1 (%2) exceeds the drive's %3 timers and counters.")
                      .arg(QLatin1String(c.name))
                      .arg(c.count)
                      .arg(DriveMemory::kTimerCounters);
            return false;
        }
    }
    if (t > tu || tu > tucd / 2 || tucd % 2 != 0) {
        why = fnUiString(64212, "The image's timer and counter sizes do not fit together (T %1, T+CU %2, "
                                "T+CU+CD %3 words).")
                  .arg(t)
                  .arg(tu)
                  .arg(tucd);
        return false;
    }
    if (fnLow(d.m_nProgramLen) > CZqMP::kCodeCapacity) {
        why = fnUiString(63703, "The image's program of %1 words exceeds the drive's code area of %2 words.")
                  .arg(fnLow(d.m_nProgramLen))
                  .arg(CZqMP::kCodeCapacity);
        return false;
    }
    const int section = fnLow(d.m_nDvSectionSize);
    if (!fnDvRangesFit(section, fnLow(d.m_nActualDvLen), fnLow(d.m_nAutoDvStart),
                       fnLow(d.m_nActualAutoDvLen))) {
        why =
            fnLow(d.m_nActualDvLen) > section
                ? fnUiString(62681, "The image's actual DV length %1 exceeds its DV section size %2.")
                      .arg(fnLow(d.m_nActualDvLen))
                      .arg(section)
                : fnUiString(62682, "The image's auto-DV words %1 to %2 lie outside its DV section size %3.")
                      .arg(fnLow(d.m_nAutoDvStart))
                      .arg(fnLow(d.m_nAutoDvStart) + fnLow(d.m_nActualAutoDvLen) - 1)
                      .arg(section);
        return false;
    }
    const struct {
        const char* name;
        std::int32_t count;
        std::size_t held;
    } arrays[] = {{"DV", d.m_nActualDvLen, d.m_dv.size()},
                  {"auto-DV", d.m_nActualAutoDvLen, d.m_autoDv.size()},
                  {"DH", d.m_nDhSize, d.m_dh.size()},
                  {"program", d.m_nProgramLen, d.m_program.size()}};
    for (const auto& a : arrays) {
        if (static_cast<std::size_t>(fnLow(a.count)) != a.held) {
            why = fnUiString(62683, "The image holds %1 %2 words where its size says %3.")
                      .arg(a.held)
                      .arg(QLatin1String(a.name))
                      .arg(fnLow(a.count));
            return false;
        }
    }
    if (!d.m_mh.empty() && d.m_mh.size() != static_cast<std::size_t>(CCfgExchange::kMhWords)) {
        why = fnUiString(62684, "The image holds %1 MH words; it can hold 128 or none.").arg(d.m_mh.size());
        return false;
    }
    // What the content says the image holds, it holds: the MH words, and a program with its two
    // checksum words.
    if (d.m_bHasMh && d.m_mh.size() != static_cast<std::size_t>(CCfgExchange::kMhWords)) {
        why =
            fnUiString(63700, "The image says it holds MH words, but its MH count is %1.").arg(d.m_mh.size());
        return false;
    }
    if (d.m_bHasProgramDv && d.m_program.size() < 2) {
        why = fnUiString(63701, "The image says it holds a program, but its program holds %1 words.")
                  .arg(d.m_program.size());
        return false;
    }
    return true;
}

// The two checksums an image carries over its program: the FCS pair is the checksum of the code
// words without the last two, and those two hold the final checksum, which goes on from the FCS
// over the DV and auto-DV words (as the drive checks them after a download). An image whose
// words were changed on the disk no longer agrees with them; the reason when not.
bool fnCheckImageChecksums(const stCfgImageData& d, QString& why) {
    if (!d.m_bHasProgramDv)
        return true;
    const int n = static_cast<int>(d.m_program.size());
    const std::uint32_t stored =
        static_cast<std::uint32_t>(d.m_wFcsLow) | (static_cast<std::uint32_t>(d.m_wFcsHigh) << 16);
    const std::uint32_t fcs = n >= 2 ? fnCalcFCS(d.m_program.data(), n - 2) : 0;
    if (fcs != stored) {
        why = fnUiString(62960, "The image's program words do not match its checksum (FCS %1, computed %2): "
                                "the file was changed after it was written.")
                  .arg(QStringLiteral("%1").arg(stored, 8, 16, QLatin1Char('0')).toUpper())
                  .arg(QStringLiteral("%1").arg(fcs, 8, 16, QLatin1Char('0')).toUpper());
        return false;
    }
    if (n < 2)
        return true;
    std::vector<std::uint16_t> sealed = d.m_program;
    fnApplyFinalChecksum(sealed.data(), n, fcs, d.m_dv.data(), static_cast<int>(d.m_dv.size()),
                         d.m_autoDv.data(), static_cast<int>(d.m_autoDv.size()));
    if (sealed[static_cast<std::size_t>(n - 2)] != d.m_program[static_cast<std::size_t>(n - 2)] ||
        sealed[static_cast<std::size_t>(n - 1)] != d.m_program[static_cast<std::size_t>(n - 1)]) {
        why = fnUiString(62961,
                         "The final checksum in the image's program does not match its DV words: the file "
                         "was changed after it was written.");
        return false;
    }
    return true;
}

// An image write that ends before its last step leaves the drive stopped, out of the
// commissioning mode the parameter write may have put it in, on every way out; the failure that
// ended it stays the command set's last error.
class CStopOnFailure {
public:
    explicit CStopOnFailure(CDriveCmdSet& cmd) : m_cmd(cmd) {}
    ~CStopOnFailure() {
        if (m_bFinished)
            return;
        const CDriveCmdSet::CFailure lastError = m_cmd.fnGetFailure();
        if (!m_bCommissioning || !m_cmd.fnSendP5_01Cmd14()) {
            try {
                m_cmd.fnRunProgram(false);
            } catch (const CMsgException&) {
            }
        }
        m_cmd.fnSetFailure(lastError);
    }
    CStopOnFailure(const CStopOnFailure&) = delete;
    CStopOnFailure& operator=(const CStopOnFailure&) = delete;
    void fnCommissioning() { m_bCommissioning = true; }
    void fnFinished() { m_bFinished = true; }

private:
    CDriveCmdSet& m_cmd;
    bool m_bCommissioning = false;
    bool m_bFinished = false;
};

// Words of the device's DV image from an index; what lies beyond the image stays 0.
std::vector<std::uint16_t> fnCopyDvWords(IZqDownloadInfo* pInfo, int from, int count) {
    std::vector<std::uint16_t> words(static_cast<std::size_t>(count), 0);
    const std::uint16_t* image = pInfo ? pInfo->fnGetDvImage() : nullptr;
    if (!image || from < 0)
        return words;
    const int held = std::max(0, pInfo->fnGetDvSectionLen() - from);
    std::copy_n(image + from, std::min(count, held), words.begin());
    return words;
}

} // namespace

CCfgExchange* CCfgExchange::stFnGetInstance() {
    static CCfgExchange instance;
    return &instance;
}

void CCfgExchange::fnSetSources(ICmdImpl* pCmd, IZqMP* pAssembler, IZqDownloadInfo* pInfo, CParaMgr* pParas) {
    fnSetCmdProvider(pCmd);
    m_pAssembler = pAssembler;
    m_pInfo = pInfo;
    m_pParaMgr = pParas;
}

void CCfgExchange::fnSetDevice(CDeviceBase* pDevice) {
    if (!pDevice) {
        fnSetSources(nullptr, nullptr, nullptr, nullptr);
        return;
    }
    fnSetSources(pDevice, nullptr, dynamic_cast<IZqDownloadInfo*>(pDevice->fnGetTaskMgr()),
                 &pDevice->fnGetParaMgr());
}

void CCfgExchange::fnForgetSources(IZqDownloadInfo* pInfo) {
    if (pInfo && pInfo == m_pInfo)
        fnSetSources(nullptr, nullptr, nullptr, nullptr);
}

IZqMP* CCfgExchange::fnAssembler() const {
    // The process-wide assembler is asked for when needed: the core context may have replaced it.
    return m_pAssembler ? m_pAssembler : (m_pInfo ? CZqMP::stFnGetInstance() : nullptr);
}

void CCfgExchange::fnReset() {
    stCfgImageData fresh;
    fresh.m_nFormat = m_nFormat;
    fresh.m_bHasProgramDv = m_bHasProgramDv;
    fresh.m_bHasDh = m_bHasDh;
    fresh.m_bHasMh = m_bHasMh;
    fresh.m_bHasParas = m_bHasParas;
    fresh.m_strPartNo = m_strPartNo;
    fresh.m_strMachineKey = m_strMachineKey;
    static_cast<stCfgImageData&>(*this) = std::move(fresh);
    m_bReady = false;
}

void CCfgExchange::fnDiscard() {
    static_cast<stCfgImageData&>(*this) = stCfgImageData();
    m_bReady = false;
}

HRESULT CCfgExchange::fnRefuse(HRESULT hr, const QString& why) {
    m_strLastError = why;
    return fnFailed(hr) ? hr : STG_E_READFAULT;
}

// ---- the drive ------------------------------------------------------------------------------

bool CCfgExchange::fnReadDriveSizes() {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd) {
        m_strLastError = fnUiString(62663, "No drive command set!");
        return false;
    }
    try {
        // Only read: the hidden parameters are opened for the reads and closed again, and nothing
        // else of the drive changes (the download options are asked before anything is written).
        CHiddenParaUnlock unlock(*pCmd);
        fnSetHigh(m_nDvSectionSize, pCmd->fnReadSectionDV_Size());
        fnSetHigh(m_nActualDvLen, pCmd->fnReadActualDV_Size());
        fnSetHigh(m_nProgramLen, pCmd->fnReadSectionP_Size());
        fnSetHigh(m_nDhSize, pCmd->fnReadSectionDH_Size());
        fnSetHigh(m_nActualAutoDvLen, pCmd->fnReadActualAutoDV_Size());
        fnSetHigh(m_nAutoDvStart, pCmd->fnReadAutoDV_StartAddr());
        fnSetHigh(m_nFatVersion, pCmd->fnReadFAT_TableVersion());
        unlock.fnRestore();
    } catch (const CMsgException& e) {
        m_strLastError = fnWithHiddenParaNote(*pCmd, e.fnText());
        return false;
    }
    return true;
}

void CCfgExchange::fnProgressTo(ICfgProgress* pProgress, int percent) {
    if (pProgress)
        pProgress->fnOnCfgProgress(percent);
}

void CCfgExchange::fnFill(ICfgProgress* pProgress, CDriveCmdSet& cmd, stCfgImageData& d, QString& step) {
    const bool withProgram = m_bHasProgramDv != 0;
    if (m_bHasParas) {
        fnProgressTo(pProgress, 2);
        step = fnUiString(62963, "reading the parameters");
        // A parameter that cannot be read leaves its old value; the image goes on (as the
        // parameter pane's own upload does), unless the drive has stopped answering.
        if (m_pParaMgr && !m_pParaMgr->fnUploadAll() &&
            (cmd.fnLastFailureUnanswered() || cmd.fnLastFailurePortFailed()))
            throw CMsgException(cmd.fnGetLastError());
    }
    fnProgressTo(pProgress, 5);
    step = fnUiString(62964, "opening the hidden parameters");
    cmd.fnClearP3_08();
    CHiddenParaUnlock unlock(cmd);
    step = fnUiString(62965, "reading the section sizes");
    d.m_nDvSectionSize = cmd.fnReadSectionDV_Size();
    d.m_nActualDvLen = cmd.fnReadActualDV_Size();
    d.m_nActualAutoDvLen = cmd.fnReadActualAutoDV_Size();
    d.m_nAutoDvStart = cmd.fnReadAutoDV_StartAddr();
    d.m_nFatVersion = cmd.fnReadFAT_TableVersion();
    // Sizes below 0 would make the arrays below impossible: stop before allocating.
    if (d.m_nActualDvLen < 0 || d.m_nActualAutoDvLen < 0)
        throw CMsgException(fnUiString(62669, "The drive reports a negative DV length."));
    // The DV words come from the project: from the start for the drive's actual DV length, and
    // from the project's own auto-DV start for the drive's actual auto-DV length. Without the
    // program they stay 0, never carrying stale words into a file or a drive.
    if (withProgram) {
        fnProgressTo(pProgress, 10);
        d.m_dv = fnCopyDvWords(m_pInfo, 0, d.m_nActualDvLen);
        d.m_autoDv = fnCopyDvWords(m_pInfo, m_pInfo->fnGetAutoDvStart(), d.m_nActualAutoDvLen);
        fnProgressTo(pProgress, 30);
        IZqMP* pAssembler = fnAssembler();
        const int n = pAssembler->fnGetCodeLength();
        const std::uint16_t* code = pAssembler->fnGetCodeBuffer();
        if (n < 0 || n > CZqMP::kCodeCapacity || (n > 0 && !code))
            throw CMsgException(fnUiString(62671, "The assembler holds no program."));
        d.m_program.assign(code, code + n);
        d.m_nProgramLen = n;
        // The checksum of the code words themselves: a download puts the final checksum into the
        // assembler's pair, so it cannot be the seed of the image's own final checksum.
        const std::uint32_t fcs = n >= 2 ? fnCalcFCS(code, n - 2) : 0;
        d.m_wFcsLow = static_cast<std::uint16_t>(fcs & 0xFFFF);
        d.m_wFcsHigh = static_cast<std::uint16_t>(fcs >> 16);
        // The final checksum over the image's own DV words, as a write puts it there: the image
        // carries it, so that a change of its words on the disk shows when it is opened.
        fnApplyFinalChecksum(d.m_program.data(), n, fcs, d.m_dv.data(), static_cast<int>(d.m_dv.size()),
                             d.m_autoDv.data(), static_cast<int>(d.m_autoDv.size()));
    } else {
        d.m_dv.assign(static_cast<std::size_t>(d.m_nActualDvLen), 0);
        d.m_autoDv.assign(static_cast<std::size_t>(d.m_nActualAutoDvLen), 0);
        d.m_program.clear();
        d.m_nProgramLen = 0;
        d.m_wFcsLow = d.m_wFcsHigh = 0;
    }
    step = fnUiString(62965, "reading the section sizes");
    d.m_nDhSize = cmd.fnReadSectionDH_Size();
    if (d.m_nDhSize < 0)
        throw CMsgException(fnUiString(62670, "The drive reports a negative DH size."));
    d.m_dh.assign(static_cast<std::size_t>(d.m_nDhSize), 0);
    if (m_bHasDh) {
        fnProgressTo(pProgress, 50);
        step = fnUiString(62966, "reading the %1 words").arg(QLatin1String("DH"));
        if (!cmd.fnUploadArea(CDriveCmdSet::AREA_DH, 0, d.m_nDhSize, d.m_dh.data()))
            throw CMsgException(cmd.fnGetLastError());
    }
    d.m_mh.assign(kMhWords, 0);
    if (m_bHasMh) {
        fnProgressTo(pProgress, 60);
        step = fnUiString(62966, "reading the %1 words").arg(QLatin1String("MH"));
        if (!cmd.fnUploadArea(CDriveCmdSet::AREA_MH, 0, kMhWords, d.m_mh.data()))
            throw CMsgException(cmd.fnGetLastError());
    }
    fnProgressTo(pProgress, 80);
    step = fnUiString(62965, "reading the section sizes");
    d.m_nMvSize = cmd.fnReadSectionMV_Size();
    d.m_nXSize = cmd.fnReadSectionX_Size();
    d.m_nYSize = cmd.fnReadSectionY_Size();
    d.m_nTSize = cmd.fnReadSectionT_Size();
    d.m_nTuSize = cmd.fnReadSectionTU_Size();
    d.m_nTucdSize = cmd.fnReadSectionTUD_Size();
    step = fnUiString(62967, "closing the hidden parameters");
    unlock.fnRestore();
    step = fnUiString(62968, "stopping the program");
    cmd.fnRunProgram(false);
}

bool CCfgExchange::fnConfirmReadStop(bool bRunning, bool* pRunning) {
    // Asked from the window: it does not wait for the drive's answer (fnAwaitDrive).
    if (!bRunning)
        bRunning = fnAwaitDrive([this] { return fnDriveProgramMayRun(); });
    if (pRunning)
        *pRunning = bRunning;
    return !bRunning || fnAskReadStop();
}

bool CCfgExchange::fnDriveProgramMayRun() {
    std::uint16_t p5_01 = 0;
    CDriveCmdSet* pCmd = fnGetCmdSet();
    return !pCmd || !pCmd->fnReadP5_01(p5_01) || p5_01 != CDriveCmdSet::RUN_STOP;
}

bool CCfgExchange::fnAskReadStop() {
    IUiServices* pUi = fnGetUiServices();
    return pUi &&
           pUi->fnAskYesNo(fnUiString(62969, "The image is read from a stopped drive: reading it stops the "
                                             "PLC program (P5-01 0), and the program stays stopped "
                                             "afterwards. Stop the program and read the drive?"),
                           false);
}

bool CCfgExchange::fnUpload(ICfgProgress* pProgress) {
    if (m_bHasProgramDv && (!fnAssembler() || !m_pInfo)) {
        m_strLastError = fnUiString(62672, "No project to take the program from.");
        return false;
    }
    // A project without a built program is refused before the drive hears anything of the read.
    if (m_bHasProgramDv && fnAssembler()->fnGetCodeLength() < 2) {
        m_strLastError = fnUiString(62671, "The assembler holds no program.");
        return false;
    }
    m_bReady = false;
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd) {
        m_strLastError = fnUiString(62663, "No drive command set!");
        return false;
    }
    // Filled apart and taken over whole: a failed fill leaves no half image behind.
    stCfgImageData d = *this;
    QString step;
    try {
        fnFill(pProgress, *pCmd, d, step);
    } catch (const CMsgException& e) {
        // A drive that no longer answers is said to have stopped, and a port that failed to have
        // failed, with the step it happened in: the texts of the requests after it (a raw frame,
        // a failed unlock or stop) would mislead.
        m_strLastError = fnWithHiddenParaNote(
            *pCmd, pCmd->fnLastFailurePortFailed()
                       ? fnUiString(64292, "The port failed during the image read, while %1.").arg(step)
                   : !pCmd->fnLastFailureUnanswered()
                       ? e.fnText()
                       : fnUiString(62962, "The drive stopped answering during the image read, while %1.")
                             .arg(step));
        return false;
    }
    QString why;
    if (!fnCheckImage(d, why)) {
        m_strLastError = why;
        return false;
    }
    static_cast<stCfgImageData&>(*this) = std::move(d);
    fnProgressTo(pProgress, 100);
    m_bReady = true;
    return true;
}

bool CCfgExchange::fnWriteImage(ICfgProgress* pProgress, CDriveCmdSet& cmd) {
    // The same steps as the project download, on the image's words; the hidden parameters are
    // closed again on every way out.
    cmd.fnClearP3_08();
    CHiddenParaUnlock unlock(cmd);
    // Declared after the unlock: on a way out the drive is stopped before it is locked again.
    CStopOnFailure stop(cmd);
    if (m_bWriteParas) {
        fnProgressTo(pProgress, 2);
        if (!m_pParaMgr)
            throw CMsgException(fnUiString(62666, "No parameter set to write."));
        // The parameter write puts the drive into commissioning mode first.
        stop.fnCommissioning();
        const int result = m_pParaMgr->fnDownloadAll();
        if (result != CParaMgr::DL_DONE) {
            fnProgressTo(pProgress, -2);
            m_strLastError = m_pParaMgr->fnGetFailedParas().isEmpty()
                                 ? fnUiString(62667, "The parameters were not written (%1).").arg(result)
                                 : fnUiString(62668, "Parameters not written: %1")
                                       .arg(m_pParaMgr->fnGetFailedParas().join(QStringLiteral(", ")));
            return false;
        }
    }
    if (m_bWriteSizes) {
        fnProgressTo(pProgress, 5);
        stSectionSizes sizes;
        sizes.nDvSection = fnLow(m_nDvSectionSize);
        sizes.nProgramLen = fnLow(m_nProgramLen);
        sizes.nDhSection = fnLow(m_nDhSize);
        sizes.nMvSection = fnLow(m_nMvSize);
        sizes.nXSection = fnLow(m_nXSize);
        sizes.nYSection = fnLow(m_nYSize);
        // The stored T+CU+CD size, not a constant: the drive must get the image's own layout.
        sizes.nTcSection = fnLow(m_nTucdSize);
        sizes.nActualDv = fnLow(m_nActualDvLen);
        sizes.nActualAutoDv = fnLow(m_nActualAutoDvLen);
        sizes.nAutoDvStart = fnLow(m_nAutoDvStart);
        sizes.nFatVersion = fnLow(m_nFatVersion);
        sizes.nTSection = fnLow(m_nTSize);
        sizes.nTuSection = fnLow(m_nTuSize);
        fnWriteSectionSizes(cmd, sizes, nullptr);
    }
    if (m_bWriteProgramDv) {
        const std::uint32_t seed =
            static_cast<std::uint32_t>(m_wFcsLow) | (static_cast<std::uint32_t>(m_wFcsHigh) << 16);
        fnApplyFinalChecksum(m_program.data(), static_cast<int>(m_program.size()), seed, m_dv.data(),
                             static_cast<int>(m_dv.size()), m_autoDv.data(),
                             static_cast<int>(m_autoDv.size()));
        fnPrepareDriveForBurn(cmd, false, nullptr);
        fnProgressTo(pProgress, 15);
        if (!m_dv.empty())
            fnWriteDvWords(cmd, m_dv.data(), static_cast<int>(m_dv.size()), nullptr);
        if (!m_autoDv.empty())
            fnWriteAutoDvWords(cmd, m_autoDv.data(), static_cast<int>(m_autoDv.size()), fnLow(m_nAutoDvStart),
                               nullptr);
        fnProgressTo(pProgress, 30);
        fnWriteCodeWords(cmd, m_program.data(), static_cast<int>(m_program.size()), m_strMachineKey, nullptr);
    } else {
        fnStopDriveProgram(cmd, nullptr);
    }
    if (m_bWriteDh) {
        fnProgressTo(pProgress, 50);
        cmd.fnDownloadDH(static_cast<int>(m_dh.size()), m_dh.data());
    }
    if (m_bWriteMh) {
        fnProgressTo(pProgress, 70);
        cmd.fnDownloadMH(kMhWords, m_mh.data());
    }
    if (m_bWriteProgramDv) {
        fnProgressTo(pProgress, 85);
        fnStopDriveProgram(cmd, nullptr);
        if (!fnVerifyBurn(cmd, 3000))
            throw CMsgException(fnUiString(62662, "Download Fail(P5_02)!"));
    }
    stop.fnFinished();
    unlock.fnRestore();
    return true;
}

bool CCfgExchange::fnCheckWrite(QString& why) const {
    // The two go together from one choice: sizes without the program would leave the drive a
    // configuration whose program is not there.
    if ((m_bWriteProgramDv || m_bWriteSizes) && (!m_bHasProgramDv || m_program.size() < 2)) {
        why = fnUiString(62664, "The image holds no program to write.");
        return false;
    }
    if (m_bWriteProgramDv && !CDriveCmdSet::fnIsPlainKey(m_strMachineKey)) {
        std::uint16_t block[5];
        if (!CDriveCmdSet::fnMakeKeyBlock(m_strMachineKey, block)) {
            why = fnUiString(62628, "Machine key must be at most 10 ASCII characters!");
            return false;
        }
    }
    if (m_bWriteDh && !m_bHasDh) {
        why = fnUiString(63704, "The image holds no DH words to write.");
        return false;
    }
    // The MH write always sends 128 words.
    if (m_bWriteMh && (!m_bHasMh || m_mh.size() != static_cast<std::size_t>(kMhWords))) {
        why = fnUiString(62665, "The image holds no MH words to write.");
        return false;
    }
    if (m_bWriteParas && !m_bHasParas) {
        why = fnUiString(63705, "The image holds no parameters to write.");
        return false;
    }
    if (m_bWriteParas && !m_pParaMgr) {
        why = fnUiString(62666, "No parameter set to write.");
        return false;
    }
    return fnCheckImage(*this, why);
}

bool CCfgExchange::fnCheckDriveForWrite(CDriveCmdSet& cmd, QString& why) {
    if (!m_bWriteParas)
        return true;
    // What the parameter write would refuse once the drive is in its commissioning mode, asked
    // while nothing has been written yet. A request that fails here refuses the write with its
    // reason: the check is asked for by the window, where nothing may be thrown.
    const CDevInfo& own = m_pParaMgr->m_devInfo;
    try {
        CDevInfo drive;
        if (!cmd.fnReadDevIdentity(drive)) {
            why = fnCheckFailureText(cmd, cmd.fnGetLastError());
            return false;
        }
        if (drive.m_nFamily != own.m_nFamily || drive.m_nSeries != own.m_nSeries) {
            why = fnUiString(63706,
                             "The image's parameters are those of a %1 drive, not of the connected %2 drive.")
                      .arg(own.fnGetModelName(), drive.fnGetModelName());
            return false;
        }
        const int axes = own.m_nSeries == 6 ? 3 : 1;
        for (int axis = 0; axis < axes; ++axis) {
            if (cmd.fnIsServoOn(axis)) {
                why = fnUiString(63707, "The servo of axis %1 is on: switch it off before the parameters are "
                                        "written.")
                          .arg(axis + 1);
                return false;
            }
        }
    } catch (const CMsgException& e) {
        why = fnCheckFailureText(cmd, e.fnText());
        return false;
    }
    return true;
}

QString CCfgExchange::fnCheckFailureText(const CDriveCmdSet& cmd, const QString& step) {
    if (cmd.fnLastFailurePortFailed())
        return fnUiString(64290, "The port failed while the write was checked (%1). Nothing was written.")
            .arg(step);
    if (!cmd.fnLastFailureUnanswered())
        return fnUiString(64210, "The drive refused the check before the write (%1). Nothing was written.")
            .arg(step);
    return fnUiString(64211, "The drive stopped answering while the write was checked (%1). Nothing was "
                             "written.")
        .arg(step);
}

bool CCfgExchange::fnCheckBeforeWrite(QString& why) {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd) {
        why = fnUiString(62663, "No drive command set!");
        return false;
    }
    return fnCheckWrite(why) && fnCheckDriveForWrite(*pCmd, why);
}

bool CCfgExchange::fnDownload(ICfgProgress* pProgress) {
    auto fail = [this](const QString& text) {
        m_strLastError = text;
        if (IUiServices* pUi = fnGetUiServices())
            pUi->fnMessageBox(text);
        return false;
    };
    // Every check comes before the first request that changes the drive: a refused write
    // writes nothing.
    QString why;
    if (!fnCheckBeforeWrite(why))
        return fail(why);
    CDriveCmdSet* pCmd = fnGetCmdSet();
    try {
        // A parameter write that failed was told to the window by progress -2; the last error
        // names the parameters.
        if (!fnWriteImage(pProgress, *pCmd)) {
            m_strLastError = fnWithHiddenParaNote(*pCmd, m_strLastError);
            return false;
        }
    } catch (const CMsgException& e) {
        return fail(fnWithHiddenParaNote(*pCmd, fnTransferFailureText(*pCmd, e.fnText())));
    }
    fnProgressTo(pProgress, 100);
    return true;
}

// ---- the streams ----------------------------------------------------------------------------

HRESULT CCfgExchange::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    QString why;
    if (!fnCheckImage(*this, why)) {
        m_strLastError = why;
        return E_FAIL;
    }
    if (m_bHasParas) {
        if (!m_pParaMgr) {
            m_strLastError = fnUiString(62673, "No parameter set to save with the image.");
            return E_FAIL;
        }
        RETURN_IF_FAILED(m_pParaMgr->fnSave(pStorage));
    }
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kPropertyStream, s));
    for (std::int32_t v : {m_nFormat, m_bHasProgramDv, m_bHasDh, m_bHasMh, m_bHasParas})
        RETURN_IF_FAILED(fnWriteInt(s.get(), v));
    RETURN_IF_FAILED(fnWriteString(s.get(), m_strPartNo));
    RETURN_IF_FAILED(fnWriteString(s.get(), m_strMachineKey));

    RETURN_IF_FAILED(fnCreateStream(pStorage, kXStream, s));
    RETURN_IF_FAILED(fnWriteShorts(s.get(), {m_nXSize}));
    RETURN_IF_FAILED(fnCreateStream(pStorage, kYStream, s));
    RETURN_IF_FAILED(fnWriteShorts(s.get(), {m_nYSize}));

    RETURN_IF_FAILED(fnCreateStream(pStorage, kDvStream, s));
    RETURN_IF_FAILED(
        fnWriteShorts(s.get(), {m_nDvSectionSize, m_nAutoDvStart, m_nFatVersion, m_nActualDvLen}));
    if (fnLow(m_nActualDvLen) > 0)
        RETURN_IF_FAILED(fnWriteWords(s.get(), m_dv));
    RETURN_IF_FAILED(fnWriteShorts(s.get(), {m_nActualAutoDvLen}));
    RETURN_IF_FAILED(fnWriteWords(s.get(), m_autoDv));

    RETURN_IF_FAILED(fnCreateStream(pStorage, kDhStream, s));
    RETURN_IF_FAILED(fnWriteShorts(s.get(), {m_nDhSize}));
    RETURN_IF_FAILED(fnWriteWords(s.get(), m_dh));

    if (m_bHasProgramDv) {
        RETURN_IF_FAILED(fnCreateStream(pStorage, kFcsStream, s));
        RETURN_IF_FAILED(fnWriteShorts(s.get(), {m_wFcsLow, m_wFcsHigh}));
        RETURN_IF_FAILED(fnCreateStream(pStorage, kProgramStream, s));
        RETURN_IF_FAILED(fnWriteShorts(s.get(), {m_nProgramLen}));
        RETURN_IF_FAILED(fnWriteWords(s.get(), m_program));
    }

    RETURN_IF_FAILED(fnCreateStream(pStorage, kMvStream, s));
    RETURN_IF_FAILED(fnWriteShorts(s.get(), {m_nMvSize}));
    RETURN_IF_FAILED(fnCreateStream(pStorage, kMhStream, s));
    if (m_mh.empty()) {
        RETURN_IF_FAILED(fnWriteShorts(s.get(), {0}));
    } else {
        RETURN_IF_FAILED(fnWriteShorts(s.get(), {kMhWords}));
        RETURN_IF_FAILED(fnWriteWords(s.get(), m_mh));
    }
    RETURN_IF_FAILED(fnCreateStream(pStorage, kTcStream, s));
    return fnWriteShorts(s.get(), {m_nTSize, m_nTuSize, m_nTucdSize});
}

HRESULT CCfgExchange::fnLoad(CStorage* pStorage, void* /*pContext*/) {
    if (!pStorage)
        return fnRefuse(E_FAIL, fnUiString(62674, "No image to read."));
    // Read into an empty image, taken over only when every stream has been read and checked:
    // nothing of the image held before stays in the new one.
    stCfgImageData d;
    CStreamPtr s;
    HRESULT hr = S_OK;
    auto open = [&](const QString& name) {
        hr = fnOpenStream(pStorage, name, s);
        if (fnFailed(hr))
            m_strLastError = fnUiString(62675, "The image has no \"%1\" stream.").arg(name);
        return fnSucceeded(hr);
    };
    auto damaged = [&](const QString& name) {
        return fnRefuse(STG_E_READFAULT,
                        fnUiString(62676, "The image's \"%1\" stream is damaged.").arg(name));
    };
    // int16 values, each widened into its field.
    auto shorts = [&](std::initializer_list<std::int32_t*> fields) {
        for (std::int32_t* f : fields) {
            std::int16_t v = 0;
            if (fnFailed(fnReadShort(s.get(), v)))
                return false;
            *f = v;
        }
        return true;
    };

    if (!open(kPropertyStream))
        return hr;
    d.m_strPartNo.clear();
    d.m_strMachineKey.clear();
    if (fnFailed(fnReadInt(s.get(), d.m_nFormat)) || fnFailed(fnReadInt(s.get(), d.m_bHasProgramDv)) ||
        fnFailed(fnReadInt(s.get(), d.m_bHasDh)) || fnFailed(fnReadInt(s.get(), d.m_bHasMh)) ||
        fnFailed(fnReadInt(s.get(), d.m_bHasParas)) || fnFailed(fnReadString(s.get(), d.m_strPartNo)) ||
        fnFailed(fnReadString(s.get(), d.m_strMachineKey)))
        return damaged(kPropertyStream);
    if (!m_pParaMgr) {
        m_strLastError = fnUiString(62677, "No parameter set to load the image into.");
        return S_FALSE;
    }

    if (!open(kXStream))
        return hr;
    if (!shorts({&d.m_nXSize}))
        return damaged(kXStream);
    if (!open(kYStream))
        return hr;
    if (!shorts({&d.m_nYSize}))
        return damaged(kYStream);

    if (!open(kDvStream))
        return hr;
    if (!shorts({&d.m_nDvSectionSize, &d.m_nAutoDvStart, &d.m_nFatVersion, &d.m_nActualDvLen}) ||
        d.m_nActualDvLen < 0)
        return damaged(kDvStream);
    d.m_dv.clear();
    if (d.m_nActualDvLen > 0 && !fnReadWords(s.get(), d.m_nActualDvLen, d.m_dv))
        return damaged(kDvStream);
    if (!shorts({&d.m_nActualAutoDvLen}) || d.m_nActualAutoDvLen < 0 ||
        !fnReadWords(s.get(), d.m_nActualAutoDvLen, d.m_autoDv))
        return damaged(kDvStream);

    if (!open(kDhStream))
        return hr;
    if (!shorts({&d.m_nDhSize}) || d.m_nDhSize < 0 || !fnReadWords(s.get(), d.m_nDhSize, d.m_dh))
        return damaged(kDhStream);

    if (d.m_bHasProgramDv) {
        std::int32_t low = 0, high = 0;
        if (!open(kFcsStream))
            return hr;
        if (!shorts({&low, &high}))
            return damaged(kFcsStream);
        d.m_wFcsLow = static_cast<std::uint16_t>(low);
        d.m_wFcsHigh = static_cast<std::uint16_t>(high);
        if (!open(kProgramStream))
            return hr;
        if (!shorts({&d.m_nProgramLen}) || d.m_nProgramLen < 0 ||
            !fnReadWords(s.get(), d.m_nProgramLen, d.m_program))
            return damaged(kProgramStream);
    } else {
        // An image without a program holds none: the old program must not be written with it.
        d.m_program.clear();
        d.m_nProgramLen = 0;
        d.m_wFcsLow = d.m_wFcsHigh = 0;
    }

    if (!open(kMvStream))
        return hr;
    if (!shorts({&d.m_nMvSize}))
        return damaged(kMvStream);
    if (!open(kMhStream))
        return hr;
    std::int32_t mhCount = 0;
    if (!shorts({&mhCount}) || (mhCount != 0 && mhCount != kMhWords))
        return damaged(kMhStream);
    // A count of 0: no MH words.
    if (mhCount == kMhWords && !fnReadWords(s.get(), kMhWords, d.m_mh))
        return damaged(kMhStream);
    if (!open(kTcStream))
        return hr;
    if (!shorts({&d.m_nTSize, &d.m_nTuSize, &d.m_nTucdSize}))
        return damaged(kTcStream);

    QString why;
    if (!fnCheckImage(d, why) || !fnCheckImageChecksums(d, why))
        return fnRefuse(STG_E_READFAULT, why);
    // The parameter set reads its storages last and takes them over only when all of them read,
    // so a refusal at any point leaves both the image and the parameters as they were.
    if (d.m_bHasParas && fnFailed(hr = m_pParaMgr->fnLoad(pStorage, nullptr)))
        return fnRefuse(hr, fnUiString(62678, "The image's parameters are damaged."));
    static_cast<stCfgImageData&>(*this) = std::move(d);
    return S_OK;
}

// ---- the file -------------------------------------------------------------------------------

bool fnSaveImageFile(CCfgExchange& image, const QString& path, const CDevInfo& devInfo, QString* pReason) {
    auto fail = [&](const QString& why) {
        if (pReason)
            *pReason = why;
        return false;
    };
    CStoragePtr root = CStorage::fnCreateRoot();
    CDevInfo info = devInfo;
    if (fnFailed(fnWriteVersionRecord(root.get())) || fnFailed(info.fnSave(root.get())))
        return fail(fnUiString(62679, "The image could not be written."));
    if (fnFailed(image.fnSave(root.get())))
        return fail(image.fnGetLastError().isEmpty() ? fnUiString(62679, "The image could not be written.")
                                                     : image.fnGetLastError());
    HRESULT hr = S_OK;
    const int r = fnSaveStorageFile(path, FK_IMAGE, *root, &hr);
    if (r != CR_OK) {
        const QString system = fnGetFileErrorText(hr);
        return fail(system.isEmpty() ? fnGetContainerResultText(r)
                                     : QStringLiteral("%1: %2").arg(fnGetContainerResultText(r), system));
    }
    return true;
}

int fnOpenImageFile(CCfgExchange& image, const QString& path, QString* pReason) {
    CStoragePtr root;
    HRESULT hr = S_OK;
    QString why;
    int r = fnLoadStorageFile(path, FK_IMAGE, root, &hr, STGM_OPEN_READ, &why);
    if (r != CR_OK) {
        // The reason says what is wrong in words (a file too large, a damaged compound file);
        // where it has no more to say than the result's own text, that text stands alone.
        if (pReason)
            *pReason = why.isEmpty() || r == CR_ID_NOT_MATCH ? fnGetContainerResultText(r) : why;
        return r;
    }
    if (image.fnLoad(root.get(), nullptr) != S_OK) {
        if (pReason)
            *pReason = image.fnGetLastError();
        return CR_CONTENT_ERROR;
    }
    image.m_bReady = true;
    return CR_OK;
}
