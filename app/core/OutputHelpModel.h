#pragma once

#include <QString>

#include <functional>

// The rules of a help page of the output pane without a window: the page targets (a file path,
// optionally with "#" and an anchor, or a web address), the home page, the KEEP freeze and the
// following of the editor's caret. The page widget navigates its browser to what this returns.
class COutputHelpModel {
public:
    enum E_PAGE { PAGE_COMMANDS = 0, PAGE_PARAMETERS = 1, PAGE_NEWS = 2 };
    enum E_FOLLOW { FOLLOW_PARKED = 0, FOLLOW_RUNNING = 10, FOLLOW_ENDING = 20 };

    // Whether a file exists (the disk by default; tests give their own).
    std::function<bool(const QString&)> m_fnFileExists;

    COutputHelpModel();

    // Stores the page's folder and home page and computes the home target. The result is the
    // target to navigate to now (a web address, or a file that exists), else empty.
    QString fnSetHomePage(int page, const QString& folder, const QString& home);
    // A new target from a topic and an anchor; the target stays when nothing fits.
    void fnShowPage(const QString& topic, const QString& anchor);
    // A library entry's page: its own page, or the library's page at the entry's anchor.
    void fnShowLibraryHelp(const QString& libFolder, const QString& library, const QString& entry);
    // The caret line of an MSM editor: a blank line shows "HOME", a line with an instruction the
    // command index at its anchor; CALL_API, CALL_OBJ_FUN and lines that cannot be split leave
    // the page. True when the target may have changed.
    bool fnFollowMsmLine(const QString& caretLine);
    // A follow step: the target to navigate to when it changed since the last one, the page is
    // not kept and its file exists; else empty.
    QString fnFollowTick(bool bKept);
    // The home button: the home target, navigated at once ("#HOME" on a file without anchor).
    QString fnHomeTarget();

    void fnSetFollowState(int state) { m_nFollow = state; }
    int fnFollowState() const { return m_nFollow; }
    int fnPage() const { return m_nPage; }
    const QString& fnTarget() const { return m_strTarget; }
    const QString& fnLastNavigated() const { return m_strLastNavigated; }

    static bool stFnIsWeb(const QString& target) { return target.startsWith(QLatin1String("http")); }
    // The file part of a target: the text before the first "#".
    static QString stFnFilePart(const QString& target);

private:
    QString m_strFolder;
    QString m_strHome;
    QString m_strTarget;
    QString m_strLastNavigated;
    int m_nPage = PAGE_COMMANDS;
    int m_nFollow = FOLLOW_PARKED;
};
