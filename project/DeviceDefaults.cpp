// The model's default data: the relay comments and system variables of its database folder, and
// the choice of the instruction databases and text aliases.

#include "project/DeviceBase.h"

#include "assembler/ZqMP.h"
#include "foundation/CsvReader.h"
#include "foundation/UtilFunc.h"
#include "pou/ClassMgr.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The default comment files in their processing order, with the area each one names.
struct stDefaultCmtFile {
    const char* file;
    int nKind;
};
constexpr stDefaultCmtFile kDefaultCmtFiles[] = {
    {"RelayMVCmt.csv", DEV_AREA_MV},
    {"RelaySMCmt.csv", DEV_AREA_SM},
    {"RelayXCmt.csv", DEV_AREA_X},
    {"RelayYCmt.csv", DEV_AREA_Y},
};

// The texts of a default comment file's cells: word (row), bit (column) and the trimmed text of
// each cell that has one.
struct stDefaultCell {
    int nWord;
    int nBit;
    QString text;
};
using DefaultCells = std::vector<stDefaultCell>;

// A model's default comment files do not change while the program runs, and each device of a
// project reads them twice: a file is read once a process while its size and time stay the same.
std::shared_ptr<const DefaultCells> fnDefaultCells(const QString& path) {
    const stFileStamp stamp = fnFileStamp(path);
    static std::mutex mutex;
    static std::unordered_map<QString, std::pair<stFileStamp, std::shared_ptr<const DefaultCells>>> cache;
    if (stamp.bExists) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = cache.find(path);
        if (it != cache.end() && it->second.first == stamp)
            return it->second.second;
    }
    auto cells = std::make_shared<DefaultCells>();
    CCsvReader reader(path, CCsvReader::READ_AS_STRING);
    if (reader.fnHasError())
        return cells;
    const int rows = reader.GetRowCount(0) - 1;
    const int columns = std::min(reader.GetColumnCount(), 17);
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c < columns; ++c) {
            QString text;
            if (reader.GetString(c, r, text) < 0)
                continue;
            text = text.trimmed();
            if (!text.isEmpty())
                cells->push_back({r, c - 1, text});
        }
    if (stamp.bExists) {
        std::lock_guard<std::mutex> lock(mutex);
        cache[path] = {stamp, cells};
    }
    return cells;
}

} // namespace

template <typename Fn> void CDeviceBase::_fnForEachDefaultCell(const QString& file, Fn fn) const {
    const QString path = fnGetAppFolder() + QStringLiteral("/data/DB/") + fnGetDbModelName() + u'/' + file;
    const std::shared_ptr<const DefaultCells> cells = fnDefaultCells(path);
    for (const stDefaultCell& cell : *cells)
        fn(cell.nWord, cell.nBit, cell.text);
}

void CDeviceBase::fnLoadDefaultRelayCmt() {
    for (const stDefaultCmtFile& f : kDefaultCmtFiles) {
        CRelayInfo* area = m_relay.fnGetRelayInfo(f.nKind);
        _fnForEachDefaultCell(QString::fromLatin1(f.file), [area](int word, int bit, const QString& text) {
            // The user's own comment wins; a default only fills a bit without one.
            if (area->fnGetComment(word, bit).isEmpty())
                area->fnSetComment(word, bit, text);
        });
    }
}

void CDeviceBase::fnAddDefaultRelayVars() {
    if (!m_pGlobalVars)
        return;
    for (const stDefaultCmtFile& f : kDefaultCmtFiles) {
        const QString prefix = fnGetAreaPrefixText(f.nKind);
        const bool bMv = f.nKind == DEV_AREA_MV;
        const CRelayInfo* area = m_relay.fnGetRelayInfo(f.nKind);
        _fnForEachDefaultCell(QString::fromLatin1(f.file), [&](int word, int bit, const QString& text) {
            QString name = text;
            if (bMv && word < 60)
                name += QStringLiteral("_%1").arg(word / 20 + 1);
            // The variable is not stored: its comment is the one kept for its device, the
            // user's where there is one.
            const QString kept = area ? area->fnGetComment(word, bit) : QString();
            m_pGlobalVars->fnAddVar(false, name, CVarType::VT_VAR, false,
                                    QStringLiteral("%1%2.%3").arg(prefix).arg(word).arg(bit),
                                    kept.isEmpty() ? text : kept, false, QStringLiteral("BOOL"),
                                    QStringLiteral("INT"), QString(), nullptr, 0, true, 0.0);
        });
    }
}

void CDeviceBase::fnSetDeviceComment(const QString& address, const QString& text) {
    m_relay.fnSetComment(address, text);
    if (text.isEmpty())
        fnLoadDefaultRelayCmt();
    if (!m_pGlobalVars)
        return;
    const QString shown = m_relay.fnGetComment(address);
    for (CVariableTableBase::Var_UserDB* v : m_pGlobalVars->fnGetList())
        if (v->bNotSaved && v->strAddress == address)
            v->strComment = shown;
}

void CDeviceBase::fnLoadDeviceDB(int nModelIndex) {
    // Q7 devices keep the K-T identity for their databases; the folder is the current device's.
    if (nModelIndex == 0 || nModelIndex == 1)
        m_dbInfo.fnSetModel(0);
    else if (nModelIndex == 2)
        m_dbInfo.fnSetModel(2);
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    pAsm->fnSetDevInfoHolder(new stDevInfoHolder{&m_dbInfo});
    pAsm->fnLoadDB(fnGetDeviceDbFolder());
    fnGetTextAliasTable().fnSetFolder(fnGetDeviceDbFolder());
    // The object classes of the model; a damaged class file keeps the classes before it.
    CClassMgr::stFnGetInstance()->fnLoadClassDb(fnGetAppFolder() + QStringLiteral("/data/DB/") +
                                                fnGetDbModelName());
}
