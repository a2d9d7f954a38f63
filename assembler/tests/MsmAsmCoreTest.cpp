// The assembler's engine on its own, as msm_as uses it: no Qt, the messages in English.
#include "assembler/core/MsmAsm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Keeps the report in arrival order; m_links gets one entry per fnLinkLastLine call, the source
// line that the last added message refers to.
class CRecordingHost : public IMsmAsmHost {
public:
    void fnAddLine(std::string_view text) override { m_lines.emplace_back(text); }
    void fnLinkLastLine(int line) override { m_links.push_back(line); }
    std::vector<std::string> m_lines;
    std::vector<int> m_links;
};

// Copies the buffer up to fnGetCodeLength, which counts the two FCS words at the end: a CONW and a
// JMP of two words each give six words.
std::vector<unsigned> fnWords(CMsmAssembler& asmb) {
    std::vector<unsigned> out;
    for (int i = 0; i < asmb.fnGetCodeLength(); ++i)
        out.push_back(asmb.fnGetCodeBuffer()[i]);
    return out;
}

// A database folder of its own, removed at the end.
class CDbFolder {
public:
    // The process id in the name keeps test processes that run at the same time apart, and
    // overwrite_existing lets a folder left behind by an earlier run be filled again.
    explicit CDbFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 ("msmasm-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
        for (const char* f : {"INS.csv", "DefineID.csv", "Label.csv", "Reg.csv", "Op1_GRP.csv"})
            std::filesystem::copy_file(std::filesystem::path(MOVIK_FIXTURES "/db") / f, m_path / f,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    ~CDbFolder() { std::filesystem::remove_all(m_path); }
    // Binary mode and truncation keep the bytes exactly as given, CR and NUL characters included,
    // and replace whatever the file held before.
    void fnWrite(const char* file, const std::string& bytes) {
        std::ofstream(m_path / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string fnPath() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

} // namespace

TEST(MsmAsmCore, AssemblesWithTheEnglishTextsWithoutAHost) {
    CMsmAssembler asmb;
    ASSERT_TRUE(asmb.fnLoadDB(MOVIK_FIXTURES "/db"));
    CRecordingHost host;
    ASSERT_TRUE(asmb.fnAssemble("T", {"L1: CONW 100", " JMP $l1 ; back"}, host, true));
    // The label is defined as L1 and used as $l1, so labels match without regard to case; the
    // jump's second word is 0, the address of the CONW.
    EXPECT_EQ(fnWords(asmb), (std::vector<unsigned>{0x2100, 100, 0x1200, 0, 0x62C8, 0x0004}));
    EXPECT_EQ(host.m_lines,
              (std::vector<std::string>{"Compiling...T", "0x00000000 : 0x2100", "0x00000001 : 0x0064",
                                        "0x00000002 : 0x1200", "0x00000003 : 0x0000", " FCS : 0x0004  0x62C8",
                                        std::string(58, '='), "Compile OK , No Errors Found !"}));

    host.m_lines.clear();
    EXPECT_FALSE(asmb.fnAssemble("T", {" CONW 0x1p3", " frob", " VARW NOWHERE"}, host, false));
    // Every step runs on every line: an operand refused leaves the encoding without one.
    EXPECT_EQ(host.m_lines,
              (std::vector<std::string>{"Compiling...T", "Error 0x1p3 Not a Correct Value !",
                                        "Error  No Parameter !", "Error frob Unknown Instruction !",
                                        "Error NOWHERE Not Defined or Not Allowed !", "Error  No Parameter !",
                                        std::string(58, '='), "  5 Errors Found: Failed !"}));
    EXPECT_EQ(host.m_links, (std::vector<int>{0, 0, 1, 2, 2}));
}

TEST(MsmAsmCore, PlaceMarkersAreFilledAsTheProductsTextsAre) {
    const struct {
        const char* text;
        const char* arg;
        const char* expected;
    } cases[] = {
        {"%1 Errors Found:%2", "3", "3 Errors Found:%2"}, {"%2 then %1, %1 again", "x", "%2 then x, x again"},
        {"发现 %1 个错误:%2", "5", "发现 5 个错误:%2"},   {"%L1 and %10", "y", "y and %10"},
        {"no marker, 100%", "z", "no marker, 100%"},      {"%1", "%2", "%2"},
    };
    // Only the exact marker %1 is replaced, at every occurrence; %2, %L1 and %10 stay, and the
    // inserted text is not scanned again, so an argument of %2 stays literal.
    for (const auto& c : cases)
        EXPECT_EQ(fnMsmArg(c.text, c.arg), c.expected) << c.text;
}

TEST(MsmAsmCore, UpperCaseBeyondAscii) {
    IMsmAsmHost host;
    // ß becomes two letters, so the result can be longer than the input.
    EXPECT_EQ(host.fnUpper("Straße", false), "STRASSE");
    EXPECT_EQ(host.fnUpper("été", false), "ÉTÉ");
    EXPECT_EQ(host.fnUpper("日本", false), "日本");
    // Only a text with a lower-case letter changes.
    EXPECT_EQ(host.fnUpper("ÉTÉ", true), "ÉTÉ");
    EXPECT_EQ(host.fnUpper("Été", true), "ÉTÉ");
}

// The database files are read whole or not at all: what the reader refuses leaves the table
// empty and the load failed.
TEST(MsmAsmCore, MalformedDatabaseFilesAreRefused) {
    const std::string header = "S_NO,NAME,ADDR,SIZE,AS_PTR\n";
    const struct {
        const char* what;
        std::string reg;
        bool ok;
        std::size_t rows;
    } cases[] = {
        {"rows", header + "1,SP,8,1,TRUE\n2,AR0,0,1,FALSE\n", true, 2},
        {"CR line ends and blank lines", "S_NO,NAME,ADDR,SIZE,AS_PTR\r1,SP,8,1,TRUE\r\r\n\n2,AR0,0,1,FALSE",
         true, 2},
        {"header only", header, true, 0},
        {"empty file", "", true, 0},
        {"a line with a value short", header + "1,SP,8,1\n", false, 0},
        {"a line with a value more", header + "1,SP,8,1,TRUE,X\n", false, 0},
        {"a NUL character", header + "1,S" + std::string(1, '\0') + "P,8,1,TRUE\n", false, 0},
        {"a value of 1023 characters", header + "1," + std::string(1023, 'A') + ",8,1,TRUE\n", true, 1},
        {"a value of 1024 characters", header + "1," + std::string(1024, 'A') + ",8,1,TRUE\n", false, 0},
        {"a missing column", "S_NO,NAME,ADDR,SIZE\n1,SP,8,1\n", false, 0},
        {"a header with a byte-order mark", "\xEF\xBB\xBF" + header + "1,SP,8,1,TRUE\n", false, 0},
    };
    // Each case builds a fresh folder and a fresh assembler, so no table carries over from the
    // case before.
    for (const auto& c : cases) {
        CDbFolder db("reg");
        db.fnWrite("Reg.csv", c.reg);
        CMsmAssembler asmb;
        EXPECT_EQ(asmb.fnLoadDB(db.fnPath()), c.ok) << c.what;
        EXPECT_EQ(asmb.fnGetRegs().size(), c.rows) << c.what;
        // The files before the refused one are read, those after it are not.
        EXPECT_FALSE(asmb.fnGetIns().empty()) << c.what;
        EXPECT_EQ(asmb.fnGetOp1Grps().empty(), !c.ok) << c.what;
    }
    CDbFolder db("missing");
    // Deleting Reg.csv after the copy shows that a file that cannot be opened fails the load as
    // well.
    std::filesystem::remove(db.fnPath() + "/Reg.csv");
    CMsmAssembler asmb;
    EXPECT_FALSE(asmb.fnLoadDB(db.fnPath()));
}
