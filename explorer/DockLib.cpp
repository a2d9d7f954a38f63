/*
 * Lists the POU list files of one of two library folders in a read-only three-column grid and lets
 * the user re-point that folder, delete files or import them into the current device's task
 * manager. The combo box index picks the folder through poufile. A change of that index or of the
 * folder refreshes both the caption and the grid, while a language change refreshes only the
 * caption. Selected rows are turned back into full paths by joining the first column's text to the
 * current folder, and both delete and import use these paths. One pane pointer is kept for the
 * process so stFnGetInstance can hand the pane to other code.
 */
#include "explorer/DockLib.h"
#include "foundation/UiText.h"

#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "ui/core/LangMgr.h"
#include "explorer/PouDialogs.h"
#include "explorer/core/PouFiles.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>

namespace {

// Set by every constructor, so the newest pane wins; the destructor clears it only when it still
// points at that pane.
CDockLib* g_pLibPane = nullptr;

} // namespace

// The base handler runs for every key, Delete included, so selection and navigation behave as in a
// plain table and the signal is only an extra notice.
void CMyLibGridCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete)
        emit deleteKeyPressed();
    QTableWidget::keyPressEvent(event);
}

// Builds the selector, toolbar and grid, wires them, and fills the grid once at the end, after
// every child exists.
CDockLib::CDockLib(IAppHost& app, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName(QStringLiteral("dockLib"));
    g_pLibPane = this;
    m_pSelector = new QComboBox(this);
    m_pSelector->setObjectName(QStringLiteral("314"));
    m_pSelector->addItems({fnUiString(61149, "System Pou"), fnUiString(61150, "User Pou")});
    // Index 1, the user list, is chosen before the currentIndexChanged connection below is made,
    // so this choice triggers no refill; the fill at the end of the constructor covers it.
    m_pSelector->setCurrentIndex(1);
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("312"));
    QAction* browse = m_pToolBar->addAction(QStringLiteral("..."), this, &CDockLib::fnBrowse);
    browse->setObjectName(QStringLiteral("33353"));
    browse->setToolTip(fnUiString(63668, "Choose the folder"));
    // The button's only text is "...", so its tooltip also serves as its accessible name.
    m_pToolBar->widgetForAction(browse)->setAccessibleName(browse->toolTip());
    QAction* refresh = m_pToolBar->addAction(fnUiString(33424, "Refresh"), this, [this] {
        fnUpdateCaption();
        fnFill();
    });
    refresh->setObjectName(QStringLiteral("33355"));
    m_pGrid = new CMyLibGridCtrl(this);
    m_pGrid->setObjectName(QStringLiteral("316"));
    m_pGrid->setColumnCount(3);
    m_pGrid->setHorizontalHeaderLabels(
        {fnUiString(133, "檔案名稱"), fnUiString(134, "程式單元個數"), fnUiString(135, "註解")});
    m_pGrid->verticalHeader()->hide();
    // Cells are never edited in place; fnFill rewrites every row.
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGrid->horizontalHeader()->setStretchLastSection(true);
    connect(m_pGrid, &CMyLibGridCtrl::deleteKeyPressed, this, &CDockLib::fnDeleteSelected);
    connect(m_pSelector, &QComboBox::currentIndexChanged, this, [this] {
        fnUpdateCaption();
        fnFill();
    });
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    // Equal stretch factors split the strip's width evenly between selector and toolbar.
    strip->addWidget(m_pSelector, 1);
    strip->addWidget(m_pToolBar, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(strip);
    layout->addWidget(m_pGrid);
    fnUpdateCaption();
    fnFill();
}

CDockLib::~CDockLib() {
    if (g_pLibPane == this)
        g_pLibPane = nullptr;
}

// Null before the first pane is built and after the registered pane is destroyed.
CDockLib* CDockLib::stFnGetInstance() {
    return g_pLibPane;
}

QString CDockLib::fnGetCurrentFolder() const {
    // The combo box index is the folder key: 0 for the system list and 1 for the user list, in the
    // order the items were added.
    return poufile::fnLibraryFolder(m_pSelector->currentIndex());
}

void CDockLib::fnUpdateCaption() {
    const QString caption = fnUiString(61151, "Lib-") + fnGetCurrentFolder();
    setWindowTitle(caption);
    // The dock's title bar shows the dock's own title, so the caption is copied there whenever the
    // pane sits directly in a dock.
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->setWindowTitle(caption);
}

void CDockLib::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The caption is made of the string of the language now chosen.
    if (event->type() == QEvent::LanguageChange)
        fnUpdateCaption();
}

void CDockLib::fnFill() {
    std::vector<poufile::stLibRow> rows;
    // If the folder cannot be listed, the grid keeps its previous rows instead of being cleared.
    if (!poufile::fnListLibraryFolder(fnGetCurrentFolder(), rows))
        return;
    // Dropping to zero rows first discards every old item, so no stale cell survives in a row
    // number that is reused.
    m_pGrid->setRowCount(0);
    m_pGrid->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const poufile::stLibRow& r = rows[static_cast<size_t>(i)];
        m_pGrid->setItem(i, 0, new QTableWidgetItem(r.fileName));
        m_pGrid->setItem(i, 1, new QTableWidgetItem(QString::number(r.count)));
        m_pGrid->setItem(i, 2, new QTableWidgetItem(r.comment));
    }
    m_pGrid->resizeColumnsToContents();
}

void CDockLib::fnBrowse() {
    // The index is read before the dialog opens, so the chosen folder is stored for the list that
    // was selected when browsing started.
    const int index = m_pSelector->currentIndex();
    QString path;
    // A cancelled dialog leaves folder, caption and grid unchanged; the dialog opens in the
    // current folder.
    if (!fnGetUiServices()->fnBrowseFolder(fnUiString(61126, "Please choose a folder."), fnGetCurrentFolder(),
                                           path))
        return;
    poufile::fnSetLibraryFolder(index, path);
    fnUpdateCaption();
    fnFill();
}

QStringList CDockLib::_fnSelectedFiles() const {
    // selectedIndexes gives one index per selected cell, so the set merges the three cells of each
    // row into one sorted row number.
    std::set<int> rows;
    for (const QModelIndex& i : m_pGrid->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    QStringList out;
    const QDir dir(fnGetCurrentFolder());
    for (int r : rows)
        if (QTableWidgetItem* item = m_pGrid->item(r, 0))
            out << dir.filePath(item->text());
    return out;
}

void CDockLib::fnDeleteSelected() {
    const QStringList files = _fnSelectedFiles();
    // Nothing is asked when no row is selected.
    if (files.isEmpty() ||
        !fnGetUiServices()->fnAskYesNo(fnUiString(61005, "Delete the selected items?"), false))
        return;
    for (const QString& f : files)
        QFile::remove(f);
    fnFill();
}

void CDockLib::fnImportSelected() {
    CProject* p = m_app.fnGetProject();
    CDeviceBase* d = p ? p->fnGetCurDevice() : nullptr;
    // Import needs a current device and is refused while monitoring.
    if (!d || CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
        return;
    auto* tm = dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr());
    if (!tm)
        return;
    for (const QString& f : _fnSelectedFiles())
        poufile::fnImportPouListFile(f, *tm, [this](const QString& stored, const QString& path) {
            CDlgUnlockPWD dlg(stored, path, this);
            return dlg.exec() == QDialog::Accepted;
        });
    // The project tree is rebuilt once after all files so that it shows the imported POUs.
    if (IProjectPane* pane = m_app.fnGetProjectPane())
        pane->fnRebuildTree();
}

void CDockLib::contextMenuEvent(QContextMenuEvent* event) {
    // The grid is a direct child, so its geometry and event->pos() share the pane's coordinates;
    // clicks outside the grid open no menu.
    if (!m_pGrid->geometry().contains(event->pos()))
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("libMenu"));
    menu.addAction(fnUiString(33357, "匯入專案"), this, &CDockLib::fnImportSelected)
        ->setObjectName(QStringLiteral("33357"));
    menu.addAction(fnUiString(33360, "刪除"), this, &CDockLib::fnDeleteSelected)
        ->setObjectName(QStringLiteral("33360"));
    // exec blocks until the menu closes, so a stack-allocated menu is enough.
    menu.exec(event->globalPos());
}

// Replaces whatever widget the frame's POU library dock holds with a new pane and keeps the old
// widget's minimum size. Returns null when there is no frame or no such dock.
CDockLib* fnInstallLibPane(IAppHost& app) {
    CFrameWindow* frame = app.fnGetMainFrame();
    if (!frame)
        return nullptr;
    QDockWidget* dock = frame->fnGetPane(CFrameWindow::PANE_POU_LIB);
    if (!dock)
        return nullptr;
    auto* pane = new CDockLib(app, dock);
    const QSize minimum = dock->widget() ? dock->widget()->minimumSize() : QSize();
    // Deleting a null widget does nothing; otherwise the old child is destroyed before the pane
    // takes its place.
    delete dock->widget();
    pane->setMinimumSize(minimum);
    dock->setWidget(pane);
    // Sets the dock's title again now that the pane is the dock's widget.
    pane->fnUpdateCaption();
    return pane;
}
