// A technician's journey: the engineer writes the download image of a built project from the
// editor into a file; the technician puts it into a second drive with the download tool and reads
// that drive back into a new file; the editor then finds the second drive's program equal to the
// project ("Match.").

#include "app/tests/FrameTestSupport.h"

#include "app/DlgUpload.h"
#include "ui/FrameCommands.h"
#include "foundation/Clock.h"
#include "foundation/FileContainer.h"
#include "foundation/tests/WaitFor.h"
#include "link/ParaMgr.h"
#include "taskmgr/CfgExchange.h"
#include "toolkit/VRKToolkitDlg.h"
#include "toolkit/core/tests/ToolkitTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kShots = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/journeys");

// Saves a grab of the widget as <name>.png in kShots, creating the folder first; whether the save
// succeeded is not checked, so a missing picture does not fail the journey.
void fnShot(QWidget* w, const QString& name) {
    QDir().mkpath(kShots);
    w->grab().save(kShots + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Collects the rows' texts in order, so a log can be checked by its last line or joined into a
// failure message.
QStringList fnLines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Finds a child control by the object name that holds its numeric id; a missing one adds a
// non-fatal failure naming the id and still returns null, so the test does not stop here.
template <class W> W* fnControl(QWidget& w, int id) {
    W* p = w.findChild<W*>(QString::number(id));
    EXPECT_NE(p, nullptr) << id;
    return p;
}

class ImageJourney : public FrameTest {
protected:
    // The sample project copied where the journey may write beside it, opened and built.
    void fnOpenSample() {
        const QString folder = m_profile.filePath(QStringLiteral("work"));
        QDir().mkpath(folder);
        const QString copy = folder + QStringLiteral("/Sample.qpf");
        // The fixture is copied only when no copy exists yet, so the second call in the journey
        // reuses the copy already in the work folder.
        if (!QFile::exists(copy)) {
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), copy));
            // QFile::copy keeps the source's permissions; owner read and write let the editor
            // write beside the project.
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        ASSERT_TRUE(m_app->fnOpenProject(folder, QStringLiteral("Sample.qpf"), false))
            << m_app->fnGetLastOpenError().toStdString();
        // Marking the project as needing a build makes ID_COMPILE build it even when the copy was
        // built before; the assert then shows the build finished.
        m_app->fnGetProject()->fnSetNeedCompile(true);
        fnCommand(ID_COMPILE);
        ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile());
    }
};

} // namespace

TEST_F(ImageJourney, AnImageFromTheEditorGoesIntoASecondDriveThroughTheDownloadTool) {
    // The second drive is the technician's target; fnStartSim starts the drive the editor connects
    // to first, each with a burn delay of zero.
    CPeerProcess second;
    ASSERT_TRUE(second.fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    // The manual clock replaces the program's clock for the journey and the previous one is put
    // back at the end.
    CManualClock clock;
    IClock* pPrevClock = fnSetClock(&clock);

    // The engineer: the project built, downloaded into the first drive, its image into a file.
    fnStart();
    fnOpenSample();
    {
        CModalScript script;
        script.m_bPassProgress = true;
        fnCommand(ID_DOWNLOAD);
        ASSERT_TRUE(fnOnline());
    }
    const QString image = m_profile.filePath(QStringLiteral("Machine.zq2"));
    {
        // The script's steps run in order: OK is clicked, the image path is given to the file
        // chooser, then the callback acts on the upload dialog once it shows.
        CModalScript script;
        script.m_bPassProgress = true;
        script.fnClickOk();
        script.fnChooseFile(image);
        script.fnThen([&](QWidget* w) {
            auto* dlg = qobject_cast<CDlgUpload*>(w);
            ASSERT_NE(dlg, nullptr);
            // The dialog works in the background; the wait ends when it is idle and the file
            // exists, and its log lines joined with '|' explain a timeout.
            EXPECT_TRUE(fnWaitUntil([&] { return !dlg->fnIsWorking() && QFile::exists(image); }))
                << dlg->fnLines().join(QLatin1Char('|')).toStdString();
            fnShot(dlg, QStringLiteral("image-1-editor-writes-the-file"));
            dlg->close();
        });
        fnCommand(ID_WRITE_IMAGE);
        // A step still pending would mean one of the expected windows never showed.
        EXPECT_EQ(script.fnPending(), 0);
    }
    ASSERT_TRUE(QFile::exists(image));
    fnCommand(ID_ONLINE); // offline: the first drive's port is free again
    // The project is marked unmodified before the app is destroyed, so closing it finds nothing
    // unsaved.
    m_app->fnGetProject()->fnSetModified(false);
    m_app.reset();

    // The technician: the download tool on the second drive.
    {
        // For the tool's lifetime, messages go to the scripted UI and the port list holds only the
        // second drive's path under an adapter's description; both are reset at the end of this
        // block.
        CScriptedUi ui;
        IUiServices* pPrevUi = fnSetUiServices(&ui);
        CListedPorts ports;
        ports.fnAdd(second.fnPath(), QStringLiteral("Silicon Labs CP210x UART Bridge"));
        fnSetComPortSource(&ports);
        CCfgExchange cfg;
        CVRKToolkitDlg dlg(nullptr, &cfg);
        dlg.fnModel().fnSetParaCfgFolder(m_profile.filePath(QStringLiteral("ParaCfg")));
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        auto* online = fnControl<QPushButton>(dlg, IDC_TK_ONLINE);
        ASSERT_TRUE(
            fnWaitUntil([&] { return !dlg.fnIsBusy() && online->text() == QLatin1String("Online"); }));
        fnControl<QLineEdit>(dlg, IDC_TK_IMAGE)->setText(image);
        // The download's confirmation is answered by clicking its button whose object name is "1",
        // if it has one.
        CModalScript confirm;
        confirm.fnThen([](QWidget* w) {
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("1")))
                QTest::mouseClick(b, Qt::LeftButton);
        });
        QTest::mouseClick(fnControl<QPushButton>(dlg, IDC_TK_DOWNLOAD), Qt::LeftButton);
        ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
        const QStringList log = fnLines(fnControl<QListWidget>(dlg, IDC_TK_LOG));
        // Any message shown through the scripted UI counts as a failure, and the log must end in
        // "Finished!" after a burn step.
        EXPECT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log.value(log.size() - 1), QStringLiteral("Finished!"))
            << log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Burning and verifying...")));
        fnShot(&dlg, QStringLiteral("image-2-tool-writes-the-second-drive"));

        // Read back into a new file: the machine's data (DH, MH) as the engineer's file holds them;
        // the program itself is compared by the editor below.
        QTest::mouseClick(fnControl<QPushButton>(dlg, IDC_TK_GENERATE), Qt::LeftButton);
        CDlgToolkitUpload* upload = nullptr;
        // The Generate click creates the read-back dialog as a child of the tool; the wait polls
        // findChild until it appears and keeps it in upload.
        ASSERT_TRUE(fnWaitUntil([&] { return (upload = dlg.findChild<CDlgToolkitUpload*>()) != nullptr; }));
        const QString readBack = m_profile.filePath(QStringLiteral("ReadBack.zq2"));
        // Replacing m_fnAskPath makes the dialog write to readBack instead of asking for a path.
        upload->m_fnAskPath = [readBack] { return readBack; };
        for (int box : {IDC_TK_DH, IDC_TK_MH})
            fnControl<QCheckBox>(*upload, box)->setChecked(true);
        QTest::mouseClick(fnControl<QPushButton>(*upload, IDC_TK_UPLOAD), Qt::LeftButton);
        QListWidget* upLog = fnControl<QListWidget>(*upload, IDC_TK_UPLOAD_LOG);
        // Waiting for a non-empty log as well as idleness keeps the wait from ending before the
        // upload has started.
        ASSERT_TRUE(fnWaitUntil([&] { return !upload->fnIsBusy() && upLog->count() > 0; }));
        EXPECT_EQ(fnLines(upLog).value(upLog->count() - 1), QStringLiteral("Finished!"))
            << fnLines(upLog).join(QLatin1Char('|')).toStdString();
        fnShot(upload, QStringLiteral("image-3-tool-reads-it-back"));
        upload->close();
        QTest::mouseClick(online, Qt::LeftButton); // offline
        ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));

        CCfgExchange written, read;
        CParaMgr paraW, paraR;
        // Each exchange is given only a parameter manager of its own, so the two files are read
        // apart.
        written.fnSetSources(nullptr, nullptr, nullptr, &paraW);
        read.fnSetSources(nullptr, nullptr, nullptr, &paraR);
        QString why;
        ASSERT_EQ(fnOpenImageFile(written, image, &why), CR_OK) << why.toStdString();
        ASSERT_EQ(fnOpenImageFile(read, readBack, &why), CR_OK) << why.toStdString();
        // Non-empty program and DH in the written file keep the equality checks below from passing
        // on two empty files.
        EXPECT_FALSE(written.m_program.empty());
        EXPECT_FALSE(written.m_dh.empty());
        EXPECT_EQ(read.m_dh, written.m_dh);
        EXPECT_EQ(read.m_mh, written.m_mh);
        fnSetComPortSource(nullptr);
        fnSetUiServices(pPrevUi);
    }

    // The engineer again, now on the second drive: its program is the project's.
    CComPortPaths::stFnSetPath(kPort, second.fnPath());
    fnStart();
    fnOpenSample();
    {
        CModalScript script;
        script.m_bPassProgress = true;
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnWaitUntil([&] { return fnOnline(); }));
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    CModalScript script;
    script.m_bPassProgress = true;
    // The compare's result box is answered OK; its only message must be "Match.", so any other
    // message fails the journey.
    script.fnAnswer(QMessageBox::Ok);
    fnCommand(ID_COMPARE);
    EXPECT_EQ(script.m_messages, QStringList{QStringLiteral("Match.")});
    fnShot(&fnFrame(), QStringLiteral("image-4-editor-compares-the-second-drive"));
    // The program's previous clock is put back after the journey.
    fnSetClock(pPrevClock);
}
