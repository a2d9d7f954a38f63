// The download tool's window over a simulated drive: real widgets and real clicks, the drive
// work on the window's worker; screenshots of the window in the three languages land in
// <build>/test-artefacts/toolkit.
#include "toolkit/AboutDlg.h"
#include "toolkit/ToolkitUi.h"
#include "toolkit/VRKToolkitDlg.h"

#include "app/tests/ModalScript.h"
#include "foundation/tests/WaitFor.h"
#include "taskmgr/tests/ImageSample.h"
#include "taskmgr/TaskMgr.h"

#include "foundation/Profile.h"
#include "link/ComPortPaths.h"
#include "link/SerialFrames.h"
#include "foundation/UiText.h"
#include "link/ModbusMaster.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "toolkit/core/tests/ToolkitTestSupport.h"
#include "ui/core/ToolHandOver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "toolkit_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

const QString kLangFolder = QStringLiteral(MOVIK_BINARY_DIR "/app/data/Lang");
const QString kArtefacts = QStringLiteral(MOVIK_BINARY_DIR "/test-artefacts/toolkit");

QStringList fnLines(QListWidget* pList) {
    QStringList lines;
    for (int i = 0; i < pList->count(); ++i)
        lines << pList->item(i)->text();
    return lines;
}

// Presses a button of the next modal dialog of type D as soon as it shows.
template <class D> void fnAnswerNextModal(const QString& buttonName) {
    auto* pTimer = new QTimer;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, buttonName] {
        auto* pDlg = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!pDlg)
            return;
        pTimer->stop();
        pTimer->deleteLater();
        QTest::mouseClick(pDlg->template findChild<QPushButton*>(buttonName), Qt::LeftButton);
    });
    pTimer->start(10);
}

class VRKToolkitDlgTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        fnSetComPortSource(&m_ports);
        QDir().mkpath(kArtefacts);
    }
    void TearDown() override {
        fnSetToolkitLanguage(0);
        ToolkitTest::TearDown();
    }
    // An image of program, DV, DH and MH for a K-T drive.
    QString fnSampleImage(const QString& key = QString()) {
        const QString path = fnPath(QStringLiteral("sample.zq2"));
        CParaMgr none;
        CCfgExchange image;
        sample::fnFillImage(image);
        image.m_strPartNo = QStringLiteral("PN-0815");
        image.m_strMachineKey = key;
        image.fnSetSources(nullptr, nullptr, nullptr, &none);
        CDevInfo id;
        id.fnSetModel(0);
        QString why;
        EXPECT_TRUE(fnSaveImageFile(image, path, id, &why)) << why.toStdString();
        return path;
    }
    template <class W> static W* fnControl(QWidget& w, int id) {
        W* p = w.findChild<W*>(QString::number(id));
        EXPECT_NE(p, nullptr) << id;
        return p;
    }
};

} // namespace

// The texts the tool shares with the editor (the link's failures, the image's refusals) are the
// editor's string table of the tool's language.
TEST_F(VRKToolkitDlgTest, SharedTextsFollowTheToolsLanguage) {
    const struct {
        int code;
        const char* name;
        const char* noResponse;
        const char* noCmdSet;
    } langs[] = {{0, "ENG", "Comm port no response !", "No drive command set!"},
                 {1, "CHT", "通訊埠無回應 !", "沒有驅動器命令集!"},
                 {2, "CHS", "通讯端口无响应 !", "没有驱动器命令集!"}};
    CToolkitUiServices ui;
    IUiServices* prev = fnSetUiServices(&ui);
    for (const auto& l : langs) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(fnSetToolkitLanguage(l.code, kLangFolder));
        EXPECT_EQ(frames::fnFailureText(frames::text::kNoResponse), QString::fromUtf8(l.noResponse));
        EXPECT_EQ(fnUiString(62663, "No drive command set!"), QString::fromUtf8(l.noCmdSet));
    }
    // Without the editor's table the English words stay.
    ASSERT_TRUE(fnSetToolkitLanguage(0, QStringLiteral("/nonexistent")));
    EXPECT_EQ(fnUiString(62663, "No drive command set!"), QStringLiteral("No drive command set!"));
    fnSetUiServices(prev);
}

// The tool's message boxes and questions speak its language to the end: Qt's own buttons too.
TEST_F(VRKToolkitDlgTest, TheButtonsOfMessageBoxesAndQuestionsAreInTheToolsLanguage) {
    const struct {
        int code;
        const char* name;
        const char* ok;
        const char* yes;
        const char* no;
    } langs[] = {{0, "ENG", "OK", "&Yes", "&No"},
                 {1, "CHT", "確定", "是(&Y)", "否(&N)"},
                 {2, "CHS", "确定", "是(&Y)", "否(&N)"}};
    for (const auto& l : langs) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(fnSetToolkitLanguage(l.code, kLangFolder));
        QWidget window;
        CToolkitUiServices ui;
        ui.fnSetWindow(&window);
        QString ok, yes, no;
        CModalScript script;
        script.fnThen([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            ok = box->button(QMessageBox::Ok)->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        script.fnThen([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        ui.fnMessageBox(QStringLiteral("message"));
        EXPECT_FALSE(ui.fnAskYesNo(QStringLiteral("question"), true));
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_EQ(ok.toStdString(), l.ok);
        EXPECT_EQ(yes.toStdString(), l.yes);
        EXPECT_EQ(no.toStdString(), l.no);
    }
}

TEST_F(VRKToolkitDlgTest, TheWindowInEachLanguage) {
    const QString image = fnSampleImage(QStringLiteral("K1"));
    const struct {
        int code;
        const char* name;
        const char* download;
    } langs[] = {{0, "ENG", "Download"}, {1, "CHT", "下載"}, {2, "CHS", "下载"}};
    for (const auto& l : langs) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(fnSetToolkitLanguage(l.code, kLangFolder));
        CCfgExchange cfg;
        CVRKToolkitDlg dlg(nullptr, &cfg);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("VRKToolkit  V2.0.0"));
        EXPECT_EQ(fnControl<QPushButton>(dlg, IDC_TK_DOWNLOAD)->text(), QString::fromUtf8(l.download));
        // No port passes the filter: the start's Online does nothing.
        ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
        EXPECT_EQ(fnControl<QComboBox>(dlg, IDC_TK_PORT)->count(), 0);
        EXPECT_EQ(fnControl<QPushButton>(dlg, IDC_TK_ONLINE)->text(), fnToolkitText("Offline"));
        for (int id : {IDC_TK_PROGRAM, IDC_TK_DH, IDC_TK_MH, IDC_TK_PARAMETER})
            EXPECT_FALSE(fnControl<QCheckBox>(dlg, id)->isEnabled()) << id;

        QTest::keyClicks(fnControl<QLineEdit>(dlg, IDC_TK_IMAGE), image);
        EXPECT_EQ(fnControl<QLabel>(dlg, IDC_TK_PART_NO)->text(),
                  QStringLiteral("PN-0815 (Machine key=xxxx)"));
        for (int id : {IDC_TK_PROGRAM, IDC_TK_DH, IDC_TK_MH})
            EXPECT_TRUE(fnControl<QCheckBox>(dlg, id)->isChecked()) << id;
        EXPECT_FALSE(fnControl<QCheckBox>(dlg, IDC_TK_PARAMETER)->isEnabled());
        EXPECT_EQ(fnLines(fnControl<QListWidget>(dlg, IDC_TK_LOG)),
                  QStringList{fnToolkitText("Load %1 ...finished!").arg(image)});
        QApplication::processEvents();
        EXPECT_TRUE(
            dlg.grab().save(kArtefacts + QStringLiteral("/VRKToolkit_%1.png").arg(QLatin1String(l.name))));
        dlg.close();
    }
}

TEST_F(VRKToolkitDlgTest, DownloadAndGenerateRunOnTheWorkerAndLogIntoTheirLists) {
    const QString image = fnSampleImage();
    CPeerProcess sim;
    ASSERT_TRUE(sim.fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    m_ports.fnAdd(sim.fnPath(), QStringLiteral("Silicon Labs CP210x UART Bridge"));
    CCfgExchange cfg;
    CVRKToolkitDlg dlg(nullptr, &cfg);
    dlg.fnModel().fnSetParaCfgFolder(fnPath(QStringLiteral("ParaCfg")));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The window goes online by itself.
    auto* pOnline = fnControl<QPushButton>(dlg, IDC_TK_ONLINE);
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy() && pOnline->text() == QLatin1String("Online"); }));
    EXPECT_EQ(fnControl<QComboBox>(dlg, IDC_TK_PORT)->count(), 1);

    fnControl<QLineEdit>(dlg, IDC_TK_IMAGE)->setText(image);
    fnAnswerNextModal<CDlgConfirm>(QStringLiteral("1"));
    QTest::mouseClick(fnControl<QPushButton>(dlg, IDC_TK_DOWNLOAD), Qt::LeftButton);
    EXPECT_TRUE(dlg.fnIsBusy());
    EXPECT_FALSE(fnControl<QPushButton>(dlg, IDC_TK_GENERATE)->isEnabled());
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
    EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fnLines(fnControl<QListWidget>(dlg, IDC_TK_LOG)),
              (QStringList{QStringLiteral("Load %1 ...finished!").arg(image),
                           QStringLiteral("Write data to DUT..."),
                           QStringLiteral("Writing \"Section size configuration\"..."),
                           QStringLiteral("Writing \"DV\"..."), QStringLiteral("Writing \"Program\"..."),
                           QStringLiteral("Writing \"DH\"..."), QStringLiteral("Writing \"MH\"..."),
                           QStringLiteral("Burning and verifying..."), QStringLiteral("Finished."),
                           QStringLiteral("================="), QStringLiteral("Finished!")}));
    EXPECT_TRUE(fnControl<QPushButton>(dlg, IDC_TK_GENERATE)->isEnabled());

    // Generate: the upload dialog reads the drive into a new image.
    QTest::mouseClick(fnControl<QPushButton>(dlg, IDC_TK_GENERATE), Qt::LeftButton);
    CDlgToolkitUpload* pUpload = nullptr;
    ASSERT_TRUE(fnWaitUntil([&] { return (pUpload = dlg.findChild<CDlgToolkitUpload*>()) != nullptr; }));
    // A cancelled save dialog reads nothing.
    const int requests = sim.fnLog(QStringLiteral("REQ")).size();
    pUpload->m_fnAskPath = [] { return QString(); };
    QTest::mouseClick(fnControl<QPushButton>(*pUpload, IDC_TK_UPLOAD), Qt::LeftButton);
    EXPECT_FALSE(pUpload->fnIsBusy());
    EXPECT_EQ(sim.fnLog(QStringLiteral("REQ")).size(), requests);
    const QString saved = fnPath(QStringLiteral("read.zq2"));
    pUpload->m_fnAskPath = [saved] { return saved; };
    QTest::mouseClick(fnControl<QPushButton>(*pUpload, IDC_TK_UPLOAD), Qt::LeftButton);
    QListWidget* pLog = fnControl<QListWidget>(*pUpload, IDC_TK_UPLOAD_LOG);
    ASSERT_TRUE(fnWaitUntil([&] { return !pUpload->fnIsBusy() && pLog->count() > 0; }));
    const QStringList lines = fnLines(pLog);
    EXPECT_EQ(lines.first(), QStringLiteral("Read data from DUT..."));
    EXPECT_EQ(lines.last(), QStringLiteral("Finished!"));
    EXPECT_TRUE(lines.contains(QStringLiteral("DH size: 8(Words)")))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(pUpload->grab().save(kArtefacts + QStringLiteral("/VRKToolkit_Upload.png")));
    pUpload->close();

    // Online toggles the link off.
    QTest::mouseClick(pOnline, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
    EXPECT_FALSE(dlg.fnModel().fnIsOnline());
    EXPECT_EQ(pOnline->text(), QStringLiteral("Offline"));
}

// End to end: Movik builds a project, downloads it into one drive and makes an image of it; the
// tool's window writes that image into a second, blank drive, reads the drive back into a new
// image, and the new image holds what Movik's image holds: identity, section sizes, DV, auto-DV,
// DH, MH and part number; the program is in the drive. (The parameter sets are not compared: the
// tool's confirmation clears P5-39, P5-59 and P5-88 before it writes.)
TEST_F(VRKToolkitDlgTest, AnImageOfMovikWrittenByTheWindowReadsBackEqual) {
    // Movik's drive: the project, DH and MH words of its own, parameters of its own.
    CPeerProcess source;
    ASSERT_TRUE(source.fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0"),
                                   QStringLiteral("--para-seed"), QStringLiteral("3")}));
    stMovikOnDrive movik;
    ASSERT_NO_FATAL_FAILURE(
        movik.fnSetUp(source, 62, fnPath(QStringLiteral("EditorParaCfg")), 0x6100, m_ui.m_messages));
    CDeviceBase* pDev = movik.device;
    CDriveCmdSet& cmd = *pDev->fnGetCmdSet();
    const int dh = movik.dh;
    const std::vector<std::uint16_t>& words = movik.words;
    CDevInfo identity;
    ASSERT_TRUE(cmd.fnReadDevIdentity(identity));
    // Movik's images: the whole one the tool writes, and the one of the parts the tool reads.
    CCfgExchange& editor = *CCfgExchange::stFnGetInstance();
    const QString whole = fnPath(QStringLiteral("movik.zq2")),
                  parts = fnPath(QStringLiteral("movik-parts.zq2"));
    for (const auto& [path, bProgram] : {std::pair{whole, true}, std::pair{parts, false}}) {
        editor.fnReset();
        editor.m_bHasProgramDv = bProgram ? 1 : 0;
        editor.m_bHasDh = editor.m_bHasMh = editor.m_bHasParas = 1;
        ASSERT_TRUE(editor.fnUpload(nullptr)) << editor.fnGetLastError().toStdString();
        QString why;
        ASSERT_TRUE(fnSaveImageFile(editor, path, identity, &why)) << why.toStdString();
    }
    editor.fnReset();
    pDev->fnGetLink()->fnClose(true);

    // The tool's window on a blank drive of the same model. Its parameters start as those of
    // Movik's drive: read-only ones (versions, monitors) are the drive's own and never written.
    CPeerProcess target;
    ASSERT_TRUE(target.fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0"),
                                   QStringLiteral("--para-seed"), QStringLiteral("3")}));
    m_ports.fnAdd(target.fnPath(), QStringLiteral("Silicon Labs CP210x UART Bridge"));
    CCfgExchange cfg;
    CVRKToolkitDlg dlg(nullptr, &cfg);
    dlg.fnModel().fnSetParaCfgFolder(fnPath(QStringLiteral("ToolParaCfg")));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* pOnline = fnControl<QPushButton>(dlg, IDC_TK_ONLINE);
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy() && pOnline->text() == QLatin1String("Online"); }));
    fnControl<QLineEdit>(dlg, IDC_TK_IMAGE)->setText(whole);
    for (int id : {IDC_TK_PROGRAM, IDC_TK_DH, IDC_TK_MH, IDC_TK_PARAMETER}) {
        EXPECT_TRUE(fnControl<QCheckBox>(dlg, id)->isEnabled()) << id;
        EXPECT_TRUE(fnControl<QCheckBox>(dlg, id)->isChecked()) << id;
    }
    fnAnswerNextModal<CDlgConfirm>(QStringLiteral("1"));
    QTest::mouseClick(fnControl<QPushButton>(dlg, IDC_TK_DOWNLOAD), Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
    EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    const QStringList written = fnLines(fnControl<QListWidget>(dlg, IDC_TK_LOG));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.last(), QStringLiteral("Finished!")) << written.join(QLatin1Char('|')).toStdString();

    QTest::mouseClick(fnControl<QPushButton>(dlg, IDC_TK_GENERATE), Qt::LeftButton);
    CDlgToolkitUpload* pUpload = nullptr;
    ASSERT_TRUE(fnWaitUntil([&] { return (pUpload = dlg.findChild<CDlgToolkitUpload*>()) != nullptr; }));
    const QString readBack = fnPath(QStringLiteral("read-back.zq2"));
    pUpload->m_fnAskPath = [readBack] { return readBack; };
    QTest::mouseClick(fnControl<QPushButton>(*pUpload, IDC_TK_UPLOAD), Qt::LeftButton);
    QListWidget* pLog = fnControl<QListWidget>(*pUpload, IDC_TK_UPLOAD_LOG);
    ASSERT_TRUE(fnWaitUntil([&] { return !pUpload->fnIsBusy() && pLog->count() > 0; }));
    EXPECT_EQ(fnLines(pLog).last(), QStringLiteral("Finished!"))
        << fnLines(pLog).join(QLatin1Char('|')).toStdString();
    pUpload->close();

    stOpenedImage expected, got;
    ASSERT_TRUE(expected.fnOpen(parts));
    ASSERT_TRUE(got.fnOpen(readBack));
    EXPECT_TRUE(got.identity == expected.identity);
    EXPECT_EQ(got.image.m_dh, std::vector<std::uint16_t>(words.begin(), words.begin() + dh));
    EXPECT_EQ(got.image.m_mh, std::vector<std::uint16_t>(words.begin(), words.begin() + 128));
    // Field by field first, so that a difference names itself.
    const auto fields = [](const CCfgExchange& i) {
        return std::vector<std::int32_t>{
            i.m_nXSize,       i.m_nYSize,           i.m_nDvSectionSize, i.m_nActualDvLen, i.m_nProgramLen,
            i.m_nDhSize,      i.m_nMvSize,          i.m_nTSize,         i.m_nTuSize,      i.m_nTucdSize,
            i.m_nAutoDvStart, i.m_nActualAutoDvLen, i.m_nFatVersion};
    };
    EXPECT_EQ(fields(got.image), fields(expected.image));
    EXPECT_EQ(got.image.m_dv, expected.image.m_dv);
    EXPECT_EQ(got.image.m_autoDv, expected.image.m_autoDv);
    EXPECT_EQ(got.image.m_strPartNo, expected.image.m_strPartNo);
    // The program went into the drive as the image holds it (the tool never reads it back).
    stOpenedImage source_;
    ASSERT_TRUE(source_.fnOpen(whole));
    ASSERT_GT(source_.image.m_program.size(), 2u);
    std::vector<std::uint16_t> code(source_.image.m_program.size() - 2);
    ASSERT_TRUE(dlg.fnModel().fnGetCmdSet()->fnUploadArea(CDriveCmdSet::AREA_CODE, 0,
                                                          static_cast<int>(code.size()), code.data()));
    EXPECT_EQ(code,
              std::vector<std::uint16_t>(source_.image.m_program.begin(), source_.image.m_program.end() - 2));
}

// The about box is in the window's context menu and on F1, in the tool's language; OK closes it.
TEST_F(VRKToolkitDlgTest, AboutBoxFromTheContextMenuAndF1InEachLanguage) {
    const struct {
        int code;
        const char* item;
        const char* title;
        const char* name;
    } langs[] = {{0, "&About VRKToolkit...", "About VRKToolkit", "VRKToolkit, Version 1.0"},
                 {1, "關於 VRKToolkit(&A)...", "關於 VRKToolkit", "VRKToolkit，1.0 版"},
                 {2, "关于 VRKToolkit(&A)...", "关于 VRKToolkit", "VRKToolkit，1.0 版"}};
    for (const auto& l : langs) {
        SCOPED_TRACE(l.code);
        ASSERT_TRUE(fnSetToolkitLanguage(l.code, kLangFolder));
        CCfgExchange cfg;
        CVRKToolkitDlg dlg(nullptr, &cfg);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));

        // The menu and the box run their own loops: what answers them is set up first.
        QStringList seen;
        auto fnReadAndClose = [&seen] {
            auto* pTimer = new QTimer;
            QObject::connect(pTimer, &QTimer::timeout, [pTimer, &seen] {
                auto* pAbout = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
                if (!pAbout)
                    return;
                pTimer->stop();
                pTimer->deleteLater();
                seen << pAbout->windowTitle() << pAbout->findChild<QLabel*>(QStringLiteral("name"))->text();
                QTest::mouseClick(pAbout->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
            });
            pTimer->start(10);
        };
        QStringList items;
        auto* pMenuTimer = new QTimer;
        QObject::connect(pMenuTimer, &QTimer::timeout, [pMenuTimer, &items] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu)
                return;
            pMenuTimer->stop();
            pMenuTimer->deleteLater();
            for (QAction* a : pMenu->actions())
                items << a->text();
            QTest::keyClick(pMenu, Qt::Key_Down);
            QTest::keyClick(pMenu, Qt::Key_Return);
        });
        pMenuTimer->start(10);
        fnReadAndClose();

        // A right click on the window's surface shows its menu with the item.
        auto* pTitle = fnControl<QLabel>(dlg, IDC_TK_TITLE);
        const QPoint at = pTitle->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, pTitle->mapToGlobal(at));
        QCoreApplication::sendEvent(pTitle, &menuEvent);
        ASSERT_TRUE(fnWaitUntil([&] { return seen.size() == 2; }));
        EXPECT_EQ(items, QStringList{QString::fromUtf8(l.item)});
        EXPECT_EQ(seen, (QStringList{QString::fromUtf8(l.title), QString::fromUtf8(l.name)}));

        // F1 opens the same box.
        seen.clear();
        fnReadAndClose();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClick(&dlg, Qt::Key_F1);
        ASSERT_TRUE(fnWaitUntil([&] { return seen.size() == 2; }));
        EXPECT_EQ(seen.last(), QString::fromUtf8(l.name));
    }
}

// Paths typed into the port box one after the other: each is listed with a number of its own, and
// Enter on a typed path connects on it, from offline as from online on another port.
TEST_F(VRKToolkitDlgTest, EachTypedPortHasItsOwnNumberAndEnterConnectsOnIt) {
    CPeerProcess first, second;
    ASSERT_TRUE(first.fnStartSim({}));
    ASSERT_TRUE(second.fnStartSim({}));
    CCfgExchange cfg;
    CVRKToolkitDlg dlg(nullptr, &cfg);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* pOnline = fnControl<QPushButton>(dlg, IDC_TK_ONLINE);
    auto* pPort = fnControl<QComboBox>(dlg, IDC_TK_PORT);
    auto* pLog = fnControl<QListWidget>(dlg, IDC_TK_LOG);
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
    EXPECT_EQ(pOnline->text(), QStringLiteral("Offline"));
    const auto type = [&](const QString& path) {
        pPort->lineEdit()->setFocus();
        pPort->lineEdit()->selectAll();
        QTest::keyClicks(pPort->lineEdit(), path);
        QTest::keyClick(pPort->lineEdit(), Qt::Key_Return);
    };
    // A path with no port behind it: listed, and the tool stays offline.
    type(fnPath(QStringLiteral("no-such-port")));
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
    EXPECT_EQ(pOnline->text(), QStringLiteral("Offline"));
    // A drive's port typed next: online without the button; then another drive's port.
    for (const CPeerProcess* sim : {&first, &second}) {
        type(sim->fnPath());
        EXPECT_TRUE(fnWaitUntil([&] {
            return !dlg.fnIsBusy() && pOnline->text() == QLatin1String("Online");
        })) << sim->fnPath().toStdString()
            << ": " << fnLines(pLog).join(u'|').toStdString();
        EXPECT_EQ(pPort->currentText(), fnToolkitPortText(dlg.fnModel().fnGetPorts().back()));
    }
    ASSERT_EQ(pPort->count(), 3);
    QSet<int> numbers;
    for (int i = 0; i < pPort->count(); ++i)
        numbers.insert(pPort->itemData(i).toInt());
    EXPECT_EQ(numbers.size(), 3) << "each typed path has a number of its own";
    EXPECT_EQ(CComPortPaths::stFnGetPath(pPort->itemData(2).toInt()), second.fnPath());
}

// Started from the editor's Online menu, the tool comes up in the editor's language, on the
// editor's port and station, whatever its own profile and the system's locale say.
TEST_F(VRKToolkitDlgTest, StartedByTheEditorItTakesTheEditorsLanguagePortAndStation) {
    QProcessEnvironment env;
    EXPECT_EQ(fnGetToolkitStartLanguage(env), fnGetToolkitDefaultLanguage());
    for (int lang : {0, 1, 2}) {
        fnWriteToolHandOver({lang, QString(), -1}, env);
        EXPECT_EQ(fnGetToolkitStartLanguage(env), lang);
    }

    CPeerProcess listed, editors;
    ASSERT_TRUE(listed.fnStartSim({}));
    ASSERT_TRUE(editors.fnStartSim({QStringLiteral("--station"), QStringLiteral("7")}));
    m_ports.fnAdd(listed.fnPath(), QStringLiteral("Silicon Labs CP210x UART Bridge"));
    fnWriteToolHandOver({1, editors.fnPath(), 7}, env);
    const stToolHandOver handOver = fnReadToolHandOver(env);
    CCfgExchange cfg;
    CVRKToolkitDlg dlg(nullptr, &cfg);
    dlg.fnTakeHandOver(handOver.strPortPath, handOver.nStation);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* pOnline = fnControl<QPushButton>(dlg, IDC_TK_ONLINE);
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
    EXPECT_EQ(pOnline->text(), QStringLiteral("Online"))
        << fnLines(fnControl<QListWidget>(dlg, IDC_TK_LOG)).join(u'|').toStdString();
    EXPECT_EQ(dlg.fnModel().fnGetPorts().at(dlg.fnModel().fnGetSelectedIndex()).strPath, editors.fnPath());
    EXPECT_EQ(fnControl<QLineEdit>(dlg, IDC_TK_STATION)->text(), QStringLiteral("7"));
    EXPECT_EQ(dlg.fnModel().fnGetStation(), 7);
    EXPECT_TRUE(listed.fnLog(QStringLiteral("REQ")).isEmpty()) << "the listed port is left alone";
}
