// The commands on the check groups of the library pane: starred and missing libraries taken
// into the disk libraries, references pointed back or elsewhere, and an API copied into the
// project; all on a real project with its task manager and library files in a folder of the test.
#include "explorer/library/core/ApiLibCommands.h"
#include "explorer/library/core/ApiTreeModel.h"
#include "explorer/library/core/LibraryRefCommands.h"
#include "foundation/ToolbarStatus.h"
#include "pou/ApiMgr.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include "app/tests/TestApp.h"
#include "pou/tests/LibTestSupport.h"
#include "foundation/tests/QtPrinters.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Runs on a real project whose device task manager holds a program, with the library folder of the
// test device's model set to "libs" in the temporary folder.
class LibraryRefCommandsTest : public LibFixture {
protected:
    void SetUp() override {
        // The test application comes first, and the task manager factory is installed before the
        // project is made. The device's task manager is read right after the project is built.
        fnTestApp();
        LibFixture::SetUp();
        fnInstallTaskMgrFactory();
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("Line1"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        m_pTm = dynamic_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        m_pMgr = CAPI_Mgr::stFnGetInstance();
        ASSERT_NE(m_pMgr->fnGetDevInfo(), nullptr);
        // The library folder for the device's model points into the temporary folder, so library
        // files are written under "libs".
        fnSetLibPath(m_pMgr->fnGetDevInfo()->fnGetModelName(), fnPath(QStringLiteral("libs")));
        QDir().mkpath(fnPath(QStringLiteral("libs")));
        m_ctx.pMgr = m_pMgr;
        m_ctx.pTaskMgr = m_pTm;
        // Records each name offered to the user and answers with the next name in m_typed. An
        // empty m_typed returns false, which the commands treat as a cancel.
        m_ctx.askName = [this](QString& name) {
            m_offered << name;
            if (m_typed.isEmpty())
                return false;
            name = m_typed.takeFirst();
            return true;
        };
        // A disk library "MOTION" with an API, saved.
        auto* disk =
            new CAPI_Lib(*m_pMgr->fnGetDevInfo(), m_pMgr->fnGetLibFolder(0), QStringLiteral("MOTION"));
        CAPI_Folder* f = nullptr;
        disk->fnGetOrAddFolder(QStringLiteral("Axis"), f);
        fnAddTestItem(*f, QStringLiteral("Home"));
        ASSERT_EQ(disk->fnSaveFile(), S_OK);
        // As the tests use them, list 0 holds the disk libraries, list 3 the starred ones, and
        // list 4 the missing ones.
        m_pMgr->fnGetLibList(0).fnAddTail(disk);
        // A program that calls into the project's libraries.
        m_pPrg = m_pTm->fnNewPou(9, QStringLiteral("Main"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, true,
                                 nullptr, nullptr);
        ASSERT_NE(m_pPrg, nullptr);
        // Clears the messages left over from setup, so each test counts only its own.
        ui.messages.clear();
    }
    void TearDown() override {
        m_pProject.reset();
        LibFixture::TearDown();
    }
    // Adds an in-memory library with folder MISC and API Jog to the given list. It is never saved,
    // so it has no file in "libs".
    CAPI_Lib* fnAddLib(int list, const QString& name) {
        auto* lib = new CAPI_Lib(*m_pMgr->fnGetDevInfo(), m_pMgr->fnGetLibFolder(list), name);
        CAPI_Folder* f = nullptr;
        lib->fnGetOrAddFolder(QStringLiteral("MISC"), f);
        fnAddTestItem(*f, QStringLiteral("Jog"));
        m_pMgr->fnGetLibList(list).fnAddTail(lib);
        return lib;
    }
    QStringList fnLibNames(int list) const {
        QStringList out;
        for (const CAPI_Lib* p : m_pMgr->fnGetLibList(list))
            out << p->fnGetName();
        return out;
    }
    // Library file names in "libs", sorted, showing which libraries were actually written.
    QStringList fnLibFiles() const {
        return QDir(fnPath(QStringLiteral("libs"))).entryList(QDir::Files, QDir::Name);
    }

    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    CAPI_Mgr* m_pMgr = nullptr;
    CPOU_BASE* m_pPrg = nullptr;
    stLibRefContext m_ctx;
    QStringList m_offered;
    QStringList m_typed;
};

TEST_F(LibraryRefCommandsTest, StarredLibraryIsOfferedWithoutItsStarAndTakenUnderAFreeName) {
    CAPI_Lib* marked = fnAddLib(3, QStringLiteral("MOTION*"));
    m_pPrg->fnSetMsmText({QStringLiteral(" CALL_API MOTION*:Jog(1)")});
    // The offered name is the disk library's: refused, asked again; then a plain new name.
    m_typed = {QStringLiteral("MOTION"), QStringLiteral("a&b"), QStringLiteral("motion2")};
    ASSERT_TRUE(fnImportMarkedLibrary(m_ctx, marked));
    // The first name offered is the starred name without its '*'.
    EXPECT_EQ(m_offered.first(), "MOTION");
    ASSERT_GE(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0], "Name already used");
    EXPECT_TRUE(ui.messages[1].contains(QStringLiteral("A&B"))) << ui.messages[1].toStdString();
    EXPECT_EQ(fnLibNames(0), QStringList({"MOTION", "MOTION2"}));
    EXPECT_TRUE(fnLibNames(3).isEmpty());
    // Only MOTION and MOTION2 have files, so a refused name never creates a file.
    EXPECT_EQ(fnLibFiles(), QStringList({"MOTION", "MOTION2"})) << "no file for a refused name";
    // The program's call is rewritten from "MOTION*" to the new name.
    EXPECT_EQ(m_pPrg->fnGetMsmLines().first(), " CALL_API MOTION2:Jog(1)");

    // Cancelled: nothing changes.
    CAPI_Lib* other = fnAddLib(3, QStringLiteral("AXES*"));
    EXPECT_FALSE(fnImportMarkedLibrary(m_ctx, other));
    EXPECT_EQ(fnLibNames(3), QStringList({"AXES*"}));
}

TEST_F(LibraryRefCommandsTest, PointBackAndPointAtRewriteTheReferences) {
    CAPI_Lib* marked = fnAddLib(3, QStringLiteral("MOTION*"));
    m_pPrg->fnSetMsmText({QStringLiteral(" CALL_API MOTION*:Home(1)")});
    // Point back rewrites references from "MOTION*" to the disk library "MOTION", but keeps the
    // starred entry.
    ASSERT_TRUE(fnPointBackToDiskLibrary(m_ctx, marked));
    EXPECT_EQ(m_pPrg->fnGetMsmLines().first(), " CALL_API MOTION:Home(1)");
    EXPECT_EQ(fnLibNames(3), QStringList({"MOTION*"})) << "the check group stays";

    CAPI_Lib* target = fnAddLib(0, QStringLiteral("SPARE"));
    // Index 1 into list 0 is SPARE, after MOTION at index 0, so calls to MOTION are redirected to
    // SPARE.
    ASSERT_TRUE(fnPointAtLibrary(m_ctx, m_pMgr->fnFindLib(QStringLiteral("MOTION"), 0), 1));
    EXPECT_EQ(m_pPrg->fnGetMsmLines().first(), " CALL_API SPARE:Home(1)");
    EXPECT_FALSE(fnPointAtLibrary(m_ctx, target, 7)) << "no library at that index";
    // A context without a task manager makes the command fail, even with a valid index.
    stLibRefContext noDevice = m_ctx;
    noDevice.pTaskMgr = nullptr;
    EXPECT_FALSE(fnPointAtLibrary(noDevice, target, 0));
}

TEST_F(LibraryRefCommandsTest, MissingLibraryJoinsTheDiskLibraryOfItsNameOrComesInNew) {
    // Under the name of a disk library: its MISC folder joins that library, which is written.
    CAPI_Lib* missing = fnAddLib(4, QStringLiteral("MOTION"));
    m_typed = {QStringLiteral("MOTION")};
    ASSERT_TRUE(fnImportMissingLibrary(m_ctx, missing));
    CAPI_Lib* disk = m_pMgr->fnFindLib(QStringLiteral("MOTION"), 0);
    ASSERT_NE(disk, nullptr);
    EXPECT_NE(disk->fnFindFolder(QStringLiteral("MISC")), nullptr);
    EXPECT_NE(disk->fnFindItem(QStringLiteral("Jog")), nullptr);
    EXPECT_TRUE(fnLibNames(4).isEmpty());
    // Loaded afresh from its file, so the checks see what was written and not the object in
    // memory.
    CAPI_Lib back(*m_pMgr->fnGetDevInfo(), m_pMgr->fnGetLibFolder(0), QStringLiteral("MOTION"));
    ASSERT_EQ(back.fnLoadFile(), S_OK);
    EXPECT_NE(back.fnFindItem(QStringLiteral("Home")), nullptr) << "the disk library keeps its own APIs";
    EXPECT_NE(back.fnFindItem(QStringLiteral("Jog")), nullptr);

    // Under a new name: in memory only, and the references follow.
    CAPI_Lib* fresh = fnAddLib(4, QStringLiteral("GONE"));
    m_pPrg->fnSetMsmText({QStringLiteral(" CALL_API GONE:Jog(1)")});
    m_typed = {QStringLiteral("found")};
    ASSERT_TRUE(fnImportMissingLibrary(m_ctx, fresh));
    EXPECT_EQ(fnLibNames(0), QStringList({"MOTION", "FOUND"}));
    EXPECT_FALSE(fnLibFiles().contains(QStringLiteral("FOUND")));
    EXPECT_EQ(m_pPrg->fnGetMsmLines().first(), " CALL_API FOUND:Jog(1)");
}

// Importing all missing libraries writes NEWLIB as a new file and merges MOTION into the existing
// one. "../EVIL" is refused, stays in list 4, and brings the one message.
TEST_F(LibraryRefCommandsTest, ImportAllWritesNewLibrariesMergesKnownOnesAndRefusesBadNames) {
    fnAddLib(4, QStringLiteral("NEWLIB"));
    fnAddLib(4, QStringLiteral("MOTION"));
    fnAddLib(4, QStringLiteral("../EVIL"));
    ASSERT_TRUE(fnImportAllMissingLibraries(m_ctx));
    EXPECT_EQ(fnLibNames(0), QStringList({"MOTION", "NEWLIB"}));
    EXPECT_EQ(fnLibNames(4), QStringList({"../EVIL"}));
    EXPECT_EQ(fnLibFiles(), QStringList({"MOTION", "NEWLIB"}));
    // "libs/../EVIL" would resolve to EVIL in the temporary folder, so its absence shows that the
    // name never became a path.
    EXPECT_FALSE(QFileInfo::exists(fnPath(QStringLiteral("EVIL"))));
    ASSERT_EQ(ui.messages.size(), 1);
    CAPI_Lib back(*m_pMgr->fnGetDevInfo(), m_pMgr->fnGetLibFolder(0), QStringLiteral("MOTION"));
    ASSERT_EQ(back.fnLoadFile(), S_OK);
    EXPECT_NE(back.fnFindItem(QStringLiteral("Home")), nullptr) << "merged, not replaced";
}

// Copying an API into the project creates a program named after it in upper case, with the same
// lines and the library's password. A second copy takes the suffix "_CopyOf_1".
TEST_F(LibraryRefCommandsTest, ApiCopiedIntoTheProjectTakesTheNextFreeName) {
    CAPI_Lib* disk = m_pMgr->fnFindLib(QStringLiteral("MOTION"), 0);
    disk->fnSetPassword(QStringLiteral("secret"));
    CPOU_BASE* api = disk->fnFindItem(QStringLiteral("Home"));
    CPOU_BASE* first = fnCopyApiIntoProject(m_ctx, api);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fnGetName(), "HOME");
    EXPECT_EQ(first->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_EQ(first->fnGetMsmLines(), api->fnGetMsmLines());
    EXPECT_TRUE(first->fnCheckPassword(QStringLiteral("secret")));
    CPOU_BASE* second = fnCopyApiIntoProject(m_ctx, api);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fnGetName(), "HOME_CopyOf_1");
    EXPECT_TRUE(m_pTm->fnGetProgramList().fnFind(second));

    // While the drive is monitored no copy is made. The flag is reset afterwards so it does not
    // carry over to other tests.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    EXPECT_EQ(fnCopyApiIntoProject(m_ctx, api), nullptr) << "not while the drive is monitored";
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
}

// The pane's dialogs: the rename dialog gets the names typed in turn.
class CNameUi : public IApiLibUi {
public:
    // Every question is answered with yes.
    int fnAsk(const QString&, bool) override { return ANSWER_YES; }
    // Records the dialog id and the offered name, then passes the typed names to the validator one
    // at a time. It returns true at the first name with an empty error text, and false (a cancel)
    // when the names run out.
    bool fnNameDialog(int dialog, const QString& name, const QString& text2, bool,
                      const Validator& validator) override {
        dialogs << dialog;
        offered << name;
        while (!typed.isEmpty()) {
            if (validator(typed.takeFirst(), text2).isEmpty())
                return true;
        }
        return false;
    }
    void fnShowDone(const QString&) override {}
    bool fnChooseFolder(QString&) override { return false; }
    bool fnChooseFile(QString&) override { return false; }
    void fnOpenInShell(const QString&) override {}
    void fnShowHelp(bool, const QString&, const QString&) override {}
    bool fnLibPathDialog(const CDevInfo*) override { return false; }
    QList<int> dialogs;
    QStringList offered;
    QStringList typed;
};

// Commands run on the tree nodes of the library pane. After each one the check groups are
// refilled, so nodes move between the groups.
TEST_F(LibraryRefCommandsTest, PaneCommandsRunOnTreeNodesAndRefillTheGroups) {
    CApiTreeModel model;
    model.fnBuildTree(m_pMgr->fnGetDevInfo());
    CAPI_Lib* marked = fnAddLib(3, QStringLiteral("MOTION*"));
    fnAddLib(4, QStringLiteral("LOST"));
    // The tree was built before the two libraries were added, so the check groups are refreshed to
    // show them.
    model.fnRefreshCheckGroups();
    stApiNode* node = model.fnFindLibNode(marked);
    ASSERT_NE(node, nullptr);
    // A starred library is shown as a conflict node.
    ASSERT_EQ(node->item.kind, CAPI_Item::CONFLICT_LIB);

    CNameUi names;
    names.typed = {QStringLiteral("Motion3")};
    // "Motion3" passes the validator at once and is stored as "MOTION3". The only name offered is
    // "MOTION".
    ASSERT_TRUE(fnRunApiRefCommand(CApiLibCommands::ID_IMPORT_CONFLICT, model, node, names));
    EXPECT_EQ(names.offered, QStringList({"MOTION"}));
    EXPECT_EQ(fnLibNames(0), QStringList({"MOTION", "MOTION3"}));
    // The same library object is now found under the libraries node, and the conflict group is
    // empty.
    stApiNode* moved = model.fnFindLibNode(marked);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->pParent, model.fnLibrariesNode());
    EXPECT_TRUE(model.fnConflictNode()->children.empty());

    // The missing group's own command takes every library in.
    ASSERT_TRUE(
        fnRunApiRefCommand(CApiLibCommands::ID_IMPORT_NEW_GROUP, model, model.fnMissingNode(), names));
    EXPECT_TRUE(model.fnMissingNode()->children.empty());
    // Three libraries: MOTION, MOTION3, and LOST, which came in from the missing group.
    EXPECT_EQ(model.fnLibrariesNode()->children.size(), 3u);
    // ID_SAVE is not a reference command, so fnRunApiRefCommand returns false for it.
    EXPECT_FALSE(fnRunApiRefCommand(CApiLibCommands::ID_SAVE, model, moved, names))
        << "not one of these commands";
}

} // namespace
