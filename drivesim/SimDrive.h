#pragma once

// The simulated drive: its state in one struct, the table of function handlers keyed by
// function code, register hooks and command-line options that further source files add
// themselves (see README.md).

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Everything the drive keeps. Handlers in any source file read and change it; add fields here
// when a function needs more state.
struct CSimDrive {
    // 0 K-T, 1 Q7, 2 K-T-W (the tool's model indexes).
    int model = 0;
    int station = 1;
    // Connector: 4 = CN4 (replies in the 0xFE envelope), 3 = CN3 (plain frames). The Q7 model
    // always answers in its own envelope.
    int connector = 4;
    // Identity words of function 0x67: family, series, type.
    std::array<std::uint16_t, 3> identity{3, 6, 5};

    // Holding registers 0x0000..0xFFFF.
    std::vector<std::uint16_t> regs = std::vector<std::uint16_t>(0x10000, 0);
    // Word areas of the block functions 0xF5 and 0xF6, by area code (memory areas 0..7; objects
    // from 0x62 have handlers of their own, see objectRead / objectWrite).
    std::map<int, std::vector<std::uint16_t>> areas;
    // Configuration records of function 0xF0, by address; a missing record reads as zeros.
    std::map<std::uint16_t, std::array<std::uint16_t, 16>> cfg;

    // Object handlers of the block functions for area codes from 0x62 on. Return 0 on success or
    // a Modbus exception code. Read: fill count words for the index.
    std::map<int, std::function<int(CSimDrive&, std::uint16_t index, int count, std::uint16_t* words)>>
        objectRead;
    std::map<int, std::function<int(CSimDrive&, std::uint16_t index, int count, const std::uint16_t* words)>>
        objectWrite;

    // Number of requests addressed to this drive so far (the fault counters count these).
    std::uint64_t requestCount = 0;
    // Until then the drive is busy with work of its own (writing its memory) and serves no
    // request: one that arrives meanwhile is counted but gets no reply, ever.
    std::chrono::steady_clock::time_point busyUntil{};
};

// Size of a memory area; words past it are refused with exception 0x02.
std::vector<std::uint16_t>& fnSimArea(CSimDrive& drive, int area);
// Runs the object handler of the area for a block write (words in) or read (words out): 0, its
// exception code, or 0x02 when the area has no handler.
int fnSimCallObject(CSimDrive& drive, bool bWrite, int area, std::uint16_t index, int count,
                    std::uint16_t* words);

// A request as the handlers see it: the station and function code, and the bytes between the
// function code and the checksum.
struct SimRequest {
    std::uint8_t station = 0;
    std::uint8_t function = 0;
    std::vector<std::uint8_t> data;
    bool ascii = false;
};

// A reply: the bytes after the function code, or an exception code, or no reply at all.
struct SimReply {
    enum Kind { Normal, Exception, Silent } kind = Normal;
    std::vector<std::uint8_t> data;
    std::uint8_t exceptionCode = 0;

    static SimReply fnException(std::uint8_t code) {
        SimReply r;
        r.kind = Exception;
        r.exceptionCode = code;
        return r;
    }
    void fnAddWord(std::uint16_t w) {
        data.push_back(static_cast<std::uint8_t>(w >> 8));
        data.push_back(static_cast<std::uint8_t>(w & 0xFF));
    }
};

using SimHandler = std::function<SimReply(CSimDrive&, const SimRequest&)>;
// Length of a whole RTU request (station to CRC) from the bytes received so far: 0 while the
// bytes do not tell yet, otherwise the total length.
using SimRtuLength = std::function<std::size_t(const std::uint8_t* frame, std::size_t have)>;

struct SimFunction {
    SimHandler handler;
    SimRtuLength rtuLength;
};

std::map<std::uint8_t, SimFunction>& fnSimFunctions();
bool fnSimRegisterFunction(std::uint8_t function, SimHandler handler, SimRtuLength rtuLength);

// A fixed request length, for functions whose requests are always that long.
SimRtuLength fnSimFixedLength(std::size_t n);
// A request whose byte count sits at byteCountPos: its length is byteCountPos + 1 + count + 2.
SimRtuLength fnSimCountedLength(std::size_t byteCountPos);

// Register hooks: called by the register functions for one register. A write hook sees the
// value before it is stored (it may change it) and returns 0 or an exception code; a read hook
// may change the value returned.
using SimWriteHook = std::function<int(CSimDrive&, std::uint16_t reg, std::uint16_t& value)>;
using SimReadHook = std::function<int(CSimDrive&, std::uint16_t reg, std::uint16_t& value)>;
std::map<std::uint16_t, SimWriteHook>& fnSimWriteHooks();
std::map<std::uint16_t, SimReadHook>& fnSimReadHooks();
bool fnSimRegisterWriteHook(std::uint16_t reg, SimWriteHook hook);
bool fnSimRegisterReadHook(std::uint16_t reg, SimReadHook hook);
// Reads / writes one register through its hook; 0 or an exception code.
int fnSimReadReg(CSimDrive& drive, std::uint16_t reg, std::uint16_t& value);
int fnSimWriteReg(CSimDrive& drive, std::uint16_t reg, std::uint16_t value);

// Block-write hooks of the memory areas 0..7 (0xF5), by area: called before the words are stored;
// 0 lets the write through, an exception code refuses it (nothing is stored).
using SimAreaWriteHook =
    std::function<int(CSimDrive&, int area, std::uint16_t index, int count, const std::uint16_t* words)>;
std::map<int, SimAreaWriteHook>& fnSimAreaWriteHooks();
bool fnSimRegisterAreaWriteHook(int area, SimAreaWriteHook hook);

// Command-line options of further source files: "--name VALUE" (or "--name" alone when
// takesValue is false) calls apply with the value; false from apply rejects the value.
struct SimOption {
    std::string help;
    bool takesValue = true;
    std::function<bool(CSimDrive&, const std::string& value)> apply;
};
std::map<std::string, SimOption>& fnSimOptions();
bool fnSimRegisterOption(const std::string& name, SimOption option);

// Set-up steps run once after the options are read, before serving (in name order).
std::map<std::string, std::function<void(CSimDrive&)>>& fnSimInitSteps();
bool fnSimRegisterInit(const std::string& name, std::function<void(CSimDrive&)> step);

#define DRIVESIM_CONCAT2(a, b) a##b
#define DRIVESIM_CONCAT(a, b) DRIVESIM_CONCAT2(a, b)
// Registers at start-up from any source file of the program: DRIVESIM_REGISTER(fnSimRegister...(...));
// Named by a counter, not the line: files compiled as one share the names, and a compiler may take
// the line of an invocation's last line, which another file's invocation can share.
#define DRIVESIM_REGISTER(call)                                                                              \
    [[maybe_unused]] static const bool DRIVESIM_CONCAT(s_simRegistered, __COUNTER__) = (call)

// Big-endian word from two bytes.
inline std::uint16_t fnSimWord(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}
