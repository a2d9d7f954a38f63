/*
 * Builds the dialog's texts from a transfer state: fnProgressLine turns a progress percentage into
 * a line for a read or a write, and fnReportLines lists what an image holds once the operation
 * ends. Each text comes from the UI string table through fnUiString, with the given text as
 * fallback, and the area names are inserted as they are.
 */
#include "app/core/ImageTransferModel.h"
#include "foundation/UiText.h"

#include "foundation/UiServices.h"
#include "link/ParaMgr.h"
#include "taskmgr/CfgExchange.h"

namespace ImageTransfer {

QString fnProgressLine(int state, int percent) {
    // The names of the image's parts ("DV", "DH", "MH") are the drive's own words in every
    // language.
    const bool bReading = state == ST_READING;
    const bool bWriting = state == ST_WRITING;
    // Loading, saving and no state give no progress lines.
    if (!bReading && !bWriting)
        return QString();
    // Each percentage is a fixed step of one direction or both: 10 reports DV only while reading,
    // 15 only while writing, -2 a failed parameter write, and 100 "Finished." in either.
    switch (percent) {
    case 2:
        return bReading ? fnUiString(62690, "Reading parameter from DUT...")
                        : fnUiString(62694, "Writing \"Parameter\"...");
    case 5:
        return bWriting ? fnUiString(62695, "Writing \"Section size configuration\"...") : QString();
    case 10:
        return bReading ? fnUiString(62691, "Reading \"%1\" from DUT...").arg(QLatin1String("DV"))
                        : QString();
    case 15:
        return bWriting ? fnUiString(62693, "Writing \"%1\"...").arg(QLatin1String("DV")) : QString();
    case 30:
        return bReading ? fnUiString(62692, "Reading \"Program\" from project...")
                        : fnUiString(62696, "Writing \"Program\"...");
    case 50:
        return bReading ? fnUiString(62691, "Reading \"%1\" from DUT...").arg(QLatin1String("DH"))
                        : fnUiString(62693, "Writing \"%1\"...").arg(QLatin1String("DH"));
    case 60:
        return bReading ? fnUiString(62691, "Reading \"%1\" from DUT...").arg(QLatin1String("MH"))
                        : QString();
    case 70:
        return bWriting ? fnUiString(62693, "Writing \"%1\"...").arg(QLatin1String("MH")) : QString();
    case 85:
        return bWriting ? fnUiString(62697, "Burning and verifying...") : QString();
    case -2:
        return bWriting ? fnUiString(62698, "Writing \"Parameter\"...FAIL!") : QString();
    case 100:
        return fnUiString(62660, "Finished.");
    default:
        return QString();
    }
}

QStringList fnReportLines(int state, bool bSuccess, const CCfgExchange& image, const CParaMgr* pParas) {
    if (!bSuccess)
        return {fnUiString(62689, "Fail!")};
    const QString done = fnUiString(IDS_DONE, "完成");
    // Writing and saving end with the done line alone; reading and loading list the image first.
    if (state != ST_READING && state != ST_LOADING)
        return {done};
    QStringList lines;
    auto value = [](std::int32_t field) { return CCfgExchange::stFnImageValue(field); };
    if (image.m_bHasParas && pParas) {
        // Only normal groups that exist are listed, the smaller of the two counts.
        const int groups = std::min(pParas->m_nNormalGroups, pParas->fnGetGroupCount());
        for (int i = 0; i < groups; ++i) {
            const int count = static_cast<int>(pParas->m_groups[static_cast<size_t>(i)].size());
            // Group 2 with 16 items gives "P2-00 ~ P2-15".
            lines << QString::asprintf("P%d-00 ~ P%d-%02d", i, i, count - 1);
        }
    }
    // The size of a drive area, by its name, in words or in double words.
    auto words = [](const char* area, int n) {
        return fnUiString(62906, "%1 size: %2(Words)").arg(QLatin1String(area)).arg(n);
    };
    auto doubleWords = [](const char* area, int n) {
        return fnUiString(62907, "%1 size: %2(x2 Words)").arg(QLatin1String(area)).arg(n);
    };
    if (image.m_bHasProgramDv) {
        lines << fnUiString(62905, "Program size: %1(Words)").arg(value(image.m_nProgramLen));
        lines << words("DV", value(image.m_nDvSectionSize));
    }
    if (image.m_bHasDh)
        lines << words("DH", value(image.m_nDhSize));
    // The image keeps running totals: CU is TU minus T and CD is half of TUCD minus TU; T 100, TU
    // 150 and TUCD 400 give CU 50 and CD 50.
    const int t = value(image.m_nTSize);
    const int tu = value(image.m_nTuSize);
    lines << words("MV", value(image.m_nMvSize)) << words("X", value(image.m_nXSize))
          << words("Y", value(image.m_nYSize)) << doubleWords("T", t) << doubleWords("CU", tu - t)
          << doubleWords("CD", value(image.m_nTucdSize) / 2 - tu)
          << fnUiString(62908, "Auto DV Addr: %1").arg(value(image.m_nAutoDvStart));
    lines << done;
    return lines;
}

} // namespace ImageTransfer
