// The link's rule about late answers checked against a model of the drive, on a clock of the
// test's own: the link's real exchange code runs over a stand-in wire, so a minute of drive time
// costs microseconds. The model answers in order, one answer a request, and at random loses a
// request or an answer, holds its queue (up to 600 s), answers at any pace (up to 2 s an answer),
// refuses, damages a frame, stops for a while in the middle of its queue, goes silent for good,
// shares the bus with a second station, or has its port closed and opened again (in some runs
// often, mostly by new link objects). On every request the invariant is checked: a word is
// reported as read only if the drive sent it for that request, a write is reported done only if
// the drive took it, and a failure is put down to the drive's answer (a refusal) only if the drive
// answered that request. Every request ends within its bound, a dead drive fails each request
// within 3 s (and within one barrier window once a request to it got nothing at all), and once
// the drive has answered everything and answers promptly again, the poller's reads go through.
// A second kind of run checks the timing alone (see fnRunTiming).
//
// MOVIK_OWED_MODEL_SEEDS=N runs N seeds (the long mode), from MOVIK_OWED_MODEL_FIRST_SEED (0 unless
// set, so that a long run can be split); MOVIK_OWED_MODEL_SEED=S replays one, and
// MOVIK_OWED_MODEL_TRACE=1 prints what went over the wire when.

#include "drivesim/SimWire.h"
#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"
#include "link/ModbusMaster.h"
#include "link/SerialFrames.h"
#include "link/SerialPort.h"
#include "link/TrySchedule.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace owedmodel {

using Clock = std::chrono::steady_clock;
using Bytes = simwire::Bytes;
using std::chrono::milliseconds;

constexpr int kModelPort = 41;

bool fnTracing() {
    static const bool on = std::getenv("MOVIK_OWED_MODEL_TRACE") != nullptr;
    return on;
}
constexpr std::uint8_t kStation = 1;
constexpr std::uint8_t kOtherStation = 3;

enum class ELink { Cn4, Cn3, Cn3Ascii, Q7 };

const char* fnLinkName(ELink k) {
    return k == ELink::Cn4 ? "CN4" : k == ELink::Cn3 ? "CN3" : k == ELink::Q7 ? "Q7" : "CN3 ASCII";
}

// What link/README.md states of the link's timing at these rates (921,600 and 460,800 bit/s, and
// the Q7's 2 Mbit/s): no request holds the link longer than the bound; once a request to a
// station got nothing at all, each request to it ends within one barrier window until it answers
// again (a clean-up keeps its whole bound); an operation against a drive that stops answering
// ends within 5 s of its last answer, its clean-up included.
constexpr int kBoundMs = 2500;
constexpr int kSilentBoundMs = 1050;
constexpr int kDeadOperationMs = 5000;

// Appends big-endian words.
void fnPutWords(Bytes& b, std::initializer_list<std::uint16_t> words) {
    for (std::uint16_t w : words) {
        b.push_back(static_cast<std::uint8_t>(w >> 8));
        b.push_back(static_cast<std::uint8_t>(w & 0xFF));
    }
}

// What the drive did with one request it took.
struct CTaken {
    std::uint64_t op = 0;             // the test's operation under way when the request was written
    Bytes body;                       // the request without its check
    bool answered = false;            // its words left the drive
    bool answerSent = false;          // an answer left the drive, words or a refusal
    std::vector<std::uint16_t> words; // the words its answer carried
};

// One drive on the bus. Its answers leave in the order of the requests, each at the earliest
// after its request, the drive's pace and any hold of its queue.
struct CModelDrive {
    std::uint8_t station = kStation;
    bool ownFunctions = true;
    double pLoseRequest = 0, pLoseAnswer = 0, pRefuse = 0, pDamage = 0;
    // Now and then the drive stops for a while in the middle of its queue (1-8 s before an answer).
    double pStall = 0;
    int paceMaxMs = 0;   // the most between two answers
    int paceMinMs = 0;   // the least between two answers (a steady pace: both the same)
    int answerMinMs = 1; // the least from a request to its answer
    std::vector<std::pair<Clock::time_point, Clock::time_point>> holds;
    Clock::time_point silentFrom = Clock::time_point::max();
    Clock::time_point lastAnswer{};
    Clock::time_point lastArrival{}; // the last answer that reached the link's side of the bus
    std::uint16_t serial = 0x1000;   // every word a read returns is new
    // The drive loses the next loseLeft requests of this body, whatever its chances.
    Bytes loseBody;
    int loseLeft = 0;
    std::vector<CTaken> taken;

    void fnPrompt() {
        pLoseRequest = pLoseAnswer = pRefuse = pDamage = pStall = 0;
        paceMaxMs = paceMinMs = 0;
        answerMinMs = 1;
        holds.clear();
        silentFrom = Clock::time_point::max();
    }
};

// The bus between the link and the drives, with the test's clock. It outlives the link objects
// that take turns on it (CModelPort).
class CModelBus {
public:
    CModelBus(std::mt19937_64& rng, ELink link, std::vector<CModelDrive>& drives)
        : m_rng(rng), m_link(link), m_drives(drives) {}

    Clock::time_point m_now = Clock::time_point{} + std::chrono::hours(1);
    std::uint64_t m_op = 0;
    bool m_bFailed = false;         // the port has gone
    Clock::time_point m_lastRead{}; // the link last read bytes from the bus
    std::int64_t m_charNs = 11'936; // 921,600 bit/s, 11 bits a character

    int fnOpen(const QString&) {
        m_bOpen = true;
        // What came while the port was closed is gone.
        fnArrive();
        m_input.clear();
        return 0;
    }
    void fnClose() {
        fnArrive();
        m_input.clear();
        m_bOpen = false;
    }
    bool fnIsOpen() const { return m_bOpen; }
    int fnSetup(std::uint32_t bitRate, const frames::CharFormat&) {
        m_charNs = static_cast<std::int64_t>(11'000'000'000LL / std::max<std::uint32_t>(bitRate, 1));
        return 0;
    }
    void fnPurge() { fnPurgeInput(); }
    void fnPurgeInput() {
        fnArrive();
        if (fnTracing() && !m_input.empty())
            fprintf(stderr, "           purge %zu bytes\n", m_input.size());
        m_input.clear();
    }
    Clock::time_point fnNow() const { return m_now; }
    Clock::time_point fnTransmitEnd(int n) const { return m_now + std::chrono::nanoseconds(n * m_charNs); }

    int fnWrite(const void* data, int n) {
        if (m_bFailed)
            return -EIO;
        const auto* p = static_cast<const std::uint8_t*>(data);
        if (fnTracing())
            fprintf(stderr, "%10.3f op %llu write %s\n", fnMs(m_now), (unsigned long long)m_op,
                    simwire::hex(p, n).c_str());
        fnHear(Bytes(p, p + n), fnTransmitEnd(n));
        return n;
    }
    int fnReadAvailable(void* data, int n, int waitMs, int) {
        if (m_bFailed)
            return -EIO;
        fnArrive();
        if (m_input.empty()) {
            const Clock::time_point limit = m_now + milliseconds(std::max(waitMs, 0));
            if (m_arrivals.empty() || m_arrivals.front().first > limit) {
                m_now = limit;
                return 0;
            }
            m_now = m_arrivals.front().first;
            fnArrive();
        }
        const int k = std::min<int>(n, static_cast<int>(m_input.size()));
        if (k > 0)
            m_lastRead = m_now;
        std::copy_n(m_input.begin(), k, static_cast<std::uint8_t*>(data));
        m_input.erase(m_input.begin(), m_input.begin() + k);
        return k;
    }
    int fnReadUntil(void* data, int n, Clock::time_point deadline, const CSerialPort::Complete& complete) {
        if (m_bFailed)
            return -EIO;
        auto* out = static_cast<std::uint8_t*>(data);
        int got = 0;
        for (;;) {
            fnArrive();
            while (got < n && !m_input.empty()) {
                m_lastRead = m_now;
                out[got++] = m_input.front();
                m_input.pop_front();
            }
            if (got == n || (got > 0 && complete && complete(out, got)))
                return got;
            if (m_arrivals.empty() || m_arrivals.front().first > deadline) {
                m_now = std::max(m_now, deadline);
                return got;
            }
            m_now = std::max(m_now, m_arrivals.front().first);
        }
    }
    int fnWaitGone(int waitMs, int wakeFd) {
        // The worker's watch: only its wake-up matters here, in real time.
        if (wakeFd >= 0) {
            pollfd pf{wakeFd, POLLIN, 0};
            ::poll(&pf, 1, waitMs);
        }
        return 0;
    }

    // Lets drive time pass with the link idle.
    void fnIdle(milliseconds ms) { m_now += std::max(ms, milliseconds(0)); }
    // The time the last answer on its way arrives.
    Clock::time_point fnLastArrival() const { return m_arrivals.empty() ? m_now : m_arrivals.back().first; }

private:
    double fnChance() { return std::uniform_real_distribution<double>(0, 1)(m_rng); }

    static double fnMs(Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - (Clock::time_point{} + std::chrono::hours(1)))
            .count();
    }
    // Moves the bytes that have arrived by now to the input (nothing arrives while closed).
    void fnArrive() {
        while (!m_arrivals.empty() && m_arrivals.front().first <= m_now) {
            if (fnTracing())
                fprintf(stderr, "%10.3f arrive%s %s\n", fnMs(m_arrivals.front().first),
                        m_bOpen ? "" : " (closed)", simwire::hex(m_arrivals.front().second).c_str());
            if (m_bOpen)
                m_input.insert(m_input.end(), m_arrivals.front().second.begin(),
                               m_arrivals.front().second.end());
            m_arrivals.pop_front();
        }
    }

    // The request as bytes without its check, in either framing; false for a damaged one.
    bool fnBody(const Bytes& frame, Bytes& body) const {
        if (m_link == ELink::Cn3Ascii) {
            if (frame.size() < 5 || frame.front() != ':')
                return false;
            if (!simwire::asciiDecode(std::string(frame.begin() + 1, frame.end() - 2), body) ||
                body.size() < 2)
                return false;
            const std::uint8_t l = body.back();
            body.pop_back();
            return simwire::lrc(body.data(), body.size()) == l;
        }
        if (!simwire::crc16Ok(frame))
            return false;
        body.assign(frame.begin(), frame.end() - 2);
        return body.size() >= 2;
    }

    // The answer's body; false when the drive refuses the request.
    static bool fnAnswer(CModelDrive& d, const Bytes& q, Bytes& a, std::vector<std::uint16_t>& words) {
        const std::uint8_t fc = q[1];
        a = {q[0], fc};
        const auto fresh = [&](int n) {
            for (int i = 0; i < n; ++i) {
                words.push_back(d.serial);
                fnPutWords(a, {d.serial++});
            }
        };
        switch (fc) {
        case 0x03: {
            const int n = q.size() >= 6 ? (q[4] << 8 | q[5]) : 0;
            a.push_back(static_cast<std::uint8_t>(2 * n));
            fresh(n);
            return n >= 1 && n <= 125;
        }
        case 0x06:
            a.assign(q.begin(), q.begin() + 6);
            return true;
        case 0x10:
            a.insert(a.end(), q.begin() + 2, q.begin() + 6);
            return true;
        default:
            break;
        }
        if (!d.ownFunctions)
            return false;
        switch (fc) {
        case 0x67:
            a.push_back(6);
            fresh(3);
            return true;
        case 0xF0:
            a.push_back(32);
            fresh(16);
            return true;
        case 0xF5: // area, index
            a.insert(a.end(), q.begin() + 3, q.begin() + 6);
            return true;
        case 0xF6: {
            const int n = q.size() >= 7 ? q[6] : 0;
            a.push_back(static_cast<std::uint8_t>(2 * n + 3));
            a.insert(a.end(), q.begin() + 3, q.begin() + 6);
            fresh(n);
            return true;
        }
        default:
            return false;
        }
    }

    Bytes fnFrame(const Bytes& body) const {
        if (m_link == ELink::Cn3Ascii) {
            const std::string s = simwire::asciiFrame(body);
            return Bytes(s.begin(), s.end());
        }
        Bytes f = body;
        simwire::appendCrc16(f);
        return m_link == ELink::Cn4  ? simwire::wrapCn4(0, f)
               : m_link == ELink::Q7 ? simwire::wrapQ7(0, f)
                                     : f;
    }

    // Each drive of the request's station takes it (or loses it) and answers in its turn.
    void fnHear(const Bytes& frame, Clock::time_point at) {
        Bytes q;
        if (!fnBody(frame, q))
            return;
        for (CModelDrive& d : m_drives) {
            if (q[0] != d.station && q[0] != 255)
                continue;
            if (fnChance() < d.pLoseRequest)
                continue;
            if (d.loseLeft > 0 && q == d.loseBody) {
                --d.loseLeft;
                continue;
            }
            CTaken t{m_op, q, false, false, {}};
            Bytes a;
            const bool ok = fnAnswer(d, q, a, t.words);
            if (!ok) {
                t.words.clear();
                const std::uint8_t fc = q[1];
                a = {q[0], static_cast<std::uint8_t>(fc & 0x80 ? fc & 0x7F : fc | 0x80), 0x01};
            } else if (fnChance() < d.pRefuse) {
                t.words.clear();
                a = {q[0], static_cast<std::uint8_t>(q[1] & 0x80 ? q[1] & 0x7F : q[1] | 0x80), 0x04};
            }
            // The turn of the answer: after the request, the drive's pace and its holds.
            const int pace =
                d.paceMaxMs > 0 ? std::uniform_int_distribution<int>(d.paceMinMs, d.paceMaxMs)(m_rng) : 0;
            Clock::time_point when =
                std::max(at + milliseconds(d.answerMinMs), d.lastAnswer + milliseconds(pace));
            if (d.pStall > 0 && fnChance() < d.pStall)
                when += milliseconds(std::uniform_int_distribution<int>(1'000, 8'000)(m_rng));
            for (bool held = true; held;) {
                held = false;
                for (const auto& h : d.holds) {
                    if (when >= h.first && when < h.second) {
                        when = h.second;
                        held = true;
                    }
                }
            }
            // The next answer starts after this one has left.
            d.lastAnswer =
                when + std::chrono::nanoseconds(static_cast<std::int64_t>(fnFrame(a).size()) * m_charNs);
            const bool answered = when < d.silentFrom && fnChance() >= d.pLoseAnswer;
            t.answered = answered && !t.words.empty();
            t.answerSent = answered;
            d.taken.push_back(t);
            if (!answered)
                continue;
            Bytes bytes = fnFrame(a);
            if (fnChance() < d.pDamage)
                bytes[bytes.size() / 2] ^= 0x5A;
            const Clock::time_point arrives =
                when + std::chrono::nanoseconds(static_cast<std::int64_t>(bytes.size()) * m_charNs);
            d.lastArrival = std::max(d.lastArrival, arrives);
            const auto pos =
                std::upper_bound(m_arrivals.begin(), m_arrivals.end(), arrives,
                                 [](Clock::time_point t0, const auto& e) { return t0 < e.first; });
            // Now and then an answer comes in two pieces.
            if (bytes.size() > 4 && fnChance() < 0.1) {
                const std::size_t cut = bytes.size() / 3;
                const auto p2 = m_arrivals.insert(pos, {arrives, Bytes(bytes.begin() + cut, bytes.end())});
                m_arrivals.insert(
                    p2, {arrives - std::chrono::microseconds(50), Bytes(bytes.begin(), bytes.begin() + cut)});
            } else {
                m_arrivals.insert(pos, {arrives, bytes});
            }
        }
    }

    std::mt19937_64& m_rng;
    ELink m_link;
    std::vector<CModelDrive>& m_drives;
    bool m_bOpen = false;
    std::deque<std::pair<Clock::time_point, Bytes>> m_arrivals; // in the order they arrive
    std::deque<std::uint8_t> m_input;
};

// One link object's port on the bus.
class CModelPort : public CSerialPort {
public:
    explicit CModelPort(CModelBus& bus) : m_bus(bus) {}
    int fnOpen(const QString& path) override { return m_bus.fnOpen(path); }
    void fnClose() override { m_bus.fnClose(); }
    bool fnIsOpen() const override { return m_bus.fnIsOpen(); }
    int fnSetup(std::uint32_t bitRate, const frames::CharFormat& format) override {
        return m_bus.fnSetup(bitRate, format);
    }
    void fnPurge() override { m_bus.fnPurge(); }
    void fnPurgeInput() override { m_bus.fnPurgeInput(); }
    Clock::time_point fnNow() const override { return m_bus.fnNow(); }
    Clock::time_point fnTransmitEnd(int n) const override { return m_bus.fnTransmitEnd(n); }
    int fnWrite(const void* data, int n) override { return m_bus.fnWrite(data, n); }
    int fnReadAvailable(void* data, int n, int waitMs, int wakeFd) override {
        return m_bus.fnReadAvailable(data, n, waitMs, wakeFd);
    }
    int fnReadUntil(void* data, int n, Clock::time_point deadline, const Complete& complete) override {
        return m_bus.fnReadUntil(data, n, deadline, complete);
    }
    int fnWaitGone(int waitMs, int wakeFd) override { return m_bus.fnWaitGone(waitMs, wakeFd); }

private:
    CModelBus& m_bus;
};

template <class Link> class CModelLink : public Link {
public:
    explicit CModelLink(std::unique_ptr<CSerialPort> wire) : Link(std::move(wire)) {}
};

// A link object of the kind on the bus, with a port of its own.
std::unique_ptr<CHCT_COMM> fnNewModelLink(ELink kind, CModelBus& bus) {
    if (kind == ELink::Cn4)
        return std::make_unique<CModelLink<CHCT_COMM>>(std::make_unique<CModelPort>(bus));
    if (kind == ELink::Q7)
        return std::make_unique<CModelLink<CHCT_COMM_Q7>>(std::make_unique<CModelPort>(bus));
    return std::make_unique<CModelLink<CHCT_COMM_NORMAL>>(std::make_unique<CModelPort>(bus));
}

int fnProtocolIndex(ELink k) {
    return k == ELink::Cn3Ascii ? 3 : 6;
}

// One seeded run: its faults, the requests and what every one of them got.
class CModelRun {
public:
    explicit CModelRun(std::uint64_t seed) : m_seed(seed), m_rng(seed) {
        const int kind = static_cast<int>(m_rng() % 4);
        m_kind = static_cast<ELink>(kind);
        // 921,600 or 460,800 bit/s: the link's windows follow the rate (the Q7 always 2 Mbit/s).
        m_nBaudIndex = m_kind == ELink::Q7 ? CHCT_COMM_Q7::kBaudIndex : m_rng() % 2 == 0 ? 7 : 6;
        CModelDrive d;
        d.ownFunctions = m_kind != ELink::Cn3Ascii && fnChance() < 0.8;
        fnPickFaults(d);
        m_drives.push_back(d);
        // A second drive on the bus, or an absent second station.
        m_bSecond = fnChance() < 0.3;
        m_bAskOther = m_bSecond || fnChance() < 0.3;
        if (m_bSecond) {
            CModelDrive other = d;
            other.station = kOtherStation;
            fnPickFaults(other);
            m_drives.push_back(other);
        }
        m_bus = std::make_unique<CModelBus>(m_rng, m_kind, m_drives);
        m_wire = m_bus.get();
        // Now and then the port is closed and opened again often, mostly by a new link object, so
        // that link objects that made few requests leave answers owed to the next.
        m_bChurn = fnChance() < 0.15;
        fnNewLink();
    }

    std::string fnDescribe() const {
        std::ostringstream s;
        s << "seed " << m_seed << " (replay: MOVIK_OWED_MODEL_SEED=" << m_seed << "), " << fnLinkName(m_kind)
          << (m_kind == ELink::Q7 ? ""
              : m_nBaudIndex == 7 ? " 921,600"
                                  : " 460,800")
          << (m_drives[0].ownFunctions ? "" : ", standard functions only")
          << (m_bChurn ? ", reopened often" : "")
          << (m_bSecond     ? ", two drives"
              : m_bAskOther ? ", an absent second station"
                            : "");
        return s.str();
    }

    // Runs the requests; the first broken promise, or an empty text.
    std::string fnRun(int ops) {
        CHCT_COMM_BASE::stFnForgetOwedAnswers();
        CComPortPaths::stFnSetPath(kModelPort, QStringLiteral("/model/drive"));
        if (m_link->fnOpen(kModelPort, m_nBaudIndex, fnProtocolIndex(m_kind)) != 1)
            return "the link did not open";
        for (int i = 0; i < ops && m_failure.empty(); ++i)
            fnOneOp(i);
        if (m_failure.empty())
            fnCheckLive();
        m_link->fnClose(false);
        return m_failure;
    }

private:
    double fnChance() { return std::uniform_real_distribution<double>(0, 1)(m_rng); }
    // A link object of its own on the bus, as a new device or the download tool makes.
    void fnNewLink() {
        m_link.reset();
        m_link = fnNewModelLink(m_kind, *m_bus);
    }
    int fnInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    void fnPickFaults(CModelDrive& d) {
        const double lossy[] = {0, 0, 0.02, 0.1};
        d.pLoseRequest = lossy[fnInt(0, 3)];
        d.pLoseAnswer = lossy[fnInt(0, 3)];
        d.pRefuse = fnChance() < 0.3 ? 0.05 : 0;
        d.pDamage = fnChance() < 0.3 ? 0.03 : 0;
        d.pStall = fnChance() < 0.25 ? 0.05 : 0;
        const int paces[] = {0, 0, 50, 320, 600, 2000};
        d.paceMaxMs = paces[fnInt(0, 5)];
        d.answerMinMs = fnInt(1, 30);
        // Holds of the queue over the first ten minutes of the run, some long.
        const Clock::time_point start = Clock::time_point{} + std::chrono::hours(1);
        for (int h = fnInt(0, 6); h > 0; --h) {
            const auto at = start + milliseconds(fnInt(0, 600'000));
            const int len = fnChance() < 0.2 ? fnInt(30'000, 600'000) : fnInt(100, 20'000);
            d.holds.emplace_back(at, at + milliseconds(len));
        }
        if (fnChance() < 0.1)
            d.silentFrom = start + milliseconds(fnInt(0, 300'000));
    }

    CModelDrive* fnDrive(std::uint8_t st) {
        for (CModelDrive& d : m_drives)
            if (d.station == st)
                return &d;
        return nullptr;
    }

    // Whether the drive took a request of this operation with this body, and (for a read) sent
    // exactly these words for it.
    bool fnSent(std::uint8_t st, const Bytes& body, const std::vector<std::uint16_t>* words) {
        const CModelDrive* d = fnDrive(st);
        if (!d)
            return false;
        return std::any_of(d->taken.begin(), d->taken.end(), [&](const CTaken& t) {
            return t.op == m_wire->m_op && t.body == body && (!words || (t.answered && t.words == *words));
        });
    }

    // A request that failed with an answer (a refusal, a reply that does not fit) got it from
    // the drive for this operation: another request's refusal never passes for its own.
    void fnCheckAnsweredFailure(const std::string& what, std::uint8_t st, const Bytes& body, bool ok) {
        if (ok || m_link->fnLastFailure() != IModbusMaster::kAnswered)
            return;
        const CModelDrive* d = fnDrive(st);
        if (!d || std::none_of(d->taken.begin(), d->taken.end(), [&](const CTaken& t) {
                return t.op == m_wire->m_op && t.body == body && t.answerSent;
            }))
            fnFail(what + " failed as answered (" + m_link->fnGetLastError().toStdString() +
                   "), but the drive sent no answer for it");
    }

    void fnFail(const std::string& what) {
        if (m_failure.empty())
            m_failure = what;
    }

    static Bytes fnHead(std::uint8_t st, std::uint8_t fc, std::initializer_list<std::uint16_t> words) {
        Bytes b{st, fc};
        fnPutWords(b, words);
        return b;
    }

    // Whether the drive of the station can no longer answer anything (or is not there).
    bool fnDead(std::uint8_t st) const {
        for (const CModelDrive& d : m_drives)
            if (d.station == st)
                return m_wire->m_now >= d.silentFrom;
        return true;
    }

    void fnOneOp(int i) {
        m_wire->m_op = static_cast<std::uint64_t>(i) + 1;
        const int pick = fnInt(0, 99);
        // Drive time passes between requests: mostly little, now and then minutes.
        if (pick < 8) {
            m_wire->fnIdle(milliseconds(fnChance() < 0.2 ? fnInt(10'000, 200'000) : fnInt(0, 5'000)));
            return;
        }
        if (pick < (m_bChurn ? 30 : 12)) {
            // The port closed and opened again, by the same link object or by a new one.
            m_link->fnClose(false);
            if (fnChance() < (m_bChurn ? 0.8 : 0.5))
                fnNewLink();
            m_wire->fnIdle(milliseconds(fnInt(0, 3'000)));
            if (m_link->fnOpen(kModelPort, m_nBaudIndex, fnProtocolIndex(m_kind)) != 1)
                fnFail("the link did not open again");
            return;
        }
        const std::uint8_t st = m_bAskOther && fnChance() < 0.25 ? kOtherStation : kStation;
        const bool own = fnDrive(kStation)->ownFunctions && m_kind != ELink::Cn3Ascii;
        const bool silentBefore = fnKnownSilent(st);
        const bool dead = fnDead(st);
        const Clock::time_point start = m_wire->m_now;
        std::ostringstream what;
        what << "request " << i + 1 << " to station " << int(st) << ": ";
        // The request, what the drive is sent for it, and the words it reports (none for a write).
        Bytes body{st};
        std::vector<std::uint16_t> words;
        bool bReads = true;
        bool ok = false;
        const auto random = [&] { return static_cast<std::uint16_t>(fnInt(0, 0xFFFF)); };
        switch (fnInt(0, own ? 7 : 3)) {
        case 0:
        case 1: {
            // Register reads, P3-00 alone among them (what going online reads first).
            const bool p3 = fnChance() < 0.5;
            const std::uint16_t reg = p3 ? 0x0300 : static_cast<std::uint16_t>(0x2000 + fnInt(0, 7));
            const auto n = static_cast<std::uint16_t>(p3 ? 1 : fnInt(1, 10));
            words.resize(n);
            ok = m_link->fnReadRegs(st, reg, n, words.data());
            what << "read of " << n << " at " << std::hex << reg;
            body = fnHead(st, 0x03, {reg, n});
            break;
        }
        case 2: {
            const auto reg = static_cast<std::uint16_t>(0x2100 + fnInt(0, 3));
            const std::uint16_t value = random();
            ok = m_link->fnWriteReg(st, reg, value);
            what << "write of " << std::hex << reg;
            body = fnHead(st, 0x06, {reg, value});
            bReads = false;
            break;
        }
        case 3: {
            const auto reg = static_cast<std::uint16_t>(0x2200 + fnInt(0, 3));
            const std::uint16_t sent[2] = {random(), 7};
            ok = m_link->fnWriteRegs(st, reg, 2, sent);
            what << "write of two at " << std::hex << reg;
            body = fnHead(st, 0x10, {reg, 2});
            body.push_back(4);
            fnPutWords(body, {sent[0], sent[1]});
            bReads = false;
            break;
        }
        case 4: {
            const auto index = static_cast<std::uint16_t>(fnInt(0, 200));
            const int n = fnInt(1, 10);
            words.resize(static_cast<std::size_t>(n));
            ok = m_link->fnUploadChunk(st, 4, index, n, words.data());
            what << "block read of " << n << " at " << index;
            body.insert(body.end(), {0xF6, 4, 4});
            fnPutWords(body, {index});
            body.push_back(static_cast<std::uint8_t>(n));
            break;
        }
        case 5: {
            const auto index = static_cast<std::uint16_t>(fnInt(0, 200));
            const std::uint16_t sent[3] = {1, random(), 3};
            ok = m_link->fnDownloadChunk(st, 4, index, 3, sent);
            what << "block write at " << index;
            body.insert(body.end(), {0xF5, 9, 4});
            fnPutWords(body, {index, sent[0], sent[1], sent[2]});
            bReads = false;
            break;
        }
        case 6:
            words.resize(16);
            ok = m_link->fnReadCfg(st, 0x0100, 16, words.data());
            what << "configuration read";
            body.push_back(0xF0);
            fnPutWords(body, {0x0100, 0x0010});
            break;
        default:
            words.resize(3);
            ok = m_link->fnReadDevId(st, &words[0], &words[1], &words[2]);
            what << "identity read";
            body.push_back(0x67);
            fnPutWords(body, {0x0012, 3});
            break;
        }
        if (ok && !fnSent(st, body, bReads ? &words : nullptr))
            fnFail(what.str() + (bReads ? " reported words the drive did not send for it"
                                        : " reported done, but the drive did not take it"));
        fnCheckAnsweredFailure(what.str(), st, body, ok);
        const auto took = std::chrono::duration_cast<milliseconds>(m_wire->m_now - start).count();
        if (dead && ok)
            fnFail(what.str() + " went through to a drive that answers nothing");
        if (dead && took > 3000)
            fnFail(what.str() + " to a drive that answers nothing took " + std::to_string(took) + " ms");
        fnCheckTook(what.str(), took, dead && silentBefore);
        fnNoteAsked(st, start, dead && !ok && m_link->fnLastRequestUnanswered());
    }

    // Whether the station's drive is dead and a request to it got nothing at all, the link
    // reading nothing since that request began.
    bool fnKnownSilent(std::uint8_t st) const {
        const Clock::time_point since = m_silentSince[st];
        return since != Clock::time_point{} && m_wire->m_lastRead < since;
    }
    void fnNoteAsked(std::uint8_t st, Clock::time_point start, bool bGotNothing) {
        m_silentSince[st] =
            bGotNothing ? (fnKnownSilent(st) ? m_silentSince[st] : start) : Clock::time_point{};
    }

    // Every request ends within the bound; a request to a dead drive that has already left a
    // request with nothing at all, within one barrier window.
    void fnCheckTook(const std::string& what, long long took, bool bSilent) {
        if (took > kBoundMs)
            fnFail(what + " held the link " + std::to_string(took) + " ms");
        if (bSilent && took > kSilentBoundMs)
            fnFail(what + " to a drive already known silent took " + std::to_string(took) + " ms");
    }

    // The drives answer everything they still hold and answer promptly from now on: asked as the
    // poller asks, the station is read within the window of its last pace and the bound, and
    // every read after that goes through.
    void fnCheckLive() {
        for (CModelDrive& d : m_drives)
            d.fnPrompt();
        // Whatever the drives still answer arrives while the link is idle, lost answers' turns
        // included.
        Clock::time_point drained = m_wire->fnLastArrival();
        for (const CModelDrive& d : m_drives)
            drained = std::max(drained, d.lastAnswer);
        m_wire->fnIdle(std::chrono::duration_cast<milliseconds>(drained - m_wire->m_now) + milliseconds(10));
        const Clock::time_point readBy =
            m_wire->m_now + milliseconds(CTrySchedule::kPaceWindowMaxMs + 2 * kBoundMs);
        int reads = 0;
        while (m_failure.empty() && reads < 4) {
            const bool late = m_wire->m_now > readBy;
            if (fnPollRead(kStation))
                ++reads;
            else if (reads > 0 || late)
                fnFailNotRead(reads > 0 ? "a read after the drive was read again failed"
                                        : "a drive that has answered everything and answers promptly "
                                          "again was not read in time");
            m_wire->fnIdle(milliseconds(fnInt(100, 800)));
        }
    }

    void fnFailNotRead(const std::string& what) {
        std::string drops;
        for (const QString& line : m_link->fnGetDropLog())
            drops += "\n  dropped " + line.toStdString();
        fnFail(what + ": " + m_link->fnGetLastError().toStdString() + drops);
    }

    // One register read as the poller asks: the word checked against what the drive sent for it,
    // and its time against the bound.
    bool fnPollRead(std::uint8_t st) {
        m_wire->m_op += 1;
        const Clock::time_point start = m_wire->m_now;
        const bool silentBefore = fnKnownSilent(st);
        const bool dead = fnDead(st);
        std::uint16_t word = 0;
        const bool ok = m_link->fnReadRegs(st, 0x2000, 1, &word);
        const std::string what =
            "the read at " + std::to_string(fnMsSinceStart(start)) + " ms to station " + std::to_string(st);
        const std::vector<std::uint16_t> got{word};
        if (ok && !fnSent(st, fnHead(st, 0x03, {0x2000, 1}), &got))
            fnFail(what + " reported a word the drive did not send for it");
        fnCheckAnsweredFailure(what, st, fnHead(st, 0x03, {0x2000, 1}), ok);
        fnCheckTook(what, std::chrono::duration_cast<milliseconds>(m_wire->m_now - start).count(),
                    dead && silentBefore);
        fnNoteAsked(st, start, dead && !ok && m_link->fnLastRequestUnanswered());
        return ok;
    }

    long long fnMsSinceStart(Clock::time_point t) const {
        return std::chrono::duration_cast<milliseconds>(t - (Clock::time_point{} + std::chrono::hours(1)))
            .count();
    }

public:
    // The drive's timing alone, asked continuously as the poller asks (a request every 0.1-0.8 s):
    // it holds and then answers its backlog at a steady pace; or it answers every request a fixed
    // time late; or it dies somewhere in an operation (the hidden parameters opened, writes, the
    // clean-up). No losses: each request must end within its bound, and the reads go through as
    // soon as the drive allows.
    std::string fnRunTiming() {
        CHCT_COMM_BASE::stFnForgetOwedAnswers();
        CComPortPaths::stFnSetPath(kModelPort, QStringLiteral("/model/drive"));
        CModelDrive& d = m_drives[0];
        d.fnPrompt();
        d.answerMinMs = fnInt(1, 30);
        for (std::size_t i = 1; i < m_drives.size(); ++i)
            m_drives[i].fnPrompt();
        if (m_link->fnOpen(kModelPort, m_nBaudIndex, fnProtocolIndex(m_kind)) != 1)
            return "the link did not open";
        const Clock::time_point t0 = m_wire->m_now;
        const auto askSome = [&](Clock::time_point until, const std::function<void(bool)>& each) {
            while (m_failure.empty() && m_wire->m_now < until) {
                const std::uint8_t st = m_bAskOther && fnChance() < 0.25 ? kOtherStation : kStation;
                const bool drained =
                    m_wire->fnLastArrival() <= m_wire->m_now && d.lastAnswer <= m_wire->m_now;
                const bool ok = fnPollRead(st);
                if (st == kStation)
                    each(ok);
                // Nothing pending at the drive, and the read before went through: nothing is owed.
                if (st == kStation && !ok && drained && m_bLastRead && m_bNoBacklogMustRead)
                    fnFailNotRead("a read with nothing owed by the drive failed");
                if (st == kStation)
                    m_bLastRead = ok;
                m_wire->fnIdle(milliseconds(fnInt(100, 800)));
            }
        };
        switch (m_timing) {
        case 0: {
            // A hold, then the backlog answered at a steady pace.
            const int pace = fnInt(1, 20) * 100;
            const auto holdEnd =
                t0 + milliseconds(fnChance() < 0.5 ? fnInt(1'000, 20'000) : fnInt(20'000, 300'000));
            d.holds.emplace_back(t0, holdEnd);
            d.paceMinMs = d.paceMaxMs = pace;
            // The requests the drive held: each may leave one frame in its queue (the first its
            // request and two barriers), however long the hold.
            int held = 0;
            askSome(holdEnd, [&](bool) { ++held; });
            // That backlog at the pace from the hold's end, then the bound: the reads go through.
            // It is counted from the requests, not from what the drive queued, so that a link that
            // adds more than a frame a request to a held queue is caught. From then on a read that
            // fails leaves at most its request and two barriers owed, which the drive answers at
            // its pace: the reads go on within that and the bound.
            const Clock::time_point backlogThrough = holdEnd + milliseconds((held + 2) * pace);
            const Clock::time_point readBy =
                std::max(backlogThrough, m_wire->m_now) + milliseconds(2 * pace + kBoundMs);
            const milliseconds readAgainWithin(3 * pace + 2 * kBoundMs);
            bool read = false;
            Clock::time_point lastRead = readBy;
            askSome(readBy + milliseconds(30'000), [&](bool ok) {
                read = read || ok;
                if (ok)
                    lastRead = std::max(lastRead, m_wire->m_now);
                else if (m_wire->m_now > lastRead + readAgainWithin)
                    fnFailNotRead(
                        "no read went through for " +
                        std::to_string(
                            std::chrono::duration_cast<milliseconds>(m_wire->m_now - lastRead).count()) +
                        " ms after the backlog was through (pace " + std::to_string(pace) + " ms)");
            });
            if (!read && m_failure.empty())
                fnFailNotRead("never read after the hold");
            break;
        }
        case 1: {
            // Every answer a fixed time late: with no backlog, every read goes through.
            d.answerMinMs = fnInt(1, 20) * 100;
            m_bNoBacklogMustRead = true;
            int good = 0;
            askSome(t0 + milliseconds(60'000), [&](bool ok) { good += ok ? 1 : 0; });
            if (good == 0 && m_failure.empty())
                fnFailNotRead("a drive answering " + std::to_string(d.answerMinMs) +
                              " ms late was never read");
            break;
        }
        default: {
            // An operation, the drive dying at some point of it.
            if (fnChance() < 0.5)
                d.answerMinMs = fnInt(1, 10) * 100;
            askSome(t0 + milliseconds(fnInt(0, 3'000)), [](bool) {});
            const int writes = fnInt(2, 30);
            const Clock::time_point opStart = m_wire->m_now;
            d.silentFrom = opStart + milliseconds(fnInt(0, 200 * (writes + 4)));
            fnOperation(writes);
            const Clock::time_point last = std::max(d.lastArrival, opStart);
            if (m_wire->m_now >= d.silentFrom && m_wire->m_now - last > milliseconds(kDeadOperationMs) &&
                m_failure.empty())
                fnFail(
                    "an operation against a drive that died ended " +
                    std::to_string(std::chrono::duration_cast<milliseconds>(m_wire->m_now - last).count()) +
                    " ms after its last answer");
            askSome(m_wire->m_now + milliseconds(10'000), [](bool) {});
            break;
        }
        }
        m_link->fnClose(false);
        return m_failure;
    }

    const char* fnTimingName() const {
        return m_timing == 0   ? "a hold, then a steady pace"
               : m_timing == 1 ? "a fixed lateness"
                               : "dies in an operation";
    }

private:
    // The hidden parameters opened (two writes), writes, the hidden parameters closed: on a
    // failure the operation stops and closes them as a clean-up.
    void fnOperation(int writes) {
        bool ok = true;
        const auto write = [&](std::uint16_t reg, std::uint16_t value) {
            m_wire->m_op += 1;
            const Clock::time_point start = m_wire->m_now;
            const bool silentBefore = fnKnownSilent(kStation);
            const bool dead = fnDead(kStation);
            const bool done = m_link->fnWriteReg(kStation, reg, value);
            const std::string what =
                "the operation's write at " + std::to_string(fnMsSinceStart(start)) + " ms";
            if (done && !fnSent(kStation, fnHead(kStation, 0x06, {reg, value}), nullptr))
                fnFail(what + " was reported done, but the drive did not take it");
            fnCheckAnsweredFailure(what, kStation, fnHead(kStation, 0x06, {reg, value}), done);
            fnCheckTook(what, std::chrono::duration_cast<milliseconds>(m_wire->m_now - start).count(),
                        dead && silentBefore && !m_bCleanUp);
            fnNoteAsked(kStation, start, dead && !done && m_link->fnLastRequestUnanswered());
            return done;
        };
        ok = write(0x0208, 0x1111) && write(0x0208, 0x2222);
        for (int i = 0; ok && i < writes; ++i)
            ok = write(static_cast<std::uint16_t>(0x2100 + i % 4), static_cast<std::uint16_t>(i));
        if (ok) {
            write(0x0208, 0);
            return;
        }
        m_bCleanUp = true;
        m_link->fnSetCleanUp(true);
        if (write(0x0208, 0))
            write(0x0208, 0x2222);
        m_link->fnSetCleanUp(false);
        m_bCleanUp = false;
    }

public:
    void fnPickTiming() {
        m_timing = fnInt(0, 2);
        // No losses, refusals nor damage: only the drive's timing.
        for (CModelDrive& d : m_drives)
            d.fnPrompt();
        if (m_bSecond) {
            // The second drive is absent, so that its silence stands beside a drive that answers.
            m_drives.pop_back();
            m_bSecond = false;
        }
    }

private:
    std::uint64_t m_seed;
    std::mt19937_64 m_rng;
    ELink m_kind = ELink::Cn4;
    int m_nBaudIndex = 7;
    bool m_bSecond = false;
    bool m_bAskOther = false;
    bool m_bChurn = false;
    std::vector<CModelDrive> m_drives;
    std::unique_ptr<CModelBus> m_bus;
    CModelBus* m_wire = nullptr;
    std::unique_ptr<CHCT_COMM> m_link;
    std::string m_failure;
    // The stations whose last request got nothing at all while their drive was dead.
    std::array<Clock::time_point, 256> m_silentSince{};
    int m_timing = 0;
    bool m_bNoBacklogMustRead = false;
    bool m_bLastRead = false;
    bool m_bCleanUp = false;
};

// A bus built step by step for one case: its drives (prompt until the case says otherwise) and a
// link of the given kind on it. Every read is checked as the seeded runs check it.
class CModelBench {
public:
    CModelBench(ELink kind, std::initializer_list<std::uint8_t> stations) : m_kind(kind) {
        CHCT_COMM_BASE::stFnForgetOwedAnswers();
        CComPortPaths::stFnSetPath(kModelPort, QStringLiteral("/model/drive"));
        for (const std::uint8_t st : stations) {
            CModelDrive d;
            d.station = st;
            m_drives.push_back(d);
        }
        m_bus = std::make_unique<CModelBus>(m_rng, kind, m_drives);
        fnOpen(true);
    }
    ~CModelBench() {
        m_link->fnClose(false);
        m_link.reset();
        CComPortPaths::stFnClearOverrides();
        CHCT_COMM_BASE::stFnForgetOwedAnswers();
    }

    CModelDrive& fnDrive(std::uint8_t st) {
        return *std::find_if(m_drives.begin(), m_drives.end(),
                             [&](const CModelDrive& d) { return d.station == st; });
    }
    CModelBus& fnBus() { return *m_bus; }
    Clock::time_point fnNow() const { return m_bus->m_now; }
    void fnIdle(int ms) { m_bus->fnIdle(milliseconds(ms)); }
    std::string fnLastError() const { return m_link->fnGetLastError().toStdString(); }

    // The port closed for a while and opened again, by a new link object when bNewLink.
    void fnReopen(bool bNewLink, int closedMs) {
        m_link->fnClose(false);
        fnIdle(closedMs);
        fnOpen(bNewLink);
    }

    // A read of count registers of the station: whether it went through. A word the drive did not
    // send for it, or a read that holds the link past the bound, fails the case.
    bool fnRead(std::uint8_t st, std::uint8_t count = 1) {
        const std::uint64_t op = ++m_bus->m_op;
        const Clock::time_point start = m_bus->m_now;
        std::vector<std::uint16_t> words(count);
        const bool ok = m_link->fnReadRegs(st, 0x2000, count, words.data());
        const Bytes body{st, 0x03, 0x20, 0x00, 0x00, count};
        const CModelDrive& d = fnDrive(st);
        if (ok && std::none_of(d.taken.begin(), d.taken.end(), [&](const CTaken& t) {
                return t.op == op && t.body == body && t.answered && t.words == words;
            }))
            ADD_FAILURE() << "read " << op << " reported a word the drive did not send for it";
        EXPECT_LE(m_bus->m_now - start, milliseconds(kBoundMs)) << "read " << op;
        return ok;
    }

private:
    void fnOpen(bool bNewLink) {
        if (bNewLink) {
            m_link.reset();
            m_link = fnNewModelLink(m_kind, *m_bus);
        }
        const int baud = m_kind == ELink::Q7 ? CHCT_COMM_Q7::kBaudIndex : 7;
        ASSERT_EQ(m_link->fnOpen(kModelPort, baud, fnProtocolIndex(m_kind)), 1);
    }

    ELink m_kind;
    std::mt19937_64 m_rng{1};
    std::vector<CModelDrive> m_drives;
    std::unique_ptr<CModelBus> m_bus;
    std::unique_ptr<CHCT_COMM> m_link;
};

int fnEnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

} // namespace owedmodel

TEST(OwedModel, NoWordIsReportedThatTheDriveDidNotSendForItsRequest) {
    using namespace owedmodel;
    // The runs take the short slice once: each exchange's own scope, nested in this one, then asks
    // the kernel nothing (the model's time costs no system calls).
    const CReplyWaitScope slice;
    const int replay = fnEnvInt("MOVIK_OWED_MODEL_SEED", -1);
    const int seeds = replay >= 0 ? 1 : fnEnvInt("MOVIK_OWED_MODEL_SEEDS", 3000);
    const int first = fnEnvInt("MOVIK_OWED_MODEL_FIRST_SEED", 0);
    const int ops = fnEnvInt("MOVIK_OWED_MODEL_OPS", 120);
    int failed = 0;
    for (int i = 0; i < seeds; ++i) {
        const std::uint64_t seed =
            replay >= 0 ? static_cast<std::uint64_t>(replay) : static_cast<std::uint64_t>(first + i);
        CModelRun run(seed);
        const std::string failure = run.fnRun(ops);
        if (!failure.empty()) {
            ++failed;
            ADD_FAILURE() << run.fnDescribe() << ": " << failure;
            if (failed >= 10)
                break;
        }
    }
    CComPortPaths::stFnClearOverrides();
    CHCT_COMM_BASE::stFnForgetOwedAnswers();
}

// The link's timing against a drive that holds and then answers its backlog at a steady pace,
// answers every request a fixed time late, or dies in the middle of an operation, asked
// continuously as the poller asks: every request within its bound, the reads going through as
// soon as the drive allows, a dead drive's operation ended promptly.
TEST(OwedModel, EveryRequestEndsWithinItsBoundAndTheReadsGoOnAsTheDriveAllows) {
    using namespace owedmodel;
    const CReplyWaitScope slice;
    const int replay = fnEnvInt("MOVIK_OWED_MODEL_SEED", -1);
    const int seeds = replay >= 0 ? 1 : std::max(1, fnEnvInt("MOVIK_OWED_MODEL_SEEDS", 3000) / 10);
    const int first = fnEnvInt("MOVIK_OWED_MODEL_FIRST_SEED", 0) / 10;
    int failed = 0;
    for (int i = 0; i < seeds; ++i) {
        const std::uint64_t seed =
            replay >= 0 ? static_cast<std::uint64_t>(replay) : static_cast<std::uint64_t>(first + i);
        CModelRun run(seed);
        run.fnPickTiming();
        const std::string failure = run.fnRunTiming();
        if (!failure.empty()) {
            ++failed;
            ADD_FAILURE() << run.fnDescribe() << ", " << run.fnTimingName() << ": " << failure;
            if (failed >= 10)
                break;
        }
    }
    CComPortPaths::stFnClearOverrides();
    CHCT_COMM_BASE::stFnForgetOwedAnswers();
}

// A drive answering a backlog that outlasts a barrier window: the try waits on while the station
// answers what it owes, rather than give the backlog its later tries, so the request, lost twice
// once the backlog is through, still goes through in its bound.
TEST(OwedModel, ARequestBehindABacklogLongerThanABarrierWindowKeepsItsTriesForTwoLostFrames) {
    using namespace owedmodel;
    const CReplyWaitScope slice;
    CHCT_COMM_BASE::stFnForgetOwedAnswers();
    CComPortPaths::stFnSetPath(kModelPort, QStringLiteral("/model/drive"));
    std::mt19937_64 rng(1);
    std::vector<CModelDrive> drives(1);
    CModelDrive& d = drives[0];
    // The drive holds its queue while two reads fail, then answers what it holds 200 ms apart.
    d.paceMinMs = d.paceMaxMs = 200;
    CModelBus bus(rng, ELink::Cn4, drives);
    const Clock::time_point t0 = bus.m_now;
    d.holds.emplace_back(t0, t0 + milliseconds(4'700));
    CModelLink<CHCT_COMM> link(std::make_unique<CModelPort>(bus));
    ASSERT_EQ(link.fnOpen(kModelPort, 7, fnProtocolIndex(ELink::Cn4)), 1);
    std::uint16_t word = 0;
    for (std::uint64_t op = 1; op <= 2; ++op) {
        bus.m_op = op;
        EXPECT_FALSE(link.fnReadRegs(kStation, 0x2000, 1, &word));
    }
    bus.fnIdle(std::chrono::duration_cast<milliseconds>(t0 + milliseconds(4'650) - bus.m_now));
    // The read goes out once the backlog is through, over a barrier window after its first try
    // began; the drive loses it twice.
    const Bytes body{kStation, 0x03, 0x20, 0x01, 0x00, 0x01};
    d.loseBody = body;
    d.loseLeft = 2;
    bus.m_op = 3;
    const Clock::time_point start = bus.m_now;
    ASSERT_TRUE(link.fnReadRegs(kStation, 0x2001, 1, &word)) << link.fnGetLastError().toStdString();
    EXPECT_EQ(d.loseLeft, 0);
    EXPECT_LE(bus.m_now - start, milliseconds(kBoundMs));
    EXPECT_TRUE(std::any_of(d.taken.begin(), d.taken.end(), [&](const CTaken& t) {
        return t.op == 3 && t.body == body && t.answered && t.words == std::vector<std::uint16_t>{word};
    }));
    link.fnClose(false);
    CComPortPaths::stFnClearOverrides();
    CHCT_COMM_BASE::stFnForgetOwedAnswers();
}

// A slow drive on a bus with a second one holds its queue while a read of it gets nothing, and
// answers what it held while the link waits for the other station's answer with nothing owed by
// that station: it answers again, and once prompt it is read (rather than taken as still silent,
// with a pace too slow for a silent station's one window, and never sent anything again).
TEST(OwedModel, ADriveThatAnsweredWhileAnotherStationWasAskedIsReadAgain) {
    using namespace owedmodel;
    const CReplyWaitScope slice;
    CModelBench bench(ELink::Q7, {kStation, kOtherStation});
    CModelDrive& slow = bench.fnDrive(kStation);
    slow.answerMinMs = 1000;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(bench.fnRead(kStation)) << bench.fnLastError();
        bench.fnIdle(300);
    }
    const Clock::time_point held = bench.fnNow();
    slow.holds.emplace_back(held, held + milliseconds(3'100));
    EXPECT_FALSE(bench.fnRead(kStation));
    bench.fnIdle(static_cast<int>(
        std::chrono::duration_cast<milliseconds>(held + milliseconds(3'000) - bench.fnNow()).count()));
    bench.fnDrive(kOtherStation).answerMinMs = 150;
    ASSERT_TRUE(bench.fnRead(kOtherStation)) << bench.fnLastError();
    EXPECT_GT(slow.lastArrival, held + milliseconds(3'000)) << "the held answers came before the other read";
    slow.fnPrompt();
    bench.fnIdle(300);
    EXPECT_TRUE(bench.fnRead(kStation) || bench.fnRead(kStation)) << bench.fnLastError();
}

// A drive that holds its queue and then answers at a steady pace of up to 2 s, asked as the
// poller asks at several spacings: once the backlog of the requests it held is through, a read
// goes through at least every three paces and two bounds (each request may find the answer of
// the last barrier on the line, or still on its way, and must not begin a pace behind it).
TEST(OwedModel, ADriveAnsweringAtASteadyPaceAfterAHoldIsReadWhileAsked) {
    using namespace owedmodel;
    const CReplyWaitScope slice;
    for (const ELink kind : {ELink::Cn4, ELink::Cn3})
        for (const int pace : {1400, 2000})
            for (const int idle : {100, 300, 500, 800}) {
                SCOPED_TRACE(std::string(fnLinkName(kind)) + ", pace " + std::to_string(pace) +
                             " ms, every " + std::to_string(idle) + " ms");
                CModelBench bench(kind, {kStation});
                CModelDrive& d = bench.fnDrive(kStation);
                d.paceMinMs = d.paceMaxMs = pace;
                const Clock::time_point holdEnd = bench.fnNow() + milliseconds(20'000);
                d.holds.emplace_back(bench.fnNow(), holdEnd);
                int held = 0;
                for (; bench.fnNow() < holdEnd; ++held) {
                    bench.fnRead(kStation);
                    bench.fnIdle(idle);
                }
                const Clock::time_point readBy =
                    std::max(holdEnd + milliseconds((held + 2) * pace), bench.fnNow()) +
                    milliseconds(2 * pace + kBoundMs);
                const milliseconds within(3 * pace + 2 * kBoundMs);
                Clock::time_point lastRead = readBy;
                long long longest = 0;
                while (bench.fnNow() < readBy + milliseconds(40'000)) {
                    if (bench.fnRead(kStation))
                        lastRead = std::max(lastRead, bench.fnNow());
                    longest = std::max<long long>(
                        longest, std::chrono::duration_cast<milliseconds>(bench.fnNow() - lastRead).count());
                    bench.fnIdle(idle);
                }
                EXPECT_LE(longest, within.count()) << bench.fnLastError();
            }
}

// Going online after the drive went on: a read got nothing while the drive held its queue, the
// port was closed, and the drive answered everything while it was closed. The barrier the link
// sent last, within the station's pace, can no longer be answered: the first read after the port
// opened again (by the same link object or a new one) sends one of its own and goes through,
// rather than spend its one try waiting for an answer that went while the port was closed.
TEST(OwedModel, AReadAfterThePortOpenedAgainDoesNotWaitForABarrierAnsweredWhileItWasClosed) {
    using namespace owedmodel;
    const CReplyWaitScope slice;
    for (const bool newLink : {false, true}) {
        SCOPED_TRACE(newLink ? "a new link object" : "the same link object");
        CModelBench bench(ELink::Cn4, {kStation});
        CModelDrive& d = bench.fnDrive(kStation);
        // Its answers take 600 ms: the station's last barrier is waited for within 1.2 s.
        d.answerMinMs = 600;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(bench.fnRead(kStation)) << bench.fnLastError();
            bench.fnIdle(1'000);
        }
        const Clock::time_point held = bench.fnNow();
        d.holds.emplace_back(held, held + milliseconds(2'450));
        EXPECT_FALSE(bench.fnRead(kStation));
        bench.fnReopen(newLink, 300);
        ASSERT_LT(d.lastArrival, bench.fnNow()) << "the drive answered after the port opened";
        d.fnPrompt();
        EXPECT_TRUE(bench.fnRead(kStation)) << bench.fnLastError();
    }
}

// Barriers of one shape held while shapes ran out, then a drive that answers its queue quickly but
// pauses in the middle of it, longer than the quiet line: the link presumes the rest answered
// once a frame of its barrier's shape has come, and lets a read of that very shape go out. The
// held barriers' answers that come after it could each be the read's as well, and none is taken
// for it: a frame is the request's own only when no other entry could have been given it.
TEST(OwedModel, AFrameAPresumedBarrierCouldHaveBeenGivenIsNotTakenForTheRequestsAnswer) {
    using namespace owedmodel;
    const CReplyWaitScope slice;
    const Bytes nineWordBarrier{kStation, 0x03, 0x03, 0x00, 0x00, 0x09};
    // Ten reads of ten words while the drive holds its queue (their barriers use up the other
    // shapes, the nine-word one repeated last), then a read of nine words: the hold ends as it
    // begins, and the drive answers 50 ms apart, pausing a second after the first nine-word
    // barrier's answer. A dry run finds when the read begins and where that barrier is queued.
    const auto run = [&](CModelBench& bench, Clock::time_point holdEnd, Clock::time_point pauseFrom) {
        CModelDrive& d = bench.fnDrive(kStation);
        d.paceMinMs = d.paceMaxMs = 50;
        d.holds = {{bench.fnNow(), holdEnd}, {pauseFrom, pauseFrom + milliseconds(1'000)}};
        for (int i = 0; i < 10; ++i) {
            EXPECT_FALSE(bench.fnRead(kStation, 10));
            bench.fnIdle(1'000);
        }
        const Clock::time_point start = bench.fnNow();
        const bool ok = bench.fnRead(kStation, 9);
        return std::make_pair(start, ok);
    };
    const Clock::time_point never = Clock::time_point::max() - std::chrono::hours(1);
    Clock::time_point readStart;
    std::size_t queued = 0;
    {
        CModelBench dry(ELink::Cn3, {kStation});
        readStart = run(dry, never, never).first;
        const auto& taken = dry.fnDrive(kStation).taken;
        queued = static_cast<std::size_t>(
            std::find_if(taken.begin(), taken.end(),
                         [&](const CTaken& t) { return t.body == nineWordBarrier; }) -
            taken.begin());
        ASSERT_LT(queued + 2, taken.size()) << "no nine-word barrier held twice";
    }
    CModelBench bench(ELink::Cn3, {kStation});
    const Clock::time_point holdEnd = readStart + milliseconds(100);
    const auto [start, ok] = run(bench, holdEnd, holdEnd + milliseconds(50 * static_cast<int>(queued) + 25));
    ASSERT_EQ(start, readStart);
    EXPECT_TRUE(ok) << bench.fnLastError();
}
