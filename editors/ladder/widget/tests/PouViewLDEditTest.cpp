// The ladder view's clipboard, undo and row commands through their keys, the double-click on an
// element, and live values from the monitor reader against the drive simulator.

#include "editors/ladder/widget/PouViewLD.h"

#include "editors/ladder/LadderClip.h"
#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/tests/WaitFor.h"
#include "ladc/tests/LadText.h"
#include "link/tests/SimDriveLink.h"
#include "monitor/MonitorReader.h"
#include "monitor/TransData.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Builds the QApplication once per process, and only if none exists yet; the argc and argv it is
// given are static so they outlive it. When another test already made the application, null is
// returned.
QApplication* fnEditApp() {
    static int argc = 1;
    static char name[] = "ladder_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// Records each message text instead of showing a box, answers every yes/no question with the
// default it is given, and declines folder browsing. The tests can then check the messages without
// any modal dialog.
class CLdEditBoxes : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList m_texts;
};

// Records each request to the element editor as one string, "entry:<text>:<select>" or
// "rows:<row>". The select flag appears as 1 or 0, as in the expected strings, so a test can
// compare the whole sequence of calls.
class CEditorSpy : public ILadderElementEditor {
public:
    void fnOpenCommandEntry(const QString& text, bool select) override {
        m_calls << QStringLiteral("entry:%1:%2").arg(text).arg(select);
    }
    void fnOpenRowComments(int row) override { m_calls << QStringLiteral("rows:%1").arg(row); }
    QStringList m_calls;
};

class PouViewLDEditTest : public ::testing::Test {
protected:
    // The application must exist before any widget. The context, UI services, toolbar status and
    // insert mode are reset so each test starts offline, not monitoring, with insert mode off and
    // messages going to boxes.
    PouViewLDEditTest() {
        fnEditApp();
        fnResetCoreContext();
        fnSetUiServices(&boxes);
        CToolbarStatus::stFnResetInstance();
        CLadderEditModel::stFnSetInsertMode(false);
    }
    // Stops the monitor reader before the view is destroyed, then undoes the constructor's
    // settings in reverse order.
    ~PouViewLDEditTest() override {
        CMonitorReader::stFnStop();
        view.reset();
        CToolbarStatus::stFnResetInstance();
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    // Click coordinates in the tests assume style 0, with cells 75 wide and rows 50 high. The test
    // waits for exposure and sets focus so synthetic key and mouse events reach the view.
    void make(const char* text) {
        lad = fnMakeLadder(QString::fromUtf8(text), 10, &owner, 400);
        view = std::make_unique<CPouViewLD>(lad.get(), nullptr);
        view->fnSetStyle(0);
        view->resize(1100, 500);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setFocus();
    }
    // Copies the ladder's raw cell bytes through the const fnGetCells, fnGetGridBytes long, so a
    // whole grid can be compared byte for byte after an undo.
    QByteArray grid() const {
        return QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder&>(*lad).fnGetCells()),
                          lad->fnGetGridBytes());
    }
    // The texts the view paints now.
    QStringList texts() {
        QStringList out;
        for (const STLadderPrim& p : view->fnPicture())
            if (p.eKind == STLadderPrim::TEXT)
                out << p.strText;
        return out;
    }

    CLdEditBoxes boxes;
    CLadTextOwner owner;
    std::unique_ptr<CLadder> lad;
    std::unique_ptr<CPouViewLD> view;
};

TEST_F(PouViewLDEditTest, CopyPasteUndoAndRowsThroughTheirKeys) {
    make("X0.0 - - - - - - - - (Y0.0)\nX0.1 - - - - - - - - (Y0.1)");
    // Snapshot of the untouched grid; after Ctrl+Z the grid must match it exactly.
    const QByteArray start = grid();
    // Shift+Down from the first cell selects the first row and the second row's first cell.
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(view->fnModel().fnIsSelected());
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(d && d->hasFormat(QString::fromLatin1(kLadderClipMime)));
    EXPECT_TRUE(fnClipboardHasLadder());
    EXPECT_TRUE(view->fnCommandState(ID_EDIT_PASTE).bEnabled);
    // Pasted on row 3, then undone and redone.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(75 + 10, 50 * 3 + 10));
    // The click at y = 160 falls in row 160 / 50 = 3, an empty row below the two rungs.
    ASSERT_EQ(view->fnModel().fnGetCurRow(), 3);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    // The copied rung lands from column 0 of row 3, with its coil at offset 72 like the source
    // row.
    EXPECT_EQ(lad->fnGetCellDeviceText(3, 0), QStringLiteral("X0.0"));
    EXPECT_EQ(lad->fnGetCellDeviceText(3, 72), QStringLiteral("Y0.0"));
    EXPECT_TRUE(view->fnCommandState(ID_EDIT_UNDO).bEnabled);
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid(), start);
    // Ctrl+Y redoes the paste that Ctrl+Z took back.
    QTest::keyClick(view.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lad->fnGetCellDeviceText(3, 0), QStringLiteral("X0.0"));
    // Ctrl+I inserts a row at the cursor, Ctrl+L deletes it again.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(75 + 10, 50 * 1 + 10));
    // With the cursor on row 1, the inserted empty row pushes the rung with X0.1 down to row 2.
    // Ctrl+L then removes the row again, bringing X0.1 back to row 1.
    QTest::keyClick(view.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(lad->fnGetCellDeviceText(2, 0), QStringLiteral("X0.1"));
    QTest::keyClick(view.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(lad->fnGetCellDeviceText(1, 0), QStringLiteral("X0.1"));
    // Ctrl+X in the label column is refused with its message.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The click at x = 10 lies left of the first cell at x = 75, in the label column.
    QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(boxes.m_texts, QStringList{QStringLiteral("禁止剪下")});
    // Exactly one message: the refused cut reports once.
    EXPECT_TRUE(boxes.m_texts.size() == 1);
}

TEST_F(PouViewLDEditTest, EveryEditRecordsOneUndoStepAndTheHookRecordsToo) {
    make("X0.0 X0.1 - - - - - - - (Y0.0)");
    // x = 160 is column 160 / 75 = 2, the contact X0.1. Deleting it must add exactly one undo
    // step.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(75 * 2 + 10, 10));
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(view->fnModel().fnGetUndoStack().fnUndoCount(), 1);
    // A command that changes cells itself records its step through the host's hook.
    view->fnTakeUndoSnapshot();
    EXPECT_EQ(view->fnModel().fnGetUndoStack().fnUndoCount(), 2);
}

TEST_F(PouViewLDEditTest, DoubleClickOpensTheEntryWithTheElementsLine) {
    make("/X0.1 - - - - - - - - (Y0.0)");
    CEditorSpy spy;
    view->fnSetElementEditor(&spy);
    // Order matters: first the contact in column 1, whose entry opens with its instruction line
    // selected, then the label column, which opens the comments of row 0.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(75 + 10, 10));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(spy.m_calls, (QStringList{QStringLiteral("entry:LDI X0.1:1"), QStringLiteral("rows:0")}));
}

// A double click on a contact while online toggles its bit in the drive; a drive that refuses the
// read or the write (an exception reply on every try) says why, and the bit stays.
TEST_F(PouViewLDEditTest, AContactToggledOnlineThatTheDriveRefusesSaysWhy) {
    // The fault options are passed to the simulator as they stand. The read-refused case is
    // recognised below by its "246" entry.
    const struct {
        const char* name;
        QStringList faults;
        bool bTaken;
    } cases[] = {
        {"taken", {}, true},
        {"write refused", {"--fault", "exception:4", "--fault-function", "245"}, false},
        {"read refused", {"--fault", "exception:4", "--fault-function", "246"}, false},
    };
    // Each case starts its own simulator on the next port.
    int port = 87;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimDriveLink drive;
        ASSERT_TRUE(drive.fnStart(port++, c.faults)) << "drivesim did not start";
        // Each case rebuilds the ladder and view, replacing the previous case's view.
        make("X0.3 - - - - - - - - (Y0.0)");
        CTransData::stFnGetInstance()->fnSetCmdProvider(&drive.device);
        CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
        // Cleared so each case counts only its own messages.
        boxes.m_texts.clear();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(75 + 10, 10));
        // Offline and without a provider again before the drive goes out of scope at the end of
        // the iteration.
        CToolbarStatus::stFnGetInstance()->fnSetOnline(false);
        CTransData::stFnGetInstance()->fnSetCmdProvider(nullptr);
        if (c.bTaken) {
            EXPECT_EQ(boxes.m_texts, QStringList());
        } else {
            // A refusal produces exactly one message, beginning with the device name.
            ASSERT_EQ(boxes.m_texts.size(), 1);
            EXPECT_TRUE(boxes.m_texts[0].startsWith(QStringLiteral("X0.3 was not toggled (")))
                << boxes.m_texts[0].toStdString();
        }
        // The drive's bit, where its read is not refused.
        if (!c.faults.contains(QStringLiteral("246"))) {
            std::uint16_t raw[4] = {};
            // 0xFF is neither 0 nor 1, so a read that leaves the bit unset fails the check below.
            std::uint8_t bit = 0xFF;
            ASSERT_TRUE(
                drive.cmd.fnReadDevValue(QStringLiteral("X0.3"), raw, QStringLiteral("BOOL"), &bit, 0));
            // X0.3 starts off, so a taken toggle reads 1 and a refused one leaves 0.
            EXPECT_EQ(bit, c.bTaken ? 1 : 0);
        }
    }
}

TEST_F(PouViewLDEditTest, LiveValuesFromTheMonitorReaderAgainstTheDriveSimulator) {
    using namespace std::chrono_literals;
    CSimDriveLink drive;
    // DV10 counts the program's run time.
    ASSERT_TRUE(drive.fnStart(85, {QStringLiteral("--live"), QStringLiteral("1:10")}))
        << "drivesim did not start";
    // Y0.0 is written on before the program runs, so the coil's live value can be checked later.
    ASSERT_TRUE(drive.cmd.fnWriteDevValue(QStringLiteral("Y0.0"), nullptr, QStringLiteral("BOOL"), 1, 0, 1));
    ASSERT_TRUE(drive.cmd.fnRunProgram(true));
    make("X0.0 ?<> @DV10 @DV11 - - - - - (Y0.0)\nX0.1 - - - - - - - - (Y0.1)");
    view->fnSetStyle(9);
    CTransData::stFnGetInstance()->fnSetCmdProvider(&drive.device);
    // Short pauses make the reader deliver values quickly.
    CMonitorReader::stFnSetPauses(30ms, 30ms, 30ms);
    CMonitorReader::stFnInstall();
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    s->fnSetOnline(true);
    s->fnSetMonitor(true);
    s->fnSetPolling(true);
    // A synchronous repaint makes the view register its monitor keys before they are read below.
    view->viewport()->repaint();
    // The view registered its devices: the compare's words among them.
    const std::vector<STLadderMonitorKey>& keys = view->fnMonitorKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(),
                        STLadderMonitorKey{QStringLiteral("DV10"), QStringLiteral("INT")}),
              keys.end());
    // Values arrive through the reader's notice and change while the program runs.
    auto value = [&]() -> std::optional<int64_t> {
        // Returns nullopt while the reader has stored nothing for DV10 as INT.
        const auto v = view->fnLiveSlot().fnCopyValues();
        const auto it = v.find(fnLadderLiveKey(QStringLiteral("DV10"), "INT"));
        return it == v.end() ? std::nullopt : std::optional<int64_t>(it->second);
    };
    ASSERT_TRUE(fnWaitUntil([&] { return value().has_value(); }));
    const int64_t first = *value();
    // A second, different value shows that DV10 advances while the program runs.
    ASSERT_TRUE(fnWaitUntil([&] { return value() && *value() != first; }));
    // The value is cast to int16_t, as it is printed for an INT; for example, 65535 would show as
    // "-1".
    const QString shown = QString::number(static_cast<int16_t>(*value()));
    view->viewport()->repaint();
    const QStringList painted = texts();
    // Either the value before the repaint or a newer one is accepted, since the counter can move
    // between reading and painting.
    EXPECT_TRUE(painted.contains(shown) || painted.contains(QString::number(static_cast<int16_t>(*value()))))
        << painted.join(QLatin1Char(',')).toStdString();
    // The coil Y0.0, on in the drive, is live too.
    ASSERT_TRUE(fnWaitUntil([&] {
        const auto v = view->fnLiveSlot().fnCopyValues();
        const auto it = v.find(fnLadderLiveKey(QStringLiteral("Y0.0"), "BOOL"));
        return it != v.end() && it->second == 1;
    }));
    view->viewport()->repaint();
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/ladder_view");
    QDir().mkpath(folder);
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/ladder_online_live.png")));
    // Polling off, reader stopped and provider cleared before the drive is destroyed at the end of
    // scope.
    s->fnSetPolling(false);
    CMonitorReader::stFnStop();
    CTransData::stFnGetInstance()->fnSetCmdProvider(nullptr);
}

} // namespace
