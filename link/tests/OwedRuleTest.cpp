// The rule for answers that come after their request gave up, frame by frame, without a port: what
// a frame settles, when it is believed, which barrier a try sends, and when the line is clear.

#include "link/OwedAnswers.h"
#include "link/SerialFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace frames;

namespace {

// The RTU answer of a register read: station, 0x03, byte count, the words, CRC.
QByteArray fnRuleReadAnswer(std::uint8_t st, const std::vector<std::uint16_t>& words) {
    QByteArray f;
    f.append(static_cast<char>(st));
    f.append(static_cast<char>(0x03));
    f.append(static_cast<char>(2 * words.size()));
    for (const std::uint16_t w : words) {
        f.append(static_cast<char>(w >> 8));
        f.append(static_cast<char>(w & 0xFF));
    }
    fnAppendCrc(f);
    return f;
}

// The echo a register write is answered with.
QByteArray fnRuleWriteAnswer(const QByteArray& request) {
    QByteArray f = request.left(6);
    fnAppendCrc(f);
    return f;
}

QByteArray fnRuleRefusal(std::uint8_t st, std::uint8_t function, std::uint8_t code) {
    QByteArray f;
    f.append(static_cast<char>(st));
    f.append(static_cast<char>(function ^ 0x80));
    f.append(static_cast<char>(code));
    fnAppendCrc(f);
    return f;
}

// The answer a barrier (any of the harmless reads) is given.
QByteArray fnRuleBarrierAnswer(const QByteArray& barrier) {
    CRequestShape shape;
    EXPECT_TRUE(fnRequestShape(barrier, shape));
    QByteArray f = barrier.left(2);
    if (shape.function == 0xF6) {
        f.append(static_cast<char>(2 * shape.count + 3));
        f.append(barrier.mid(3, 3));
        f.append(QByteArray(2 * shape.count, '\0'));
    } else {
        f.append(static_cast<char>(2 * shape.count));
        f.append(QByteArray(2 * shape.count, '\x01'));
    }
    fnAppendCrc(f);
    EXPECT_TRUE(fnCouldAnswer(barrier, f));
    return f;
}

// A read of 1 word at 0x2000 (request 1) owed, its barrier sent, a refusal (which could be
// either's) and then a quiet line: both are presumed answered. The barrier is given back.
QByteArray fnRulePassedByAQuietLine(COwedAnswers& owed) {
    const QByteArray first = fnRtuReadRegs(1, 0x2000, 1);
    owed.fnNoteRequest(first, 1);
    owed.fnStartTry();
    QByteArray barrier;
    EXPECT_TRUE(owed.fnChooseBarrier(first, false, barrier));
    owed.fnNoteBarrier(barrier, 1);
    EXPECT_EQ(owed.fnTakeFrame(fnRuleRefusal(1, 0x03, 2), 1), COwedAnswers::EFrame::Owed);
    EXPECT_TRUE(owed.fnBarrierAnswered());
    owed.fnLineQuiet();
    return barrier;
}

} // namespace

TEST(OwedRule, AnEarlierTrysLateAnswerIsBelievedAndTheBarrierClearsTheLine) {
    COwedAnswers owed;
    const QByteArray read = fnRtuReadRegs(1, 0x2000, 1);
    EXPECT_TRUE(owed.fnMayGoOut(read));
    owed.fnNoteRequest(read, 7);
    EXPECT_FALSE(owed.fnMayGoOut(read));
    owed.fnStartTry();
    QByteArray barrier;
    ASSERT_TRUE(owed.fnChooseBarrier(read, true, barrier));
    EXPECT_FALSE(fnMayShareAnAnswer(barrier, read));
    owed.fnNoteBarrier(barrier, 7);
    EXPECT_EQ(owed.fnTakeFrame(fnRuleReadAnswer(1, {0x4000}), 7), COwedAnswers::EFrame::Own);
    EXPECT_FALSE(owed.fnMayGoOut(read)) << "the barrier is still owed";
    EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(barrier), 7), COwedAnswers::EFrame::Owed);
    EXPECT_TRUE(owed.fnMayGoOut(read));
    EXPECT_TRUE(owed.fnEmpty());
}

TEST(OwedRule, AFrameSomeoneElseCouldHaveBeenGivenIsNeverBelieved) {
    // Each case: the owed requests (with the request they were sent for), the frame, the request
    // under way; whether the frame is its own answer, and how many entries stay owed.
    const QByteArray read2000 = fnRtuReadRegs(1, 0x2000, 1);
    const QByteArray read2001 = fnRtuReadRegs(1, 0x2001, 1);
    const QByteArray read2words = fnRtuReadRegs(1, 0x2000, 2);
    const QByteArray write = fnRtuWriteReg(1, 0x2000, 0x5000);
    struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, std::uint64_t>> sent;
        QByteArray frame;
        std::uint64_t op;
        COwedAnswers::EFrame expected;
        std::size_t left;
    } cases[] = {
        {"another request's read of as many words",
         {{read2000, 1}},
         fnRuleReadAnswer(1, {0x4000}),
         2,
         COwedAnswers::EFrame::Owed,
         0},
        {"two requests could have been given it",
         {{read2000, 1}, {read2001, 2}},
         fnRuleReadAnswer(1, {0x4001}),
         2,
         COwedAnswers::EFrame::Owed,
         1},
        {"a read of another count",
         {{read2words, 1}, {read2001, 2}},
         fnRuleReadAnswer(1, {0x4001}),
         2,
         COwedAnswers::EFrame::Own,
         0},
        {"the echo of a write",
         {{write, 1}, {read2000, 2}},
         fnRuleWriteAnswer(write),
         2,
         COwedAnswers::EFrame::Owed,
         1},
        {"a refusal could be anyone's",
         {{read2000, 1}, {read2001, 2}},
         fnRuleRefusal(1, 0x03, 2),
         2,
         COwedAnswers::EFrame::Owed,
         1},
        {"another station's answer",
         {{read2000, 1}},
         fnRuleReadAnswer(2, {0x4000}),
         1,
         COwedAnswers::EFrame::Noise,
         1},
        {"a damaged frame",
         {{read2000, 1}},
         fnRuleReadAnswer(1, {0x4000}).left(6) + "\x00",
         1,
         COwedAnswers::EFrame::Noise,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COwedAnswers owed;
        for (const auto& [request, op] : c.sent)
            owed.fnNoteRequest(request, op);
        EXPECT_EQ(owed.fnTakeFrame(c.frame, c.op), c.expected);
        EXPECT_EQ(owed.fnCount(), c.left);
    }
}

TEST(OwedRule, BarriersAreOfShapesNothingOwedSharesAndGoToTheRequestsStation) {
    COwedAnswers owed;
    const QByteArray read = fnRtuReadRegs(1, 0x2000, 1);
    owed.fnNoteRequest(read, 1);
    std::set<QByteArray> sent;
    // A peer that has answered none of the drive's own functions: the standard reads only.
    for (int i = 0; i < 9; ++i) {
        owed.fnStartTry();
        QByteArray barrier;
        ASSERT_TRUE(owed.fnChooseBarrier(read, false, barrier));
        EXPECT_EQ(static_cast<std::uint8_t>(barrier[0]), 1);
        EXPECT_EQ(static_cast<std::uint8_t>(barrier[1]), 0x03);
        EXPECT_FALSE(fnMayShareAnAnswer(barrier, read));
        EXPECT_TRUE(sent.insert(barrier).second) << "a shape sent twice";
        owed.fnNoteBarrier(barrier, 1);
    }
    // Its drive's own functions come after them.
    QByteArray barrier;
    ASSERT_TRUE(owed.fnChooseBarrier(read, true, barrier));
    EXPECT_EQ(static_cast<std::uint8_t>(barrier[1]), 0x67);
    // Another station owes nothing: its requests go out at once, and its barriers start afresh.
    const QByteArray other = fnRtuReadRegs(2, 0x2000, 1);
    EXPECT_TRUE(owed.fnMayGoOut(other));
    owed.fnNoteRequest(other, 2);
    ASSERT_TRUE(owed.fnChooseBarrier(other, false, barrier));
    EXPECT_EQ(barrier, fnRtuReadRegs(2, 0x0300, 2));
    // The wildcard station shares with every station.
    EXPECT_FALSE(owed.fnMayGoOut(fnRtuReadRegs(255, 0x0300, 1)));
}

TEST(OwedRule, WhenTheShapesRunOutTheLineIsClearOnlyOnceItStaysQuietAfterTheBarrier) {
    // A drive silent for long: every barrier shape is owed, none is forgotten, and the next
    // barrier shares its shape with an earlier one. Its answer settles only through that earlier
    // one; once the line is seen quiet after it, the request may go out.
    COwedAnswers owed;
    const QByteArray read = fnRtuReadRegs(1, 0x2000, 1);
    owed.fnNoteRequest(read, 1);
    std::set<QByteArray> shapes;
    for (int i = 0; i < 300; ++i) {
        owed.fnStartTry();
        QByteArray barrier;
        ASSERT_TRUE(owed.fnChooseBarrier(read, true, barrier));
        EXPECT_FALSE(fnMayShareAnAnswer(barrier, read)) << "a barrier of the owed read's shape";
        shapes.insert(barrier);
        owed.fnNoteBarrier(barrier, 2 + i);
    }
    EXPECT_EQ(owed.fnCount(), 301u) << "nothing is forgotten";
    EXPECT_EQ(shapes.size(), 75u);
    owed.fnStartTry();
    QByteArray barrier;
    ASSERT_TRUE(owed.fnChooseBarrier(read, true, barrier));
    owed.fnNoteBarrier(barrier, 400);
    // A shape already owed: its answer settles through its earliest owed barrier, one of the
    // first 75 at the latest, and the rest of the 300 stay owed.
    EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(barrier), 400), COwedAnswers::EFrame::Owed);
    EXPECT_TRUE(owed.fnBarrierAnswered());
    EXPECT_GT(owed.fnCount(), 200u);
    EXPECT_FALSE(owed.fnMayGoOut(read));
    owed.fnLineQuiet();
    EXPECT_TRUE(owed.fnMayGoOut(read));
}

TEST(OwedRule, WhenTheShapesRunOutTheBarrierSettlesTheMostAndItsAnswerIsCounted) {
    // A drive silent for long: every barrier shape is owed, none is forgotten, and the next
    // barrier shares its shape with earlier ones: the shape whose earliest owed entry is the
    // latest, since its answer settles through that entry. A barrier sent while k entries of its
    // shape are owed is settled by the (k+1)-th frame of that shape; a quiet line after its
    // answer only lets the request go out.
    COwedAnswers owed;
    const QByteArray read = fnRtuReadRegs(1, 0x2000, 1);
    owed.fnNoteRequest(read, 1);
    std::vector<QByteArray> sent;
    for (int i = 0; i < 300; ++i) {
        owed.fnStartTry();
        QByteArray barrier;
        ASSERT_TRUE(owed.fnChooseBarrier(read, true, barrier));
        EXPECT_FALSE(fnMayShareAnAnswer(barrier, read)) << "a barrier of the owed read's shape";
        sent.push_back(barrier);
        owed.fnNoteBarrier(barrier, 2 + i);
    }
    EXPECT_EQ(owed.fnCount(), 301u) << "nothing is forgotten";
    EXPECT_EQ(std::set<QByteArray>(sent.begin(), sent.end()).size(), 75u);
    owed.fnStartTry();
    QByteArray barrier;
    ASSERT_TRUE(owed.fnChooseBarrier(read, true, barrier));
    EXPECT_EQ(barrier, sent[74]) << "the shape first sent last";
    owed.fnNoteBarrier(barrier, 400);
    const auto sameShape = std::count(sent.begin(), sent.end(), barrier);
    EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(barrier), 400), COwedAnswers::EFrame::Owed);
    EXPECT_TRUE(owed.fnBarrierAnswered());
    // Through the 75th entry after the read: the read and every other shape are settled.
    EXPECT_EQ(owed.fnCount(), static_cast<std::size_t>(sameShape));
    EXPECT_FALSE(owed.fnMayGoOut(read));
    for (auto k = sameShape - 1; k > 0; --k)
        EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(barrier), 400), COwedAnswers::EFrame::Owed);
    EXPECT_FALSE(owed.fnMayGoOut(read)) << "one frame is still to come";
    EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(barrier), 400), COwedAnswers::EFrame::Owed);
    EXPECT_TRUE(owed.fnMayGoOut(read));
    EXPECT_TRUE(owed.fnEmpty());
}

TEST(OwedRule, WhatAQuietLineLetsPassStillTakesEveryFrameThatCouldBeItsAnswer) {
    // A quiet line after the barrier's answer lets the next request go out, but the entries it
    // passed may still be answered by a drive that answers slowly: a frame that could be theirs
    // is never the new request's, however long it took to come.
    COwedAnswers owed;
    const QByteArray barrier = fnRulePassedByAQuietLine(owed);
    const QByteArray next = fnRtuReadRegs(1, 0x2001, 1);
    EXPECT_TRUE(owed.fnMayGoOut(next));
    EXPECT_TRUE(owed.fnOwesAny(next));
    owed.fnNoteRequest(next, 2);
    // The barrier's late answer settles what was passed; a frame of the next read's shape is then
    // its own.
    EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(barrier), 2), COwedAnswers::EFrame::Owed);
    EXPECT_TRUE(owed.fnCouldAnswerAny(fnRuleReadAnswer(1, {0x4001})));
    EXPECT_EQ(owed.fnTakeFrame(fnRuleReadAnswer(1, {0x4001}), 2), COwedAnswers::EFrame::Own);
    EXPECT_TRUE(owed.fnEmpty());
    EXPECT_FALSE(owed.fnCouldAnswerAny(fnRuleReadAnswer(1, {0x4001})));
}

TEST(OwedRule, APassedEntryOfTheRequestsShapeKeepsItsAnswerFromBeingBelieved) {
    COwedAnswers owed;
    const QByteArray barrier = fnRulePassedByAQuietLine(owed);
    // Say the refusal was the first read's: the barrier is still owed, presumed. A read of its shape
    // goes out, and the frame of that shape is the barrier's as much as the read's.
    CRequestShape shape;
    ASSERT_TRUE(fnRequestShape(barrier, shape));
    const QByteArray next = fnRtuReadRegs(1, 0x2000, static_cast<std::uint16_t>(shape.count));
    ASSERT_TRUE(owed.fnMayGoOut(next));
    owed.fnNoteRequest(next, 2);
    EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(next), 2), COwedAnswers::EFrame::Owed);
    EXPECT_EQ(owed.fnTakeFrame(fnRuleBarrierAnswer(next), 2), COwedAnswers::EFrame::Own);
}

TEST(OwedRule, ARefusalOfTheBarrierMayBeTheRequestsSoTheLineMustFallQuiet) {
    // A standard peer refuses the barrier's registers; the refusal could also be the owed read's.
    COwedAnswers owed;
    const QByteArray read = fnRtuReadRegs(1, 0x2000, 1);
    owed.fnNoteRequest(read, 1);
    owed.fnStartTry();
    QByteArray barrier;
    ASSERT_TRUE(owed.fnChooseBarrier(read, false, barrier));
    owed.fnNoteBarrier(barrier, 1);
    EXPECT_EQ(owed.fnTakeFrame(fnRuleRefusal(1, 0x03, 2), 1), COwedAnswers::EFrame::Owed);
    EXPECT_FALSE(owed.fnMayGoOut(read));
    EXPECT_TRUE(owed.fnBarrierAnswered());
    owed.fnLineQuiet();
    EXPECT_TRUE(owed.fnMayGoOut(read));
}

TEST(OwedRule, TheListIsBoundedByGivingUpTheOldestBarrierNeverARequest) {
    COwedAnswers owed;
    const QByteArray read = fnRtuReadRegs(1, 0x2000, 1);
    owed.fnNoteRequest(read, 1);
    const QByteArray barrier = fnRtuReadRegs(1, 0x0300, 2);
    for (std::size_t i = 0; i < COwedAnswers::kMaxEntries + 10; ++i)
        owed.fnNoteBarrier(barrier, 2);
    EXPECT_EQ(owed.fnCount(), COwedAnswers::kMaxEntries);
    // The read is still owed: its late answer is still not anyone else's.
    EXPECT_EQ(owed.fnTakeFrame(fnRuleReadAnswer(1, {0x4000}), 3), COwedAnswers::EFrame::Owed);
    EXPECT_EQ(owed.fnCount(), COwedAnswers::kMaxEntries - 1);
}
