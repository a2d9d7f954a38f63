#pragma once

// The download tool's tests: a recording main window, scripted message boxes and questions, a
// machine with the ports a test gives it, and a simulated drive reached through one of them.

#include "toolkit/core/ToolkitModel.h"

#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "link/ComPortPaths.h"
#include "link/tests/PeerProcess.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <vector>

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
    void fnAdd(const QString& path, const QString& friendlyName) { m_ports << stSystemPort{path, QString(), friendlyName}; }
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
    bool fnStartDrive(CPeerProcess& sim, CToolkitModel& model, const QString& driveModel = QStringLiteral("K-T"),
                      const QStringList& extra = {}) {
        QStringList args{QStringLiteral("--model"), driveModel, QStringLiteral("--burn-delay"), QStringLiteral("0")};
        // A Q7 drive always runs at 2 Mbit/s.
        if (driveModel == QLatin1String("Q7"))
            args << QStringLiteral("--baud") << QStringLiteral("501");
        if (!sim.fnStartSim(args + extra))
            return false;
        m_ports.m_ports.clear();
        m_ports.fnAdd(sim.fnPath(), driveModel == QLatin1String("Q7") ? QStringLiteral("VRKA-Q7 Servo Drive")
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

    CScriptedUi m_ui;
    CManualClock m_clock;
    CListedPorts m_ports;
    QTemporaryDir m_dir;
};
