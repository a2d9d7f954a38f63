// The main frame's settings sheets, machine key and download image commands.

#include "app/DlgMachineKey.h"
#include "app/DlgWindowManager.h"
#include "ui/DlgPrjPwd.h"
#include "app/DlgUpload.h"
#include "ui/FrameCommands.h"
#include "app/MainFrame.h"
#include "app/SheetCfg.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/ToolbarStatus.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/CfgExchange.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QDir>
#include <QUrl>
#include <QFileDialog>

namespace {

// The transfer dialog's requests, answered by the frame for the current device.
class CFrameUploadHost : public IUploadHost {
public:
    // The transfer dialog's requests go through the frame's message handler (fnSendMessage) or the
    // device, so they take the same paths as the frame's own commands. The host keeps references
    // only, so it must not outlive the frame call that made it.
    CFrameUploadHost(CMainFrame& frame, CDeviceBase& device) : m_frame(frame), m_device(device) {}
    bool fnIsOnline() override { return m_device.fnIsOnline(); }
    void fnGoOnline() override { m_frame.fnSendMessage(WM_TAKE_OVER_PORT, 0, 0); }
    bool fnIsProgramRunning() override { return CToolbarStatus::stFnGetInstance()->fnIsMonitoring(); }
    void fnStopProgram() override { m_frame.fnSendMessage(WM_RUN_STOP, 0, 0); }
    // A nonzero result from the handler counts as success: 1 means matched for the comparison, and
    // built for the build.
    bool fnCompareQuiet() override { return m_frame.fnSendMessage(WM_COMPARE_WITH_DRIVE, 0, 0) != 0; }
    bool fnBuild() override { return m_frame.fnSendMessage(WM_BUILD_AND_MATCH, 0, 0) != 0; }
    bool fnIsDriveProgramMatched(std::optional<QString>* pUnread) override {
        // A task manager that is not a CTaskMgrBase, or no task manager at all, counts as not
        // matched.
        auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(m_device.fnGetTaskMgr());
        return pTaskMgr && pTaskMgr->fnIsDriveProgramMatched(pUnread);
    }

private:
    CMainFrame& m_frame;
    CDeviceBase& m_device;
};

// With no project open, nothing is marked.
void fnMarkProjectModified() {
    if (IOpenProject* p = fnGetOpenProject())
        p->fnSetModified(true);
}

} // namespace

void CMainFrame::fnRunOptions() {
    CSheetOption sheet(this);
    sheet.setObjectName(QStringLiteral("optionSheet"));
    sheet.exec();
}

void CMainFrame::fnRunMemoryPartition(CDeviceBase& device) {
    CSheetCfg_VRK_K sheet(&device.fnGetRelayOper(), this);
    sheet.setObjectName(QStringLiteral("memoryPartitionSheet"));
    // Only an accepted sheet emits the change signal; a cancelled one leaves listeners untouched.
    if (sheet.exec() == QDialog::Accepted)
        Q_EMIT memoryPartitionChanged();
}

void CMainFrame::fnRunMachineKey(CDeviceBase& device) {
    // The old password is asked only when the device has one; cancelling ends the command before
    // the key dialog opens.
    if (!device.fnGetCfgPassword().isEmpty()) {
        CDlgPrjPWD_OLD ask(device.fnGetCfgPassword(), this);
        if (ask.exec() != QDialog::Accepted)
            return;
    }
    CDlgMachineKey dlg(device.fnGetCmdSet(), device.fnGetModelNameText(), device.fnGetMachineKey(),
                       device.fnGetCfgPassword(), this);
    // The dialog's own way online takes over the port only when the device is offline. It reports
    // the state afterwards, so a failed attempt returns false.
    dlg.m_fnGoOnline = [this, &device] {
        if (!device.fnIsOnline())
            fnTakeOverPortAndGoOnline();
        return device.fnIsOnline();
    };
    dlg.exec();
    // The model is read whatever button closed the dialog; only its changed flag decides. The key,
    // part number and password are then written back together, and the project is marked modified.
    const CMachineKeyModel& m = dlg.fnModel();
    if (!m.fnChanged())
        return;
    device.fnSetMachineKey(m.fnKey());
    device.fnSetModelNameText(m.fnPartNo());
    device.fnSetCfgPassword(m.fnPasswordField());
    fnMarkProjectModified();
}

bool CMainFrame::fnRunImageDialog(CDeviceBase& device, const QString& path) {
    CFrameUploadHost host(*this, device);
    CDlgUpload dlg(&host, device.fnGetModelNameText(), device.fnGetMachineKey(),
                   *CCfgExchange::stFnGetInstance(), device.fnGetDbDevInfo(), &device.fnGetParaMgr(), path,
                   this);
    bool bOk = false;
    // bOk keeps the last result the dialog reported and stays false if it reports none. The
    // connection ends when dlg is destroyed, before bOk goes out of scope.
    connect(&dlg, &CDlgUpload::workFinished, this, [&bOk](bool b) { bOk = b; });
    dlg.exec();
    return bOk;
}

void CMainFrame::fnWriteDownloadImage(CDeviceBase& device) {
    CCfgExchange& image = *CCfgExchange::stFnGetInstance();
    {
        // The block destroys the options dialog before the build and the save dialog. The dialog
        // edits the shared CCfgExchange image, which the rest of the command reads.
        CDlgUploadOpt options(image, this);
        if (options.exec() != QDialog::Accepted)
            return;
    }
    // Only an image with the program builds first. The failure flag is the one the last build
    // left.
    if (image.m_bHasProgramDv) {
        fnOnCompile();
        if (CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed)
            return;
    }
    QString proposal;
    if (CProject* p = _fnProject()) {
        const QString name = p->fnGetFileName();
        // The proposal drops the file name's last four characters, so "Motor1.abcd" gives
        // "Motor1". std::max turns a name shorter than four into an empty proposal, because
        // QString::left with a negative count would keep the whole name.
        proposal = QDir(p->fnGetFolder()).filePath(name.left(std::max<qsizetype>(0, name.size() - 4)));
    }
    QFileDialog save(this, fnUiString(62780, "Save Image"), proposal, QStringLiteral("Movik img (*.zq2)"));
    save.setObjectName(QStringLiteral("saveImageDialog"));
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setDefaultSuffix(QStringLiteral("zq2"));
    // Cancelling, or closing with no file chosen, ends the command before any drive work.
    if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty())
        return;
    // The image takes the parameters of the drive it reads: the set is read again when it is not
    // that drive's. The image dialog reports what it cannot read, so the command goes on.
    if (image.m_bHasParas)
        device.fnRefreshDriveParaInfo([this] { fnTakeOverPortAndGoOnline(); },
                                      [this](const std::function<bool()>& work) {
                                          // The read runs as titled drive work, with the frame's
                                          // progress dialog.
                                          return _fnRunDriveWork(fnUiString(62779, "Read Para configurate:"),
                                                                 work);
                                      });
    // The dialog's result is not used here; it reports its own outcome.
    fnRunImageDialog(device, save.selectedFiles().constFirst());
}

void CMainFrame::fnRunWindowManager() {
    CDlgWindowManager dlg(fnGetMdiArea(), this);
    dlg.exec();
}

void CMainFrame::fnOpenMakerPage(bool bSoftware) {
    // The maker's pages are settings of the profile; the desktop opens them.
    const QString key =
        bSoftware ? QStringLiteral("Links/SoftwarePage") : QStringLiteral("Links/ProductPage");
    const QString page =
        CProfile().value(key, QStringLiteral("https://www.quorvel.example/movik")).toString();
    // When the desktop cannot open the page, its address is shown so the user can open it by hand.
    if (!QDesktopServices::openUrl(QUrl(page)))
        fnGetUiServices()->fnMessageBox(page);
}

namespace {

// The looks: a style and the colours of windows, buttons and selections.
struct stLook {
    const char* style;
    QRgb window;
    QRgb button;
    QRgb highlight;
    bool bDark;
};
// The table is indexed from ID_LOOK_FIRST, so its order follows the look ids.
constexpr stLook kLooks[] = {
    {"Windows", 0xD4D0C8, 0xD4D0C8, 0x0A246A, false}, {"Fusion", 0xF0F0F0, 0xEBEBEB, 0x316AC5, false},
    {"Fusion", 0xECE9D8, 0xECE9D8, 0x316AC5, false},  {"Fusion", 0xE3EFFF, 0xD6E6FB, 0x3D6EB5, false},
    {"Fusion", 0xF5F5F5, 0xE8E8EC, 0x3399FF, false},  {"Fusion", 0xDCE7F5, 0xD0DFF2, 0x3D79C4, false},
    {"Fusion", 0x353535, 0x454545, 0x2A82DA, true},   {"Fusion", 0xE4E7EB, 0xD9DDE3, 0x6A7A8C, false},
    {"Fusion", 0xE6F0F5, 0xD3E5EE, 0x2F8FB8, false},
};

} // namespace

void CMainFrame::fnSetApplicationLook(int look) {
    // An id outside the range falls back to the default before it indexes kLooks.
    if (look < ID_LOOK_FIRST || look > ID_LOOK_LAST)
        look = ID_LOOK_DEFAULT;
    const stLook& l = kLooks[look - ID_LOOK_FIRST];
    // A style name the factory does not know leaves the current style in place.
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(l.style)))
        QApplication::setStyle(style);
    // Starting from the style's standard palette drops the colours a previous look set. Only the
    // dark entry also replaces the text and base colours.
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, QColor(l.window));
    p.setColor(QPalette::Button, QColor(l.button));
    p.setColor(QPalette::Highlight, QColor(l.highlight));
    if (l.bDark) {
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(role, Qt::white);
        p.setColor(QPalette::Base, QColor(0x252525));
        p.setColor(QPalette::AlternateBase, QColor(0x353535));
    }
    QApplication::setPalette(p);
    m_nLook = look;
    // The stored id is the one after fallback, not the one asked for.
    CProfile().setValue(QStringLiteral("ApplicationLook"), look);
    update();
}
