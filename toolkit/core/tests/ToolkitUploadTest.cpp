// Reading a simulated drive into a new image: the log of the upload dialog, the file, a failed
// save, and the image compared with the one the editor makes of a project in the same drive.
#include "toolkit/core/tests/ToolkitTestSupport.h"

#include "taskmgr/TaskMgr.h"

#include "assembler/ZqMPServices.h"
#include "foundation/FileContainer.h"
#include "foundation/Profile.h"
#include "foundation/SafeFile.h"
#include "link/ModbusMaster.h"
#include "project/DeviceBase.h"
#include "project/Project.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

namespace {

// The devices read their model's databases beside the program, which needs the application.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "toolkit_core_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

QByteArray fnReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ToolkitTest, AnUploadLogsTheSizesAndSavesTheDrivesImage) {
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    model.fnSetParaCfgFolder(fnPath(QStringLiteral("ParaCfg")));
    ASSERT_TRUE(fnStartDrive(sim, model));
    // Generate goes online first.
    ASSERT_TRUE(model.fnPrepareGenerate(QStringLiteral("1")));

    const struct {
        const char* name;
        stUploadChoices choices;
    } cases[] = {{"every part", {true, true, true}}, {"no part", {false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fnPath(QString::fromLatin1(c.name) + QStringLiteral(".zq2"));
        CRecordingLog log;
        ASSERT_TRUE(model.fnUploadAndSave(log, c.choices, path))
            << log.m_lines.join(QLatin1Char('|')).toStdString();
        EXPECT_GE(log.fnTimeBetween(QStringLiteral("Reading finished."), QStringLiteral("=================")),
                  100);
        QStringList expected{QStringLiteral("Read data from DUT...")};
        if (c.choices.bParas)
            expected << QStringLiteral("Reading parameter from DUT...");
        if (c.choices.bDh)
            expected << QStringLiteral("Reading \"DH\" from DUT...");
        if (c.choices.bMh)
            expected << QStringLiteral("Reading \"MH\" from DUT...");
        expected << QStringLiteral("Reading finished.") << QStringLiteral("=================");
        int groups = 0;
        for (const QString& line : log.m_lines)
            if (line.startsWith(QLatin1Char('P')) && line.contains(QLatin1String("-00 ~ P")))
                expected << line, ++groups;
        if (c.choices.bParas) {
            EXPECT_GT(groups, 0);
            EXPECT_TRUE(log.m_lines.contains(
                QStringLiteral("P0-00 ~ P0-%1")
                    .arg(int(image.fnGetParaMgr()->m_groups[0].size()) - 1, 2, 10, QLatin1Char('0'))));
        }
        if (c.choices.bDh)
            expected
                << QStringLiteral("DH size: %1(Words)").arg(CCfgExchange::stFnImageValue(image.m_nDhSize));
        const int t = image.m_nTSize, tu = image.m_nTuSize, tucd = image.m_nTucdSize;
        expected << QStringLiteral("MV size: %1(Words)").arg(image.m_nMvSize)
                 << QStringLiteral("X size: %1(Words)").arg(image.m_nXSize)
                 << QStringLiteral("Y size: %1(Words)").arg(image.m_nYSize)
                 << QStringLiteral("T size: %1(x2 Words)").arg(t)
                 << QStringLiteral("CU size: %1(x2 Words)").arg(tu - t)
                 << QStringLiteral("CD size: %1(x2 Words)").arg(tucd / 2 - tu)
                 << QStringLiteral("Auto DV Addr: %1").arg(image.m_nAutoDvStart) << QString()
                 << QStringLiteral("Saving data to \"%1\"...").arg(path) << QStringLiteral("Finished!");
        EXPECT_EQ(log.m_lines, expected);
        EXPECT_FALSE(log.m_bProgressShown);

        // The file holds the drive's identity and what was read, and nothing else.
        stOpenedImage opened;
        ASSERT_TRUE(opened.fnOpen(path));
        EXPECT_EQ(opened.identity.fnGetModelIndex(), 0);
        EXPECT_EQ(opened.image.m_bHasProgramDv, 0);
        EXPECT_EQ(opened.image.m_bHasDh, c.choices.bDh ? 1 : 0);
        EXPECT_EQ(opened.image.m_bHasMh, c.choices.bMh ? 1 : 0);
        EXPECT_EQ(opened.image.m_bHasParas, c.choices.bParas ? 1 : 0);
        EXPECT_TRUE(opened.image.m_program.empty());
    }
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
}

// A save that fails keeps the file that was there, whole, and says so in the log and a box.
TEST_F(ToolkitTest, AFailedSaveOfAReadImageKeepsTheOldFile) {
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    ASSERT_TRUE(fnStartDrive(sim, model));
    ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
    const QString path = fnPath(QStringLiteral("kept.zq2"));
    CRecordingLog first;
    ASSERT_TRUE(model.fnUploadAndSave(first, {true, true, false}, path));
    const QByteArray before = fnReadAll(path);
    for (EWriteFaultAt at : {EWriteFaultAt::Write, EWriteFaultAt::Sync, EWriteFaultAt::Rename}) {
        m_ui.m_messages.clear();
        fnSetWriteFault(at, ENOSPC, 100);
        CRecordingLog log;
        EXPECT_FALSE(model.fnUploadAndSave(log, {false, true, false}, path));
        fnClearWriteFault();
        ASSERT_FALSE(log.m_lines.isEmpty());
        EXPECT_EQ(log.m_lines.last(), QStringLiteral("Fail!"));
        ASSERT_EQ(m_ui.m_messages.size(), 1);
        EXPECT_TRUE(m_ui.m_messages[0].startsWith(QStringLiteral("Fail!")))
            << m_ui.m_messages[0].toStdString();
        EXPECT_EQ(fnReadAll(path), before);
    }
    stOpenedImage opened;
    EXPECT_TRUE(opened.fnOpen(path));
}

// The identity that goes into the image is asked of the drive again: a drive that no longer
// tells it gives no image.
TEST_F(ToolkitTest, AnUploadWhoseDriveNoLongerTellsItsModelSavesNothing) {
    CPeerProcess sim;
    CCfgExchange image;
    CToolkitModel model(image);
    // Identity reads: the one of going online (the second request) is answered, later ones
    // refused.
    ASSERT_TRUE(fnStartDrive(sim, model, QStringLiteral("K-T"),
                             {QStringLiteral("--fault"), QStringLiteral("exception:1"),
                              QStringLiteral("--fault-function"), QStringLiteral("103"),
                              QStringLiteral("--fault-skip"), QStringLiteral("2")}));
    ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
    const QString path = fnPath(QStringLiteral("none.zq2"));
    CRecordingLog log;
    EXPECT_FALSE(model.fnUploadAndSave(log, {true, true, false}, path));
    EXPECT_EQ(log.m_lines.last(), QStringLiteral("Fail!"));
    EXPECT_FALSE(QFile::exists(path));
}

// The editor's image of a built project in a drive, made with the parts the tool reads, and the
// tool's image of the same drive are the same image.
TEST_F(ToolkitTest, AnImageReadFromTheDriveIsTheOneTheEditorMakesOfTheProject) {
    // The project downloaded into the drive, which keeps DH and MH words of its own.
    CPeerProcess sim;
    ASSERT_TRUE(sim.fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0"),
                                QStringLiteral("--para-seed"), QStringLiteral("3")}));
    stMovikOnDrive movik;
    ASSERT_NO_FATAL_FAILURE(
        movik.fnSetUp(sim, 61, fnPath(QStringLiteral("EditorParaCfg")), 0x5000, m_ui.m_messages));
    CDeviceBase* pDev = movik.device;
    CDriveCmdSet& cmd = *pDev->fnGetCmdSet();
    const int dh = movik.dh;
    const std::vector<std::uint16_t>& words = movik.words;

    // The editor's image: the process-wide image object works on the current device.
    CCfgExchange& editor = *CCfgExchange::stFnGetInstance();
    editor.fnReset();
    editor.m_bHasProgramDv = 0;
    editor.m_bHasDh = editor.m_bHasMh = editor.m_bHasParas = 1;
    ASSERT_TRUE(editor.fnUpload(nullptr)) << editor.fnGetLastError().toStdString();
    CDevInfo driveIdentity;
    ASSERT_TRUE(cmd.fnReadDevIdentity(driveIdentity));
    const QString editorFile = fnPath(QStringLiteral("editor.zq2"));
    QString why;
    ASSERT_TRUE(fnSaveImageFile(editor, editorFile, driveIdentity, &why)) << why.toStdString();
    pDev->fnGetLink()->fnClose(true);

    // The tool on the same drive.
    CCfgExchange image;
    CToolkitModel model(image);
    model.fnSetParaCfgFolder(fnPath(QStringLiteral("ToolParaCfg")));
    m_ports.fnAdd(sim.fnPath(), QStringLiteral("Silicon Labs CP210x"));
    model.fnBuildPortList(m_ports);
    ASSERT_TRUE(model.fnPrepareGenerate(QStringLiteral("1")));
    const QString toolFile = fnPath(QStringLiteral("tool.zq2"));
    CRecordingLog log;
    ASSERT_TRUE(model.fnUploadAndSave(log, {true, true, true}, toolFile))
        << log.m_lines.join(QLatin1Char('|')).toStdString();
    model.fnGoOffline();

    stOpenedImage fromEditor, fromTool;
    ASSERT_TRUE(fromEditor.fnOpen(editorFile));
    ASSERT_TRUE(fromTool.fnOpen(toolFile));
    EXPECT_TRUE(fromTool.identity == fromEditor.identity);
    EXPECT_EQ(fromTool.streams, fromEditor.streams);
    EXPECT_EQ(fromTool.image.m_dh, std::vector<std::uint16_t>(words.begin(), words.begin() + dh));
    EXPECT_EQ(fromTool.image.m_mh, std::vector<std::uint16_t>(words.begin(), words.begin() + 128));
    EXPECT_EQ(CCfgExchange::stFnImageValue(fromTool.image.m_nDhSize), dh);
    // Byte for byte, the files are the same.
    EXPECT_EQ(fnReadAll(toolFile), fnReadAll(editorFile));
}

// Reading a running drive stops its program: the user is asked first, No reads nothing and leaves
// the program running, Yes says in the log that it was stopped. A stopped drive is read without a
// question.
TEST_F(ToolkitTest, ReadingARunningDriveAsksBeforeItStopsTheProgram) {
    const struct {
        const char* name;
        bool bRunning;
        bool bAnswer;
        bool bRead;
        std::uint16_t p5_01After;
    } cases[] = {
        {"running, No", true, false, false, 1},
        {"running, Yes", true, true, true, 0},
        {"stopped", false, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPeerProcess sim;
        CCfgExchange image;
        CToolkitModel model(image);
        ASSERT_TRUE(fnStartDrive(sim, model));
        ASSERT_TRUE(model.fnOnlineAction(QStringLiteral("1")));
        CDriveCmdSet& cmd = *model.fnGetCmdSet();
        ASSERT_TRUE(cmd.fnRunProgram(c.bRunning));
        m_ui.m_questions.clear();
        m_ui.m_bAnswer = c.bAnswer;
        const QString path = fnPath(QStringLiteral("%1.zq2").arg(QLatin1String(c.name)));
        CRecordingLog log;
        EXPECT_EQ(model.fnUploadAndSave(log, {true, true, false}, path), c.bRead)
            << log.m_lines.join(QLatin1Char('|')).toStdString();
        if (c.bRunning) {
            ASSERT_EQ(m_ui.m_questions.size(), 1);
            EXPECT_TRUE(m_ui.m_questions[0].contains(QStringLiteral("stops the PLC program")))
                << m_ui.m_questions[0].toStdString();
        } else {
            EXPECT_TRUE(m_ui.m_questions.isEmpty());
        }
        std::uint16_t p5_01 = 0xFFFF;
        ASSERT_TRUE(cmd.fnReadP5_01(p5_01));
        EXPECT_EQ(p5_01, c.p5_01After);
        EXPECT_EQ(QFile::exists(path), c.bRead);
        EXPECT_EQ(log.m_lines.contains(QStringLiteral("Nothing was read: the PLC program keeps running.")),
                  !c.bRead);
        EXPECT_EQ(log.m_lines.contains(QStringLiteral("The PLC program was stopped (P5-01 0).")),
                  c.bRunning && c.bRead);
    }
}
