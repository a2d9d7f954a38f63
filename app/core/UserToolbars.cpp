/*
 * Keeps the user's own toolbars in a list sorted by id and applies the limits on names, bar count
 * and commands per bar. Creation takes the lowest free id from kFirstId to kLastId, and the other
 * editing calls find their bar by id through fnBar, which reuses the const lookup. fnSave writes
 * the whole list as one settings array after deleting the old group. fnLoad rebuilds the list from
 * that array and skips entries whose id or name fails these same checks; it drops commands that
 * are zero or less, repeated, past the limit or refused by the caller.
 */
#include "app/core/UserToolbars.h"
#include "foundation/UiText.h"

#include <QSettings>

#include <algorithm>
#include <utility>

namespace {
// Key of the settings array that fnSave writes and fnLoad reads; fnSave deletes it first.
const QString kGroup = QStringLiteral("UserToolbars");
}

// Linear search; the returned pointer points into m_bars and may not survive a later insert or
// removal.
const CUserToolbars::stBar* CUserToolbars::fnFind(int id) const {
    for (const stBar& b : m_bars)
        if (b.nId == id)
            return &b;
    return nullptr;
}

CUserToolbars::stBar* CUserToolbars::fnBar(int id) {
    // Casting away const on the result is sound here because *this is non-const in this call.
    return const_cast<stBar*>(std::as_const(*this).fnFind(id));
}

// Trims before every check, so "  tools " clashes with an existing "Tools". The comparison ignores
// case. exceptId lets a bar keep its own name on rename; the default 0 is below every user id, so
// it excludes nothing.
QString CUserToolbars::fnCheckName(const QString& name, int exceptId) const {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return fnUiString(62009, "Enter a name for the toolbar.");
    // The length counts UTF-16 units of the trimmed name.
    if (n.size() > kMaxNameLength)
        return fnUiString(62010, "A toolbar name has at most %1 characters.").arg(kMaxNameLength);
    for (const stBar& b : m_bars)
        if (b.nId != exceptId && b.strName.compare(n, Qt::CaseInsensitive) == 0)
            return fnUiString(62011, "A toolbar named \"%1\" already exists.").arg(n);
    return QString();
}

int CUserToolbars::fnCreate(const QString& name, QString& error) {
    error = fnCheckName(name);
    if (!error.isEmpty())
        return 0;
    // Takes the lowest free id: with 59432 and 59434 in use, 59433 is taken and inserted before
    // 59434.
    for (int id = kFirstId; id <= kLastId; ++id) {
        if (!fnFind(id)) {
            stBar bar;
            bar.nId = id;
            bar.strName = name.trimmed();
            // Kept in id order, the order the frame creates them in.
            auto at = std::find_if(m_bars.begin(), m_bars.end(), [id](const stBar& b) { return b.nId > id; });
            m_bars.insert(at, bar);
            return id;
        }
    }
    // Reached only when all ten ids (59432 to 59441) are in use.
    error = fnUiString(62012, "No more than %1 toolbars of your own can be made.").arg(kMaxBars);
    return 0;
}

bool CUserToolbars::fnRename(int id, const QString& name, QString& error) {
    stBar* bar = fnBar(id);
    // An unknown id is refused before the name is checked.
    if (!bar) {
        error = fnUiString(62013, "Only a toolbar of your own can be renamed.");
        return false;
    }
    error = fnCheckName(name, id);
    if (!error.isEmpty())
        return false;
    bar->strName = name.trimmed();
    return true;
}

bool CUserToolbars::fnRemove(int id) {
    // Create and load both keep ids unique, so the count is 0 or 1.
    return m_bars.removeIf([id](const stBar& b) { return b.nId == id; }) > 0;
}

void CUserToolbars::fnSetVisible(int id, bool bVisible) {
    // An unknown id is ignored without a report.
    if (stBar* bar = fnBar(id))
        bar->bVisible = bVisible;
}

bool CUserToolbars::fnAddCommand(int id, int command) {
    stBar* bar = fnBar(id);
    // The null bar is tested first, so the later tests never dereference it. Zero or negative
    // commands, a bar with 64 commands, and repeats are refused.
    if (!bar || command <= 0 || bar->commands.size() >= kMaxCommands || bar->commands.contains(command))
        return false;
    bar->commands.append(command);
    return true;
}

bool CUserToolbars::fnRemoveCommand(int id, int command) {
    stBar* bar = fnBar(id);
    return bar && bar->commands.removeOne(command);
}

bool CUserToolbars::fnMoveCommand(int id, int from, int step) {
    stBar* bar = fnBar(id);
    if (!bar || from < 0 || from >= bar->commands.size())
        return false;
    // step may be negative. With 3 commands, from 2 and step +1 gives 3, which is refused; step -1
    // gives 1, which is moved.
    const int to = from + step;
    if (to < 0 || to >= bar->commands.size())
        return false;
    bar->commands.move(from, to);
    return true;
}

void CUserToolbars::fnSave(QSettings& settings) const {
    // Deleting first stops stale entries of a longer earlier list from surviving. An empty list
    // leaves no group, which fnLoad then reads as zero entries.
    settings.remove(kGroup);
    if (m_bars.isEmpty())
        return;
    settings.beginWriteArray(kGroup, static_cast<int>(m_bars.size()));
    for (int i = 0; i < m_bars.size(); ++i) {
        const stBar& b = m_bars.at(i);
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("Id"), b.nId);
        settings.setValue(QStringLiteral("Name"), b.strName);
        settings.setValue(QStringLiteral("Visible"), b.bVisible);
        QStringList commands;
        for (int c : b.commands)
            commands << QString::number(c);
        // Commands become one comma-joined text, e.g. {5, 12} becomes "5,12".
        settings.setValue(QStringLiteral("Commands"), commands.join(QLatin1Char(',')));
    }
    settings.endArray();
}

void CUserToolbars::fnLoad(QSettings& settings, const std::function<bool(int)>& bKnown) {
    m_bars.clear();
    // The stored size is only a claim: no more entries are read than there are ids.
    const int n = std::min(settings.beginReadArray(kGroup), kMaxBars);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        bool ok = false;
        const int id = settings.value(QStringLiteral("Id")).toInt(&ok);
        const QString name = settings.value(QStringLiteral("Name")).toString().trimmed();
        // fnFind rejects an id already loaded, and fnCheckName compares only against bars loaded
        // so far. A skipped index leaves no gap in m_bars, and later indexes are still read.
        if (!ok || !stFnIsUserBar(id) || fnFind(id) || !fnCheckName(name).isEmpty())
            continue;
        stBar bar;
        bar.nId = id;
        bar.strName = name;
        // A missing Visible value counts as shown.
        bar.bVisible = settings.value(QStringLiteral("Visible"), true).toBool();
        const QString commands = settings.value(QStringLiteral("Commands")).toString();
        // A longer text than a full bar needs is not split at all.
        if (commands.size() <= kMaxCommands * 12) {
            for (const QString& c : commands.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Trimming lets " 7" count; a text such as "x" fails toInt and is dropped.
                const int command = c.trimmed().toInt(&ok);
                if (ok && command > 0 && bar.commands.size() < kMaxCommands &&
                    !bar.commands.contains(command) && (!bKnown || bKnown(command)))
                    bar.commands.append(command);
            }
        }
        // The same ordered insert as fnCreate keeps ids ascending whatever the stored order.
        auto at = std::find_if(m_bars.begin(), m_bars.end(), [id](const stBar& b) { return b.nId > id; });
        m_bars.insert(at, bar);
    }
    // endArray is needed even when nothing was read.
    settings.endArray();
}
