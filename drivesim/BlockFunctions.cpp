// The block functions 0xF5 (write) and 0xF6 (read) on the word areas and objects, and the
// configuration read 0xF0.

#include "drivesim/SimDrive.h"

#include <cstdlib>
#include <set>
#include <utility>

namespace {

// Words whose writes are acknowledged but not kept, as a word the drive's program rewrites on
// every scan (--keep-word).
std::set<std::pair<int, int>>& fnKeptWords() {
    static std::set<std::pair<int, int>> kept;
    return kept;
}

// The n words from index of a memory area (0..7) or an object (from 0x62 on), written from
// words or read into them. 0, or the exception code.
int fnBlockAccess(CSimDrive& drive, bool bWrite, int area, std::uint16_t index, int n, std::uint16_t* words) {
    if (area >= 0x62)
        return fnSimCallObject(drive, bWrite, area, index, n, words);
    if (area > 7 || index + n > 0x10000)
        return 0x02;
    if (bWrite) {
        const auto hook = fnSimAreaWriteHooks().find(area);
        if (hook != fnSimAreaWriteHooks().end())
            if (int code = hook->second(drive, area, index, n, words))
                return code;
    }
    std::vector<std::uint16_t>& mem = fnSimArea(drive, area);
    for (int i = 0; i < n; ++i) {
        std::uint16_t& cell = mem[index + static_cast<std::size_t>(i)];
        if (bWrite && fnKeptWords().count({area, index + i}))
            continue;
        if (bWrite)
            cell = words[i];
        else
            words[i] = cell;
    }
    return 0;
}

// 0xF5: byte count (2n + 3), area, index, n words -> area, index, n.
SimReply fnBlockWrite(CSimDrive& drive, const SimRequest& rq) {
    if (rq.ascii || rq.data.size() < 4 || rq.data[0] != rq.data.size() - 1 || rq.data[0] < 3 ||
        rq.data[0] % 2 == 0)
        return SimReply::fnException(0x03);
    const int area = rq.data[1];
    const std::uint16_t index = fnSimWord(rq.data, 2);
    const int n = (rq.data[0] - 3) / 2;
    std::vector<std::uint16_t> words(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        words[static_cast<std::size_t>(i)] = fnSimWord(rq.data, 4 + 2 * static_cast<std::size_t>(i));
    if (int code = fnBlockAccess(drive, true, area, index, n, words.data()))
        return SimReply::fnException(static_cast<std::uint8_t>(code));
    SimReply r;
    r.data = {static_cast<std::uint8_t>(area), rq.data[2], rq.data[3], static_cast<std::uint8_t>(n)};
    return r;
}

// 0xF6: 4, area, index, n -> byte count (2n + 3), area, index, n words.
SimReply fnBlockRead(CSimDrive& drive, const SimRequest& rq) {
    if (rq.ascii || rq.data.size() != 5 || rq.data[0] != 4 || rq.data[4] == 0)
        return SimReply::fnException(0x03);
    const int area = rq.data[1];
    const std::uint16_t index = fnSimWord(rq.data, 2);
    const int n = rq.data[4];
    std::vector<std::uint16_t> words(static_cast<std::size_t>(n), 0);
    if (int code = fnBlockAccess(drive, false, area, index, n, words.data()))
        return SimReply::fnException(static_cast<std::uint8_t>(code));
    SimReply r;
    r.data = {static_cast<std::uint8_t>(2 * n + 3), static_cast<std::uint8_t>(area), rq.data[2], rq.data[3]};
    for (std::uint16_t w : words)
        r.fnAddWord(w);
    return r;
}

// 0xF0: address, 16 -> byte count 32, the 16 words of the record.
SimReply fnReadCfg(CSimDrive& drive, const SimRequest& rq) {
    if (rq.data.size() != 4 || fnSimWord(rq.data, 2) != 16)
        return SimReply::fnException(0x03);
    const std::uint16_t address = fnSimWord(rq.data, 0);
    std::array<std::uint16_t, 16> rec{};
    auto it = drive.cfg.find(address);
    if (it != drive.cfg.end())
        rec = it->second;
    SimReply r;
    r.data.push_back(32);
    for (std::uint16_t w : rec)
        r.fnAddWord(w);
    return r;
}

} // namespace

DRIVESIM_REGISTER(fnSimRegisterOption(
    "--keep-word", {"AREA:INDEX: block writes to this word are acknowledged but the word keeps "
                    "its value (repeatable)",
                    true, [](CSimDrive&, const std::string& s) {
                        char* end = nullptr;
                        const long area = std::strtol(s.c_str(), &end, 0);
                        if (end == s.c_str() || *end != ':' || area < 0 || area > 7)
                            return false;
                        const char* at = end + 1;
                        const long index = std::strtol(at, &end, 0);
                        if (end == at || *end != '\0' || index < 0 || index > 0xFFFF)
                            return false;
                        fnKeptWords().insert({static_cast<int>(area), static_cast<int>(index)});
                        return true;
                    }}));
DRIVESIM_REGISTER(fnSimRegisterFunction(0xF5, fnBlockWrite, fnSimCountedLength(2)));
DRIVESIM_REGISTER(fnSimRegisterFunction(0xF6, fnBlockRead, fnSimFixedLength(9)));
DRIVESIM_REGISTER(fnSimRegisterFunction(0xF0, fnReadCfg, fnSimFixedLength(8)));
