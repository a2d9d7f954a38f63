// Loading of the five instruction database files of a drive model.
#include "assembler/core/MsmAsm.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A database file is a CSV file of 8-bit text whose first line names the columns: values are
// separated by ',' (no quoting), lines end in LF, CR LF or CR. A file larger than this, a value
// longer than 1023 characters, a NUL character or a line with more or fewer values than the
// header is refused whole.
constexpr std::size_t kMaxFileBytes = std::size_t(512) << 20;
constexpr std::size_t kMaxFieldLength = 1023;

bool fnIsValueEnd(char c) {
    return c == ',' || c == '\n' || c == '\r';
}

// The values of a file that read whole.
class CDbCsv {
public:
    bool fnRead(const std::string& path);
    std::size_t fnRows() const { return m_nRows; }
    // The column of the first header of that name; -1 when there is none.
    int fnColumn(const char* name) const {
        for (std::size_t i = 0; i < m_headers.size(); ++i)
            if (m_headers[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    std::string_view fnCell(std::size_t row, int column) const {
        const stCell& c = m_cells[row * m_headers.size() + static_cast<std::size_t>(column)];
        return std::string_view(m_text).substr(c.nFrom, c.nLength);
    }

private:
    struct stCell {
        std::uint32_t nFrom;
        std::uint32_t nLength;
    };
    // The values of the line at pos; pos moves past its line end. False for a value over the
    // length limit or a NUL character.
    bool fnSplit(std::size_t& pos, std::vector<stCell>& fields) const;

    std::string m_text;
    std::vector<std::string_view> m_headers;
    std::vector<stCell> m_cells; // row by row
    std::size_t m_nRows = 0;
};

bool CDbCsv::fnSplit(std::size_t& pos, std::vector<stCell>& fields) const {
    // What a byte is to the reader: 0 part of a value, 1 the end of one, 2 refused.
    static const auto kClass = [] {
        std::array<unsigned char, 256> c{};
        c[static_cast<unsigned char>(',')] = c[static_cast<unsigned char>('\n')] =
            c[static_cast<unsigned char>('\r')] = 1;
        c[0] = 2;
        return c;
    }();
    fields.clear();
    const char* const text = m_text.data();
    const std::size_t end = m_text.size() - 1; // the added line feed
    for (;;) {
        const std::size_t start = pos;
        while (kClass[static_cast<unsigned char>(text[pos])] == 0)
            ++pos;
        if (pos - start > kMaxFieldLength || kClass[static_cast<unsigned char>(text[pos])] == 2)
            return false;
        fields.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(pos - start)});
        const char c = text[pos++];
        if (c == ',')
            continue;
        // CR LF is one line end; CR or LF alone is one too.
        if (c == '\r' && pos < end && text[pos] == '\n')
            ++pos;
        return true;
    }
}

bool CDbCsv::fnRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<std::size_t>(st.st_size) > kMaxFileBytes - 1) {
        ::close(fd);
        return false;
    }
    // The file's bytes and a line feed that ends its last line.
    const auto size = static_cast<std::size_t>(st.st_size);
    m_text.resize(size + 1);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, m_text.data() + done, size - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    m_text.resize(done + 1);
    m_text[done] = '\n';
    const std::size_t end = done;

    std::vector<stCell> fields;
    std::size_t pos = 0;
    if (!fnSplit(pos, fields))
        return false;
    for (const stCell& f : fields)
        m_headers.push_back(std::string_view(m_text).substr(f.nFrom, f.nLength));
    const std::size_t nColumns = m_headers.size();
    // Each data line gives one value to every column.
    while (pos < end) {
        const std::size_t lineAt = pos;
        if (!fnSplit(pos, fields))
            return false;
        // An empty line carries no row (except as the one empty value of a one-column file).
        if (fnIsValueEnd(m_text[lineAt]) && m_text[lineAt] != ',' && nColumns > 1)
            continue;
        if (fields.size() != nColumns)
            return false;
        m_cells.insert(m_cells.end(), fields.begin(), fields.end());
        ++m_nRows;
    }
    return true;
}

// The value of a cell as atoi reads it.
int fnCellInt(std::string_view cell) {
    // Most cells are short decimal numbers.
    const std::size_t from = !cell.empty() && cell[0] == '-' ? 1 : 0;
    if (cell.size() > from && cell.size() - from <= 9) {
        int v = 0;
        std::size_t i = from;
        for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i)
            v = v * 10 + (cell[i] - '0');
        if (i == cell.size())
            return from ? -v : v;
    }
    char text[kMaxFieldLength + 1];
    std::memcpy(text, cell.data(), cell.size());
    text[cell.size()] = '\0';
    return std::atoi(text);
}

bool fnCellBool(std::string_view cell) {
    return cell.size() == 4 && (cell[0] == 't' || cell[0] == 'T') && (cell[1] == 'r' || cell[1] == 'R') &&
           (cell[2] == 'u' || cell[2] == 'U') && (cell[3] == 'e' || cell[3] == 'E');
}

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

stFileStamp fnStampOf(const std::string& path) {
    stFileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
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
        std::shared_ptr<const std::vector<Rec>> rows;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

template <typename Rec> stTableCache<Rec>& fnTableCache() {
    static stTableCache<Rec> cache;
    return cache;
}

// One record of a row: the cells of its columns, in the order of the column names.
template <std::size_t N> using CRowCells = std::array<std::string_view, N>;

// Reads the table of a file: one record per data row. A file that is missing, malformed or
// lacks one of the columns (when it has a row) fails, leaving an empty table; a header without
// rows loads as an empty table. A file that fails is read again next time.
template <typename Rec, std::size_t N, typename Fill>
bool fnLoadTable(const std::string& path, std::shared_ptr<const std::vector<Rec>>& table,
                 const char* const (&columns)[N], Fill fill) {
    static const auto kEmpty = std::make_shared<const std::vector<Rec>>();
    table = kEmpty;
    stTableCache<Rec>& cache = fnTableCache<Rec>();
    const stFileStamp stamp = fnStampOf(path);
    if (stamp.bExists) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.entries.find(path);
        if (it != cache.entries.end() && it->second.stamp == stamp) {
            table = it->second.rows;
            return true;
        }
    }
    CDbCsv csv;
    if (!csv.fnRead(path))
        return false;
    auto rows = std::make_shared<std::vector<Rec>>();
    if (csv.fnRows() != 0) {
        int index[N];
        for (std::size_t c = 0; c < N; ++c)
            if ((index[c] = csv.fnColumn(columns[c])) < 0)
                return false;
        rows->reserve(csv.fnRows());
        CRowCells<N> cells;
        for (std::size_t r = 0; r < csv.fnRows(); ++r) {
            for (std::size_t c = 0; c < N; ++c)
                cells[c] = csv.fnCell(r, index[c]);
            fill(cells, rows->emplace_back());
        }
    }
    table = rows;
    // Only a file that read whole, and did not change while it was read, is kept.
    if (stamp.bExists && fnStampOf(path) == stamp) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.entries[path] = {stamp, std::move(rows)};
    }
    return true;
}

const char* const kInsColumns[] = {"CODE",   "NAME",    "ALIAS", "GRP",       "OP1_GRP",  "RULE",
                                   "LENGTH", "OP2_LEN", "LEVEL", "DATA_TYPE", "READ_ONLY"};
const char* const kDefineColumns[] = {"GRP", "NAME", "VAL", "OP", "COMMENT"};
const char* const kLabelColumns[] = {"NAME", "DECLARED", "IDX", "ADDR"};
const char* const kRegColumns[] = {"S_NO", "NAME", "ADDR", "SIZE", "AS_PTR"};
const char* const kOp1GrpColumns[] = {"GRP", "NAME", "VAL", "COMMENT"};

} // namespace

bool CMsmAssembler::fnLoadDB(const std::string& folder) {
    // The folder's path as the product's file paths are joined: one '/' between folder and name.
    std::string base = folder.empty() ? std::string(".") : folder;
    if (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base.back() != '/')
        base += '/';
    const bool ok = fnLoadTable(base + "INS.csv", m_pIns, kInsColumns,
                                [](const CRowCells<11>& c, tagINS_DB& r) {
                                    r.strCode = c[0];
                                    r.strName = c[1];
                                    r.strAlias = c[2];
                                    r.nGrp = fnCellInt(c[3]);
                                    r.nOp1Grp = fnCellInt(c[4]);
                                    r.nRule = fnCellInt(c[5]);
                                    r.nLength = fnCellInt(c[6]);
                                    r.nOp2Len = fnCellInt(c[7]);
                                    r.nLevel = fnCellInt(c[8]);
                                    r.nDataType = fnCellInt(c[9]);
                                    r.nReadOnly = fnCellInt(c[10]);
                                }) &&
                    fnLoadTable(base + "DefineID.csv", m_pDefine, kDefineColumns,
                                [](const CRowCells<5>& c, tagDefineID_DB& r) {
                                    r.nGrp = fnCellInt(c[0]);
                                    r.strName = c[1];
                                    r.strVal = c[2];
                                    r.nOp = fnCellInt(c[3]);
                                    r.strComment = c[4];
                                }) &&
                    fnLoadTable(base + "Label.csv", m_pLabel, kLabelColumns,
                                [](const CRowCells<4>& c, tagLabel_DB& r) {
                                    r.strName = c[0];
                                    r.bDeclared = fnCellBool(c[1]) ? 1 : 0;
                                    r.nIdx = fnCellInt(c[2]);
                                    r.nAddr = fnCellInt(c[3]);
                                }) &&
                    fnLoadTable(base + "Reg.csv", m_pReg, kRegColumns,
                                [](const CRowCells<5>& c, tagReg_DB& r) {
                                    r.nSNo = fnCellInt(c[0]);
                                    r.strName = c[1];
                                    r.nAddr = fnCellInt(c[2]);
                                    r.nSize = fnCellInt(c[3]);
                                    r.bAsPtr = fnCellBool(c[4]);
                                }) &&
                    fnLoadTable(base + "Op1_GRP.csv", m_pOp1Grp, kOp1GrpColumns,
                                [](const CRowCells<4>& c, tagOP1_GRP_DB& r) {
                                    r.nGrp = fnCellInt(c[0]);
                                    r.strName = c[1];
                                    r.strVal = c[2];
                                    r.strComment = c[3];
                                });
    // The look-ups follow the tables as far as they were read.
    const std::array<std::shared_ptr<const void>, 4> now{m_pIns, m_pDefine, m_pReg, m_pOp1Grp};
    if (now != m_pIdx->tables)
        m_pIdx = _fnIndexSetFor(now);
    // The index by name serves an assembly only, which builds its own label table.
    m_idxLabel.clear();
    return ok;
}
