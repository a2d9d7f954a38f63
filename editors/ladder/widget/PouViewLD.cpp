/*
 * Shows one ladder-diagram program in a scrolling Qt view and turns keys, mouse, menus and toolbar
 * buttons into edits of the ladder. The edit model behind the view holds the cursor, selection,
 * scroll and style; the view only forwards input to it. Each input handler takes a before()
 * snapshot of that state and hands it to after(), which syncs the scroll bars, repaints as little
 * as the change needs and updates the status panes. Painting asks the layout code for a list of
 * primitives and fnDrawLadderPrims turns them into QPainter calls, measured through the cached
 * font metrics. Two file-wide pointers record which view owns the status panes and which view the
 * shared toolbar buttons act on.
 */
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/ladder/LadderMonitorWrite.h"
#include "foundation/UiText.h"

#include "editors/ladder/widget/LadderTipWnd.h"

#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "ui/SubWindowActivation.h"

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderCommandEntry.h"
#include "editors/ladder/LadderViewCommands.h"
#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/widget/LadderViewDialogs.h"
#include "foundation/DriveWait.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/StringListMap.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "link/DriveCmdSet.h"
#include "monitor/TransData.h"
#include "monitor/WatchRows.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "pou/PouDevice.h"
#include "project/Project.h"
#include "ui/core/UiThread.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

// --- text measures ------------------------------------------------------------------------------

QFont CQtLadderMetrics::stFnFont(int fontH, int weight) {
    // The weight is reduced to three steps: 700 or more is Bold, 500 to 699 is Medium and anything
    // lower is Normal. The pixel size is at least 1, so a zero or negative height still gives a
    // usable font.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, fontH));
    f.setWeight(weight >= 700 ? QFont::Bold : weight >= 500 ? QFont::Medium : QFont::Normal);
    return f;
}

// Entries are made on first use for each font height, with the line height measured once from the
// weight-500 font. Because the method is const yet inserts into m_cache, the cache has to be
// mutable.
CQtLadderMetrics::Cache& CQtLadderMetrics::cache(int fontH) const {
    auto it = m_cache.find(fontH);
    if (it == m_cache.end()) {
        it = m_cache.emplace(fontH, Cache()).first;
        it->second.height = QFontMetrics(stFnFont(fontH, 500)).height();
    }
    return it->second;
}

// Every character is measured with the weight-500 font whatever weight the text is later drawn
// with, and no kerning is applied. For "AB" the result is the advance of 'A' plus the advance of
// 'B', each read from the map after its first measurement.
int CQtLadderMetrics::fnTextWidth(const QString& text, int fontH) const {
    // Widths are summed per character from a cache: the painter measures the same few characters
    // on every paint.
    Cache& c = cache(fontH);
    int w = 0;
    for (const QChar ch : text) {
        auto it = c.widths.find(ch);
        if (it == c.widths.end())
            it = c.widths.emplace(ch, QFontMetrics(stFnFont(fontH, 500)).horizontalAdvance(ch)).first;
        w += it->second;
    }
    return w;
}

// The height comes from the same cached weight-500 font, so one font height gives the same line
// height at any weight.
int CQtLadderMetrics::fnTextHeight(int fontH) const {
    return cache(fontH).height;
}

// --- drawing ------------------------------------------------------------------------------------

namespace {

// The view whose texts the status panes show: it shows them again when the language changes.
QPointer<CPouViewLD> g_pStatusView;

// LB_FACE and LB_MODIFIED both take the palette's button colour and LB_HIGHLIGHT takes its
// highlight colour. LB_NONE, and any value outside the switch, gives an invalid QColor.
QColor brushColour(E_LD_BRUSH b, const QPalette& pal) {
    switch (b) {
    case LB_WHITE:
        return QColor(255, 255, 255);
    case LB_DISABLED:
        return QColor(221, 221, 221);
    case LB_FACE:
    case LB_MODIFIED:
        return pal.color(QPalette::Button);
    case LB_HIGHLIGHT:
        return pal.color(QPalette::Highlight);
    case LB_GREEN:
        return QColor(0, 255, 0);
    case LB_BLUE:
        return QColor(0, 0, 255);
    case LB_BLACK:
        return QColor(0, 0, 0);
    case LB_NONE:
        break;
    }
    return QColor();
}

// The colour is packed as 0xRRGGBB and the top byte is ignored: 0x00FF8000 gives red 255, green
// 128, blue 0.
QColor rgb(uint32_t c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

} // namespace

// Primitives are drawn in list order, so later ones cover earlier ones. Antialiasing is off so
// that one-pixel rails and frames land on whole pixels.
void fnDrawLadderPrims(QPainter& painter, const std::vector<STLadderPrim>& prims, const QPalette& palette) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The last font set, kept as a key; -1 matches no real key, so the first text always sets its
    // font.
    int fontKey = -1;
    for (const STLadderPrim& p : prims) {
        // The primitive rectangles exclude their right and bottom edges while a QRect built from
        // two points includes both, hence the -1. For x1 = 10 and x2 = 20 the QRect spans columns
        // 10 to 19, ten pixels wide.
        const QRect r(QPoint(p.rc.x1, p.rc.y1), QPoint(p.rc.x2 - 1, p.rc.y2 - 1));
        switch (p.eKind) {
        case STLadderPrim::FILL:
            painter.fillRect(r, brushColour(p.eBrush, palette));
            break;
        case STLadderPrim::FRAME:
            painter.setPen(QPen(brushColour(p.eBrush, palette), 1));
            painter.setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect covers width + 1 pixels, so the rectangle is shrunk by
            // one on the right and bottom to keep the frame inside r.
            painter.drawRect(r.adjusted(0, 0, -1, -1).normalized().translated(0, 0));
            break;
        case STLadderPrim::RECT: {
            if (p.eBrush != LB_NONE)
                painter.fillRect(r, brushColour(p.eBrush, palette));
            const int pw = std::max(1, p.nPenWidth);
            painter.setPen(QPen(rgb(p.nColour), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            // The outline is inset so that a thick pen stays inside the filled area. A pen of 1
            // insets 0 on the top and left and 1 on the bottom and right; a pen of 3 insets 1 and
            // 2.
            painter.drawRect(r.adjusted(pw / 2, pw / 2, -(pw - 1) / 2 - 1, -(pw - 1) / 2 - 1));
            break;
        }
        case STLadderPrim::LINE:
            painter.setPen(QPen(rgb(p.nColour), std::max(1, p.nPenWidth)));
            painter.drawLine(p.rc.x1, p.rc.y1, p.rc.x2, p.rc.y2);
            break;
        case STLadderPrim::TEXT: {
            // The key packs height and weight into one number, 12 px at weight 700 giving 12700.
            // It stays distinct only while weights are below 1000.
            const int key = p.nFontH * 1000 + p.nWeight;
            if (key != fontKey) {
                painter.setFont(CQtLadderMetrics::stFnFont(p.nFontH, p.nWeight));
                fontKey = key;
            }
            painter.setPen(rgb(p.nColour));
            // The text box is 4000 pixels wide and three font heights tall, anchored at the
            // primitive's top-left corner, so a single line is never clipped by the box.
            painter.drawText(QRect(p.rc.x1, p.rc.y1, 4000, p.nFontH * 3),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, p.strText);
            break;
        }
        }
    }
}

// --- the view -----------------------------------------------------------------------------------

CPouViewLD::CPouViewLD(CLadder* pLadder, const ILadderPaintSource* pSource, QWidget* pParent)
    : QAbstractScrollArea(pParent), m_pLad(pLadder), m_pSource(pSource), m_model(pLadder, this) {
    setObjectName(QStringLiteral("CPouViewLD"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // paintEvent fills the whole viewport itself, so Qt does not need to clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // While a drag runs past the edge of the view, this timer asks the model to scroll every 50 ms
    // and stops itself once the model reports that auto-scrolling has ended.
    m_pAutoScroll = new QTimer(this);
    m_pAutoScroll->setInterval(50);
    // The scroll step is wrapped in before() and after() so that the scroll bars and the repaint
    // follow the model.
    connect(m_pAutoScroll, &QTimer::timeout, this, [this] {
        const Before b = before();
        m_model.fnAutoScrollDrag();
        if (!m_model.fnIsAutoScrolling())
            m_pAutoScroll->stop();
        after(b);
    });
    // The monitor reader tells of new values from its own thread: the repaint is queued to this
    // view's thread, and a view that is gone by then gets nothing.
    m_live.fnSetChangedHandler([this] {
        // Only the viewport pointer is captured for the posted call, and the repaint goes through
        // the UI thread helper in posted mode.
        fnRunOnUiThread(
            viewport(), [v = viewport()] { v->update(); }, EUiCall::kPost);
    });
    fnCreateActions();
    fnInitEditing();
    // The command and comment entry window works on the same edit model as the view; the view is
    // its parent.
    m_pCmdDlg = new CDlgLdCmd(&m_model, this);
    // When the entry window closes, the scroll range, the picture and the cursor status are
    // refreshed and the focus returns to the view. networkCommentChanged is sent only for a
    // comment entry that changed something.
    m_pCmdDlg->fnSetDoneHandler([this](int mode, bool changed) {
        fnSyncScrollBars();
        viewport()->update();
        fnReportCursor();
        setFocus();
        if (mode == CLadderCommandEntry::MODE_COMMENT && changed)
            Q_EMIT networkCommentChanged();
    });
    // The stored style defaults to 0 and goes through fnLadderProfileStyle before it is applied.
    // fnSetStyle clamps it and writes it back to the profile.
    const int stored = CProfile().value(QStringLiteral("Option/LadderViewStyle"), 0).toInt();
    fnSetStyle(fnLadderProfileStyle(stored));
}

// After a language change only the view that owns the status panes writes them again, so a view in
// the background does not overwrite the active editor's texts.
void CPouViewLD::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::LanguageChange && g_pStatusView == this)
        fnShowStatus();
}

// The view claims the status panes, puts the insert or overwrite text in pane 6 and then reports
// the cursor.
void CPouViewLD::fnShowStatus() {
    g_pStatusView = this;
    Q_EMIT statusText(6, fnLadderInsertModeText(CLadderEditModel::stFnIsInsertMode()));
    fnReportCursor();
}

// Gaining focus makes this view the owner of the status panes and the target of the ladder
// toolbars.
void CPouViewLD::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    fnShowStatus();
    fnShowLadderToolBars();
    // The monitor reads the views activated last.
    if (m_pMonitor)
        m_pMonitor->fnActivate();
}

// A view with no monitor registration reports slot 0.
int CPouViewLD::fnGetMonitorSlot() const {
    return m_pMonitor ? m_pMonitor->fnGetId() : 0;
}

// Ownership of the panes is given up and both the insert-mode pane and the cursor pane are
// emptied.
void CPouViewLD::fnClearStatus() {
    g_pStatusView = nullptr;
    Q_EMIT statusText(6, QString());
    Q_EMIT statusText(CFrameWindow::kStatusCursor, QString());
}

CPouViewLD::~CPouViewLD() {
    // The frame may be going too: its panes are not written from here (it empties them itself
    // when no editor is left).
    // The monitor reader must not reach this view any more: leave the registry under its lock.
    m_pMonitor.reset();
    // The live-value store is closed only after the view has left the registry.
    m_live.fnClose();
}

void CPouViewLD::fnCreateActions() {
    // The view's own commands of accelerator table 376; the others belong to the frame's routing.
    for (const STLadderCommand& c : fnLadderCommands()) {
        // Commands that are not the view's own, and commands with an empty key text, get no action
        // here.
        if (!c.bViewCmd || !*c.szKey)
            continue;
        auto* a = new QAction(fnLadderCommandText(c), this);
        a->setObjectName(QString::number(c.nId));
        a->setShortcut(QKeySequence(QString::fromLatin1(c.szKey)));
        // The shortcut fires only while the focus is on the view or one of its children, so
        // several open views do not compete for the same key.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int id = c.nId;
        connect(a, &QAction::triggered, this, [this, id] {
            // No accelerator is translated while the program monitors.
            if (!fnIsMonitoring())
                fnOnLadderViewCmd(id);
        });
        addAction(a);
    }
}

// Whether the program is being monitored is read from the shared toolbar status, not from this
// view.
bool CPouViewLD::fnIsMonitoring() const {
    return CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

bool CPouViewLD::fnIsOnline() const {
    return CToolbarStatus::stFnGetInstance()->fnIsOnline();
}

// While monitoring nothing is marked. A modified handler set on the view takes the place of the
// open project; without one, the open project is marked both modified and in need of compiling.
void CPouViewLD::fnSetProjectModified() {
    if (fnIsMonitoring())
        return;
    if (m_modified) {
        m_modified();
    } else if (IOpenProject* p = fnGetOpenProject()) {
        p->fnSetModified(true);
        p->fnSetNeedCompile(true);
    }
    viewport()->update();
}

// The detail height is kept between 0 and 795, so 900 becomes 795; fnSetStyle then lays the view
// out again with it.
void CPouViewLD::fnApplyStyle(int style, int detailH) {
    m_nDetailH = std::clamp(detailH, 0, 795);
    fnSetStyle(style);
}

// Setting the insert mode also makes this view the owner of the status panes.
void CPouViewLD::fnInsertModeChanged(bool insert) {
    g_pStatusView = this;
    Q_EMIT statusText(6, fnLadderInsertModeText(insert));
}

// The tip window is made on first use and kept, with the view as its parent.
CDlgLD_Tip* CPouViewLD::fnGetTip() {
    if (!m_pTip)
        m_pTip = new CDlgLD_Tip(this);
    return m_pTip;
}

// The tip is placed at the mouse's current screen position and is also given that position in
// viewport coordinates.
void CPouViewLD::fnShowTip(int inst, int row, int off) {
    // A move off the box leaves the tip to the mouse leaving it.
    if (inst < 0)
        return;
    const QPoint screen = QCursor::pos();
    fnGetTip()->fnShowForBox(inst, row, off, viewport()->mapFromGlobal(screen), screen);
}

// The style is kept between 0 and 35 and saved on every call, so zooming in at 35 leaves it at 35.
// The model gets the style together with the current detail height before the geometry is worked
// out again.
void CPouViewLD::fnSetStyle(int style) {
    style = std::clamp(style, 0, 35);
    CProfile().setValue(QStringLiteral("Option/LadderViewStyle"), style);
    m_model.fnSetStyle(style, m_nDetailH);
    fnApplyGeometry();
    viewport()->update();
}

void CPouViewLD::fnSetShowComments(bool b) {
    m_bShowComments = b;
    fnApplyGeometry();
    viewport()->update();
}

// The cell and row sizes follow from the style, the detail height, the comment display and the
// ladder's cells per row. The model also gets the viewport size and the output width, and the
// scroll bars are then brought into line.
void CPouViewLD::fnApplyGeometry() {
    const STLadderGeometry g =
        fnLadderGeometry(m_model.fnGetStyle(), m_nDetailH, m_bShowComments, m_pLad->fnGetCellsPerRow());
    m_model.fnSetGeometry(g.nCellW, g.nRowH, viewport()->width(), viewport()->height(), g.nOutputW);
    fnSyncScrollBars();
}

// m_bSyncing stops the setRange and setValue calls below from reaching scrollContentsBy and
// writing the bars' values back into the model partway through the update.
void CPouViewLD::fnSyncScrollBars() {
    m_bSyncing = true;
    const STLadderGeometry g =
        fnLadderGeometry(m_model.fnGetStyle(), m_nDetailH, m_bShowComments, m_pLad->fnGetCellsPerRow());
    horizontalScrollBar()->setRange(0, m_model.fnGetHScrollMax());
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    verticalScrollBar()->setRange(0, m_model.fnGetVScrollMax());
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    // An arrow on the scroll bar moves by one row or one cell, and a page moves by the visible
    // size.
    verticalScrollBar()->setSingleStep(g.nRowH);
    horizontalScrollBar()->setSingleStep(g.nCellW);
    horizontalScrollBar()->setValue(m_model.fnGetHScroll());
    verticalScrollBar()->setValue(m_model.fnGetVScroll());
    m_bSyncing = false;
}

// Qt's pixel deltas are ignored: the model takes the bars' absolute values, and after() repaints
// because the scroll has changed.
void CPouViewLD::scrollContentsBy(int, int) {
    if (m_bSyncing)
        return;
    const Before b = before();
    m_model.fnSetHScroll(horizontalScrollBar()->value());
    m_model.fnSetVScroll(verticalScrollBar()->value());
    after(b);
}

// The command rules see the cursor, selection, undo and redo availability, the clipboard, the
// display flags and the zoom, all read fresh on each call.
STLadderCmdState CPouViewLD::fnCommandState(int id) const {
    STLadderCmdContext ctx;
    ctx.pLadder = m_pLad;
    ctx.nCurRow = m_model.fnGetCurRow();
    ctx.nCurOff = m_model.fnGetCurOff();
    ctx.bMonitoring = fnIsMonitoring();
    ctx.bSelected = m_model.fnIsSelected();
    ctx.bUndo = m_model.fnGetUndoStack().fnCanUndo();
    ctx.bRedo = m_model.fnGetUndoStack().fnCanRedo();
    ctx.bClipboardLadder = fnClipboardHasLadder();
    ctx.bShowComments = m_bShowComments;
    ctx.bShowSymbol = m_bShowSymbol;
    ctx.bShowBoth = m_bShowBoth;
    ctx.nStyle = m_model.fnGetStyle();
    ctx.nDetailH = m_nDetailH;
    return fnLadderCommandState(id, ctx);
}

// A rule that gives no verdict lets the command run; only a verdict of disabled refuses it. Ids
// that the switch does not handle go to monitorCommand, whose result is returned directly.
bool CPouViewLD::fnOnLadderViewCmd(int id) {
    const STLadderCommand* c = fnFindLadderCommand(id);
    if (!c || !c->bViewCmd)
        return false;
    const STLadderCmdState st = fnCommandState(id);
    if (st.bVerdict && !st.bEnabled)
        return false;
    const Before b = before();
    switch (id) {
    case ID_SELECT_ALL:
        m_model.fnSelectAll();
        break;
    case ID_LD_SHOW_COMMENTS:
        fnSetShowComments(!m_bShowComments);
        break;
    case ID_LD_SHOW_SYMBOL:
        m_bShowSymbol = !m_bShowSymbol;
        fnApplyGeometry();
        break;
    case ID_LD_SHOW_BOTH:
        m_bShowBoth = !m_bShowBoth;
        fnApplyGeometry();
        break;
    case ID_LD_CYCLE_DISPLAY:
        fnLadderCycleDisplay(m_bShowSymbol, m_bShowBoth);
        fnApplyGeometry();
        break;
    case ID_LD_ZOOM_IN:
    case ID_LD_ZOOM_OUT:
        // Zoom moves the style by one step either way, and fnSetStyle clamps it to 0 to 35.
        fnSetStyle(m_model.fnGetStyle() + (id == ID_LD_ZOOM_IN ? 1 : -1));
        break;
    case ID_LD_DETAIL_UP:
        // Detail grows by 15 up to 795 and shrinks by 50 down to 0: 790 goes up to 795, and 30
        // goes down to 0.
        m_nDetailH = std::min(m_nDetailH + 15, 795);
        fnSetStyle(m_model.fnGetStyle());
        break;
    case ID_LD_DETAIL_DOWN:
        m_nDetailH = std::max(m_nDetailH - 50, 0);
        fnSetStyle(m_model.fnGetStyle());
        break;
    default:
        return monitorCommand(id);
    }
    after(b);
    viewport()->update();
    return true;
}

// Commands are tried in this order: the view's own, then edit commands, then element commands
// checked against their rule.
bool CPouViewLD::fnOnLadderCommand(int id) {
    const STLadderCommand* c = fnFindLadderCommand(id);
    if (!c)
        return false;
    if (c->bViewCmd)
        return fnOnLadderViewCmd(id);
    if (stFnIsEditCmd(id))
        return fnOnEditCmd(id);
    const STLadderCmdState st = fnCommandState(id);
    if (st.bVerdict && !st.bEnabled)
        return false;
    const Before b = before();
    const bool ok = elementCommand(id);
    after(b);
    viewport()->update();
    return ok;
}

// The cursor cell is read once. kind is -1 when there is no cell or the row is a text row, inst is
// -1 and param is 0 when there is no cell.
bool CPouViewLD::elementCommand(int id) {
    const int row = m_model.fnGetCurRow();
    const int off = m_model.fnGetCurOff();
    IUiServices* ui = fnGetUiServices();
    ILadderViewDialogs& dialogs = fnLadderViewDialogs();
    auto labelColumn = [this] { return refusedInLabelColumn(); };
    const uint8_t* cell =
        row >= 0 && off >= 0 ? static_cast<const CLadder*>(m_pLad)->fnGetCell(row, off) : nullptr;
    const int kind = cell && !m_pLad->fnIsTextRow(row) ? ldcell::kind(cell) : -1;
    const int inst = cell ? m_pLad->fnGetCellInstId(row, off) : -1;
    const int param = cell ? ldcell::param(cell) : 0;
    switch (id) {
    case ID_LD_LD: {
        if (fnIsMonitoring())
            return false;
        // The project is marked whatever the dialog's result, unless the contact it placed was
        // refused (the refusal changed nothing).
        const int refused = m_model.fnGetRefusedInserts();
        const bool ok = dialogs.fnElementDialog(*this, LE_LD, 1917, false);
        if (ok || m_model.fnGetRefusedInserts() == refused)
            fnSetProjectModified();
        return ok;
    }
    case ID_LD_LDI:
    case ID_LD_LDP:
    case ID_LD_LDF:
        // The element passed is the command's distance from ID_LD_LD, so these ids must keep the
        // same order as the element codes they select.
        return dialogs.fnElementDialog(*this, id - ID_LD_LD, 1917, false);
    case ID_LD_OUT:
        return dialogs.fnElementDialog(*this, LE_OUT, 61, false);
    case ID_LD_OUTI:
        return dialogs.fnElementDialog(*this, LE_BOX, 61, true);
    case ID_LD_KIND_LD:
    case ID_LD_KIND_LDI:
    case ID_LD_KIND_LDP:
    case ID_LD_KIND_LDF: {
        // The table is indexed by the distance from ID_LD_KIND_LD: ID_LD_KIND_LDP gives index 2,
        // which is CK_CONTACT_P.
        static const int kinds[] = {CK_CONTACT, CK_CONTACT_NC, CK_CONTACT_P, CK_CONTACT_F};
        return !fnIsMonitoring() && m_model.fnSetContactKind(kinds[id - ID_LD_KIND_LD]);
    }
    case ID_LD_HLINE:
        return m_model.fnInsertSimple(LE_HLINE);
    case ID_LD_INV:
        return m_model.fnInsertSimple(LE_INV);
    case ID_LD_NP:
        return m_model.fnInsertSimple(LE_NP);
    case ID_LD_PN:
        return m_model.fnInsertSimple(LE_PN);
    case ID_LD_VLINE:
    case ID_LD_VLINE_DOWN:
        return m_model.fnVerticalLine(id == ID_LD_VLINE_DOWN);
    case ID_LD_DELETE_VLINE:
    case ID_LD_DELETE_VLINE_DOWN:
        return m_model.fnDeleteVerticalLine(id == ID_LD_DELETE_VLINE_DOWN);
    case ID_LD_API:
        // labelColumn shows its message itself and refuses when the cursor is in the label column.
        return !labelColumn() && dialogs.fnApplicationDialog(*this);
    case ID_LD_JUMP: {
        if (labelColumn())
            return false;
        QString name;
        int condition = 0;
        // An existing jump is looked up only when the cell's parameter is at least 1 and a paint
        // source is present; otherwise the dialog opens empty with index 0.
        const bool known = param >= 1 && m_pSource && m_pSource->fnGetJump(*m_pLad, param, name, condition);
        return dialogs.fnJumpDialog(*this, known ? name : QString(), known ? param : 0);
    }
    case ID_LD_MACRO:
        return macroCommand();
    case ID_LD_TRIGGER:
        return triggerCommand();
    // The command opens the macro or the trigger dialog according to the box under the cursor; any
    // other cell does nothing.
    case ID_LD_SELECT_CALL:
        if (kind == CK_BOX && inst == CLadder::INST_MACRO)
            return macroCommand();
        if (kind == CK_BOX && inst == CLadder::INST_TRIGGER)
            return triggerCommand();
        return false;
    case ID_LD_DELETE:
        return !fnIsMonitoring() && m_model.fnDeleteElement();
    case ID_LD_REPLACE_LIB_NAME:
        return kind == CK_BOX && inst == CLadder::INST_API && replaceLibraryName();
    // A macro box takes a macro comment. Pure wiring cells (empty, lines, wraps, edge and
    // inversion symbols) and missing cells are refused with a message.
    case ID_LD_DEVICE_COMMENT: {
        if (off >= 0 && kind == CK_BOX && inst == CLadder::INST_MACRO)
            return dialogs.fnMacroCommentDialog(*this);
        const bool element = kind != -1 && kind != CK_EMPTY && kind != CK_HLINE && kind != CK_VLINE &&
                             kind != CK_WRAP && kind != CK_NP && kind != CK_PN && kind != CK_INV;
        if (!element) {
            ui->fnMessageBox(fnUiString(61105, "禁止輸入裝置註解!"));
            return false;
        }
        return dialogs.fnDeviceCommentDialog(*this, m_pLad->fnGetCellDeviceText(row, off));
    }
    case ID_LD_NETWORK_COMMENT:
        networkComment();
        return true;
    // The project is marked modified whatever the row comment window returns.
    case ID_LD_ROW_COMMENT: {
        const bool ok = dialogs.fnRowCommentWindow(*this);
        fnSetProjectModified();
        return ok;
    }
    default:
        return false;
    }
}

// The label column is the cursor offset below zero. Showing the message is part of the check, so
// calling it is not free of side effects.
bool CPouViewLD::refusedInLabelColumn() const {
    if (m_model.fnGetCurOff() >= 0)
        return false;
    fnGetUiServices()->fnMessageBox(fnLadderText(61062, "禁止插入裝置命令!!"));
    return true;
}

// The parameter must be a map index from 1 to size - 1 with call names stored under it. An empty
// choice in the dialog counts as cancelled and changes nothing.
bool CPouViewLD::replaceLibraryName() {
    // The box's parameter names its entry of the ladder's API map.
    ILadderApiMap* map = m_pLad->fnGetApiMap();
    const int index = m_pLad->fnGetCellParam(m_model.fnGetCurRow(), m_model.fnGetCurOff());
    QString lib, api;
    if (!map || index <= 0 || index >= map->fnGetSize() || !map->fnGetCallNames(index, lib, api))
        return false;
    const QString chosen = fnLdRunReplaceLibDialog(this, lib);
    if (chosen.isEmpty())
        return false;
    map->fnSetCallNames(index, chosen, api);
    fnSetProjectModified();
    return true;
}

bool CPouViewLD::macroCommand() {
    if (refusedInLabelColumn())
        return false;
    const int row = m_model.fnGetCurRow(), off = m_model.fnGetCurOff();
    QString name;
    if (!m_pLad->fnGetCellStringEntry(row, off, name))
        name.clear();
    // The defaults -1 and 3 open the dialog for a new macro. Only a macro box whose parameter lies
    // inside the string map passes its index and stored info.
    int index = -1, info = 3;
    const int param = m_pLad->fnGetCellParam(row, off);
    const CStringListMap* map = m_pLad->fnGetStringMap();
    if (m_pLad->fnGetCellKind(row, off) == CK_BOX &&
        m_pLad->fnGetCellInstId(row, off) == CLadder::INST_MACRO && map && param > 0 &&
        param < map->fnGetCapacity()) {
        index = param;
        info = map->fnGetAt(param)->nInfo;
    }
    return fnLadderViewDialogs().fnMacroDialog(*this, name, info, index);
}

bool CPouViewLD::triggerCommand() {
    if (refusedInLabelColumn())
        return false;
    const int row = m_model.fnGetCurRow(), off = m_model.fnGetCurOff();
    const int param = m_pLad->fnGetCellParam(row, off);
    QString pou;
    int task = -1, condition = 3;
    // Without a known trigger the dialog opens with no POU, task -1 and condition 3.
    if (!(param >= 1 && m_pSource && m_pSource->fnGetTrigger(*m_pLad, param, task, pou, condition))) {
        pou.clear();
        task = -1;
        condition = 3;
    }
    return fnLadderViewDialogs().fnTriggerDialog(*this, pou, task, condition, false);
}

// A null ladder counts as no contact.
bool CPouViewLD::fnIsCursorOnContact() const {
    const int k = m_pLad ? m_pLad->fnGetCellKind(m_model.fnGetCurRow(), m_model.fnGetCurOff()) : -1;
    return k == CK_CONTACT || k == CK_CONTACT_NC || k == CK_CONTACT_P || k == CK_CONTACT_F;
}

QString CPouViewLD::fnGetCellStatusText(int row, int off) const {
    return m_pLad->fnGetCellDeviceText(row, off);
}

// Without edit the trigger's POU is opened by name through the device. An unknown trigger leaves
// the name empty, and the lookup then finds nothing and returns false.
bool CPouViewLD::fnOpenTriggerPou(bool edit) {
    if (edit)
        return triggerCommand();
    if (refusedInLabelColumn())
        return false;
    const int param = m_pLad->fnGetCellParam(m_model.fnGetCurRow(), m_model.fnGetCurOff());
    QString name;
    int task = -1, condition = 3;
    if (!(param >= 1 && m_pSource && m_pSource->fnGetTrigger(*m_pLad, param, task, name, condition)))
        name.clear();
    IPouDevice* device = m_pPou ? m_pPou->fnGetDevice() : nullptr;
    CPOU_BASE* target = device ? device->fnFindPouByName(name) : nullptr;
    if (!target)
        return false;
    target->fnOpen(true);
    return true;
}

// If the macro box names no macro that can be found, the macro dialog opens instead.
bool CPouViewLD::fnOpenMacroPou(bool edit) {
    if (edit)
        return macroCommand();
    if (refusedInLabelColumn())
        return false;
    const int row = m_model.fnGetCurRow(), off = m_model.fnGetCurOff();
    QString name;
    if (m_pPou && m_pLad->fnGetCellKind(row, off) == CK_BOX &&
        m_pLad->fnGetCellInstId(row, off) == CLadder::INST_MACRO &&
        m_pLad->fnGetCellStringEntry(row, off, name)) {
        if (CPOU_BASE* macro = m_pPou->fnFindLadMacro(name)) {
            macro->fnOpen(true);
            return true;
        }
    }
    return macroCommand();
}

// Only an API box is accepted. Without a paint source, a default ILadderPaintSource answers the
// call lookup.
bool CPouViewLD::fnOpenApiCall(bool edit) {
    if (refusedInLabelColumn())
        return false;
    const int row = m_model.fnGetCurRow(), off = m_model.fnGetCurOff();
    if (m_pLad->fnGetCellKind(row, off) != CK_BOX || m_pLad->fnGetCellInstId(row, off) != CLadder::INST_API)
        return false;
    const int param = m_pLad->fnGetCellParam(row, off);
    STLadderApiCall call;
    static const ILadderPaintSource ladderOnly;
    const bool known = (m_pSource ? *m_pSource : ladderOnly).fnGetApiCall(*m_pLad, param, call);
    CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    CPOU_BASE* api = known && mgr ? mgr->fnFindApi(call.strLib, call.strApi) : nullptr;
    if (edit) {
        CAPI_Lib* lib = nullptr;
        // The library is looked up under types 0, 3 and 4 in turn, and the first one found is
        // kept.
        for (int type : {0, 3, 4})
            if (!lib && mgr)
                lib = mgr->fnFindLib(call.strLib, type);
        // Opening for edit needs the API, its library, and a library that is either in edit mode
        // or readable in user mode.
        if (!api || !lib || !(lib->fnIsEditMode() || lib->fnIsReadableInUserMode()))
            return false;
        api->fnOpen(false);
        return true;
    }
    if (!api) {
        fnGetUiServices()->fnMessageBox(fnUiString(61287, "API is not existed"));
        return false;
    }
    return fnEditApiCall(call.strLib, call.strApi, call.inArgs, call.outArgs, call.inOutArgs, call.nCondition,
                         param, call.nTask);
}

bool CPouViewLD::fnEditLaunchTask(const QString& pou, bool creationLocked) {
    return fnLadderViewDialogs().fnTriggerDialog(*this, pou, -1, 3, creationLocked);
}

// After a confirmed dialog the POU's variable views are refreshed, since the call's arguments may
// have changed. The focus comes back to the view whatever the result.
bool CPouViewLD::fnEditApiCall(const QString& lib, const QString& api, const QStringList& in,
                               const QStringList& out, const QStringList& inOut, int condition, int index,
                               int task) {
    const bool ok =
        fnLadderViewDialogs().fnApiCallDialog(*this, lib, api, in, out, inOut, condition, index, task);
    if (ok && m_pPou)
        m_pPou->fnRefreshVarViews();
    setFocus();
    return ok;
}

void CPouViewLD::networkComment() {
    if (fnIsMonitoring())
        return;
    // The undo snapshot is taken before the row is checked, so it is taken even when the row then
    // refuses the comment.
    fnTakeUndoSnapshot();
    const int row = m_model.fnGetCurRow();
    const uint8_t* p = row >= 0 ? static_cast<const CLadder*>(m_pLad)->fnGetCell(row, 0) : nullptr;
    // Only a comment row or a wholly empty row can take a network comment; the row's first cell
    // stands for the row.
    if (!p || (!ldcell::isCommentRow(p) && !fnIsRowEmpty(p, m_pLad->fnGetRowWidth())))
        return;
    m_pCmdDlg->fnShowForComment(fnLadderCommentRowText(p, m_pLad->fnGetRowWidth()));
    // The project is marked as soon as the entry window is shown, before the comment is known.
    fnSetProjectModified();
}

// Adding to the watch pane needs no drive. Every other write needs the drive command set and an
// operand at the cursor, except releasing all forces, which works without one.
bool CPouViewLD::monitorCommand(int id) {
    if (id == ID_ADD_WATCH) {
        fnAddToWatch();
        return true;
    }
    CDriveCmdSet* cmd = fnGetCmdSet();
    const int row = m_model.fnGetCurRow(), off = m_model.fnGetCurOff();
    const QString text = off >= 0 && row >= 0 ? m_pLad->fnGetCellOperandText(row, off, false) : QString();
    if (!cmd || (text.isEmpty() && id != ID_LD_FORCE_RELEASE_ALL))
        return false;
    if (!fnIsLadderMonitorWrite(id))
        return false;
    // The live values show what the drive did; a command it did not take says why. The drive's
    // answers are waited for off the window's thread (fnAwaitDrive), where the reason is read.
    QString why;
    if (!fnAwaitDrive([cmd, id, &text, &why] { return fnLadderMonitorWrite(*cmd, id, text, &why); }) &&
        !why.isEmpty())
        fnGetUiServices()->fnMessageBox(why);
    return true;
}

void CPouViewLD::fnAddToWatch() {
    // Through the watch list's entry: a variable of an object class or an array adds its rows,
    // and the monitor pane hears of them and shows the last one.
    for (const STLadderWatchEntry& e :
         fnLadderWatchEntries(*m_pLad, m_model.fnGetCurRow(), m_model.fnGetCurOff(), m_strPouName, m_pSource))
        fnAddWatchVariable(e.strName, e.strAddress, e.strType);
}

// --- pop-up menu and toolbars ------------------------------------------------------------------

namespace {
// The rules that tick their command.
bool ticks(const STLadderCommand& c) {
    // These rules show a tick, so their menu items and toolbar buttons are checkable.
    return c.eRule == LR_CONTACT_KIND || c.eRule == LR_SHOW_COMMENTS || c.eRule == LR_SHOW_SYMBOL ||
           c.eRule == LR_SHOW_BOTH;
}

// The ladder view the toolbars' buttons act on: the one activated last.
QPointer<CPouViewLD>& toolBarTarget() {
    // A QPointer, so a destroyed view reads as null and the buttons do nothing.
    static QPointer<CPouViewLD> view;
    return view;
}

// An id of 0, or one with no command, becomes a separator. Each action keeps its id in data() for
// fnUpdateToolBarStates, and after running the command the target view refreshes the button states
// and takes the focus back.
void fillToolBar(QToolBar* bar, bool device) {
    for (int id : fnLadderToolBarIds(device)) {
        const STLadderCommand* c = id ? fnFindLadderCommand(id) : nullptr;
        if (!c) {
            bar->addSeparator();
            continue;
        }
        auto* a = new QAction(fnLadderCommandText(*c), bar);
        a->setObjectName(QStringLiteral("cmd%1").arg(id));
        a->setData(id);
        a->setCheckable(ticks(*c));
        QObject::connect(a, &QAction::triggered, bar, [id] {
            CPouViewLD* v = toolBarTarget();
            if (!v)
                return;
            v->fnOnLadderCommand(id);
            v->fnUpdateToolBarStates();
            v->setFocus();
        });
        bar->addAction(a);
    }
}

// The view's own top-level window is used when it is a frame, and otherwise the application's main
// frame.
CFrameWindow* mainFrameOf(QWidget* w) {
    if (auto* f = qobject_cast<CFrameWindow*>(w->window()))
        return f;
    IAppHost* app = fnGetAppHost();
    return app ? app->fnGetMainFrame() : nullptr;
}
} // namespace

// The menu is named after its mode. Consecutive items with the same sub-menu title share one
// sub-menu, and a change of title opens a new one, so titles "A", "A", "B", "A" give three
// sub-menus.
std::unique_ptr<QMenu> CPouViewLD::fnBuildContextMenu() {
    const bool monitoring = fnIsMonitoring();
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(monitoring ? kLadderMenuMonitor : kLadderMenuEdit));
    QMenu* sub = nullptr;
    const char* subTitle = nullptr;
    for (const STLadderMenuItem& item : fnLadderPopupMenu(monitoring)) {
        const STLadderCommand* c = item.nId ? fnFindLadderCommand(item.nId) : nullptr;
        if (!c) {
            menu->addSeparator();
            continue;
        }
        QMenu* target = menu.get();
        if (item.szSub) {
            if (!sub || qstrcmp(subTitle, item.szSub) != 0) {
                sub = menu->addMenu(fnLadderSubMenuText(item.szSub));
                subTitle = item.szSub;
            }
            target = sub;
        }
        QAction* a = target->addAction(fnLadderCommandText(*c));
        a->setObjectName(QString::number(c->nId));
        const STLadderCmdState st = fnCommandState(c->nId);
        // An item is disabled only by a verdict of disabled, the same test that fnOnLadderCommand
        // applies.
        a->setEnabled(!st.bVerdict || st.bEnabled);
        a->setCheckable(ticks(*c));
        a->setChecked(st.bChecked);
        const int id = c->nId;
        // Run once the menu has closed, so that a window the command opens (the comment entry)
        // is not sent behind the view when the menu gives the focus back.
        connect(
            a, &QAction::triggered, this, [this, id] { fnOnLadderCommand(id); }, Qt::QueuedConnection);
    }
    return menu;
}

void CPouViewLD::contextMenuEvent(QContextMenuEvent* e) {
    // The menu is destroyed when exec returns; the queued triggers run after that.
    std::unique_ptr<QMenu> menu = fnBuildContextMenu();
    menu->exec(e->globalPos());
    e->accept();
}

// The view becomes the toolbars' target, each ladder toolbar is filled only while it has no
// actions, and the MSM toolbar is hidden.
void CPouViewLD::fnShowLadderToolBars() {
    CFrameWindow* f = mainFrameOf(this);
    if (!f)
        return;
    toolBarTarget() = this;
    for (const bool device : {false, true}) {
        QToolBar* bar = f->fnGetToolBar(device ? CFrameWindow::TB_LADDER_DEVICE : CFrameWindow::TB_LADDER);
        if (!bar)
            continue;
        if (bar->actions().isEmpty())
            fillToolBar(bar, device);
        bar->show();
    }
    if (QToolBar* msm = f->fnGetToolBar(CFrameWindow::TB_MSM))
        msm->hide();
    fnUpdateToolBarStates();
}

void CPouViewLD::fnUpdateToolBarStates() {
    // Only the view the buttons act on may set their states.
    CFrameWindow* f = toolBarTarget() == this ? mainFrameOf(this) : nullptr;
    if (!f)
        return;
    for (const int bar : {CFrameWindow::TB_LADDER, CFrameWindow::TB_LADDER_DEVICE}) {
        QToolBar* t = f->fnGetToolBar(bar);
        for (QAction* a : t ? t->actions() : QList<QAction*>()) {
            if (a->isSeparator())
                continue;
            // A rule without a verdict (the label column) leaves the button as it was.
            const STLadderCmdState st = fnCommandState(a->data().toInt());
            if (!st.bVerdict)
                continue;
            a->setEnabled(st.bEnabled);
            a->setChecked(st.bChecked);
        }
    }
}

// The activation handler is registered at most once. Leaving the status panes happens only when
// another sub-window is activated and this view still owns them.
void CPouViewLD::hookActivation() {
    if (m_bActivationHooked)
        return;
    m_bActivationHooked = fnOnSubWindowActivated(this, this, [this](bool active, QMdiSubWindow* activated) {
        if (active) {
            fnShowLadderToolBars();
            fnShowStatus();
        } else if (activated && g_pStatusView == this) {
            // Another editor: the ladder's cursor and insert mode leave the status bar.
            fnClearStatus();
        }
    });
}

// While monitoring, typing does not open the command entry.
void CPouViewLD::fnOpenCommandEntry(QChar c) {
    if (!fnIsMonitoring())
        m_pCmdDlg->fnShowForCommand(QString(c));
}

// The table is built once, on the first call, and keeps only the first key combination of each
// sequence.
int CPouViewLD::commandOfKey(const QKeyEvent* e) const {
    // Every key of the view's table whose command the view itself runs (element, view and edit
    // commands); build, download and run stay the main window's.
    static const std::map<int, int> keys = [] {
        std::map<int, int> m;
        for (const STLadderCommand& c : fnLadderCommands()) {
            if (!*c.szKey || !(fnIsLadderElementCommand(c.nId) || c.bViewCmd || stFnIsEditCmd(c.nId)))
                continue;
            const QKeySequence ks(QString::fromLatin1(c.szKey));
            if (!ks.isEmpty())
                m[ks[0].toCombined()] = c.nId;
        }
        return m;
    }();
    // The keypad modifier is dropped so that the keypad's keys match the same table entries as the
    // main keys.
    const QKeyCombination k(e->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(e->key()));
    // Ctrl+1 adds the operands at the cursor to the watch pane, also while the program
    // monitors; where there is none it is the key the App button shows.
    if (k == QKeyCombination(Qt::CTRL, Qt::Key_1)) {
        const STLadderCmdState st = fnCommandState(ID_ADD_WATCH);
        if (st.bVerdict && st.bEnabled)
            return ID_ADD_WATCH;
        // When the watch command is not allowed, Ctrl+1 gives the App command, or nothing while
        // monitoring.
        return fnIsMonitoring() ? 0 : ID_LD_API;
    }
    if (fnIsMonitoring())
        return 0;
    const auto it = keys.find(k.toCombined());
    return it == keys.end() ? 0 : it->second;
}

bool CPouViewLD::event(QEvent* e) {
    // Inside a ladder view its own key table comes first (F7 is the output coil here and F9 the
    // vertical line, not the main window's compile and run; Ctrl+Q cycles the display and does
    // not end the program), unless the program monitors.
    if (e->type() == QEvent::ShortcutOverride && commandOfKey(static_cast<QKeyEvent*>(e))) {
        // Accepting the override makes Qt deliver the key as a key press to this view, where
        // keyPressEvent runs the command, instead of firing the main window's shortcut.
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

// The row is clamped to the ladder, the cursor goes to its first cell and the view scrolls so that
// the row is at the top: row 4 at a row height of 20 scrolls to 80.
bool CPouViewLD::fnGotoRow(int row) {
    const Before b = before();
    m_model.fnClearSelection();
    row = std::clamp(row, 0, m_pLad->fnGetRows() - 1);
    m_model.fnSetCursor(row, 0);
    const STLadderGeometry g = fnLadderGeometry(m_model.fnGetStyle(), m_nDetailH, m_bShowComments);
    m_model.fnSetVScroll(row * g.nRowH);
    after(b);
    viewport()->update();
    return true;
}

QString CPouViewLD::fnStatusText() const {
    return fnLadderStatusText(*m_pLad, m_model.fnGetCurRow(), m_model.fnGetCurOff());
}

// The cursor pane is written, and the panes claimed, only when there is a text; an empty text
// leaves the pane as it was.
void CPouViewLD::fnReportCursor() {
    fnUpdateToolBarStates();
    const QString t = fnStatusText();
    if (!t.isEmpty()) {
        g_pStatusView = this;
        Q_EMIT statusText(CFrameWindow::kStatusCursor, t);
    }
}

// Everything the painters need is gathered in one state. The selection is hidden while values are
// polled live, and a view without a paint source counts as enabled.
STLadderPaintState CPouViewLD::paintState() {
    STLadderPaintState s;
    s.geo = fnLadderGeometry(m_model.fnGetStyle(), m_nDetailH, m_bShowComments, m_pLad->fnGetCellsPerRow());
    s.nHScroll = m_model.fnGetHScroll();
    s.nVScroll = m_model.fnGetVScroll();
    s.nClientW = viewport()->width();
    s.nClientH = viewport()->height();
    s.nCurRow = m_model.fnGetCurRow();
    s.nCurOff = m_model.fnGetCurOff();
    s.bLive = CToolbarStatus::stFnGetInstance()->fnIsPolling();
    s.bSelected = m_model.fnIsSelected() && !s.bLive;
    const CLadderEditModel::STSel& sel = m_model.fnGetSelBlock();
    s.nSelStartRow = sel.nStartRow;
    s.nSelStartOff = sel.nStartOff;
    s.nSelEndRow = sel.nEndRow;
    s.nSelEndOff = sel.nEndOff;
    s.bPouEnabled = !m_pSource || m_pSource->fnIsPouEnabled();
    s.bCommentMode = m_bShowComments;
    s.nDisplayMode = fnGetDisplayMode();
    s.pSource = m_pSource;
    return s;
}

// The live values are copied once per paint so that one picture shows one consistent set. While
// painting, the painters collect the keys they show; these are registered and handed to the reader
// as the values it should fetch next.
std::vector<STLadderPrim> CPouViewLD::fnPicture() {
    STLadderPaintState s = paintState();
    fnLadderBindPainters(s, *m_pLad, m_metrics);
    std::map<QString, int64_t> values;
    std::set<QString> wanted;
    if (s.bLive) {
        values = m_live.fnCopyValues();
        s.pLive = &values;
        s.pWanted = &wanted;
    }
    int curX = 0;
    std::vector<STLadderPrim> prims = fnLadderPaintView(*m_pLad, s, curX);
    if (s.bLive) {
        fnRegisterMonitorKeys(wanted);
        m_live.fnSetWanted(std::move(wanted));
    }
    return prims;
}

// Painting is clipped to the damaged region and the background is filled white before the
// primitives are drawn.
void CPouViewLD::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    painter.setClipRegion(e->region());
    painter.fillRect(viewport()->rect(), Qt::white);
    fnDrawLadderPrims(painter, fnPicture(), palette());
}

// A new viewport size changes the visible rows and cells, so the geometry and scroll ranges are
// worked out again.
void CPouViewLD::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    fnApplyGeometry();
}

// The snapshot holds the cursor, the scroll, the style and the selection as they are before a
// change.
CPouViewLD::Before CPouViewLD::before() const {
    return {m_model.fnGetCurRow(), m_model.fnGetCurOff(),  m_model.fnGetHScroll(), m_model.fnGetVScroll(),
            m_model.fnGetStyle(),  m_model.fnIsSelected(), m_model.fnGetSelBlock()};
}

// The repaint is as small as the change allows: all of it after a scroll or style change, a band
// of rows after a selection change, and otherwise only the old and new cursor cells.
void CPouViewLD::after(const Before& b) {
    fnSyncScrollBars();
    const CLadderEditModel::STSel& sel = m_model.fnGetSelBlock();
    const bool selChanged = b.selected != m_model.fnIsSelected() || b.sel.nStartRow != sel.nStartRow ||
                            b.sel.nStartOff != sel.nStartOff || b.sel.nEndRow != sel.nEndRow ||
                            b.sel.nEndOff != sel.nEndOff;
    if (b.h != m_model.fnGetHScroll() || b.v != m_model.fnGetVScroll() || b.style != m_model.fnGetStyle()) {
        viewport()->update();
    } else if (selChanged) {
        // Only the rows between the old and the new bounds of the selection change.
        const int rowH = fnLadderGeometry(m_model.fnGetStyle(), m_nDetailH, m_bShowComments).nRowH;
        // Example: with rows 3 to 5 involved, a row height of 20 and a vertical scroll of 40, the
        // band runs from y 19 to y 81, one pixel beyond each edge.
        const int top = std::min({b.sel.nStartRow, sel.nStartRow, b.row, m_model.fnGetCurRow()});
        const int bottom = std::max({b.sel.nEndRow, sel.nEndRow, b.row, m_model.fnGetCurRow()});
        const int y1 = std::max(top * rowH - m_model.fnGetVScroll() - 1, 0);
        const int y2 = std::min((bottom + 1) * rowH - m_model.fnGetVScroll() + 1, viewport()->height());
        if (y2 > y1)
            viewport()->update(QRect(0, y1, viewport()->width(), y2 - y1));
    } else if (b.row != m_model.fnGetCurRow() || b.off != m_model.fnGetCurOff()) {
        // A cursor move repaints only the old and the new element.
        STLadderPaintState s = paintState();
        for (const STLadderRect& r :
             {fnLadderCursorRepaintRect(*m_pLad, s, b.row, b.off),
              fnLadderCursorRepaintRect(*m_pLad, s, m_model.fnGetCurRow(), m_model.fnGetCurOff())})
            viewport()->update(QRect(QPoint(r.x1 - 1, r.y1 - 1), QPoint(r.x2 + 1, r.y2 + 1)));
    }
    // The status pane and the toolbar states follow any cursor or selection change.
    if (b.row != m_model.fnGetCurRow() || b.off != m_model.fnGetCurOff() || selChanged)
        fnReportCursor();
}

void CPouViewLD::keyPressEvent(QKeyEvent* e) {
    static const std::map<int, E_LD_KEY> keys = {
        {Qt::Key_Left, LDK_LEFT},     {Qt::Key_Right, LDK_RIGHT},   {Qt::Key_Up, LDK_UP},
        {Qt::Key_Down, LDK_DOWN},     {Qt::Key_PageUp, LDK_PAGEUP}, {Qt::Key_PageDown, LDK_PAGEDOWN},
        {Qt::Key_Home, LDK_HOME},     {Qt::Key_End, LDK_END},       {Qt::Key_Backspace, LDK_BACKSPACE},
        {Qt::Key_Insert, LDK_INSERT}, {Qt::Key_Delete, LDK_DELETE},
    };
    // Keys that name a view command are run before any cursor handling.
    if (const int id = commandOfKey(e)) {
        fnOnLadderCommand(id);
        return;
    }
    auto it = keys.find(e->key());
    // Alt with an arrow belongs to the main window (tabs, detail rows), never to the cursor.
    if (it != keys.end() && (e->modifiers() & Qt::AltModifier)) {
        e->ignore();
        return;
    }
    const Before b = before();
    // Ctrl+Shift+Home does not take this path; it goes through the table's Home entry with Shift
    // set.
    if (e->key() == Qt::Key_Home && (e->modifiers() & Qt::ControlModifier) &&
        !(e->modifiers() & Qt::ShiftModifier)) {
        // Ctrl+Home: the first row, at the left rail.
        m_model.fnClearSelection();
        m_model.fnSetCursor(0, 0);
        m_model.fnKeyDown(LDK_HOME, false);
        m_model.fnSetVScroll(0);
        viewport()->update();
    } else if (it != keys.end()) {
        m_model.fnKeyDown(it->second, e->modifiers() & Qt::ShiftModifier);
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter reaches the model as a carriage return, whichever of the two Enter keys was
        // pressed.
        m_model.fnChar(QLatin1Char('\r'));
    } else if (!e->text().isEmpty() && !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        // Only the first character of the text is passed, along with whether Ctrl was held.
        m_model.fnChar(e->text().at(0), e->modifiers() & Qt::ControlModifier);
    } else {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    after(b);
    // Delete and Backspace change the contents of the row, which after() does not repaint for a
    // cursor move alone, so the whole view is repainted.
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)
        viewport()->update();
}

// Left and middle presses go straight to the model.
void CPouViewLD::mousePressEvent(QMouseEvent* e) {
    const Before b = before();
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        m_model.fnLButtonDown(p.x(), p.y());
    } else if (e->button() == Qt::MiddleButton) {
        m_model.fnMButtonDown(p.x(), p.y());
    } else if (e->button() == Qt::RightButton && !m_model.fnIsSelected()) {
        // The pop-up menu acts on the element clicked (a network comment on the clicked row); a
        // shown selection stays for its cut and copy, and the label column moves nothing.
        int row = 0, off = 0;
        // The clicked cell is worked out first so that a right click in the label column (negative
        // offset) leaves the cursor where it was.
        m_model.fnPointToCell(p.x(), p.y(), row, off);
        if (off >= 0)
            m_model.fnLButtonDown(p.x(), p.y());
    }
    after(b);
}

void CPouViewLD::mouseMoveEvent(QMouseEvent* e) {
    const Before b = before();
    const QPoint p = e->position().toPoint();
    m_model.fnMouseMove(p.x(), p.y(), e->buttons() & Qt::LeftButton);
    // The timer is started once the model reports auto-scrolling and keeps running until the model
    // stops or the button is released.
    if (m_model.fnIsAutoScrolling() && !m_pAutoScroll->isActive())
        m_pAutoScroll->start();
    after(b);
}

// Only a left release ends a drag; the auto-scroll timer is stopped with it.
void CPouViewLD::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const Before b = before();
    m_model.fnLButtonUp();
    m_pAutoScroll->stop();
    after(b);
}

// Only a left double click is handled, and whether Ctrl was held is passed along.
void CPouViewLD::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        fnDoubleClickAt(e->position().toPoint(), e->modifiers() & Qt::ControlModifier);
}

void CPouViewLD::wheelEvent(QWheelEvent* e) {
    const Before b = before();
    // Only the vertical wheel delta is used; Ctrl and Shift are passed so that the model can
    // choose what the wheel does.
    m_model.fnWheel(e->angleDelta().y(), e->modifiers() & Qt::ControlModifier,
                    e->modifiers() & Qt::ShiftModifier);
    after(b);
    e->accept();
}
