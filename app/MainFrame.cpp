#include "app/MainFrame.h"

#include <QMdiArea>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setCentralWidget(new QMdiArea(this));
    resize(1024, 720);
    fnUpdateTitle();
}

void CMainFrame::fnUpdateTitle() {
    setWindowTitle(QStringLiteral("Movik-"));
}
