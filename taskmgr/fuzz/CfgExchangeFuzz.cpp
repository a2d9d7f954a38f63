// libFuzzer target: the download image (".zq2"). An even first byte gives the storage tree the
// image reads (CCfgExchange::fnLoad, with a parameter set); an odd one gives the file's bytes as
// they are, opened through fnOpenImageFile (header, scramble, compound file, streams).

#include "taskmgr/CfgExchange.h"
#include "taskmgr/tests/ImageSample.h"
#include "foundation/FileContainer.h"
#include "foundation/fuzz/FuzzSupport.h"
#include "link/ParaMgr.h"
#include "model/DevInfo.h"

#include <QFile>

namespace {

// An image with the device's parameter set it loads into and saves from.
struct ImageWithParas {
    CParaMgr paras;
    CCfgExchange image;
    ImageWithParas() { image.fnSetSources(nullptr, nullptr, nullptr, &paras); }
    HRESULT fnLoad(CStorage* pStorage, void*) {
        // The load's status 1 (no parameter set) cannot happen here; anything but 0 is a refusal.
        const HRESULT hr = image.fnLoad(pStorage, nullptr);
        return hr == S_OK ? S_OK : (fnFailed(hr) ? hr : E_FAIL);
    }
    HRESULT fnSave(CStorage* pStorage) { return image.fnSave(pStorage); }
};

// An image of every part with a small parameter set, or (bFull false) one without program,
// parameters and MH words.
std::unique_ptr<ImageWithParas> fnSample(bool bFull) {
    auto s = std::make_unique<ImageWithParas>();
    sample::fnFillImage(s->image);
    if (bFull) {
        s->image.m_bHasParas = 1;
        sample::fnFillParas(s->paras);
    } else {
        s->image.m_bHasProgramDv = s->image.m_bHasMh = 0;
        s->image.m_program.clear();
        s->image.m_nProgramLen = 0;
        s->image.m_mh.clear();
    }
    return s;
}

const fuzz::StorageReader<ImageWithParas>& fnReader() {
    static const fuzz::StorageReader<ImageWithParas> reader{
        [] { return std::make_unique<ImageWithParas>(); },
        fuzz::fnSavedTree(*fnSample(true)),
    };
    return reader;
}

QByteArray fnFileOf(ImageWithParas& s) {
    const QString path = fuzz::fnScratchDir() + QStringLiteral("/seed.zq2");
    QString why;
    if (!fnSaveImageFile(s.image, path, CDevInfo(), &why))
        fuzz::fnFail("the sample image did not save");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fuzz::fnFail("the sample image did not read back");
    return f.readAll();
}

void fnWriteSeeds() {
    for (const bool bFull : {true, false}) {
        auto s = fnSample(bFull);
        const QString name = bFull ? QStringLiteral("full") : QStringLiteral("plain");
        fuzz::fnWriteSeed(name + QStringLiteral("_tree"), '\0' + fuzz::fnSavedTree(*s));
        fuzz::fnWriteSeed(name + QStringLiteral("_file"), '\1' + fnFileOf(*s));
    }
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    const fuzz::StorageReader<ImageWithParas>& reader = fnReader();
    if (!(data[0] & 1)) {
        reader.run(data + 1, size - 1);
        return;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QString path = fuzz::fnWriteScratch(QStringLiteral("input.zq2"), bytes);
    std::unique_ptr<ImageWithParas> s = reader.loaded(reader.prior);
    QString why;
    if (fnOpenImageFile(s->image, path, &why) != CR_OK) {
        fuzz::fnCheck(!why.isEmpty(), "a refused image file gave no reason");
        fuzz::fnCheckSame(reader.untouched(), reader.saved(*s), "a refused image file changed the image");
        return;
    }
    // Saved as a file and opened into a new image: the same image.
    const QByteArray first = reader.saved(*s);
    const QString again = fuzz::fnScratchDir() + QStringLiteral("/again.zq2");
    if (!fnSaveImageFile(s->image, again, CDevInfo(), &why))
        fuzz::fnFail("an accepted image did not save", first);
    auto back = std::make_unique<ImageWithParas>();
    if (fnOpenImageFile(back->image, again, &why) != CR_OK)
        fuzz::fnFail("an image file written by the image was refused", first);
    fuzz::fnCheckSame(first, reader.saved(*back), "save, open and save gave another image");
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
