#pragma once

#include "link/HCT_COMM.h"

// The link of the drive's connector CN3: plain Modbus RTU or ASCII, every reply read on the
// calling thread under the link's lock. Its worker only sleeps.
class CHCT_COMM_NORMAL : public CHCT_COMM {
public:
    CHCT_COMM_NORMAL() = default;
    ~CHCT_COMM_NORMAL() override;

    void fnReaderLoop() override;
    bool fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) override;

protected:
    bool _fnRtuReadRegs(std::uint8_t st, std::uint16_t reg, int count, std::uint16_t* words) override;
    bool _fnRtuWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value, bool bWait) override;
    bool _fnRtuWriteRegs(std::uint8_t st, std::uint16_t reg, int count, const std::uint16_t* words) override;
    bool _fnRtuReadDevId(std::uint8_t st, std::uint16_t* family, std::uint16_t* series,
                         std::uint16_t* type) override;
    bool _fnRtuReadCfg(std::uint8_t st, std::uint16_t address, int count, std::uint16_t* words) override;
    bool _fnRtuDownloadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                             const std::uint16_t* words) override;
    bool _fnRtuUploadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                           std::uint16_t* words) override;

private:
    // A synchronous RTU exchange: write (refused: "Comm port Sending Error !"), then read the
    // expected bytes. Returns bytes read or -1 (refused write) / -2 (read error).
    int fnRtuSync(const QByteArray& request, int expected, QByteArray& reply, int maxReads = 0);
};
