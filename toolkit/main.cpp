#include "toolkit/VRKToolkitDlg.h"

#include "foundation/FileIO.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel Industrial Automation"));
    QApplication::setApplicationName(QStringLiteral("VRKToolkit"));
    fnSetBuildProgramVersion();
    CVRKToolkitDlg dlg;
    dlg.show();
    return QApplication::exec();
}
