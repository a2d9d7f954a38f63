#pragma once

#include "foundation/HResult.h"
#include "foundation/SafeFile.h"
#include "foundation/StorageNode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// Compound-file storage: a tree of named storages and streams kept in memory, read from and
// written to the compound file format (512-byte sectors, 64-byte mini sectors, the 4096-byte
// mini-stream cutoff). Files are written by the project's own writer (CompoundWriter.h) and read
// by its own bounded reader (CompoundReader.h), which refuses crafted files before it allocates
// for them. A file is read completely before it is parsed and written once, complete, from one
// buffer, so the file container layers can work on memory buffers.
//
// Element names are compared without regard to letter case, as the file format requires, and
// may hold at most 31 UTF-16 units.

// Access modes, with the values of the structured-storage flags that callers pass.
inline constexpr std::uint32_t STGM_READ = 0x0;
inline constexpr std::uint32_t STGM_WRITE = 0x1;
inline constexpr std::uint32_t STGM_READWRITE = 0x2;
inline constexpr std::uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr std::uint32_t STGM_CREATE = 0x1000;
// Open for reading (0x10) and create or replace for reading and writing (0x1012).
inline constexpr std::uint32_t STGM_OPEN_READ = STGM_READ | STGM_SHARE_EXCLUSIVE;
inline constexpr std::uint32_t STGM_CREATE_RW = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Errors of the storage layer.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
inline constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008u);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050u);
inline constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FBu);
inline constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FCu);
inline constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FFu);

// A short English description of a storage layer or general result, for logs and messages.
QString fnGetStorageErrorText(HRESULT hr);

class CStream;
class CStorage;
using CStreamPtr = std::shared_ptr<CStream>;
using CStoragePtr = std::shared_ptr<CStorage>;

// One element of a storage as listed by CStorage::fnListChildren.
struct CStorageChild {
    QString strName;
    bool bStorage = false;
    qint64 nSize = 0; // stream size in bytes; 0 for a storage
};

// An open stream: a position over the stream's bytes. Reads never go past the end: a read of
// more bytes than remain fails with STG_E_READFAULT and moves nothing.
class CStream {
public:
    CStream(std::shared_ptr<storage_detail::StreamNode> node, bool bWritable);

    HRESULT fnRead(void* pBuffer, qint64 nBytes);
    // The next nBytes of the stream, read in place: the position moves past them. Null, with the
    // position unchanged, when fewer remain (or nBytes is negative). The pointer is valid until
    // the stream is next written.
    const char* fnTake(qint64 nBytes) {
        const QByteArray& d = m_node->data;
        if (nBytes < 0 || nBytes > d.size() - m_nPos)
            return nullptr;
        const char* p = d.constData() + m_nPos;
        m_nPos += nBytes;
        return p;
    }
    HRESULT fnWrite(const void* pBuffer, qint64 nBytes);
    // Moves to an absolute position within 0 .. size.
    HRESULT fnSeek(qint64 nPos);
    qint64 fnGetPos() const { return m_nPos; }
    qint64 fnGetSize() const { return m_node->data.size(); }
    qint64 fnGetRemaining() const { return fnGetSize() - m_nPos; }
    bool fnIsWritable() const { return m_bWritable; }

    // The whole stream, independent of the position.
    QByteArray fnReadAll() const;
    // Replaces the whole content; the position moves to the end.
    HRESULT fnWriteAll(const QByteArray& bytes);

private:
    std::shared_ptr<storage_detail::StreamNode> m_node;
    qint64 m_nPos = 0;
    bool m_bWritable = false;
};

// An open storage (the root of a compound file or one of its sub-storages).
class CStorage {
public:
    CStorage(std::shared_ptr<storage_detail::StorageNode> node, bool bWritable);

    // A new, empty, writable root in memory.
    static CStoragePtr fnCreateRoot();
    // Parses a compound file held in memory. Mode STGM_OPEN_READ gives a read-only root;
    // a mode with write access gives a root that may be changed and saved elsewhere. A refused
    // file gives *pReason (when given) saying what is wrong with it.
    static HRESULT fnOpenMemory(const QByteArray& fileBytes, CStoragePtr& out,
                                std::uint32_t mode = STGM_OPEN_READ, QString* pReason = nullptr);
    // Reads the whole file, then parses it as fnOpenMemory does.
    static HRESULT fnOpenFile(const QString& path, CStoragePtr& out, std::uint32_t mode = STGM_OPEN_READ,
                              QString* pReason = nullptr);
    // True when the bytes start with the compound file signature.
    static bool fnIsCompoundFile(const QByteArray& fileBytes);

    // Writes this storage as the root of a compound file; a tree the reader would refuse is
    // not written, and *pReason (when given) says why.
    HRESULT fnSaveToMemory(QByteArray& out, QString* pReason = nullptr) const;
    // Writes the file through the checked write helper (SafeFile.h): on failure the old file
    // stays as it was and the result (and *pReason, when given) says why.
    HRESULT fnSaveToFile(const QString& path, QString* pReason = nullptr) const;

    // Creates or replaces a child (mode STGM_CREATE_RW); without STGM_CREATE an existing
    // child gives STG_E_FILEALREADYEXISTS. The parent must be writable.
    HRESULT fnCreateStream(const QString& name, std::uint32_t mode, CStreamPtr& out);
    HRESULT fnCreateStorage(const QString& name, std::uint32_t mode, CStoragePtr& out);
    // Opens an existing child (mode STGM_OPEN_READ for reading); STG_E_FILENOTFOUND when there
    // is no child of that name and kind.
    HRESULT fnOpenStream(const QString& name, std::uint32_t mode, CStreamPtr& out);
    HRESULT fnOpenStorage(const QString& name, std::uint32_t mode, CStoragePtr& out);

    // Whole-stream shortcuts: create or replace a stream with these bytes; read a whole stream.
    HRESULT fnWriteStream(const QString& name, const QByteArray& bytes);
    HRESULT fnReadStream(const QString& name, QByteArray& out) const;

    // The children in the order they were created (or, for a parsed file, stored).
    QList<CStorageChild> fnListChildren() const;
    bool fnIsWritable() const { return m_bWritable; }

    // S_OK when the name is a valid element name; STG_E_INVALIDNAME when it is empty or longer
    // than 31 UTF-16 units.
    static HRESULT fnCheckName(const QString& name);

private:
    std::shared_ptr<storage_detail::StorageNode> m_node;
    bool m_bWritable = false;
};

// --- fault injection for tests ------------------------------------------------------------------
// From now on the element creations and stream writes after the first nBefore (counted from
// the call) fail with hr, as on a medium that filled up; a negative nBefore turns it off.
void fnSetStorageFault(int nBefore, HRESULT hr = STG_E_MEDIUMFULL);
// The element creations and stream writes since fnSetStorageFault was last called.
int fnGetStorageOperationCount();
