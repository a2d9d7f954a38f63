#pragma once

#include <QApplication>

// The one application object of a widget test program.
inline QApplication* fnTestApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}
