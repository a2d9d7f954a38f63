#pragma once

#include "foundation/HResult.h"
#include "foundation/StorageNode.h"

#include <QByteArray>
#include <QString>

// The reader of compound files. Files come from users and may be crafted, so it reads without
// recursion and checks everything before it allocates: the header, the allocation tables, the
// directory (entries and links in range, no entry reached twice, storages nested at most
// kMaxCompoundDepth deep and holding at most kMaxCompoundChildren elements each), the streams'
// sizes against the file (their sum at most the file's size, no sector owned twice). The work
// and the memory grow linearly with the file.
//
// The limits lie far above any file of ours (a project holds a few hundred elements in one
// storage, a parameter file a few thousand); the writer keeps to them as well.
inline constexpr int kMaxCompoundDepth = 256;
inline constexpr int kMaxCompoundChildren = 32768;
// The largest compound file read (and the most a compressed file may expand to).
inline constexpr qint64 kMaxCompoundFileBytes = qint64(64) << 20;

// The damaged file codes (the header is STG_E_INVALIDHEADER's).
inline constexpr HRESULT STG_E_DOCFILECORRUPT = static_cast<HRESULT>(0x80030109u);

// Parses the file into root; S_OK, or a failure with reason saying what is wrong. root is
// changed only on success.
HRESULT fnReadCompoundFile(const QByteArray& file, storage_detail::StorageNode& root, QString& reason);
