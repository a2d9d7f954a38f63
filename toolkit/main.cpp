/*
 * Starts the download tool: names the application, takes its language from the environment,
 * installs the system's serial ports and dialog-backed UI services as process-wide hooks, opens
 * the window on the port and station the editor handed over, and runs the event loop.
 */
#include "toolkit/ToolkitUi.h"
#include "toolkit/VRKToolkitDlg.h"
#include "ui/core/ToolHandOver.h"

#include "foundation/FileIO.h"
#include "link/ComPortList.h"
#include "serialports/SerialPortSource.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel Industrial Automation"));
    QApplication::setApplicationName(QStringLiteral("VRKToolkit"));
    fnSetBuildProgramVersion();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    fnSetToolkitLanguage(fnGetToolkitStartLanguage(env));
    fnFitToolkitWindowsToTitles();
    CSerialPortSource ports;
    fnSetComPortSource(&ports);
    CToolkitUiServices ui;
    fnSetUiServices(&ui);
    int result = 0;
    {
        CVRKToolkitDlg dlg;
        // Started by the editor: the editor's port and station.
        const stToolHandOver handOver = fnReadToolHandOver(env);
        dlg.fnTakeHandOver(handOver.strPortPath, handOver.nStation);
        ui.fnSetWindow(&dlg);
        dlg.show();
        result = QApplication::exec();
        // The dialog dies at the end of this block while ui lives on, so ui drops it first.
        ui.fnSetWindow(nullptr);
    }
    // The ui and ports locals are destroyed on return, so the hooks are cleared first.
    fnSetUiServices(nullptr);
    fnSetComPortSource(nullptr);
    return result;
}
