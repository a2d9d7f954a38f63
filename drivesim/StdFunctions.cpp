// The standard register functions and the identity read.

#include "drivesim/SimDrive.h"

namespace {

// 0x03: register, count (1..125) -> byte count, words.
SimReply fnReadRegs(CSimDrive& drive, const SimRequest& rq) {
    // The request data excludes the function code, so it holds exactly the register and the count
    // as two words.
    if (rq.data.size() != 4)
        return SimReply::fnException(0x03);
    const std::uint16_t reg = fnSimWord(rq.data, 0);
    const std::uint16_t count = fnSimWord(rq.data, 2);
    // The upper limit of 125 keeps the reply's byte count, 250, within one byte.
    if (count < 1 || count > 125)
        return SimReply::fnException(0x03);
    // The sum is computed as int, so it cannot wrap; for example, register 0xFFFF with count 2
    // gives 0x10001, which is rejected with 0x02.
    if (reg + count > 0x10000)
        return SimReply::fnException(0x02);
    SimReply r;
    r.data.push_back(static_cast<std::uint8_t>(count * 2));
    for (int i = 0; i < count; ++i) {
        std::uint16_t v = 0;
        // The first non-zero code from fnSimReadReg replaces the whole reply, and words already
        // read are dropped.
        if (int code = fnSimReadReg(drive, static_cast<std::uint16_t>(reg + i), v))
            return SimReply::fnException(static_cast<std::uint8_t>(code));
        r.fnAddWord(v);
    }
    return r;
}

// 0x06: register, value -> echo.
SimReply fnWriteReg(CSimDrive& drive, const SimRequest& rq) {
    if (rq.data.size() != 4)
        return SimReply::fnException(0x03);
    if (int code = fnSimWriteReg(drive, fnSimWord(rq.data, 0), fnSimWord(rq.data, 2)))
        return SimReply::fnException(static_cast<std::uint8_t>(code));
    SimReply r;
    // The reply echoes the request unchanged: the register, then the value.
    r.data = rq.data;
    return r;
}

// 0x10: register, count, byte count, words -> register, count.
SimReply fnWriteRegs(CSimDrive& drive, const SimRequest& rq) {
    // Five bytes are needed before data[4] is read: the register, the count and the byte count.
    if (rq.data.size() < 5)
        return SimReply::fnException(0x03);
    const std::uint16_t reg = fnSimWord(rq.data, 0);
    const std::uint16_t count = fnSimWord(rq.data, 2);
    const std::uint8_t bytes = rq.data[4];
    // The byte count must be exactly twice the count and must match the remaining data; for
    // example, count 2 needs byte count 4 and a total of 9 bytes.
    if (count < 1 || count > 123 || bytes != count * 2 || rq.data.size() != 5u + bytes)
        return SimReply::fnException(0x03);
    if (reg + count > 0x10000)
        return SimReply::fnException(0x02);
    // Writes go in order and stop at the first failing register; registers written before it keep
    // their new values even though an exception is returned.
    for (int i = 0; i < count; ++i) {
        if (int code =
                fnSimWriteReg(drive, static_cast<std::uint16_t>(reg + i), fnSimWord(rq.data, 5 + 2 * i)))
            return SimReply::fnException(static_cast<std::uint8_t>(code));
    }
    SimReply r;
    // The reply is the first four request bytes: the register and the count.
    r.data.assign(rq.data.begin(), rq.data.begin() + 4);
    return r;
}

// 0x67: 0x0012, 3 -> byte count 6, family, series, type.
SimReply fnReadIdentity(CSimDrive& drive, const SimRequest& rq) {
    // ASCII requests are refused with code 0x01.
    if (rq.ascii)
        return SimReply::fnException(0x01);
    if (rq.data.size() != 4 || fnSimWord(rq.data, 0) != 0x0012 || fnSimWord(rq.data, 2) != 3)
        return SimReply::fnException(0x02);
    SimReply r;
    // The byte count is fixed at 6, while the words that follow come from drive.identity.
    r.data.push_back(6);
    for (std::uint16_t w : drive.identity)
        r.fnAddWord(w);
    return r;
}

} // namespace

// Each function code is registered with its handler and the rule for finding the length of its RTU
// request frame.
DRIVESIM_REGISTER(fnSimRegisterFunction(0x03, fnReadRegs, fnSimFixedLength(8)));
DRIVESIM_REGISTER(fnSimRegisterFunction(0x06, fnWriteReg, fnSimFixedLength(8)));
// For 0x10 the frame length depends on the byte count, which sits after the address, function
// code, register and count.
DRIVESIM_REGISTER(fnSimRegisterFunction(0x10, fnWriteRegs, fnSimCountedLength(6)));
DRIVESIM_REGISTER(fnSimRegisterFunction(0x67, fnReadIdentity, fnSimFixedLength(8)));
