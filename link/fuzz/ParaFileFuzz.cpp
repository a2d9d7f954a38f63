// libFuzzer target: the parameter file (".PCF") through CParaMgr::fnReadCfgFile. An odd first
// byte gives the file's bytes as they are; an even one gives the storage tree inside it, which
// the target writes as a parameter file first, so the inputs reach the catalogue's own checks.

#include "foundation/FileContainer.h"
#include "foundation/fuzz/FuzzSupport.h"
#include "link/ParaMgr.h"

#include <QFile>

namespace {

// Two axes; two normal groups, a hidden and an empty extra group; items with signed, unsigned
// and 32-bit attributes and Chinese names.
std::unique_ptr<CParaMgr> fnCatalogue() {
    auto mgr = std::make_unique<CParaMgr>();
    mgr->m_nAxisCount = 2;
    mgr->m_nNormalGroups = 2;
    mgr->m_nHiddenGroups = 1;
    mgr->m_nExtraGroups = 1;
    const int sizes[] = {3, 2, 1, 0};
    const std::uint16_t attrs[] = {0, CParaItem::ATTR_UNSIGNED, CParaItem::ATTR_32BIT | 2,
                                   CParaItem::ATTR_HEX};
    int n = 0;
    for (int g = 0; g < 4; ++g) {
        std::vector<CParaItem> items(static_cast<std::size_t>(sizes[g]));
        for (int i = 0; i < sizes[g]; ++i, ++n) {
            CParaItem& item = items[static_cast<std::size_t>(i)];
            item.m_nGroup = mgr->fnGetGroupNumber(g);
            item.m_nIndex = i;
            item.m_cfg[0] = 1000;
            item.m_cfg[2] = static_cast<std::uint16_t>(-1000);
            item.m_cfg[3] = 0xFFFF;
            item.m_cfg[6] = attrs[n % 4];
            item.m_nValue = {n, -n, 70000, 0};
            item.m_nOrgValue = {n, n, n, n};
            item.m_strComment = QStringLiteral("參數 %1").arg(n);
        }
        mgr->m_groups.push_back(std::move(items));
    }
    return mgr;
}

QByteArray fnCompoundOf(const QByteArray& tree) {
    QByteArray compound, file;
    if (fuzz::fnTreeFromBytes(tree)->fnSaveToMemory(compound) != S_OK)
        return QByteArray();
    if (fnEncodeContainer(FK_PARAMETER, compound, file) != CR_OK)
        return QByteArray();
    return file;
}

const fuzz::StorageReader<CParaMgr>& fnReader() {
    static const fuzz::StorageReader<CParaMgr> reader{
        [] { return std::make_unique<CParaMgr>(); },
        fuzz::fnSavedTree(*fnCatalogue()),
    };
    return reader;
}

void fnWriteSeeds() {
    const QByteArray tree = fuzz::fnSavedTree(*fnCatalogue());
    fuzz::fnWriteSeed(QStringLiteral("catalogue_tree"), '\0' + tree);
    fuzz::fnWriteSeed(QStringLiteral("catalogue_file"), '\1' + fnCompoundOf(tree));
    CParaMgr empty;
    fuzz::fnWriteSeed(QStringLiteral("empty_tree"), '\0' + fuzz::fnSavedTree(empty));
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    const fuzz::StorageReader<CParaMgr>& reader = fnReader();

    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QByteArray file = (data[0] & 1) ? rest : fnCompoundOf(rest);
    const QString path = fuzz::fnWriteScratch(QStringLiteral("input.PCF"), file);

    std::unique_ptr<CParaMgr> mgr = reader.loaded(reader.prior);
    if (fnFailed(mgr->fnReadCfgFile(path))) {
        fuzz::fnCheckSame(reader.untouched(), reader.saved(*mgr),
                          "a refused parameter file changed the catalogue");
        return;
    }
    // Written as a parameter file and read into a new catalogue: the same catalogue.
    const QByteArray first = reader.saved(*mgr);
    const QString again = fuzz::fnScratchDir() + QStringLiteral("/again.PCF");
    if (fnFailed(mgr->fnWriteCfgFile(fuzz::fnScratchDir(), again)))
        fuzz::fnFail("an accepted catalogue did not write");
    auto back = std::make_unique<CParaMgr>();
    if (fnFailed(back->fnReadCfgFile(again)))
        fuzz::fnFail("a parameter file written by the catalogue was refused", first);
    fuzz::fnCheckSame(first, reader.saved(*back), "write, read and save gave another catalogue");
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
