#pragma once

// The steps that write a program into a drive, shared by the project download and the download
// image: the section-size configuration, the final checksum, the DV and automatic-DV blocks, the
// code words and the burn. Each step talks to the drive through the command set only and reports
// a failure by throwing the command set's text (CMsgException); none shows anything. A record, when
// given, collects what reached the drive, so that a failure can say exactly what was written.

#include "taskmgr/DownloadInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class CDriveCmdSet;

// What reached the drive during one download, one item per completed write, in order.
class CDownloadRecord {
public:
    void fnAdd(const QString& item) { m_items.append(item); }
    const QStringList& fnItems() const { return m_items; }
    bool fnIsEmpty() const { return m_items.isEmpty(); }
    // "Written before the failure: a, b, c." or "Nothing was written to the drive."
    QString fnSummary() const;

private:
    QStringList m_items;
};

// The section-size configuration of a drive: the 13 values the drive keeps about its areas.
struct stSectionSizes {
    std::int32_t nDvSection = 0;
    std::int32_t nProgramLen = 0;
    std::int32_t nDhSection = 0;
    std::int32_t nMvSection = 0;
    std::int32_t nXSection = 0;
    std::int32_t nYSection = 0;
    std::int32_t nTcSection = 0; // two words per timer, up-counter and down-counter
    std::int32_t nActualDv = 0;
    std::int32_t nActualAutoDv = 0;
    std::int32_t nAutoDvStart = 0;
    std::int32_t nFatVersion = 0x0101;
    std::int32_t nTSection = 0;
    std::int32_t nTuSection = 0; // timers plus up-counters
    std::int32_t nMhSection = 0; // listed, never written: the drive's MH area is fixed

    static stSectionSizes stFnFrom(IZqDownloadInfo& info);
    bool operator==(const stSectionSizes&) const = default;
};

// The 13 listing lines of a configuration, in the listing's order (DH first), each value right
// aligned in six positions with its comment.
QStringList fnSectionSizeListing(const stSectionSizes& sizes);

// Writes the 13 section sizes in the drive's order (DV, program, DH, MV, X, Y, T+CU+CD, actual DV,
// actual automatic DV, automatic-DV start, table version, T, T+CU); afterWrite(k) runs after the
// k-th write (1 to 13). Throws the failing write's text. Needs the hidden parameters open.
void fnWriteSectionSizes(CDriveCmdSet& cmd, const stSectionSizes& sizes, CDownloadRecord* pRecord,
                         const std::function<void(int)>& afterWrite = {});

// The burn preparation: the program stopped, the burn prepared, a pause of 10 ms (through the
// process clock), then, for the project download, user program mode entered.
void fnPrepareDriveForBurn(CDriveCmdSet& cmd, bool bEnterUserProgMode, CDownloadRecord* pRecord);

// The DV words a download takes from a DV image of dvWords words: the actual DV length from
// index 0 and the automatic-DV length from its start. False when either runs outside the image
// or a length or the start is negative (nothing may then be read or sent).
bool fnDvRangesFit(int dvWords, int actualDv, int autoDvStart, int actualAutoDv);

// The final checksum: the code checksum as seed, then the DV words, then the automatic-DV words;
// written into the last two code words (low word first). False, with nothing written, when there
// are fewer than two code words or a count is negative.
bool fnApplyFinalChecksum(std::uint16_t* pCode, int nCode, std::uint32_t codeChecksum,
                          const std::uint16_t* pDv, int nDv, const std::uint16_t* pAutoDv, int nAutoDv);

// The DV words from index 0 (the actual DV length of them).
void fnWriteDvWords(CDriveCmdSet& cmd, const std::uint16_t* pDv, int nDv, CDownloadRecord* pRecord);
// The automatic-DV words at their start in the drive's DV area.
void fnWriteAutoDvWords(CDriveCmdSet& cmd, const std::uint16_t* pAutoDv, int nAutoDv, int autoDvStart,
                        CDownloadRecord* pRecord);

// The code words, scrambled with the machine key unless it is the plain one.
void fnWriteCodeWords(CDriveCmdSet& cmd, const std::uint16_t* pCode, int nCode, const QString& machineKey,
                      CDownloadRecord* pRecord);

// The debug mode handed to the drive (P2-30).
void fnWriteDebugMode(CDriveCmdSet& cmd, bool bDebugMode, CDownloadRecord* pRecord);

// The program stopped (P5-01 0).
void fnStopDriveProgram(CDriveCmdSet& cmd, CDownloadRecord* pRecord);

// The verification: a pause (ms, 3000 in the product; through the process clock) for the drive
// to burn, then the wait for its end-of-burn bit. True when the bit came.
bool fnVerifyBurn(CDriveCmdSet& cmd, int pauseMs);

// The text of a transfer that failed in `step`: when the failed request got no answer at all, it
// says the drive stopped answering, since the requests after the step only found it gone and
// their own texts would mislead; when the port itself failed, it says so; otherwise (a refusal is
// an answer) the step's text as it is.
QString fnTransferFailureText(const CDriveCmdSet& cmd, const QString& step);
