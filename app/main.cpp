#include "app/MovikApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CMovikApp movik;
    if (!movik.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    const int rc = QApplication::exec();
    return rc != 0 ? rc : movik.fnGetExitCode();
}
