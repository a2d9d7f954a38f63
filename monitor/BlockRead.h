#pragma once

// Reading many operands in few requests. The monitor cycle asks for one operand at a time through
// the command set, each a block read (0xF6) of one to three words; on a serial line every request
// costs its frames and silent intervals, far more than the words themselves. CBlockReadLink lets
// the same command-set calls run twice: first against nothing, noting which words they want; then,
// after the words were fetched in blocks of up to ten (CDriveCmdSet::UPLOAD_CHUNK) that cover them,
// against the fetched words. The command set decodes the values as it always does.

#include "link/ModbusMaster.h"

#include <map>
#include <utility>
#include <vector>

class CBlockReadLink : public IModbusMaster {
public:
    enum E_MODE { MODE_NOTE, MODE_SERVE };

    explicit CBlockReadLink(IModbusMaster* pLink) : m_pLink(pLink) {}

    // Forgets what was noted and fetched; the next calls are noted.
    void fnStartNoting();
    // Fetches the noted words through the real link in as few blocks as cover them; a block that
    // fails leaves its words unserved (their reads then fail). A block that gets no answer at all
    // (or whose port fails) ends the fetch there (fnGotNoAnswer), as does a worker told to end:
    // the drive is not asked for the rest. The number of requests sent.
    int fnFetch(std::uint8_t station);
    // How the last fetch's block without an answer failed (kAnswered: none did); fnGetLastError
    // holds its text.
    bool fnGotNoAnswer() const { return m_eNoAnswer != kAnswered; }
    EFailure fnNoAnswerKind() const { return m_eNoAnswer; }
    // The blocks fnFetch would send: per area, {first word, count}.
    std::vector<std::pair<int, std::pair<int, int>>> fnPlan() const;

    // Block reads: noted (and answered with zeros), or served from the fetched words.
    bool fnUploadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                       std::uint16_t* words) override;
    QString fnGetLastError() const override { return m_strError; }

    // Nothing else goes through this link.
    bool fnWriteReg(std::uint8_t, std::uint16_t, std::uint16_t) override { return fnRefuse(); }
    bool fnWriteRegs(std::uint8_t, std::uint16_t, int, const std::uint16_t*) override { return fnRefuse(); }
    bool fnReadRegs(std::uint8_t, std::uint16_t, int, std::uint16_t*) override { return fnRefuse(); }
    bool fnDownloadBlock(std::uint8_t, std::uint8_t, int, const std::uint16_t*) override {
        return fnRefuse();
    }
    bool fnDownloadChunk(std::uint8_t, std::uint8_t, std::uint16_t, int, const std::uint16_t*) override {
        return fnRefuse();
    }
    bool fnDownloadBlockAt(std::uint8_t, std::uint8_t, int, const std::uint16_t*, std::uint16_t) override {
        return fnRefuse();
    }
    bool fnReadCfg(std::uint8_t, std::uint16_t, int, std::uint16_t*) override { return fnRefuse(); }
    bool fnReadDevId(std::uint8_t, std::uint16_t*, std::uint16_t*, std::uint16_t*) override {
        return fnRefuse();
    }
    int fnOpen(int, int, int) override { return 0; }
    bool fnClose(bool) override { return true; }
    bool fnAutoDetect(int, int&, int&, int&) override { return false; }
    bool fnSetupPort(int, int, int, int) override { return false; }

private:
    bool fnRefuse() {
        m_strError = QStringLiteral("Not a block read");
        return false;
    }

    IModbusMaster* m_pLink;
    E_MODE m_mode = MODE_NOTE;
    // Per area the words asked for (noting) and the words fetched (serving).
    std::map<int, std::vector<int>> m_wanted;
    std::map<int, std::map<int, std::uint16_t>> m_fetched;
    QString m_strError;
    EFailure m_eNoAnswer = kAnswered;
};
