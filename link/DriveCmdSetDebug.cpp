// Task-debug objects (0x62 to 0x6A): task control masks, scan times, task records and stacks,
// registers, the breakpoint, the run state and object versions.
#include "link/DriveCmdSet.h"
#include "foundation/UiText.h"

#include "foundation/UtilFunc.h"

#include <cctype>
#include <cstdlib>

namespace {
// Task and group enter an object index as bytes; the task as a signed byte.
int fnTaskIndex(int group, int task) {
    // Only the low byte of group and of task survive: group 0x0D with task 5 gives 0x0D05, and
    // task -1 gives 0x0DFF, because the signed byte is reread as unsigned before the OR.
    return static_cast<int>(((static_cast<unsigned>(group) & 0xFF) << 8) |
                            static_cast<std::uint8_t>(static_cast<std::int8_t>(task)));
}
// The high byte of the task control index; the step, hold and release calls OR the task's low byte
// into it, so task 2 addresses 0x1C02.
constexpr int TASK_CONTROL = 0x1C00;
} // namespace

// A function-local static, so every instance shares one value, created once at zero; it is atomic
// so loads and stores from different threads see whole values, and fnReadTaskHoldState takes its
// task from here.
std::atomic<int>& CDriveCmdSet::stFnPollTask() {
    static std::atomic<int> task{0};
    return task;
}

// On a failed upload this returns false and leaves first, second and bFlag untouched.
bool CDriveCmdSet::fnReadRunState(int first[4], int second[4], bool& bFlag) {
    std::uint16_t w[3] = {0, 0, 0};
    if (!fnUploadArea(OBJ_RUN_STATE, 0, 3, w))
        return false;
    for (int t = 0; t < 4; ++t) {
        // Each of the first two words packs four 4-bit fields with task 0 in the top nibble: w[0]
        // = 0x1230 gives first = {1, 2, 3, 0}.
        first[t] = (w[0] >> (12 - 4 * t)) & 0xF;
        second[t] = (w[1] >> (12 - 4 * t)) & 0xF;
    }
    // Only bits 4 to 7 of the third word count, and only the value 1 sets the flag: 0x0010 gives
    // true, while 0x0020 or 0x0011 shifted to 0x1 plus other bits are judged by that nibble alone.
    bFlag = ((w[2] >> 4) & 0xF) == 1;
    return true;
}

void CDriveCmdSet::fnReadTaskScanTimes(std::uint16_t first[5], std::uint16_t second[5]) {
    std::uint16_t w[10] = {};
    if (!fnUploadArea(OBJ_SCAN_KEY, 0, 10, w))
        _fnThrowText(fnGetLastError());
    // The ten words interleave two values per task for five tasks: word 2t goes to first[t] and
    // word 2t+1 to second[t].
    for (int t = 0; t < 5; ++t) {
        first[t] = w[2 * t];
        second[t] = w[2 * t + 1];
    }
}

bool CDriveCmdSet::fnResetTaskMaxScanTime(int task) {
    std::uint16_t w[10];
    // The index is 0x0100 plus a one-hot bit for the task, so task 3 gives 0x0108; from task 8 up
    // the bit falls outside the 8-bit mask and only 0x0100 is sent. The ten words read back are
    // discarded and only success is returned.
    return fnUploadArea(OBJ_SCAN_KEY, 0x0100 | ((1 << task) & 0xFF), 10, w);
}

int CDriveCmdSet::fnReadTaskStatus(int task) {
    std::uint16_t w[6] = {};
    if (!fnUploadArea(OBJ_TASK_REC, fnTaskIndex(0x0D, task), 6, w))
        _fnThrowText(fnGetLastError());
    // Six words of the group 0x0D record are read, but only the first is returned; a failed read
    // throws instead of returning.
    return w[0];
}

bool CDriveCmdSet::fnReadTaskHoldState(int /*unused*/, std::uint16_t words[2]) {
    // The task comes from the shared poll task, not from the first argument; two words of group
    // 0x1B are read straight into the caller's buffer.
    return fnUploadArea(OBJ_TASK_REC, fnTaskIndex(0x1B, stFnPollTask().load()), 2, words);
}

bool CDriveCmdSet::fnReadMonitorBlock(int task, std::uint16_t words[30]) {
    static const int groups[3] = {0x00, 0x0A, 0x14};
    for (int i = 0; i < 3; ++i) {
        // The records of groups 0x00, 0x0A and 0x14 land in consecutive tens of the 30-word
        // buffer; a failure stops the loop, leaving the later tens as they were.
        if (!fnUploadArea(OBJ_TASK_REC, fnTaskIndex(groups[i], task), 10, words + 10 * i))
            return false;
    }
    return true;
}

void CDriveCmdSet::fnWriteCpuReg(int task, int group, int count, std::uint32_t value) {
    const std::uint16_t w[2] = {static_cast<std::uint16_t>(value & 0xFFFF),
                                static_cast<std::uint16_t>(value >> 16)};
    // The value goes low word first; count 2 writes both words, and any other count writes the low
    // word only.
    if (!_fnWriteObject(OBJ_TASK_REC, fnTaskIndex(group, task), count == 2 ? 2 : 1, w))
        _fnThrowText(fnGetLinkError());
}

bool CDriveCmdSet::fnWriteCpuRegText(int task, const QString& text, bool bAsReal48) {
    const QString upper = text.toUpper();
    std::uint16_t w[3] = {0, 0, 0};
    const QByteArray narrow = upper.toLatin1();
    if (upper.startsWith(QLatin1String("0X"))) {
        // Leading hexadecimal digits after the prefix.
        int i = 2;
        std::uint32_t value = 0;
        // Only the leading hex digits count: "0x1G" writes 1, and more than eight digits wrap in
        // the unsigned 32-bit value.
        while (i < narrow.size() && std::isxdigit(static_cast<unsigned char>(narrow[i]))) {
            const char c = narrow[i];
            value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
            ++i;
        }
        // The index did not move past the prefix, so "0x" or "0xZ" names no digit at all.
        if (i == 2)
            _fnThrowText(upper + u' ' + fnUiString(62050, "Not a Correct  Hex Value!"));
        w[0] = static_cast<std::uint16_t>(value & 0xFFFF);
        w[1] = static_cast<std::uint16_t>(value >> 16);
    } else {
        // Decimal text goes through strtol in base 10: trailing characters are ignored, and text
        // with no leading number gives 0 without an error.
        const std::int32_t value = static_cast<std::int32_t>(std::strtol(narrow.constData(), nullptr, 10));
        // As REAL48 the integer fills three words; otherwise it fills two words low first, and the
        // third stays zero.
        if (bAsReal48) {
            const REAL48 r = fnDoubleToReal48(static_cast<double>(value));
            w[0] = r.w[0];
            w[1] = r.w[1];
            w[2] = r.w[2];
        } else {
            w[0] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
            w[1] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16);
        }
    }
    // Three words are always written to group 0x0E, so an integer write also sends a zero third
    // word; the method returns true or throws, never false.
    if (!_fnWriteObject(OBJ_TASK_REC, fnTaskIndex(0x0E, task), 3, w))
        _fnThrowText(fnGetLinkError());
    return true;
}

void CDriveCmdSet::fnTaskSingleStep(int task) {
    // Mask 2 here and mask 16 in fnTaskStepOver are the only difference between the two steps;
    // both go through _fnSendStep.
    _fnSendStep(task, 2);
}

void CDriveCmdSet::fnTaskStepOver(int task) {
    _fnSendStep(task, 16);
}

// The command chunk is sent directly rather than through _fnWriteObject; a missing link counts as
// a failed send and ends in the same throw.
void CDriveCmdSet::_fnSendStep(int task, std::uint16_t mask) {
    // A step moves the program on: sent once, never repeated after a lost reply.
    if (m_pLink &&
        m_pLink->fnSendCommandChunk(_fnStation(), static_cast<std::uint8_t>(OBJ_TASK_OR),
                                    static_cast<std::uint16_t>(TASK_CONTROL | (task & 0xFF)), 1, &mask))
        return;
    _fnTakeLinkError();
    _fnThrowText(fnGetLinkError());
}

bool CDriveCmdSet::fnHoldTask(int task) {
    // Hold ORs bit 2 (value 4) into the task control word; release ANDs with 0xFFFB, which clears
    // only that bit, so the pair undo each other and leave the other bits as they were.
    const std::uint16_t mask = 4;
    return _fnWriteObject(OBJ_TASK_OR, TASK_CONTROL | (task & 0xFF), 1, &mask);
}

bool CDriveCmdSet::fnReleaseTask(int task) {
    const std::uint16_t mask = 0xFFFB;
    return _fnWriteObject(OBJ_TASK_AND, TASK_CONTROL | (task & 0xFF), 1, &mask);
}

bool CDriveCmdSet::fnSetBreakpoint(bool bSet, std::uint16_t codeAddress) {
    // Index 1 sets the breakpoint and index 0 clears it; the code address is sent in both cases.
    return _fnWriteObject(OBJ_BREAKPOINT, bSet ? 1 : 0, 1, &codeAddress);
}

void CDriveCmdSet::fnReadTaskStack(int task, int group, int count, std::uint16_t* words) {
    // The buffer must hold count words; a failure throws a fixed message rather than the link
    // error.
    if (!fnUploadArea(OBJ_TASK_STACK, fnTaskIndex(group, task), count, words))
        _fnThrowText(fnUiString(62630, "Fail to Get Task Stack value!"));
}

QString CDriveCmdSet::fnFormatTaskStackValue(int task, int group, int count) {
    std::uint16_t w[3] = {0, 0, 0};
    // The count picks how the words are read: 1 is a signed 16-bit value, 2 a signed 32-bit value
    // low word first, and 3 a REAL48 printed 21 wide with ten decimals.
    switch (count) {
    case 1:
        fnReadTaskStack(task, group, 1, w);
        // The cast to a signed 16-bit value makes 0xFFFF print as -1.
        return QString::asprintf("%d", static_cast<int>(static_cast<std::int16_t>(w[0])));
    case 2:
        fnReadTaskStack(task, group, 2, w);
        return QString::asprintf("%d",
                                 static_cast<std::int32_t>(w[0] | (static_cast<std::uint32_t>(w[1]) << 16)));
    case 3: {
        fnReadTaskStack(task, group, 3, w);
        REAL48 r;
        r.w[0] = w[0];
        r.w[1] = w[1];
        r.w[2] = w[2];
        return QString::asprintf("%21.10f", fnReal48ToDouble(r));
    }
    default:
        // Any other count returns an empty string without reading the stack.
        return QString();
    }
}

int CDriveCmdSet::fnReadObjectVersion(int classNumber) {
    std::uint16_t w = 0;
    if (!fnUploadArea(OBJ_VERSION, classNumber, 1, &w))
        _fnThrowText(fnUiString(62631, "Object version checking error!"));
    // The word is sign-extended, so 0xFFFF returns -1.
    return static_cast<std::int16_t>(w);
}
