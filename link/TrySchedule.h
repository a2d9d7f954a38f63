#pragma once

// The timing half of the link's rule for late answers (link/README.md, "After a time-out"): when
// a request's tries begin, how long each waits, when the station's last barrier is waited for
// rather than a new one sent, and when the request gives up. Every request ends within its bound
// (fnBoundMs), whatever the drive owes and however it paces its answers. Times only, on the
// clock the link is given (its port's fnNow): no frames, no port.

#include <array>
#include <chrono>
#include <cstdint>

class CTrySchedule {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // Tries of a request at most: the request, then two barriers.
    static constexpr int kTries = 3;
    // The longest a station's pace makes the link wait for its next answer (beyond it, the
    // station is taken to have stopped answering its backlog).
    static constexpr int kPaceWindowMaxMs = 5000;

    // The link's windows at its setting, in milliseconds.
    struct CWindows {
        int replyMs = 300;       // the request's own reply window
        int barrierMs = 850;     // a later try's window
        int quietMs = 300;       // the quiet line after a barrier's answer that ends a backlog
        int transmitMs = 0;      // the frames of a request's tries on the wire
        int lateAnswerMs = 2000; // the longest an answer is waited for
    };
    void fnSetWindows(const CWindows& windows) { m_windows = windows; }
    const CWindows& fnWindows() const { return m_windows; }
    // The most a request holds the link: its own window, two barrier windows, the quiet line
    // and the frames on the wire.
    int fnBoundMs() const;
    // The most a request to a station that has been silent holds the link: one barrier window.
    int fnSilentBoundMs() const;

    // A request begins: its station, and whether it is a clean-up (which keeps its whole bound
    // even after its station has been silent).
    void fnBegin(TimePoint now, std::uint8_t station, bool bCleanUp);
    // When the request gives up.
    TimePoint fnEnd() const { return m_end; }
    // Whether another try may begin (counted).
    bool fnNextTry(TimePoint now);
    // The request ends: the station is silent when the request got nothing at all from it.
    void fnFinish(bool bGotNothing);
    // The wildcard 255 is answered by whichever drive hears it.
    bool fnStationOf(std::uint8_t frameStation) const {
        return frameStation == m_station || m_station == 255;
    }

    // Whether the try waits for the station's last barrier, still on its way, rather than send
    // another: for the first try, it was sent or the station answered within the window of the
    // station's pace; for a later try, the station has answered since it was sent.
    bool fnWaitForLastBarrier(TimePoint now) const;
    // The try's barrier went out (its transmission ends at sentEnd).
    void fnNoteBarrierSent(TimePoint sentEnd);
    // How long the try waits for its barrier's answer: a barrier window, or to the request's end
    // on the last try and for a station whose pace is slower than the window.
    TimePoint fnBarrierWaitEnd(TimePoint from) const;
    // A frame of the station came while the try waits: it waits on for the next as long as the
    // station's pace says, never past the request's end.
    TimePoint fnWaitOnAnswer(TimePoint now, TimePoint waitEnd) const;
    // The end of the quiet line after the barrier's answer: the quiet window and the station's
    // pace. It may lie past the request's end: a line quiet only until the request gives up has
    // not shown that the backlog is over.
    TimePoint fnQuietEnd(TimePoint now) const;
    // The time, or the request's end if that comes first.
    TimePoint fnClamp(TimePoint t) const { return t < m_end ? t : m_end; }

    // Whether the request, clear to go out now, still has room for its answer in its bound: a
    // request whose answer could not come in time would only add to what the station owes.
    bool fnRoomToSend(TimePoint now) const;
    // The request went out (its transmission ends at sentEnd).
    void fnNoteRequestSent(TimePoint sentEnd) { m_requestSent = sentEnd; }
    // How long the request waits for its own answer: its reply window, or half again the
    // station's pace when that is longer, never past the request's end.
    TimePoint fnReplyEnd(TimePoint sentEnd) const;

    // What the line shows: a frame of the station (it answers again), and whether the station
    // still owes answers after it (it holds more, so its next answer shows its pace); the
    // request's own answer, which went out while the station owed nothing before it, so its time
    // is the station's time to answer (a barrier's answer may have waited behind a backlog).
    void fnNoteHeard(std::uint8_t station, TimePoint now, bool bHeldMore);
    void fnNoteOwnAnswer(TimePoint now);
    bool fnSilent(std::uint8_t station) const { return m_stations[station].silent; }
    // The time the station's answers have been taking (0: not seen yet), and the time between
    // them while it answered what it held.
    int fnAnswerTimeMs(std::uint8_t station) const;
    int fnAnswerGapMs(std::uint8_t station) const;
    // Forgets the stations (another drive has taken the port's place), or takes over what
    // another schedule knew of them (the port opened again): a barrier sent before the open is
    // never waited for, since its answer may have come while the port was closed.
    void fnForgetStations() { m_stations = {}; }
    void fnTakeStationsOf(const CTrySchedule& other);
    // The port was set up again (another setting, its input dropped): no barrier sent before is
    // waited for either, since its answer cannot come whole at the new setting.
    void fnForgetLastBarriers();

private:
    struct CStation {
        bool silent = false;
        bool heard = false;
        TimePoint lastHeard{};
        bool barrierSent = false;
        TimePoint lastBarrier{};
        bool heldMore = false; // it still owed answers when it sent its last one
        // The last two times the station took to answer a request of its own (from the end of its
        // transmission), and the last two times between two of its answers.
        std::array<int, 2> answerMs{};
        std::array<int, 2> gapMs{};
    };
    // The station's pace: the longer of its time to answer and the time between its answers.
    int fnPaceMs() const;
    // The window of the station's pace: the longest it is waited for between two answers.
    int fnPaceWindowMs() const;
    void fnNoteAnswerTime(TimePoint sentEnd, TimePoint now);

    CWindows m_windows;
    std::array<CStation, 256> m_stations{};
    // The request under way.
    std::uint8_t m_station = 0;
    bool m_bCleanUp = false;
    bool m_bSilent = false; // its station was silent when it began (a clean-up excepted)
    TimePoint m_start{};
    TimePoint m_end{};
    int m_nTry = 0;
    bool m_bHeard = false; // a frame of the station came during the request
    TimePoint m_requestSent{};
};
