/*
 * Keeps a compound file as an in-memory tree of storages and streams, reached through CStorage and
 * CStream handles that share the tree's nodes through shared_ptr, so a write through one handle is
 * seen through every other handle to that node. A tree comes from bytes, or from a regular file
 * read whole, via fnReadCompoundFile. It goes back to bytes via fnWriteCompoundFile, and to disk
 * through fnWriteFileSafely. Each handle's writability is fixed when it is made, from the mode
 * asked for and from whether its parent is writable. A process-wide operation counter lets tests
 * make the Nth stream write or child creation fail.
 */
#include "foundation/Storage.h"
#include "foundation/ReadFile.h"

#include "foundation/CompoundReader.h"
#include "foundation/CompoundWriter.h"
#include "foundation/StorageNode.h"
#include "foundation/UiText.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <limits>
#include <vector>

using storage_detail::StorageNode;
using storage_detail::StreamNode;

namespace {
// -1 means no simulated fault. A value n lets operations numbered 0 to n-1 pass and makes every
// later one fail. For example, after fnSetStorageFault(2, hr) the third counted operation and all
// after it return hr.
std::atomic<int> g_nFaultBefore{-1};
std::atomic<int> g_nOperations{0};
std::atomic<HRESULT> g_faultHr{STG_E_MEDIUMFULL};

// True when the simulated fault strikes this operation.
bool fnStorageFaultStrikes() {
    // The counter advances on every call, even with no fault set. Only fnWrite and the creation of
    // a child call this, so reads, opens and fnWriteAll are never counted.
    const int n = g_nOperations.fetch_add(1, std::memory_order_relaxed);
    const int before = g_nFaultBefore.load(std::memory_order_relaxed);
    return before >= 0 && n >= before;
}
} // namespace

// Resetting the counter makes nBefore count from this call on. A negative nBefore turns the fault
// off but still resets the count.
void fnSetStorageFault(int nBefore, HRESULT hr) {
    g_faultHr = hr;
    g_nOperations = 0;
    g_nFaultBefore = nBefore;
}

// The number of counted operations since the last fnSetStorageFault, struck ones included.
int fnGetStorageOperationCount() {
    return g_nOperations.load();
}

namespace {
constexpr int kMaxStorageNameUnits = 31;

bool fnHasWriteAccess(std::uint32_t mode) {
    return (mode & (STGM_WRITE | STGM_READWRITE)) != 0;
}
} // namespace

// Codes without a case of their own go first to the file-write texts, then to a hex form. For
// example, 0x1 gives "Error 0x00000001" (eight digits, zero-padded).
QString fnGetStorageErrorText(HRESULT hr) {
    switch (hr) {
    case S_OK:
        return fnUiString(63573, "Success");
    case E_FAIL:
        return fnUiString(63574, "General failure");
    case E_OUTOFMEMORY:
    case STG_E_INSUFFICIENTMEMORY:
        return fnUiString(63575, "Out of memory");
    case STG_E_INVALIDFUNCTION:
        return fnUiString(63576, "Invalid operation on this element");
    case STG_E_FILENOTFOUND:
        return fnUiString(63577, "The stream, storage or file does not exist");
    case STG_E_ACCESSDENIED:
        return fnUiString(63578, "Access denied: the element is open for reading only");
    case STG_E_READFAULT:
        return fnUiString(63579, "Read past the end of the data, or the data could not be read");
    case STG_E_FILEALREADYEXISTS:
        return fnUiString(63580, "An element of that name already exists");
    case STG_E_INVALIDHEADER:
        return fnUiString(63581, "Not a compound file, or the compound file is damaged");
    case STG_E_INVALIDNAME:
        return fnUiString(63582, "Invalid element name (empty or longer than 31 characters)");
    case STG_E_INVALIDFLAG:
        return fnUiString(63583, "Invalid access mode");
    case STG_E_DOCFILECORRUPT:
        return fnUiString(63584, "The compound file is damaged");
    default:
        if (const QString text = fnGetFileErrorText(hr); !text.isEmpty())
            return text;
        return fnUiString(63585, "Error 0x%1").arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0'));
    }
}

// --- CStream -----------------------------------------------------------------------------------

CStream::CStream(std::shared_ptr<StreamNode> node, bool bWritable)
    : m_node(std::move(node)), m_bWritable(bWritable) {}

// A request for more than remains fails whole: nothing is copied and the position stays. A
// zero-byte read may pass a null buffer.
HRESULT CStream::fnRead(void* pBuffer, qint64 nBytes) {
    if (nBytes < 0 || (nBytes > 0 && !pBuffer))
        return E_FAIL;
    if (nBytes > fnGetRemaining())
        return STG_E_READFAULT;
    if (nBytes > 0)
        std::memcpy(pBuffer, m_node->data.constData() + m_nPos, static_cast<size_t>(nBytes));
    m_nPos += nBytes;
    return S_OK;
}

// Write access is checked before the fault counter, so a read-only handle never uses up a counted
// operation. A write past the end grows the data. Because fnSeek keeps the position within the
// size, no gap is ever left. For example, at position 10 of 12 bytes, a 5-byte write leaves 15
// bytes.
HRESULT CStream::fnWrite(const void* pBuffer, qint64 nBytes) {
    if (!m_bWritable)
        return STG_E_ACCESSDENIED;
    if (fnStorageFaultStrikes())
        return g_faultHr.load();
    if (nBytes < 0 || (nBytes > 0 && !pBuffer))
        return E_FAIL;
    QByteArray& d = m_node->data;
    const qint64 end = m_nPos + nBytes;
    // Ends beyond half the largest qsizetype are refused before any resize.
    if (end > std::numeric_limits<qsizetype>::max() / 2)
        return STG_E_INSUFFICIENTMEMORY;
    if (end > d.size())
        d.resize(static_cast<qsizetype>(end));
    // A zero-byte write changes nothing, so the node keeps its backing.
    if (nBytes > 0) {
        std::memcpy(d.data() + m_nPos, pBuffer, static_cast<size_t>(nBytes));
        m_node->fnDropBacking();
    }
    m_nPos = end;
    return S_OK;
}

// The position may equal the size, where the next write appends.
HRESULT CStream::fnSeek(qint64 nPos) {
    if (nPos < 0 || nPos > fnGetSize())
        return STG_E_INVALIDFUNCTION;
    m_nPos = nPos;
    return S_OK;
}

// The whole content, whatever the position; the position does not move.
QByteArray CStream::fnReadAll() const {
    return m_node->fnOwnedCopy();
}

// Replaces all content and leaves the position at its end. It is neither counted for faults nor
// bounded like fnWrite.
HRESULT CStream::fnWriteAll(const QByteArray& bytes) {
    if (!m_bWritable)
        return STG_E_ACCESSDENIED;
    m_node->data = bytes;
    m_node->fnDropBacking();
    m_nPos = bytes.size();
    return S_OK;
}

// --- CStorage ----------------------------------------------------------------------------------

CStorage::CStorage(std::shared_ptr<StorageNode> node, bool bWritable)
    : m_node(std::move(node)), m_bWritable(bWritable) {}

// An empty tree whose root handle is writable.
CStoragePtr CStorage::fnCreateRoot() {
    return std::make_shared<CStorage>(std::make_shared<StorageNode>(), true);
}

bool CStorage::fnIsCompoundFile(const QByteArray& fileBytes) {
    static const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Both the minimum size and the eight-byte signature must hold.
    return fileBytes.size() >= 512 && std::memcmp(fileBytes.constData(), sig, 8) == 0;
}

// out is cleared first, so on failure the caller never holds an earlier storage. The mode only
// sets the handle's writability; the tree lives in memory and is never written back to fileBytes.
HRESULT CStorage::fnOpenMemory(const QByteArray& fileBytes, CStoragePtr& out, std::uint32_t mode,
                               QString* pReason) {
    out.reset();
    auto root = std::make_shared<StorageNode>();
    QString reason;
    const HRESULT hr = fnReadCompoundFile(fileBytes, *root, reason);
    if (fnFailed(hr)) {
        if (pReason)
            *pReason = reason;
        return hr;
    }
    out = std::make_shared<CStorage>(std::move(root), fnHasWriteAccess(mode));
    return S_OK;
}

HRESULT CStorage::fnOpenFile(const QString& path, CStoragePtr& out, std::uint32_t mode, QString* pReason) {
    out.reset();
    // Only a regular file: a FIFO's open would wait for a writer, a device's read never end.
    QFile f;
    QString why;
    if (!fnOpenRegularFile(f, path, &why)) {
        if (pReason)
            *pReason = why;
        // A file that exists but cannot be opened as a regular file counts as denied. Anything
        // else, such as a missing path, counts as not found.
        return QFileInfo(path).isFile() ? E_ACCESSDENIED : STG_E_FILENOTFOUND;
    }
    // Not read at all when the reader would refuse it for its size.
    if (f.size() > kMaxCompoundFileBytes) {
        if (pReason)
            *pReason =
                fnUiString(63617, "The compound file is larger than %1 MB").arg(kMaxCompoundFileBytes >> 20);
        return STG_E_INSUFFICIENTMEMORY;
    }
    const QByteArray bytes = f.readAll();
    // A short read is a failure even though some bytes arrived.
    if (bytes.size() != f.size()) {
        if (pReason)
            *pReason = fnUiString(63571, "Cannot read \"%1\": %2").arg(path, f.errorString());
        return STG_E_READFAULT;
    }
    f.close();
    return fnOpenMemory(bytes, out, mode, pReason);
}

HRESULT CStorage::fnSaveToMemory(QByteArray& out, QString* pReason) const {
    QString reason;
    const HRESULT hr = fnWriteCompoundFile(*m_node, out, reason);
    if (fnFailed(hr) && pReason)
        *pReason = reason;
    return hr;
}

// The whole file is built in memory first, so a failure there never touches the target. The write
// then goes through the helper that leaves the old file intact on failure.
HRESULT CStorage::fnSaveToFile(const QString& path, QString* pReason) const {
    QByteArray bytes;
    QString reason;
    const HRESULT hr = fnSaveToMemory(bytes, &reason);
    if (fnFailed(hr)) {
        if (pReason)
            *pReason = fnUiString(63563, "Cannot save \"%1\": %2").arg(path, reason);
        return hr;
    }
    return fnWriteFileSafely(path, bytes, pReason);
}

HRESULT CStorage::fnCheckName(const QString& name) {
    // Length counts UTF-16 code units, so at most 31 of them; the characters themselves are not
    // checked.
    if (name.isEmpty() || name.size() > kMaxStorageNameUnits)
        return STG_E_INVALIDNAME;
    return S_OK;
}

// A child holds either a stream or a storage; these name the member for each kind, so that one
// create and one open serve both.
template <typename Element> struct ChildSlot;
// Pointers to the member of StorageNode::Child that holds each kind, and to the member holding the
// other kind.
template <> struct ChildSlot<CStream> {
    using Node = StreamNode;
    static constexpr std::shared_ptr<StreamNode> StorageNode::Child::*mine = &StorageNode::Child::stream;
    static constexpr std::shared_ptr<StorageNode> StorageNode::Child::*other = &StorageNode::Child::storage;
};
template <> struct ChildSlot<CStorage> {
    using Node = StorageNode;
    static constexpr std::shared_ptr<StorageNode> StorageNode::Child::*mine = &StorageNode::Child::storage;
    static constexpr std::shared_ptr<StreamNode> StorageNode::Child::*other = &StorageNode::Child::stream;
};

// The child named may be replaced only with STGM_CREATE; a replaced child loses its other kind.
template <typename Element>
static HRESULT fnCreateChild(StorageNode& parent, bool bWritable, const QString& name, std::uint32_t mode,
                             std::shared_ptr<Element>& out) {
    using Slot = ChildSlot<Element>;
    out.reset();
    // Checks run in this order: name, mode, parent writability, fault, then existence. So a bad
    // name or mode fails without counting an operation.
    RETURN_IF_FAILED(CStorage::fnCheckName(name));
    if (!fnHasWriteAccess(mode))
        return STG_E_INVALIDFLAG;
    if (!bWritable)
        return STG_E_ACCESSDENIED;
    if (fnStorageFaultStrikes())
        return g_faultHr.load();
    StorageNode::Child* c = parent.find(name);
    if (c && !(mode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    auto node = std::make_shared<typename Slot::Node>();
    // A replaced child keeps its place in the parent's list. Handles to its old node keep that
    // node but are cut off from the tree.
    if (c) {
        c->name = name;
        (c->*Slot::other).reset();
        c->*Slot::mine = node;
    } else {
        StorageNode::Child added{name, nullptr, nullptr};
        added.*Slot::mine = node;
        parent.children.push_back(std::move(added));
    }
    out = std::make_shared<Element>(std::move(node), true);
    return S_OK;
}

// A child named for the other kind is reported as not found.
template <typename Element>
static HRESULT fnOpenChild(StorageNode& parent, bool bWritable, const QString& name, std::uint32_t mode,
                           std::shared_ptr<Element>& out) {
    using Slot = ChildSlot<Element>;
    out.reset();
    RETURN_IF_FAILED(CStorage::fnCheckName(name));
    // A read-only request on a writable parent gives a read-only handle; the new handle shares the
    // child's node.
    const bool write = fnHasWriteAccess(mode);
    if (write && !bWritable)
        return STG_E_ACCESSDENIED;
    StorageNode::Child* c = parent.find(name);
    if (!c || !(c->*Slot::mine))
        return STG_E_FILENOTFOUND;
    out = std::make_shared<Element>(c->*Slot::mine, write);
    return S_OK;
}

HRESULT CStorage::fnCreateStream(const QString& name, std::uint32_t mode, CStreamPtr& out) {
    return fnCreateChild(*m_node, m_bWritable, name, mode, out);
}

HRESULT CStorage::fnCreateStorage(const QString& name, std::uint32_t mode, CStoragePtr& out) {
    return fnCreateChild(*m_node, m_bWritable, name, mode, out);
}

HRESULT CStorage::fnOpenStream(const QString& name, std::uint32_t mode, CStreamPtr& out) {
    return fnOpenChild(*m_node, m_bWritable, name, mode, out);
}

HRESULT CStorage::fnOpenStorage(const QString& name, std::uint32_t mode, CStoragePtr& out) {
    return fnOpenChild(*m_node, m_bWritable, name, mode, out);
}

// Always creates or replaces the stream, counting one operation for the creation but none for the
// content.
HRESULT CStorage::fnWriteStream(const QString& name, const QByteArray& bytes) {
    CStreamPtr s;
    const HRESULT hr = fnCreateStream(name, STGM_CREATE_RW, s);
    if (fnFailed(hr))
        return hr;
    return s->fnWriteAll(bytes);
}

// Reads a stream without opening a handle, so it works on a read-only storage too.
HRESULT CStorage::fnReadStream(const QString& name, QByteArray& out) const {
    RETURN_IF_FAILED(fnCheckName(name));
    StorageNode::Child* c = m_node->find(name);
    if (!c || !c->stream)
        return STG_E_FILENOTFOUND;
    out = c->stream->fnOwnedCopy();
    return S_OK;
}

// Children are listed in insertion order, with size 0 for storages.
QList<CStorageChild> CStorage::fnListChildren() const {
    QList<CStorageChild> list;
    for (const StorageNode::Child& c : m_node->children) {
        CStorageChild e;
        e.strName = c.name;
        e.bStorage = c.storage != nullptr;
        e.nSize = c.stream ? c.stream->data.size() : 0;
        list.append(e);
    }
    return list;
}
