#pragma once

// The commissioning panel (dialog 460): a thin window over CIoTestModel. Every control carries
// its id as its object name; the model's rules decide, the dialog copies what the model shows
// onto its widgets and hands clicks, presses, releases and edits back.

#include "online/core/IoTestModel.h"

#include <QDialog>
#include <QHash>
#include <QPushButton>

#include <memory>

class QTimer;
class CFrameWindow;
class CDeviceBase;

// A bit-bound button of the panel: a momentary one reports its press and release.
class CIOButton : public QPushButton {
    Q_OBJECT
public:
    CIOButton(int id, const QString& caption, QWidget* parent);

signals:
    void bitPressed(int id);
    void bitReleased(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nId;
    bool m_bHeld = false;
};

class CDlgIO_Test : public QDialog, private IIoTestHost {
    Q_OBJECT
public:
    CDlgIO_Test(ICmdImpl* pProvider, IIoTestHost* pHost, QWidget* parent = nullptr);
    ~CDlgIO_Test() override;

    CIoTestModel& fnModel() { return *m_pModel; }
    // The control of an id, null for none.
    QWidget* fnControl(int id) const { return m_controls.value(id); }
    // Runs the opening (as the dialog does when it is first shown); true when it completed.
    bool fnInitialise();
    bool fnIsTimerActive() const;
    // Copies the model's state onto the widgets.
    void fnSync();

    // Escape and the close button: closes unless the drive could not leave its commissioning
    // mode and the user keeps the panel.
    void reject() override;

    // Opens the panel modally for the frame's current device.
    static void stFnRun(CFrameWindow& frame, CDeviceBase& device);
    // Installs the panel on the frame's commissioning command.
    static void stFnInstall();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // IIoTestHost, forwarded to the frame's host; poll messages wait while drive work runs.
    bool fnIsOnline() override;
    void fnSwitchOnline() override;
    bool fnRunDriveWork(const QString& title, const std::function<bool()>& work) override;

    void _fnBuild();
    QWidget* _fnAdd(QWidget* w, int id);
    void _fnConnect();
    // A click whose work runs here (through the host's drive work): dropped while the panel is
    // busy with the drive.
    void _fnAfter(const std::function<void()>& op);
    // A click that acts on the drive: queued for the panel's worker.
    void _fnCommand(std::function<void()> op,
                    CIoTestModel::ECommand kind = CIoTestModel::ECommand::kDroppable);
    // A drive command has ended: its results shown, a waiting close done.
    void _fnCommandDone();
    bool _fnTryClose();

    IIoTestHost* m_pHost;
    std::unique_ptr<CIoTestModel> m_pModel;
    QHash<int, QWidget*> m_controls;
    QTimer* m_pTimer = nullptr;
    bool m_bInitialised = false;
    bool m_bBusy = false;
    bool m_bClosed = false;
    // Closing was asked for while a drive command was under way.
    bool m_bCloseWanted = false;
};
