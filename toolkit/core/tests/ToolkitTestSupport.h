#pragma once

// The download tool's tests: a recording main window, scripted message boxes and questions, a
// machine with the ports a test gives it, and a simulated drive reached through one of them.

#include "toolkit/core/ToolkitModel.h"

#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "link/ComPortPaths.h"
#include "link/tests/PeerProcess.h"
#include "assembler/ZqMPServices.h"
#include "foundation/FileContainer.h"
#include "foundation/Storage.h"
#include "foundation/Profile.h"
#include "link/DriveCmdSet.h"
#include "link/ModbusMaster.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// An image file opened with a parameter set of its own: the image's streams as a save writes
// them, and the identity it was saved with.
struct stOpenedImage {
    CParaMgr paras;
    CCfgExchange image;
    CDevInfo identity;
    QByteArray streams;
    bool fnOpen(const QString& path) {
        image.fnSetSources(nullptr, nullptr, nullptr, &paras);
        CStoragePtr root;
        if (fnLoadStorageFile(path, FK_IMAGE, root) != CR_OK || fnFailed(identity.fnLoad(root.get())) ||
            image.fnLoad(root.get()) != S_OK)
            return false;
        CStoragePtr again = CStorage::fnCreateRoot();
        return image.fnSave(again.get()) == S_OK && again->fnSaveToMemory(streams) == S_OK;
    }
};

class CQuietOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { m_lines << text; }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override {}
    QStringList m_lines;
};

// Movik's side of an image: the sample project built and downloaded into a simulated drive
// through the editor's own link (COM port number port), the drive then given DH and MH words of
// its own (words, from firstWord on).
struct stMovikOnDrive {
    CQuietOutput out;
    std::unique_ptr<CProject> project;
    CDeviceBase* device = nullptr;
    CTaskMgrBase* taskMgr = nullptr;
    std::vector<std::uint16_t> words;
    int dh = 0;

    // Builds and downloads; failures are the caller's assertions (pMessages: the boxes so far).
    void fnSetUp(const CPeerProcess& sim, int port, const QString& paraFolder, std::uint16_t firstWord,
                 const QStringList& messages) {
        fnSetZqMPOutput(&out);
        fnInstallTaskMgrFactory();
        CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
        CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
        QString error;
        project = CProject::stFnOpenFile(
            QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), error);
        ASSERT_TRUE(project) << error.toStdString();
        device = project->fnGetCurDevice();
        taskMgr = static_cast<CTaskMgrBase*>(device->fnGetTaskMgr());
        ASSERT_TRUE(taskMgr->fnBuildProgram()) << out.m_lines.join(QLatin1Char('\n')).toStdString();
        CComPortPaths::stFnSetPath(port, sim.fnPath());
        ASSERT_EQ(device->fnGetLink()->fnOpen(port, 7, 6), 1);
        device->fnGetParaMgr().fnSetCfgFolder(paraFolder);
        ASSERT_TRUE(taskMgr->fnDownload()) << messages.join(QLatin1Char('\n')).toStdString();
        dh = taskMgr->fnGetDhSectionLen();
        ASSERT_GT(dh, 0);
        words.resize(static_cast<std::size_t>(std::max(dh, 128)));
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<std::uint16_t>(firstWord + 7 * i);
        CDriveCmdSet& cmd = *device->fnGetCmdSet();
        cmd.fnDownloadDH(dh, words.data());
        cmd.fnDownloadMH(128, words.data());
    }
    ~stMovikOnDrive() {
        if (device && device->fnGetLink())
            device->fnGetLink()->fnClose(true);
        fnSetZqMPOutput(nullptr);
    }
};

// Message boxes recorded, questions answered as the test says.
class CScriptedUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_messages << text; }
    bool fnAskYesNo(const QString& text, bool) override {
        m_questions << text;
        return m_bAnswer;
    }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        path.clear();
        return false;
    }
    QStringList m_messages;
    QStringList m_questions;
    bool m_bAnswer = true;
};

// A log list with its progress bar, as a dialog shows them.
class CRecordingLog : public IToolkitLog {
public:
    void fnAddLogLine(const QString& text) override {
        m_lines << text;
        m_times.push_back(fnGetClock()->fnNowMs());
    }
    void fnClearLog() override {
        m_lines.clear();
        m_times.clear();
    }
    // The clock's time between the first lines of two texts; -1 when either is missing.
    std::int64_t fnTimeBetween(const QString& first, const QString& second) const {
        const qsizetype a = m_lines.indexOf(first), b = m_lines.indexOf(second);
        return a < 0 || b < 0 ? -1 : m_times[static_cast<size_t>(b)] - m_times[static_cast<size_t>(a)];
    }
    void fnShowProgress(int percent) override {
        m_progress.push_back(percent);
        m_bProgressShown = true;
    }
    void fnHideProgress() override { m_bProgressShown = false; }
    QStringList m_lines;
    std::vector<std::int64_t> m_times;
    std::vector<int> m_progress;
    bool m_bProgressShown = false;
};

// The main window.
class CRecordingWindow : public IToolkitUi {
public:
    void fnAddLogLine(const QString& text) override { m_log.fnAddLogLine(text); }
    void fnClearLog() override { m_log.fnClearLog(); }
    void fnShowProgress(int percent) override { m_log.fnShowProgress(percent); }
    void fnHideProgress() override { m_log.fnHideProgress(); }
    void fnShowOnline(bool bOnline) override { m_bOnline = bOnline; }
    void fnShowStation(int station) override { m_nStation = station; }
    bool fnConfirmServoOff() override {
        ++m_nConfirms;
        return m_bConfirm;
    }
    CRecordingLog m_log;
    bool m_bOnline = false;
    int m_nStation = -1;
    bool m_bConfirm = true;
    int m_nConfirms = 0;
};

// The machine's ports as the test lists them.
class CListedPorts : public IComPortSource {
public:
    QList<stSystemPort> fnListPorts() override { return m_ports; }
    void fnAdd(const QString& path, const QString& friendlyName) {
        m_ports << stSystemPort{path, QString(), friendlyName};
    }
    QList<stSystemPort> m_ports;
};

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnSetUiServices(&m_ui);
        fnSetClock(&m_clock);
        CToolkitProfile().remove(QStringLiteral("CHCT_COMM"));
        CComPortPaths::stFnClearOverrides();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        CComPortPaths::stFnClearOverrides();
        CToolkitProfile().remove(QStringLiteral("CHCT_COMM"));
        fnResetCoreContext();
    }
    QString fnPath(const QString& name) const { return m_dir.filePath(name); }

    // A simulated drive of a model on a port whose name passes that model's filter, listed for
    // the tool's model.
    bool fnStartDrive(CPeerProcess& sim, CToolkitModel& model,
                      const QString& driveModel = QStringLiteral("K-T"), const QStringList& extra = {}) {
        QStringList args{QStringLiteral("--model"), driveModel, QStringLiteral("--burn-delay"),
                         QStringLiteral("0")};
        // A Q7 drive always runs at 2 Mbit/s.
        if (driveModel == QLatin1String("Q7"))
            args << QStringLiteral("--baud") << QStringLiteral("501");
        if (!sim.fnStartSim(args + extra))
            return false;
        m_ports.m_ports.clear();
        m_ports.fnAdd(sim.fnPath(), driveModel == QLatin1String("Q7")
                                        ? QStringLiteral("VRKA-Q7 Servo Drive")
                                        : QStringLiteral("Silicon Labs CP210x UART Bridge"));
        model.fnBuildPortList(m_ports);
        return model.fnGetPorts().size() == 1;
    }
    // The drive's block writes (0xF5) so far.
    static int fnBlockWrites(const CPeerProcess& sim) {
        int n = 0;
        for (const QString& l : sim.fnLog(QStringLiteral("REQ")))
            if (l.mid(2, 2).toUpper() == QLatin1String("F5"))
                ++n;
        return n;
    }

    // The drive's write requests (0x06, 0x10, 0xF5) from the from-th request on, as
    // "function:register" (0xF5: "F5:area").
    static QStringList fnWrites(const CPeerProcess& sim, qsizetype from = 0) {
        QStringList writes;
        const QStringList reqs = sim.fnLog(QStringLiteral("REQ"));
        for (qsizetype i = from; i < reqs.size(); ++i) {
            const QString l = reqs[i].toUpper();
            const QString fc = l.mid(2, 2);
            if (fc == QLatin1String("06") || fc == QLatin1String("10"))
                writes << fc + QLatin1Char(':') + l.mid(4, 4);
            else if (fc == QLatin1String("F5"))
                writes << fc + QLatin1Char(':') + l.mid(4, 2);
        }
        return writes;
    }

    CScriptedUi m_ui;
    CManualClock m_clock;
    CListedPorts m_ports;
    QTemporaryDir m_dir;
};
