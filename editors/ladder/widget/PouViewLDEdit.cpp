// The ladder view's undo, clipboard and row commands, the double-click on an element, and the
// view's registration with the monitor transfer.

#include "editors/ladder/widget/PouViewLD.h"

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderClip.h"
#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/widget/LadderDialogs.h"
#include "foundation/DriveWait.h"
#include "foundation/MsgException.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "monitor/TransData.h"
#include "ui/core/UiThread.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {
// The commands of this file and the accelerators of the command table that reach them.
constexpr int kEditCmds[] = {ID_EDIT_UNDO,  ID_EDIT_REDO,     ID_EDIT_CUT,      ID_EDIT_COPY,
                             ID_EDIT_PASTE, ID_LD_INSERT_ROW, ID_LD_DELETE_ROW, ID_LD_COMPILE};

QString mime() {
    return QString::fromLatin1(kLadderClipMime);
}
} // namespace

// True only when the desktop clipboard has data in the ladder format; no clipboard data at all
// gives false.
bool fnClipboardHasLadder() {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return d && d->hasFormat(mime());
}

// Each command of kEditCmds that the table has with a key becomes an action named by its id, its
// shortcut bound to the view and its children; a command missing from the table or without a key
// gets no action. A triggered action does nothing while monitoring.
void CPouViewLD::fnInitEditing() {
    for (int id : kEditCmds) {
        const STLadderCommand* c = fnFindLadderCommand(id);
        if (!c || !*c->szKey)
            continue;
        auto* a = new QAction(fnLadderCommandText(*c), this);
        a->setObjectName(QString::number(id));
        a->setShortcut(QKeySequence(QString::fromLatin1(c->szKey)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, [this, id] {
            if (!fnIsMonitoring())
                fnOnEditCmd(id);
        });
        addAction(a);
    }
    // The monitor reader tells of new values on its own thread: the view takes them on its own.
    m_pMonitor = std::make_unique<CMonitorViewSlot>([this] {
        // Posted also from this thread: the notice may come with the registry locked.
        fnRunOnUiThread(
            this, [this] { fnTakeMonitorValues(); }, EUiCall::kPost);
    });
}

// A linear search over the eight ids of kEditCmds.
bool CPouViewLD::stFnIsEditCmd(int id) {
    return std::find(std::begin(kEditCmds), std::end(kEditCmds), id) != std::end(kEditCmds);
}

bool CPouViewLD::fnOnEditCmd(int id) {
    if (!stFnIsEditCmd(id))
        return false;
    const STLadderCmdState st = fnCommandState(id);
    // A rule that gives a verdict of disabled stops the command, except for copy, cut and paste,
    // which always reach the model and leave it to decide.
    if (st.bVerdict && !st.bEnabled && id != ID_EDIT_COPY && id != ID_EDIT_CUT && id != ID_EDIT_PASTE)
        return false;
    // The low 32 bits of the view's address, handed to fnCopy and fnCut.
    const auto viewId = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(this));
    // Taken before the model changes, so that after() can compare the cursor, scrolling, style and
    // selection with their new values.
    const Before b = before();
    bool changed = false;
    switch (id) {
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
        // The direct child named "331" is refilled only when undo or redo actually changed
        // something.
        changed = id == ID_EDIT_UNDO ? m_model.fnUndo() : m_model.fnRedo();
        // The row comments came back with the record: an open comment window shows them.
        if (auto* rows = findChild<CDlgLdLineCmt*>(QStringLiteral("331"), Qt::FindDirectChildrenOnly);
            changed && rows)
            rows->fnFillRowHeaders();
        break;
    // Copy never counts as a change; cut reports whether it removed cells.
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: {
        QByteArray block;
        if (id == ID_EDIT_COPY)
            block = m_model.fnCopy(viewId);
        else
            changed = m_model.fnCut(block, viewId);
        // An empty block leaves the clipboard as it was; otherwise the clipboard takes ownership
        // of the new QMimeData.
        if (!block.isEmpty()) {
            auto* data = new QMimeData;
            data->setData(mime(), block);
            QGuiApplication::clipboard()->setMimeData(data);
        }
        break;
    }
    case ID_EDIT_PASTE: {
        const QMimeData* d = QGuiApplication::clipboard()->mimeData();
        // With a negative cursor offset paste always reaches the model, with an empty block when
        // the clipboard has no data; with an offset of 0 or more it needs ladder data on the
        // clipboard, or nothing changes.
        if (m_model.fnGetCurOff() < 0 || (d && d->hasFormat(mime())))
            changed = m_model.fnPaste(d ? d->data(mime()) : QByteArray());
        break;
    }
    case ID_LD_INSERT_ROW:
        changed = m_model.fnInsertRow();
        break;
    case ID_LD_DELETE_ROW:
        changed = m_model.fnDeleteRow();
        break;
    case ID_LD_COMPILE:
        // The compile result is passed on as the command's result.
        changed = fnLadderCompileCommand(*m_pLad);
        break;
    default:
        return false;
    }
    // Every handled command ends with the scroll and repaint step and a full viewport update, even
    // when nothing changed.
    after(b);
    viewport()->update();
    return changed;
}

// The action of the cursor cell is looked up offline, and Ctrl is never passed on.
void CPouViewLD::fnEditElement() {
    fnRunEditAction(fnLadderEditAction(*m_pLad, m_model.fnGetCurRow(), m_model.fnGetCurOff(), false), false);
}

// The click first moves the cursor and repaints, so the action is looked up at the new cursor
// cell; Ctrl is passed on only offline.
void CPouViewLD::fnDoubleClickAt(const QPoint& p, bool ctrl) {
    const Before b = before();
    m_model.fnLButtonDown(p.x(), p.y());
    after(b);
    const bool online = fnIsOnline();
    fnRunEditAction(fnLadderEditAction(*m_pLad, m_model.fnGetCurRow(), m_model.fnGetCurOff(), online),
                    ctrl && !online);
}

void CPouViewLD::fnRunEditAction(const STLadderEditAction& a, bool ctrl) {
    const int row = m_model.fnGetCurRow(), off = m_model.fnGetCurOff();
    // LEA_NONE, LEA_API and LEA_TOGGLE_BIT are not handled here and fall through to the second
    // switch, which for these reaches the default editor or the drive.
    if (m_pEditor == &m_noEditor) {
        // Without windows of its own the view runs its commands: comments, jump, macro,
        // trigger and the command entry.
        switch (a.eAction) {
        case LEA_ROW_COMMENTS:
            fnOnLadderCommand(ID_LD_ROW_COMMENT);
            return;
        case LEA_NETWORK_COMMENT:
            fnOnLadderCommand(ID_LD_NETWORK_COMMENT);
            return;
        case LEA_MACRO:
            fnOnLadderCommand(ID_LD_MACRO);
            return;
        case LEA_TRIGGER:
            fnOnLadderCommand(ID_LD_TRIGGER);
            return;
        case LEA_JUMP:
            fnOnLadderCommand(ID_LD_JUMP);
            return;
        case LEA_COMMAND_ENTRY:
            // The command entry is shown only when the program is not monitoring.
            if (!fnIsMonitoring())
                m_pCmdDlg->fnShowForCommand(a.strText);
            return;
        default:
            break;
        }
    }
    switch (a.eAction) {
    case LEA_NONE:
        break;
    case LEA_ROW_COMMENTS:
        m_pEditor->fnOpenRowComments(row);
        break;
    case LEA_NETWORK_COMMENT:
        m_pEditor->fnOpenNetworkComment(row, a.strText);
        break;
    case LEA_MACRO:
        m_pEditor->fnOpenMacro(row, off, ctrl);
        break;
    case LEA_TRIGGER:
        m_pEditor->fnOpenTrigger(row, off, ctrl);
        break;
    case LEA_JUMP:
        m_pEditor->fnOpenJump(row, off);
        break;
    case LEA_API:
        m_pEditor->fnOpenApiCall(row, off, ctrl);
        break;
    case LEA_COMMAND_ENTRY:
        m_pEditor->fnOpenCommandEntry(a.strText, a.bSelect);
        break;
    // The bit's current value is read and its opposite written: a read of 1 writes 0, and any
    // other value writes 1. Without a command set nothing happens.
    case LEA_TOGGLE_BIT: {
        // One read and one write, each bounded by the link's time-out and tries.
        CDriveCmdSet* cmd = CTransData::stFnGetInstance()->fnGetCmdSet();
        if (!cmd)
            break;
        try {
            // A request the drive did not take says why. The drive's answers are waited for off
            // the window's thread (fnAwaitDrive), where the reason is read.
            const QString operand = a.strText;
            QString why;
            // A false result means the read or the write failed; why then holds the command set's
            // last error for the message.
            if (!fnAwaitDrive([cmd, &operand, &why] {
                    std::uint16_t raw[4] = {};
                    std::uint8_t bit = 0;
                    if (cmd->fnReadDevValue(operand, raw, QStringLiteral("BOOL"), &bit, 0) &&
                        cmd->fnWriteDevValue(operand, nullptr, QStringLiteral("BOOL"), bit ? 0 : 1, 0, 1))
                        return true;
                    why = cmd->fnGetLastError();
                    return false;
                }))
                fnGetUiServices()->fnMessageBox(
                    fnUiString(64219, "%1 was not toggled (%2).").arg(operand, why));
        } catch (const CMsgException& e) {
            // A failure raised as CMsgException shows its own text in place of the toggle message.
            fnGetUiServices()->fnMessageBox(e.fnText());
        }
        break;
    }
    }
}

// The top row is the vertical scroll divided by the row height, and the count is the rows the
// viewport holds plus one. For example, a scroll of 300 with rows 25 high gives top 12, and a
// 400-pixel viewport gives 17 rows. max(1, …) keeps a zero row height from dividing by zero.
void CPouViewLD::fnRegisterMonitorKeys(const std::set<QString>& wanted) {
    const STLadderGeometry g = fnLadderGeometry(m_model.fnGetStyle(), m_nDetailH, m_bShowComments);
    const int top = m_model.fnGetVScroll() / std::max(1, g.nRowH);
    std::vector<STLadderMonitorKey> keys =
        fnLadderVisibleMonitors(*m_pLad, top, viewport()->height() / std::max(1, g.nRowH) + 1);
    // What the painters looked up besides (the keys they find the values under).
    for (const QString& k : wanted) {
        // A wanted key is split at its first '|': the part before it is the name and all the rest
        // is the type, so "a|b|c" gives name "a" and type "b|c".
        STLadderMonitorKey key{k.section(QLatin1Char('|'), 0, 0), k.section(QLatin1Char('|'), 1)};
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    }
    // An unchanged list is not sent again, so the monitor's operands are reset only when the keys
    // really change.
    if (keys == m_monitorKeys)
        return;
    m_monitorKeys = keys;
    std::vector<stMonitorKey> operands;
    operands.reserve(keys.size());
    for (const STLadderMonitorKey& k : keys)
        operands.push_back({k.strName, k.strType});
    m_pMonitor->fnSetOperands(std::move(operands));
}

// Once shown, the window hooks its activation and the monitor counts the view as visible, if the
// monitor slot exists yet.
void CPouViewLD::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    hookActivation();
    if (m_pMonitor)
        m_pMonitor->fnSetVisible(true);
}

// A hidden view is left out by the monitor.
void CPouViewLD::hideEvent(QHideEvent* e) {
    QAbstractScrollArea::hideEvent(e);
    if (m_pMonitor)
        m_pMonitor->fnSetVisible(false);
}

// Before fnInitEditing has made the monitor slot there are no values to take; otherwise the
// snapshot is matched to the registered keys and the viewport repainted.
void CPouViewLD::fnTakeMonitorValues() {
    if (!m_pMonitor)
        return;
    m_live.fnSetValues(fnLadderLiveValues(m_pMonitor->fnSnapshot(), m_monitorKeys));
    viewport()->update();
}
