// The parameter manager against a mock link: file names and the choice of file, the ".PCF" file
// with its checks, upload runs, and the download's refusals and failure report.
#include "link/ParaMgr.h"

#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"
#include "link/tests/DriveCmdSetFake.h"
#include "link/tests/LinkTestSupport.h"

#include "foundation/FileContainer.h"
#include "foundation/MsgException.h"
#include "foundation/Storage.h"
#include "foundation/tests/RecordingUi.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <map>

namespace {

// The device end of the provider chain.
struct CCmdHost : ICmdImpl {
    CDriveCmdSet* pCmd = nullptr;
    CDriveCmdSet* fnGetCmdSet() override { return pCmd; }
};

CParaItem fnMgrItem(int group, int index, std::uint16_t attr, std::int64_t value) {
    CParaItem item;
    item.m_nGroup = group;
    item.m_nIndex = index;
    item.m_cfg[0] = 0x7FFF;
    item.m_cfg[1] = 0xFFFF;
    item.m_cfg[2] = 0x8000;
    item.m_cfg[6] = attr;
    item.fnSetValue(value, 0);
    return item;
}

class ParaMgrTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CNiceLink link;
    CDriveCmdSet cmd;
    CCmdHost host;
    CParaMgr mgr;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cmd.fnSetLink(&link);
        host.pCmd = &cmd;
        mgr.fnSetCmdProvider(&host);
        mgr.fnSetCfgFolder(dir.path());
        mgr.m_devInfo.m_nFamily = 3;
        mgr.m_devInfo.m_nSeries = 6;
        mgr.m_devInfo.m_nType = 5;
        mgr.m_devInfo.m_nVersion1 = 12;
        mgr.m_devInfo.m_nVersion2 = 4;
    }
    // Two normal groups and one hidden group with a few items of different kinds.
    void fnFillTable(int axes) {
        mgr.m_nAxisCount = axes;
        mgr.m_nNormalGroups = 2;
        mgr.m_nHiddenGroups = 1;
        mgr.m_groups = {
            {fnMgrItem(0, 0, 0x0000, -5), fnMgrItem(0, 1, 0x2000, 70000), fnMgrItem(0, 2, 0x0010, 9)},
            {fnMgrItem(1, 0, 0x4000, 0xAB), fnMgrItem(1, 1, 0x0003, 150), fnMgrItem(1, 2, 0x0080, 65000)},
            {fnMgrItem(-1, 0, 0x0080, 1)}};
        for (auto& g : mgr.m_groups)
            for (auto& item : g)
                item.fnSetCmdProvider(&mgr);
    }
    void touch(const QString& name) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(ParaMgrTest, FileNamesAndTheChoiceOfFile) {
    EXPECT_EQ(mgr.fnGetCfgFileName(), dir.path() + "/000300060005_12_4.PCF");
    int m = 0, s = 0;
    EXPECT_TRUE(mgr.fnParseCfgFileName("000300060005_10_9.PCF", m, s));
    EXPECT_EQ(std::make_pair(m, s), std::make_pair(10, 9));
    for (const char* bad :
         {"000300070000_12_1.PCF", "000300060005_12.PCF", "000300060005.PCF", "000300060005_a_1.PCF"})
        EXPECT_FALSE(mgr.fnParseCfgFileName(bad, m, s)) << bad;

    touch("000300060005_10_9.PCF");
    touch("000300060005_12_1.PCF");
    touch("000300060005_9_30.PCF");
    touch("000300070000_13_0.PCF"); // another series: never taken
    QString path;
    mgr.fnGetLatestCfgFullPathName(path, m, s);
    EXPECT_EQ(path, dir.path() + "/000300060005_12_1.PCF");
    EXPECT_EQ(std::make_pair(m, s), std::make_pair(12, 1));

    // No exact file: the newest one is read (here an empty, broken one) and the identity's
    // versions follow it.
    EXPECT_TRUE(fnFailed(mgr.fnLoadCfgFile()));
    EXPECT_EQ(mgr.m_devInfo.m_nVersion1, 12);
    EXPECT_EQ(mgr.m_devInfo.m_nVersion2, 1);

    // Nothing matching at all: E_FAIL, versions 0 and 0.
    QTemporaryDir empty;
    mgr.fnSetCfgFolder(empty.path());
    EXPECT_EQ(mgr.fnLoadCfgFile(), E_FAIL);
    EXPECT_EQ(mgr.m_devInfo.m_nVersion1, 0);
    EXPECT_EQ(mgr.m_devInfo.m_nVersion2, 0);
}

TEST_F(ParaMgrTest, ParameterFileRoundTrip) {
    fnFillTable(3);
    mgr.m_groups[1][1].fnSetValue(-7, 2);
    const QString path = mgr.fnGetCfgFileName();
    ASSERT_EQ(mgr.fnWriteCfgFile(dir.path(), path), S_OK);
    int type = 0, kind = 0;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_EQ(fnCheckHeader(f.readAll(), type, kind, true), CR_OK);
    EXPECT_EQ(kind, 5);

    CParaMgr back;
    ASSERT_EQ(back.fnReadCfgFile(path), S_OK);
    EXPECT_EQ(back.m_nAxisCount, 3);
    EXPECT_EQ(back.m_nNormalGroups, 2);
    EXPECT_EQ(back.m_nHiddenGroups, 1);
    ASSERT_EQ(back.fnGetGroupCount(), 3);
    for (int g = 0; g < 3; ++g) {
        ASSERT_EQ(back.m_groups[g].size(), mgr.m_groups[g].size());
        for (std::size_t i = 0; i < back.m_groups[g].size(); ++i) {
            EXPECT_EQ(back.m_groups[g][i].m_cfg, mgr.m_groups[g][i].m_cfg);
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(back.m_groups[g][i].fnGetValue(a), mgr.m_groups[g][i].fnGetValue(a));
        }
    }
    EXPECT_EQ(back.fnFindItem(-1, 0)->fnGetValue(0), 1);
    EXPECT_EQ(back.fnFindItem(1, 1)->fnGetValue(2), -7);
}

TEST_F(ParaMgrTest, LoadReportsEachNormalParameterPerAxis) {
    fnFillTable(3);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(mgr.fnSave(root.get()), S_OK);
    CProgressLines progress;
    CParaMgr back;
    back.m_pProgress = &progress;
    ASSERT_EQ(back.fnLoad(root.get()), S_OK);
    // Six normal parameters, three axes and an empty line after each parameter; no hidden ones.
    EXPECT_EQ(progress.lines.size(), 6 * 4);
    EXPECT_EQ(progress.lines.mid(0, 4), QStringList({"x:P0-0=-5", "y:P0-0=0", "z:P0-0=0", ""}));
    EXPECT_EQ(progress.lines[16], "x:P1-1=1.50");
}

TEST_F(ParaMgrTest, BadParameterFilesAreRefusedAndChangeNothing) {
    fnFillTable(1);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(mgr.fnSave(root.get()), S_OK);
    QByteArray info;
    ASSERT_EQ(root->fnReadStream("ParaMgrInfo", info), S_OK);

    auto withInfo = [&](const std::function<void(QByteArray&)>& change) {
        QByteArray copy = info;
        change(copy);
        EXPECT_EQ(root->fnWriteStream("ParaMgrInfo", copy), S_OK);
        CParaMgr target;
        target.m_nAxisCount = 2;
        target.m_groups = {{fnMgrItem(0, 0, 0, 42)}};
        target.m_nNormalGroups = 1;
        const HRESULT hr = target.fnLoad(root.get());
        // Refused, and the set is as it was.
        EXPECT_TRUE(fnFailed(hr));
        EXPECT_EQ(target.m_nAxisCount, 2);
        EXPECT_EQ(target.fnGetGroupCount(), 1);
        EXPECT_EQ(target.m_groups[0][0].fnGetValue(0), 42);
    };
    withInfo([](QByteArray& b) { b[0] = 0; });           // no axis
    withInfo([](QByteArray& b) { b[0] = 9; });           // more axes than value slots
    withInfo([](QByteArray& b) { b[4] = char(0xFF); });  // group count negative / huge
    withInfo([](QByteArray& b) { b[4] = 3; });           // more group counts than the stream holds
    withInfo([](QByteArray& b) { b[16] = 4; });          // more items than stored
    withInfo([](QByteArray& b) { b[16] = char(0xF0); }); // a negative item count
    withInfo([](QByteArray& b) { b.chop(4); });          // a count missing

    // A parameter file closed as another kind, and a file too short for its container.
    const QString path = dir.path() + "/x.PCF";
    QByteArray compound;
    ASSERT_EQ(root->fnWriteStream("ParaMgrInfo", info), S_OK);
    ASSERT_EQ(root->fnSaveToMemory(compound), S_OK);
    ASSERT_EQ(fnWriteContainerFile(path, FK_IMAGE, compound), CR_OK);
    CParaMgr target;
    EXPECT_EQ(target.fnReadCfgFile(path), E_FAIL);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PCF");
    f.close();
    EXPECT_TRUE(fnFailed(target.fnReadCfgFile(path)));
    EXPECT_EQ(target.fnReadCfgFile(QString()), E_FAIL);
}

TEST_F(ParaMgrTest, UploadReadsRunsOfFiveParameters) {
    mgr.m_nAxisCount = 1;
    mgr.m_nNormalGroups = 1;
    mgr.m_groups.assign(1, {});
    for (int i = 0; i < 12; ++i)
        mgr.m_groups[0].push_back(fnMgrItem(2, i, i == 3 ? 0x2000 : i == 5 ? 0x0080 : 0x0000, 0));
    link.drive.regs[0x0206] = 0xFFFF; // P2-3: 32-bit, -1... low word
    link.drive.regs[0x0207] = 0x0001; // ... high word: 0x1FFFF
    link.drive.regs[0x0208] = 0xFFFE; // P2-4: 16-bit signed -2
    link.drive.regs[0x020A] = 0xFFFE; // P2-5: 16-bit unsigned 65534, its high word not counted
    link.drive.regs[0x020B] = 0x0001;
    // Groups 0 and 1 empty, group 2 with twelve parameters.
    mgr.m_groups.insert(mgr.m_groups.begin(), 2, {});
    mgr.m_nNormalGroups = 3;
    ASSERT_TRUE(mgr.fnUploadAll());
    QStringList reads;
    for (const QString& l : link.drive.log)
        if (l.startsWith("R 02"))
            reads << l;
    EXPECT_EQ(reads, QStringList({"R 0200 x10", "R 020A x10", "R 0214 x4"}));
    EXPECT_EQ(mgr.fnFindItem(2, 3)->fnGetValue(0), 0x1FFFF);
    EXPECT_EQ(mgr.fnFindItem(2, 4)->fnGetValue(0), -2);
    EXPECT_EQ(mgr.fnFindItem(2, 5)->fnGetValue(0), 65534);
    // The hidden parameters were opened and closed again.
    EXPECT_EQ(link.drive.log.last(), "W 0210=" + CFakeDrive::hex4(DriveCodes::UNLOCK_SECOND_CODE));
    EXPECT_EQ(link.drive.regs[0x0210], DriveCodes::UNLOCK_SECOND_CODE);
}

TEST_F(ParaMgrTest, UploadFailureClosesTheHiddenParameters) {
    fnFillTable(1);
    link.drive.failures["R 0100"] = 6;
    struct Events : IParaProgress {
        QStringList lines;
        void fnOnParaProgress(const QString& t) override { lines << t; }
        void fnOnParaEvent(int w, int l) override { lines << QStringLiteral("event %1,%2").arg(w).arg(l); }
    } events;
    mgr.m_pProgress = &events;
    EXPECT_FALSE(mgr.fnUploadAll());
    EXPECT_EQ(events.lines, QStringList({"Error!", "event 0,8"}));
    EXPECT_EQ(link.drive.log.mid(link.drive.log.size() - 2),
              QStringList({"W 0210=0000", "W 0210=" + CFakeDrive::hex4(DriveCodes::UNLOCK_SECOND_CODE)}));
    // The progress line is the language tables' text.
    CNumberedUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    events.lines.clear();
    link.drive.failures["R 0100"] = 6;
    EXPECT_FALSE(mgr.fnUploadAll());
    fnSetUiServices(prev);
    EXPECT_EQ(events.lines.value(0), "<61192>");
}

TEST_F(ParaMgrTest, DownloadRefusalsAndFailureReport) {
    fnFillTable(3);
    // Another series: 9, nothing written.
    link.drive.identity = {3, 7, 0};
    EXPECT_EQ(mgr.fnDownloadAll(), CParaMgr::DL_OTHER_DRIVE);
    link.drive.identity = {3, 6, 5};
    link.drive.failures["ID"] = 1;
    EXPECT_EQ(mgr.fnDownloadAll(), CParaMgr::DL_NO_IDENTITY);
    // A servo on: 8 and no parameter written.
    link.drive.regs[0x205C] = 2; // P0-46 of axis 1
    link.drive.log.clear();
    EXPECT_EQ(mgr.fnDownloadAll(), CParaMgr::DL_SERVO_ON);
    for (const QString& l : link.drive.log)
        EXPECT_FALSE(l.startsWith("WN")) << l.toStdString();
    link.drive.regs[0x205C] = 0;
    // The servo state or the main version cannot be read: the command set's text reaches the
    // caller and nothing is written.
    for (const char* failing : {"R 205C", "R 0000"}) {
        link.drive.failures[failing] = 1;
        link.drive.log.clear();
        QString text;
        try {
            mgr.fnDownloadAll();
        } catch (const CMsgException& e) {
            text = e.fnText();
        }
        EXPECT_EQ(text,
                  failing == QStringLiteral("R 205C") ? "IsServoOn fail!" : "Fail to get Main Version!");
        for (const QString& l : link.drive.log)
            EXPECT_FALSE(l.startsWith("WN")) << l.toStdString();
    }

    // Writes: every normal parameter but the never-downloaded one, on each axis; hidden groups never.
    link.drive.log.clear();
    EXPECT_EQ(mgr.fnDownloadAll(), CParaMgr::DL_DONE);
    QStringList writes;
    for (const QString& l : link.drive.log)
        if (l.startsWith("WN"))
            writes << l.left(7);
    EXPECT_EQ(writes.size(), 5 * 3);
    EXPECT_FALSE(writes.contains("WN 0004"));
    EXPECT_TRUE(writes.contains("WN 2102")); // P1-1 of axis 1

    // A failed write is reported by the result and by name, and the download goes on.
    CProgressLines progress;
    mgr.m_pProgress = &progress;
    mgr.m_groups[1][1].fnSetValue(150, 1);
    link.drive.failures["WN 2102"] = 1;
    link.drive.log.clear();
    EXPECT_EQ(mgr.fnDownloadAll(), CParaMgr::DL_WRITE_FAILED);
    EXPECT_EQ(mgr.fnGetFailedParas(), QStringList({"y:P1-1"}));
    EXPECT_EQ(progress.lines, QStringList({"y:P1-1=1.50 download fail"}));
    EXPECT_TRUE(link.drive.log.last().startsWith("WN 4104")); // went on to the last item
    // The line is the language tables' text.
    CNumberedUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    progress.lines.clear();
    link.drive.failures["WN 2102"] = 1;
    EXPECT_EQ(mgr.fnDownloadAll(), CParaMgr::DL_WRITE_FAILED);
    fnSetUiServices(prev);
    EXPECT_EQ(progress.lines, QStringList({"<62626>"}));
}

// A parameter file that cannot be written says why, and the file from before stays as it was.
TEST_F(ParaMgrTest, RefusedWritesSayWhyAndKeepTheOldFile) {
    fnFillTable(1);
    const QString path = mgr.fnGetCfgFileName();
    ASSERT_EQ(mgr.fnWriteCfgFile(dir.path(), path), S_OK);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    fnSetWriteFault(EWriteFaultAt::Write, ENOSPC, 64);
    mgr.m_groups[0][0].fnSetValue(-6, 0);
    const HRESULT full = mgr.fnWriteCfgFile(dir.path(), path);
    fnClearWriteFault();
    EXPECT_EQ(full, STG_E_MEDIUMFULL);
    EXPECT_EQ(fnGetStorageErrorText(full), QStringLiteral("No space left on device"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before);
    f.close();

    // A file where the folder should be.
    touch("blocked");
    const QString folder = dir.path() + "/blocked/sub";
    const HRESULT hr = mgr.fnWriteCfgFile(folder, folder + "/p.PCF");
    EXPECT_EQ(hr, STG_E_PATHNOTFOUND);
    EXPECT_EQ(fnGetStorageErrorText(hr), QStringLiteral("The folder does not exist"));
}

// A catalogue read or upload whose closing of the hidden parameters does not go through says
// that they may have been left open, in its failure and on the progress window; one whose
// closing went through says only its failure.
TEST_F(ParaMgrTest, AFailureThatMayLeaveTheHiddenParametersOpenSaysSo) {
    const QString note = QStringLiteral("The drive's hidden parameters may have been left open.");
    const QString lock = "W 0210=0000";
    struct stCase {
        const char* name;
        bool bUpload;
        std::map<QString, int> failures;
        QString failure;
        bool bNote;
    };
    const stCase cases[] = {
        {"catalogue read fails, the lock too",
         false,
         {{"F0 0001", -1}, {lock, -1}},
         "ReadParaCfg Error!",
         true},
        {"catalogue read done, the lock fails", false, {{lock, -1}}, "P2-08 set 0 fail!", true},
        {"catalogue read fails, the lock goes through",
         false,
         {{"F0 0001", -1}},
         "ReadParaCfg Error!",
         false},
        {"upload fails, the lock too", true, {{"R 0000 x6", -1}, {lock, -1}}, "Error!", true},
        {"upload done, the lock fails", true, {{lock, -1}}, "P2-08 set 0 fail!", true},
        {"upload fails, the lock goes through", true, {{"R 0000 x6", -1}}, "Error!", false},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        link.drive.regs = std::vector<std::uint16_t>(0x10000, 0);
        link.drive.regs[0xFE02] = 1; // one normal group ...
        link.drive.regs[0xFE06] = 2; // ... of two parameters
        link.drive.failures = c.failures;
        CProgressLines progress;
        mgr.m_pProgress = &progress;
        mgr.fnFreeTables();
        QString shown;
        if (c.bUpload) {
            fnFillTable(1);
            EXPECT_FALSE(mgr.fnUploadAll());
            shown = mgr.fnGetLastError();
        } else {
            shown = thrown([&] { mgr.fnBuildCfgFromDrive(); });
            EXPECT_EQ(mgr.fnGetLastError(), shown);
        }
        const QString expected = c.bNote ? c.failure + "\n" + note : c.failure;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(cmd.fnHiddenMayBeOpen(), c.bNote);
        // The progress window hears the failure with the note, and of the note nothing otherwise.
        if (c.bNote) {
            EXPECT_TRUE(progress.lines.contains(expected)) << progress.lines.join("|").toStdString();
        }
        EXPECT_EQ(progress.lines.filter(note).isEmpty(), !c.bNote) << progress.lines.join("|").toStdString();
    }
    mgr.m_pProgress = nullptr;
}

} // namespace
