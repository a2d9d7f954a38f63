#include "app/MovikApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CMovikApp movik;
    if (!movik.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    return QApplication::exec();
}
