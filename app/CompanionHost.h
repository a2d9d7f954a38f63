#pragma once

#include "app/core/CompanionTool.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <array>
#include <map>

class CDeviceBase;
class QMdiArea;

// The view that hosts a companion program's window (document type 6). It draws nothing: the
// tool's window covers it. Its size goes to the tool; its end tells the device's host.
class CHvqSoftView : public QWidget {
    Q_OBJECT
public:
    CHvqSoftView(CDeviceBase* pDevice, int kind, int code, const QString& funText,
                 QWidget* pParent = nullptr);
    ~CHvqSoftView() override;
    int fnKind() const { return m_nKind; }
    int fnCode() const { return m_nCode; }
    void fnSetCode(int code) { m_nCode = code; }
    // Kind 0: the view's rectangle on the screen to the tool (codes 6 and 5).
    void fnFitToolWindow();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    CDeviceBase* m_pDevice;
    int m_nKind;
    int m_nCode;
    QString m_strFunText;
};

// The companion programs of the project's devices: one launcher per kind and device, the window
// hosting each kind, and the messages of code 123456 to the drive configuration tool.
class CCompanionHost {
public:
    static CCompanionHost& stFnGetInstance();

    // A function of the drive configuration tool (9, 11, 13, 15, 17) in the device's host
    // window of kind 0 (made once, reused with a new caption).
    QMdiSubWindow* fnOpenDriveToolFunction(CDeviceBase& device, int code, QMdiArea* pArea);
    // The operator-panel editor in its own host window ("HMI").
    QMdiSubWindow* fnOpenPanelEditor(CDeviceBase& device, QMdiArea* pArea);
    CCompanionTool& fnTool(CDeviceBase* pDevice, int kind);
    QMdiSubWindow* fnHostFrame(CDeviceBase* pDevice, int kind);

    // From the host view: a function's view closes, then the device forgets it.
    void fnOnViewClosed(CDeviceBase* pDevice, int kind, int code);
    // A device goes away: its tool windows are given back to the desktop.
    void fnForgetDevice(CDeviceBase* pDevice);
    // The project goes away: every device's tools are given back.
    void fnForgetAll();

    // Codes 5 and 6 go out only while this is set (cleared in the full-screen layout).
    bool m_bPositionUpdates = true;

private:
    struct stDeviceCompanions {
        std::array<CCompanionTool, 2> tools{CCompanionTool(0), CCompanionTool(1)};
        std::array<QPointer<QMdiSubWindow>, 2> frames;
    };
    QMdiSubWindow* fnOpen(CDeviceBase& device, int kind, int code, const QString& caption,
                          const QString& funText, QMdiArea* pArea);
    std::map<CDeviceBase*, stDeviceCompanions> m_devices;
};

// The maker of document type 6's windows, installed by the application.
QMdiSubWindow* fnMakeCompanionFrame(void* pRequest);
