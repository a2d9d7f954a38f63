// What the task manager reads from the drive: the upload of section sizes, program and DV words,
// the comparison of the drive's program with the project's, and the firmware instruction check.

#include "taskmgr/TaskMgr.h"

#include "taskmgr/BatchBuild.h"
#include "taskmgr/DownloadSteps.h"

#include "assembler/ZqMP.h"
#include "project/DeviceBase.h"
#include "foundation/MsgException.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"

#include <array>
#include <cstring>
#include <optional>

namespace {

// DV, DH and the unprefixed area share this many words of the drive's data memory.
constexpr int kDataWords = 0x5000;
constexpr int kMhWords = 128;

// The range of an area: 0 to size - 1 (an empty range for size 0).
void fnSetRange(CDeviceBase& device, int nKind, int size) {
    if (CRelayInfo* area = device.fnGetRelayOper().fnGetRelayInfo(nKind))
        area->fnSetBound(0, 0, size - 1);
}

// A drive value as the tool reads it: 16 bits, signed.
int fnSigned16(int v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

} // namespace

bool CTaskMgrBase::fnUpload() {
    CDriveCmdSet* pCmd = m_pDevice ? m_pDevice->fnGetCmdSet() : nullptr;
    if (!pCmd)
        return false;
    ITaskMgrUi* pUi = fnGetTaskMgrUi();
    if (!fnIsBatchMode())
        pUi->fnShowProgress(true);
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    CDeviceBase& dev = *m_pDevice;
    try {
        pUi->fnSetProgress(5, fnUiString(62639, "Enable Hidden Paras..."));
        pCmd->fnClearP3_08();
        std::optional<CHiddenParaUnlock> unlock;
        unlock.emplace(*pCmd);
        pUi->fnSetProgress(7, fnUiString(62646, "Read Section size..."));

        // Every size is checked against what the device and the code buffer can hold before
        // anything is set or read.
        const int dv = pCmd->fnReadSectionDV_Size();
        if (dv < 0 || dv > kDataWords)
            throw CMsgException(
                fnUiString(62647, "The drive reports a %1 size of %2 words (0 to %3 allowed)!")
                    .arg(QLatin1String("DV"))
                    .arg(dv)
                    .arg(kDataWords));
        fnSetRange(dev, DEV_AREA_DV, dv);
        const int program = pCmd->fnReadSectionP_Size();
        if (program < 0 || program > CZqMP::kCodeCapacity)
            throw CMsgException(
                fnUiString(62648, "The drive's program of %1 words does not fit the code buffer of %2 words!")
                    .arg(program)
                    .arg(CZqMP::kCodeCapacity));
        pAsm->fnSetCodeLength(program);
        if (!pCmd->fnUploadArea(CDriveCmdSet::AREA_CODE, 0, program, pAsm->fnGetCodeBuffer()))
            throw CMsgException(fnUiString(62649, "Read Object Code error!"));
        const int dh = pCmd->fnReadSectionDH_Size();
        if (dh < 0 || dh > kDataWords - dv)
            throw CMsgException(
                fnUiString(62647, "The drive reports a %1 size of %2 words (0 to %3 allowed)!")
                    .arg(QLatin1String("DH"))
                    .arg(dh)
                    .arg(kDataWords - dv));
        fnSetRange(dev, DEV_AREA_DH, dh);
        fnSetRange(dev, DEV_AREA_NONE, kDataWords - dv - dh);
        const int mv = pCmd->fnReadSectionMV_Size();
        fnSetRange(dev, DEV_AREA_MV, std::max(mv, 0));
        fnSetRange(dev, DEV_AREA_MH, kMhWords);
        fnSetRange(dev, DEV_AREA_X, std::max(pCmd->fnReadSectionX_Size(), 0));
        fnSetRange(dev, DEV_AREA_Y, std::max(pCmd->fnReadSectionY_Size(), 0));
        const int tcd = pCmd->fnReadSectionTUD_Size();
        const int t = pCmd->fnReadSectionT_Size();
        const int tu = pCmd->fnReadSectionTU_Size();
        fnSetRange(dev, DEV_AREA_T, std::max(t, 0));
        fnSetRange(dev, DEV_AREA_CU, std::max(fnSigned16(tu - t), 0));
        fnSetRange(dev, DEV_AREA_CD, std::max(fnSigned16(tcd / 2 - tu), 0));
        const int actualDv = pCmd->fnReadActualDV_Size();
        dev.fnDvLowEnd() = std::max(actualDv, 0);

        // The image is sized from the new ranges; reads outside its DV words are not made.
        if (fnAllocAreaImages()) {
            std::vector<std::uint16_t>& dvWords = dev.fnGetAreaImage()[DEV_AREA_DV];
            const int n = static_cast<int>(dvWords.size());
            if (actualDv > 0 && fnDvRangesFit(n, actualDv, 0, 0))
                pCmd->fnUploadArea(CDriveCmdSet::AREA_DV, 0, actualDv, dvWords.data());
        }
        // The drive's automatic-DV start and length go in together, so that the device's
        // automatic end minus its start is the drive's length again.
        const int autoStart = pCmd->fnReadAutoDV_StartAddr();
        const int autoLen = pCmd->fnReadActualAutoDV_Size();
        if (autoStart < 0 || autoLen < 0 || !fnDvRangesFit(dv, 0, autoStart, autoLen))
            throw CMsgException(
                fnUiString(62650,
                           "The drive reports automatic DV words %1 to %2 outside its DV size of %3 words!")
                    .arg(autoStart)
                    .arg(autoStart + autoLen - 1)
                    .arg(dv));
        if (CRelayInfo* dvInfo = dev.fnGetRelayOper().fnGetRelayInfo(DEV_AREA_DV))
            dvInfo->m_nAutoAllocStart = autoStart;
        dev.fnDvHighEnd() = autoLen > 0 ? autoStart + autoLen : 0;
        std::vector<std::uint16_t>& dvWords = dev.fnGetAreaImage()[DEV_AREA_DV];
        if (autoLen > 0 && fnDvRangesFit(static_cast<int>(dvWords.size()), 0, autoStart, autoLen))
            pCmd->fnUploadArea(CDriveCmdSet::AREA_DV, autoStart, autoLen, dvWords.data() + autoStart);

        pUi->fnSetProgress(90, fnUiString(62651, " Enable P5-01..."));
        pCmd->fnRunProgram(false);
        unlock->fnRestore();
    } catch (const CMsgException& e) {
        pUi->fnShowProgress(false);
        _fnShowMessage(fnWithHiddenParaNote(*pCmd, e.fnText()));
        return false;
    }
    pUi->fnSetProgress(100, fnUiString(62645, "Complete!"));
    pUi->fnShowProgress(false);
    return true;
}

bool CTaskMgrBase::fnIsDriveProgramMatched(std::optional<QString>* pUnread) {
    if (pUnread)
        pUnread->reset();
    CToolbarStatus* pStatus = CToolbarStatus::stFnGetInstance();
    CDriveCmdSet* pCmd = m_pDevice ? m_pDevice->fnGetCmdSet() : nullptr;
    bool bMatched = false;
    if (pCmd && _fnApplyFinalChecksum()) {
        const IOpenProject* pProject = fnGetOpenProject();
        CZqMP* pAsm = CZqMP::stFnGetInstance();
        const std::array<std::uint16_t, 2> fcs = pAsm->fnGetFcsWords();
        std::uint16_t drive[2] = {0, 0};
        if (!(pProject && pProject->fnNeedsCompile())) {
            if (!pCmd->fnReadCodeWords(pAsm->fnGetCodeLength() - 2, drive)) {
                // Words never read say nothing of the drive's program.
                if (pUnread)
                    *pUnread = pCmd->fnGetLastError();
            } else if ((fcs[0] != 0 || fcs[1] != 0) && fcs[0] == drive[0] && fcs[1] == drive[1]) {
                bMatched = fnIsSectionSizesMatched(pUnread);
            }
        }
    }
    pStatus->fnSetProgramMatched(bMatched);
    return bMatched;
}

bool CTaskMgrBase::fnIsSectionSizesMatched(std::optional<QString>* pUnread) {
    if (pUnread)
        pUnread->reset();
    CDriveCmdSet* pCmd = m_pDevice ? m_pDevice->fnGetCmdSet() : nullptr;
    if (!pCmd)
        return false;
    try {
        CHiddenParaUnlock unlock(*pCmd);
        const stSectionSizes own = stSectionSizes::stFnFrom(*this);
        // The drive's values in the order it is asked; the project's beside them.
        const std::array<std::pair<int (CDriveCmdSet::*)(), int>, 13> rows{{
            {&CDriveCmdSet::fnReadSectionDV_Size, own.nDvSection},
            {&CDriveCmdSet::fnReadSectionP_Size, own.nProgramLen},
            {&CDriveCmdSet::fnReadSectionDH_Size, own.nDhSection},
            {&CDriveCmdSet::fnReadSectionMV_Size, own.nMvSection},
            {&CDriveCmdSet::fnReadSectionX_Size, own.nXSection},
            {&CDriveCmdSet::fnReadSectionY_Size, own.nYSection},
            {&CDriveCmdSet::fnReadSectionTUD_Size, own.nTcSection},
            {&CDriveCmdSet::fnReadActualDV_Size, own.nActualDv},
            {&CDriveCmdSet::fnReadActualAutoDV_Size, own.nActualAutoDv},
            {&CDriveCmdSet::fnReadAutoDV_StartAddr, own.nAutoDvStart},
            {&CDriveCmdSet::fnReadFAT_TableVersion, own.nFatVersion},
            {&CDriveCmdSet::fnReadSectionT_Size, own.nTSection},
            {&CDriveCmdSet::fnReadSectionTU_Size, own.nTuSection},
        }};
        for (const auto& [read, value] : rows) {
            if ((pCmd->*read)() != fnSigned16(value))
                return false;
        }
        unlock.fnRestore();
    } catch (const CMsgException&) {
        // Every throw here is a request that failed: the link's words are the last error.
        if (pUnread)
            *pUnread = pCmd->fnGetLastError();
        return false;
    }
    return true;
}

bool CTaskMgrBase::fnCheckFirmwareInstSupport() {
    const int model = m_pDevice ? m_pDevice->fnGetModelIndex() : -1;
    if (model != 0 && model != 2)
        return true;
    stOpcodeUseMap& map = fnGetOpcodeUseMap();
    CDriveCmdSet* pCmd = m_pDevice->fnGetCmdSet();
    std::uint16_t words[16] = {};
    const std::uint8_t* pSupported = g_byBuiltInSupportedMap;
    if (pCmd && pCmd->fnUploadArea(CDriveCmdSet::OBJ_OPCODE_MAP, 0, 16, words)) {
        // Byte 2i is the low byte of word i.
        for (int i = 0; i < 16; ++i) {
            map.bySupported[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
            map.bySupported[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        }
        pSupported = map.bySupported;
    }
    std::int32_t opcode = -1;
    if (fnFindUnsupportedInst(map, pSupported, &opcode))
        return true;
    const QString code = QString::asprintf("0X%X", static_cast<unsigned>(opcode));
    QString name = CZqMP::stFnGetInstance()->fnGetInstNameByCode(code);
    if (name.isEmpty())
        name = fnUiString(62653, "Not Found");
    _fnShowMessage(fnUiString(62652, "Inst : %1(%2) is not support.Please update firmware!").arg(name, code));
    return false;
}

bool CTaskMgrBase::fnCompareWithDrive(std::optional<QString>* pUnread) {
    if (pUnread)
        pUnread->reset();
    CDriveCmdSet* pCmd = m_pDevice ? m_pDevice->fnGetCmdSet() : nullptr;
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    const int n = pAsm->fnGetCodeLength();
    const int dvWords = m_pDevice ? static_cast<int>(m_pDevice->fnGetAreaImage()[DEV_AREA_DV].size()) : 0;
    const int actualDv = fnGetActualDvLen();
    const int autoStart = fnGetAutoDvStart();
    const int actualAutoDv = fnGetActualAutoDvLen();
    // Without a built program, or with DV counters outside the image, there is nothing to compare.
    if (!pCmd || n < 2 || !fnDvRangesFit(dvWords, actualDv, autoStart, actualAutoDv))
        return false;
    const std::uint16_t* pDv = fnGetDvImage();
    bool bMatched = false;
    try {
        CHiddenParaUnlock unlock(*pCmd);
        // A comparison that finds other words leaves no error: one left now is a failed request's,
        // and words never read say nothing of the drive's program.
        pCmd->fnSetLastError(QString());
        bMatched =
            pCmd->fnCompareProgram(n, pAsm->fnGetCodeBuffer()) && pCmd->fnCompareDV(actualDv, pDv) &&
            pCmd->fnCompareAutoDV(actualAutoDv, actualAutoDv > 0 ? pDv + autoStart : nullptr, autoStart);
        if (!bMatched && pUnread && !pCmd->fnGetLastError().isEmpty())
            *pUnread = pCmd->fnGetLastError();
        unlock.fnRestore();
    } catch (const CMsgException&) {
        // Every throw here is a request that failed: the link's words are the last error.
        if (pUnread)
            *pUnread = pCmd->fnGetLastError();
        return false;
    }
    return bMatched && fnIsSectionSizesMatched(pUnread);
}
