/*
 * Tests the shared library manager: scanning folders by type, lookup of libraries and items
 * without regard to case, which copy wins between system, shipped and user folders, and the folder
 * length limit. It also covers the list of used APIs, renaming and removing libraries, saving
 * edited ones, and whether making or reading libraries marks the open project. Before each test
 * the fixture points the default model's library path at a folder inside the test directory and
 * makes that device current. fnSaveLib writes a library with one folder and one item, which a
 * later scan is to find.
 */
#include "foundation/FileContainer.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiMgr.h"
#include "pou/tests/LibTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The libraries of a K-T device; its device libraries live in a folder of the test's own.
class ApiMgrTest : public LibFixture {
protected:
    // The path for the model is set before the device is made current, so list 0 reads libDir.
    void SetUp() override {
        LibFixture::SetUp();
        info.fnSetDefault();
        model = info.fnGetModelName();
        libDir = fnPath(QStringLiteral("libs"));
        fnSetLibPath(model, libDir);
        mgr = CAPI_Mgr::stFnGetInstance();
        CAPI_Mgr::stFnSetCurrentDevice(&info);
    }
    // fnSaveLib asserts inside a void helper, so a failed save returns only from the helper and
    // the calling test goes on.
    void fnSaveLib(const QString& folder, const QString& name, const QString& item) {
        CAPI_Lib lib(info, folder, name);
        CAPI_Folder* f = nullptr;
        lib.fnGetOrAddFolder(QStringLiteral("F"), f);
        fnAddTestItem(*f, item);
        ASSERT_EQ(lib.fnSaveFile(), S_OK) << lib.fnGetLastError().toStdString();
    }
    // info is the default device, and its model name keys the library path.
    CDevInfo info;
    QString model;
    QString libDir;
    CAPI_Mgr* mgr = nullptr;
};

TEST_F(ApiMgrTest, FolderScanTakesExactlyTheLibraries) {
    fnSaveLib(libDir, QStringLiteral("mylib"), QStringLiteral("motor_on"));
    fnSaveLib(libDir, QStringLiteral("Second"), QStringLiteral("pid"));
    // Besides the two libraries, the folder holds two text files and an empty sub-folder, and the
    // scan must take none of these.
    ASSERT_TRUE(fnWriteFile(libDir + QStringLiteral("/readme"), "notes about the libraries\n"));
    ASSERT_TRUE(fnWriteFile(libDir + QStringLiteral("/notes.txt"), "more notes\n"));
    ASSERT_TRUE(QDir().mkpath(libDir + QStringLiteral("/sub")));
    out.lines.clear();

    EXPECT_EQ(mgr->fnGetLibFolder(0), libDir);
    mgr->scanLibByType(0);
    QStringList names;
    for (CAPI_Lib* p : mgr->fnGetLibList(0))
        names << p->fnGetName();
    names.sort();
    // Library names come back upper-case, so "mylib" is listed as "MYLIB".
    EXPECT_EQ(names, QStringList({QStringLiteral("MYLIB"), QStringLiteral("SECOND")}));
    // Skipped files raise no message box; they are reported only on the output list.
    EXPECT_TRUE(ui.messages.isEmpty());
    // The files left out are named on the output list with the reason; the sub-folder is not.
    QStringList skipped = out.lines.filter(QStringLiteral("was not loaded"));
    skipped.sort();
    ASSERT_EQ(skipped.size(), 2) << out.lines.join(QLatin1Char('|')).toStdString();
    // "notes.txt" is refused for its name, and the full text is checked. "readme" has a valid
    // name, so only the start of its line is checked.
    EXPECT_EQ(skipped[0], QStringLiteral("The library file \"%1/notes.txt\" was not loaded: The library name "
                                         "\"notes.txt\" holds the character '.', which a name may not hold.")
                              .arg(libDir));
    EXPECT_TRUE(
        skipped[1].startsWith(QStringLiteral("The library file \"%1/readme\" was not loaded: ").arg(libDir)))
        << skipped[1].toStdString();

    // Each entry on its own: a library already listed, a text file, a sub-folder.
    EXPECT_EQ(mgr->fnAddLibFile(QStringLiteral("mylib"), 0), CAPI_Mgr::R_EXISTED);
    EXPECT_EQ(mgr->fnAddLibFile(QStringLiteral("readme"), 0), CAPI_Mgr::R_NOT_LIBRARY);
    EXPECT_EQ(mgr->fnAddLibFile(QStringLiteral("notes.txt"), 0), CAPI_Mgr::R_NOT_LIBRARY);
    EXPECT_EQ(mgr->fnAddLibFile(QStringLiteral("sub"), 0), CAPI_Mgr::R_DONE);
    EXPECT_EQ(mgr->fnAddLibFile(QStringLiteral(".."), 0), CAPI_Mgr::R_DONE);
    EXPECT_EQ(mgr->fnGetLibList(0).fnGetCount(), 2);
}

TEST_F(ApiMgrTest, MissingFolderIsCreatedAndYieldsNoLibrary) {
    ASSERT_FALSE(QFileInfo::exists(libDir));
    mgr->scanLibByType(0);
    // Scanning a folder that does not exist creates it and finds nothing.
    EXPECT_TRUE(QFileInfo(libDir).isDir());
    EXPECT_TRUE(mgr->fnGetLibList(0).fnIsEmpty());
}

TEST_F(ApiMgrTest, LibraryNamesAreUpperCaseAndFoundInAnyCase) {
    fnSaveLib(libDir, QStringLiteral("mylib"), QStringLiteral("motor_on"));
    mgr->scanLibByType(0);
    // fnFindApi matches both the library name and the item name without regard to case.
    CPOU_BASE* item = mgr->fnFindApi(QStringLiteral("MyLib"), QStringLiteral("Motor_On"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->fnGetName(), "MOTOR_ON");
    EXPECT_EQ(mgr->fnFindLib(QStringLiteral("mylib"), 0)->fnGetName(), "MYLIB");
    EXPECT_EQ(mgr->fnFindApi(QStringLiteral("OTHER"), QStringLiteral("MOTOR_ON")), nullptr);
    CAPI_Lib* owner = nullptr;
    CAPI_Folder* folder = nullptr;
    // fnFindItemOwner finds the library and the folder that hold an item.
    ASSERT_TRUE(mgr->fnFindItemOwner(item, owner, folder));
    EXPECT_EQ(owner->fnGetName(), "MYLIB");

    // The library's items may be opened only in edit mode or when it is readable in user mode.
    EXPECT_FALSE(item->fnIsApiItemEditable());
    owner->fnSetReadableInUserMode(true);
    EXPECT_TRUE(item->fnIsApiItemEditable());
}

TEST_F(ApiMgrTest, SystemLibraryShadowsDeviceLibraryOfTheSameName) {
    ASSERT_FALSE(fnGetAppFolder().isEmpty());
    // The lock is held for the whole test because the test writes into the program's own library
    // folder.
    const ShippedLibsLock shippedLibs;
    ASSERT_TRUE(shippedLibs.fnIsLocked());
    const QString basic = fnGetApiLibFolder(model, CAPI_Mgr::LIB_TYPE_BASIC);
    // A model's basic folder is <app folder>/Lib/System/<model>/BASIC.
    EXPECT_EQ(basic, fnGetAppFolder() + QStringLiteral("/Lib/System/") + model + QStringLiteral("/BASIC"));
    fnSaveLib(basic, QStringLiteral("MOTION"), QStringLiteral("BASIC_ITEM"));
    fnSaveLib(libDir, QStringLiteral("motion"), QStringLiteral("DEVICE_ITEM"));
    fnSaveLib(libDir, QStringLiteral("own"), QStringLiteral("OWN_ITEM"));

    // The rescan reads both the basic folder and the device folder.
    mgr->fnRescanLibs();

    // The basic "MOTION" and the device "motion" share a name, so list 0 holds two libraries, the
    // basic MOTION and OWN, not three.
    ASSERT_EQ(mgr->fnGetLibList(0).fnGetCount(), 2);
    CAPI_Lib* motion = mgr->fnFindLib(QStringLiteral("motion"), 0);
    ASSERT_NE(motion, nullptr);
    EXPECT_TRUE(motion->fnIsBasic());
    EXPECT_NE(motion->fnFindItem(QStringLiteral("BASIC_ITEM")), nullptr);
    // The device copy's DEVICE_ITEM cannot be found, because the basic library answers for that
    // name.
    EXPECT_EQ(mgr->fnFindApi(QStringLiteral("MOTION"), QStringLiteral("DEVICE_ITEM")), nullptr);
    // The basic library sits in list 0, and the LIB_TYPE_BASIC list stays empty.
    EXPECT_TRUE(mgr->fnGetLibList(CAPI_Mgr::LIB_TYPE_BASIC).fnIsEmpty());
    // fnFindBasicApi searches only basic libraries, by item name without case, so OWN_ITEM in a
    // device library is not found.
    EXPECT_EQ(mgr->fnFindBasicApi(QStringLiteral("basic_item")),
              motion->fnFindItem(QStringLiteral("BASIC_ITEM")));
    EXPECT_EQ(mgr->fnFindBasicApi(QStringLiteral("OWN_ITEM")), nullptr);
}

// The program's folder may be read-only: a library made by the user goes to the user's data
// folder, and the libraries shipped beside the program are read as well.
TEST_F(ApiMgrTest, UserLibrariesLiveInTheUsersDataBesideTheShippedOnes) {
    const ShippedLibsLock shippedLibs;
    ASSERT_TRUE(shippedLibs.fnIsLocked());
    // Test mode sends QStandardPaths to a test location. Removing the profile's path entry for the
    // model makes the default device folder apply.
    QStandardPaths::setTestModeEnabled(true);
    CProfile().remove(QStringLiteral("API/%1/Path").arg(model));
    const QString shipped = fnGetAppFolder() + QStringLiteral("/Lib/System/") + model;
    const QString user = fnGetApiLibFolder(model, CAPI_Mgr::LIB_TYPE_DEVICE);
    // The default device folder sits inside the writable app-local data location and differs from
    // the shipped folder.
    EXPECT_TRUE(user.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                                QLatin1Char('/')))
        << user.toStdString();
    EXPECT_NE(user, shipped);
    fnSaveLib(shipped, QStringLiteral("SHIPPED"), QStringLiteral("SHIPPED_ITEM"));
    fnSaveLib(shipped, QStringLiteral("BOTH"), QStringLiteral("OLD_ITEM"));
    ASSERT_TRUE(QDir().mkpath(user));
    fnSaveLib(user, QStringLiteral("BOTH"), QStringLiteral("USER_ITEM"));
    // The rescan reads both folders, and SHIPPED comes from the shipped one.
    mgr->fnRescanLibs();
    EXPECT_NE(mgr->fnFindApi(QStringLiteral("SHIPPED"), QStringLiteral("SHIPPED_ITEM")), nullptr);
    // The user's copy of a library comes first.
    EXPECT_NE(mgr->fnFindApi(QStringLiteral("BOTH"), QStringLiteral("USER_ITEM")), nullptr);
    EXPECT_EQ(mgr->fnFindApi(QStringLiteral("BOTH"), QStringLiteral("OLD_ITEM")), nullptr);
    // A new library is written into the user's folder, nothing into the program's.
    CAPI_Lib* pNew = nullptr;
    // A library added to the device type is saved into the user's folder.
    ASSERT_EQ(mgr->fnGetOrAddLib(QStringLiteral("MINE"), pNew, CAPI_Mgr::LIB_TYPE_DEVICE), CAPI_Mgr::R_DONE);
    CAPI_Folder* f = nullptr;
    pNew->fnGetOrAddFolder(QStringLiteral("F"), f);
    fnAddTestItem(*f, QStringLiteral("MINE_ITEM"));
    ASSERT_EQ(pNew->fnSaveFile(), S_OK) << pNew->fnGetLastError().toStdString();
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/MINE")).isFile());
    EXPECT_FALSE(QFileInfo::exists(shipped + QStringLiteral("/MINE")));
    // The user folder is removed and test mode is switched off, so later tests see the normal
    // paths.
    QDir(user).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(ApiMgrTest, FolderLongerThanTheLimitIsRefused) {
    QString folder = fnPath(QStringLiteral("x"));
    // The folder is padded with 'y' to exactly 130 characters.
    folder += QString(130 - folder.size(), QLatin1Char('y'));
    ASSERT_EQ(folder.size(), 130);
    fnSetLibPath(model, folder);
    mgr->scanLibByType(0);
    // Scanning a 130-character folder shows one message and lists nothing.
    EXPECT_EQ(ui.messages, QStringList({QStringLiteral("Directory is too large!")}));
    EXPECT_TRUE(mgr->fnGetLibList(0).fnIsEmpty());
    // The message is the language table's.
    ui.messages.clear();
    // With numbered messages, the UI shows the table id in place of the text.
    ui.numbered = true;
    mgr->scanLibByType(0);
    ui.numbered = false;
    EXPECT_EQ(ui.messages, QStringList({QStringLiteral("<62088>")}));

    // 129 characters are still scanned.
    ui.messages.clear();
    // One character less, 129, passes the limit, and the library inside is found.
    folder.chop(1);
    fnSetLibPath(model, folder);
    fnSaveLib(folder, QStringLiteral("LIB"), QStringLiteral("A"));
    mgr->scanLibByType(0);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(mgr->fnGetLibList(0).fnGetCount(), 1);
}

TEST_F(ApiMgrTest, UsedApisAreListedOnceInUpperCaseInOrderOfFirstUse) {
    // Names are upper-cased when recorded. A pair already listed, compared without case, is
    // returned instead of being added again.
    mgr->fnAddUsedApi(QStringLiteral("MyLib"), QStringLiteral("motor_on"));
    mgr->fnAddUsedApi(QStringLiteral("other"), QStringLiteral("pid"));
    const CAPI_Mgr::tagUsedAPI* again =
        mgr->fnAddUsedApi(QStringLiteral("MYLIB"), QStringLiteral("Motor_On"));
    ASSERT_EQ(mgr->fnGetUsedApis().fnGetCount(), 2);
    // The repeat returns the first entry, so the list keeps the order of first use.
    EXPECT_EQ(again, mgr->fnGetUsedApis().fnGetHead());
    EXPECT_EQ(again->strLib, "MYLIB");
    EXPECT_EQ(again->strApi, "MOTOR_ON");
    EXPECT_EQ(mgr->fnGetUsedApis().fnGetTail()->strLib, "OTHER");
    // fnFindUsedApi also compares without regard to case.
    EXPECT_NE(mgr->fnFindUsedApi(QStringLiteral("mylib"), QStringLiteral("MOTOR_ON")), nullptr);
    mgr->fnClearUsedApis();
    EXPECT_TRUE(mgr->fnGetUsedApis().fnIsEmpty());

    // A POU's use of an API goes through the disk manager: only an existing item is recorded.
    fnSaveLib(libDir, QStringLiteral("mylib"), QStringLiteral("motor_on"));
    mgr->scanLibByType(0);
    CPOU_BASE pou(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    // fnUseApi records the pair only when the manager finds the item; "nothing" is not found, so
    // nothing is recorded and the call answers false.
    EXPECT_TRUE(pou.fnUseApi(QStringLiteral("mylib"), QStringLiteral("motor_on")));
    EXPECT_FALSE(pou.fnUseApi(QStringLiteral("mylib"), QStringLiteral("nothing")));
    ASSERT_EQ(mgr->fnGetUsedApis().fnGetCount(), 1);
    EXPECT_EQ(mgr->fnGetUsedApis().fnGetHead()->strApi, "MOTOR_ON");
}

TEST_F(ApiMgrTest, RenameRemoveAndLookUpOrderFollowTheTypes) {
    CAPI_Lib* a = nullptr;
    CAPI_Lib* b = nullptr;
    // A new library answers R_DONE and gets an upper-case name; asking again in another case
    // answers R_EXISTED.
    ASSERT_EQ(mgr->fnGetOrAddLib(QStringLiteral("alpha"), a, 0), CAPI_Mgr::R_DONE);
    EXPECT_EQ(a->fnGetName(), "ALPHA");
    EXPECT_EQ(mgr->fnGetOrAddLib(QStringLiteral("Alpha"), a, 0), CAPI_Mgr::R_EXISTED);
    // BETA goes into list 3.
    ASSERT_EQ(mgr->fnGetOrAddLib(QStringLiteral("beta"), b, 3), CAPI_Mgr::R_DONE);
    CAPI_Folder* f = nullptr;
    b->fnGetOrAddFolder(QStringLiteral("F"), f);
    CPOU_BASE* inB = fnAddTestItem(*f, QStringLiteral("X"));

    // Renaming to "beta" in list 0 is refused as taken although BETA lives in list 3, so names are
    // checked beyond the list being renamed in.
    EXPECT_EQ(mgr->fnRenameLib(0, QStringLiteral("ALPHA"), QStringLiteral("beta")), CAPI_Mgr::R_NAME_TAKEN);
    EXPECT_EQ(mgr->fnRenameLib(0, QStringLiteral("NONE"), QStringLiteral("gamma")), CAPI_Mgr::R_NOT_FOUND);
    // A name with a separator is refused, and the manager keeps an error text.
    EXPECT_EQ(mgr->fnRenameLib(0, QStringLiteral("ALPHA"), QStringLiteral("../x")), CAPI_Mgr::R_NAME_REFUSED);
    EXPECT_FALSE(mgr->fnGetLastError().isEmpty());
    // The library is saved first so that the rename has a file to move from ALPHA to GAMMA.
    ASSERT_EQ(a->fnSaveFile(), S_OK);
    EXPECT_EQ(mgr->fnRenameLib(0, QStringLiteral("alpha"), QStringLiteral("gamma")), CAPI_Mgr::R_DONE);
    EXPECT_EQ(a->fnGetName(), "GAMMA");
    EXPECT_TRUE(QFileInfo::exists(libDir + QStringLiteral("/GAMMA")));
    EXPECT_FALSE(QFileInfo::exists(libDir + QStringLiteral("/ALPHA")));
    // A colon is refused in a new library name as well.
    EXPECT_EQ(mgr->fnGetOrAddLib(QStringLiteral("a:b"), a, 0), CAPI_Mgr::R_NAME_REFUSED);

    // A library of the same name in a lower type answers first when it holds the item.
    CAPI_Lib* b0 = nullptr;
    // An empty BETA in list 0 does not hide list 3's BETA: X is found there until list 0's BETA
    // gets an X of its own.
    mgr->fnGetOrAddLib(QStringLiteral("BETA"), b0, 0);
    EXPECT_EQ(mgr->fnFindApi(QStringLiteral("beta"), QStringLiteral("x")), inB);
    b0->fnGetOrAddFolder(QStringLiteral("F"), f);
    CPOU_BASE* inB0 = fnAddTestItem(*f, QStringLiteral("X"));
    EXPECT_EQ(mgr->fnFindApi(QStringLiteral("beta"), QStringLiteral("x")), inB0);

    // Removing from list 3 answers R_NOT_FOUND, while removal from list 0 works and the library is
    // gone.
    EXPECT_EQ(mgr->fnRemoveLib(b, 3), CAPI_Mgr::R_NOT_FOUND) << "only list 0 is removed from";
    EXPECT_EQ(mgr->fnRemoveLib(b0, 0), CAPI_Mgr::R_DONE);
    EXPECT_EQ(mgr->fnFindLib(QStringLiteral("BETA"), 0), nullptr);
}

TEST_F(ApiMgrTest, EditedLibrariesAreSavedAndFileHeadersChecked) {
    CAPI_Lib* edited = nullptr;
    CAPI_Lib* plain = nullptr;
    mgr->fnGetOrAddLib(QStringLiteral("EDITED"), edited, 0);
    mgr->fnGetOrAddLib(QStringLiteral("PLAIN"), plain, 0);
    // Only EDITED is in edit mode, so only its file is written.
    edited->fnSetEditMode(true);
    EXPECT_TRUE(mgr->fnSaveEditedLibs(0));
    EXPECT_TRUE(QFileInfo::exists(libDir + QStringLiteral("/EDITED")));
    EXPECT_FALSE(QFileInfo::exists(libDir + QStringLiteral("/PLAIN")));

    // The header check answers 0 for a library file, and R_NOT_LIBRARY_FILE for plain text, for a
    // valid container of project kind and for a missing file.
    EXPECT_EQ(fnCheckApiLibFileHeader(libDir + QStringLiteral("/EDITED")), 0);
    ASSERT_TRUE(fnWriteFile(fnPath(QStringLiteral("text")), "plain text, long enough to hold a trailer"));
    EXPECT_EQ(fnCheckApiLibFileHeader(fnPath(QStringLiteral("text"))), CAPI_Mgr::R_NOT_LIBRARY_FILE);
    QByteArray project;
    fnEncodeContainer(FK_PROJECT, fnReadFile(libDir + QStringLiteral("/EDITED")), project);
    ASSERT_TRUE(fnWriteFile(fnPath(QStringLiteral("project")), project));
    EXPECT_EQ(fnCheckApiLibFileHeader(fnPath(QStringLiteral("project"))), CAPI_Mgr::R_NOT_LIBRARY_FILE);
    EXPECT_EQ(fnCheckApiLibFileHeader(fnPath(QStringLiteral("missing"))), CAPI_Mgr::R_NOT_LIBRARY_FILE);
}

} // namespace

namespace {
// CMarkedProject records the two flags that library code may set on the open project; both start
// false.
class CMarkedProject : public IOpenProject {
public:
    void fnSetModified(bool b) override { bModified = b; }
    void fnSetNeedCompile(bool b) override { bNeedCompile = b; }
    bool bModified = false;
    bool bNeedCompile = false;
};
} // namespace

// Scans, comparisons and project loads make libraries all the time; none of that is an edit of
// the open project. Only a rename by the user is.
TEST_F(ApiMgrTest, MakingAndReadingLibrariesLeavesTheOpenProjectUnmodified) {
    fnSaveLib(libDir, QStringLiteral("mylib"), QStringLiteral("motor_on"));
    struct stCase {
        const char* what;
        std::function<void()> action;
        bool bMarks;
    };
    // Each case runs after a fresh rescan with a CMarkedProject installed as the open project.
    // Only the rename through fnSetName is expected to set both flags.
    const std::vector<stCase> cases = {
        {"a library made in memory", [&] { CAPI_Lib lib(info, libDir, QStringLiteral("NEWLIB")); }, false},
        {"the folder rescanned", [&] { mgr->fnRescanLibs(); }, false},
        {"a library file read",
         [&] {
             CAPI_Lib lib(info, libDir, QStringLiteral("mylib"));
             // An ASSERT inside the lambda returns only from the lambda, so the flags are still
             // checked after a failure.
             ASSERT_EQ(lib.fnLoadFile(), S_OK);
             ASSERT_NE(lib.fnFindItem(QStringLiteral("MOTOR_ON")), nullptr);
         },
         false},
        {"a library added to the manager",
         [&] {
             CAPI_Lib* p = nullptr;
             mgr->fnGetOrAddLib(QStringLiteral("ADDED"), p, 0);
         },
         false},
        {"a library renamed", [&] { mgr->fnGetLibList(0).fnGetHead()->fnSetName(QStringLiteral("RENAMED")); },
         true},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        mgr->fnRescanLibs();
        ASSERT_FALSE(mgr->fnGetLibList(0).fnIsEmpty());
        CMarkedProject project;
        fnSetOpenProject(&project);
        c.action();
        // The open project is cleared before the checks, so the local object does not stay
        // registered past its iteration.
        fnSetOpenProject(nullptr);
        EXPECT_EQ(project.bModified, c.bMarks);
        EXPECT_EQ(project.bNeedCompile, c.bMarks);
    }
}
