/*
 * Keeps a variable table as a list of owned records plus a case-insensitive name index, built on
 * the first name look-up and kept in step afterwards. Each record points back to its table and has
 * an order number. Renaming, deleting or moving a record therefore updates both list and index,
 * and index look-ups return the earliest record in table order. Address, type and size questions
 * walk the list. Changes end in fnNotifyChanged, and storage spreads each saved record over four
 * parallel streams.
 */
#include "model/VariableTable.h"

#include "foundation/OpenProject.h"
#include "foundation/UtilFunc.h"
#include "model/DataType.h"
#include "model/DevAddr.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
const QString kVariable = QStringLiteral("Variable");
const QString kVarDef = QStringLiteral("VAR_DEF");
const QString kPtrType = QStringLiteral("VAR_PtrType");
const QString kApiBool = QStringLiteral("VAR_API_BOOL");

// One sort direction per grid column, shared by every table in the process: 0 means ascending and
// 1 descending. fnSortByColumn toggles it and stFnResetSortDirections clears it.
constexpr int kSortColumns = 7;
std::array<int, kSortColumns> g_nSortDir{};

// The least bytes one stored record can take: three integers (class, area, saved integer),
// five empty texts (name, address, comment, type, initial value) and two flags.
constexpr qint64 kMinRecordBytes = 3 * 4 + 5 * 4 + 2;

using Record = CVariableTableBase::Var_UserDB;

HRESULT readText(CStream* s, QString& out) {
    // A stored empty text leaves the target alone; start from the empty text.
    out.clear();
    return fnReadString(s, out);
}

// The data types repeat from record to record: they come from the table's pool.
HRESULT readText(CStream* s, QString& out, CTextPool& pool) {
    out.clear();
    return fnReadString(s, out, pool);
}

// Fields are read in exactly the order writeRecord writes them; pointer type, definitions and API
// flag come from the later streams. The record is not in a table yet, so fnSetName touches no
// index. bNotSaved is cleared because every stored record was saved.
HRESULT readRecord(CStream* s, Record& r, CTextPool& types) {
    std::int32_t n = 0;
    RETURN_IF_FAILED(fnReadInt(s, n));
    r.nClass = n;
    QString name;
    RETURN_IF_FAILED(readText(s, name));
    r.fnSetName(name);
    RETURN_IF_FAILED(fnReadBool(s, r.bAutoAddr));
    RETURN_IF_FAILED(readText(s, r.strAddress));
    RETURN_IF_FAILED(readText(s, r.strComment));
    RETURN_IF_FAILED(fnReadBool(s, r.bRetain));
    RETURN_IF_FAILED(fnReadInt(s, n));
    r.nArea = n;
    RETURN_IF_FAILED(readText(s, r.strType, types));
    RETURN_IF_FAILED(readText(s, r.strInitValue));
    RETURN_IF_FAILED(fnReadInt(s, n));
    r.nSavedInt = n;
    r.bNotSaved = false;
    return S_OK;
}

// Use count, carried value and source are not stored. A record with an automatic address stores an
// empty address text, so that address does not survive a save and load.
HRESULT writeRecord(CStream* s, const Record& r) {
    RETURN_IF_FAILED(fnWriteInt(s, r.nClass));
    RETURN_IF_FAILED(fnWriteString(s, r.fnGetName()));
    RETURN_IF_FAILED(fnWriteBool(s, r.bAutoAddr));
    RETURN_IF_FAILED(fnWriteString(s, r.bAutoAddr ? QString() : r.strAddress));
    RETURN_IF_FAILED(fnWriteString(s, r.strComment));
    RETURN_IF_FAILED(fnWriteBool(s, r.bRetain));
    RETURN_IF_FAILED(fnWriteInt(s, r.nArea));
    RETURN_IF_FAILED(fnWriteString(s, r.strType));
    RETURN_IF_FAILED(fnWriteString(s, r.strInitValue));
    return fnWriteInt(s, r.nSavedInt);
}

// "a sorts after b" for one grid column.
bool columnGreater(int nColumn, const Record* a, const Record* b) {
    // Columns 0 to 6 are not-saved flag, name, address, type, retain, use count and comment.
    // Column 0 puts saved records after unsaved ones, and column 2 compares automatic addresses as
    // empty texts.
    switch (nColumn) {
    case 0:
        return !a->bNotSaved && b->bNotSaved;
    case 1:
        return QString::compare(a->fnGetName(), b->fnGetName(), Qt::CaseSensitive) > 0;
    case 2:
        return fnDevAddrGreater(a->bAutoAddr ? QString() : a->strAddress,
                                b->bAutoAddr ? QString() : b->strAddress);
    case 3:
        return QString::compare(a->strType, b->strType, Qt::CaseSensitive) > 0;
    case 4:
        return a->bRetain && !b->bRetain;
    case 5:
        return a->nUseCount > b->nUseCount;
    default:
        return QString::compare(a->strComment, b->strComment, Qt::CaseSensitive) > 0;
    }
}
} // namespace

// --- the class names -----------------------------------------------------------------------

CKeyValue<QString, int>& fnGetVarTypeNameMap() {
    static CKeyValue<QString, int> map;
    if (map.fnGetCount() == 0) {
        map.fnAddValue(QStringLiteral("VAR"), CVarType::VT_VAR);
        map.fnAddValue(QStringLiteral("VAR_INPUT"), CVarType::VT_VAR_INPUT);
        map.fnAddValue(QStringLiteral("VAR_OUTPUT"), CVarType::VT_VAR_OUTPUT);
        map.fnAddValue(QStringLiteral("VAR_IN_OUT"), CVarType::VT_VAR_IN_OUT);
        map.fnAddValue(QStringLiteral("VAR_DEVICE"), CVarType::VT_VAR_DEVICE);
    }
    return map;
}

int fnGetVarTypeByName(const QString& name) {
    int v = CVarType::VT_NONE;
    fnGetVarTypeNameMap().fnGetValue(name, v);
    return v;
}

QString fnGetVarTypeName(int value) {
    for (const auto& [name, v] : fnGetVarTypeNameMap().fnMap())
        if (v == value)
            return name;
    return QString();
}

// --- records -------------------------------------------------------------------------------

CVariableTableBase::Var_UserDB::~Var_UserDB() {
    // A record deleted directly leaves its table without a dangling entry.
    if (m_pTable) {
        m_pTable->_fnIndexRemove(this, m_strName);
        m_pTable->m_list.fnRemove(this);
    }
}

void CVariableTableBase::Var_UserDB::fnSetName(const QString& name) {
    // Renaming to the same spelling does nothing. A change of case only, such as "pump" to "Pump",
    // keeps the same key and leaves the index alone, but the table is still notified.
    if (name == m_strName)
        return;
    const QString old = m_strName;
    m_strName = name;
    if (m_pTable && _fnKey(old) != _fnKey(name)) {
        m_pTable->_fnIndexRemove(this, old);
        m_pTable->_fnIndexAdd(this);
    }
    if (m_pTable)
        m_pTable->fnNotifyChanged();
}

void CVariableTableBase::Var_UserDB::fnCopyFrom(const Var_UserDB& o) {
    if (&o == this)
        return;
    // The name goes through fnSetName so the index entry follows it. The table, the order number
    // and the compiler record stay this record's own; the compiler record is dropped rather than
    // shared.
    fnSetName(o.m_strName);
    bAutoAddr = o.bAutoAddr;
    strAddress = o.strAddress;
    strComment = o.strComment;
    nArea = o.nArea;
    bRetain = o.bRetain;
    strType = o.strType;
    strPtrType = o.strPtrType;
    nClass = o.nClass;
    strInitValue = o.strInitValue;
    dCarriedValue = o.dCarriedValue;
    pSource = o.pSource;
    bNotSaved = o.bNotSaved;
    nSavedInt = o.nSavedInt;
    bApiBool = o.bApiBool;
    nUseCount = o.nUseCount;
    // The old definitions are deleted and each of the other record's definitions is copied into a
    // new object, so the two records hold separate definitions.
    defs.fnDeleteAll();
    for (const VAR_DEF* d : o.defs)
        defs.fnAddTail(new VAR_DEF(*d));
    pCompilerRecord.reset();
}

bool CVariableTableBase::Var_UserDB::fnSetInitItem(int nItem, const QString& text) {
    // The initial value is a comma-separated list: "1,2,3" with item 1 set to "9" becomes "1,9,3".
    // Empty parts count, so "" has one item 0. An index past the end is refused; the list never
    // grows.
    QStringList items = strInitValue.split(u',', Qt::KeepEmptyParts);
    if (nItem < 0 || nItem >= items.size())
        return false;
    items[nItem] = text;
    strInitValue = items.join(u',');
    return true;
}

// --- the table: index and order ------------------------------------------------------------

CVariableTableBase::~CVariableTableBase() {
    // A table going away tells nobody: its observers may be gone before it.
    _fnDropAll();
}

void CVariableTableBase::stFnResetSortDirections() {
    g_nSortDir.fill(0);
}

QString CVariableTableBase::_fnKey(const QString& name) {
    // Names are nearly always ASCII, whose upper case needs no Unicode tables; a name without a
    // lower-case letter is its own key.
    const QChar* p = name.constData();
    const qsizetype n = name.size();
    bool bLower = false;
    // Any character from 0x80 up sends the whole name to Unicode upper case. Otherwise only a to z
    // are shifted by 32, so "Motor_1" becomes "MOTOR_1".
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80)
            return name.toUpper();
        bLower = bLower || (c >= u'a' && c <= u'z');
    }
    if (!bLower)
        return name;
    QString key(n, Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        out[i] = QChar(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c);
    }
    return key;
}

void CVariableTableBase::_fnBuildIndex() const {
    // The flag is checked again under the lock, so concurrent first look-ups build the index only
    // once. The flag is set only after the map is complete, and each key's candidates are added in
    // list order.
    std::lock_guard<std::mutex> lock(m_indexMutex);
    if (m_bIndexBuilt.load(std::memory_order_relaxed))
        return;
    m_index.clear();
    m_index.reserve(m_list.fnGetCount());
    for (Var_UserDB* p : m_list)
        m_index[_fnKey(p->m_strName)].append(p);
    m_bIndexBuilt.store(true, std::memory_order_release);
}

void CVariableTableBase::_fnIndexAdd(Var_UserDB* p) {
    // Before the index is built nothing is recorded here, because building it later reads the
    // list, which already holds the record.
    if (m_bIndexBuilt.load(std::memory_order_relaxed))
        m_index[_fnKey(p->m_strName)].append(p);
}

void CVariableTableBase::_fnIndexRemove(Var_UserDB* p, const QString& oldName) {
    if (!m_bIndexBuilt.load(std::memory_order_relaxed))
        return;
    auto it = m_index.find(_fnKey(oldName));
    if (it == m_index.end())
        return;
    Candidates& c = it.value();
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c[i] == p) {
            c.remove(i);
            break;
        }
    }
    // An empty candidate list is erased, so every key left in the index has at least one record.
    if (c.isEmpty())
        m_index.erase(it);
}

void CVariableTableBase::_fnAdopt(Var_UserDB* p) {
    // Order numbers only grow, so an adopted record ranks after every record already in the table.
    p->m_pTable = this;
    p->m_nOrder = m_nNextOrder++;
    m_list.fnAddTail(p);
    _fnIndexAdd(p);
}

template <typename Pred>
CVariableTableBase::Var_UserDB* CVariableTableBase::_fnFirst(const QString& key, Pred pred) const {
    // Candidates are not kept in table order after moves and sorts, so all of them are checked.
    // The one with the smallest order number that passes pred wins: with orders 7 and 3 both
    // passing, order 3 is returned.
    _fnEnsureIndex();
    auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return nullptr;
    Var_UserDB* best = nullptr;
    for (Var_UserDB* p : it.value())
        if ((!best || p->m_nOrder < best->m_nOrder) && pred(p))
            best = p;
    return best;
}

void CVariableTableBase::fnAppendVar(Var_UserDB* p) {
    // A record that already belongs here is left alone. A record from another table is unlinked
    // from that table's list and index, and both tables are notified; the project is not marked
    // changed.
    if (!p || p->m_pTable == this)
        return;
    if (CVariableTableBase* old = p->m_pTable) {
        old->_fnIndexRemove(p, p->m_strName);
        old->m_list.fnRemove(p);
        old->fnNotifyChanged();
    }
    _fnAdopt(p);
    fnNotifyChanged();
}

void CVariableTableBase::_fnDropAll() {
    // Back pointers are cleared before deletion so that no record's destructor unlinks itself from
    // the list being deleted. The unbuilt flag makes the next look-up rebuild the index.
    m_index.clear();
    m_bIndexBuilt.store(false, std::memory_order_release);
    for (Var_UserDB* p : m_list)
        p->m_pTable = nullptr;
    m_list.fnDeleteAll();
}

void CVariableTableBase::fnDeleteAll() {
    _fnDropAll();
    fnNotifyChanged();
}

// --- look-ups ------------------------------------------------------------------------------

CVariableTableBase::Var_UserDB* CVariableTableBase::fnFindVar(const QString& name) const {
    // Any index in brackets is dropped and case is ignored, so "motor[2]" finds the first record
    // named "Motor".
    return _fnFirst(_fnKey(fnGetNameWithoutIndex(name)), [](const Var_UserDB*) { return true; });
}

CVariableTableBase::Var_UserDB* CVariableTableBase::fnFindVarExact(const QString& name) const {
    return _fnFirst(_fnKey(name), [&](const Var_UserDB* r) { return r->m_strName == name; });
}

CVariableTableBase::Var_UserDB* CVariableTableBase::fnFindVarAt(const QString& address) const {
    // Walks the list and compares address texts exactly. An empty address never matches, although
    // automatic-address records loaded from storage have one.
    if (address.isEmpty())
        return nullptr;
    for (Var_UserDB* r : m_list)
        if (r->strAddress == address)
            return r;
    return nullptr;
}

QString CVariableTableBase::fnGetVarAddress(const QString& name) const {
    const Var_UserDB* p = fnFindVarExact(name);
    return p ? p->strAddress : QString();
}

bool CVariableTableBase::fnIsNameUsed(const QString& name, const Var_UserDB* pIgnore) const {
    // Case is ignored, so "PUMP" counts as used when "pump" exists. pIgnore keeps a record being
    // renamed from colliding with itself.
    return _fnFirst(_fnKey(name), [&](const Var_UserDB* r) { return r != pIgnore; }) != nullptr;
}

bool CVariableTableBase::fnIsBaseTypeUsed(const QString& typeName) const {
    for (const Var_UserDB* r : m_list)
        if (fnGetBaseType(r->strType) == typeName)
            return true;
    return false;
}

int CVariableTableBase::fnGetClassWords(int nClass) const {
    int n = 0;
    for (const Var_UserDB* r : m_list) {
        if (r->nClass != nClass)
            continue;
        n += nClass == CVarType::VT_VAR_IN_OUT ? fnGetElementCount(r->strType, false)
                                               : fnGetVarSizeInWords(r->strType);
    }
    return n;
}

void CVariableTableBase::fnGetDeclList(QStringList& list, const QString& elementType) const {
    list.clear();
    for (const Var_UserDB* r : m_list) {
        // When an element type is given, class-typed records are always listed and others only
        // when their base type matches. A comment "speed" turns "S1" into "S1(*speed*)".
        if (!elementType.isEmpty() && !fnIsClassType(r->strType) && fnGetBaseType(r->strType) != elementType)
            continue;
        if (r->strComment.trimmed().isEmpty())
            list.append(r->m_strName);
        else
            list.append(QStringLiteral("%1(*%2*)").arg(r->m_strName, r->strComment));
    }
}

int CVariableTableBase::fnResolveSymbol(QString& symbol, const Var_UserDB* pIgnore) const {
    const int index = fnGetIndexInBrackets(symbol);
    // The match ignores case, skips pIgnore, and is the first record in table order with more
    // elements than the index.
    const Var_UserDB* r = _fnFirst(_fnKey(fnGetNameWithoutIndex(symbol)), [&](const Var_UserDB* p) {
        return p != pIgnore && index < fnGetElementCount(p->strType, false);
    });
    if (!r)
        return 0;
    // The symbol is rewritten in the stored spelling. With index 0 the result has no brackets, so
    // "motor[2]" becomes "Motor[2]" but a zero index gives just "Motor".
    symbol = index ? QStringLiteral("%1[%2]").arg(r->m_strName).arg(index) : r->m_strName;

    const QString elem = fnGetBaseType(r->strType);
    // Every hit carries 0x4000, which callers test to tell a hit from the 0 of a miss. The T, CU
    // and CD areas take the same bit as BOOL, whatever their type.
    int flags = 0x4000;
    if (elem == QLatin1String("BOOL") || r->nArea == DEV_AREA_T || r->nArea == DEV_AREA_CU ||
        r->nArea == DEV_AREA_CD)
        flags |= 0x8000;
    else if (elem == QLatin1String("INT"))
        flags |= 0x10000;
    else if (elem == QLatin1String("DINT"))
        flags |= 0x20000;
    else if (elem == QLatin1String("REAL48"))
        flags |= 0x40000;

    // The area part is added, not or-ed. For MV, MH, DH and DV it depends on the whole type being
    // exactly "BOOL", so a type with base BOOL that is not plain "BOOL" gets the non-BOOL value
    // there.
    const bool bBool = r->strType == QLatin1String("BOOL");
    switch (r->nArea) {
    case DEV_AREA_MV:
        flags += 0x800000 + (bBool ? 0x100008 : 0x80);
        break;
    case DEV_AREA_MH:
        flags += 0x2000 + (bBool ? 0x100004 : 0x80);
        break;
    case DEV_AREA_X:
        flags += 0x100010;
        break;
    case DEV_AREA_Y:
        flags += 0x100020;
        break;
    case DEV_AREA_DH:
        flags += 0x100000 + (bBool ? 0x802 : 0x880);
        break;
    case DEV_AREA_DV:
        flags += 0x1000 + (bBool ? 0x100001 : 0x80);
        break;
    case DEV_AREA_SM:
        flags += 0x100040;
        break;
    case DEV_AREA_T:
        flags += 0x100100;
        break;
    case DEV_AREA_CU:
        flags += 0x100200;
        break;
    case DEV_AREA_CD:
        flags += 0x100400;
        break;
    default:
        break;
    }
    return flags;
}

double CVariableTableBase::fnGetInitValue(const QString& symbol) const {
    const QString name = fnGetNameWithoutIndex(symbol);
    const int index = fnGetIndexInBrackets(symbol);
    // Unlike fnResolveSymbol, only the exact spelling counts, and the record needs more elements
    // than the index. -1 means no such record.
    const Var_UserDB* r = _fnFirst(_fnKey(name), [&](const Var_UserDB* p) {
        return p->m_strName == name && fnGetElementCount(p->strType, false) > index;
    });
    if (!r)
        return -1.0;
    if (fnGetBaseType(r->strType) == QLatin1String("REAL48"))
        return fnGetInitValueReal(r->strType, r->strInitValue, index);
    return static_cast<double>(fnGetInitValueInt(r->strType, r->strInitValue, index));
}

// --- changes -------------------------------------------------------------------------------

CVariableTableBase::Var_UserDB*
CVariableTableBase::fnAddVar(bool bApiBool, const QString& name, int nClass, bool bAutoAddr,
                             const QString& address, const QString& comment, bool bRetain,
                             const QString& type, const QString& ptrType, const QString& initValue,
                             Var_UserDB* pSource, int nSavedInt, bool bNotSaved, double dCarriedValue) {
    auto* r = new Var_UserDB;
    r->m_strName = name;
    r->bApiBool = bApiBool;
    r->nClass = nClass;
    r->bAutoAddr = bAutoAddr;
    r->strAddress = address;
    r->strComment = comment;
    r->bRetain = bRetain;
    r->strType = type;
    r->strPtrType = ptrType;
    r->strInitValue = initValue;
    r->pSource = pSource;
    r->nSavedInt = nSavedInt;
    r->bNotSaved = bNotSaved;
    r->dCarriedValue = dCarriedValue;
    // An automatic address picks its area from retain and type: not retained goes to DV, a
    // retained BOOL to MH, and any other retained type to DH. A fixed address takes the area its
    // text parses to.
    if (bAutoAddr)
        r->nArea = !bRetain ? DEV_AREA_DV : (type == QLatin1String("BOOL") ? DEV_AREA_MH : DEV_AREA_DH);
    else
        r->nArea = fnParseDevAddr(address).nKind;
    _fnAdopt(r);
    fnMarkOpenProjectChanged();
    fnNotifyChanged();
    return r;
}

QString CVariableTableBase::fnAddObjectVar(const QString& className, const CVariableTableBase* pSecond) {
    QString name;
    // Tries className_1, className_2 and so on until neither this table nor pSecond holds the
    // name, compared without regard to case.
    for (int n = 1;; ++n) {
        name = QStringLiteral("%1_%2").arg(className).arg(n);
        if (!fnFindVar(name) && !(pSecond && pSecond->fnFindVar(name)))
            break;
    }
    const IObjectClassInfo* classes = fnGetObjectClassInfo();
    const QString init = classes ? classes->fnGetInitValue(className) : QStringLiteral("0");
    // An automatic, non-retained address: the record lies in "DV".
    fnAddVar(false, name, CVarType::VT_VAR, true, QString(), className, false, className, QString(), init,
             nullptr, 1, false, 0.0);
    return name;
}

QString CVariableTableBase::fnMakeCopyName(const QString& name, const Var_UserDB* pIgnore) const {
    if (!fnIsNameUsed(name, pIgnore))
        return name;
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1_CopyOf_%2").arg(name).arg(n);
        if (!fnIsNameUsed(candidate, pIgnore))
            return candidate;
    }
}

void CVariableTableBase::fnRemoveVar(Var_UserDB* p) {
    // A null record or one from another table is not deleted, but the project is marked changed
    // and the table notified either way.
    if (p && p->m_pTable == this)
        delete p; // the record unlinks itself
    fnMarkOpenProjectChanged();
    fnNotifyChanged();
}

bool CVariableTableBase::fnMoveVar(Var_UserDB* p, int nDelta) {
    if (!p || p->m_pTable != this || (nDelta != -1 && nDelta != 1))
        return false;
    auto pos = m_list.fnFind(p);
    const int i = m_list.fnIndexOf(p);
    Var_UserDB* pOther = m_list.fnGetAt(i + nDelta);
    if (!pos || i < 0 || !pOther)
        return false;
    m_list.fnRemoveAt(pos);
    const auto at = m_list.fnFind(pOther);
    if (nDelta < 0)
        m_list.fnInsertBeforePos(at, p);
    else
        m_list.fnInsertAfterPos(at, p);
    // The look-ups take the first record in table order: the keys follow the list.
    std::swap(p->m_nOrder, pOther->m_nOrder);
    fnNotifyChanged();
    return true;
}

void CVariableTableBase::fnSortByColumn(int nColumn, bool bToggle) {
    // A column outside 0 to 6 is ignored. Toggling flips that column's shared direction before
    // sorting, so successive toggled calls alternate between the two orders.
    if (nColumn < 0 || nColumn >= kSortColumns)
        return;
    if (bToggle)
        g_nSortDir[static_cast<size_t>(nColumn)] ^= 1;
    std::vector<Var_UserDB*> v;
    v.reserve(static_cast<size_t>(m_list.fnGetCount()));
    for (Var_UserDB* p : m_list)
        v.push_back(p);
    // The order is that of an insertion sort that moves each record before the first earlier
    // one it is out of order with: stable when ascending; when descending, records with equal
    // keys are moved too, which reverses them.
    if (g_nSortDir[static_cast<size_t>(nColumn)] == 0) {
        std::stable_sort(v.begin(), v.end(), [&](const Var_UserDB* a, const Var_UserDB* b) {
            return columnGreater(nColumn, b, a);
        });
    } else {
        std::reverse(v.begin(), v.end());
        std::stable_sort(v.begin(), v.end(), [&](const Var_UserDB* a, const Var_UserDB* b) {
            return columnGreater(nColumn, a, b);
        });
    }
    m_list.fnRemoveAll();
    for (Var_UserDB* p : v) {
        // Order numbers are handed out afresh from m_nNextOrder so they rise along the new list,
        // as _fnFirst needs.
        p->m_nOrder = m_nNextOrder++;
        m_list.fnAddTail(p);
    }
    fnNotifyChanged();
}

// --- storage -------------------------------------------------------------------------------

HRESULT CVariableTableBase::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    // Unsaved records are left out, and the rest are collected once so that all four streams hold
    // the same records in the same order. fnLoad matches them up by position.
    std::vector<const Var_UserDB*> saved;
    saved.reserve(static_cast<size_t>(m_list.fnGetCount()));
    for (const Var_UserDB* r : m_list)
        if (!r->bNotSaved)
            saved.push_back(r);

    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kVariable, s));
    RETURN_IF_FAILED(fnWriteInt(s.get(), static_cast<std::int32_t>(saved.size())));
    for (const Var_UserDB* r : saved)
        RETURN_IF_FAILED(writeRecord(s.get(), *r));

    RETURN_IF_FAILED(fnCreateStream(pStorage, kVarDef, s));
    for (const Var_UserDB* r : saved) {
        RETURN_IF_FAILED(fnWriteInt(s.get(), r->defs.fnGetCount()));
        for (const VAR_DEF* d : r->defs) {
            RETURN_IF_FAILED(fnWriteString(s.get(), d->strFirst));
            RETURN_IF_FAILED(fnWriteString(s.get(), d->strSecond));
        }
    }

    RETURN_IF_FAILED(fnCreateStream(pStorage, kPtrType, s));
    for (const Var_UserDB* r : saved)
        RETURN_IF_FAILED(fnWriteString(s.get(), r->strPtrType));

    RETURN_IF_FAILED(fnCreateStream(pStorage, kApiBool, s));
    for (const Var_UserDB* r : saved)
        RETURN_IF_FAILED(fnWriteBool(s.get(), r->bApiBool));
    return S_OK;
}

HRESULT CVariableTableBase::fnLoad(CStorage* pStorage, void*) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kVariable, s));
    std::int32_t n = 0;
    // The count is read with kMinRecordBytes as the least size of one record.
    RETURN_IF_FAILED(fnReadCount(s.get(), kMinRecordBytes, n));
    // Records stay owned by unique_ptr until commit, so any failure returns with them freed and
    // the table unchanged.
    std::vector<std::unique_ptr<Var_UserDB>> loaded;
    loaded.reserve(static_cast<size_t>(n));
    CTextPool types;
    for (std::int32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<Var_UserDB>();
        RETURN_IF_FAILED(readRecord(s.get(), *r, types));
        loaded.push_back(std::move(r));
    }

    // The later streams were added over time; each one that is missing ends the load with
    // the defaults of the fields it would hold.
    auto commit = [&]() {
        // Records are appended after any already in the table, in stored order, and only now gain
        // a table and an order number.
        for (auto& r : loaded)
            _fnAdopt(r.release());
        fnNotifyChanged();
        return S_OK;
    };
    if (fnFailed(fnOpenStream(pStorage, kVarDef, s)))
        return commit();
    for (auto& r : loaded) {
        std::int32_t nPairs = 0;
        RETURN_IF_FAILED(fnReadCount(s.get(), 8, nPairs));
        for (std::int32_t k = 0; k < nPairs; ++k) {
            auto d = std::make_unique<VAR_DEF>();
            RETURN_IF_FAILED(readText(s.get(), d->strFirst));
            RETURN_IF_FAILED(readText(s.get(), d->strSecond));
            r->defs.fnAddTail(d.release());
        }
    }

    // Without this stream every loaded record gets the pointer type "INT". If the definition
    // stream was already missing, the earlier return leaves the pointer type as a new record has
    // it.
    if (fnFailed(fnOpenStream(pStorage, kPtrType, s))) {
        for (auto& r : loaded)
            r->strPtrType = QStringLiteral("INT");
        return commit();
    }
    for (auto& r : loaded)
        RETURN_IF_FAILED(readText(s.get(), r->strPtrType, types));

    // A missing API stream does not end the load early: the flags keep their defaults and the
    // records are still committed.
    if (fnSucceeded(fnOpenStream(pStorage, kApiBool, s))) {
        for (auto& r : loaded)
            RETURN_IF_FAILED(fnReadBool(s.get(), r->bApiBool));
    }
    return commit();
}
