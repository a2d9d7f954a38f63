// The links against the drive simulator on a pseudo-terminal.

#include "PeerProcess.h"

#include "foundation/FileContainer.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/WaitFor.h"
#include "link/ComPortPaths.h"
#include "link/CommLinkFactory.h"
#include "link/DriveCmdSet.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"
#include "link/LinkNotify.h"
#include "link/SerialPort.h"
#include "model/DevInfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kPort = 61;
constexpr std::uint8_t kSt = 1;

class LinkTest : public ::testing::Test {
protected:
    void TearDown() override { CComPortPaths::stFnClearOverrides(); }

    // A simulator with the given options, reached as COM kPort.
    void fnStartSim(const QStringList& args) {
        ASSERT_TRUE(m_sim.fnStartSim(args)) << "drivesim did not start";
        CComPortPaths::stFnSetPath(kPort, m_sim.fnPath());
    }
    int fnRequests() const { return static_cast<int>(m_sim.fnLog(QStringLiteral("REQ")).size()); }
    // The requests of one function code (two hex digits) the simulator saw.
    int fnRequestsOf(int function) const {
        const QString fc = QStringLiteral("%1").arg(function, 2, 16, QLatin1Char('0')).toUpper();
        const QStringList all = m_sim.fnLog(QStringLiteral("REQ"));
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const QString& l) { return l.mid(2, 2) == fc; }));
    }
    // The barriers the simulator saw (of one function code, or of any with -1): the harmless reads
    // the link sends while answers are owed, to station 1.
    int fnBarriersSent(int function = -1) const {
        const QStringList all = m_sim.fnLog(QStringLiteral("REQ"));
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const QString& l) {
            const int fc = l.mid(2, 2).toInt(nullptr, 16);
            if (function >= 0 && fc != function)
                return false;
            return l.startsWith(QStringLiteral("01030300")) || l.startsWith(QStringLiteral("0167")) ||
                   l.startsWith(QStringLiteral("01F00000")) ||
                   (l.startsWith(QStringLiteral("01F60401")) && l.mid(8, 4).toInt(nullptr, 16) < 64 &&
                    l.mid(12, 2) == QStringLiteral("01"));
        }));
    }
    // The requests the simulator saw, once it has seen at least expected: the link may give up on
    // its last request before a loaded machine has let the simulator read and log it.
    int fnRequestsOnceSeen(int expected) const {
        fnWaitUntil([&] { return fnRequests() >= expected; });
        return fnRequests();
    }

    CPeerProcess m_sim;
};

QString fnS(const char* t) {
    return QString::fromLatin1(t);
}

// Reaches the identity read into a record, a body of the link.
template <class Link> class CIdentityProbe : public Link {
public:
    bool fnReadRec(std::uint8_t st, CDevInfo& info) { return this->_fnRtuReadDevIdRec(st, info); }
};

} // namespace

// ------------------------------------------------------------------------------------------
// Connector CN4 (the default link)

TEST_F(LinkTest, Cn4RegistersIdentityAndConfiguration) {
    fnStartSim({});
    CIdentityProbe<CHCT_COMM> link;
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1) << link.fnGetLastError().toStdString();
    ASSERT_TRUE(link.fnWriteReg(kSt, 0x0502, 1)) << link.fnGetLastError().toStdString();
    const std::uint16_t words[10] = {1, 2, 3, 0x8000, 0xFFFF, 6, 7, 8, 9, 10};
    ASSERT_TRUE(link.fnWriteRegs(kSt, 0x1000, 10, words));
    std::uint16_t back[10] = {};
    ASSERT_TRUE(link.fnReadRegs(kSt, 0x1000, 10, back));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back[i], words[i]);
    std::uint16_t v = 0;
    ASSERT_TRUE(link.fnReadRegs(kSt, 0x0502, 1, &v));
    EXPECT_EQ(v, 1);
    std::uint16_t f = 0, s = 0, t = 0;
    ASSERT_TRUE(link.fnReadDevId(kSt, &f, &s, &t));
    EXPECT_EQ(f, 3);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(t, 5);
    CDevInfo info;
    ASSERT_TRUE(link.fnReadRec(kSt, info)) << link.fnGetLastError().toStdString();
    EXPECT_EQ(info.fnGetModelIndex(), 0);
    // A configuration read always asks for 16 words and returns the first count.
    std::uint16_t cfg[4] = {9, 9, 9, 9};
    ASSERT_TRUE(link.fnReadCfg(kSt, 0x0305, 4, cfg));
    EXPECT_EQ(cfg[0], 0);
    EXPECT_TRUE(m_sim.fnLog(QStringLiteral("REQ")).contains(QStringLiteral("01F0030500105056")));
    EXPECT_TRUE(link.fnClose(false));
    EXPECT_FALSE(link.fnIsOpen());
}

TEST_F(LinkTest, RefusalsSendNothing) {
    fnStartSim({});
    CHCT_COMM link;
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
    std::uint16_t w[17] = {};
    EXPECT_FALSE(link.fnReadRegs(kSt, 0, 11, w));
    EXPECT_EQ(link.fnGetLastError(), fnS("Read Exceeds MAX Data no. !"));
    EXPECT_FALSE(link.fnReadCfg(kSt, 0, 17, w));
    EXPECT_EQ(link.fnGetLastError(), fnS("Read CFG Exceeds MAX no. !"));
    EXPECT_TRUE(link.fnReadRegs(kSt, 0, 10, w)); // the limit itself is fine
    EXPECT_EQ(fnRequests(), 1);
}

TEST_F(LinkTest, BlockChunking) {
    fnStartSim({});
    CHCT_COMM link;
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
    std::uint16_t words[12];
    for (int i = 0; i < 12; ++i)
        words[i] = static_cast<std::uint16_t>(0x100 + i);
    ASSERT_TRUE(link.fnDownloadBlock(kSt, 1, 12, words)) << link.fnGetLastError().toStdString();
    ASSERT_TRUE(link.fnDownloadBlockAt(kSt, 1, 12, words, 100));
    ASSERT_TRUE(link.fnDownloadBlock(kSt, 2, 7, words));
    // Each frame: station, 0xF5, byte count, area, index (2), words, CRC.
    QStringList frames;
    for (const QString& req : m_sim.fnLog(QStringLiteral("REQ")))
        frames << req.mid(4, 8); // byte count, area, index
    EXPECT_EQ(frames, QStringList({"0D010000", "0D010005", "0701000A", "0D010064", "0D010069", "0701006E",
                                   "0D020000", "07020005"}));
    // The block write leaves its transfer log.
    EXPECT_TRUE(link.fnGetLastError().startsWith(QStringLiteral("CMD : 01 F5 07 02 00 05 01 05 01 06 ")))
        << link.fnGetLastError().toStdString();
    EXPECT_TRUE(link.fnGetLastError().contains(QStringLiteral("\nIN  : 01 F5 ")));
    // Read back what was written, in two chunks.
    std::uint16_t back[12] = {};
    ASSERT_TRUE(link.fnUploadChunk(kSt, 1, 100, 10, back));
    ASSERT_TRUE(link.fnUploadChunk(kSt, 1, 110, 2, back + 10));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(back[i], words[i]) << i;
    EXPECT_TRUE(link.fnDownloadBlock(kSt, 1, 0, words)); // nothing to send
}

namespace {

struct CheckCase {
    const char* name;
    QStringList simArgs;
    std::function<bool(IModbusMaster&)> request;
    QString expectedText; // empty: success expected
    // Requests the drive saw, barriers included: a try after a time-out first sends a barrier
    // (a read no earlier request can be given the answer of), and a request that was not
    // answered goes out again only once the barrier has been.
    int expectedRequests;
    bool startsWith = false;
};

} // namespace

TEST_F(LinkTest, Cn4ReplyChecksAndTries) {
    std::uint16_t w[16] = {};
    const std::uint16_t two[2] = {1, 2};
    auto readRegs = [&](IModbusMaster& l) { return l.fnReadRegs(kSt, 0x10, 2, w); };
    auto readDevId = [](IModbusMaster& l) {
        std::uint16_t a, b, c;
        return l.fnReadDevId(kSt, &a, &b, &c);
    };
    auto readCfg = [&](IModbusMaster& l) { return l.fnReadCfg(kSt, 1, 16, w); };
    const std::vector<CheckCase> cases = {
        {"no reply: sent once, then a barrier a try",
         {"--fault", "noreply"},
         readRegs,
         fnS("Comm port read Error !"),
         3},
        {"second try succeeds", {"--fault", "noreply", "--fault-count", "1"}, readRegs, QString(), 3},
        {"bad crc", {"--fault", "badcheck"}, readRegs, fnS("Read CRC Check Error !"), 3},
        {"wrong length", {"--fault", "short"}, readRegs, fnS("Read Data Length Error !"), 3},
        {"exception to 0x06",
         {"--fault", "exception:40"},
         [](IModbusMaster& l) { return l.fnWriteReg(kSt, 0x0502, 1); },
         fnS("Password Err ! Parameter is write Protected !"),
         3},
        {"identity: no reply", {"--fault", "noreply"}, readDevId, fnS(" 2215016 !"), 3},
        {"identity refused",
         {"--fault", "exception:1"},
         readDevId,
         fnS("Cmd Parameter Err ! Not Supported !"),
         3},
        {"configuration: no reply", {"--fault", "noreply"}, readCfg, fnS(" Read_CFG_RTU Read Fail !"), 3},
        {"configuration: exception", {"--fault", "exception:2"}, readCfg, fnS("Read_CFG_RTU error 5 !"), 3},
        {"configuration: bad crc", {"--fault", "badcheck"}, readCfg, fnS("Read_CFG_RTU CRC error!"), 3},
        {"write registers: no reply, with its log",
         {"--fault", "noreply"},
         [&](IModbusMaster& l) { return l.fnWriteRegs(kSt, 0x20, 2, two); },
         fnS("Comm port read Error !\nCMD : 01 10 00 20 00 02 04 00 01 00 02 "),
         3,
         true},
        {"block write refused, with its log",
         {"--fault", "exception:2"},
         [&](IModbusMaster& l) { return l.fnDownloadChunk(kSt, 1, 0, 2, two); },
         fnS("Download Err ! Not Supported !\nCMD : 01 F5 07 01 00 00 00 01 00 02 "),
         3,
         true},
        {"byte count of a register read", {"--fault", "badcount"}, readRegs, fnS("Read Data no. Error !"), 3},
        {"byte count of the identity", {"--fault", "badcount"}, readDevId, fnS("Read Data no. Error !"), 3},
        {"byte count of a configuration read",
         {"--fault", "badcount"},
         readCfg,
         fnS("Read_CFG_RTU Data No error!"),
         3},
        {"slow reply within the reply wait", {"--fault", "slow:100"}, readRegs, QString(), 1},
        // Later than all the tries together take, however slow the machine (the simulator is
        // stopped before it answers).
        {"reply later than the reply wait",
         {"--fault", "slow:30000"},
         readRegs,
         fnS("Comm port read Error !"),
         -1},
        {"an envelope of another type first", {"--envelope-noise"}, readRegs, QString(), 1},
        {"noise and a doubled start before the envelope",
         {"--reply-prefix", "00FEFEFE"},
         readRegs,
         QString(),
         1},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        fnStartSim(c.simArgs);
        CHCT_COMM link;
        ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
        const bool ok = c.request(link);
        EXPECT_EQ(ok, c.expectedText.isEmpty());
        if (!c.expectedText.isEmpty()) {
            if (c.startsWith)
                EXPECT_TRUE(link.fnGetLastError().startsWith(c.expectedText))
                    << link.fnGetLastError().toStdString();
            else
                EXPECT_EQ(link.fnGetLastError(), c.expectedText);
        }
        if (c.expectedRequests >= 0) {
            EXPECT_EQ(fnRequestsOnceSeen(c.expectedRequests), c.expectedRequests);
        }
        link.fnClose(false);
        m_sim.fnStop();
    }
}

TEST_F(LinkTest, AFailedBlockReadSaysWhichRequestFailedAndWhy) {
    // Each failure on both connectors; an earlier failure of another request must not stand in
    // for the block read's own.
    const struct {
        const char* name;
        QStringList fault;
        const char* text;
    } cases[] = {
        {"refused", {"--fault", "exception:2"}, "Upload Err ! Not Supported !"},
        {"no reply", {"--fault", "noreply"}, nullptr},
        {"more words than asked for", {"--fault", "badcount"}, "Upload Err ! Data Length Error !"},
        {"bad checksum", {"--fault", "badcheck"}, "Read CRC Check Error !"},
    };
    for (const bool cn3 : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(cn3 ? "CN3, " : "CN4, ") + c.name);
            fnStartSim(QStringList{"--connector", cn3 ? "3" : "4", "--fault-function", "246"} + c.fault);
            std::unique_ptr<CHCT_COMM> link(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
            ASSERT_EQ(link->fnOpen(kPort, 7, 6), 1);
            std::uint16_t w[4];
            EXPECT_FALSE(link->fnReadRegs(kSt, 0, 11, w));
            std::uint16_t up[4] = {7, 7, 7, 7};
            EXPECT_FALSE(link->fnUploadChunk(kSt, 1, 0x0102, 4, up));
            const QString noReply = fnS(cn3 ? "dwReadLength == 0 !" : "Comm port read Error !");
            const QString text = c.text ? fnS(c.text) : noReply;
            EXPECT_TRUE(link->fnGetLastError().startsWith(text + fnS("\nCMD : 01 F6 04 01 01 02 04 ")))
                << link->fnGetLastError().toStdString();
            // Nothing of a refused reply is copied.
            EXPECT_EQ(up[0], 7);
            EXPECT_EQ(up[3], 7);
            // Three tries (after a time-out, each once a barrier has been answered); the
            // simulator may still be logging the last of them.
            fnWaitUntil([&] { return fnRequestsOf(0xF6) >= 3; });
            EXPECT_EQ(fnRequestsOf(0xF6), 3);
            link.reset();
            m_sim.fnStop();
        }
    }
}

TEST_F(LinkTest, AStationSlowerThanTheReplyWindowKeepsTheTriesOfALostRequest) {
    // The first read is answered after the reply window of the link (50 ms on CN3, 300 ms on
    // CN4): the station's pace is slower than that window. A block read the drive never answers
    // still gets its three tries, each waiting half again that pace.
    for (const bool cn3 : {false, true}) {
        SCOPED_TRACE(cn3 ? "CN3" : "CN4");
        fnStartSim({"--connector", cn3 ? "3" : "4", "--late-reply", cn3 ? "0:120" : "0:450", "--fault",
                    "noreply", "--fault-function", "246"});
        std::unique_ptr<CHCT_COMM> link(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
        ASSERT_EQ(link->fnOpen(kPort, 7, 6), 1);
        std::uint16_t w = 0;
        ASSERT_TRUE(link->fnReadRegs(kSt, 0x0300, 1, &w)) << link->fnGetLastError().toStdString();
        std::uint16_t up[4] = {};
        EXPECT_FALSE(link->fnUploadChunk(kSt, 1, 0x0102, 4, up));
        fnWaitUntil([&] { return fnRequestsOf(0xF6) >= 3; });
        EXPECT_EQ(fnRequestsOf(0xF6), 3);
        link.reset();
        m_sim.fnStop();
    }
}

TEST_F(LinkTest, ABlockReplyThatNamesAnotherAreaIsNotTaken) {
    // The drive does what it is asked but names area 3 in its reply: the first reply of each
    // kind is not taken, the second try's is.
    std::uint16_t words[5] = {11, 12, 13, 14, 15};
    for (const bool cn3 : {false, true}) {
        for (const char* function : {"245", "246"}) {
            SCOPED_TRACE(std::string(cn3 ? "CN3, " : "CN4, ") + function);
            // The fault counts every request: the read is the second.
            fnStartSim({"--connector", cn3 ? "3" : "4", "--fault", "other-area:3", "--fault-function",
                        function, "--fault-skip", QString::fromLatin1(function) == "246" ? "1" : "0",
                        "--fault-count", "1"});
            std::unique_ptr<CHCT_COMM> link(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
            ASSERT_EQ(link->fnOpen(kPort, 7, 6), 1);
            ASSERT_TRUE(link->fnDownloadChunk(kSt, 1, 40, 5, words)) << link->fnGetLastError().toStdString();
            std::uint16_t back[5] = {};
            ASSERT_TRUE(link->fnUploadChunk(kSt, 1, 40, 5, back)) << link->fnGetLastError().toStdString();
            EXPECT_EQ(std::vector<std::uint16_t>(back, back + 5),
                      std::vector<std::uint16_t>(words, words + 5));
            // The reply not taken leaves its answer owed: a barrier goes before the second try.
            EXPECT_EQ(fnRequestsOnceSeen(4) - fnBarriersSent(), 3);
            link.reset();
            m_sim.fnStop();
        }
    }
    // Every acknowledgement names another area: the write fails and says so.
    fnStartSim({"--fault", "other-area:3", "--fault-function", "245"});
    CHCT_COMM link;
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
    EXPECT_FALSE(link.fnDownloadBlock(kSt, 1, 5, words));
    EXPECT_TRUE(link.fnGetLastError().startsWith(fnS("Comm port read Error !\nCMD : 01 F5 0D 01 00 00 ")))
        << link.fnGetLastError().toStdString();
}

TEST_F(LinkTest, ADrivesRefusalIsNamedOnEveryFunctionOfEveryLink) {
    // The drive refuses one request with exception 4 (a sound frame of 5 bytes): each link names
    // the refusal, never a reply of the wrong length. What the drive does not refuse goes through.
    struct Link {
        const char* name;
        QStringList simArgs;
        int baud, protocol;
        std::function<CHCT_COMM*()> make;
        bool plain;
    } links[] = {
        {"CN4", {}, 7, 6, [] { return new CHCT_COMM; }, false},
        {"CN3", {"--connector", "3"}, 7, 6, [] { return new CHCT_COMM_NORMAL; }, true},
        {"Q7", {"--model", "Q7", "--baud", "501"}, 501, 6, [] { return new CHCT_COMM_Q7; }, false},
        {"CN3 ASCII",
         {"--connector", "3", "--protocol", "3"},
         7,
         3,
         [] { return new CHCT_COMM_NORMAL; },
         true},
    };
    std::uint16_t w[16] = {};
    const std::uint16_t two[2] = {1, 2};
    struct Request {
        const char* match; // the function code and data the drive refuses
        bool rtuOnly;
        std::function<bool(IModbusMaster&)> send;
        const char* text; // the envelope's; the plain way's where it differs
        const char* plainText;
    } requests[] = {
        // The commissioning force, the ladder's Set ON, a block write.
        {"10040C", false, [&](IModbusMaster& l) { return l.fnWriteRegs(kSt, 0x040C, 2, two); },
         "Cmd Parameter Err ! Not Supported !", nullptr},
        {"0620", false, [](IModbusMaster& l) { return l.fnWriteReg(kSt, 0x2001, 1); },
         "Cmd Parameter Err ! Not Supported !", nullptr},
        {"F5", true, [&](IModbusMaster& l) { return l.fnDownloadChunk(kSt, 1, 0, 2, two); },
         "Download Err ! Not Supported !", nullptr},
        {"030010", false, [&](IModbusMaster& l) { return l.fnReadRegs(kSt, 0x10, 2, w); },
         "Cmd Parameter Err ! Not Supported !", "Cmd Parameter Err ! Not Supported "},
        {"67", true,
         [](IModbusMaster& l) {
             std::uint16_t a, b, c;
             return l.fnReadDevId(kSt, &a, &b, &c);
         },
         "Cmd Parameter Err ! Not Supported !", nullptr},
        {"F0", false, [&](IModbusMaster& l) { return l.fnReadCfg(kSt, 1, 16, w); }, "Read_CFG_RTU error 5 !",
         nullptr},
        {"F6", true, [&](IModbusMaster& l) { return l.fnUploadChunk(kSt, 1, 0, 2, w); },
         "Upload Err ! Not Supported !", nullptr},
    };
    for (const Link& k : links) {
        for (const Request& r : requests) {
            const bool ascii = k.protocol < 6;
            if (ascii && r.rtuOnly)
                continue;
            SCOPED_TRACE(std::string(k.name) + ", refused " + r.match);
            fnStartSim(QStringList(k.simArgs) << "--fault"
                                              << "exception:4"
                                              << "--fault-match" << fnS(r.match));
            std::unique_ptr<CHCT_COMM> link(k.make());
            ASSERT_EQ(link->fnOpen(kPort, k.baud, k.protocol), 1) << link->fnGetLastError().toStdString();
            EXPECT_FALSE(r.send(*link));
            const QString text = fnS(k.plain && r.plainText ? r.plainText : r.text);
            EXPECT_TRUE(link->fnGetLastError().startsWith(text)) << link->fnGetLastError().toStdString();
            EXPECT_FALSE(link->fnGetLastError().contains(fnS("Length Error")))
                << link->fnGetLastError().toStdString();
            // A request the drive does not refuse is answered as usual.
            std::uint16_t station = 0;
            EXPECT_TRUE(link->fnReadRegs(kSt, 0x0300, 1, &station)) << link->fnGetLastError().toStdString();
            EXPECT_EQ(station, kSt);
            link.reset();
            m_sim.fnStop();
        }
    }
}

TEST(CommLinkFactory, LinkByModelAndConnector) {
    EXPECT_NE(dynamic_cast<CHCT_COMM_NORMAL*>(fnCreateCommLink(0, 3).get()), nullptr);
    EXPECT_NE(dynamic_cast<CHCT_COMM_NORMAL*>(fnCreateCommLink(2, 3).get()), nullptr);
    auto cn4 = fnCreateCommLink(0, 4);
    EXPECT_NE(dynamic_cast<CHCT_COMM*>(cn4.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CHCT_COMM_NORMAL*>(cn4.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CHCT_COMM_Q7*>(cn4.get()), nullptr);
    EXPECT_NE(dynamic_cast<CHCT_COMM_Q7*>(fnCreateCommLink(1, 3).get()), nullptr);
    EXPECT_NE(dynamic_cast<CHCT_COMM_Q7*>(fnCreateCommLink(1, 4).get()), nullptr);
}

// ------------------------------------------------------------------------------------------
// ASCII framing

TEST_F(LinkTest, AsciiFramingRequestsAndChecks) {
    const QStringList ascii = {"--connector", "3", "--baud", "1", "--protocol", "1"};
    {
        fnStartSim(ascii);
        CHCT_COMM_NORMAL link;
        ASSERT_EQ(link.fnOpen(kPort, 1, 1), 1) << link.fnGetLastError().toStdString();
        EXPECT_FALSE(link.fnIsRtu());
        ASSERT_TRUE(link.fnWriteReg(kSt, 0x30, 0xBEEF)) << link.fnGetLastError().toStdString();
        const std::uint16_t words[3] = {0x1111, 0x2222, 0x3333};
        ASSERT_TRUE(link.fnWriteRegs(kSt, 0x31, 3, words)) << link.fnGetLastError().toStdString();
        std::uint16_t back[4] = {};
        ASSERT_TRUE(link.fnReadRegs(kSt, 0x30, 4, back)) << link.fnGetLastError().toStdString();
        EXPECT_EQ(back[0], 0xBEEF);
        EXPECT_EQ(back[3], 0x3333);
        std::uint16_t cfg[16];
        ASSERT_TRUE(link.fnReadCfg(kSt, 0x0102, 16, cfg)) << link.fnGetLastError().toStdString();
        const int sent = fnRequests();

        // The block functions need RTU framing: they fail with a text and send nothing.
        EXPECT_FALSE(link.fnDownloadBlock(kSt, 1, 3, words));
        EXPECT_EQ(link.fnGetLastError(), fnS(frames::text::kAsciiBlock));
        {
            CNumberedUi numbered;
            IUiServices* prev = fnSetUiServices(&numbered);
            EXPECT_FALSE(link.fnDownloadBlock(kSt, 1, 3, words));
            fnSetUiServices(prev);
            EXPECT_EQ(link.fnGetLastError(), fnS("<62832>"));
        }
        EXPECT_FALSE(link.fnUploadChunk(kSt, 1, 0, 3, back));
        // The identity read fails and leaves the last error alone.
        link.fnReadRegs(kSt, 0, 11, back);
        std::uint16_t a, b, c;
        EXPECT_FALSE(link.fnReadDevId(kSt, &a, &b, &c));
        EXPECT_EQ(link.fnGetLastError(), fnS("Read Exceeds MAX Data no. !"));
        EXPECT_EQ(fnRequests(), sent);
        m_sim.fnStop();
    }
    struct Row {
        QStringList fault;
        std::function<bool(IModbusMaster&)> request;
        const char* text;
        const char* id; // the text's id in the language tables
    };
    std::uint16_t w[4];
    auto writeReg = [](IModbusMaster& l) { return l.fnWriteReg(kSt, 1, 1); };
    auto readRegs = [&](IModbusMaster& l) { return l.fnReadRegs(kSt, 1, 2, w); };
    const std::vector<Row> rows = {
        {{"--fault", "exception:40"}, writeReg, "Password Err ! Parameter is write Protected !", "<62812>"},
        {{"--fault", "exception:2"}, writeReg, "Cmd Parameter Err ! Not Supported !", "<62807>"},
        {{"--fault", "exception:2"}, readRegs, "Cmd Parameter Err ! Not Supported !", "<62807>"},
        {{"--fault", "badcheck"}, readRegs, "Read LRC Check Error !", "<62822>"},
        {{"--fault", "noreply"}, readRegs, "Comm port no response !", "<62820>"},
        {{"--fault", "badcount"}, readRegs, "Read Data no. Error !", "<62816>"},
        {{"--reply-prefix", "3F"}, readRegs, "Read STX Error !", "<62821>"},
        {{"--fault", "exception:2", "--fault-function", "240"},
         [&](IModbusMaster& l) { return l.fnReadCfg(kSt, 1, 4, w); },
         "Read_CFG_RTU error 5 !",
         "<62810>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        fnStartSim(QStringList(ascii) << r.fault);
        CHCT_COMM link; // every link has the same ASCII bodies
        ASSERT_EQ(link.fnOpen(kPort, 1, 1), 1) << link.fnGetLastError().toStdString();
        EXPECT_FALSE(r.request(link));
        EXPECT_EQ(link.fnGetLastError(), fnS(r.text));
        // The user reads the language tables' words.
        CNumberedUi numbered;
        IUiServices* prev = fnSetUiServices(&numbered);
        EXPECT_FALSE(r.request(link));
        fnSetUiServices(prev);
        EXPECT_EQ(link.fnGetLastError(), fnS(r.id));
        m_sim.fnStop();
    }
}

// ------------------------------------------------------------------------------------------
// Connector CN3: synchronous plain RTU

TEST_F(LinkTest, Cn3SynchronousRtu) {
    const QStringList cn3 = {"--connector", "3", "--baud", "1", "--protocol", "7"};
    fnStartSim(cn3);
    {
        CIdentityProbe<CHCT_COMM_NORMAL> link;
        ASSERT_EQ(link.fnOpen(kPort, 1, 7), 1) << link.fnGetLastError().toStdString();
        ASSERT_TRUE(link.fnWriteReg(kSt, 0x40, 77)) << link.fnGetLastError().toStdString();
        const std::uint16_t words[5] = {5, 4, 3, 2, 1};
        ASSERT_TRUE(link.fnWriteRegs(kSt, 0x41, 5, words));
        std::uint16_t back[6] = {};
        ASSERT_TRUE(link.fnReadRegs(kSt, 0x40, 6, back));
        EXPECT_EQ(back[0], 77);
        EXPECT_EQ(back[5], 1);
        std::uint16_t a, b, c;
        ASSERT_TRUE(link.fnReadDevId(kSt, &a, &b, &c));
        EXPECT_EQ(b, 6);
        CDevInfo info;
        ASSERT_TRUE(link.fnReadRec(kSt, info)) << link.fnGetLastError().toStdString();
        EXPECT_EQ(info.fnGetModelIndex(), 0);
        std::uint16_t cfg[16];
        ASSERT_TRUE(link.fnReadCfg(kSt, 0x0200, 16, cfg)) << link.fnGetLastError().toStdString();
        const std::uint16_t seven[7] = {5, 4, 3, 2, 1, 0, 9};
        ASSERT_TRUE(link.fnDownloadBlock(kSt, 3, 7, seven));
        std::uint16_t up[5] = {};
        ASSERT_TRUE(link.fnUploadChunk(kSt, 3, 0, 5, up));
        EXPECT_EQ(up[4], 1);
    }
    m_sim.fnStop();
    struct Row {
        QStringList fault;
        const char* text;
        int requests; // a request not answered goes out once, then a barrier a try
    } rows[] = {
        {{"--fault", "exception:2"}, "Cmd Parameter Err ! Not Supported ", 3},
        {{"--fault", "noreply"}, "dwReadLength == 0 !", 3},
        {{"--fault", "badcheck"}, "Read CRC Check Error !", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        fnStartSim(QStringList(cn3) << r.fault);
        CHCT_COMM_NORMAL link;
        ASSERT_EQ(link.fnOpen(kPort, 1, 7), 1) << link.fnGetLastError().toStdString();
        std::uint16_t w[2];
        EXPECT_FALSE(link.fnReadRegs(kSt, 0x40, 2, w));
        EXPECT_EQ(link.fnGetLastError(), fnS(r.text));
        EXPECT_EQ(fnRequestsOnceSeen(r.requests), r.requests);
        m_sim.fnStop();
    }
    // A write of registers that the drive refuses: the exception reply carries a sound CRC,
    // yet it is no success.
    fnStartSim(QStringList(cn3) << "--fault"
                                << "exception:2"
                                << "--fault-function"
                                << "16");
    CHCT_COMM_NORMAL link;
    ASSERT_EQ(link.fnOpen(kPort, 1, 7), 1);
    const std::uint16_t two[2] = {1, 2};
    EXPECT_FALSE(link.fnWriteRegs(kSt, 0x40, 2, two));
    EXPECT_TRUE(link.fnGetLastError().startsWith(
        fnS("Cmd Parameter Err ! Not Supported !\nCMD : 01 10 00 40 00 02 04 00 01 00 02 ")))
        << link.fnGetLastError().toStdString();
    EXPECT_TRUE(link.fnGetLastError().contains(fnS("\nIN  : 01 90 02 ")));
    EXPECT_EQ(fnRequestsOnceSeen(3), 3);
}

TEST_F(LinkTest, LateReplyDoesNotPassForTheNextRequest) {
    // The first reply comes long after every try gave up (140 ms each at this rate): the read
    // fails with its reason, or takes its own late answer. The drive's answers to everything the
    // link sent meanwhile come in one burst; the next read, of another register, reads its own.
    fnStartSim({"--connector", "3", "--baud", "1", "--protocol", "6", "--fault", "slow:2600", "--fault-count",
                "1", "--reg", "0x100=111", "--reg", "0x101=222"});
    CHCT_COMM_NORMAL link;
    ASSERT_EQ(link.fnOpen(kPort, 1, 6), 1);
    std::uint16_t v = 0;
    if (link.fnReadRegs(kSt, 0x100, 1, &v)) {
        EXPECT_EQ(v, 111);
    } else {
        EXPECT_EQ(link.fnGetLastError(), fnS("dwReadLength == 0 !"));
    }
    ASSERT_TRUE(fnWaitUntil([&] { return link.fnReadRegs(kSt, 0x101, 1, &v); }))
        << link.fnGetLastError().toStdString();
    EXPECT_EQ(v, 222);
}

// ------------------------------------------------------------------------------------------
// Q7

TEST_F(LinkTest, Q7AlwaysRunsAt2Mbit) {
    fnStartSim({"--model", "Q7", "--baud", "501", "--envelope-noise"});
    CHCT_COMM_Q7 link;
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1) << link.fnGetLastError().toStdString();
    EXPECT_EQ(link.fnGetBaudIndex(), 501);
    EXPECT_EQ(link.fnGetReplyWait(), 400u);
    std::uint16_t a, b, c;
    ASSERT_TRUE(link.fnReadDevId(kSt, &a, &b, &c)) << link.fnGetLastError().toStdString();
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 0);
    std::uint16_t words[23];
    for (int i = 0; i < 23; ++i)
        words[i] = static_cast<std::uint16_t>(i * 3);
    ASSERT_TRUE(link.fnDownloadBlock(kSt, 7, 23, words));
    std::uint16_t back[23] = {};
    ASSERT_TRUE(link.fnUploadChunk(kSt, 7, 0, 23, back));
    EXPECT_EQ(back[22], 66);
}

// ------------------------------------------------------------------------------------------
// Envelope hunting, fed directly

namespace {

// Takes the last reply a link's envelope search delivered, and shows what it keeps.
template <class Link> class CEnvelopeProbe : public Link {
public:
    QByteArray fnTakeReply() {
        QByteArray r, last;
        while (this->fnTakeFrame(r))
            last = r;
        return last;
    }
    std::size_t fnKept() const { return this->m_rx.size(); }
};
using CHuntProbe = CEnvelopeProbe<CHCT_COMM>;
using CScanProbe = CEnvelopeProbe<CHCT_COMM_Q7>;

QByteArray fnCn4(std::uint8_t type, const QByteArray& data) {
    QByteArray body;
    body.append(static_cast<char>(type));
    body += data;
    const auto* p = reinterpret_cast<const std::uint8_t*>(body.constData());
    QByteArray e;
    e.append(static_cast<char>(0xFE));
    e.append(static_cast<char>(body.size() + 2));
    e += body;
    e.append(static_cast<char>(frames::fnEnvelopeFold(p, static_cast<int>(body.size()))));
    e.append(static_cast<char>(frames::fnEnvelopeSum(p, static_cast<int>(body.size()))));
    return e;
}

QByteArray fnQ7(std::uint8_t type, const QByteArray& data, int countAdjust = 0) {
    QByteArray e;
    e.append(static_cast<char>(0xFE));
    e.append(static_cast<char>(data.size() + 6));
    e.append(static_cast<char>(type));
    e.append(static_cast<char>(data.size() + countAdjust));
    e += data;
    const std::uint32_t c = ::fnCrc32(e.constData(), static_cast<std::size_t>(e.size()));
    for (int i = 0; i < 4; ++i)
        e.append(static_cast<char>(c >> (8 * i)));
    return e;
}

template <class Probe> void fnFeed(Probe& p, const QByteArray& bytes) {
    if constexpr (std::is_same_v<Probe, CHuntProbe>)
        p.fnHuntEnvelopes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<int>(bytes.size()));
    else
        p.fnScanStream(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<int>(bytes.size()));
}

} // namespace

TEST(EnvelopeHunt, Cn4) {
    const QByteArray reply = QByteArray::fromHex("0103020005B846");
    CHuntProbe p;
    // A doubled start, then the envelope, fed one byte at a time.
    const QByteArray stream = QByteArray::fromHex("1234FE") + fnCn4(0, reply);
    for (char c : stream)
        fnFeed(p, QByteArray(1, c));
    EXPECT_EQ(p.fnTakeReply(), reply);
    // An envelope of another type is passed over; the type-0 one after it is taken.
    fnFeed(p, fnCn4(1, QByteArray::fromHex("AABB")) + fnCn4(0, reply));
    EXPECT_EQ(p.fnTakeReply(), reply);
    // A bad check byte drops the envelope.
    QByteArray bad = fnCn4(0, reply);
    bad[bad.size() - 1] = static_cast<char>(bad[bad.size() - 1] ^ 1);
    fnFeed(p, bad);
    EXPECT_TRUE(p.fnTakeReply().isEmpty());
    // A length above 100 and a length too short for its check bytes start no envelope.
    fnFeed(p, QByteArray::fromHex("FE65FE02") + fnCn4(0, reply));
    EXPECT_EQ(p.fnTakeReply(), reply);
    // A type-0 envelope without data is no reply.
    fnFeed(p, fnCn4(0, QByteArray()));
    EXPECT_TRUE(p.fnTakeReply().isEmpty());
    // Long noise without a start is not kept.
    fnFeed(p, QByteArray(300, '\x11'));
    EXPECT_EQ(p.fnKept(), 0u);
    // A damaged frame whose bytes look like the head of a long envelope does not hold back the
    // envelope that comes whole after it, in one read or byte by byte.
    const QByteArray heldBack = QByteArray::fromHex("FE50010203") + fnCn4(0, reply);
    fnFeed(p, heldBack);
    EXPECT_EQ(p.fnTakeReply(), reply);
    for (char c : heldBack)
        fnFeed(p, QByteArray(1, c));
    EXPECT_EQ(p.fnTakeReply(), reply);
}

TEST(EnvelopeHunt, Q7) {
    const QByteArray reply = QByteArray::fromHex("0103020005B846");
    CScanProbe p;
    fnFeed(p, QByteArray::fromHex("0011") + fnQ7(1, QByteArray::fromHex("01")) + fnQ7(0, reply));
    EXPECT_EQ(p.fnTakeReply(), reply);
    // A count that does not fill the envelope is refused like a bad check.
    fnFeed(p, fnQ7(0, reply, +3));
    EXPECT_TRUE(p.fnTakeReply().isEmpty());
    QByteArray bad = fnQ7(0, reply);
    bad[bad.size() - 1] = static_cast<char>(bad[bad.size() - 1] ^ 0x80);
    fnFeed(p, bad);
    EXPECT_TRUE(p.fnTakeReply().isEmpty());
    // An incomplete envelope is kept for the next read.
    const QByteArray whole = fnQ7(0, reply);
    fnFeed(p, whole.left(5));
    EXPECT_TRUE(p.fnTakeReply().isEmpty());
    fnFeed(p, whole.mid(5));
    EXPECT_EQ(p.fnTakeReply(), reply);
    // A damaged frame whose bytes look like the head of a long envelope does not hold back the
    // envelope that comes whole after it, in one read or byte by byte.
    const QByteArray heldBack = QByteArray::fromHex("FE841A6D") + whole;
    fnFeed(p, heldBack);
    EXPECT_EQ(p.fnTakeReply(), reply);
    for (char c : heldBack)
        fnFeed(p, QByteArray(1, c));
    EXPECT_EQ(p.fnTakeReply(), reply);
}

// ------------------------------------------------------------------------------------------
// Open and close

TEST_F(LinkTest, OpenAndClose) {
    CHCT_COMM link;
    EXPECT_TRUE(link.fnClose(true)); // not open: nothing to do
    CComPortPaths::stFnSetPath(kPort, QStringLiteral("/nonexistent/tty"));
    EXPECT_EQ(link.fnOpen(kPort, 7, 6), 0);
    EXPECT_EQ(link.fnGetLastError(), fnS("Com port open Failed !"));
    EXPECT_FALSE(link.fnIsOpen());
    std::uint16_t w;
    EXPECT_FALSE(link.fnReadRegs(kSt, 0, 1, &w));
    EXPECT_EQ(link.fnGetLastError(), fnS(" Comm port Sending Failed !"));
    {
        CNumberedUi numbered;
        IUiServices* prev = fnSetUiServices(&numbered);
        EXPECT_EQ(link.fnOpen(kPort, 7, 6), 0);
        const QString openText = link.fnGetLastError();
        EXPECT_FALSE(link.fnReadRegs(kSt, 0, 1, &w));
        fnSetUiServices(prev);
        EXPECT_EQ(openText, fnS("<62828>"));
        EXPECT_EQ(link.fnGetLastError(), fnS("<62802>"));
    }

    // A device whose set-up fails is closed again and the open fails.
    CComPortPaths::stFnSetPath(kPort, QStringLiteral("/dev/null"));
    EXPECT_EQ(link.fnOpen(kPort, 7, 6), 0);
    EXPECT_EQ(link.fnGetLastError(), fnS("DCB Set Error ! Code = 25"));
    EXPECT_FALSE(link.fnIsOpen());

    fnStartSim({});
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
    EXPECT_EQ(link.fnGetWorkerState(), CHCT_COMM_BASE::kStateRun);
    EXPECT_EQ(link.fnOpen(kPort, 1, 1), 1);
    EXPECT_EQ(link.fnGetLastError(), fnS("Com port already opened !"));
    EXPECT_EQ(link.fnGetBaudIndex(), 7);
    EXPECT_TRUE(link.fnIsRtu());
    // A second link cannot share the port.
    CHCT_COMM other;
    EXPECT_EQ(other.fnOpen(kPort, 7, 6), 0);
    EXPECT_TRUE(link.fnClose(true));
    EXPECT_EQ(link.fnGetWorkerState(), CHCT_COMM_BASE::kStatePark);
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
    EXPECT_TRUE(link.fnReadRegs(kSt, 0, 1, &w));
}

namespace {

class CRecordingNotify : public ILinkNotify {
public:
    void fnPostMainWindowMessage(int nMsg, std::intptr_t, std::intptr_t) override {
        if (nMsg == IModbusMaster::WM_COMM_FATAL)
            ++fatal;
    }
    std::atomic<int> fatal{0};
};

} // namespace

TEST_F(LinkTest, PortDisappearingWhileOnlineIsReported) {
    CRecordingNotify notify;
    fnSetLinkNotify(&notify);
    fnStartSim({});
    {
        CHCT_COMM link;
        ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
        std::uint16_t w;
        ASSERT_TRUE(link.fnReadRegs(kSt, 0, 1, &w));
        EXPECT_EQ(notify.fatal.load(), 0);
        m_sim.fnStop();
        EXPECT_TRUE(fnWaitUntil([&] { return notify.fatal.load() > 0; }));
        // The main window's answer: close the link.
        EXPECT_TRUE(link.fnClose(true));
        const int after = notify.fatal.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_EQ(notify.fatal.load(), after);
    }
    fnSetLinkNotify(nullptr);
}

// ------------------------------------------------------------------------------------------
// Several threads on one link

TEST_F(LinkTest, ThreadsNeverInterleaveExchanges) {
    for (const bool cn3 : {false, true}) {
        SCOPED_TRACE(cn3 ? "CN3" : "CN4");
        // The synchronous link at 9600 bit/s: its reads wait 35 ms each, room enough for a busy
        // machine (the simulator does not pace here).
        fnStartSim(cn3 ? QStringList{"--connector", "3", "--baud", "1", "--protocol", "6"} : QStringList{});
        std::unique_ptr<CHCT_COMM> link(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
        ASSERT_EQ(link->fnOpen(kPort, cn3 ? 1 : 7, 6), 1);
        constexpr int kThreads = 4;
        constexpr int kRounds = 60;
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                const auto base = static_cast<std::uint16_t>(0x2000 + 0x100 * t);
                for (int k = 0; k < kRounds; ++k) {
                    std::uint16_t words[4];
                    for (int i = 0; i < 4; ++i)
                        words[i] = static_cast<std::uint16_t>(t * 1000 + k * 4 + i);
                    std::uint16_t back[4] = {};
                    if (!link->fnWriteRegs(kSt, base, 4, words) || !link->fnReadRegs(kSt, base, 4, back)) {
                        if (failures++ == 0)
                            ADD_FAILURE() << link->fnGetLastError().toStdString();
                        continue;
                    }
                    for (int i = 0; i < 4; ++i)
                        if (back[i] != words[i])
                            ++failures;
                    std::uint16_t a = 0, b = 0, c = 0;
                    if (k % 10 == 0 && (!link->fnReadDevId(kSt, &a, &b, &c) || a != 3 || b != 6))
                        ++failures;
                }
            });
        }
        for (auto& th : threads)
            th.join();
        EXPECT_EQ(failures.load(), 0);
        EXPECT_TRUE(m_sim.fnLog(QStringLiteral("IGN")).isEmpty());
        link.reset();
        m_sim.fnStop();
    }
}

// ------------------------------------------------------------------------------------------
// The simulator as a wire

TEST_F(LinkTest, PacedExchangesNeverBeatTheWire) {
    // 9600 bit/s, RTU 8-N-2: 11 bits a character. Each read is a request of 8 bytes, the silent
    // interval of 3.5 characters, a reply of 7 bytes and another silent interval before the next
    // request.
    fnStartSim({"--connector", "3", "--baud", "1", "--pace"});
    CHCT_COMM_NORMAL link;
    ASSERT_EQ(link.fnOpen(kPort, 1, 6), 1);
    constexpr int kReads = 5;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kReads; ++i) {
        std::uint16_t w = 0;
        ASSERT_TRUE(link.fnReadRegs(kSt, 0x0300, 1, &w)) << link.fnGetLastError().toStdString();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double chars = kReads * (8 + 3.5 + 7) + (kReads - 1) * 3.5;
    EXPECT_GE(seconds, chars * 11 / 9600);
}

TEST_F(LinkTest, APacedRequestWithoutReplyKeepsTheLine) {
    // A broadcast (station 0, answered by no one) and a read, written in one go: the read starts
    // on the wire only after the broadcast and its silent interval, so its reply cannot come
    // before both requests, two silent intervals and the reply itself have passed.
    fnStartSim({"--connector", "3", "--baud", "1", "--pace"});
    CSerialPort port;
    ASSERT_EQ(port.fnOpen(m_sim.fnPath()), 0);
    ASSERT_EQ(port.fnSetup(frames::fnBaudRate(1), frames::fnProtocolFormat(6)), 0);
    const QByteArray both = frames::fnRtuWriteReg(0, 0x0100, 7) + frames::fnRtuReadRegs(kSt, 0x0300, 1);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(port.fnWrite(both.constData(), static_cast<int>(both.size())), both.size());
    char reply[7];
    ASSERT_EQ(port.fnReadUntil(reply, 7, t0 + std::chrono::seconds(10)), 7);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(reply[0], static_cast<char>(kSt));
    const double chars = 8 + 3.5 + 8 + 3.5 + 7;
    EXPECT_GE(seconds, chars * 11 / 9600);
}

// ------------------------------------------------------------------------------------------
// Late replies

TEST_F(LinkTest, LateReplyNeverPassesForAnotherRequestsData) {
    // Eight registers, each with a value of its own; one read is answered after its request gave
    // up, and with the adapter's latency the drive's answers to the requests queued behind it
    // come one after another, while the link has moved on.
    constexpr int kRegs = 8;
    struct Variant {
        const char* name;
        bool cn3;
        int baud;
        unsigned window; // the read window of the link at that rate, in ms
    } variants[] = {{"CN4", false, 7, 300}, {"CN3", true, 1, 140}};
    for (const Variant& v : variants) {
        for (const int late : {1, 4}) {
            SCOPED_TRACE(std::string(v.name) + ", late reply to request " + std::to_string(late));
            QStringList args{"--connector",  v.cn3 ? "3" : "4",
                             "--baud",       QString::number(v.baud),
                             "--latency",    "4",
                             "--late-reply", QStringLiteral("%1:%2").arg(late).arg(v.window * 4 / 3)};
            for (int i = 0; i < kRegs; ++i)
                args << QStringLiteral("--reg") << QStringLiteral("%1=%2").arg(0x100 + i).arg(1000 + i);
            fnStartSim(args);
            std::unique_ptr<CHCT_COMM> link(v.cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
            ASSERT_EQ(link->fnOpen(kPort, v.baud, 6), 1);
            for (int round = 0; round < 2; ++round) {
                for (int i = 0; i < kRegs; ++i) {
                    std::uint16_t value = 0;
                    const bool ok = link->fnReadRegs(kSt, static_cast<std::uint16_t>(0x100 + i), 1, &value);
                    EXPECT_TRUE(ok) << i << ": " << link->fnGetLastError().toStdString();
                    if (ok) {
                        EXPECT_EQ(value, 1000 + i) << "register " << i;
                    }
                }
            }
            link.reset();
            m_sim.fnStop();
        }
    }
}

TEST_F(LinkTest, ALateBlockReplyNeverPassesForAnotherBlocksWords) {
    // 600 words through block writes and block reads, one reply 800 ms late behind a USB
    // adapter's 16 ms: the drive answers the requests queued behind the late one in order, while
    // the link has moved on. What the link reports as written or read is exactly that; a
    // transfer that failed says so, and a clean read afterwards finds the drive as it should be.
    constexpr int kWords = 600;
    constexpr int kFrames = kWords / 5;
    std::vector<std::uint16_t> words(kWords);
    for (int i = 0; i < kWords; ++i)
        words[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x5000 + 37 * i);
    for (const bool cn3 : {false, true}) {
        // A late acknowledgement of a block write, a late reply to a block read.
        for (const int late : {17, kFrames + 7}) {
            SCOPED_TRACE(std::string(cn3 ? "CN3" : "CN4") + ", late reply to request " +
                         std::to_string(late));
            fnStartSim({"--connector", cn3 ? "3" : "4", "--latency", "16", "--late-reply",
                        QStringLiteral("%1:800").arg(late)});
            std::unique_ptr<CHCT_COMM> link(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
            ASSERT_EQ(link->fnOpen(kPort, 7, 6), 1);
            CDriveCmdSet cmd;
            cmd.fnSetLink(link.get());
            const bool written = link->fnDownloadBlock(kSt, 0, kWords, words.data());
            if (!written) {
                EXPECT_TRUE(link->fnGetLastError().contains(fnS("CMD : 01 F5 ")))
                    << link->fnGetLastError().toStdString();
                // Written again until the drive has caught up with the requests queued behind the
                // late one (a try that meets their replies fails and says so).
                ASSERT_TRUE(fnWaitUntil([&] { return link->fnDownloadBlock(kSt, 0, kWords, words.data()); }))
                    << link->fnGetLastError().toStdString();
            }
            std::vector<std::uint16_t> back(kWords, 0);
            if (!cmd.fnUploadArea(0, 0, kWords, back.data())) {
                EXPECT_TRUE(cmd.fnGetLastError().contains(fnS("CMD : 01 F6 04 00 ")))
                    << cmd.fnGetLastError().toStdString();
                ASSERT_TRUE(fnWaitUntil([&] { return cmd.fnUploadArea(0, 0, kWords, back.data()); }))
                    << cmd.fnGetLastError().toStdString();
            }
            int wrong = 0;
            for (int i = 0; i < kWords; ++i)
                wrong += back[static_cast<std::size_t>(i)] != words[static_cast<std::size_t>(i)];
            EXPECT_EQ(wrong, 0);
            // A register read after it reads its own register.
            std::uint16_t station = 0;
            ASSERT_TRUE(link->fnReadRegs(kSt, 0x0300, 1, &station)) << link->fnGetLastError().toStdString();
            EXPECT_EQ(station, kSt);
            link.reset();
            m_sim.fnStop();
        }
    }
}

TEST_F(LinkTest, ALateAnswerIsTakenAndTheRequestGoesOutOnce) {
    // The drive answers each request after the link has given up waiting for it (a late
    // wake-up on a loaded computer, an adapter holding the bytes back), yet well before the link
    // would try again. That answer is the answer to the very request the link is about to send
    // again: it is taken, and the request goes out once. Sent again, a write would reach the
    // drive twice, and each answer would come too late for its own try, until the tries ran out.
    struct Variant {
        const char* name;
        bool cn3;
        int baud;
        int slowMs; // past the link's reply wait at that rate (CN4 300 ms, CN3 at 4800 bit/s 340 ms)
    } variants[] = {{"CN4", false, 7, 400}, {"CN3", true, 0, 450}};
    const std::uint16_t five[5] = {11, 22, 33, 44, 55};
    struct Request {
        const char* name;
        int function; // the one function the drive is slow to answer
        std::function<bool(IModbusMaster&)> send;
        std::function<bool(IModbusMaster&)> check; // reads back what the request did
    } requests[] = {
        {"block write", 0xF5, [&](IModbusMaster& l) { return l.fnDownloadChunk(kSt, 3, 40, 5, five); },
         [&](IModbusMaster& l) {
             std::uint16_t back[5] = {};
             return l.fnUploadChunk(kSt, 3, 40, 5, back) && std::equal(back, back + 5, five);
         }},
        {"register write", 0x06, [](IModbusMaster& l) { return l.fnWriteReg(kSt, 0x0120, 4321); },
         [](IModbusMaster& l) {
             std::uint16_t v = 0;
             return l.fnReadRegs(kSt, 0x0120, 1, &v) && v == 4321;
         }},
        {"register read", 0x03,
         [](IModbusMaster& l) {
             std::uint16_t v = 0;
             return l.fnReadRegs(kSt, 0x0121, 1, &v) && v == 777;
         },
         nullptr},
        // As the monitor reads its words.
        {"block read", 0xF6,
         [](IModbusMaster& l) {
             std::uint16_t words[5] = {1, 1, 1, 1, 1};
             return l.fnUploadChunk(kSt, 3, 40, 5, words) && std::count(words, words + 5, 0) == 5;
         },
         nullptr},
    };
    for (const Variant& v : variants) {
        for (const Request& r : requests) {
            SCOPED_TRACE(std::string(v.name) + ", " + r.name);
            fnStartSim({"--connector", v.cn3 ? "3" : "4", "--baud", QString::number(v.baud), "--reg",
                        "0x121=777", "--fault", QStringLiteral("slow:%1").arg(v.slowMs), "--fault-function",
                        QString::number(r.function)});
            std::unique_ptr<CHCT_COMM> link(v.cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
            ASSERT_EQ(link->fnOpen(kPort, v.baud, 6), 1);
            EXPECT_TRUE(r.send(*link)) << link->fnGetLastError().toStdString();
            // The request once; the barrier sent before the second try is answered behind it.
            EXPECT_EQ(fnRequestsOf(r.function) - fnBarriersSent(r.function), 1);
            if (r.check) {
                EXPECT_TRUE(r.check(*link)) << link->fnGetLastError().toStdString();
            }
            link.reset();
            m_sim.fnStop();
        }
    }
}

TEST_F(LinkTest, AReadAfterALostWriteReadsWhatTheDriveHolds) {
    // A read answered 650 ms late, then a write whose answer is lost though the drive carries it
    // out (when it is sent), then a read of the same register (a read-back after a lost reply
    // does exactly this).
    // A register read's answer names no register: while the late answers to the first read are
    // still owed, an answer the link takes for the second read would be the value from before the
    // write.
    struct Variant {
        const char* name;
        QStringList simArgs;
        int baud, protocol;
        std::function<CHCT_COMM*()> make;
    } variants[] = {
        {"CN3", {"--connector", "3"}, 7, 6, [] { return new CHCT_COMM_NORMAL; }},
        {"CN3 ASCII", {"--connector", "3", "--protocol", "3"}, 7, 3, [] { return new CHCT_COMM_NORMAL; }},
        {"CN4", {}, 7, 6, [] { return new CHCT_COMM; }},
        {"Q7", {"--model", "Q7", "--baud", "501"}, 501, 6, [] { return new CHCT_COMM_Q7; }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        fnStartSim(QStringList(v.simArgs) << "--reg"
                                          << "0x120=100"
                                          << "--late-reply"
                                          << "0:650"
                                          << "--fault"
                                          << "noreply"
                                          << "--fault-match"
                                          << "060120");
        std::unique_ptr<CHCT_COMM> link(v.make());
        ASSERT_EQ(link->fnOpen(kPort, v.baud, v.protocol), 1) << link->fnGetLastError().toStdString();
        std::uint16_t value = 0;
        if (link->fnReadRegs(kSt, 0x120, 1, &value)) {
            EXPECT_EQ(value, 100);
        }
        EXPECT_FALSE(link->fnWriteReg(kSt, 0x120, 200));
        // The read-back fails with its reason while the drive still owes answers, and then reads
        // what the drive holds: the new value once the write reached it (it does not go out
        // while the link cannot be sure of its answer).
        value = 0;
        ASSERT_TRUE(fnWaitUntil([&] { return link->fnReadRegs(kSt, 0x120, 1, &value); }))
            << link->fnGetLastError().toStdString();
        const bool written =
            m_sim.fnLog(QStringLiteral("REQ")).join(QLatin1Char('|')).contains(fnS("0106012000C8"));
        EXPECT_EQ(value, written ? 200 : 100);
        link.reset();
        m_sim.fnStop();
    }
}

TEST_F(LinkTest, ALineThatNeverFallsQuietDoesNotHoldRequestsBackForEver) {
    // After a time-out the next request waits for the answer to a barrier; another device that
    // sends a byte every 100 ms keeps the line from ever falling quiet, and its bytes answer
    // nothing. The requests fail, and they end.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    CComPortPaths::stFnSetPath(kPort, QString::fromLatin1(::ptsname(master)));
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        const char byte = 0x55;
        while (!stop.load()) {
            [[maybe_unused]] const ssize_t w = ::write(master, &byte, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    for (const bool cn3 : {true, false}) {
        SCOPED_TRACE(cn3 ? "CN3" : "CN4");
        std::unique_ptr<CHCT_COMM> link(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
        ASSERT_EQ(link->fnOpen(kPort, 7, 6), 1);
        std::atomic<int> done{0};
        std::thread requests([&] {
            std::uint16_t v = 0;
            for (int i = 0; i < 2; ++i) {
                EXPECT_FALSE(link->fnReadRegs(kSt, 0x0300, 1, &v));
                ++done;
            }
        });
        EXPECT_TRUE(fnWaitUntil([&] { return done.load() == 2; }));
        if (done.load() != 2)
            stop = true; // lets the requests end
        requests.join();
        link.reset();
    }
    stop = true;
    chatter.join();
    ::close(master);
}

TEST_F(LinkTest, Cn3AnswersBehindAUsbAdapter) {
    // The adapter holds each reply for its latency timer (16 ms) on top of the drive's own time
    // to answer (8 ms here): the reply wait counts from the end of the request and covers both,
    // at the fastest rate as at a slow one.
    for (const int baud : {7, 1}) {
        SCOPED_TRACE(baud);
        fnStartSim(
            {"--connector", "3", "--baud", QString::number(baud), "--latency", "16", "--fault", "slow:8"});
        CHCT_COMM_NORMAL link;
        ASSERT_EQ(link.fnOpen(kPort, baud, 6), 1);
        CDriveCmdSet cmd;
        cmd.fnSetLink(&link);
        for (int i = 0; i < 5; ++i) {
            std::uint16_t w = 0;
            ASSERT_TRUE(link.fnReadRegs(kSt, 0x0300, 1, &w)) << link.fnGetLastError().toStdString();
            EXPECT_EQ(w, kSt);
        }
        std::uint16_t words[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, back[10] = {};
        ASSERT_TRUE(link.fnDownloadBlock(kSt, 0, 10, words)) << link.fnGetLastError().toStdString();
        ASSERT_TRUE(cmd.fnUploadArea(0, 0, 10, back)) << cmd.fnGetLastError().toStdString();
        EXPECT_EQ(back[9], 10);
        // Each request went out once: a wait that did not cover the adapter would send each one
        // again (or fail). A loaded machine may hold the odd reply back past the wait; that one
        // request is sent again and answered, which is what the tries are for.
        EXPECT_GE(fnRequests(), 5 + 2 + 1);
        EXPECT_LT(fnRequests(), 2 * (5 + 2 + 1));
        link.fnClose(false);
        m_sim.fnStop();
    }
}

// ------------------------------------------------------------------------------------------
// Failures of several threads on one link

TEST_F(LinkTest, EachThreadReadsOnlyItsOwnFailure) {
    // The drive refuses every read of registers; writes go through. One thread keeps failing on
    // the drive's refusal, the other alternates good writes with a read the link itself refuses.
    const QString ownText = fnS("Read Exceeds MAX Data no. !");
    for (const bool cn3 : {false, true}) {
        SCOPED_TRACE(cn3 ? "CN3" : "CN4");
        fnStartSim({"--connector", cn3 ? "3" : "4", "--baud", cn3 ? "1" : "7", "--fault", "exception:2",
                    "--fault-function", "3"});
        std::unique_ptr<CHCT_COMM> link(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
        ASSERT_EQ(link->fnOpen(kPort, cn3 ? 1 : 7, 6), 1);
        CDriveCmdSet cmd;
        cmd.fnSetLink(link.get());
        constexpr int kRounds = 15;
        std::atomic<int> refusedWrongly{0};
        std::atomic<int> ownTextLost{0};
        // What a lost text read as, for the failure's message.
        std::mutex seenMutex;
        QStringList seen;
        auto fnLost = [&](const char* who) {
            ++ownTextLost;
            std::lock_guard<std::mutex> g(seenMutex);
            seen << QStringLiteral("%1: link \"%2\", command set \"%3\"")
                        .arg(QLatin1String(who), link->fnGetLastError(), cmd.fnGetLastError());
        };
        std::thread refused([&] {
            for (int k = 0; k < kRounds; ++k) {
                std::uint16_t w[2];
                if (cmd.fnReadParas(1, 0, 2, w)) {
                    ++refusedWrongly;
                    continue;
                }
                // Whatever the drive's refusal reads as, it is never the other thread's text.
                if (link->fnGetLastError().isEmpty() || link->fnGetLastError() == ownText ||
                    cmd.fnGetLastError() != link->fnGetLastError())
                    fnLost("refused");
            }
        });
        std::thread own([&] {
            EXPECT_TRUE(link->fnGetLastError().isEmpty());
            for (int k = 0; k < kRounds; ++k) {
                std::uint16_t w[11];
                EXPECT_FALSE(cmd.fnReadParas(1, 0, 11, w));
                EXPECT_TRUE(cmd.fnWritePara(1, 2, static_cast<std::uint16_t>(k)))
                    << cmd.fnGetLastError().toStdString();
                // A success leaves the last failure as it was.
                if (link->fnGetLastError() != ownText || cmd.fnGetLastError() != ownText)
                    fnLost("own");
            }
        });
        refused.join();
        own.join();
        EXPECT_EQ(refusedWrongly.load(), 0);
        EXPECT_EQ(ownTextLost.load(), 0) << seen.join(QLatin1Char('|')).toStdString();
        // This thread made no request.
        EXPECT_TRUE(link->fnGetLastError().isEmpty());
        EXPECT_TRUE(cmd.fnGetLastError().isEmpty());
        link.reset();
        m_sim.fnStop();
    }
}

// ------------------------------------------------------------------------------------------
// The scheduler's slice while a thread waits for the drive

namespace {

// Whether this kernel keeps a slice a thread asks for (per-task slices came with Linux 6.12).
bool fnKernelKeepsSlices() {
    const std::uint64_t before = CReplyWaitScope::stFnThreadSliceNs();
    std::uint64_t inside = 0;
    {
        const CReplyWaitScope scope;
        inside = CReplyWaitScope::stFnThreadSliceNs();
    }
    return before > CReplyWaitScope::kSliceNs && inside == CReplyWaitScope::kSliceNs;
}

// Asks for a slice of the calling thread's own choosing, as a program may.
bool fnSetOwnSlice(std::uint64_t ns) {
    struct {
        std::uint32_t size = 48;
        std::uint32_t policy = SCHED_OTHER;
        std::uint64_t flags = 0;
        std::int32_t nice = 0;
        std::uint32_t priority = 0;
        std::uint64_t runtime = 0;
        std::uint64_t deadline = 0;
        std::uint64_t period = 0;
    } a;
    a.nice = ::getpriority(PRIO_PROCESS, 0);
    a.runtime = ns;
    return ::syscall(SYS_sched_setattr, 0, &a, 0) == 0;
}

} // namespace

TEST(ReplyWaitScope, ShortSliceInsideAndTheThreadsOwnAfter) {
    if (!fnKernelKeepsSlices())
        GTEST_SKIP() << "the kernel has no per-task slices";
    std::thread([] {
        const std::uint64_t standard = CReplyWaitScope::stFnThreadSliceNs();
        {
            const CReplyWaitScope outer;
            {
                const CReplyWaitScope inner;
                EXPECT_EQ(CReplyWaitScope::stFnThreadSliceNs(), CReplyWaitScope::kSliceNs);
            }
            // Only the outermost scope gives the slice back.
            EXPECT_EQ(CReplyWaitScope::stFnThreadSliceNs(), CReplyWaitScope::kSliceNs);
        }
        EXPECT_EQ(CReplyWaitScope::stFnThreadSliceNs(), standard);
    }).join();
    // A thread that chose a slice of its own gets that one back, not the standard one.
    std::thread([] {
        constexpr std::uint64_t kOwnNs = 1000000;
        ASSERT_TRUE(fnSetOwnSlice(kOwnNs));
        { const CReplyWaitScope scope; }
        EXPECT_EQ(CReplyWaitScope::stFnThreadSliceNs(), kOwnNs);
    }).join();
}

TEST_F(LinkTest, AThreadWaitingForAReplyHasAShortSliceAndItsOwnBackAfter) {
    if (!fnKernelKeepsSlices())
        GTEST_SKIP() << "the kernel has no per-task slices";
    struct Case {
        const char* connector;
    };
    for (const Case& c : {Case{"4"}, Case{"3"}}) {
        SCOPED_TRACE(c.connector);
        // Replies late enough to be seen waiting for.
        fnStartSim({"--connector", fnS(c.connector), "--baud", "5", "--protocol", "6", "--latency", "16",
                    "--reg", "0x100=321"});
        std::unique_ptr<IModbusMaster> link(std::string(c.connector) == "3"
                                                ? static_cast<IModbusMaster*>(new CHCT_COMM_NORMAL)
                                                : static_cast<IModbusMaster*>(new CHCT_COMM));
        ASSERT_EQ(link->fnOpen(kPort, 5, 6), 1) << link->fnGetLastError().toStdString();
        std::atomic<int> tid{0};
        std::atomic<bool> done{false};
        std::atomic<bool> seen{false};
        std::uint64_t standard = 0;
        std::uint64_t after = 0;
        std::uint16_t v = 0;
        bool ok = true;
        std::thread worker([&] {
            standard = CReplyWaitScope::stFnThreadSliceNs();
            tid = static_cast<int>(::gettid());
            // Reads until the watcher has seen one wait (a loaded machine may keep the watcher
            // off the processor for a whole reply).
            for (int i = 0; i < 300 && ok && !seen; ++i)
                ok = link->fnReadRegs(kSt, 0x100, 1, &v);
            after = CReplyWaitScope::stFnThreadSliceNs();
            done = true;
        });
        // Each wait lasts the adapter's 16 ms: the project's wait looks between its rests, and the
        // worker reads on until one look has seen a wait.
        fnWaitUntil([&] {
            seen = seen || (tid != 0 && CReplyWaitScope::stFnThreadSliceNs(tid) == CReplyWaitScope::kSliceNs);
            return done || seen;
        });
        worker.join();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(ok) << link->fnGetLastError().toStdString();
        EXPECT_EQ(v, 321);
        EXPECT_EQ(after, standard);
        link->fnClose(false);
        m_sim.fnStop();
    }
}
