#include "link/TrySchedule.h"

#include <algorithm>

namespace {

using Ms = std::chrono::milliseconds;

int fnMsBetween(CTrySchedule::TimePoint from, CTrySchedule::TimePoint to) {
    return static_cast<int>(std::chrono::duration_cast<Ms>(to - from).count());
}

} // namespace

int CTrySchedule::fnBoundMs() const {
    return m_windows.replyMs + 2 * m_windows.barrierMs + m_windows.quietMs + m_windows.transmitMs;
}

int CTrySchedule::fnSilentBoundMs() const {
    return m_windows.barrierMs + m_windows.transmitMs;
}

void CTrySchedule::fnBegin(TimePoint now, std::uint8_t station, bool bCleanUp) {
    m_station = station;
    m_bCleanUp = bCleanUp;
    m_start = now;
    // After a request that got nothing at all from the station, the drive has been silent for
    // the bound already: a request to it waits one barrier window for a sign of life, unless it
    // is a clean-up, which closes what a failed operation left open.
    m_bSilent = m_stations[station].silent && !bCleanUp;
    m_end = now + Ms(m_bSilent ? fnSilentBoundMs() : fnBoundMs());
    m_nTry = 0;
    m_bHeard = false;
    m_requestSent = TimePoint{};
}

bool CTrySchedule::fnNextTry(TimePoint now) {
    if (m_nTry >= kTries || (m_nTry > 0 && now >= m_end))
        return false;
    // The one barrier window of a request to a silent station is its one try, until the station
    // answers: a later try's barrier could not be answered before the request ends, and would
    // only add to a held queue.
    if (m_nTry > 0 && m_bSilent && !m_bHeard)
        return false;
    ++m_nTry;
    return true;
}

void CTrySchedule::fnFinish(bool bGotNothing) {
    m_stations[m_station].silent = bGotNothing && !m_bHeard;
}

int CTrySchedule::fnAnswerTimeMs(std::uint8_t station) const {
    const auto& a = m_stations[station].answerMs;
    return std::min(std::max(a[0], a[1]), m_windows.lateAnswerMs);
}

int CTrySchedule::fnAnswerGapMs(std::uint8_t station) const {
    const auto& g = m_stations[station].gapMs;
    return std::min(std::max(g[0], g[1]), kPaceWindowMaxMs);
}

int CTrySchedule::fnPaceWindowMs() const {
    // Half again the time the station's answers have been taking, or the time between them, and
    // some room for a busy computer: a drive answering its backlog at a steady pace keeps the
    // try waiting for its next answer.
    const int pace = fnPaceMs();
    return std::min(std::max(m_windows.barrierMs, pace + pace / 2 + m_windows.quietMs), kPaceWindowMaxMs);
}

bool CTrySchedule::fnWaitForLastBarrier(TimePoint now) const {
    const CStation& s = m_stations[m_station];
    // A barrier sent before the port was last opened or set up may have been answered while it
    // was closed, or at the old setting: its answer may never come, and the try sends one of its
    // own (fnTakeStationsOf, fnForgetLastBarriers). A silent station's barrier is waited for like
    // any other, so that a drive holding its queue is sent at most one barrier a request.
    if (!s.barrierSent)
        return false;
    const auto window = Ms(fnPaceWindowMs());
    // A later try of a request waits only when the station has answered since that barrier went
    // out (the try before waited a pace window after its last answer): otherwise the barrier
    // may have been lost, and the try sends one of its own.
    if (m_nTry > 1)
        return s.heard && s.lastHeard > s.lastBarrier;
    TimePoint last = s.lastBarrier;
    if (s.heard && s.lastHeard > last)
        last = s.lastHeard;
    return now < last + window;
}

void CTrySchedule::fnTakeStationsOf(const CTrySchedule& other) {
    m_stations = other.m_stations;
    fnForgetLastBarriers();
}

void CTrySchedule::fnForgetLastBarriers() {
    for (CStation& s : m_stations)
        s.barrierSent = false;
}

void CTrySchedule::fnNoteBarrierSent(TimePoint sentEnd) {
    CStation& s = m_stations[m_station];
    s.barrierSent = true;
    s.lastBarrier = sentEnd;
}

CTrySchedule::TimePoint CTrySchedule::fnBarrierWaitEnd(TimePoint from) const {
    if (m_nTry >= kTries)
        return m_end;
    // A station slower than the window is waited for to the request's end.
    if (fnPaceMs() > m_windows.barrierMs)
        return m_end;
    return fnClamp(from + Ms(m_windows.barrierMs));
}

CTrySchedule::TimePoint CTrySchedule::fnWaitOnAnswer(TimePoint now, TimePoint waitEnd) const {
    return std::max(waitEnd, fnClamp(now + Ms(fnPaceWindowMs())));
}

CTrySchedule::TimePoint CTrySchedule::fnQuietEnd(TimePoint now) const {
    // A drive answering its backlog slowly leaves the line quiet between its answers for as long
    // as its pace: only a line quiet for longer says that the backlog is over.
    const int pace = fnPaceMs();
    return now + Ms(m_windows.quietMs + pace + pace / 2);
}

bool CTrySchedule::fnRoomToSend(TimePoint now) const {
    const int pace = std::min(fnPaceMs(), m_windows.lateAnswerMs);
    return pace == 0 || now + Ms(pace + m_windows.transmitMs) <= m_end;
}

CTrySchedule::TimePoint CTrySchedule::fnReplyEnd(TimePoint sentEnd) const {
    // A station slower than the reply window is waited for half again its pace, so that it keeps
    // the tries after this one when the request is lost; a drive answering every request late
    // has its answer taken all the same.
    const int pace = fnPaceMs();
    return fnClamp(sentEnd + Ms(std::max(m_windows.replyMs, pace + pace / 2)));
}

void CTrySchedule::fnNoteAnswerTime(TimePoint sentEnd, TimePoint now) {
    CStation& s = m_stations[m_station];
    const int took = std::max(0, fnMsBetween(sentEnd, now));
    s.answerMs = {s.answerMs[1], took};
    // An answer in the reply window: the station is prompt again, whatever pace its backlog had.
    if (took <= m_windows.replyMs)
        s.gapMs = {};
}

int CTrySchedule::fnPaceMs() const {
    return std::max(fnAnswerTimeMs(m_station), fnAnswerGapMs(m_station));
}

void CTrySchedule::fnNoteHeard(std::uint8_t station, TimePoint now, bool bHeldMore) {
    const auto heard = [&](std::uint8_t st) {
        CStation& s = m_stations[st];
        // The time between two answers heard while the link waited for both, the station still
        // owing more when it sent the first: the pace of a drive answering what it holds (an
        // answer in its reply window clears it). After an answer that left nothing owed, the
        // next one answers a request sent since: its time is the drive's time to answer.
        if (s.heard && s.lastHeard >= m_start && s.heldMore)
            s.gapMs = {s.gapMs[1], std::min(std::max(0, fnMsBetween(s.lastHeard, now)), kPaceWindowMaxMs)};
        s.silent = false;
        s.heard = true;
        s.lastHeard = now;
        s.heldMore = bHeldMore;
    };
    heard(station);
    // The wildcard's request is answered by whichever drive hears it.
    heard(255);
    if (!fnStationOf(station))
        return;
    m_stations[m_station].silent = false;
    if (!m_bHeard) {
        m_bHeard = true;
        // The station answers again: the request has its whole bound.
        m_end = std::max(m_end, m_start + Ms(fnBoundMs()));
    }
}

void CTrySchedule::fnNoteOwnAnswer(TimePoint now) {
    if (m_requestSent != TimePoint{})
        fnNoteAnswerTime(m_requestSent, now);
}
