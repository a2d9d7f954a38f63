/*
 * Provides the typed reading and writing beneath the compound file: child streams and storages
 * opened or created by name, little-endian integers, bools, length-prefixed UTF-16 texts and byte
 * blocks, a pool that hands back one shared QString for repeated texts, the program version and
 * its stored record, and a word checksum. Readers take their bytes in place through fnTake, and
 * the text and block readers seek back to where they started when the data runs out. Every stored
 * number is a 32-bit count or value in little-endian order, whatever the host.
 */
#include "foundation/FileIO.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <limits>
#include <vector>

namespace {
// A null storage or an empty name fails here, before the storage sees it.
template <typename Ptr>
HRESULT fnChildCall(CStorage* pStorage, HRESULT (CStorage::*op)(const QString&, std::uint32_t, Ptr&),
                    const QString& name, std::uint32_t mode, Ptr& out) {
    // The pointer is cleared first, so every failure, the guard below included, leaves the caller
    // holding nothing.
    out.reset();
    if (!pStorage || name.isEmpty())
        return E_FAIL;
    return (pStorage->*op)(name, mode, out);
}
} // namespace

HRESULT fnOpenStream(CStorage* pStorage, const QString& name, CStreamPtr& out) {
    return fnChildCall(pStorage, &CStorage::fnOpenStream, name, STGM_OPEN_READ, out);
}

HRESULT fnCreateStream(CStorage* pStorage, const QString& name, CStreamPtr& out) {
    return fnChildCall(pStorage, &CStorage::fnCreateStream, name, STGM_CREATE_RW, out);
}

HRESULT fnOpenStorage(CStorage* pStorage, const QString& name, CStoragePtr& out) {
    return fnChildCall(pStorage, &CStorage::fnOpenStorage, name, STGM_OPEN_READ, out);
}

HRESULT fnCreateStorage(CStorage* pStorage, const QString& name, CStoragePtr& out) {
    return fnChildCall(pStorage, &CStorage::fnCreateStorage, name, STGM_CREATE_RW, out);
}

// Zero-padded to three digits: 7 gives "007"; 1234 keeps all four digits.
QString fnNumberedStorageName(int index) {
    return QString::asprintf("%03d", index);
}

namespace {
template <typename T> HRESULT fnWriteLE(CStream* s, T value) {
    if (!s)
        return E_FAIL;
    using U = std::make_unsigned_t<T>;
    // The cast to unsigned makes the shifts well defined for negative values; an int16 of -2
    // becomes 0xFFFE and is written FE FF, least significant byte first on any host.
    const U u = static_cast<U>(value);
    unsigned char b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<unsigned char>(u >> (8 * i));
    return s->fnWrite(b, sizeof(T));
}

template <typename T> HRESULT fnReadLE(CStream* s, T& value) {
    if (!s)
        return E_FAIL;
    // Read in place: no copy through a buffer for each field.
    const auto* b = reinterpret_cast<const unsigned char*>(s->fnTake(sizeof(T)));
    if (!b)
        return STG_E_READFAULT;
    using U = std::make_unsigned_t<T>;
    U u;
    // Copied with memcpy because the taken bytes may sit at any alignment.
    std::memcpy(&u, b, sizeof u);
    value = static_cast<T>(qFromLittleEndian(u));
    return S_OK;
}

// The number of units before the first zero unit of a stored text (count when there is none;
// stored texts normally end without one). The units need not be aligned.
qsizetype fnUnitsBeforeZero(const char* units, qsizetype count) {
    qsizetype i = 0;
    // Eight units at a time: a text without a zero (the common case) is passed over quickly.
    using Lanes = std::uint16_t __attribute__((vector_size(16)));
    for (; i + 8 <= count; i += 8) {
        // Each lane of the comparison is all ones where its unit is zero, so a nonzero half means
        // this group of eight holds a zero. The loop then stops and the scalar loop below finds
        // its exact index. With 10 units and a zero at unit 9, the group 0–7 passes, and the
        // scalar loop starts at 8 and returns 9.
        Lanes v;
        std::memcpy(&v, units + 2 * i, sizeof v);
        const Lanes zero = v == std::uint16_t(0);
        std::uint64_t halves[2];
        std::memcpy(halves, &zero, sizeof halves);
        if (halves[0] | halves[1])
            break;
    }
    for (; i < count; ++i)
        if ((units[2 * i] | units[2 * i + 1]) == 0)
            return i;
    return count;
}
} // namespace

HRESULT fnWriteInt(CStream* pStream, std::int32_t value) {
    return fnWriteLE(pStream, value);
}
HRESULT fnWriteShort(CStream* pStream, std::int16_t value) {
    return fnWriteLE(pStream, value);
}
HRESULT fnReadShort(CStream* pStream, std::int16_t& value) {
    return fnReadLE(pStream, value);
}
HRESULT fnWriteByte(CStream* pStream, std::uint8_t value) {
    return fnWriteLE(pStream, value);
}
HRESULT fnReadByte(CStream* pStream, std::uint8_t& value) {
    return fnReadLE(pStream, value);
}
HRESULT fnWriteBool(CStream* pStream, bool value) {
    return fnWriteByte(pStream, value ? 1 : 0);
}
HRESULT fnReadBool(CStream* pStream, bool& value) {
    std::uint8_t b = 0;
    const HRESULT hr = fnReadByte(pStream, b);
    if (fnSucceeded(hr))
        value = b != 0;
    return hr;
}

HRESULT fnReadCount(CStream* pStream, qint64 nMinItemBytes, std::int32_t& count) {
    RETURN_IF_FAILED(fnReadInt(pStream, count));
    // Rejects negative counts and counts whose items could not fit in the bytes left. For example,
    // 1000 items of at least 4 bytes need 4000 remaining bytes.
    if (count < 0 || static_cast<qint64>(count) * nMinItemBytes > pStream->fnGetRemaining())
        return STG_E_READFAULT;
    return S_OK;
}

HRESULT fnWriteString(CStream* pStream, const QString& text) {
    // The count is in UTF-16 units, not characters. An empty text is stored as just the 4-byte
    // zero count.
    const std::int32_t count = static_cast<std::int32_t>(text.size());
    HRESULT hr = fnWriteInt(pStream, count);
    if (fnFailed(hr) || count == 0)
        return hr;
    // On a little-endian host, QString's own storage already has the file's layout and is written
    // directly; otherwise each unit is split low byte first.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return pStream->fnWrite(text.utf16(), static_cast<qint64>(count) * 2);
    std::vector<unsigned char> b(static_cast<size_t>(count) * 2);
    for (std::int32_t i = 0; i < count; ++i) {
        const char16_t u = text.at(i).unicode();
        b[2 * i] = static_cast<unsigned char>(u & 0xFF);
        b[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    return pStream->fnWrite(b.data(), static_cast<qint64>(b.size()));
}

namespace {
QString fnTextOfUnits(const char* units, qsizetype length) {
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return QString(reinterpret_cast<const QChar*>(units), length);
    QString t(length, Qt::Uninitialized);
    QChar* out = t.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                             (static_cast<unsigned char>(units[2 * i + 1]) << 8)));
    return t;
}

template <typename Make> HRESULT fnReadStringWith(CStream* pStream, QString& text, Make make) {
    if (!pStream)
        return E_FAIL;
    // The start is kept so that a text cut short puts the position back before its count. A count
    // of 0 or less returns the read's result and leaves text as it was.
    const qint64 start = pStream->fnGetPos();
    std::int32_t count = 0;
    HRESULT hr = fnReadInt(pStream, count);
    if (fnFailed(hr) || count < 1)
        return hr;
    const char* units = pStream->fnTake(static_cast<qint64>(count) * 2);
    if (!units) {
        pStream->fnSeek(start);
        return STG_E_READFAULT;
    }
    // The text ends at the first zero unit; only the units before it are taken.
    text = make(units, fnUnitsBeforeZero(units, count));
    return S_OK;
}
} // namespace

HRESULT fnReadString(CStream* pStream, QString& text) {
    return fnReadStringWith(pStream, text, &fnTextOfUnits);
}

HRESULT fnReadString(CStream* pStream, QString& text, CTextPool& pool) {
    return fnReadStringWith(
        pStream, text, [&pool](const char* units, qsizetype length) { return pool.fnGet(units, length); });
}

namespace {
// A hash of a text's bytes, eight at a time; never zero, which marks a free slot.
std::uint64_t fnHashBytes(const char* p, size_t n) {
    // The length is mixed into the seed, so byte runs that differ only in length start from
    // different states.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    // The 1 to 7 trailing bytes are packed little-endian into one word and mixed with their own
    // multiplier.
    if (n > 0) {
        std::uint64_t w = 0;
        for (size_t i = 0; i < n; ++i)
            w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    }
    h ^= h >> 32;
    // Setting the low bit keeps every hash nonzero, so a zero hash can mark a free slot.
    return h | 1;
}
} // namespace

QString CTextPool::fnGet(const char* bytes, qsizetype units) {
    // Only where a kept text's bytes are those of the file can they be compared as bytes.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return fnTextOfUnits(bytes, units);
    const size_t nBytes = static_cast<size_t>(units) * 2;
    const std::uint64_t hash = fnHashBytes(bytes, nBytes);
    // The table is kept at most half full: with 16 slots and 8 used, 2 × 9 = 18 > 16 doubles it to
    // 32. An empty pool grows to 16 slots on its first text.
    if (2 * (m_nUsed + 1) > m_slots.size())
        fnGrow();
    const size_t mask = m_slots.size() - 1;
    // Linear probing. The size is a power of two, so the mask wraps the index, and because the
    // table is never full, the loop always meets a free slot or a match.
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.hash == 0) {
            slot.hash = hash;
            slot.text = fnTextOfUnits(bytes, units);
            ++m_nUsed;
            return slot.text;
        }
        // The text is matched by hash, then length, then a byte comparison of the kept QString's
        // UTF-16 storage against the file's bytes.
        if (slot.hash == hash && slot.text.size() == units &&
            std::memcmp(slot.text.constData(), bytes, nBytes) == 0)
            return slot.text;
    }
}

void CTextPool::fnGrow() {
    // A larger table is swapped in and each kept slot is re-placed by probing; kept texts are
    // distinct, so no comparison is needed.
    std::vector<Slot> old(std::max<size_t>(16, 2 * m_slots.size()));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (Slot& s : old) {
        if (s.hash == 0)
            continue;
        size_t i = static_cast<size_t>(s.hash) & mask;
        while (m_slots[i].hash != 0)
            i = (i + 1) & mask;
        m_slots[i] = std::move(s);
    }
}

HRESULT fnWriteBlob(CStream* pStream, std::uint32_t nBytes, const void* pBuffer) {
    // A null buffer fails even when nBytes is 0.
    if (!pBuffer)
        return E_FAIL;
    HRESULT hr = fnWriteInt(pStream, static_cast<std::int32_t>(nBytes));
    if (fnFailed(hr))
        return hr;
    return pStream->fnWrite(pBuffer, nBytes);
}

HRESULT fnWriteBlob(CStream* pStream, const QByteArray& bytes) {
    return fnWriteBlob(pStream, static_cast<std::uint32_t>(bytes.size()), bytes.constData());
}

namespace {
// The byte count in front of a block, checked against the room given and the bytes left; on a
// failure the position goes back before the count.
HRESULT fnReadBlobCount(CStream* pStream, qint64 nCapacity, std::uint32_t& count) {
    if (!pStream)
        return E_FAIL;
    const qint64 start = pStream->fnGetPos();
    std::int32_t stored = 0;
    RETURN_IF_FAILED(fnReadInt(pStream, stored));
    // The stored signed count is read as unsigned, so -1 becomes 4294967295 and is refused by the
    // checks below.
    count = static_cast<std::uint32_t>(stored);
    if (static_cast<qint64>(count) > nCapacity || static_cast<qint64>(count) > pStream->fnGetRemaining()) {
        pStream->fnSeek(start);
        return STG_E_READFAULT;
    }
    return S_OK;
}
} // namespace

HRESULT fnReadBlob(CStream* pStream, void* pBuffer, std::uint32_t nCapacity, std::uint32_t* pRead) {
    if (!pBuffer)
        return E_FAIL;
    std::uint32_t count = 0;
    RETURN_IF_FAILED(fnReadBlobCount(pStream, nCapacity, count));
    // Reached only once the count fits both the buffer and the stream. *pRead is set only on
    // success.
    const HRESULT hr = pStream->fnRead(pBuffer, count);
    if (fnSucceeded(hr) && pRead)
        *pRead = count;
    return hr;
}

HRESULT fnReadBlob(CStream* pStream, QByteArray& bytes) {
    std::uint32_t count = 0;
    // There is no buffer limit here, so the count is bounded only by the bytes left. The taken
    // bytes are then copied into bytes.
    RETURN_IF_FAILED(fnReadBlobCount(pStream, std::numeric_limits<qint64>::max(), count));
    const char* p = pStream->fnTake(count);
    if (!p)
        return STG_E_READFAULT;
    bytes = QByteArray(p, static_cast<qsizetype>(count));
    return S_OK;
}

bool fnGetProgramVersion(int& major, int& minor, int& build, int& revision) {
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        // Each part is one 16-bit half of the file version.
        if (!ok || v[i] < 0 || v[i] > 0xFFFF)
            return false;
    }
    major = v[0];
    minor = v[1];
    build = v[2];
    revision = v[3];
    return true;
}

QString fnGetBuildVersionText() {
    return QStringLiteral(MOVIK_PROGRAM_VERSION);
}

void fnSetBuildProgramVersion() {
    // Until this runs, fnGetProgramVersion sees only whatever application version was set before.
    QCoreApplication::setApplicationVersion(fnGetBuildVersionText());
}

bool fnGetProgramVersionText(QString& text) {
    int a, b, c, d;
    if (!fnGetProgramVersion(a, b, c, d))
        return false;
    text = QString::asprintf("%d.%d.%d.%d", a, b, c, d);
    return true;
}

HRESULT fnWriteVersionRecord(CStorage* pStorage, int major, int minor, int build, int revision) {
    CStreamPtr s;
    HRESULT hr = fnCreateStream(pStorage, QStringLiteral("Version"), s);
    // hr is checked before each write, so a failed stream creation or write stops the record. A
    // full record is four int32 values, 16 bytes.
    for (int v : {major, minor, build, revision}) {
        if (fnFailed(hr))
            return hr;
        hr = fnWriteInt(s.get(), v);
    }
    return hr;
}

HRESULT fnWriteVersionRecord(CStorage* pStorage) {
    int a = 0, b = 0, c = 0, d = 0;
    // The result is ignored, so a version that cannot be read is stored as 0.0.0.0.
    fnGetProgramVersion(a, b, c, d);
    return fnWriteVersionRecord(pStorage, a, b, c, d);
}

HRESULT fnReadVersionRecord(CStorage* pStorage, int& major, int& minor, int& build, int& revision) {
    CStreamPtr s;
    HRESULT hr = fnOpenStream(pStorage, QStringLiteral("Version"), s);
    std::int32_t v[4] = {0, 0, 0, 0};
    // Reading stops at the first failure, and the outputs are assigned only when all four values
    // were read.
    for (int i = 0; i < 4 && fnSucceeded(hr); ++i)
        hr = fnReadInt(s.get(), v[i]);
    if (fnFailed(hr))
        return hr;
    major = v[0];
    minor = v[1];
    build = v[2];
    revision = v[3];
    return hr;
}

std::uint32_t fnCalcWordChecksum(std::uint16_t* pOut, int nOut, std::uint32_t nInit,
                                 const std::uint16_t* pWords1, int nWords1, const std::uint16_t* pWords2,
                                 int nWords2) {
    // On bad arguments, nInit is returned and pOut is not written. pWords2 is optional, and its
    // indices restart at 0.
    if (!pWords1 || !pOut || nOut < 2)
        return nInit;
    std::uint32_t s = nInit;
    auto run = [&s](const std::uint16_t* w, int n) {
        for (int i = 0; i < n; ++i) {
            // Each word is joined with its index (cast to 16 bits, so it wraps after 65536) in the
            // high half, then XOR-ed in and added. From nInit 0, word 5 at index 0 gives s = 5,
            // then 10. Word 3 at index 1 gives v = 0x10003, so s = 0x10009, then 0x2000C.
            const std::uint32_t v = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(i)) << 16) | w[i];
            s ^= v;
            s += v;
        }
    };
    run(pWords1, nWords1);
    if (pWords2)
        run(pWords2, nWords2);
    // The sum goes into the last two words, low half first; 0x2000C is stored as 0x000C, then
    // 0x0002.
    pOut[nOut - 2] = static_cast<std::uint16_t>(s & 0xFFFF);
    pOut[nOut - 1] = static_cast<std::uint16_t>(s >> 16);
    return s;
}
