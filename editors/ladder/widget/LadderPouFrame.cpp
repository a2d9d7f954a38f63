/*
 * Connects a ladder POU to its editing window. CPouLadderPaintSource answers the ladder painter's
 * questions about macros, triggers, jumps, API calls, descriptions, device comments and addresses
 * by asking the POU, its device and the API manager. CLadderPouFrame builds the ladder view over
 * the POU's grid and wires into it that source, the modified handler, the status panes, tip help
 * and the refresh of network comments. The view's live slot is closed before the frame is
 * destroyed, closed or detached. On detach both the source and the view lose the POU, so neither
 * reads a POU that is going away.
 */
#include "editors/ladder/widget/LadderPouFrame.h"

#include "ui/DocTemplate.h"
#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "editors/ladder/widget/LadderTipWnd.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/variables/VarView.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "pou/PouDevice.h"
#include "project/DeviceBase.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

bool CPouLadderPaintSource::fnGetMacro(const CLadder&, const QString& name, QStringList& source,
                                       bool& password) const {
    // With no POU or no macro of that name the painter gets false and the outputs stay untouched.
    CPOU_BASE* pMacro = m_pPou ? m_pPou->fnFindLadMacro(name) : nullptr;
    if (!pMacro)
        return false;
    m_pPou->fnGetLadMacroSource(source, name, 0);
    // Any non-empty password on the macro marks the box as protected.
    password = !pMacro->fnGetPassword().isEmpty();
    return true;
}

bool CPouLadderPaintSource::fnGetApiCall(const CLadder& lad, int index, STLadderApiCall& call) const {
    // The base fills the call first; if it refuses, no map lookup happens and the result is false.
    if (!ILadderPaintSource::fnGetApiCall(lad, index, call))
        return false;
    // Parameter names and types are replaced only when the ladder's map is a CAPI_LadderMap with
    // an entry at index; otherwise the base's call is returned unchanged, still with true.
    if (const auto* map = dynamic_cast<const CAPI_LadderMap*>(lad.fnGetApiMap())) {
        if (const CAPI_LadderMap::tagApiCall* e = map->fnGetEntry(index)) {
            call.inNames = e->inNames;
            call.outNames = e->outNames;
            call.inOutNames = e->inOutNames;
            call.inTypes = e->inTypes;
            call.outTypes = e->outTypes;
            call.inOutTypes = e->inOutTypes;
        }
    }
    return true;
}

bool CPouLadderPaintSource::fnGetTrigger(const CLadder&, int index, int& task, QString& pou,
                                         int& condition) const {
    // A detached source or an index outside 0..4095 is refused before the POU is asked for the
    // entry.
    if (!m_pPou || index < 0 || index > 4095)
        return false;
    const stTriggerEntry& e = m_pPou->fnGetTrigger(index);
    task = e.nTask;
    pou = e.strPou;
    condition = e.nMode;
    return true;
}

bool CPouLadderPaintSource::fnGetTriggerPou(const QString& name, bool& textual, QStringList& lines,
                                            bool& password, QString& description) const {
    IPouDevice* pDevice = m_pPou ? m_pPou->fnGetDevice() : nullptr;
    // The trigger's POU is looked up by name on this POU's device; a missing POU, device or match
    // gives false.
    CPOU_BASE* pTarget = pDevice ? pDevice->fnFindPouByName(name) : nullptr;
    if (!pTarget)
        return false;
    // Only LANG_MSM POUs count as textual. Their text is pulled from the editor before the lines
    // are read: ST lines when the sub-language is LANG_ST, MSM lines otherwise. Non-textual POUs
    // leave lines untouched.
    textual = pTarget->fnGetLang() == CPOU_BASE::LANG_MSM;
    if (textual) {
        pTarget->fnPullTextFromEditor();
        lines = pTarget->fnGetSubLang() == CPOU_BASE::LANG_ST ? pTarget->fnGetStLines()
                                                              : pTarget->fnGetMsmLines();
    }
    password = !pTarget->fnGetPassword().isEmpty();
    description = pTarget->fnGetDescription();
    return true;
}

bool CPouLadderPaintSource::fnGetJump(const CLadder&, int index, QString& text, int& condition) const {
    if (!m_pPou || index < 0 || index > 4095)
        return false;
    const stJumpEntry& e = m_pPou->fnGetJump(index);
    // An entry with an empty label counts as no jump, so an in-range index can still yield false.
    if (e.strLabel.isEmpty())
        return false;
    text = e.strLabel;
    condition = e.nMode;
    return true;
}

QString CPouLadderPaintSource::fnGetApiDescription(const QString& lib, const QString& api) const {
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    // Without a manager or a matching API the description is empty.
    CPOU_BASE* pItem = pMgr ? pMgr->fnFindApi(lib, api) : nullptr;
    return pItem ? pItem->fnGetDescription() : QString();
}

QString CPouLadderPaintSource::fnGetDeviceComment(const QString& device) const {
    // Comments come from the device's relay operands only when the device is a CDeviceBase; any
    // other device gives an empty comment.
    auto* pDevice = dynamic_cast<CDeviceBase*>(m_pPou ? m_pPou->fnGetDevice() : nullptr);
    return pDevice ? pDevice->fnGetRelayOper().fnGetComment(device) : QString();
}

QString CPouLadderPaintSource::fnGetVarAddress(const CLadder& lad, const QString& name, QString* type) const {
    QString address = ILadderPaintSource::fnGetVarAddress(lad, name, type);
    // The object-attribute route is tried only when the base found no address and the name has a
    // dot. Its result is used only if resolution succeeds and changes the text; a name that
    // resolves to itself keeps the empty address.
    if (address.isEmpty() && m_pPou && name.contains(QLatin1Char('.'))) {
        QString operand = name;
        if (fnResolveObjAttrOperand(m_pPou, operand) && operand != name)
            address = operand;
    }
    return address;
}

// --- the window -----------------------------------------------------------------------------

namespace {
CPouViewLD* makeView(CPOU_BASE* pPou, const ILadderPaintSource* pSource) {
    // The view starts without a paint source because the source is created in the constructor
    // body, after the base frame has taken the view.
    return new CPouViewLD(pPou->fnGetLadder(), pSource);
}
} // namespace

CLadderPouFrame::CLadderPouFrame(CPOU_BASE* pPou, QWidget* pParent)
    : CPouFrame(pPou, makeView(pPou, nullptr), pParent) {
    setObjectName(QStringLiteral("CPouFrame"));
    // The base's language view is the one makeView created, so the static_cast holds.
    m_pView = static_cast<CPouViewLD*>(fnGetLanguageView());
    m_pSource = std::make_unique<CPouLadderPaintSource>(pPou);
    // The view gets a raw pointer while the frame owns the source through m_pSource.
    m_pView->fnSetPaintSource(m_pSource.get());
    // An edit marks the POU modified, which marks the project and repaints its views.
    m_pView->fnSetModifiedHandler([this] {
        // The POU can already be null after detach, so an edit then marks nothing.
        if (CPOU_BASE* p = fnGetPou())
            p->fnSetModified();
    });
    // The cursor text and the insert mode go to the main frame's status panes.
    if (IAppHost* app = fnGetAppHost()) {
        if (CFrameWindow* frame = app->fnGetMainFrame()) {
            // With the main frame as the connection's context, the status updates stop once that
            // frame is destroyed.
            connect(m_pView, &CPouViewLD::statusText, frame, [frame](int pane, const QString& text) {
                if (QLabel* label = frame->fnGetStatusPane(pane))
                    label->setText(text);
            });
            // A click on the tip of a box brings the help of what it shows forward.
            m_pView->fnGetTip()->fnSetHelpHandler([frame = QPointer<CFrameWindow>(frame)](
                                                      const QString& lib, const QString& api) {
                // The QPointer turns a destroyed main frame into a null output pane, which
                // fnLdShowTipHelp ignores.
                const CAPI_Mgr* libs = CAPI_Mgr::stFnGetInstance();
                fnLdShowTipHelp(frame ? frame->fnGetOutputPane() : nullptr,
                                libs ? libs->fnGetLibFolder(CAPI_Mgr::LIB_TYPE_DEVICE) : QString(), lib, api);
            });
        }
    }
    m_pView->fnShowStatus();
    m_pView->fnSetPouName(pPou->fnGetName());
    m_pView->fnSetPou(pPou);
    // A command provider is set only when the POU has a device.
    if (IPouDevice* pDevice = pPou->fnGetDevice())
        m_pView->fnSetCmdProvider(pDevice->fnGetPouCmdProvider());
    // The variable pane lists the network comments.
    connect(m_pView, &CPouViewLD::networkCommentChanged, this, [this] {
        // Only a CVarView pane has the comment combo to refill; any other pane is skipped.
        if (auto* vars = dynamic_cast<CVarView*>(fnGetVarPane()))
            vars->fnFillLineCmtCombo();
    });
}

CLadderPouFrame::~CLadderPouFrame() {
    // The monitor reader is released here as well, in case the window was never closed through
    // closeEvent.
    if (m_pView)
        m_pView->fnLiveSlot().fnClose();
}

void CLadderPouFrame::fnDocumentChanged(CDocument*, int) {
    if (m_pView)
        m_pView->viewport()->update();
}

void CLadderPouFrame::fnDetachAndClose() {
    // The POU goes away: the view must not paint its grid any more.
    if (m_pView) {
        // The live slot is closed and the view hidden before the POU is cleared, so no paint or
        // monitor read reaches a POU with a null pointer in between.
        m_pView->fnLiveSlot().fnClose();
        m_pView->hide();
    }
    m_pSource->fnSetPou(nullptr);
    if (m_pView)
        m_pView->fnSetPou(nullptr);
    // The base's own detach runs last, after both the source and the view have dropped the POU.
    CPouFrame::fnDetachAndClose();
}

bool CLadderPouFrame::fnGotoLine(int row, bool bFocus) {
    // The result is always true; focus moves to the view only when bFocus asks for it.
    m_pView->fnGotoRow(row);
    if (bFocus)
        m_pView->setFocus();
    return true;
}

bool CLadderPouFrame::fnStepDetailHeight(int step) {
    // At either end of the range the command's rule refuses it; the key is still this window's.
    m_pView->fnOnLadderViewCmd(step > 0 ? ID_LD_DETAIL_UP : ID_LD_DETAIL_DOWN);
    return true;
}

int CLadderPouFrame::fnGetLadderMonitorSlot() const {
    // A frame without a view reports slot 0.
    return m_pView ? m_pView->fnGetMonitorSlot() : 0;
}

void CLadderPouFrame::closeEvent(QCloseEvent* e) {
    // The monitor reader loses this view before the window goes.
    m_pView->fnLiveSlot().fnClose();
    CPouFrame::closeEvent(e);
}

namespace {
QMdiSubWindow* fnMakeLadderPouFrame(void* pObject) {
    auto* pPou = static_cast<CPOU_BASE*>(pObject);
    // The template's object is taken as a CPOU_BASE. A null POU or one without a ladder yields no
    // window.
    if (!pPou || !pPou->fnGetLadder())
        return nullptr;
    auto* frame = new CLadderPouFrame(pPou);
    // The POU learns of its window before the title is read from it.
    pPou->fnAttachView(frame);
    frame->fnSetTitle(pPou->fnGetFrameTitle());
    return frame;
}
} // namespace

void fnInstallLadderPouEditor(CDocTemplate* pLd) {
    // A null template is ignored, leaving no frame maker installed.
    if (pLd)
        pLd->fnSetFrameMaker(fnMakeLadderPouFrame);
}
