#include "toolkit/ToolkitUi.h"
#include "toolkit/VRKToolkitDlg.h"

#include "foundation/FileIO.h"
#include "link/ComPortList.h"
#include "serialports/SerialPortSource.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel Industrial Automation"));
    QApplication::setApplicationName(QStringLiteral("VRKToolkit"));
    fnSetBuildProgramVersion();
    fnSetToolkitLanguage(fnGetToolkitDefaultLanguage());
    CSerialPortSource ports;
    fnSetComPortSource(&ports);
    CToolkitUiServices ui;
    fnSetUiServices(&ui);
    int result = 0;
    {
        CVRKToolkitDlg dlg;
        ui.fnSetWindow(&dlg);
        dlg.show();
        result = QApplication::exec();
        ui.fnSetWindow(nullptr);
    }
    fnSetUiServices(nullptr);
    fnSetComPortSource(nullptr);
    return result;
}
