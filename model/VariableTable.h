#pragma once

#include "foundation/Document.h"
#include "foundation/FileIO.h"
#include "foundation/GenericList.h"
#include "foundation/KeyValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <atomic>
#include <memory>
#include <mutex>

// One row of a variable's definition table: two texts.
struct VAR_DEF {
    VAR_DEF() = default;
    VAR_DEF(const QString& first, const QString& second) : strFirst(first), strSecond(second) {}
    QString strFirst;
    QString strSecond;
};

class CVarType {
public:
    enum E_VAR_TYPE {
        VT_NONE = 0,
        VT_VAR = 1,
        VT_VAR_INPUT = 2,
        VT_VAR_OUTPUT = 3,
        VT_VAR_IN_OUT = 4,
        VT_VAR_DEVICE = 5,
    };
};

// The declaration class names ("VAR", "VAR_INPUT", ...): the process-wide map from name to
// class, filled on first use.
CKeyValue<QString, int>& fnGetVarTypeNameMap();
int fnGetVarTypeByName(const QString& name);
QString fnGetVarTypeName(int value);

// What the Structured Text bridge keeps with a variable for the compiler; owned by the record.
class CVarCompilerRecord {
public:
    virtual ~CVarCompilerRecord() = default;
};

// The declared variables of one scope: a device's global table or a POU's local table. The table
// owns its records. Names are found without regard to case through a hashed index, so a look-up
// costs the same in a table of ten or of ten thousand variables; records are renamed through
// Var_UserDB::fnSetName so that the index follows; a record deleted directly leaves its table.
// Observers hear of every record added, removed, renamed or reordered and of a load.
class CVariableTableBase : public IBasicDataIO, public CDocument {
public:
    class Var_UserDB {
    public:
        Var_UserDB() = default;
        ~Var_UserDB();
        Var_UserDB(const Var_UserDB&) = delete;
        Var_UserDB& operator=(const Var_UserDB&) = delete;

        const QString& fnGetName() const { return m_strName; }
        void fnSetName(const QString& name);
        // The table that holds the record, or null.
        CVariableTableBase* fnGetTable() const { return m_pTable; }

        // Copies every field but the compiler record (rebuilt on use); the definition pairs are
        // copied, not shared.
        void fnCopyFrom(const Var_UserDB& other);
        // Replaces item n (from 0) of the comma-separated initial value; false when there is no
        // such item.
        bool fnSetInitItem(int nItem, const QString& text);
        bool fnIsPrTableVar() const { return strComment == QLatin1String("(*PrTable*)"); }
        bool fnIsPrIdxVar() const { return strComment == QLatin1String("(*PrIdx*)"); }

        bool bAutoAddr = false;
        QString strAddress; // filled by the allocation for an automatic address, saved empty
        QString strComment;
        int nArea = -1; // area kind of the address
        bool bRetain = false;
        QString strType;
        QString strPtrType; // the type a VAR_IN_OUT parameter refers to
        int nClass = CVarType::VT_NONE;
        QString strInitValue;
        double dCarriedValue = 0.0;
        Var_UserDB* pSource = nullptr; // not owned
        bool bNotSaved = false;
        int nSavedInt = 0;
        bool bApiBool = false;
        int nUseCount = 0;
        // Offset in words from the stack pointer at the start of an API's block, set each time the
        // API's body is laid out; not saved.
        int nFrameOffset = 0;
        CGenericList<VAR_DEF> defs{true};
        std::unique_ptr<CVarCompilerRecord> pCompilerRecord;

    private:
        friend class CVariableTableBase;
        QString m_strName;
        CVariableTableBase* m_pTable = nullptr;
        qint64 m_nOrder = 0; // position key: smaller is earlier in the table
    };

    CVariableTableBase() = default;
    ~CVariableTableBase() override;
    CVariableTableBase(const CVariableTableBase&) = delete;
    CVariableTableBase& operator=(const CVariableTableBase&) = delete;

    // The streams "Variable", "VAR_DEF", "VAR_PtrType" and "VAR_API_BOOL". A load appends the
    // stored records only when every stream that is present reads completely.
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }

    // Declaration texts "name(*comment*)" or "name"; with an element type only records of that
    // element type, and every object-class record.
    virtual void fnGetDeclList(QStringList& list, const QString& elementType) const;
    // Sorts by a grid column (0 not-saved flag, 1 name, 2 address, 3 type, 4 retain, 5 use
    // counter, 6 comment); the toggle inverts the column's direction first.
    virtual void fnSortByColumn(int nColumn, bool bToggle);
    // The operand flag word of a symbol ("name" or "name[i]"), rewriting the symbol with the name
    // as stored; 0 when no record fits.
    virtual int fnResolveSymbol(QString& symbol, const Var_UserDB* pIgnore) const;
    virtual double fnGetInitValue(const QString& symbol) const;
    virtual QString fnGetVarAddress(const QString& name) const;
    virtual Var_UserDB* fnFindVar(const QString& name) const;
    // The first record, in table order, whose name is exactly this one (case and all).
    Var_UserDB* fnFindVarExact(const QString& name) const;
    // The first record, in table order, whose address text is exactly this one.
    Var_UserDB* fnFindVarAt(const QString& address) const;
    virtual void fnRemoveVar(Var_UserDB* pRecord);

    Var_UserDB* fnAddVar(bool bApiBool, const QString& name, int nClass, bool bAutoAddr,
                         const QString& address, const QString& comment, bool bRetain, const QString& type,
                         const QString& ptrType, const QString& initValue, Var_UserDB* pSource, int nSavedInt,
                         bool bNotSaved, double dCarriedValue);
    QString fnAddObjectVar(const QString& className, const CVariableTableBase* pSecond);
    QString fnMakeCopyName(const QString& name, const Var_UserDB* pIgnore) const;
    bool fnIsNameUsed(const QString& name, const Var_UserDB* pIgnore) const;
    bool fnIsBaseTypeUsed(const QString& typeName) const;
    int fnGetClassWords(int nClass) const;

    // Moves a record one place towards the head (nDelta -1) or the tail (+1). False, with nothing
    // changed, for a record of another table or one already at that end.
    bool fnMoveVar(Var_UserDB* pRecord, int nDelta);
    // Appends a record built elsewhere (a pasted or imported row); the table takes it over.
    void fnAppendVar(Var_UserDB* pRecord);
    // Deletes every record.
    void fnDeleteAll();
    const CGenericList<Var_UserDB>& fnGetList() const { return m_list; }
    int fnGetCount() const { return m_list.fnGetCount(); }

    // The sort directions are shared by every table; tests start from the initial state.
    static void stFnResetSortDirections();

private:
    using Candidates = QVarLengthArray<Var_UserDB*, 2>;
    // The index key: the name in upper case.
    static QString _fnKey(const QString& name);
    void _fnIndexAdd(Var_UserDB* p);
    void _fnIndexRemove(Var_UserDB* p, const QString& oldName);
    void _fnAdopt(Var_UserDB* p);
    void _fnDropAll();
    // The first record, in table order, of those whose upper-case name equals the key and that
    // pass the filter.
    template <typename Pred> Var_UserDB* _fnFirst(const QString& key, Pred pred) const;

    // The index is built when it is first looked into: most tables of a project that opens are
    // never searched in that session. Until then adds and removes leave it alone. Two threads
    // that look at once get one index; changing the table is not safe while others read it.
    void _fnEnsureIndex() const {
        if (!m_bIndexBuilt.load(std::memory_order_acquire))
            _fnBuildIndex();
    }
    void _fnBuildIndex() const;

    CGenericList<Var_UserDB> m_list{true};
    mutable QHash<QString, Candidates> m_index;
    mutable std::atomic<bool> m_bIndexBuilt{false};
    mutable std::mutex m_indexMutex;
    qint64 m_nNextOrder = 0;
};
