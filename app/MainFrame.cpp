#include "app/MainFrame.h"

#include "device/Project.h"

#include <QDir>
#include <QMdiArea>
#include <QTimer>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_pMdiArea(new QMdiArea(this)) {
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    setCentralWidget(m_pMdiArea);
    resize(1024, 720);
    // Timer 342: a killed program leaves the last autosave for the next start to offer.
    m_pAutoSave = new QTimer(this);
    m_pAutoSave->setInterval(kAutoSaveMs);
    connect(m_pAutoSave, &QTimer::timeout, this, &CMainFrame::fnOnAutoSaveTimer);
    m_pAutoSave->start();
    fnUpdateTitle();
}

void CMainFrame::fnOnAutoSaveTimer() {
    if (auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject()))
        pProject->fnAutoSave();
}

void CMainFrame::fnUpdateTitle() {
    QString title = QStringLiteral("Movik-");
    if (const auto* pProject = dynamic_cast<const CProject*>(fnGetOpenProject())) {
        if (pProject->fnGetFileName().isEmpty())
            title += QStringLiteral("(untitled)");
        else
            title += QStringLiteral("(%1)").arg(
                QDir::toNativeSeparators(QDir(pProject->fnGetFolder()).filePath(pProject->fnGetFileName())));
    }
    setWindowTitle(title);
}

void CMainFrame::fnToggleFullScreen() {
    if (isFullScreen()) {
        if (m_bWasMaximized)
            showMaximized();
        else
            showNormal();
    } else {
        m_bWasMaximized = isMaximized();
        showFullScreen();
    }
}
