// The batch build: every project file below a folder opened and built in turn, and a report of
// which ones built.

#include "taskmgr/BatchBuild.h"

#include "taskmgr/TaskMgr.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/SafeFile.h"
#include "foundation/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

const QString kOk = QStringLiteral("OK");
const QString kFail = QStringLiteral("FAIL");

void fnOutput(const QString& text) {
    if (IZqMPOutput* p = fnGetZqMPOutput())
        p->fnAddLine(text, false);
}

// Without an application: the project straight from its file, kept until the next one.
class CFileHost : public IBatchBuildHost {
public:
    bool fnOpenProject(const QString& folder, const QString& fileName) override {
        m_pProject.reset();
        QString error;
        m_pProject = CProject::stFnOpenFile(QDir(folder).filePath(fileName), error);
        if (!m_pProject) {
            fnOutput(error);
            return false;
        }
        m_pProject->fnSetFolder(folder);
        m_pProject->fnSetFileName(fileName);
        return true;
    }

private:
    std::unique_ptr<CProject> m_pProject;
};

// The place of a project as a path the user can copy (the folder and the file joined by this
// system's separator).
QString fnItemPath(const CBuildItem& item) {
    return QDir(item.strFolder).filePath(item.strFileName);
}

QString fnItemLine(const CBuildItem& item) {
    return QStringLiteral("[%1]%2").arg(item.strResult, fnItemPath(item));
}

// The line as the terminal shows it: the result in the user's language (the report file keeps
// its "OK" and "FAIL").
QString fnShownItemLine(const CBuildItem& item) {
    const QString result = item.strResult == kFail ? fnUiString(62856, "FAIL") : fnUiString(62857, "OK");
    return QStringLiteral("[%1]%2").arg(result, fnItemPath(item));
}

// Keeps the lines a build writes to the output list, so a failure can say why on the terminal;
// every line still reaches the list.
class CReasonCatcher : public IZqMPOutput {
public:
    CReasonCatcher() : m_pNext(fnSetZqMPOutput(this)) {}
    ~CReasonCatcher() override { fnSetZqMPOutput(m_pNext); }
    CReasonCatcher(const CReasonCatcher&) = delete;
    CReasonCatcher& operator=(const CReasonCatcher&) = delete;
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        if (!bSuperUserOnly && !text.trimmed().isEmpty() && m_lines.size() < kMaxLines)
            m_lines << text.trimmed();
        if (m_pNext)
            m_pNext->fnAddLine(text, bSuperUserOnly);
    }
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        if (m_pNext)
            m_pNext->fnSetLastLineLink(pPou, line);
    }
    void fnShowOutputPane() override {
        if (m_pNext)
            m_pNext->fnShowOutputPane();
    }
    void fnScrollToLastLine() override {
        if (m_pNext)
            m_pNext->fnScrollToLastLine();
    }
    void fnClear() override {
        m_lines.clear();
        if (m_pNext)
            m_pNext->fnClear();
    }
    // The lines since the last clear, at most kMaxLines.
    QString fnReason() const { return m_lines.join(QStringLiteral("\n    ")); }

private:
    static constexpr int kMaxLines = 20;
    IZqMPOutput* m_pNext;
    QStringList m_lines;
};

} // namespace

IBatchBuild* fnGetBatchBuild() {
    IBatchBuild* p = fnGetCoreContext().pBatchBuild;
    return p ? p : CBatchBuild::stFnGetInstance();
}

IBatchBuild* fnSetBatchBuild(IBatchBuild* pBatch) {
    IBatchBuild* old = fnGetCoreContext().pBatchBuild;
    fnGetCoreContext().pBatchBuild = pBatch;
    return old;
}

bool fnIsBatchMode() {
    return fnGetBatchBuild()->fnIsBatchMode();
}

CBatchBuild::CBatchBuild() = default;
CBatchBuild::~CBatchBuild() = default;

CBatchBuild* CBatchBuild::stFnGetInstance() {
    std::shared_ptr<void>& slot = fnGetCoreContext().pBatchBuildObj;
    if (!slot)
        slot = std::make_shared<CBatchBuild>();
    return static_cast<CBatchBuild*>(slot.get());
}

void fnBatchSay(const QString& text) {
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

int CBatchBuild::fnScanFolder(const QString& folder) {
    if (!m_bFolderSet) {
        m_strFolder = folder;
        m_bFolderSet = true;
    }
    _fnScan(folder, 0);
    return static_cast<int>(m_items.size());
}

void CBatchBuild::_fnScan(const QString& folder, int depth) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || depth > kMaxDepth)
        return;
    // Names in order: the file system's own order differs between machines and runs, the
    // report should not. Links to folders are not followed (they could lead back up the tree).
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (static_cast<int>(m_items.size()) >= kMaxItems)
            return;
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink())
                _fnScan(QDir(folder).filePath(name), depth + 1);
            continue;
        }
        if (name.size() >= 5 && name.toUpper().endsWith(QLatin1String(".QPF"))) {
            m_items.push_back({folder, name, kFail, QString()});
            m_bBatch = true;
        }
    }
}

void CBatchBuild::fnBuildAll() {
    if (!m_pHost && !m_pOwnHost)
        m_pOwnHost = std::make_unique<CFileHost>();
    IBatchBuildHost* pHost = m_pHost ? m_pHost : m_pOwnHost.get();
    for (CBuildItem& item : m_items) {
        const QString where = fnItemPath(item);
        const QString opening = fnUiString(62850, "Open %1 ...").arg(where);
        pHost->fnSetTitle(opening);
        fnBatchSay(opening);
        CReasonCatcher catcher;
        if (pHost->fnOpenProject(item.strFolder, item.strFileName)) {
            auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
            CDeviceBase* pDevice = pProject ? pProject->fnGetCurDevice() : nullptr;
            auto* pTaskMgr = pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
            if (pTaskMgr) {
                const QString compiling = fnUiString(62851, "Compile %1 ...").arg(where);
                pHost->fnSetTitle(compiling);
                fnBatchSay(compiling);
                if (pTaskMgr->fnBuildProgram())
                    item.strResult = kOk;
                else
                    item.strReason = catcher.fnReason();
            } else {
                item.strReason = fnUiString(62852, "The project has no device to build.");
            }
        } else {
            item.strReason = catcher.fnReason();
            if (item.strReason.isEmpty())
                item.strReason = fnUiString(62853, "The project could not be opened.");
        }
        fnBatchSay(fnShownItemLine(item));
        if (item.strResult == kFail && !item.strReason.isEmpty())
            fnBatchSay(QStringLiteral("    ") + item.strReason);
        // The window repaints between projects.
        QCoreApplication::processEvents();
    }
}

QString CBatchBuild::fnGetReportPath() const {
    return QDir(m_strFolder).filePath(QStringLiteral("report.txt"));
}

QByteArray CBatchBuild::fnMakeReport() const {
    QString text;
    for (const CBuildItem& item : m_items)
        if (item.strResult == kFail)
            text += fnItemLine(item) + QLatin1String("\r\n");
    text += QLatin1String("\r\n");
    for (const CBuildItem& item : m_items)
        if (item.strResult != kFail)
            text += fnItemLine(item) + QLatin1String("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

bool CBatchBuild::fnSaveReport(QString* pReason) const {
    return fnWriteFileSafely(fnGetReportPath(), fnMakeReport(), pReason) == S_OK;
}

bool CBatchBuild::fnWriteReport() {
    QString reason;
    if (!fnSaveReport(&reason)) {
        // Nobody may be watching a batch run: the terminal says why there is no report.
        fnBatchSay(
            fnUiString(62854, "The report %1 could not be written: %2").arg(fnGetReportPath(), reason));
        return false;
    }
    fnBatchSay(fnUiString(62855, "Report: %1").arg(fnGetReportPath()));
    if (m_pHost)
        m_pHost->fnShowReport(fnGetReportPath());
    return true;
}

int CBatchBuild::fnGetFailedCount() const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [](const CBuildItem& item) { return item.strResult == kFail; }));
}
