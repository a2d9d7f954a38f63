/*
 * Starts, finds and drives companion programs through a replaceable desktop object:
 * fnGetCompanionDesktop gives the installed one or the built-in CPlainDesktop, and every
 * CCompanionTool method goes through it. fnLaunch first keeps a window it already holds, then
 * adopts one the desktop finds, and only then writes the tool's settings file, starts the program
 * with the words of stFnBuildCmdLine, waits and looks again. fnEmbed, fnDetach and fnSend act only
 * while the held handle still counts as a window. The built-in desktop keeps one process per
 * program path and uses its process id as the window handle.
 */
#include "app/core/CompanionTool.h"

#include "foundation/CompanionPaths.h"
#include "foundation/KeySettings.h"
#include "foundation/Profile.h"
#include "foundation/SafeFile.h"
#include "foundation/UiServices.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <QSettings>

namespace {

// This system has no way to find another program's windows or to re-parent them. A tool is
// found as the copy this editor started (its process id stands for its window), so each tool is
// started once; a function opened later reaches the running copy on its standard input as the
// words its command line would carry ("Exe=Movik Fun=<code>"). The other codes have no way to
// the tool here.
class CPlainDesktop : public ICompanionDesktop {
public:
    // Gives the id of the process started for the kind's path, or 0 when the kind has no path,
    // nothing was started for it, or that process has ended or been deleted.
    std::uintptr_t fnFindWindow(int kind) override {
        const QString path = CCompanionTool::stFnGetExePath(kind);
        const auto it = m_started.find(path);
        if (path.isEmpty() || it == m_started.end() || !stFnRuns(it->second))
            return 0;
        return static_cast<std::uintptr_t>(it->second->processId());
    }
    // A handle counts as a window only while some started process with that id still runs.
    bool fnIsWindow(std::uintptr_t window) override { return fnProcessOf(window) != nullptr; }
    bool fnStartProgram(const QString& path, const QStringList& arguments) override {
        // Not deleted while it runs: the tool outlives the editor, as a program of its own.
        auto* pProcess = new QProcess;
        // The child's output goes to the editor's own output, while its standard input stays a
        // pipe that fnSendMessage writes to.
        pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
        // The process object deletes itself when the program ends or fails to start; the QPointer
        // in m_started then reads null, which stFnRuns treats as not running.
        QObject::connect(pProcess, &QProcess::finished, pProcess, &QObject::deleteLater);
        QObject::connect(pProcess, &QProcess::errorOccurred, pProcess, [pProcess](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                pProcess->deleteLater();
        });
        pProcess->start(path, arguments);
        // A new start for the same path replaces the entry; true comes back at once, and a start
        // that fails only shows later as a process that is not running, so fnFindWindow then gives
        // 0.
        m_started[path] = pProcess;
        return true;
    }
    int fnSendMessage(std::uintptr_t window, int code, std::intptr_t) override {
        QProcess* pProcess = fnProcessOf(window);
        // Only the odd codes 9 to 17, the ones CToolFunName names, are passed on; any other code,
        // or a handle with no running process, gives 1.
        const bool bFunction = code >= 9 && code <= 17 && code % 2 == 1;
        if (!pProcess || !bFunction)
            return 1;
        // Code 11 becomes the two words of stFnBuildCmdLine with "Fun=11", joined by a space and
        // ended by a newline, the same words a fresh start would get as arguments.
        const QByteArray line =
            CCompanionTool::stFnBuildCmdLine(QString::number(code), CCompanionTool::KIND_DRIVE_TOOL)
                .join(QLatin1Char(' '))
                .toLocal8Bit() +
            '\n';
        // 0 only when write accepts the whole line; a short or failed write gives 1.
        return pProcess->write(line) == line.size() ? 0 : 1;
    }
    // Re-parenting is not possible here, so embedding and detaching leave the program's window as
    // it is.
    void fnSetParent(std::uintptr_t, std::uintptr_t) override {}
    // Waits only for the process to have started; nothing here waits for a window.
    void fnWaitForWindow(int kind, int ms) override {
        const auto it = m_started.find(CCompanionTool::stFnGetExePath(kind));
        if (it != m_started.end() && it->second)
            it->second->waitForStarted(ms);
    }

private:
    // Looks at the process's end now rather than when the event loop gets to it.
    static bool stFnRuns(QProcess* pProcess) {
        if (!pProcess || pProcess->state() == QProcess::NotRunning)
            return false;
        pProcess->waitForFinished(0);
        return pProcess->state() != QProcess::NotRunning;
    }
    QProcess* fnProcessOf(std::uintptr_t window) const {
        if (!window)
            return nullptr;
        // A handle matches the first running process whose id equals it.
        for (const auto& [path, pProcess] : m_started)
            if (stFnRuns(pProcess) && static_cast<std::uintptr_t>(pProcess->processId()) == window)
                return pProcess;
        return nullptr;
    }

    // Keyed by program path, so each path holds at most one process.
    std::map<QString, QPointer<QProcess>> m_started;
};

CPlainDesktop g_plain;
ICompanionDesktop* g_pDesktop = nullptr;

struct stModelTool {
    const char* series;
    const char* servo;
    const char* section;
    const char* baud;
};
// Indexed by nModelIndex clamped to 0..2; rows 0 and 2 write the same values.
constexpr stModelTool kModelTools[] = {
    {"2", "1", "DevK-T", "401"}, {"3", "0", "DevQ7", "501"}, {"2", "1", "DevK-T", "401"}};

// Sets key=value in a section of an INI text, keeping every other line as it stands.
void fnSetIniValue(QStringList& lines, const QString& section, const QString& key, const QString& value) {
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().compare(header, Qt::CaseInsensitive) == 0) {
            start = i;
            break;
        }
    // Without the section, its header and the key are appended at the end of the text.
    if (start < 0) {
        lines << header << key + QLatin1Char('=') + value;
        return;
    }
    // The search covers the lines after the header up to the next line starting with '['. With the
    // lines "[Global]", " langsw = 2 " and key LangSW, value 1, the second line becomes
    // "LangSW=1".
    qsizetype end = start + 1;
    for (; end < lines.size(); ++end) {
        const QString t = lines[end].trimmed();
        if (t.startsWith(QLatin1Char('[')))
            break;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // eq > 0 skips lines that start with '=', which have no key.
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[end] = key + QLatin1Char('=') + value;
            return;
        }
    }
    // A key not found goes just before the next section's header, or at the end when the section
    // is last.
    lines.insert(end, key + QLatin1Char('=') + value);
}

} // namespace

ICompanionDesktop* fnGetCompanionDesktop() {
    return g_pDesktop ? g_pDesktop : &g_plain;
}

// Returns the desktop installed before, so a caller can put it back.
ICompanionDesktop* fnSetCompanionDesktop(ICompanionDesktop* pDesktop) {
    ICompanionDesktop* prev = g_pDesktop;
    g_pDesktop = pDesktop;
    return prev;
}

CToolFunName& CToolFunName::stFnGetInstance() {
    static CToolFunName instance;
    return instance;
}

QString CToolFunName::stFnGetCaption(int code) {
    const struct {
        int code;
        int id;
        const char* text;
    } rows[] = {{9, 315, "參數編輯器"},
                {11, 313, "示波器"},
                {13, 317, "E-CAM"},
                {15, 318, "狀態監視"},
                {17, 319, "高速位置抓取/比較"}};
    for (const auto& r : rows)
        if (r.code == code) {
            // An empty string from the table falls back to the built-in caption.
            const QString text = fnGetUiServices()->fnLoadString(r.id);
            return text.isEmpty() ? QString::fromUtf8(r.text) : text;
        }
    return QStringLiteral("Unknow");
}

QString CCompanionTool::stFnGetExePath(int kind) {
    if (kind == KIND_DRIVE_TOOL)
        return fnGetDriveToolPath();
    if (kind == KIND_PANEL_EDITOR)
        return fnGetPanelEditorPath();
    return QString();
}

QStringList CCompanionTool::stFnBuildCmdLine(const QString& funText, int kind) {
    if (kind != KIND_DRIVE_TOOL)
        return {};
    return {QStringLiteral("Exe=Movik"), QStringLiteral("Fun=") + funText};
}

bool CCompanionTool::fnWriteToolIni(const QString& programPath, const stToolIniValues& ini) const {
    if (m_nKind != KIND_DRIVE_TOOL)
        return false;
    // Either separator ends the directory: "C:\\Tools\\x.exe" gives "C:\\Tools\\"; a bare file
    // name gives false.
    const qsizetype slash =
        std::max(programPath.lastIndexOf(QLatin1Char('/')), programPath.lastIndexOf(QLatin1Char('\\')));
    if (slash < 0)
        return false;
    const QString path = programPath.left(slash + 1) + QStringLiteral("VRKA_SOFT.ini");
    QFile file(path);
    // The editor only updates the tool's own file; a file beyond any settings file's size is
    // not read.
    if (!file.exists() || file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromLocal8Bit(file.readAll());
    file.close();
    // If any line ends in CRLF, every line is written back with CRLF.
    const bool bCrLf = text.contains(QStringLiteral("\r\n"));
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    // A file ending in a newline splits with a last empty item; dropping it keeps the write, which
    // appends one terminator, from adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const stModelTool& m = kModelTools[std::clamp(ini.nModelIndex, 0, 2)];
    const CProfile profile;
    const QString global = QStringLiteral("Global");
    const QString section = QString::fromLatin1(m.section);
    fnSetIniValue(lines, global, QStringLiteral("LangSW"), QString::number(ini.nLang));
    fnSetIniValue(lines, global, QStringLiteral("First"), QStringLiteral("1"));
    fnSetIniValue(lines, global, QStringLiteral("Announcement"), QStringLiteral("1"));
    fnSetIniValue(lines, global, QStringLiteral("SeriesIdx"), QString::fromLatin1(m.series));
    fnSetIniValue(lines, global, QStringLiteral("ServoIdx"), QString::fromLatin1(m.servo));
    // The stored port selection minus one: an unset selection (0) writes -1.
    fnSetIniValue(lines, section, QStringLiteral("Port"),
                  QString::number(profile.value(QStringLiteral("CHCT_COMM/ComPortSel"), 0).toInt() - 1));
    fnSetIniValue(lines, section, QStringLiteral("Sta"),
                  profile.value(QStringLiteral("CHCT_COMM/Station"), QStringLiteral("0x7F")).toString());
    fnSetIniValue(lines, section, QStringLiteral("Protocol"), QStringLiteral("6"));
    fnSetIniValue(lines, section, QStringLiteral("Baud"), QString::fromLatin1(m.baud));
    const QString eol = bCrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Written only through fnWriteFileSafely, and true only for S_OK.
    return fnWriteFileSafely(path, (lines.join(eol) + eol).toLocal8Bit()) == S_OK;
}

void CCompanionTool::fnLaunch(const QString& funText, const stToolIniValues& ini) {
    ICompanionDesktop* d = fnGetCompanionDesktop();
    if (m_window && d->fnIsWindow(m_window))
        return;
    // A copy already running is adopted without writing settings or starting another.
    m_window = d->fnFindWindow(m_nKind);
    if (m_window)
        return;
    const QString program = stFnGetExePath(m_nKind);
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return;
    // The start goes ahead whether or not the settings file was written.
    fnWriteToolIni(program, ini);
    if (!d->fnStartProgram(program, stFnBuildCmdLine(funText, m_nKind)))
        return;
    d->fnWaitForWindow(m_nKind, kStartWaitMs);
    const std::uintptr_t w = d->fnFindWindow(m_nKind);
    // Stays 0 when no window appears within the wait; the next fnLaunch looks for it again first.
    m_window = w && d->fnIsWindow(w) ? w : 0;
}

void CCompanionTool::fnDetach() {
    ICompanionDesktop* d = fnGetCompanionDesktop();
    if (m_nKind != KIND_DRIVE_TOOL || !m_window || !d->fnIsWindow(m_window))
        return;
    // Code 3 goes out before re-parenting; the built-in desktop refuses it, as it is not a
    // function code.
    d->fnSendMessage(m_window, 3, 0);
    d->fnSetParent(m_window, 0);
    m_bEmbedded = false;
}

int CCompanionTool::fnSend(int code, std::intptr_t parameter) {
    ICompanionDesktop* d = fnGetCompanionDesktop();
    if (!m_window || !d->fnIsWindow(m_window))
        return 1;
    return d->fnSendMessage(m_window, code, parameter);
}

void CCompanionTool::fnEmbed(std::uintptr_t host) {
    ICompanionDesktop* d = fnGetCompanionDesktop();
    // m_bEmbedded blocks a second embed until fnDetach or fnForget clears it.
    if (m_bEmbedded || !m_window || !d->fnIsWindow(m_window))
        return;
    d->fnSetParent(m_window, host);
    m_bEmbedded = true;
}
