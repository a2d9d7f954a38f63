// The steps that write a program into a drive (see DownloadSteps.h).

#include "taskmgr/DownloadSteps.h"

#include "foundation/Clock.h"
#include "foundation/FileIO.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"

#include <array>

// Carries out the single writes of a download through the drive command set, and after each one
// returns, adds a note of what was written to an optional record that later feeds the failure
// summary. Section sizes are gathered from the download info into one structure. That structure is
// both listed as text lines and written to the drive one value at a time, with an optional
// progress callback. The DV range and checksum helpers check their inputs and return false before
// touching any memory. The last helper turns the command set's failure state into the text for a
// failed step.
QString CDownloadRecord::fnSummary() const {
    if (m_items.isEmpty())
        return fnUiString(62833, "Nothing was written to the drive.");
    // Items are joined in write order: with "burn prepared" and "DV 12 words at 0" the text reads
    // "Written before the failure: burn prepared, DV 12 words at 0."
    return fnUiString(62834, "Written before the failure: %1.").arg(m_items.join(QStringLiteral(", ")));
}

stSectionSizes stSectionSizes::stFnFrom(IZqDownloadInfo& info) {
    stSectionSizes s;
    s.nDvSection = info.fnGetDvSectionLen();
    s.nProgramLen = info.fnGetProgramLen();
    s.nDhSection = info.fnGetDhSectionLen();
    s.nMvSection = info.fnGetMvSectionLen();
    s.nXSection = info.fnGetXSectionLen();
    s.nYSection = info.fnGetYSectionLen();
    s.nTcSection = info.fnGetTcSectionLen();
    s.nActualDv = info.fnGetActualDvLen();
    s.nActualAutoDv = info.fnGetActualAutoDvLen();
    s.nAutoDvStart = info.fnGetAutoDvStart();
    // The table version comes from the command set's constant, not from the download info, so the
    // structure's 0x0101 default is replaced here.
    s.nFatVersion = CDriveCmdSet::FAT_TABLE_VERSION;
    s.nTSection = info.fnGetTSectionLen();
    // The T+CU size is the timer length read again plus the up-counter length; with 8 timer words
    // and 4 up-counter words it is 12.
    s.nTuSection = info.fnGetTSectionLen() + info.fnGetCuSectionLen();
    s.nMhSection = info.fnGetMhSectionLen();
    return s;
}

QStringList fnSectionSizeListing(const stSectionSizes& s) {
    // The listing has its own order, DH first and MH included, unlike the write order of
    // fnWriteSectionSizes, and the table version is not listed. With nDhSection 42 the first line
    // is ",    42    // Title . lenSession_DH".
    const std::array<std::pair<const char*, std::int32_t>, 13> rows{{
        {",%6d    // Title . lenSession_DH", s.nDhSection},
        {",%6d    // Title . lenSection_DV", s.nDvSection},
        {",%6d    // Title . lenSession_MH", s.nMhSection},
        {",%6d    // Title . lenSession_MV", s.nMvSection},
        {",%6d    // Title . lenSession_X", s.nXSection},
        {",%6d    // Title . lenSession_Y", s.nYSection},
        {",%6d    // Title . lenSection_TC", s.nTcSection},
        {",%6d    // Title . lenSection_P", s.nProgramLen},
        {",%6d    // Title . lenDownLoad_DV", s.nActualDv},
        {",%6d    // Title . lenTimer", s.nTSection},
        {",%6d    // Title . lenTimer+lenCu", s.nTuSection},
        {",%6d    // Title . AV ofs in DV", s.nAutoDvStart},
        {",%6d    // Title . AV actual size", s.nActualAutoDv},
    }};
    QStringList out;
    for (const auto& [format, value] : rows)
        out.append(QString::asprintf(format, static_cast<int>(value)));
    return out;
}

namespace {

void fnNote(CDownloadRecord* pRecord, const QString& item) {
    if (pRecord)
        pRecord->fnAdd(item);
}

// Builds items such as "DV 100 words at 0", with the count and start in plain decimal.
QString fnWordsItem(const QString& what, int count, int at) {
    return fnUiString(62835, "%1 %2 words at %3").arg(what).arg(count).arg(at);
}

} // namespace

void fnWriteSectionSizes(CDriveCmdSet& cmd, const stSectionSizes& s, CDownloadRecord* pRecord,
                         const std::function<void(int)>& afterWrite) {
    using Write = void (CDriveCmdSet::*)(std::uint16_t);
    struct Row {
        Write write;
        std::int32_t value;
        int id;
        const char* name;
        const char* area; // the drive's name of the area a "%1 size" counts, else null
    };
    // The rows follow the drive's write order. Rows with an area share text 62837 and fill its %1
    // with the area name; the others use their own text.
    const std::array<Row, 13> rows{{
        {&CDriveCmdSet::fnWriteSectionDV_Size, s.nDvSection, 62837, "%1 size", "DV"},
        {&CDriveCmdSet::fnWriteSectionP_Size, s.nProgramLen, 62838, "program length", nullptr},
        {&CDriveCmdSet::fnWriteSectionDH_Size, s.nDhSection, 62837, "%1 size", "DH"},
        {&CDriveCmdSet::fnWriteSectionMV_Size, s.nMvSection, 62837, "%1 size", "MV"},
        {&CDriveCmdSet::fnWriteSectionX_Size, s.nXSection, 62837, "%1 size", "X"},
        {&CDriveCmdSet::fnWriteSectionY_Size, s.nYSection, 62837, "%1 size", "Y"},
        {&CDriveCmdSet::fnWriteSectionTC_Size, s.nTcSection, 62837, "%1 size", "T+CU+CD"},
        {&CDriveCmdSet::fnWriteActualDV_Size, s.nActualDv, 62839, "actual DV length", nullptr},
        {&CDriveCmdSet::fnWriteActualAutoDV_Size, s.nActualAutoDv, 62840, "actual auto-DV length", nullptr},
        {&CDriveCmdSet::fnWriteAutoDV_StartAddr, s.nAutoDvStart, 62841, "auto-DV start", nullptr},
        {&CDriveCmdSet::fnWriteFAT_TableVersion, s.nFatVersion, 62842, "table version", nullptr},
        {&CDriveCmdSet::fnWriteSectionT_Size, s.nTSection, 62837, "%1 size", "T"},
        {&CDriveCmdSet::fnWriteSectionTU_Size, s.nTuSection, 62837, "%1 size", "T+CU"},
    }};
    int k = 0;
    for (const Row& row : rows) {
        (cmd.*row.write)(static_cast<std::uint16_t>(row.value));
        const QString name = row.area ? fnUiString(row.id, row.name).arg(QLatin1String(row.area))
                                      : fnUiString(row.id, row.name);
        // The note follows a write that returned, so when a write throws, the record ends with the
        // previous row and the failing one is not listed as written.
        fnNote(pRecord, QStringLiteral("%1 %2").arg(name).arg(row.value));
        if (afterWrite)
            afterWrite(++k);
    }
}

void fnPrepareDriveForBurn(CDriveCmdSet& cmd, bool bEnterUserProgMode, CDownloadRecord* pRecord) {
    // Each note is made after its command returns, so a throw from the burn preparation leaves
    // only "program stopped" in the record.
    cmd.fnRunProgram(false);
    fnNote(pRecord, fnUiString(62843, "program stopped"));
    cmd.fnPrepareBurn();
    fnNote(pRecord, fnUiString(62844, "burn prepared"));
    fnGetClock()->fnSleepMs(10);
    if (bEnterUserProgMode) {
        cmd.fnEnterUserProgMode();
        fnNote(pRecord, fnUiString(62845, "user program mode"));
    }
}

bool fnDvRangesFit(int dvWords, int actualDv, int autoDvStart, int actualAutoDv) {
    if (dvWords < 0 || actualDv < 0 || autoDvStart < 0 || actualAutoDv < 0)
        return false;
    if (actualDv > dvWords)
        return false;
    // An automatic-DV length of 0 takes no words, so its start is not checked. The sum is widened
    // against int overflow: with dvWords 100 and length 20, a start of 90 gives 110 and fails,
    // while 80 gives 100 and fits.
    return actualAutoDv == 0 || static_cast<long long>(autoDvStart) + actualAutoDv <= dvWords;
}

bool fnApplyFinalChecksum(std::uint16_t* pCode, int nCode, std::uint32_t codeChecksum,
                          const std::uint16_t* pDv, int nDv, const std::uint16_t* pAutoDv, int nAutoDv) {
    // A null array is accepted only with a count of 0. Fewer than two code words leave no room for
    // the checksum.
    if (!pCode || nCode < 2 || nDv < 0 || nAutoDv < 0 || (nDv > 0 && !pDv) || (nAutoDv > 0 && !pAutoDv))
        return false;
    // The word checksum needs a first array even when it is empty.
    static const std::uint16_t kNone = 0;
    // kNone stands in for a null DV array, and with nDv 0 none of its words is counted.
    fnCalcWordChecksum(pCode, nCode, codeChecksum, pDv ? pDv : &kNone, nDv, pAutoDv, nAutoDv);
    return true;
}

void fnWriteDvWords(CDriveCmdSet& cmd, const std::uint16_t* pDv, int nDv, CDownloadRecord* pRecord) {
    cmd.fnDownloadDV(nDv, pDv);
    fnNote(pRecord, fnWordsItem(QStringLiteral("DV"), nDv, 0));
}

void fnWriteAutoDvWords(CDriveCmdSet& cmd, const std::uint16_t* pAutoDv, int nAutoDv, int autoDvStart,
                        CDownloadRecord* pRecord) {
    cmd.fnDownloadAutoDV(nAutoDv, pAutoDv, autoDvStart);
    fnNote(pRecord, fnWordsItem(QStringLiteral("auto-DV"), nAutoDv, autoDvStart));
}

void fnWriteCodeWords(CDriveCmdSet& cmd, const std::uint16_t* pCode, int nCode, const QString& machineKey,
                      CDownloadRecord* pRecord) {
    cmd.fnDownloadProgram(nCode, pCode, machineKey);
    fnNote(pRecord, fnWordsItem(fnUiString(62836, "code"), nCode, 0));
}

void fnWriteDebugMode(CDriveCmdSet& cmd, bool bDebugMode, CDownloadRecord* pRecord) {
    cmd.fnSetDebugMode(bDebugMode);
    fnNote(pRecord, bDebugMode ? fnUiString(62846, "debug mode on") : fnUiString(62847, "debug mode off"));
}

void fnStopDriveProgram(CDriveCmdSet& cmd, CDownloadRecord* pRecord) {
    cmd.fnRunProgram(false);
    fnNote(pRecord, fnUiString(62843, "program stopped"));
}

bool fnVerifyBurn(CDriveCmdSet& cmd, int pauseMs) {
    fnGetClock()->fnSleepMs(pauseMs);
    return cmd.fnWaitBurnDone();
}

QString fnTransferFailureText(const CDriveCmdSet& cmd, const QString& step) {
    // A port failure is checked before a missing answer, so it wins when both are set; a refused
    // request falls through to the step's own text.
    if (cmd.fnLastFailurePortFailed())
        return fnUiString(64291, "The port failed during the download: %1").arg(step);
    if (!cmd.fnLastFailureUnanswered())
        return step;
    return fnUiString(62501, "The drive stopped answering during the download: %1").arg(step);
}
