// libFuzzer target: the download image (".zq2"). An even first byte gives the storage tree the
// image reads (CCfgExchange::fnLoad, with a parameter set); an odd one gives the file's bytes as
// they are, opened through fnOpenImageFile (header, scramble, compound file, streams).

#include "build/CfgExchange.h"
#include "foundation/FileContainer.h"
#include "foundation/fuzz/FuzzSupport.h"
#include "link/ParaMgr.h"
#include "project/DevInfo.h"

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

std::vector<std::uint16_t> fnWords(int count, int seed) {
    std::vector<std::uint16_t> w(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        w[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(seed * 977 + 31 * i);
    return w;
}

// An image of every part with a small parameter set, or (bFull false) one without program,
// parameters and MH words.
std::unique_ptr<ImageWithParas> fnSample(bool bFull) {
    auto s = std::make_unique<ImageWithParas>();
    CCfgExchange& i = s->image;
    i.m_bHasDh = 1;
    i.m_nXSize = 16;
    i.m_nYSize = 16;
    i.m_nDvSectionSize = 64;
    i.m_nActualDvLen = 6;
    i.m_dv = fnWords(6, 1);
    i.m_nAutoDvStart = 40;
    i.m_nActualAutoDvLen = 3;
    i.m_autoDv = fnWords(3, 2);
    i.m_nFatVersion = 0x0101;
    i.m_nDhSize = 5;
    i.m_dh = fnWords(5, 3);
    i.m_nMvSize = 32;
    i.m_nTSize = 2;
    i.m_nTuSize = 3;
    i.m_nTucdSize = 8;
    i.m_strPartNo = QStringLiteral("件號-1");
    if (!bFull)
        return s;
    i.m_strMachineKey = QStringLiteral("K1");
    i.m_bHasProgramDv = i.m_bHasMh = i.m_bHasParas = 1;
    i.m_mh = fnWords(CCfgExchange::kMhWords, 4);
    i.m_nProgramLen = 7;
    i.m_program = fnWords(7, 5);
    i.m_wFcsLow = 0x1234;
    i.m_wFcsHigh = 0x5678;
    s->paras.m_nAxisCount = 1;
    s->paras.m_nNormalGroups = 1;
    std::vector<CParaItem> items(2);
    for (int k = 0; k < 2; ++k) {
        items[static_cast<std::size_t>(k)].m_nIndex = k;
        items[static_cast<std::size_t>(k)].m_cfg[0] = 1000;
        items[static_cast<std::size_t>(k)].m_nValue = {k + 10, 0, 0, 0};
    }
    s->paras.m_groups.push_back(std::move(items));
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
