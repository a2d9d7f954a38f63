// The comparison of two library files: the four lists, the profile keys, failures to open, and
// the pane's tree with its commands on real library files.
#include "explorer/library/DockAPICompare.h"
#include "explorer/library/core/LibraryCompare.h"
#include "pou/ApiLib.h"
#include "pou/PouBase.h"

#include "app/tests/ModalScript.h"
#include "app/tests/TestApp.h"
#include "pou/tests/LibTestSupport.h"
#include "foundation/tests/QtPrinters.h"

#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace {

// Each test works on two library files, LIBA and LIBB, written into the fixture's folder.
class LibraryCompareTest : public LibFixture {
protected:
    void SetUp() override {
        // The test application is set up before the library fixture, and the compare manager's
        // single instance is reset so each test starts with no libraries opened.
        fnTestApp();
        LibFixture::SetUp();
        CAPI_CompareMgr::stFnResetInstance();
        // A: the test library. B: its changed copy: PID's text differs, CALC is gone, NEW is
        // added, MOTOR_ON is there under another case.
        auto a = fnMakeTestLib(dir.path(), QStringLiteral("LIBA"));
        ASSERT_EQ(a->fnSaveFile(), S_OK) << a->fnGetLastError().toStdString();
        auto b = fnMakeTestLib(dir.path(), QStringLiteral("LIBB"));
        CAPI_Folder* misc = b->fnFindFolder(QStringLiteral("Misc"));
        // Calc is deleted from B's Misc folder and New is added there, so each name exists in only
        // one of the two files.
        misc->fnGetItems().fnDelete(b->fnFindItem(QStringLiteral("Calc")));
        fnAddTestItem(*misc, QStringLiteral("New"));
        b->fnFindItem(QStringLiteral("PID"))->fnSetMsmText({QStringLiteral(" LD X0.1")});
        CAPI_Folder* motion = b->fnFindFolder(QStringLiteral("Motion"));
        // MOTOR_ON is renamed only in its case. Because it shows up in none of the lists checked
        // later, names are compared without case.
        ASSERT_EQ(motion->fnRenameItem(QStringLiteral("MOTOR_ON"), QStringLiteral("Motor_On"),
                                       QStringLiteral("test item")),
                  0);
        ASSERT_EQ(b->fnSaveFile(), S_OK) << b->fnGetLastError().toStdString();
    }
    void TearDown() override {
        // The file picker, password prompt and question hooks are reset to empty because the tests
        // install lambdas that capture their own locals.
        CAPI_CompareMgr::stFnResetInstance();
        CDockAPI_Compare::stFnSetFilePicker({});
        CDockAPI_Compare::stFnSetPasswordPrompt({});
        CDockAPI_Compare::stFnSetQuestion({});
        LibFixture::TearDown();
    }
    // Names come back in the list's order, so a comparison also checks the order.
    static QStringList fnNames(const std::vector<CPOU_BASE*>& list) {
        QStringList out;
        for (const CPOU_BASE* p : list)
            out << p->fnGetName();
        return out;
    }
    // Only direct children are read, from column 0.
    static QStringList fnChildTexts(const QTreeWidgetItem* item) {
        QStringList out;
        for (int i = 0; i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }
};

TEST_F(LibraryCompareTest, ListsOnlyInAOnlyInBAndConflictsWithNamesWithoutCase) {
    CAPI_CompareMgr& mgr = CAPI_CompareMgr::stFnGetInstance();
    mgr.fnSetLibA(dir.path(), QStringLiteral("LIBA"));
    mgr.fnSetLibB(dir.path(), QStringLiteral("LIBB"));
    // fnOpenLibs must succeed before fnCompareLibs fills the four lists.
    ASSERT_EQ(mgr.fnOpenLibs(), CAPI_CompareMgr::OPEN_OK) << mgr.fnGetLastError().toStdString();
    ASSERT_TRUE(mgr.fnCompareLibs());
    // Calc and New, added under those spellings, are reported as CALC and NEW.
    EXPECT_EQ(fnNames(mgr.fnGetOnlyA()), QStringList({"CALC"}));
    EXPECT_EQ(fnNames(mgr.fnGetOnlyB()), QStringList({"NEW"}));
    EXPECT_EQ(fnNames(mgr.fnGetDiffA()), QStringList({"PID"}));
    EXPECT_EQ(fnNames(mgr.fnGetDiffB()), QStringList({"PID"}));
    // PID is listed on both sides as two separate objects, one from each library.
    EXPECT_NE(mgr.fnGetDiffA().front(), mgr.fnGetDiffB().front()) << "A's copy and B's copy";
    EXPECT_EQ(mgr.fnGetLibA()->fnGetName(), "LIBA");

    // Opening the pair saves A's folder and B's file name in the profile, and those values are
    // what a failed opening restores later.
    CProfile profile;
    EXPECT_EQ(profile.value(QStringLiteral("Recent/LibCompareA_Path")).toString(), dir.path());
    EXPECT_EQ(profile.value(QStringLiteral("Recent/LibCompareB_File")).toString(), "LIBB");

    // The same library on both sides differs nowhere.
    mgr.fnSetLibB(dir.path(), QStringLiteral("LIBA"));
    ASSERT_EQ(mgr.fnOpenLibs(), CAPI_CompareMgr::OPEN_OK);
    ASSERT_TRUE(mgr.fnCompareLibs());
    EXPECT_TRUE(mgr.fnGetOnlyA().empty() && mgr.fnGetOnlyB().empty() && mgr.fnGetDiffA().empty());
}

TEST_F(LibraryCompareTest, FileThatDoesNotOpenTakesBackTheLastTextsAndEmptiesTheLists) {
    // JUNK is 600 bytes that are not a library, so opening it fails after the file is found.
    // MISSING does not exist at all.
    fnWriteFile(fnPath(QStringLiteral("JUNK")), QByteArray(600, 'j'));
    CAPI_CompareMgr& mgr = CAPI_CompareMgr::stFnGetInstance();
    mgr.fnSetLibA(dir.path(), QStringLiteral("LIBA"));
    mgr.fnSetLibB(dir.path(), QStringLiteral("LIBB"));
    // The good pair is opened first so that LIBA and LIBB are the last names stored in the
    // profile.
    ASSERT_EQ(mgr.fnOpenLibs(), 0);
    const struct {
        const char* file;
        int result;
    } cases[] = {{"MISSING", CAPI_CompareMgr::OPEN_MISSING}, {"JUNK", CAPI_CompareMgr::OPEN_FAILED}};
    for (const auto& c : cases) {
        mgr.fnSetLibB(dir.path(), QString::fromLatin1(c.file));
        EXPECT_EQ(mgr.fnOpenLibs(), c.result) << c.file;
        // After a failed opening, B's file name goes back to the one read from the profile, not
        // the one just set.
        EXPECT_EQ(mgr.fnGetFileB(), "LIBB") << "B's texts come back from the profile";
        EXPECT_EQ(mgr.fnGetFileA(), "LIBA");
        // The compare result is not checked for JUNK; for MISSING, B is null and the compare
        // refuses.
        mgr.fnCompareLibs();
        if (c.result == CAPI_CompareMgr::OPEN_MISSING) {
            EXPECT_EQ(mgr.fnGetLibB(), nullptr);
            EXPECT_FALSE(mgr.fnCompareLibs());
        }
    }
    // A that fails leaves B alone.
    mgr.fnSetLibA(dir.path(), QStringLiteral("MISSING"));
    // When A fails, only A's name is restored, from the profile.
    EXPECT_EQ(mgr.fnOpenLibs(), CAPI_CompareMgr::OPEN_MISSING);
    EXPECT_EQ(mgr.fnGetFileA(), "LIBA");
}

TEST_F(LibraryCompareTest, EmptyProfileShowsTheSkeletonOfTheTree) {
    CDockAPI_Compare pane;
    pane.fnBuildTree();
    QTreeWidgetItem* root = pane.fnGetTree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "Library comparison");
    EXPECT_EQ(fnChildTexts(root),
              QStringList({"Library A (*/*)", "Library B (*/*)", "A+", "B+", "A_Conflict", "B_Conflict"}));
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_EQ(root->child(i)->childCount(), 0);
}

TEST_F(LibraryCompareTest, PaneChoosesBothFilesComparesAndSwitchesEditMode) {
    CDockAPI_Compare pane;
    pane.resize(420, 560);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.fnBuildTree();
    QString next;
    // The picker returns whatever next holds, so each ID_SET_PATH takes the path assigned just
    // before it.
    CDockAPI_Compare::stFnSetFilePicker([&](QWidget*, const QString&, const QString&) { return next; });
    QTreeWidgetItem* root = pane.fnGetTree()->topLevelItem(0);
    next = fnPath(QStringLiteral("LIBA"));
    pane.fnOnCommand(CDockAPI_Compare::ID_SET_PATH, root->child(0));
    // The root is fetched again after each command, since the command may rebuild the tree.
    root = pane.fnGetTree()->topLevelItem(0);
    next = fnPath(QStringLiteral("LIBB"));
    pane.fnOnCommand(CDockAPI_Compare::ID_SET_PATH, root->child(1));
    root = pane.fnGetTree()->topLevelItem(0);

    QTreeWidgetItem* libA = root->child(0);
    EXPECT_EQ(libA->text(0), QStringLiteral("Library A (*%1/LIBA*)(*V1.0.0.1*)").arg(dir.path()));
    EXPECT_EQ(fnChildTexts(libA), QStringList({"Motion", "Misc"}));
    // The root's children after the two libraries are A+, B+, A_Conflict and B_Conflict, in that
    // order; each entry shows the name, two spaces and the item's comment inside (* *).
    EXPECT_EQ(fnChildTexts(root->child(2)), QStringList({"CALC  (*test item*)"}));
    EXPECT_EQ(fnChildTexts(root->child(3)), QStringList({"NEW  (*test item*)"}));
    EXPECT_EQ(fnChildTexts(root->child(4)), QStringList({"PID  (*test item*)"}));
    EXPECT_EQ(fnChildTexts(root->child(5)), QStringList({"PID  (*test item*)"}));
    // The A_Conflict entry's record has the kind E_ITEM_API_A_X, and the B_Conflict entry's record
    // points to library B.
    EXPECT_EQ(CDockAPI_Compare::fnRecordOf(root->child(4)->child(0))->nKind, E_ITEM_API_A_X);
    EXPECT_EQ(CDockAPI_Compare::fnRecordOf(root->child(5)->child(0))->pLib,
              CAPI_CompareMgr::stFnGetInstance().fnGetLibB());

    // The menus: the root compares; a library offers the path, the mode switch and the save,
    // which waits for edit mode.
    std::unique_ptr<QMenu> menu(pane.fnMakeContextMenu(libA, &pane));
    ASSERT_NE(menu, nullptr);
    // The first action looked up is disabled while A is in use mode, and the second one's text
    // offers the switch to edit mode; the A+ group gives no menu.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("33504"))->isEnabled());
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("33509"))->text(), "Switch to edit mode");
    EXPECT_EQ(pane.fnMakeContextMenu(root->child(2), &pane), nullptr);

    // A protected library asks for its password; a wrong one changes nothing.
    CAPI_Lib* a = CAPI_CompareMgr::stFnGetInstance().fnGetLibA();
    // The password is set only in memory; the prompt hook checks whatever is held in typed.
    a->fnSetPassword(QStringLiteral("abcd"));
    QString typed = QStringLiteral("nope");
    CDockAPI_Compare::stFnSetPasswordPrompt(
        [&](QWidget*, CAPI_Lib& lib) { return lib.fnCheckPassword(typed); });
    pane.fnOnCommand(CDockAPI_Compare::ID_SWITCH_MODE, libA);
    EXPECT_FALSE(a->fnIsEditMode());
    typed = QStringLiteral("abcd");
    pane.fnOnCommand(CDockAPI_Compare::ID_SWITCH_MODE, libA);
    EXPECT_TRUE(a->fnIsEditMode());
    // Items under the library take their new role value right after the switch, but the group
    // items keep their old value until the next compare.
    EXPECT_EQ(libA->child(0)->child(0)->data(0, Qt::UserRole + 1).toInt(), 21);
    EXPECT_EQ(root->child(4)->child(0)->data(0, Qt::UserRole + 1).toInt(), 7)
        << "groups follow at the next compare";
    // The menu is built again because its actions are read when it is made.
    menu.reset(pane.fnMakeContextMenu(libA, &pane));
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("33504"))->isEnabled());
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("33509"))->text(), "Switch to use mode");

    // Save: the dialog's empty fields keep the password; the file is written.
    {
        CModalScript script;
        // OK is clicked with the dialog's fields left empty; the messages are cleared first so
        // only those from the save are checked.
        script.fnClickOk();
        ui.messages.clear();
        pane.fnOnCommand(CDockAPI_Compare::ID_SAVE, libA);
        EXPECT_EQ(script.fnPending(), 0);
    }
    EXPECT_EQ(ui.messages, QStringList({"Done"}));
    // The file is loaded into a new library object to show that the written file kept the
    // password.
    CAPI_Lib saved(CDevInfo(), dir.path(), QStringLiteral("LIBA"));
    ASSERT_EQ(saved.fnLoadFile(), S_OK);
    EXPECT_TRUE(saved.fnCheckPassword(QStringLiteral("abcd")));

    // The whole tree is expanded before the picture so every node is in the saved image.
    pane.fnGetTree()->expandAll();
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/library_compare");
    QDir().mkpath(folder);
    EXPECT_TRUE(pane.grab().save(folder + QStringLiteral("/compare_changed_copy.png")));

    // Back to use mode: the question's Yes writes the library and says so.
    ui.messages.clear();
    // No question hook is set in this test; leaving edit mode still ends with the Done message,
    // and the folder's first item takes the use-mode value again.
    pane.fnOnCommand(CDockAPI_Compare::ID_SWITCH_MODE, libA);
    EXPECT_FALSE(a->fnIsEditMode());
    EXPECT_EQ(ui.messages, QStringList({"Done"}));
    EXPECT_EQ(libA->child(0)->child(0)->data(0, Qt::UserRole + 1).toInt(), 7);

    // Compare opens both files again: what was changed and not saved is dropped.
    a->fnSetPassword(QStringLiteral("zzzz"));
    pane.fnOnCommand(CDockAPI_Compare::ID_COMPARE, pane.fnGetTree()->topLevelItem(0));
    a = CAPI_CompareMgr::stFnGetInstance().fnGetLibA();
    EXPECT_TRUE(a->fnCheckPassword(QStringLiteral("abcd")));
    EXPECT_FALSE(a->fnIsEditMode());
    EXPECT_EQ(fnChildTexts(pane.fnGetTree()->topLevelItem(0)->child(4)), QStringList({"PID  (*test item*)"}));
}

// Leaving edit mode asks whether to save: Cancel stays in edit mode, No leaves it without
// writing, Yes writes the file.
TEST_F(LibraryCompareTest, LeavingEditModeAsksYesNoOrCancel) {
    CDockAPI_Compare pane;
    QString next;
    CDockAPI_Compare::stFnSetFilePicker([&](QWidget*, const QString&, const QString&) { return next; });
    QStringList questions;
    int answer = 0;
    // The question hook records each text and returns answer, which every case sets before it
    // switches mode.
    CDockAPI_Compare::stFnSetQuestion([&](const QString& text) {
        questions << text;
        return answer;
    });
    pane.fnBuildTree();
    next = fnPath(QStringLiteral("LIBA"));
    pane.fnOnCommand(CDockAPI_Compare::ID_SET_PATH, pane.fnGetTree()->topLevelItem(0)->child(0));
    // Each read uses a new library object loaded from the disk, so it sees only what was written.
    const auto fnStoredPid = [&] {
        CAPI_Lib stored(CDevInfo(), dir.path(), QStringLiteral("LIBA"));
        EXPECT_EQ(stored.fnLoadFile(), S_OK);
        const CPOU_BASE* pPid = stored.fnFindItem(QStringLiteral("PID"));
        return pPid ? pPid->fnGetMsmLines() : QStringList();
    };
    const QStringList before = fnStoredPid();

    // Answers 2 and 1 run before 0, so the two cases that write nothing still compare the file
    // with the original text, and only the last case changes it.
    struct {
        int answer;
        bool bStaysInEditMode;
        QStringList stored;
        QStringList messages;
    } const kCases[] = {
        {2, true, before, {}},
        {1, false, before, {}},
        {0, false, {QStringLiteral(" LD X0.7")}, {QStringLiteral("Done")}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        QTreeWidgetItem* libA = pane.fnGetTree()->topLevelItem(0)->child(0);
        CAPI_Lib* a = CAPI_CompareMgr::stFnGetInstance().fnGetLibA();
        // Edit mode is entered again only when the previous case left it.
        if (!a->fnIsEditMode())
            pane.fnOnCommand(CDockAPI_Compare::ID_SWITCH_MODE, libA);
        ASSERT_TRUE(a->fnIsEditMode());
        // PID is changed in memory each time, so every case has an unsaved change to ask about.
        a->fnFindItem(QStringLiteral("PID"))->fnSetMsmText({QStringLiteral(" LD X0.7")});
        questions.clear();
        ui.messages.clear();
        answer = c.answer;
        pane.fnOnCommand(CDockAPI_Compare::ID_SWITCH_MODE, libA);
        EXPECT_EQ(questions, QStringList{QStringLiteral("Save API Library?")});
        EXPECT_EQ(a->fnIsEditMode(), c.bStaysInEditMode);
        // The library item's role value follows the mode that results from the answer.
        EXPECT_EQ(libA->data(0, Qt::UserRole + 1).toInt(), c.bStaysInEditMode ? 20 : 19);
        EXPECT_EQ(fnStoredPid(), c.stored);
        EXPECT_EQ(ui.messages, c.messages);
    }
}

} // namespace
