#pragma once

#include <cstdint>

// The constants of the compound file format that its reader and its writer share.
namespace compound_format {
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFFu;
inline constexpr std::uint32_t kFatSector = 0xFFFFFFFDu;
inline constexpr std::uint32_t kDifatSector = 0xFFFFFFFCu;
inline constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFAu;
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;
inline constexpr int kHeaderDifatEntries = 109;
inline constexpr int kEntrySize = 128;
inline constexpr int kMiniSectorSize = 64;
inline constexpr std::uint32_t kMiniStreamCutoff = 4096;
inline constexpr int kMaxNameUnits = 31;
enum : std::uint8_t { kTypeEmpty = 0, kTypeStorage = 1, kTypeStream = 2, kTypeRoot = 5 };
} // namespace compound_format
