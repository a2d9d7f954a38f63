/*
 * Builds the two MDI windows of a device: a comment table whose edits are written back into the
 * device, and a read-only memory map that colours the cells taken by variables with a fixed
 * address. Each frame owns a CDevViewDoc and a tab widget with one view per area from the
 * DevViewRules tables. Comment tabs fill once, on first show; a map tab rebuilds through
 * CRamMapModel each time it is activated, posted to the UI thread. Frames are kept per device in
 * two static registries of guarded pointers, filled by the frame makers fnInstallDeviceViews
 * installs and emptied by each frame's destructor, so a maker returns the open window of a device
 * instead of opening a second one.
 */
#include "explorer/devviews/DevViews.h"
#include "foundation/UiText.h"

#include "ui/DocTemplate.h"
#include "ui/AppHost.h"
#include "foundation/OpenProject.h"
#include "foundation/UiServices.h"
#include "model/DevAddr.h"
#include "model/RelayOper.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "ui/core/UiThread.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QMdiArea>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Plain cell background, then the locked rows' background and text, then a cell one variable takes
// and a cell two or more take.
const QColor kCellBack(255, 255, 224);
const QColor kLockedBack(236, 233, 216);
const QColor kLockedText(200, 0, 0);
const QColor kOccupied(205, 203, 182);
const QColor kTwice(255, 0, 0);

// Keyed by device pointer. The guarded pointer reads null once its frame is destroyed, and the
// frame's destructor removes the entry.
QHash<const CDeviceBase*, QPointer<CDevCmtFrame>>& fnCmtFrames() {
    static QHash<const CDeviceBase*, QPointer<CDevCmtFrame>> frames;
    return frames;
}
QHash<const CDeviceBase*, QPointer<CDevRamFrame>>& fnRamFrames() {
    static QHash<const CDeviceBase*, QPointer<CDevRamFrame>> frames;
    return frames;
}

// The grid as both windows set it up: the default cell colour, the stock GUI font, one header
// row and column.
void fnPrepareGrid(CMyDevCmtGridCtrl* grid, int nGridId) {
    // The widget's object name carries the area's nGridId as a decimal string.
    grid->setObjectName(QString::number(nGridId));
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, kCellBack);
    grid->setPalette(pal);
    // Rows are one text line plus 6 pixels high, in fixed mode so the user cannot resize them.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Labels for sections 1 to nCount, because the rules count the header as 0; the result fills
// sections 0 to nCount - 1 of the grid.
QStringList fnLabels(int nCount, const std::function<QString(int)>& label) {
    QStringList out;
    out.reserve(nCount);
    for (int i = 1; i <= nCount; ++i)
        out << label(i);
    return out;
}
} // namespace

// ---- grid and document --------------------------------------------------------------------------

CMyDevCmtGridCtrl::CMyDevCmtGridCtrl(QWidget* pOwnerView, QWidget* parent)
    : CMyGridCtrl(parent), m_pOwnerView(pOwnerView) {}

// Takes focus when owned by a view and accepts the event, so no menu appears and the event does
// not reach the parent.
void CMyDevCmtGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (m_pOwnerView)
        setFocus(Qt::OtherFocusReason);
    event->accept();
}

bool CMyDevCmtGridCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The row is 0-based here; m_fnCanEdit gets it as the grid gives it and refuses editing for
    // locked rows.
    if (index.isValid() && m_fnCanEdit && !m_fnCanEdit(index.row()))
        return false;
    return CMyGridCtrl::edit(index, trigger, event);
}

CDeviceBase* CDevViewDoc::fnGetDevice() const {
    // Returns null once the device has left the open project's device list, so the views stop
    // writing to it; without an app host the stored pointer is returned as it is.
    auto* pDevice = static_cast<CDeviceBase*>(m_pObject);
    // Inside the application the device must still belong to the open project.
    if (IAppHost* app = fnGetAppHost()) {
        CProject* p = app->fnGetProject();
        if (!p || !p->fnGetDeviceList().fnFind(pDevice))
            return nullptr;
    }
    return pDevice;
}

// ---- device comments ---------------------------------------------------------------------------

CDevCmtViewBase::CDevCmtViewBase(const stDevViewArea& area, CDevViewDoc* pDoc, QWidget* parent)
    : QWidget(parent), m_area(area), m_pDoc(pDoc) {
    // Named after the area, e.g. "cmtDV".
    setObjectName(QStringLiteral("cmt") + QString::fromLatin1(area.prefix));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pGrid = new CMyDevCmtGridCtrl(this, this);
    fnPrepareGrid(m_pGrid, area.nGridId);
    m_pGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // The rows of the system's own comments (all of SM, MV0 to MV99) cannot be edited.
    m_pGrid->m_fnCanEdit = [this](int row) { return !_fnIsLocked(row + 1); };
    layout->addWidget(m_pGrid);
    // cellChanged drives the write-back; fills that must not write back block it or clear
    // m_bReady.
    connect(m_pGrid, &QTableWidget::cellChanged, this, &CDevCmtViewBase::_fnOnCellChanged);
}

void CDevCmtViewBase::_fnInitGrid() {
    // Signals are blocked so building items does not write comments into the device.
    const QSignalBlocker quiet(m_pGrid);
    m_pGrid->clear();
    m_pGrid->setRowCount(0);
    m_pGrid->setColumnCount(0);
    // Bit tabs get 16 columns and index tabs 10; column count and row count come from the rules
    // with the header removed.
    const int nCols = fnCmtColumnCount(m_area) - 1;
    const int nRows = fnCmtDataRows(m_area);
    m_pGrid->setColumnCount(nCols);
    m_pGrid->setRowCount(nRows);
    m_pGrid->setHorizontalHeaderLabels(fnLabels(nCols, [&](int c) { return fnCmtColumnHeader(m_area, c); }));
    m_pGrid->setVerticalHeaderLabels(fnLabels(nRows, [&](int r) { return fnCmtRowLabel(m_area, r); }));
    // The first nLockedRows rows get non-editable coloured items in all 16 columns.
    for (int r = 1; r <= m_area.nLockedRows; ++r)
        for (int c = 1; c <= 16; ++c) {
            auto* item = new QTableWidgetItem;
            item->setBackground(kLockedBack);
            item->setForeground(kLockedText);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_pGrid->setItem(r - 1, c - 1, item);
        }
}

void CDevCmtViewBase::fnFillGrid(bool bInit) {
    if (bInit)
        _fnInitGrid();
    // Without a device still in the project, the grid keeps whatever it already shows.
    CDeviceBase* pDevice = m_pDoc ? m_pDoc->fnGetDevice() : nullptr;
    if (!pDevice)
        return;
    const CRelayInfo* info = pDevice->fnGetRelayOper().fnGetRelayInfo(m_area.nKind);
    if (!info)
        return;
    for (const stRelayCmt* c : info->m_comments) {
        // An address that did not parse has no cell.
        if (c->nIndex < 0)
            continue;
        const stGridCell cell = fnCmtCellOf(m_area, c->nIndex, c->nBit);
        // A comment far beyond any area of the models is not worth a grid without bound.
        if (cell.nRow > fnCmtDataRows(m_area) + 1024)
            continue;
        // Rules cells are 1-based, grid items 0-based.
        m_pGrid->fnSetItemTextEx(cell.nRow - 1, cell.nCol - 1, c->strText);
    }
    // The word column has no header of its own.
    if (m_area.bBit && m_pGrid->columnCount() > 16 && !m_pGrid->horizontalHeaderItem(16))
        m_pGrid->setHorizontalHeaderItem(16, new QTableWidgetItem(QString()));
    // Widths follow the texts just written.
    m_pGrid->resizeColumnsToContents();
}

bool CDevCmtViewBase::fnSetComment(const QString& address, const QString& text) {
    const stDevAddr a = fnParseDevAddr(address);
    // Only addresses of this tab's area are shown; false tells the caller the comment was not
    // placed.
    if (a.nKind != m_area.nKind || a.nIndex < 0)
        return false;
    const stGridCell cell = fnCmtCellOf(m_area, a.nIndex, a.nBit);
    // Blocked so the displayed text is not written back into the device as an edit.
    const QSignalBlocker quiet(m_pGrid);
    m_pGrid->fnSetItemTextEx(cell.nRow - 1, cell.nCol - 1, text);
    m_pGrid->viewport()->update();
    return true;
}

void CDevCmtViewBase::fnRefresh() {
    // While false, clearing cells does not erase the device's comments through _fnOnCellChanged;
    // locked rows keep their text.
    m_bReady = false;
    const int nCols = m_area.bBit ? 16 : 10;
    for (int r = 0; r < m_pGrid->rowCount(); ++r) {
        if (_fnIsLocked(r + 1))
            continue;
        for (int c = 0; c < std::min(nCols, m_pGrid->columnCount()); ++c)
            if (QTableWidgetItem* item = m_pGrid->item(r, c))
                item->setText(QString());
    }
    m_bReady = true;
    fnFillGrid(false);
}

void CDevCmtViewBase::_fnOnCellChanged(int row, int col) {
    if (!m_bReady)
        return;
    CDeviceBase* pDevice = m_pDoc ? m_pDoc->fnGetDevice() : nullptr;
    if (!pDevice || _fnIsLocked(row + 1))
        return;
    const QTableWidgetItem* item = m_pGrid->item(row, col);
    const QString text = item ? item->text() : QString();
    // Row 100, column 12 of the DV grid gives "DV100.3", since the rules count from 1.
    const QString address = fnCmtAddressOf(m_area, row + 1, col + 1);
    const QString before = pDevice->fnGetRelayOper().fnGetComment(address);
    // An unchanged text writes nothing and marks no modification.
    if (before == text)
        return;
    pDevice->fnSetDeviceComment(address, text);
    // An emptied comment of a bit the model names shows its default again.
    if (const QString shown = pDevice->fnGetRelayOper().fnGetComment(address); shown != text) {
        const QSignalBlocker quiet(m_pGrid);
        m_pGrid->fnSetItemTextEx(row, col, shown);
    }
    // The comment belongs to the project: it is saved with it.
    if (IOpenProject* p = fnGetOpenProject())
        p->fnSetModified(true);
    // Ladder rungs show the comments of their operands.
    if (auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()))
        pTaskMgr->fnInvalidatePouViews();
    m_pGrid->resizeColumnToContents(col);
}

CDevCmtFrame::CDevCmtFrame(CDeviceBase* pDevice, QWidget* parent) : CBaseFrame(parent) {
    setObjectName(QStringLiteral("devCmtFrame"));
    // Deleted on close, so fnCloseDeviceViews destroys it and the destructor drops its registry
    // entry.
    setAttribute(Qt::WA_DeleteOnClose);
    // The document is a child of the frame and holds the device pointer for every tab.
    m_pDoc = new CDevViewDoc(pDevice, this);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("devCmtTabs"));
    m_pTabs->setDocumentMode(true);
    m_pTabs->setTabPosition(QTabWidget::South);
    for (const stDevViewArea& area : fnDevCmtAreas())
        m_pTabs->addTab(new CDevCmtViewBase(area, m_pDoc, m_pTabs), QString::fromLatin1(area.prefix));
    setWidget(m_pTabs);
    // The first tab fills at once; the others when they are first shown.
    fnGetView(0)->fnFillGrid(true);
    fnGetView(0)->fnSetFilled();
    // fnIsFilled keeps a tab from being rebuilt on later activations, which would erase edits only
    // shown in the grid.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int i) {
        CDevCmtViewBase* v = fnGetView(i);
        if (v && !v->fnIsFilled()) {
            v->fnFillGrid(true);
            v->fnSetFilled();
        }
    });
    // 147 selects the UI text; the literal is the default.
    setWindowTitle(fnUiString(147, "Comment table"));
}

CDevCmtFrame::~CDevCmtFrame() {
    const CDeviceBase* p = static_cast<const CDeviceBase*>(m_pDoc->fnGetObject());
    // Removes the entry only when it still names this frame, so a newer frame of the same device
    // keeps its entry.
    if (fnCmtFrames().value(p) == this)
        fnCmtFrames().remove(p);
}

CDevCmtViewBase* CDevCmtFrame::fnGetView(int nTab) const {
    // Null for an index that has no tab or a widget of another type.
    return qobject_cast<CDevCmtViewBase*>(m_pTabs->widget(nTab));
}

// ---- memory map --------------------------------------------------------------------------------

CDevRamViewBase::CDevRamViewBase(const stDevViewArea& area, CDevViewDoc* pDoc, QWidget* parent)
    : QWidget(parent), m_pDoc(pDoc), m_model(area) {
    // Named after the area, e.g. "ramDV".
    setObjectName(QStringLiteral("ram") + QString::fromLatin1(area.prefix));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pGrid = new CMyDevCmtGridCtrl(this, this);
    fnPrepareGrid(m_pGrid, area.nGridId);
    // No cell of the map can be edited.
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_pGrid);
}

void CDevRamViewBase::_fnInitGrid() {
    const stDevViewArea& area = m_model.fnGetArea();
    // No signal is blocked here: the map has no cellChanged handler. Clearing drops every item and
    // colour of the last build.
    m_pGrid->clear();
    m_pGrid->setRowCount(0);
    m_pGrid->setColumnCount(0);
    const int nCols = fnRamColumnCount(area) - 1;
    const int nRows = fnRamDataRows(area);
    m_pGrid->setColumnCount(nCols);
    m_pGrid->setRowCount(nRows);
    m_pGrid->setHorizontalHeaderLabels(fnLabels(nCols, [&](int c) { return fnRamColumnHeader(area, c); }));
    m_pGrid->setVerticalHeaderLabels(fnLabels(nRows, [&](int r) { return fnRamRowLabel(area, r); }));
}

void CDevRamViewBase::fnRequestRebuild() {
    // The view is the context of the call, and the rebuild is posted rather than run inside the
    // caller.
    fnRunOnUiThread(
        this, [this] { fnRebuild(); }, EUiCall::kPost);
}

void CDevRamViewBase::fnRebuild() {
    // Counts every rebuild, including those that find no device.
    ++m_nRebuilds;
    _fnInitGrid();
    CDeviceBase* pDevice = m_pDoc ? m_pDoc->fnGetDevice() : nullptr;
    if (!pDevice) {
        // With no device the grid stays empty apart from its headers.
        m_model.fnClear();
        return;
    }
    m_model.fnRefresh(pDevice);
    // Texts first: a first cell below the last row adds the rows it needs.
    for (auto it = m_model.fnGetTexts().cbegin(); it != m_model.fnGetTexts().cend(); ++it) {
        const stGridCell cell = CRamMapModel::fnCellOfKey(it.key());
        m_pGrid->fnSetItemTextEx(cell.nRow - 1, cell.nCol - 1, it.value());
    }
    // Cells still outside the grid after the texts were written are not coloured.
    for (auto it = m_model.fnGetCells().cbegin(); it != m_model.fnGetCells().cend(); ++it) {
        const stGridCell cell = CRamMapModel::fnCellOfKey(it.key());
        if (cell.nRow - 1 >= m_pGrid->rowCount() || cell.nCol - 1 >= m_pGrid->columnCount())
            continue;
        QTableWidgetItem* item = m_pGrid->item(cell.nRow - 1, cell.nCol - 1);
        if (!item) {
            item = new QTableWidgetItem;
            m_pGrid->setItem(cell.nRow - 1, cell.nCol - 1, item);
        }
        // Two or more variables on a cell show the overlap colour; the tooltip lists every label.
        item->setBackground(it->nVars > 1 ? kTwice : kOccupied);
        item->setToolTip(it->strText);
    }
    m_pGrid->resizeColumnsToContents();
}

CDevRamFrame::CDevRamFrame(CDeviceBase* pDevice, QWidget* parent) : CBaseFrame(parent) {
    setObjectName(QStringLiteral("devRamFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_pDoc = new CDevViewDoc(pDevice, this);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("devRamTabs"));
    m_pTabs->setDocumentMode(true);
    m_pTabs->setTabPosition(QTabWidget::South);
    for (const stDevViewArea& area : fnDevRamAreas())
        m_pTabs->addTab(new CDevRamViewBase(area, m_pDoc, m_pTabs), QString::fromLatin1(area.prefix));
    setWidget(m_pTabs);
    // Every activation of a tab builds it anew from the variable tables.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (CDevRamViewBase* v = fnGetView(i))
            v->fnRequestRebuild();
    });
    // The first tab is built from a posted call, after the constructor returns.
    fnGetView(0)->fnRequestRebuild();
    setWindowTitle(fnUiString(170, "Fixed address table"));
}

CDevRamFrame::~CDevRamFrame() {
    const CDeviceBase* p = static_cast<const CDeviceBase*>(m_pDoc->fnGetObject());
    // Removes the entry only when it still names this frame.
    if (fnRamFrames().value(p) == this)
        fnRamFrames().remove(p);
}

CDevRamViewBase* CDevRamFrame::fnGetView(int nTab) const {
    return qobject_cast<CDevRamViewBase*>(m_pTabs->widget(nTab));
}

// ---- windows of a device -----------------------------------------------------------------------

CDevCmtFrame* fnGetDevCmtFrame(const CDeviceBase* pDevice) {
    // Null when no frame of the device is open.
    return fnCmtFrames().value(pDevice).data();
}

CDevRamFrame* fnGetDevRamFrame(const CDeviceBase* pDevice) {
    return fnRamFrames().value(pDevice).data();
}

void fnCloseDeviceViews(const CDeviceBase* pDevice) {
    // Closing deletes the frames, since each is deleted on close.
    if (CDevCmtFrame* f = fnGetDevCmtFrame(pDevice))
        f->close();
    if (CDevRamFrame* f = fnGetDevRamFrame(pDevice))
        f->close();
}

void fnInstallDeviceViews(CDocTemplate* pComments, CDocTemplate* pMemoryMap) {
    if (pComments)
        pComments->fnSetFrameMaker([](void* p) -> QMdiSubWindow* {
            auto* pDevice = static_cast<CDeviceBase*>(p);
            if (!pDevice)
                return nullptr;
            CDevCmtFrame* f = fnGetDevCmtFrame(pDevice);
            if (!f) {
                f = new CDevCmtFrame(pDevice);
                fnCmtFrames().insert(pDevice, f);
            }
            return f;
        });
    if (pMemoryMap)
        pMemoryMap->fnSetFrameMaker([](void* p) -> QMdiSubWindow* {
            auto* pDevice = static_cast<CDeviceBase*>(p);
            if (!pDevice)
                return nullptr;
            CDevRamFrame* f = fnGetDevRamFrame(pDevice);
            if (!f) {
                f = new CDevRamFrame(pDevice);
                fnRamFrames().insert(pDevice, f);
            }
            return f;
        });
}
