#pragma once

// A download image of every part, without a drive, for the tests and the fuzz target; and a
// small parameter set to travel with it.

#include "taskmgr/CfgExchange.h"
#include "taskmgr/DownloadSteps.h"
#include "assembler/core/MsmAsm.h"
#include "link/ParaMgr.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace sample {

inline std::vector<std::uint16_t> fnWords(int count, int seed) {
    std::vector<std::uint16_t> w(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        w[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(seed * 1000 + 3 * i);
    return w;
}

// The program's checksums as a read from a drive leaves them: the FCS pair over the code words
// without the last two, and the final checksum over the DV and auto-DV words in those two.
inline void fnSealProgram(CCfgExchange& image) {
    const int n = static_cast<int>(image.m_program.size());
    const std::uint32_t fcs = n >= 2 ? fnCalcFCS(image.m_program.data(), n - 2) : 0;
    image.m_wFcsLow = static_cast<std::uint16_t>(fcs & 0xFFFF);
    image.m_wFcsHigh = static_cast<std::uint16_t>(fcs >> 16);
    fnApplyFinalChecksum(image.m_program.data(), n, fcs, image.m_dv.data(),
                         static_cast<int>(image.m_dv.size()), image.m_autoDv.data(),
                         static_cast<int>(image.m_autoDv.size()));
}

// Program and DV, DH and MH words; the content option for parameters is left to the caller.
inline void fnFillImage(CCfgExchange& image) {
    image.m_bHasProgramDv = image.m_bHasDh = image.m_bHasMh = 1;
    image.m_nXSize = 16;
    image.m_nYSize = 17;
    image.m_nDvSectionSize = 100;
    image.m_nActualDvLen = 10;
    image.m_dv = fnWords(10, 1);
    image.m_nAutoDvStart = 50;
    image.m_nActualAutoDvLen = 4;
    image.m_autoDv = fnWords(4, 2);
    image.m_nFatVersion = 0x0101;
    image.m_nDhSize = 8;
    image.m_dh = fnWords(8, 3);
    image.m_mh = fnWords(CCfgExchange::kMhWords, 4);
    image.m_nProgramLen = 6;
    image.m_program = fnWords(6, 5);
    fnSealProgram(image);
    image.m_nMvSize = 20;
    image.m_nTSize = 3;
    image.m_nTuSize = 5;
    image.m_nTucdSize = 14;
    image.m_strPartNo = QStringLiteral("件號-7");
    image.m_strMachineKey = QStringLiteral("K123");
}

// One axis, one normal group of two items with the values 10 and 11.
inline void fnFillParas(CParaMgr& paras) {
    paras.m_nAxisCount = 1;
    paras.m_nNormalGroups = 1;
    std::vector<CParaItem> items(2);
    for (int i = 0; i < 2; ++i) {
        CParaItem& item = items[static_cast<std::size_t>(i)];
        item.m_nIndex = i;
        item.m_cfg[0] = 1000;
        item.m_nValue = {10 + i, 0, 0, 0};
    }
    paras.m_groups.push_back(std::move(items));
}

} // namespace sample
