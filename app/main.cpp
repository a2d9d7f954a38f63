#include "app/BackDoorKeys.h"
#include "app/DlgLogo.h"
#include "app/MainFrame.h"
#include "app/core/BackDoor.h"
#include "app/core/LangMgr.h"
#include "app/core/Option.h"
#include "foundation/UtilFunc.h"

#include "foundation/FileIO.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel Industrial Automation"));
    QApplication::setApplicationName(QStringLiteral("Movik"));
    fnSetBuildProgramVersion();
    CDlgLogo().exec();
    CLangMgr::stFnGetInstance();
    CRegistryHelper::stFnWritePath(QApplication::applicationFilePath());
    CMainFrame frame;
    fnSetZqMPOutput(frame.fnGetOutputList());
    CBackDoor backDoor;
    fnRegisterSuperUserUnit(backDoor, fnGetAppFolder());
    CBackDoorKeys backDoorKeys(backDoor);
    app.installEventFilter(&backDoorKeys);
    frame.showMaximized();
    const int result = QApplication::exec();
    fnSetZqMPOutput(nullptr);
    return result;
}
