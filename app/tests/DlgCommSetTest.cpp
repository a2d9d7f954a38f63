// The link settings dialog with real widgets and events, against the drive simulator where a
// drive is needed.

#include "LinkTestDoubles.h"
#include "ModalScript.h"
#include "TestApp.h"

#include "foundation/UiServices.h"

#include "app/DlgCommSet.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/tests/WaitFor.h"
#include "link/ComPortPaths.h"
#include "link/tests/PeerProcess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dialog's boxes go through the UI services; here they are real message boxes, as the
// application shows them, so the script answers and reads them.
class CBoxUi : public IUiServices {
public:
    // A real modal box is shown so that `CModalScript` can read its text and answer it, as it
    // would in the application.
    void fnMessageBox(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Movik"), text, QMessageBox::Ok);
        box.exec();
    }
    // Questions are recorded and answered with m_bAnswer (Yes unless a test says otherwise: the
    // default port of a machine without ports has no path, and keeping it is asked).
    bool fnAskYesNo(const QString& text, bool) override {
        m_questions << text;
        return m_bAnswer;
    }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList m_questions;
    bool m_bAnswer = true;
};

// Each test gets its own recording UI, language, station stub and list of ports to enumerate.
class DlgCommSetTest : public ::testing::Test {
protected:
    CBoxUi ui;
    CIdLang lang;
    CStationStub station;
    CListedPorts ports;

    // The UI services and the port source are installed before anything opens a dialog. The
    // profile and port path overrides are cleared so that settings from earlier tests do not leak
    // in. The release hook is reset so that a hook set by one test never fires in another.
    void SetUp() override {
        fnTestApp();
        fnResetCoreContext();
        fnSetUiServices(&ui);
        fnClearProfile();
        CComPortPaths::stFnClearOverrides();
        fnSetComPortSource(&ports);
        CDlgCommSet::stFnSetReleaseOthersHook(nullptr);
    }
    void TearDown() override {
        CDlgCommSet::stFnSetReleaseOthersHook(nullptr);
        fnResetCoreContext();
        CComPortPaths::stFnClearOverrides();
        fnClearProfile();
    }
    // Both the link settings group and the per-port path group are removed, so the dialog opens on
    // its defaults.
    static void fnClearProfile() {
        CProfile profile;
        profile.remove(QStringLiteral("CHCT_COMM"));
        profile.remove(QStringLiteral("ComPorts"));
    }
    static void fnSetProfile(const char* key, const QVariant& value) {
        CProfile().setValue(QStringLiteral("CHCT_COMM/") + QLatin1String(key), value);
    }
    // A default of -1 tells a key that was never written apart from any stored value.
    static int fnProfileInt(const char* key) {
        return CProfile().value(QStringLiteral("CHCT_COMM/") + QLatin1String(key), -1).toInt();
    }

    // The dialog's controls are named by their numeric ids, so they are looked up by that number
    // as text.
    template <class T> static T* fnControl(QWidget* dlg, int id) {
        T* w = dlg->findChild<T*>(QString::number(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    static QComboBox* fnCombo(QWidget* dlg, int id) { return fnControl<QComboBox>(dlg, id); }
    // A radio button takes clicks on its mark and its text only.
    static void fnClickRadio(QWidget* dlg, int id) {
        auto* radio = fnControl<QRadioButton>(dlg, id);
        // x = 6 lands on the mark; the vertical middle keeps the click inside the button.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    // Null when the dialog has no button box.
    static QPushButton* fnOkButton(QWidget* dlg) {
        auto* box = dlg->findChild<QDialogButtonBox*>();
        return box ? box->button(QDialogButtonBox::Ok) : nullptr;
    }
    // Selecting all and pressing Delete empties the editable combo first, so the typed text
    // replaces the station instead of being added to it.
    static void fnTypeStation(QWidget* dlg, const QString& text) {
        QLineEdit* edit = fnCombo(dlg, CDlgCommSet::IDC_STATION)->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Shows the dialog and waits for the search that opening with CN4 starts.
    static void fnShow(CDlgCommSet& dlg) {
        // The spy is created before `show`, so a search that starts and ends while the dialog
        // opens is still caught.
        QSignalSpy finished(&dlg, &CDlgCommSet::searchFinished);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // The wait happens only if a search actually started; otherwise it would run out the full
        // timeout.
        if (dlg.fnIsSearching()) {
            ASSERT_TRUE(finished.wait(30000));
        }
    }
    // If the signal was already recorded, waiting again would block until the timeout, so the wait
    // only happens on an empty spy.
    static void fnWaitSearch(CDlgCommSet& dlg, QSignalSpy& finished) {
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(60000));
        }
        EXPECT_FALSE(dlg.fnIsSearching());
    }
};

} // namespace

TEST_F(DlgCommSetTest, OpensWithTheProfile) {
    // Ports are given by their COM number. With nothing saved, the dialog opens on COM4, baud
    // index 7, protocol index 6 and CN4. A saved port of 150 opens as COM100. Under CN4, the saved
    // baud and protocol are shown but disabled.
    const struct {
        const char* name;
        QVariant port, baud, protocol, connector;
        int wantPortRow, wantBaud, wantProtocol;
        bool wantCn3;
    } cases[] = {
        // The machine has no port: the saved one is the only choice ("COM100" at most).
        {"defaults", {}, {}, {}, {}, 4, 7, 6, false},
        {"port beyond the list", 150, 2, 7, 3, 100, 2, 7, true},
        {"port 100", 100, 0, 0, 3, 100, 0, 0, true},
        {"CN4 keeps the saved settings", 12, 3, 1, 4, 12, 3, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnClearProfile();
        // Only valid variants are written, so an empty case leaves the key absent and tests the
        // default.
        for (const auto& [key, v] : {std::pair{"ComPortSel", c.port}, std::pair{"BaudSel", c.baud},
                                     std::pair{"ProtocolSel", c.protocol}, std::pair{"CN", c.connector}})
            if (v.isValid())
                fnSetProfile(key, v);
        station.station = 127;
        CDlgCommSet dlg(lang, false, &station, 0);
        ASSERT_NO_FATAL_FAILURE(fnShow(dlg));
        QComboBox* port = fnCombo(&dlg, CDlgCommSet::IDC_PORT);
        // The port source lists nothing, so the single entry is the saved or default port.
        ASSERT_EQ(port->count(), 1);
        EXPECT_EQ(port->currentData().toInt(), c.wantPortRow);
        EXPECT_TRUE(port->itemText(0).startsWith(QStringLiteral("COM%1 (").arg(c.wantPortRow)));
        // One entry per station from 1 to 127. The current text comes from the station stub.
        EXPECT_EQ(fnCombo(&dlg, CDlgCommSet::IDC_STATION)->count(), 127);
        EXPECT_EQ(dlg.fnGetStationText(), QStringLiteral("127"));
        QComboBox* baud = fnCombo(&dlg, CDlgCommSet::IDC_BAUD);
        QComboBox* protocol = fnCombo(&dlg, CDlgCommSet::IDC_PROTOCOL);
        EXPECT_EQ(baud->currentIndex(), c.wantBaud);
        EXPECT_EQ(protocol->currentIndex(), c.wantProtocol);
        EXPECT_EQ(baud->isEnabled(), c.wantCn3);
        EXPECT_EQ(protocol->isEnabled(), c.wantCn3);
        EXPECT_EQ(fnControl<QRadioButton>(&dlg, CDlgCommSet::IDC_CN3)->isChecked(), c.wantCn3);
        EXPECT_EQ(fnControl<QRadioButton>(&dlg, CDlgCommSet::IDC_CN4)->isChecked(), !c.wantCn3);
        EXPECT_EQ(baud->itemText(9), QStringLiteral("9:4.6M bps"));
        EXPECT_EQ(protocol->itemText(8), QStringLiteral("8:8:O,1 [RTU]"));
        // Rejecting closes the dialog without writing the profile, so the next case starts clean.
        dlg.reject();
    }
}

// A station is accepted as decimal, or as hex with either "0x" or "0X", when it is between 1 and
// 127. Examples: "0x10" stores 16 and "0X7F" stores 127. "128", "0", "0x80", an empty box and
// trailing junk are all refused.
TEST_F(DlgCommSetTest, StationIsCheckedOnOk) {
    const struct {
        const char* typed;
        int stored; // 0: refused
    } cases[] = {{"0x10", 16}, {"0X7F", 127}, {"1", 1}, {"127", 127}, {"128", 0},
                 {"0", 0},     {"0x80", 0},   {"", 0},  {"12x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fnClearProfile();
        // CN3 is chosen so that opening starts no search and the typed station is checked on its
        // own.
        fnSetProfile("CN", 3);
        station.station = 5;
        CModalScript script;
        // A refusal shows one message box, which the script answers with Ok.
        if (c.stored == 0)
            script.fnAnswer(QMessageBox::Ok);
        CDlgCommSet dlg(lang, false, &station, 0);
        ASSERT_NO_FATAL_FAILURE(fnShow(dlg));
        EXPECT_EQ(dlg.fnGetStationText(), QStringLiteral("5"));
        fnTypeStation(&dlg, QString::fromLatin1(c.typed));
        QTest::mouseClick(fnOkButton(&dlg), Qt::LeftButton);
        if (c.stored != 0) {
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(station.station, c.stored);
            EXPECT_EQ(dlg.fnGetStation(), c.stored);
            EXPECT_EQ(fnProfileInt("CN"), 3);
            // OK also writes the port, here the default COM4, since nothing was saved before.
            EXPECT_EQ(fnProfileInt("ComPortSel"), 4);
        } else {
            // Refused with the allowed range (the language table's text); the dialog stays open
            // and nothing is written.
            ASSERT_EQ(script.m_messages.size(), 1);
            EXPECT_EQ(script.m_messages[0], QStringLiteral("T34059"));
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(station.station, 5);
            // -1 shows that a refused station left the profile untouched.
            EXPECT_EQ(fnProfileInt("ComPortSel"), -1);
            dlg.reject();
        }
        EXPECT_TRUE(script.m_unexpected.isEmpty());
    }
}

// Choosing CN4 forces baud index 7 and protocol index 6 and disables both boxes. Going back to CN3
// enables them with 5 and 6, not the 2 and 4 that were saved. OK then stores the values shown.
TEST_F(DlgCommSetTest, ConnectorChoiceSetsTheLinkSettings) {
    fnSetProfile("CN", 3);
    fnSetProfile("BaudSel", 2);
    fnSetProfile("ProtocolSel", 4);
    CDlgCommSet dlg(lang, false, &station, 0);
    ASSERT_NO_FATAL_FAILURE(fnShow(dlg));
    QComboBox* baud = fnCombo(&dlg, CDlgCommSet::IDC_BAUD);
    QComboBox* protocol = fnCombo(&dlg, CDlgCommSet::IDC_PROTOCOL);
    auto* cn4 = fnControl<QRadioButton>(&dlg, CDlgCommSet::IDC_CN4);
    EXPECT_EQ(baud->currentIndex(), 2);
    EXPECT_TRUE(baud->isEnabled());

    fnClickRadio(&dlg, CDlgCommSet::IDC_CN4);
    EXPECT_TRUE(cn4->isChecked());
    EXPECT_EQ(baud->currentIndex(), 7);
    EXPECT_EQ(protocol->currentIndex(), 6);
    EXPECT_FALSE(baud->isEnabled());
    EXPECT_FALSE(protocol->isEnabled());

    fnClickRadio(&dlg, CDlgCommSet::IDC_CN3);
    EXPECT_EQ(baud->currentIndex(), 5);
    EXPECT_EQ(protocol->currentIndex(), 6);
    EXPECT_TRUE(baud->isEnabled());
    EXPECT_TRUE(protocol->isEnabled());

    fnClickRadio(&dlg, CDlgCommSet::IDC_CN4);
    QTest::mouseClick(fnOkButton(&dlg), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(fnProfileInt("CN"), 4);
    EXPECT_EQ(fnProfileInt("BaudSel"), 7);
    EXPECT_EQ(fnProfileInt("ProtocolSel"), 6);
}

TEST_F(DlgCommSetTest, AutoDetectFindsTheSimulatedDrive) {
    CPeerProcess sim;
    ASSERT_TRUE(sim.fnStartSim({"--station", "23"}));
    ports.ports = {
        {QStringLiteral("/dev/plain-serial"), QString(), QStringLiteral("Communications Port")},
        {sim.fnPath(), QString(), QStringLiteral("Silicon Labs CP210x USB to UART Bridge")},
    };
    // The hook is called when the search opened with the dialog starts, as the check after
    // `fnShow` requires.
    bool bAskedOthers = false;
    CDlgCommSet::stFnSetReleaseOthersHook([&] { bAskedOthers = true; });
    // CN4 searches as soon as the dialog opens.
    CDlgCommSet dlg(lang, false, &station, 0);
    ASSERT_NO_FATAL_FAILURE(fnShow(dlg));
    EXPECT_TRUE(bAskedOthers);
    // Port numbers come from the enumeration, so the expected texts use the listed `nPort` values
    // rather than fixed numbers.
    const QList<stComPortEntry>& listed = dlg.fnGetPorts();
    ASSERT_EQ(listed.size(), 2);
    auto* results = fnControl<QListWidget>(&dlg, CDlgCommSet::IDC_RESULTS);
    ASSERT_EQ(results->count(), 2);
    // The plain port's listed path is not on this machine, which its line says.
    EXPECT_EQ(results->item(0)->text(),
              QStringLiteral("(Fail)Port %1:'Communications Port' (/dev/plain-serial does not exist)")
                  .arg(listed[0].nPort));
    EXPECT_EQ(results->item(1)->text(),
              QStringLiteral("(Pass)Port %1:'Silicon Labs CP210x USB to UART Bridge'").arg(listed[1].nPort));
    // The drive found is taken into the dialog.
    EXPECT_EQ(results->currentRow(), 1);
    EXPECT_EQ(dlg.fnGetStationText(), QStringLiteral("23"));
    QComboBox* port = fnCombo(&dlg, CDlgCommSet::IDC_PORT);
    EXPECT_EQ(port->currentData().toInt(), listed[1].nPort);
    EXPECT_TRUE(port->currentText().contains(sim.fnPath()));
    EXPECT_FALSE(dlg.findChild<QProgressBar*>()->isVisible());
    // Choosing the failed line takes its station 1 and port.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualItemRect(results->item(0)).center());
    EXPECT_EQ(dlg.fnGetStationText(), QStringLiteral("1"));
    EXPECT_EQ(port->currentData().toInt(), listed[0].nPort);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualItemRect(results->item(1)).center());

    QTest::mouseClick(fnOkButton(&dlg), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(station.station, 23);
    EXPECT_EQ(fnProfileInt("ComPortSel"), listed[1].nPort);
    EXPECT_EQ(fnProfileInt("CN"), 4);
    // The number leads to the simulator's port in the next session too.
    EXPECT_EQ(CProfile().value(QStringLiteral("ComPorts/COM%1").arg(listed[1].nPort)).toString(),
              sim.fnPath());
}

TEST_F(DlgCommSetTest, StopEndsTheScanAfterThePortBeingSearched) {
    // One simulator never replies, and the other answers as station 4. The scan meets the silent
    // one first.
    CPeerProcess silent, drive;
    ASSERT_TRUE(silent.fnStartSim({"--fault", "noreply"}));
    ASSERT_TRUE(drive.fnStartSim({"--station", "4"}));
    ports.ports = {
        {silent.fnPath(), QString(), QStringLiteral("Silicon Labs A")},
        {drive.fnPath(), QString(), QStringLiteral("Silicon Labs B")},
    };
    // CN3 is saved so that opening does not start a search of its own.
    fnSetProfile("CN", 3);
    CDlgCommSet dlg(lang, false, &station, 0);
    ASSERT_NO_FATAL_FAILURE(fnShow(dlg));
    // CN4 chosen by hand does not search by itself.
    fnClickRadio(&dlg, CDlgCommSet::IDC_CN4);
    EXPECT_FALSE(dlg.fnIsSearching());
    QSignalSpy finished(&dlg, &CDlgCommSet::searchFinished);
    auto* autoDetect = fnControl<QPushButton>(&dlg, CDlgCommSet::IDC_AUTO_DETECT);
    QTest::mouseClick(autoDetect, Qt::LeftButton);
    // While a search runs, the port box is disabled; it comes back once the search ends.
    ASSERT_TRUE(dlg.fnIsSearching());
    EXPECT_FALSE(fnCombo(&dlg, CDlgCommSet::IDC_PORT)->isEnabled());
    // Stop while the first port is being searched.
    ASSERT_TRUE(fnWaitUntil([&] { return !silent.fnLog(QStringLiteral("REQ")).isEmpty(); }));
    QTest::mouseClick(autoDetect, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(fnWaitSearch(dlg, finished));
    // Stopping lets the current port finish as a failure and never asks the second port.
    ASSERT_EQ(dlg.fnGetResults().size(), 1);
    EXPECT_FALSE(dlg.fnGetResults()[0].bPassed);
    EXPECT_TRUE(drive.fnLog(QStringLiteral("REQ")).isEmpty());
    EXPECT_TRUE(fnCombo(&dlg, CDlgCommSet::IDC_PORT)->isEnabled());

    // Cancel during a search closes the dialog once the search has ended, writing nothing.
    finished.clear();
    // The request count is taken before the new scan, so the wait below sees a fresh request.
    const auto asked = silent.fnLog(QStringLiteral("REQ")).size();
    QTest::mouseClick(autoDetect, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return silent.fnLog(QStringLiteral("REQ")).size() > asked; }));
    // A reject during a search only takes effect once the search ends, so the dialog is still
    // visible right after it.
    dlg.reject();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_NO_FATAL_FAILURE(fnWaitSearch(dlg, finished));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The cancelled dialog wrote no port.
    EXPECT_EQ(fnProfileInt("ComPortSel"), -1);
}

TEST_F(DlgCommSetTest, DetectOnTheChosenPort) {
    CPeerProcess sim;
    // The simulator is set to the same connector, baud and protocol as the profile below, at
    // station 3.
    ASSERT_TRUE(sim.fnStartSim({"--connector", "3", "--baud", "2", "--protocol", "4", "--station", "3"}));
    const struct {
        const char* name;
        QString typedPort;
        QString message;
        QString station;
    } cases[] = {
        // A path typed into the port box is searched with the dialog's own settings.
        {"found", sim.fnPath(), QStringLiteral("T193"), QStringLiteral("3")},
        // A path that leads nowhere is named.
        {"no port", QStringLiteral("/nonexistent/tty"),
         QStringLiteral("T177 (/nonexistent/tty does not exist)"), QStringLiteral("9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnClearProfile();
        CComPortPaths::stFnClearOverrides();
        fnSetProfile("CN", 3);
        fnSetProfile("BaudSel", 2);
        fnSetProfile("ProtocolSel", 4);
        station.station = 9;
        CModalScript script;
        // Each case ends with exactly one message box, which is answered Ok.
        script.fnAnswer(QMessageBox::Ok);
        CDlgCommSet dlg(lang, false, &station, 0);
        ASSERT_NO_FATAL_FAILURE(fnShow(dlg));
        QLineEdit* portEdit = fnCombo(&dlg, CDlgCommSet::IDC_PORT)->lineEdit();
        portEdit->selectAll();
        // The selection is replaced by the typed path.
        QTest::keyClicks(portEdit, c.typedPort);
        QSignalSpy finished(&dlg, &CDlgCommSet::searchFinished);
        QTest::mouseClick(fnControl<QPushButton>(&dlg, CDlgCommSet::IDC_DETECT_PORT), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(fnWaitSearch(dlg, finished));
        // The message can come after `searchFinished`, so the test waits for it separately.
        ASSERT_TRUE(fnWaitUntil([&] { return !script.m_messages.isEmpty(); }));
        EXPECT_EQ(script.m_messages, QStringList{c.message});
        // When a drive is found, its station 3 is taken. When the port does not exist, the station
        // stays at the stub's 9.
        EXPECT_EQ(dlg.fnGetStationText(), c.station);
        // The baud and protocol found are not taken into the dialog.
        EXPECT_EQ(fnCombo(&dlg, CDlgCommSet::IDC_BAUD)->currentIndex(), 2);
        dlg.reject();
    }
}

// The silent search after a failed probe: the drive at the station the settings name is taken
// without a word; a drive at another station is named and used only when the user says so, and No
// changes nothing.
TEST_F(DlgCommSetTest, SilentSearchAsksBeforeUsingAnotherStation) {
    CPeerProcess sim;
    // The simulator matches the profile's connector, baud and protocol and answers as station 9.
    ASSERT_TRUE(sim.fnStartSim({"--connector", "3", "--baud", "5", "--protocol", "6", "--station", "9"}));
    ports.ports = {{sim.fnPath(), QString(), QStringLiteral("Silicon Labs")}};
    // This is the COM number that enumeration gives the single listed path.
    const int port = fnEnumComPorts(ports).value(0).nPort;
    const struct {
        const char* name;
        int configured;
        bool bAnswer;
        bool bAsked;
        int station; // the station afterwards
    } cases[] = {
        {"the drive named", 9, false, false, 9},
        {"another drive, No", 5, false, true, 5},
        {"another drive, Yes", 5, true, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnClearProfile();
        fnSetProfile("CN", 3);
        fnSetProfile("ComPortSel", port);
        fnSetProfile("BaudSel", 5);
        fnSetProfile("ProtocolSel", 6);
        station.station = static_cast<std::uint8_t>(c.configured);
        ui.m_questions.clear();
        ui.m_bAnswer = c.bAnswer;
        CModalScript script;
        // Constructed with true, the dialog runs on its own and closes without any click. The test
        // waits only for it to become hidden.
        CDlgCommSet dlg(lang, true, &station, 0);
        dlg.show();
        ASSERT_TRUE(fnWaitUntil([&] { return !dlg.isVisible(); }));
        if (c.bAsked) {
            ASSERT_EQ(ui.m_questions.size(), 1);
            EXPECT_EQ(ui.m_questions[0],
                      QStringLiteral("No drive answers as station 5 on COM%1 (%2). The drive found "
                                     "there answers as station 9.\nUse station 9?")
                          .arg(port)
                          .arg(sim.fnPath()));
        } else {
            EXPECT_TRUE(ui.m_questions.isEmpty());
        }
        // The settings are taken when no question was needed, or when the answer was Yes.
        const bool bTaken = !c.bAsked || c.bAnswer;
        EXPECT_EQ(dlg.result(), bTaken ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(station.station, c.station);
        // OK writes the dialog's settings (the port's path with them); No leaves the profile as
        // it was.
        EXPECT_EQ(CProfile().contains(QStringLiteral("ComPorts/COM%1").arg(port)), bTaken);
        // `ComPortSel` was written before the dialog opened, so it holds the port in every case,
        // including No.
        EXPECT_EQ(fnProfileInt("ComPortSel"), port);
        EXPECT_TRUE(script.m_unexpected.isEmpty());
        EXPECT_TRUE(script.m_messages.isEmpty());
    }
}

// A port whose path does not exist says so in the search results, and OK on it asks first: the
// adapter may be plugged in later, so Yes keeps it.
TEST_F(DlgCommSetTest, APortPathThatDoesNotExistIsSaid) {
    // The file is never created inside the temporary folder, so its path does not exist.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("ttyGone"));
    ports.ports = {{missing, QString(), QStringLiteral("Silicon Labs")}};
    // The port number the enumeration gives to the missing path. It must be a real number for the
    // checks below.
    const int port = fnEnumComPorts(ports).value(0).nPort;
    ASSERT_GT(port, 0);
    fnSetProfile("CN", 3);
    fnSetProfile("ComPortSel", port);
    CModalScript script;
    CDlgCommSet dlg(lang, false, &station, 0);
    ASSERT_NO_FATAL_FAILURE(fnShow(dlg));
    QSignalSpy finished(&dlg, &CDlgCommSet::searchFinished);
    QTest::mouseClick(fnControl<QPushButton>(&dlg, CDlgCommSet::IDC_AUTO_DETECT), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(fnWaitSearch(dlg, finished));
    auto* results = fnControl<QListWidget>(&dlg, CDlgCommSet::IDC_RESULTS);
    ASSERT_GE(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(),
              QStringLiteral("(Fail)Port %1:'Silicon Labs' (%2 does not exist)").arg(port).arg(missing));
    ui.m_questions.clear();
    // A No on the question keeps the dialog open and leaves the stub's station as it was.
    ui.m_bAnswer = false;
    fnTypeStation(&dlg, QStringLiteral("3"));
    QTest::mouseClick(fnOkButton(&dlg), Qt::LeftButton);
    ASSERT_EQ(ui.m_questions.size(), 1);
    EXPECT_EQ(ui.m_questions[0],
              QStringLiteral("The path %1 of COM%2 does not exist. Keep it anyway?").arg(missing).arg(port));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(fnProfileInt("ComPortSel"), port);
    EXPECT_EQ(fnProfileInt("CN"), 3);
    EXPECT_EQ(station.station, 127);
    ui.m_bAnswer = true;
    // A Yes keeps the missing path: the dialog accepts and stores the typed station 3.
    QTest::mouseClick(fnOkButton(&dlg), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(station.station, 3);
    EXPECT_TRUE(script.m_unexpected.isEmpty());
}

TEST_F(DlgCommSetTest, LinkSettingsCommandForADevice) {
    CDeviceBase device(0);
    fnSetProfile("CN", 3);
    CModalScript script;
    // `qobject_cast` lets the step act only on the link settings dialog. It types "0x10" and
    // presses OK.
    script.fnThen([](QWidget* w) {
        if (auto* dlg = qobject_cast<CDlgCommSet*>(w)) {
            fnTypeStation(dlg, QStringLiteral("0x10"));
            QTest::mouseClick(fnOkButton(dlg), Qt::LeftButton);
        }
    });
    int chosen = 0;
    // The command runs the dialog modally. It reports acceptance and sets both the chosen station
    // and the device's station to 16.
    EXPECT_TRUE(fnRunCommSetDialog(device, false, nullptr, &chosen));
    EXPECT_EQ(chosen, 16);
    EXPECT_EQ(device.fnGetStationNo(), 16);
    // The station is stored in the profile as decimal text.
    EXPECT_EQ(CProfile().value(QStringLiteral("CHCT_COMM/Station")).toString(), QStringLiteral("16"));

    // Escape cancels the dialog, so the command returns false.
    script.fnThen([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(fnRunCommSetDialog(device, false, nullptr, &chosen));
    EXPECT_TRUE(script.m_unexpected.isEmpty());
}
