/*
 * Keeps a drive's parameter catalogue as a table of groups, each a vector of items holding a value
 * per axis, and moves it between the drive, a storage and a ".PCF" file. fnReadGroupTable builds
 * the table from the drive's group counts and item configurations. fnUploadAll then fills the
 * values in runs of five items per axis, and fnDownloadAll writes the normal groups' values back
 * after checking the drive's identity and servo state. fnSave and fnLoad keep a header stream of
 * counts and one substorage per item, numbered across the whole table, so both walk groups and
 * items in the same order. Progress lines and end events go to the optional m_pProgress sink.
 */
#include "link/ParaMgr.h"

#include "link/DriveCmdSet.h"

#include "foundation/FileContainer.h"
#include "foundation/MsgException.h"
#include "foundation/Storage.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// Name of the header stream: the axis count, the three group counts, then one item count per table
// position, each a 32-bit integer.
const QString kParaInfoStream = QStringLiteral("ParaMgrInfo");
// Substorage name of one item; the number runs across all groups in table order, so the third item
// overall is "ParaStorage2".
const QString kItemStorage = QStringLiteral("ParaStorage%1");
// Items asked for per read in fnUploadAll; each item takes two words.
constexpr int UPLOAD_RUN = 5;
// Attempts per run before fnUploadAll gives up.
constexpr int UPLOAD_TRIES = 6;
} // namespace

// Only the table and the group counts are reset; the axis count and m_devInfo stay.
void CParaMgr::fnFreeTables() {
    m_groups.clear();
    m_nNormalGroups = m_nHiddenGroups = m_nExtraGroups = 0;
}

CParaItem* CParaMgr::fnFindItem(int group, int index) {
    // Inverse of fnGetGroupNumber: with 3 normal groups, group -1 is position 3 and group -2
    // position 4. Any position outside the table, a negative index or an index past the group's
    // end gives null.
    const int position = group >= 0 ? group : m_nNormalGroups - group - 1;
    if (position < 0 || position >= fnGetGroupCount() || index < 0)
        return nullptr;
    auto& items = m_groups[static_cast<std::size_t>(position)];
    return index < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(index)] : nullptr;
}

QString CParaMgr::fnAxisPrefix(int axis) const {
    // With one axis there is no prefix, so names read "P1-2".
    if (m_nAxisCount <= 1)
        return QString();
    static const char* const prefixes[] = {"x:", "y:", "z:", "w:"};
    // Axes past 3 get "w:" and negative axes get "x:".
    return QString::fromLatin1(prefixes[std::clamp(axis, 0, 3)]);
}

void CParaMgr::fnProgress(const QString& text) {
    // The text is kept even when no sink is set.
    m_strProgress = text;
    if (m_pProgress)
        m_pProgress->fnOnParaProgress(text);
}

void CParaMgr::fnEvent(int wParam, int lParam) {
    if (m_pProgress)
        m_pProgress->fnOnParaEvent(wParam, lParam);
}

// ---- storage

HRESULT CParaMgr::fnSave(CStorage* pStorage) {
    CStreamPtr s;
    HRESULT hr = fnCreateStream(pStorage, kParaInfoStream, s);
    if (fnFailed(hr))
        return hr;
    // Header layout: the four counts first, then the size of each table position in order.
    std::vector<std::int32_t> info = {m_nAxisCount, m_nNormalGroups, m_nHiddenGroups, m_nExtraGroups};
    for (const auto& items : m_groups)
        info.push_back(static_cast<std::int32_t>(items.size()));
    for (std::int32_t v : info) {
        if (fnFailed(hr = fnWriteInt(s.get(), v)))
            return hr;
    }
    // n runs across all groups so the substorage names match the order fnLoad opens them in.
    int n = 0;
    for (const auto& items : m_groups) {
        for (const CParaItem& item : items) {
            CStoragePtr sub;
            if (fnFailed(hr = fnCreateStorage(pStorage, kItemStorage.arg(n++), sub)))
                return hr;
            if (fnFailed(hr = item.fnSave(sub.get())))
                return hr;
        }
    }
    return S_OK;
}

// Reads into locals and a new table and replaces the members only after every item has loaded, so
// any failure leaves the current catalogue as it was.
HRESULT CParaMgr::fnLoad(CStorage* pStorage, void* /*pContext*/) {
    CStreamPtr s;
    HRESULT hr = fnOpenStream(pStorage, kParaInfoStream, s);
    if (fnFailed(hr))
        return hr;
    std::int32_t axes = 0, normal = 0, hidden = 0, extra = 0;
    if (fnFailed(hr = fnReadInt(s.get(), axes)) || fnFailed(hr = fnReadInt(s.get(), normal)) ||
        fnFailed(hr = fnReadInt(s.get(), hidden)) || fnFailed(hr = fnReadInt(s.get(), extra)))
        return hr;
    // Every count is checked against what a drive can have and what the storage holds before
    // anything is allocated or replaced.
    if (axes < 1 || axes > MAX_AXES || normal < 0 || normal > MAX_GROUPS_OF_A_KIND || hidden < 0 ||
        hidden > MAX_GROUPS_OF_A_KIND || extra < 0 || extra > MAX_GROUPS_OF_A_KIND)
        return E_FAIL;
    const int groups = normal + hidden + extra;
    // Exactly one 32-bit count per group must remain: 2 normal groups and 1 hidden group leave 12
    // bytes.
    if (s->fnGetRemaining() != 4LL * groups)
        return E_FAIL;
    std::vector<int> counts(static_cast<std::size_t>(groups));
    int total = 0;
    for (int& c : counts) {
        std::int32_t v = 0;
        if (fnFailed(hr = fnReadInt(s.get(), v)))
            return hr;
        // The same bound fnReadGroupTable applies to a drive's report.
        if (v < 0 || v > MAX_GROUP_SIZE)
            return E_FAIL;
        c = v;
        total += v;
    }
    int substorages = 0;
    // Child storages whose names start with "ParaStorage", in any case, must number exactly the
    // items counted; other children are ignored.
    for (const CStorageChild& child : pStorage->fnListChildren()) {
        if (child.bStorage && child.strName.startsWith(QLatin1String("ParaStorage"), Qt::CaseInsensitive))
            ++substorages;
    }
    if (substorages != total)
        return E_FAIL;

    std::vector<std::vector<CParaItem>> table(static_cast<std::size_t>(groups));
    int n = 0;
    for (int g = 0; g < groups; ++g) {
        auto& items = table[static_cast<std::size_t>(g)];
        items.resize(static_cast<std::size_t>(counts[static_cast<std::size_t>(g)]));
        for (CParaItem& item : items) {
            CStoragePtr sub;
            if (fnFailed(hr = fnOpenStorage(pStorage, kItemStorage.arg(n++), sub)))
                return hr;
            if (fnFailed(hr = item.fnLoad(sub.get())))
                return hr;
            // Loaded items send their drive commands through this manager.
            item.fnSetCmdProvider(this);
        }
    }
    m_groups = std::move(table);
    m_nAxisCount = axes;
    m_nNormalGroups = normal;
    m_nHiddenGroups = hidden;
    m_nExtraGroups = extra;
    // Only the normal groups are reported: one line per axis, such as "y:P1-2=…", then an empty
    // line after each item.
    if (m_pProgress) {
        for (int g = 0; g < normal; ++g) {
            for (const CParaItem& item : m_groups[static_cast<std::size_t>(g)]) {
                for (int a = 0; a < m_nAxisCount; ++a)
                    fnProgress(QStringLiteral("%1P%2-%3=%4")
                                   .arg(fnAxisPrefix(a))
                                   .arg(item.m_nGroup)
                                   .arg(item.m_nIndex)
                                   .arg(item.fnGetValueText(a)));
                fnProgress(QString());
            }
        }
    }
    return S_OK;
}

// ---- drive operations

void CParaMgr::fnReadGroupTable() {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    // Cleared before any read, so a failure leaves the groups read so far, with the counts already
    // set.
    fnFreeTables();
    try {
        if (!pCmd)
            throw CMsgException(fnUiString(62663, "No drive command set!"));
        int normal = 0, hidden = 0, extra = 0;
        pCmd->fnReadParaGroupNum(normal, hidden, extra);
        m_nNormalGroups = normal;
        m_nHiddenGroups = hidden;
        m_nExtraGroups = extra;
        const int groups = normal + hidden + extra;
        for (int position = 0; position < groups; ++position) {
            // Hidden and extra positions map to the group numbers -1, -2, ….
            const int group = fnGetGroupNumber(position);
            const int count = pCmd->fnGetParaGroupCap(group);
            // Parameter numbers travel as one byte: a count the drive cannot address is refused.
            if (count < 0 || count > MAX_GROUP_SIZE) {
                pCmd->fnSetLastError(
                    fnUiString(62866, "Group %1 reports %2 parameters.").arg(group).arg(count));
                throw CMsgException(fnUiString(62620, "%1 Error!").arg(QLatin1String("GetParaGoupCap read")));
            }
            // A group is appended only after its count passed the check.
            m_groups.emplace_back();
            auto& items = m_groups.back();
            items.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                std::uint16_t cfg[CParaItem::CFG_WORDS];
                pCmd->fnReadParaCfg(group, i, cfg);
                CParaItem item;
                item.m_nGroup = group;
                item.m_nIndex = i;
                item.fnInitFromCfg(cfg);
                item.fnSetCmdProvider(this);
                items.push_back(item);
            }
        }
    } catch (const CMsgException&) {
        // Tells the sink the catalogue read failed (0, 9), then passes the exception on.
        fnEvent(0, 9);
        throw;
    }
    // Success event (1, 0).
    fnEvent(1, 0);
}

HRESULT CParaMgr::fnBuildCfgFromDrive() {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd)
        return E_FAIL;
    // Cleared first so that a success leaves fnGetLastError empty.
    m_strLastError.clear();
    try {
        pCmd->fnReadDevIdentity(m_devInfo);
        // Series 6 has three axes; every other series has one.
        m_nAxisCount = m_devInfo.m_nSeries == 6 ? 3 : 1;
        // The hidden parameters are opened for the catalogue read; fnRestore closes them on
        // success.
        CHiddenParaUnlock unlock(*pCmd);
        fnReadGroupTable();
        unlock.fnRestore();
    } catch (const CMsgException& e) {
        // The unlock has closed the hidden parameters by now, or failed to.
        throw CMsgException(fnHiddenParaFailure(*pCmd, e.fnText()));
    }
    // The file is named after the identity just read.
    return fnWriteCfgFile(fnGetCfgFolder(), fnGetCfgFileName());
}

QString CParaMgr::fnHiddenParaFailure(const CDriveCmdSet& cmd, const QString& failure) {
    // Kept for fnGetLastError; the progress line is written only when the hidden parameters may
    // still be open.
    m_strLastError = fnWithHiddenParaNote(cmd, failure);
    if (cmd.fnHiddenMayBeOpen())
        fnProgress(m_strLastError);
    return m_strLastError;
}

bool CParaMgr::fnUploadAll() {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    m_strLastError.clear();
    if (!pCmd) {
        m_strLastError = fnUiString(62663, "No drive command set!");
        fnEvent(0, 8);
        return false;
    }
    try {
        CDevInfo drive;
        // Identity of the connected drive, compared with the stored m_devInfo below.
        pCmd->fnReadDevIdentity(drive);
        // An empty table is first built from the drive, which also writes the parameter file; its
        // failure has already set m_strLastError.
        if (m_groups.empty())
            fnBuildCfgFromDrive();
        CHiddenParaUnlock unlock(*pCmd);
        // A drive of another family or series gets its catalogue reread under the same unlock.
        if (m_devInfo.m_nFamily != drive.m_nFamily || m_devInfo.m_nSeries != drive.m_nSeries)
            fnReadGroupTable();
        for (int position = 0; position < fnGetGroupCount(); ++position) {
            auto& items = m_groups[static_cast<std::size_t>(position)];
            const int count = static_cast<int>(items.size());
            // Runs of up to five items: a group of 12 gives runs at 0, 5 and 10 of 5, 5 and 2
            // items, asking for 10, 10 and 4 words.
            for (int first = 0; first < count; first += UPLOAD_RUN) {
                const int n = std::min(UPLOAD_RUN, count - first);
                for (int axis = 0; axis < m_nAxisCount; ++axis) {
                    std::uint16_t words[2 * UPLOAD_RUN];
                    bool ok = false;
                    // Stops at the first read that succeeds.
                    for (int t = 0; t < UPLOAD_TRIES && !ok; ++t)
                        ok = pCmd->fnReadParas(fnGetGroupNumber(position), first, 2 * n, words, axis);
                    if (!ok) {
                        const QString text = fnUiString(61192, "Error!");
                        fnProgress(text);
                        throw CMsgException(text);
                    }
                    // Low word first; the item widens the 32-bit number by its attribute.
                    for (int k = 0; k < n; ++k)
                        items[static_cast<std::size_t>(first + k)].fnSetValue(
                            (static_cast<std::uint32_t>(words[2 * k + 1]) << 16) | words[2 * k], axis);
                }
            }
        }
        unlock.fnRestore();
    } catch (const CMsgException& e) {
        // A failed catalogue read has said its own; the unlock has closed the hidden parameters
        // by now, or failed to.
        if (m_strLastError.isEmpty())
            fnHiddenParaFailure(*pCmd, e.fnText());
        // Any failure, including a catalogue read, ends with the upload-failed event (0, 8) and
        // false.
        fnEvent(0, 8);
        return false;
    }
    return true;
}

int CParaMgr::fnDownloadAll() {
    m_failedParas.clear();
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd)
        return DL_NO_IDENTITY;
    pCmd->fnSendP5_01Cmd12();
    // A version or servo-state read that throws ends the download before any write, and its text
    // reaches the caller, who shows it.
    CDevInfo drive;
    // An identity read that returns false ends the download before any write.
    if (!pCmd->fnReadDevIdentity(drive))
        return DL_NO_IDENTITY;
    // A drive whose family or series differs from the catalogue's is refused.
    if (drive.m_nFamily != m_devInfo.m_nFamily || drive.m_nSeries != m_devInfo.m_nSeries)
        return DL_OTHER_DRIVE;
    // Counted from the stored series, by the same rule as fnBuildCfgFromDrive.
    const int servoAxes = m_devInfo.m_nSeries == 6 ? 3 : 1;
    for (int axis = 0; axis < servoAxes; ++axis) {
        if (pCmd->fnIsServoOn(axis))
            return DL_SERVO_ON;
    }
    // Only normal groups are written; the table size also bounds the loop.
    for (int g = 0; g < m_nNormalGroups && g < fnGetGroupCount(); ++g) {
        for (CParaItem& item : m_groups[static_cast<std::size_t>(g)]) {
            if (item.fnIsNoDownload())
                continue;
            for (int axis = 0; axis < m_nAxisCount; ++axis) {
                if (item.fnWriteToDrive(axis) == CParaItem::SET_OK)
                    continue;
                // A failed write is recorded per axis, such as "y:P1-2", and the loop goes on to
                // the next one.
                const QString name =
                    QStringLiteral("%1P%2-%3").arg(fnAxisPrefix(axis)).arg(item.m_nGroup).arg(item.m_nIndex);
                m_failedParas << name;
                if (m_pProgress)
                    fnProgress(fnUiString(62626, "%1=%2 download fail").arg(name, item.fnGetValueText(axis)));
            }
        }
    }
    // DL_WRITE_FAILED when even one write failed.
    return m_failedParas.isEmpty() ? DL_DONE : DL_WRITE_FAILED;
}

// ---- parameter files

QString CParaMgr::fnGetCfgFolder() const {
    return m_strCfgFolder.isEmpty() ? fnGetAppFilePath(QStringLiteral("Data/ParaCfg")) : m_strCfgFolder;
}

QString CParaMgr::fnGetCfgFileName() const {
    // Family 1, series 6, type 2 and versions 3 and 4 give "000100060002_3_4.PCF".
    return fnGetCfgFolder() + QLatin1Char('/') +
           QString::asprintf("%04d%04d%04d_%d_%d.PCF", m_devInfo.m_nFamily, m_devInfo.m_nSeries,
                             m_devInfo.m_nType, m_devInfo.m_nVersion1, m_devInfo.m_nVersion2);
}

// Takes the versions back out of a name that begins with the current family, series and type: the
// text before the first '.' is split at its first two underscores.
bool CParaMgr::fnParseCfgFileName(const QString& name, int& mainVersion, int& subVersion) const {
    const QString prefix =
        QString::asprintf("%04d%04d%04d", m_devInfo.m_nFamily, m_devInfo.m_nSeries, m_devInfo.m_nType);
    if (!name.startsWith(prefix))
        return false;
    QString rest = name.section(QLatin1Char('.'), 0, 0);
    const int first = rest.indexOf(QLatin1Char('_'));
    if (first < 0)
        return false;
    rest = rest.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char('_'));
    if (second < 0)
        return false;
    bool okMain = false, okSub = false;
    // Decimal: "3_4" gives 3 and 4, while "3_4_5" fails because "4_5" is not a number.
    const int m = rest.left(second).toInt(&okMain, 10);
    const int s = rest.mid(second + 1).toInt(&okSub, 10);
    if (!okMain || !okSub)
        return false;
    mainVersion = m;
    subVersion = s;
    return true;
}

void CParaMgr::fnGetLatestCfgFullPathName(QString& path, int& mainVersion, int& subVersion) {
    path.clear();
    mainVersion = subVersion = 0;
    const QString folder = fnGetCfgFolder();
    if (!fnCheckFolder(folder, true))
        return;
    QString best;
    int bestMain = 0, bestSub = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        int m = 0, s = 0;
        if (!fnParseCfgFileName(name, m, s))
            continue;
        // The highest main version wins, then the highest sub version; equal versions keep the
        // first name in name order.
        if (best.isEmpty() || m > bestMain || (m == bestMain && s > bestSub)) {
            best = name;
            bestMain = m;
            bestSub = s;
        }
    }
    // No matching file leaves the path empty and both versions zero.
    if (best.isEmpty())
        return;
    path = folder + QLatin1Char('/') + best;
    mainVersion = bestMain;
    subVersion = bestSub;
}

HRESULT CParaMgr::fnLoadCfgFile() {
    QString path = fnGetCfgFileName();
    // When the exact file is missing, the latest file of the same family, series and type is read
    // and its versions are adopted into m_devInfo; with none found they become zero and
    // fnReadCfgFile gets an empty path and returns E_FAIL.
    if (!QFileInfo::exists(path)) {
        int m = 0, s = 0;
        fnGetLatestCfgFullPathName(path, m, s);
        m_devInfo.m_nVersion1 = m;
        m_devInfo.m_nVersion2 = s;
    }
    return fnReadCfgFile(path);
}

HRESULT CParaMgr::fnWriteCfgFile(const QString& folder, const QString& path) {
    // The result names the cause (fnGetStorageErrorText), never a bare failure.
    if (!fnCheckFolder(folder, true))
        return STG_E_PATHNOTFOUND;
    // An in-memory root is filled by fnSave and only then written to the file.
    CStoragePtr root = CStorage::fnCreateRoot();
    const HRESULT hr = fnSave(root.get());
    if (fnFailed(hr))
        return hr;
    HRESULT hrFile = S_OK;
    // The file's own error code is preferred; STG_E_WRITEFAULT covers a failure without one.
    if (fnSaveStorageFile(path, FK_PARAMETER, *root, &hrFile) != CR_OK)
        return fnFailed(hrFile) ? hrFile : STG_E_WRITEFAULT;
    return hr;
}

HRESULT CParaMgr::fnReadCfgFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return E_FAIL;
    CStoragePtr root;
    HRESULT hr = S_OK;
    // A missing root counts as a failure even when the result code does not.
    if (fnLoadStorageFile(path, FK_PARAMETER, root, &hr) != CR_OK || !root)
        return fnFailed(hr) ? hr : E_FAIL;
    // fnLoad replaces the table only when the whole file is sound.
    return fnLoad(root.get());
}
