#include "app/core/ImageTransferModel.h"
#include "foundation/UiText.h"

#include "foundation/UiServices.h"
#include "link/ParaMgr.h"
#include "taskmgr/CfgExchange.h"

namespace ImageTransfer {

QString fnProgressLine(int state, int percent) {
    struct stRow {
        int percent;
        const char* reading;
        const char* writing;
    };
    static constexpr stRow kRows[] = {
        {2, "Reading parameter from DUT...", "Writing \"Parameter\"..."},
        {5, nullptr, "Writing \"Section size configuration\"..."},
        {10, "Reading \"DV\" from DUT...", nullptr},
        {15, nullptr, "Writing \"DV\"..."},
        {30, "Reading \"Program\" from project...", "Writing \"Program\"..."},
        {50, "Reading \"DH\" from DUT...", "Writing \"DH\"..."},
        {60, "Reading \"MH\" from DUT...", nullptr},
        {70, nullptr, "Writing \"MH\"..."},
        {85, nullptr, "Burning and verifying..."},
        {-2, nullptr, "Writing \"Parameter\"...FAIL!"},
        {100, "Finished.", "Finished."},
    };
    for (const stRow& r : kRows) {
        if (r.percent != percent)
            continue;
        const char* text = state == ST_READING ? r.reading : state == ST_WRITING ? r.writing : nullptr;
        return text ? QString::fromLatin1(text) : QString();
    }
    return QString();
}

QStringList fnReportLines(int state, bool bSuccess, const CCfgExchange& image, const CParaMgr* pParas) {
    if (!bSuccess)
        return {QStringLiteral("Fail!")};
    const QString done = fnUiString(IDS_DONE, "完成");
    if (state != ST_READING && state != ST_LOADING)
        return {done};
    QStringList lines;
    auto value = [](std::int32_t field) { return CCfgExchange::stFnImageValue(field); };
    if (image.m_bHasParas && pParas) {
        const int groups = std::min(pParas->m_nNormalGroups, pParas->fnGetGroupCount());
        for (int i = 0; i < groups; ++i) {
            const int count = static_cast<int>(pParas->m_groups[static_cast<size_t>(i)].size());
            lines << QString::asprintf("P%d-00 ~ P%d-%02d", i, i, count - 1);
        }
    }
    if (image.m_bHasProgramDv) {
        lines << QString::asprintf("Program size: %d(Words)", value(image.m_nProgramLen));
        lines << QString::asprintf("DV size: %d(Words)", value(image.m_nDvSectionSize));
    }
    if (image.m_bHasDh)
        lines << QString::asprintf("DH size: %d(Words)", value(image.m_nDhSize));
    const int t = value(image.m_nTSize);
    const int tu = value(image.m_nTuSize);
    lines << QString::asprintf("MV size: %d(Words)", value(image.m_nMvSize))
          << QString::asprintf("X size: %d(Words)", value(image.m_nXSize))
          << QString::asprintf("Y size: %d(Words)", value(image.m_nYSize))
          << QString::asprintf("T size: %d(x2 Words)", t) << QString::asprintf("CU size: %d(x2 Words)", tu - t)
          << QString::asprintf("CD size: %d(x2 Words)", value(image.m_nTucdSize) / 2 - tu)
          << QString::asprintf("Auto DV Addr: %d", value(image.m_nAutoDvStart));
    lines << done;
    return lines;
}

} // namespace ImageTransfer
