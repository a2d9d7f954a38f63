// The drive's parameters and their locks: the P2-08 codes, run control and the burn (P5-01,
// P5-02), the hidden block with the parameter catalogue (0xFE02..0xFE06), the motion-network
// request bits (P3-32) and the simulator options for them.

#include "drivesim/VendorState.h"
#include "link/DriveCodes.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

// Models the drive's parameter registers and the locks around them through read and write hooks
// that share the one CVendorState returned here, a function-local static created on first use.
// fnInstallHooks registers the hooks as the init step "vendor-params", after every option has been
// parsed. P2-08 writes move the lock flags that the hooks on 0xFD00..0xFFFF check before a hidden
// register may be read or written. P5-01 writes start and stop running and burning, and P5-02
// reads report whether the burn time has passed. The VendorCatalogue functions derive limits,
// attributes and register addresses from group and index alone, and fill the registers with
// defaults or seeded values.
CVendorState& fnVendor() {
    static CVendorState state;
    return state;
}

namespace VendorCatalogue {

namespace {
// Registers that are states or commands rather than settings: never written by a parameter
// download (attribute bit 0x0010).
const std::set<std::pair<int, int>>& fnControlParas() {
    // Keyed by (group, index); fnLimits gives these attribute 0x0010, which fnIsWritable rejects,
    // and fnInitValues leaves their registers untouched.
    static const std::set<std::pair<int, int>> s = {
        {0, 0},  {0, 1},  {0, 46}, {2, 8},  {2, 30}, {3, 0}, {3, 6}, {3, 8}, {3, 32}, {3, 33},
        {3, 34}, {3, 35}, {3, 36}, {3, 37}, {3, 38}, {4, 7}, {4, 9}, {5, 0}, {5, 1},  {5, 2}};
    return s;
}

// The attribute word and the minimum, maximum and default of a parameter, 64-bit so that signed
// 16-bit and unsigned 32-bit ranges both fit.
struct Limits {
    std::uint16_t attr;
    std::int64_t min, max, def;
};

// The checks run in this order: hidden groups, the control set, the single case P5-19, then a
// pattern that repeats every eight indices, so P1-01 and P1-09 share case 1. Example: P2-13 has 13
// % 8 = 5, which gives the range 0..500 and default 7.
Limits fnLimits(int group, int index) {
    if (group < 0)
        return {0x0080, 0, 0xFFFF, 0};
    if (fnControlParas().count({group, index}))
        return {0x0010, -32768, 32767, 0};
    if (group == 5 && index == 19)
        return {0x2000, 0, 10000000, 1500000};
    switch (index % 8) {
    case 0:
        return {0x0000, -1000, 1000, 10};
    case 1:
        return {0x0003, 0, 30000, 1234};
    case 2:
        return {0x0080, 0, 0xFFFF, 100};
    case 3:
        return {0x2000, -100000, 100000, -2};
    case 4:
        return {0x4000, 0, 0xFFFF, 0xFF};
    case 5:
        return {0x0008, 0, 500, 7};
    case 6:
        return {0x0010, 0, 100, 5};
    default:
        return {0xA000, 0, 0xFFFFFFFFLL, 0x12345678};
    }
}

// Stores a 32-bit value high word first, the order the record uses; fnInitValues keeps registers
// low word first, so fnRecord swaps them into words 14 and 15.
void fnPut32(std::array<std::uint16_t, 16>& r, int at, std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    r[at] = static_cast<std::uint16_t>(u >> 16);
    r[at + 1] = static_cast<std::uint16_t>(u & 0xFFFF);
}

// The value the drive holds for a writable parameter: its default, or with a seed another value
// inside its limits.
std::int64_t fnSeededValue(int group, int index, int axis, int seed) {
    const Limits l = fnLimits(group, index);
    if (seed == 0)
        return l.def;
    // The spread is capped at 1000; with non-negative inputs the result stays within
    // min..min+range. Example: P1-01, axis 0, seed 1 gives (131 + 17 + 29) % 1001 = 177.
    const std::int64_t range = std::min<std::int64_t>(l.max - l.min, 1000);
    return l.min + (group * 131 + index * 17 + axis * 7 + seed * 29) % (range + 1);
}
} // namespace

// Groups 0..5 use GROUP_SIZES, and hidden groups -1..-3 use HIDDEN_SIZES at -group - 1, so -2
// reads entry 1, 45. Any other group has size 0, which is what fnGroupCapRead reports for an
// unknown selection.
int fnGroupSize(int group) {
    if (group >= 0 && group < NORMAL_GROUPS)
        return GROUP_SIZES[group];
    if (group < 0 && group >= -3)
        return HIDDEN_SIZES[-group - 1];
    return 0;
}

// The axis sits in bits 13..15 and the group in the high byte, with two registers per parameter.
// Examples: P5-01 gives 0x0500 + 2 = 0x0502, P2-08 gives 0x0210, P3-32 of axis 1 gives (0x2000 ^
// 0x0300) + 64 = 0x2340, and hidden group -3 masks to 0xFD00.
std::uint16_t fnRegister(int group, int index, int axis) {
    return static_cast<std::uint16_t>((((axis << 13) ^ (group << 8)) + 2 * index) & 0xFFFF);
}

// Of the attributes fnLimits returns, only 0x0010 meets the mask 0x0C30. So the control set and
// every index with remainder 6 are read-only, and hidden groups are never writable.
bool fnIsWritable(int group, int index) {
    const std::uint16_t a = fnLimits(group, index).attr;
    return group >= 0 && !(a & 0x0C30);
}

// Words 0..5 hold maximum, minimum and default, word 6 the attribute, 7 the group (its 16-bit
// pattern), 8 the index, and 14..15 the axis-0 value high word first; the other words stay zero.
std::array<std::uint16_t, 16> fnRecord(CSimDrive& drive, int group, int index) {
    const Limits l = fnLimits(group, index);
    std::array<std::uint16_t, 16> r{};
    fnPut32(r, 0, l.max);
    fnPut32(r, 2, l.min);
    fnPut32(r, 4, l.def);
    // Example: index remainder 5 has maximum 500 and default 7, so the low words go out as 501 and
    // 8.
    if (l.attr & 0x0008) {
        // The tool lowers the low words of maximum and default by one for these.
        r[1] = static_cast<std::uint16_t>(r[1] + 1);
        r[5] = static_cast<std::uint16_t>(r[5] + 1);
    }
    if (l.attr == 0x0080 && group >= 0)
        r[0] = 0x1234; // a 16-bit unsigned parameter: the high word does not count
    r[6] = l.attr;
    r[7] = static_cast<std::uint16_t>(group & 0xFFFF);
    r[8] = static_cast<std::uint16_t>(index);
    const std::uint16_t reg = fnRegister(group, index, 0);
    r[14] = drive.regs[static_cast<std::uint16_t>(reg + 1)];
    r[15] = drive.regs[reg];
    return r;
}

// identity[1] == 6, as main sets it for K-T and K-T-W, gives three axes; otherwise there is one.
// The identity must therefore be set before this runs. Read-only parameters always get their
// default, whatever the seed.
void fnInitValues(CSimDrive& drive, int seed) {
    const int axes = drive.identity[1] == 6 ? 3 : 1;
    for (int g = 0; g < NORMAL_GROUPS; ++g) {
        for (int i = 0; i < GROUP_SIZES[g]; ++i) {
            if (fnControlParas().count({g, i}))
                continue;
            for (int a = 0; a < axes; ++a) {
                const std::int64_t v = fnIsWritable(g, i) ? fnSeededValue(g, i, a, seed) : fnLimits(g, i).def;
                const auto u = static_cast<std::uint32_t>(v);
                const std::uint16_t reg = fnRegister(g, i, a);
                drive.regs[reg] = static_cast<std::uint16_t>(u & 0xFFFF);
                drive.regs[static_cast<std::uint16_t>(reg + 1)] = static_cast<std::uint16_t>(u >> 16);
            }
        }
    }
}

} // namespace VendorCatalogue

namespace {

// First register of the hidden block (hidden group -3); every register from here to 0xFFFF gets
// the lock hooks.
constexpr std::uint16_t HIDDEN_FIRST = 0xFD00;
constexpr int EXC_PROTECTED = 0x28;

// nothing here clears burning, so a finished burn stays finished. Example: with the default 300
// ms, a P5-02 read 250 ms after the start still sees bit 0x1000 clear.
bool fnBurnDone() {
    const CVendorState& v = fnVendor();
    if (!v.burning || v.burnNever)
        return false;
    return std::chrono::steady_clock::now() - v.burnStart >= std::chrono::milliseconds(v.burnDelayMs);
}

// The second code opens the hidden block only when it is the very next P2-08 write after the
// first; "first, 5, second" leaves the block shut. Writing 0 clears every lock flag, and flags
// once opened otherwise stay set.
int fnP2_08Write(CSimDrive&, std::uint16_t, std::uint16_t& value) {
    CVendorState& v = fnVendor();
    switch (value) {
    case 0:
        v.unlockArmed = v.hiddenOpen = v.runControl = v.identityOpen = false;
        break;
    case DriveCodes::UNLOCK_FIRST_CODE:
        v.unlockArmed = true;
        break;
    case DriveCodes::UNLOCK_SECOND_CODE:
        if (v.unlockArmed)
            v.hiddenOpen = true;
        v.unlockArmed = false;
        break;
    case DriveCodes::RUN_CONTROL_CODE:
        v.runControl = true;
        v.unlockArmed = false;
        break;
    case DriveCodes::IDENTITY_CODE:
        v.identityOpen = true;
        v.unlockArmed = false;
        break;
    default:
        v.unlockArmed = false;
        break;
    }
    return 0;
}

// 1 runs and 0 stops; 2 or 4 stops and starts a burn timed from now. Only the first stop after a
// burn start makes the drive busy, because every stop clears the pending flag.
int fnP5_01Write(CSimDrive& drive, std::uint16_t, std::uint16_t& value) {
    CVendorState& v = fnVendor();
    switch (value) {
    case 0:
        v.running = false;
        // The stop is answered; the writing of the memory begins after it.
        if (v.burnStopPending && v.burnBusyMs > 0)
            drive.busyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(v.burnBusyMs);
        v.burnStopPending = false;
        break;
    case 1:
        v.running = true;
        break;
    case 2:
    case 4:
        v.running = false;
        v.burning = true;
        v.burnStart = std::chrono::steady_clock::now();
        v.burnStopPending = true;
        break;
    default:
        break;
    }
    return 0;
}

// Only bit 0x1000 is driven; the other bits keep the stored value.
int fnP5_02Read(CSimDrive&, std::uint16_t, std::uint16_t& value) {
    value = static_cast<std::uint16_t>(fnBurnDone() ? (value | 0x1000) : (value & ~0x1000));
    return 0;
}

// hiddenOpen opens the whole block, while the identity code alone opens only 0xFD00 for reading;
// the value is left as stored.
int fnHiddenRead(CSimDrive&, std::uint16_t reg, std::uint16_t&) {
    const CVendorState& v = fnVendor();
    if (v.hiddenOpen || (reg == HIDDEN_FIRST && v.identityOpen))
        return 0;
    return EXC_PROTECTED;
}

// Writes need hiddenOpen, even at 0xFD00.
int fnHiddenWrite(CSimDrive&, std::uint16_t, std::uint16_t&) {
    return fnVendor().hiddenOpen ? 0 : EXC_PROTECTED;
}

// Once the lock allows it, 0xFE02 reads (3 << 8) | 6 = 0x0306.
int fnGroupNumRead(CSimDrive& d, std::uint16_t reg, std::uint16_t& value) {
    if (int code = fnHiddenRead(d, reg, value))
        return code;
    value = static_cast<std::uint16_t>((VendorCatalogue::HIDDEN_BYTE << 8) | VendorCatalogue::NORMAL_GROUPS);
    return 0;
}

// Answers the size of the group last written to 0xFE04, read as signed: writing 0xFFFE there
// selects group -2, and 0xFE06 then reads 45.
int fnGroupCapRead(CSimDrive& d, std::uint16_t reg, std::uint16_t& value) {
    if (int code = fnHiddenRead(d, reg, value))
        return code;
    const int group = static_cast<std::int16_t>(d.regs[0xFE04]);
    value = static_cast<std::uint16_t>(VendorCatalogue::fnGroupSize(group));
    return 0;
}

int fnProtectedWrite(CSimDrive&, std::uint16_t, std::uint16_t&) {
    return EXC_PROTECTED;
}

// P3-32: the drive finishes a slot request (bits 4..7) before the next read sees it.
int fnP3_32Read(CSimDrive& d, std::uint16_t reg, std::uint16_t& value) {
    // The request bits are cleared in the register as well, so later reads also see zero; with
    // --twx-stuck they stay set.
    if ((value & 0x00F0) && !fnVendor().twxStuck) {
        value = static_cast<std::uint16_t>(value & ~0x00F0);
        d.regs[reg] = value;
    }
    return 0;
}

// The counter is 32-bit because a 16-bit one would wrap from 0xFFFF to 0 and the loop would never
// end. protectedRegs, seed and keyBlock already hold the option values here.
void fnInstallHooks(CSimDrive& drive) {
    CVendorState& v = fnVendor();
    for (std::uint32_t r = HIDDEN_FIRST; r <= 0xFFFF; ++r) {
        fnSimRegisterReadHook(static_cast<std::uint16_t>(r), fnHiddenRead);
        fnSimRegisterWriteHook(static_cast<std::uint16_t>(r), fnHiddenWrite);
    }
    // These two hooks call fnHiddenRead themselves, so the lock still applies to them.
    fnSimRegisterReadHook(0xFE02, fnGroupNumRead);
    fnSimRegisterReadHook(0xFE06, fnGroupCapRead);
    fnSimRegisterWriteHook(0x0210, fnP2_08Write);
    fnSimRegisterWriteHook(0x0502, fnP5_01Write);
    fnSimRegisterReadHook(0x0504, fnP5_02Read);
    fnSimRegisterReadHook(0x0340, fnP3_32Read);
    for (const auto& [reg, on] : v.protectedRegs) {
        if (on)
            fnSimRegisterWriteHook(reg, fnProtectedWrite);
    }
    // Firmware versions: main 3006, sub version 2.
    drive.regs[0x0000] = 3006;
    drive.regs[0x0500] = 2;
    VendorCatalogue::fnInitValues(drive, v.seed);
    if (v.keyBlock == std::array<std::uint16_t, 5>{})
        v.keyBlock = fnDefaultKeyBlock();
}

// Base 0 accepts C notation such as 0x1F or 017; empty text and trailing characters are refused.
bool fnParseLong(const std::string& s, long& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 0);
    return end && *end == '\0';
}

} // namespace

DRIVESIM_REGISTER(fnSimRegisterInit("vendor-params", fnInstallHooks));

DRIVESIM_REGISTER(fnSimRegisterOption("--burn-delay", {"MS: a burn completes after MS ms (default 300)", true,
                                                       [](CSimDrive&, const std::string& s) {
                                                           long ms = 0;
                                                           if (!fnParseLong(s, ms) || ms < 0)
                                                               return false;
                                                           fnVendor().burnDelayMs = static_cast<int>(ms);
                                                           return true;
                                                       }}));
DRIVESIM_REGISTER(fnSimRegisterOption(
    "--burn-busy", {"MS: the stop after a burn's start leaves the drive busy for MS ms, answering nothing",
                    true, [](CSimDrive&, const std::string& s) {
                        long ms = 0;
                        if (!fnParseLong(s, ms) || ms < 0)
                            return false;
                        fnVendor().burnBusyMs = static_cast<int>(ms);
                        return true;
                    }}));
DRIVESIM_REGISTER(fnSimRegisterOption("--burn-never",
                                      {"a burn never completes", false, [](CSimDrive&, const std::string&) {
                                           fnVendor().burnNever = true;
                                           return true;
                                       }}));
// Negative seeds are accepted; seed 0 keeps the defaults.
DRIVESIM_REGISTER(fnSimRegisterOption("--para-seed", {"N: parameter values other than the defaults", true,
                                                      [](CSimDrive&, const std::string& s) {
                                                          long n = 0;
                                                          if (!fnParseLong(s, n))
                                                              return false;
                                                          fnVendor().seed = static_cast<int>(n);
                                                          return true;
                                                      }}));
DRIVESIM_REGISTER(fnSimRegisterOption(
    "--para-protect",
    {"G-I[@AXIS]: writes of parameter PG-I are refused (exception 0x28)", true,
     [](CSimDrive&, const std::string& s) {
         // The dash search starts at position 1 so that a hidden group keeps its sign: "-2-5"
         // gives group -2 and index 5. Example: "3-32@1" marks 0x2340 and 0x2341, covering both
         // words. The marks take effect only when fnInstallHooks runs.
         const auto dash = s.find('-', 1);
         const auto at = s.find('@');
         long g = 0, i = 0, a = 0;
         if (dash == std::string::npos || !fnParseLong(s.substr(0, dash), g) ||
             !fnParseLong(s.substr(dash + 1, at == std::string::npos ? std::string::npos : at - dash - 1),
                          i) ||
             (at != std::string::npos && !fnParseLong(s.substr(at + 1), a)))
             return false;
         const std::uint16_t reg =
             VendorCatalogue::fnRegister(static_cast<int>(g), static_cast<int>(i), static_cast<int>(a));
         fnVendor().protectedRegs[reg] = true;
         fnVendor().protectedRegs[static_cast<std::uint16_t>(reg + 1)] = true;
         return true;
     }}));
DRIVESIM_REGISTER(fnSimRegisterOption("--machine-key",
                                      {"KEY: the drive's machine key (default 5821)", true,
                                       [](CSimDrive&, const std::string& s) {
                                           std::uint16_t key[5];
                                           // fnMakeKeyBlock builds the five-word block; if it
                                           // refuses the key, the option is rejected.
                                           if (!DriveCodes::fnMakeKeyBlock(s.data(), s.size(), key))
                                               return false;
                                           std::copy(key, key + 5, fnVendor().keyBlock.begin());
                                           return true;
                                       }}));
DRIVESIM_REGISTER(fnSimRegisterOption("--twx-stuck",
                                      {"the drive never finishes a motion-network slot request", false,
                                       [](CSimDrive&, const std::string&) {
                                           fnVendor().twxStuck = 1;
                                           return true;
                                       }}));
DRIVESIM_REGISTER(fnSimRegisterOption("--run-state",
                                      {"W0,W1,W2: the three words of the run-state object", true,
                                       [](CSimDrive&, const std::string& s) {
                                           // Exactly three comma-separated words are needed. "1,2"
                                           // runs out of commas at k = 1 and fails, and "1,2,3,4"
                                           // leaves the loop with text remaining and fails. Words
                                           // parsed before a failure stay stored.
                                           std::string rest = s;
                                           for (int k = 0; k < 3; ++k) {
                                               const auto comma = rest.find(',');
                                               long w = 0;
                                               if (!fnParseLong(rest.substr(0, comma), w))
                                                   return false;
                                               fnVendor().runState[static_cast<std::size_t>(k)] =
                                                   static_cast<std::uint16_t>(w);
                                               if (comma == std::string::npos) {
                                                   return k == 2;
                                               }
                                               rest = rest.substr(comma + 1);
                                           }
                                           return false;
                                       }}));
