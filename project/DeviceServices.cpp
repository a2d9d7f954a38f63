// What a device tells the windows about its model's files, and its monitor flag.
#include "project/DeviceBase.h"

#include "foundation/ToolbarStatus.h"
#include "foundation/UtilFunc.h"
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

void CDeviceBase::fnResetMonitorState() {
    fnSetMonitorFlag(0);
    CToolbarStatus::stFnGetInstance()->m_bRegisterRefresh = false;
}
