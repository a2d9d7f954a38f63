// The main frame's settings sheets, machine key and download image commands.

#include "app/DlgMachineKey.h"
#include "app/DlgPrjPwd.h"
#include "app/DlgUpload.h"
#include "app/FrameCommands.h"
#include "app/MainFrame.h"
#include "app/SheetCfg.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/CfgExchange.h"
#include "taskmgr/TaskMgr.h"

#include <QDir>
#include <QFileDialog>

namespace {

// The transfer dialog's requests, answered by the frame for the current device.
class CFrameUploadHost : public IUploadHost {
public:
    CFrameUploadHost(CMainFrame& frame, CDeviceBase& device) : m_frame(frame), m_device(device) {}
    bool fnIsOnline() override { return m_device.fnIsOnline(); }
    void fnGoOnline() override { m_frame.fnSendMessage(WM_TAKE_OVER_PORT, 0, 0); }
    bool fnIsProgramRunning() override { return CToolbarStatus::stFnGetInstance()->fnIsMonitoring(); }
    void fnStopProgram() override { m_frame.fnSendMessage(WM_RUN_STOP, 0, 0); }
    bool fnCompareQuiet() override { return m_frame.fnSendMessage(WM_COMPARE_WITH_DRIVE, 0, 0) != 0; }
    bool fnBuild() override { return m_frame.fnSendMessage(WM_BUILD_AND_MATCH, 0, 0) != 0; }
    bool fnIsDriveProgramMatched() override {
        auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(m_device.fnGetTaskMgr());
        return pTaskMgr && pTaskMgr->fnIsDriveProgramMatched();
    }

private:
    CMainFrame& m_frame;
    CDeviceBase& m_device;
};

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
    sheet.exec();
}

void CMainFrame::fnRunMachineKey(CDeviceBase& device) {
    if (!device.fnGetCfgPassword().isEmpty()) {
        CDlgPrjPWD_OLD ask(device.fnGetCfgPassword(), this);
        if (ask.exec() != QDialog::Accepted)
            return;
    }
    CDlgMachineKey dlg(device.fnGetCmdSet(), device.fnGetModelNameText(), device.fnGetMachineKey(),
                       device.fnGetCfgPassword(), this);
    dlg.m_fnGoOnline = [this, &device] {
        if (!device.fnIsOnline())
            fnTakeOverPortAndGoOnline();
        return device.fnIsOnline();
    };
    dlg.exec();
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
    CDlgUpload dlg(&host, device.fnGetModelNameText(), device.fnGetMachineKey(), *CCfgExchange::stFnGetInstance(),
                   device.fnGetDbDevInfo(), &device.fnGetParaMgr(), path, this);
    bool bOk = false;
    connect(&dlg, &CDlgUpload::workFinished, this, [&bOk](bool b) { bOk = b; });
    dlg.exec();
    return bOk;
}

void CMainFrame::fnWriteDownloadImage(CDeviceBase& device) {
    CCfgExchange& image = *CCfgExchange::stFnGetInstance();
    {
        CDlgUploadOpt options(image, this);
        if (options.exec() != QDialog::Accepted)
            return;
    }
    if (image.m_bHasProgramDv) {
        fnOnCompile();
        if (CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed)
            return;
    }
    QString proposal;
    if (CProject* p = _fnProject()) {
        const QString name = p->fnGetFileName();
        proposal = QDir(p->fnGetFolder()).filePath(name.left(std::max<qsizetype>(0, name.size() - 4)));
    }
    QFileDialog save(this, QStringLiteral("Save Image"), proposal, QStringLiteral("Movik img (*.zq2)"));
    save.setObjectName(QStringLiteral("saveImageDialog"));
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setDefaultSuffix(QStringLiteral("zq2"));
    if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty())
        return;
    fnRunImageDialog(device, save.selectedFiles().constFirst());
}
