// The toolbar customising dialog with real clicks: a toolbar of the user's own, commands put on
// it and moved, its name and visibility, and the profile bringing it back at the next start.

#include "FrameTestSupport.h"

#include "app/DlgCustomize.h"
#include "ui/FrameCommands.h"
#include "foundation/UiServices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Stands in for the UI services. Every message and every yes/no question is recorded in
// `m_messages`. Questions are answered with `m_bYes`, and a folder browse always reports a cancel.
class CRecordingUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_messages << text; }
    bool fnAskYesNo(const QString& text, bool) override {
        m_messages << text;
        return m_bYes;
    }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList m_messages;
    bool m_bYes = true;
};

// A missing child is recorded as a non-fatal failure, and null is still returned to the caller.
template <typename T> T* fnChild(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The button must be enabled. The `ASSERT` only leaves this helper, so the test goes on without
// the click.
void fnClick(QWidget* w, const char* name) {
    auto* b = fnChild<QPushButton>(w, name);
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Exactly one item must match the text exactly. The click lands on the centre of that item's
// rectangle in the viewport, so the selection goes through the list's own mouse handling, as a
// user's would.
void fnSelect(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Separators read as "|" and the '&' mnemonic markers are dropped, so a bar's contents compare
// with plain command texts.
QStringList fnTexts(const QToolBar* bar) {
    QStringList out;
    for (const QAction* a : bar->actions())
        out << (a->isSeparator() ? QStringLiteral("|") : a->text().remove(QLatin1Char('&')));
    return out;
}

} // namespace

TEST_F(FrameTest, AToolbarOfTheUsersOwnIsMadeFilledAndComesBack) {
    CMainFrame& frame = fnStart();
    // These texts are taken without '&' so that they match what `fnTexts` and the dialog's lists
    // give.
    const QString compile = fnAction(ID_COMPILE)->text().remove(QLatin1Char('&'));
    const QString download = fnAction(ID_DOWNLOAD)->text().remove(QLatin1Char('&'));
    const QString customize = fnAction(ID_VIEW_CUSTOMIZE)->text().remove(QLatin1Char('&'));
    EXPECT_EQ(fnAction(ID_VIEW_CUSTOMIZE)->text(), fnLoadString(125));
    // The toolbars' context menu offers the dialog.
    QMenu* popup = frame.createPopupMenu();
    EXPECT_TRUE(popup->actions().contains(fnAction(ID_VIEW_CUSTOMIZE)));
    delete popup;

    CRecordingUi ui;
    // The previous services are kept and put back after the dialog closes, so later code sees them
    // again.
    IUiServices* prev = fnSetUiServices(&ui);
    {
        CModalScript script;
        // This step runs once the customize dialog is open and modal, and drives it with real
        // clicks.
        script.fnThen([&](QWidget* w) {
            auto* name = fnChild<QLineEdit>(w, "toolbarName");
            QTest::keyClicks(name, QStringLiteral("My build"));
            fnClick(w, "newToolbar");
            // A new user toolbar takes the first user id. It starts with only the customize
            // command on it.
            QToolBar* bar = frame.fnGetUserToolBar(CUserToolbars::kFirstId);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->windowTitle(), QStringLiteral("My build"));
            EXPECT_EQ(fnTexts(bar), QStringList{customize});
            // The same name again is refused.
            fnClick(w, "newToolbar");
            // `value(0)` gives an empty string when nothing was recorded, so a missing message
            // fails the comparison instead of crashing.
            EXPECT_EQ(ui.m_messages.value(0), QStringLiteral("A toolbar named \"My build\" already exists."));

            fnChild<QTabWidget>(w, "customizeTabs")->setCurrentIndex(1);
            auto* categories = fnChild<QListWidget>(w, "categories");
            auto* commands = fnChild<QListWidget>(w, "commands");
            EXPECT_EQ(fnChild<QComboBox>(w, "targetToolbar")->currentText(), QStringLiteral("My build"));
            // Categories are listed by menu title without '&'. The frame's menu objects are named
            // "menu" followed by the menu's string id.
            fnSelect(categories, frame.findChild<QMenu*>(QStringLiteral("menu%1").arg(IDS_MENU_BUILD))
                                     ->title()
                                     .remove(QLatin1Char('&')));
            fnSelect(commands, download);
            fnClick(w, "addCommand");
            fnSelect(commands, compile);
            fnClick(w, "addCommand");
            // Added commands go before the separator that precedes customize, in the order they
            // were added.
            EXPECT_EQ(fnTexts(bar), (QStringList{download, compile, QStringLiteral("|"), customize}));
            // Compile is still selected, so adding it again is refused, and the refusal is the
            // second recorded message.
            fnClick(w, "addCommand");
            EXPECT_EQ(ui.m_messages.value(1), QStringLiteral("The toolbar already has this command."));
            // Compile is the chosen entry on the bar's list: up it goes.
            auto* onBar = fnChild<QListWidget>(w, "toolbarCommands");
            EXPECT_EQ(onBar->currentItem()->text(), compile);
            EXPECT_FALSE(fnChild<QPushButton>(w, "moveDown")->isEnabled());
            fnClick(w, "moveUp");
            EXPECT_EQ(fnTexts(bar).mid(0, 2), (QStringList{compile, download}));
            fnSelect(onBar, download);
            fnClick(w, "removeCommand");
            EXPECT_EQ(fnTexts(bar), (QStringList{compile, QStringLiteral("|"), customize}));

            // Renamed and hidden from the toolbars page; the frame's own bars cannot be renamed.
            fnChild<QTabWidget>(w, "customizeTabs")->setCurrentIndex(0);
            auto* bars = fnChild<QListWidget>(w, "toolbars");
            // Row 0 is one of the frame's own bars, so both rename and delete are disabled for it.
            bars->setCurrentRow(0);
            EXPECT_FALSE(fnChild<QPushButton>(w, "renameToolbar")->isEnabled());
            EXPECT_FALSE(fnChild<QPushButton>(w, "deleteToolbar")->isEnabled());
            fnSelect(bars, QStringLiteral("My build"));
            name->clear();
            QTest::keyClicks(name, QStringLiteral("Build keys"));
            fnClick(w, "renameToolbar");
            EXPECT_EQ(bar->windowTitle(), QStringLiteral("Build keys"));
            QListWidgetItem* mine = bars->findItems(QStringLiteral("Build keys"), Qt::MatchExactly).value(0);
            ASSERT_NE(mine, nullptr);
            // Unchecking the bar in the list hides the toolbar at once, before the dialog closes.
            mine->setCheckState(Qt::Unchecked);
            EXPECT_FALSE(bar->isVisible());
            fnSaveFrameShot(w, QStringLiteral("customize-toolbars"));
            fnClick(w, "close");
        });
        fnCommand(ID_VIEW_CUSTOMIZE);
        // Zero pending steps shows that the dialog really opened and the scripted step ran.
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char(',')).toStdString();
    }
    fnSetUiServices(prev);

    // The next start brings the bar back as it was left.
    m_app.reset();
    // A fresh start reads the user toolbars back from the profile, with their title, commands and
    // hidden state.
    fnStart();
    QToolBar* again = fnFrame().fnGetUserToolBar(CUserToolbars::kFirstId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Build keys"));
    EXPECT_EQ(fnTexts(again), (QStringList{compile, QStringLiteral("|"), customize}));
    EXPECT_FALSE(again->isVisible());

    // Deleting asks first; "No" keeps the bar.
    CRecordingUi ui2;
    prev = fnSetUiServices(&ui2);
    // The first delete is answered No and the bar must stay; the second is answered Yes.
    ui2.m_bYes = false;
    CModalScript script2;
    script2.fnThen([&](QWidget* w) {
        auto* bars = fnChild<QListWidget>(w, "toolbars");
        fnSelect(bars, QStringLiteral("Build keys"));
        fnClick(w, "deleteToolbar");
        EXPECT_NE(fnFrame().fnGetUserToolBar(CUserToolbars::kFirstId), nullptr);
        ui2.m_bYes = true;
        fnClick(w, "deleteToolbar");
        EXPECT_EQ(fnFrame().fnGetUserToolBar(CUserToolbars::kFirstId), nullptr);
        fnClick(w, "close");
    });
    fnCommand(ID_VIEW_CUSTOMIZE);
    EXPECT_EQ(script2.fnPending(), 0);
    // Both delete clicks asked the same question, so two identical texts are expected.
    EXPECT_EQ(ui2.m_messages, (QStringList(2, QStringLiteral("Delete the toolbar \"Build keys\"?"))));
    fnSetUiServices(prev);
    // Deleting the only user toolbar leaves no `UserToolbars` group in the profile.
    EXPECT_FALSE(CProfile().childGroups().contains(QStringLiteral("UserToolbars")));
}
