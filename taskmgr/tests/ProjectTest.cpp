/*
 * Tests a project's life cycle against the storage layer and the file system. The tests cover
 * new-project defaults, edits that mark the project, save and open round trips checked both by the
 * sample dump and by the stored tree, and failures injected at each storage operation and each
 * stage of the file write. They also cover saves killed midway, damaged files, passwords,
 * autosaves, the build's temporary copy, and the program list, task manager, function table and
 * watch list streams. A global environment gives each test program its own profile folder and a
 * QCoreApplication. The fixture sends UI messages, project questions and assembler output to one
 * recording object, and it clears injected faults and profile groups around each test.
 */
#include "taskmgr/tests/ProjectSample.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "foundation/CoreContext.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/WaitFor.h"
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/KeySettings.h"
#include "foundation/PasswordHash.h"
#include "foundation/SafeFile.h"
#include "foundation/Storage.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "model/DataType.h"
#include "pou/ApiExpand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set up once per test program, before any test runs.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Every test program runs with a profile of its own: ctest runs the tests of this file
        // side by side, and the saves write the autosave key.
        ASSERT_TRUE(m_profile.isValid());
        // On Linux, native-format QSettings keep user settings under XDG_CONFIG_HOME. Setting it
        // before the application exists sends fnProfile and the project's autosave entries into
        // the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_profile.path()));
        // QCoreApplication keeps references to argc and argv, so both are static and outlive
        // m_app.
        static int argc = 1;
        static char name[] = "build_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The application goes before m_profile, whose folder is removed when the environment is
    // destroyed.
    void TearDown() override { m_app.reset(); }

private:
    QTemporaryDir m_profile;
    std::unique_ptr<QCoreApplication> m_app;
};
// gtest takes ownership of the environment and runs its SetUp before the first test.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// One object records UI messages, answers password questions and collects assembler output lines.
class CProjectTestUi : public CRecordingUi, public IProjectUi, public IZqMPOutput {
public:
    // Counts each question and answers with whatever m_strAnswer holds. A wrong answer returns
    // false, and the open is refused.
    bool fnAskProjectPassword(const CProject& project, int) override {
        ++m_nAsked;
        return project.fnCheckPassword(m_strAnswer);
    }
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        // Superuser-only lines are kept only in superuser mode.
        // AFileWithoutVersionLoadsWithoutTheVersionLine turns that mode on to see the "Project
        // Version" line.
        if (!bSuperUserOnly || fnIsSuperUserMode())
            m_lines.append(text);
    }
    void fnSetLastLineLink(IZqMPPou*, int) override {}

    QStringList m_lines;
    QString m_strAnswer;
    int m_nAsked = 0;
};

QSettings fnProfile() {
    // Uses the program's own organisation and application names, so it reads and removes what the
    // project writes.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

QByteArray fnReadFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fnWriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // An ASSERT failure here returns only from this helper. The calling test records the failure
    // and goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every element of a storage as "path" (streams) or "path/" (storages), with the streams' bytes.
void fnCollect(CStorage* s, const QString& prefix, std::map<QString, QByteArray>& out) {
    // Each storage also gets an entry of its own, with empty bytes, so an empty storage still
    // shows in the map. Children recurse with the storage's path plus '/' as their prefix.
    for (const CStorageChild& c : s->fnListChildren()) {
        const QString path = prefix + c.strName;
        if (c.bStorage) {
            out[path + QLatin1Char('/')];
            CStoragePtr sub;
            ASSERT_EQ(fnOpenStorage(s, c.strName, sub), S_OK);
            fnCollect(sub.get(), path + QLatin1Char('/'), out);
        } else {
            QByteArray bytes;
            ASSERT_EQ(s->fnReadStream(c.strName, bytes), S_OK);
            out[path] = bytes;
        }
    }
}

// Copies every element of src into dst but those named skip (at any depth).
void fnCopyTree(CStorage* src, CStorage* dst, const QString& skip) {
    for (const CStorageChild& c : src->fnListChildren()) {
        // A child named skip is left out at any depth, together with everything below it.
        if (c.strName == skip)
            continue;
        if (c.bStorage) {
            CStoragePtr from, to;
            ASSERT_EQ(fnOpenStorage(src, c.strName, from), S_OK);
            ASSERT_EQ(fnCreateStorage(dst, c.strName, to), S_OK);
            fnCopyTree(from.get(), to.get(), skip);
        } else {
            QByteArray bytes;
            ASSERT_EQ(src->fnReadStream(c.strName, bytes), S_OK);
            ASSERT_EQ(dst->fnWriteStream(c.strName, bytes), S_OK);
        }
    }
}

std::map<QString, QByteArray> fnTreeOf(CProject& project) {
    // Saves into a fresh in-memory root, without the file container, so the result can be compared
    // with a tree read back from a file.
    CStoragePtr root = CStorage::fnCreateRoot();
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(project.fnSave(root.get()), S_OK);
    std::map<QString, QByteArray> tree;
    fnCollect(root.get(), QString(), tree);
    return tree;
}

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The core context is reset before anything is installed, so no open project or device
        // from an earlier test remains.
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_ui);
        fnSetProjectUi(&m_ui);
        fnSetZqMPOutput(&m_ui);
        // Sets the build's version, which a save writes into the file. SaveAndOpenKeepEverything
        // reads it back.
        fnSetBuildProgramVersion();
        // Removing the Option and AutoSave groups keeps an earlier test's autosave entries and
        // legacy key out of this test's results.
        fnProfile().remove(QStringLiteral("Option"));
        fnProfile().remove(QStringLiteral("AutoSave"));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        // −1 turns storage fault injection off. AFailedSaveAtAnyStepKeepsThePreviousFileAndTheFlag
        // uses it the same way to count operations.
        fnSetStorageFault(-1);
        fnClearWriteFault();
        fnSetZqMPOutput(nullptr);
        fnSetProjectUi(nullptr);
        fnResetCoreContext();
        fnProfile().remove(QStringLiteral("Option"));
        fnProfile().remove(QStringLiteral("AutoSave"));
    }

    // Saves the project as dir/<name> and returns the path.
    QString fnSaveAs(CProject& project, const QString& name) {
        project.fnSetFolder(m_dir.path());
        project.fnSetFileName(name);
        // On failure, the recorded messages are printed joined by '|'.
        EXPECT_EQ(project.fnSaveToFile(false), S_OK) << m_ui.m_messages.join(u'|').toStdString();
        return m_dir.filePath(name);
    }

    CProjectTestUi m_ui;
    QTemporaryDir m_dir;
};

// --- a new project ---------------------------------------------------------------------------------

TEST_F(ProjectTest, NewProjectHasOneDeviceWithTheDefaultTasks) {
    // The constructor makes the new project the open one and makes its device of model 2 current.
    CProject project(2, QStringLiteral("Line1"), QStringLiteral("c"));
    EXPECT_EQ(fnGetOpenProject(), &project);
    EXPECT_NE(fnGetUserDataTypes(), nullptr);
    // A new project starts as modified and in need of a compile.
    EXPECT_TRUE(project.fnIsModified());
    EXPECT_TRUE(project.fnNeedsCompile());
    ASSERT_EQ(project.fnGetDeviceList().fnGetCount(), 1);
    CDeviceBase* d = project.fnGetCurDevice();
    EXPECT_EQ(d->fnGetName(), QStringLiteral("Device"));
    EXPECT_EQ(fnGetCurDevInfo()->fnGetModelIndex(), 2);
    auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr());
    // Expected cycle times and kinds for tasks 0 to 4, by index.
    const int cycles[] = {1, 10, 10, 10, 10};
    const int kinds[] = {CTaskBase::TASK_PLC, CTaskBase::MOTION_SOFT_TRIGGER, CTaskBase::MOTION_SOFT_TRIGGER,
                         CTaskBase::MOTION_SOFT_TRIGGER, CTaskBase::PLC_FREE_RUN};
    for (int n = 0; n < 5; ++n) {
        CTaskBase& t = tm->fnGetTask(n);
        EXPECT_EQ(t.m_nCycleTime, cycles[n]);
        EXPECT_EQ(t.m_nKind, kinds[n]);
        // Each task has one timeout POU, which has its own error catch POU, and one error catch
        // POU of the task. For task 2 the names are T2_TOUT_, T2_TOUT__ERR_ and T2_ERR_.
        ASSERT_EQ(t.m_timeoutList.fnGetCount(), 1);
        ASSERT_EQ(t.m_errCatchList.fnGetCount(), 1);
        CPOU_BASE* tout = t.m_timeoutList.fnGetHead();
        EXPECT_EQ(tout->fnGetName(), QStringLiteral("T%1_TOUT_").arg(n));
        ASSERT_EQ(tout->fnGetErrCatchList()->fnGetCount(), 1);
        EXPECT_EQ(tout->fnGetErrCatchList()->fnGetHead()->fnGetName(),
                  QStringLiteral("T%1_TOUT__ERR_").arg(n));
        EXPECT_EQ(t.m_errCatchList.fnGetHead()->fnGetName(), QStringLiteral("T%1_ERR_").arg(n));
    }
    // With only "Device" in use, the first free name is Device1. Once Device1 to Device99 exist,
    // none is left and the result is empty.
    EXPECT_EQ(project.fnGetFreeDeviceName(), QStringLiteral("Device1"));
    for (int n = 1; n <= 99; ++n)
        project.fnAddDevice(0, QStringLiteral("Device%1").arg(n));
    EXPECT_EQ(project.fnGetFreeDeviceName(), QString());
    // Model index −1 makes no device.
    EXPECT_EQ(project.fnAddDevice(-1, QStringLiteral("x")), nullptr);
}

TEST_F(ProjectTest, RenamesAndEditsMarkTheProject) {
    auto project = sample::fnMakeProject();
    CDeviceBase* d = project->fnGetCurDevice();
    auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr());
    // Each step renames or adds one thing, going deeper each time: the project, a device, a
    // program POU, a function table, and a new POU.
    const std::function<void()> edits[] = {
        [&] { project->fnSetName(QStringLiteral("Line2")); },
        [&] { d->fnSetName(QStringLiteral("Main")); },
        [&] { tm->fnGetProgramList().fnGetHead()->fnSetName(QStringLiteral("Renamed")); },
        [&] { d->fnGetFunTableMgr().fnGetFunTables().fnGetHead()->fnSetName(QStringLiteral("FTX")); },
        [&] { tm->fnNewPou(9, QString(), 6, 6, false, nullptr, nullptr); },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        // Both flags are cleared before each edit, so each edit must set them on its own. The
        // index is printed on failure.
        project->fnSetModified(false);
        project->fnSetNeedCompile(false);
        edits[i]();
        EXPECT_TRUE(project->fnIsModified()) << i;
        EXPECT_TRUE(project->fnNeedsCompile()) << i;
    }
    // Under the live monitor nothing the user did changes the project.
    project->fnSetModified(false);
    // With the monitor on, a rename is not counted as a modification.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    project->fnSetName(QStringLiteral("Line3"));
    EXPECT_FALSE(project->fnIsModified());
}

// --- save and open -------------------------------------------------------------------------------

TEST_F(ProjectTest, SaveAndOpenKeepEverything) {
    auto project = sample::fnMakeProject();
    project->fnSetPassword(QStringLiteral("secret"));
    // An in-memory program is added to show that the program list is not written; the reopened
    // project's list is checked as empty.
    project->fnGetCurDevice()->fnGetProgramList().fnAddTail(
        new CProgram(nullptr, QStringLiteral("Temp"), project->fnGetCurDevice(), new CVariableTableBase,
                     {QStringLiteral(" NOP")}));
    const QString path = fnSaveAs(*project, QStringLiteral("Line1.qpf"));
    // The save stamps the modified POUs, so the project is compared as the file holds it.
    const QString before = sample::fnDump(*project);
    // The saved file's compound tree, read by decoding the container and opening the result in
    // memory. The reopened project must save to exactly this tree.
    std::map<QString, QByteArray> treeBefore;
    {
        QByteArray compound;
        ASSERT_EQ(fnDecodeContainer(FK_PROJECT, fnReadFile(path), compound), CR_OK);
        CStoragePtr root;
        ASSERT_EQ(CStorage::fnOpenMemory(compound, root), S_OK);
        fnCollect(root.get(), QString(), treeBefore);
    }
    // A good save clears the modified flag, reports 0 and ends the output with "] Project saving
    // complete!". Nothing before the ']' is compared.
    EXPECT_FALSE(project->fnIsModified());
    EXPECT_EQ(project->fnGetSaveResult(), 0);
    ASSERT_FALSE(m_ui.m_lines.isEmpty());
    EXPECT_TRUE(m_ui.m_lines.last().endsWith(QStringLiteral("] Project saving complete!")));

    // The answer is set before the open, because the password set above makes the open ask exactly
    // once.
    m_ui.m_strAnswer = QStringLiteral("secret");
    QString error;
    // Opening makes the new project the open one in place of the first.
    std::unique_ptr<CProject> back = CProject::stFnOpenFile(path, error);
    ASSERT_NE(back, nullptr) << error.toStdString();
    EXPECT_EQ(m_ui.m_nAsked, 1);
    EXPECT_EQ(fnGetOpenProject(), back.get());
    // The library calls of the next build write into the current device's task manager, which
    // came after the device was made current.
    EXPECT_EQ(fnGetApiBuild(), dynamic_cast<IApiBuild*>(back->fnGetCurDevice()->fnGetTaskMgr()));
    // Both sides are compared as std::string so that gtest can print the two dumps in full.
    EXPECT_EQ(sample::fnDump(*back).toStdString(), before.toStdString());
    // Loading marks the POUs for their views (a save would stamp them anew); unmarked, the
    // project saves to what the file holds.
    for (CDeviceBase* d : back->fnGetDeviceList())
        for (CPouList* list : {&static_cast<CTaskMgrBase*>(d->fnGetTaskMgr())->fnGetProgramList(),
                               &static_cast<CTaskMgrBase*>(d->fnGetTaskMgr())->fnGetMacroList()})
            for (CPOU_BASE* p : *list)
                p->fnSetModifiedFlag(false);
    // The map comparison checks every stream byte for byte and every storage by name.
    EXPECT_TRUE(fnTreeOf(*back) == treeBefore);
    EXPECT_FALSE(back->fnIsModified());
    // A loaded project is not modified but still needs a compile.
    EXPECT_TRUE(back->fnNeedsCompile());
    EXPECT_EQ(back->fnGetFileName(), QStringLiteral("Line1.qpf"));
    EXPECT_EQ(back->fnGetFolder(), QDir(m_dir.path()).absolutePath());
    // The program list lives in memory only.
    EXPECT_TRUE(back->fnGetCurDevice()->fnGetProgramList().fnIsEmpty());
    // The last device read is the current one.
    EXPECT_EQ(back->fnGetCurDevice()->fnGetName(), QStringLiteral("Drive2"));
    // The device read last, Drive2 of model 1, is the current one.
    EXPECT_EQ(fnGetCurDevInfo()->fnGetModelIndex(), 1);
    // The file carries the build's version, never 0.0.0.0.
    const QStringList parts = fnGetBuildVersionText().split(u'.');
    // The version text has four dot-separated parts, and each must equal the stored file version
    // at the same index.
    ASSERT_EQ(parts.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back->fnGetFileVersion()[static_cast<size_t>(i)], parts[i].toInt());
    EXPECT_NE(fnGetBuildVersionText(), QStringLiteral("0.0.0.0"));
    // A wrong password refuses the file and leaves the project that was open.
    m_ui.m_strAnswer = QStringLiteral("wrong");
    // A wrong answer fails the open with the content error, and the project already open stays
    // open.
    EXPECT_EQ(CProject::stFnOpenFile(path, error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The Content is error"));
    EXPECT_EQ(fnGetOpenProject(), back.get());
}

// Needs /usr/bin/python3 with the olefile module. If the script cannot run, the exit code
// assertion below fails.
TEST_F(ProjectTest, OlefileReadsTheStreamsAndStoragesOnceTheContainerIsRemoved) {
    auto project = sample::fnMakeProject();
    const QString path = fnSaveAs(*project, QStringLiteral("Ole.qpf"));
    QByteArray compound;
    ASSERT_EQ(fnDecodeContainer(FK_PROJECT, fnReadFile(path), compound), CR_OK);
    const QString compoundPath = m_dir.filePath(QStringLiteral("ole.bin"));
    fnWriteFile(compoundPath, compound);
    QProcess python;
    // The script prints each stream and storage as its path joined by '/', with a trailing '/' for
    // storages. This is the same form fnCollect uses.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import olefile,sys\n"
                                 "o=olefile.OleFileIO(sys.argv[1])\n"
                                 "for e in o.listdir(streams=True, storages=True):\n"
                                 "    t=o.get_type(e)\n"
                                 "    print('/'.join(e)+('/' if t==olefile.STGTY_STORAGE else ''))\n"),
                  compoundPath});
    // Waits up to 60 seconds for the script.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::set<QString> seen;
    // Empty lines are skipped and each line is trimmed, so a trailing newline or carriage return
    // does not make a name differ.
    for (const QString& line :
         QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        seen.insert(line.trimmed());
    std::set<QString> ours;
    CStoragePtr root;
    ASSERT_EQ(CStorage::fnOpenMemory(compound, root), S_OK);
    std::map<QString, QByteArray> tree;
    fnCollect(root.get(), QString(), tree);
    for (const auto& [name, bytes] : tree)
        ours.insert(name);
    // The two sets must be equal: olefile finds exactly the streams and storages that the storage
    // layer lists.
    EXPECT_TRUE(seen == ours);
    // A sample of the layout that must exist. It includes the device storages numbered Device000
    // and Device001, the tasks' lists, the function and PR tables, and the watch list stream
    // CDockMonitor.
    for (const char* name : {"Version",
                             "ProjectProp",
                             "DeviceListData/",
                             "CDockMonitor",
                             "DeviceListData/DeviceListProp",
                             "DeviceListData/Device000/",
                             "DeviceListData/Device001/DevInfo",
                             "DeviceListData/Device000/TaskMgr/",
                             "DeviceListData/Device000/TaskMgr/InitPouList/",
                             "DeviceListData/Device000/TaskMgr/PRG_PouList/PrgPouProp",
                             "DeviceListData/Device000/TaskMgr/PRG_PouList/PrgPouStorage000/",
                             "DeviceListData/Device000/TaskMgr/MACRO_PouList/MacroPouProp",
                             "DeviceListData/Device000/TaskMgr/Task4/TaskBaseStream",
                             "DeviceListData/Device000/TaskMgr/Task0/TaskPouList/",
                             "DeviceListData/Device000/TaskMgr/Task0/TaskTimeoutPouList/M_Pou_000/",
                             "DeviceListData/Device000/TaskMgr/Task0/TaskErrorCatchPouList/PouProp",
                             "DeviceListData/Device000/TaskMgr/API_Prop",
                             "DeviceListData/Device000/TaskMgr/API_Counter",
                             "DeviceListData/Device000/Function_Table_FUN/",
                             "DeviceListData/Device000/FunTableMgrInfo",
                             "DeviceListData/Device000/FunTableStorage000/FunTableInfo",
                             "DeviceListData/Device001/PrTableStorage000/PrTableInfo"})
        EXPECT_TRUE(seen.count(QString::fromLatin1(name))) << name;
}

TEST_F(ProjectTest, FunctionTablesAndPrTablesAreStoredAsWritten) {
    auto project = sample::fnMakeProject();
    // Only device 1's function table manager is saved, into a fresh root.
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(project->fnGetDeviceList().fnGetHead()->fnGetFunTableMgr().fnSave(root.get()), S_OK);
    CStoragePtr sub;
    ASSERT_EQ(fnOpenStorage(root.get(), QStringLiteral("FunTableStorage000"), sub), S_OK);
    QByteArray bytes;
    ASSERT_EQ(sub->fnReadStream(QStringLiteral("FunTableInfo"), bytes), S_OK);
    // The expected FunTableInfo is built with the same stream writers: the name FT1, the count 3,
    // then the entry names, with "NULL" for the empty entry.
    CStoragePtr expected = CStorage::fnCreateRoot();
    CStreamPtr s;
    ASSERT_EQ(fnCreateStream(expected.get(), QStringLiteral("x"), s), S_OK);
    fnWriteString(s.get(), QStringLiteral("FT1"));
    fnWriteInt(s.get(), 3);
    for (const char* e : {"Fun1A", "NULL", "Fun1B"})
        fnWriteString(s.get(), QString::fromLatin1(e));
    EXPECT_EQ(bytes, s->fnReadAll());
    ASSERT_EQ(root->fnReadStream(QStringLiteral("FunTableMgrInfo"), bytes), S_OK);
    // The manager's own stream holds the 32-bit little-endian values 2 and 1.
    EXPECT_EQ(bytes, QByteArray::fromHex("0200000001000000"));
}

TEST_F(ProjectTest, FunctionTableRules) {
    CProject project(0, QStringLiteral("P"), QString());
    CDeviceBase* d = project.fnGetCurDevice();
    auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr());
    CFunTableMgr& ftm = d->fnGetFunTableMgr();
    CVariableTableBase& g = *d->fnGetGlobalVarTable();
    // The only POU, used for every table entry below.
    CPOU_BASE* a = tm->fnNewPou(15, QStringLiteral("A"), 6, 6, false, nullptr, nullptr);

    CFunTable* t1 = ftm.fnCreateFunTable(QStringLiteral("Tbl1"));
    ASSERT_NE(t1, nullptr);
    // Table names compare without case: TBL1 is refused as a new table and finds Tbl1.
    EXPECT_EQ(ftm.fnCreateFunTable(QStringLiteral("TBL1")), nullptr);
    EXPECT_EQ(ftm.fnFindFunTable(QStringLiteral("TBL1")), t1);
    // Without entries: no variable; renaming it reports failure and changes nothing.
    ftm.fnSyncGlobalVars();
    // A table without entries gets no global variable. Renaming it reports failure and keeps the
    // name.
    EXPECT_EQ(g.fnFindVar(QStringLiteral("Tbl1")), nullptr);
    EXPECT_FALSE(t1->fnRename(QStringLiteral("Tbl9")));
    EXPECT_EQ(t1->fnGetName(), QStringLiteral("Tbl1"));
    // With entries: an ARRAY OF INT with one zero per entry.
    t1->fnGetEntries().fnAddTail(a);
    // Entries may repeat a POU and may be null; each counts as one entry.
    t1->fnGetEntries().fnAddTail(nullptr);
    t1->fnGetEntries().fnAddTail(a);
    ftm.fnSyncGlobalVars();
    auto* v = g.fnFindVar(QStringLiteral("Tbl1"));
    ASSERT_NE(v, nullptr);
    // Three entries give an ARRAY [3] OF INT with one 0 per entry, marked with the comment
    // (*FunTable*).
    EXPECT_EQ(v->strType, QStringLiteral("ARRAY [3] OF INT"));
    EXPECT_EQ(v->strInitValue, QStringLiteral("0,0,0"));
    EXPECT_EQ(v->strComment, QStringLiteral("(*FunTable*)"));
    // A rename moves the variable to the new name.
    EXPECT_TRUE(t1->fnRename(QStringLiteral("Tbl2")));
    EXPECT_EQ(g.fnFindVar(QStringLiteral("Tbl1")), nullptr);
    EXPECT_NE(g.fnFindVar(QStringLiteral("Tbl2")), nullptr);
    // A POU that leaves the function list leaves an empty entry.
    tm->fnLocatePou(a);
    // Per this test's comment, fnLocatePou takes a out of the function list. After the update,
    // both entries that held a are null and the count stays 3.
    t1->fnUpdateGlobalVar();
    ASSERT_EQ(t1->fnGetEntries().fnGetCount(), 3);
    for (CPOU_BASE* e : t1->fnGetEntries())
        EXPECT_EQ(e, nullptr);

    // PR tables.
    EXPECT_EQ(ftm.fnCreatePrTable(QStringLiteral("PR"), 0, 2, QStringLiteral("F")), nullptr);
    // A zero size is refused with "Size error!".
    EXPECT_EQ(m_ui.m_messages.last(), QStringLiteral("Size error!"));
    // A user variable named User blocks a PR table of that name.
    sample::fnAddVar(g, QStringLiteral("User"), QStringLiteral("INT"), QString(), QStringLiteral("mine"));
    EXPECT_EQ(ftm.fnCreatePrTable(QStringLiteral("User"), 2, 2, QStringLiteral("F")), nullptr);
    EXPECT_EQ(m_ui.m_messages.last(), QStringLiteral("Variable name:User is existed!"));
    {
        // Both refusals are the language tables' texts.
        CNumberedUi numbered;
        // CNumberedUi records each message as its number in the language tables, so the refusals
        // are checked by number rather than by English text. m_ui is put back before the check.
        fnSetUiServices(&numbered);
        EXPECT_EQ(ftm.fnCreatePrTable(QStringLiteral("PR"), 2, 0, QStringLiteral("F")), nullptr);
        EXPECT_EQ(ftm.fnCreatePrTable(QStringLiteral("User"), 2, 2, QStringLiteral("F")), nullptr);
        fnSetUiServices(&m_ui);
        EXPECT_EQ(numbered.m_messages, QStringList({QStringLiteral("<62086>"), QStringLiteral("<62087>")}));
    }
    // A 2 × 3 table. Its PR variable is an ARRAY [6] OF DINT (2 × 3 = 6), and its function table F
    // gets 10 entries. It also gets PR_obj of type PrObj, PR_idx commented (*PrIdx*), and the
    // procedure POU pr_PR.
    CPrTable* pr = ftm.fnCreatePrTable(QStringLiteral("PR"), 2, 3, QStringLiteral("F"));
    ASSERT_NE(pr, nullptr);
    CFunTable* f = ftm.fnFindFunTable(QStringLiteral("F"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fnGetEntries().fnGetCount(), 10);
    EXPECT_EQ(g.fnFindVar(QStringLiteral("PR"))->strType, QStringLiteral("ARRAY [6] OF DINT"));
    EXPECT_EQ(g.fnFindVar(QStringLiteral("PR_obj"))->strType, QStringLiteral("PrObj"));
    EXPECT_EQ(g.fnFindVar(QStringLiteral("PR_idx"))->strComment, QStringLiteral("(*PrIdx*)"));
    CPOU_BASE* proc = tm->fnFindPouByName(QStringLiteral("pr_PR"));
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_EQ(proc->fnGetDescription(), QStringLiteral("PrPou"));
    // The procedure sets the index, then loops through decodeCall while PrIdx is not zero.
    EXPECT_EQ(proc->fnGetMsmLines(), QStringList({"   CALL_OBJ_FUN PR_obj:setPrIdx(PR_idx)",
                                                  "LOOP:", "   CALL_OBJ_FUN PR_obj:decodeCall()",
                                                  "   LACCW @PR_obj.PrIdx", "   JMP_C $LOOP,NZ"}));
    // Deleting it removes its marked variables and keeps the procedure and a user variable.
    sample::fnAddVar(g, QStringLiteral("Keep"), QStringLiteral("INT"), QString(), QStringLiteral("mine"));
    // A second table, Keep_x, is made beside the user variable Keep before PR is deleted.
    ftm.fnCreatePrTable(QStringLiteral("Keep_x"), 1, 1, QStringLiteral("F"));
    EXPECT_TRUE(ftm.fnDeletePrTable(QStringLiteral("PR")));
    EXPECT_EQ(ftm.fnFindPrTable(QStringLiteral("PR")), nullptr);
    // PR, PR_idx and PR_obj all go.
    for (const char* name : {"PR", "PR_idx", "PR_obj"})
        EXPECT_EQ(g.fnFindVar(QString::fromLatin1(name)), nullptr) << name;
    // POU names compare without case, so PR_pr finds the procedure pr_PR, which the delete keeps.
    EXPECT_NE(tm->fnFindPouByName(QStringLiteral("PR_pr")), nullptr);
    g.fnFindVar(QStringLiteral("User"))->strComment = QStringLiteral("mine");
    // Deleting by the name User still returns true. The user variable stays, since it lacks the
    // table's marks.
    EXPECT_TRUE(ftm.fnDeletePrTable(QStringLiteral("User")));
    EXPECT_NE(g.fnFindVar(QStringLiteral("User")), nullptr);
}

// --- a failed save never damages the previous file ---------------------------------------------

TEST_F(ProjectTest, AFailedSaveAtAnyStepKeepsThePreviousFileAndTheFlag) {
    // A small project keeps the loop below, one full save per storage operation, short.
    sample::Size small;
    small.nPous = 1;
    small.nLadderRows = 2;
    small.nTextLines = 2;
    small.nVariables = 4;
    auto project = sample::fnMakeProject(small);
    const QString path = fnSaveAs(*project, QStringLiteral("Keep.qpf"));
    const QByteArray original = fnReadFile(path);
    ASSERT_FALSE(original.isEmpty());
    // The project now differs from the file, so a save that went through would change the file.
    project->fnGetCurDevice()->fnSetName(QStringLiteral("Changed"));

    // Every creation and write of the storage layer in turn.
    fnSetStorageFault(-1);
    // A save without faults counts the storage layer's creations and writes. More than 100 are
    // required.
    CStoragePtr probe = CStorage::fnCreateRoot();
    ASSERT_EQ(project->fnSave(probe.get()), S_OK);
    const int steps = fnGetStorageOperationCount();
    ASSERT_GT(steps, 100);
    for (int n = 0; n < steps; ++n) {
        // Fails operation n of the next save. The save must fail, keep the modified flag, report
        // 1, and leave the file byte for byte as it was.
        fnSetStorageFault(n);
        project->fnSetModified(true);
        ASSERT_TRUE(fnFailed(project->fnSaveToFile(false))) << n;
        ASSERT_TRUE(project->fnIsModified()) << n;
        ASSERT_EQ(project->fnGetSaveResult(), 1) << n;
        ASSERT_EQ(fnReadFile(path), original) << n;
    }
    fnSetStorageFault(-1);
    // The output's last line reports the failure.
    EXPECT_TRUE(m_ui.m_lines.last().endsWith(QStringLiteral("] Project saving fail!")));

    // Every stage of the file write, on a disk that fills before, within and one byte short of
    // the new file (its size is known only as it is written: time stamps change its compression).
    QByteArray compound, next;
    // The new file's size is estimated by encoding the probe save. The real write may differ a
    // little, so the cases use 0, 100 and half of it.
    ASSERT_EQ(probe->fnSaveToMemory(compound), S_OK);
    ASSERT_EQ(fnEncodeContainer(FK_PROJECT, compound, next), CR_OK);
    const qint64 size = next.size();
    // The stage that fails, its errno, the bytes the simulated disk takes first (−1 for the EIO
    // case), and the save result expected: 1 for the full-disk cases and −1 for EIO and the
    // refused rename.
    struct Case {
        EWriteFaultAt at;
        int nErrno;
        qint64 nFree;
        int nSaveResult;
    };
    const Case cases[] = {
        {EWriteFaultAt::Write, ENOSPC, 0, 1},        {EWriteFaultAt::Write, ENOSPC, 100, 1},
        {EWriteFaultAt::Write, ENOSPC, size / 2, 1}, {EWriteFaultAt::Write, EIO, -1, -1},
        {EWriteFaultAt::Sync, ENOSPC, 0, 1},         {EWriteFaultAt::Rename, EACCES, 0, -1}};
    for (const Case& c : cases) {
        m_ui.m_messages.clear();
        // The fault is set only for this one save and cleared right after.
        fnSetWriteFault(c.at, c.nErrno, c.nFree);
        EXPECT_TRUE(fnFailed(project->fnSaveToFile(false)));
        fnClearWriteFault();
        EXPECT_TRUE(project->fnIsModified());
        EXPECT_EQ(project->fnGetSaveResult(), c.nSaveResult);
        EXPECT_EQ(fnReadFile(path), original);
        // Each failure gives exactly one message, starting with "Project saving fail!".
        ASSERT_EQ(m_ui.m_messages.size(), 1);
        EXPECT_TRUE(m_ui.m_messages[0].startsWith(QStringLiteral("Project saving fail!")));
        // Only the original file is left in the folder, hidden files included, so no temporary
        // file remains.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // And then it saves.
    EXPECT_EQ(project->fnSaveToFile(false), S_OK);
    EXPECT_FALSE(project->fnIsModified());
    // With the faults gone the save goes through, and the file changes.
    EXPECT_NE(fnReadFile(path), original);
}

// The child of the test below: saves the project over and over until it is killed.
TEST_F(ProjectTest, SaveLoopForTheKillTest) {
    // Set only by KilledSaveNeverDamagesTheFile for the child it starts.
    const QByteArray path = qgetenv("MOVIK_SAVE_LOOP_FILE");
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of KilledSaveNeverDamagesTheFile";
    auto project = sample::fnMakeProject();
    project->fnSetFolder(QFileInfo(QString::fromLocal8Bit(path)).absolutePath());
    project->fnSetFileName(QFileInfo(QString::fromLocal8Bit(path)).fileName());
    // Never returns; the parent ends it with a kill.
    for (int n = 0;; ++n) {
        project->fnSetComment(QStringLiteral("save %1").arg(n));
        // "saving n" is printed and flushed before save n starts. When the parent sees it, saves 0
        // to n − 1 are already on disk.
        printf("saving %d\n", n);
        fflush(stdout);
        project->fnSaveToFile(false);
    }
}

// Runs this same test program as the child, filtered to SaveLoopForTheKillTest, for three rounds
// on one file.
TEST_F(ProjectTest, KilledSaveNeverDamagesTheFile) {
    auto project = sample::fnMakeProject();
    const QString path = fnSaveAs(*project, QStringLiteral("Killed.qpf"));
    project.reset();
    for (int round = 1; round <= 3; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOVIK_SAVE_LOOP_FILE"), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProjectTest.SaveLoopForTheKillTest")});
        ASSERT_TRUE(child.waitForStarted());
        // Kill it inside its round-th save.
        QByteArray out;
        // In round 2 the parent waits for "saving 2\n": saves 0 and 1 are done and save 2 has
        // begun.
        const QByteArray mark = QStringLiteral("saving %1\n").arg(round).toLatin1();
        // Reads until the mark appears or the child stops. Each wait lasts up to 60 seconds.
        while (!out.contains(mark) && child.state() == QProcess::Running)
            if (child.waitForReadyRead(60000))
                out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains(mark)) << out.toStdString();
        // A kill gives the child no chance to finish or clean up the save it is in.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        // The file is a whole project, the last one before the kill or the one it was writing.
        QString error;
        // The file must open as a whole project after every kill.
        std::unique_ptr<CProject> back = CProject::stFnOpenFile(path, error);
        ASSERT_NE(back, nullptr) << round << ": " << error.toStdString();
        // mid(5) drops "save ", so "save 2" gives 2. The accepted range round − 1 to round takes
        // either the save finished just before the kill or the one it interrupted.
        const int saved = back->fnGetComment().mid(5).toInt();
        EXPECT_TRUE(back->fnGetComment().isEmpty() || (saved >= round - 1 && saved <= round)) << round;
    }
}

// A save killed inside its write (here of another file of the folder) leaves its temporary
// file; opening a project in that folder removes it, its writer being gone.
TEST_F(ProjectTest, OpeningAProjectRemovesWhatKilledSavesLeftInItsFolder) {
    auto project = sample::fnMakeProject();
    const QString path = fnSaveAs(*project, QStringLiteral("Open.qpf"));
    project.reset();
    // A forked child performs the write, so the kill falls inside fnWriteFileSafely.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child takes 1000 bytes and then blocks with EINTR. _exit leaves without running the test
    // program's exit handlers in the forked copy.
    if (pid == 0) {
        // The simulated disk takes 1000 bytes, then keeps the write waiting until the kill.
        fnSetWriteFault(EWriteFaultAt::Write, EINTR, 1000);
        (void)fnWriteFileSafely(m_dir.filePath(QStringLiteral("Other.qpf")), QByteArray(5000, 'x'));
        ::_exit(0);
    }
    QStringList leftover;
    (void)fnWaitUntil([&] {
        // The writer's temporary file is hidden, named after the target as ".Other.qpf.*".
        leftover = QDir(m_dir.path()).entryList({QStringLiteral(".Other.qpf.*")}, QDir::Files | QDir::Hidden);
        return !leftover.isEmpty();
    });
    ::kill(pid, SIGKILL);
    // waitpid reaps the killed child before the folder is checked.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exactly one temporary file was left.
    ASSERT_EQ(leftover.size(), 1);
    QString error;
    // Opening another project in the same folder removes the orphan; its writer's process is gone.
    std::unique_ptr<CProject> back = CProject::stFnOpenFile(path, error);
    ASSERT_NE(back, nullptr) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(leftover.first()))) << leftover.first().toStdString();
}

// --- damaged files ---------------------------------------------------------------------------------

TEST_F(ProjectTest, DamagedFilesFailWithTheirTextAndLeaveTheOpenProject) {
    auto open = sample::fnMakeProject();
    const QString good = fnSaveAs(*open, QStringLiteral("Good.qpf"));
    const QByteArray bytes = fnReadFile(good);
    // The open project is marked and dumped, so every failed open below can be checked to change
    // neither.
    open->fnSetModified(true);
    const QString dump = sample::fnDump(*open);
    CDeviceBase* current = open->fnGetCurDevice();

    QByteArray compound;
    ASSERT_EQ(fnDecodeContainer(FK_PROJECT, bytes, compound), CR_OK);
    // Wraps a compound in the container with a chosen kind, to test a wrong kind and bad compounds
    // inside a sound container.
    auto wrap = [](const QByteArray& c, int kind) {
        QByteArray file;
        EXPECT_EQ(fnEncodeContainer(kind, c, file), CR_OK);
        return file;
    };
    // A project whose device list is gone, and one whose device list is damaged inside.
    CStoragePtr root;
    // Opened read-write so the device list can be changed in place for the bad-count case.
    ASSERT_EQ(CStorage::fnOpenMemory(compound, root, STGM_CREATE_RW), S_OK);
    CStoragePtr noDevices = CStorage::fnCreateRoot();
    // A compound holding only the version and the project properties, with no device list.
    for (const char* name : {"Version", "ProjectProp"}) {
        QByteArray s;
        ASSERT_EQ(root->fnReadStream(QString::fromLatin1(name), s), S_OK);
        noDevices->fnWriteStream(QString::fromLatin1(name), s);
    }
    QByteArray noDevicesFile, badCountFile;
    ASSERT_EQ(noDevices->fnSaveToMemory(noDevicesFile), S_OK);
    {
        CStoragePtr list;
        ASSERT_EQ(root->fnOpenStorage(QStringLiteral("DeviceListData"), STGM_CREATE_RW, list), S_OK);
        // Claims five devices while the compound holds two.
        list->fnWriteStream(QStringLiteral("DeviceListProp"), QByteArray::fromHex("05000000"));
        ASSERT_EQ(root->fnSaveToMemory(badCountFile), S_OK);
    }
    QByteArray flipped = bytes;
    // XORs one bit (0x40) in the middle of the container file.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    QByteArray badCompound = compound;
    // Inverts two bytes at offsets 600 and 601 of the compound, so the compound must be longer
    // than 602 bytes.
    badCompound[600] = static_cast<char>(badCompound[600] ^ 0xFF);
    badCompound[601] = static_cast<char>(badCompound[601] ^ 0xFF);

    struct Case {
        const char* what;
        QByteArray file;
        const char* text;
    };
    // Each case's expected error text. A cut at half the file reports "File format error". A
    // ten-byte file, a flipped bit and every bad compound report "The Content is error".
    const Case cases[] = {
        {"empty", QByteArray(), "The Content is error"},
        {"shorter than the block", bytes.left(10), "The Content is error"},
        {"truncated", bytes.left(bytes.size() / 2), "File format error"},
        {"one bit flipped", flipped, "The Content is error"},
        {"another kind", wrap(compound, FK_API_LIBRARY), "Can't support the project file!"},
        {"no compound file", wrap(QByteArray(3000, 'x'), FK_PROJECT), "The Content is error"},
        {"damaged compound file", wrap(badCompound, FK_PROJECT), "The Content is error"},
        {"no device list", wrap(noDevicesFile, FK_PROJECT), "The Content is error"},
        {"device count beyond the devices", wrap(badCountFile, FK_PROJECT), "The Content is error"},
    };
    for (const Case& c : cases) {
        const QString path = m_dir.filePath(QStringLiteral("bad.qpf"));
        fnWriteFile(path, c.file);
        QString error, reason;
        // On failure, the reason filled in by the open is printed beside the case.
        EXPECT_EQ(CProject::stFnOpenFile(path, error, &reason), nullptr) << c.what;
        EXPECT_EQ(error, QString::fromUtf8(c.text)) << c.what << ": " << reason.toStdString();
        EXPECT_EQ(fnGetOpenProject(), open.get()) << c.what;
        // A failed open also leaves the source of the current device's identity as it was.
        EXPECT_EQ(fnGetCurDeviceIdentitySource(), current) << c.what;
        EXPECT_TRUE(open->fnIsModified()) << c.what;
        EXPECT_EQ(sample::fnDump(*open), dump) << c.what;
    }
    QString error;
    // A path with no file reports "Open file error".
    EXPECT_EQ(CProject::stFnOpenFile(m_dir.filePath(QStringLiteral("missing.qpf")), error), nullptr);
    EXPECT_EQ(error, QStringLiteral("Open file error"));
}

TEST_F(ProjectTest, AFileWithoutVersionLoadsWithoutTheVersionLine) {
    auto project = sample::fnMakeProject();
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(project->fnSave(root.get()), S_OK);
    CStoragePtr without = CStorage::fnCreateRoot();
    // The same tree without its Version stream.
    fnCopyTree(root.get(), without.get(), QStringLiteral("Version"));
    // The version line is superuser-only, so it is recorded only in this mode.
    fnSetSuperUserMode(true);
    CProject a;
    m_ui.m_lines.clear();
    ASSERT_EQ(a.fnLoad(root.get()), S_OK);
    EXPECT_TRUE(m_ui.m_lines.contains(QStringLiteral("Project Version:V") + fnGetBuildVersionText()));
    CProject b;
    m_ui.m_lines.clear();
    ASSERT_EQ(b.fnLoad(without.get()), S_OK);
    EXPECT_TRUE(m_ui.m_lines.filter(QStringLiteral("Project Version")).isEmpty());
    // Apart from the version line, both loads give the same project.
    EXPECT_EQ(sample::fnDump(b), sample::fnDump(a));
}

// --- passwords -------------------------------------------------------------------------------------

TEST_F(ProjectTest, PasswordIsAHashAndALegacyPlainTextIsUpgraded) {
    CProject project(0, QStringLiteral("P"), QStringLiteral("kept"));
    project.fnSetPassword(QStringLiteral("open sesame"));
    // fnSetPassword stores a hash, which checks the full text and refuses a prefix.
    EXPECT_TRUE(fnIsPasswordHash(project.fnGetPassword()));
    EXPECT_TRUE(project.fnCheckPassword(QStringLiteral("open sesame")));
    EXPECT_FALSE(project.fnCheckPassword(QStringLiteral("open")));

    // A stream of an older file with the password in clear.
    CStoragePtr root = CStorage::fnCreateRoot();
    CStreamPtr s;
    ASSERT_EQ(fnCreateStream(root.get(), QStringLiteral("ProjectProp"), s), S_OK);
    // The stream's fields in order: a name, the plain password, the retry limit, an empty string,
    // and the comment.
    for (const char* t : {"Old"})
        fnWriteString(s.get(), QString::fromLatin1(t));
    fnWriteString(s.get(), QStringLiteral("plain"));
    fnWriteInt(s.get(), 5);
    fnWriteString(s.get(), QString());
    fnWriteString(s.get(), QStringLiteral("comment"));
    CProject legacy;
    // Rewound because the writes left the position at the end.
    s->fnSeek(0);
    // The load asks for the password, and this answer matches the plain text.
    m_ui.m_strAnswer = QStringLiteral("plain");
    ASSERT_EQ(legacy.fnLoadProp(s.get()), S_OK);
    EXPECT_EQ(legacy.fnGetPasswordRetryLimit(), 5);
    EXPECT_EQ(legacy.fnGetComment(), QStringLiteral("comment"));
    EXPECT_TRUE(legacy.fnCheckPassword(QStringLiteral("plain")));
    CStoragePtr out = CStorage::fnCreateRoot();
    CStreamPtr w;
    ASSERT_EQ(fnCreateStream(out.get(), QStringLiteral("ProjectProp"), w), S_OK);
    // Saving the properties turns the plain password into a hash, and the check still accepts the
    // old text.
    ASSERT_EQ(legacy.fnSaveProp(w.get()), S_OK);
    EXPECT_TRUE(fnIsPasswordHash(legacy.fnGetPassword()));
    EXPECT_TRUE(legacy.fnCheckPassword(QStringLiteral("plain")));
    EXPECT_FALSE(w->fnReadAll().contains(QStringLiteral("plain").toUtf8()));

    // Cancelled: the load fails before the comment.
    CProject cancelled;
    // With a wrong answer the load returns E_FAIL. The comment, stored after the password, is
    // never read.
    s->fnSeek(0);
    m_ui.m_strAnswer = QStringLiteral("wrong");
    EXPECT_EQ(cancelled.fnLoadProp(s.get()), E_FAIL);
    EXPECT_TRUE(cancelled.fnGetComment().isEmpty());
}

// --- autosave and the temporary copy -------------------------------------------------------------

TEST_F(ProjectTest, AutoSaveOfANeverSavedProjectGoesToTheUsersData) {
    // The user's folders of this test, not the machine's; the program's folder may be read-only.
    QStandardPaths::setTestModeEnabled(true);
    // Need-compile is cleared so the test can show that an autosave leaves both flags as they are.
    CProject project(0, QStringLiteral("Line1"), QString());
    project.fnSetNeedCompile(false);
    ASSERT_TRUE(project.fnAutoSave());
    // A never-saved project's autosave is named after the project, "Line1.~<key>.~qpf", in the
    // user's autosave folder.
    const QString expected = QDir(fnGetUserAutoSaveFolder())
                                 .filePath(QStringLiteral("Line1.~%1.~qpf").arg(project.fnGetAutoSaveKey()));
    // Checked while test mode is on, since the writable location depends on it.
    EXPECT_TRUE(expected.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)));
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_EQ(QFileInfo(project.fnGetAutoSavePath()).absoluteFilePath(),
              QFileInfo(expected).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(expected));
    // The autosave does not give the project a folder or file name.
    EXPECT_TRUE(project.fnGetFolder().isEmpty());
    EXPECT_TRUE(project.fnGetFileName().isEmpty());
    EXPECT_TRUE(project.fnIsModified());
    EXPECT_FALSE(project.fnNeedsCompile());
    // The profile entry AutoSave/<key> names the autosave file. Its Project value is empty for a
    // never-saved project.
    const QString entry = QStringLiteral("AutoSave/%1/").arg(project.fnGetAutoSaveKey());
    EXPECT_EQ(fnProfile().value(entry + QStringLiteral("File")).toString(), project.fnGetAutoSavePath());
    EXPECT_EQ(fnProfile().value(entry + QStringLiteral("Project")).toString(), QString());
    // Deleting the autosave removes both the file and its entry.
    EXPECT_TRUE(project.fnDeleteAutoSaveFile());
    EXPECT_FALSE(QFileInfo::exists(expected));
    EXPECT_FALSE(fnProfile().contains(entry + QStringLiteral("File")));
}

TEST_F(ProjectTest, AFailedAutoSaveKeepsTrackingTheLastGoodOne) {
    CProject project(1, QStringLiteral("P"), QString());
    project.fnSetFolder(m_dir.filePath(QStringLiteral("a")));
    project.fnSetFileName(QStringLiteral("P.qpf"));
    ASSERT_TRUE(project.fnAutoSave());
    const QString good = project.fnGetAutoSavePath();
    // A folder stands where the next autosave would go: it cannot be written.
    const QString other = m_dir.filePath(QStringLiteral("b"));
    // A folder occupies the exact path of the next autosave, so that write must fail.
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/P.qpf.~%1.~qpf").arg(project.fnGetAutoSaveKey())));
    project.fnSetFolder(other);
    EXPECT_FALSE(project.fnAutoSave());
    // After the failure, the path and the profile entry still name the earlier autosave, and that
    // file stays.
    EXPECT_EQ(project.fnGetAutoSavePath(), good);
    EXPECT_TRUE(QFileInfo(good).isFile());
    EXPECT_EQ(
        fnProfile().value(QStringLiteral("AutoSave/%1/File").arg(project.fnGetAutoSaveKey())).toString(),
        good);
    EXPECT_TRUE(project.fnIsModified());
}

// A project whose folder takes no new file (read-only media, a folder the user may not write)
// is autosaved all the same: to the user's data, its entry naming the project file, which stays
// as it was. Once the folder takes files again, the autosave goes back beside the project. The
// refusal is injected as well as made real, since the superuser passes a folder's permissions.
TEST_F(ProjectTest, AProjectInAReadOnlyFolderIsAutosavedToTheUsersData) {
    // Two refusals are injected at file creation (read-only media, no permission); the third is a
    // real read-only folder mode.
    enum class EHow { ReadOnlyMedia, NoPermission, FolderMode };
    for (const EHow how : {EHow::ReadOnlyMedia, EHow::NoPermission, EHow::FolderMode}) {
        SCOPED_TRACE(static_cast<int>(how));
        // The folder mode is skipped when running as root, since root passes the permission bits.
        if (how == EHow::FolderMode && ::geteuid() == 0)
            continue;
        QStandardPaths::setTestModeEnabled(true);
        const QString folder = m_dir.filePath(QStringLiteral("media%1").arg(static_cast<int>(how)));
        const QString file = QDir(folder).filePath(QStringLiteral("Line1.qpf"));
        CProject project(1, QStringLiteral("P"), QString());
        project.fnSetFolder(folder);
        project.fnSetFileName(QStringLiteral("Line1.qpf"));
        ASSERT_EQ(project.fnSaveToFile(false), S_OK);
        const QByteArray saved = fnReadFile(file);
        project.fnSetComment(QStringLiteral("edited on read-only media"));
        project.fnSetModified(true);
        {
            std::unique_ptr<stScopedWriteFault> refusal;
            // The refusal object lives only in this block around the autosave. In the folder-mode
            // case the folder is made 0555.
            if (how == EHow::ReadOnlyMedia)
                refusal = std::make_unique<stScopedWriteFault>(EWriteFaultAt::Create, EROFS, 0, folder);
            else if (how == EHow::NoPermission)
                refusal = std::make_unique<stScopedWriteFault>(EWriteFaultAt::Create, EACCES, 0, folder);
            else
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            EXPECT_TRUE(project.fnAutoSave()) << m_ui.m_lines.join(u'|').toStdString();
            // Write permission is restored at once, so later saves and the temporary folder's
            // removal can write.
            if (how == EHow::FolderMode)
                ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
        // The fallback is named after the project file, "Line1.qpf.~<key>.~qpf", in the user's
        // autosave folder.
        const QString expected =
            QDir(fnGetUserAutoSaveFolder())
                .filePath(QStringLiteral("Line1.qpf.~%1.~qpf").arg(project.fnGetAutoSaveKey()));
        EXPECT_EQ(QFileInfo(project.fnGetAutoSavePath()).absoluteFilePath(),
                  QFileInfo(expected).absoluteFilePath());
        ASSERT_TRUE(QFileInfo(expected).isFile());
        const QString entry = QStringLiteral("AutoSave/%1/").arg(project.fnGetAutoSaveKey());
        EXPECT_EQ(fnProfile().value(entry + QStringLiteral("File")).toString(), project.fnGetAutoSavePath());
        // The entry names the project file it copies, so a recovery knows where it belongs.
        EXPECT_EQ(fnProfile().value(entry + QStringLiteral("Project")).toString(), file);
        EXPECT_EQ(project.fnGetFolder(), folder);
        EXPECT_EQ(project.fnGetFileName(), QStringLiteral("Line1.qpf"));
        EXPECT_TRUE(project.fnIsModified());
        // The project file is untouched, and nothing else was created in its folder.
        EXPECT_EQ(fnReadFile(file), saved);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Line1.qpf")});
        {
            QString error;
            // Opening the autosave makes back the open project.
            std::unique_ptr<CProject> back = CProject::stFnOpenFile(expected, error);
            ASSERT_NE(back, nullptr) << error.toStdString();
            EXPECT_EQ(back->fnGetComment(), QStringLiteral("edited on read-only media"));
            // Makes the project under test the open one again before back goes.
            project.fnActivate();
        }
        // Writable again: beside the project, and the copy in the user's data goes.
        ASSERT_TRUE(project.fnAutoSave());
        // With the folder writable, the autosave goes beside the project and the copy in the
        // user's data is removed.
        EXPECT_EQ(QFileInfo(project.fnGetAutoSavePath()).absolutePath(),
                  QFileInfo(folder).absoluteFilePath());
        EXPECT_FALSE(QFileInfo::exists(expected));
        project.fnDeleteAutoSaveFile();
        QStandardPaths::setTestModeEnabled(false);
    }
}

// Projects side by side, even "Line1" and "Line1.qpf" in one folder or two untitled ones of the
// same name, each keep an autosave of their own; saving one leaves the others' to recover.
TEST_F(ProjectTest, EachProjectKeepsItsOwnAutoSaveAndASaveDropsOnlyItsOwn) {
    // Line1 and Line1.qpf in one folder and two untitled projects named Project1 must still give
    // four distinct autosave paths.
    CProject line1(1, QStringLiteral("P"), QStringLiteral("Line1"));
    line1.fnSetFolder(m_dir.path());
    line1.fnSetFileName(QStringLiteral("Line1"));
    CProject line1qpf(1, QStringLiteral("P"), QStringLiteral("Line1.qpf"));
    line1qpf.fnSetFolder(m_dir.path());
    line1qpf.fnSetFileName(QStringLiteral("Line1.qpf"));
    CProject untitled(1, QStringLiteral("Project1"), QStringLiteral("first"));
    CProject untitledToo(1, QStringLiteral("Project1"), QStringLiteral("second"));
    QStandardPaths::setTestModeEnabled(true);
    CProject* all[] = {&line1, &line1qpf, &untitled, &untitledToo};
    QStringList files;
    for (CProject* p : all) {
        ASSERT_TRUE(p->fnAutoSave());
        files << p->fnGetAutoSavePath();
    }
    QStandardPaths::setTestModeEnabled(false);
    // Duplicates are removed, so a shared path would leave fewer than four.
    files.removeDuplicates();
    ASSERT_EQ(files.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QString error;
        // Each autosave opens with its own project's comment.
        std::unique_ptr<CProject> back = CProject::stFnOpenFile(files[i], error);
        ASSERT_NE(back, nullptr) << error.toStdString();
        EXPECT_EQ(back->fnGetComment(), all[i]->fnGetComment());
        // The original is made the open project again before the copy goes.
        all[i]->fnActivate();
    }
    // Every entry names its file and the project file it copies.
    EXPECT_EQ(
        fnProfile().value(QStringLiteral("AutoSave/%1/Project").arg(line1.fnGetAutoSaveKey())).toString(),
        QDir(m_dir.path()).filePath(QStringLiteral("Line1")));
    EXPECT_EQ(
        fnProfile().value(QStringLiteral("AutoSave/%1/File").arg(line1qpf.fnGetAutoSaveKey())).toString(),
        files[1]);
    // Saving Line1.qpf drops only its own entry; the other three keys remain.
    ASSERT_EQ(line1qpf.fnSaveToFile(false), S_OK);
    QStringList keys;
    {
        QSettings profile = fnProfile();
        profile.beginGroup(QStringLiteral("AutoSave"));
        // The keys are the child groups of AutoSave.
        keys = profile.childGroups();
    }
    keys.sort();
    QStringList expected{line1.fnGetAutoSaveKey(), untitled.fnGetAutoSaveKey(),
                         untitledToo.fnGetAutoSaveKey()};
    expected.sort();
    EXPECT_EQ(keys, expected);
}

// The one autosave an earlier version listed is still offered after the upgrade, untitled; once
// declined it is gone with its key.
TEST_F(ProjectTest, AnEarlierVersionsAutoSaveIsOfferedUntitled) {
    {
        // A file written under the name an earlier version used for its autosave.
        CProject old(1, QStringLiteral("Old"), QStringLiteral("before the upgrade"));
        old.fnSetFolder(m_dir.path());
        old.fnSetFileName(QStringLiteral("Line1.~qpf"));
        ASSERT_EQ(old.fnSaveToFile(false), S_OK);
    }
    const QString legacy = m_dir.filePath(QStringLiteral("Line1.~qpf"));
    // The earlier version kept a single autosave path under this key.
    fnProfile().setValue(QStringLiteral("Option/AutoSaveFilePath"), legacy);
    // The file is found as one orphan with no project file, so it is offered untitled.
    std::vector<stAutoSaveEntry> found = CProject::stFnFindOrphanAutoSaves();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].strFile, legacy);
    EXPECT_TRUE(found[0].strProjectFile.isEmpty());
    // Discarding it removes the file and the key; nothing is found afterwards.
    CProject::stFnDiscardAutoSave(found[0]);
    EXPECT_FALSE(QFileInfo::exists(legacy));
    EXPECT_FALSE(fnProfile().contains(QStringLiteral("Option/AutoSaveFilePath")));
    EXPECT_TRUE(CProject::stFnFindOrphanAutoSaves().empty());
}

// The earlier version's key naming a file that is gone, or a folder, offers nothing.
TEST_F(ProjectTest, AnEarlierVersionsKeyWithoutItsFileOffersNothing) {
    // A key whose path does not exist offers nothing, and neither does one whose path is a folder.
    const QString legacy = m_dir.filePath(QStringLiteral("Gone.~qpf"));
    fnProfile().setValue(QStringLiteral("Option/AutoSaveFilePath"), legacy);
    EXPECT_TRUE(CProject::stFnFindOrphanAutoSaves().empty());
    ASSERT_TRUE(QDir().mkpath(legacy));
    EXPECT_TRUE(CProject::stFnFindOrphanAutoSaves().empty());
}

TEST_F(ProjectTest, AutoSaveOfASavedProjectGoesBesideItAndIsDeletedDirectly) {
    CProject project(1, QStringLiteral("P"), QString());
    // A folder a command line would have split and a name with the shell's characters.
    const QString folder = m_dir.filePath(QStringLiteral("my \"projects\" & more"));
    // Spaces, quotes and an ampersand in the folder, and a semicolon in the name.
    project.fnSetFolder(folder);
    project.fnSetFileName(QStringLiteral("Line 1;x.qpf"));
    ASSERT_EQ(project.fnSaveToFile(false), S_OK);
    ASSERT_TRUE(project.fnAutoSave());
    const QString entry = QStringLiteral("AutoSave/%1/").arg(project.fnGetAutoSaveKey());
    EXPECT_EQ(fnProfile().value(entry + QStringLiteral("Project")).toString(),
              QDir(folder).filePath(QStringLiteral("Line 1;x.qpf")));
    // A save makes the autosave unneeded for a recovery: it goes with its entry.
    const QString before = project.fnGetAutoSavePath();
    // The autosave exists until the next save.
    ASSERT_TRUE(QFileInfo::exists(before));
    // A save removes the autosave file and its entry and clears the autosave path.
    ASSERT_EQ(project.fnSaveToFile(false), S_OK);
    EXPECT_FALSE(fnProfile().contains(entry + QStringLiteral("File")));
    EXPECT_FALSE(QFileInfo::exists(before));
    EXPECT_TRUE(project.fnGetAutoSavePath().isEmpty());
    ASSERT_TRUE(project.fnAutoSave());
    // The autosave name is the full file name with ".~<key>.~qpf" appended.
    const QString autoPath =
        QDir(folder).filePath(QStringLiteral("Line 1;x.qpf.~%1.~qpf").arg(project.fnGetAutoSaveKey()));
    EXPECT_TRUE(QFileInfo::exists(autoPath));
    EXPECT_EQ(project.fnGetFileName(), QStringLiteral("Line 1;x.qpf"));
    project.fnDeleteAutoSaveFile();
    EXPECT_FALSE(QFileInfo::exists(autoPath));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Line 1;x.qpf"))));
}

// A project file may have any name the file system takes; its autosave is never the file itself,
// and a close removes nothing but an autosave.
TEST_F(ProjectTest, AnAutoSaveNeverLandsOnTheProjectFileAndACloseKeepsIt) {
    struct Case {
        const char* file;
        const char* autosave;
    };
    // With or without dots, the file name is kept whole and the suffix appended, so the autosave
    // never equals the file. "Line1" gives "Line1.~<key>.~qpf".
    const Case cases[] = {
        {"Line1", "Line1.~%1.~qpf"},
        {"LINE1_BACKUP", "LINE1_BACKUP.~%1.~qpf"},
        {"Line1.qpf", "Line1.qpf.~%1.~qpf"},
        {"a.b.qpf", "a.b.qpf.~%1.~qpf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString folder = m_dir.filePath(QStringLiteral("dotless"));
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.file));
        QString autosave;
        {
            // The project lives only in this block; its destruction stands for a close.
            CProject project(1, QStringLiteral("P"), QString());
            project.fnSetFolder(folder);
            project.fnSetFileName(QString::fromLatin1(c.file));
            ASSERT_EQ(project.fnSaveToFile(false), S_OK);
            const QByteArray saved = fnReadFile(file);
            ASSERT_FALSE(saved.isEmpty());
            project.fnSetComment(QStringLiteral("changed after the save"));
            ASSERT_TRUE(project.fnAutoSave());
            autosave = QString::fromLatin1(c.autosave).arg(project.fnGetAutoSaveKey());
            EXPECT_EQ(QFileInfo(project.fnGetAutoSavePath()).fileName(), autosave);
            // Writing the autosave leaves the saved file byte for byte as it was.
            EXPECT_EQ(fnReadFile(file), saved);
        }
        // The project went (as a close does): its file stays, its autosave is gone.
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(autosave)));
        // Each case starts with an empty folder.
        QDir(folder).removeRecursively();
    }
    // An autosave path handed over from elsewhere (the profile of a crash) that names the
    // project file itself, or no autosave at all, is never deleted.
    const QString file = m_dir.filePath(QStringLiteral("Line2"));
    {
        CProject project(1, QStringLiteral("P"), QString());
        project.fnSetFolder(m_dir.path());
        project.fnSetFileName(QStringLiteral("Line2"));
        ASSERT_EQ(project.fnSaveToFile(false), S_OK);
        // The adopted path is the project file itself, and the delete leaves it.
        project.fnAdoptAutoSaveFile(file);
        project.fnDeleteAutoSaveFile();
        EXPECT_TRUE(QFileInfo::exists(file));
        const QString other = m_dir.filePath(QStringLiteral("notes.txt"));
        ASSERT_EQ(fnWriteFileSafely(other, QByteArray("keep")), S_OK);
        // Adopting a file that is no autosave, then destroying the project, leaves that file too.
        project.fnAdoptAutoSaveFile(other);
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("notes.txt"))));
}

TEST_F(ProjectTest, TheBuildsTemporaryCopyLeavesTheProjectFileAndTheFlag) {
    auto project = sample::fnMakeProject();
    const QString path = fnSaveAs(*project, QStringLiteral("T.qpf"));
    const QByteArray original = fnReadFile(path);
    project->fnSetComment(QStringLiteral("new"));
    project->fnSetModified(true);
    // A save for the build writes the project file's path with ".tmp" appended. It keeps the
    // project file and the modified flag as they were.
    ASSERT_EQ(project->fnSaveToFile(true), S_OK);
    EXPECT_EQ(fnReadFile(path), original);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    EXPECT_TRUE(project->fnIsModified());
}

// --- programs, task manager and watch list --------------------------------------------------------

TEST_F(ProjectTest, ProgramListStorage) {
    CProject project(0, QStringLiteral("P"), QString());
    CDeviceBase* d = project.fnGetCurDevice();
    // Saved and loaded on its own, outside a project.
    CProgramList list;
    for (int i = 0; i < 3; ++i)
        list.fnAddTail(new CProgram(nullptr, QStringLiteral("P%1").arg(i), d, new CVariableTableBase,
                                    {QStringLiteral(" NOP")}));
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    QByteArray count;
    ASSERT_EQ(root->fnReadStream(QStringLiteral("ProgListProp"), count), S_OK);
    // ProgListProp holds the count as a 32-bit little-endian integer, 03000000 for three programs.
    EXPECT_EQ(count, QByteArray::fromHex("03000000"));
    QStringList names;
    for (const CStorageChild& c : root->fnListChildren())
        names.append(c.strName);
    // The count stream comes first, then one storage per program, numbered with three digits.
    EXPECT_EQ(names, QStringList({"ProgListProp", "Prog000", "Prog001", "Prog002"}));
    CProgramList back;
    ASSERT_EQ(back.fnLoad(root.get(), static_cast<IPouDevice*>(d)), S_OK);
    ASSERT_EQ(back.fnGetCount(), 3);
    EXPECT_EQ(back.fnGetAt(2)->fnGetName(), QStringLiteral("P2"));
    EXPECT_EQ(back.fnGetAt(2)->fnGetMsmLines(), QStringList({" NOP"}));

    // A count of 0 loads nothing; a count of 2 without Prog001 stops after the first.
    CStoragePtr zero = CStorage::fnCreateRoot();
    // A count of 0 loads nothing and succeeds.
    zero->fnWriteStream(QStringLiteral("ProgListProp"), QByteArray::fromHex("00000000"));
    CProgramList none;
    EXPECT_EQ(none.fnLoad(zero.get(), static_cast<IPouDevice*>(d)), S_OK);
    EXPECT_TRUE(none.fnIsEmpty());
    CStoragePtr gap = CStorage::fnCreateRoot();
    // Announces two programs while only Prog000 exists.
    gap->fnWriteStream(QStringLiteral("ProgListProp"), QByteArray::fromHex("02000000"));
    CStoragePtr first;
    ASSERT_EQ(fnCreateStorage(gap.get(), QStringLiteral("Prog000"), first), S_OK);
    ASSERT_EQ(list.fnGetHead()->fnSave(first.get()), S_OK);
    CProgramList partial;
    // The load reports the missing storage but keeps two entries: P0, and an unnamed program in
    // place of Prog001.
    EXPECT_EQ(partial.fnLoad(gap.get(), static_cast<IPouDevice*>(d)), STG_E_FILENOTFOUND);
    ASSERT_EQ(partial.fnGetCount(), 2);
    EXPECT_EQ(partial.fnGetAt(0)->fnGetName(), QStringLiteral("P0"));
    EXPECT_TRUE(partial.fnGetAt(1)->fnGetName().isEmpty());
}

TEST_F(ProjectTest, TaskManagerNamesAndMoves) {
    CProject project(0, QStringLiteral("P"), QString());
    auto* tm = static_cast<CTaskMgrBase*>(project.fnGetCurDevice()->fnGetTaskMgr());
    // POU names compare without case: PROG1 is refused after Prog1.
    tm->fnNewPou(9, QStringLiteral("Prog1"), 6, 6, false, nullptr, nullptr);
    tm->fnNewPou(9, QStringLiteral("prog2"), 6, 6, false, nullptr, nullptr);
    EXPECT_EQ(tm->fnNewPou(9, QStringLiteral("PROG1"), 6, 6, false, nullptr, nullptr), nullptr);
    // An empty name takes the next free one; after Prog1 and prog2 that is Prog3.
    CPOU_BASE* p3 = tm->fnNewPou(9, QString(), 6, 6, false, nullptr, nullptr);
    EXPECT_EQ(p3->fnGetName(), QStringLiteral("Prog3"));
    EXPECT_EQ(tm->fnMakePouName(11), QString());
    tm->fnNewPou(9, QStringLiteral("Main"), 6, 6, false, nullptr, nullptr);
    // A free name is returned unchanged. A taken one gets _CopyOf_ with the first free number:
    // Main_CopyOf_1, then Main_CopyOf_2 once that is taken.
    EXPECT_EQ(tm->fnCopyPou(QStringLiteral("Free"), nullptr), QStringLiteral("Free"));
    EXPECT_EQ(tm->fnCopyPou(QStringLiteral("Main"), nullptr), QStringLiteral("Main_CopyOf_1"));
    tm->fnNewPou(9, QStringLiteral("Main_CopyOf_1"), 6, 6, false, nullptr, nullptr);
    EXPECT_EQ(tm->fnCopyPou(QStringLiteral("Main"), nullptr), QStringLiteral("Main_CopyOf_2"));

    // A POU of task 1 does not move into task 2 from another list than task 1's.
    CPOU_BASE* t1 = tm->fnNewPou(2, QStringLiteral("InTask1"), 2, 2, false, nullptr, nullptr);
    // Per this test's comment, the list for kind 2 is task 1's and the list for kind 3 is task
    // 2's.
    CPouList* task1 = tm->fnGetPouList(2, -1, nullptr);
    CPouList* task2 = tm->fnGetPouList(3, -1, nullptr);
    // A move that names the wrong source list is refused.
    EXPECT_FALSE(tm->fnMovePouToList(t1, nullptr, &tm->fnGetProgramList(), task2));
    EXPECT_TRUE(tm->fnMovePouToList(t1, nullptr, task1, task2));
    EXPECT_TRUE(task1->fnIsEmpty());
    EXPECT_EQ(task2->fnGetHead(), t1);
    // After the move the POU is still in the program list, at its tail.
    EXPECT_EQ(tm->fnGetProgramList().fnGetTail(), t1);
}

TEST_F(ProjectTest, TaskManagerStoresOrderAndTasksByKind) {
    auto project = sample::fnMakeProject();
    auto* tm = static_cast<CTaskMgrBase*>(project->fnGetCurDevice()->fnGetTaskMgr());
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(tm->fnSave(root.get()), S_OK);
    // The sample leaves the init list and task 0's POU list empty; both must be saved as empty
    // storages.
    for (const char* empty : {"InitPouList", "Task0/TaskPouList"}) {
        CStoragePtr s;
        // Opens the first part of the path, then TaskPouList inside it when the path is nested.
        ASSERT_EQ(fnOpenStorage(root.get(), QString::fromLatin1(empty).section(u'/', 0, 0), s), S_OK);
        if (QString::fromLatin1(empty).contains(u'/')) {
            CStoragePtr inner;
            ASSERT_EQ(fnOpenStorage(s.get(), QStringLiteral("TaskPouList"), inner), S_OK);
            s = inner;
        }
        EXPECT_TRUE(s->fnListChildren().isEmpty()) << empty;
    }
    // Without "API_Counter" the task manager does not load.
    QByteArray bytes;
    // The saved tree goes through bytes, the way a file would.
    ASSERT_EQ(root->fnSaveToMemory(bytes), S_OK);
    CTaskMgrBase back(project->fnGetCurDevice(), true);
    CStoragePtr read;
    ASSERT_EQ(CStorage::fnOpenMemory(bytes, read), S_OK);
    ASSERT_EQ(back.fnLoad(read.get(), project->fnGetCurDevice()), S_OK);
    QStringList a, b;
    for (CPOU_BASE* p : tm->fnGetProgramList())
        a.append(p->fnGetName() + QString::number(p->fnGetKind()));
    for (CPOU_BASE* p : back.fnGetProgramList())
        b.append(p->fnGetName() + QString::number(p->fnGetKind()));
    // The program list comes back in the same order with the same kinds, and so does each task's
    // POU list.
    EXPECT_EQ(a, b);
    for (int n = 0; n < 5; ++n) {
        QStringList x, y;
        for (CPOU_BASE* p : tm->fnGetTask(n).m_pouList)
            x.append(p->fnGetName());
        for (CPOU_BASE* p : back.fnGetTask(n).m_pouList)
            y.append(p->fnGetName());
        EXPECT_EQ(x, y) << n;
    }
    CStoragePtr noCounter = CStorage::fnCreateRoot();
    // The same tree without API_Counter, so the load must fail.
    fnCopyTree(read.get(), noCounter.get(), QStringLiteral("API_Counter"));
    CTaskMgrBase refused(project->fnGetCurDevice(), true);
    EXPECT_TRUE(fnFailed(refused.fnLoad(noCounter.get(), project->fnGetCurDevice())));
}

TEST_F(ProjectTest, WatchListStream) {
    CWatchList list;
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    // An empty watch list writes no stream.
    EXPECT_TRUE(root->fnListChildren().isEmpty());
    list.fnItems().push_back({QStringLiteral("c"), QStringLiteral("MV1"), QStringLiteral("BOOL"), -1, 0, 1});
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    QByteArray bytes;
    ASSERT_EQ(root->fnReadStream(QStringLiteral("CDockMonitor"), bytes), S_OK);
    // Layout: item count 1; type as a length-prefixed UTF-16 string, "BOOL" with length 4; −1;
    // address "MV1"; comment "c"; then 0 and 1. This order is not the order of the item's fields.
    EXPECT_EQ(bytes.toHex(), QByteArray("01000000"
                                        "0400000042004f004f004c00"
                                        "ffffffff"
                                        "030000004d0056003100"
                                        "0100000063 00"
                                        "00000000"
                                        "01000000")
                                 .replace(" ", ""));
    CWatchList back;
    ASSERT_EQ(back.fnLoad(root.get()), S_OK);
    EXPECT_EQ(back.fnItems(), list.fnItems());
    // Two bytes short of the whole stream.
    root->fnWriteStream(QStringLiteral("CDockMonitor"), bytes.left(bytes.size() - 2));
    EXPECT_TRUE(fnFailed(back.fnLoad(root.get())));
    // The failed load keeps the items the list already held.
    EXPECT_EQ(back.fnItems(), list.fnItems());
}

// --- faults of opened and edited projects ----------------------------------------------------------

TEST_F(ProjectTest, ADeletedFunctionPouLeavesItsTableEntryEmpty) {
    CProject project(0, QStringLiteral("P"), QString());
    CDeviceBase* d = project.fnGetCurDevice();
    auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr());
    auto fun = [&](const char* name) {
        return tm->fnNewPou(CPOU_BASE::KIND_FUN_TABLE, QString::fromLatin1(name), CPOU_BASE::LANG_MSM,
                            CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    };
    CPOU_BASE* a = fun("FunA");
    CPOU_BASE* b = fun("FunB");
    CFunTable* table = d->fnGetFunTableMgr().fnCreateFunTable(QStringLiteral("T"));
    ASSERT_NE(table, nullptr);
    table->fnGetEntries().fnAddTail(a);
    table->fnGetEntries().fnAddTail(b);
    // The POU is freed here, and its table entry becomes empty.
    ASSERT_EQ(tm->fnLocatePou(a), S_OK);
    // A POU made now may well take the freed POU's address: it must not take its entry too.
    CPOU_BASE* c = fun("FunC");
    // A new POU may take a's freed address, but the table must still show null there.
    ASSERT_NE(c, nullptr);
    std::vector<CPOU_BASE*> entries;
    for (CPOU_BASE* p : table->fnGetEntries())
        entries.push_back(p);
    EXPECT_EQ(entries, (std::vector<CPOU_BASE*>{nullptr, b}));
    // Saving before the tables are brought in step writes the empty entry (and reads nothing freed).
    CStoragePtr root = CStorage::fnCreateRoot();
    // The table is saved before any sync, with the null entry still in place.
    ASSERT_EQ(table->fnSave(root.get()), S_OK);
    QByteArray bytes;
    ASSERT_EQ(root->fnReadStream(QStringLiteral("FunTableInfo"), bytes), S_OK);
    CStoragePtr back = CStorage::fnCreateRoot();
    back->fnWriteStream(QStringLiteral("FunTableInfo"), bytes);
    CStreamPtr s;
    ASSERT_EQ(fnOpenStream(back.get(), QStringLiteral("FunTableInfo"), s), S_OK);
    QString name, first, second;
    std::int32_t count = 0;
    ASSERT_EQ(fnReadString(s.get(), name), S_OK);
    ASSERT_EQ(fnReadInt(s.get(), count), S_OK);
    ASSERT_EQ(fnReadString(s.get(), first), S_OK);
    ASSERT_EQ(fnReadString(s.get(), second), S_OK);
    // The stream reads back as name, count and entries, with "NULL" for the freed POU.
    EXPECT_EQ(QStringList({name, QString::number(count), first, second}),
              QStringList({QStringLiteral("T"), QStringLiteral("2"), QStringLiteral("NULL"),
                           QStringLiteral("FunB")}));
}

// A sample project file whose storage the step changes before it is wrapped and written.
QString fnWriteChangedProject(const QString& path, const std::function<void(CStorage&)>& change) {
    // The sample project lives only for this call, so no project stays open after it.
    auto project = sample::fnMakeProject();
    CStoragePtr root = CStorage::fnCreateRoot();
    EXPECT_EQ(project->fnSave(root.get()), S_OK);
    // ASSERTs inside the change return only from the lambda; the project is still wrapped and
    // written.
    change(*root);
    QByteArray compound, file;
    EXPECT_EQ(root->fnSaveToMemory(compound), S_OK);
    EXPECT_EQ(fnEncodeContainer(FK_PROJECT, compound, file), CR_OK);
    fnWriteFile(path, file);
    return path;
}

TEST_F(ProjectTest, ADamagedFunctionPouListRefusesTheOpenAndSaysWhere) {
    // The list claims a third POU that is not there; the first two are intact.
    const QString path = fnWriteChangedProject(m_dir.filePath(QStringLiteral("fun.qpf")), [](CStorage& root) {
        CStoragePtr list, device, funs;
        ASSERT_EQ(root.fnOpenStorage(QStringLiteral("DeviceListData"), STGM_CREATE_RW, list), S_OK);
        ASSERT_EQ(list->fnOpenStorage(QStringLiteral("Device000"), STGM_CREATE_RW, device), S_OK);
        ASSERT_EQ(device->fnOpenStorage(QStringLiteral("Function_Table_FUN"), STGM_CREATE_RW, funs), S_OK);
        // Announces three function POUs while only two are stored.
        ASSERT_EQ(
            funs->fnWriteStream(QStringLiteral("PouProp"), QByteArray::fromHex("030000000000000000000000")),
            S_OK);
    });
    m_ui.m_lines.clear();
    QString error, reason;
    EXPECT_EQ(CProject::stFnOpenFile(path, error, &reason), nullptr);
    EXPECT_EQ(error, QStringLiteral("The Content is error"));
    // The open fills in a reason besides the general error text.
    EXPECT_FALSE(reason.isEmpty());
    // One output line names the device and gives the storage error text for the missing POU.
    EXPECT_EQ(m_ui.m_lines.filter(QStringLiteral("function POU list")),
              QStringList{QStringLiteral("The function POU list of the device \"Device\" is damaged: %1")
                              .arg(fnGetStorageErrorText(STG_E_FILENOTFOUND))});
    // The open left no project open.
    EXPECT_EQ(fnGetOpenProject(), nullptr);
    // The file is as it was: nothing was saved over it.
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(ProjectTest, ADamagedWatchListIsReportedAndTheProjectOpens) {
    // The watch list announces five items and holds none.
    const QString path =
        fnWriteChangedProject(m_dir.filePath(QStringLiteral("watch.qpf")), [](CStorage& root) {
            // Five items announced, none there.
            ASSERT_EQ(root.fnWriteStream(QStringLiteral("CDockMonitor"), QByteArray::fromHex("05000000")),
                      S_OK);
        });
    m_ui.m_lines.clear();
    QString error;
    std::unique_ptr<CProject> project = CProject::stFnOpenFile(path, error);
    ASSERT_NE(project, nullptr) << error.toStdString();
    // The project opens with an empty watch list, and the damage is reported in one output line.
    EXPECT_TRUE(project->fnGetWatchList().fnItems().empty());
    EXPECT_EQ(
        m_ui.m_lines.filter(QStringLiteral("watch list")),
        QStringList{QStringLiteral("The watch list of the project (\"CDockMonitor\") is damaged and was not "
                                   "loaded: %1")
                        .arg(fnGetStorageErrorText(STG_E_READFAULT))});
    // A sound watch list says nothing.
    const QString plain =
        fnWriteChangedProject(m_dir.filePath(QStringLiteral("plain.qpf")), [](CStorage&) {});
    // The first project goes before the second open.
    project.reset();
    m_ui.m_lines.clear();
    auto second = CProject::stFnOpenFile(plain, error);
    ASSERT_NE(second, nullptr);
    // A sound watch list adds no watch list line.
    EXPECT_TRUE(m_ui.m_lines.filter(QStringLiteral("watch list")).isEmpty());
}

} // namespace
