// libFuzzer target: the file container of every kind (block check, gzip, scramble). The first
// byte picks the kind, the rest is the file. A refused file leaves the output as it was (in
// memory and on disk); an accepted one encodes and decodes back to the same bytes.

#include "foundation/FileContainer.h"
#include "foundation/fuzz/FuzzSupport.h"

#include <QFile>

namespace {

const int kKinds[] = {FK_PROJECT, FK_POU, FK_API_LIBRARY, FK_IMAGE, FK_PARAMETER};

void fnWriteSeeds() {
    CStoragePtr root = CStorage::fnCreateRoot();
    CStoragePtr sub;
    root->fnCreateStorage(QStringLiteral("Device000"), STGM_CREATE_RW, sub);
    sub->fnWriteStream(QStringLiteral("DevInfo"), QByteArray(22, '\3'));
    root->fnWriteStream(QStringLiteral("Version"), QByteArray("\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    QByteArray compound;
    if (root->fnSaveToMemory(compound) != S_OK)
        fuzz::fnFail("the seed tree did not save");
    for (int i = 0; i < 5; ++i) {
        QByteArray file;
        if (fnEncodeContainer(kKinds[i], compound, file) != CR_OK)
            fuzz::fnFail("a seed did not encode");
        fuzz::fnWriteSeed(QStringLiteral("kind%1").arg(kKinds[i]), char(i) + file);
    }
}

QByteArray fnReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fuzz::fnFail("a scratch file did not open");
    return f.readAll();
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    const int kind = kKinds[data[0] % 5];
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    bool bCompressed = false, bTrailer = false;
    fnGetKindLayers(kind, bCompressed, bTrailer);

    const QByteArray sentinel("untouched");
    QByteArray compound = sentinel;
    if (fnDecodeContainer(kind, file, compound) != CR_OK) {
        fuzz::fnCheckSame(sentinel, compound, "a refused file changed the output");
    } else {
        QByteArray encoded;
        const int r = fnEncodeContainer(kind, compound, encoded);
        // An empty payload decodes but is no file of a compressed kind.
        if (r != CR_OK) {
            fuzz::fnCheck(bCompressed && compound.isEmpty(), "a decoded payload did not encode again");
            return;
        }
        QByteArray back;
        fuzz::fnCheck(fnDecodeContainer(kind, encoded, back) == CR_OK, "an encoded file did not decode");
        fuzz::fnCheckSame(compound, back, "encode and decode gave another payload");
        QByteArray encodedAgain;
        fuzz::fnCheck(fnEncodeContainer(kind, back, encodedAgain) == CR_OK, "a payload did not encode");
        fuzz::fnCheckSame(encoded, encodedAgain, "encode, decode and encode again gave other bytes");
    }

    // The file operations: a refused source leaves the target file byte for byte.
    const QString source = fuzz::fnScratchDir() + QStringLiteral("/source");
    const QString target = fuzz::fnScratchDir() + QStringLiteral("/target");
    fuzz::fnWriteFileOrFail(source, file);
    fuzz::fnWriteFileOrFail(target, sentinel);
    if (XORDecode(source, target, bCompressed) != 1)
        fuzz::fnCheckSame(sentinel, fnReadFile(target), "a refused decode changed its target file");
    fuzz::fnWriteFileOrFail(target, sentinel);
    if (RemoveHeader(source, target, bTrailer) != CR_OK)
        fuzz::fnCheckSame(sentinel, fnReadFile(target), "a refused header removal changed its target file");
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
