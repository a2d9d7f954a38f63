#include "monitor/widget/DockMonitor.h"
#include "foundation/UiText.h"

#include "monitor/widget/DlgMonitorAdd.h"

#include "ui/core/LangMgr.h"
#include "foundation/DriveWait.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "model/DataType.h"
#include "monitor/OnlineState.h"
#include "monitor/WatchCycle.h"
#include "monitor/WatchRows.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "ui/WorkRunner.h"
#include "ui/core/UiThread.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

using namespace WatchRows;

namespace {

constexpr int IDS_VALUE = 171;
constexpr int IDS_SET_VALUE = 312;
constexpr int IDS_COMMENT = 135;
constexpr int IDS_ADDRESS = 172;
constexpr int IDS_DATA_TYPE = 173;
constexpr int IDS_FAILED = 177;

// A Windows colour value (red in the low byte) as a Qt colour.
QColor fnColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

CProject* fnProject() {
    return dynamic_cast<CProject*>(fnGetOpenProject());
}

CDriveCmdSet* fnOnlineCmd() {
    CDeviceBase* d = COnlineState::stFnCurrentDevice();
    return d && d->fnIsOnline() ? d->fnGetCmdSet() : nullptr;
}

// A value cell keeps the stamp of the read it shows (CWatchCycle::stFnNextStamp).
constexpr int kReadStampRole = Qt::UserRole + 1;

// Shows a value unless the cell already shows one of a later read: a watch cycle's notice that
// comes after a refresh (or a cycle that began before a write) never puts an older value back.
void fnShowValue(QTableWidgetItem* cell, const QString& text, std::uint64_t stamp) {
    if (cell->data(kReadStampRole).toULongLong() > stamp)
        return;
    cell->setData(kReadStampRole, QVariant::fromValue<qulonglong>(stamp));
    cell->setText(text);
}

} // namespace

CDockMonitor::CDockMonitor(QWidget* parent)
    : QWidget(parent), m_pReader(std::make_unique<CWorkRunner>(this)) {
    setObjectName(QStringLiteral("dockMonitorPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("378"));
    m_pToolBar->setIconSize(QSize(16, 16));
    auto add = [this](int id, const char* icon, auto slot) {
        QAction* a = m_pToolBar->addAction(QIcon::fromTheme(QLatin1String(icon)), fnLoadString(id));
        a->setObjectName(QString::number(id));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(ID_REFRESH, "view-refresh", [this] { fnRefreshValues(); });
    add(ID_CONTINUOUS, "media-playlist-repeat", [this] {
        CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
        s->m_bWatch = !s->m_bWatch;
        fnUpdateCommands();
    })->setCheckable(true);
    add(ID_ADD, "list-add", [this] { fnRunAddCommand(); });
    add(ID_DELETE, "list-remove", [this] { fnDeleteSelected(); });
    add(ID_CLEAR_ALL, "edit-clear", [this] { fnClearAll(); });
    layout->addWidget(m_pToolBar);

    m_pGrid = new QTableWidget(0, COL_COUNT, this);
    m_pGrid->setObjectName(QStringLiteral("1"));
    m_pGrid->setHorizontalHeaderLabels({fnLoadString(IDS_VALUE), fnLoadString(IDS_SET_VALUE),
                                        fnLoadString(IDS_COMMENT), fnLoadString(IDS_ADDRESS),
                                        fnLoadString(IDS_DATA_TYPE), fnUiString(61085, "Location"),
                                        QStringLiteral("HEX")});
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_pGrid->verticalHeader()->setDefaultSectionSize(20);
    m_pGrid->horizontalHeader()->setStretchLastSection(false);
    m_pGrid->setColumnWidth(COL_VALUE, kValueColumnWidth);
    m_pGrid->setColumnWidth(COL_COMMENT, 120);
    m_pGrid->setColumnWidth(COL_LOCATION, 90);
    m_pGrid->setColumnWidth(COL_HEX, 40);
    layout->addWidget(m_pGrid);
    connect(m_pGrid, &QTableWidget::itemChanged, this, &CDockMonitor::fnOnItemChanged);
    connect(m_pGrid, &QTableWidget::cellDoubleClicked, this, &CDockMonitor::fnOnDoubleClick);
    connect(m_pGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        if (column >= COL_COMMENT && column <= COL_TYPE)
            fnSortItems(column - COL_COMMENT);
    });
    connect(m_pGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, &CDockMonitor::fnPublishRows);
    // Menu 500.
    m_pGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(m_pGrid);
    menu->setObjectName(QStringLiteral("500"));
    for (const auto& [id, text] :
         std::vector<std::pair<int, QString>>{{ID_COPY_LOCATION, fnUiString(61086, "拷貝Location")},
                                              {ID_COPY_SELECTION, fnUiString(61087, "拷貝選取區")},
                                              {ID_HEX_DEC, QStringLiteral("hex<->dec")}}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::number(id));
        connect(a, &QAction::triggered, this, [this, id = id] {
            if (id == ID_COPY_LOCATION)
                fnCopyLocation();
            else if (id == ID_COPY_SELECTION)
                fnCopySelection();
            else
                fnToggleHexOfSelection();
        });
    }
    connect(m_pGrid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->exec(m_pGrid->viewport()->mapToGlobal(at)); });
    // The grid's Delete key deletes the selected rows.
    auto* del = new QAction(m_pGrid);
    del->setShortcut(QKeySequence::Delete);
    del->setShortcutContext(Qt::WidgetShortcut);
    m_pGrid->addAction(del);
    connect(del, &QAction::triggered, this, &CDockMonitor::fnDeleteSelected);

    // Timer 374: the continuous refresh button blinks while the watch refresh is on.
    m_pBlink = new QTimer(this);
    m_pBlink->setInterval(400);
    connect(m_pBlink, &QTimer::timeout, this, [this] {
        m_bBlink = !m_bBlink;
        if (QAction* a = m_pToolBar->findChild<QAction*>(QString::number(ID_CONTINUOUS)))
            a->setIcon(QIcon::fromTheme(m_bBlink ? QStringLiteral("media-playlist-repeat")
                                                 : QStringLiteral("media-playback-start")));
    });
    // The open project changes under the pane (new, open, close): the grid follows it.
    m_pProjectCheck = new QTimer(this);
    m_pProjectCheck->setInterval(300);
    connect(m_pProjectCheck, &QTimer::timeout, this, [this] {
        fnCheckProject();
        fnUpdateCommands();
        // Values read before the drive was lost stay in view, marked as not current.
        const std::vector<MonitorItem>* items = fnItems();
        fnShowValuesLive(fnOnlineCmd() != nullptr || !items || items->empty());
    });
    m_pProjectCheck->start();

    CWatchCycle::stFnGetInstance().fnSetNotify([this] {
        // Also queued on this thread: the notice comes with the watch cycle's lock held.
        fnRunOnUiThread(
            this, [this] { fnCopyWatchValues(); }, EUiCall::kPost);
    });
    fnSetWatchListListener([this](int first, bool bHighlight) {
        std::vector<MonitorItem>* items = fnItems();
        if (first < 0 || !items || !fnGridHolds(first)) {
            fnRefillGrid();
            return;
        }
        for (std::size_t i = static_cast<std::size_t>(first); i < items->size(); ++i)
            fnAddRow((*items)[i], bHighlight, true);
        m_pGrid->scrollToBottom();
        fnPublishRows();
    });
    fnRefillGrid();
    COnlineState::stFnSetWatchPane(this);
}

CDockMonitor::~CDockMonitor() {
    if (COnlineState::stFnGetWatchPane() == this)
        COnlineState::stFnSetWatchPane(nullptr);
    fnWaitForReading();
    CWatchCycle::stFnGetInstance().fnSetNotify({});
    CWatchCycle::stFnGetInstance().fnSetRows({});
    fnSetWatchListListener({});
}

void CDockMonitor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fnPublishRows();
}

std::vector<MonitorItem>* CDockMonitor::fnItems() const {
    CProject* p = fnProject();
    return p ? &p->fnGetWatchList().fnItems() : nullptr;
}

bool CDockMonitor::fnGridHolds(int first) {
    if (fnProject() != m_pShownProject) {
        // An empty grid is also a new project's before its first rows: it becomes that project's
        // now, or the project check would fill it again later, taking the values read and an
        // edit under way with it.
        if (first != 0 || m_pGrid->rowCount() != 0)
            return false;
        m_pShownProject = fnProject();
    }
    return first == m_pGrid->rowCount();
}

void CDockMonitor::fnCheckProject() {
    const CProject* p = fnProject();
    const std::vector<MonitorItem>* items = fnItems();
    const int count = items ? static_cast<int>(items->size()) : 0;
    if (p != m_pShownProject || count != m_pGrid->rowCount())
        fnRefillGrid();
}

void CDockMonitor::fnSetRowTexts(int row, const MonitorItem& item, bool bLocation) {
    auto cell = [this, row](int column) {
        QTableWidgetItem* c = m_pGrid->item(row, column);
        if (!c) {
            c = new QTableWidgetItem;
            m_pGrid->setItem(row, column, c);
        }
        return c;
    };
    cell(COL_COMMENT)->setText(item.strComment);
    cell(COL_ADDRESS)->setText(item.strAddress);
    cell(COL_TYPE)->setText(fnTypeShown(item));
    QString location = fnSizeText(item);
    if (bLocation) {
        if (CDeviceBase* d = COnlineState::stFnCurrentDevice())
            location = fnLocationText(d->fnGetModelIndex(), d->fnGetWordOffset(item.strAddress));
    }
    cell(COL_LOCATION)->setText(location);
    QTableWidgetItem* hex = cell(COL_HEX);
    if (fnHasHexBox(item)) {
        hex->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        hex->setCheckState(item.nDecimal == 0 ? Qt::Checked : Qt::Unchecked);
    } else {
        hex->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        hex->setData(Qt::CheckStateRole, QVariant());
    }
    for (int c = 0; c < COL_COUNT; ++c) {
        QTableWidgetItem* x = cell(c);
        if (c == COL_SET) {
            x->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            x->setBackground(Qt::white);
        } else {
            if (c != COL_HEX)
                x->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            x->setBackground(fnColour(kGrey));
        }
    }
}

void CDockMonitor::fnAddRow(const MonitorItem& item, bool bHighlight, bool bLocation) {
    m_bFilling = true;
    const int row = m_pGrid->rowCount();
    m_pGrid->insertRow(row);
    fnSetRowTexts(row, item, bLocation);
    if (bHighlight)
        m_pGrid->item(row, COL_COMMENT)->setBackground(fnColour(kHighlight));
    m_bFilling = false;
}

void CDockMonitor::fnRefillGrid() {
    m_pShownProject = fnProject();
    m_bFilling = true;
    m_pGrid->setRowCount(0);
    if (std::vector<MonitorItem>* items = fnItems())
        for (const MonitorItem& item : *items)
            fnAddRow(item, false, false);
    m_bFilling = false;
    fnFitColumns();
    fnPublishRows();
}

void CDockMonitor::fnFitColumns() {
    // Every text in full; the value column keeps room for the values still to come.
    m_pGrid->resizeColumnsToContents();
    m_pGrid->setColumnWidth(COL_VALUE, std::max(m_pGrid->columnWidth(COL_VALUE), kValueColumnWidth));
}

void CDockMonitor::fnPublishRows() {
    // The rows the grid shows now: the poller reads only those.
    std::vector<MonitorItem> rows;
    std::vector<MonitorItem>* items = fnItems();
    if (items) {
        const int first = std::max(0, m_pGrid->rowAt(0));
        int last = m_pGrid->rowAt(m_pGrid->viewport()->height() - 1);
        if (last < 0)
            last = m_pGrid->rowCount() - 1;
        for (int r = first; r <= last && r < static_cast<int>(items->size()); ++r)
            rows.push_back((*items)[static_cast<std::size_t>(r)]);
    }
    CWatchCycle::stFnGetInstance().fnSetRows(std::move(rows));
}

void CDockMonitor::fnShowValuesLive(bool bLive) {
    if (bLive == m_bValuesLive)
        return;
    m_bValuesLive = bLive;
    const QString tip = bLive ? QString() : fnUiString(60464, "Not current: the drive is offline.");
    m_bFilling = true;
    for (int r = 0; r < m_pGrid->rowCount(); ++r)
        if (QTableWidgetItem* c = m_pGrid->item(r, COL_VALUE)) {
            c->setForeground(bLive ? m_pGrid->palette().brush(QPalette::Text) : QBrush(Qt::gray));
            c->setToolTip(tip);
        }
    m_bFilling = false;
}

void CDockMonitor::fnCopyWatchValues() {
    std::vector<MonitorItem>* items = fnItems();
    if (!items)
        return;
    m_bFilling = true;
    const int first = std::max(0, m_pGrid->rowAt(0));
    int last = m_pGrid->rowAt(m_pGrid->viewport()->height() - 1);
    if (last < 0)
        last = m_pGrid->rowCount() - 1;
    // A row the cycle did not read (it shows other rows now) keeps what it shows.
    CWatchCycle& cycle = CWatchCycle::stFnGetInstance();
    for (int r = first; r <= last && r < static_cast<int>(items->size()); ++r) {
        QString text;
        std::uint64_t stamp = 0;
        if (QTableWidgetItem* c = m_pGrid->item(r, COL_VALUE);
            c && cycle.fnFindValue((*items)[static_cast<std::size_t>(r)], text, stamp))
            fnShowValue(c, text, stamp);
    }
    m_bFilling = false;
}

void CDockMonitor::fnRefreshValues() {
    std::vector<MonitorItem>* items = fnItems();
    CDriveCmdSet* pCmd = fnOnlineCmd();
    if (!items || !pCmd)
        return;
    if (m_pReader->fnIsRunning()) {
        // What is read now may already be old (a value was just written): another read follows.
        m_bReadAgain = true;
        return;
    }
    // The rows as they are now: the reads work on copies, and a row is shown only where the
    // list still holds it when they are done.
    std::vector<std::pair<int, MonitorItem>> rows;
    for (int r = 0; r < m_pGrid->rowCount() && r < static_cast<int>(items->size()); ++r) {
        const MonitorItem& item = (*items)[static_cast<std::size_t>(r)];
        if (!item.strAddress.isEmpty())
            rows.emplace_back(r, item);
    }
    if (rows.empty())
        return;
    m_bStopReading = false;
    const std::uint64_t stamp = CWatchCycle::stFnNextStamp();
    auto texts = std::make_shared<std::vector<QString>>(rows.size());
    // How many rows were read; the rows from the first that got no answer keep their values.
    auto read = std::make_shared<std::size_t>(0);
    m_pReader->fnStart(
        [this, pCmd, rows, texts, read] {
            for (std::size_t i = 0; i < rows.size() && !m_bStopReading; ++i) {
                bool bNoAnswer = false;
                (*texts)[i] = fnReadValueText(*pCmd, rows[i].second, &bNoAnswer);
                if (bNoAnswer)
                    break;
                *read = i + 1;
            }
            return true;
        },
        [this, rows, texts, read, stamp](bool) {
            // A read told to end shows nothing: the drive went away meanwhile.
            if (!m_bStopReading)
                fnShowReadValues({rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(*read)}, *texts,
                                 stamp);
            if (std::exchange(m_bReadAgain, false))
                fnRefreshValues();
        });
}

void CDockMonitor::fnStopReading() {
    m_bReadAgain = false;
    m_bStopReading = true;
}

void CDockMonitor::fnWaitForReading() {
    fnStopReading();
    m_pReader->fnWaitForEnd();
}

void CDockMonitor::fnShowReadValues(const std::vector<std::pair<int, MonitorItem>>& rows,
                                    const std::vector<QString>& texts, std::uint64_t stamp) {
    std::vector<MonitorItem>* items = fnItems();
    if (!items)
        return;
    m_bFilling = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [row, item] = rows[i];
        if (row < m_pGrid->rowCount() && row < static_cast<int>(items->size()) &&
            (*items)[static_cast<std::size_t>(row)] == item)
            if (QTableWidgetItem* c = m_pGrid->item(row, COL_VALUE))
                fnShowValue(c, texts[i], stamp);
    }
    m_bFilling = false;
}

void CDockMonitor::fnOnItemChanged(QTableWidgetItem* cell) {
    std::vector<MonitorItem>* items = fnItems();
    if (m_bFilling || !items || cell->row() >= static_cast<int>(items->size()))
        return;
    MonitorItem& item = (*items)[static_cast<std::size_t>(cell->row())];
    if (cell->column() == COL_HEX && fnHasHexBox(item)) {
        QTableWidgetItem* value = m_pGrid->item(cell->row(), COL_VALUE);
        const QString text = fnApplyHexFlag(item, value->text(), cell->checkState() == Qt::Checked);
        m_bFilling = true;
        value->setText(text);
        m_pGrid->item(cell->row(), COL_SET)->setText(text);
        m_bFilling = false;
        fnPublishRows();
        if (CProject* p = fnProject())
            p->fnSetModified(true);
        return;
    }
    if (cell->column() != COL_SET)
        return;
    const QString text = fnNormalSetValue(item, cell->text());
    m_bFilling = true;
    cell->setText(text);
    m_bFilling = false;
    CDriveCmdSet* pCmd = fnOnlineCmd();
    // Offline the edit stands and nothing is written; an emptied cell takes an entry back.
    if (!pCmd || text.isEmpty())
        return;
    // The drive's answers are waited for off the window's thread (fnAwaitDrive), where the
    // failure's text is read. The window runs on meanwhile, and the grid may be filled again (a
    // changed watch list, another project): the row is written as it is now, and its cell is found
    // again by its place, if it is still there, and never through the pointer it had before.
    const QPersistentModelIndex at(m_pGrid->model()->index(cell->row(), cell->column()));
    const MonitorItem written = item;
    QString why, note;
    const bool bOk = fnAwaitDrive(
        [pCmd, &written, &text, &why, &note] { return fnWriteValue(*pCmd, written, text, &why, &note); });
    fnRefreshValues();
    // Written: what the drive holds since (its program may change the value) is only told.
    if (bOk && !note.isEmpty())
        fnGetUiServices()->fnMessageBox(note);
    if (!bOk) {
        // Say why: the value and its range, the row's area, or the link's text. The message box
        // runs the event loop too.
        fnGetUiServices()->fnMessageBox(
            why.isEmpty() ? fnLoadString(IDS_FAILED) : fnLoadString(IDS_FAILED) + QStringLiteral(": ") + why);
        if (QTableWidgetItem* c = at.isValid() ? m_pGrid->item(at.row(), at.column()) : nullptr) {
            m_bFilling = true;
            c->setText(QString());
            m_bFilling = false;
        }
    }
}

void CDockMonitor::fnOnDoubleClick(int row, int column) {
    if (column != COL_SET)
        fnEditRow(row);
}

void CDockMonitor::fnEditRow(int row) {
    std::vector<MonitorItem>* items = fnItems();
    if (!items || row < 0 || row >= static_cast<int>(items->size()))
        return;
    const MonitorItem before = (*items)[static_cast<std::size_t>(row)];
    CDlgMonitorAdd dialog(this);
    dialog.m_strAddress = before.strAddress;
    dialog.m_strComment = before.strComment;
    dialog.m_nTypeIndex = fnIndexOfType(before.strType);
    dialog.m_nLength = before.nLength;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The list is looked up again after the dialog's event loop: the row is edited only when it
    // is still the one the dialog was opened for.
    items = fnItems();
    if (!items || row >= static_cast<int>(items->size()) || (*items)[static_cast<std::size_t>(row)] != before)
        return;
    MonitorItem& item = (*items)[static_cast<std::size_t>(row)];
    item.strAddress = dialog.m_strAddress;
    item.strComment = dialog.m_strComment;
    item.strType = fnTypeOfIndex(dialog.m_nTypeIndex);
    item.nLength = dialog.m_nLength;
    m_bFilling = true;
    fnSetRowTexts(row, item, false);
    m_bFilling = false;
    fnPublishRows();
    if (CProject* p = fnProject())
        p->fnSetModified(true);
}

void CDockMonitor::fnRunAddCommand() {
    if (!fnItems())
        return;
    CDlgMonitorAdd dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The open project after the dialog's event loop.
    std::vector<MonitorItem>* items = fnItems();
    if (!items)
        return;
    const std::vector<MonitorItem> rows = fnItemsFromDialog(
        dialog.m_strAddress, dialog.m_strComment, dialog.m_nTypeIndex, dialog.m_nLength, dialog.m_nCount);
    const bool bAdd = fnGridHolds(static_cast<int>(items->size()));
    for (const MonitorItem& item : rows) {
        items->push_back(item);
        if (bAdd)
            fnAddRow(item, false, true);
    }
    if (!bAdd)
        fnRefillGrid();
    fnPublishRows();
    if (!rows.empty())
        if (CProject* p = fnProject())
            p->fnSetModified(true);
}

void CDockMonitor::fnRemoveRows(const std::vector<int>& rowsIn) {
    std::vector<MonitorItem>* items = fnItems();
    if (!items)
        return;
    std::vector<int> rows = rowsIn;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows) {
        if (r < 0 || r >= static_cast<int>(items->size()))
            continue;
        items->erase(items->begin() + r);
        m_pGrid->removeRow(r);
    }
    fnPublishRows();
    if (!rows.empty())
        if (CProject* p = fnProject())
            p->fnSetModified(true);
}

void CDockMonitor::fnDeleteSelected() {
    std::vector<int> rows = fnSelectedRows();
    if (rows.empty() && m_pGrid->currentRow() >= 0)
        rows.push_back(m_pGrid->currentRow());
    fnRemoveRows(rows);
}

void CDockMonitor::fnClearAll() {
    std::vector<int> rows;
    for (int r = 0; r < m_pGrid->rowCount(); ++r)
        rows.push_back(r);
    fnRemoveRows(rows);
}

void CDockMonitor::fnSortItems(int key) {
    std::vector<MonitorItem>* items = fnItems();
    if (!items)
        return;
    WatchRows::fnSortItems(*items, key);
    fnRefillGrid();
}

std::vector<int> CDockMonitor::fnSelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : m_pGrid->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CDockMonitor::fnCopyLocation() {
    if (QTableWidgetItem* c = m_pGrid->item(m_pGrid->currentRow(), COL_LOCATION))
        QGuiApplication::clipboard()->setText(c->text());
}

void CDockMonitor::fnCopySelection() {
    QString text;
    for (int r : fnSelectedRows()) {
        QStringList cells;
        for (int c : {COL_VALUE, COL_COMMENT, COL_ADDRESS, COL_TYPE, COL_LOCATION})
            cells << (m_pGrid->item(r, c) ? m_pGrid->item(r, c)->text() : QString());
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(text);
}

void CDockMonitor::fnToggleHexOfSelection() {
    std::optional<Qt::CheckState> state;
    for (int r : fnSelectedRows()) {
        QTableWidgetItem* box = m_pGrid->item(r, COL_HEX);
        if (!box || !(box->flags() & Qt::ItemIsUserCheckable))
            continue;
        if (!state)
            state = box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        // Each change runs the row's HEX rule.
        box->setCheckState(*state);
    }
}

void CDockMonitor::fnUpdateCommands() {
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    const bool bProject = fnProject() != nullptr;
    const bool bOnline = fnOnlineCmd() != nullptr;
    auto set = [this](int id, bool bEnabled) {
        if (QAction* a = m_pToolBar->findChild<QAction*>(QString::number(id)))
            a->setEnabled(bEnabled);
    };
    set(ID_REFRESH, bOnline);
    set(ID_CONTINUOUS, bOnline);
    set(ID_ADD, bProject);
    set(ID_DELETE, bProject);
    set(ID_CLEAR_ALL, bProject);
    if (QAction* a = m_pToolBar->findChild<QAction*>(QString::number(ID_CONTINUOUS)))
        a->setChecked(s->m_bWatch);
    if (s->m_bWatch && bOnline && !m_pBlink->isActive())
        m_pBlink->start();
    else if ((!s->m_bWatch || !bOnline) && m_pBlink->isActive())
        m_pBlink->stop();
}
