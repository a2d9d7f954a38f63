#pragma once

#include "foundation/HResult.h"
#include "foundation/Storage.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

// The interface of every persistent object. fnLoad reads the object from its own storage (the
// root of a file or a sub-storage its owner opened for it); fnSave writes it there.
class IFileIO {
public:
    virtual ~IFileIO() = default;
};

class IBasicDataIO : public IFileIO {
public:
    // The context is what a container hands to the loads of its members (a device hands
    // itself); a project load passes null.
    virtual HRESULT fnLoad(CStorage* pStorage, void* pContext) = 0;
    virtual HRESULT fnSave(CStorage* pStorage) = 0;
    virtual int fnInitData() = 0;
    virtual int fnClearData() = 0;
};

// --- streams and sub-storages ------------------------------------------------------------------
// Opening is for reading (mode 0x10), creating creates or replaces for reading and writing
// (mode 0x1012). A null storage or an empty name gives E_FAIL.
HRESULT fnOpenStream(CStorage* pStorage, const QString& name, CStreamPtr& out);
HRESULT fnCreateStream(CStorage* pStorage, const QString& name, CStreamPtr& out);
HRESULT fnOpenStorage(CStorage* pStorage, const QString& name, CStoragePtr& out);
HRESULT fnCreateStorage(CStorage* pStorage, const QString& name, CStoragePtr& out);
// The name of a numbered sub-storage: three digits counting from 0 ("000", "001", ...).
QString fnNumberedStorageName(int index);

// --- encodings inside a stream (little-endian, no padding) -----------------------------------
// Every reader fails with STG_E_READFAULT, changing neither the target nor the position, when
// fewer bytes remain in the stream than the item needs. A null stream gives E_FAIL.
HRESULT fnWriteInt(CStream* pStream, std::int32_t value);
// Inline: a ladder alone reads tens of thousands of these.
inline HRESULT fnReadInt(CStream* pStream, std::int32_t& value) {
    if (!pStream)
        return E_FAIL;
    const char* p = pStream->fnTake(4);
    if (!p)
        return STG_E_READFAULT;
    std::uint32_t u;
    std::memcpy(&u, p, sizeof u);
    value = static_cast<std::int32_t>(qFromLittleEndian(u));
    return S_OK;
}
HRESULT fnWriteShort(CStream* pStream, std::int16_t value);
HRESULT fnReadShort(CStream* pStream, std::int16_t& value);
HRESULT fnWriteByte(CStream* pStream, std::uint8_t value);
HRESULT fnReadByte(CStream* pStream, std::uint8_t& value);
HRESULT fnWriteBool(CStream* pStream, bool value);
HRESULT fnReadBool(CStream* pStream, bool& value);
// A stored count of items that take at least nMinItemBytes each; STG_E_READFAULT when it is
// negative or more than the bytes left could hold. The count is read either way.
HRESULT fnReadCount(CStream* pStream, qint64 nMinItemBytes, std::int32_t& count);

// A text: a 32-bit count of UTF-16 units, then the units; the empty text is the count 0 alone.
HRESULT fnWriteString(CStream* pStream, const QString& text);
// A count below 1 leaves the target as it was. A count larger than the units left in the
// stream fails with STG_E_READFAULT and leaves the target as it was. The text ends at the
// first zero unit.
HRESULT fnReadString(CStream* pStream, QString& text);

// Texts read from storage that repeat (the names of a compound directory, the data types of a
// variable table): each is made once and the ones after it share it.
class CTextPool {
public:
    // The text of `units` little-endian UTF-16 units at `bytes`.
    QString fnGet(const char* bytes, qsizetype units);

private:
    // An open-addressed table (a power of two in size, at most half full): a lookup of a short
    // text costs a hash over its words and, nearly always, one comparison.
    struct Slot {
        std::uint64_t hash = 0;
        QString text;
    };
    void fnGrow();
    std::vector<Slot> m_slots;
    size_t m_nUsed = 0;
};
// fnReadString, with the text taken from the pool.
HRESULT fnReadString(CStream* pStream, QString& text, CTextPool& pool);

// A byte block: a 32-bit byte count, then the bytes.
HRESULT fnWriteBlob(CStream* pStream, std::uint32_t nBytes, const void* pBuffer);
HRESULT fnWriteBlob(CStream* pStream, const QByteArray& bytes);
// Reads a block into a caller's buffer of nCapacity bytes. A stored count larger than the
// buffer or than the bytes left in the stream fails with STG_E_READFAULT; nothing is copied
// and the position stays before the count. pRead (when given) receives the count.
HRESULT fnReadBlob(CStream* pStream, void* pBuffer, std::uint32_t nCapacity, std::uint32_t* pRead = nullptr);
HRESULT fnReadBlob(CStream* pStream, QByteArray& bytes);

// --- the version record ------------------------------------------------------------------------
// The four parts of the program's file version, taken from the application version
// ("major.minor.build.revision"); false with the outputs untouched when it has no such form.
bool fnGetProgramVersion(int& major, int& minor, int& build, int& revision);
// The build's version as "major.minor.build.revision"; both programs give it to the
// application object at start (fnSetBuildProgramVersion) so no file carries 0.0.0.0.
QString fnGetBuildVersionText();
void fnSetBuildProgramVersion();
bool fnGetProgramVersionText(QString& text);
// The "Version" stream: four 32-bit integers, major, minor, build and revision.
HRESULT fnWriteVersionRecord(CStorage* pStorage, int major, int minor, int build, int revision);
// Writes the running program's version (0.0.0.0 when it has none).
HRESULT fnWriteVersionRecord(CStorage* pStorage);
HRESULT fnReadVersionRecord(CStorage* pStorage, int& major, int& minor, int& build, int& revision);

// --- the word checksum -------------------------------------------------------------------------
// Continues the 32-bit checksum from nInit over the first and then the second word array (the
// index i restarts at 0 for each array and is taken as 16 bits: v = (i << 16) | w;
// s ^= v; s += v) and stores its low word in pOut[nOut - 2] and its high word in pOut[nOut - 1].
// Nothing is done when the first array is null or the output holds fewer than 2 words.
// Returns the checksum (nInit when nothing was done).
std::uint32_t fnCalcWordChecksum(std::uint16_t* pOut, int nOut, std::uint32_t nInit,
                                 const std::uint16_t* pWords1, int nWords1, const std::uint16_t* pWords2,
                                 int nWords2);
