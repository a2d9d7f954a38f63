#include "drivesim/SimServer.h"

#include "drivesim/SimWire.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <thread>
#include <time.h>
#include <unistd.h>

using simwire::Bytes;
using Clock = std::chrono::steady_clock;

namespace {

struct Server {
    Server(CSimDrive& d, const SimConfig& c) : drive(d), cfg(c) {}
    CSimDrive& drive;
    const SimConfig& cfg;
    int fd = -1;         // the side the drive reads and writes
    int settingsFd = -1; // where the client's port settings can be read
    FILE* log = stderr;
    SimCharFormat format;
    std::uint32_t bitRate = 9600;
    double charNs = 0;

    Bytes rx;
    Clock::time_point firstByte;
    // When pacing: when the line is free for the next frame, the end of the last reply plus the
    // silent interval that must follow it.
    Clock::time_point lineFree;
    // When the reply to the request being handled may start (before its silent interval).
    Clock::time_point replyAt;

    Clock::duration fnChars(double n) const {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::nanoseconds(static_cast<long long>(charNs * n)));
    }

    void fnLog(const char* tag, const std::uint8_t* p, std::size_t n, const char* note = nullptr) {
        std::fprintf(log, "%s %s%s%s\n", tag, simwire::hex(p, n).c_str(), note ? " " : "", note ? note : "");
        std::fflush(log);
    }

    bool fnFormatMatches() {
        if (!cfg.checkFormat)
            return true;
        const SimPortSettings s = fnSimReadPortSettings(settingsFd);
        if (!s.ok)
            return true;
        // A pseudo-terminal always keeps 8 data bits without parity, whatever its client asks for:
        // there only the bit rate and the stop bits tell a wrong setting.
        const bool formatVisible = !cfg.device.empty();
        return s.bitRate == bitRate && s.stopBits == format.stopBits &&
               (!formatVisible || (s.dataBits == format.dataBits && s.parity == format.parity));
    }

    void fnWriteAll(const std::uint8_t* p, std::size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN) {
                    pollfd pf{fd, POLLOUT, 0};
                    ::poll(&pf, 1, 100);
                    continue;
                }
                return;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
    }

    // Sends the bytes, at the wire speed when pacing: the reply is on the wire for its whole
    // length and is handed over in one piece when its last byte would have arrived. (A
    // pseudo-terminal delivers every write with a scheduling delay of its own; byte-sized writes
    // would add that delay once a byte and stretch a reply far beyond its wire time.)
    //
    // The times are kept on the wire's own clock, never earlier than the real one: an RTU frame
    // is followed by a silent interval of 3.5 characters, so the reply starts that long after the
    // request ended, and the next request cannot start before that long after the reply ended.
    void fnSend(const Bytes& bytes, bool rtu) {
        Clock::time_point end = replyAt;
        if (cfg.pace)
            end +=
                (rtu ? fnChars(3.5) : Clock::duration::zero()) + fnChars(static_cast<double>(bytes.size()));
        std::this_thread::sleep_until(end);
        fnWriteAll(bytes.data(), bytes.size());
        // A reply's REP line comes before its wait (a delayed reply shows when it was made); this
        // one says that its bytes are on the line, for tests that wait for a late reply to land.
        fnLog("SENT", bytes.data(), bytes.size());
        if (cfg.pace)
            lineFree = end + (rtu ? fnChars(3.5) : Clock::duration::zero());
    }

    // Requests that matched --fault-match so far: with it, skip and count number these.
    std::uint64_t matched = 0;

    bool fnFaultApplies(const SimRequest& rq) {
        const SimFaults& f = cfg.faults;
        if (f.kind == SimFaults::None)
            return false;
        if (f.function >= 0 && f.function != rq.function)
            return false;
        if (!f.match.empty()) {
            if (f.match[0] != rq.function || f.match.size() - 1 > rq.data.size() ||
                !std::equal(f.match.begin() + 1, f.match.end(), rq.data.begin()))
                return false;
            const std::uint64_t m = matched++;
            return m >= f.skip && m - f.skip < f.count;
        }
        const std::uint64_t n = drive.requestCount - 1;
        return n >= f.skip && n - f.skip < f.count;
    }

    void fnHandle(const SimRequest& rq) {
        if (rq.station != drive.station && rq.station != 255 && rq.station != 0)
            return;
        ++drive.requestCount;
        if (Clock::now() < drive.busyUntil)
            return;
        SimReply reply;
        const bool fault = fnFaultApplies(rq);
        if (fault && cfg.faults.kind == SimFaults::Vanish) {
            // Both sides of the pseudo-terminal close with the process: the tool's port is gone.
            std::fflush(log);
            std::_Exit(0);
        }
        if (fault && cfg.faults.kind == SimFaults::Exception) {
            reply = SimReply::fnException(static_cast<std::uint8_t>(cfg.faults.exceptionCode));
        } else {
            auto it = fnSimFunctions().find(rq.function);
            reply =
                it == fnSimFunctions().end() ? SimReply::fnException(0x01) : it->second.handler(drive, rq);
        }
        if (rq.station == 0 || reply.kind == SimReply::Silent)
            return;
        if (fault && cfg.faults.kind == SimFaults::NoReply)
            return;
        // Delays before the reply starts, counted from the end of the request.
        if (fault && cfg.faults.kind == SimFaults::Slow)
            replyAt += std::chrono::milliseconds(cfg.faults.slowMs);
        if (cfg.lateRequest >= 0 && drive.requestCount - 1 == static_cast<std::uint64_t>(cfg.lateRequest))
            replyAt += std::chrono::milliseconds(cfg.lateMs);
        replyAt += std::chrono::milliseconds(cfg.latencyMs);

        // Room for the whole frame up front (station, function, data, checksum).
        Bytes body;
        body.reserve(reply.data.size() + 4);
        body.push_back(rq.station);
        if (reply.kind == SimReply::Exception) {
            // The drive's own functions already carry bit 7; their refusals clear it.
            body.push_back(
                static_cast<std::uint8_t>(rq.function & 0x80 ? rq.function & 0x7F : rq.function | 0x80));
            body.push_back(reply.exceptionCode);
        } else {
            body.push_back(rq.function);
            body.insert(body.end(), reply.data.begin(), reply.data.end());
        }
        if (fault && cfg.faults.kind == SimFaults::ShortReply && body.size() > 2)
            body.pop_back();
        // The area byte of a block write's acknowledgement or a block read's reply.
        if (fault && cfg.faults.kind == SimFaults::OtherArea && reply.kind != SimReply::Exception) {
            const std::size_t at = rq.function == 0xF5 ? 2 : rq.function == 0xF6 ? 3 : 0;
            if (at && body.size() > at)
                body[at] = static_cast<std::uint8_t>(cfg.faults.otherArea);
        }
        // A byte count that promises two bytes more than the reply holds.
        if (fault && cfg.faults.kind == SimFaults::BadCount && body.size() > 2)
            body[2] = static_cast<std::uint8_t>(body[2] + 2);

        Bytes out = cfg.replyPrefix;
        if (rq.ascii) {
            std::string text = simwire::asciiFrame(body);
            if (fault && cfg.faults.kind == SimFaults::BadChecksum)
                text[text.size() - 3] = text[text.size() - 3] == '0' ? '1' : '0';
            out.insert(out.end(), text.begin(), text.end());
        } else {
            simwire::appendCrc16(body);
            if (fault && cfg.faults.kind == SimFaults::BadChecksum)
                body.back() ^= 0x5A;
            if (drive.model == 1) {
                if (cfg.envelopeNoise) {
                    const Bytes n = simwire::wrapQ7(1, Bytes{0x00, 0x01, 0x02});
                    out.insert(out.end(), n.begin(), n.end());
                }
                const Bytes e = simwire::wrapQ7(0, body);
                out.insert(out.end(), e.begin(), e.end());
            } else if (drive.connector != 3) {
                if (cfg.envelopeNoise) {
                    const Bytes n = simwire::wrapCn4(1, Bytes{0x00, 0x01, 0x02});
                    out.insert(out.end(), n.begin(), n.end());
                }
                const Bytes e = simwire::wrapCn4(0, body);
                out.insert(out.end(), e.begin(), e.end());
            } else {
                out.insert(out.end(), body.begin(), body.end());
            }
        }
        fnLog("REP", out.data(), out.size());
        fnSend(out, !rq.ascii);
    }

    // When the request would have finished arriving at the configured bit rate. It starts on the
    // wire when its first byte came, but not before the line is free. No wait here: the reply
    // waits for its own end on the wire (fnSend), which lies after this, and a second wake-up
    // would only add the scheduler's delay to the exchange. A request without a reply (a
    // broadcast, a fault) still keeps the line until it has arrived, and its silent interval.
    void fnPaceRequest(std::size_t n, bool rtu) {
        if (!cfg.pace) {
            replyAt = Clock::now();
            return;
        }
        replyAt = std::max(firstByte, lineFree) + fnChars(static_cast<double>(n));
        lineFree = replyAt + (rtu ? fnChars(3.5) : Clock::duration::zero());
    }

    void fnTakeRtu(bool idle) {
        while (rx.size() >= 2) {
            std::size_t need = 0;
            auto it = fnSimFunctions().find(rx[1]);
            if (it != fnSimFunctions().end() && it->second.rtuLength)
                need = it->second.rtuLength(rx.data(), rx.size());
            if (need == 0 || need > 300) {
                if (!idle)
                    return;
                need = rx.size(); // unknown function: the silence ends the frame
            }
            if (rx.size() < need) {
                if (idle) {
                    fnLog("IGN", rx.data(), rx.size(), "(incomplete)");
                    rx.clear();
                }
                return;
            }
            Bytes frame(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(need));
            rx.erase(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(need));
            fnLog("REQ", frame.data(), frame.size());
            if (!fnFormatMatches()) {
                fnLog("IGN", frame.data(), frame.size(), "(character format)");
                rx.clear();
                return;
            }
            if (!simwire::crc16Ok(frame)) {
                fnLog("IGN", frame.data(), frame.size(), "(crc)");
                rx.clear();
                return;
            }
            fnPaceRequest(frame.size(), true);
            SimRequest rq;
            rq.station = frame[0];
            rq.function = frame[1];
            rq.data.assign(frame.begin() + 2, frame.end() - 2);
            fnHandle(rq);
        }
        if (idle && !rx.empty()) {
            fnLog("IGN", rx.data(), rx.size(), "(incomplete)");
            rx.clear();
        }
    }

    void fnTakeAscii(bool idle) {
        for (;;) {
            auto colon = std::find(rx.begin(), rx.end(), ':');
            if (colon == rx.end()) {
                if ((idle || rx.size() > 600) && !rx.empty()) {
                    fnLog("IGN", rx.data(), rx.size(), "(no start)");
                    rx.clear();
                }
                return;
            }
            if (colon != rx.begin()) {
                fnLog("IGN", rx.data(), static_cast<std::size_t>(colon - rx.begin()), "(no start)");
                rx.erase(rx.begin(), colon);
            }
            std::size_t end = 0;
            for (std::size_t i = 1; i + 1 < rx.size(); ++i) {
                if (rx[i] == '\r' && rx[i + 1] == '\n') {
                    end = i + 2;
                    break;
                }
            }
            if (end == 0) {
                if (idle || rx.size() > 600) {
                    fnLog("IGN", rx.data(), rx.size(), "(incomplete)");
                    rx.clear();
                }
                return;
            }
            const std::string text(rx.begin() + 1, rx.begin() + static_cast<std::ptrdiff_t>(end) - 2);
            const std::size_t frameLen = end;
            rx.erase(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(end));
            Bytes bytes;
            if (!simwire::asciiDecode(text, bytes) || bytes.size() < 3) {
                fnLog("IGN", reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                      "(bad ascii text)");
                continue;
            }
            fnLog("REQ", bytes.data(), bytes.size(), "(ascii)");
            if (!fnFormatMatches()) {
                fnLog("IGN", bytes.data(), bytes.size(), "(character format)");
                rx.clear();
                return;
            }
            if (simwire::lrc(bytes.data(), bytes.size() - 1) != bytes.back()) {
                fnLog("IGN", bytes.data(), bytes.size(), "(lrc)");
                continue;
            }
            fnPaceRequest(frameLen, false);
            SimRequest rq;
            rq.ascii = true;
            rq.station = bytes[0];
            rq.function = bytes[1];
            rq.data.assign(bytes.begin() + 2, bytes.end() - 1);
            fnHandle(rq);
        }
    }

    int fnOpen() {
        if (cfg.device.empty()) {
            fd = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
                std::perror("drivesim: pseudo-terminal");
                return -1;
            }
            const char* name = ::ptsname(fd);
            if (!name)
                return -1;
            const std::string path = name;
            // Keeping our own descriptor of the terminal side open lets clients open and close
            // it freely and gives us the settings they chose.
            settingsFd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
            if (settingsFd < 0) {
                std::perror("drivesim: open terminal side");
                return -1;
            }
            fnSimSetPortSettings(settingsFd, bitRate, format);
            std::printf("%s\n", path.c_str());
        } else {
            fd = ::open(cfg.device.c_str(), O_RDWR | O_NOCTTY);
            if (fd < 0) {
                std::perror("drivesim: open device");
                return -1;
            }
            settingsFd = fd;
            fnSimSetPortSettings(fd, bitRate, format);
            std::printf("%s\n", cfg.device.c_str());
        }
        std::fflush(stdout);
        return 0;
    }

    int fnRun() {
        format = fnSimProtocolFormat(cfg.protocolIndex);
        bitRate = fnSimBaudRate(cfg.baudIndex);
        const int bits = 1 + format.dataBits + (format.parity ? 1 : 0) + format.stopBits;
        charNs = 1e9 * bits / bitRate;
        if (!cfg.logPath.empty()) {
            log = std::fopen(cfg.logPath.c_str(), "w");
            if (!log) {
                std::perror("drivesim: log");
                return 1;
            }
        }
        prctl(PR_SET_TIMERSLACK, 1UL);
        if (fnOpen() != 0)
            return 1;
        // The frame gap: 3.5 characters, at least 20 ms so that a client's write split by the
        // scheduler is not cut in two.
        const int gapMs = std::max(20, static_cast<int>(charNs * 3.5 / 1e6) + 1);
        std::uint8_t buf[4096];
        for (;;) {
            pollfd pf{fd, POLLIN, 0};
            const int r = ::poll(&pf, 1, rx.empty() ? -1 : gapMs);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return 1;
            }
            if (r == 0) {
                if (format.rtu)
                    fnTakeRtu(true);
                else
                    fnTakeAscii(true);
                continue;
            }
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                if (errno == EIO) { // no client on the terminal side: wait for one
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                std::perror("drivesim: read");
                return 1;
            }
            if (n == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (rx.empty())
                firstByte = Clock::now();
            rx.insert(rx.end(), buf, buf + n);
            if (format.rtu)
                fnTakeRtu(false);
            else
                fnTakeAscii(false);
        }
    }
};

} // namespace

int fnSimServe(CSimDrive& drive, const SimConfig& config) {
    Server s(drive, config);
    return s.fnRun();
}
