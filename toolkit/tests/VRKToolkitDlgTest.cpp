// The download tool's window over a simulated drive: real widgets and real clicks, the drive
// work on the window's worker; screenshots of the window in the three languages land in
// <build>/test-artefacts/toolkit.
#include "toolkit/ToolkitUi.h"
#include "toolkit/VRKToolkitDlg.h"

#include "foundation/tests/WaitFor.h"
#include "taskmgr/tests/ImageSample.h"
#include "toolkit/core/tests/ToolkitTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
        EXPECT_EQ(fnControl<QLabel>(dlg, IDC_TK_PART_NO)->text(), QStringLiteral("PN-0815 (Machine key=xxxx)"));
        for (int id : {IDC_TK_PROGRAM, IDC_TK_DH, IDC_TK_MH})
            EXPECT_TRUE(fnControl<QCheckBox>(dlg, id)->isChecked()) << id;
        EXPECT_FALSE(fnControl<QCheckBox>(dlg, IDC_TK_PARAMETER)->isEnabled());
        EXPECT_EQ(fnLines(fnControl<QListWidget>(dlg, IDC_TK_LOG)),
                  QStringList{fnToolkitText("Load %1 ...finished!").arg(image)});
        QApplication::processEvents();
        EXPECT_TRUE(dlg.grab().save(kArtefacts + QStringLiteral("/VRKToolkit_%1.png").arg(QLatin1String(l.name))));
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
              (QStringList{QStringLiteral("Load %1 ...finished!").arg(image), QStringLiteral("Write data to DUT..."),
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
    EXPECT_TRUE(lines.contains(QStringLiteral("DH size: 8(Words)"))) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(pUpload->grab().save(kArtefacts + QStringLiteral("/VRKToolkit_Upload.png")));
    pUpload->close();

    // Online toggles the link off.
    QTest::mouseClick(pOnline, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return !dlg.fnIsBusy(); }));
    EXPECT_FALSE(dlg.fnModel().fnIsOnline());
    EXPECT_EQ(pOnline->text(), QStringLiteral("Offline"));
}
