#pragma once

#include <QMessageBox>
#include <QString>

class CDeviceBase;
class CDocTemplate;
class CFrameWindow;
class CProject;
class QMdiArea;
class QMdiSubWindow;

// The project tree pane as the application reaches it; the pane installs itself.
class IProjectPane {
public:
    virtual ~IProjectPane() = default;
    // Clears and rebuilds the tree from the open project (an empty tree without one).
    virtual void fnRebuildTree() = 0;
    // After a build: the program size on the debug POU's node.
    virtual void fnShowProgramSize(int usedWords) = 0;
    // Scans the motion network and shows its stations.
    virtual void fnStartTwxNetScan() {}
};

// The application as the windows below it reach it: its main frame, the open project, the
// document templates, the project commands and questions, the companion programs' windows.
// The application object implements it and installs itself while it exists.
class IAppHost {
public:
    virtual ~IAppHost() = default;

    // Null before the frame is made.
    virtual CFrameWindow* fnGetMainFrame() const = 0;
    virtual CProject* fnGetProject() const = 0;
    virtual CDocTemplate* fnGetDocTemplate(int type) const = 0;
    // The template of a POU's editor by its language (2 ladder, 6 MSM, 4 Structured Text).
    virtual CDocTemplate* fnGetPouDocTemplate(int lang) const = 0;
    // The project tree pane (null until one is installed).
    virtual void fnSetProjectPane(IProjectPane* pPane) = 0;
    virtual IProjectPane* fnGetProjectPane() const = 0;

    // The save and save-as commands of the open project.
    virtual void OnFileSave() = 0;
    virtual void OnFileSaveAs() = 0;
    // A question box of the program (title, width and place as every box of the program).
    virtual QMessageBox::StandardButton fnAsk(const QString& text, QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) = 0;
    virtual bool fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) = 0;

    // The companion programs' host windows (document type 6): the panel editor and a drive
    // tool's function of a device in the area, and a device that goes away.
    virtual QMdiSubWindow* fnOpenPanelEditor(CDeviceBase& device, QMdiArea* pArea) = 0;
    virtual QMdiSubWindow* fnOpenDriveToolFunction(CDeviceBase& device, int code, QMdiArea* pArea) = 0;
    virtual void fnForgetCompanionDevice(CDeviceBase* pDevice) = 0;
};

// The installed application; null while none exists (tests of single windows).
IAppHost* fnGetAppHost();
void fnSetAppHost(IAppHost* pHost);
