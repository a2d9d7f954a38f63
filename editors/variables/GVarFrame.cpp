/*
 * Keeps at most one global variables window per device in a static map from device to a guarded
 * pointer. Opening looks the device up there and creates, registers and shows a window only when
 * none is found. The frame deletes itself on close, taking its document child with it. The
 * document's destructor then drops the map entry, so the next request builds a new window.
 */
#include "editors/variables/GVarFrame.h"
#include "foundation/UiText.h"

#include "editors/variables/VarView.h"
#include "project/DeviceBase.h"

#include <QHash>
#include <QMdiArea>
#include <QPointer>

namespace {
// The open window of each device.
QHash<const CDeviceBase*, QPointer<CGVarFrame>>& fnOpenFrames() {
    // A QPointer turns null once its frame is deleted, so a lookup never returns a dead window
    // even before the entry is removed.
    static QHash<const CDeviceBase*, QPointer<CGVarFrame>> frames;
    return frames;
}
} // namespace

CGVarDoc::CGVarDoc(CDeviceBase* pDevice, QObject* parent) : CBaseDoc(pDevice, parent), m_pDevice(pDevice) {}

CGVarDoc::~CGVarDoc() {
    // The next request opens a new window.
    fnOpenFrames().remove(m_pDevice);
}

CGVarFrame::CGVarFrame(CDeviceBase* pDevice, QWidget* parent) : CBaseFrame(parent) {
    setObjectName(QStringLiteral("gvarFrame"));
    // Closing deletes the frame, and with it the document parented to it, whose destructor clears
    // the map entry.
    setAttribute(Qt::WA_DeleteOnClose);
    m_pDoc = new CGVarDoc(pDevice, this);
    m_pView = new CVarView(this);
    m_pView->setObjectName(QStringLiteral("318"));
    setWidget(m_pView);
    m_pView->fnSetGlobalMode();
    m_pView->fnBind(pDevice->fnGetGlobalVarTable(), nullptr, pDevice);
    m_pView->fnRefresh();
    setWindowTitle(fnUiString(145, "全域符號"));
}

CGVarFrame::~CGVarFrame() = default;

CGVarFrame* fnGetGlobalVarFrame(const CDeviceBase* pDevice) {
    // value() gives a null QPointer for a device not in the map, so the result is then null.
    return fnOpenFrames().value(pDevice).data();
}

CGVarFrame* fnOpenGlobalVarView(QMdiArea* pArea, CDeviceBase* pDevice) {
    if (!pDevice || !pArea)
        return nullptr;
    CGVarFrame* frame = fnGetGlobalVarFrame(pDevice);
    if (!frame) {
        frame = new CGVarFrame(pDevice);
        pArea->addSubWindow(frame);
        // Registered only after it is in the area, so a later lookup finds a window already placed
        // there.
        fnOpenFrames().insert(pDevice, frame);
    }
    // Both a reused and a new window are maximised and made active.
    frame->showMaximized();
    pArea->setActiveSubWindow(frame);
    return frame;
}

CGVarFrame* fnShowGlobalVariable(QMdiArea* pArea, CDeviceBase* pDevice, const QString& name) {
    CGVarFrame* frame = fnOpenGlobalVarView(pArea, pDevice);
    if (frame) {
        frame->fnGetView()->fnSetRememberedName(name);
        frame->fnGetView()->fnSelectVariable(0);
    }
    return frame;
}

void fnRefreshGlobalVarView(const CDeviceBase* pDevice) {
    // Does nothing when the device has no open window.
    if (CGVarFrame* frame = fnGetGlobalVarFrame(pDevice))
        frame->fnGetView()->fnRefresh();
}
