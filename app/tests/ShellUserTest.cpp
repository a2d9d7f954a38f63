// The shell as a new user meets it on a Linux desktop: one language at a time, the ports that
// exist, files where users keep them, and windows that look right. Real key presses and clicks
// on the offscreen platform; pictures of the results go to the build folder.

#include "foundation/UiText.h"
#include "app/DlgCommSet.h"
#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "ui/core/LangMgr.h"
#include "foundation/FileContainer.h"
#include "foundation/SafeFile.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"

#include "FrameTestSupport.h"
#include "foundation/tests/WaitFor.h"

#include <cerrno>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>

namespace {

const char* const kLangNames[] = {"ENG", "CHT", "CHS"};

bool fnHasCjk(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The access key of a menu text ("&x" or "(&X)"), lower case; 0 without one.
QChar fnAccessKey(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

QList<QMenu*> fnTopMenus(CMainFrame& frame) {
    QList<QMenu*> menus;
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu())
            menus << a->menu();
    return menus;
}

class Shell : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The user's folders of this test, not the machine's.
        QStandardPaths::setTestModeEnabled(true);
        CLangMgr::stFnReset();
    }
    void TearDown() override {
        FrameTest::TearDown();
        CLangMgr::stFnReset();
        QStandardPaths::setTestModeEnabled(false);
        fnSetComPortSource(nullptr);
    }
    CMainFrame& fnStartIn(int lang) {
        CProfile().setValue(QStringLiteral("Language/CurrentLang"), lang);
        CLangMgr::stFnReset();
        return fnStart();
    }
    QString fnOutputText() {
        COutputList* list = fnFrame().fnGetOutputList();
        QStringList lines;
        for (int i = 0; i < list->fnGetCount(); ++i)
            lines << list->data(list->index(i), Qt::DisplayRole).toString();
        return lines.join(QLatin1Char('\n'));
    }
};

// --- language ---------------------------------------------------------------------------------------

TEST_F(Shell, EveryTextOfMenusAndTheNewProjectDialogIsInTheChosenLanguage) {
    struct {
        int lang;
        QString file, help, dialogTitle, okText, buildTab;
    } cases[] = {
        {CLangMgr::LANG_ENG, QStringLiteral("&File"), QStringLiteral("&Help"),
         QStringLiteral("Select Device"), QStringLiteral("OK"), QStringLiteral("Build")},
        {CLangMgr::LANG_CHT, QStringLiteral("檔案(&F)"), QStringLiteral("說明(&H)"),
         QStringLiteral("選擇裝置"), QStringLiteral("確定"), QStringLiteral("編譯")},
        {CLangMgr::LANG_CHS, QStringLiteral("文件(&F)"), QStringLiteral("帮助(&H)"),
         QStringLiteral("选择设备"), QStringLiteral("确定"), QStringLiteral("编译")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kLangNames[c.lang]);
        CMainFrame& frame = fnStartIn(c.lang);
        const QList<QMenu*> menus = fnTopMenus(frame);
        ASSERT_GE(menus.size(), 6);
        EXPECT_EQ(menus.first()->title(), c.file);
        EXPECT_EQ(menus.last()->title(), c.help);
        const QMenu* langMenu = frame.findChild<QMenu*>(QStringLiteral("menu%1").arg(IDS_MENU_LANGUAGE));
        // Every visible text of the menus is in the chosen language (the language names aside),
        // and no menu has two commands on one access key.
        for (QMenu* m : frame.menuBar()->findChildren<QMenu*>()) {
            if (m == langMenu || m->objectName() == QLatin1String("recentMenu") ||
                !m->property("titleId").isValid())
                continue;
            EXPECT_EQ(fnHasCjk(m->title()), c.lang != CLangMgr::LANG_ENG) << m->title().toStdString();
            QSet<QChar> keys;
            for (QAction* a : m->actions()) {
                if (a->isSeparator() || a->text().isEmpty())
                    continue;
                if (!a->menu()) {
                    EXPECT_EQ(fnHasCjk(a->text()), c.lang != CLangMgr::LANG_ENG) << a->text().toStdString();
                }
                const QChar key = fnAccessKey(a->text());
                EXPECT_FALSE(key.isNull()) << a->text().toStdString();
                EXPECT_FALSE(keys.contains(key))
                    << m->title().toStdString() << ": " << a->text().toStdString();
                keys.insert(key);
            }
        }
        EXPECT_EQ(frame.fnGetDockOutput()->fnGetTabs()->tabText(CDockOutput::TAB_BUILD), c.buildTab);

        // A picture of the menu bar with every menu open below it.
        QList<QPixmap> shots{frame.menuBar()->grab()};
        for (QMenu* m : menus) {
            m->popup(frame.mapToGlobal(QPoint(0, 0)));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
            shots << m->grab();
            m->hide();
        }
        int width = 0, height = shots.first().height();
        for (int i = 1; i < shots.size(); ++i) {
            width += shots[i].width() + 4;
            height = std::max(height, shots.first().height() + shots[i].height());
        }
        QPixmap all(std::max(width, shots.first().width()), height);
        all.fill(Qt::white);
        {
            QPainter painter(&all);
            painter.drawPixmap(0, 0, shots.first());
            int x = 0;
            for (int i = 1; i < shots.size(); ++i) {
                painter.drawPixmap(x, shots.first().height(), shots[i]);
                x += shots[i].width() + 4;
            }
        }
        QDir().mkpath(QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/app"));
        all.save(QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/app/menus_%1.png")
                     .arg(QLatin1String(kLangNames[c.lang])));

        // File > New by its key: the dialog speaks the language, Qt's buttons too.
        CModalScript script;
        QString title, okText;
        QStringList labels;
        script.fnThen([&](QWidget* w) {
            title = w->windowTitle();
            for (QLabel* l : w->findChildren<QLabel*>())
                labels << l->text();
            auto* box = w->findChild<QDialogButtonBox*>();
            okText = box->button(QDialogButtonBox::Ok)->text();
            fnSaveFrameShot(w, QStringLiteral("newProject_%1").arg(QLatin1String(kLangNames[c.lang])));
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        fnKey(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_EQ(title, c.dialogTitle);
        EXPECT_TRUE(okText.contains(c.okText)) << okText.toStdString();
        ASSERT_EQ(labels.size(), 3);
        for (const QString& l : labels)
            EXPECT_EQ(fnHasCjk(l), c.lang != CLangMgr::LANG_ENG) << l.toStdString();
        EXPECT_EQ(CLangMgr::stFnGetInstance().fnIsQtTableLoaded(), c.lang != CLangMgr::LANG_ENG);

        // The link settings dialog too.
        {
            CDlgCommSet link(ILangImpl::stFnGetInstance(), false, nullptr, 0, &frame);
            EXPECT_EQ(fnHasCjk(link.windowTitle()), c.lang != CLangMgr::LANG_ENG)
                << link.windowTitle().toStdString();
            for (QLabel* l : link.findChildren<QLabel*>())
                if (l->objectName() != QString::number(CDlgCommSet::IDC_RANGE)) {
                    EXPECT_EQ(fnHasCjk(l->text()), c.lang != CLangMgr::LANG_ENG) << l->text().toStdString();
                }
            for (QPushButton* b : link.findChildren<QPushButton*>())
                EXPECT_EQ(fnHasCjk(b->text()), c.lang != CLangMgr::LANG_ENG) << b->text().toStdString();
        }
        m_app.reset();
    }
}

// --- connecting --------------------------------------------------------------------------------------

// A machine with the ports a test gives it.
class CTestPorts : public IComPortSource {
public:
    QList<stSystemPort> fnListPorts() override { return m_ports; }
    QList<stSystemPort> m_ports;
};

TEST_F(Shell, LinkSettingsListThePortsThatExistAndSearchOnlyWithoutASavedPort) {
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    const QString usb = dev.filePath(QStringLiteral("ttyUSB0"));
    QFile(usb).open(QIODevice::WriteOnly);
    CTestPorts ports;
    ports.m_ports << stSystemPort{usb, QString(), QStringLiteral("Silicon Labs CP2102")};
    fnStart();
    // After start-up, which installs the machine's own list.
    fnSetComPortSource(&ports);

    // The profile's COM4 leads nowhere: the one port there is is listed and proposed, and the
    // dialog searches at once.
    CProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), 4);
    CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
    {
        CDlgCommSet dlg(ILangImpl::stFnGetInstance(), false, nullptr, 0, &fnFrame());
        auto* port = dlg.findChild<QComboBox*>(QString::number(CDlgCommSet::IDC_PORT));
        ASSERT_NE(port, nullptr);
        ASSERT_EQ(port->count(), 1);
        EXPECT_TRUE(port->currentText().contains(usb)) << port->currentText().toStdString();
        EXPECT_FALSE(dlg.fnSavedPortExists());
        dlg.show();
        EXPECT_TRUE(fnWaitUntil([&] { return dlg.fnIsSearching() || !dlg.fnGetResults().isEmpty(); }));
        EXPECT_TRUE(fnWaitUntil([&] { return !dlg.fnIsSearching(); }));
        dlg.reject();
    }

    // The simulator's pseudo-terminal as the saved COM4: listed with its path beside the real
    // port, selected, and no search starts by itself.
    ASSERT_TRUE(fnStartSim());
    CDlgCommSet dlg(ILangImpl::stFnGetInstance(), false, nullptr, 0, &fnFrame());
    auto* port = dlg.findChild<QComboBox*>(QString::number(CDlgCommSet::IDC_PORT));
    EXPECT_EQ(port->count(), 2);
    EXPECT_EQ(port->currentText(), QStringLiteral("COM4 (%1)").arg(m_sim.fnPath()));
    dlg.show();
    // A search would start from the show event's queued work.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg.fnIsSearching());
    EXPECT_EQ(dlg.findChild<QListWidget*>(QString::number(CDlgCommSet::IDC_RESULTS))->count(), 0);
    fnSaveFrameShot(&dlg, QStringLiteral("linkSettings_savedPort"));
    dlg.reject();
}

TEST_F(Shell, GoingOnlineAfterTheSearchTriesAgainAndSaysTheOutcome) {
    ASSERT_TRUE(fnStartSim());
    // A station nobody answers: the first probe fails, the search finds station 1 on the saved
    // port and asks before using it, and going online goes on with it.
    CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), QStringLiteral("9"));
    CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnDevice()->fnSetStationNo(9);
    fnDevice()->fnCreateCommLink();
    CModalScript script;
    // The link settings dialog searches by itself and asks while it stands open under the
    // question; on a busy machine the question may come before the script has seen the dialog,
    // so the dialog is passed by rather than counted as a step.
    script.m_passBy = [](QWidget* w) { return qobject_cast<CDlgCommSet*>(w) != nullptr; };
    script.fnAnswer(QMessageBox::Yes);
    fnKey(Qt::Key_F5);
    EXPECT_TRUE(fnWaitUntil([&] { return fnOnline(); }));
    ASSERT_EQ(script.m_messages.size(), 1);
    EXPECT_TRUE(script.m_messages[0].startsWith(QStringLiteral("No drive answers as station 9 on COM4")))
        << script.m_messages[0].toStdString();
    EXPECT_EQ(frame.statusBar()->currentMessage(),
              QStringLiteral("Online: COM4 (%1), station 1").arg(m_sim.fnPath()));
    EXPECT_TRUE(fnOutputText().contains(frame.statusBar()->currentMessage()));
    fnKey(Qt::Key_F5);
    EXPECT_FALSE(fnOnline());
}

// --- files -------------------------------------------------------------------------------------------

TEST_F(Shell, FilesGoWhereTheUserKeepsThemAndAutosavesAreHonest) {
    CMainFrame& frame = fnStart();
    // Projects start in the documents folder; autosaves of untitled projects go to the user's data.
    EXPECT_EQ(m_app->fnGetDefaultFolder(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    fnNewProject();
    CProject* project = m_app->fnGetProject();
    frame.fnOnAutoSaveTimer();
    const QString first = project->fnGetAutoSavePath();
    EXPECT_TRUE(first.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)))
        << first.toStdString();
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_TRUE(fnOutputText().contains(QStringLiteral("Project autosaved: %1").arg(first)));
    EXPECT_FALSE(fnOutputText().contains(QStringLiteral("Project saving complete!")));

    // A failed autosave asks nobody, keeps the last good one tracked and tries again later.
    QTemporaryDir dir;
    ASSERT_TRUE(
        QDir().mkpath(dir.filePath(QStringLiteral("Project1.~%1.~qpf").arg(project->fnGetAutoSaveKey()))));
    project->fnSetFolder(dir.path());
    CModalScript script;
    // A box would have been opened inside the call, where the script records it.
    frame.fnOnAutoSaveTimer();
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(project->fnGetAutoSavePath(), first);
    EXPECT_EQ(
        CProfile().value(QStringLiteral("AutoSave/%1/File").arg(project->fnGetAutoSaveKey())).toString(),
        first);
    EXPECT_TRUE(frame.statusBar()->currentMessage().contains(QStringLiteral("autosave failed")));
    EXPECT_TRUE(fnOutputText().contains(QStringLiteral("Project autosave failed:")));
    project->fnSetFolder(QString());

    // Saved: nothing more to autosave.
    const QString path = dir.filePath(QStringLiteral("Line.qpf"));
    script.fnChooseFile(path);
    fnKey(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(project->fnIsModified());
    frame.fnGetOutputList()->fnClear();
    frame.fnOnAutoSaveTimer();
    EXPECT_TRUE(fnOutputText().isEmpty()) << fnOutputText().toStdString();

    // A build that saves first leaves no temporary copy beside the project.
    COption::stFnGetInstance().m_bSaveBeforeCompile = true;
    project->fnSetModified(true);
    fnKey(Qt::Key_F7);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(Shell, AProjectFileWithoutADotSurvivesItsAutosaveAndAClose) {
    CMainFrame& frame = fnStart();
    fnNewProject();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Line1"));
    {
        CModalScript script;
        script.fnChooseFile(path);
        m_app->OnFileSaveAs();
    }
    // The save dialog may add its extension; the user renames the file back and opens it with
    // File > Open, which offers every name.
    if (m_app->fnGetProject()->fnGetFileName() != QStringLiteral("Line1")) {
        const QString saved =
            QDir(m_app->fnGetProject()->fnGetFolder()).filePath(m_app->fnGetProject()->fnGetFileName());
        ASSERT_TRUE(QFile::rename(saved, path));
        CModalScript script;
        script.fnChooseFile(path);
        m_app->OnFileOpen();
    }
    ASSERT_EQ(m_app->fnGetProject()->fnGetFileName(), QStringLiteral("Line1"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    ASSERT_FALSE(saved.isEmpty());
    m_app->fnGetProject()->fnSetModified(true);
    frame.fnOnAutoSaveTimer();
    const QString autoPath = m_app->fnGetProject()->fnGetAutoSavePath();
    EXPECT_EQ(autoPath,
              dir.filePath(QStringLiteral("Line1.~%1.~qpf").arg(m_app->fnGetProject()->fnGetAutoSaveKey())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();
    // Closed without saving the last changes: the saved file stays, the autosave goes.
    CModalScript script;
    script.fnAnswer(QMessageBox::No);
    m_app->fnOnCloseProject();
    ASSERT_EQ(m_app->fnGetProject(), nullptr);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    EXPECT_FALSE(QFileInfo::exists(autoPath));
}

// In Simplified Chinese the line of an editor this program lacks and the question for the
// libraries' open changes are the language table's.
TEST_F(Shell, AMissingEditorsLineAndTheLibraryQuestionAreInTheChosenLanguage) {
    fnStartIn(CLangMgr::LANG_CHS);
    fnNewProject();
    // The new project's ladder POU has no editor in this program.
    EXPECT_TRUE(fnOutputText().endsWith(QString::fromUtf8("此版本不提供ladder编辑器。")))
        << fnOutputText().toStdString();
    m_app->fnGetProject()->fnSetModified(false);
    CAPI_Lib* pLib = nullptr;
    ASSERT_EQ(
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(QStringLiteral("EDITED"), pLib, CAPI_Mgr::LIB_TYPE_DEVICE),
        CAPI_Mgr::R_DONE);
    pLib->fnSetEditMode(true);
    pLib->fnSetModified(true);
    CModalScript script;
    script.fnClickOk().fnAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(m_app->OnFileNew());
    EXPECT_EQ(script.m_messages, QStringList{QString::fromUtf8("保存全部API函数库?")});
    pLib->fnSetModified(false);
}

// File > New reads the libraries again: their open changes are offered while the project is
// still there, and Cancel or a failed library save keeps both as they were.
TEST_F(Shell, NewProjectKeepsLibraryChangesTheUserDidNotGiveUp) {
    fnStart();
    fnNewProject();
    CProject* pProject = m_app->fnGetProject();
    pProject->fnSetModified(false);
    CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
    CAPI_Lib* pLib = nullptr;
    ASSERT_EQ(pLibs->fnGetOrAddLib(QStringLiteral("EDITED"), pLib, CAPI_Mgr::LIB_TYPE_DEVICE),
              CAPI_Mgr::R_DONE);
    pLib->fnSetEditMode(true);
    pLib->fnSetModified(true);
    {
        CModalScript script;
        script.fnClickOk().fnAnswer(QMessageBox::Cancel);
        EXPECT_FALSE(m_app->OnFileNew());
        EXPECT_EQ(script.m_messages, QStringList{fnUiString(61315, "Save All API Library?")});
    }
    EXPECT_EQ(m_app->fnGetProject(), pProject);
    EXPECT_EQ(pLibs->fnFindLib(QStringLiteral("EDITED"), CAPI_Mgr::LIB_TYPE_DEVICE), pLib);
    EXPECT_TRUE(pLibs->fnIsAnyLibModified());
    {
        // The library cannot be written: the command stops and says why.
        const stScopedWriteFault full(EWriteFaultAt::Write, ENOSPC);
        CModalScript script;
        script.fnClickOk().fnAnswer(QMessageBox::Yes).fnAnswer(QMessageBox::Ok);
        EXPECT_FALSE(m_app->OnFileNew());
        ASSERT_EQ(script.m_messages.size(), 2);
        EXPECT_TRUE(script.m_messages[1].startsWith(QStringLiteral("Save failed!")));
    }
    EXPECT_EQ(m_app->fnGetProject(), pProject);
    EXPECT_EQ(pLibs->fnFindLib(QStringLiteral("EDITED"), CAPI_Mgr::LIB_TYPE_DEVICE), pLib);
    EXPECT_TRUE(pLibs->fnIsAnyLibModified());
    // Given up: the new project comes.
    {
        CModalScript script;
        script.fnClickOk().fnAnswer(QMessageBox::No);
        EXPECT_TRUE(m_app->OnFileNew());
    }
    // The libraries are read again by the library pane's rebuild, which this frame has not
    // installed (the pane's own tests check what that reading keeps and drops); the new project
    // is what the answer gave.
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    EXPECT_TRUE(m_app->fnGetProject()->fnIsModified()) << "the new project, not the saved one";
}

TEST_F(Shell, AFailedSaveAsKeepsTheProjectsNameCaptionAndRecent) {
    CMainFrame& frame = fnStart();
    fnNewProject();
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("Good.qpf"));
    {
        CModalScript script;
        script.fnChooseFile(good);
        m_app->OnFileSaveAs();
    }
    ASSERT_EQ(m_app->fnGetProject()->fnGetFileName(), QStringLiteral("Good.qpf"));
    const QString caption = frame.windowTitle();
    // The disk is full when the new file is written.
    m_app->fnGetProject()->fnSetModified(true);
    CModalScript script;
    script.fnChooseFile(dir.filePath(QStringLiteral("Other.qpf"))).fnAnswer(QMessageBox::Ok);
    {
        const stScopedWriteFault full(EWriteFaultAt::Write, ENOSPC);
        m_app->OnFileSaveAs();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Other.qpf"))));
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(m_app->fnGetProject()->fnGetFileName(), QStringLiteral("Good.qpf"));
    EXPECT_EQ(m_app->fnGetProject()->fnGetFolder(), dir.path());
    EXPECT_EQ(frame.windowTitle(), caption);
    EXPECT_EQ(CProfile().value(QStringLiteral("Recent/ProjectName")).toString(), QStringLiteral("Good.qpf"));
    EXPECT_TRUE(m_app->fnGetProject()->fnIsModified());
}

TEST_F(Shell, AFileTheProgramDoesNotOpenIsNamedWithTheReason) {
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("Drive.zq2"));
    QFile(image).open(QIODevice::WriteOnly);
    m_app = std::make_unique<CMovikApp>();
    CModalScript script;
    script.fnAnswer(QMessageBox::Ok);
    ASSERT_TRUE(m_app->InitInstance({image}, {false, true}));
    ASSERT_EQ(script.m_messages.size(), 1);
    EXPECT_EQ(script.m_messages[0],
              QStringLiteral("%1 is not a project file (*.qpf): it was not opened.").arg(image));

    // A project file that cannot be opened says why.
    const QString broken = dir.filePath(QStringLiteral("Broken.qpf"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a project");
    f.close();
    m_app = std::make_unique<CMovikApp>();
    CModalScript second;
    second.fnAnswer(QMessageBox::Ok);
    ASSERT_TRUE(m_app->InitInstance({broken}, {false, true}));
    ASSERT_EQ(second.m_messages.size(), 1);
    EXPECT_TRUE(
        second.m_messages[0].startsWith(QStringLiteral("The project %1 could not be opened:").arg(broken)));
    EXPECT_EQ(m_app->fnGetProject(), nullptr);
}

// --- window ------------------------------------------------------------------------------------------

TEST_F(Shell, TheWindowLooksRightAndHasTheDesktopsKeys) {
    CMainFrame& frame = fnStart();
    // Toolbars without buttons do not show; the pane buttons are told apart by their pictures.
    for (int bar = 0; bar < CMainFrame::TB_COUNT; ++bar)
        EXPECT_EQ(frame.fnGetToolBar(bar)->isVisible(), !frame.fnGetToolBar(bar)->actions().isEmpty()) << bar;
    const QList<QAction*> paneButtons = frame.fnGetToolBar(CMainFrame::TB_PANES)->actions();
    ASSERT_EQ(paneButtons.size(), CMainFrame::PANE_COUNT);
    for (int i = 0; i < paneButtons.size(); ++i)
        for (int j = i + 1; j < paneButtons.size(); ++j)
            EXPECT_NE(paneButtons[i]->icon().pixmap(16).toImage(),
                      paneButtons[j]->icon().pixmap(16).toImage())
                << i << " " << j;
    (void)fnWaitUntil([&] { return frame.fnGetAreaHint()->width() <= frame.fnGetMdiArea()->width(); });
    EXPECT_LE(frame.fnGetAreaHint()->width(), frame.fnGetMdiArea()->width());
    fnSaveFrameShot(&frame, QStringLiteral("mainWindow"));

    // The caption marks unsaved changes the desktop's way.
    fnNewProject();
    EXPECT_TRUE(frame.windowTitle().endsWith(QStringLiteral("[*]")));
    EXPECT_TRUE(frame.isWindowModified());
    m_app->fnGetProject()->fnSetModified(false);
    frame.fnUpdateCommands();
    EXPECT_FALSE(frame.isWindowModified());

    // Full screen shows what to do rather than a grey area.
    fnKey(Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(frame.fnIsFullScreenMode());
    QLabel* hint = frame.fnGetAreaHint();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Alt+Enter")));
    // The editor area fills the screen once the layout has settled.
    (void)fnWaitUntil([&] { return frame.fnGetMdiArea()->width() == frame.width(); });
    EXPECT_EQ(frame.fnGetMdiArea()->width(), frame.width());
    fnSaveFrameShot(&frame, QStringLiteral("fullScreen"));
    fnKey(Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(frame.fnIsFullScreenMode());
    for (int bar = 0; bar < CMainFrame::TB_COUNT; ++bar)
        EXPECT_EQ(frame.fnGetToolBar(bar)->isVisible(), !frame.fnGetToolBar(bar)->actions().isEmpty()) << bar;

    // F1 without the help file and Ctrl+H say what is not shipped; message boxes are wide
    // enough for their title and sit in the middle of the maximised window's screen.
    CModalScript script;
    int boxWidth = 0, titleWidth = 0;
    QPoint boxCentre;
    script.fnThen([&](QWidget* w) {
        (void)fnWaitUntil([w] { return w->width() >= w->fontMetrics().horizontalAdvance(w->windowTitle()); });
        boxWidth = w->width();
        titleWidth = w->fontMetrics().horizontalAdvance(w->windowTitle());
        boxCentre = w->geometry().center();
        script.m_messages << static_cast<QMessageBox*>(w)->text();
        fnSaveFrameShot(w, QStringLiteral("messageBox"));
        QTest::keyClick(w, Qt::Key_Enter);
    });
    fnKey(Qt::Key_F1);
    ASSERT_EQ(script.m_messages.size(), 1);
    EXPECT_TRUE(script.m_messages[0].contains(QStringLiteral("is not installed")))
        << script.m_messages[0].toStdString();
    EXPECT_GE(boxWidth, titleWidth + 150);
    const QPoint screenCentre = frame.screen()->availableGeometry().center();
    EXPECT_LE((boxCentre - screenCentre).manhattanLength(), 8);
    fnKey(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(frame.fnGetDockOutput()->fnGetTabs()->currentIndex(), static_cast<int>(CDockOutput::TAB_HELP));
    auto* help = frame.fnGetDockOutput()->fnGetHelpPage(CDockOutput::TAB_HELP);
    EXPECT_TRUE(help->fnGetBrowser()->toPlainText().contains(QStringLiteral("not installed")));

    // The download tool lands beside the editor.
    EXPECT_TRUE(QFileInfo(QStringLiteral(MOVIK_BINARY_DIR "/app/VRKToolkit")).isExecutable());

    // File > Exit on the desktop's quit key closes through the normal path.
    m_app->fnGetProject()->fnSetModified(false);
    QAction* exit = frame.findChild<QAction*>(QStringLiteral("appExit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QSignalSpy triggered(exit, &QAction::triggered);
    fnKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1) << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
    EXPECT_TRUE(fnWaitUntil([&] { return !frame.isVisible(); }));
}

} // namespace
