// The project download: the last build of the device written into its drive, verified by the
// drive's burn, with the SuperUser listing "Code.txt".

#include "taskmgr/TaskMgr.h"

#include "taskmgr/BatchBuild.h"
#include "taskmgr/DownloadSteps.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "foundation/Clock.h"
#include "foundation/HResult.h"
#include "foundation/MsgException.h"
#include "foundation/SafeFile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The listing: every line goes to the output pane (SuperUser-only) and into the file's text.
class CListing {
public:
    explicit CListing(bool bOn) : m_bOn(bOn) {}
    bool fnIsOn() const { return m_bOn; }
    void fnAdd(const QString& line) {
        if (!m_bOn)
            return;
        fnGetZqMPOutput()->fnAddLine(line, true);
        m_lines.append(line);
    }
    void fnAddWords(const std::uint16_t* pWords, int n) {
        for (int i = 0; m_bOn && i < n; ++i)
            fnAdd(QString::asprintf(",0x%04hX", pWords[i]));
    }
    // The lines so far, the source lines and the closing line (no line break after it), in
    // CR LF text; the source may hold any character, so the file is UTF-8.
    QByteArray fnText(const QStringList& source) const {
        QStringList all = m_lines;
        all += source;
        all.append(QStringLiteral("    End of Source Code---------*/"));
        return all.join(QStringLiteral("\r\n")).toUtf8();
    }

private:
    bool m_bOn;
    QStringList m_lines;
};

} // namespace

QString CTaskMgrBase::stFnListingPath() {
    QString folder = fnGetAppFolder();
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    return folder + QStringLiteral("/Code.txt");
}

void CTaskMgrBase::_fnShowMessage(const QString& text) {
    if (fnIsBatchMode())
        return;
    fnGetUiServices()->fnMessageBox(text);
}

bool CTaskMgrBase::_fnApplyFinalChecksum() {
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    const int n = pAsm->fnGetCodeLength();
    const std::uint16_t* pDv = fnGetDvImage();
    const int dvWords = m_pDevice ? static_cast<int>(m_pDevice->fnGetAreaImage()[DEV_AREA_DV].size()) : 0;
    const int actualDv = fnGetActualDvLen();
    const int autoStart = fnGetAutoDvStart();
    const int actualAutoDv = fnGetActualAutoDvLen();
    if (n < 2 || !fnDvRangesFit(dvWords, actualDv, autoStart, actualAutoDv))
        return false;
    std::int32_t seed = 0;
    pAsm->fnGetFCS(&seed);
    std::uint16_t* pCode = pAsm->fnGetCodeBuffer();
    if (!fnApplyFinalChecksum(pCode, n, static_cast<std::uint32_t>(seed), pDv, actualDv,
                              actualAutoDv > 0 ? pDv + autoStart : nullptr, actualAutoDv))
        return false;
    pAsm->fnSetFcsWords(pCode[n - 2], pCode[n - 1]);
    return true;
}

bool CTaskMgrBase::fnDownload() {
    // The checks that need nothing of the poller.
    if (!fnCheckFirmwareInstSupport())
        return false;
    QString objMessage;
    if (!CClassMgr::stFnGetInstance()->fnCheckObjVersions(objMessage)) {
        _fnShowMessage(objMessage);
        return false;
    }
    CDriveCmdSet* pCmd = m_pDevice ? m_pDevice->fnGetCmdSet() : nullptr;
    if (!pCmd)
        return false;
    // The final checksum needs an assembled program and DV counters inside the DV image: without
    // them nothing may be written at all.
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    const int nCode = pAsm->fnGetCodeLength();
    const int dvWords = static_cast<int>(m_pDevice->fnGetAreaImage()[DEV_AREA_DV].size());
    if (nCode < 2 ||
        !fnDvRangesFit(dvWords, fnGetActualDvLen(), fnGetAutoDvStart(), fnGetActualAutoDvLen())) {
        _fnShowMessage(fnUiString(62638, "No built program to download: build the project first!"));
        return false;
    }

    // The listing file is written whole at the end through the checked write; a folder where
    // it cannot go stops the download here, silently.
    const bool bSuper = fnIsSuperUserMode();
    const QString listingPath = stFnListingPath();
    if (bSuper) {
        const QFileInfo folder(QFileInfo(listingPath).absolutePath());
        const QFileInfo file(listingPath);
        if (!folder.isDir() || !folder.isWritable() || (file.exists() && !file.isWritable()))
            return false;
    }

    // The online poller stays stopped until the end, whatever happens.
    stThreadSlot::fnStop(stThreadSlot::kPollerSlot);
    ITaskMgrUi* pUi = fnGetTaskMgrUi();
    IZqMPOutput* pOut = fnGetZqMPOutput();
    const bool bBatch = fnIsBatchMode();
    CToolbarStatus* pStatus = CToolbarStatus::stFnGetInstance();
    CListing listing(bSuper);
    CDownloadRecord record;
    bool bBurnOk = false;
    QString failure;
    // Closed again on every way out, the failures included (after the check below, so that
    // closing is the last the drive hears of the download).
    std::optional<CHiddenParaUnlock> unlock;
    try {
        // The firmware must run this program's instructions.
        const int model = m_pDevice->fnGetModelIndex();
        if (model == 0 || model == 2)
            pCmd->fnCheckFirmwareVersion();
        // The progress, and the hidden parameters opened.
        if (!bBatch)
            pUi->fnShowProgress(true);
        pUi->fnSetProgress(5, fnUiString(62639, "Enable Hidden Paras..."));
        pCmd->fnClearP3_08();
        unlock.emplace(*pCmd);
        // The breakpoint mark goes: the new program has other lines.
        if (CPOU_BASE* pMarked = CPOU_BASE::stFnGetCurrentDebugPou()) {
            pMarked->fnRemoveLineMark(CPOU_BASE::stFnGetCurrentDebugLine());
            CPOU_BASE::fnSetCurrentDebugPou(nullptr, 0);
            fnApplyBreakpoint();
        }
        // The section sizes.
        const stSectionSizes sizes = stSectionSizes::stFnFrom(*this);
        fnWriteSectionSizes(*pCmd, sizes, &record, [pUi](int k) {
            if (k == 2)
                pUi->fnSetProgress(7, fnUiString(62640, "Write Section size..."));
        });
        // The listing's head.
        pOut->fnClear();
        listing.fnAdd(QStringLiteral("/* Download Codes List ... , Compiled by Tolvane */"));
        listing.fnAdd(QString());
        listing.fnAdd(QStringLiteral(" 0x0101    // Title . Version  "));
        listing.fnAdd(QStringLiteral(",     13    // Title . No Len  "));
        for (const QString& line : fnSectionSizeListing(sizes))
            listing.fnAdd(line);
        listing.fnAdd(QString());
        // The drive made ready to burn.
        pUi->fnSetProgress(10, fnUiString(62641, "Init burning ..."));
        fnPrepareDriveForBurn(*pCmd, true, &record);
        // The DV words, with the final checksum in place.
        pUi->fnSetProgress(15, fnUiString(62642, " Download Section_DV Vars........."));
        if (!_fnApplyFinalChecksum())
            throw CMsgException(fnUiString(62638, "No built program to download: build the project first!"));
        const std::uint16_t* pDv = fnGetDvImage();
        const int actualDv = sizes.nActualDv;
        const int autoStart = sizes.nAutoDvStart;
        const int actualAutoDv = sizes.nActualAutoDv;
        const std::uint16_t* pAutoDv = actualAutoDv > 0 ? pDv + autoStart : nullptr;
        fnWriteDvWords(*pCmd, pDv, actualDv, &record);
        fnWriteAutoDvWords(*pCmd, pAutoDv, actualAutoDv, autoStart, &record);
        // The DV words in the listing.
        listing.fnAdd(QString());
        listing.fnAdd(QStringLiteral("/*Area_V Data...*/"));
        listing.fnAdd(QString());
        listing.fnAddWords(pDv, actualDv);
        listing.fnAdd(QStringLiteral("/*Area_AV Data...*/"));
        listing.fnAddWords(pAutoDv, actualAutoDv);
        // The code words.
        pUi->fnSetProgress(85, fnUiString(62643, " Download Section_P Vars..."));
        const std::uint16_t* pCode = pAsm->fnGetCodeBuffer();
        fnWriteCodeWords(*pCmd, pCode, nCode, m_pDevice->fnGetMachineKey(), &record);
        listing.fnAdd(QString());
        listing.fnAdd(QStringLiteral("/*Area_P Data...*/"));
        listing.fnAdd(QString());
        listing.fnAddWords(pCode, nCode);
        // The debug mode, the listing's end and the drive program stopped.
        fnWriteDebugMode(*pCmd, pStatus->fnIsDebugMode(), &record);
        listing.fnAdd(QString());
        listing.fnAdd(QStringLiteral("/* Compiled File End */"));
        listing.fnAdd(QStringLiteral("/* Source Code List..."));
        fnStopDriveProgram(*pCmd, &record);
        // The verification pause; the listing is written whole, or the old one stays as it was.
        pUi->fnSetProgress(90, fnUiString(62644, "Verifying..."));
        fnGetClock()->fnSleepMs(kVerifyPauseMs);
        if (listing.fnIsOn()) {
            const QStringList source = m_pDebugPou ? m_pDebugPou->fnGetMsmLines() : QStringList();
            QString reason;
            if (fnFailed(fnWriteFileSafely(listingPath, listing.fnText(source), &reason)))
                pOut->fnAddLine(reason, false);
        }
        // The burn's end.
        bBurnOk = pCmd->fnWaitBurnDone();
        // An unconfirmed burn is reported as such; the lock still closes on the way out.
        if (bBurnOk)
            unlock->fnRestore();
    } catch (const CMsgException& e) {
        failure = e.fnText();
    }

    // A drive that no longer answers is said to have stopped, with the step it went in.
    if (!failure.isEmpty() || !bBurnOk) {
        const QString step =
            failure.isEmpty() ? fnUiString(62094, "Download Fail(P5_02 check error)!") : failure;
        if (const QString text = fnTransferFailureText(*pCmd, step); text != step)
            failure = text;
    }
    unlock.reset();
    // A lock that did not close goes with the failure.
    if (!failure.isEmpty())
        failure = fnWithHiddenParaNote(*pCmd, failure);

    if (!failure.isEmpty()) {
        // The drive keeps what it received; say exactly what that was.
        pUi->fnShowProgress(false);
        _fnShowMessage(failure);
        pOut->fnAddLine(failure, false);
        pOut->fnAddLine(record.fnSummary(), false);
    } else if (!bBurnOk) {
        pUi->fnShowProgress(false);
        const QString unconfirmed =
            fnWithHiddenParaNote(*pCmd, fnUiString(62094, "Download Fail(P5_02 check error)!"));
        _fnShowMessage(unconfirmed);
        pOut->fnAddLine(unconfirmed, false);
    } else {
        // The step positions start again.
        pUi->fnResetStepPositions();
        pOut->fnAddLine(fnUiString(62093, "Download completely."), false);
        pStatus->fnSetProgramMatched(true);
        pUi->fnSetProgress(100, fnUiString(62645, "Complete!"));
    }
    // The progress goes and the poller starts again.
    pUi->fnShowProgress(false);
    pUi->fnRestartPoller();
    pOut->fnScrollToLastLine();
    return failure.isEmpty() && bBurnOk;
}
