#pragma once

#include "foundation/CompoundReader.h"
#include "foundation/HResult.h"
#include "foundation/Storage.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

// The file container of every file the system writes for the user: the compound file is
// scrambled with the 3-byte key, gzip-compressed for the larger kinds, and closed by a 16-byte
// block naming the kind and carrying a CRC-32 of itself, in front (header form) or behind
// (trailer form). The layers work on memory buffers; the file operations read their source
// whole and write their target once, beside the old file and renamed into place, so a failed
// write never damages an existing file and source and target may be the same path.
//
// Saving and loading a file of a kind, for example a project:
//     CStoragePtr root = CStorage::fnCreateRoot();
//     project.fnSave(root.get());                       // streams and sub-storages
//     int r = fnSaveStorageFile(path, FK_PROJECT, *root);
//     if (r != CR_OK) show fnGetContainerResultText(r);
//     ...
//     CStoragePtr root;
//     HRESULT hr;
//     if (fnLoadStorageFile(path, FK_PROJECT, root, &hr) == CR_OK)
//         project.fnLoad(root.get(), nullptr);
// fnEncodeContainer / fnDecodeContainer do the same on buffers (images sent to a drive).

// Result codes of the container routines; their texts are g_strContainerResult.
enum E_CONTAINER_RESULT {
    CR_FAIL = 0,
    CR_OK = 1,
    CR_ID_MATCH = 2,
    CR_ID_NOT_MATCH = 3,
    CR_OPEN_FILE_ERROR = 4,
    CR_ALLOCATE_FAIL = 5,
    CR_CONTENT_ERROR = 6,
    CR_FORMAT_ERROR = 7,
    CR_CRC_ERROR = 8,
    CR_VERSION_ERROR = 9,
};
extern const char* const g_strContainerResult[10];
// The text of a result code ("Fail" for a code outside 0 to 9).
QString fnGetContainerResultText(int code);

// File kinds and their layers: 0 project, 2 API library and 5 parameter file are scrambled,
// compressed and closed by a trailer; 1 POU and POU list files and 3 download images are
// scrambled and closed by a header.
enum E_FILE_KIND {
    FK_PROJECT = 0,
    FK_POU = 1,
    FK_API_LIBRARY = 2,
    FK_IMAGE = 3,
    FK_PARAMETER = 5,
};
// The layers of a kind; false for a kind that is none of the above.
bool fnGetKindLayers(int kind, bool& bCompressed, bool& bTrailer);

inline constexpr int kContainerBlockSize = 16;
inline constexpr int kContainerType = 2;

// The standard reflected CRC-32 (polynomial 0xEDB88320), table built once.
extern const std::array<std::uint32_t, 256> g_crc32Table;
std::uint32_t fnCrc32(const void* pBuffer, std::size_t nLength);

// --- the operations on files -------------------------------------------------------------------
// Every target is written through the checked write helper (SafeFile.h): a failed write gives
// 4 (0 from XOREncode and XORDecode), leaves the old target as it was, and *pHr (when given)
// says why (STG_E_MEDIUMFULL for a full disk, STG_E_PATHNOTFOUND for a missing folder, ...).
int AppendHeader(const QString& source, const QString& target, int kind, bool bTrailer,
                 HRESULT* pHr = nullptr);
// On 1, type and kind are given out; otherwise both are 0.
int CheckHeader(const QString& path, int& type, int& kind, bool bTrailer);
// The header form: 2 when its type is 2 and its kind the expected one, 3 when not, else the
// code of CheckHeader.
int CheckHeaderID(const QString& path, int expectedKind);
int RemoveHeader(const QString& source, const QString& target, bool bTrailer, HRESULT* pHr = nullptr);
int XORFile(const QString& source, const QString& target, HRESULT* pHr = nullptr);
// Flag off: XORFile, 1 on success and 0 on failure. Flag on: the source scrambled and then
// gzip-compressed into the target (the source itself is not changed); the number of bytes
// compressed, 0 on failure (also for an empty source).
qint64 XOREncode(bool bCompress, const QString& source, const QString& target, HRESULT* pHr = nullptr);
// Flag off: XORFile, 1 or 0. Flag on: the source gunzipped and unscrambled into the target; 1 on
// success, 0 on failure with the target left as it was (*pReason, when given, says why the data
// did not decompress).
int XORDecode(const QString& source, const QString& target, bool bCompressed, HRESULT* pHr = nullptr,
              QString* pReason = nullptr);

// --- the same on memory buffers -----------------------------------------------------------------
QByteArray fnMakeContainerBlock(int kind, bool bTrailer);
int fnAppendHeader(QByteArray& data, int kind, bool bTrailer);
int fnCheckHeader(const QByteArray& data, int& type, int& kind, bool bTrailer);
int fnCheckHeaderID(const QByteArray& data, int expectedKind);
int fnRemoveHeader(const QByteArray& data, QByteArray& out, bool bTrailer);
// Scrambles (and unscrambles) in place with the key in force.
void fnXORBuffer(QByteArray& data);
void fnXORBuffer(QByteArray& data, const QByteArray& key);
// gzip (zlib, level 6) and its reverse; false on failure. Decompression accepts concatenated
// members and ignores anything after the last one. It stops at kMaxExpandedBytes of output, far
// above any real file, so that a crafted file cannot take the machine's memory; *pReason (when
// given) says why it failed ("The file expands beyond 64 MB").
inline constexpr qsizetype kMaxExpandedBytes = kMaxCompoundFileBytes;
bool fnGzipCompress(const QByteArray& data, QByteArray& out, int level = 6);
bool fnGzipDecompress(const QByteArray& data, QByteArray& out, QString* pReason = nullptr);

// --- all layers of a kind -------------------------------------------------------------------------
// compound file bytes -> file bytes; 1 on success, else a result code. A compound file handed
// over with std::move is scrambled in place instead of copied.
int fnEncodeContainer(int kind, QByteArray compound, QByteArray& file);
// file bytes -> compound file bytes: the block is checked (3 when it names another type or
// kind), stripped, then decompressed and unscrambled; 1 on success, else a result code and
// *pReason (when given) saying why.
int fnDecodeContainer(int kind, const QByteArray& file, QByteArray& compound, QString* pReason = nullptr);
int fnWriteContainerFile(const QString& path, int kind, QByteArray compound, HRESULT* pHr = nullptr);
int fnReadContainerFile(const QString& path, int kind, QByteArray& compound, QString* pReason = nullptr);
// A storage tree written as a file of the kind, and read back. A save that fails gives 0 (the
// tree could not be written) or 4 (the file could not be written) and *pHr says why. When the
// container is sound but the compound file inside is not, the load gives 0 and *pHr says why;
// *pReason (when given) says in words what is wrong with a refused file.
int fnSaveStorageFile(const QString& path, int kind, const CStorage& root, HRESULT* pHr = nullptr);
int fnLoadStorageFile(const QString& path, int kind, CStoragePtr& root, HRESULT* pHr = nullptr,
                      std::uint32_t mode = STGM_OPEN_READ, QString* pReason = nullptr);
