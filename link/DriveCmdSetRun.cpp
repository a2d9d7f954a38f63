// Run control (P5-01, P5-02), the P2-08 codes that open hidden parameters and run control, the
// debug mode (P2-30) and the P3-00 / P3-08 housekeeping.
#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"

#include "foundation/Clock.h"
#include "foundation/MsgException.h"
#include "foundation/UiText.h"
#include "model/DevInfo.h"

bool CDriveCmdSet::fnRunProgram(bool bRun) {
    if (!_fnWriteReg(REG_P2_08, DriveCodes::RUN_CONTROL_CODE))
        _fnThrowLink(fnUiString(62613, "Enable Hidden Paras fail!"));
    if (!_fnWriteReg(REG_P5_01, bRun ? RUN_RUN : RUN_STOP))
        _fnThrowLink(fnUiString(62635, "%1 fail!").arg(QLatin1String("501 Run")));
    return true;
}

bool CDriveCmdSet::fnReadP5_01(std::uint16_t& value) {
    if (!_fnWriteReg(REG_P2_08, DriveCodes::RUN_CONTROL_CODE)) {
        fnSetLastError(fnUiString(62613, "Enable Hidden Paras fail!"));
        return false;
    }
    if (!_fnReadReg(REG_P5_01, 1, &value)) {
        fnSetLastError(fnUiString(62615, "Read P5_01 error"));
        return false;
    }
    return true;
}

bool CDriveCmdSet::_fnStopThenWriteP5_01(std::initializer_list<std::uint16_t> codes) {
    try {
        fnRunProgram(false);
    } catch (const CMsgException&) {
        return false;
    }
    for (const std::uint16_t code : codes) {
        if (!_fnWriteReg(REG_P5_01, code)) {
            _fnTakeLinkError();
            return false;
        }
    }
    return true;
}

bool CDriveCmdSet::fnSendP5_01Cmd12() {
    return _fnStopThenWriteP5_01({RUN_COMMISSION});
}

bool CDriveCmdSet::fnSendP5_01Cmd14() {
    return _fnStopThenWriteP5_01({RUN_LEAVE_COMMISSION, RUN_STOP});
}

void CDriveCmdSet::fnPrepareBurn() {
    if (!_fnWriteReg(REG_P5_01, RUN_PREPARE_BURN))
        _fnThrowLink(fnUiString(62616, "Enable P5-01 %1 error!").arg(2));
}

void CDriveCmdSet::fnBurnActionForQ7() {
    if (!m_pDevInfo || m_pDevInfo->fnGetModelName() != QLatin1String("VRKA_Q7")) {
        const QString text = fnUiString(62617, "BurnActionForQ7 Only!");
        fnSetLastError(text);
        _fnThrowText(text);
    }
    if (!_fnWriteReg(REG_P2_08, DriveCodes::RUN_CONTROL_CODE))
        _fnThrowLink(
            fnUiString(62618, "P2-08 set %1 fail!")
                .arg(QStringLiteral("0x%1").arg(DriveCodes::RUN_CONTROL_CODE, 4, 16, QLatin1Char('0'))));
    if (!_fnWriteReg(REG_P5_01, RUN_STOP))
        _fnThrowLink(fnUiString(62616, "Enable P5-01 %1 error!").arg(0));
    if (!_fnWriteReg(REG_P5_01, RUN_BURN_Q7))
        _fnThrowLink(fnUiString(62616, "Enable P5-01 %1 error!").arg(4));
}

void CDriveCmdSet::fnEnableHiddenParas() {
    if (!_fnWriteReg(REG_P2_08, DriveCodes::UNLOCK_FIRST_CODE) ||
        !_fnWriteReg(REG_P2_08, DriveCodes::UNLOCK_SECOND_CODE))
        _fnThrowLink(fnUiString(62613, "Enable Hidden Paras fail!"));
}

void CDriveCmdSet::fnRestoreP2_08() {
    if (!_fnWriteReg(REG_P2_08, 0))
        _fnThrowLink(fnUiString(62618, "P2-08 set %1 fail!").arg(0));
    if (!_fnWriteReg(REG_P2_08, DriveCodes::UNLOCK_SECOND_CODE))
        _fnThrowLink(
            fnUiString(62618, "P2-08 set %1 fail!")
                .arg(QStringLiteral("0x%1").arg(DriveCodes::UNLOCK_SECOND_CODE, 4, 16, QLatin1Char('0'))));
}

void CDriveCmdSet::fnEnterUserProgMode() {
    if (!_fnWriteReg(REG_P5_02, 1))
        _fnThrowLink(fnUiString(62619, "Enable EnterUserProgMode fail!"));
}

bool CDriveCmdSet::fnWaitBurnDone() {
    // A monotonic clock: it cannot wrap, so the limit is the only way out besides the done bit.
    IClock* pClock = fnGetClock();
    const std::int64_t start = pClock->fnNowMs();
    for (;;) {
        pClock->fnSleepMs(m_nBurnPollMs);
        std::uint16_t w = 0;
        if (_fnReadReg(REG_P5_02, 1, &w)) {
            if (w & BURN_DONE_BIT)
                return true;
        } else {
            // Read on whatever the read got: a drive writing its memory may answer nothing at all
            // for seconds, and only the done bit or the limit tells how the burn went.
            _fnTakeLinkError();
        }
        if (pClock->fnNowMs() - start > m_nBurnLimitMs)
            return false;
    }
}

void CDriveCmdSet::fnSetDebugMode(bool bOn) {
    if (!_fnWriteReg(REG_P2_30, bOn ? 9 : 0xFFF7))
        _fnThrowLink(fnUiString(62090, "Set debug mode error!"));
}

bool CDriveCmdSet::fnReadP3_00(std::uint16_t& value) {
    if (_fnReadReg(REG_P3_00, 1, &value))
        return true;
    _fnTakeLinkError();
    return false;
}

void CDriveCmdSet::fnClearP3_08() {
    if (!_fnWriteReg(REG_P3_08, 0))
        _fnThrowLink(fnUiString(62620, "%1 Error!").arg(QLatin1String("P3_08")));
}

bool CDriveCmdSet::fnClearP3_08Pair() {
    std::uint16_t w[2] = {0, 0};
    if (!_fnReadReg(REG_P3_08, 2, w)) {
        _fnTakeLinkError();
        return false;
    }
    if (w[0] == 0)
        return true;
    const std::uint16_t zero[2] = {0, 0};
    if (!_fnWriteRegs(REG_P3_08, 2, zero)) {
        _fnTakeLinkError();
        return false;
    }
    return true;
}

CHiddenParaUnlock::CHiddenParaUnlock(CDriveCmdSet& cmdSet) : m_cmdSet(cmdSet) {
    try {
        m_cmdSet.fnEnableHiddenParas();
    } catch (const CMsgException&) {
        // The first code may have gone through: close again before reporting.
        fnClose();
        throw;
    }
    m_cmdSet.m_bHiddenMayBeOpen = false;
    m_bOpen = true;
}

CHiddenParaUnlock::~CHiddenParaUnlock() {
    if (!m_bOpen)
        return;
    // Keep the failure that ended the operation as the last error the caller sees.
    const CDriveCmdSet::CFailure lastError = m_cmdSet.fnGetFailure();
    fnClose();
    m_cmdSet.fnSetFailure(lastError);
}

void CHiddenParaUnlock::fnClose() {
    // The close follows a failure more often than not: as a clean-up it keeps its request's whole
    // bound even after a request that got nothing at all, so that a drive busy for a few seconds
    // is locked when it goes on, and one that stopped answering costs no more than that bound.
    const CLinkCleanUpScope cleanUp(m_cmdSet.fnGetLink());
    try {
        fnLock();
    } catch (const CMsgException&) {
    }
}

void CHiddenParaUnlock::fnLock() {
    m_cmdSet.m_bHiddenMayBeOpen = true;
    m_cmdSet.fnRestoreP2_08();
    m_cmdSet.m_bHiddenMayBeOpen = false;
}

void CHiddenParaUnlock::fnRestore() {
    if (!m_bOpen)
        return;
    m_bOpen = false;
    fnLock();
}

QString fnWithHiddenParaNote(const CDriveCmdSet& cmd, const QString& failure) {
    if (!cmd.fnHiddenMayBeOpen())
        return failure;
    return failure + QLatin1Char('\n') +
           fnUiString(64293, "The drive's hidden parameters may have been left open.");
}
