#include "link/OwedAnswers.h"

#include "link/SerialFrames.h"

#include <algorithm>

using namespace frames;

namespace {

// The barriers' registers: the station parameter P3-00 and the words after it.
constexpr std::uint16_t kBarrierRegister = 0x0300;
// The block-read barriers: one of the first DV words each (the area code of the block functions).
constexpr std::uint8_t kBarrierDvArea = 1;
constexpr std::uint16_t kBarrierDvWords = 64;

// The harmless reads a barrier can be, in the order they are chosen: the station parameter read
// as 1 to 10 words, which every Modbus peer answers (or refuses, which is an answer too); then
// the drive's own functions: its identity (RTU only), the first configuration record and (RTU
// only) one DV word as a block read, whose answer echoes its index.
std::vector<QByteArray> fnBarrierCandidates(bool ascii, std::uint8_t st, bool bOwnFunctions) {
    std::vector<QByteArray> out;
    for (std::uint16_t n = 1; n <= kMaxReadRegs; ++n)
        out.push_back(ascii ? fnAsciiReadRegs(st, kBarrierRegister, n)
                            : fnRtuReadRegs(st, kBarrierRegister, n));
    if (!bOwnFunctions)
        return out;
    if (!ascii)
        out.push_back(fnRtuReadDevId(st));
    out.push_back(ascii ? fnAsciiReadCfg(st, 0) : fnRtuReadCfg(st, 0));
    for (std::uint16_t index = 0; !ascii && index < kBarrierDvWords; ++index)
        out.push_back(fnRtuUploadChunk(st, kBarrierDvArea, index, 1));
    return out;
}

} // namespace

bool COwedAnswers::stFnSameStation(const CEntry& e, std::uint8_t station) {
    return e.shape.station == station || e.shape.station == 255 || station == 255;
}

void COwedAnswers::fnClear() {
    m_entries.clear();
    m_tryBarrier.clear();
    m_bBarrierAnswered = false;
}

void COwedAnswers::fnAdd(CEntry entry) {
    if (!fnRequestShape(entry.frame, entry.shape))
        entry.shape.station = fnFrameStation(entry.frame);
    if (m_entries.size() >= kMaxEntries) {
        const auto oldest =
            std::find_if(m_entries.begin(), m_entries.end(), [](const CEntry& e) { return e.barrier; });
        m_entries.erase(oldest != m_entries.end() ? oldest : m_entries.begin());
    }
    m_entries.push_back(std::move(entry));
}

void COwedAnswers::fnNoteRequest(const QByteArray& request, std::uint64_t op) {
    fnAdd(CEntry{request, op, false, {}});
}

bool COwedAnswers::fnMayGoOut(const QByteArray& request) const {
    const std::uint8_t st = fnFrameStation(request);
    return std::none_of(m_entries.begin(), m_entries.end(),
                        [&](const CEntry& e) { return !e.presumed && stFnSameStation(e, st); });
}

bool COwedAnswers::fnOwesAny(const QByteArray& request) const {
    const std::uint8_t st = fnFrameStation(request);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const CEntry& e) { return stFnSameStation(e, st); });
}

bool COwedAnswers::fnChooseBarrier(const QByteArray& request, bool bOwnFunctions, QByteArray& barrier) const {
    const std::uint8_t st = fnFrameStation(request);
    const std::vector<QByteArray> candidates =
        fnBarrierCandidates(fnIsAsciiFrame(request), st, bOwnFunctions);
    // The earliest owed entry that could be given the candidate's answer (-1: none), and whether
    // an owed request could be.
    const auto earliestSharing = [&](const QByteArray& c, bool& requestShares) {
        requestShares = false;
        CRequestShape shape;
        fnRequestShape(c, shape);
        int earliest = -1;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const CEntry& e = m_entries[i];
            if (!fnMayShareAnAnswer(shape, e.shape))
                continue;
            if (earliest < 0)
                earliest = static_cast<int>(i);
            requestShares = requestShares || !e.barrier;
        }
        return earliest;
    };
    // A shape nothing owed shares: its answer settles everything before it. Otherwise the answer
    // of a shape already owed settles through the earliest entry of that shape, so the shape
    // whose earliest entry is the latest settles the most, and a drive that lost answers of
    // every shape is still caught up with.
    int best = -1;
    int bestEarliest = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        bool requestShares = false;
        const int earliest = earliestSharing(candidates[i], requestShares);
        if (earliest < 0) {
            barrier = candidates[i];
            return true;
        }
        if (!requestShares && earliest > bestEarliest) {
            best = static_cast<int>(i);
            bestEarliest = earliest;
        }
    }
    if (best < 0)
        return false;
    barrier = candidates[static_cast<std::size_t>(best)];
    return true;
}

bool COwedAnswers::fnTrailingBarrier(const QByteArray& request, QByteArray& barrier) const {
    const std::uint8_t st = fnFrameStation(request);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!stFnSameStation(*it, st))
            continue;
        if (!it->barrier || it->presumed)
            return false;
        barrier = it->frame;
        return true;
    }
    return false;
}

void COwedAnswers::fnAdoptBarrier(const QByteArray& barrier) {
    m_tryBarrier = barrier;
    m_bBarrierAnswered = false;
}

void COwedAnswers::fnStartTry() {
    m_tryBarrier.clear();
    m_bBarrierAnswered = false;
}

void COwedAnswers::fnNoteBarrier(const QByteArray& barrier, std::uint64_t op) {
    fnAdd(CEntry{barrier, op, true, {}});
    m_tryBarrier = barrier;
    m_bBarrierAnswered = false;
}

void COwedAnswers::fnSettleThrough(std::size_t last, std::uint8_t station) {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i <= last && stFnSameStation(m_entries[i], station))
            continue;
        if (keep != i)
            m_entries[keep] = std::move(m_entries[i]);
        ++keep;
    }
    m_entries.resize(keep);
}

COwedAnswers::EFrame COwedAnswers::fnTakeFrame(const QByteArray& frame, std::uint64_t op) {
    if (!m_tryBarrier.isEmpty() && fnCouldAnswer(m_tryBarrier, frame))
        m_bBarrierAnswered = true;
    std::size_t earliest = m_entries.size();
    bool own = true;
    const std::uint8_t station = fnFrameStation(frame);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CEntry& e = m_entries[i];
        if (!stFnSameStation(e, station) || !fnCouldAnswer(e.frame, frame))
            continue;
        earliest = std::min(earliest, i);
        own = own && !e.barrier && e.op == op;
    }
    if (earliest == m_entries.size())
        return EFrame::Noise;
    fnSettleThrough(earliest, station);
    return own ? EFrame::Own : EFrame::Owed;
}

void COwedAnswers::fnLineQuiet() {
    if (!m_tryBarrier.isEmpty()) {
        const std::uint8_t st = fnFrameStation(m_tryBarrier);
        for (CEntry& e : m_entries) {
            if (stFnSameStation(e, st))
                e.presumed = true;
        }
    }
    m_bBarrierAnswered = false;
}

std::vector<int> COwedAnswers::fnAnswerLengths() const {
    std::vector<int> lengths{5};
    for (const CEntry& e : m_entries) {
        const int n = fnAnswerLength(e.frame);
        if (n > 0 && std::find(lengths.begin(), lengths.end(), n) == lengths.end())
            lengths.push_back(n);
    }
    return lengths;
}

bool COwedAnswers::fnCouldAnswerAny(const QByteArray& frame) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const CEntry& e) { return fnCouldAnswer(e.frame, frame); });
}
