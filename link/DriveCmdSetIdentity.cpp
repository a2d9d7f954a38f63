// Identity, versions and the firmware check, alarms, inputs and outputs with forcing, servo state
// and the motion network.
#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"

#include "foundation/Clock.h"
#include "foundation/UiText.h"
#include "model/DevAddr.h"
#include "model/DevInfo.h"

namespace {
// Bits of P3-32 word 0.
constexpr std::uint16_t TWX_RUN_MASK = 0x000F;
// The request field is bits 4 to 7 and the station field bits 12 to 15; these masks leave bits 8
// to 11 untouched.
constexpr std::uint16_t TWX_REQ_MASK = 0x00F0;
constexpr std::uint16_t TWX_STATION_MASK = 0xF000;
} // namespace

QString fnTwxDeviceTypeName(int code) {
    // Only the low 16 bits of the code select the name, so 0x10002 still names code 2; anything
    // outside 0 to 8 gives the unknown name.
    switch (static_cast<std::int16_t>(code)) {
    case 0:
        return QStringLiteral("OffLine");
    case 1:
        return QStringLiteral("Q5");
    case 2:
        return QStringLiteral("VRK-TWX-XQ32AB");
    case 3:
        return QStringLiteral("VRK-TWX-XQ32CD");
    case 4:
        return QStringLiteral("VRK-TWX-XQ32EF");
    case 5:
        return QStringLiteral("VRK-TWX-XQ64AB");
    case 6:
        return QStringLiteral("VRK-TWX-XQ64CD");
    case 7:
        return QStringLiteral("K-T Slave");
    case 8:
        return QStringLiteral("LWP-XIO3232KQ9");
    default:
        return QStringLiteral("Unknow Device");
    }
}

bool CDriveCmdSet::fnReadDevIdentity(CDevInfo& info) {
    std::uint16_t id[3] = {0, 0, 0};
    // A missing link counts as a failed identity read.
    const bool bId = m_pLink && m_pLink->fnReadDevId(_fnStation(), &id[0], &id[1], &id[2]);
    if (!bId)
        _fnTakeLinkError();
    else {
        // Each identity word is sign-extended into its field.
        info.m_nFamily = static_cast<std::int16_t>(id[0]);
        info.m_nSeries = static_cast<std::int16_t>(id[1]);
        info.m_nType = static_cast<std::int16_t>(id[2]);
    }
    if (!bId) {
        // The main version is still asked (a drive without the identity function tells it), but
        // a drive that answers neither has already given its answer: false, with the reason of
        // the identity read as the last error, never a throw for the same failure.
        const CFailure why = fnGetFailure();
        std::uint16_t w = 0;
        // On this path a failed version read is silent and leaves m_nVersion1 as it was.
        if (_fnReadReg(REG_P0_00, 1, &w))
            info.m_nVersion1 = static_cast<std::int16_t>(w);
        fnSetFailure(why);
        return false;
    }
    // Once the identity is read, these version reads throw on failure, so a caller can see an
    // exception with info only partly filled.
    info.m_nVersion1 = _fnReadMainVersion();
    info.m_nVersion2 = fnReadSubVersion();
    // Only series 8 writes the identity code to P2-08 before reading the fourth version; if either
    // step fails, m_nVersion4 stays as it was and the method still returns true.
    if (info.m_nSeries == 8) {
        std::uint16_t v4 = 0;
        if (_fnWriteReg(REG_P2_08, DriveCodes::IDENTITY_CODE) && _fnReadReg(REG_VERSION4, 1, &v4))
            info.m_nVersion4 = static_cast<std::int16_t>(v4);
        else
            _fnTakeLinkError();
    }
    return true;
}

std::int32_t CDriveCmdSet::fnReadSubVersion() {
    std::uint16_t w[2] = {0, 0};
    if (!_fnReadReg(REG_P5_00, 2, w))
        _fnThrowLink(fnUiString(62632, "Fail to get %1 Version!").arg(QLatin1String("Sub")));
    // The high word is sign-extended and shifted into the top half, whose low 16 bits are then
    // zero, so the XOR acts as an OR: w[1] = 1 and w[0] = 2 give 65538.
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(w[1]))) << 16) ^
        w[0]);
}

int CDriveCmdSet::_fnReadMainVersion() {
    std::uint16_t w = 0;
    if (!_fnReadReg(REG_P0_00, 1, &w))
        _fnThrowLink(fnUiString(62632, "Fail to get %1 Version!").arg(QLatin1String("Main")));
    return static_cast<std::int16_t>(w);
}

void CDriveCmdSet::fnCheckFirmwareVersion() {
    const int main = _fnReadMainVersion();
    const std::int32_t sub = fnReadSubVersion();
    // Integer division keeps the leading digits: main 3005 gives family 30, and 1702 gives 17.
    const int family = main / 100;
    if (family != 30 && family != 17)
        _fnThrowText(fnUiString(62633, "Not support VRKA-K type !"));
    // The minimum is 3005 with sub 1: 3005 with sub 0 fails, and 3006 passes with any sub. A
    // family 17 version is always below 3005, so it fails here.
    if (main < 3005 || (main == 3005 && sub < 1))
        _fnThrowText(
            fnUiString(62634, "Please update the firmware version to v3005_Sub1 or the later version!"));
}

QString CDriveCmdSet::fnGetFirmwareVersionText() {
    const int main = _fnReadMainVersion();
    QString subText = QString::number(fnReadSubVersion());
    // Only the last five digits of the sub version are kept, and toInt drops leading zeros:
    // 1230001 becomes "30001", and 1200001 becomes "00001" and then 1. A short negative sub such
    // as -5 stays "-5".
    if (subText.size() > 5)
        subText = subText.right(5);
    return QStringLiteral("V%1_Sub%2").arg(main).arg(subText.toInt());
}

int CDriveCmdSet::fnReadAlarmNum(int axis) {
    std::uint16_t w = 0;
    if (!_fnReadReg(fnParaRegister(0, 1, axis), 1, &w))
        _fnThrowLink(fnUiString(62620, "%1 Error!").arg(QLatin1String("Read AlarnNun")));
    // The register word is returned unsigned, without sign extension.
    return w;
}

bool CDriveCmdSet::fnIsServoOn(int axis) {
    std::uint16_t w = 0;
    if (!_fnReadReg(fnParaRegister(0, 46, axis), 1, &w))
        _fnThrowLink(fnUiString(62635, "%1 fail!").arg(QLatin1String("IsServoOn")));
    // Only bit 1 of the word decides whether the servo is on.
    return (w & 0x0002) != 0;
}

void CDriveCmdSet::fnGetIoOnOffY(int axis, bool& y0, bool& y1, bool& y2) {
    std::uint16_t w = 0;
    if (!_fnReadReg(fnParaRegister(4, 9, axis), 1, &w))
        _fnThrowLink(fnUiString(62620, "%1 Error!").arg(QLatin1String("GetIO_OnOff_Y")));
    // The three low bits map to y0, y1 and y2 in order; higher bits are ignored.
    y0 = (w & 1) != 0;
    y1 = (w & 2) != 0;
    y2 = (w & 4) != 0;
}

bool CDriveCmdSet::_fnAxisOfInput(const QString& address, int& axis, std::uint16_t& mask) {
    const stDevAddr a = fnParseDevAddr(address);
    // Only device indices 0 to 2 are accepted, and the index is used directly as the axis.
    if (a.nIndex < 0 || a.nIndex > 2)
        return false;
    axis = a.nIndex;
    // A bit outside 0 to 15 gives mask 0, meaning the address names no single input.
    mask = (a.nBit >= 0 && a.nBit < 16) ? static_cast<std::uint16_t>(1u << a.nBit) : 0;
    return true;
}

bool CDriveCmdSet::fnForceInput(const QString& address, bool bState) {
    int axis = 0;
    std::uint16_t mask = 0;
    if (!_fnAxisOfInput(address, axis, mask))
        return false;
    const std::uint16_t regControl = fnParaRegister(3, 6, axis);
    const std::uint16_t regState = fnParaRegister(4, 7, axis);
    // P3-06 hands the input to the software (written only when its bit is not yet set; an
    // address without a bit writes the word back unchanged), then P4-07 gets the state.
    const bool ok = [&] {
        std::uint16_t w = 0;
        if (!_fnReadReg(regControl, 1, &w))
            return false;
        if ((mask == 0 || (w & mask) != mask) &&
            !_fnWriteReg(regControl, static_cast<std::uint16_t>(w | mask)))
            return false;
        if (!_fnReadReg(regState, 1, &w))
            return false;
        // With mask 0 the state word is written back unchanged whichever state is asked for.
        w = bState ? static_cast<std::uint16_t>(w | mask) : static_cast<std::uint16_t>(w & ~mask);
        return _fnWriteReg(regState, w);
    }();
    // The lambda stops at its first failed step, and any earlier write stays in effect on the
    // drive.
    if (!ok)
        _fnTakeLinkError();
    return ok;
}

bool CDriveCmdSet::fnReleaseForcedInput(const QString& address) {
    int axis = 0;
    std::uint16_t mask = 0;
    if (!_fnAxisOfInput(address, axis, mask))
        return false;
    const std::uint16_t reg = fnParaRegister(3, 6, axis);
    std::uint16_t w = 0;
    // Clearing the mask bits in P3-06 takes the input back from the software; with mask 0 the word
    // is written back as read.
    if (!_fnReadReg(reg, 1, &w) || !_fnWriteReg(reg, static_cast<std::uint16_t>(w & ~mask))) {
        _fnTakeLinkError();
        return false;
    }
    return true;
}

bool CDriveCmdSet::fnReleaseAllForcedInputs() {
    for (int axis = 0; axis < 3; ++axis) {
        const std::uint16_t reg = fnParaRegister(3, 6, axis);
        std::uint16_t w = 0;
        // The low six bits of each axis's P3-06 are cleared, axis 0 first; a failure stops the
        // loop, and earlier axes stay released.
        if (!_fnReadReg(reg, 1, &w) || !_fnWriteReg(reg, static_cast<std::uint16_t>(w & ~0x003F))) {
            _fnTakeLinkError();
            return false;
        }
    }
    return true;
}

int CDriveCmdSet::fnReadTwxNetStation() {
    std::uint16_t w[2] = {0, 0};
    if (!_fnReadReg(REG_P3_32, 2, w))
        _fnThrowLink(fnUiString(62858, "ReadTWXNET_Station!"));
    // The station is the top nibble of word 0; word 1 is read but not used.
    return (w[0] >> 12) & 0xF;
}

bool CDriveCmdSet::fnSetTwxNetStation(int station) {
    // The station field has four bits; a larger number would spill into the next word.
    if (station < 0 || station > 15) {
        fnSetLastError(fnUiString(62636, "Station number out of range (0 to 15)!"));
        return false;
    }
    std::uint16_t w[2] = {0, 0};
    if (!_fnReadReg(REG_P3_32, 2, w))
        _fnThrowLink(fnUiString(62859, "SetTWXNET_Station!"));
    // Only the station nibble changes: w[0] = 0x0051 with station 3 becomes 0x3051, and the second
    // word is written back as read.
    w[0] = static_cast<std::uint16_t>((w[0] & ~TWX_STATION_MASK) | (station << 12));
    if (!_fnWriteRegs(REG_P3_32, 2, w)) {
        _fnTakeLinkError();
        return false;
    }
    return true;
}

bool CDriveCmdSet::fnIsTwxNetRunning() {
    std::uint16_t w[2] = {0, 0};
    if (!_fnReadReg(REG_P3_32, 2, w))
        _fnThrowLink(fnUiString(62637, "Get TWXNET status error!"));
    // The network counts as running only when the run nibble is exactly 1.
    return (w[0] & TWX_RUN_MASK) == 1;
}

bool CDriveCmdSet::fnReadTwxSlotTypes(int slot, QString& foundName, QString& storedName) {
    if (slot < 0 || slot > 5)
        return false;
    std::uint16_t w[2] = {0, 0};
    // Slots 0 to 5 map to register pairs from P3-33 in steps of two, so slot 2 reads P3-33 + 4 and
    // + 5; the first word is the found type and the second the stored one.
    if (!_fnReadReg(static_cast<std::uint16_t>(REG_P3_33 + 2 * slot), 2, w)) {
        _fnTakeLinkError();
        return false;
    }
    foundName = fnTwxDeviceTypeName(static_cast<std::int16_t>(w[0]));
    storedName = fnTwxDeviceTypeName(static_cast<std::int16_t>(w[1]));
    return true;
}

bool CDriveCmdSet::fnTwxNetCommand(int operation, bool& bFinished, bool& bRunning) {
    std::uint16_t w[2] = {0, 0};
    if (!_fnReadReg(REG_P3_32, 2, w)) {
        _fnTakeLinkError();
        return false;
    }
    auto setField = [&](std::uint16_t mask, int shift, int value) {
        // The shifted value is masked as well, so a value too large for the field cannot spill
        // into the next field.
        w[0] = static_cast<std::uint16_t>((w[0] & ~mask) | ((value << shift) & mask));
    };
    // Operations 0 and 1 set the run field to 1 and 0, and 2 to 4 set the request field to 1, 2
    // and 3; operation 5 only tests whether the request field is clear. An unknown operation
    // writes the words back unchanged.
    switch (operation) {
    case 0:
        setField(TWX_RUN_MASK, 0, 1);
        break;
    case 1:
        setField(TWX_RUN_MASK, 0, 0);
        break;
    case 2:
        setField(TWX_REQ_MASK, 4, 1);
        break;
    case 3:
        setField(TWX_REQ_MASK, 4, 2);
        break;
    case 4:
        setField(TWX_REQ_MASK, 4, 3);
        break;
    case 5:
        // Operation 5 returns its test without writing, so a clear field and a success look the
        // same, while a failed read also gives false.
        return (w[0] & TWX_REQ_MASK) == 0;
    default:
        break;
    }
    if (!_fnWriteRegs(REG_P3_32, 2, w)) {
        // Only operation 2 retries: one wait of the first retry delay, then up to ten more writes
        // with the retry delay between them; every other operation fails at once.
        if (operation != 2) {
            _fnTakeLinkError();
            return false;
        }
        fnGetClock()->fnSleepMs(m_nTwxFirstRetryMs);
        bool ok = false;
        for (int i = 0; i < 10 && !ok; ++i) {
            ok = _fnWriteRegs(REG_P3_32, 2, w);
            if (!ok)
                fnGetClock()->fnSleepMs(m_nTwxRetryMs);
        }
        if (!ok) {
            _fnTakeLinkError();
            return false;
        }
    }
    switch (operation) {
    // Operation 2 polls operation 5, which only reads, up to 15 times; bFinished tells whether the
    // request field cleared in time, and the method returns true either way.
    case 2: {
        bFinished = true;
        bool dummyF = false, dummyR = false;
        for (int i = 0; i < 15; ++i) {
            if (fnTwxNetCommand(5, dummyF, dummyR))
                return true;
            fnGetClock()->fnSleepMs(m_nTwxPollMs);
        }
        bFinished = false;
        return true;
    }
    case 0:
    case 1:
        // Operations 0 and 1 read the words again, so bRunning reports the state the drive shows
        // after the write.
        if (!_fnReadReg(REG_P3_32, 2, w)) {
            _fnTakeLinkError();
            return false;
        }
        bRunning = (w[0] & TWX_RUN_MASK) == 1;
        return true;
    default:
        // Operations 3 and 4, and unknown ones, leave bFinished and bRunning as they were.
        return true;
    }
}
