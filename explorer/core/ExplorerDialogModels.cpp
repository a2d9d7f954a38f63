/*
 * Holds the refusal checks of small project-tree dialogs and the working state of the task program
 * dialog. Each check returns an empty string to accept, or else the message to show.
 * CTaskProgModel copies the initial list, the task lists it offers and the program list, and keeps
 * a working kind per program. fnAssign, fnRemove and fnMove edit only those copies and kinds.
 * fnApply then writes all of them back to the task manager and the POUs.
 */
#include "explorer/core/ExplorerDialogModels.h"

#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "taskmgr/TaskMgr.h"

#include <algorithm>

namespace explorerdlg {

// With bCheckName the identifier rule runs first, so its message wins. The asterisk test applies
// even when the name check is off.
QString fnCheckRename(const QString& name, bool bCheckName) {
    if (bCheckName) {
        const int code = fnCheckIdentifier(name);
        if (code != CUtilFunc::E_OK)
            return fnGetReturnCodeText(code);
    }
    if (name.contains(QLatin1Char('*')))
        return QStringLiteral("\"*\" is not allow");
    return QString();
}

QString fnCheckPouName(const QString& name) {
    const int code = fnCheckIdentifier(name);
    return code == CUtilFunc::E_OK ? QString() : fnGetReturnCodeText(code);
}

// Empty or non-numeric text falls to 0 and so gets the range message. value is written only on
// success: " 250 " gives 250, while "2000" and "abc" leave value untouched.
QString fnCheckCycleTime(const QString& text, int& value) {
    bool ok = false;
    int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        v = 0;
    if (v < 1 || v > 1600)
        return fnUiString(62769, "Set Cyclic Time(1~1600)msec");
    value = v;
    return QString();
}

QString fnCheckDeviceName(const QString& name) {
    return name.isEmpty() ? fnUiString(62770, "Please enter the Device Name") : QString();
}

} // namespace explorerdlg

namespace {
// A snapshot, so that editing never touches the task manager before fnApply.
std::vector<CPOU_BASE*> fnCopy(const CPouList& list) {
    std::vector<CPOU_BASE*> out;
    for (CPOU_BASE* p : list)
        out.push_back(p);
    return out;
}
// Replaces the list's contents with the vector, keeping its order.
void fnWriteBack(CPouList& list, const std::vector<CPOU_BASE*>& from) {
    list.fnRemoveAll();
    for (CPOU_BASE* p : from)
        list.fnAddTail(p);
}
} // namespace

// The push order fixes the entry indices: initial list, Task0, then Task1 to Task3 only when
// MOTION_CYCLIC, then Task4. Entry index is therefore not taskId. With only Task2 cyclic, indices
// 0 to 3 hold taskIds 0, 1, 3 and 5.
CTaskProgModel::CTaskProgModel(CTaskMgrBase& taskMgr) : m_taskMgr(taskMgr) {
    m_entries.push_back({0, 150, fnCopy(taskMgr.fnGetInitList())});
    m_entries.push_back({1, 151, fnCopy(taskMgr.fnGetTask(0).m_pouList)});
    // Indexed by task number n; slot 0 is unused because Task0 is added above.
    static constexpr int kStrings[4] = {0, 152, 153, 154};
    for (int n = 1; n <= 3; ++n)
        if (taskMgr.fnGetTask(n).m_nKind == CTaskBase::MOTION_CYCLIC)
            m_entries.push_back({n + 1, kStrings[n], fnCopy(taskMgr.fnGetTask(n).m_pouList)});
    m_entries.push_back({5, 159, fnCopy(taskMgr.fnGetTask(4).m_pouList)});
    m_programs = fnCopy(taskMgr.fnGetProgramList());
    // Every program's working kind starts from its current kind; POUs outside the program list
    // read as -1 from fnGetWorkingKind.
    for (CPOU_BASE* p : m_programs)
        m_workingKind[p] = p->fnGetKind();
}

int CTaskProgModel::fnGetWorkingKind(const CPOU_BASE* pPou) const {
    const auto it = m_workingKind.find(pPou);
    return it == m_workingKind.end() ? -1 : it->second;
}

QStringList CTaskProgModel::fnProgramLines(std::vector<CPOU_BASE*>* pPous) const {
    // Indexed by working kind 0 to 5, matching stEntry::taskId. KIND_PROGRAM gets no task suffix,
    // and any other kind is skipped, so pPous stays aligned line for line with the result. The
    // language tag is LD for ladder, ST when the sub-language is LANG_ST, and MSM otherwise.
    static const char* const kForms[] = {"%1[%2]-START", "%1[%2]-Task0", "%1[%2]-Task1",
                                         "%1[%2]-Task2", "%1[%2]-Task3", "%1[%2]-Task4"};
    QStringList lines;
    if (pPous)
        pPous->clear();
    for (CPOU_BASE* p : m_programs) {
        const int kind = fnGetWorkingKind(p);
        const QString lang = p->fnIsLadder()                           ? QStringLiteral("LD")
                             : p->fnGetSubLang() == CPOU_BASE::LANG_ST ? QStringLiteral("ST")
                                                                       : QStringLiteral("MSM");
        QString line;
        if (kind >= 0 && kind <= 5)
            line = QString::fromLatin1(kForms[kind]).arg(p->fnGetName(), lang);
        else if (kind == CPOU_BASE::KIND_PROGRAM)
            line = QStringLiteral("%1[%2]").arg(p->fnGetName(), lang);
        else
            continue;
        lines << line;
        if (pPous)
            pPous->push_back(p);
    }
    return lines;
}

QStringList CTaskProgModel::fnTaskLines(int entry) const {
    QStringList lines;
    for (const CPOU_BASE* p : fnTaskPous(entry))
        lines << p->fnGetName();
    return lines;
}

// Only POUs whose working kind is KIND_PROGRAM are taken, so a POU already given a task is
// skipped. Ladder POUs fit taskIds 1 to 5, LANG_MSM POUs fit 0 and 2 to 4, and other languages fit
// none. An assigned POU's working kind becomes the taskId.
void CTaskProgModel::fnAssign(int entry, const std::vector<CPOU_BASE*>& pous) {
    stEntry& e = m_entries.at(static_cast<size_t>(entry));
    for (CPOU_BASE* p : pous) {
        if (fnGetWorkingKind(p) != CPOU_BASE::KIND_PROGRAM)
            continue;
        bool bAllowed = false;
        if (p->fnIsLadder())
            bAllowed = e.taskId >= 1 && e.taskId <= 5;
        else if (p->fnGetLang() == CPOU_BASE::LANG_MSM)
            bAllowed = e.taskId == 0 || (e.taskId >= 2 && e.taskId <= 4);
        if (!bAllowed)
            continue;
        e.list.push_back(p);
        m_workingKind[p] = e.taskId;
    }
}

// POUs not in the entry are ignored. Each removed one goes back to KIND_PROGRAM and becomes
// assignable again.
void CTaskProgModel::fnRemove(int entry, const std::vector<CPOU_BASE*>& pous) {
    stEntry& e = m_entries.at(static_cast<size_t>(entry));
    for (CPOU_BASE* p : pous) {
        const auto it = std::find(e.list.begin(), e.list.end(), p);
        if (it == e.list.end())
            continue;
        e.list.erase(it);
        m_workingKind[p] = CPOU_BASE::KIND_PROGRAM;
    }
}

// A POU not found in the entry, or a move past either end, does nothing and returns an empty
// string.
QString CTaskProgModel::fnMove(int entry, const std::vector<CPOU_BASE*>& selected, bool bUp) {
    if (selected.size() != 1)
        return fnUiString(62771, "Please select one item only!");
    std::vector<CPOU_BASE*>& list = m_entries.at(static_cast<size_t>(entry)).list;
    const auto it = std::find(list.begin(), list.end(), selected.front());
    if (it == list.end())
        return QString();
    const auto i = static_cast<size_t>(it - list.begin());
    // With list A,B,C and B selected, up gives B,A,C; C moved down stays put.
    if (bUp && i > 0)
        std::swap(list[i], list[i - 1]);
    else if (!bUp && i + 1 < list.size())
        std::swap(list[i], list[i + 1]);
    return QString();
}

// Entry taskId 0 maps to the initial list and taskId t to task t-1. The POU kinds are set from the
// working map after the program list is rewritten.
void CTaskProgModel::fnApply() {
    for (const stEntry& e : m_entries) {
        CPouList& list =
            e.taskId == 0 ? m_taskMgr.fnGetInitList() : m_taskMgr.fnGetTask(e.taskId - 1).m_pouList;
        fnWriteBack(list, e.list);
    }
    // Tasks in trigger mode were not offered: their lists stay as they are.
    fnWriteBack(m_taskMgr.fnGetProgramList(), m_programs);
    for (CPOU_BASE* p : m_programs)
        p->fnSetKind(fnGetWorkingKind(p));
}
