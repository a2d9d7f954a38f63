#include "app/MainFrame.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel Industrial Automation"));
    QApplication::setApplicationName(QStringLiteral("Movik"));
    CMainFrame frame;
    frame.showMaximized();
    return QApplication::exec();
}
