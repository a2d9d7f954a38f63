#pragma once

// What the commissioning panel's tests share: UI services that record every box and answer
// questions from a script, a host whose online state is a flag, and a panel model over a drive
// simulator.

#include "online/core/IoTestModel.h"

#include "foundation/UiServices.h"
#include "link/ComPortPaths.h"
#include "link/tests/SimDriveLink.h"

#include <deque>
#include <memory>

class CRecordingUi : public IUiServices {
public:
    QStringList messages;
    QStringList questions;
    // Answers in order; when none is left, bDefaultAnswer.
    std::deque<bool> answers;
    bool bDefaultAnswer = true;

    CRecordingUi() { m_pPrev = fnSetUiServices(this); }
    ~CRecordingUi() override { fnSetUiServices(m_pPrev); }
    void fnMessageBox(const QString& text) override { messages << text; }
    bool fnAskYesNo(const QString& text, bool) override {
        questions << text;
        if (answers.empty())
            return bDefaultAnswer;
        const bool b = answers.front();
        answers.pop_front();
        return b;
    }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    // Numbered: the string table answers each id with "<id>", so a test sees which texts came
    // from the language tables.
    bool numbered = false;
    QString fnLoadString(int id) override { return numbered ? QStringLiteral("<%1>").arg(id) : QString(); }

private:
    IUiServices* m_pPrev = nullptr;
};

class CFlagHost : public IIoTestHost {
public:
    bool bOnline = true;
    int nSwitches = 0;
    // The titles of the drive work, as the progress shows them.
    QStringList titles;
    bool fnIsOnline() override { return bOnline; }
    bool fnRunDriveWork(const QString& title, const std::function<bool()>& work) override {
        titles << title;
        return work();
    }
    void fnSwitchOnline() override {
        ++nSwitches;
        bOnline = !bOnline;
    }
};

// A panel model over a drive simulator started with the given options.
struct CPanelOnSim {
    CSimDriveLink drive;
    CFlagHost host;
    CRecordingUi ui;
    std::unique_ptr<CIoTestModel> panel;

    bool fnStart(const QStringList& args = {}) {
        if (!drive.fnStart(83, args))
            return false;
        panel = std::make_unique<CIoTestModel>(&drive.device, &host);
        return true;
    }
    // Opens the panel as the dialog does, the worker parked so that the tests poll themselves.
    bool fnOpen() {
        if (!panel->fnInitDrive() || !panel->fnInitFinish())
            return false;
        panel->fnSetWorkerState(CIoTestModel::STATE_PARK);
        fnPoll();
        return true;
    }
    void fnPoll() {
        panel->fnPollCycle();
        panel->fnDispatchPending();
    }
    ~CPanelOnSim() {
        panel.reset();
        CComPortPaths::stFnClearOverrides();
    }
    // Single-register writes (0x06) the drive saw, as "register=value" in hexadecimal.
    QStringList fnRegisterWrites() const {
        QStringList out;
        for (const QString& l : drive.fnRequests(QStringLiteral("06")))
            out << l.mid(4, 4) + QLatin1Char('=') + l.mid(8, 4);
        return out;
    }
    std::uint16_t fnDv(int word) { return drive.fnArea(CDriveCmdSet::AREA_DV, word, 1)[0]; }
    std::int32_t fnPosition(int axis) {
        std::uint16_t w[2] = {};
        EXPECT_TRUE(drive.cmd.fnReadParas(0, 10, 2, w, axis));
        return static_cast<std::int32_t>(w[0] | (static_cast<std::uint32_t>(w[1]) << 16));
    }
};
