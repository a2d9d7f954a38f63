/*
 * Shows a variable table as a grid under a row of buttons, with a context menu of commands. Each
 * grid row stands for one visible record of the bound table, whose pointer is stored in
 * Qt::UserRole of the row's COL_KIND cell; fnRecordAt reads it back. Commands first ask the
 * model's guards (m_model.fnAllows), change the table through the model or a dialog, then refill
 * the grid through _fnAfterTableChange or fnRefresh, so the stored pointers match the table again.
 * A remembered name carries the selection across refills: a click or a command sets it and
 * fnSelectVariable finds its row again.
 */
#include "editors/variables/VarView.h"
#include "foundation/UiText.h"
#include "editors/variables/core/VarRows.h"

#include "editors/variables/DlgEditVariable.h"
#include "editors/variables/core/VarChecks.h"
#include "editors/variables/core/VarCodec.h"
#include "foundation/HResult.h"
#include "foundation/SafeFile.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "ladder/Ladder.h"
#include "model/DataType.h"
#include "monitor/WatchRows.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "ui/AppHost.h"
#include "ui/FrameWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace varedit;

namespace {
// The ink of blue cells and of the name column's header.
const QColor kBlue(0, 0, 255);
// Read from the application's palette at each call, so the grey follows the palette in use; it
// paints grey cells and the rows of records not saved.
QColor fnGrey() {
    return QApplication::palette().color(QPalette::Button);
}
} // namespace

// --- the grid --------------------------------------------------------------------------------------

CMyVarGridCtrl2::CMyVarGridCtrl2(CVarView* pView) : CMyGridCtrl(pView), m_pView(pView) {}

// Ctrl+A selects every row and Delete runs the view's delete command, with its guard and its
// question; any other key goes to the base table.
void CMyVarGridCtrl2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        selectAll();
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        m_pView->OnDelete();
        return;
    }
    CMyGridCtrl::keyPressEvent(e);
}

void CMyVarGridCtrl2::mousePressEvent(QMouseEvent* e) {
    // The base handling runs first, so selection and the current cell have already moved when the
    // row is read.
    CMyGridCtrl::mousePressEvent(e);
    // rowAt gives -1 below the last row; fnRecordAt(-1) is null, so such a click leaves the
    // remembered name as it was.
    const int row = rowAt(e->position().toPoint().y());
    // The middle button searches the references of the variable under the pointer.
    if (e->button() == Qt::MiddleButton)
        return m_pView->fnSearchReferences(row);
    // Any button other than the middle one, the right one included, remembers the name of the
    // clicked record.
    if (const Var* r = m_pView->fnRecordAt(row))
        m_pView->fnSetRememberedName(r->fnGetName());
}

// --- the view --------------------------------------------------------------------------------------

CVarView::CVarView(QWidget* parent) : QWidget(parent) {
    // Each button's object name is its control id written as text.
    const auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        return b;
    };
    m_pTitle = button(319, fnUiString(446, "區域符號"));
    m_pAdd = button(320, QStringLiteral("+"));
    m_pRemove = button(321, QStringLiteral("-"));
    m_pLineCmt = new QComboBox(this);
    m_pLineCmt->setObjectName(QStringLiteral("390"));
    m_pLineCmt->setFont(QFont(QStringLiteral("Arial"), 11));
    m_pLadMacro = button(33399, fnUiString(61003, "Ladder Macro(Ctrl+3)"));
    m_pLadTrigger = button(33400, fnUiString(61004, "Ladder Trigger(Ctrl+4)"));
    m_pBuiltIns = button(388, fnUiString(444, "隱藏內建符號"));
    m_pCountRefs = button(426, fnUiString(443, "計算引用次數"));
    // In-place editing is off, because edits go through the edit dialog. Clicks select whole rows,
    // the selection may be extended, row numbers are hidden and the context menu comes through
    // customContextMenuRequested.
    m_pGrid = new CMyVarGridCtrl2(this);
    m_pGrid->setObjectName(QStringLiteral("3"));
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_pMenu = new QMenu(this);
    // Each action's object name is its id, which is how fnAction finds it. Entries with a slot are
    // connected in the loop; those with nullptr are connected below to lambdas that pass arguments
    // or check guards.
    const struct {
        int id;
        const char* text;
        void (CVarView::*slot)();
    } items[] = {
        {ID_ADD, "新增", &CVarView::OnAdd},
        {ID_DELETE, "刪除", &CVarView::OnDelete},
        {ID_EDIT, "編輯", nullptr},
        {ID_MOVE_UP, " 項目上移", nullptr},
        {ID_MOVE_DOWN, "項目下移", nullptr},
        {ID_COPY, "複製", nullptr},
        {ID_COPY_TEXT, "複製文字", nullptr},
        {ID_PASTE, "貼上", &CVarView::OnEditPaste},
        {ID_IMPORT, "匯入", &CVarView::OnImportCsv},
        {ID_EXPORT, "匯出", &CVarView::OnExportCsv},
        {ID_AUTO_TO_FIXED, "Auto變數轉成固定位址", nullptr},
        {ID_FIXED_TO_AUTO, "固定位址轉成Auto變數", nullptr},
        {ID_MONITOR, "監控", &CVarView::OnMonitor},
        {ID_REFERENCES, "搜尋引用(滑鼠中鍵)", nullptr},
    };
    for (const auto& it : items) {
        QAction* a = m_pMenu->addAction(fnUiString(it.id, it.text));
        a->setObjectName(QString::number(it.id));
        if (it.slot)
            connect(a, &QAction::triggered, this, it.slot);
    }
    // Edits only the top row of the first selected range, and only when GUARD_A allows.
    connect(fnAction(ID_EDIT), &QAction::triggered, this, [this] {
        const QList<QTableWidgetSelectionRange> ranges = m_pGrid->selectedRanges();
        if (!ranges.isEmpty() && m_model.fnAllows(CVarViewModel::GUARD_A))
            fnEditRow(ranges.first().topRow());
    });
    connect(fnAction(ID_MOVE_UP), &QAction::triggered, this, [this] { OnMove(true); });
    connect(fnAction(ID_MOVE_DOWN), &QAction::triggered, this, [this] { OnMove(false); });
    // Mode 0 copies each record's clip line; mode 1 copies the texts the grid shows.
    connect(fnAction(ID_COPY), &QAction::triggered, this, [this] { fnCopySelected(0); });
    connect(fnAction(ID_COPY_TEXT), &QAction::triggered, this, [this] { fnCopySelected(1); });
    // With no selection it passes -1: the search pane still opens, but nothing is searched.
    connect(fnAction(ID_REFERENCES), &QAction::triggered, this, [this] {
        const QList<QTableWidgetSelectionRange> ranges = m_pGrid->selectedRanges();
        fnSearchReferences(ranges.isEmpty() ? -1 : ranges.first().topRow());
    });
    connect(fnAction(ID_AUTO_TO_FIXED), &QAction::triggered, this, [this] { OnConvertAddresses(true); });
    connect(fnAction(ID_FIXED_TO_AUTO), &QAction::triggered, this, [this] { OnConvertAddresses(false); });
    connect(m_pMenu, &QMenu::aboutToShow, this, [this] {
        // The menu's items ask the grid: commands that change the table wait while monitoring.
        const bool bOpen = m_model.fnAllows(CVarViewModel::GUARD_C);
        // Move, copy, paste and the address conversions stay enabled here; their handlers check
        // their own guards.
        for (int id : {ID_ADD, ID_DELETE, ID_EDIT})
            fnAction(id)->setEnabled(bOpen);
        fnAction(ID_EXPORT)->setEnabled(bOpen);
        fnAction(ID_IMPORT)->setEnabled(bOpen);
    });
    connect(m_pMenu, &QMenu::aboutToShow, this, [this] {
        const CPOU_BASE* pPou = m_model.fnGetPou();
        // Monitor is disabled only for a POU of KIND_API; with no POU bound it stays enabled.
        fnAction(ID_MONITOR)->setEnabled(!pPou || pPou->fnGetKind() != CPOU_BASE::KIND_API);
    });
    connect(m_pGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The click point is in the viewport's coordinates, so it is mapped to the screen from
        // there. exec blocks until the menu closes, and focus then goes back to the grid so its
        // keys work again.
        m_pMenu->exec(m_pGrid->viewport()->mapToGlobal(at));
        m_pGrid->setFocus();
    });
    connect(m_pAdd, &QPushButton::clicked, this, &CVarView::OnAdd);
    connect(m_pRemove, &QPushButton::clicked, this, &CVarView::OnDelete);
    connect(m_pBuiltIns, &QPushButton::clicked, this, &CVarView::OnToggleBuiltIns);
    connect(m_pCountRefs, &QPushButton::clicked, this, &CVarView::OnCountReferences);
    // A single click on a header sorts without a guard and leaves it to the model's fnSort to
    // refuse; a double click needs GUARD_A.
    connect(m_pGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { fnSortColumn(c, false); });
    connect(m_pGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int c) {
        if (m_model.fnAllows(CVarViewModel::GUARD_A))
            fnSortColumn(c, true);
    });
    connect(m_pGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (!m_model.fnAllows(CVarViewModel::GUARD_A))
            return;
        // When the dialog was shown, the row's cells are written again from its record, the
        // references column left as it is.
        if (fnEditRow(row))
            fnRefreshRow(row);
    });
    m_pGrid->horizontalHeader()->setSectionsClickable(true);
    // Without columns this only empties the rows; the columns are made at the first fnRefresh.
    fnInitGrid(false);
}

QAction* CVarView::fnAction(int id) const {
    // Null for an id that no menu action has.
    return m_pMenu->findChild<QAction*>(QString::number(id));
}

void CVarView::fnBind(CVariableTableBase* pTable, CPOU_BASE* pPou, CDeviceBase* pDevice) {
    // Keeps the current global flag. The combo and layout are renewed, but the grid is not
    // refilled here.
    m_model.fnBind(pTable, pPou, pDevice, m_model.fnIsGlobal());
    fnFillLineCmtCombo();
    _fnLayout();
}

void CVarView::fnSetGlobalMode() {
    // Binds the same table, POU and device again, only as global, and fixes the title's text.
    m_model.fnBind(m_model.fnGetTable(), m_model.fnGetPou(), m_model.fnGetDevice(), true);
    m_pTitle->setText(fnUiString(145, "全域符號"));
    m_pTitle->setEnabled(false);
    _fnLayout();
}

void CVarView::fnInitGrid(bool bWithColumns) {
    m_pGrid->setRowCount(0);
    if (!bWithColumns)
        return;
    // The column count depends on the mode. Rows are cleared first, so the old rows never meet the
    // new columns.
    const int n = fnIsGlobal() ? kGlobalColumns : kPouColumns;
    m_pGrid->setColumnCount(n);
    QStringList headers;
    for (int c = 0; c < n; ++c)
        headers << fnVarHeaderText(c, fnIsGlobal());
    m_pGrid->setHorizontalHeaderLabels(headers);
    // The name column's header is drawn blue.
    m_pGrid->horizontalHeaderItem(COL_NAME)->setForeground(kBlue);
}

// Writes only the cells marked as set. With bAll false, COL_REFS is skipped so a counted reference
// number survives. text.cells must have at least columnCount entries.
void CVarView::_fnWriteRow(int row, const stVarRowText& text, bool bAll) {
    const int n = m_pGrid->columnCount();
    for (int c = 0; c < n; ++c) {
        const stVarCell& cell = text.cells[static_cast<size_t>(c)];
        if (!cell.bSet || (!bAll && c == COL_REFS))
            continue;
        // fnSetItemTextEx makes the item when it is missing, so the next line finds an item to
        // colour.
        m_pGrid->fnSetItemTextEx(row, c, cell.strText);
        QTableWidgetItem* item = m_pGrid->item(row, c);
        item->setForeground(cell.ink == EInk::Blue ? QBrush(kBlue) : QBrush(Qt::black));
        item->setBackground(cell.paper == EPaper::Grey ? QBrush(fnGrey()) : QBrush(Qt::white));
    }
}

void CVarView::fnRefresh() {
    // With no table bound, the grid keeps whatever it showed.
    if (!m_model.fnGetTable())
        return;
    fnInitGrid(true);
    const QList<Var*> records = m_model.fnVisibleRecords();
    m_pGrid->setRowCount(static_cast<int>(records.size()));
    for (int row = 0; row < records.size(); ++row) {
        const Var* r = records[row];
        _fnWriteRow(row, fnVarRowText(*r, fnIsGlobal(), m_model.fnIsApiItem()), true);
        // The COL_KIND item is made even when its text was not set, so every row has a place for
        // its record's pointer.
        if (!m_pGrid->item(row, COL_KIND))
            m_pGrid->fnSetItemTextEx(row, COL_KIND, QString());
        m_pGrid->item(row, COL_KIND)
            ->setData(Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(r)));
        // Unsaved records grey columns 0 to 5 and 7, painting over the background _fnWriteRow gave
        // them.
        if (r->bNotSaved)
            for (int c : {0, 1, 2, 3, 4, 5, 7})
                m_pGrid->item(row, c)->setBackground(fnGrey());
    }
    m_pGrid->resizeColumnsToContents();
    m_pGrid->resizeRowsToContents();
}

// A row without a record is left untouched, and the references column keeps its number.
void CVarView::fnRefreshRow(int row) {
    if (const Var* r = fnRecordAt(row))
        _fnWriteRow(row, fnVarRowText(*r, fnIsGlobal(), m_model.fnIsApiItem()), false);
}

// Null for a negative row or a row without a COL_KIND item; otherwise the pointer stored at the
// last fill.
Var* CVarView::fnRecordAt(int row) const {
    const QTableWidgetItem* item = row >= 0 ? m_pGrid->item(row, COL_KIND) : nullptr;
    return item ? reinterpret_cast<Var*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// A row counts as selected when its COL_KIND cell is, which whole-row selection ensures; records
// come out top to bottom.
QList<Var*> CVarView::fnSelectedRecords() const {
    QList<Var*> out;
    for (int row = 0; row < m_pGrid->rowCount(); ++row) {
        const QTableWidgetItem* item = m_pGrid->item(row, COL_KIND);
        if (item && item->isSelected())
            if (Var* r = fnRecordAt(row))
                out.append(r);
    }
    return out;
}

// Finds the first row showing the remembered name, or the last row when none does. It scrolls so
// nRowsAbove rows show above it, then selects that row from column 0 through COL_COMMENT. Example:
// found at 12 with 5 above puts row 7 at the top; found at 2 puts row 0 there. It does nothing
// with no name or no rows.
void CVarView::fnSelectVariable(int nRowsAbove) {
    const int rows = m_pGrid->rowCount();
    if (m_strRemembered.isEmpty() || rows == 0)
        return;
    int found = rows - 1;
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem* item = m_pGrid->item(row, COL_NAME);
        if (item && item->text() == m_strRemembered) {
            found = row;
            break;
        }
    }
    m_pGrid->fnScrollToCell(std::max(0, found - nRowsAbove), 0);
    m_pGrid->clearSelection();
    m_pGrid->setRangeSelected(QTableWidgetSelectionRange(found, 0, found, COL_COMMENT), true);
}

void CVarView::fnFillLineCmtCombo() {
    m_pLineCmt->clear();
    CPOU_BASE* pou = m_model.fnGetPou();
    if (!pou || !pou->fnIsLadder() || !pou->fnGetLadder())
        return;
    // Rungs are kept from 1 but shown and stored from 0: rung 3 with text "start" becomes
    // "(2)start" with data 2. Rungs below 1 and empty texts are skipped.
    for (const auto& [rung, text] : pou->fnGetLadder()->fnGetLineCmt().fnGetAll())
        if (rung >= 1 && !text.isEmpty())
            m_pLineCmt->addItem(QStringLiteral("(%1)%2").arg(rung - 1).arg(text), rung - 1);
    m_pLineCmt->setCurrentIndex(m_pLineCmt->count() > 0 ? 0 : -1);
}

// Records of a class other than VT_VAR get an empty COL_KIND cell; VT_VAR records of a class type
// keep their cell as it was; the rest show their value formatted from the reader. Rows without a
// record are skipped, and one repaint covers them all.
void CVarView::fnUpdateMonitorValues(IVarWordReader& reader) {
    for (int row = 0; row < m_pGrid->rowCount(); ++row) {
        const Var* r = fnRecordAt(row);
        if (!r)
            continue;
        if (r->nClass != CVarType::VT_VAR)
            m_pGrid->fnSetItemTextEx(row, COL_KIND, QString());
        else if (!fnIsClassType(r->strType))
            m_pGrid->fnSetItemTextEx(row, COL_KIND,
                                     fnFormatMonitorValue(r->nArea, r->strAddress, r->strType, reader));
    }
    m_pGrid->viewport()->update();
}

// --- layout ------------------------------------------------------------------------------------------

void CVarView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    _fnLayout();
}

// A button's new text (another language, the built-ins' switch) asks for its new width.
bool CVarView::event(QEvent* e) {
    // The layout is redone, then the event goes on to the base.
    if (e->type() == QEvent::LayoutRequest)
        _fnLayout();
    return QWidget::event(e);
}

// Puts + and - at the left, 20 pixels each, then the global view's two buttons, the title and, for
// a ladder POU, the combo, macro and trigger buttons on the right. Example: width 1000 with both
// ladder buttons at 120 gives right 760, the combo from 410, macro at 760, trigger at 880, and a
// non-global title from 40 with width 370. The grid fills everything below the 24-pixel row.
void CVarView::_fnLayout() {
    const int w = width();
    const int h = 24;
    m_pAdd->setGeometry(0, 0, 20, h);
    m_pRemove->setGeometry(20, 0, 20, h);
    // A button is as wide as its text in the language shown, never narrower than its usual width.
    const auto width = [](QPushButton* b, int usual) { return std::max(usual, b->sizeHint().width()); };
    int titleX = 40;
    const bool bGlobal = fnIsGlobal();
    m_pBuiltIns->setVisible(bGlobal);
    m_pCountRefs->setVisible(bGlobal);
    if (bGlobal) {
        const int builtIns = width(m_pBuiltIns, 150);
        const int countRefs = width(m_pCountRefs, 80);
        m_pBuiltIns->setGeometry(40, 0, builtIns, h);
        m_pCountRefs->setGeometry(40 + builtIns, 0, countRefs, h);
        titleX = 40 + builtIns + countRefs;
    }
    const bool bLadder = m_model.fnGetPou() && m_model.fnGetPou()->fnIsLadder();
    m_pLineCmt->setVisible(bLadder);
    m_pLadMacro->setVisible(bLadder);
    m_pLadTrigger->setVisible(bLadder);
    if (bLadder) {
        const int trigger = width(m_pLadTrigger, 120);
        const int macro = width(m_pLadMacro, 120);
        const int right = w - trigger - macro;
        m_pLineCmt->setGeometry(right - 350, 0, 350, h);
        m_pLadMacro->setGeometry(right, 0, macro, h);
        m_pLadTrigger->setGeometry(w - trigger, 0, trigger, h);
        m_pTitle->setGeometry(titleX, 0, std::max(0, right - 350 - titleX), h);
    } else {
        m_pTitle->setGeometry(titleX, 0, std::max(0, w - titleX), h);
    }
    // The table's name (the window's title says it too) shows only where it shows whole.
    m_pTitle->setVisible(m_pTitle->width() >= m_pTitle->sizeHint().width());
    m_pGrid->setGeometry(0, h, w, std::max(0, height() - h));
}

// --- commands ----------------------------------------------------------------------------------------

void CVarView::_fnAfterTableChange() {
    // For a POU's table, the POU's related views are refreshed as well; the global view refreshes
    // only itself.
    if (!fnIsGlobal() && m_model.fnGetPou())
        m_model.fnGetPou()->fnRefreshRelatedVarViews();
    fnRefresh();
}

void CVarView::OnAdd() {
    if (!m_model.fnAllows(CVarViewModel::GUARD_A) || !m_model.fnGetTable())
        return;
    // The view is handed to the dialog, and nothing is refreshed here after it closes.
    CDlgEditVariable dlg(this, fnIsGlobal() ? nullptr : m_model.fnGetPou(), m_model.fnGetTable(),
                         m_model.fnGetDevice(), fnIsGlobal(), this);
    dlg.exec();
}

void CVarView::fnShowAdded(Var* pRecord) {
    // The global table is sorted by the model's sort key and refilled, and the added record is
    // then selected with five rows above it. A POU's table is refilled without any selection.
    if (fnIsGlobal()) {
        m_model.fnGetTable()->fnSortByColumn(m_model.nSortKey, false);
        fnRefresh();
        if (pRecord)
            m_strRemembered = pRecord->fnGetName();
        fnSelectVariable(5);
    } else {
        _fnAfterTableChange();
    }
}

void CVarView::OnDelete() {
    if (!m_model.fnAllows(CVarViewModel::GUARD_A))
        return;
    if (!fnGetUiServices()->fnAskYesNo(fnUiString(61005, "Delete the selected items?"), false))
        return;
    // Deletes every selected record, after the question is answered yes.
    m_model.fnDelete(fnSelectedRecords());
    _fnAfterTableChange();
}

// Returns true whenever the dialog was shown, even when it was cancelled; false when fnCanEdit
// refuses the record, a null one included.
bool CVarView::fnEditRow(int row) {
    Var* r = fnRecordAt(row);
    if (!CVarViewModel::fnCanEdit(r))
        return false;
    CDlgEditVariable dlg(this, fnIsGlobal() ? nullptr : m_model.fnGetPou(), m_model.fnGetTable(),
                         m_model.fnGetDevice(), fnIsGlobal(), this);
    dlg.fnModel().fnSetEdited(r);
    const bool bOk = dlg.exec() == QDialog::Accepted;
    // The model hears the dialog's result in both cases; only an accepted edit rewrites the row,
    // keeping the references column.
    m_model.fnApplyEdit(*r, dlg.fnModel(), bOk);
    if (bOk)
        _fnWriteRow(row, fnVarRowTextAfterEdit(*r, fnIsGlobal(), m_model.fnIsApiItem()), false);
    m_pGrid->viewport()->update();
    return true;
}

// Moves only the first, topmost, selected record.
void CVarView::OnMove(bool bUp) {
    if (!m_model.fnAllows(CVarViewModel::GUARD_B))
        return;
    const QList<Var*> selected = fnSelectedRecords();
    if (selected.isEmpty() || !m_model.fnMove(selected.first(), bUp))
        return;
    // The name is read before the refill, which rebuilds every row, and is selected again
    // afterwards with one row above.
    const QString name = selected.first()->fnGetName();
    _fnAfterTableChange();
    m_strRemembered = name;
    fnSelectVariable(1);
}

void CVarView::fnCopySelected(int mode) {
    if (!m_model.fnAllows(CVarViewModel::GUARD_C) || m_pGrid->selectedItems().isEmpty())
        return;
    QString text;
    for (int row = 0; row < m_pGrid->rowCount(); ++row) {
        const QTableWidgetItem* item = m_pGrid->item(row, COL_KIND);
        const Var* r = fnRecordAt(row);
        if (!item || !item->isSelected() || !r)
            continue;
        if (mode == 0) {
            text += fnMakeClipLine(*r);
        } else {
            stVarRowText shown;
            // Takes the texts the grid shows now, through COL_COMMENT, rather than the record's
            // fields.
            for (int c = 0; c <= COL_COMMENT; ++c)
                shown.cells[static_cast<size_t>(c)].strText =
                    m_pGrid->item(row, c) ? m_pGrid->item(row, c)->text() : QString();
            text += fnVarRowPlainText(shown);
        }
    }
    QApplication::clipboard()->setText(text);
}

void CVarView::OnEditPaste() {
    if (!m_model.fnAllows(CVarViewModel::GUARD_A) || !m_model.fnGetTable())
        return;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const CVarChecker checker(m_model.fnGetDevice(), m_model.fnGetTable(), nullptr);
    const stVarReadResult r = fnPasteLines(text, *m_model.fnGetTable(), &checker);
    // fnAfterAdd runs even when nothing was pasted, unlike the import.
    m_model.fnAfterAdd();
    _fnAfterTableChange();
    if (!r.fnIsComplete())
        fnGetUiServices()->fnMessageBox(r.fnReport());
}

// Both file dialogs start in the application's folder, which is created when missing.
QString CVarView::_fnStartFolder() const {
    const QString folder = fnGetAppFolder();
    fnCreateFolder(folder);
    return folder;
}

void CVarView::OnExportCsv() {
    if (!m_model.fnAllows(CVarViewModel::GUARD_D))
        return;
    QFileDialog dlg(this, fnUiString(61006, "Export Symbol"), _fnStartFolder());
    dlg.setObjectName(QStringLiteral("exportSymbolDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.setNameFilter(fnUiString(61007, "Export Symbol File") + QStringLiteral(" (*.csv)"));
    // The default suffix adds .csv when the typed name has none.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    QList<const Var*> records;
    // Only the selected records are exported.
    for (const Var* r : fnSelectedRecords())
        records.append(r);
    QString reason;
    if (fnFailed(fnWriteFileSafely(dlg.selectedFiles().first(), fnExportCsv(records), &reason)))
        fnGetUiServices()->fnMessageBox(fnUiString(177, "失敗") + QStringLiteral("\n") + reason);
}

void CVarView::OnImportCsv() {
    if (!m_model.fnAllows(CVarViewModel::GUARD_E) || !m_model.fnGetTable())
        return;
    QFileDialog dlg(this, fnUiString(61008, "Import Symbol"), _fnStartFolder());
    dlg.setObjectName(QStringLiteral("importSymbolDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(fnUiString(61009, "Import Symbol File") + QStringLiteral(" (*.csv)"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString path = dlg.selectedFiles().first();
    // The file is read on a worker while the window stays alive; Cancel drops what was read and
    // changes nothing. The rows read are added here, on the table's thread.
    std::atomic<bool> bCancel{false};
    // Thousandths of the file read: 250 done of 1000 gives 250; a total of 0 gives 0.
    std::atomic<int> nPermille{0};
    stVarCsvRows rows;
    // The range 0 to 1000 matches nPermille. With auto-close and auto-reset off, reaching 1000
    // neither closes nor resets the dialog before the worker ends.
    QProgressDialog progress(
        fnUiString(60203, "Reading the variable file %1...").arg(QFileInfo(path).fileName()),
        fnUiString(60204, "Cancel"), 0, 1000, this);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(&progress, &QProgressDialog::canceled, this, [&bCancel] { bCancel = true; });
    // The lambda captures locals by reference; wait() below ensures the thread ends before they go
    // out of scope.
    std::unique_ptr<QThread> pWorker(QThread::create([&] {
        rows = fnReadCsvRowsFile(path, [&](qint64 done, qint64 total) {
            nPermille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
            return !bCancel.load();
        });
    }));
    QEventLoop loop;
    // Connected before start, so a quick finish cannot be missed.
    connect(pWorker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    // Copies the progress to the dialog on the GUI thread every 100 ms, so the worker never
    // touches the dialog.
    connect(&tick, &QTimer::timeout, &progress, [&] { progress.setValue(nPermille.load()); });
    tick.start(100);
    pWorker->start();
    loop.exec();
    // Ensures the thread has ended before rows is read and before unique_ptr deletes the QThread.
    pWorker->wait();
    tick.stop();
    progress.close();
    if (rows.bCancelled)
        return;
    const CVarChecker checker(m_model.fnGetDevice(), m_model.fnGetTable(), nullptr);
    const stVarReadResult r = fnAddCsvRows(rows, *m_model.fnGetTable(), &checker);
    // The rows read are dropped once added, freeing them before the refill.
    rows = stVarCsvRows{};
    if (!r.added.isEmpty())
        m_model.fnAfterAdd();
    _fnAfterTableChange();
    if (!r.fnIsComplete())
        fnGetUiServices()->fnMessageBox(r.fnReport());
}

void CVarView::OnConvertAddresses(bool bToFixed) {
    if (!m_model.fnAllows(CVarViewModel::GUARD_C) || m_pGrid->selectedItems().isEmpty())
        return;
    m_model.fnConvertAddresses(fnSelectedRecords(), bToFixed);
    _fnAfterTableChange();
}

void CVarView::OnToggleBuiltIns() {
    m_model.bShowBuiltIns = !m_model.bShowBuiltIns;
    m_pBuiltIns->setText(m_model.bShowBuiltIns ? fnUiString(444, "隱藏內建符號")
                                               : fnUiString(445, "顯示內建符號"));
    fnRefresh();
}

// Counts in every view, but writes COL_REFS only in the global one.
void CVarView::OnCountReferences() {
    m_model.fnCountReferences();
    if (!fnIsGlobal())
        return;
    for (int row = 0; row < m_pGrid->rowCount(); ++row)
        if (const Var* r = fnRecordAt(row))
            m_pGrid->fnSetItemTextEx(row, COL_REFS, QString::number(r->nUseCount));
}

void CVarView::fnSortColumn(int nColumn, bool bDoubleClick) {
    if (!m_model.fnSort(nColumn, bDoubleClick))
        return;
    if (fnIsGlobal()) {
        fnRefresh();
        fnSelectVariable(5);
        // A double click on column 0 also ends on the last row, making its column 1 current.
        if (bDoubleClick && nColumn == 0 && m_pGrid->rowCount() > 0) {
            m_pGrid->scrollToBottom();
            m_pGrid->setCurrentCell(m_pGrid->rowCount() - 1, 1);
        }
    } else {
        _fnAfterTableChange();
    }
}

void CVarView::fnSearchReferences(int row) {
    IAppHost* pApp = fnGetAppHost();
    CFrameWindow* pFrame = pApp ? pApp->fnGetMainFrame() : nullptr;
    if (!pFrame)
        return;
    // The search pane opens even when the row has no record.
    pFrame->fnShowSearch();
    const Var* r = fnRecordAt(row);
    if (IOutputPane* pOut = pFrame->fnGetOutputPane(); pOut && r)
        pOut->fnSearchText(r->fnGetName());
}

void CVarView::OnMonitor() {
    // A POU's variables are named after their POU (a ladder macro's after its owner).
    const CPOU_BASE* pPou = m_model.fnGetPou();
    // Global and debug tables get no prefix. A POU "Main" variable "X1" is watched as "[Main] X1";
    // a ladder macro's variables take its owner's name when it has one.
    const bool bPrefix = pPou && !fnIsGlobal() && pPou->fnGetKind() != CPOU_BASE::KIND_DEBUG;
    const CPOU_BASE* pNamed = pPou && pPou->fnGetKind() == CPOU_BASE::KIND_LAD_MACRO && pPou->fnGetOwnerPou()
                                  ? pPou->fnGetOwnerPou()
                                  : pPou;
    for (const varedit::Var* r : fnSelectedRecords()) {
        const QString name =
            bPrefix ? QStringLiteral("[%1] %2").arg(pNamed->fnGetName(), r->fnGetName()) : r->fnGetName();
        fnAddWatchVariable(name, r->strAddress, r->strType);
    }
}
