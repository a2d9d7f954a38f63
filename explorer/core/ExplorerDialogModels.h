#pragma once

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

class CPOU_BASE;
class CPouList;
class CTaskMgrBase;

// The checks of the project tree's small dialogs; each gives the text to show when it refuses
// the input, or an empty text when the dialog may close with OK.
namespace explorerdlg {

// The rename dialog: the identifier rule when asked for, and never an asterisk.
QString fnCheckRename(const QString& name, bool bCheckName);
// The name of a new POU: the identifier rule.
QString fnCheckPouName(const QString& name);
// The cycle time field: a decimal number from 1 to 1600 (empty or not a number reads as 0).
QString fnCheckCycleTime(const QString& text, int& value);
// The name of a new device: anything but empty.
QString fnCheckDeviceName(const QString& name);

} // namespace explorerdlg

// The task program dialog without its window: copies of the task manager's lists and a working
// kind per POU; only OK writes them back.
class CTaskProgModel {
public:
    struct stEntry {
        // The POU kind an assignment gives: 0 initial task, 1 to 5 Task0 to Task4.
        int taskId = 0;
        int stringId = 0;
        std::vector<CPOU_BASE*> list;
    };
    explicit CTaskProgModel(CTaskMgrBase& taskMgr);

    const std::vector<stEntry>& fnGetEntries() const { return m_entries; }
    // The program list's lines (name[lang]-task) and the POU of each line.
    QStringList fnProgramLines(std::vector<CPOU_BASE*>* pPous = nullptr) const;
    QStringList fnTaskLines(int entry) const;
    const std::vector<CPOU_BASE*>& fnTaskPous(int entry) const {
        return m_entries.at(static_cast<size_t>(entry)).list;
    }
    int fnGetWorkingKind(const CPOU_BASE* pPou) const;
    // Assigns the unassigned POUs that may go to the entry's task; the others are skipped.
    void fnAssign(int entry, const std::vector<CPOU_BASE*>& pous);
    void fnRemove(int entry, const std::vector<CPOU_BASE*>& pous);
    // Moves the one selected POU a place up or down; the message when not exactly one is given.
    QString fnMove(int entry, const std::vector<CPOU_BASE*>& selected, bool bUp);
    // OK: the task manager's lists and the POU kinds take the working state.
    void fnApply();

private:
    CTaskMgrBase& m_taskMgr;
    std::vector<stEntry> m_entries;
    std::vector<CPOU_BASE*> m_programs;
    std::unordered_map<const CPOU_BASE*, int> m_workingKind;
};
