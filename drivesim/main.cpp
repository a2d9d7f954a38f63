// drivesim: a drive on a serial line, for the tool's tests and benchmarks.

#include "drivesim/SimDrive.h"
#include "drivesim/SimServer.h"
#include "drivesim/SimWire.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sched.h>

namespace {

// Lists only the options built in here; --help also prints those that other files register through
// fnSimRegisterOption.
const char* const kUsage =
    "usage: drivesim [options]\n"
    "  --device PATH        serve on this serial device instead of a new pseudo-terminal\n"
    "  --model M            K-T (0, default), Q7 (1) or K-T-W (2)\n"
    "  --connector N        4 = CN4, replies in the 0xFE envelope (default); 3 = CN3, plain frames\n"
    "  --station N          station number (default 1); the drive also answers station 255\n"
    "  --baud I             baud index of the drive (default 7, 921600 bit/s)\n"
    "  --protocol I         protocol index of the drive (default 6, RTU 8-N-2)\n"
    "  --no-format-check    answer whatever bit rate and character format the port has\n"
    "  --pace               take requests and send replies at the configured bit rate, with the\n"
    "                       RTU silent interval of 3.5 characters after each frame\n"
    "  --latency MS         wait MS (0 to 16) before each reply, like a USB adapter's latency timer\n"
    "  --late-reply K:MS    answer the K-th request to this drive (0-based) MS late; requests that\n"
    "                       arrive meanwhile are answered after it, in order\n"
    "  --log FILE           hex log of requests and replies (default standard error)\n"
    "  --reg ADDR=VALUE     preset a holding register (numbers in C notation)\n"
    "  --fault KIND         noreply | badcheck | exception:CODE | slow:MS | short | badcount | vanish |\n"
    "                       other-area:A (a block reply names area A)\n"
    "  --fault-skip K       faults start at the K-th request to this drive (0-based, default 0)\n"
    "  --fault-count N      faults affect N requests (default all)\n"
    "  --fault-function FC  faults affect only this function code\n"
    "  --fault-match HEX    faults affect only requests whose function code and data start with\n"
    "                       these bytes (one command among others, e.g. F505631C000002: a single step;\n"
    "                       --fault-skip and --fault-count then count the matching requests)\n"
    "  --envelope-noise     send an envelope of type 1 before each envelope reply\n"
    "  --reply-prefix HEX   raw bytes sent before each reply\n";

// Base 0, so --reg accepts C notation; empty text or any trailing character fails.
bool fnParseInt(const std::string& text, long long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return end && *end == '\0';
}

// Every bad argument ends the process with status 2, after the message and the usage text.
[[noreturn]] void fnFail(const std::string& what) {
    std::fprintf(stderr, "drivesim: %s\n%s", what.c_str(), kUsage);
    std::exit(2);
}

} // namespace

// Parses every option first, then sets identity and version registers, runs the init steps,
// applies the presets and serves. Each later step may overwrite what an earlier one wrote to the
// same register.
int main(int argc, char** argv) {
    // With SIGPIPE ignored, a write to a closed peer returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    CSimDrive drive;
    SimConfig cfg;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> presets;

    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        // Takes the next argument and moves i past it, so the loop does not treat it as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fnFail("missing value for " + opt);
            return argv[++i];
        };
        // Fails unless the value parses and lies within lo..hi inclusive.
        auto number = [&](long long lo, long long hi) -> long long {
            const std::string v = value();
            long long n = 0;
            if (!fnParseInt(v, n) || n < lo || n > hi)
                fnFail("bad value for " + opt + ": " + v);
            return n;
        };
        if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            // Options registered by other files are printed after the built-in text, in the map's
            // order.
            for (const auto& [name, o] : fnSimOptions())
                std::printf("  %-20s %s\n", name.c_str(), o.help.c_str());
            return 0;
        } else if (opt == "--device") {
            cfg.device = value();
        } else if (opt == "--model") {
            const std::string m = value();
            if (m == "K-T" || m == "0")
                drive.model = 0;
            else if (m == "Q7" || m == "1")
                drive.model = 1;
            else if (m == "K-T-W" || m == "2")
                drive.model = 2;
            else
                fnFail("unknown model " + m);
        } else if (opt == "--connector") {
            drive.connector = static_cast<int>(number(3, 4));
        } else if (opt == "--station") {
            // Station 255 is refused here; the usage text says the drive answers it anyway.
            drive.station = static_cast<int>(number(1, 247));
        } else if (opt == "--baud") {
            cfg.baudIndex = static_cast<int>(number(0, 501));
        } else if (opt == "--protocol") {
            cfg.protocolIndex = static_cast<int>(number(0, 100));
        } else if (opt == "--no-format-check") {
            cfg.checkFormat = false;
        } else if (opt == "--pace") {
            cfg.pace = true;
        } else if (opt == "--latency") {
            cfg.latencyMs = static_cast<int>(number(0, 16));
        } else if (opt == "--late-reply") {
            // K is 0-based and MS must be 1..600000; a missing colon or an empty side fails.
            const std::string v = value();
            const auto colon = v.find(':');
            long long k = 0, ms = 0;
            if (colon == std::string::npos || !fnParseInt(v.substr(0, colon), k) ||
                !fnParseInt(v.substr(colon + 1), ms) || k < 0 || ms < 1 || ms > 600000)
                fnFail("bad late reply " + v);
            cfg.lateRequest = k;
            cfg.lateMs = static_cast<int>(ms);
        } else if (opt == "--log") {
            cfg.logPath = value();
        } else if (opt == "--reg") {
            // A value may be given signed, down to -32768, and is stored as its 16-bit pattern: -1
            // becomes 0xFFFF.
            const std::string v = value();
            const auto eq = v.find('=');
            long long a = 0, w = 0;
            if (eq == std::string::npos || !fnParseInt(v.substr(0, eq), a) ||
                !fnParseInt(v.substr(eq + 1), w) || a < 0 || a > 0xFFFF || w < -32768 || w > 0xFFFF)
                fnFail("bad register preset " + v);
            presets.emplace_back(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(w));
        } else if (opt == "--fault") {
            const std::string v = value();
            // Without a colon the kind is the whole text and arg stays 0, so exception and slow
            // then fail, while "noreply:5" is accepted and its argument ignored. other-area
            // demands the colon because area 0 is valid.
            const auto colon = v.find(':');
            const std::string kind = v.substr(0, colon);
            long long arg = 0;
            if (colon != std::string::npos && !fnParseInt(v.substr(colon + 1), arg))
                fnFail("bad fault " + v);
            if (kind == "noreply")
                cfg.faults.kind = SimFaults::NoReply;
            else if (kind == "badcheck")
                cfg.faults.kind = SimFaults::BadChecksum;
            else if (kind == "short")
                cfg.faults.kind = SimFaults::ShortReply;
            else if (kind == "badcount")
                cfg.faults.kind = SimFaults::BadCount;
            else if (kind == "vanish")
                cfg.faults.kind = SimFaults::Vanish;
            else if (kind == "exception" && arg > 0 && arg < 256) {
                cfg.faults.kind = SimFaults::Exception;
                cfg.faults.exceptionCode = static_cast<int>(arg);
            } else if (kind == "other-area" && colon != std::string::npos && arg >= 0 && arg < 256) {
                cfg.faults.kind = SimFaults::OtherArea;
                cfg.faults.otherArea = static_cast<int>(arg);
            } else if (kind == "slow" && arg > 0) {
                cfg.faults.kind = SimFaults::Slow;
                cfg.faults.slowMs = static_cast<int>(arg);
            } else
                fnFail("bad fault " + v);
        } else if (opt == "--fault-skip") {
            // Counts up to 2^40 requests.
            cfg.faults.skip = static_cast<std::uint64_t>(number(0, 1LL << 40));
        } else if (opt == "--fault-count") {
            cfg.faults.count = static_cast<std::uint64_t>(number(0, 1LL << 40));
        } else if (opt == "--fault-function") {
            cfg.faults.function = static_cast<int>(number(0, 255));
        } else if (opt == "--fault-match") {
            // The decoded match must hold at least one byte, while --reply-prefix may decode to
            // nothing.
            if (!simwire::asciiDecode(value(), cfg.faults.match) || cfg.faults.match.empty())
                fnFail("bad hex for --fault-match");
        } else if (opt == "--envelope-noise") {
            cfg.envelopeNoise = true;
        } else if (opt == "--reply-prefix") {
            if (!simwire::asciiDecode(value(), cfg.replyPrefix))
                fnFail("bad hex for --reply-prefix");
        } else {
            // Any other option must be one that another file registered, such as --burn-delay. Its
            // takesValue flag decides whether the next argument is consumed, and a false apply
            // exits.
            auto it = fnSimOptions().find(opt);
            if (it == fnSimOptions().end())
                fnFail("unknown option " + opt);
            const std::string v = it->second.takesValue ? value() : std::string();
            if (!it->second.apply(drive, v))
                fnFail("bad value for " + opt + ": " + v);
        }
    }
    // The identity depends on --model, so it is set only after every option is read; the init
    // steps read identity[1] to count axes.
    switch (drive.model) {
    case 1:
        drive.identity = {3, 7, 0};
        break;
    case 2:
        drive.identity = {3, 6, 6};
        break;
    default:
        drive.identity = {3, 6, 5};
        break;
    }
    // Versions: P0-00 the main version (hundreds = family), P5-00 the 32-bit sub version.
    drive.regs[0x0000] = static_cast<std::uint16_t>(drive.identity[0] * 100 + 10);
    drive.regs[0x0500] = 1;
    drive.regs[0x0501] = 0;
    // P3-00 answers the probe of auto-detection with the station number.
    drive.regs[0x0300] = static_cast<std::uint16_t>(drive.station);
    // The init steps see the final options and identity. The presets come after them, so a --reg
    // value wins over anything a step wrote.
    for (const auto& [name, step] : fnSimInitSteps())
        step(drive);
    for (const auto& [reg, w] : presets)
        drive.regs[reg] = w;
    if (cfg.pace) {
        // A paced drive keeps the wire's time as a drive does: a drive's timing does not follow
        // the load of the computer that talks to it. Where the system allows it, the simulator
        // runs ahead of ordinary processes; where it does not, it runs as it is.
        sched_param param{};
        // SCHED_FIFO requires a nonzero priority; 10 lies within the 1..99 range the platform
        // allows.
        param.sched_priority = 10;
        sched_setscheduler(0, SCHED_FIFO, &param);
    }
    // The server's result becomes the process exit status.
    return fnSimServe(drive, cfg);
}
