/*
 * Parses a compound file held wholly in memory into a tree of storage and stream nodes, and
 * refuses a damaged layout with a reason and an HRESULT. fnReadCompoundFile first screens the
 * signature and size. Reader then runs in a fixed order: header, allocation table, directory, mini
 * allocation table, the tree of entries, the mini stream, and last each stream's bytes. Bitmaps
 * record every sector and mini sector as it is claimed, so shared or circular chains are caught.
 * Each check throws Refusal, which the entry point catches, and the caller's root is replaced only
 * after the whole read succeeds.
 */
#include "foundation/CompoundReader.h"

#include "foundation/CompoundFormat.h"
#include "foundation/FileIO.h"
#include "foundation/Storage.h"
#include "foundation/UiText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

#include <QSysInfo>

using storage_detail::StorageNode;
using storage_detail::StreamNode;

using namespace compound_format;

namespace {
// Thrown inside the reader, caught at its entry.
struct Refusal {
    // The code returned to the caller: STG_E_DOCFILECORRUPT unless a header check names
    // STG_E_INVALIDHEADER.
    HRESULT hr;
    QString reason;
};

// Never returns: every failed check leaves the reader here and unwinds to fnReadCompoundFile.
[[noreturn]] void fnRefuse(const QString& reason, HRESULT hr = STG_E_DOCFILECORRUPT) {
    throw Refusal{hr, reason};
}

// Reads a little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters; bytes 01 02 03 04 give 0x04030201.
std::uint32_t fnGet32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t fnGet16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

// One directory entry as read; empty slots keep these defaults, with no links and no name.
struct Entry {
    QString name;
    std::uint8_t type = kTypeEmpty;
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    std::uint32_t start = kEndOfChain;
    qint64 size = 0;
};

class Reader {
public:
    // The streams are views into the buffer of the file where their sectors lie one after the
    // other; the buffer is kept by a copy of the caller's array (a deep one when that array does
    // not own its bytes).
    explicit Reader(const QByteArray& file) : m_file(file), m_backing(file) {
        if (!m_backing.data_ptr().isMutable())
            m_backing = QByteArray(file.constData(), file.size());
        // The base is taken from the array the reader keeps, so every view points into bytes that
        // stream nodes can hold alive through their backing.
        m_base = m_backing.constData();
    }

    // Each step needs the ones before it: chains follow the FAT, the mini stream's start and size
    // come from the root entry, and streams are read only after the tree has listed them and
    // checked the sum of their sizes.
    void fnRead(StorageNode& root) {
        fnReadHeader();
        fnReadFat();
        fnReadDirectory();
        fnReadMiniFat();
        std::vector<std::pair<std::uint32_t, StreamNode*>> streams;
        fnBuildTree(root, streams);
        fnReadMiniStream();
        for (const auto& [index, node] : streams)
            fnReadStream(m_entries[index], *node);
    }

private:
    // --- sectors ---
    const char* fnSector(std::uint32_t s) const {
        // The header takes the first sector's room, so sector 0 follows it; with 512-byte sectors,
        // sector 3 starts at byte (3+1)*512 = 2048.
        return m_base + (static_cast<qint64>(s) + 1) * m_sectorSize;
    }
    // Every sector belongs to one table or one stream; a second claim is a crafted file.
    void fnClaim(std::uint32_t s) {
        // m_sectorCount counts only whole sectors after the header, so a claimed sector lies
        // wholly inside the file.
        if (s >= m_sectorCount)
            fnRefuse(fnUiString(63591, "A sector chain points past the end of the file"));
        if (m_owned[s])
            fnRefuse(fnUiString(63592, "Two chains of the compound file share a sector"));
        m_owned[s] = true;
    }
    std::uint32_t fnNext(std::uint32_t s) const {
        // This bounds only the table lookup; the FAT may list more entries than the file has
        // sectors, and fnClaim bounds those.
        if (s >= m_fat.size())
            fnRefuse(fnUiString(63593, "A sector chain points outside the allocation table"));
        return m_fat[s];
    }
    // The sectors of a chain up to its end; at most every sector of the file, each claimed once.
    std::vector<std::uint32_t> fnChain(std::uint32_t start) {
        std::vector<std::uint32_t> chain;
        // A start of kEndOfChain yields an empty chain, and a circle stops at its first repeated
        // sector, which fails fnClaim.
        for (std::uint32_t s = start; s != kEndOfChain; s = fnNext(s)) {
            // Markers above kMaxRegularSector (free, FAT, DIFAT) are not data sectors and cannot
            // appear inside a chain.
            if (s > kMaxRegularSector)
                fnRefuse(fnUiString(63594, "A sector chain of the compound file is broken"));
            fnClaim(s);
            chain.push_back(s);
        }
        return chain;
    }

    // --- header and tables ---
    void fnReadHeader() {
        const char* h = m_file.constData();
        // The sector shift at 0x1E: 9 gives 512-byte sectors and 12 gives 4096-byte sectors.
        const std::uint16_t shift = fnGet16(h + 0x1E);
        if (shift != 9 && shift != 12)
            fnRefuse(fnUiString(63595, "The compound file header names an unknown sector size"),
                     STG_E_INVALIDHEADER);
        // Only mini sector shift 6 (64 bytes) with a 4096-byte cutoff matches kMiniSectorSize and
        // kMiniStreamCutoff.
        if (fnGet16(h + 0x20) != 6 || fnGet32(h + 0x38) != kMiniStreamCutoff)
            fnRefuse(fnUiString(63596, "The compound file header names an unknown mini sector layout"),
                     STG_E_INVALIDHEADER);
        m_sectorSize = 1 << shift;
        m_wide = shift == 12;
        if (m_file.size() < m_sectorSize)
            fnRefuse(fnUiString(63597, "The compound file is shorter than its header"), STG_E_INVALIDHEADER);
        // A trailing partial sector is dropped: 512*5+100 bytes give 5 blocks less the header, so
        // 4 sectors.
        const qint64 sectors = m_file.size() / m_sectorSize - 1;
        // Capped so that a sector number in range never reaches the marker values.
        m_sectorCount = static_cast<std::uint32_t>(std::min<qint64>(sectors, kMaxRegularSector));
        m_owned.assign(m_sectorCount, false);
    }

    void fnReadFat() {
        const char* h = m_file.constData();
        // The header's counts of FAT sectors (0x2C) and of DIFAT sectors (0x48).
        const std::uint32_t fatCount = fnGet32(h + 0x2C);
        const std::uint32_t difatCount = fnGet32(h + 0x48);
        // Each of these tables takes a sector of the file.
        if (fatCount > m_sectorCount || difatCount > m_sectorCount)
            fnRefuse(fnUiString(63598, "The compound file's allocation table is larger than the file"));
        std::vector<std::uint32_t> fatSectors;
        fatSectors.reserve(fatCount);
        // The header itself lists the first 109 FAT sector numbers; only as many as fatCount are
        // taken.
        for (int i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(fnGet32(h + 0x4C + 4 * i));
        // Each DIFAT sector holds FAT sector numbers and, in its last slot, the next DIFAT sector:
        // 127 numbers per 512-byte sector.
        const int perDifat = m_sectorSize / 4 - 1;
        std::uint32_t d = fnGet32(h + 0x44);
        // difatCount limits the hops, the walk ends once enough FAT sectors are known, and
        // claiming each DIFAT sector stops a circle.
        for (std::uint32_t n = 0; n < difatCount && fatSectors.size() < fatCount; ++n) {
            fnClaim(d);
            const char* p = fnSector(d);
            for (int i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(fnGet32(p + 4 * i));
            d = fnGet32(p + 4 * perDifat);
        }
        if (fatSectors.size() < fatCount)
            fnRefuse(fnUiString(63599, "The compound file's allocation table is incomplete"));
        const int perSector = m_sectorSize / 4;
        m_fat.reserve(static_cast<size_t>(fatCount) * perSector);
        for (std::uint32_t s : fatSectors) {
            // FAT sectors are claimed too, so no stream chain can later reuse them.
            fnClaim(s);
            const char* p = fnSector(s);
            for (int i = 0; i < perSector; ++i)
                m_fat.push_back(fnGet32(p + 4 * i));
        }
    }

    void fnReadDirectory() {
        const std::vector<std::uint32_t> chain = fnChain(fnGet32(m_file.constData() + 0x30));
        if (chain.empty())
            fnRefuse(fnUiString(63600, "The compound file has no directory"));
        // 4 entries per 512-byte sector, 32 per 4096-byte sector.
        const int perSector = m_sectorSize / kEntrySize;
        // Every slot gets an Entry, empty or not, so an entry's index equals its position in the
        // directory stream.
        m_entries.resize(chain.size() * perSector);
        size_t i = 0;
        for (std::uint32_t s : chain) {
            const char* sector = fnSector(s);
            for (int k = 0; k < perSector; ++k, ++i) {
                const char* p = sector + k * kEntrySize;
                Entry& e = m_entries[i];
                e.type = static_cast<std::uint8_t>(p[0x42]);
                // An empty slot keeps its defaults; fnBuildTree refuses one that a link reaches.
                if (e.type == kTypeEmpty)
                    continue;
                const std::uint16_t nameBytes = fnGet16(p + 0x40);
                // The length counts bytes including the terminating zero, so it is even and at
                // most 64 (32 UTF-16 units).
                if (nameBytes > 64 || nameBytes % 2 != 0)
                    fnRefuse(fnUiString(63601, "Directory entry %1 has a damaged name").arg(i));
                int units = 0;
                // Counts units up to the first zero, within nameBytes/2 - 1 so that the terminator
                // is left out: a length of 10 bytes allows at most 4 units.
                while (units < nameBytes / 2 - 1 && fnGet16(p + 2 * units) != 0)
                    ++units;
                if (units > kMaxNameUnits)
                    fnRefuse(
                        fnUiString(63602, "Directory entry %1 has a name longer than 31 characters").arg(i));
                // A project repeats the same few names in every POU's storage ("Prop", "VarMap" ...).
                e.name = m_names.fnGet(p, units);
                e.left = fnGet32(p + 0x44);
                e.right = fnGet32(p + 0x48);
                e.child = fnGet32(p + 0x4C);
                e.start = fnGet32(p + 0x74);
                // Files of 512-byte sectors may leave the high half of the size undefined.
                const quint64 size = m_wide
                                         ? (static_cast<quint64>(fnGet32(p + 0x7C)) << 32) | fnGet32(p + 0x78)
                                         : fnGet32(p + 0x78);
                // A size beyond the whole file cannot be backed by its sectors, so it is refused
                // before any arithmetic uses it.
                if (size > static_cast<quint64>(m_file.size()))
                    fnRefuse(
                        fnUiString(63603, "Directory entry %1 claims more bytes than the file holds").arg(i));
                e.size = static_cast<qint64>(size);
            }
        }
        // Entry 0 must be the root: its child is the top of the tree, and its start and size
        // describe the mini stream.
        if (m_entries[0].type != kTypeRoot)
            fnRefuse(fnUiString(63604, "The compound file's directory has no root entry"));
    }

    void fnReadMiniFat() {
        const char* h = m_file.constData();
        const std::uint32_t count = fnGet32(h + 0x40);
        const std::uint32_t start = fnGet32(h + 0x3C);
        // A file with no small streams may have no mini FAT; a small stream with data then fails
        // its bounds check in fnReadStream.
        if (count == 0 || start == kEndOfChain)
            return;
        // The mini FAT's sectors are claimed like any chain, so they cannot overlap the directory
        // or a stream.
        const std::vector<std::uint32_t> chain = fnChain(start);
        const int perSector = m_sectorSize / 4;
        m_miniFat.reserve(chain.size() * perSector);
        for (std::uint32_t s : chain) {
            const char* p = fnSector(s);
            for (int i = 0; i < perSector; ++i)
                m_miniFat.push_back(fnGet32(p + 4 * i));
        }
    }

    // --- the tree, without recursion ---
    void fnBuildTree(StorageNode& root, std::vector<std::pair<std::uint32_t, StreamNode*>>& streams) {
        // Marks entries already linked; the root is marked first, so no link can lead back to it.
        std::vector<bool> seen(m_entries.size(), false);
        seen[0] = true;
        // The stream nodes of the file share one block (and one count of their users) in place of
        // an allocation each; a directory entry is linked once at most, so the block of all stream
        // entries, no larger than the directory, is never outgrown.
        const auto nStreamEntries = static_cast<size_t>(std::count_if(
            m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.type == kTypeStream; }));
        // Each stream node's shared pointer aliases this block, so the block lives as long as any
        // stream node does.
        auto block = std::make_shared<std::vector<StreamNode>>(nStreamEntries);
        size_t nextStream = 0;
        struct Pending {
            std::uint32_t entry;
            StorageNode* node;
            int depth;
        };
        // An explicit stack of storages waiting to be expanded, so a deeply nested file cannot
        // exhaust the call stack; depth counts levels below the root.
        std::vector<Pending> storages{{0, &root, 0}};
        std::vector<std::uint32_t> path;
        qint64 total = 0;
        while (!storages.empty()) {
            const Pending p = storages.back();
            storages.pop_back();
            if (p.depth > kMaxCompoundDepth)
                fnRefuse(fnUiString(63605, "The compound file's storages nest deeper than %1 levels")
                             .arg(kMaxCompoundDepth));
            // The children in the order of the sibling tree (left, entry, right).
            std::uint32_t cur = m_entries[p.entry].child;
            // The stack of an in-order walk of one storage's sibling tree: go left pushing
            // entries, then take the last one pushed and continue at its right.
            path.clear();
            int count = 0;
            // Children the node already holds are skipped by the distinct-name check, which covers
            // only those added here.
            const size_t firstChild = p.node->children.size();
            // Gathered first, so the storage's list is allocated once at its size.
            m_children.clear();
            for (;;) {
                while (cur != kNoStream) {
                    if (cur >= m_entries.size())
                        fnRefuse(fnUiString(63606, "A directory entry links outside the directory"));
                    // Each entry may be linked once across the whole directory, which ends circles
                    // and stops two storages from sharing a child.
                    if (seen[cur])
                        fnRefuse(
                            fnUiString(63607, "The directory entries link in a circle or share an entry"));
                    seen[cur] = true;
                    // The limit counts children of this storage alone; count restarts for each
                    // storage.
                    if (++count > kMaxCompoundChildren)
                        fnRefuse(
                            fnUiString(63608, "A storage of the compound file holds more than %1 elements")
                                .arg(kMaxCompoundChildren));
                    path.push_back(cur);
                    cur = m_entries[cur].left;
                }
                if (path.empty())
                    break;
                const std::uint32_t index = path.back();
                path.pop_back();
                const Entry& e = m_entries[index];
                // A child with an empty name could never be opened by name, so it is refused.
                if (e.name.isEmpty())
                    fnRefuse(fnUiString(63609, "Directory entry %1 has an empty name").arg(index));
                StorageNode::Child c;
                c.name = e.name;
                if (e.type == kTypeStorage) {
                    c.storage = std::make_shared<StorageNode>();
                    // The raw pointer stays valid because c's shared pointer keeps the node alive
                    // once c moves into the parent's list.
                    storages.push_back({index, c.storage.get(), p.depth + 1});
                } else if (e.type == kTypeStream) {
                    // Streams sharing one sector chain would multiply the file; the sum is
                    // checked before any stream is read.
                    total += e.size;
                    // For example, two 600-byte entries in a 1000-byte file total 1200 and are
                    // refused, even though each fits alone.
                    if (total > m_file.size())
                        fnRefuse(fnUiString(
                            63610, "The streams of the compound file claim more bytes than the file holds"));
                    // The aliasing constructor: it points at one element while sharing ownership
                    // of the whole block.
                    c.stream = std::shared_ptr<StreamNode>(block, &(*block)[nextStream++]);
                    // Only the entry index and the node are queued; their bytes are read once the
                    // mini stream is known.
                    streams.emplace_back(index, c.stream.get());
                } else {
                    fnRefuse(fnUiString(63611, "Directory entry %1 has an unknown kind").arg(index));
                }
                m_children.push_back(std::move(c));
                cur = e.right;
            }
            p.node->children.reserve(firstChild + m_children.size());
            std::move(m_children.begin(), m_children.end(), std::back_inserter(p.node->children));
            fnCheckDistinctNames(*p.node, firstChild);
        }
    }

    // A child the storage could not open by its name would be lost on the next save: the names
    // of one storage must differ in more than letter case, as the storage compares them.
    static void fnCheckDistinctNames(const StorageNode& node, size_t first) {
        // With fewer than two new children, no name can repeat.
        if (node.children.size() - first < 2)
            return;
        std::vector<const QString*> names;
        names.reserve(node.children.size() - first);
        for (size_t i = first; i < node.children.size(); ++i)
            names.push_back(&node.children[i].name);
        if (const QString* twice = storage_detail::fnRepeatedName(names))
            fnRefuse(fnUiString(63612, "A storage holds \"%1\" twice").arg(*twice));
    }

    // --- data ---
    // The mini stream is a view into the file when its sectors follow each other, else a copy.
    void fnReadMiniStream() {
        const Entry& root = m_entries[0];
        if (root.size == 0)
            return;
        // The mini stream lies in regular sectors: a 1000-byte root needs 2 sectors of 512 bytes.
        const qint64 need = (root.size + m_sectorSize - 1) / m_sectorSize;
        std::uint32_t s = root.start;
        bool bContiguous = true;
        // Every sector is claimed and every link bounded here, so the copy below can follow m_fat
        // without further checks.
        for (qint64 i = 0; i < need; ++i, s = fnNext(s)) {
            fnClaim(s);
            bContiguous = bContiguous && s == root.start + i;
        }
        if (bContiguous) {
            // A view of exactly root.size bytes; m_miniBacking holds the file's array so that
            // later views into it stay valid.
            m_miniStream = QByteArray::fromRawData(fnSector(root.start), static_cast<qsizetype>(root.size));
            m_miniBacking = m_backing;
        } else {
            m_miniStream.resize(static_cast<qsizetype>(need * m_sectorSize));
            s = root.start;
            for (qint64 i = 0; i < need; ++i, s = m_fat[s])
                std::memcpy(m_miniStream.data() + i * m_sectorSize, fnSector(s),
                            static_cast<size_t>(m_sectorSize));
            // Trimmed to the root's size, which bounds every mini sector check in fnReadStream.
            m_miniStream.truncate(static_cast<qsizetype>(root.size));
            m_miniBacking = m_miniStream;
        }
        // One flag per 64-byte mini sector: 1000 bytes give 16 flags, the last sector only partly
        // filled.
        m_miniOwned.assign(static_cast<size_t>((root.size + kMiniSectorSize - 1) / kMiniSectorSize), false);
    }

    // Every sector of a stream is claimed and checked before its bytes are used; a stream whose
    // sectors follow each other is a view into the file (or the mini stream), any other is
    // copied piece by piece.
    void fnReadStream(const Entry& e, StreamNode& node) {
        // An empty stream leaves the node empty and claims nothing, whatever its start says.
        if (e.size == 0)
            return;
        const qsizetype size = static_cast<qsizetype>(e.size);
        // Streams under 4096 bytes live in the mini stream; a stream of exactly 4096 bytes uses
        // regular sectors.
        if (static_cast<quint64>(e.size) < kMiniStreamCutoff) {
            const qint64 need = (e.size + kMiniSectorSize - 1) / kMiniSectorSize;
            std::uint32_t m = e.start;
            bool bContiguous = true;
            for (qint64 i = 0; i < need; ++i) {
                // The start and each link are bounded by both the mini stream and the mini FAT
                // before either is indexed.
                if (m >= m_miniOwned.size() || m >= m_miniFat.size())
                    fnRefuse(fnUiString(63613, "A mini sector chain points past the end of the mini stream"));
                if (m_miniOwned[m])
                    fnRefuse(fnUiString(63614, "Two streams of the compound file share a mini sector"));
                m_miniOwned[m] = true;
                const qint64 at = static_cast<qint64>(m) * kMiniSectorSize;
                // The last piece may be short: a 100-byte stream reads 64 bytes, then 36.
                const qint64 piece = std::min<qint64>(kMiniSectorSize, e.size - i * kMiniSectorSize);
                // A final mini sector that runs past the mini stream's end is refused, not only
                // one that lies wholly outside it.
                if (m_miniStream.size() - at < piece)
                    fnRefuse(fnUiString(63615, "A stream ends past the end of the mini stream"));
                bContiguous = bContiguous && m == e.start + i;
                m = m_miniFat[m];
            }
            if (bContiguous) {
                node.data = QByteArray::fromRawData(
                    m_miniStream.constData() + static_cast<qint64>(e.start) * kMiniSectorSize, size);
                // The node keeps alive whichever array holds the mini stream: the file's own or
                // the copy.
                node.backing = m_miniBacking;
                return;
            }
            node.data.resize(size);
            char* out = node.data.data();
            m = e.start;
            // Walks again the chain checked above, so these m_miniFat links are already known to
            // be in range.
            for (qint64 i = 0; i < need; ++i, m = m_miniFat[m])
                std::memcpy(
                    out + i * kMiniSectorSize,
                    m_miniStream.constData() + static_cast<qint64>(m) * kMiniSectorSize,
                    static_cast<size_t>(std::min<qint64>(kMiniSectorSize, e.size - i * kMiniSectorSize)));
            return;
        }
        const qint64 need = (e.size + m_sectorSize - 1) / m_sectorSize;
        std::uint32_t s = e.start;
        bool bContiguous = true;
        for (qint64 i = 0; i < need; ++i) {
            fnClaim(s);
            // Contiguous only while the sector numbers run on from the start: 7, 8, 9 for a start
            // of 7.
            bContiguous = bContiguous && s == e.start + i;
            // The link after the last sector is not followed, so sectors past the stream's size
            // stay unclaimed.
            if (i + 1 < need)
                s = fnNext(s);
        }
        if (bContiguous) {
            // Consecutive sector numbers are consecutive bytes in the file, as fnSector computes
            // them, so one view covers the whole stream.
            node.data = QByteArray::fromRawData(fnSector(e.start), size);
            node.backing = m_backing;
            return;
        }
        node.data.resize(size);
        char* out = node.data.data();
        s = e.start;
        for (qint64 i = 0; i < need; ++i) {
            // The last sector is copied only up to the stream's end: 1300 bytes in 512-byte
            // sectors copy 512, 512, then 276.
            const qint64 n = std::min<qint64>(m_sectorSize, e.size - i * m_sectorSize);
            std::memcpy(out + i * m_sectorSize, fnSector(s), static_cast<size_t>(n));
            if (i + 1 < need)
                s = m_fat[s];
        }
    }

    // The caller's array, read for the header and sizes during fnRead; views point into m_backing
    // instead.
    const QByteArray& m_file;
    QByteArray m_backing;
    const char* m_base = nullptr;
    QByteArray m_miniBacking;
    // Reused for every storage to gather its children before they are moved into the node.
    std::vector<StorageNode::Child> m_children;
    int m_sectorSize = 512;
    bool m_wide = false;
    std::uint32_t m_sectorCount = 0;
    // One flag per regular sector, set once a table or stream claims it.
    std::vector<bool> m_owned;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<Entry> m_entries;
    CTextPool m_names;
    QByteArray m_miniStream;
    std::vector<bool> m_miniOwned;
};
} // namespace

// Reads into a scratch tree so that root is left untouched on failure; reason is written only when
// a failure is returned.
HRESULT fnReadCompoundFile(const QByteArray& file, StorageNode& root, QString& reason) {
    if (!CStorage::fnIsCompoundFile(file)) {
        reason = fnUiString(63616, "Not a compound file");
        return STG_E_INVALIDHEADER;
    }
    // Checked before any parsing, so none of the reader's tables are built for an oversized file.
    if (file.size() > kMaxCompoundFileBytes) {
        reason = fnUiString(63617, "The compound file is larger than %1 MB").arg(kMaxCompoundFileBytes >> 20);
        return STG_E_INSUFFICIENTMEMORY;
    }
    try {
        StorageNode tree;
        Reader(file).fnRead(tree);
        root = std::move(tree);
    } catch (const Refusal& r) {
        reason = r.reason;
        return r.hr;
    } catch (const std::bad_alloc&) {
        reason = fnUiString(63618, "Not enough memory to read the compound file");
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}
