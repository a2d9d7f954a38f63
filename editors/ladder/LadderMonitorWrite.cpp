#include "editors/ladder/LadderMonitorWrite.h"

#include "editors/ladder/LadderCommandIds.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "monitor/WatchRows.h"

#include <QRegularExpression>

namespace {

// One BOOL written as the watch list writes it: checked, done when the drive acknowledged it (read
// back only when the reply was lost), the reason kept. The live values show what the drive holds.
bool fnWriteBit(CDriveCmdSet& cmd, const QString& operand, bool bOn, QString& why) {
    MonitorItem item;
    item.strAddress = operand;
    item.strComment = operand;
    item.strType = QStringLiteral("BOOL");
    return WatchRows::fnWriteValue(cmd, item, bOn ? QStringLiteral("1") : QStringLiteral("0"), &why);
}

// The axis and bit of an input X0.0 .. X2.5; false for another operand.
bool fnInputBit(const QString& operand, int& axis, std::uint16_t& mask) {
    static const QRegularExpression input(QStringLiteral("^X([0-2])\\.([0-5])$"));
    const QRegularExpressionMatch m = input.match(operand.trimmed().toUpper());
    if (!m.hasMatch())
        return false;
    axis = m.captured(1).toInt();
    mask = static_cast<std::uint16_t>(1u << m.captured(2).toInt());
    return true;
}

// What the drive holds of an input's forcing: the control bit (P3-06) and the state bit (P4-07).
bool fnReadForced(CDriveCmdSet& cmd, int axis, std::uint16_t& control, std::uint16_t& state) {
    return cmd.fnReadParas(3, 6, 1, &control, axis) && cmd.fnReadParas(4, 7, 1, &state, axis);
}

QString fnOnOff(bool bOn) {
    return bOn ? QStringLiteral("ON") : QStringLiteral("OFF");
}

} // namespace

bool fnIsLadderMonitorWrite(int id) {
    switch (id) {
    case ID_LD_SET_ON:
    case ID_LD_SET_OFF:
    case ID_LD_RISING_EDGE:
    case ID_LD_FALLING_EDGE:
    case ID_LD_FORCE_ON:
    case ID_LD_FORCE_OFF:
    case ID_LD_FORCE_RELEASE:
    case ID_LD_FORCE_RELEASE_ALL:
        return true;
    default:
        return false;
    }
}

bool fnLadderMonitorWrite(CDriveCmdSet& cmd, int id, const QString& operand, QString* pWhy) {
    auto refuse = [pWhy](const QString& why) {
        if (pWhy)
            *pWhy = why;
        return false;
    };
    auto set = [&](bool bOn) {
        QString why;
        if (fnWriteBit(cmd, operand, bOn, why))
            return true;
        return refuse(fnUiString(63752, "%1 could not be set %2: %3").arg(operand, fnOnOff(bOn), why));
    };
    switch (id) {
    case ID_LD_SET_ON:
        return set(true);
    case ID_LD_SET_OFF:
        return set(false);
    // An edge is two writes; the second is sent when the drive acknowledged the first (or holds it,
    // when the reply was lost), whatever its program made of the bit since.
    case ID_LD_RISING_EDGE:
        return set(false) && set(true);
    case ID_LD_FALLING_EDGE:
        return set(true) && set(false);
    case ID_LD_FORCE_ON:
    case ID_LD_FORCE_OFF: {
        const bool bOn = id == ID_LD_FORCE_ON;
        if (cmd.fnForceInput(operand, bOn))
            return true;
        const QString why = cmd.fnGetLastError();
        int axis = 0;
        std::uint16_t mask = 0, control = 0, state = 0;
        // A reply that was lost: done when the drive holds the input forced to the state.
        if (fnInputBit(operand, axis, mask) && fnReadForced(cmd, axis, control, state) && (control & mask) &&
            ((state & mask) != 0) == bOn)
            return true;
        return refuse(
            fnUiString(63753, "The input %1 could not be forced %2: %3").arg(operand, fnOnOff(bOn), why));
    }
    case ID_LD_FORCE_RELEASE: {
        if (cmd.fnReleaseForcedInput(operand))
            return true;
        const QString why = cmd.fnGetLastError();
        int axis = 0;
        std::uint16_t mask = 0, control = 0, state = 0;
        if (fnInputBit(operand, axis, mask) && fnReadForced(cmd, axis, control, state) && !(control & mask))
            return true;
        return refuse(fnUiString(63754, "The input %1 could not be released: %2").arg(operand, why));
    }
    case ID_LD_FORCE_RELEASE_ALL: {
        if (cmd.fnReleaseAllForcedInputs())
            return true;
        const QString why = cmd.fnGetLastError();
        bool bReleased = true;
        for (int axis = 0; axis < 3 && bReleased; ++axis) {
            std::uint16_t control = 0;
            bReleased = cmd.fnReadParas(3, 6, 1, &control, axis) && (control & 0x003F) == 0;
        }
        if (bReleased)
            return true;
        return refuse(fnUiString(63755, "The forced inputs could not all be released: %1").arg(why));
    }
    default:
        return false;
    }
}
