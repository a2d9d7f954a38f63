/*
 * Packs the bytes of a compound storage into a container file and unpacks them. Encoding XORs the
 * bytes with a 3-byte key, gzips them for the project, API-library and parameter kinds, and adds a
 * 16-byte block: a leading header, or a mirrored trailer for the compressed kinds. The block holds
 * a magic, version 1.0, the container type, the kind and a CRC-32. Decoding checks that block's
 * size, CRC, version, type and kind, then strips it, inflates and XORs again. Every step holds the
 * whole file in memory and returns a container result code, which fnGetContainerResultText turns
 * into text.
 */
#include "foundation/FileContainer.h"
#include "foundation/UiText.h"

#include "foundation/KeySettings.h"
#include "foundation/SafeFile.h"
#include "foundation/ReadFile.h"

#include <QFile>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// Indexed by result code, so the order must match the CR_ codes: index 0 is CR_FAIL, 1 is CR_OK,
// and so on.
const char* const g_strContainerResult[10] = {
    "Fail",
    "OK",
    "ID match",
    "ID is not match",
    "Open file error",
    "Allocate memory fail",
    "The Content is error",
    "File format error",
    "CRC error",
    "Version error",
};

QString fnGetContainerResultText(int code) {
    // A code outside the ten known ones is shown as CR_FAIL's text, so the table is never read out
    // of bounds.
    if (code < 0 || code > 9)
        code = CR_FAIL;
    static const int ids[10] = {62070, 62857, 62897, 62898, 62899, 62900, 62901, 62902, 62903, 62904};
    return fnUiString(ids[code], g_strContainerResult[code]);
}

// The kind decides the layers. Compressed kinds carry their block at the end, plain kinds at the
// start. An unknown kind returns false and leaves both outputs untouched, and callers then fail
// with CR_FAIL.
bool fnGetKindLayers(int kind, bool& bCompressed, bool& bTrailer) {
    switch (kind) {
    case FK_PROJECT:
    case FK_API_LIBRARY:
    case FK_PARAMETER:
        bCompressed = true;
        bTrailer = true;
        return true;
    case FK_POU:
    case FK_IMAGE:
        bCompressed = false;
        bTrailer = false;
        return true;
    default:
        return false;
    }
}

// --- CRC-32 -------------------------------------------------------------------------------------

namespace {
// Builds at compile time the byte table of the reflected CRC-32, the checksum that zlib's crc32
// also computes, processing one byte per table lookup.
constexpr std::array<std::uint32_t, 256> fnBuildCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
} // namespace

const std::array<std::uint32_t, 256> g_crc32Table = fnBuildCrcTable();

// Starts from all ones and inverts at the end. A zero-length buffer therefore yields 0.
std::uint32_t fnCrc32(const void* pBuffer, std::size_t nLength) {
    const auto* p = static_cast<const unsigned char*>(pBuffer);
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < nLength; ++i)
        c = g_crc32Table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// --- the container block ------------------------------------------------------------------------

namespace {
// The decoded fields of a block. The byte fields are widened to int, and the multi-byte fields are
// little-endian in both forms.
struct BlockFields {
    char magic[4];
    int major = 0;
    int minor = 0;
    int type = 0;
    int kind = 0;
    int size = 0;
    std::uint32_t crc = 0;
};

// Field offsets of the two forms.
struct Layout {
    int magic, major, minor, type, kind, size, crc;
};
// Header form: magic at 0 to 3, major at 4, minor at 5, then type, kind and size as 16-bit values,
// and the CRC at 12 to 15.
constexpr Layout kHeader{0, 4, 5, 6, 8, 10, 12};
// The trailer mirrors the header field by field: the CRC comes first and the magic last, so the
// magic sits in the file's final four bytes.
constexpr Layout kTrailer{12, 11, 10, 8, 6, 4, 0};

const Layout& fnLayout(bool bTrailer) {
    return bTrailer ? kTrailer : kHeader;
}

// Little-endian reads and writes at a byte offset. The caller ensures offset + 2 (or + 4) stays
// inside the buffer.
int fnGet16(const unsigned char* b, int off) {
    return b[off] | (b[off + 1] << 8);
}
std::uint32_t fnGet32(const unsigned char* b, int off) {
    return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
           (static_cast<std::uint32_t>(b[off + 2]) << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}
void fnPut16(unsigned char* b, int off, int v) {
    b[off] = static_cast<unsigned char>(v & 0xFF);
    b[off + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void fnPut32(unsigned char* b, int off, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Reads the block without any check. b must point at kContainerBlockSize readable bytes.
BlockFields fnParseBlock(const unsigned char* b, bool bTrailer) {
    const Layout& l = fnLayout(bTrailer);
    BlockFields f;
    std::memcpy(f.magic, b + l.magic, 4);
    f.major = b[l.major];
    f.minor = b[l.minor];
    f.type = fnGet16(b, l.type);
    f.kind = fnGet16(b, l.kind);
    f.size = fnGet16(b, l.size);
    f.crc = fnGet32(b, l.crc);
    return f;
}

// The CRC of a block: its CRC field zeroed, over the first `size` bytes of the block.
std::uint32_t fnBlockCrc(const unsigned char* b, bool bTrailer, int size) {
    // Works on a copy, so a const block read from a file can be checked without being changed.
    unsigned char copy[kContainerBlockSize];
    std::memcpy(copy, b, kContainerBlockSize);
    fnPut32(copy, fnLayout(bTrailer).crc, 0);
    return fnCrc32(copy, static_cast<std::size_t>(size));
}

// The magic compares case-insensitively, so a block written in either letter case is accepted.
bool fnMagicMatches(const char* magic) {
    return qstrnicmp(magic, "IASH", 4) == 0;
}

// The trailer is the last kContainerBlockSize bytes. Callers check first that the data hold at
// least that many.
const unsigned char* fnBlockOf(const QByteArray& data, bool bTrailer) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    return bTrailer ? p + data.size() - kContainerBlockSize : p;
}

// Reads a whole file: 1, 4 (cannot open or read) or 5 (no memory, or larger than any container;
// *pTooLarge, when given, says which).
int fnReadWhole(const QString& path, QByteArray& out, QString* pTooLarge = nullptr) {
    // A FIFO or a device is no container: its open could wait and its read never end.
    QFile f;
    if (!fnOpenRegularFile(f, path))
        return CR_OPEN_FILE_ERROR;
    try {
        // No container holds more than the largest compound file and its block.
        const qint64 size = f.size();
        if (size < 0)
            return CR_OPEN_FILE_ERROR;
        // The limit is kMaxExpandedBytes plus one block. The message rounds the size up to whole
        // megabytes: a file one byte over 3 MB shows as 4 MB.
        if (size > kMaxExpandedBytes + kContainerBlockSize) {
            if (pTooLarge)
                *pTooLarge =
                    fnUiString(63572, "the file is too large (%1 MB; such a file holds at most %2 MB)")
                        .arg((size + (1 << 20) - 1) >> 20)
                        .arg(kMaxExpandedBytes >> 20);
            return CR_ALLOCATE_FAIL;
        }
        // resize can throw bad_alloc for a large file. The catch below turns that into
        // CR_ALLOCATE_FAIL, as for the size check.
        out.resize(static_cast<qsizetype>(size));
        qint64 done = 0;
        // QFile::read may return fewer bytes than asked, so the loop continues from where the last
        // read stopped.
        while (done < size) {
            const qint64 n = f.read(out.data() + done, size - done);
            // A read that delivers nothing before the whole file is in is a read failure.
            if (n <= 0)
                return CR_OPEN_FILE_ERROR;
            done += n;
        }
    } catch (const std::bad_alloc&) {
        return CR_ALLOCATE_FAIL;
    }
    return CR_OK;
}

// Writes a whole file through the checked write helper: 1, or 4 with *pHr saying why.
int fnWriteWhole(const QString& path, const QByteArray& bytes, HRESULT* pHr) {
    // The HRESULT is passed out even on success, so a caller can always inspect it.
    const HRESULT hr = fnWriteFileSafely(path, bytes);
    if (pHr)
        *pHr = hr;
    return fnSucceeded(hr) ? CR_OK : CR_OPEN_FILE_ERROR;
}
} // namespace

QByteArray fnMakeContainerBlock(int kind, bool bTrailer) {
    const Layout& l = fnLayout(bTrailer);
    // Zero-filled, so the CRC field is already zero when the CRC is taken below. That matches how
    // fnBlockCrc zeroes it when checking.
    QByteArray block(kContainerBlockSize, '\0');
    auto* b = reinterpret_cast<unsigned char*>(block.data());
    std::memcpy(b + l.magic, "IASH", 4);
    b[l.major] = 1;
    b[l.minor] = 0;
    fnPut16(b, l.type, kContainerType);
    fnPut16(b, l.kind, kind);
    fnPut16(b, l.size, kContainerBlockSize);
    // The size field is the full block, so the CRC covers all 16 bytes with its own field zeroed.
    fnPut32(b, l.crc, fnBlockCrc(b, bTrailer, kContainerBlockSize));
    return block;
}

// A trailer block is appended and a header block prepended. Prepending moves the whole payload,
// once.
int fnAppendHeader(QByteArray& data, int kind, bool bTrailer) {
    try {
        const QByteArray block = fnMakeContainerBlock(kind, bTrailer);
        if (bTrailer)
            data.append(block);
        else
            data.prepend(block);
    } catch (const std::bad_alloc&) {
        return CR_ALLOCATE_FAIL;
    }
    return CR_OK;
}

// Checks in this order: length, magic, size field, CRC, version. Type and kind are zeroed first,
// so any failure leaves them 0.
int fnCheckHeader(const QByteArray& data, int& type, int& kind, bool bTrailer) {
    type = 0;
    kind = 0;
    if (data.size() < kContainerBlockSize)
        return CR_CONTENT_ERROR;
    const unsigned char* b = fnBlockOf(data, bTrailer);
    const BlockFields f = fnParseBlock(b, bTrailer);
    if (!fnMagicMatches(f.magic))
        return CR_FORMAT_ERROR;
    // The CRC and the strip take the size field as a length; a block never extends past its
    // 16 bytes.
    if (f.size > kContainerBlockSize)
        return CR_FORMAT_ERROR;
    // The CRC covers only the first size bytes, as fnBlockCrc does, so a block declaring size 12
    // in header form leaves its CRC field out.
    if (fnBlockCrc(b, bTrailer, f.size) != f.crc)
        return CR_CRC_ERROR;
    // The version is checked after the CRC, so a damaged block reports CR_CRC_ERROR rather than a
    // version error.
    if (f.major != 1 || f.minor != 0)
        return CR_VERSION_ERROR;
    type = f.type;
    kind = f.kind;
    return CR_OK;
}

namespace {
// 2 when the block of either form names our type and the kind, 3 when not, else the code of
// the block check.
int fnCheckBlockID(const QByteArray& data, int expectedKind, bool bTrailer) {
    // Any failure of the block check passes through unchanged. Only a valid block is judged as a
    // match or a mismatch.
    int type = 0, kind = 0;
    const int r = fnCheckHeader(data, type, kind, bTrailer);
    if (r != CR_OK)
        return r;
    return (type == kContainerType && kind == expectedKind) ? CR_ID_MATCH : CR_ID_NOT_MATCH;
}
} // namespace

// Public form for header blocks only. Trailer blocks are matched inside fnDecodeContainer.
int fnCheckHeaderID(const QByteArray& data, int expectedKind) {
    return fnCheckBlockID(data, expectedKind, false);
}

namespace {
// The bytes of the file without its block, left where they are.
int fnPayloadOf(const QByteArray& data, bool bTrailer, QByteArrayView& out) {
    // Checks only the magic and the size field, not the CRC or version. fnDecodeContainer calls it
    // after fnCheckBlockID has checked those.
    if (data.size() < kContainerBlockSize)
        return CR_CONTENT_ERROR;
    const BlockFields f = fnParseBlock(fnBlockOf(data, bTrailer), bTrailer);
    if (!fnMagicMatches(f.magic) || f.size > kContainerBlockSize)
        return CR_FORMAT_ERROR;
    const QByteArrayView all(data);
    // The strip length is the block's size field. The view points into data, which must outlive
    // it.
    out = bTrailer ? all.first(data.size() - f.size) : all.sliced(f.size);
    return CR_OK;
}
} // namespace

// Unlike fnDecodeContainer, this strips without checking the CRC, version, type or kind.
int fnRemoveHeader(const QByteArray& data, QByteArray& out, bool bTrailer) {
    QByteArrayView payload;
    const int r = fnPayloadOf(data, bTrailer, payload);
    if (r != CR_OK)
        return r;
    try {
        out = payload.toByteArray();
    } catch (const std::bad_alloc&) {
        return CR_ALLOCATE_FAIL;
    }
    return CR_OK;
}

namespace {

// The key repeats every 3 bytes, so three 32-byte vectors cover 96 bytes of it; the vectors are
// applied in turn and the tail byte by byte.
[[gnu::always_inline]] inline void fnXorWithPattern(unsigned char* p, qsizetype n,
                                                    const unsigned char* pattern) {
    using Vec = unsigned char __attribute__((vector_size(32)));
    // 96 bytes is the smallest length that is both a whole number of 3-byte key repeats and of
    // 32-byte vectors, so every vector starts at the same key phase.
    Vec words[3];
    std::memcpy(words, pattern, sizeof words);
    qsizetype i = 0;
    // Each 96-byte step leaves i a multiple of 96, so the tail below can index the pattern by i %
    // 96. For n = 100, bytes 96 to 99 take pattern[0] to pattern[3], that is key[0], key[1],
    // key[2], key[0].
    for (; i + 96 <= n; i += 96) {
        for (int w = 0; w < 3; ++w) {
            Vec v;
            std::memcpy(&v, p + i + 32 * w, 32);
            v ^= words[w];
            std::memcpy(p + i + 32 * w, &v, 32);
        }
    }
    for (; i < n; ++i)
        p[i] ^= pattern[i % 96];
}

// A processor with AVX2 takes each vector in one step; the choice is made once a process.
[[gnu::target("avx2")]] void fnXorWithPatternAvx2(unsigned char* p, qsizetype n,
                                                  const unsigned char* pattern) {
    fnXorWithPattern(p, n, pattern);
}

void fnXorWithPatternPlain(unsigned char* p, qsizetype n, const unsigned char* pattern) {
    fnXorWithPattern(p, n, pattern);
}

} // namespace

// XOR is its own inverse, so the same call both scrambles and unscrambles.
void fnXORBuffer(QByteArray& data, const QByteArray& key) {
    // A key not exactly 3 bytes long leaves the data unchanged.
    if (key.size() != 3 || data.isEmpty())
        return;
    unsigned char pattern[96];
    for (int i = 0; i < 96; ++i)
        pattern[i] = static_cast<unsigned char>(key[i % 3]);
    // Checked once per process (a function-local static) and reused for every later buffer.
    static const bool bAvx2 = __builtin_cpu_supports("avx2");
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    if (bAvx2)
        fnXorWithPatternAvx2(p, data.size(), pattern);
    else
        fnXorWithPatternPlain(p, data.size(), pattern);
}

// Uses the program's scramble key from fnGetScrambleKey.
void fnXORBuffer(QByteArray& data) {
    fnXORBuffer(data, fnGetScrambleKey());
}

namespace {
// Large files are compressed in pieces on several threads, as one gzip member: each piece is
// primed with the 32 KB before it, so it finds the same matches, and all but the last end on a
// byte boundary (a sync flush), so the pieces join into one deflate stream. Pieces compress at
// very different speeds, so they are small and the threads take the next one free.
constexpr qsizetype kGzipPieceBytes = qsizetype(128) << 10;
constexpr qsizetype kDeflateWindow = qsizetype(32) << 10;
constexpr int kMaxGzipThreads = 8;

// One piece: the byte range [from, to) of the input, its raw deflate output and the CRC of its
// input. bOk stays false on any failure, and the whole compression then fails.
struct DeflatePiece {
    qsizetype from = 0, to = 0;
    bool bLast = false;
    QByteArray out;
    uLong crc = 0;
    bool bOk = false;
};

void fnDeflatePiece(const QByteArray& data, int level, DeflatePiece& piece) {
    z_stream z{};
    // Negative window bits give a raw deflate stream with no zlib wrapper, so the pieces can be
    // joined under a single gzip header.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const auto* base = reinterpret_cast<const Bytef*>(data.constData());
    const qsizetype n = piece.to - piece.from;
    try {
        // The first piece has no earlier bytes and gets no dictionary. Later pieces get up to 32
        // KB, fewer only if the input before them is shorter.
        const qsizetype dict = std::min(piece.from, kDeflateWindow);
        if (dict > 0 && deflateSetDictionary(&z, base + piece.from - dict, static_cast<uInt>(dict)) != Z_OK)
            throw std::bad_alloc();
        // deflateBound plus a margin for the flush marker. The loop doubles the buffer if deflate
        // still runs out of room.
        piece.out.resize(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(n))) + 64);
        z.next_in = const_cast<Bytef*>(base + piece.from);
        z.avail_in = static_cast<uInt>(n);
        const int flush = piece.bLast ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const auto used = static_cast<qsizetype>(z.total_out);
            z.next_out = reinterpret_cast<Bytef*>(piece.out.data() + used);
            z.avail_out = static_cast<uInt>(piece.out.size() - used);
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR)
                break;
            // A middle piece is done when all its input is consumed and the flush left spare
            // output room. If the output was full, the flush may not have been completed.
            const bool done = piece.bLast ? r == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0;
            if (done) {
                piece.out.resize(static_cast<qsizetype>(z.total_out));
                piece.crc = crc32(0L, base + piece.from, static_cast<uInt>(n));
                piece.bOk = true;
                break;
            }
            // Growing the buffer may move it, so next_out is recomputed from total_out at the top
            // of each pass.
            if (z.avail_out == 0)
                piece.out.resize(piece.out.size() * 2);
        }
    } catch (const std::bad_alloc&) {
        piece.bOk = false;
    }
    deflateEnd(&z);
}
} // namespace

bool fnGzipCompress(const QByteArray& data, QByteArray& out, int level) {
    // The size limit keeps avail_in and the piece lengths inside zlib's 32-bit counters. Levels
    // from Z_DEFAULT_COMPRESSION to 9 are accepted.
    if (data.size() > std::numeric_limits<uInt>::max() / 2 || level < Z_DEFAULT_COMPRESSION || level > 9)
        return false;
    const qsizetype size = data.size();
    // For example, 300 KB gives 3 pieces (128, 128 and 44 KB). Empty data still gives one empty
    // last piece, which becomes a valid empty stream.
    const qsizetype count = std::max<qsizetype>(1, (size + kGzipPieceBytes - 1) / kGzipPieceBytes);
    // hardware_concurrency may report 0, so it is clamped to at least 1. There are never more
    // threads than pieces.
    const int threads = static_cast<int>(std::min<qsizetype>(
        count, std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxGzipThreads)));
    std::vector<DeflatePiece> pieces;
    try {
        pieces.resize(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i) {
            pieces[i].from = i * kGzipPieceBytes;
            pieces[i].to = std::min(size, (i + 1) * kGzipPieceBytes);
            pieces[i].bLast = i + 1 == count;
        }
        // A shared counter hands out piece indices, so each piece is compressed by exactly one
        // thread.
        std::atomic<qsizetype> next{0};
        const auto work = [&] {
            for (qsizetype i; (i = next.fetch_add(1)) < count;)
                fnDeflatePiece(data, level, pieces[static_cast<size_t>(i)]);
        };
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(threads));
        for (int i = 1; i < threads; ++i) {
            try {
                workers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // the threads already started and this one share the pieces
            }
        }
        // The calling thread works too, so threads - 1 workers are started.
        work();
        for (std::thread& t : workers)
            t.join();
        uLong crc = crc32(0L, Z_NULL, 0);
        // 18 bytes is the 10-byte member header plus the 8-byte trailer.
        qsizetype total = 18;
        for (const DeflatePiece& p : pieces) {
            if (!p.bOk)
                return false;
            // Combines the per-piece CRCs in file order into the CRC of the whole input.
            crc = crc32_combine(crc, p.crc, static_cast<z_off_t>(p.to - p.from));
            total += p.out.size();
        }
        // The member header zlib writes itself: no name, no time, the level's extra flags
        // (none for the middle levels), made on Unix.
        const char xfl = level == 9 ? 2 : (level == 1 || level == 0 ? 4 : 0);
        const char header[10] = {'\x1F', '\x8B', 8, 0, 0, 0, 0, 0, xfl, 3};
        QByteArray buf;
        buf.reserve(total);
        buf.append(header, 10);
        for (const DeflatePiece& p : pieces)
            buf.append(p.out);
        unsigned char trailer[8];
        // The gzip trailer: the CRC-32, then the input size modulo 2^32.
        fnPut32(trailer, 0, static_cast<std::uint32_t>(crc));
        fnPut32(trailer, 4, static_cast<std::uint32_t>(static_cast<quint64>(size) & 0xFFFFFFFFu));
        buf.append(reinterpret_cast<const char*>(trailer), 8);
        out = std::move(buf);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

namespace {
// Deflate expands a byte to at most 1032 (a run of 258 from every 2-bit code): a size beyond
// that for the bytes given cannot be the member's.
constexpr qint64 kMaxDeflateRatio = 1032;

// The program writes one gzip member, whose trailer names its size: such a member is inflated at
// once into a buffer of that size (by a decompressor that works a good deal faster than zlib's).
// False when the data are anything else (several members, bytes after the member, a size the
// member does not have, damage): zlib's way then reads them and says what is wrong.
bool fnInflateSizedMember(const QByteArray& data, QByteArray& out) {
    // 18 bytes is the smallest possible gzip member: a header and a trailer around no data.
    if (data.size() < 18)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
    // The last four bytes hold the member's stated uncompressed size. A size of 0 goes to the zlib
    // path below.
    const qint64 size = fnGet32(b, static_cast<int>(data.size() - 4));
    // For example, 1000 input bytes claiming more than 1,032,000 bytes cannot be genuine and are
    // refused before any allocation.
    if (size == 0 || size > kMaxExpandedBytes || size > kMaxDeflateRatio * data.size())
        return false;
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d)
        return false;
    bool ok = false;
    try {
        QByteArray buf(static_cast<qsizetype>(size), Qt::Uninitialized);
        size_t in = 0, got = 0;
        // Succeeds only if the whole input is used and exactly the stated size comes out. Trailing
        // bytes or a second member make it fail.
        ok =
            libdeflate_gzip_decompress_ex(d, b, static_cast<size_t>(data.size()), buf.data(),
                                          static_cast<size_t>(buf.size()), &in, &got) == LIBDEFLATE_SUCCESS &&
            in == static_cast<size_t>(data.size()) && got == static_cast<size_t>(size);
        if (ok)
            out = std::move(buf);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    libdeflate_free_decompressor(d);
    return ok;
}
} // namespace

bool fnGzipDecompress(const QByteArray& data, QByteArray& out, QString* pReason) {
    const auto refuse = [pReason](const QString& why) {
        if (pReason)
            *pReason = why;
        return false;
    };
    if (data.size() > std::numeric_limits<uInt>::max() / 2)
        return refuse(fnUiString(63590, "The compressed file is too large"));
    if (fnInflateSizedMember(data, out))
        return true;
    z_stream z{};
    // Window bits 15 plus 16 make zlib accept only a gzip wrapper.
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return refuse(fnUiString(63589, "Not enough memory to decompress the file"));
    QByteArray buf;
    QString why = fnUiString(63586, "The compressed data are damaged");
    bool ok = false;
    try {
        qsizetype used = 0;
        // Starts at four times the input, at least 4 KB and at most the limit, then doubles as
        // needed.
        buf.resize(std::clamp<qsizetype>(4 * data.size(), 4096, kMaxExpandedBytes));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = static_cast<uInt>(data.size());
        for (;;) {
            if (used == buf.size()) {
                // A real file stays far below the limit; a crafted one stops here, before it
                // takes the machine's memory.
                if (buf.size() >= kMaxExpandedBytes) {
                    why = fnUiString(63588, "The file expands beyond %1 MB").arg(kMaxExpandedBytes >> 20);
                    break;
                }
                buf.resize(std::min(buf.size() * 2, kMaxExpandedBytes));
            }
            z.next_out = reinterpret_cast<Bytef*>(buf.data() + used);
            z.avail_out = static_cast<uInt>(buf.size() - used);
            const uInt room = z.avail_out;
            const int r = inflate(&z, Z_NO_FLUSH);
            // Output is counted from the room used in this pass, because next_out is reset from
            // used on every pass.
            used += room - z.avail_out;
            if (r == Z_STREAM_END) {
                // Another member may follow; anything else after a member is ignored.
                if (z.avail_in >= 2 && z.next_in[0] == 0x1F && z.next_in[1] == 0x8B) {
                    if (inflateReset(&z) != Z_OK)
                        break;
                    continue;
                }
                ok = true;
                break;
            }
            // Z_BUF_ERROR with output room left means the input ran out before the stream ended.
            // With no room, the loop grows the buffer and tries again.
            if (r == Z_BUF_ERROR && z.avail_out != 0) {
                why = fnUiString(63587, "The compressed data end early");
                break;
            }
            // Any other code (a data, memory or stream error) ends the loop, keeping the
            // damaged-data text as the reason.
            if (r != Z_OK && r != Z_BUF_ERROR)
                break;
        }
        if (ok) {
            buf.resize(used);
            out = std::move(buf);
        }
    } catch (const std::bad_alloc&) {
        why = fnUiString(63589, "Not enough memory to decompress the file");
        ok = false;
    }
    inflateEnd(&z);
    return ok || refuse(why);
}

// --- the file operations -------------------------------------------------------------------------

int AppendHeader(const QString& source, const QString& target, int kind, bool bTrailer, HRESULT* pHr) {
    // Reads the whole source, adds a block and writes the target. The target may be the source
    // path.
    QByteArray data;
    int r = fnReadWhole(source, data);
    if (r != CR_OK)
        return r;
    r = fnAppendHeader(data, kind, bTrailer);
    if (r != CR_OK)
        return r;
    return fnWriteWhole(target, data, pHr);
}

// Checks the block of a file on disk. Type and kind are zero unless the read succeeds.
int CheckHeader(const QString& path, int& type, int& kind, bool bTrailer) {
    type = 0;
    kind = 0;
    QByteArray data;
    const int r = fnReadWhole(path, data);
    if (r != CR_OK)
        return r;
    return fnCheckHeader(data, type, kind, bTrailer);
}

// Checks the leading header's type and kind only.
int CheckHeaderID(const QString& path, int expectedKind) {
    QByteArray data;
    const int r = fnReadWhole(path, data);
    if (r != CR_OK)
        return r;
    return fnCheckHeaderID(data, expectedKind);
}

// Strips the block without checking its CRC or version.
int RemoveHeader(const QString& source, const QString& target, bool bTrailer, HRESULT* pHr) {
    QByteArray data, out;
    int r = fnReadWhole(source, data);
    if (r != CR_OK)
        return r;
    r = fnRemoveHeader(data, out, bTrailer);
    if (r != CR_OK)
        return r;
    // out is its own copy, so the input's memory is released before the write to lower the peak.
    data = QByteArray();
    return fnWriteWhole(target, out, pHr);
}

// Only the XOR layer, for either direction.
int XORFile(const QString& source, const QString& target, HRESULT* pHr) {
    QByteArray data;
    const int r = fnReadWhole(source, data);
    if (r != CR_OK)
        return r;
    fnXORBuffer(data);
    return fnWriteWhole(target, data, pHr);
}

// Returns 1 or 0 without compression. With compression it returns the uncompressed byte count, or
// 0 on failure; empty input fails.
qint64 XOREncode(bool bCompress, const QString& source, const QString& target, HRESULT* pHr) {
    if (!bCompress)
        return XORFile(source, target, pHr) == CR_OK ? 1 : 0;
    QByteArray data, packed;
    if (fnReadWhole(source, data) != CR_OK || data.isEmpty())
        return 0;
    fnXORBuffer(data);
    if (!fnGzipCompress(data, packed))
        return 0;
    if (fnWriteWhole(target, packed, pHr) != CR_OK)
        return 0;
    // XOR keeps the length, so this is the source file's size.
    return data.size();
}

// Undoes XOREncode in reverse order: inflate first, then XOR.
int XORDecode(const QString& source, const QString& target, bool bCompressed, HRESULT* pHr,
              QString* pReason) {
    if (!bCompressed)
        return XORFile(source, target, pHr) == CR_OK ? 1 : 0;
    QByteArray packed, data;
    if (fnReadWhole(source, packed) != CR_OK)
        return 0;
    if (!fnGzipDecompress(packed, data, pReason))
        return 0;
    fnXORBuffer(data);
    return fnWriteWhole(target, data, pHr) == CR_OK ? 1 : 0;
}

// --- all layers ----------------------------------------------------------------------------------

int fnEncodeContainer(int kind, QByteArray compound, QByteArray& file) {
    // The layers are added in this order: XOR, then gzip (for compressed kinds), then the block.
    // Decoding undoes them in reverse.
    bool bCompressed = false, bTrailer = false;
    if (!fnGetKindLayers(kind, bCompressed, bTrailer))
        return CR_FAIL;
    try {
        // compound is taken by value and moved, so the caller can hand over its buffer without a
        // copy.
        QByteArray data = std::move(compound);
        fnXORBuffer(data);
        if (bCompressed) {
            QByteArray packed;
            // Empty data are refused only for compressed kinds. A plain kind may carry an empty
            // payload.
            if (data.isEmpty() || !fnGzipCompress(data, packed))
                return CR_FAIL;
            data = std::move(packed);
        }
        const int r = fnAppendHeader(data, kind, bTrailer);
        if (r != CR_OK)
            return r;
        file = std::move(data);
    } catch (const std::bad_alloc&) {
        return CR_ALLOCATE_FAIL;
    }
    return CR_OK;
}

int fnDecodeContainer(int kind, const QByteArray& file, QByteArray& compound, QString* pReason) {
    // Sets the reason for every code except OK and ID match. The decompression failure below
    // returns without it, keeping the reason fnGzipDecompress wrote.
    const auto result = [pReason](int r) {
        if (pReason && r != CR_OK && r != CR_ID_MATCH)
            *pReason = fnGetContainerResultText(r);
        return r;
    };
    bool bCompressed = false, bTrailer = false;
    if (!fnGetKindLayers(kind, bCompressed, bTrailer))
        return result(CR_FAIL);
    // Checks magic, size, CRC, version, type and kind. Only CR_ID_MATCH goes on.
    int r = fnCheckBlockID(file, kind, bTrailer);
    if (r != CR_ID_MATCH)
        return result(r);
    QByteArrayView payload;
    r = fnPayloadOf(file, bTrailer, payload);
    if (r != CR_OK)
        return result(r);
    QByteArray data;
    if (bCompressed) {
        // The compressed bytes are read where they are in the file: only what they expand to is
        // new memory.
        if (!fnGzipDecompress(QByteArray::fromRawData(payload.data(), payload.size()), data, pReason))
            return CR_FAIL;
    } else {
        try {
            data = payload.toByteArray();
        } catch (const std::bad_alloc&) {
            return result(CR_ALLOCATE_FAIL);
        }
    }
    // Reverses the XOR applied by fnEncodeContainer.
    fnXORBuffer(data);
    compound = std::move(data);
    return CR_OK;
}

// Encodes in memory first, so an encoding failure leaves the target file untouched.
int fnWriteContainerFile(const QString& path, int kind, QByteArray compound, HRESULT* pHr) {
    QByteArray file;
    const int r = fnEncodeContainer(kind, std::move(compound), file);
    if (r != CR_OK)
        return r;
    return fnWriteWhole(path, file, pHr);
}

// When the read fails, the reason names the path, plus either the too-large text or the result
// code's text.
int fnReadContainerFile(const QString& path, int kind, QByteArray& compound, QString* pReason) {
    QByteArray file;
    QString tooLarge;
    const int r = fnReadWhole(path, file, &tooLarge);
    if (r != CR_OK) {
        if (pReason)
            *pReason = fnUiString(63571, "Cannot read \"%1\": %2")
                           .arg(path, tooLarge.isEmpty() ? fnGetContainerResultText(r) : tooLarge);
        return r;
    }
    return fnDecodeContainer(kind, file, compound, pReason);
}

// pHr first receives the save result. A successful write then overwrites it with the write's
// result.
int fnSaveStorageFile(const QString& path, int kind, const CStorage& root, HRESULT* pHr) {
    QByteArray compound;
    const HRESULT hr = root.fnSaveToMemory(compound);
    if (pHr)
        *pHr = hr;
    if (fnFailed(hr))
        return CR_FAIL;
    return fnWriteContainerFile(path, kind, std::move(compound), pHr);
}

int fnLoadStorageFile(const QString& path, int kind, CStoragePtr& root, HRESULT* pHr, std::uint32_t mode,
                      QString* pReason) {
    // root is cleared first, so any failure leaves it empty.
    root.reset();
    if (pHr)
        *pHr = S_OK;
    QByteArray compound;
    const int r = fnReadContainerFile(path, kind, compound, pReason);
    if (r != CR_OK)
        return r;
    // The storage opens on the decoded bytes in memory. A failed open becomes CR_FAIL, with its
    // HRESULT in pHr.
    const HRESULT hr = CStorage::fnOpenMemory(compound, root, mode, pReason);
    if (pHr)
        *pHr = hr;
    return fnSucceeded(hr) ? CR_OK : CR_FAIL;
}
