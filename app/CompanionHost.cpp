/*
 * Keeps, for each device, two companion-tool launchers and the MDI sub-windows that host their
 * windows, in one process-wide registry. Opening a kind launches its tool, builds the host frame
 * once through fnMakeCompanionFrame and reuses it after that, then passes the view's native window
 * id to the tool. The hosting view sends its screen rectangle to the drive tool on each resize.
 * When the view is destroyed it reports back, which sends the function's close code and clears the
 * frame slot.
 */
#include "app/CompanionHost.h"

#include "ui/core/LangMgr.h"
#include "project/DeviceBase.h"

#include <QMdiArea>

namespace {

// Carries fnOpen's arguments through the untyped pointer that fnMakeCompanionFrame takes. The
// maker copies every field into the view at once, so an instance on the stack that lasts for the
// call is enough.
struct stOpenRequest {
    CDeviceBase* pDevice;
    int nKind;
    int nCode;
    QString strFunText;
};

CCompanionTool::stToolIniValues fnIniOf(const CDeviceBase& device) {
    return {CLangMgr::stFnGetInstance().fnGetLang(), device.fnGetModelIndex()};
}

} // namespace

CHvqSoftView::CHvqSoftView(CDeviceBase* pDevice, int kind, int code, const QString& funText, QWidget* pParent)
    : QWidget(pParent), m_pDevice(pDevice), m_nKind(kind), m_nCode(code), m_strFunText(funText) {
    setObjectName(QStringLiteral("companionView"));
}

// Runs on a user close, since the frame deletes itself on close, and also when fnForgetDevice
// deletes the frame.
CHvqSoftView::~CHvqSoftView() {
    CCompanionHost::stFnGetInstance().fnOnViewClosed(m_pDevice, m_nKind, m_nCode);
}

void CHvqSoftView::resizeEvent(QResizeEvent*) {
    fnFitToolWindow();
}

void CHvqSoftView::fnFitToolWindow() {
    CCompanionHost& host = CCompanionHost::stFnGetInstance();
    if (m_nKind != CCompanionTool::KIND_DRIVE_TOOL || !host.m_bPositionUpdates)
        return;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    CCompanionTool& tool = host.fnTool(m_pDevice, m_nKind);
    // Size goes first (code 6), then position (code 5), each packed as two 16-bit halves. An
    // 800x600 view sends (600 << 16) | 800 = 39322400. A negative coordinate keeps only its low 16
    // bits, so x = -10 sends 0xFFF6.
    tool.fnSend(6, (static_cast<std::intptr_t>(height() & 0xFFFF) << 16) | (width() & 0xFFFF));
    tool.fnSend(5, (static_cast<std::intptr_t>(topLeft.y() & 0xFFFF) << 16) | (topLeft.x() & 0xFFFF));
}

CCompanionHost& CCompanionHost::stFnGetInstance() {
    static CCompanionHost host;
    return host;
}

CCompanionTool& CCompanionHost::fnTool(CDeviceBase* pDevice, int kind) {
    // Kind 1 takes slot 1 and every other kind takes slot 0. operator[] adds an empty entry for a
    // device not seen before.
    return m_devices[pDevice].tools[static_cast<size_t>(kind == 1 ? 1 : 0)];
}

QMdiSubWindow* CCompanionHost::fnHostFrame(CDeviceBase* pDevice, int kind) {
    auto it = m_devices.find(pDevice);
    // Uses find, so an unknown device adds no entry. A slot whose frame was deleted yields null
    // through the QPointer.
    return it == m_devices.end() ? nullptr : it->second.frames[static_cast<size_t>(kind == 1 ? 1 : 0)].data();
}

QMdiSubWindow* CCompanionHost::fnOpen(CDeviceBase& device, int kind, int code, const QString& caption,
                                      const QString& funText, QMdiArea* pArea) {
    stDeviceCompanions& d = m_devices[&device];
    // Indexes by kind without a check, so kind must be 0 or 1 here.
    CCompanionTool& tool = d.tools[static_cast<size_t>(kind)];
    tool.fnLaunch(funText, fnIniOf(device));
    QPointer<QMdiSubWindow>& frame = d.frames[static_cast<size_t>(kind)];
    // The QPointer turns null once the sub-window is deleted on close, so the next open builds a
    // fresh frame. Otherwise the existing view only takes the new code.
    if (!frame) {
        stOpenRequest request{&device, kind, code, funText};
        frame = fnMakeCompanionFrame(&request);
        if (pArea)
            pArea->addSubWindow(frame);
        frame->showMaximized();
    } else if (auto* view = qobject_cast<CHvqSoftView*>(frame->widget())) {
        view->fnSetCode(code);
    }
    frame->setWindowTitle(caption);
    if (pArea)
        pArea->setActiveSubWindow(frame);
    // winId() gives the view a native window whose id the tool embeds into; 0 goes out when the
    // frame has no widget.
    tool.fnEmbed(frame->widget() ? frame->widget()->winId() : 0);
    return frame;
}

QMdiSubWindow* CCompanionHost::fnOpenDriveToolFunction(CDeviceBase& device, int code, QMdiArea* pArea) {
    const QString funText = QString::number(code);
    QMdiSubWindow* frame = fnOpen(device, CCompanionTool::KIND_DRIVE_TOOL, code,
                                  CToolFunName::stFnGetCaption(code), funText, pArea);
    auto* view = qobject_cast<CHvqSoftView*>(frame->widget());
    // The function's code goes to the tool with the view's window id. Codes 6 and 5 follow only
    // while position updates are on.
    fnTool(&device, 0).fnSend(code, view ? static_cast<std::intptr_t>(view->winId()) : 0);
    if (view)
        view->fnFitToolWindow();
    return frame;
}

QMdiSubWindow* CCompanionHost::fnOpenPanelEditor(CDeviceBase& device, QMdiArea* pArea) {
    return fnOpen(device, CCompanionTool::KIND_PANEL_EDITOR, 0, QStringLiteral("HMI"), QString(), pArea);
}

void CCompanionHost::fnOnViewClosed(CDeviceBase* pDevice, int kind, int code) {
    auto it = m_devices.find(pDevice);
    if (it == m_devices.end())
        return;
    CCompanionTool& tool = it->second.tools[static_cast<size_t>(kind == 1 ? 1 : 0)];
    if (kind == CCompanionTool::KIND_DRIVE_TOOL) {
        // The code after the function's own (10 to 18) says that function closed.
        tool.fnSend(code + 1, 0);
        tool.fnDetach();
    }
    // Clearing the slot makes the next open build a new frame instead of reusing this one.
    tool.fnForget();
    it->second.frames[static_cast<size_t>(kind == 1 ? 1 : 0)] = nullptr;
}

void CCompanionHost::fnForgetDevice(CDeviceBase* pDevice) {
    auto it = m_devices.find(pDevice);
    if (it == m_devices.end())
        return;
    it->second.tools[0].fnDetach();
    // The device is forgotten first, so that the closing views find nothing to tell.
    const auto frames = it->second.frames;
    m_devices.erase(it);
    for (const auto& frame : frames)
        delete frame.data();
}

void CCompanionHost::fnForgetAll() {
    // Always takes begin(), because fnForgetDevice erases the entry and would invalidate a running
    // iterator.
    while (!m_devices.empty())
        fnForgetDevice(m_devices.begin()->first);
}

QMdiSubWindow* fnMakeCompanionFrame(void* pRequest) {
    const auto* r = static_cast<const stOpenRequest*>(pRequest);
    auto* frame = new QMdiSubWindow;
    frame->setObjectName(QStringLiteral("companionFrame"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWidget(new CHvqSoftView(r->pDevice, r->nKind, r->nCode, r->strFunText));
    return frame;
}
