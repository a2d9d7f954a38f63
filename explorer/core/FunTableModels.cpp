/*
 * Implements the rules behind the function table and PR dialogs. The funtable helpers read counts,
 * format labels, find function POUs by name and reset a marked global variable to automatic
 * addressing. CFunTableEditModel keeps a snapshot of a table's entries for restoring, plus one
 * text row per entry for the dialog to edit. fnWriteBack and fnApplySize turn those names back
 * into POU pointers in the table. CFunPrSettingModel checks the PR dialog's fields in a fixed
 * order and asks the table manager to create the PR table.
 */
#include "explorer/core/FunTableModels.h"
#include "foundation/UiText.h"

#include "foundation/UiServices.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"

#include <algorithm>

namespace funtable {

QString fnNullText() {
    return QStringLiteral("NULL");
}

// Zero-padded to three digits: 7 gives "(007)", while 1234 gives "(1234)".
QString fnRowLabel(int index) {
    return QString::asprintf("(%03d)", index);
}

// An empty name gives empty text; "P" with 4 gives "P[1]~P[4]".
QString fnParaRowText(const QString& name, int paraCount) {
    if (name.isEmpty())
        return QString();
    return QStringLiteral("%1[1]~%1[%2]").arg(name).arg(paraCount);
}

// Anything that is not a decimal integer reads as 0, which every caller here refuses as below 1.
int fnReadCount(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// The first case-insensitive match wins. The NULL row text finds nothing unless a function POU has
// that name, and so becomes a null entry.
CPOU_BASE* fnFindFunPou(CDeviceBase& device, const QString& name) {
    for (CPOU_BASE* p : device.fnGetFunPouList())
        if (p->fnGetName().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// Only a global whose comment equals the marker is changed: its address is cleared and automatic
// addressing is set. Returns false when there is no global table, no such variable or a different
// comment.
bool fnReallocTableVar(CDeviceBase& device, const QString& name, const QString& marker) {
    CVariableTableBase* globals = device.fnGetGlobalVarTable();
    CVariableTableBase::Var_UserDB* v = globals ? globals->fnFindVar(name) : nullptr;
    if (!v || v->strComment != marker)
        return false;
    v->strAddress.clear();
    v->bAutoAddr = true;
    return true;
}

// focus reports the field to refocus: 0 for the size, 1 for the name. The size is checked first
// and refused silently, while name problems show a message. When the manager creates no table, the
// message comes from fnLoadString(196), with a built-in fallback when that text is empty. A new
// table gets size null entries, e.g. three for size 3.
CFunTable* fnCreateTable(CDeviceBase& device, const QString& name, const QString& sizeText, int& focus) {
    const int size = fnReadCount(sizeText);
    if (size < 1) {
        focus = 0;
        return nullptr;
    }
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        fnGetUiServices()->fnMessageBox(fnUiString(61290, "Table Name is empty!"));
        focus = 1;
        return nullptr;
    }
    CFunTable* table = device.fnGetFunTableMgr().fnCreateFunTable(trimmed);
    if (!table) {
        const QString used = fnGetUiServices()->fnLoadString(196);
        fnGetUiServices()->fnMessageBox(used.isEmpty() ? fnUiString(196, "名稱重複") : used);
        focus = 1;
        return nullptr;
    }
    for (int i = 0; i < size; ++i)
        table->fnGetEntries().fnAddTail(nullptr);
    return table;
}

} // namespace funtable

// --- the entries dialog --------------------------------------------------------------------------

CFunTableEditModel::CFunTableEditModel(CFunTable& table, CDeviceBase& device)
    : m_table(table), m_device(device) {
    // The entries as they were at opening; fnRestore puts them back.
    for (CPOU_BASE* p : table.fnGetEntries())
        m_original.push_back(p);
    fnFill();
}

// NULL comes first, so the first choice of each drop-down is the null entry.
QStringList CFunTableEditModel::fnChoices() const {
    QStringList out{funtable::fnNullText()};
    for (CPOU_BASE* p : m_device.fnGetFunPouList())
        out.append(p->fnGetName());
    return out;
}

void CFunTableEditModel::fnSetRowText(int row, const QString& text) {
    if (row >= 0 && row < m_rows.size())
        m_rows[row] = text;
}

void CFunTableEditModel::fnFill() {
    m_rows.clear();
    for (CPOU_BASE* p : m_table.fnGetEntries())
        m_rows.append(p ? p->fnGetName() : funtable::fnNullText());
}

// row may equal the row count, which appends at the end.
void CFunTableEditModel::fnInsertRow(int row) {
    if (row < 0 || row > m_rows.size())
        return;
    m_rows.insert(row, funtable::fnNullText());
}

// Indices are sorted, deduplicated and removed from the highest down, so earlier removals don't
// shift later ones. NULL rows are then appended to keep the row count: deleting rows 1 and 3 of
// A,B,C,D,E gives A,C,E,NULL,NULL.
void CFunTableEditModel::fnDeleteRows(const std::vector<int>& rows) {
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const qsizetype count = m_rows.size();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (*it >= 0 && *it < m_rows.size())
            m_rows.removeAt(*it);
    while (m_rows.size() < count)
        m_rows.append(funtable::fnNullText());
}

// Texts that name no function POU, NULL included, become null entries.
void CFunTableEditModel::fnWriteBack() {
    CFunEntries& entries = m_table.fnGetEntries();
    entries.fnRemoveAll();
    for (const QString& text : std::as_const(m_rows))
        entries.fnAddTail(funtable::fnFindFunPou(m_device, text));
}

// Writes the rows first so grid edits survive, then pads with nulls or truncates to size, a
// negative size counting as 0. Five rows resized to 7 gain two nulls; resized to 2 they keep the
// first two. The rows are refilled from the table. The result says whether the table's global
// variable was reset.
bool CFunTableEditModel::fnApplySize(int size) {
    fnWriteBack();
    CFunEntries& entries = m_table.fnGetEntries();
    std::vector<CPOU_BASE*> kept;
    for (CPOU_BASE* p : entries)
        kept.push_back(p);
    kept.resize(static_cast<size_t>(std::max(size, 0)), nullptr);
    entries.fnRemoveAll();
    for (CPOU_BASE* p : kept)
        entries.fnAddTail(p);
    fnFill();
    return funtable::fnReallocTableVar(m_device, m_table.fnGetName(), QStringLiteral("(*FunTable*)"));
}

// Because the snapshot is written back into the table, this also undoes anything fnApplySize
// already wrote.
void CFunTableEditModel::fnRestore() {
    CFunEntries& entries = m_table.fnGetEntries();
    entries.fnRemoveAll();
    for (CPOU_BASE* p : m_original)
        entries.fnAddTail(p);
    fnFill();
}

// --- the PR settings dialog ----------------------------------------------------------------------

CFunPrSettingModel::CFunPrSettingModel(CDeviceBase& device, const QString& funTable, const QString& prName,
                                       int prCountPlusOne, int paraCountPlusOne, bool bNameLocked)
    : m_device(device), m_strFunTable(funTable), m_strName(prName), m_nPrCount(prCountPlusOne),
      m_nParaCount(paraCountPlusOne), m_bNameLocked(bNameLocked) {}

QStringList CFunPrSettingModel::fnFunTableNames() const {
    QStringList out;
    for (CFunTable* t : m_device.fnGetFunTableMgr().fnGetFunTables())
        out.append(t->fnGetName());
    return out;
}

// Each display text is the name plus the suffix CPrTable gives for that generated item.
QString CFunPrSettingModel::stFnObjText(const QString& name) {
    return name + CPrTable::fnGetPrObjSuffix();
}
QString CFunPrSettingModel::stFnIdxText(const QString& name) {
    return name + CPrTable::fnGetPrIdxSuffix();
}
QString CFunPrSettingModel::stFnPrText(const QString& name) {
    return name + CPrTable::fnGetPrArraySuffix();
}
QString CFunPrSettingModel::stFnFunTableText(const QString& name) {
    return name + CPrTable::fnGetPrTableSuffix();
}

// Fields are checked in the order table, name, para, PR, and focus names the first one that fails.
// A locked dialog ignores the name field and uses the name it was opened with. When the manager
// creates nothing, focus stays FIELD_NONE.
CPrTable* CFunPrSettingModel::fnApply(const QString& funTable, const QString& name, const QString& paraText,
                                      const QString& prText, E_FIELD& focus) {
    focus = FIELD_NONE;
    const QString table = funTable.trimmed();
    if (table.isEmpty()) {
        focus = FIELD_FUN_TABLE;
        return nullptr;
    }
    const QString prName = m_bNameLocked ? m_strName : name.trimmed();
    if (prName.isEmpty()) {
        focus = FIELD_NAME;
        return nullptr;
    }
    const int para = funtable::fnReadCount(paraText);
    if (para < 1) {
        focus = FIELD_PARA;
        return nullptr;
    }
    const int pr = funtable::fnReadCount(prText);
    if (pr < 1) {
        focus = FIELD_PR;
        return nullptr;
    }
    // The stored counts carry the plus one, so prCountPlusOne 11 with PR text 10 counts as
    // unchanged. Any change resets the PR table's global variable. The counts passed to the
    // manager are plus one again.
    if (para != m_nParaCount - 1 || pr != m_nPrCount - 1)
        funtable::fnReallocTableVar(m_device, prName, QStringLiteral("(*PrTable*)"));
    CFunTableMgr& mgr = m_device.fnGetFunTableMgr();
    CPrTable* pTable = mgr.fnCreatePrTable(prName, pr + 1, para + 1, table);
    if (!pTable)
        return nullptr;
    // The procedure is generated on the new table before the manager syncs the global variables.
    pTable->fnGenPrProcedure();
    mgr.fnSyncGlobalVars();
    return pTable;
}
