// A second opinion on the language: bodies written from IEC 61131-3 compile, broken bodies fail
// with a message and never crash.

#include "qel/tests/QelTestHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using qeltest::Host;

namespace {

// Splits a corpus file into bodies separated by "====" lines. Text before the first "\n====\n" is
// skipped, and a file that cannot be opened gives no bodies. Each body runs up to the next
// "====\n" and loses its last newline. Example: "hdr\n====\nA\n====\nB\n" finds pos 3 and start 9;
// the next separator is at 11, so the first body is "A". Then pos becomes 10, start 16, and no
// separator follows, so the second body is "B".
std::vector<std::string> ReadCorpus(const std::string& file) {
    std::ifstream in(std::string(MOVIK_FIXTURES) + "/corpus/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string all = ss.str();
    std::vector<std::string> bodies;
    std::size_t pos = all.find("\n====\n");
    while (pos != std::string::npos) {
        // 6 is the length of "\n====\n", so start is the first character after the separator.
        std::size_t start = pos + 6;
        std::size_t next = all.find("====\n", start);
        std::string body = all.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (!body.empty() && body.back() == '\n')
            body.pop_back();
        bodies.push_back(body);
        if (next == std::string::npos)
            break;
        // next - 1 is the newline in front of the next "====", so pos + 6 on the following pass
        // lands just after that separator.
        pos = next - 1;
    }
    return bodies;
}

// Names by their first letter, as the corpus uses them.
class CorpusHost : public Host {
public:
    // The type codes follow TypeCode in the fixture test: 0 BOOL, 1 INT, 2 DINT, 3 REAL48.
    CorpusHost() {
        const char* ints[] = {"nCount", "nLevel", "nAlarm", "nState", "nMode", "nOut",
                              "nI",     "nA",     "nB",     "nC",     "nN"};
        for (const char* n : ints)
            Var(n, 1);
        const char* bools[] = {"bStart", "bStop", "bRun", "bFault", "bFlag"};
        for (const char* n : bools)
            Var(n, 0);
        Var("dBig", 2);
        for (const char* n : {"rX", "rY", "rSum"})
            Var(n, 3);
        Array("aTable", 1, 10);
        // The parameter kind is 1 for inputs and 2 for outputs, and the last argument is the stack
        // size.
        Func("LIMIT", {Param("mn", 1, 1), Param("in", 1, 1), Param("mx", 1, 1)}, {Param("out", 1, 2)}, {}, 4);
        Func("ABS", {Param("in", 1, 1)}, {Param("out", 1, 2)}, {}, 2);
        Func("MAX", {Param("in1", 1, 1), Param("in2", 1, 1)}, {Param("out", 1, 2)}, {}, 3);
    }
};

TEST(Corpus, ValidBodiesCompile) {
    std::vector<std::string> bodies = ReadCorpus("valid.st");
    ASSERT_GE(bodies.size(), 15u);
    // Every valid body must compile both without and with the optimiser.
    for (int opt : {0, 1}) {
        for (const std::string& body : bodies) {
            // A fresh host per body means no body sees results left by another.
            CorpusHost host;
            EXPECT_TRUE(host.Compile(body, opt)) << body << "\n-> " << host.Error();
        }
    }
}

TEST(Corpus, BrokenBodiesFailWithAMessage) {
    std::vector<std::string> bodies = ReadCorpus("broken.st");
    ASSERT_GE(bodies.size(), 25u);
    for (const std::string& body : bodies) {
        CorpusHost host;
        EXPECT_FALSE(host.Compile(body)) << body;
        std::string e = host.Error();
        // An empty text and the literal "<null>" both count as no message.
        EXPECT_FALSE(e.empty() || e == "<null>") << body;
        // A message must also stay under 512 characters.
        EXPECT_LT(e.size(), 512u);
    }
}

} // namespace
