/*
 * Makes or finds a per-user clipboard folder and saves and loads a copy's side files there as
 * storage files. Every path comes from fnGetLadderClipboardFolder, which checks ownership and mode
 * again on each call. When that check fails, the path is empty and a save or load returns E_FAIL
 * instead of using another place.
 */
#include "compiler/ladder/LadderClipboard.h"

#include "compiler/ladder/LadderApiMap.h"
#include "foundation/Storage.h"
#include "foundation/StringListMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString fnGetLadderClipboardFolder(QString* pError) {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A set variable that names no folder also falls back to the temporary folder.
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    // The effective user id in the name keeps users apart in a shared temporary folder, e.g.
    // movik-clipboard-1000 for user 1000.
    const QString folder = base + QStringLiteral("/movik-clipboard-%1").arg(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    // mkdir with the final mode, so the folder is never open to others, not even for a moment.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (pError)
            *pError = QStringLiteral("Cannot create the clipboard folder %1.").arg(folder);
        return QString();
    }
    // EEXIST lets an existing entry through, so lstat, which does not follow a link, must find a
    // directory of this user with no group or other bits; a link, or a folder with mode 0755, is
    // refused.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
        if (pError)
            *pError = QStringLiteral("The clipboard folder %1 is not private to this user.").arg(folder);
        return QString();
    }
    return folder;
}

QString fnGetLadderClipboardPath(const QString& fileName) {
    const QString folder = fnGetLadderClipboardFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

namespace {
HRESULT fnOpenClipboardFile(const QString& fileName, CStoragePtr& root) {
    const QString path = fnGetLadderClipboardPath(fileName);
    // A missing file gives E_FAIL before any storage is opened.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return E_FAIL;
    return CStorage::fnOpenFile(path, root, STGM_OPEN_READ);
}

HRESULT fnWriteClipboardFile(const QString& fileName, CStorage& root) {
    const QString path = fnGetLadderClipboardPath(fileName);
    if (path.isEmpty())
        return E_FAIL;
    return root.fnSaveToFile(path);
}
} // namespace

HRESULT fnSaveClipboardPool(CStringListMap& pool, const QString& fileName) {
    CStoragePtr root = CStorage::fnCreateRoot();
    const HRESULT hr = pool.fnSave(root.get());
    // The file is written only when the pool saved into the in-memory root without failure;
    // otherwise the save's own code is returned.
    return fnFailed(hr) ? hr : fnWriteClipboardFile(fileName, *root);
}

HRESULT fnLoadClipboardPool(CStringListMap& pool, const QString& fileName) {
    CStoragePtr root;
    const HRESULT hr = fnOpenClipboardFile(fileName, root);
    return fnFailed(hr) ? hr : pool.fnLoad(root.get(), nullptr);
}

// The API map always uses the one fixed file name, so each save replaces the map of the previous
// copy.
HRESULT fnSaveClipboardApiMap(ILadderApiMap& map) {
    CStoragePtr root = CStorage::fnCreateRoot();
    const HRESULT hr = map.fnSave(root.get());
    return fnFailed(hr) ? hr : fnWriteClipboardFile(QStringLiteral("API_LAD_MAP.tmp"), *root);
}

HRESULT fnLoadClipboardApiMap(ILadderApiMap& map) {
    CStoragePtr root;
    const HRESULT hr = fnOpenClipboardFile(QStringLiteral("API_LAD_MAP.tmp"), root);
    return fnFailed(hr) ? hr : map.fnLoad(root.get());
}
