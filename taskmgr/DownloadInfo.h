#pragma once

#include <cstdint>

// The section lengths of one device's image, as the download, the comparison with the drive and
// the download image read them. Nothing is kept: every answer is computed at the call from the
// device's areas, its two DV counters, the assembler's code and the device-memory image.
class IZqDownloadInfo {
public:
    virtual ~IZqDownloadInfo() = default;
    // The fixed DV end.
    virtual std::int32_t fnGetActualDvLen() = 0;
    // Automatic DV end minus the automatic start; 0 when no automatic DV word is used.
    virtual std::int32_t fnGetActualAutoDvLen() = 0;
    virtual std::int32_t fnGetDvSectionLen() = 0;
    // Code words of the last assembly, the two checksum words included; 0 before any.
    virtual std::int32_t fnGetProgramLen() = 0;
    virtual std::int32_t fnGetDhSectionLen() = 0;
    virtual std::int32_t fnGetMvSectionLen() = 0;
    virtual std::int32_t fnGetXSectionLen() = 0;
    virtual std::int32_t fnGetYSectionLen() = 0;
    // Two words for every timer, up-counter and down-counter.
    virtual std::int32_t fnGetTcSectionLen() = 0;
    virtual std::int32_t fnGetAutoDvStart() = 0;
    virtual std::int32_t fnGetTSectionLen() = 0;
    virtual std::int32_t fnGetCuSectionLen() = 0;
    virtual std::int32_t fnGetMhSectionLen() = 0;
    // The DV words of the device-memory image; null when it has none.
    virtual const std::uint16_t* fnGetDvImage() = 0;
};
