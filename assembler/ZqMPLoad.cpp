// Loading of the five instruction database files of a drive model.
#include "assembler/ZqMP.h"

#include "foundation/CsvReader.h"

#include <QDir>

#include <memory>

namespace {

// Reads the cells of one record by column name; the first cell that cannot be read fails it.
class CRowReader {
public:
    CRowReader(CCsvReader& csv, int row) : m_csv(csv), m_row(row) {}
    bool fnText(const char* column, QString& out) {
        return m_ok && (m_ok = m_csv.GetString(m_csv.GetColumnIndex(QLatin1String(column)), m_row, out) >= 0);
    }
    bool fnInt(const char* column, int& out) {
        return m_ok && (m_ok = m_csv.GetInt(m_csv.GetColumnIndex(QLatin1String(column)), m_row, out) >= 0);
    }
    bool fnBool(const char* column, bool& out) {
        return m_ok && (m_ok = m_csv.GetBool(m_csv.GetColumnIndex(QLatin1String(column)), m_row, out) >= 0);
    }
    bool fnOk() const { return m_ok; }

private:
    CCsvReader& m_csv;
    int m_row;
    bool m_ok = true;
};

// Empties the list, then appends one record per data row. A file that is missing or has no
// column at all fails; a header without rows loads as an empty list.
template <typename Rec, typename Fill>
bool fnLoadTable(const QString& path, CGenericList<Rec>& list, Fill fill) {
    list.fnDeleteAll();
    CCsvReader csv(path, CCsvReader::READ_AS_STRING);
    if (csv.GetColumnCount() == 0)
        return false;
    const int n = csv.GetRowCount(0);
    for (int r = 0; r <= n - 2; ++r) {
        auto rec = std::make_unique<Rec>();
        CRowReader row(csv, r);
        fill(row, *rec);
        if (!row.fnOk())
            return false;
        list.fnAddTail(rec.release());
    }
    return true;
}

} // namespace

bool CZqMP::_fnLoadIns(const QString& path) {
    return fnLoadTable(path, m_lstIns, [](CRowReader& row, tagINS_DB& r) {
        row.fnText("CODE", r.strCode);
        row.fnText("NAME", r.strName);
        row.fnText("ALIAS", r.strAlias);
        row.fnInt("GRP", r.nGrp);
        row.fnInt("OP1_GRP", r.nOp1Grp);
        row.fnInt("RULE", r.nRule);
        row.fnInt("LENGTH", r.nLength);
        row.fnInt("OP2_LEN", r.nOp2Len);
        row.fnInt("LEVEL", r.nLevel);
        row.fnInt("DATA_TYPE", r.nDataType);
        row.fnInt("READ_ONLY", r.nReadOnly);
    });
}

bool CZqMP::_fnLoadDefine(const QString& path) {
    return fnLoadTable(path, m_lstDefine, [](CRowReader& row, tagDefineID_DB& r) {
        row.fnInt("GRP", r.nGrp);
        row.fnText("NAME", r.strName);
        row.fnText("VAL", r.strVal);
        row.fnInt("OP", r.nOp);
        row.fnText("COMMENT", r.strComment);
    });
}

bool CZqMP::_fnLoadLabel(const QString& path) {
    return fnLoadTable(path, m_lstLabel, [](CRowReader& row, tagLabel_DB& r) {
        bool declared = false;
        row.fnText("NAME", r.strName);
        row.fnBool("DECLARED", declared);
        row.fnInt("IDX", r.nIdx);
        row.fnInt("ADDR", r.nAddr);
        r.bDeclared = declared ? 1 : 0;
    });
}

bool CZqMP::_fnLoadReg(const QString& path) {
    return fnLoadTable(path, m_lstReg, [](CRowReader& row, tagReg_DB& r) {
        row.fnInt("S_NO", r.nSNo);
        row.fnText("NAME", r.strName);
        row.fnInt("ADDR", r.nAddr);
        row.fnInt("SIZE", r.nSize);
        row.fnBool("AS_PTR", r.bAsPtr);
    });
}

bool CZqMP::_fnLoadOp1Grp(const QString& path) {
    return fnLoadTable(path, m_lstOp1Grp, [](CRowReader& row, tagOP1_GRP_DB& r) {
        row.fnInt("GRP", r.nGrp);
        row.fnText("NAME", r.strName);
        row.fnText("VAL", r.strVal);
        row.fnText("COMMENT", r.strComment);
    });
}

bool CZqMP::fnLoadDB(const QString& folder) {
    m_strDbFolder = folder;
    const QDir dir(folder);
    const bool ok = _fnLoadIns(dir.filePath(QStringLiteral("INS.csv"))) &&
                    _fnLoadDefine(dir.filePath(QStringLiteral("DefineID.csv"))) &&
                    _fnLoadLabel(dir.filePath(QStringLiteral("Label.csv"))) &&
                    _fnLoadReg(dir.filePath(QStringLiteral("Reg.csv"))) &&
                    _fnLoadOp1Grp(dir.filePath(QStringLiteral("Op1_GRP.csv")));
    // The look-ups follow the lists as far as they were read.
    _fnRebuildIndexes();
    return ok;
}
