#pragma once

#include "editors/ladder/LadderCellPainter.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderElementEdit.h"
#include "editors/ladder/LadderLive.h"
#include "editors/ladder/LadderViewCommands.h"
#include "ui/core/EditorDrop.h"
#include "foundation/CmdImpl.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <functional>
#include <map>
#include <memory>

class CMonitorViewSlot;
class CDlgLdCmd;
class CPOU_BASE;
class QMenu;
class QTimer;

// Text measures from the fonts the view draws with ("Arial", the weight of the ladder font).
class CQtLadderMetrics : public ILadderTextMetrics {
public:
    int fnTextWidth(const QString& text, int fontH) const override;
    int fnTextHeight(int fontH) const override;
    static QFont stFnFont(int fontH, int weight);

private:
    struct Cache {
        int height = 0;
        std::map<QChar, int> widths;
    };
    Cache& cache(int fontH) const;
    mutable std::map<int, Cache> m_cache;
};

// Draws drawing primitives of the ladder layout with a painter; the system brushes come from the
// palette.
void fnDrawLadderPrims(QPainter& painter, const std::vector<STLadderPrim>& prims, const QPalette& palette);

// Whether the desktop clipboard holds a ladder block.
bool fnClipboardHasLadder();

// The view of a ladder POU: it paints the ladder model's picture and hands keys, mouse and wheel
// to the editing model. It owns no ladder: the grid belongs to the POU.
//
// It reaches the drive (set, force and watch commands) through its provider chain, which the
// window links to the POU's device.
class CPouViewLD : public QAbstractScrollArea, public ILadderEditHost, public ICmdImpl {
    Q_OBJECT
public:
    // pSource may be null (the painter answers from the ladder alone); it must outlive the view.
    CPouViewLD(CLadder* pLadder, const ILadderPaintSource* pSource, QWidget* pParent = nullptr);
    ~CPouViewLD() override;

    CLadderEditModel& fnModel() { return m_model; }
    CLadder* fnGetLadder() const { return m_pLad; }
    CLadderLiveSlot& fnLiveSlot() { return m_live; }
    const ILadderPaintSource* fnGetPaintSource() const { return m_pSource; }
    void fnSetPaintSource(const ILadderPaintSource* pSource) {
        m_pSource = pSource;
        viewport()->update();
    }

    // --- view state --------------------------------------------------------------------------
    void fnSetStyle(int style);
    int fnGetStyle() const { return m_model.fnGetStyle(); }
    void fnSetShowComments(bool b);
    bool fnIsShowComments() const { return m_bShowComments; }
    bool fnIsShowSymbol() const { return m_bShowSymbol; }
    bool fnIsShowBoth() const { return m_bShowBoth; }
    int fnGetDisplayMode() const { return fnLadderDisplayMode(m_bShowSymbol, m_bShowBoth); }
    // What an edit marks besides the project (the window marks its POU modified); empty marks the
    // open project's modified and needs-compile flags only.
    void fnSetModifiedHandler(std::function<void()> handler) { m_modified = std::move(handler); }
    // Shows the cursor text and the insert mode in the status panes (when the view gets the focus
    // and when a window connects to its status signal).
    void fnShowStatus();

    // The command of the view's own handler (the display, zoom, detail height, comments and select
    // all); false for a command it does not handle or one its rule leaves disabled.
    bool fnOnLadderViewCmd(int id);
    STLadderCmdState fnCommandState(int id) const;
    // Any command of the view's table: its update rule, then its body (the element, comment and
    // monitor commands, and those of fnOnLadderViewCmd); false when it did not run or refused.
    bool fnOnLadderCommand(int id);
    // The pop-up menu at the cursor: 424 while the program monitors, else 341; each entry enabled
    // and ticked by its rule (an entry without a verdict stays enabled).
    std::unique_ptr<QMenu> fnBuildContextMenu();
    // The main window shows the ladder toolbars (filled on first use) in place of the MSM one,
    // and their buttons act on this view and follow its rules.
    void fnShowLadderToolBars();
    void fnUpdateToolBarStates();
    // The command entry (created hidden with the view).
    CDlgLdCmd* fnCommandEntry() const { return m_pCmdDlg; }
    // The POU's name, put in front of local variables added to the watch list.
    void fnSetPouName(const QString& name) { m_strPouName = name; }
    // The POU shown (set by its window): the services that open other POUs need it.
    void fnSetPou(CPOU_BASE* pPou) { m_pPou = pPou; }

    // --- services for the double-click, the project tree and the library pane -------------------
    bool fnIsCursorOnContact() const;
    QString fnGetCellStatusText(int row, int off) const;
    // With edit set the trigger dialog of the box at the cursor; else the triggered POU opened.
    bool fnOpenTriggerPou(bool edit);
    // With edit set the macro dialog; else the ladder macro the box names opened (the dialog when
    // the POU has none of that name).
    bool fnOpenMacroPou(bool edit);
    // With edit set the called API's POU opened when its library may be edited; else the API
    // call dialog of the box ("API is not existed" when the library has no such API).
    bool fnOpenApiCall(bool edit);
    bool fnEditLaunchTask(const QString& pou, bool creationLocked);
    bool fnEditApiCall(const QString& lib, const QString& api, const QStringList& in, const QStringList& out,
                       const QStringList& inOut, int condition, int index, int task);
    // Command 308: the row shown at the top, the cursor on its first cell.
    bool fnGotoRow(int row);

    // The primitives of the picture the view shows now (the widget paints exactly these).
    std::vector<STLadderPrim> fnPicture();
    // The current status text of the cursor.
    QString fnStatusText() const;

    // --- undo, clipboard, rows, double-click and the monitor (PouViewLDEdit.cpp) ---------------
    // Undo, redo, cut, copy, paste, insert and delete row, and compile the ladder; false for
    // another command or one its rule leaves disabled. The clipboard is the desktop's (kLadderClipMime).
    bool fnOnEditCmd(int id);
    static bool stFnIsEditCmd(int id);
    // The windows a double-click opens (null: none); it must outlive the view.
    void fnSetElementEditor(ILadderElementEditor* pEditor) { m_pEditor = pEditor ? pEditor : &m_noEditor; }
    // Double-click at a point of the viewport: the cursor goes there and the element is edited,
    // or online a contact's bit is toggled in the drive.
    void fnDoubleClickAt(const QPoint& p, bool ctrl);
    // The devices the view has registered with the monitor (its visible rows and what its last
    // paint looked up).
    const std::vector<STLadderMonitorKey>& fnMonitorKeys() const { return m_monitorKeys; }
    // The view's slot in the monitor's registry.
    int fnGetMonitorSlot() const;
    // The monitor's values of this view become its live values (user-interface thread).
    void fnTakeMonitorValues();
    void fnEditElement() override;
    // Commands that change cells outside the model's edits record their undo step here.
    void fnTakeUndoSnapshot() override { m_model.fnPushUndo(); }

    // ILadderEditHost
    bool fnIsMonitoring() const override;
    bool fnIsOnline() const override;
    void fnSetProjectModified() override;
    void fnApplyStyle(int style, int detailH) override;
    void fnInsertModeChanged(bool insert) override;
    void fnShowTip(int inst, int row, int off) override;
    // The tip window of the view's MACRO, API and TRIGGER boxes (made on first use).
    class CDlgLD_Tip* fnGetTip();
    void fnOpenCommandEntry(QChar c) override;
    void fnAddToWatch() override;

    // --- items dropped from the project tree and the API library pane (PouViewLDDrop.cpp) --------
    // What dropping the data here does (none while monitoring).
    editordrop::stEditorDrop fnDropFor(const class QMimeData* pData) const;
    // Runs it: the API call dialog for a new call, the macro or the task launch dialog.
    bool fnRunDrop(const editordrop::stEditorDrop& drop);

Q_SIGNALS:
    // Text for a pane of the main frame's status bar (4 the cursor, 6 the insert mode).
    void statusText(int pane, const QString& text);
    // A network comment was written through the command entry.
    void networkCommentChanged();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    // The monitor tells only the views that are shown.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct Before {
        int row, off, h, v, style;
        bool selected;
        CLadderEditModel::STSel sel;
    };
    Before before() const;
    // After a model operation: the scroll bars follow the model, and either the old and the new
    // cursor's cells are repainted or, when the picture moved, the whole client.
    void after(const Before& b);
    void fnApplyGeometry();
    void fnSyncScrollBars();
    STLadderPaintState paintState();
    void fnReportCursor();
    void fnCreateActions();
    // The edit commands' accelerators and the view's slot in the monitor transfer.
    void fnInitEditing();
    void fnRunEditAction(const STLadderEditAction& a, bool ctrl);
    void fnRegisterMonitorKeys(const std::set<QString>& wanted);
    // The element command whose key of the ladder's key table the event carries; 0 for none.
    int commandOfKey(const QKeyEvent* e) const;
    bool elementCommand(int id);
    bool monitorCommand(int id);
    // The macro and trigger dialogs of the cell at the cursor (ID_LD_MACRO and ID_LD_TRIGGER).
    bool macroCommand();
    bool triggerCommand();
    bool refusedInLabelColumn() const;
    bool replaceLibraryName();
    // The window's activation switches the main window's toolbars (hooked on first show).
    void hookActivation();
    bool m_bActivationHooked = false;
    void networkComment();
    // The status panes this view fills are emptied.
    void fnClearStatus();

    CLadder* m_pLad;
    const ILadderPaintSource* m_pSource;
    CLadderEditModel m_model;
    CQtLadderMetrics m_metrics;
    CLadderLiveSlot m_live;
    QTimer* m_pAutoScroll = nullptr;
    int m_nDetailH = 0;
    bool m_bShowComments = false;
    bool m_bShowSymbol = true;
    bool m_bShowBoth = false;
    bool m_bSyncing = false;
    std::function<void()> m_modified;
    ILadderElementEditor m_noEditor;
    ILadderElementEditor* m_pEditor = &m_noEditor;
    std::unique_ptr<CMonitorViewSlot> m_pMonitor;
    std::vector<STLadderMonitorKey> m_monitorKeys;
    class CDlgLD_Tip* m_pTip = nullptr;
    CDlgLdCmd* m_pCmdDlg = nullptr;
    QString m_strPouName;
    CPOU_BASE* m_pPou = nullptr;
};
