#pragma once

#include <QList>
#include <QString>

#include <functional>

class QSettings;

// The toolbars a user makes in the customising dialog: up to ten, ids 59432 to 59441, each with
// a name, its commands in order and whether it is shown. Stored in the profile under
// "UserToolbars"; a stored list is read back only as far as it makes sense (known commands, free
// ids, bounded sizes), so a damaged profile can neither grow the frame without limit nor put an
// unknown command on a bar.
class CUserToolbars {
public:
    static constexpr int kFirstId = 59432;
    static constexpr int kLastId = 59441;
    static constexpr int kMaxBars = kLastId - kFirstId + 1;
    static constexpr int kMaxCommands = 64;
    static constexpr int kMaxNameLength = 64;

    struct stBar {
        int nId = 0;
        QString strName;
        QList<int> commands;
        bool bVisible = true;
    };

    const QList<stBar>& fnBars() const { return m_bars; }
    const stBar* fnFind(int id) const;
    static bool stFnIsUserBar(int id) { return id >= kFirstId && id <= kLastId; }

    // The name's error text, empty when it may name a bar (other than `exceptId`).
    QString fnCheckName(const QString& name, int exceptId = 0) const;
    // A new empty bar with the first free id; 0 and the reason in `error` when refused.
    int fnCreate(const QString& name, QString& error);
    bool fnRename(int id, const QString& name, QString& error);
    bool fnRemove(int id);
    void fnSetVisible(int id, bool bVisible);

    // A command goes on a bar once; false when the bar is full, already has it or is unknown.
    bool fnAddCommand(int id, int command);
    bool fnRemoveCommand(int id, int command);
    // Moves the command at `from` by `step` places; false at either end.
    bool fnMoveCommand(int id, int from, int step);

    void fnSave(QSettings& settings) const;
    // Replaces the bars by the stored ones; commands `bKnown` refuses are dropped.
    void fnLoad(QSettings& settings, const std::function<bool(int)>& bKnown);

private:
    stBar* fnBar(int id);
    QList<stBar> m_bars;
};
