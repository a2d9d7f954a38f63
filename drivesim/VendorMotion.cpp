// The drive's commissioning mode (P5-01 = 12): up to three axes that switch their servo on, jog
// and teach points from the command bits of the DV area, and report through the status monitor
// registers P0-10..P0-12 (with the selections P0-18..P0-20) and the servo state P0-46.
//
// DV0 bit 4a: servo-on request of axis a; 4a+1 jog direction reversed; 4a+2 jog "<=" held;
// 4a+3 jog "=>" held. DV1..DV3: jog speed (rpm). DV10 bits 3a, 3a+1: teach point 1, 2 (rising
// edge), 3a+2: positioning test running. DV12/14/16 and DV18/20/22: the taught points (DINT).

#include "drivesim/VendorState.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kAxes = 3;
constexpr int kAreaDv = 1;
constexpr std::uint16_t kRegP5_01 = 0x0502;
constexpr std::uint16_t kRunCommission = 12;
constexpr std::uint16_t kRunLeaveCommission = 14;
// Feedback position units per motor revolution.
constexpr double kUnitsPerRev = 10000.0;
// Status monitor selections: feedback position (user units), estimated inertia ratio (tenths).
constexpr std::uint16_t kSelPosition = 0;
constexpr std::uint16_t kSelInertia = 15;
constexpr std::uint32_t kDefaultP1_36 = 20;

struct CMotion {
    std::array<double, kAxes> position{};
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    // Release writes (a jog bit cleared in DV0) still to refuse.
    long refuseReleases = 0;
};

CMotion& fnMotion() {
    static CMotion m;
    return m;
}

std::uint16_t fnReg(int group, int index, int axis) {
    return VendorCatalogue::fnRegister(group, index, axis);
}

bool fnInMode(const CSimDrive& drive) {
    return drive.regs[kRegP5_01] == kRunCommission;
}

std::uint16_t fnDv(CSimDrive& drive, int word) {
    return fnSimArea(drive, kAreaDv)[static_cast<std::size_t>(word)];
}

bool fnServoOn(CSimDrive& drive, int axis) {
    return fnInMode(drive) && drive.regs[fnReg(0, 1, axis)] == 0 && ((fnDv(drive, 0) >> (4 * axis)) & 1);
}

// Signed speed of an axis in rpm: one jog button held, servo on.
double fnSpeed(CSimDrive& drive, int axis) {
    if (!fnServoOn(drive, axis))
        return 0;
    const std::uint16_t w = fnDv(drive, 0);
    const bool bBack = (w >> (4 * axis + 2)) & 1;
    const bool bFore = (w >> (4 * axis + 3)) & 1;
    if (bBack == bFore)
        return 0;
    const bool bReversed = (w >> (4 * axis + 1)) & 1;
    const double rpm = static_cast<std::int16_t>(fnDv(drive, 1 + axis));
    return (bFore != bReversed ? 1.0 : -1.0) * rpm;
}

// Moves every axis on to now with the commands in force since the last call.
void fnAdvance(CSimDrive& drive) {
    CMotion& m = fnMotion();
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - m.last).count();
    m.last = now;
    for (int a = 0; a < kAxes; ++a)
        m.position[static_cast<std::size_t>(a)] += fnSpeed(drive, a) * kUnitsPerRev / 60000.0 * ms;
}

std::int32_t fnPosition(int axis) {
    return static_cast<std::int32_t>(std::llround(fnMotion().position[static_cast<std::size_t>(axis)]));
}

void fnPutDint(CSimDrive& drive, int word, std::int32_t value) {
    auto& dv = fnSimArea(drive, kAreaDv);
    const auto u = static_cast<std::uint32_t>(value);
    dv[static_cast<std::size_t>(word)] = static_cast<std::uint16_t>(u & 0xFFFF);
    dv[static_cast<std::size_t>(word + 1)] = static_cast<std::uint16_t>(u >> 16);
}

// DV writes: motion runs on to the moment of the change; a refused release stores nothing; a
// rising teach bit takes the axis's position.
int fnDvWrite(CSimDrive& drive, int, std::uint16_t index, int count, const std::uint16_t* words) {
    fnAdvance(drive);
    for (int i = 0; i < count; ++i) {
        const int word = index + i;
        const std::uint16_t before = fnDv(drive, word);
        const std::uint16_t after = words[i];
        if (word == 0) {
            std::uint16_t jogBits = 0;
            for (int a = 0; a < kAxes; ++a)
                jogBits = static_cast<std::uint16_t>(jogBits | (0xC << (4 * a)));
            if ((before & ~after & jogBits) && fnMotion().refuseReleases > 0) {
                --fnMotion().refuseReleases;
                return 0x04;
            }
        }
        if (word == 10 && fnInMode(drive)) {
            for (int a = 0; a < kAxes; ++a) {
                const auto rising = [&](int bit) { return !((before >> bit) & 1) && ((after >> bit) & 1); };
                if (rising(3 * a))
                    fnPutDint(drive, 12 + 2 * a, fnPosition(a));
                if (rising(3 * a + 1))
                    fnPutDint(drive, 18 + 2 * a, fnPosition(a));
            }
        }
    }
    return 0;
}

// In the mode, P0-10..P0-12 show what P0-18..P0-20 select (32 bits each, low word first), for
// the selections the simulator models; otherwise they keep what is stored.
int fnMonitorRead(CSimDrive& drive, std::uint16_t reg, std::uint16_t& value) {
    fnAdvance(drive);
    if (!fnInMode(drive))
        return 0;
    const int axis = (reg >> 13) & 3;
    const int offset = (reg & 0x1FFF) - fnReg(0, 10, 0);
    const int item = offset / 2;
    const std::uint16_t sel = drive.regs[fnReg(0, 18 + item, axis)];
    std::uint32_t v = 0;
    if (sel == kSelPosition)
        v = static_cast<std::uint32_t>(fnPosition(axis));
    else if (sel == kSelInertia)
        v = static_cast<std::uint32_t>(35 + 10 * axis);
    else
        return 0; // a selection the simulator does not model shows what is stored
    value = static_cast<std::uint16_t>(offset % 2 ? v >> 16 : v & 0xFFFF);
    return 0;
}

// In the mode, P0-46 bit 1: servo on.
int fnServoRead(CSimDrive& drive, std::uint16_t reg, std::uint16_t& value) {
    if (!fnInMode(drive))
        return 0;
    const int axis = (reg >> 13) & 3;
    value = static_cast<std::uint16_t>(fnServoOn(drive, axis) ? (value | 2) : (value & ~2));
    return 0;
}

// In the mode, P4-06: forced outputs show in the output states P4-09.
int fnForceWrite(CSimDrive& drive, std::uint16_t reg, std::uint16_t& value) {
    if (!fnInMode(drive))
        return 0;
    const int axis = (reg >> 13) & 3;
    std::uint16_t& out = drive.regs[fnReg(4, 9, axis)];
    out = static_cast<std::uint16_t>((out & ~7) | (value & 7));
    return 0;
}

// Puts a write hook behind the one a register already has (a refusal there stands).
void fnChainWriteHook(std::uint16_t reg, const SimWriteHook& hook) {
    SimWriteHook before;
    if (auto it = fnSimWriteHooks().find(reg); it != fnSimWriteHooks().end())
        before = it->second;
    fnSimRegisterWriteHook(reg, [before, hook](CSimDrive& d, std::uint16_t r, std::uint16_t& value) {
        if (before)
            if (int code = before(d, r, value))
                return code;
        return hook(d, r, value);
    });
}

void fnInstallMotion(CSimDrive& drive) {
    fnSimRegisterAreaWriteHook(kAreaDv, fnDvWrite);
    for (int a = 0; a < kAxes; ++a) {
        for (int r = 0; r < 6; ++r)
            fnSimRegisterReadHook(static_cast<std::uint16_t>(fnReg(0, 10, a) + r), fnMonitorRead);
        fnSimRegisterReadHook(fnReg(0, 46, a), fnServoRead);
        fnChainWriteHook(fnReg(4, 6, a), fnForceWrite);
        const std::uint16_t s = fnReg(1, 36, a);
        if (drive.regs[s] == 0 && drive.regs[static_cast<std::uint16_t>(s + 1)] == 0)
            drive.regs[s] = kDefaultP1_36;
    }
    // P5-01 keeps its run-control hook; motion runs on to each change of mode, and leaving the
    // mode drops every jog command.
    fnChainWriteHook(kRegP5_01, [](CSimDrive& d, std::uint16_t, std::uint16_t& value) {
        fnAdvance(d);
        if (value == kRunLeaveCommission) {
            std::uint16_t& w = fnSimArea(d, kAreaDv)[0];
            for (int a = 0; a < kAxes; ++a)
                w = static_cast<std::uint16_t>(w & ~(0xC << (4 * a)));
        }
        return 0;
    });
}

} // namespace

// After "vendor-params" (init steps run in name order), whose P5-01 hook it wraps.
DRIVESIM_REGISTER(fnSimRegisterInit("vendor-params-motion", fnInstallMotion));

DRIVESIM_REGISTER(fnSimRegisterOption("--refuse-jog-release",
                                      {"N: the next N writes that clear a held jog bit in DV0 are refused "
                                       "(exception 0x04)",
                                       true, [](CSimDrive&, const std::string& s) {
                                           char* end = nullptr;
                                           const long n = std::strtol(s.c_str(), &end, 0);
                                           if (s.empty() || *end != '\0' || n < 0)
                                               return false;
                                           fnMotion().refuseReleases = n;
                                           return true;
                                       }}));
