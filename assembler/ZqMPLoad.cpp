// Loading of the five instruction database files of a drive model.
#include "assembler/ZqMP.h"

#include "foundation/CsvReader.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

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

// What identifies a version of a file: a database file read once is not read again while its
// stamp stays the same (the models' files do not change while the program runs, and each of a
// project's devices loads its model's files).
struct stFileStamp {
    bool bExists = false;
    dev_t nDev = 0;
    ino_t nIno = 0;
    off_t nSize = 0;
    std::int64_t nMTimeNs = 0;
    bool operator==(const stFileStamp&) const = default;
};

stFileStamp fnStampOf(const QString& path) {
    stFileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.bExists = true;
    stamp.nDev = st.st_dev;
    stamp.nIno = st.st_ino;
    stamp.nSize = st.st_size;
    stamp.nMTimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// The records of the files read so far, by path, shared by every assembler of the process.
template <typename Rec> struct stTableCache {
    struct Entry {
        stFileStamp stamp;
        std::vector<Rec> rows;
    };
    std::mutex mutex;
    std::unordered_map<QString, Entry> entries;
};

template <typename Rec> stTableCache<Rec>& fnTableCache() {
    static stTableCache<Rec> cache;
    return cache;
}

// Empties the list, then appends one record per data row. A file that is missing or has no
// column at all fails; a header without rows loads as an empty list. A file that fails keeps the
// rows before the failing one and is read again next time.
template <typename Rec, typename Fill>
bool fnLoadTable(const QString& path, CGenericList<Rec>& list, Fill fill) {
    list.fnDeleteAll();
    auto fnFillList = [&list](const std::vector<Rec>& rows) {
        for (const Rec& r : rows)
            list.fnAddTail(new Rec(r));
    };
    stTableCache<Rec>& cache = fnTableCache<Rec>();
    const stFileStamp stamp = fnStampOf(path);
    if (stamp.bExists) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.entries.find(path);
        if (it != cache.entries.end() && it->second.stamp == stamp) {
            fnFillList(it->second.rows);
            return true;
        }
    }
    std::vector<Rec> rows;
    bool ok = false;
    {
        CCsvReader csv(path, CCsvReader::READ_AS_STRING);
        if (csv.GetColumnCount() != 0) {
            ok = true;
            const int n = csv.GetRowCount(0);
            rows.reserve(std::max(0, n - 1));
            for (int r = 0; r <= n - 2 && ok; ++r) {
                Rec rec{};
                CRowReader row(csv, r);
                fill(row, rec);
                if (!(ok = row.fnOk()))
                    break;
                rows.push_back(std::move(rec));
            }
        }
    }
    fnFillList(rows);
    // Only a file that read whole, and did not change while it was read, is kept.
    if (ok && stamp.bExists && fnStampOf(path) == stamp) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.entries[path] = {stamp, std::move(rows)};
    }
    return ok;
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
