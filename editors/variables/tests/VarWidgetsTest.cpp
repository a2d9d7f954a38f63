// The variable windows with real widgets and real events, offscreen: the global variables
// window, the grid's commands, the dialogs, and the whole road from declaring a variable to a
// drive that holds its initial value.

#include "editors/variables/DlgDataTypeSel.h"
#include "editors/variables/DlgEditVariable.h"
#include "editors/variables/DlgSetInit.h"
#include "editors/variables/DlgVarSet_VRK_K.h"
#include "editors/variables/GVarFrame.h"
#include "editors/variables/GridCtrl2.h"
#include "editors/variables/VarView.h"
#include "editors/variables/core/tests/VarTestSupport.h"
#include "foundation/UiText.h"

#include "app/tests/ModalScript.h"
#include "app/tests/TestApp.h"
#include "assembler/ZqMPServices.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/tests/PeerProcess.h"
#include "ladder/Ladder.h"
#include "pou/PouBase.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QMdiArea>
#include <QPushButton>
#include <QTreeWidget>

#include <sys/stat.h>
#include <QFontComboBox>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QToolTip>

using namespace varedit;

namespace {

class VarWidgetsTest : public vartest::VarFixture {
protected:
    // Runs fnTestApp ahead of the base fixture's own set-up. The MDI area is created afterwards
    // and sized 1000 by 600, so every window a test opens in it is laid out and grabbed at the
    // same size.
    void SetUp() override {
        fnTestApp();
        VarFixture::SetUp();
        m_pArea = std::make_unique<QMdiArea>();
        m_pArea->resize(1000, 600);
    }
    // Closed windows may only be scheduled for deletion. Delivering the DeferredDelete events
    // destroys them while the area and the base fixture's objects still exist. The area is then
    // released before the base tear-down.
    void TearDown() override {
        m_pArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pArea.reset();
        VarFixture::TearDown();
    }
    // Saves a PNG of the widget's current rendering under the build directory's
    // test-artifacts/varedit folder, creating the folder first. It checks nothing, and a failed
    // save goes unnoticed; the picture is only there to be looked at.
    static void fnSaveShot(QWidget* w, const char* name) {
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/varedit");
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
    // Looks up a child by object name. It uses EXPECT rather than ASSERT because gtest's ASSERT
    // macros can only be used in functions returning void. A miss is recorded with the name and
    // returns null to the caller.
    template <typename T> static T* fnChild(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Clears the line edit with select-all and Delete before typing, so the text replaces whatever
    // the field held instead of being appended. Real key events are sent, so the dialog reacts as
    // it would to a user. The ASSERT here leaves only this helper, not the calling test.
    static void fnType(QWidget* dlg, const char* name, const QString& text) {
        auto* edit = dlg->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The add dialog: name, address, type, initial value typed; auto-close checked; OK clicked.
    static CModalScript::Step fnDeclare(const QString& name, const QString& address, const QString& type,
                                        const QString& init) {
        // Captures by value because the step runs later, when the dialog opens inside the click
        // that follows. By then the const references passed to fnDeclare may no longer be valid.
        return [=](QWidget* dlg) {
            fnType(dlg, "1026", name);
            fnType(dlg, "1027", address);
            fnType(dlg, "1317", type);
            fnType(dlg, "1007", init);
            // A click toggles the check box, so it is clicked only when unchecked; an
            // unconditional click would turn auto-close off if it were already on.
            if (auto* autoClose = dlg->findChild<QCheckBox*>(QStringLiteral("1271")); !autoClose->isChecked())
                QTest::mouseClick(autoClose, Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        };
    }
    // Returns the names in the table's own list order, so tests can check where new variables
    // land, for example pasted copies after the original.
    QStringList fnNames() const {
        QStringList out;
        for (const Var* r : m_pGlobals->fnGetList())
            out << r->fnGetName();
        return out;
    }

    // Held in a unique_ptr so TearDown decides when it is destroyed: after its sub-windows are
    // closed and their deferred deletes delivered.
    std::unique_ptr<QMdiArea> m_pArea;
};

TEST_F(VarWidgetsTest, TheGlobalWindowOpensOncePerDeviceAndShowsTheTable) {
    // Declared with an empty address, which the grid shows as "N/A [Auto]" below.
    fnAdd(QStringLiteral("Speed"), QStringLiteral("INT"), QString(), QStringLiteral("5"));
    m_pArea->show();
    CGVarFrame* frame = fnOpenGlobalVarView(m_pArea.get(), m_pDev);
    ASSERT_NE(frame, nullptr);
    // Opening again for the same device returns the frame already open instead of adding a second
    // sub-window.
    EXPECT_EQ(fnOpenGlobalVarView(m_pArea.get(), m_pDev), frame);
    EXPECT_EQ(m_pArea->subWindowList().size(), 1);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("全域符號"));
    CVarView* view = frame->fnGetView();
    auto* title = fnChild<QPushButton>(view, "319");
    EXPECT_EQ(title->text(), QStringLiteral("全域符號"));
    EXPECT_FALSE(title->isEnabled());
    // In the global window, buttons 388 and 426 are shown and combo box 390 is hidden; the POU
    // test further down shows 390 only for ladder POUs.
    EXPECT_TRUE(fnChild<QPushButton>(view, "388")->isVisible());
    EXPECT_TRUE(fnChild<QPushButton>(view, "426")->isVisible());
    EXPECT_FALSE(fnChild<QComboBox>(view, "390")->isVisible());
    CMyVarGridCtrl2* grid = view->fnGetGrid();
    // The global grid has nine columns, where the POU views further down have eight.
    EXPECT_EQ(grid->columnCount(), 9);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, COL_ADDRESS)->text(), QStringLiteral("N/A [Auto]"));
    EXPECT_EQ(grid->item(0, COL_INIT)->text(), QStringLiteral("5"));
    fnSaveShot(frame, "global-window");

    // Closing alone is not enough: only after the deferred deletes are delivered does the device
    // report no open global frame.
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fnGetGlobalVarFrame(m_pDev), nullptr);
    // Added while no window is open, so the two rows in the new frame show that it reads the table
    // when it is opened.
    fnAdd(QStringLiteral("Later"), QStringLiteral("DINT"), QStringLiteral("DV40"));
    CGVarFrame* again = fnOpenGlobalVarView(m_pArea.get(), m_pDev);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fnGetView()->fnGetGrid()->rowCount(), 2);
}

TEST_F(VarWidgetsTest, PlusButtonDeclaresAVariableAndShowsItSelected) {
    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    // The step is queued before the click. The dialog opens modally inside the click, and the test
    // does not regain control until that dialog has closed.
    CModalScript script;
    script.fnThen(fnDeclare(QStringLiteral("Speed"), QStringLiteral("dv12"), QStringLiteral("INT"),
                            QStringLiteral("100")));
    QTest::mouseClick(fnChild<QPushButton>(view, "320"), Qt::LeftButton);
    // Checks that the queued step ran, that no dialog turned up without a step for it, and that no
    // message was shown through m_ui.
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_ui.m_shown.isEmpty()) << m_ui.m_shown.join(QLatin1Char('|')).toStdString();
    const Var* v = m_pGlobals->fnFindVar(QStringLiteral("Speed"));
    ASSERT_NE(v, nullptr);
    // The address was typed as "dv12" and is stored upper-cased.
    EXPECT_EQ(v->strAddress, QStringLiteral("DV12"));
    EXPECT_EQ(v->strInitValue, QStringLiteral("100"));
    // Declaring a variable marks the project as needing a compile.
    EXPECT_TRUE(m_pProject->fnNeedsCompile());
    // The new variable is left as the view's only selected record.
    const QList<Var*> selected = view->fnSelectedRecords();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first(), v);
}

TEST_F(VarWidgetsTest, CopyAndPasteGoThroughTheClipboard) {
    // In the copied line, the true argument appears as RETAIN and the last argument as the comment
    // "rpm".
    fnAdd(QStringLiteral("Speed"), QStringLiteral("INT"), QString(), QStringLiteral("100"), true,
          QStringLiteral("rpm"));
    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    CMyVarGridCtrl2* grid = view->fnGetGrid();
    // Clicking the name cell selects row 0, so the copy below has a selection to work on.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, COL_NAME)).center());
    view->fnAction(CVarView::ID_COPY)->trigger();
    // One caret-separated line per variable, ending in "\n"; the empty address is written as AUTO.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("USER^VAR^RETAIN^Speed^AUTO^INT^100^rpm\n"));
    // Each paste of the same text meets a taken name, so a numbered suffix is added. The first
    // paste gives Speed_CopyOf_1 and the second Speed_CopyOf_2, both listed after the original.
    view->fnAction(CVarView::ID_PASTE)->trigger();
    view->fnAction(CVarView::ID_PASTE)->trigger();
    EXPECT_EQ(fnNames(), (QStringList{"Speed", "Speed_CopyOf_1", "Speed_CopyOf_2"}));
    EXPECT_EQ(grid->rowCount(), 3);

    grid->selectAll();
    // The text copy of all three rows ends in "\r\n", unlike the caret format above, which ends in
    // "\n".
    view->fnAction(CVarView::ID_COPY_TEXT)->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("\r\n")));
    // A line that is refused says which one and keeps what came before.
    QApplication::clipboard()->setText(
        QStringLiteral("USER^VAR^N/A^Ok1^AUTO^INT^1^\nUSER^VAR^N/A^Bad_^AUTO^INT^1^\n"));
    view->fnAction(CVarView::ID_PASTE)->trigger();
    EXPECT_NE(m_pGlobals->fnFindVar(QStringLiteral("Ok1")), nullptr);
    // A single message covers both the refused line and the count of variables taken before it.
    ASSERT_EQ(m_ui.m_shown.size(), 1);
    EXPECT_TRUE(m_ui.m_shown[0].startsWith(QStringLiteral("Line 2: Bad_: Last character is not allow")))
        << m_ui.m_shown[0].toStdString();
    EXPECT_TRUE(m_ui.m_shown[0].contains(QStringLiteral("1 variables before it were taken")))
        << m_ui.m_shown[0].toStdString();
}

TEST_F(VarWidgetsTest, ExportAndImportThroughTheFileDialogs) {
    fnAdd(QStringLiteral("Speed"), QStringLiteral("INT"), QString(), QStringLiteral("100"), true,
          QStringLiteral("rpm"));
    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    view->fnGetGrid()->selectAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vars.csv"));
    CModalScript script;
    // Queues the path as the answer to the file dialog that the export action opens.
    script.fnChooseFile(path);
    view->fnAction(CVarView::ID_EXPORT)->trigger();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file form has a header row, CRLF line ends, no USER field, and the initial value in
    // double quotes. This differs from the caret form used on the clipboard.
    EXPECT_EQ(f.readAll(), QByteArray("Class,attribute,Identifiers,Address,Type,Initial Value,Comment\r\n"
                                      "VAR,RETAIN,Speed,AUTO,INT,\"100\",rpm\r\n"));
    f.close();

    // Its own export adds nothing; a file with a malformed third line adds its first and says so.
    script.fnChooseFile(path);
    // Reading back its own export adds nothing: Speed is already present and is skipped.
    // m_ui.m_shown later holds only one message, so this import showed none.
    view->fnAction(CVarView::ID_IMPORT)->trigger();
    EXPECT_EQ(fnNames(), QStringList{QStringLiteral("Speed")});
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A header line, then a valid DINT Pos with initial value -7, then a third line with only
    // three fields.
    f.write("header\r\nVAR,N/A,Pos,AUTO,DINT,\"-7\",\r\nVAR,N/A,Broken\r\n");
    f.close();
    script.fnChooseFile(path);
    view->fnAction(CVarView::ID_IMPORT)->trigger();
    EXPECT_EQ(fnNames(), (QStringList{"Speed", "Pos"}));
    EXPECT_EQ(view->fnGetGrid()->rowCount(), 2);
    EXPECT_EQ(m_ui.m_shown,
              QStringList{QStringLiteral("Line 3: a column is missing\n1 variables before it were taken (0 "
                                         "already present were skipped); line 3 and the lines after "
                                         "it were not.")});
}

// A comment typed with a line break goes out through the export dialog and comes back whole,
// with every variable after it; a device or a FIFO chosen for import is refused at once with the
// reason, and the table stays as it was.
TEST_F(VarWidgetsTest, ACommentWithALineBreakSurvivesExportAndImportAndOnlyFilesAreImported) {
    // Three later variables, each with a comment holding double quotes, so both quoting and the
    // line break in First's comment must survive the round trip.
    for (int i = 0; i < 3; ++i)
        fnAdd(QStringLiteral("After%1").arg(i), QStringLiteral("INT"), QString(), QStringLiteral("2"), false,
              QStringLiteral("say \"%1\"").arg(i));
    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    // The comment pasted into the dialog's comment field with its line break, as users do.
    CModalScript script;
    script.fnThen([](QWidget* dlg) {
        // Only the name and type are typed; the address and initial value fields are left as the
        // dialog opened them.
        fnType(dlg, "1026", QStringLiteral("First"));
        fnType(dlg, "1317", QStringLiteral("INT"));
        auto* comment = dlg->findChild<QLineEdit*>(QStringLiteral("1031"));
        ASSERT_NE(comment, nullptr);
        QApplication::clipboard()->setText(QStringLiteral("two\nlines"));
        comment->setFocus();
        QTest::keyClick(comment, Qt::Key_V, Qt::ControlModifier);
        if (auto* autoClose = dlg->findChild<QCheckBox*>(QStringLiteral("1271")); !autoClose->isChecked())
            QTest::mouseClick(autoClose, Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    QTest::mouseClick(fnChild<QPushButton>(view, "320"), Qt::LeftButton);
    EXPECT_EQ(script.fnPending(), 0);
    ASSERT_NE(m_pGlobals->fnFindVar(QStringLiteral("First")), nullptr);
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("First"))->strComment, QStringLiteral("two\nlines"));
    // Rebuilds the grid from the table, so selecting all covers every variable, First included,
    // before the export.
    view->fnRefresh();
    view->fnGetGrid()->selectAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vars.csv"));
    script.fnChooseFile(path);
    view->fnAction(CVarView::ID_EXPORT)->trigger();
    // Empties the table, then refreshes so the grid no longer lists the deleted records before the
    // import brings them back.
    m_pGlobals->fnDeleteAll();
    view->fnRefresh();
    script.fnChooseFile(path);
    view->fnAction(CVarView::ID_IMPORT)->trigger();
    // Sorted because the check is about which variables came back, not the order they were
    // imported in.
    QStringList names = fnNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"After0", "After1", "After2", "First"}));
    ASSERT_NE(m_pGlobals->fnFindVar(QStringLiteral("First")), nullptr);
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("First"))->strComment, QStringLiteral("two\nlines"));
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("After2"))->strComment, QStringLiteral("say \"2\""));
    // No message means the line break inside First's comment did not split its CSV record.
    EXPECT_TRUE(m_ui.m_shown.isEmpty()) << m_ui.m_shown.join(u'|').toStdString();

    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    // mkfifo (POSIX, from sys/stat.h) creates a named pipe inside the temporary folder, which is
    // removed with it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both choices would not end if read: opening a FIFO for reading blocks until a writer
    // appears, and /dev/zero never reaches end of file. The refusal therefore has to come before
    // any read.
    for (const QString& chosen : {QStringLiteral("/dev/zero"), fifo}) {
        SCOPED_TRACE(chosen.toStdString());
        // Cleared on each pass so each choice is checked against its own message alone.
        m_ui.m_shown.clear();
        script.fnChooseFile(chosen);
        view->fnAction(CVarView::ID_IMPORT)->trigger();
        EXPECT_EQ(
            m_ui.m_shown,
            QStringList{QStringLiteral("%1 is not a file that can be read (a folder, a device or a pipe).")
                            .arg(chosen)});
        // The four variables imported above remain, unchanged in number.
        EXPECT_EQ(m_pGlobals->fnGetCount(), 4);
    }
}

TEST_F(VarWidgetsTest, HeaderClicksSortByNameAndTheClassHeaderDoesNothing) {
    // Inserted out of order, so the class header click can be seen to leave the rows as inserted.
    for (const char* n : {"b", "c", "a"})
        fnAdd(QString::fromLatin1(n), QStringLiteral("INT"), QString());
    // The sort directions are kept in static state that outlives a single view. It is reset here,
    // and the check still accepts either direction for the first name click, requiring only that
    // the second click reverses it.
    CVariableTableBase::stFnResetSortDirections();
    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    CMyVarGridCtrl2* grid = view->fnGetGrid();
    QHeaderView* header = grid->horizontalHeader();
    // Clicks 5 pixels inside the section's left edge at half the header's height, so the click
    // lands on that column's header rather than on a border.
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    const auto names = [&] {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, COL_NAME)->text();
        return out;
    };
    // A click on the class header keeps the insertion order b, c, a.
    click(COL_CLASS);
    EXPECT_EQ(names(), (QStringList{"b", "c", "a"}));
    click(COL_NAME);
    const QStringList first = names();
    click(COL_NAME);
    const QStringList second = names();
    EXPECT_TRUE((first == QStringList{"a", "b", "c"} && second == QStringList{"c", "b", "a"}) ||
                (first == QStringList{"c", "b", "a"} && second == QStringList{"a", "b", "c"}))
        << first.join(u',').toStdString() << " / " << second.join(u',').toStdString();
}

// Cancel in the definition dialog leaves the variable, the project and its compile flag alone.
TEST_F(VarWidgetsTest, CancelledEditMarksNothing) {
    fnAdd(QStringLiteral("Speed"), QStringLiteral("INT"), QString(), QStringLiteral("5"));
    // Cleared after fnAdd so that any flag set by the cancelled dialog would show up in the checks
    // at the end.
    m_pProject->fnSetModified(false);
    m_pProject->fnSetNeedCompile(false);
    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    CMyVarGridCtrl2* grid = view->fnGetGrid();
    CModalScript script;
    script.fnThen([](QWidget* dlg) {
        // When the dialog opens on an existing variable, button 1 carries the caption checked
        // here.
        EXPECT_EQ(dlg->findChild<QPushButton*>(QStringLiteral("1"))->text(), QStringLiteral("修改"));
        // Types into field 1031, the same field the comment was pasted into in the test above;
        // button 2 then dismisses the dialog.
        fnType(dlg, "1031", QStringLiteral("changed"));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    });
    const QPoint at = grid->visualItemRect(grid->item(0, COL_NAME)).center();
    // The single click selects the row, and the double click on the same point opens the
    // definition dialog for it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(m_pGlobals->fnFindVar(QStringLiteral("Speed"))->strComment.isEmpty());
    EXPECT_FALSE(m_pProject->fnNeedsCompile());
    EXPECT_FALSE(m_pProject->fnIsModified());
}

TEST_F(VarWidgetsTest, EditFromTheMenuRedrawsTheRowAndBuiltInsHide) {
    fnAdd(QStringLiteral("Speed"), QStringLiteral("INT"), QString(), QStringLiteral("5"));
    Var* sys = fnAdd(QStringLiteral("Lamp"), QStringLiteral("BOOL"), QStringLiteral("MV1.1"));
    // bNotSaved is the flag the later steps rely on: this row cannot be edited and disappears when
    // built-ins are hidden.
    sys->bNotSaved = true;
    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    CMyVarGridCtrl2* grid = view->fnGetGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    // ID_EDIT acts on the selected row, so row 0 (Speed) is selected first.
    grid->selectRow(0);
    CModalScript script;
    script.fnThen([](QWidget* dlg) {
        fnType(dlg, "1007", QStringLiteral("9"));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    view->fnAction(CVarView::ID_EDIT)->trigger();
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(m_pGlobals->fnFindVar(QStringLiteral("Speed"))->strInitValue, QStringLiteral("9"));
    // After the edit, the row is redrawn with the type shown with its bit width.
    EXPECT_EQ(grid->item(0, COL_TYPE)->text(), QStringLiteral("INT(16-bit)"));
    EXPECT_EQ(grid->item(0, COL_INIT)->text(), QStringLiteral("9"));
    EXPECT_TRUE(m_pProject->fnNeedsCompile());

    // A system variable is not edited; hiding the built-in symbols hides its row.
    grid->selectRow(1);
    // fnEditRow returns false for this row; no step is queued, so a dialog would have had nothing
    // to answer it.
    EXPECT_FALSE(view->fnEditRow(1));
    auto* builtIns = fnChild<QPushButton>(view, "388");
    // Button 388 toggles, and its caption changes to the text checked next.
    QTest::mouseClick(builtIns, Qt::LeftButton);
    EXPECT_EQ(builtIns->text(), QStringLiteral("顯示內建符號"));
    // Only the user row remains; its COL_KIND cell reads USER.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, COL_KIND)->text(), QStringLiteral("USER"));
}

TEST_F(VarWidgetsTest, PouViewsShowTheLadderControlsOnlyForLadderPous) {
    // The device's task manager is used through CTaskMgrBase to create two POUs: one with LANG_ST
    // as its second language and one with LANG_LD for both.
    auto* tm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
    CPOU_BASE* st = tm->fnNewPou(1, QStringLiteral("Text"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false,
                                 nullptr, nullptr);
    CPOU_BASE* ld = tm->fnNewPou(1, QStringLiteral("Lad"), CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false,
                                 nullptr, nullptr);
    // Sets line comment 3 of the ladder. The rung list shows it as "(2)start", so the number in
    // the label is one less than the index passed here.
    ld->fnGetLadder()->fnGetLineCmt().fnSetText(3, QStringLiteral("start"));
    for (CPOU_BASE* pou : {st, ld}) {
        // A standalone view, outside any MDI area, resized to 900 pixels so its right edge can be
        // compared with that width below.
        CVarView view;
        view.resize(900, 300);
        view.fnBind(pou->fnGetVarTable(), pou, m_pDev);
        view.fnRefresh();
        view.show();
        const bool bLadder = pou == ld;
        EXPECT_EQ(view.findChild<QComboBox*>(QStringLiteral("390"))->isVisible(), bLadder);
        EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("33399"))->isVisible(), bLadder);
        // The built-in symbols button is hidden in POU views, and their grid has eight columns.
        EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("388"))->isVisible());
        EXPECT_EQ(view.fnGetGrid()->columnCount(), 8);
        EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("319"))->text(), QStringLiteral("區域符號"));
        if (bLadder) {
            auto* rungs = view.findChild<QComboBox*>(QStringLiteral("390"));
            ASSERT_EQ(rungs->count(), 1);
            EXPECT_EQ(rungs->itemText(0), QStringLiteral("(2)start"));
            // The rung list stands left of the two ladder buttons, each as wide as its text.
            auto* macro = view.findChild<QPushButton*>(QStringLiteral("33399"));
            auto* trigger = view.findChild<QPushButton*>(QStringLiteral("33400"));
            // The rung list and the two buttons sit edge to edge with no gap, and the last button
            // ends at 900, the view's width.
            EXPECT_EQ(rungs->geometry().right() + 1, macro->x());
            EXPECT_EQ(macro->geometry().right() + 1, trigger->x());
            EXPECT_EQ(trigger->geometry().right() + 1, 900);
            for (QPushButton* b : {macro, trigger})
                EXPECT_GE(b->width(), std::max(120, b->sizeHint().width())) << b->text().toStdString();
        }
    }
}

// A type typed into its field counts as one chosen through "...": a BOOL of a POU gets its address
// field, a function block's loses it.
TEST_F(VarWidgetsTest, ATypedTypeSetsTheAddressFieldAsAChosenOneDoes) {
    auto* tm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
    // A POU with LANG_MSM for both language arguments, unlike the LANG_ST one in the test above.
    CPOU_BASE* pou = tm->fnNewPou(1, QStringLiteral("Text"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false,
                                  nullptr, nullptr);
    CVarView view;
    view.resize(900, 300);
    view.fnBind(pou->fnGetVarTable(), pou, m_pDev);
    view.fnRefresh();
    view.show();
    bool addressEnabled = false;
    CModalScript script;
    script.fnThen([&](QWidget* dlg) {
        auto* address = dlg->findChild<QLineEdit*>(QStringLiteral("1027"));
        ASSERT_NE(address, nullptr);
        // Before any type is entered, the address field is disabled.
        EXPECT_FALSE(address->isEnabled());
        fnType(dlg, "1026", QStringLiteral("Lamp"));
        fnType(dlg, "1317", QStringLiteral("BOOL"));
        // Read right after BOOL is typed, since the enabled state of the address field follows the
        // typed type.
        addressEnabled = address->isEnabled();
        if (addressEnabled)
            fnType(dlg, "1027", QStringLiteral("y0.1"));
        if (auto* autoClose = dlg->findChild<QCheckBox*>(QStringLiteral("1271")); !autoClose->isChecked())
            QTest::mouseClick(autoClose, Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        if (dlg->isVisible())
            dlg->close();
    });
    QTest::mouseClick(fnChild<QPushButton>(&view, "320"), Qt::LeftButton);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(addressEnabled);
    EXPECT_TRUE(m_ui.m_shown.isEmpty()) << m_ui.m_shown.join(QLatin1Char('|')).toStdString();
    const Var* v = pou->fnGetVarTable()->fnFindVar(QStringLiteral("Lamp"));
    ASSERT_NE(v, nullptr);
    // Typed as "y0.1", stored upper-cased.
    EXPECT_EQ(v->strAddress, QStringLiteral("Y0.1"));
}

// The BOOL array notice is an ordinary message; the dialog then closes itself with no key press
// sent on the user's behalf.
TEST_F(VarWidgetsTest, DataTypeDialogClosesItselfWithoutAnyKeyPress) {
    // An application-wide filter that counts every key press and release; it returns false so each
    // event still reaches its target.
    struct CKeySpy : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
                ++n;
            return false;
        }
    } spy;
    // Built with BOOL, "3" and true; the OK click below yields the BOOL array notice and leaves
    // the type as plain BOOL.
    CDlgDataTypeSel dlg(QStringLiteral("BOOL"), QStringLiteral("3"), true);
    dlg.show();
    // Installed after show, so only key events from the click onward are counted.
    qApp->installEventFilter(&spy);
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // Whatever the click posted has been delivered.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&spy);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.fnGetType(), QStringLiteral("BOOL"));
    // Compared with the text fnUiString returns for that id and default, shown once through m_ui.
    EXPECT_EQ(m_ui.m_shown, QStringList{fnUiString(62731, "Not support BOOL Array!")});
    EXPECT_EQ(spy.n, 0);

    // The size field starts at "1"; select-all and typing "4" replace it, and OK yields "ARRAY [4]
    // OF INT".
    CDlgDataTypeSel ints(QStringLiteral("INT"), QStringLiteral("1"), true);
    ints.show();
    auto* size = ints.findChild<QLineEdit*>(QStringLiteral("1221"));
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("4"));
    QTest::mouseClick(ints.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(ints.fnGetType(), QStringLiteral("ARRAY [4] OF INT"));
}

TEST_F(VarWidgetsTest, AddressPickerOffersTheAllowedAreasAndNormalisesTheWord) {
    CDlgVarSet_VRK_K dlg(m_pDev, false, 0x1F7D);
    dlg.show();
    auto* area = dlg.findChild<QComboBox*>(QStringLiteral("1035"));
    QStringList areas;
    for (int i = 0; i < area->count(); ++i)
        areas << area->itemText(i);
    // The area list starts with an empty entry, followed by ten areas in this order.
    EXPECT_EQ(areas, (QStringList{"", "DH", "DV", "MV", "MH", "X", "Y", "SM", "T", "CU", "CD"}));
    area->setCurrentText(QStringLiteral("DV"));
    auto* word = dlg.findChild<QComboBox*>(QStringLiteral("1036"));
    word->lineEdit()->selectAll();
    // Typing "007" replaces the selected word text, and the accepted word is "7", without the
    // leading zeros.
    QTest::keyClicks(word->lineEdit(), QStringLiteral("007"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.fnGetArea(), QStringLiteral("DV"));
    EXPECT_EQ(dlg.fnGetWord(), QStringLiteral("7"));
}

TEST_F(VarWidgetsTest, InitialValueDialogsFoldTheRowsIntoTheField) {
    // In count(value) notation, "2(1),3,2(0)" expands to five elements: 1, 1, 3, 0, 0. Element [2]
    // holds 3.
    QLineEdit field(QStringLiteral("2(1),3,2(0)"));
    CDlgSetInit dlg(QStringLiteral("ARRAY [5] OF INT"), &field);
    dlg.show();
    // One tree row per element, with the "[i]" label in column 0 and the value in column 1.
    QList<QTreeWidgetItem*> rows = dlg.fnRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[2]->text(0), QStringLiteral("[2]"));
    EXPECT_EQ(rows[2]->text(1), QStringLiteral("3"));
    // Setting element [2] to 1 gives 1, 1, 1, 0, 0, which OK folds back into "3(1),2(0)".
    rows[2]->setText(1, QStringLiteral("1"));
    fnSaveShot(&dlg, "array-initial-values");
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("3(1),2(0)"));

    // Cancel leaves the field; a type without a class leaves it too, rather than emptying it.
    CDlgSetInit cancelled(QStringLiteral("ARRAY [5] OF INT"), &field);
    cancelled.show();
    // The row is changed to 9, but Cancel writes nothing back, so the field keeps "3(1),2(0)".
    cancelled.fnRows()[0]->setText(1, QStringLiteral("9"));
    QTest::mouseClick(cancelled.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("3(1),2(0)"));
    // A class the dialog cannot find gives no rows, and OK leaves the field as it was instead of
    // writing an empty value.
    CDlgSetInitObj unknown(QStringLiteral("NoSuchClass"), QStringLiteral("x"), &field);
    unknown.show();
    EXPECT_TRUE(unknown.fnRows().isEmpty());
    QTest::mouseClick(unknown.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("3(1),2(0)"));

    QLineEdit objField(QStringLiteral("4,0"));
    // Class Axis with instance Ax1: the label joins them with a colon, there are two rows, and the
    // second row is not editable.
    CDlgSetInitObj obj(QStringLiteral("Axis"), QStringLiteral("Ax1"), &objField);
    obj.show();
    EXPECT_EQ(obj.findChild<QLabel*>(QStringLiteral("1334"))->text(), QStringLiteral("Axis:Ax1"));
    ASSERT_EQ(obj.fnRows().size(), 2);
    EXPECT_FALSE(obj.fnRows()[1]->flags() & Qt::ItemIsEditable);
    // OK with the rows untouched writes back the same "4,0".
    QTest::mouseClick(obj.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(objField.text(), QStringLiteral("4,0"));
}

TEST_F(VarWidgetsTest, GridBaseGrowsToReachACellAndScrollsToIt) {
    CMyGridCtrl grid;
    grid.resize(300, 200);
    grid.setRowCount(53);
    grid.setColumnCount(17);
    // Writing to row 60 of a 53-row grid grows it to 61 rows, one past the index; column 17 grows
    // 17 columns to 18.
    EXPECT_TRUE(grid.fnSetItemTextEx(60, 2, QStringLiteral("x")));
    EXPECT_EQ(grid.rowCount(), 61);
    EXPECT_EQ(grid.item(60, 2)->text(), QStringLiteral("x"));
    EXPECT_TRUE(grid.fnSetItemTextEx(0, 17, QStringLiteral("y")));
    EXPECT_EQ(grid.columnCount(), 18);
    // In virtual mode the call reports false, yet the row count still grows to 71 for row 70.
    grid.fnSetVirtualMode(true);
    EXPECT_FALSE(grid.fnSetItemTextEx(70, 0, QStringLiteral("z")));
    EXPECT_EQ(grid.rowCount(), 71);
    grid.show();
    const int h = grid.rowHeight(0);
    // The scroll position is 9 row heights: with h = 30 that would be 270, unless the bar's
    // maximum is smaller. Scrolling to cell 0, 0 returns both bars to 0.
    grid.fnScrollToCell(9, 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), std::min(9 * h, grid.verticalScrollBar()->maximum()));
    grid.fnScrollToCell(0, 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
}

// --- the whole road -------------------------------------------------------------------------------

class COutput : public IZqMPOutput {
public:
    // Collects the build's output lines, so a failed build can print them in its assertion
    // message.
    void fnAddLine(const QString& text, bool) override { m_lines.append(text); }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override { m_lines.clear(); }
    QStringList m_lines;
};

// A variable declared in the global window, used by a Structured Text POU (whose text is put in
// through the POU model: there is no text editor window yet), built and downloaded into the drive
// simulator, which then holds its initial value at its address.
TEST_F(VarWidgetsTest, DeclaredVariableReachesTheDriveThroughTheBuild) {
    // The port number under which the simulator's path is registered and then opened.
    constexpr int kPort = 62;
    // Written before the fresh project is created below; CN 4 matches the "--connector 4" given to
    // the simulator.
    CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
    CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
    // A fresh project with the link settings above.
    m_pProject.reset();
    m_pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
    m_pDev = m_pProject->fnGetCurDevice();
    m_pGlobals = m_pDev->fnGetGlobalVarTable();
    // ASSERT, so the build never runs without its database loaded.
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    COutput out;
    // Detached again at the end, since out lives only as long as this test.
    fnSetZqMPOutput(&out);

    m_pArea->show();
    CVarView* view = fnOpenGlobalVarView(m_pArea.get(), m_pDev)->fnGetView();
    CModalScript script;
    script.fnThen(fnDeclare(QStringLiteral("Gain"), QStringLiteral("DV3"), QStringLiteral("INT"),
                            QStringLiteral("1234")));
    QTest::mouseClick(fnChild<QPushButton>(view, "320"), Qt::LeftButton);
    ASSERT_NE(m_pGlobals->fnFindVar(QStringLiteral("Gain")), nullptr)
        << m_ui.m_shown.join(u'|').toStdString();
    fnSaveShot(view, "declared-gain");

    auto* tm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
    CPOU_BASE* st = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                                 CPOU_BASE::LANG_ST, false, nullptr, nullptr);
    st->fnSetStText({QStringLiteral("Gain := Gain + 1;")});
    ASSERT_TRUE(tm->fnBuildProgram()) << out.m_lines.join(u'\n').toStdString();
    // After the build and before any download, the device's DV area image already holds 1234 at
    // index 3, Gain's address.
    EXPECT_EQ(m_pDev->fnGetAreaImage()[DEV_AREA_DV].at(3), 1234);

    CPeerProcess sim;
    // The simulator is started with "--burn-delay 0"; the download that follows must succeed
    // before anything is read from it.
    ASSERT_TRUE(sim.fnStartSim({QStringLiteral("--connector"), QStringLiteral("4"),
                                QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    // fnOpen reports success as 1.
    ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
    ASSERT_TRUE(tm->fnDownload()) << m_ui.m_shown.join(u'|').toStdString();
    std::uint16_t word = 0;
    // Reads one word from DV index 3 of the drive into word.
    ASSERT_TRUE(m_pDev->fnGetCmdSet()->fnUploadArea(CDriveCmdSet::AREA_DV, 3, 1, &word));
    EXPECT_EQ(word, 1234);
    // The count-references button counts the POU's uses of the global variable.
    QTest::mouseClick(fnChild<QPushButton>(view, "426"), Qt::LeftButton);
    EXPECT_GE(m_pGlobals->fnFindVar(QStringLiteral("Gain"))->nUseCount, 1);
    // The debug value of a POU's view reads it back the same way.
    CVarView pouView;
    // The global table bound together with the ST POU gives the eight-column POU layout.
    pouView.fnBind(m_pGlobals, st, m_pDev);
    pouView.fnRefresh();
    EXPECT_EQ(pouView.fnGetGrid()->columnCount(), 8);
    // The row is searched by name, since the table's order is not what this test is about; the
    // ASSERT below stops if Gain is missing.
    int row = 0;
    while (row < pouView.fnGetGrid()->rowCount() &&
           pouView.fnRecordAt(row)->fnGetName() != QLatin1String("Gain"))
        ++row;
    ASSERT_LT(row, pouView.fnGetGrid()->rowCount());
    CCmdSetWordReader reader(m_pDev->fnGetCmdSet());
    // Reads through the drive's command set; in this view the value read appears in the COL_KIND
    // column.
    pouView.fnUpdateMonitorValues(reader);
    EXPECT_EQ(pouView.fnGetGrid()->item(row, COL_KIND)->text(), QStringLiteral("1234"));
    // Closes the link, stops the simulator, detaches the output and removes the CHCT_COMM
    // settings, so none of them reach later tests.
    m_pDev->fnGetLink()->fnClose(false);
    sim.fnStop();
    fnSetZqMPOutput(nullptr);
    CProfile().remove(QStringLiteral("CHCT_COMM"));
}

} // namespace

// --- property list grid ----------------------------------------------------------------------------

namespace {

// No fixture: the test makes the application itself and builds the grid on its own.
TEST(GridCtrl2Widget, EditorsSortAndNavigation) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(400, 300);
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(grid.fnAddColumn());
    grid.fnSetColumnInfo(0, {CGridCtrl2::KIND_TEXT, QStringLiteral("Name"), QString()});
    // The checks below behave as a range of 0 to 10 with steps of 0.5: 9.8 steps up to 10, and 0
    // steps up twice to 1.
    grid.fnSetColumnInfo(1, {CGridCtrl2::KIND_NUMBER, QStringLiteral("Value"), QStringLiteral("0|10|0.5|1")});
    grid.fnSetColumnInfo(2, {CGridCtrl2::KIND_CHECK, QStringLiteral("On"), QString()});
    // "10", "abc" and "9" let the sort show 9 before 10 and the text after both.
    for (const char* name : {"10", "abc", "9"}) {
        ASSERT_TRUE(grid.fnAddRow());
        grid.fnSetCell(grid.rowCount() - 1, 0, QString::fromLatin1(name));
    }
    // Deleting row 7 of three rows fails.
    EXPECT_FALSE(grid.fnDeleteRow(7));
    grid.show();

    // A spin step up from 9.8 stops at the maximum and is written with "%g".
    grid.fnSetCell(0, 1, QStringLiteral("9.8"));
    QStringList changed;
    QObject::connect(&grid, &CGridCtrl2::cellTextChanged,
                     [&](int, int, const QString& old, const QString& now) {
                         changed << old + QStringLiteral("->") + now;
                     });
    // Clicking the number cell opens its editor, named "8".
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(0, 1)).center());
    auto* editor = grid.findChild<QLineEdit*>(QStringLiteral("8"));
    ASSERT_NE(editor, nullptr);
    // 9.8 plus 0.5 would be 10.3, so the step stops at 10; "%g" writes it as "10" rather than
    // "10.0".
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(editor->text(), QStringLiteral("10"));
    // Tab commits the text, reports one change from old to new, and moves to column 2.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid.fnGetCell(0, 1), QStringLiteral("10"));
    EXPECT_EQ(changed, QStringList{QStringLiteral("9.8->10")});
    EXPECT_EQ(grid.currentColumn(), 2);

    // The check box toggles its option text.
    QList<int> toggles;
    QObject::connect(&grid, &CGridCtrl2::checkToggled, [&](int, int now) { toggles << now; });
    // Clicking the check cell sets its option text to "1" and emits checkToggled once with 1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(1, 2)).center());
    EXPECT_EQ(grid.fnGetCellOption(1, 2), QStringLiteral("1"));
    EXPECT_EQ(toggles, QList<int>{1});

    // Next from the last cell of the last row goes to the first cell of the first row.
    grid.setCurrentCell(2, 2);
    // fnMoveNext from 2, 2, the last cell of the last row, goes to 0, 0.
    grid.fnMoveNext();
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.currentColumn(), 0);

    // Sorting on: a header click orders 9, 10, abc; a second one reverses.
    QList<int> phases;
    QObject::connect(&grid, &CGridCtrl2::sortNotice, [&](bool, int phase) { phases << phase; });
    // Sorting on column 0 is enabled without a click and without a sortNotice; the first header
    // click then reverses it to descending.
    EXPECT_FALSE(grid.fnEnableSort(true, 0));
    QHeaderView* header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(grid.fnIsSortAscending(), false); // a click on the sort column reverses it
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(grid.fnIsSortAscending());
    EXPECT_EQ((QStringList{grid.fnGetCell(0, 0), grid.fnGetCell(1, 0), grid.fnGetCell(2, 0)}),
              (QStringList{"9", "10", "abc"}));
    // Each sort sends phase 1, then phase 2, so two clicks give 1, 2, 1, 2.
    EXPECT_EQ(phases, (QList<int>{1, 2, 1, 2}));
}

// The editors tell the grid's owner, through the grid's own signals, when they lose the focus and
// what their controls notify, the IP address control's focus loss and change excepted; the number
// editor's spin steps and tells its position.
TEST(GridCtrl2Widget, EditorsTellTheirFocusLossAndNotificationsAsTheGrids) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(900, 200);
    const CGridCtrl2::stColumnInfo columns[] = {
        {CGridCtrl2::KIND_TEXT, QStringLiteral("Text"), QString()},
        {CGridCtrl2::KIND_NUMBER, QStringLiteral("Number"), QStringLiteral("0|10|0.5|1")},
        {CGridCtrl2::KIND_LIST, QStringLiteral("List"), QStringLiteral("a|b|c")},
        {CGridCtrl2::KIND_EDIT_LIST, QStringLiteral("Typed"), QStringLiteral("x|y")},
        {CGridCtrl2::KIND_IP, QStringLiteral("Address"), QString()},
        {CGridCtrl2::KIND_BUTTON, QStringLiteral("More"), QString()},
    };
    for (int c = 0; c < 6; ++c) {
        ASSERT_TRUE(grid.fnAddColumn());
        ASSERT_TRUE(grid.fnSetColumnInfo(c, columns[c]));
        grid.setColumnWidth(c, 140);
    }
    ASSERT_TRUE(grid.fnAddRow());
    grid.fnSetCell(0, 0, QStringLiteral("start"));
    grid.fnSetCell(0, 4, QStringLiteral("10.0.0.1"));
    QStringList heard;
    QObject::connect(&grid, &CGridCtrl2::editorFocusLost,
                     [&](QWidget* editor) { heard << QStringLiteral("lost ") + editor->objectName(); });
    // Codes are recorded in hexadecimal with the editor's object name, for example "0x300 6" for
    // each change in the text editor.
    QObject::connect(&grid, &CGridCtrl2::editorNotified, [&](int code, QWidget* editor) {
        heard << QString::asprintf("%#x ", code) + editor->objectName();
    });
    QObject::connect(&grid, &CGridCtrl2::spinMoved,
                     [&](int pos, int delta) { heard << QString::asprintf("spin %d%+d", pos, delta); });
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    // Deferred deletes are flushed first so the editor of the previous cell is gone; the newest
    // match is taken. QPointer lets the wait notice if the editor is deleted while it waits up to
    // 5 seconds for focus.
    const auto open = [&](int col, const char* name) -> QWidget* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualItemRect(grid.item(0, col)).center());
        const QList<QWidget*> all = grid.findChildren<QWidget*>(QString::fromLatin1(name));
        QPointer<QWidget> editor = all.isEmpty() ? nullptr : all.last();
        if (!editor || !QTest::qWaitFor([&] { return !editor || editor->hasFocus(); }, 5000) || !editor)
            return nullptr;
        return editor;
    };
    // Returns what has been heard and empties the list, so each check sees only what happened
    // since the one before.
    const auto take = [&] { return std::exchange(heard, {}); };

    // A text cell: loading its editor tells nothing, each change does, and leaving it tells the
    // focus loss as the grid's notice and as the edit's own notification.
    QWidget* text = open(0, "6");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(take(), QStringList{});
    QTest::keyClicks(text, QStringLiteral("ab"));
    // Two typed characters give two 0x300 notices.
    EXPECT_EQ(take(), (QStringList{"0x300 6", "0x300 6"}));
    QTest::keyClick(text, Qt::Key_Tab);
    // Tab reports the focus loss through the grid first, then the edit's own 0x200.
    EXPECT_EQ(take(), (QStringList{"lost 6", "0x200 6"}));

    // The number cell's spin: its upper half steps up, its lower half down, the edit keeps the
    // focus, and each step tells the change and the spin's position before it.
    QWidget* number = grid.findChildren<QLineEdit*>(QStringLiteral("8")).value(0);
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return number->hasFocus(); }, 5000));
    auto* spin = number->findChild<QWidget*>(QStringLiteral("998"));
    ASSERT_NE(spin, nullptr);
    // The spin is 20 pixels wide and ends at the editor's right edge.
    EXPECT_EQ(spin->width(), 20);
    EXPECT_EQ(spin->geometry().right(), number->rect().right());
    // y = 2 is in the spin's upper half: two steps take 0 to 0.5, then to 1. A click 2 pixels
    // above the bottom steps down to 0.5, and Key_Up returns to 1.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(10, 2));
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(qobject_cast<QLineEdit*>(number)->text(), QStringLiteral("1"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(10, spin->height() - 2));
    EXPECT_EQ(qobject_cast<QLineEdit*>(number)->text(), QStringLiteral("0.5"));
    QTest::keyClick(number, Qt::Key_Up);
    EXPECT_TRUE(number->hasFocus());
    // Each step tells 0x300, then the spin's position before the step and the delta: positions 0,
    // 1, 2 while going up, and 1 after the step down.
    EXPECT_EQ(take(), (QStringList{"0x300 8", "spin 0+1", "0x300 8", "spin 1+1", "0x300 8", "spin 2-1",
                                   "0x300 8", "spin 1+1"}));
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(grid.fnGetCell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(take(), (QStringList{"lost 8", "0x200 8"}));

    // A list: a new selection, its drop-down opening and closing (which is no focus loss), and
    // the focus lost.
    auto* list = qobject_cast<QComboBox*>(grid.findChildren<QComboBox*>(QStringLiteral("10")).value(0));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 5000));
    EXPECT_EQ(take(), QStringList{});
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(take(), QStringList{"0x1 10"});
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, 5000));
    list->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }, 5000));
    // Opening and closing the drop-down gives 0x7 and 0x8 and no focus-loss notice.
    EXPECT_EQ(take(), (QStringList{"0x7 10", "0x8 10"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 5000));
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(take(), (QStringList{"lost 10", "0x4 10"}));

    // An editable list: typing in its edit field.
    auto* typed = qobject_cast<QComboBox*>(grid.findChildren<QComboBox*>(QStringLiteral("22")).value(0));
    ASSERT_NE(typed, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed->hasFocus(); }, 5000));
    // Typing one character in the editable list gives a single 0x5.
    QTest::keyClicks(typed, QStringLiteral("z"));
    EXPECT_EQ(take(), QStringList{"0x5 22"});
    QTest::keyClick(typed, Qt::Key_Tab);
    EXPECT_EQ(take(), (QStringList{"lost 22", "0x4 22"}));

    // The IP address control keeps its changes and its focus loss to the grid: only the notice.
    auto* ip = grid.findChildren<QLineEdit*>(QStringLiteral("19")).value(0);
    ASSERT_NE(ip, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ip->hasFocus(); }, 5000));
    ip->selectAll();
    // Typing a new address gives no notice; leaving gives only the grid's focus-loss notice, yet
    // the cell takes the new text.
    QTest::keyClicks(ip, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(take(), QStringList{});
    QTest::keyClick(ip, Qt::Key_Tab);
    EXPECT_EQ(take(), QStringList{"lost 19"});
    EXPECT_EQ(grid.fnGetCell(0, 4), QStringLiteral("10.0.0.2"));

    // A button cell: its click.
    auto* button = grid.findChildren<QToolButton*>(QStringLiteral("17")).value(0);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 5000));
    // A click on the button cell's tool button tells 0x0.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(take(), QStringList{"0x0 17"});
}

// The sort column's header shows the sort mark, pointing up while ascending and down while
// descending, in the header's button highlight and shadow colours.
TEST(GridCtrl2Widget, TheSortColumnsHeaderShowsTheSortMarkByDirection) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(400, 200);
    for (int c = 0; c < 2; ++c) {
        ASSERT_TRUE(grid.fnAddColumn());
        grid.fnSetColumnInfo(
            c, {CGridCtrl2::KIND_TEXT, c == 0 ? QStringLiteral("Name") : QStringLiteral("Value"), QString()});
        grid.setColumnWidth(c, 120);
    }
    for (const char* name : {"10", "abc", "9"}) {
        ASSERT_TRUE(grid.fnAddRow());
        grid.fnSetCell(grid.rowCount() - 1, 0, QString::fromLatin1(name));
        grid.fnSetCell(grid.rowCount() - 1, 1, QString::fromLatin1(name));
    }
    QHeaderView* header = grid.horizontalHeader();
    QPalette pal = header->palette();
    // Red for Light and blue for Dark, so the mark's lit and shadowed pixels can be told apart in
    // the grab.
    pal.setColor(QPalette::Light, QColor(255, 0, 0));
    pal.setColor(QPalette::Dark, QColor(0, 0, 255));
    header->setPalette(pal);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto section = [&](int col) {
        return QRect(header->sectionViewportPosition(col), 0, header->sectionSize(col),
                     header->viewport()->height());
    };
    // The mark's rows: the lit base of an upward mark, the shadowed top of a downward one.
    const auto row = [&](int col, bool bottom) {
        const QImage image = header->viewport()->grab().toImage();
        const QRect box = varedit::fnGridSortMark(section(col), true).box;
        QList<QColor> colours;
        for (int x = box.left(); x <= box.right(); ++x)
            colours << image.pixelColor(x, bottom ? box.bottom() : box.top());
        return colours;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // Seven reds; matching it needs the mark's box to be 7 pixels across with a fully lit base.
    const QList<QColor> lit(7, red);
    EXPECT_NE(row(0, true), lit); // sorting off: no mark

    EXPECT_FALSE(grid.fnEnableSort(true, 0));
    // Waits, since the header repaints asynchronously after sorting is enabled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return row(0, true) == lit; }, 5000));
    EXPECT_NE(row(1, true), lit);
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/varedit");
    QDir().mkpath(folder);
    grid.grab().save(folder + QStringLiteral("/grid-sorted-ascending.png"));

    // A click on the sort column reverses it: the mark points down.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section(0).center());
    EXPECT_FALSE(grid.fnIsSortAscending());
    const QList<QColor> top = row(0, false);
    EXPECT_EQ(top.mid(0, 6), QList<QColor>(6, blue));
    EXPECT_EQ(top.value(6), red);
    EXPECT_NE(row(0, true), lit);
    grid.grab().save(folder + QStringLiteral("/grid-sorted-descending.png"));

    // A click on the other column moves the mark there, keeping the direction.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section(1).center());
    EXPECT_EQ(grid.fnGetSortColumn(), 1);
    EXPECT_EQ(row(1, false).mid(0, 6), QList<QColor>(6, blue));
    EXPECT_NE(row(0, false).mid(0, 6), QList<QColor>(6, blue));
}

// The colour, image, owner-drawn, IP address and font cells: drawn as their kind says, each
// with its editor, its notices and its tooltip.
TEST(GridCtrl2Widget, ColourImageOwnerIpAndFontCells) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(900, 200);
    // Columns 1 and 2 are both image columns; only column 2 is set to GRID_IMAGE_RIGHT.
    const int kinds[] = {CGridCtrl2::KIND_COLOUR, CGridCtrl2::KIND_IMAGE,        CGridCtrl2::KIND_IMAGE,
                         CGridCtrl2::KIND_OWNER,  CGridCtrl2::KIND_OWNER_BUTTON, CGridCtrl2::KIND_IP,
                         CGridCtrl2::KIND_FONT};
    for (int c = 0; c < 7; ++c) {
        ASSERT_TRUE(grid.fnAddColumn());
        CGridCtrl2::stColumnInfo info{kinds[c], QStringLiteral("C%1").arg(c), QString()};
        if (c == 2)
            info.nFormat = varedit::GRID_IMAGE_RIGHT;
        ASSERT_TRUE(grid.fnSetColumnInfo(c, info));
        grid.setColumnWidth(c, 120);
    }
    ASSERT_TRUE(grid.fnAddRow());
    grid.setRowHeight(0, 24);
    // 33023 is 0x0080FF: 255 + 128 × 256, so red sits in the low byte, green in the next byte, and
    // blue in the high byte.
    grid.fnSetCell(0, 0, QStringLiteral("33023")); // RGB(255, 128, 0)
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // A single red 16-by-16 image at index 0, used by both image cells.
    grid.fnSetImageList({red});
    grid.fnSetCell(0, 1, QStringLiteral("left"));
    grid.fnSetCellImage(0, 1, 0);
    grid.fnSetCell(0, 2, QStringLiteral("right"));
    grid.fnSetCellImage(0, 2, 0);
    QList<QRect> drawn;
    const auto green = [&](QPainter& p, const QRect& r, int, int) {
        drawn << r;
        p.fillRect(r, Qt::green);
    };
    // Row 3 does not exist in a one-row grid, so setting a drawer there fails.
    EXPECT_FALSE(grid.fnSetCellDrawer(3, 3, green));
    ASSERT_TRUE(grid.fnSetCellDrawer(0, 3, green));
    ASSERT_TRUE(
        grid.fnSetCellDrawer(0, 4, [](QPainter& p, const QRect& r, int, int) { p.fillRect(r, Qt::blue); }));
    grid.fnSetCell(0, 5, QStringLiteral("10.0.0.1"));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    const auto rect = [&](int col) { return grid.visualItemRect(grid.item(0, col)); };
    const auto pixel = [&](const QPoint& at) { return grid.viewport()->grab().toImage().pixelColor(at); };
    // The swatch in the cell's colour, the images where the column format puts them, the owners'
    // drawings over the whole cell.
    EXPECT_EQ(pixel(QPoint(rect(0).left() + 10, rect(0).center().y())), QColor(255, 128, 0));
    // In the default column the image is at the left and not at the right; in column 2 it is at
    // the right.
    EXPECT_EQ(pixel(QPoint(rect(1).left() + 8, rect(1).center().y())), QColor(Qt::red));
    EXPECT_NE(pixel(QPoint(rect(1).right() - 8, rect(1).center().y())), QColor(Qt::red));
    EXPECT_EQ(pixel(QPoint(rect(2).right() - 8, rect(2).center().y())), QColor(Qt::red));
    EXPECT_EQ(pixel(rect(3).center()), QColor(Qt::green));
    EXPECT_EQ(pixel(rect(4).center()), QColor(Qt::blue));
    ASSERT_FALSE(drawn.isEmpty());
    // The owner drawer receives the cell's whole rectangle.
    EXPECT_EQ(drawn.last(), rect(3));

    // The tooltip of a colour cell names its colour; other cells show their text.
    const auto tip = [&](int col) {
        // Sends a tooltip help event to the viewport at the cell's centre and reads back the
        // tooltip text shown.
        QHelpEvent help(QEvent::ToolTip, rect(col).center(),
                        grid.viewport()->mapToGlobal(rect(col).center()));
        QApplication::sendEvent(grid.viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tip(0), QStringLiteral("RGB(255, 128, 0)"));
    EXPECT_EQ(tip(1), QStringLiteral("left"));

    // A colour cell and an owner's button cell open only a "..." button over their right end.
    int clicks = 0;
    QObject::connect(&grid, &CGridCtrl2::buttonClicked, [&] { ++clicks; });
    // The colour cell opens button "11" and the owner button cell opens "17". Each is 20 pixels
    // wide at the cell's right end, and each click emits buttonClicked once.
    for (const auto& [col, name] : {std::pair{0, "11"}, std::pair{4, "17"}}) {
        SCOPED_TRACE(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect(col).center());
        auto* button = grid.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTRY_VERIFY(button->isVisible());
        EXPECT_EQ(button->geometry().right(), rect(col).right());
        EXPECT_EQ(button->width(), 20);
        const int before = clicks;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, before + 1);
    }
    // Opening and clicking the colour button leaves the cell's text as it was.
    EXPECT_EQ(grid.fnGetCell(0, 0), QStringLiteral("33023"));
    // An owner-drawn cell opens no editor.
    grid.setFocus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A click on the owner-drawn cell creates no editor named "20", and the focus stays on the
    // grid.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect(3).center());
    EXPECT_EQ(grid.findChild<QWidget*>(QStringLiteral("20")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &grid);

    // An IP address cell: each new address writes the text and the number, and is told (typing
    // "192.168.1.20" makes the address 192.168.1.2 on its way).
    QList<std::pair<quint32, quint32>> changes;
    QObject::connect(&grid, &CGridCtrl2::ipChanged, [&](quint32 old, quint32 now) {
        changes.append({old, now});
    });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect(5).center());
    auto* ip = grid.findChild<QLineEdit*>(QStringLiteral("19"));
    ASSERT_NE(ip, nullptr);
    QTRY_VERIFY(ip->hasFocus());
    EXPECT_EQ(ip->text(), QStringLiteral("10.0.0.1"));
    ip->selectAll();
    QTest::keyClicks(ip, QStringLiteral("192.168.1.20"));
    QTest::keyClick(ip, Qt::Key_Tab);
    EXPECT_EQ(grid.fnGetCell(0, 5), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(grid.fnGetCellOption(0, 5), QStringLiteral("3232235796"));
    EXPECT_EQ(changes,
              (QList<std::pair<quint32, quint32>>{{0x0A000001u, 0xC0A80102u}, {0xC0A80102u, 0xC0A80114u}}));
    // The same address again changes nothing and says nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect(5).center());
    // The last match is taken, because the editor closed before may still exist.
    ip = grid.findChildren<QLineEdit*>(QStringLiteral("19")).last();
    ASSERT_NE(ip, nullptr);
    QTRY_VERIFY(ip->hasFocus());
    // Leaving with the address unchanged adds no ipChanged, so the count stays at 2.
    QTest::keyClick(ip, Qt::Key_Tab);
    EXPECT_EQ(changes.size(), 2);

    // A font name cell: the list starts on the cell's font, and leaving it so writes nothing; a
    // choice writes the family.
    QStringList chosen;
    QObject::connect(&grid, &CGridCtrl2::listChosen, [&](const QString& old, const QString& now) {
        chosen << old + QStringLiteral("->") + now;
    });
    const auto openFonts = [&]() -> QFontComboBox* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect(6).center());
        // (A click on a cell closes the editor open before it: the newest one is the cell's.)
        const QList<QFontComboBox*> all = grid.findChildren<QFontComboBox*>(QStringLiteral("21"));
        QPointer<QFontComboBox> fonts = all.isEmpty() ? nullptr : all.last();
        if (!QTest::qWaitFor([&] { return !fonts || fonts->hasFocus(); }, 5000) || !fonts)
            return nullptr;
        return fonts;
    };
    // A face name that no font has: the list still opens with more than one entry, and leaving it
    // writes nothing and emits no listChosen.
    grid.fnSetCell(0, 6, QStringLiteral("No Such Face"));
    QFontComboBox* fonts = openFonts();
    ASSERT_NE(fonts, nullptr);
    ASSERT_GT(fonts->count(), 1);
    // The drop-down view is at least 150 pixels wide.
    EXPECT_GE(fonts->view()->minimumWidth(), 150);
    QTest::keyClick(fonts, Qt::Key_Tab);
    EXPECT_EQ(grid.fnGetCell(0, 6), QStringLiteral("No Such Face"));
    EXPECT_TRUE(chosen.isEmpty());
    fonts = openFonts();
    ASSERT_NE(fonts, nullptr);
    // Picks an index other than the current one, so that leaving is a real choice.
    fonts->setCurrentIndex(fonts->currentIndex() == 1 ? 0 : 1);
    const QString family = fonts->currentFont().family();
    QTest::keyClick(fonts, Qt::Key_Tab);
    EXPECT_EQ(grid.fnGetCell(0, 6), family);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("No Such Face->") + family});
}

} // namespace

// The monitor command puts the selected variables into the watch list: named after their POU in
// a POU's view, an array as one row per element.
TEST_F(VarWidgetsTest, MonitorCommandAddsTheSelectedVariablesToTheWatchList) {
    // The watch list belongs to the open project, which is registered here and cleared at the end
    // so later tests do not see it.
    fnSetOpenProject(m_pProject.get());
    auto* tm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
    CPOU_BASE* pou = tm->fnNewPou(1, QStringLiteral("Count"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false,
                                  nullptr, nullptr);
    CVariableTableBase* table = pou->fnGetVarTable();
    table->fnAddVar(false, QStringLiteral("cnt"), CVarType::VT_VAR, false, QStringLiteral("DV5"), QString(),
                    false, QStringLiteral("INT"), QStringLiteral("INT"), QStringLiteral("0"), nullptr, 0,
                    false, 0.0);
    // An array of two DINT elements at DV8.
    table->fnAddVar(false, QStringLiteral("arr"), CVarType::VT_VAR, false, QStringLiteral("DV8"), QString(),
                    false, QStringLiteral("ARRAY [2] OF DINT"), QStringLiteral("INT"), QStringLiteral("0"),
                    nullptr, 0, false, 0.0);
    CVarView view;
    view.resize(900, 300);
    view.fnBind(table, pou, m_pDev);
    view.fnRefresh();
    view.show();
    view.fnGetGrid()->selectAll();
    view.fnAction(CVarView::ID_MONITOR)->trigger();
    std::vector<std::pair<QString, QString>> rows;
    for (const MonitorItem& m : m_pProject->fnGetWatchList().fnItems())
        rows.emplace_back(m.strComment, m.strAddress);
    // Each comment is prefixed with the POU name in brackets. The array's elements are two
    // addresses apart: DV8, then DV10.
    EXPECT_EQ(rows, (std::vector<std::pair<QString, QString>>{
                        {QStringLiteral("[Count] cnt"), QStringLiteral("DV5")},
                        {QStringLiteral("[Count] arr[0]"), QStringLiteral("DV8")},
                        {QStringLiteral("[Count] arr[1]"), QStringLiteral("DV10")}}));
    fnSetOpenProject(nullptr);
}
