/*
 * Starts the Qt application, registers the editors, dialogs and device views with the document
 * templates of `CMovikApp`, and then initialises it from the command line. The dockable panes are
 * installed only after `InitInstance` succeeds, because they are handed the application or its
 * main frame. After the event loop ends, a nonzero code from Qt is returned as it is; otherwise
 * the application's own exit code is returned.
 */
#include "ui/DocTemplate.h"
#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "app/OutputPane.h"
#include "editors/ladder/widget/DockLadder.h"
#include "editors/ladder/widget/LadderDialogs.h"
#include "editors/ladder/widget/LadderCallDialogs.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/variables/GVarFrame.h"
#include "explorer/DockLib.h"
#include "explorer/DockProject.h"
#include "monitor/widget/DockCpuReg.h"
#include "explorer/devviews/DevViews.h"
#include "explorer/library/DockAPI.h"
#include "explorer/library/DockAPICompare.h"
#include "online/DlgIO_Test.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CMovikApp movik;
    // The text editor gets both the IL and ST templates, so one installer serves both languages.
    fnInstallTextPouEditors(movik.fnGetDocTemplate(DOC_POU_IL), movik.fnGetDocTemplate(DOC_POU_ST));
    fnInstallLadderPouEditor(movik.fnGetDocTemplate(DOC_POU_LD));
    fnInstallLadderDialogs();
    fnInstallLadderCallDialogs();
    fnInstallDeviceViews(movik.fnGetDocTemplate(DOC_DEVCMT), movik.fnGetDocTemplate(DOC_DEVRAM));
    CDlgIO_Test::stFnInstall();
    // The search page's find-variable button opens the global variables window on the name.
    COutputSearch::stFnSetFindVariable([&movik](CDeviceBase& device, const QString& name) {
        // The main frame is checked on each call: with no frame, a find-variable request does
        // nothing.
        if (CMainFrame* pFrame = movik.fnGetMainFrame())
            fnShowGlobalVariable(pFrame->fnGetMdiArea(), &device, name);
    });
    // `mid(1)` drops the program's own name. A false return ends with code 1 before any pane is
    // installed or the event loop runs.
    if (!movik.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    fnInstallProjectPane(movik);
    fnInstallLadderAssistPane(movik.fnGetMainFrame());
    fnInstallDebugPanes(movik);
    fnInstallLibPane(movik);
    fnInstallApiPane(movik);
    fnInstallApiComparePane(movik);
    const int rc = QApplication::exec();
    // Example: `exec` returning 0 with an exit code of 1 from the application gives 1. A batch run
    // ends this way when a project fails to build.
    return rc != 0 ? rc : movik.fnGetExitCode();
}
