/*
 * Turns the online state the poller read into what the rows above the project tree show: slot
 * texts, alarm and servo lamps, task tips, scan-time suffixes and task button states. Each
 * function takes plain numbers and flags and returns a string or a small record, with no state
 * kept between calls.
 */
#include "explorer/core/ProjectOnline.h"

#include "foundation/UiText.h"

namespace prjonline {

namespace {
// Tasks 0..3 map to "T0".."T3" and task 4 to "TB". Any other value, including the -1 before the
// first reading, gives an empty string, which fnSlotText turns into "Error".
QString fnTaskTag(int task) {
    switch (task) {
    case 0:
        return QStringLiteral("T0");
    case 1:
        return QStringLiteral("T1");
    case 2:
        return QStringLiteral("T2");
    case 3:
        return QStringLiteral("T3");
    case 4:
        return QStringLiteral("TB");
    default:
        return QString();
    }
}
constexpr stRgb kAlarmFore{255, 0, 0}, kAlarmBack{255, 255, 0}, kIdleFore{20, 255, 255},
    kIdleBack{90, 104, 66};
} // namespace

QString fnSlotText(int slotTask, int runningTask) {
    // Slot tasks above 4 are caught before the tag lookup. A negative slot task reaches fnTaskTag
    // and so gives "Error".
    if (slotTask > 4)
        return QStringLiteral(" >>");
    QString text = fnTaskTag(slotTask);
    if (text.isEmpty())
        return fnUiString(62062, "Error");
    // The running task is appended only when it differs. Slot 1 running task 4 gives "T1,TB"; slot
    // 1 running task 1 gives just "T1".
    if (runningTask != slotTask) {
        const QString second = fnTaskTag(runningTask);
        if (second.isEmpty())
            return fnUiString(62062, "Error");
        text += QLatin1Char(',') + second;
    }
    return text;
}

stLamp fnAlarmLamp(int code) {
    if (code == 0)
        return {QStringLiteral("--"), kIdleFore, kIdleBack};
    // The code is printed as three zero-padded hex digits and then upper-cased. Code 26 (0x1A)
    // gives "AL01A".
    return {QStringLiteral("AL%1").arg(code, 3, 16, QLatin1Char('0')).toUpper(), kAlarmFore, kAlarmBack};
}

stLamp fnServoLamp(bool bOn) {
    if (bOn)
        return {fnUiString(62058, "ServoOn"), kAlarmFore, kAlarmBack};
    return {fnUiString(62059, "ServoOff"), kIdleFore, kIdleBack};
}

int fnAxisCount(int series) {
    return series == 6 ? 3 : 1;
}

QString fnTaskTip(int task) {
    return fnUiString(62060, "Task") + QString::number(task);
}

QString fnScanSuffix(std::uint16_t cur, std::uint16_t max) {
    // Single precision, as the drive's counts are shown everywhere else.
    const float now = static_cast<float>(cur) * 2.0f / 100.0f;
    const float most = static_cast<float>(max) * 2.0f / 100.0f;
    // Each count is 0.02 ms. cur 150 and max 400 give "  3.00ms  (MAX:8.00)".
    return QString::asprintf("  %.2fms  (MAX:%.2f)", static_cast<double>(now), static_cast<double>(most));
}

stTaskButton fnTaskButton(int task, bool bMonitoring, bool bRunning, bool bHeld, int status) {
    stTaskButton b;
    b.bEnabled = bMonitoring && (bRunning || status != 0);
    b.bChecked = bHeld && bRunning;
    // The bar's 20 images form four groups of five by task. Status 0 gives task, a negative status
    // gives 5+task, and a positive status gives 10+task while running and 15+task otherwise. Task
    // 2 with status 1 and not running gives image 17.
    if (status == 0)
        b.image = task;
    else if (status < 0)
        b.image = 5 + task;
    else
        b.image = bRunning ? 10 + task : 15 + task;
    return b;
}

} // namespace prjonline
