// What a device tells the windows about its model's files, and its monitor flag.
#include "project/DeviceBase.h"

#include "foundation/MsgException.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "link/DriveCmdSet.h"
#include "pou/PouBase.h"

#include <QFileInfo>

namespace {

QString fnLangFolderName() {
    switch (CPOU_BASE::stFnGetUiLanguage()) {
    case 0:
        return QStringLiteral("ENG");
    case 2:
        return QStringLiteral("CHS");
    default:
        return QStringLiteral("CHT");
    }
}

// The folder of the language, or of Traditional Chinese when the language's lacks its index page.
QString fnHelpFolder(const QString& seriesModel, const QString& kind, const QString& indexPage) {
    const QString base = fnGetAppFilePath(QStringLiteral("HELP/%1/%2/").arg(seriesModel, kind));
    const QString own = base + fnLangFolderName();
    return QFileInfo::exists(own + u'/' + indexPage) ? own : base + QStringLiteral("CHT");
}

} // namespace

QString CDeviceBase::fnGetLangSettingPath() const {
    const QString own = fnGetAppFilePath(QStringLiteral("data/Lang/%1/Setting.ini").arg(fnLangFolderName()));
    return QFileInfo::exists(own) ? own : fnGetAppFilePath(QStringLiteral("data/Lang/CHT/Setting.ini"));
}

QString CDeviceBase::fnGetCmdHelpPath() const {
    return fnHelpFolder(fnGetSeriesModelName(), QStringLiteral("CMD"), QStringLiteral("CommandIndex.htm"));
}

QString CDeviceBase::fnGetParaHelpPath() const {
    return fnHelpFolder(fnGetSeriesModelName(), QStringLiteral("Parameter"),
                        QStringLiteral("M_ParameterContent.htm"));
}

bool CDeviceBase::stFnParaSetFitsDrive(const CParaMgr& paras, const CDevInfo& drive) {
    const CDevInfo& own = paras.m_devInfo;
    return !paras.m_groups.empty() && own.m_nFamily == drive.m_nFamily && own.m_nSeries == drive.m_nSeries &&
           own.m_nType == drive.m_nType && own.m_nVersion1 == drive.m_nVersion1 &&
           own.m_nVersion2 == drive.m_nVersion2;
}

bool CDeviceBase::fnRefreshDriveParaInfo(const std::function<void()>& goOnline,
                                         const std::function<bool(const std::function<bool()>&)>& runWork) {
    if (!fnIsOnline() && goOnline)
        goOnline();
    if (!fnIsOnline())
        return false;
    if (stFnParaSetFitsDrive(m_paraMgr, m_connectedInfo))
        return true;
    const std::function<bool()> read = [this] {
        try {
            // The parameter file beside the program is a cache: the set counts, not its write.
            m_paraMgr.fnBuildCfgFromDrive();
            return !m_paraMgr.m_groups.empty();
        } catch (const CMsgException& e) {
            // The set stays as it was read; what could not be read, the image reports. A read
            // that may have left the drive's hidden parameters open says so at once (its text
            // carries the note): the user is the one to lock the drive again.
            if (const CDriveCmdSet* pCmd = fnGetCmdSet(); pCmd && pCmd->fnHiddenMayBeOpen())
                if (IUiServices* pUi = fnGetUiServices())
                    pUi->fnMessageBox(e.fnText());
            return false;
        }
    };
    return runWork ? runWork(read) : read();
}

void CDeviceBase::fnResetMonitorState() {
    fnSetMonitorFlag(0);
    CToolbarStatus::stFnGetInstance()->m_bRegisterRefresh = false;
}
