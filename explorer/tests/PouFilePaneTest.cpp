// The POU files through the windows: the export dialog of the project tree writes a list file,
// the POU library pane shows it and imports it behind the unlock prompt; the function table
// dialogs and the POU properties through the tree's menus.
#include "foundation/UiText.h"
#include "ui/DlgPrjPwd.h"
#include "editors/text/frame/PouFrame.h"
#include "explorer/DockLib.h"
#include "explorer/DockProject.h"
#include "explorer/FunTableDialogs.h"
#include "explorer/PouDialogs.h"
#include "explorer/core/FunTableModels.h"
#include "explorer/core/PouFiles.h"
#include "pou/PouList.h"
#include "project/FunTable.h"
#include "taskmgr/TaskMgr.h"

#include "app/tests/FrameTestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using stNode = CProjectTreeModel::stNode;

// Fixture that starts the application with the project pane and the POU library pane over a
// library folder of its own; each test drives the panes through their menus and keys, while
// CModalScript steps answer the modal dialogs those commands open.
class PouFilePaneTest : public FrameTest {
protected:
    // The folder is registered with fnSetLibraryFolder under index 1 before any pane exists, so
    // the panes only ever see this test's empty folder.
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(m_lib.isValid());
        poufile::fnSetLibraryFolder(1, m_lib.path());
    }
    // The raw pane pointers are dropped before the base teardown, so nothing in the fixture can
    // reach the panes through them afterwards.
    void TearDown() override {
        m_pPane = nullptr;
        m_pLib = nullptr;
        FrameTest::TearDown();
    }
    // The order matters: text editors go onto the IL and ST templates before InitInstance, the
    // frame must be exposed before the panes are installed, and the project comes last so both
    // panes follow it from its creation. An ASSERT here only leaves this helper, not the calling
    // test.
    void fnStartWithPanes() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        m_pPane = fnInstallProjectPane(*m_app);
        m_pLib = fnInstallLibPane(*m_app);
        ASSERT_NE(m_pLib, nullptr);
        fnNewProject();
    }
    // Null when the device's task manager is not a CTaskMgrBase; the tests need it for fnNewPou
    // and the program list.
    CTaskMgrBase* fnTaskMgr() { return dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr()); }
    // The node is selected first so the command acts on it as after a right click. The entry is
    // then found by its object name, which is the command id as a number. Modal dialogs opened by
    // trigger() run inside it, so callers can check fnPending at once.
    void fnMenuCommand(stNode* pNode, int id) {
        ASSERT_NE(pNode, nullptr);
        m_pPane->fnSelectNode(pNode);
        std::unique_ptr<QMenu> menu(m_pPane->fnMakeContextMenu(pNode, m_pPane));
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(QString::number(id));
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // The field is cleared first so a proposed text is replaced, not extended. Real key events run
    // the dialog's text-change handling as a user's typing would.
    static void fnType(QWidget* w, const char* name, const QString& text) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The click goes through the dialog's own accept path, including its checks and any refusal
    // box.
    static void fnOk(QWidget* w) {
        auto* box = w->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    // The PNG goes under the build tree; mkpath does nothing when the folder exists, and the
    // result of save is not checked.
    void fnShot(QWidget* w, const QString& name) {
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/explorer");
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // QTemporaryDir removes itself with its files when the fixture is destroyed, so each test
    // starts with an empty library.
    QTemporaryDir m_lib;
    CDockProject* m_pPane = nullptr;
    CDockLib* m_pLib = nullptr;
};

} // namespace

TEST_F(PouFilePaneTest, ExportedProgramsShowInTheLibraryPaneAndImportBehindTheirPassword) {
    fnStartWithPanes();
    CTaskMgrBase* tm = fnTaskMgr();
    ASSERT_NE(tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                           CPOU_BASE::LANG_MSM, true, nullptr, nullptr),
              nullptr);
    ASSERT_NE(tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Lad"), CPOU_BASE::LANG_LD,
                           CPOU_BASE::LANG_LD, false, nullptr, nullptr),
              nullptr);
    // The rebuild puts Main and Lad under the program node before the export command runs; the
    // pane has no rows yet because the folder is empty.
    m_pPane->fnRebuildTree();
    EXPECT_EQ(m_pLib->fnGetGrid()->rowCount(), 0);

    // The dialog proposes ExpFileName0.mlb; a three-letter password is refused, four pass.
    // A refused entry keeps the same dialog open: the step that answers the box fills it again.
    auto script = std::make_unique<CModalScript>();
    QString proposed;
    QPointer<QWidget> exportDlg;
    script
        ->fnThen([&](QWidget* w) {
            exportDlg = w;
            // The proposal is read before any typing. selectAll on list 1248 takes every program,
            // which gives the file's count of 3 below.
            proposed = w->findChild<QLineEdit*>(QStringLiteral("1247"))->text();
            w->findChild<QListWidget*>(QStringLiteral("1248"))->selectAll();
            // Fields 1007 and 1207 get the same three letters, so only the length can cause the
            // refusal.
            fnType(w, "1007", QStringLiteral("abc"));
            fnType(w, "1207", QStringLiteral("abc"));
            fnType(w, "1111", QStringLiteral("two programs"));
            // The refusal's box opens from the click: clicked after this step returned.
            QTimer::singleShot(0, w, [w] { fnOk(w); });
        })
        .fnThen([&](QWidget* w) {
            // The refusal box reaches this step. The retyping is queued on the export dialog
            // before the box is closed, so it runs once the box's exec has returned. With
            // exportDlg as the context object, Qt drops the call if that dialog is already gone.
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            script->m_messages << box->text();
            QTimer::singleShot(0, exportDlg, [&] {
                fnType(exportDlg, "1007", QStringLiteral("abcd"));
                fnType(exportDlg, "1207", QStringLiteral("abcd"));
                fnOk(exportDlg);
            });
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        })
        .fnAnswer(QMessageBox::Ok)
        .fnThen([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Entry 1 of the selector matches the index the folder was registered under in SetUp.
    m_pLib->fnGetSelector()->setCurrentIndex(1);
    fnMenuCommand(m_pPane->fnGetModel().m_hPrg, CProjectTreeCommands::ID_EXPORT_POUS);
    // Zero pending means every step ran: the refusal, the Ok answer to the box after the accepted
    // export, and the Escape on the last dialog. That is why exactly two messages are recorded.
    EXPECT_EQ(script->fnPending(), 0);
    EXPECT_TRUE(script->m_unexpected.isEmpty()) << script->m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(proposed, QStringLiteral("ExpFileName0.mlb"));
    ASSERT_EQ(script->m_messages.size(), 2);
    EXPECT_EQ(script->m_messages.at(0), fnUiString(61288, "Password length must between 4~8!"));
    script.reset(); // no script may close the next dialogs

    // The pane lists the file with its count and comment.
    QTableWidget* grid = m_pLib->fnGetGrid();
    // Worked example: the count of 3 is BK_PLC_1 from the new project plus Main and Lad.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("ExpFileName0.mlb"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("two programs"));
    // ExpFileName0.mlb now exists, so the next proposal counts on to 1.
    EXPECT_EQ(poufile::fnProposeExportName(m_lib.path()), QStringLiteral("ExpFileName1.mlb"));
    m_pLib->resize(520, 240);
    fnShot(m_pLib, QStringLiteral("pou-library-pane"));

    // Importing asks for the password: a wrong one is refused, the right one files all three
    // under free names.
    {
        // The pattern of the export is repeated here. "ABCD" differs from "abcd" only by case and
        // is still refused.
        grid->selectRow(0);
        CModalScript unlock;
        QPointer<QWidget> unlockDlg;
        unlock
            .fnThen([&](QWidget* w) {
                unlockDlg = w;
                EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("1254"))->text(),
                          QStringLiteral("ExpFileName0.mlb"));
                fnType(w, "1252", QStringLiteral("ABCD"));
                QTimer::singleShot(0, w, [w] { fnOk(w); });
            })
            .fnThen([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                unlock.m_messages << box->text();
                QTimer::singleShot(0, unlockDlg, [&] {
                    fnType(unlockDlg, "1252", QStringLiteral("abcd"));
                    fnOk(unlockDlg);
                });
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
        // The import returns only after the unlock dialog has closed, so the step count and the
        // single refusal can be checked at once.
        m_pLib->fnImportSelected();
        EXPECT_EQ(unlock.fnPending(), 0);
        EXPECT_EQ(unlock.m_messages, QStringList{fnUiString(61289, "Password is not match!")});
    }
    // All three names already exist in the project, so each copy gets the _CopyOf_1 suffix and is
    // appended after the originals, in file order.
    QStringList names;
    for (CPOU_BASE* p : tm->fnGetProgramList())
        names << p->fnGetName();
    EXPECT_EQ(names,
              (QStringList{"BK_PLC_1", "Main", "Lad", "BK_PLC_1_CopyOf_1", "Main_CopyOf_1", "Lad_CopyOf_1"}));
    // The tail program has a tree node, so the tree was rebuilt after the import.
    EXPECT_NE(m_pPane->fnGetModel().fnFindPouNode(tm->fnGetProgramList().fnGetTail()), nullptr);

    // Deleting the file from the pane asks first.
    grid->selectRow(0);
    // The answer Yes removes both the grid row and the file on disk.
    CModalScript del;
    del.fnAnswer(QMessageBox::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(del.fnPending(), 0);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_lib.filePath(QStringLiteral("ExpFileName0.mlb"))));
}

TEST_F(PouFilePaneTest, FunctionTablesThroughTheirDialogsAndTheDeleteAsksFirst) {
    fnStartWithPanes();
    CProjectTreeModel& model = m_pPane->fnGetModel();
    CModalScript script;
    script.fnThen([](QWidget* w) {
        fnType(w, "1563", QStringLiteral("Tbl"));
        fnOk(w);
    });
    fnMenuCommand(model.m_hFunTable, CProjectTreeCommands::ID_NEW_FUN_TABLE);
    EXPECT_EQ(script.fnPending(), 0);
    CFunTable* table = fnDevice()->fnGetFunTableMgr().fnFindFunTable(QStringLiteral("Tbl"));
    ASSERT_NE(table, nullptr);
    // A new table starts with 10 entries; the dialog below shows them as rows (000) to (009).
    EXPECT_EQ(table->fnGetEntries().fnGetCount(), 10);
    ASSERT_FALSE(model.m_hFunTable->children.empty());
    stNode* tableNode = model.m_hFunTable->children.front().get();
    EXPECT_EQ(tableNode->info.pFunTable, table);

    // The entries' dialog by a double click: ten rows "(000)" to "(009)", all "NULL"; an insert
    // keeps every row; Cancel gives the table back its entries.
    QStringList labels, texts;
    int rowsAfterInsert = 0;
    // Row 9 is made current before the insert. The row count is read before Escape, because the
    // cancel leaves the table itself at 10.
    script.fnThen([&](QWidget* w) {
        auto* dlg = qobject_cast<CDlgFunTable*>(w);
        ASSERT_NE(dlg, nullptr);
        CMyFunTableGridCtrl* grid = dlg->fnGetGrid();
        for (int i = 0; i < grid->rowCount(); ++i) {
            labels << grid->item(i, 0)->text();
            texts << qobject_cast<QComboBox*>(grid->cellWidget(i, 1))->currentText();
        }
        grid->setCurrentCell(9, 0);
        dlg->fnInsertRow();
        rowsAfterInsert = grid->rowCount();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    m_pPane->fnOnDoubleClick(tableNode);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(labels.first(), QStringLiteral("(000)"));
    EXPECT_EQ(labels.last(), QStringLiteral("(009)"));
    EXPECT_EQ(texts, QStringList(10, QStringLiteral("NULL")));
    EXPECT_EQ(rowsAfterInsert, 11);
    EXPECT_EQ(table->fnGetEntries().fnGetCount(), 10);

    // The delete asks: No keeps the table, Yes removes it with its variable.
    script.fnAnswer(QMessageBox::No);
    fnMenuCommand(tableNode, CProjectTreeCommands::ID_DELETE_FUN_TABLE);
    EXPECT_NE(fnDevice()->fnGetFunTableMgr().fnFindFunTable(QStringLiteral("Tbl")), nullptr);
    script.fnAnswer(QMessageBox::Yes);
    // The node is fetched again from the function table root instead of reusing tableNode.
    fnMenuCommand(model.m_hFunTable->children.front().get(), CProjectTreeCommands::ID_DELETE_FUN_TABLE);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(script.m_messages, (QStringList{fnUiString(61161, "Ok to delete the item?"),
                                              fnUiString(61161, "Ok to delete the item?")}));
    EXPECT_EQ(fnDevice()->fnGetFunTableMgr().fnFindFunTable(QStringLiteral("Tbl")), nullptr);
    EXPECT_EQ(fnDevice()->fnGetGlobalVarTable()->fnFindVar(QStringLiteral("Tbl")), nullptr);
    EXPECT_TRUE(model.m_hFunTable->children.empty());

    // A PR table: the texts follow the typed name.
    QString obj, row, proposed;
    // The name is typed with the field focused so its text-change handling fills labels 1569 and
    // 1151 and combo 1570. For example "pr" gives pr_obj, pr[1]~pr[3] and pr_tbl. Escape then
    // leaves without creating a table.
    script.fnThen([&](QWidget* w) {
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("1567"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("pr"));
        obj = w->findChild<QLabel*>(QStringLiteral("1569"))->text();
        row = w->findChild<QLabel*>(QStringLiteral("1151"))->text();
        proposed = w->findChild<QComboBox*>(QStringLiteral("1570"))->currentText();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    fnMenuCommand(model.m_hPrRoot, CProjectTreeCommands::ID_NEW_PR_TABLE);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(obj, QStringLiteral("pr_obj"));
    EXPECT_EQ(row, QStringLiteral("pr[1]~pr[3]"));
    EXPECT_EQ(proposed, QStringLiteral("pr_tbl"));
}

TEST_F(PouFilePaneTest, ThePropertiesSetAPasswordAndTheNodeShowsIt) {
    fnStartWithPanes();
    CPOU_BASE* pPou = fnTaskMgr()->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"),
                                            CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, true, nullptr, nullptr);
    m_pPane->fnRebuildTree();
    CProjectTreeModel& model = m_pPane->fnGetModel();
    stNode* node = model.fnFindPouNode(pPou, model.m_hPrg);
    ASSERT_NE(node, nullptr);
    CModalScript script;
    // Fields 1252 and 1477 get the same text; the dialog is accepted only through fnOk.
    script.fnThen([](QWidget* w) {
        fnType(w, "1214", QStringLiteral("Conveyor"));
        fnType(w, "1252", QStringLiteral("secret"));
        fnType(w, "1477", QStringLiteral("secret"));
        fnOk(w);
    });
    fnMenuCommand(node, CProjectTreeCommands::ID_PROPERTIES);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pPou->fnGetName(), QStringLiteral("Conveyor"));
    EXPECT_TRUE(pPou->fnCheckPassword(QStringLiteral("secret")));
    // The caption starts with the new name, and the image switches to kMsmPwd once a password is
    // set.
    EXPECT_TRUE(node->caption.startsWith(QStringLiteral("Conveyor")));
    EXPECT_EQ(node->image, prjimg::kMsmPwd);
    // The rename also reaches the head of the error-catch list, which becomes Conveyor_ERR_.
    EXPECT_EQ(pPou->fnGetErrCatchList()->fnGetHead()->fnGetName(), QStringLiteral("Conveyor_ERR_"));

    // Protected now: the properties ask for the old password first; Cancel ends the command.
    script.fnThen([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    fnMenuCommand(node, CProjectTreeCommands::ID_PROPERTIES);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(script.m_unexpected.isEmpty());
}
