#pragma once

// The drive's own behaviour beyond plain registers: the P2-08 locks, run control and burning,
// the parameter catalogue, program memory with its machine key, and the task-debug objects.
// One drive per process, so the state is one process-wide object.

#include "drivesim/SimDrive.h"
#include "link/DriveCodes.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

inline std::array<std::uint8_t, 32> fnAllOpcodes() {
    std::array<std::uint8_t, 32> map{};
    map.fill(0xFF);
    return map;
}

struct CVendorState {
    // P2-08: the unlock pair opens the hidden parameters (groups -1, -2, -3: registers
    // 0xFD00..0xFFFF and their configuration records); 0 closes everything.
    bool unlockArmed = false;
    bool hiddenOpen = false;
    bool runControl = false;
    bool identityOpen = false;

    // Run control.
    bool running = false;
    bool burning = false;
    std::chrono::steady_clock::time_point burnStart{};
    int burnDelayMs = 300;
    bool burnNever = false;
    // The stop that follows the start of a burn leaves the drive busy writing its memory for this
    // long (0: not at all).
    int burnBusyMs = 0;
    bool burnStopPending = false;

    // Machine key block (five words); program words are descrambled with it unless it is the
    // block of the default key.
    std::array<std::uint16_t, 5> keyBlock{};
    // Program words as received (scrambled), for the scramble chain across frames.
    std::vector<std::uint16_t> rawCode = std::vector<std::uint16_t>(0x10000, 0);

    // Parameter catalogue.
    int seed = 0;
    std::map<std::uint16_t, bool> protectedRegs; // writes refused with exception 0x28
    int twxStuck = 0;                            // the drive never finishes a slot request

    // Task-debug objects.
    std::array<std::uint16_t, 5> taskControl{};
    std::array<std::uint16_t, 5> scanNow{};
    std::array<std::uint16_t, 5> scanMax{};
    std::array<std::uint16_t, 3> runState{};
    std::map<std::uint16_t, std::vector<std::uint16_t>> taskRecords; // object 0x65 by index
    std::map<std::uint16_t, std::vector<std::uint16_t>> taskStack;   // object 0x62 by index
    int breakpoint = -1;
    // The opcodes the firmware supports (bit j of byte i: opcode 8i + j); a refused map answers
    // its reads with exception 0x02, as a firmware without the object does.
    std::array<std::uint8_t, 32> opcodeMap = fnAllOpcodes();
    bool opcodeMapRefused = false;
    // Versions of object classes as the firmware reports them; a class not listed answers its
    // number + 1.
    std::map<std::uint16_t, std::uint16_t> objectVersions;
    std::vector<std::uint16_t> smBits = std::vector<std::uint16_t>(0x10000, 0);
};

CVendorState& fnVendor();

// The key block of the default machine key: the drive's starting key, under which program words
// arrive unscrambled.
inline std::array<std::uint16_t, 5> fnDefaultKeyBlock() {
    std::array<std::uint16_t, 5> block{};
    DriveCodes::fnMakeKeyBlock(DriveCodes::DEFAULT_MACHINE_KEY, std::strlen(DriveCodes::DEFAULT_MACHINE_KEY),
                               block.data());
    return block;
}

// The parameter catalogue of the simulated drive.
namespace VendorCatalogue {
inline constexpr int NORMAL_GROUPS = 6;
inline constexpr int HIDDEN_BYTE = 3; // high byte of 0xFE02: two hidden groups and the extra one
inline constexpr int GROUP_SIZES[NORMAL_GROUPS] = {48, 12, 32, 40, 12, 20};
inline constexpr int HIDDEN_SIZES[3] = {8, 45, 4}; // groups -1, -2, -3
int fnGroupSize(int group);
// The 16-word configuration record as the drive sends it (before the tool's adjustment).
std::array<std::uint16_t, 16> fnRecord(CSimDrive& drive, int group, int index);
// Register of Pg-i of an axis, as the tool computes it.
std::uint16_t fnRegister(int group, int index, int axis);
bool fnIsWritable(int group, int index);
} // namespace VendorCatalogue
