// A running program as the tool's debugging sees it: the breakpoint (object 0x66) holds the task
// whose code holds its address as soon as the task gets there, with the task's PC and RPC at the
// address; a released task runs on and stops at the breakpoint again one scan later. Words given
// with --live count while the program runs, so that a monitor sees values change.

#include "drivesim/VendorState.h"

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
    if (!v.running || bp < 0 || fnTaskOfAddress(bp) != t || Clock::now() < fnRun().runUntil[static_cast<std::size_t>(t)])
        return;
    v.taskControl[static_cast<std::size_t>(t)] |= HOLD_BIT;
    std::vector<std::uint16_t>& rec = v.taskRecords[static_cast<std::uint16_t>((0x0A << 8) | t)];
    if (rec.size() < 10)
        rec.resize(10, 0);
    rec[8] = static_cast<std::uint16_t>(bp);
    rec[9] = static_cast<std::uint16_t>(bp);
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
        return readRecord(d, index, count, w);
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
    drive.objectWrite[0x64] = [writeAnd](CSimDrive& d, std::uint16_t index, int count, const std::uint16_t* w) {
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
                        if (eq == std::string::npos || dash == std::string::npos || !fnParseInt(s.substr(0, eq), c.task) ||
                            !fnParseInt(s.substr(eq + 1, dash - eq - 1), c.first) ||
                            !fnParseInt(s.substr(dash + 1), c.last) || c.task >= kTasks || c.first > c.last)
                            return false;
                        fnRun().ranges.push_back(c);
                        return true;
                    }}));
DRIVESIM_REGISTER(fnSimRegisterOption(
    "--live", {"AREA:INDEX: the word counts run time in 10 ms steps while the program runs (repeatable)", true,
               [](CSimDrive&, const std::string& s) {
                   const auto colon = s.find(':');
                   stLiveWord w{};
                   if (colon == std::string::npos || !fnParseInt(s.substr(0, colon), w.area) ||
                       !fnParseInt(s.substr(colon + 1), w.index) || w.area > 7)
                       return false;
                   fnRun().live.push_back(w);
                   return true;
               }}));
