// The download, the upload and the comparison with the drive, end to end: a device's program and
// its initial values go through the task manager, the command set and the real link into the drive
// simulator on a pseudo-terminal, and come back.

#include "taskmgr/DownloadSteps.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/tests/BusyLoad.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/WaitFor.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/tests/BusyBurnDrives.h"
#include "link/tests/PeerProcess.h"
#include "pou/PouBase.h"

#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Var = CVariableTableBase::Var_UserDB;
constexpr int kPort = 61;
constexpr std::uint8_t kStation = 1;

class COutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        if (!bSuperUserOnly || fnIsSuperUserMode())
            m_lines.append(text);
    }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override { m_lines.clear(); }
    QStringList m_lines;
};

class CProgressUi : public ITaskMgrUi {
public:
    void fnSetProgress(int percent, const QString& text) override {
        m_steps.append(QStringLiteral("%1 %2").arg(percent).arg(text));
    }
    void fnShowProgress(bool bShow) override { m_bShown = bShow; }
    void fnRestartPoller() override { ++m_nRestarts; }
    QStringList m_steps;
    bool m_bShown = false;
    int m_nRestarts = 0;
};

// The request log as short texts: "W rrrr=vvvv" for a register write (0x06), "R rrrr" for a
// register read (0x03), "B a@i+n" for a block write (0xF5), "U a@i+n" for a block read (0xF6).
QStringList fnRequestSummary(const QStringList& requests) {
    QStringList out;
    for (const QString& hex : requests) {
        const QByteArray b = QByteArray::fromHex(hex.toLatin1());
        if (b.size() < 6)
            continue;
        auto word = [&b](int at) {
            return (static_cast<quint8>(b[at]) << 8) | static_cast<quint8>(b[at + 1]);
        };
        const int fc = static_cast<quint8>(b[1]);
        if (fc == 0x06)
            out << QStringLiteral("W %1=%2")
                       .arg(word(2), 4, 16, QLatin1Char('0'))
                       .arg(word(4), 4, 16, QLatin1Char('0'));
        else if (fc == 0x03)
            out << QStringLiteral("R %1").arg(word(2), 4, 16, QLatin1Char('0'));
        else if (fc == 0xF5 || fc == 0xF6) // st fc count area index words|n crc
            out << QStringLiteral("%1 %2@%3+%4")
                       .arg(fc == 0xF5 ? QLatin1Char('B') : QLatin1Char('U'))
                       .arg(static_cast<quint8>(b[3]), 0, 16)
                       .arg(word(4))
                       .arg(fc == 0xF5 ? (static_cast<quint8>(b[2]) - 3) / 2
                                       : static_cast<int>(static_cast<quint8>(b[6])));
        else
            out << QStringLiteral("F %1").arg(fc, 2, 16, QLatin1Char('0'));
    }
    return out;
}

// Consecutive block writes of one area merged into "B a@i+n" runs. A block write whose answer
// did not come in time on a loaded machine is sent again as it was (the link's own try again, the
// same words to the same place): those tries are one write here, and only they.
QStringList fnMergeBlocks(const QStringList& requests) {
    QStringList tries;
    for (const QString& hex : requests) {
        if (!tries.isEmpty() && hex == tries.last() &&
            hex.startsWith(QLatin1String("01F5"), Qt::CaseInsensitive))
            continue;
        tries << hex;
    }
    const QStringList summary = fnRequestSummary(tries);
    QStringList out;
    for (const QString& s : summary) {
        if (s.startsWith(QLatin1String("B ")) && !out.isEmpty() &&
            out.last().startsWith(QLatin1String("B "))) {
            const QString area = s.section(QLatin1Char('@'), 0, 0);
            const QString lastArea = out.last().section(QLatin1Char('@'), 0, 0);
            const int at = s.section(QLatin1Char('@'), 1).section(QLatin1Char('+'), 0, 0).toInt();
            const int n = s.section(QLatin1Char('+'), 1).toInt();
            const int lastAt =
                out.last().section(QLatin1Char('@'), 1).section(QLatin1Char('+'), 0, 0).toInt();
            const int lastN = out.last().section(QLatin1Char('+'), 1).toInt();
            if (area == lastArea && lastAt + lastN == at) {
                out.last() = QStringLiteral("%1@%2+%3").arg(area).arg(lastAt).arg(lastN + n);
                continue;
            }
        }
        out << s;
    }
    return out;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_ui);
        fnSetZqMPOutput(&m_out);
        fnSetTaskMgrUi(&m_progress);
        fnSetClock(&m_clock);
        CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), kStation);
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    }
    void TearDown() override {
        if (m_pDev && m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        m_pDev.reset();
        fnResetCoreContext();
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }

    // A device with global variables holding initial values below and above the automatic DV
    // start, and a program assembled from MSM text into the assembler's code image.
    void fnMakeProgram(int connector, int firstValue = 1234) {
        CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), connector);
        m_pDev = std::make_unique<CDeviceBase>(0, QStringLiteral("Device"));
        m_pTm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        CVariableTableBase& g = *m_pDev->fnGetGlobalVarTable();
        g.fnDeleteAll();
        auto add = [&g](const char* name, const char* type, const char* address, const QString& init) {
            const QString a = QString::fromLatin1(address);
            g.fnAddVar(false, QString::fromLatin1(name), CVarType::VT_VAR, a.isEmpty(), a, QString(), false,
                       QString::fromLatin1(type), QString(), init, nullptr, 0, false, 0.0);
        };
        add("first", "INT", "DV3", QString::number(firstValue));
        add("second", "DINT", "DV10", QStringLiteral("-2"));
        add("a", "INT", "", QStringLiteral("-5"));
        add("b", "DINT", "", QStringLiteral("70000"));
        add("arr", "ARRAY [3] OF INT", "", QStringLiteral("1,2,0x10"));
        ASSERT_TRUE(m_pTm->fnAllocVarAddresses()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString();
        CPOU_BASE* pProgram = m_pTm->fnGetDebugPou();
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("   P_LD MV%1.%2").arg(i).arg(i % 16)
                  << QStringLiteral("   P_OUT MV%1.%2").arg(i + 100).arg(i % 16);
        pProgram->fnSetMsmText(lines);
        std::memset(fnGetOpcodeUseMap().byUsed, 0, sizeof fnGetOpcodeUseMap().byUsed);
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnCompile(pProgram))
            << m_out.m_lines.join(QLatin1Char('\n')).toStdString();
        m_out.m_lines.clear();
    }

    // The same device built again with another initial value of "first".
    void fnRebuild(int firstValue) {
        Var* v = m_pDev->fnGetGlobalVarTable()->fnFindVar(QStringLiteral("first"));
        ASSERT_NE(v, nullptr);
        v->strInitValue = QString::number(firstValue);
        ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
        std::memset(fnGetOpcodeUseMap().byUsed, 0, sizeof fnGetOpcodeUseMap().byUsed);
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnCompile(m_pTm->fnGetDebugPou()));
        m_out.m_lines.clear();
    }

    // The simulator started and the device's link (the fixture's without one) opened on it.
    bool fnStartDrive(int connector, const QStringList& extra = {}, CDeviceBase* pDev = nullptr) {
        if (!m_sim.fnStartSim(QStringList{QStringLiteral("--connector"), QString::number(connector),
                                          QStringLiteral("--burn-delay"), QStringLiteral("0")} +
                              extra))
            return false;
        CComPortPaths::stFnSetPath(kPort, m_sim.fnPath());
        return (pDev ? pDev : m_pDev.get())->fnGetLink()->fnOpen(kPort, 7, 6) == 1;
    }

    void fnStopDrive() {
        m_pDev->fnGetLink()->fnClose(false);
        m_sim.fnStop();
    }
    // The requests of a clean download of the program on CN4, as fnRequestSummary gives them.
    QStringList fnCleanDownloadLog() {
        fnMakeProgram(4);
        EXPECT_TRUE(fnStartDrive(4));
        EXPECT_TRUE(m_pTm->fnDownload());
        const QStringList log = fnRequestSummary(m_sim.fnLog(QStringLiteral("REQ")));
        fnStopDrive();
        return log;
    }
    // The index of the nth request (0-based) starting with the text; -1 for none.
    static int fnIndexOf(const QStringList& log, const char* request, int nth = 0) {
        for (int i = 0, seen = 0; i < log.size(); ++i)
            if (log[i].startsWith(QLatin1String(request)) && seen++ == nth)
                return i;
        return -1;
    }

    std::vector<std::uint16_t> fnDriveWords(int area, int index, int count, CDeviceBase* pDev = nullptr) {
        CDriveCmdSet* pCmd = (pDev ? pDev : m_pDev.get())->fnGetCmdSet();
        std::vector<std::uint16_t> w(static_cast<std::size_t>(count));
        EXPECT_TRUE(pCmd->fnUploadArea(area, index, count, w.data())) << pCmd->fnGetLastError().toStdString();
        return w;
    }
    // The hidden registers refuse a read while the drive is locked.
    bool fnDriveLocked() {
        std::uint16_t v = 0;
        return !m_pDev->fnGetLink()->fnReadRegs(kStation, CDriveCmdSet::REG_SEC_DV, 1, &v);
    }
    std::vector<std::uint16_t> fnCodeImage() {
        CZqMP* pAsm = CZqMP::stFnGetInstance();
        return {pAsm->fnGetCodeBuffer(), pAsm->fnGetCodeBuffer() + pAsm->fnGetCodeLength()};
    }
    const std::vector<std::uint16_t>& fnDvImage() { return m_pDev->fnGetAreaImage()[DEV_AREA_DV]; }
    std::vector<std::uint16_t> fnDvSlice(int at, int n) {
        return {fnDvImage().begin() + at, fnDvImage().begin() + at + n};
    }

    CRecordingUi m_ui;
    COutput m_out;
    CProgressUi m_progress;
    CManualClock m_clock;
    CPeerProcess m_sim;
    std::unique_ptr<CDeviceBase> m_pDev;
    CTaskMgrBase* m_pTm = nullptr;
};

// --- the whole road ---------------------------------------------------------------------------

TEST_F(DownloadTest, DownloadWritesTheSequenceAndTheDriveHoldsTheBuiltWords) {
    for (const int connector : {4, 3}) {
        SCOPED_TRACE(connector);
        fnMakeProgram(connector);
        ASSERT_TRUE(fnStartDrive(connector));
        const int n = m_pTm->fnGetProgramLen();
        const int actualDv = m_pTm->fnGetActualDvLen();
        const int autoStart = m_pTm->fnGetAutoDvStart();
        const int autoLen = m_pTm->fnGetActualAutoDvLen();
        ASSERT_GT(actualDv, 10);
        ASSERT_GT(autoLen, 0);

        // The second drive's download reads its texts from a table that answers each id with
        // "<id>": its closing line is the table's.
        CNumberedUi numbered;
        CRecordingUi& ui = connector == 3 ? numbered : m_ui;
        fnSetUiServices(&ui);
        const bool bDownloaded = m_pTm->fnDownload();
        fnSetUiServices(&m_ui);
        ASSERT_TRUE(bDownloaded) << ui.m_messages.join(QLatin1Char('\n')).toStdString();
        const QStringList log = fnMergeBlocks(m_sim.fnLog(QStringLiteral("REQ")));
        EXPECT_EQ(m_out.m_lines, QStringList{connector == 3 ? QStringLiteral("<62093>")
                                                            : QStringLiteral("Download completely.")});
        // So are its progress texts.
        if (connector == 3) {
            EXPECT_EQ(m_progress.m_steps.mid(m_progress.m_steps.indexOf(QStringLiteral("5 <62639>"))),
                      (QStringList{"5 <62639>", "7 <62640>", "10 <62641>", "15 <62642>", "85 <62643>",
                                   "90 <62644>", "100 <62645>"}));
        }
        EXPECT_TRUE(ui.m_messages.isEmpty());
        EXPECT_FALSE(m_progress.m_bShown);
        EXPECT_EQ(m_progress.m_nRestarts, 1);
        EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched());

        // The drive holds exactly the built words; its last two code words are the FCS pair.
        const std::vector<std::uint16_t> code = fnCodeImage();
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, n), code);
        const auto fcs = CZqMP::stFnGetInstance()->fnGetFcsWords();
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, n - 2, 2),
                  (std::vector<std::uint16_t>{fcs[0], fcs[1]}));
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, 0, actualDv), fnDvSlice(0, actualDv));
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, autoStart, autoLen), fnDvSlice(autoStart, autoLen));
        EXPECT_TRUE(fnDriveLocked());

        // The requests in the order the drive needs them.
        const stSectionSizes s = stSectionSizes::stFnFrom(*m_pTm);
        auto w = [](int reg, int value) {
            return QStringLiteral("W %1=%2")
                .arg(reg, 4, 16, QLatin1Char('0'))
                .arg(value & 0xFFFF, 4, 16, QLatin1Char('0'));
        };
        // The firmware version check reads what it needs; the download proper starts at P3-08.
        const int start = static_cast<int>(log.indexOf(w(0x0310, 0)));
        ASSERT_GT(start, 0) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.first(), QStringLiteral("U 6b@0+10")); // the opcode map in chunks of ten words
        const QStringList expected{w(0x0310, 0),
                                   w(0x0210, DriveCodes::UNLOCK_FIRST_CODE),
                                   w(0x0210, DriveCodes::UNLOCK_SECOND_CODE),
                                   w(0xFE08, s.nDvSection),
                                   w(0xFE0A, n),
                                   w(0xFE0C, s.nDhSection),
                                   w(0xFE0E, s.nMvSection),
                                   w(0xFE10, s.nXSection),
                                   w(0xFE12, s.nYSection),
                                   w(0xFE4C, s.nTcSection),
                                   w(0xFE4E, actualDv),
                                   w(0xFE56, autoLen),
                                   w(0xFE54, autoStart),
                                   w(0xFE58, 0x0101),
                                   w(0xFE50, s.nTSection),
                                   w(0xFE52, s.nTuSection),
                                   w(0x0210, DriveCodes::RUN_CONTROL_CODE),
                                   w(0x0502, 0),
                                   w(0x0502, 2),
                                   w(0x0504, 1),
                                   QStringLiteral("B 1@0+%1").arg(actualDv),
                                   QStringLiteral("B 1@%1+%2").arg(autoStart).arg(autoLen),
                                   QStringLiteral("B 7@0+%1").arg(n),
                                   w(0x023C, 0xFFF7),
                                   w(0x0210, DriveCodes::RUN_CONTROL_CODE),
                                   w(0x0502, 0),
                                   QStringLiteral("R 0504"),
                                   w(0x0210, 0),
                                   w(0x0210, DriveCodes::UNLOCK_SECOND_CODE)};
        EXPECT_EQ(log.mid(start), expected) << log.join(QLatin1Char('\n')).toStdString();

        // Compared with the drive: everything matches.
        EXPECT_TRUE(m_pTm->fnIsDriveProgramMatched());
        EXPECT_EQ(CTaskMgrBase::stFnCompareText(m_pTm->fnCompareWithDrive()), QStringLiteral("Match."));
        EXPECT_TRUE(fnDriveLocked());

        fnStopDrive();
        m_out.m_lines.clear();
        m_progress = CProgressUi();
    }
}

// --- faults ---------------------------------------------------------------------------------

// A table that answers each id with "<id>", and the record's sentence with its items after it.
class CNumberedSummaryUi : public CNumberedUi {
public:
    QString fnLoadString(int id) override {
        return id == 62834 ? QStringLiteral("<62834>%1.") : CNumberedUi::fnLoadString(id);
    }
};

// What the output says reached the drive before a failure, in the language tables' words.
TEST(DownloadRecord, SummaryIsTheLanguageTablesSentence) {
    CDownloadRecord record;
    EXPECT_EQ(record.fnSummary(), QStringLiteral("Nothing was written to the drive."));
    record.fnAdd(QStringLiteral("a"));
    record.fnAdd(QStringLiteral("b"));
    EXPECT_EQ(record.fnSummary(), QStringLiteral("Written before the failure: a, b."));
    CNumberedSummaryUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    EXPECT_EQ(CDownloadRecord().fnSummary(), QStringLiteral("<62833>"));
    EXPECT_EQ(record.fnSummary(), QStringLiteral("<62834>a, b."));
    fnSetUiServices(prev);
}

// Each fault the drive or the line can show ends the download with its text, never with
// "Download completely.", and leaves the drive locked, or, when the drive no longer answers, says
// that its hidden parameters may have been left open; the drive's words are what the record says
// reached it. The request a fault hits is found in the log of a clean download.
TEST_F(DownloadTest, EveryFaultEndsTheDownloadWithItsTextAndTheDriveLocked) {
    struct Case {
        const char* name;
        const char* request; // the first request of the clean log starting with this text
        int nth;             // the nth such request (0-based)
        QStringList fault;   // simulator options; "%1" stands for the request's index
        QString text;        // the message box
        bool bDriveAnswersAfter;
        const char* lastWritten; // the last item the failure's record names; null: no record shown
        // Set: the case runs under a table that answers each id with "<id>" (the record's
        // sentence with "<62834>" before its items) and shows this text.
        const char* numberedText = nullptr;
    };
    const Case cases[] = {
        // The write got no reply, nor did the barriers its next two tries sent: the drive is said
        // to have stopped answering in that step, though it answers the requests that close the
        // lock.
        {"no reply to the MV size",
         "W fe0e",
         0,
         {"--fault", "noreply", "--fault-skip", "%1", "--fault-count", "3"},
         QStringLiteral("The drive stopped answering during the download: Write Sessoin_MV size error!"),
         true,
         "DH size 4096"},
        {"no reply to the MV size, in the language tables' words",
         "W fe0e",
         0,
         {"--fault", "noreply", "--fault-skip", "%1", "--fault-count", "3"},
         QString(),
         true,
         "<62837> 4096",
         "<62501>"},
        // Three frames lost in a row at the T+CU+CD size: the clean-up's own barrier is answered,
        // and the lock is closed.
        {"no reply to the T+CU+CD size",
         "W fe4c",
         0,
         {"--fault", "noreply", "--fault-skip", "%1", "--fault-count", "3"},
         QStringLiteral("The drive stopped answering during the download: Write Sessoin_TC size error!"),
         true,
         nullptr},
        {"bad CRC on the DV words",
         "B 1@0",
         0,
         {"--fault", "badcheck", "--fault-skip", "%1", "--fault-count", "3"},
         QStringLiteral("Fail to download DV content!"),
         true,
         "user program mode"},
        {"bad CRC on the DV words, in the language tables' words",
         "B 1@0",
         0,
         {"--fault", "badcheck", "--fault-skip", "%1", "--fault-count", "3"},
         QString(),
         true,
         "<62845>",
         "<62629>"},
        {"exception on a code block",
         "B 7@",
         5,
         {"--fault", "exception:4", "--fault-skip", "%1", "--fault-count", "3"},
         QStringLiteral("Fail to download Programe content!"),
         true,
         "auto-DV 6 words at 2048"},
        {"exception on the debug mode",
         "W 023c",
         0,
         {"--fault", "exception:4", "--fault-skip", "%1", "--fault-count", "3"},
         QStringLiteral("Set debug mode error!"),
         true,
         "code 162 words at 0"},
        {"burn bit never set",
         "W 0310",
         0,
         {"--burn-never"},
         QStringLiteral("Download Fail(P5_02 check error)!"),
         true,
         nullptr,
         "<62094>"},
        // A port that goes away is said to have failed, with the step it went in, never the text
        // of a later request that found it gone.
        {"port gone during the code",
         "B 7@",
         3,
         {"--fault", "vanish", "--fault-skip", "%1"},
         QStringLiteral("The port failed during the download: Fail to download Programe content!"),
         false,
         "auto-DV 6 words at 2048"},
        {"no reply from the burn check on",
         "R 0504",
         0,
         {"--fault", "noreply", "--fault-skip", "%1", "--fault-count", "100000"},
         QStringLiteral("The drive stopped answering during the download: Download Fail(P5_02 check error)!"),
         false,
         "program stopped"},
        {"no reply from the debug mode on",
         "W 023c",
         0,
         {"--fault", "noreply", "--fault-skip", "%1", "--fault-count", "100000"},
         QStringLiteral("The drive stopped answering during the download: Set debug mode error!"),
         false,
         "code 162 words at 0"},
    };
    const QStringList clean = fnCleanDownloadLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = fnIndexOf(clean, c.request, c.nth);
        ASSERT_GE(index, 0);
        QStringList args;
        for (const QString& a : c.fault)
            args << (a == QLatin1String("%1") ? QString::number(index) : a);
        m_out.m_lines.clear();
        m_ui.m_messages.clear();
        m_progress = CProgressUi();
        CToolbarStatus::stFnGetInstance()->fnSetProgramMatched(false);
        ASSERT_TRUE(fnStartDrive(4, args));
        // A burn check that finds no drive gives up after a few reads.
        m_pDev->fnGetCmdSet()->fnSetBurnWait(400, 200);

        CNumberedSummaryUi numbered;
        CRecordingUi& ui = c.numberedText ? numbered : m_ui;
        fnSetUiServices(&ui);
        const bool bDownloaded = m_pTm->fnDownload();
        fnSetUiServices(&m_ui);
        EXPECT_FALSE(bDownloaded);
        QString text = c.numberedText ? QString::fromLatin1(c.numberedText) : c.text;
        if (!c.bDriveAnswersAfter)
            text += QStringLiteral("\nThe drive's hidden parameters may have been left open.");
        EXPECT_EQ(ui.m_messages, QStringList{text});
        EXPECT_TRUE(m_out.m_lines.contains(text));
        EXPECT_FALSE(m_out.m_lines.contains(QStringLiteral("Download completely.")));
        EXPECT_FALSE(m_out.m_lines.contains(QStringLiteral("<62093>")));
        EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched());
        EXPECT_FALSE(m_progress.m_bShown);
        EXPECT_EQ(m_progress.m_nRestarts, 1);
        if (c.lastWritten) {
            // The output names exactly what reached the drive, the last item before the failure.
            const QStringList summary = m_out.m_lines.filter(
                c.numberedText ? QStringLiteral("<62834>") : QStringLiteral("Written before the failure: "));
            ASSERT_EQ(summary.size(), 1) << m_out.m_lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(summary[0].endsWith(QStringLiteral(", %1.").arg(QLatin1String(c.lastWritten))))
                << summary[0].toStdString();
        }
        if (c.bDriveAnswersAfter) {
            // The last requests close the lock again.
            const QStringList log = fnRequestSummary(m_sim.fnLog(QStringLiteral("REQ")));
            ASSERT_GE(log.size(), 2);
            EXPECT_TRUE(fnDriveLocked());
            EXPECT_EQ(log.mid(log.size() - 2),
                      (QStringList{QStringLiteral("W 0210=0000"),
                                   QStringLiteral("W 0210=%1")
                                       .arg(DriveCodes::UNLOCK_SECOND_CODE, 4, 16, QLatin1Char('0'))}));
        }
        fnStopDrive();
    }
}

// A reply that comes after the link gave up on it is never taken for another request's: the
// download still puts exactly the built words into the drive.
TEST_F(DownloadTest, LateRepliesNeverLandInAnotherRequestsData) {
    const QStringList clean = fnCleanDownloadLog();
    for (const char* request : {"U 6b@0", "W fe0a", "B 7@", "R 0504"}) {
        SCOPED_TRACE(request);
        const int index = fnIndexOf(clean, request);
        ASSERT_GE(index, 0);
        m_out.m_lines.clear();
        m_ui.m_messages.clear();
        ASSERT_TRUE(fnStartDrive(4, {"--latency", "4", "--late-reply", QStringLiteral("%1:400").arg(index)}));
        const bool ok = m_pTm->fnDownload();
        EXPECT_TRUE(fnDriveLocked());
        if (ok) {
            EXPECT_EQ(m_out.m_lines.last(), QStringLiteral("Download completely."));
            const int n = m_pTm->fnGetProgramLen();
            EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, n), fnCodeImage());
            EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, 0, m_pTm->fnGetActualDvLen()),
                      fnDvSlice(0, m_pTm->fnGetActualDvLen()));
        } else {
            EXPECT_EQ(m_ui.m_messages.size(), 1);
            EXPECT_FALSE(m_out.m_lines.contains(QStringLiteral("Download completely.")));
            // The drive answered late, it did not stop answering.
            EXPECT_FALSE(m_ui.m_messages.value(0).startsWith(QStringLiteral("The drive stopped answering")))
                << m_ui.m_messages.value(0).toStdString();
        }
        fnStopDrive();
    }
}

// With two busy processes on the processor the test and the drive run on, twenty downloads in a
// row at 115200 bit/s on CN4, the drive paced at that rate, all go through: a reply that comes
// late under the load is taken as the drive's answer, not as a drive that stopped answering.
// The load stays on that one processor, so the test takes no more of the machine than its case.
TEST_F(DownloadTest, TwentyDownloadsInARowGoThroughUnderLoad) {
    fnMakeProgram(4);
    const busyload::COneProcessor oneProcessor;
    ASSERT_TRUE(oneProcessor.fnIsSet());
    ASSERT_TRUE(m_sim.fnStartSim(
        {"--connector", "4", "--burn-delay", "0", "--pace", "--baud", "5", "--protocol", "6"}));
    CComPortPaths::stFnSetPath(kPort, m_sim.fnPath());
    ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 5, 6), 1);
    busyload::CBusyLoad load(2);
    ASSERT_GT(load.fnCount(), 0);
    std::printf("load: %d busy processes\n", load.fnCount());
    int done = 0;
    for (int i = 0; i < 20; ++i) {
        m_ui.m_messages.clear();
        const bool ok = m_pTm->fnDownload();
        EXPECT_TRUE(ok) << "download " << i << ": " << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        done += ok ? 1 : 0;
    }
    EXPECT_EQ(done, 20);
    const int n = m_pTm->fnGetProgramLen();
    EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, n), fnCodeImage());
}

// A drive that answers nothing: the download fails, says that the drive stopped answering, and
// does so within the bound of the first request's tries (the figure is printed).
TEST_F(DownloadTest, ADownloadToADriveThatAnswersNothingFailsPromptly) {
    for (const int connector : {4, 3}) {
        SCOPED_TRACE("CN" + std::to_string(connector));
        m_ui.m_messages.clear();
        fnMakeProgram(connector);
        ASSERT_TRUE(fnStartDrive(connector, {"--fault", "noreply"}));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m_pTm->fnDownload());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("CN%d: the download to a drive that answers nothing failed after %.2f s\n", connector,
                    seconds);
        ASSERT_EQ(m_ui.m_messages.size(), 1);
        EXPECT_TRUE(m_ui.m_messages[0].startsWith(QStringLiteral("The drive stopped answering")))
            << m_ui.m_messages[0].toStdString();
        EXPECT_LT(seconds, 30.0);
        fnStopDrive();
    }
}

// A drive still burning answers the burn check "not done" twice, then stops answering: the check
// goes on reading to its limit all the same (a drive busy writing its memory answers nothing for
// a while), and the download then says that the drive stopped answering and that its hidden
// parameters may have been left open.
TEST_F(DownloadTest, ADriveThatStopsAnsweringAtTheBurnCheckIsReadToTheCheckLimit) {
    // The download's waits on the fixture's clock: a clean one's, whose first check finds the
    // burn done.
    std::int64_t start = m_clock.fnNowMs();
    const QStringList clean = fnCleanDownloadLog();
    const std::int64_t cleanMs = m_clock.fnNowMs() - start;
    const int firstCheck = fnIndexOf(clean, "R 0504");
    ASSERT_GE(firstCheck, 0);
    for (const int connector : {4, 3}) {
        SCOPED_TRACE("CN" + std::to_string(connector));
        m_ui.m_messages.clear();
        fnMakeProgram(connector);
        ASSERT_TRUE(fnStartDrive(connector, {"--burn-never", "--fault", "noreply", "--fault-skip",
                                             QString::number(firstCheck + 2), "--fault-count", "100000"}));
        // A limit of a second rather than seven, so that the silent reads take seconds, not half a
        // minute.
        m_pDev->fnGetCmdSet()->fnSetBurnWait(1000, 200);
        start = m_clock.fnNowMs();
        EXPECT_FALSE(m_pTm->fnDownload());
        // Six checks, each after the poll interval, the last past the limit, where the clean
        // download made one.
        EXPECT_EQ(m_clock.fnNowMs() - start, cleanMs + 5 * 200);
        ASSERT_EQ(m_ui.m_messages.size(), 1);
        EXPECT_EQ(m_ui.m_messages[0],
                  QStringLiteral("The drive stopped answering during the download: Download Fail(P5_02 check "
                                 "error)!\nThe drive's hidden parameters may have been left open."));
        fnStopDrive();
    }
}

// A drive busy writing its memory after the stop: the burn check's first status read is answered
// 3 s or 4 s late, or no read is answered for 3 s or 4 s. The check reads on until the drive
// shows the burn done, and the download ends done, the drive holding the code and locked.
TEST_F(DownloadTest, ABurnCheckWhoseDriveIsBusyAfterTheStopReadsOnUntilTheBurnIsDone) {
    const int firstCheck = fnIndexOf(fnCleanDownloadLog(), "R 0504");
    ASSERT_GE(firstCheck, 0);
    for (const int connector : {4, 3}) {
        for (const stBusyBurnDrive& c : fnBusyBurnDrives(firstCheck)) {
            SCOPED_TRACE(std::string(c.name) + ", CN" + std::to_string(connector));
            m_ui.m_messages.clear();
            m_out.m_lines.clear();
            fnMakeProgram(connector);
            ASSERT_TRUE(fnStartDrive(connector, c.args));
            EXPECT_TRUE(m_pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(m_ui.m_messages.isEmpty());
            EXPECT_EQ(m_out.m_lines.value(m_out.m_lines.size() - 1), QStringLiteral("Download completely."));
            // The check did meet the busy drive: it read more than once.
            const QStringList log = fnRequestSummary(m_sim.fnLog(QStringLiteral("REQ")));
            EXPECT_GT(log.count(QStringLiteral("R 0504")), 1);
            EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, m_pTm->fnGetProgramLen()), fnCodeImage());
            EXPECT_TRUE(fnDriveLocked());
            fnStopDrive();
        }
    }
}

// A drive that loses two frames in a row (a request, then the barrier of its next try), or that is
// busy once for a second and a half, still takes the whole download, on either connector, and is
// left locked.
TEST_F(DownloadTest, TwoLostFramesOrAReplyASecondAndAHalfLateDoNotFailTheDownload) {
    const QStringList clean = fnCleanDownloadLog();
    const struct {
        const char* name;
        const char* request;
        QStringList fault; // "%1" stands for the request's index
    } cases[] = {
        {"two frames lost at the T+CU+CD size",
         "W fe4c",
         {"--fault", "noreply", "--fault-skip", "%1", "--fault-count", "2"}},
        {"a code block answered 1.5 s late", "B 7@", {"--late-reply", "%1:1500"}},
        {"the burn check answered 1.5 s late", "R 0504", {"--late-reply", "%1:1500"}},
    };
    for (const int connector : {4, 3}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", CN" + std::to_string(connector));
            const int index = fnIndexOf(clean, c.request);
            ASSERT_GE(index, 0);
            QStringList args;
            for (QString a : c.fault)
                args << a.replace(QLatin1String("%1"), QString::number(index));
            m_ui.m_messages.clear();
            fnMakeProgram(connector);
            ASSERT_TRUE(fnStartDrive(connector, args));
            ASSERT_TRUE(m_pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(m_out.m_lines.last(), QStringLiteral("Download completely."));
            EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, m_pTm->fnGetProgramLen()), fnCodeImage());
            EXPECT_TRUE(fnDriveLocked());
            fnStopDrive();
        }
    }
}

// A drive that refuses to be locked again (P2-08 written 0): the download and the upload, which
// otherwise go through, fail with the lock's text and the sentence that the hidden parameters may
// have been left open, from the language tables.
TEST_F(DownloadTest, ALockTheDriveRefusesIsSaidToHaveLeftTheHiddenParametersOpen) {
    const struct {
        const char* name;
        std::function<bool(CTaskMgrBase&)> run;
    } operations[] = {
        {"download", [](CTaskMgrBase& tm) { return tm.fnDownload(); }},
        {"upload", [](CTaskMgrBase& tm) { return tm.fnUpload(); }},
    };
    for (const auto& op : operations) {
        for (const bool numbered : {false, true}) {
            SCOPED_TRACE(std::string(op.name) + (numbered ? ", in the language tables' words" : ""));
            CNumberedUi numberedUi;
            CRecordingUi& ui = numbered ? numberedUi : m_ui;
            m_ui.m_messages.clear();
            fnMakeProgram(4);
            ASSERT_TRUE(fnStartDrive(4, {"--fault", "exception:4", "--fault-match", "0602100000"}));
            fnSetUiServices(&ui);
            EXPECT_FALSE(op.run(*m_pTm));
            ASSERT_EQ(ui.m_messages.size(), 1);
            EXPECT_EQ(ui.m_messages[0],
                      numbered
                          ? QStringLiteral("<62618>\n<64293>")
                          : QStringLiteral("P2-08 set 0 fail!\nThe drive's hidden parameters may have been "
                                           "left open."));
            EXPECT_TRUE(m_pDev->fnGetCmdSet()->fnHiddenMayBeOpen());
            fnSetUiServices(&m_ui);
            fnStopDrive();
        }
    }
}

// A drive busy for 3 s once, at a request anywhere in the download: whatever the download's end,
// the drive is locked afterwards, or the failure says that its hidden parameters may have been
// left open. The lock is read on a new link once the drive has sent every answer it made, as the
// next session finds it. The busy request is every 30th of a clean download in turn, and each of
// the last three (the burn check and the lock's two writes); MOVIK_DOWNLOAD_BUSY_STEP=1 makes it
// every request.
TEST_F(DownloadTest, ADriveBusyForThreeSecondsIsLeftLockedOrTheFailureSaysItMayNotBe) {
    const QStringList clean = fnCleanDownloadLog();
    const int step = qEnvironmentVariableIsSet("MOVIK_DOWNLOAD_BUSY_STEP")
                         ? std::max(1, qEnvironmentVariableIntValue("MOVIK_DOWNLOAD_BUSY_STEP"))
                         : 30;
    std::vector<int> busy;
    for (int k = step; k < clean.size() - 3; k += step)
        busy.push_back(k);
    for (int k = static_cast<int>(clean.size()) - 3; k < clean.size(); ++k)
        busy.push_back(k);
    const QString mayBeOpen = QStringLiteral("The drive's hidden parameters may have been left open.");
    for (const int connector : {4, 3}) {
        for (const int k : busy) {
            SCOPED_TRACE("CN" + std::to_string(connector) + ", request " + std::to_string(k) + " (" +
                         clean.value(k).toStdString() + ") answered 3 s late");
            m_ui.m_messages.clear();
            fnMakeProgram(connector);
            ASSERT_TRUE(fnStartDrive(connector, {"--late-reply", QStringLiteral("%1:3000").arg(k)}));
            const bool ok = m_pTm->fnDownload();
            m_pDev->fnGetLink()->fnClose(false);
            // Every answer the drive made is on the line.
            ASSERT_TRUE(fnWaitUntil([&] {
                return m_sim.fnLog(QStringLiteral("SENT")).size() ==
                       m_sim.fnLog(QStringLiteral("REP")).size();
            }));
            std::unique_ptr<CHCT_COMM> check(connector == 3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
            ASSERT_EQ(check->fnOpen(kPort, 7, 6), 1);
            std::uint16_t v = 0;
            const bool unlocked = check->fnReadRegs(kStation, CDriveCmdSet::REG_SEC_DV, 1, &v);
            EXPECT_FALSE(!unlocked && check->fnLastRequestUnanswered())
                << "the lock check got no answer: " << check->fnGetLastError().toStdString();
            const QString message = m_ui.m_messages.value(0);
            std::printf("CN%d, request %d answered 3 s late: %s, the drive %s\n", connector, k,
                        ok ? "downloaded" : qPrintable(message), unlocked ? "unlocked" : "locked");
            if (ok)
                EXPECT_FALSE(unlocked) << "the download went through and left the drive unlocked";
            else
                EXPECT_TRUE(!unlocked || message.endsWith(mayBeOpen))
                    << "the drive was left unlocked, and the failure does not say so: "
                    << message.toStdString();
            check->fnClose(false);
            m_sim.fnStop();
        }
    }
}

// Connector CN3 behind a USB serial adapter, whose latency timer holds each reply 16 ms on top of
// the drive's own time to answer (8 ms here): the whole download goes through, and the drive
// holds the built words.
TEST_F(DownloadTest, ACn3DownloadBehindAUsbAdapterGoesThrough) {
    fnMakeProgram(3);
    ASSERT_TRUE(fnStartDrive(3, {"--latency", "16", "--fault", "slow:8"}));
    ASSERT_TRUE(m_pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_out.m_lines.last(), QStringLiteral("Download completely."));
    const int n = m_pTm->fnGetProgramLen();
    EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, n), fnCodeImage());
    EXPECT_TRUE(fnDriveLocked());
    fnStopDrive();
}

// Behind the same adapter the drive answers one code chunk after the link has stopped waiting
// for it, as a late wake-up on a loaded computer does to any chunk: the answer that comes before
// the link would send the chunk again is that chunk's answer, and the download goes through.
TEST_F(DownloadTest, ALateAnswerToACodeChunkDoesNotFailTheDownload) {
    fnMakeProgram(3);
    ASSERT_GT(m_pTm->fnGetProgramLen(), 25);
    ASSERT_TRUE(fnStartDrive(3, {"--latency", "16", "--fault", "slow:44", "--fault-match", "F50D070014"}));
    ASSERT_TRUE(m_pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_out.m_lines.last(), QStringLiteral("Download completely."));
    const int n = m_pTm->fnGetProgramLen();
    EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, n), fnCodeImage());
    fnStopDrive();
}

// --- upload and comparison ------------------------------------------------------------------

TEST_F(DownloadTest, UploadReadsBackWhatTheDownloadWrote) {
    fnMakeProgram(4);
    ASSERT_TRUE(fnStartDrive(4));
    ASSERT_TRUE(m_pTm->fnDownload());
    const stSectionSizes sizes = stSectionSizes::stFnFrom(*m_pTm);
    const std::vector<std::uint16_t> code = fnCodeImage();
    const std::vector<std::uint16_t> dvLow = fnDvSlice(0, sizes.nActualDv);
    const std::vector<std::uint16_t> dvAuto = fnDvSlice(sizes.nAutoDvStart, sizes.nActualAutoDv);

    // The device forgets everything the upload brings back; its automatic start moves elsewhere.
    CRelayOperImple& relay = m_pDev->fnGetRelayOper();
    for (int k : {DEV_AREA_DV, DEV_AREA_DH, DEV_AREA_MV, DEV_AREA_X, DEV_AREA_Y, DEV_AREA_T, DEV_AREA_CU,
                  DEV_AREA_CD})
        relay.fnGetRelayInfo(k)->fnSetBound(0, 0, 9);
    relay.fnGetRelayInfo(DEV_AREA_DV)->m_nAutoAllocStart = 100;
    m_pDev->fnDvLowEnd() = 0;
    m_pDev->fnDvHighEnd() = 0;
    m_pTm->fnFreeAreaImages();
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    std::memset(pAsm->fnGetCodeBuffer(), 0, sizeof(std::uint16_t) * code.size());
    pAsm->fnSetCodeLength(0);

    // The upload's progress texts are the language tables'.
    CNumberedUi numbered;
    fnSetUiServices(&numbered);
    const bool bUploaded = m_pTm->fnUpload();
    fnSetUiServices(&m_ui);
    ASSERT_TRUE(bUploaded) << numbered.m_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(numbered.m_messages.isEmpty());
    EXPECT_EQ(m_progress.m_steps.mid(m_progress.m_steps.indexOf(QStringLiteral("5 <62639>"))),
              (QStringList{"5 <62639>", "7 <62646>", "90 <62651>", "100 <62645>"}));
    EXPECT_EQ(fnCodeImage(), code);
    // The drive's automatic start and length come back together, so that the section lengths
    // are the drive's again.
    EXPECT_EQ(stSectionSizes::stFnFrom(*m_pTm), sizes);
    EXPECT_EQ(fnDvSlice(0, sizes.nActualDv), dvLow);
    EXPECT_EQ(fnDvSlice(sizes.nAutoDvStart, sizes.nActualAutoDv), dvAuto);
    EXPECT_EQ(relay.fnGetRelayInfo(DEV_AREA_MH)->fnGetSize(), 128);
    EXPECT_EQ(relay.fnGetRelayInfo(DEV_AREA_NONE)->fnGetSize(), 0x5000 - sizes.nDvSection - sizes.nDhSection);
    EXPECT_TRUE(m_pTm->fnIsSectionSizesMatched());
    EXPECT_TRUE(fnDriveLocked());
}

// What the drive reports is checked before it is used: the upload refuses it with a clear text,
// reads nothing past the code buffer or the DV words, and locks the drive again.
TEST_F(DownloadTest, UploadRefusesSectionSizesThatDoNotFit) {
    struct Case {
        const char* name;
        QStringList regs;
        QString text;
        const char* numbered; // the text under a table that answers each id with "<id>"
    };
    const Case cases[] = {
        {"program longer than the code buffer",
         {"0xFE08=100", "0xFE0A=30000"},
         QStringLiteral("The drive's program of 30000 words does not fit the code buffer of 20480 words!"),
         "<62648>"},
        {"negative program length",
         {"0xFE08=100", "0xFE0A=0x8000"},
         QStringLiteral("The drive's program of -32768 words does not fit the code buffer of 20480 words!"),
         "<62648>"},
        {"DV beyond the data memory",
         {"0xFE08=0x6000"},
         QStringLiteral("The drive reports a DV size of 24576 words (0 to 20480 allowed)!"),
         "<62647>"},
        {"DV and DH beyond the data memory",
         {"0xFE08=0x4000", "0xFE0C=0x1001"},
         QStringLiteral("The drive reports a DH size of 4097 words (0 to 4096 allowed)!"),
         "<62647>"},
        {"automatic DV words past the DV area",
         {"0xFE08=100", "0xFE54=90", "0xFE56=20"},
         QStringLiteral("The drive reports automatic DV words 90 to 109 outside its DV size of 100 words!"),
         "<62650>"},
    };
    fnMakeProgram(4);
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    const int codeLength = pAsm->fnGetCodeLength();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args;
        for (const QString& r : c.regs)
            args << QStringLiteral("--reg") << r;
        m_ui.m_messages.clear();
        ASSERT_TRUE(fnStartDrive(4, args));
        EXPECT_FALSE(m_pTm->fnUpload());
        EXPECT_EQ(m_ui.m_messages, QStringList{c.text});
        CNumberedUi numbered;
        fnSetUiServices(&numbered);
        EXPECT_FALSE(m_pTm->fnUpload());
        fnSetUiServices(&m_ui);
        EXPECT_EQ(numbered.m_messages, QStringList{QString::fromLatin1(c.numbered)});
        EXPECT_FALSE(m_progress.m_bShown);
        EXPECT_TRUE(fnDriveLocked());
        // A refused program length leaves the code buffer as it was.
        if (c.regs.join(QLatin1Char(' ')).contains(QLatin1String("0xFE0A"))) {
            EXPECT_EQ(pAsm->fnGetCodeLength(), codeLength);
        }
        fnStopDrive();
    }
}

TEST_F(DownloadTest, ComparisonFindsAChangedInitialValueAfterARebuild) {
    fnMakeProgram(3);
    ASSERT_TRUE(fnStartDrive(3));
    ASSERT_TRUE(m_pTm->fnDownload());
    EXPECT_EQ(CTaskMgrBase::stFnCompareText(m_pTm->fnCompareWithDrive()), QStringLiteral("Match."));
    EXPECT_TRUE(m_pTm->fnIsDriveProgramMatched());

    fnRebuild(4321);
    EXPECT_EQ(CTaskMgrBase::stFnCompareText(m_pTm->fnCompareWithDrive()), QStringLiteral("It is unmatched!"));
    EXPECT_FALSE(m_pTm->fnIsDriveProgramMatched());
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched());
    EXPECT_TRUE(fnDriveLocked());

    // Downloaded again, the drive holds the new value and matches.
    ASSERT_TRUE(m_pTm->fnDownload());
    EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, 3, 1), std::vector<std::uint16_t>{4321});
    EXPECT_EQ(CTaskMgrBase::stFnCompareText(m_pTm->fnCompareWithDrive()), QStringLiteral("Match."));
    EXPECT_TRUE(m_pTm->fnIsDriveProgramMatched());
}

// The comparison tells a drive that holds another program, or other section sizes, from one that
// could not be read (it stopped answering, refused the code words, left a section size without
// an answer): each is no match, but only a drive that could not be read gives the link's words
// on the failed request.
TEST_F(DownloadTest, TheComparisonTellsADriveThatCouldNotBeReadFromOneThatDiffers) {
    fnMakeProgram(4);
    const int n = CZqMP::stFnGetInstance()->fnGetCodeLength();
    // The comparison's read of the two checksum words: area 7, word n - 2, two words.
    const QString fcsRead =
        QStringLiteral("F60407") + QStringLiteral("%1").arg(n - 2, 4, 16, QLatin1Char('0')).toUpper() + "02";
    enum Result { MATCHES, DIFFERS, UNREAD };
    // Both comparisons: the image read's (the checksum words, then the section sizes) and the
    // comparison command's (the code, DV and auto-DV words, then the section sizes).
    const struct {
        const char* name;
        QStringList faults;
        std::function<void(CDriveCmdSet&)> change; // after the download
        Result matched;                            // fnIsDriveProgramMatched
        Result compared;                           // fnCompareWithDrive
    } cases[] = {
        {"the project's program", {}, {}, MATCHES, MATCHES},
        {"another program of the same length",
         {},
         [n](CDriveCmdSet& cmd) {
             const std::vector<std::uint16_t> other(static_cast<std::size_t>(n), 0x5A5A);
             cmd.fnDownloadProgram(n, other.data(), QString());
         },
         DIFFERS,
         DIFFERS},
        {"another DH size",
         {},
         [](CDriveCmdSet& cmd) {
             CHiddenParaUnlock unlock(cmd);
             cmd.fnWriteSectionDH_Size(static_cast<std::uint16_t>(cmd.fnReadSectionDH_Size() + 1));
             unlock.fnRestore();
         },
         DIFFERS,
         DIFFERS},
        {"the drive stopped", {}, {}, UNREAD, UNREAD},
        // The comparison command does not read the checksum words on their own.
        {"the checksum words refused",
         {"--fault", "exception:2", "--fault-match", fcsRead},
         {},
         UNREAD,
         MATCHES},
        {"the DH size unanswered", {"--fault", "noreply", "--fault-match", "03FE0C"}, {}, UNREAD, UNREAD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fnStartDrive(4, c.faults));
        ASSERT_TRUE(m_pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString();
        CDriveCmdSet& cmd = *m_pDev->fnGetCmdSet();
        if (c.change) {
            ASSERT_NO_THROW(c.change(cmd));
        }
        const std::function<bool(std::optional<QString>*)> comparisons[] = {
            [this](std::optional<QString>* p) { return m_pTm->fnIsDriveProgramMatched(p); },
            [this](std::optional<QString>* p) { return m_pTm->fnCompareWithDrive(p); }};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k == 0 ? "the image read's comparison" : "the comparison command");
            const Result expected = k == 0 ? c.matched : c.compared;
            if (std::string_view(c.name) == "the drive stopped") {
                ASSERT_TRUE(m_sim.fnPause());
            }
            // What a failed request before left as the last error is not taken for the comparison's.
            cmd.fnSetLastError(QStringLiteral("an older failure"));
            std::optional<QString> unread = QStringLiteral("left from before");
            const bool bMatched = comparisons[k](&unread);
            m_sim.fnResume();
            EXPECT_EQ(bMatched, expected == MATCHES);
            if (k == 0) {
                EXPECT_EQ(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched(), expected == MATCHES);
            }
            ASSERT_EQ(unread.has_value(), expected == UNREAD) << unread.value_or(QString()).toStdString();
            if (unread) {
                EXPECT_EQ(*unread, cmd.fnGetLastError()) << "not the link's words on the failed request";
                EXPECT_NE(*unread, QStringLiteral("an older failure"));
                EXPECT_FALSE(unread->trimmed().isEmpty());
            }
        }
        fnStopDrive();
    }
}

// --- firmware instruction check ---------------------------------------------------------------

TEST_F(DownloadTest, AnInstructionTheFirmwareLacksStopsTheDownloadBeforeAnyWrite) {
    struct Case {
        const char* name;
        QString map;     // --opcode-map
        int extraOpcode; // marked used besides the program's; -1 for none
        QString text;    // empty: the check passes
    };
    const QString all = QString(64, QLatin1Char('f'));
    const Case cases[] = {
        {"the drive lacks P_LD", QStringLiteral("fd") + QString(62, QLatin1Char('f')), -1,
         QStringLiteral("Inst : P_LD(0X1) is not support.Please update firmware!")},
        {"the drive supports all", all, -1, QString()},
        {"an opcode without an instruction", QStringLiteral("fe") + QString(62, QLatin1Char('f')), 0,
         QStringLiteral("Inst : Not Found(0X0) is not support.Please update firmware!")},
        // Without the drive's map the built-in one stands in; it lacks opcode 0.
        {"unreadable map, built-in one", QStringLiteral("none"), -1, QString()},
        {"unreadable map, opcode 0", QStringLiteral("none"), 0,
         QStringLiteral("Inst : Not Found(0X0) is not support.Please update firmware!")},
    };
    fnMakeProgram(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.extraOpcode >= 0)
            fnGetOpcodeUseMap().byUsed[c.extraOpcode / 8] |=
                static_cast<std::uint8_t>(1u << (c.extraOpcode % 8));
        m_ui.m_messages.clear();
        ASSERT_TRUE(fnStartDrive(4, {"--opcode-map", c.map}));
        EXPECT_EQ(m_pTm->fnCheckFirmwareInstSupport(), c.text.isEmpty());
        EXPECT_EQ(m_ui.m_messages, c.text.isEmpty() ? QStringList() : QStringList{c.text});
        if (!c.text.isEmpty()) {
            // The text is the language tables'.
            CNumberedUi numbered;
            fnSetUiServices(&numbered);
            EXPECT_FALSE(m_pTm->fnCheckFirmwareInstSupport());
            fnSetUiServices(&m_ui);
            EXPECT_EQ(numbered.m_messages, QStringList{QStringLiteral("<62652>")});
        }
        if (!c.text.isEmpty()) {
            m_ui.m_messages.clear();
            EXPECT_FALSE(m_pTm->fnDownload());
            // Nothing but the map was asked for: no write, the poller never stopped.
            for (const QString& r : fnRequestSummary(m_sim.fnLog(QStringLiteral("REQ"))))
                EXPECT_TRUE(r.startsWith(QLatin1String("U 6b@"))) << r.toStdString();
            EXPECT_EQ(m_progress.m_nRestarts, 0);
        }
        if (c.extraOpcode >= 0)
            fnGetOpcodeUseMap().byUsed[c.extraOpcode / 8] &=
                static_cast<std::uint8_t>(~(1u << (c.extraOpcode % 8)));
        fnStopDrive();
    }
}

TEST_F(DownloadTest, OnlyModelsWithTheOpcodeMapAreChecked) {
    // Q7 has no map to ask for: the check passes without a request, whatever the program uses.
    CDeviceBase q7(1, QStringLiteral("Q7"));
    auto* pTm = static_cast<CTaskMgrBase*>(q7.fnGetTaskMgr());
    fnGetOpcodeUseMap().byUsed[0] |= 1;
    EXPECT_TRUE(pTm->fnCheckFirmwareInstSupport());
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
    fnGetOpcodeUseMap().byUsed[0] &= static_cast<std::uint8_t>(~1u);
}

// --- the listing --------------------------------------------------------------------------

TEST_F(DownloadTest, SuperUserModeWritesTheListingOthersNever) {
    const QString path = CTaskMgrBase::stFnListingPath();
    // The listing's place is beside the program, which copies of this test program started side
    // by side share: they take their turns.
    QLockFile turn(path + QStringLiteral(".test-lock"));
    ASSERT_TRUE(turn.tryLock(testwait::kBoundMs));
    QFile::remove(path);
    fnMakeProgram(4);
    ASSERT_TRUE(fnStartDrive(4));
    ASSERT_TRUE(m_pTm->fnDownload());
    EXPECT_FALSE(QFile::exists(path));

    fnSetSuperUserMode(true);
    ASSERT_TRUE(m_pTm->fnDownload());
    fnSetSuperUserMode(false);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(path);
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));

    const stSectionSizes s = stSectionSizes::stFnFrom(*m_pTm);
    const int n = s.nProgramLen;
    QStringList expected{QStringLiteral("/* Download Codes List ... , Compiled by Tolvane */"), QString(),
                         QStringLiteral(" 0x0101    // Title . Version  "),
                         QStringLiteral(",     13    // Title . No Len  ")};
    expected += fnSectionSizeListing(s);
    expected << QString() << QString() << QStringLiteral("/*Area_V Data...*/") << QString();
    auto words = [&expected](const std::vector<std::uint16_t>& w) {
        for (std::uint16_t x : w)
            expected << QString::asprintf(",0x%04hX", x);
    };
    words(fnDvSlice(0, s.nActualDv));
    expected << QStringLiteral("/*Area_AV Data...*/");
    words(fnDvSlice(s.nAutoDvStart, s.nActualAutoDv));
    expected << QString() << QStringLiteral("/*Area_P Data...*/") << QString();
    words(fnCodeImage());
    expected << QString() << QStringLiteral("/* Compiled File End */")
             << QStringLiteral("/* Source Code List...");
    // The output pane holds the same lines, then the end of the download.
    EXPECT_EQ(m_out.m_lines, QStringList(expected) << QStringLiteral("Download completely."));
    expected += m_pTm->fnGetDebugPou()->fnGetMsmLines();
    expected << QStringLiteral("    End of Source Code---------*/");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[5], QStringLiteral(",%1    // Title . lenSection_DV").arg(s.nDvSection, 6));
    EXPECT_EQ(n, static_cast<int>(fnCodeImage().size()));
}

// --- the whole road with the build driver -----------------------------------------------------

// A project built by the build driver goes into the drive, which then holds exactly the built
// words and compares as "Match."; a changed initial value and a rebuild make it "It is unmatched!"
// until it is downloaded again.
TEST_F(DownloadTest, ABuiltProjectGoesIntoTheDriveAndComparesUntilAnInitialValueChanges) {
    for (const int connector : {4, 3}) {
        SCOPED_TRACE(connector);
        CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), connector);
        auto pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        CDeviceBase* pDev = pProject->fnGetCurDevice();
        auto* pTm = buildsample::fnTaskMgr(*pDev);
        buildsample::fnFillDevice(*pDev);
        Var* pFirst =
            buildsample::fnVar(*pDev->fnGetGlobalVarTable(), QStringLiteral("first"), QStringLiteral("INT"),
                               QStringLiteral("DV3"), QStringLiteral("1234"));
        ASSERT_TRUE(pTm->fnBuildProgram()) << m_out.m_lines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(fnStartDrive(connector, {}, pDev));
        m_out.m_lines.clear();

        ASSERT_TRUE(pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(m_out.m_lines.isEmpty());
        EXPECT_EQ(m_out.m_lines.last(), QStringLiteral("Download completely."));
        CZqMP* pAsm = CZqMP::stFnGetInstance();
        const int n = pAsm->fnGetCodeLength();
        const std::vector<std::uint16_t> code(pAsm->fnGetCodeBuffer(), pAsm->fnGetCodeBuffer() + n);
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, n, pDev), code);
        const auto& dv = pDev->fnGetAreaImage()[DEV_AREA_DV];
        const int actualDv = pTm->fnGetActualDvLen();
        const int autoStart = pTm->fnGetAutoDvStart();
        const int autoLen = pTm->fnGetActualAutoDvLen();
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, 0, actualDv, pDev),
                  std::vector<std::uint16_t>(dv.begin(), dv.begin() + actualDv));
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, autoStart, autoLen, pDev),
                  std::vector<std::uint16_t>(dv.begin() + autoStart, dv.begin() + autoStart + autoLen));
        EXPECT_EQ(dv[3], 1234);
        EXPECT_EQ(CTaskMgrBase::stFnCompareText(pTm->fnCompareWithDrive()), QStringLiteral("Match."));
        EXPECT_TRUE(pTm->fnIsDriveProgramMatched());

        pFirst->strInitValue = QStringLiteral("4321");
        ASSERT_TRUE(pTm->fnBuildProgram());
        EXPECT_EQ(CTaskMgrBase::stFnCompareText(pTm->fnCompareWithDrive()),
                  QStringLiteral("It is unmatched!"));
        EXPECT_FALSE(pTm->fnIsDriveProgramMatched());
        ASSERT_TRUE(pTm->fnDownload());
        EXPECT_EQ(CTaskMgrBase::stFnCompareText(pTm->fnCompareWithDrive()), QStringLiteral("Match."));
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, 3, 1, pDev), std::vector<std::uint16_t>{4321});

        pDev->fnGetLink()->fnClose(false);
        m_sim.fnStop();
    }
}

// --- the steps on their own -------------------------------------------------------------------

TEST(DownloadSteps, DvRangesMustLieInsideTheImage) {
    struct Case {
        int dvWords, actualDv, autoStart, autoLen;
        bool fits;
    } cases[] = {
        {100, 100, 0, 0, true},   {100, 101, 0, 0, false},        {100, 10, 90, 10, true},
        {100, 10, 91, 10, false}, {100, 10, 500, 0, true}, // no automatic word: its start is not read
        {0, 0, 0, 0, true},       {100, -1, 0, 0, false},         {100, 0, -1, 1, false},
        {100, 0, 0, -1, false},   {100, 0, 0x7FFFFFFF, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnDvRangesFit(c.dvWords, c.actualDv, c.autoStart, c.autoLen), c.fits)
            << c.dvWords << " " << c.actualDv << " " << c.autoStart << " " << c.autoLen;
}

TEST(DownloadSteps, FinalChecksumContinuesTheCodeChecksumOverBothDvRuns) {
    const std::uint16_t dv[] = {1, 2, 3};
    const std::uint16_t autoDv[] = {7, 8};
    // The same sum by hand: v = (i << 16) | w, s ^= v, s += v, the index restarting per run.
    auto sum = [](std::uint32_t s, std::initializer_list<std::uint16_t> w) {
        std::uint32_t i = 0;
        for (std::uint16_t x : w) {
            const std::uint32_t v = (i++ << 16) | x;
            s ^= v;
            s += v;
        }
        return s;
    };
    std::uint16_t code[4] = {0x2000, 0x3000, 0xA000, 0x0002};
    ASSERT_TRUE(fnApplyFinalChecksum(code, 4, 0x0002A000u, dv, 3, autoDv, 2));
    const std::uint32_t both = sum(sum(0x0002A000u, {1, 2, 3}), {7, 8});
    EXPECT_EQ(code[2], both & 0xFFFF);
    EXPECT_EQ(code[3], both >> 16);
    // No automatic DV word: the DV words alone; no DV word at all: the code checksum itself.
    ASSERT_TRUE(fnApplyFinalChecksum(code, 4, 0x0002A000u, dv, 3, nullptr, 0));
    EXPECT_EQ(code[2] | (code[3] << 16), sum(0x0002A000u, {1, 2, 3}));
    ASSERT_TRUE(fnApplyFinalChecksum(code, 4, 0x0002A000u, nullptr, 0, nullptr, 0));
    EXPECT_EQ(code[2], 0xA000);
    EXPECT_EQ(code[3], 0x0002);
    // Fewer than two code words: nothing is written.
    std::uint16_t one[1] = {0x1234};
    EXPECT_FALSE(fnApplyFinalChecksum(one, 1, 5, dv, 3, nullptr, 0));
    EXPECT_EQ(one[0], 0x1234);
}

} // namespace
