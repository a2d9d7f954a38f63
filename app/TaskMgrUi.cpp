#include "app/TaskMgrUi.h"

#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "app/core/Option.h"
#include "taskmgr/BatchBuild.h"
#include "project/Project.h"
#include "foundation/ToolbarStatus.h"
#include "pou/ApiMgr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
// How long the build waits for its progress window to appear on a slow desktop.
constexpr qint64 kExposeWaitMs = 2000;
} // namespace

CDlgProgress::CDlgProgress(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_pText(new QLabel(this)),
      m_pBar(new QProgressBar(this)) {
    setObjectName(QStringLiteral("buildProgress"));
    setWindowTitle(QStringLiteral("Movik"));
    setModal(false);
    m_pText->setObjectName(QStringLiteral("progressText"));
    m_pText->setMinimumWidth(280);
    m_pBar->setObjectName(QStringLiteral("progressBar"));
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pText);
    pLayout->addWidget(m_pBar);
}

void CDlgProgress::fnSetProgress(int position, const QString& text) {
    if (!text.isEmpty())
        m_pText->setText(text);
    // The bar ignores values outside its range; the end of a build is reported beyond it.
    m_pBar->setValue(std::clamp(position, m_pBar->minimum(), m_pBar->maximum()));
    // The work runs on this thread: paint now, the event loop does not run until it ends.
    if (isVisible())
        repaint();
}

QString CDlgProgress::fnGetText() const {
    return m_pText->text();
}

int CDlgProgress::fnGetPosition() const {
    return m_pBar->value();
}

CAppTaskUi::CAppTaskUi(CMovikApp& app) : m_app(app) {}

CAppTaskUi::~CAppTaskUi() {
    delete m_pDialog.data();
}

CDlgProgress* CAppTaskUi::fnGetProgressDialog() {
    if (!m_pDialog) {
        CMainFrame* pFrame = m_app.fnGetMainFrame();
        if (!pFrame)
            return nullptr;
        m_pDialog = new CDlgProgress(pFrame);
    }
    return m_pDialog.data();
}

void CAppTaskUi::fnSetProgress(int percent, const QString& text) {
    // A batch run updates the hidden window too.
    if (CDlgProgress* p = fnGetProgressDialog())
        p->fnSetProgress(percent, text);
}

void CAppTaskUi::fnShowProgress(bool bShow) {
    CDlgProgress* p = fnGetProgressDialog();
    if (!p)
        return;
    if (bShow) {
        p->fnSetProgress(0, QString());
        p->show();
        p->raise();
        // The work runs on this thread and paints only a window that the desktop shows: wait
        // (briefly) until it does, or the window stays an empty frame until the work ends.
        QElapsedTimer waited;
        waited.start();
        while (p->windowHandle() && !p->windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        p->repaint();
    } else {
        p->hide();
    }
}

int CAppTaskUi::fnSaveBeforeBuild() {
    if (fnIsBatchMode())
        return 2;
    const COption& option = COption::stFnGetInstance();
    int result = 0;
    if (option.m_bSaveBeforeCompile)
        result = m_app.fnSaveProject(true);
    if (option.m_bSaveApiBeforeCompile)
        CAPI_Mgr::stFnGetInstance()->fnSaveEditedLibs(CAPI_Mgr::LIB_TYPE_DEVICE);
    return result;
}

void CAppTaskUi::fnShowProgramSize(int programSize) {
    if (IProjectPane* pPane = m_app.fnGetProjectPane())
        pPane->fnShowProgramSize(programSize);
}

void CAppTaskUi::fnBuildFinished(bool bSuccess, int programSize, int saveResult) {
    fnGetProjectUi()->fnRebuildProjectTree();
    fnShowProgramSize(programSize);
    fnShowProgress(false);
    CProject* pProject = m_app.fnGetProject();
    // The build's temporary copy was for the build only: it does not stay beside the project.
    if (pProject)
        pProject->fnDeleteTemporaryCopy();
    if (!pProject || fnIsBatchMode() || !COption::stFnGetInstance().m_bSaveBeforeCompile)
        return;
    // The save before the build writes only the build's temporary copy, so the project file
    // holds the work only after the save that follows a good build; that save clears the
    // modified flag itself. A failed build, or a save before it that failed or was cancelled,
    // keeps the question at closing, so no work is lost unasked.
    if (bSuccess && saveResult != 2)
        m_app.fnSaveProject(false);
}
