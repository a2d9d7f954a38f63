#pragma once

// The drive's user memory, whatever its partition: the totals that the memory partition divides
// and that every section size of a download image must fit in.
namespace DriveMemory {

// Program, DV and DH share the drive's 22528 words less 628.
inline constexpr int kDataWords = 21900;
// MV, X and Y.
inline constexpr int kBitWords = 1024;
// Timers, up-counters and down-counters, two words each.
inline constexpr int kTimerCounters = 512;

} // namespace DriveMemory
