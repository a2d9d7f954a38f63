#pragma once

// The link's rule for answers that come after their request gave up (link/README.md, "After a
// time-out"): what is owed, the barrier a try sends, what a frame settles and when it is believed,
// and when the line is clear again. Frames only: no port, no clock.

#include "link/SerialFrames.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

class COwedAnswers {
public:
    // Entries kept at most (a drive silent for over an hour); beyond, the oldest barrier is given
    // up, and a request still waits for a barrier's answer and the quiet line after it.
    static constexpr std::size_t kMaxEntries = 4096;

    enum class EFrame {
        Own,   // the late answer of an earlier try of the request under way: believed
        Owed,  // the answer of an earlier request (or barrier): dropped, and the list settled
        Noise, // it could answer nothing owed: dropped
    };

    void fnClear();
    bool fnEmpty() const { return m_entries.empty(); }
    std::size_t fnCount() const { return m_entries.size(); }

    // A request whose answer may still come: a try that timed out, or a request sent without
    // waiting for its answer. op names the request (all its tries) it was sent for.
    void fnNoteRequest(const QByteArray& request, std::uint64_t op);
    // Whether the request may go out: nothing is owed by its station (nor by the wildcard 255)
    // that the line has not been seen quiet after. Entries presumed answered by a quiet line
    // still count for what a frame could be, so a request that goes out past them has its answer
    // believed only by the rule of fnTakeFrame.
    bool fnMayGoOut(const QByteArray& request) const;
    // Whether anything at all may still be answered by the request's station, presumed entries
    // included: the request's answer must then be taken by fnTakeFrame.
    bool fnOwesAny(const QByteArray& request) const;

    // The barrier of one try of the request: a harmless read to its station whose answer no owed
    // entry could be given, the standard reads first; the drive's own functions only when
    // bOwnFunctions (the peer has answered one of them). When every shape is owed, a shape that
    // no owed request could be given the answer of, the one least recently sent; its answer then
    // settles only part of what is owed, and the line must be seen quiet after it. false when
    // there is none.
    bool fnChooseBarrier(const QByteArray& request, bool bOwnFunctions, QByteArray& barrier) const;
    // The station's barrier that the try may wait for rather than send another: the station's
    // latest owed entry, when it is a barrier (its answer settles everything the station owes).
    bool fnTrailingBarrier(const QByteArray& request, QByteArray& barrier) const;
    // A try begins: no barrier of its own yet.
    void fnStartTry();
    // The try waits for a barrier sent earlier (fnTrailingBarrier) as its own.
    void fnAdoptBarrier(const QByteArray& barrier);
    // The try's barrier went out: owed from now on.
    void fnNoteBarrier(const QByteArray& barrier, std::uint64_t op);

    // A whole frame read while answers are owed, for the request op under way. Answers come in
    // order, so a frame that could be the answer of owed entries settles the list (of its
    // station) through the earliest of them. It is the request's own late answer only when every
    // entry that could have been given it is an earlier try of that request.
    EFrame fnTakeFrame(const QByteArray& frame, std::uint64_t op);
    // Whether a frame that could be the answer of the try's barrier has come: from then on, once
    // the line stays quiet for a reply wait, the backlog is over (fnLineQuiet).
    bool fnBarrierAnswered() const { return m_bBarrierAnswered; }
    // The line stayed quiet after the try's barrier was answered: the station's entries are
    // presumed answered (or lost), so that a request may go out; they still take the frames that
    // could be theirs, since a quiet line proves nothing about a drive that answers slowly.
    void fnLineQuiet();

    // The lengths of the frames that could answer what is owed (a refusal's among them), for
    // cutting frames out of plain bytes.
    std::vector<int> fnAnswerLengths() const;
    // Whether the frame could be the answer of anything owed (a run of plain bytes whose check
    // happens to be sound is not cut out as a frame unless it could be).
    bool fnCouldAnswerAny(const QByteArray& frame) const;

private:
    struct CEntry {
        QByteArray frame;
        std::uint64_t op = 0;
        bool barrier = false;
        frames::CRequestShape shape;
        bool presumed = false; // the line was seen quiet after it (fnLineQuiet)
    };
    // Whether an entry is of the station (either of them the wildcard).
    static bool stFnSameStation(const CEntry& e, std::uint8_t station);
    void fnAdd(CEntry entry);
    // Erases the station's entries up to and including index last.
    void fnSettleThrough(std::size_t last, std::uint8_t station);

    std::vector<CEntry> m_entries; // in the order they were sent
    QByteArray m_tryBarrier;       // the barrier of the try under way, if it sent one
    bool m_bBarrierAnswered = false;
};
