/*
 * Tests the API library on its own: folder and item names under each UI language, copy names,
 * saving to and loading from a container file, password hashing, older storage layouts, refusal of
 * damaged files and of names that reach outside the folder, and moving items between lists and
 * libraries. Each test runs in LibFixture, whose dir holds the files and whose out collects the
 * lines the library reports. fnMakeTestLib builds a library with the folders Motion and Misc,
 * which the later tests rely on. Libraries are compared through fnLibBytes, which saves them, so a
 * comparison also hands the library's password to every item.
 */
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/PasswordHash.h"
#include "foundation/SafeFile.h"
#include "foundation/tests/RecordingUi.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/tests/LibTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

using ApiLibTest = LibFixture;

// The rename writes the new name only into the slot of the UI language in use and leaves the other
// two slots as they were. The cases show that language 0 owns slot 2, language 1 owns slot 0 and
// language 2 owns slot 1. For language 1, slot 0 becomes "Axis" while slots 1 and 2 stay "Motion".
TEST_F(ApiLibTest, FolderNamesFollowTheLanguageInUse) {
    // language code, then the names shown after a rename in that language: Traditional
    // Chinese, Simplified Chinese, English.
    struct Case {
        int lang;
        const char* tc;
        const char* sc;
        const char* en;
    } cases[] = {
        {0, "Motion", "Motion", "Axis"}, {1, "Axis", "Motion", "Motion"}, {2, "Motion", "Axis", "Motion"}};
    for (const Case& c : cases) {
        // The UI language is set through a static setter, so each case sets it before its library
        // is built.
        CPOU_BASE::stFnSetUiLanguage(c.lang);
        CAPI_Lib lib(CDevInfo(), dir.path(), QStringLiteral("LIB"));
        CAPI_Folder* f = nullptr;
        // An answer of 0 means the folder was added, and a new folder starts with the same text in
        // all three slots.
        ASSERT_EQ(lib.fnGetOrAddFolder(QStringLiteral("Motion"), f), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f->fnGetNameText(i), "Motion");
        // The lookup ignores case, so "MOTION" finds the folder just added and answers 1 instead
        // of adding a second folder.
        EXPECT_EQ(lib.fnGetOrAddFolder(QStringLiteral("MOTION"), f), 1) << "found without regard to case";
        // The old name is also matched without regard to case.
        EXPECT_EQ(lib.fnRenameFolder(QStringLiteral("motion"), QStringLiteral("Axis")), 0);
        EXPECT_EQ(f->fnGetNameText(0), c.tc) << c.lang;
        EXPECT_EQ(f->fnGetNameText(1), c.sc) << c.lang;
        EXPECT_EQ(f->fnGetNameText(2), c.en) << c.lang;
        // fnGetName answers "Axis" in every case, whichever slot the rename wrote.
        EXPECT_EQ(f->fnGetName(), "Axis");
        // An answer of 4 means that no folder holds the old name.
        EXPECT_EQ(lib.fnRenameFolder(QStringLiteral("Nothing"), QStringLiteral("Other")), 4);
        lib.fnGetOrAddFolder(QStringLiteral("Other"), f);
        // An answer of 3 means the new name is taken: "axis" clashes with "Axis" because folder
        // names compare without case.
        EXPECT_EQ(lib.fnRenameFolder(QStringLiteral("Other"), QStringLiteral("axis")), 3);
    }
}

TEST_F(ApiLibTest, ItemNamesAreUpperCaseAndFoundInAnyCase) {
    CAPI_Lib lib(CDevInfo(), dir.path(), QStringLiteral("LIB"));
    CAPI_Folder* f = nullptr;
    lib.fnGetOrAddFolder(QStringLiteral("F"), f);
    CPOU_BASE* item = nullptr;
    // Item names are stored upper-case, so "motor_on" becomes "MOTOR_ON". An item added to an API
    // folder is of KIND_API and keeps the given language as its sub-language.
    ASSERT_EQ(f->fnAddItem(QStringLiteral("motor_on"), QString(), CPOU_BASE::LANG_ST, item), 0);
    EXPECT_EQ(item->fnGetName(), "MOTOR_ON");
    EXPECT_EQ(item->fnGetKind(), CPOU_BASE::KIND_API);
    EXPECT_EQ(item->fnGetSubLang(), CPOU_BASE::LANG_ST);
    CPOU_BASE* again = nullptr;
    // A name that differs only in case answers 1 and adds nothing, even with another language, so
    // the count stays 1.
    EXPECT_EQ(f->fnAddItem(QStringLiteral("Motor_On"), QString(), CPOU_BASE::LANG_MSM, again), 1);
    EXPECT_EQ(f->fnGetItems().fnGetCount(), 1);
    // The library searches all of its folders by name without regard to case.
    EXPECT_EQ(lib.fnFindItem(QStringLiteral("motor_ON")), item);

    CPOU_BASE* other = nullptr;
    f->fnAddItem(QStringLiteral("B"), QString(), CPOU_BASE::LANG_MSM, other);
    // Renaming to the same name in another case answers 0, and the stored name stays upper-case.
    EXPECT_EQ(f->fnRenameItem(QStringLiteral("MOTOR_ON"), QStringLiteral("motor_on"), QStringLiteral("d")),
              0);
    EXPECT_EQ(item->fnGetName(), "MOTOR_ON");
    // The answer is 3 because "b" clashes with the existing item "B".
    EXPECT_EQ(f->fnRenameItem(QStringLiteral("MOTOR_ON"), QStringLiteral("b"), QString()), 3);
    // The answer is 4 because no item is named "NONE".
    EXPECT_EQ(f->fnRenameItem(QStringLiteral("NONE"), QStringLiteral("C"), QString()), 4);
    // The old name is matched without case and the new one is upper-cased, giving "START".
    EXPECT_EQ(f->fnRenameItem(QStringLiteral("motor_on"), QStringLiteral("start"), QStringLiteral("d")), 0);
    EXPECT_EQ(item->fnGetName(), "START");
}

TEST_F(ApiLibTest, CopyNamesCountUpFromOne) {
    CAPI_Lib lib(CDevInfo(), dir.path(), QStringLiteral("LIB"));
    CAPI_Folder* f = nullptr;
    lib.fnGetOrAddFolder(QStringLiteral("F"), f);
    CPOU_BASE* p = nullptr;
    f->fnAddItem(QStringLiteral("PID"), QString(), CPOU_BASE::LANG_MSM, p);
    // The first suffix tried is _CopyOf_1, so with "PID" present and no copy yet the answer is
    // "PID_CopyOf_1".
    EXPECT_EQ(lib.fnMakeCopyName(QStringLiteral("PID")), "PID_CopyOf_1");
    f->fnAddItem(QStringLiteral("PID_CopyOf_1"), QString(), CPOU_BASE::LANG_MSM, p);
    // Once PID_CopyOf_1 exists, the count goes up to 2.
    EXPECT_EQ(lib.fnMakeCopyName(QStringLiteral("PID")), "PID_CopyOf_2");
    // A name that no item holds comes back unchanged, with no suffix.
    EXPECT_EQ(lib.fnMakeCopyName(QStringLiteral("Free")), "Free");
}

TEST_F(ApiLibTest, SavedLibraryLoadsEqualWithTrailerAndHelpFolder) {
    const QString folder = fnPath(QStringLiteral("a/b/Lib"));
    // The folder is given with a trailing "/", and saving drops it from the stored folder path.
    auto lib = fnMakeTestLib(folder + QStringLiteral("/"), QStringLiteral("MYLIB"));
    lib->fnSetReadableInUserMode(true);
    lib->fnSetPassword(QStringLiteral("abcd"));
    // The folders a/b/Lib do not exist beforehand, yet the save succeeds and the file appears
    // inside them.
    ASSERT_EQ(lib->fnSaveFile(), S_OK) << lib->fnGetLastError().toStdString();
    EXPECT_EQ(lib->fnGetFolderPath(), folder) << "the trailing separator goes";
    // Success is reported on the output list, where the last line ends with the library name.
    ASSERT_TRUE(out.lines.last().endsWith(QStringLiteral("Library: MYLIB saved!")))
        << out.lines.last().toStdString();

    const QString path = folder + QStringLiteral("/MYLIB");
    // Both checks read the container: the library check answers 0, and the general check reports
    // the kind as an API library.
    EXPECT_EQ(fnCheckApiLibFileHeader(path), 0);
    int type = 0, kind = 0;
    EXPECT_EQ(CheckHeader(path, type, kind, true), CR_OK);
    EXPECT_EQ(kind, FK_API_LIBRARY);
    // Saving also makes a help folder, named after the file with "_HELP" appended.
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("_HELP")).isDir());
    // Nothing but the file and its help folder: no unwrapped copy is left anywhere beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({QStringLiteral("MYLIB"), QStringLiteral("MYLIB_HELP")}));

    CAPI_Lib back(CDevInfo(), folder, QStringLiteral("MYLIB"));
    // The output is cleared so that the load's own lines can be checked afterwards.
    out.lines.clear();
    ASSERT_EQ(back.fnLoadFile(), S_OK) << back.fnGetLastError().toStdString();
    // The loaded copy saves to the same bytes as the original, so its folders, items, flags and
    // password came back intact.
    EXPECT_EQ(fnLibBytes(back), fnLibBytes(*lib));
    // The two folders are Motion and Misc, as fnMakeTestLib makes them.
    EXPECT_EQ(back.fnGetFolders().fnGetCount(), 2);
    EXPECT_TRUE(back.fnIsReadableInUserMode());
    // The stored hash accepts only the original password; changing one character fails the check.
    EXPECT_TRUE(back.fnCheckPassword(QStringLiteral("abcd")));
    EXPECT_FALSE(back.fnCheckPassword(QStringLiteral("abce")));
    EXPECT_EQ(back.fnFindItem(QStringLiteral("calc"))->fnGetMsmLines(),
              lib->fnFindItem(QStringLiteral("CALC"))->fnGetMsmLines());
    ASSERT_FALSE(out.lines.isEmpty());
    // Loading prints the library's version before anything else.
    EXPECT_TRUE(out.lines.first().startsWith(QStringLiteral("API_LIB Version:V")));
    // Loading leaves nothing beside the file and its help folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 2);
}

TEST_F(ApiLibTest, PasswordIsKeptAsSaltedHashAndHandedToEveryItem) {
    auto lib = fnMakeTestLib(dir.path(), QStringLiteral("LIB"));
    lib->fnSetPassword(QStringLiteral("pass1"));
    // The password is kept only as a salted hash, and the plain text appears nowhere in it.
    EXPECT_TRUE(fnIsPasswordHash(lib->fnGetPassword()));
    EXPECT_FALSE(lib->fnGetPassword().contains(QStringLiteral("pass1")));
    // Setting the library password gives the same hash to every item in every folder.
    for (CAPI_Folder* f : lib->fnGetFolders())
        for (CPOU_BASE* p : f->fnGetItems())
            EXPECT_EQ(p->fnGetPassword(), lib->fnGetPassword());
    CAPI_Folder* f = lib->fnFindFolder(QStringLiteral("Misc"));
    // An item added afterwards takes the library's current hash at once.
    CPOU_BASE* added = fnAddTestItem(*f, QStringLiteral("Later"));
    EXPECT_EQ(added->fnGetPassword(), lib->fnGetPassword());
    // An item may be given its own password, but fnLibBytes saves the library, and the save writes
    // the library's hash back into each item.
    added->fnSetPassword(QStringLiteral("other"));
    fnLibBytes(*lib);
    EXPECT_EQ(added->fnGetPassword(), lib->fnGetPassword())
        << "a save gives every item the library's password";
}

// A library storage of an older program: a plain password, no "Version" stream, no flag after
// the folder count, a folder with one name only.
CStoragePtr fnLegacyLibrary(const QString& password) {
    CStoragePtr root = CStorage::fnCreateRoot();
    CStreamPtr s;
    // The SystemLib stream holds, in order, the plain password, the version number 3, the reserved
    // value 77 and the folder count 1. The test below expects exactly these values back.
    fnCreateStream(root.get(), QStringLiteral("SystemLib"), s);
    fnWriteString(s.get(), password);
    fnWriteInt(s.get(), 3);
    fnWriteInt(s.get(), 77);
    fnWriteInt(s.get(), 1);
    CStoragePtr sub;
    // The one folder lives in the storage FolderStorage000. Its Folder stream holds a single name,
    // which the load is to copy into all three slots.
    fnCreateStorage(root.get(), QStringLiteral("FolderStorage000"), sub);
    fnCreateStream(sub.get(), QStringLiteral("Folder"), s);
    fnWriteString(s.get(), QStringLiteral("舊"));
    // The folder's item list is written empty.
    CPouList items(true);
    items.fnSave(sub.get());
    return root;
}

TEST_F(ApiLibTest, OlderFilesLoadWithDefaultsAndPlainPasswordIsUpgradedOnSave) {
    CAPI_Lib lib(CDevInfo(), dir.path(), QStringLiteral("OLD"));
    CStoragePtr root = fnLegacyLibrary(QStringLiteral("1234"));
    // fnLoad reads from a storage in memory, so this load touches no file.
    ASSERT_EQ(lib.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_TRUE(out.lines.isEmpty()) << "no version line without the stream";
    EXPECT_EQ(lib.fnGetVersionText(), "V1.0.0.1");
    EXPECT_FALSE(lib.fnIsReadableInUserMode());
    EXPECT_EQ(lib.fnGetVersionNumber(), 3);
    EXPECT_EQ(lib.fnGetReserved(), 77);
    const CAPI_Folder* f = lib.fnGetFolders().fnGetHead();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->fnGetNameText(i), "舊");
    // The plain password is kept as it was read and is still checked against the typed text.
    EXPECT_EQ(lib.fnGetPassword(), "1234");
    EXPECT_TRUE(lib.fnCheckPassword(QStringLiteral("1234")));

    // Saving replaces the plain password with a salted hash. The reloaded file keeps the hash,
    // still accepts "1234" and keeps the reserved value 77.
    ASSERT_EQ(lib.fnSaveFile(), S_OK);
    EXPECT_TRUE(fnIsPasswordHash(lib.fnGetPassword()));
    CAPI_Lib back(CDevInfo(), dir.path(), QStringLiteral("OLD"));
    ASSERT_EQ(back.fnLoadFile(), S_OK);
    EXPECT_TRUE(fnIsPasswordHash(back.fnGetPassword()));
    EXPECT_TRUE(back.fnCheckPassword(QStringLiteral("1234")));
    EXPECT_EQ(back.fnGetReserved(), 77);
}

TEST_F(ApiLibTest, EmptyVersionTextStaysEmptyThroughSaveAndLoad) {
    auto lib = fnMakeTestLib(dir.path(), QStringLiteral("LIB"));
    CStoragePtr root = CStorage::fnCreateRoot();
    // The library is first saved into a storage in memory so that its Version stream can then be
    // written over.
    ASSERT_EQ(lib->fnSave(root.get()), S_OK);
    // A text of one zero unit reads as the empty text.
    CStreamPtr s;
    fnCreateStream(root.get(), QStringLiteral("Version"), s);
    for (int v : {1, 2, 3, 4, 1})
        fnWriteInt(s.get(), v);
    fnWriteShort(s.get(), 0);
    CAPI_Lib first(CDevInfo(), dir.path(), QStringLiteral("LIB"));
    ASSERT_EQ(first.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_EQ(first.fnGetVersionText(), "");
    // The version line still reaches the output although the text is empty.
    EXPECT_EQ(out.lines.last(), "API_LIB Version:V1.2.3.4");
    CStoragePtr again = CStorage::fnCreateRoot();
    // The empty text survives a second save and load, and both copies save to the same bytes.
    ASSERT_EQ(first.fnSave(again.get()), S_OK);
    CAPI_Lib second(CDevInfo(), dir.path(), QStringLiteral("LIB"));
    ASSERT_EQ(second.fnLoad(again.get(), nullptr), S_OK);
    EXPECT_EQ(second.fnGetVersionText(), "");
    EXPECT_EQ(fnLibBytes(second), fnLibBytes(first));
}

TEST_F(ApiLibTest, DamagedFileIsRefusedWithTheContainerTextAndChangesNothing) {
    auto good = fnMakeTestLib(dir.path(), QStringLiteral("GOOD"));
    ASSERT_EQ(good->fnSaveFile(), S_OK);
    const QByteArray file = fnReadFile(fnPath(QStringLiteral("GOOD")));
    QByteArray flipped = file;
    // One byte in the middle of the file is flipped.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    QByteArray otherKind;
    {
        // otherKind is a valid container around a valid library storage, wrapped as a project
        // file, so only its kind makes it wrong.
        CStoragePtr root = CStorage::fnCreateRoot();
        good->fnSave(root.get());
        QByteArray compound;
        root->fnSaveToMemory(compound);
        fnEncodeContainer(FK_PROJECT, compound, otherKind);
    }
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"truncated", file.left(file.size() - 5)},
                 {"a byte changed", flipped},
                 {"a project file", otherKind},
                 {"a text file", QByteArray("just some notes\n")},
                 {"empty", QByteArray()}};
    // Each case is written as BAD and loaded into a library that already holds content and a
    // password. The load must answer E_FAIL, set an error text and leave the library saving to the
    // same bytes as before, so a failed load changes nothing in memory.
    for (const Case& c : cases) {
        ASSERT_TRUE(fnWriteFile(fnPath(QStringLiteral("BAD")), c.bytes));
        auto lib = fnMakeTestLib(dir.path(), QStringLiteral("BAD"));
        lib->fnSetPassword(QStringLiteral("keep"));
        const QByteArray before = fnLibBytes(*lib);
        EXPECT_EQ(lib->fnLoadFile(), E_FAIL) << c.what;
        EXPECT_FALSE(lib->fnGetLastError().isEmpty()) << c.what;
        EXPECT_EQ(fnLibBytes(*lib), before) << c.what;
    }
    // The text is the container's own.
    ASSERT_TRUE(fnWriteFile(fnPath(QStringLiteral("BAD")), otherKind));
    CAPI_Lib lib(CDevInfo(), dir.path(), QStringLiteral("BAD"));
    lib.fnLoadFile();
    // For the project-kind file, the error text begins with the container's own text for an ID
    // mismatch.
    EXPECT_TRUE(lib.fnGetLastError().startsWith(fnGetContainerResultText(CR_ID_NOT_MATCH)))
        << lib.fnGetLastError().toStdString();
}

TEST_F(ApiLibTest, FailedSaveIsReportedAndKeepsThePreviousFile) {
    auto lib = fnMakeTestLib(dir.path(), QStringLiteral("KEEP"));
    ASSERT_EQ(lib->fnSaveFile(), S_OK);
    const QByteArray before = fnReadFile(fnPath(QStringLiteral("KEEP")));
    CAPI_Folder* f = nullptr;
    // A folder and an item are added after the first save, so the failing save has new content
    // that must not reach the file.
    lib->fnGetOrAddFolder(QStringLiteral("New"), f);
    fnAddTestItem(*f, QStringLiteral("More"));
    // A write fault with ENOSPC is injected in turn at the write, the sync and the rename of the
    // save. It is cleared right after each save so that later file work runs normally.
    for (EWriteFaultAt at : {EWriteFaultAt::Write, EWriteFaultAt::Sync, EWriteFaultAt::Rename}) {
        out.lines.clear();
        fnSetWriteFault(at, ENOSPC);
        const HRESULT hr = lib->fnSaveFile();
        fnClearWriteFault();
        EXPECT_NE(hr, S_OK);
        // The file on disk stays byte for byte as the first save left it.
        EXPECT_EQ(fnReadFile(fnPath(QStringLiteral("KEEP"))), before);
        ASSERT_GE(out.lines.size(), 2);
        // The output holds the failure line for the library first and then the system text for
        // ENOSPC.
        EXPECT_TRUE(out.lines[0].endsWith(QStringLiteral("Library KEEP saved fail")))
            << out.lines[0].toStdString();
        EXPECT_TRUE(out.lines[1].contains(QStringLiteral("No space left on device")))
            << out.lines[1].toStdString();
    }
}

TEST_F(ApiLibTest, NamesThatReachOutsideTheFolderAreRefused) {
    // These names hold path parts, separators of either kind, a dot, a space or a hyphen, or are
    // empty, and each refusal text begins with "The library name".
    const char* bad[] = {"../evil", "a/b", "a\\b", "..", "lib.bak", "my lib", "名-稱", ""};
    for (const char* name : bad) {
        QString why;
        EXPECT_FALSE(fnCheckApiLibName(QString::fromUtf8(name), &why)) << name;
        EXPECT_TRUE(why.startsWith(QStringLiteral("The library name"))) << why.toStdString();
    }
    // Letters, digits, underscores and CJK characters pass the check.
    for (const char* name : {"MYLIB", "Lib_2", "馬達庫"})
        EXPECT_TRUE(fnCheckApiLibName(QString::fromUtf8(name))) << name;
    // The refusal in the language tables' words: the sentence (answered here by the name and
    // the reason) and each reason.
    {
        // CReasonUi answers the sentence id with "[%1] %2", so the result shows which name and
        // which reason went into the sentence. Every other id comes back from CNumberedUi as its
        // number in angle brackets.
        class CReasonUi : public CNumberedUi {
        public:
            QString fnLoadString(int id) override {
                return id == 62871 ? QStringLiteral("[%1] %2") : CNumberedUi::fnLoadString(id);
            }
        } numbered;
        // The previous UI services are kept and put back, so later code sees the fixture's own
        // services.
        IUiServices* prev = fnSetUiServices(&numbered);
        const struct {
            const char* name;
            const char* why;
        } reasons[] = {{"", "<62872>"}, {"a/b", "<62873>"}, {"..", "<62874>"}, {"my lib", "<62875>"}};
        for (const auto& r : reasons) {
            QString why;
            EXPECT_FALSE(fnCheckApiLibName(QString::fromUtf8(r.name), &why)) << r.name;
            EXPECT_EQ(why,
                      QStringLiteral("[%1] %2").arg(QString::fromUtf8(r.name), QString::fromLatin1(r.why)))
                << r.name;
        }
        fnSetUiServices(prev);
        QString sentence;
        CNumberedUi whole;
        prev = fnSetUiServices(&whole);
        // With the plain numbered UI, the whole sentence comes out as its own id, here for the
        // empty name.
        fnCheckApiLibName(QString(), &sentence);
        fnSetUiServices(prev);
        EXPECT_EQ(sentence, QStringLiteral("<62871>"));
    }

    const QString inner = fnPath(QStringLiteral("inner"));
    // The name "../escaped" would put the file outside the folder "inner".
    auto lib = fnMakeTestLib(inner, QStringLiteral("../escaped"));
    // The save is refused with STG_E_INVALIDNAME, nothing appears at the escaped place, and the
    // output names the path separator as the reason.
    EXPECT_EQ(lib->fnSaveFile(), STG_E_INVALIDNAME);
    EXPECT_FALSE(QFileInfo::exists(fnPath(QStringLiteral("escaped"))));
    EXPECT_TRUE(out.lines.last().contains(QStringLiteral("path separator")))
        << out.lines.last().toStdString();
    // Loading under the same name fails as well.
    EXPECT_EQ(lib->fnLoadFile(), E_FAIL);

    auto ok = fnMakeTestLib(inner, QStringLiteral("OK"));
    ASSERT_EQ(ok->fnSaveFile(), S_OK);
    // A rename to a name with separators is refused, and the file stays where it was.
    EXPECT_FALSE(ok->fnRenameFile(QStringLiteral("../../OUT")));
    EXPECT_TRUE(QFileInfo::exists(inner + QStringLiteral("/OK")));
    // A valid rename moves both the file and its help folder and updates the library's name.
    EXPECT_TRUE(ok->fnRenameFile(QStringLiteral("RENAMED")));
    EXPECT_TRUE(QFileInfo::exists(inner + QStringLiteral("/RENAMED")));
    EXPECT_TRUE(QFileInfo(inner + QStringLiteral("/RENAMED_HELP")).isDir());
    EXPECT_FALSE(QFileInfo::exists(inner + QStringLiteral("/OK")));
    EXPECT_EQ(ok->fnGetName(), "RENAMED");
}

TEST_F(ApiLibTest, MovingItemsKeepsOrderAndHandsOverThePassword) {
    auto a = fnMakeTestLib(dir.path(), QStringLiteral("A"));
    auto b = fnMakeTestLib(dir.path(), QStringLiteral("B"));
    b->fnSetPassword(QStringLiteral("bpass"));
    // Both libraries are made alike. Motion holds exactly PID and MOTOR_ON, and each library holds
    // CALC.
    CPouList& motion = a->fnFindFolder(QStringLiteral("Motion"))->fnGetItems();
    CPouList& misc = a->fnFindFolder(QStringLiteral("Misc"))->fnGetItems();
    CPouList& bMisc = b->fnFindFolder(QStringLiteral("Misc"))->fnGetItems();
    CPOU_BASE* pid = a->fnFindItem(QStringLiteral("PID"));
    CPOU_BASE* motor = a->fnFindItem(QStringLiteral("MOTOR_ON"));

    // Within one list an item alone goes to the front, or before the reference.
    EXPECT_TRUE(fnMoveApiItems(pid, nullptr, &motion, &motion, a.get(), a.get()));
    EXPECT_EQ(motion.fnGetHead(), pid);
    // With a reference, the item goes just before it, so placing MOTOR_ON before PID makes
    // MOTOR_ON the head.
    EXPECT_TRUE(fnMoveApiItems(motor, pid, &motion, &motion, a.get(), a.get()));
    EXPECT_EQ(motion.fnGetHead(), motor);

    // Into another library: the item takes its password.
    EXPECT_TRUE(fnMoveApiItems(pid, nullptr, &motion, &bMisc, a.get(), b.get()));
    EXPECT_EQ(bMisc.fnGetTail(), pid);
    EXPECT_EQ(pid->fnGetPassword(), b->fnGetPassword());
    EXPECT_EQ(motion.fnGetCount(), 1);

    // A whole list: an item whose name the target library has stays behind.
    EXPECT_TRUE(fnMoveApiItems(nullptr, nullptr, &misc, &bMisc, a.get(), b.get()));
    EXPECT_EQ(misc.fnGetCount(), 1) << "CALC exists in B";
    EXPECT_EQ(misc.fnGetHead()->fnGetName(), "CALC");
    // Nothing to move moves nothing.
    EXPECT_TRUE(fnMoveApiItems(motor, nullptr, nullptr, &bMisc, a.get(), b.get()));
    EXPECT_EQ(motion.fnGetCount(), 1);
}

} // namespace
