// The timing half of the rule for late answers, each rule where it lives (link/README.md, "After a
// time-out"): the bound of a request, the silence of a station, the wait for the station's last
// barrier, and the windows that follow the station's pace. The windows are CN4's at 921,600 bit/s.

#include "link/TrySchedule.h"

#include <gtest/gtest.h>

namespace {

using Ms = std::chrono::milliseconds;
using TimePoint = CTrySchedule::TimePoint;

const TimePoint kT0 = TimePoint{} + std::chrono::hours(1);

CTrySchedule fnSchedule() {
    CTrySchedule s;
    CTrySchedule::CWindows w;
    w.replyMs = 300;
    w.barrierMs = 850;
    w.quietMs = 300;
    w.transmitMs = 19;
    w.lateAnswerMs = 2000;
    s.fnSetWindows(w);
    return s;
}

long long fnMs(TimePoint t) {
    return std::chrono::duration_cast<Ms>(t - kT0).count();
}

} // namespace

// The bound is the reply window, two barrier windows, the quiet window and the frames on the
// wire; after a request that got nothing at all, one barrier window, unless the request is a
// clean-up or the station answers in it; another station keeps its bound.
TEST(TrySchedule, ARequestEndsWithinItsBoundAndASilentStationWithinOneWindow) {
    CTrySchedule s = fnSchedule();
    EXPECT_EQ(s.fnBoundMs(), 2319);
    EXPECT_EQ(s.fnSilentBoundMs(), 869);
    s.fnBegin(kT0, 1, false);
    EXPECT_EQ(fnMs(s.fnEnd()), 2319);
    int tries = 0;
    while (s.fnNextTry(kT0 + Ms(100 * tries)))
        ++tries;
    EXPECT_EQ(tries, CTrySchedule::kTries);
    s.fnFinish(true);
    EXPECT_TRUE(s.fnSilent(1));

    struct Case {
        const char* name;
        std::uint8_t station;
        bool cleanUp;
        long long endMs;
    } cases[] = {
        {"the silent station", 1, false, 869},
        {"the silent station's clean-up", 1, true, 2319},
        {"another station", 2, false, 2319},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.fnBegin(kT0, c.station, c.cleanUp);
        EXPECT_EQ(fnMs(s.fnEnd()), c.endMs);
        // No try begins past the end, the first excepted.
        EXPECT_TRUE(s.fnNextTry(kT0 + Ms(c.endMs)));
        EXPECT_FALSE(s.fnNextTry(kT0 + Ms(c.endMs)));
    }
    // The silent station answers: the request has its whole bound, and the station is no longer
    // silent.
    s.fnBegin(kT0, 1, false);
    s.fnNoteHeard(1, kT0 + Ms(500), false);
    EXPECT_EQ(fnMs(s.fnEnd()), 2319);
    s.fnFinish(true);
    EXPECT_FALSE(s.fnSilent(1));
}

// The station's last barrier is waited for rather than another sent: by the first try while it
// was sent, or the station answered, within the pace window; by a later try only when the station
// has answered since it went out (otherwise it may have been lost).
TEST(TrySchedule, TheStationsLastBarrierIsWaitedForWhileItsAnswersKeepComing) {
    CTrySchedule s = fnSchedule();
    s.fnBegin(kT0, 1, false);
    s.fnNextTry(kT0);
    EXPECT_FALSE(s.fnWaitForLastBarrier(kT0)) << "no barrier sent yet";
    s.fnNoteBarrierSent(kT0);
    // A later try of the same request, nothing heard since: a barrier of its own.
    s.fnNextTry(kT0 + Ms(850));
    EXPECT_FALSE(s.fnWaitForLastBarrier(kT0 + Ms(850)));
    s.fnNoteHeard(1, kT0 + Ms(1000), false);
    EXPECT_TRUE(s.fnWaitForLastBarrier(kT0 + Ms(1100)));
    s.fnFinish(false);

    // The next request's first try: within the pace window of the last answer (a barrier window
    // while the pace is unknown) it waits; after it, it sends one.
    s.fnBegin(kT0 + Ms(1200), 1, false);
    s.fnNextTry(kT0 + Ms(1200));
    EXPECT_TRUE(s.fnWaitForLastBarrier(kT0 + Ms(1200)));
    EXPECT_FALSE(s.fnWaitForLastBarrier(kT0 + Ms(1000 + 850)));
    // Another station has a barrier of its own to send.
    s.fnBegin(kT0 + Ms(1200), 2, false);
    s.fnNextTry(kT0 + Ms(1200));
    EXPECT_FALSE(s.fnWaitForLastBarrier(kT0 + Ms(1200)));
}

// A drive holding its queue: after a request that got nothing, each request to it has one try,
// which waits for the station's last barrier while it was sent within the pace window and sends
// one of its own otherwise, so the held queue grows by at most a barrier a request. A barrier sent
// before the port was opened again is never waited for: its answer may have come while the port
// was closed (going online after the drive went on would otherwise wait for it and send nothing).
TEST(TrySchedule, ASilentStationIsSentAtMostABarrierARequestAndNoneIsWaitedForFromBeforeAnOpen) {
    CTrySchedule s = fnSchedule();
    s.fnBegin(kT0, 1, false);
    for (int t = 0; s.fnNextTry(kT0 + Ms(850 * t)); ++t)
        s.fnNoteBarrierSent(kT0 + Ms(850 * t));
    s.fnFinish(true);
    ASSERT_TRUE(s.fnSilent(1));

    // The next request 700 ms after the last barrier: its one try waits for it.
    const TimePoint next = kT0 + Ms(1700 + 700);
    s.fnBegin(next, 1, false);
    ASSERT_TRUE(s.fnNextTry(next));
    EXPECT_TRUE(s.fnWaitForLastBarrier(next));
    EXPECT_FALSE(s.fnNextTry(next + Ms(850))) << "a second try, and a second barrier, in one window";
    s.fnFinish(true);
    // Past the pace window, the one try sends a barrier of its own.
    s.fnBegin(next + Ms(1000), 1, false);
    ASSERT_TRUE(s.fnNextTry(next + Ms(1000)));
    EXPECT_FALSE(s.fnWaitForLastBarrier(next + Ms(1000)));
    s.fnFinish(true);

    // The port closed and opened again right after that barrier, by the same link or another.
    const TimePoint open = kT0 + Ms(1700 + 100);
    CTrySchedule reopened = fnSchedule();
    reopened.fnTakeStationsOf(s);
    reopened.fnBegin(open, 1, false);
    ASSERT_TRUE(reopened.fnNextTry(open));
    EXPECT_TRUE(reopened.fnSilent(1));
    EXPECT_FALSE(reopened.fnWaitForLastBarrier(open)) << "waits for a barrier sent before the open";
    // Its own barrier is waited for as any other, and an answer gives the request its later tries.
    reopened.fnNoteBarrierSent(open);
    reopened.fnNoteHeard(1, open + Ms(20), false);
    EXPECT_TRUE(reopened.fnNextTry(open + Ms(850)));
    EXPECT_TRUE(reopened.fnWaitForLastBarrier(open + Ms(850)));
}

// A drive answering its backlog at 2 s an answer: the pace window follows it (half again, and the
// quiet window), the waits go to the request's end, the quiet line lasts past the pace, and a
// request clear to go out late in its bound is not sent.
TEST(TrySchedule, TheWindowsFollowTheStationsPace) {
    CTrySchedule s = fnSchedule();
    s.fnBegin(kT0, 1, false);
    s.fnNextTry(kT0);
    s.fnNoteBarrierSent(kT0);
    // Unknown pace: the windows of the setting.
    EXPECT_EQ(fnMs(s.fnBarrierWaitEnd(kT0)), 850);
    EXPECT_EQ(fnMs(s.fnReplyEnd(kT0)), 300);
    EXPECT_EQ(fnMs(s.fnQuietEnd(kT0)), 300);
    EXPECT_TRUE(s.fnRoomToSend(kT0 + Ms(2300)));
    s.fnNoteHeard(1, kT0 + Ms(100), true);
    s.fnNoteHeard(1, kT0 + Ms(2100), true);
    EXPECT_EQ(s.fnAnswerGapMs(1), 2000);
    EXPECT_EQ(fnMs(s.fnBarrierWaitEnd(kT0 + Ms(100))), 2319);
    EXPECT_EQ(fnMs(s.fnReplyEnd(kT0 + Ms(100))), 2319);
    // The quiet line is not cut short by the request's end.
    EXPECT_EQ(fnMs(s.fnQuietEnd(kT0 + Ms(2100))), 2100 + 300 + 3000);
    // A frame extends the wait by the pace window, up to the request's end.
    EXPECT_EQ(fnMs(s.fnWaitOnAnswer(kT0 + Ms(1000), kT0 + Ms(1200))), 2319);
    EXPECT_TRUE(s.fnRoomToSend(kT0 + Ms(2319 - 2000 - 19)));
    EXPECT_FALSE(s.fnRoomToSend(kT0 + Ms(2319 - 2000 - 18)));
    s.fnFinish(false);
    // The next request reuses the barrier up to 3.3 s after the last answer.
    s.fnBegin(kT0 + Ms(3000), 1, false);
    s.fnNextTry(kT0 + Ms(3000));
    EXPECT_TRUE(s.fnWaitForLastBarrier(kT0 + Ms(2100 + 3299)));
    EXPECT_FALSE(s.fnWaitForLastBarrier(kT0 + Ms(2100 + 3300)));
    // An answer of its own within the reply window: the station is prompt again.
    s.fnNoteRequestSent(kT0 + Ms(3000));
    s.fnNoteOwnAnswer(kT0 + Ms(3010));
    EXPECT_EQ(s.fnAnswerGapMs(1), 0);

    // A drive answering every request late: its time to answer sets the request's reply wait,
    // half again that time, up to the request's end; the barrier windows stay those of the
    // setting until the station is slower than them.
    struct Case {
        int answerMs;
        long long replyWaitMs;
        long long barrierWaitMs;
    } cases[] = {
        {200, 300, 850},    // within the reply window
        {400, 600, 850},    // slower than the reply window
        {1500, 2250, 2319}, // slower than a barrier window as well
        {2000, 2319, 2319},
    };
    TimePoint t = kT0 + Ms(10'000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerMs);
        for (int i = 0; i < 2; ++i) {
            s.fnBegin(t, 1, false);
            s.fnNextTry(t);
            s.fnNoteRequestSent(t);
            s.fnNoteOwnAnswer(t + Ms(c.answerMs));
            s.fnFinish(false);
            t += Ms(5000);
        }
        EXPECT_EQ(s.fnAnswerTimeMs(1), c.answerMs);
        s.fnBegin(t, 1, false);
        s.fnNextTry(t);
        EXPECT_EQ(fnMs(s.fnReplyEnd(t)) - fnMs(t), c.replyWaitMs);
        s.fnNextTry(t);
        EXPECT_EQ(fnMs(s.fnBarrierWaitEnd(t)) - fnMs(t), c.barrierWaitMs);
        s.fnFinish(false);
        t += Ms(5000);
    }

    // The time between two answers is the station's pace only while it holds more: after an
    // answer that left it owing nothing, the next answers a barrier sent since, and the time
    // between them is the link's, not the drive's.
    s.fnBegin(t, 1, false);
    s.fnNextTry(t);
    s.fnNoteHeard(1, t + Ms(10), false);
    s.fnNoteBarrierSent(t + Ms(700));
    s.fnNoteHeard(1, t + Ms(705), true);
    EXPECT_EQ(s.fnAnswerGapMs(1), 0);
    s.fnNoteHeard(1, t + Ms(1105), false);
    EXPECT_EQ(s.fnAnswerGapMs(1), 400);
}

// The CN3 link's reply window is 50 ms: a station answering in 60 ms is waited for 90 ms, and the
// request keeps its three tries when it is lost.
TEST(TrySchedule, AStationSlowerThanTheReplyWindowKeepsTheRequestsTries) {
    CTrySchedule s;
    CTrySchedule::CWindows w;
    w.replyMs = 50;
    w.barrierMs = 975;
    w.quietMs = 300;
    w.transmitMs = 19;
    w.lateAnswerMs = 2000;
    s.fnSetWindows(w);
    s.fnBegin(kT0, 1, false);
    s.fnNextTry(kT0);
    s.fnNoteRequestSent(kT0);
    s.fnNoteOwnAnswer(kT0 + Ms(60));
    s.fnFinish(false);

    const TimePoint start = kT0 + Ms(1000);
    s.fnBegin(start, 1, false);
    ASSERT_TRUE(s.fnNextTry(start));
    s.fnNoteRequestSent(start);
    const TimePoint replyEnd = s.fnReplyEnd(start);
    EXPECT_EQ(fnMs(replyEnd) - fnMs(start), 90);
    int tries = 1;
    for (TimePoint now = replyEnd; s.fnNextTry(now); now = s.fnBarrierWaitEnd(now))
        ++tries;
    EXPECT_EQ(tries, CTrySchedule::kTries);
}
