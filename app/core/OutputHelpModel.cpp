/*
 * Computes the browser target of a help page from its folder, home topic, topics and anchors, and
 * tracks what was last navigated. fnShowPage is the core: fnSetHomePage, fnFollowMsmLine and
 * fnHomeTarget all route through it, and it changes m_strTarget only when a candidate is a web
 * address or an existing file. Every existence check goes through the replaceable m_fnFileExists,
 * so the rules run without a disk. fnFollowTick compares the target with m_strLastNavigated, so a
 * repeated target is navigated once.
 */
#include "app/core/OutputHelpModel.h"

#include "assembler/MsmText.h"

#include <QFileInfo>

COutputHelpModel::COutputHelpModel() {
    // The default check wants a regular file; a directory fails.
    m_fnFileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
}

QString COutputHelpModel::stFnFilePart(const QString& target) {
    // Only the first "#" splits: "a.htm#b#c" gives "a.htm".
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    return hash < 0 ? target : target.left(hash);
}

void COutputHelpModel::fnShowPage(const QString& topicIn, const QString& anchor) {
    QString topic = topicIn;
    // An empty topic means the home page itself and has no fallback; any other topic falls back to
    // the home page's file with the topic as its anchor.
    QString fallback;
    if (topic.isEmpty())
        topic = m_strHome;
    else
        fallback = m_strFolder + QLatin1Char('/') + m_strHome + QStringLiteral(".htm");
    // With topic and home both empty the candidate is the folder alone, taken only as a web
    // address. With folder "C:/help", home "index" and anchor "MOV", an empty topic gives
    // "C:/help/index.htm#MOV".
    const QString candidate =
        topic.isEmpty() ? m_strFolder : m_strFolder + QLatin1Char('/') + topic + QStringLiteral(".htm");
    // A web target is taken without an existence check and carries no anchor.
    if (stFnIsWeb(candidate)) {
        m_strTarget = candidate;
    } else if (m_fnFileExists(candidate)) {
        m_strTarget = candidate + QLatin1Char('#') + (anchor.isEmpty() ? QStringLiteral("HOME") : anchor);
    } else if (!fallback.isEmpty() && m_fnFileExists(fallback)) {
        m_strTarget = fallback + QLatin1Char('#') + topic;
    }
}

void COutputHelpModel::fnShowLibraryHelp(const QString& libFolder, const QString& library,
                                         const QString& entry) {
    const QString folder = libFolder + QLatin1Char('/') + library + QStringLiteral("_HELP/");
    const QString own = folder + entry + QStringLiteral(".htm");
    const QString page = folder + library + QStringLiteral(".htm");
    // The entry's own page wins; otherwise the library page, anchored at the entry when there is
    // one.
    if (!entry.isEmpty() && m_fnFileExists(own))
        m_strTarget = own;
    else if (m_fnFileExists(page))
        m_strTarget = entry.isEmpty() ? page : page + QLatin1Char('#') + entry;
}

QString COutputHelpModel::fnSetHomePage(int page, const QString& folder, const QString& home) {
    m_nPage = page;
    m_strFolder = folder;
    m_strHome = home;
    fnShowPage(QString(), QString());
    // fnShowPage may have kept an older target, so the target is checked again before it is
    // returned.
    if (stFnIsWeb(m_strTarget) || (!m_strTarget.isEmpty() && m_fnFileExists(stFnFilePart(m_strTarget))))
        return m_strTarget;
    return QString();
}

bool COutputHelpModel::fnFollowMsmLine(const QString& caretLine) {
    if (caretLine.trimmed().isEmpty()) {
        fnShowPage(QStringLiteral("HOME"), QString());
        return true;
    }
    // Split as written: a word at the start of the line is its label, so an indented
    // instruction is not taken for one.
    QString fields[4];
    if (!fnSplitMsmLine(caretLine, fields))
        return false;
    const QString inst = fields[1];
    // These calls have no command page, so the page stays as it is.
    if (inst.compare(QLatin1String("CALL_OBJ_FUN"), Qt::CaseInsensitive) == 0 ||
        inst.compare(QLatin1String("CALL_API"), Qt::CaseInsensitive) == 0)
        return false;
    if (inst.isEmpty())
        fnShowPage(QStringLiteral("HOME"), QString());
    else
        fnShowPage(QString(), inst);
    return true;
}

QString COutputHelpModel::fnFollowTick(bool bKept) {
    // A kept page freezes the browser; m_strLastNavigated is not updated then, so the change is
    // still navigated once the page is released.
    if (m_strTarget == m_strLastNavigated || bKept)
        return QString();
    // Recorded even when the file is missing, so a missing page is not retried on every tick.
    m_strLastNavigated = m_strTarget;
    return m_fnFileExists(stFnFilePart(m_strTarget)) ? m_strTarget : QString();
}

QString COutputHelpModel::fnHomeTarget() {
    fnShowPage(QString(), QString());
    if (stFnIsWeb(m_strTarget))
        return m_strTarget;
    if (m_strTarget.isEmpty() || !m_fnFileExists(stFnFilePart(m_strTarget)))
        return QString();
    // A target left by fnShowLibraryHelp may have no anchor, so "#HOME" is added then.
    return m_strTarget.contains(QLatin1Char('#')) ? m_strTarget : m_strTarget + QStringLiteral("#HOME");
}
