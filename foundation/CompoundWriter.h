#pragma once

#include "foundation/HResult.h"
#include "foundation/StorageNode.h"

#include <QByteArray>
#include <QString>

// The writer of compound files: version 3, 512-byte sectors, 64-byte mini sectors, streams
// below 4096 bytes in the mini stream. The whole file is laid out first and then written into
// one buffer in one pass, every stream copied once.
//
// It writes only what CompoundReader.h reads back: a tree nested deeper than kMaxCompoundDepth,
// a storage of more than kMaxCompoundChildren elements, an empty name, a name longer than 31
// UTF-16 units or holding a zero unit, two names of one storage that differ only in letter
// case, or a file larger than kMaxCompoundFileBytes is refused with reason saying which.
HRESULT fnWriteCompoundFile(const storage_detail::StorageNode& root, QByteArray& out, QString& reason);
