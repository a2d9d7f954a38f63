/*
 * Serializes a StorageNode tree into a compound file image held in one QByteArray.
 * CompoundFileWriter works in three steps that share its members, and each step reads what the one
 * before it stored, so they must run in this order. fnCollect flattens the tree breadth first into
 * m_entries and links each storage's children as a balanced sibling tree. fnLayOut counts the
 * sectors and gives every stream its start. fnWrite fills one zeroed buffer with the header, the
 * allocation tables, the directory and the stream bytes. A limit that is passed throws
 * WriteRefusal, and fnWriteCompoundFile turns it into an HRESULT and a reason.
 */
#include "foundation/CompoundWriter.h"

#include "foundation/CompoundFormat.h"
#include "foundation/CompoundReader.h"
#include "foundation/Storage.h"
#include "foundation/UiText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

using storage_detail::StorageNode;
using storage_detail::StreamNode;

using namespace compound_format;

namespace {
constexpr qint64 kSectorSize = 512;
// A sector holds 128 four-byte sector numbers, so each allocation table sector and each DIFAT
// sector carries that many entries.
constexpr qint64 kIdsPerSector = kSectorSize / 4;
constexpr qint64 kEntriesPerSector = kSectorSize / kEntrySize;
// The colour bytes written into each directory entry.
constexpr std::uint8_t kRed = 0, kBlack = 1;

// Writes v little-endian, low byte first, whatever the host's byte order.
void fnPut16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void fnPut32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds up for positive b: 100 bytes in 64-byte mini sectors gives (100 + 63) / 64 = 2.
qint64 fnCeilDiv(qint64 a, qint64 b) {
    return (a + b - 1) / b;
}

// Thrown inside the writer, caught at its entry.
struct WriteRefusal {
    HRESULT hr;
    QString reason;
};

// One directory entry as it will be written. Its index in m_entries is its directory number, and
// left, right and child hold such numbers. name points into the caller's tree, so that tree must
// outlive the write. start and size get their final values in fnLayOut.
struct WriteEntry {
    const QString* name = nullptr;
    std::uint8_t type = kTypeStorage;
    std::uint8_t colour = kBlack;
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    std::uint32_t start = kEndOfChain;
    qint64 size = 0;
    const StorageNode* storage = nullptr;
    const StreamNode* stream = nullptr;
    // Nesting depth below the root entry, whose depth is 0. Only storages are checked against
    // kMaxCompoundDepth.
    int depth = 0;
};

// Siblings are kept in a red-black tree ordered as the format orders names: the shorter name
// first, names of one length unit by unit in upper case.
bool fnNameLess(const QString& a, const QString& b) {
    // Example: "Zz" sorts before "abc" by length alone, and "ab" against "AB" is neither less nor
    // greater, so the sort below breaks that tie with a second key.
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char32_t x = QChar::toUpper(a[i].unicode()), y = QChar::toUpper(b[i].unicode());
        if (x != y)
            return x < y;
    }
    return false;
}

// Holds the state of one write. fnWriteCompoundFile makes a fresh object for each call, since
// m_entries is only ever appended to.
class CompoundFileWriter {
public:
    void fnRun(const StorageNode& root, QByteArray& out) {
        fnCollect(root);
        fnLayOut();
        fnWrite(out);
    }

private:
    [[noreturn]] static void fnRefuse(HRESULT hr, const QString& reason) { throw WriteRefusal{hr, reason}; }

    // --- the directory, breadth first, without recursion ---
    void fnCollect(const StorageNode& root) {
        // The root goes in first, so it is entry 0.
        WriteEntry r;
        r.type = kTypeRoot;
        r.storage = &root;
        m_entries.push_back(r);
        std::vector<std::uint32_t> order;
        std::vector<const QString*> names;
        // m_entries grows while this loop walks it, because each storage appends its children at
        // the end, which visits the tree breadth first without recursion. The loop works by index,
        // not by reference, so the push_back reallocations do no harm.
        for (size_t at = 0; at < m_entries.size(); ++at) {
            // A stream has no children to walk.
            if (!m_entries[at].storage)
                continue;
            const StorageNode& node = *m_entries[at].storage;
            const int depth = m_entries[at].depth;
            // Checked before any child is appended, so the refusal costs no allocation.
            if (node.children.size() > static_cast<size_t>(kMaxCompoundChildren))
                fnRefuse(
                    STG_E_WRITEFAULT,
                    fnUiString(63619, "A storage holds more than %1 elements").arg(kMaxCompoundChildren));
            order.clear();
            names.clear();
            for (const StorageNode::Child& c : node.children) {
                fnCheckName(c.name);
                names.push_back(&c.name);
                WriteEntry e;
                e.name = &c.name;
                e.depth = depth + 1;
                if (c.storage) {
                    // Only storages count against the depth limit, since only they hold further
                    // entries.
                    if (e.depth > kMaxCompoundDepth)
                        fnRefuse(STG_E_WRITEFAULT,
                                 fnUiString(63620, "The storages nest deeper than %1 levels")
                                     .arg(kMaxCompoundDepth));
                    e.storage = c.storage.get();
                } else {
                    e.type = kTypeStream;
                    e.stream = c.stream.get();
                    // A child with no stream object is written as an empty stream.
                    e.size = e.stream ? e.stream->data.size() : 0;
                    // A single stream over the file limit is refused here, before the layout adds
                    // the streams together.
                    if (e.size > kMaxCompoundFileBytes)
                        fnFileTooLarge();
                }
                // Records the child's future directory number for the sort below.
                order.push_back(static_cast<std::uint32_t>(m_entries.size()));
                m_entries.push_back(e);
            }
            // The reader refuses a storage holding two names it cannot tell apart.
            if (const QString* twice = storage_detail::fnRepeatedName(names))
                fnRefuse(STG_E_INVALIDNAME, fnUiString(63612, "A storage holds \"%1\" twice").arg(*twice));
            // Names equal in the format's order (which no storage holds) still sort one way, so
            // that a file read back and written again gives the same bytes.
            std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
                const QString &x = *m_entries[a].name, &y = *m_entries[b].name;
                return fnNameLess(x, y) || (!fnNameLess(y, x) && x < y);
            });
            // Mid-split keeps every level but the last full; the last one red keeps it a
            // red-black tree.
            const int lastLevel = std::bit_width(order.size()) - 1;
            // Example: five children give bit_width(5) - 1 = 2 as the last level. The middle name
            // becomes the storage's child, and the first and fourth names in order, the only ones
            // on level 2, are red. With no children, child stays kNoStream.
            m_entries[at].child = fnBuildSiblings(order, 0, order.size(), 0, lastLevel);
        }
    }

    std::uint32_t fnBuildSiblings(const std::vector<std::uint32_t>& order, size_t lo, size_t hi, int level,
                                  int lastLevel) {
        // An empty range ends a branch with no sibling.
        if (lo >= hi)
            return kNoStream;
        // The middle of the sorted range becomes the root of this subtree, so every left sibling
        // sorts before it and every right one after it.
        const size_t mid = lo + (hi - lo) / 2;
        WriteEntry& e = m_entries[order[mid]];
        // A lone child (lastLevel 0) stays black, because level > 0 fails.
        e.colour = level == lastLevel && level > 0 ? kRed : kBlack;
        e.left = fnBuildSiblings(order, lo, mid, level + 1, lastLevel);
        e.right = fnBuildSiblings(order, mid + 1, hi, level + 1, lastLevel);
        return order[mid];
    }

    static void fnCheckName(const QString& name) {
        // kMaxNameUnits counts UTF-16 units, as QString::size does.
        if (name.isEmpty() || name.size() > kMaxNameUnits)
            fnRefuse(
                STG_E_INVALIDNAME,
                fnUiString(63621, "The element name \"%1\" is empty or longer than 31 characters").arg(name));
        if (name.contains(QChar(0)))
            fnRefuse(STG_E_INVALIDNAME, fnUiString(63622, "An element name holds a zero character"));
    }

    [[noreturn]] static void fnFileTooLarge() {
        fnRefuse(STG_E_INSUFFICIENTMEMORY, fnUiString(63623, "The compound file would be larger than %1 MB")
                                               .arg(kMaxCompoundFileBytes >> 20));
    }

    // --- where everything goes ---
    void fnLayOut() {
        // A stream below kMiniStreamCutoff is packed into the mini stream in 64-byte mini sectors.
        // A larger one takes whole 512-byte sectors, and an empty stream takes neither.
        qint64 miniSectors = 0, bigSectors = 0;
        for (const WriteEntry& e : m_entries) {
            if (e.type != kTypeStream || e.size == 0)
                continue;
            if (e.size < kMiniStreamCutoff)
                miniSectors += fnCeilDiv(e.size, kMiniSectorSize);
            else
                bigSectors += fnCeilDiv(e.size, kSectorSize);
            // Checked as it grows, so no sum overflows.
            if ((miniSectors * kMiniSectorSize + bigSectors * kSectorSize) > kMaxCompoundFileBytes)
                fnFileTooLarge();
        }
        m_miniSectors = miniSectors;
        m_miniStreamBytes = miniSectors * kMiniSectorSize;
        // The directory takes whole sectors, and fnWriteDirectory writes the spare slots as unused
        // entries.
        m_dirSectors = fnCeilDiv(static_cast<qint64>(m_entries.size()), kEntriesPerSector);
        // One mini table entry per mini sector, kIdsPerSector of them to a sector.
        m_miniFatSectors = fnCeilDiv(miniSectors, kIdsPerSector);
        // The mini stream itself lives in regular sectors: 100 mini sectors are 6400 bytes, which
        // need 13 sectors.
        m_miniStreamSectors = fnCeilDiv(m_miniStreamBytes, kSectorSize);
        const qint64 data = m_dirSectors + m_miniFatSectors + m_miniStreamSectors + bigSectors;
        // The allocation table covers itself and the sectors that list it.
        qint64 fat = 0, difat = 0;
        // Adding table sectors can itself need more table sectors, so the counts are raised until
        // they stop changing. Example: data 10 gives f = 1 and d = 0, and the second pass, over 11
        // sectors, gives 1 again, so the loop stops. Past kHeaderDifatEntries table sectors, each
        // DIFAT sector lists kIdsPerSector - 1 of them.
        for (;;) {
            const qint64 f = fnCeilDiv(data + fat + difat, kIdsPerSector);
            const qint64 d =
                f > kHeaderDifatEntries ? fnCeilDiv(f - kHeaderDifatEntries, kIdsPerSector - 1) : 0;
            if (f == fat && d == difat)
                break;
            fat = f;
            difat = d;
        }
        m_fatSectors = fat;
        m_difatSectors = difat;
        m_totalSectors = data + fat + difat;
        // The + 1 is the header, which takes one sector's worth of bytes before sector 0.
        if ((m_totalSectors + 1) * kSectorSize > kMaxCompoundFileBytes)
            fnFileTooLarge();
        // Order in the file: the allocation table from sector 0, then DIFAT, directory, mini table
        // and mini stream, then the large streams one after another.
        m_firstDifat = fat;
        m_firstDir = fat + difat;
        m_firstMiniFat = m_firstDir + m_dirSectors;
        m_firstMiniStream = m_firstMiniFat + m_miniFatSectors;
        qint64 nextBig = m_firstMiniStream + m_miniStreamSectors;
        qint64 nextMini = 0;
        for (WriteEntry& e : m_entries) {
            if (e.type == kTypeRoot) {
                // The root entry carries the mini stream's start and size. With no small streams,
                // it has no chain.
                e.start = m_miniStreamBytes > 0 ? static_cast<std::uint32_t>(m_firstMiniStream) : kEndOfChain;
                e.size = m_miniStreamBytes;
            } else if (e.type == kTypeStorage) {
                // A storage has no data, so its start is written as 0.
                e.start = 0;
            } else if (e.size == 0) {
                e.start = kEndOfChain;
            } else if (e.size < kMiniStreamCutoff) {
                // Small streams are numbered in mini sectors from the start of the mini stream,
                // and large ones in sectors of the file. Each stream gets one unbroken run.
                e.start = static_cast<std::uint32_t>(nextMini);
                nextMini += fnCeilDiv(e.size, kMiniSectorSize);
            } else {
                e.start = static_cast<std::uint32_t>(nextBig);
                nextBig += fnCeilDiv(e.size, kSectorSize);
            }
        }
    }

    // --- the bytes ---
    char* fnSector(qint64 s) { return m_out + (s + 1) * kSectorSize; }

    // A chain of n sectors from first, one after the other, in the table.
    static void fnChain(char* table, qint64 first, qint64 n) {
        // Each entry points to the next sector, and the last holds kEndOfChain. Example: first 5
        // and n 3 give 5 to 6, 6 to 7 and 7 to the end. With n 0 nothing is written.
        for (qint64 i = 0; i < n; ++i)
            fnPut32(table + 4 * (first + i),
                    i + 1 < n ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain);
    }

    void fnWrite(QByteArray& out) {
        // The file starts zero-filled, so unused header fields, the tails of names and the padding
        // after each stream stay zero.
        QByteArray file((m_totalSectors + 1) * kSectorSize, '\0');
        m_out = file.data();
        fnWriteHeader();

        // The allocation table lies in sectors 0 .. fat-1, one sector after another.
        std::vector<char> fat(static_cast<size_t>(m_fatSectors * kSectorSize), '\xFF');
        // The table is built apart from the file and copied in at once. A slot that no chain sets
        // keeps the fill of all-ones bytes.
        char* t = fat.data();
        for (qint64 i = 0; i < m_fatSectors; ++i)
            fnPut32(t + 4 * i, kFatSector);
        for (qint64 i = 0; i < m_difatSectors; ++i)
            fnPut32(t + 4 * (m_firstDifat + i), kDifatSector);
        fnChain(t, m_firstDir, m_dirSectors);
        fnChain(t, m_firstMiniFat, m_miniFatSectors);
        fnChain(t, m_firstMiniStream, m_miniStreamSectors);
        // Only large streams are chained here; small ones are chained in the mini table below.
        for (const WriteEntry& e : m_entries)
            if (e.type == kTypeStream && e.size >= kMiniStreamCutoff)
                fnChain(t, e.start, fnCeilDiv(e.size, kSectorSize));
        // The table's sectors are consecutive from sector 0, so one copy places the whole table.
        std::memcpy(fnSector(0), fat.data(), fat.size());

        // The FAT sectors past the 109 the header lists.
        for (qint64 d = 0; d < m_difatSectors; ++d) {
            char* p = fnSector(m_firstDifat + d);
            std::memset(p, 0xFF, kSectorSize);
            // Example: with 200 table sectors, DIFAT sector 0 lists sectors 109 to 199 in its
            // first 91 slots, and the rest of its slots keep the all-ones fill.
            for (qint64 i = 0; i < kIdsPerSector - 1; ++i) {
                const qint64 f = kHeaderDifatEntries + d * (kIdsPerSector - 1) + i;
                if (f < m_fatSectors)
                    fnPut32(p + 4 * i, static_cast<std::uint32_t>(f));
            }
            // The last slot links to the next DIFAT sector, or ends the chain.
            fnPut32(p + 4 * (kIdsPerSector - 1),
                    d + 1 < m_difatSectors ? static_cast<std::uint32_t>(m_firstDifat + d + 1) : kEndOfChain);
        }

        fnWriteDirectory();

        // The mini allocation table and the mini stream.
        if (m_miniFatSectors > 0) {
            // Mini sector k lies at byte k * 64 from the first sector of the mini stream, which
            // works only because the mini stream's sectors are consecutive.
            char* mt = fnSector(m_firstMiniFat);
            std::memset(mt, 0xFF, static_cast<size_t>(m_miniFatSectors * kSectorSize));
            char* ms = fnSector(m_firstMiniStream);
            for (const WriteEntry& e : m_entries) {
                if (e.type != kTypeStream || e.size == 0 || e.size >= kMiniStreamCutoff)
                    continue;
                fnChain(mt, e.start, fnCeilDiv(e.size, kMiniSectorSize));
                // Only e.size bytes are copied, so the rest of the last mini sector stays zero.
                std::memcpy(ms + qint64(e.start) * kMiniSectorSize, e.stream->data.constData(),
                            static_cast<size_t>(e.size));
            }
        }
        for (const WriteEntry& e : m_entries)
            if (e.type == kTypeStream && e.size >= kMiniStreamCutoff)
                std::memcpy(fnSector(e.start), e.stream->data.constData(), static_cast<size_t>(e.size));
        // Assigned last, so a refusal or a failed allocation before this point leaves out
        // unchanged.
        out = std::move(file);
    }

    void fnWriteHeader() {
        static const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        char* h = m_out;
        std::memcpy(h, sig, 8);
        fnPut16(h + 0x18, 0x003E); // minor version
        fnPut16(h + 0x1A, 0x0003); // major version: 512-byte sectors
        fnPut16(h + 0x1C, 0xFFFE); // little-endian
        fnPut16(h + 0x1E, 9);      // sector shift
        fnPut16(h + 0x20, 6);      // mini sector shift
        // The header's fields sit at the format's fixed offsets; only the counts and starts that
        // fnLayOut found vary.
        fnPut32(h + 0x2C, static_cast<std::uint32_t>(m_fatSectors));
        fnPut32(h + 0x30, static_cast<std::uint32_t>(m_firstDir));
        fnPut32(h + 0x38, static_cast<std::uint32_t>(kMiniStreamCutoff));
        // kEndOfChain when there is no mini table, and likewise below when there is no DIFAT.
        fnPut32(h + 0x3C, m_miniFatSectors > 0 ? static_cast<std::uint32_t>(m_firstMiniFat) : kEndOfChain);
        fnPut32(h + 0x40, static_cast<std::uint32_t>(m_miniFatSectors));
        fnPut32(h + 0x44, m_difatSectors > 0 ? static_cast<std::uint32_t>(m_firstDifat) : kEndOfChain);
        fnPut32(h + 0x48, static_cast<std::uint32_t>(m_difatSectors));
        // The header slots list table sectors 0 to 108 by number, which equals their index because
        // the table starts at sector 0. Slots past the table's count get kFreeSector.
        for (int i = 0; i < kHeaderDifatEntries; ++i)
            fnPut32(h + 0x4C + 4 * i, i < m_fatSectors ? static_cast<std::uint32_t>(i) : kFreeSector);
    }

    void fnWriteDirectory() {
        char* dir = fnSector(m_firstDir);
        const qint64 nSlots = m_dirSectors * kEntriesPerSector;
        for (qint64 i = 0; i < nSlots; ++i) {
            char* p = dir + i * kEntrySize;
            if (i >= static_cast<qint64>(m_entries.size())) {
                // An unused entry links nowhere.
                fnPut32(p + 0x44, kNoStream);
                fnPut32(p + 0x48, kNoStream);
                fnPut32(p + 0x4C, kNoStream);
                continue;
            }
            const WriteEntry& e = m_entries[static_cast<size_t>(i)];
            static const QString rootName = QStringLiteral("Root Entry");
            const QString& name = e.type == kTypeRoot ? rootName : *e.name;
            for (qsizetype u = 0; u < name.size(); ++u)
                fnPut16(p + 2 * u, name[u].unicode());
            // The name's length in bytes, counting the terminating zero unit: "Data" gives (4 + 1)
            // * 2 = 10. The zero unit itself is already there from the zeroed buffer.
            fnPut16(p + 0x40, static_cast<std::uint16_t>((name.size() + 1) * 2));
            p[0x42] = static_cast<char>(e.type);
            p[0x43] = static_cast<char>(e.colour);
            fnPut32(p + 0x44, e.left);
            fnPut32(p + 0x48, e.right);
            fnPut32(p + 0x4C, e.child);
            fnPut32(p + 0x74, e.start);
            // A 32-bit size is enough, because the file is at most kMaxCompoundFileBytes.
            fnPut32(p + 0x78, static_cast<std::uint32_t>(e.size));
        }
    }

    std::vector<WriteEntry> m_entries;
    char* m_out = nullptr;
    qint64 m_miniSectors = 0, m_miniStreamBytes = 0;
    qint64 m_dirSectors = 0, m_miniFatSectors = 0, m_miniStreamSectors = 0;
    qint64 m_fatSectors = 0, m_difatSectors = 0, m_totalSectors = 0;
    qint64 m_firstDifat = 0, m_firstDir = 0, m_firstMiniFat = 0, m_firstMiniStream = 0;
};
} // namespace

// Runs one write on a fresh writer and turns a refusal or std::bad_alloc into an HRESULT and a
// reason. On success, reason is left as it was.
HRESULT fnWriteCompoundFile(const StorageNode& root, QByteArray& out, QString& reason) {
    try {
        CompoundFileWriter().fnRun(root, out);
    } catch (const WriteRefusal& r) {
        reason = r.reason;
        return r.hr;
    } catch (const std::bad_alloc&) {
        reason = fnUiString(63624, "Not enough memory to write the compound file");
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}
