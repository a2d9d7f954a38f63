#pragma once

#include "foundation/HResult.h"

#include <QByteArray>
#include <QString>

// The one way a user's file is written. The whole content goes to a new file beside the
// target; every write, the flush to the disk, the close and the rename are checked, and only a
// complete, synced file replaces the old one. On any failure the old file stays byte for byte
// as it was, the new one is removed, and the result says why (the system's reason).
// A target reached through symbolic links (a chain of them too) is the file at the chain's end;
// the links stay links. The temporary name fits every name the file system accepts and names its
// writer (process and machine). A save holds a lock on its temporary file from its creation until
// the rename has put it in place, which the system drops when the save is killed: such a leftover
// is removed by the next save into the folder (and the open of a project there) as soon as its
// writer is known to be gone: a save of the same file, or a writer of this machine that no longer runs.
// Others (a writer on another machine, a name without a writer) go once they have lain untouched for an hour.
// Only this program's pattern, only this user's files, never one a save still holds.
//
// QSaveFile is not used: on this platform its commit() can report success after a write that
// failed, which loses the user's file on a full disk.

// Failures of file writes, with the values of the structured-storage codes of the same meaning.
inline constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
inline constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003u);
inline constexpr HRESULT STG_E_DISKISWRITEPROTECTED = static_cast<HRESULT>(0x80030013u);
inline constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);
// Not allowed by the file system (as distinct from writing an element opened for reading).
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
// The process file size limit was reached.
inline constexpr HRESULT STG_E_FILETOOLARGE = static_cast<HRESULT>(0x800700DFu);

// Writes the file; S_OK, or the failure (see fnGetFileErrorText) with *pReason (when given)
// naming the file and the system's reason.
HRESULT fnWriteFileSafely(const QString& path, const QByteArray& bytes, QString* pReason = nullptr);
// The same with the permission bits the file gets (a copy keeps its source's): the new file has
// them from its creation on, never wider in between.
HRESULT fnWriteFileSafely(const QString& path, const QByteArray& bytes, QString* pReason, int nMode);

// Removes every temporary file of this program in the folder that no save is writing (at
// start-up, for the folders the program saves into on its own).
void fnRemoveLeftoverTemps(const QString& folder);
// Removes the temporary files in the folder whose saves are known to have ended without
// finishing, by the rules of a save into the folder (at the open of a project, for its folder).
void fnRemoveTempsOfEndedSaves(const QString& folder);

// The code of a system error number; STG_E_WRITEFAULT for one without a code of its own.
HRESULT fnHResultFromErrno(int nErrno);
// The text of a file write failure ("No space left on device", ...); empty for other codes.
QString fnGetFileErrorText(HRESULT hr);

// --- fault injection for tests ------------------------------------------------------------------
// Where a simulated failure strikes: at the creation of the new file (a folder that takes no
// new file, such as one on read-only media), in the data writes once nFreeBytes bytes have been
// written (a disk that fills up; a negative count: that many bytes short of the next file),
// at the flush to the disk, or at the rename into place.
enum class EWriteFaultAt { Write, Sync, Rename, Create };
// From now on every file write through the helper meets the fault, with the error number given
// (ENOSPC for a full disk); with a folder, only the writes into that folder.
void fnSetWriteFault(EWriteFaultAt at, int nErrno, qint64 nFreeBytes = 0, const QString& folder = QString());
void fnClearWriteFault();
// The fault for as long as the object lives.
struct stScopedWriteFault {
    stScopedWriteFault(EWriteFaultAt at, int nErrno, qint64 nFreeBytes = 0,
                       const QString& folder = QString()) {
        fnSetWriteFault(at, nErrno, nFreeBytes, folder);
    }
    ~stScopedWriteFault() { fnClearWriteFault(); }
    stScopedWriteFault(const stScopedWriteFault&) = delete;
    stScopedWriteFault& operator=(const stScopedWriteFault&) = delete;
};
