// The download, the upload and the comparison with the drive, end to end: a device's program and
// its initial values go through the task manager, the command set and the real link into the drive
// simulator on a pseudo-terminal, and come back.

#include "build/DownloadSteps.h"
#include "build/TaskMgr.h"

#include "compiler/assembler/ZqMP.h"
#include "compiler/assembler/ZqMPServices.h"
#include "device/DeviceBase.h"
#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/tests/RecordingUi.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"
#include "link/tests/PeerProcess.h"
#include "pou/PouBase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Var = CVariableTableBase::Var_UserDB;
// kPort is the port number bound to the simulator's pseudo-terminal before the link opens it.
// kStation is stored in the profile and is the station every register read in these tests
// addresses.
constexpr int kPort = 61;
constexpr std::uint8_t kStation = 1;

// Collects the assembler's output lines. A line flagged for super users is kept only in super-user
// mode, so a test can compare the whole output with the one line it expects.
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

// Records each progress step as "percent text", whether progress is shown and how often the poller
// is restarted. The download test expects progress hidden at the end and exactly one restart.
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
        // Byte 0 is the station and byte 1 the function code; frames shorter than six bytes are
        // left out of the summary.
        const QByteArray b = QByteArray::fromHex(hex.toLatin1());
        if (b.size() < 6)
            continue;
        // Big-endian word from two bytes: 0x01 0x2C gives 0x012C (300).
        auto word = [&b](int at) { return (static_cast<quint8>(b[at]) << 8) | static_cast<quint8>(b[at + 1]); };
        const int fc = static_cast<quint8>(b[1]);
        // For a block write, byte 2 counts the bytes after it: the area, two index bytes and two
        // bytes per word, so a count of 23 gives (23 - 3) / 2 = 10 words. A block read carries its
        // word count in byte 6, and any other function code is shown as "F" with its code.
        if (fc == 0x06)
            out << QStringLiteral("W %1=%2").arg(word(2), 4, 16, QLatin1Char('0')).arg(word(4), 4, 16, QLatin1Char('0'));
        else if (fc == 0x03)
            out << QStringLiteral("R %1").arg(word(2), 4, 16, QLatin1Char('0'));
        else if (fc == 0xF5 || fc == 0xF6) // st fc count area index words|n crc
            out << QStringLiteral("%1 %2@%3+%4")
                       .arg(fc == 0xF5 ? QLatin1Char('B') : QLatin1Char('U'))
                       .arg(static_cast<quint8>(b[3]), 0, 16)
                       .arg(word(4))
                       .arg(fc == 0xF5 ? (static_cast<quint8>(b[2]) - 3) / 2 : static_cast<int>(static_cast<quint8>(b[6])));
        else
            out << QStringLiteral("F %1").arg(fc, 2, 16, QLatin1Char('0'));
    }
    return out;
}

// Consecutive block writes of one area merged into "B a@i+n" runs.
QStringList fnMergeBlocks(const QStringList& summary) {
    QStringList out;
    for (const QString& s : summary) {
        // Only a block write directly after another block write can merge. A register write
        // between two blocks starts a new run.
        if (s.startsWith(QLatin1String("B ")) && !out.isEmpty() && out.last().startsWith(QLatin1String("B "))) {
            const QString area = s.section(QLatin1Char('@'), 0, 0);
            const QString lastArea = out.last().section(QLatin1Char('@'), 0, 0);
            const int at = s.section(QLatin1Char('@'), 1).section(QLatin1Char('+'), 0, 0).toInt();
            const int n = s.section(QLatin1Char('+'), 1).toInt();
            const int lastAt = out.last().section(QLatin1Char('@'), 1).section(QLatin1Char('+'), 0, 0).toInt();
            const int lastN = out.last().section(QLatin1Char('+'), 1).toInt();
            // Merges only when the new block starts where the last run ends. "B 1@0+10" then "B
            // 1@10+6" become "B 1@0+16", while a following "B 1@20+6" stays separate.
            if (area == lastArea && lastAt + lastN == at) {
                out.last() = QStringLiteral("%1@%2+%3").arg(area).arg(lastAt).arg(lastN + n);
                continue;
            }
        }
        out << s;
    }
    return out;
}

// Each test gets a fresh core context with the recording UI, output, progress and manual clock
// installed, the station in the profile and the instruction database loaded.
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
        // The link is closed only when a device exists, because a test that failed before
        // fnMakeProgram has none. It is closed before the device is destroyed.
        if (m_pDev && m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        m_pDev.reset();
        fnResetCoreContext();
        // Removes the profile group holding the station and connector this fixture writes, so they
        // do not carry over to later tests.
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }

    // A device with global variables holding initial values below and above the automatic DV
    // start, and a program assembled from MSM text into the assembler's code image.
    void fnMakeProgram(int connector, int firstValue = 1234) {
        // The connector goes into the profile before the device is created. fnStartDrive gives the
        // same connector to the simulator.
        CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), connector);
        m_pDev = std::make_unique<CDeviceBase>(0, QStringLiteral("Device"));
        m_pTm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        CVariableTableBase& g = *m_pDev->fnGetGlobalVarTable();
        // The table is emptied first, so the five variables added below are the only globals.
        g.fnDeleteAll();
        auto add = [&g](const char* name, const char* type, const char* address, const QString& init) {
            const QString a = QString::fromLatin1(address);
            // The fourth argument is true exactly when the address is empty. a, b and arr
            // therefore get their DV words from fnAllocVarAddresses, while first and second stay
            // at DV3 and DV10.
            g.fnAddVar(false, QString::fromLatin1(name), CVarType::VT_VAR, a.isEmpty(), a, QString(), false,
                       QString::fromLatin1(type), QString(), init, nullptr, 0, false, 0.0);
        };
        add("first", "INT", "DV3", QString::number(firstValue));
        add("second", "DINT", "DV10", QStringLiteral("-2"));
        add("a", "INT", "", QStringLiteral("-5"));
        add("b", "DINT", "", QStringLiteral("70000"));
        add("arr", "ARRAY [3] OF INT", "", QStringLiteral("1,2,0x10"));
        // Addresses must be allocated before the program is assembled; on failure the recorded UI
        // messages are printed.
        ASSERT_TRUE(m_pTm->fnAllocVarAddresses()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString();
        CPOU_BASE* pProgram = m_pTm->fnGetDebugPou();
        QStringList lines;
        // Forty pairs make 80 lines. For i = 17 the pair is "P_LD MV17.1" and "P_OUT MV117.1",
        // since the bit is i % 16.
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("   P_LD MV%1.%2").arg(i).arg(i % 16) << QStringLiteral("   P_OUT MV%1.%2").arg(i + 100).arg(i % 16);
        pProgram->fnSetMsmText(lines);
        // The opcode use map is cleared before compiling, so it reflects only this program.
        std::memset(fnGetOpcodeUseMap().byUsed, 0, sizeof fnGetOpcodeUseMap().byUsed);
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnCompile(pProgram)) << m_out.m_lines.join(QLatin1Char('\n')).toStdString();
        // The compile's output is dropped, so a test sees only the lines written by the download.
        m_out.m_lines.clear();
    }

    bool fnStartDrive(int connector, const QStringList& extra = {}) {
        // The simulator gets the connector, a burn delay of 0 and any extra arguments appended
        // after these.
        if (!m_sim.fnStartSim(QStringList{QStringLiteral("--connector"), QString::number(connector),
                                          QStringLiteral("--burn-delay"), QStringLiteral("0")} +
                              extra))
            return false;
        // The pseudo-terminal path is bound to kPort before fnOpen, which must return 1 for the
        // drive to count as started.
        CComPortPaths::stFnSetPath(kPort, m_sim.fnPath());
        return m_pDev->fnGetLink()->fnOpen(kPort, 7, 6) == 1;
    }

    // Uploads count words of an area through the command set. A failed upload fails the test with
    // the command set's last error but still returns the zero-filled buffer.
    std::vector<std::uint16_t> fnDriveWords(int area, int index, int count) {
        std::vector<std::uint16_t> w(static_cast<std::size_t>(count));
        EXPECT_TRUE(m_pDev->fnGetCmdSet()->fnUploadArea(area, index, count, w.data()))
            << m_pDev->fnGetCmdSet()->fnGetLastError().toStdString();
        return w;
    }
    // The hidden registers refuse a read while the drive is locked.
    bool fnDriveLocked() {
        std::uint16_t v = 0;
        // A refused read of REG_SEC_DV means locked, so the result is the negated read status.
        return !m_pDev->fnGetLink()->fnReadRegs(kStation, CDriveCmdSet::REG_SEC_DV, 1, &v);
    }
    // Copies fnGetCodeLength words from the assembler's current code buffer.
    std::vector<std::uint16_t> fnCodeImage() {
        CZqMP* pAsm = CZqMP::stFnGetInstance();
        return {pAsm->fnGetCodeBuffer(), pAsm->fnGetCodeBuffer() + pAsm->fnGetCodeLength()};
    }
    const std::vector<std::uint16_t>& fnDvImage() { return m_pDev->fnGetAreaImage()[DEV_AREA_DV]; }
    // Takes the words from at to at + n of the device's DV image, for comparison with the drive;
    // at + n must not pass the image's end.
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
    // Connectors 4 and 3 each run the whole road in turn. SCOPED_TRACE tags every failure with the
    // connector.
    for (const int connector : {4, 3}) {
        SCOPED_TRACE(connector);
        fnMakeProgram(connector);
        ASSERT_TRUE(fnStartDrive(connector));
        const int n = m_pTm->fnGetProgramLen();
        const int actualDv = m_pTm->fnGetActualDvLen();
        const int autoStart = m_pTm->fnGetAutoDvStart();
        const int autoLen = m_pTm->fnGetActualAutoDvLen();
        // DV must be longer than ten words because second sits at DV10, and the automatic part
        // must not be empty.
        ASSERT_GT(actualDv, 10);
        ASSERT_GT(autoLen, 0);

        ASSERT_TRUE(m_pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString();
        const QStringList log = fnMergeBlocks(fnRequestSummary(m_sim.fnLog(QStringLiteral("REQ"))));
        // After a download the only output line is the completion text, with no UI message and
        // progress hidden.
        EXPECT_EQ(m_out.m_lines, QStringList{QStringLiteral("Download completely.")});
        EXPECT_TRUE(m_ui.m_messages.isEmpty());
        EXPECT_FALSE(m_progress.m_bShown);
        EXPECT_EQ(m_progress.m_nRestarts, 1);
        EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched());

        // The drive holds exactly the built words; its last two code words are the FCS pair.
        const std::vector<std::uint16_t> code = fnCodeImage();
        // The whole code area matches word for word, and its last two words equal the FCS pair the
        // assembler reports.
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, 0, n), code);
        const auto fcs = CZqMP::stFnGetInstance()->fnGetFcsWords();
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_CODE, n - 2, 2), (std::vector<std::uint16_t>{fcs[0], fcs[1]}));
        // DV is compared in its two written parts: the fixed part from 0 and the automatic part
        // from its start.
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, 0, actualDv), fnDvSlice(0, actualDv));
        EXPECT_EQ(fnDriveWords(CDriveCmdSet::AREA_DV, autoStart, autoLen), fnDvSlice(autoStart, autoLen));
        EXPECT_TRUE(fnDriveLocked());

        // The requests in the order the drive needs them.
        const stSectionSizes s = stSectionSizes::stFnFrom(*m_pTm);
        // Builds the summary of a register write. value & 0xFFFF gives a negative value's 16-bit
        // word, so -2 becomes fffe.
        auto w = [](int reg, int value) {
            return QStringLiteral("W %1=%2").arg(reg, 4, 16, QLatin1Char('0')).arg(value & 0xFFFF, 4, 16, QLatin1Char('0'));
        };
        // The firmware version check reads what it needs; the download proper starts at P3-08.
        const int start = static_cast<int>(log.indexOf(w(0x0310, 0)));
        ASSERT_GT(start, 0) << log.join(QLatin1Char('\n')).toStdString();
        // The first request is a block read of area 0x6b, ten words from index 0.
        EXPECT_EQ(log.first(), QStringLiteral("U 6b@0+10")); // the opcode map in chunks of ten words
        // Sequence: the unlock codes, the section sizes and lengths into 0xFE08 to 0xFE58 (the
        // automatic length 0xFE56 before its start 0xFE54), run control and the 0x0502/0x0504
        // writes. Then the two DV blocks in area 1, the code in area 7, 0x023C, run control again,
        // a read of 0x0504, and finally 0 and the second unlock code into 0x0210.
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
        // The tail must equal the list exactly, so an extra, missing or reordered request fails.
        // The merged log is printed on failure.
        EXPECT_EQ(log.mid(start), expected) << log.join(QLatin1Char('\n')).toStdString();

        // Compared with the drive: everything matches.
        EXPECT_TRUE(m_pTm->fnIsDriveProgramMatched());
        EXPECT_EQ(CTaskMgrBase::stFnCompareText(m_pTm->fnCompareWithDrive()), QStringLiteral("Match."));
        EXPECT_TRUE(fnDriveLocked());

        // Closes the link, stops the simulator and resets the output and progress recorders, so
        // the next connector starts clean.
        m_pDev->fnGetLink()->fnClose(false);
        m_sim.fnStop();
        m_out.m_lines.clear();
        m_progress = CProgressUi();
    }
}

} // namespace
