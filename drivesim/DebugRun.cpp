// A running program as the tool's debugging sees it: the breakpoint (object 0x66) holds the task
// whose code holds its address as soon as the task gets there, with the task's PC and RPC at the
// address; a released task runs on and stops at the breakpoint again one scan later. Words given
// with --live count while the program runs, so that a monitor sees values change.

#include "drivesim/VendorState.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTasks = 5;
constexpr int kScanMs = 50;
constexpr std::uint16_t TASK_CONTROL = 0x1C00;
constexpr std::uint16_t HOLD_BIT = 4;
constexpr std::uint16_t STEP_BIT = 2;
constexpr std::uint16_t STEP_OVER_BIT = 16;

struct stCodeRange {
    int task;
    int first;
    int last;
};

struct stLiveWord {
    int area;
    int index;
};

struct CDebugRun {
    std::vector<stCodeRange> ranges;
    // Per task the code addresses a step visits in turn (--step-path).
    std::array<std::vector<int>, kTasks> stepPath{};
    std::vector<stLiveWord> live;
    // When each task may stop at the breakpoint again (after a release).
    std::array<Clock::time_point, kTasks> runUntil{};
    // Run time of the program: what the live words count.
    bool wasRunning = false;
    Clock::time_point runStart{};
    long long runBeforeMs = 0;
};

CDebugRun& fnRun() {
    static CDebugRun r;
    return r;
}

// The task whose code holds the address; task 0 when no ranges were given.
int fnTaskOfAddress(int address) {
    const CDebugRun& r = fnRun();
    if (r.ranges.empty())
        return 0;
    for (const stCodeRange& c : r.ranges)
        if (address >= c.first && address <= c.last)
            return c.task;
    return -1;
}

// The program reached its breakpoint in task t: held, with PC and RPC (words 18 and 19 of the
// task's register record) at the breakpoint.
void fnReachBreakpoint(int t) {
    CVendorState& v = fnVendor();
    const int bp = v.breakpoint;
    // A task already held stays where it stands (a step may have moved it on).
    if (!v.running || bp < 0 || fnTaskOfAddress(bp) != t ||
        Clock::now() < fnRun().runUntil[static_cast<std::size_t>(t)] ||
        (v.taskControl[static_cast<std::size_t>(t)] & HOLD_BIT))
        return;
    v.taskControl[static_cast<std::size_t>(t)] |= HOLD_BIT;
    std::vector<std::uint16_t>& rec = v.taskRecords[static_cast<std::uint16_t>((0x0A << 8) | t)];
    if (rec.size() < 10)
        rec.resize(10, 0);
    rec[8] = static_cast<std::uint16_t>(bp);
    rec[9] = static_cast<std::uint16_t>(bp);
}

std::vector<std::uint16_t>& fnRecordOf(int group, int t) {
    std::vector<std::uint16_t>& rec = fnVendor().taskRecords[static_cast<std::uint16_t>((group << 8) | t)];
    if (rec.size() < 10)
        rec.resize(10, 0);
    return rec;
}

// A step of a held task: its PC (and RPC) go to the next address of its step path after the
// current one (the first again after the last), or one word on without a path.
void fnStep(int t) {
    std::vector<std::uint16_t>& rec = fnRecordOf(0x0A, t);
    const int pc = rec[8];
    const std::vector<int>& path = fnRun().stepPath[static_cast<std::size_t>(t)];
    int next = (pc + 1) & 0xFFFF;
    if (!path.empty()) {
        next = path.front();
        for (const int a : path)
            if (a > pc) {
                next = a;
                break;
            }
    }
    rec[8] = static_cast<std::uint16_t>(next);
    rec[9] = static_cast<std::uint16_t>(next);
}

long long fnRunMs() {
    CDebugRun& r = fnRun();
    const bool running = fnVendor().running;
    const Clock::time_point now = Clock::now();
    if (running && !r.wasRunning)
        r.runStart = now;
    if (!running && r.wasRunning)
        r.runBeforeMs += std::chrono::duration_cast<std::chrono::milliseconds>(now - r.runStart).count();
    r.wasRunning = running;
    return r.runBeforeMs +
           (running ? std::chrono::duration_cast<std::chrono::milliseconds>(now - r.runStart).count() : 0);
}

void fnUpdateLiveWords(CSimDrive& drive) {
    const long long ms = fnRunMs();
    for (const stLiveWord& w : fnRun().live)
        fnSimArea(drive, w.area)[static_cast<std::size_t>(w.index)] = static_cast<std::uint16_t>(ms / 10);
}

void fnInstall(CSimDrive& drive) {
    // Reads of the hold state and the register record see the task where the program has got to.
    auto readRecord = drive.objectRead.at(0x65);
    drive.objectRead[0x65] = [readRecord](CSimDrive& d, std::uint16_t index, int count, std::uint16_t* w) {
        const int t = index & 0xFF;
        if (t < kTasks)
            fnReachBreakpoint(t);
        // FLAG bit 0 (run) and SW bit 2 (held) of the register record follow the program.
        if (t < kTasks && (index >> 8) == 0x14) {
            std::vector<std::uint16_t>& rec = fnRecordOf(0x14, t);
            const CVendorState& v = fnVendor();
            rec[7] = static_cast<std::uint16_t>((rec[7] & ~1u) | (v.running ? 1u : 0u));
            rec[8] = static_cast<std::uint16_t>((rec[8] & ~HOLD_BIT) |
                                                (v.taskControl[static_cast<std::size_t>(t)] & HOLD_BIT));
        }
        return readRecord(d, index, count, w);
    };
    // A register written at its word of the 30-word record lands in the record's ten-word block
    // that the reads return (words 0, 10 and 20 start the blocks).
    auto writeRecord = drive.objectWrite.at(0x65);
    drive.objectWrite[0x65] = [writeRecord](CSimDrive& d, std::uint16_t index, int count,
                                            const std::uint16_t* w) {
        const int t = index & 0xFF;
        const int word = index >> 8;
        // The object's own words take the write as before; the record follows them.
        const int result = writeRecord(d, index, count, w);
        if (result != 0 || t >= kTasks || word >= 30 || word % 10 == 0 || word % 10 + count > 10)
            return result;
        std::vector<std::uint16_t>& rec = fnRecordOf(word / 10 * 10, t);
        std::copy(w, w + count, rec.begin() + word % 10);
        return 0;
    };
    // A single step or a step over of a held task moves its PC; the step bits are commands and
    // do not stay in the control word.
    auto writeOr = drive.objectWrite.at(0x63);
    drive.objectWrite[0x63] = [writeOr](CSimDrive& d, std::uint16_t index, int count,
                                        const std::uint16_t* w) {
        const int code = writeOr(d, index, count, w);
        const int t = index & 0xFF;
        if (code != 0 || (index & 0xFF00) != TASK_CONTROL || t >= kTasks || count != 1)
            return code;
        std::uint16_t& control = fnVendor().taskControl[static_cast<std::size_t>(t)];
        if ((w[0] & (STEP_BIT | STEP_OVER_BIT)) && (control & HOLD_BIT) && fnVendor().running)
            fnStep(t);
        control = static_cast<std::uint16_t>(control & ~(STEP_BIT | STEP_OVER_BIT));
        return code;
    };
    // Setting the breakpoint lets every task run up to it afresh.
    auto writeBreakpoint = drive.objectWrite.at(0x66);
    drive.objectWrite[0x66] = [writeBreakpoint](CSimDrive& d, std::uint16_t index, int count,
                                                const std::uint16_t* w) {
        const int code = writeBreakpoint(d, index, count, w);
        if (code == 0)
            fnRun().runUntil.fill(Clock::time_point{});
        return code;
    };
    // A release (AND without the hold bit) lets the task run one scan before it can stop again.
    auto writeAnd = drive.objectWrite.at(0x64);
    drive.objectWrite[0x64] = [writeAnd](CSimDrive& d, std::uint16_t index, int count,
                                         const std::uint16_t* w) {
        const int code = writeAnd(d, index, count, w);
        const int t = index & 0xFF;
        if (code == 0 && (index & 0xFF00) == TASK_CONTROL && t < kTasks && count == 1 && !(w[0] & HOLD_BIT))
            fnRun().runUntil[static_cast<std::size_t>(t)] = Clock::now() + std::chrono::milliseconds(kScanMs);
        return code;
    };
    if (fnRun().live.empty())
        return;
    auto& table = fnSimFunctions();
    const SimFunction read = table.at(0xF6);
    table[0xF6] = {[read](CSimDrive& d, const SimRequest& rq) {
                       fnUpdateLiveWords(d);
                       return read.handler(d, rq);
                   },
                   read.rtuLength};
}

bool fnParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 0);
    if (s.empty() || !end || *end != '\0' || v < 0 || v > 0xFFFF)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

// After "vendor-objects", whose handlers it wraps.
DRIVESIM_REGISTER(fnSimRegisterInit("vendor-objects-debug-run", fnInstall));

DRIVESIM_REGISTER(fnSimRegisterOption(
    "--task-code", {"T=FIRST-LAST: code words FIRST to LAST belong to task T (repeatable); without it a "
                    "breakpoint stops task 0",
                    true, [](CSimDrive&, const std::string& s) {
                        const auto eq = s.find('=');
                        const auto dash = s.find('-', eq == std::string::npos ? 0 : eq);
                        stCodeRange c{};
                        if (eq == std::string::npos || dash == std::string::npos ||
                            !fnParseInt(s.substr(0, eq), c.task) ||
                            !fnParseInt(s.substr(eq + 1, dash - eq - 1), c.first) ||
                            !fnParseInt(s.substr(dash + 1), c.last) || c.task >= kTasks || c.first > c.last)
                            return false;
                        fnRun().ranges.push_back(c);
                        return true;
                    }}));
DRIVESIM_REGISTER(fnSimRegisterOption(
    "--step-path",
    {"T=A,B,...: the code addresses a single step or step over of held task T visits in turn "
     "(repeatable); without it a step moves the PC one word on",
     true, [](CSimDrive&, const std::string& s) {
         const auto eq = s.find('=');
         int t = 0;
         if (eq == std::string::npos || !fnParseInt(s.substr(0, eq), t) || t >= kTasks)
             return false;
         std::vector<int>& path = fnRun().stepPath[static_cast<std::size_t>(t)];
         std::size_t at = eq + 1;
         while (at <= s.size()) {
             const auto comma = s.find(',', at);
             int a = 0;
             if (!fnParseInt(s.substr(at, comma == std::string::npos ? std::string::npos : comma - at), a))
                 return false;
             path.push_back(a);
             if (comma == std::string::npos)
                 break;
             at = comma + 1;
         }
         std::sort(path.begin(), path.end());
         return !path.empty();
     }}));
DRIVESIM_REGISTER(fnSimRegisterOption(
    "--live", {"AREA:INDEX: the word counts run time in 10 ms steps while the program runs (repeatable)",
               true, [](CSimDrive&, const std::string& s) {
                   const auto colon = s.find(':');
                   stLiveWord w{};
                   if (colon == std::string::npos || !fnParseInt(s.substr(0, colon), w.area) ||
                       !fnParseInt(s.substr(colon + 1), w.index) || w.area > 7)
                       return false;
                   fnRun().live.push_back(w);
                   return true;
               }}));
