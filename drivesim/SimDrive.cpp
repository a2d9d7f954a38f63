/*
 * Creates the drive's word areas on demand, sends block-function object access to the drive's
 * per-area handlers, and keeps the process-wide tables that other files fill at start-up: function
 * handlers, register and area hooks, options and set-up steps. Each table is a function-local
 * static, so a registration made from another file's static initializer finds it constructed
 * whatever the file order. Registering a key again replaces its earlier entry.
 */
#include "drivesim/SimDrive.h"

std::vector<std::uint16_t>& fnSimArea(CSimDrive& drive, int area) {
    auto it = drive.areas.find(area);
    if (it == drive.areas.end())
        it = drive.areas.emplace(area, std::vector<std::uint16_t>(0x10000, 0)).first;
    return it->second;
}

namespace {
template <class Handlers>
int fnCallHandler(CSimDrive& drive, const Handlers& handlers, int area, std::uint16_t index, int count,
                  std::uint16_t* words) {
    const auto it = handlers.find(area);
    if (it == handlers.end())
        return 0x02;
    return it->second(drive, index, count, words);
}
} // namespace

int fnSimCallObject(CSimDrive& drive, bool bWrite, int area, std::uint16_t index, int count,
                    std::uint16_t* words) {
    return bWrite ? fnCallHandler(drive, drive.objectWrite, area, index, count, words)
                  : fnCallHandler(drive, drive.objectRead, area, index, count, words);
}

std::map<std::uint8_t, SimFunction>& fnSimFunctions() {
    static std::map<std::uint8_t, SimFunction> table;
    return table;
}

bool fnSimRegisterFunction(std::uint8_t function, SimHandler handler, SimRtuLength rtuLength) {
    fnSimFunctions()[function] = SimFunction{std::move(handler), std::move(rtuLength)};
    // The constant true lets the call initialize the static bool that DRIVESIM_REGISTER declares.
    return true;
}

SimRtuLength fnSimFixedLength(std::size_t n) {
    return [n](const std::uint8_t*, std::size_t) { return n; };
}

SimRtuLength fnSimCountedLength(std::size_t byteCountPos) {
    return [byteCountPos](const std::uint8_t* frame, std::size_t have) -> std::size_t {
        // While the byte count itself has not arrived, 0 tells the caller the length is not known
        // yet.
        if (have <= byteCountPos)
            return 0;
        // For example, with byteCountPos 6 and a count byte of 4 the frame is 6 + 1 + 4 + 2 = 13
        // bytes, the last 2 being the CRC.
        return byteCountPos + 1 + frame[byteCountPos] + 2;
    };
}

std::map<int, SimAreaWriteHook>& fnSimAreaWriteHooks() {
    static std::map<int, SimAreaWriteHook> hooks;
    return hooks;
}

bool fnSimRegisterAreaWriteHook(int area, SimAreaWriteHook hook) {
    fnSimAreaWriteHooks()[area] = std::move(hook);
    return true;
}

std::map<std::uint16_t, SimWriteHook>& fnSimWriteHooks() {
    static std::map<std::uint16_t, SimWriteHook> hooks;
    return hooks;
}

std::map<std::uint16_t, SimReadHook>& fnSimReadHooks() {
    static std::map<std::uint16_t, SimReadHook> hooks;
    return hooks;
}

bool fnSimRegisterWriteHook(std::uint16_t reg, SimWriteHook hook) {
    fnSimWriteHooks()[reg] = std::move(hook);
    return true;
}

bool fnSimRegisterReadHook(std::uint16_t reg, SimReadHook hook) {
    fnSimReadHooks()[reg] = std::move(hook);
    return true;
}

int fnSimReadReg(CSimDrive& drive, std::uint16_t reg, std::uint16_t& value) {
    // The stored word is loaded first, so a hook that returns 0 without touching value passes it
    // through unchanged.
    value = drive.regs[reg];
    auto it = fnSimReadHooks().find(reg);
    return it == fnSimReadHooks().end() ? 0 : it->second(drive, reg, value);
}

int fnSimWriteReg(CSimDrive& drive, std::uint16_t reg, std::uint16_t value) {
    auto it = fnSimWriteHooks().find(reg);
    if (it != fnSimWriteHooks().end()) {
        const int code = it->second(drive, reg, value);
        // A nonzero code refuses the write and leaves the register as it was; otherwise the value,
        // possibly changed by the hook, is stored.
        if (code)
            return code;
    }
    drive.regs[reg] = value;
    return 0;
}

std::map<std::string, SimOption>& fnSimOptions() {
    static std::map<std::string, SimOption> options;
    return options;
}

bool fnSimRegisterOption(const std::string& name, SimOption option) {
    fnSimOptions()[name] = std::move(option);
    return true;
}

std::map<std::string, std::function<void(CSimDrive&)>>& fnSimInitSteps() {
    static std::map<std::string, std::function<void(CSimDrive&)>> steps;
    return steps;
}

bool fnSimRegisterInit(const std::string& name, std::function<void(CSimDrive&)> step) {
    fnSimInitSteps()[name] = std::move(step);
    return true;
}
