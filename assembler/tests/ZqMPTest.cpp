/*
 * Tests CZqMP on the fixture database through a fake POU, device and output: the code words each
 * operand form encodes to, the exact error texts, labels and jumps, operand moves for some
 * opcodes, limits on errors, lines and code words, the FCS after the code, the super-user listing,
 * variable substitution and the database queries. The Assembler fixture holds one assembler,
 * output, device and POU; fnAssemble puts the lines into the POU, clears the output and compiles,
 * so each check reads only that compile's messages. The words fnCodeWords gives leave out the FCS,
 * and the FCS tests read the two words after the code straight from the buffer.
 */
#include "AsmTestSupport.h"

#include "assembler/MsmText.h"
#include "foundation/UtilFunc.h"
#include "foundation/tests/RecordingUi.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

class Assembler : public ::testing::Test {
protected:
    void SetUp() override {
        // Super-user mode is a global setting that changes the listing and which instructions are
        // enabled, so each test starts with it off.
        fnSetSuperUserMode(false);
        ASSERT_TRUE(m_asm.fnLoadDB(fnFixtureDb()));
    }
    bool fnAssemble(const QStringList& lines) {
        m_pou.m_lines = lines;
        m_out.m_lines.clear();
        return m_asm.fnCompile(&m_pou);
    }
    // Gives an empty text when the output holds no lines, so callers need no size check.
    QString fnLastLine() const { return m_out.m_lines.empty() ? QString() : m_out.m_lines.back().text; }

    CFakeOutput m_out;
    CFakeDevice m_dev;
    // m_dev is declared before m_pou, so it is built first and the POU can keep its address.
    CFakePou m_pou{&m_dev};
    CZqMP m_asm;
};

using Words = std::vector<unsigned>;

// The first word, an optional address word, then the three words of the real.
Words fnRealWords(unsigned first, double d, int address = -1) {
    // A real takes three words after the opcode word and the optional address, in the order
    // fnDoubleToReal48 gives them.
    Words w{first};
    if (address >= 0)
        w.push_back(static_cast<unsigned>(address));
    const REAL48 r = fnDoubleToReal48(d);
    for (std::uint16_t x : r.w)
        w.push_back(x);
    return w;
}

} // namespace

TEST_F(Assembler, EmptyPouGivesOnlyTheFcs) {
    ASSERT_TRUE(fnAssemble({}));
    // Even an empty POU yields the two FCS words, both 0 here.
    EXPECT_EQ(m_asm.fnGetCodeLength(), 2);
    EXPECT_EQ(m_asm.fnGetCodeBuffer()[0], 0);
    EXPECT_EQ(m_asm.fnGetCodeBuffer()[1], 0);
    std::int32_t fcs = -1;
    EXPECT_EQ(*m_asm.fnGetFCS(&fcs), 0);
    const QStringList texts = m_out.fnTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Compiling...MAIN"));
    EXPECT_EQ(texts[1], QString(58, u'='));
    EXPECT_EQ(texts[2], QStringLiteral("Compile OK , No Errors Found !"));
    // The output is shown once and the POU refreshed once per compile.
    EXPECT_EQ(m_out.m_shown, 1);
    EXPECT_EQ(m_pou.m_refreshes, 1);
    // After a successful compile the assembler no longer reports that it is assembling.
    EXPECT_FALSE(m_asm.fnIsAssembling());
}

TEST_F(Assembler, FcsExamples) {
    const std::uint16_t words[] = {0x2000, 0x3000};
    // A count of 0 gives 0 whatever the buffer holds.
    EXPECT_EQ(fnCalcFCS(words, 2), 0x0002A000u);
    EXPECT_EQ(fnCalcFCS(words, 0), 0u);
    ASSERT_TRUE(fnAssemble({" OP20", " OP30"}));
    EXPECT_EQ(m_asm.fnGetCodeLength(), 4);
    const std::uint16_t* w = m_asm.fnGetCodeBuffer();
    EXPECT_EQ(w[0], 0x2000);
    EXPECT_EQ(w[1], 0x3000);
    // The 32-bit FCS follows the code low word first: 0x0002A000 becomes 0xA000, then 0x0002.
    EXPECT_EQ(w[2], 0xA000);
    EXPECT_EQ(w[3], 0x0002);
    std::int32_t fcs = 0;
    EXPECT_EQ(*m_asm.fnGetFCS(&fcs), 0x0002A000);
    // A failed assembly keeps the FCS of the last good one.
    EXPECT_FALSE(fnAssemble({" NOSUCH"}));
    EXPECT_EQ(*m_asm.fnGetFCS(&fcs), 0x0002A000);
}

TEST_F(Assembler, OperandEncodingExamples) {
    // 5[3] fits its subscript into the first word (0x2103), while 5[63] takes an extra word
    // holding 63; R6[2] and R6[4] differ the same way.
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {" CONW 100", {0x2100, 0x0064}},
        {" CONW 32767", {0x2100, 0x7FFF}},
        {" CONW -32768", {0x2100, 0x8000}},
        {" CONW 0x7FFF", {0x2100, 0x7FFF}},
        {" CONW 0xFFFF", {0x2100, 0xFFFF}},
        {" CONW 5[3]", {0x2103, 0x0005}},
        {" CONW 5[63]", {0x213F, 63, 0x0005}},
        {" CONL 0x12345678", {0x2400, 0x5678, 0x1234}},
        {" CONL -2", {0x2400, 0xFFFE, 0xFFFF}},
        {" CONF 1.5", fnRealWords(0x2500, 1.5)},
        {" CONF -1.5", fnRealWords(0x2500, -1.5)},
        {" BYTE 0x1234", {0x2234}},
        {" BYTE -1", {0x22FF}},
        {" NIB 3,4", {0x2334}},
        {" VARW V150[5]", {0x2145, 0x0150}},
        {" VARW @V150", {0x2140, 0x0150}},
        {" VARW V150[AR1]", {0x217F, 0x8002, 0x0150}},
        {" VARW V150[0x10", {0x2150, 0x0150}},
        {" VARW SELF", {0x2140, 4096}},
        {" VARW DV10", {0x2140, 4106}},
        {" REGW R6", {0x21D8}},
        {" REGW R6[2]", {0x21DA}},
        {" REGW R6[4]", {0x21DB, 0x0004}},
        {" CONW #Speed", {0x2100, 4106}},
        {" BITV DV10.3", {0x260C, 10}},
        {" BITA SM6.5", {0x2705, 6}},
        {" IND *SP", {0x2AA0}},
        {" IND *P3[2]", {0x2A8A}},
        {" IND *SP[9]", {0x2AA7, 9}},
        {" REGP R6,2", {0x2B62}},
        {" NONE", {0x2C00}},
        {" VARW2 DV0,-5", {0x2D40, 4096, 0xFFFB}},
        {" VARW2 DV0,0x8000", {0x2D40, 4096, 0x8000}},
        {" VARL2 DV0,70000", {0x2F40, 4096, 0x1170, 0x0001}},
        {" VARF2 DV0,2", fnRealWords(0x2E40, 2.0, 4096)},
        {" VARF2 DV0,2.25", fnRealWords(0x2E40, 2.25, 4096)},
        {" VARF2 DV0, 2.25", fnRealWords(0x2E40, 2.25, 4096)},
        {" VARF2 DV0,-2.5", fnRealWords(0x2E40, -2.5, 4096)},
        {" JC $NULL, ON", {0x1101, 0}},
        {" ARG_INF ACC", {0x30FC}},
    };
    // Each line is assembled alone. -32768 encodes as its 16-bit two's complement 0x8000, BYTE
    // keeps only the low byte of 0x1234, CONL and VARL2 put the low word first (70000 = 0x11170
    // gives 0x1170, then 0x0001), and DV10 resolves to 4106 on the fake device.
    for (const auto& c : cases) {
        const bool ok = fnAssemble({QString::fromLatin1(c.line)});
        ASSERT_TRUE(ok) << c.line << " " << m_out.fnErrors().join(u'|').toStdString();
        EXPECT_EQ(fnCodeWords(m_asm), c.words) << c.line;
    }
}

TEST_F(Assembler, RefusedOperandsReportTheirTexts) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {" CONW 32768", "Error Op1 '32768' Exceeds Range !"},
        {" CONW -32769", "Error Op1 '-32769' Exceeds Range !"},
        {" VARW2 A,B,C", "Error A,B,C  OP2 Format Not Correct !"},
        {" VARW2 A.B.C", "Error A.B.C  OP2 Format Not Correct !"},
        {" VARW2 ,DV0", "Error ,DV0  OP2 Format Not Correct !"},
        {" VARW2 DV0,", "Error DV0,  OP2 Format Not Correct !"},
        {" VARW2 DV0,X1", "Error DV0,X1 Op2 Not Correct !"},
        {" VARW2 DV0,99999999999", "Error DV0,99999999999 Op2 Not Correct !"},
        {" VARW2 DV0,70000", "Error Op2 '70000' Exceeds Range !"},
        {" VARW2 DV0,1.5", "Error Op2 Not Correct !"},
        {" VARF2 DV0,1-5", "Error DV0,1-5 Op2 Not Correct !"},
        {" VARF2 DV0,-", "Error DV0,- Op2 Not Correct !"},
        {" VARW DV100[-1]", "Error DV100[-1] [-1] Not Correct Sub-Para !"},
        {" VARW DV100[0x8000]", "Error DV100[0x8000] [0x8000] Not Correct Sub-Para !"},
        {" VARW DV100[4294967296]", "Error DV100[4294967296] [4294967296] Not Correct Sub-Para !"},
        {" VARW DV100[0x100000003]", "Error DV100[0x100000003] [0x100000003] Not Correct Sub-Para !"},
        {" VARW DV100[AR9]", "Error DV100[AR9] [AR9] Not Correct Sub-Para !"},
        {" VARW NOWHERE", "Error NOWHERE Not Defined or Not Allowed !"},
        {" VARW #NOWHERE", "Error #NOWHERE Not Defined or Not Allowed !"},
        {" IND *R6", "Error *R6 Not Defined or Not Allowed !"},
        {" CONW", "Error  No Parameter !"},
        {" CONL 1.5", "Error Constant '1.5' Not a Integer Type !!"},
        {" CONW 1.5", "Error Constant '1.5' Not a Integer Type !!"},
        {" BYTE 1.5", "Error Constant Float '1.5' Not Allowed !!"},
        {" CONF 2", "Error Constant '2' Not a Float Type !"},
        {" NIB 3", "Error Parameter '3' Needs OP2 !!"},
        {" REGW 3", "Error Parameter '3' Not Allowed  !!"},
        {" CONW $L1", "Error Label '$L1' Not Allowed  !!"},
        {" CONW DV0", "Error Variable 'DV0' Not Allowed !!"},
        {" BITV DV0", "Error Parameter 'DV0' Needs OP2 !!"},
        {" BITV DV0.16", "Error OP2 '16' Not Allowed !"},
        {" CONW *SP", "Error Indirect Addrssing '*SP' Not Allowed !"},
        {" REG1 ACC", "Error Reg 'ACC' size Not Match !"},
        {" REGP R6", "Error Need Op2 (Reg_Src) !"},
        {" arg_inf @ACC", "Error Reg '@ACC' size Not Match !"},
        {" CONW R6", "Error Register 'R6' Not Allowed !"},
        {" BYTE 1,2", "Error UnExpected Op2 !"},
        {" VARW2 DV0", "Error Need Op2 !"},
        {" NOSUCH 1", "Error NOSUCH Unknown Instruction !"},
    };
    // Each refused line must fail and its first error must match exactly, blanks included. Decimal
    // CONW takes -32768 to 32767, subscripts must be non-negative and below 0x8000, and a
    // subscript beyond 32 bits is refused rather than cut down.
    for (const auto& c : cases) {
        EXPECT_FALSE(fnAssemble({QString::fromLatin1(c.line)})) << c.line;
        const QStringList errors = m_out.fnErrors();
        ASSERT_FALSE(errors.isEmpty()) << c.line;
        EXPECT_EQ(errors[0], QString::fromLatin1(c.error)) << c.line;
    }
}

// The lines the user reads of an assembly, its operand errors after the operand they name, are the
// language tables' texts.
TEST_F(Assembler, OperandValueErrorsComeFromTheLanguageTables) {
    // As the expected texts show, the numbered UI renders each language-table text as its number
    // in angle brackets, while the operand text stays literal, so the check shows which entry each
    // part came from.
    CNumberedUi ui;
    // The earlier services are kept and put back at the end, so later tests get the English texts
    // again.
    IUiServices* prev = fnSetUiServices(&ui);
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        // A number that only a floating-point reading takes, without a point.
        {" CONW 0x1p3", "<62067> 0x1p3 <62051>"},
        {" VARW NOWHERE", "<62067> NOWHERE <62053>"},
        {" IND *R6", "<62067> *R6 <62053>"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(fnAssemble({QString::fromLatin1(c.line)})) << c.line;
        const QStringList errors = m_out.fnErrors();
        ASSERT_FALSE(errors.isEmpty()) << c.line;
        EXPECT_EQ(errors[0], QString::fromLatin1(c.error)) << c.line << errors[0].toStdString();
        // The first line is a table text followed by the POU name MAIN.
        EXPECT_EQ(m_out.fnTexts().first(), QStringLiteral("<62065>MAIN"));
        // The summary line starts with two blanks and the count, then a table text.
        EXPECT_TRUE(fnLastLine().startsWith(QStringLiteral("  <62068>"))) << fnLastLine().toStdString();
    }
    // A program without errors ends with the tables' words too.
    ASSERT_TRUE(fnAssemble({QStringLiteral(" CONW 1")}));
    EXPECT_EQ(fnLastLine(), QStringLiteral("<62066>"));
    fnSetUiServices(prev);
}

TEST_F(Assembler, VariableHidesRegisterOfTheSameName) {
    ASSERT_TRUE(fnAssemble({" VARW DV10"}));
    // With DV10 a device symbol, the operand is a variable, kind 32.
    EXPECT_EQ(m_asm.fnGetLineInfo(0).nOp1Kind, 32);
    // Removing the symbol leaves DV10 to the register table, which gives kind 128 and a
    // single-word register encoding.
    m_dev.m_symbols.remove(QStringLiteral("DV10"));
    ASSERT_TRUE(fnAssemble({" REGW DV10"}));
    EXPECT_EQ(m_asm.fnGetLineInfo(0).nOp1Kind, 128);
    EXPECT_EQ(fnCodeWords(m_asm), (Words{0x21D4}));
}

TEST_F(Assembler, LowerCaseInstructionAndUnknownOneStillChecksOperands) {
    ASSERT_TRUE(fnAssemble({" conw 1"}));
    // frob is unknown, yet its operand is still looked up and reported, so one line gives two
    // errors and the count says 2.
    EXPECT_FALSE(fnAssemble({" frob NOWHERE"}));
    EXPECT_EQ(m_out.fnErrors(), (QStringList{"Error frob Unknown Instruction !",
                                             "Error NOWHERE Not Defined or Not Allowed !"}));
    EXPECT_EQ(fnLastLine(), QStringLiteral("  2 Errors Found: Failed !"));
}

TEST_F(Assembler, LabelsAddressesAndCase) {
    // Labels match without case: $loop finds Loop:, $Fwd finds FWD:, and $NULL resolves to 0; MID:
    // NONE defines a label and code on one line.
    ASSERT_TRUE(fnAssemble({"TOP:", " NONE", "MID: NONE", "Loop:", " JMP $loop", " JMP $NULL", " JMP $TOP",
                            " JMP $Fwd", "FWD: NONE"}));
    // NONE at 0, NONE at 1, JMP at 2/3, 4/5, 6/7, 8/9, NONE at 10.
    EXPECT_EQ(fnCodeWords(m_asm),
              (Words{0x2C00, 0x2C00, 0x1200, 2, 0x1200, 0, 0x1200, 0, 0x1200, 10, 0x2C00}));
    EXPECT_EQ(m_asm.fnGetLineInfo(1).nCodeAddr, 0);
    // A label-only line has no code address.
    EXPECT_EQ(m_asm.fnGetLineInfo(0).nCodeAddr, -1);
    // Lines past the records are no copy of another line's record.
    EXPECT_EQ(m_asm.fnGetLineInfo(-1).nCodeAddr, -1);
    EXPECT_EQ(m_asm.fnGetLineInfo(CZqMP::kMaxLines).nCodeAddr, -1);
    EXPECT_EQ(m_asm.fnGetLineInfo(CZqMP::kMaxLines).nLabelIdx, 0);
    EXPECT_EQ(m_asm.fnGetLineInfo(2).nLabelIdx, 2);
    EXPECT_EQ(m_asm.fnFindLabel(QStringLiteral("fwd"))->nAddr, 10);
}

TEST_F(Assembler, DuplicateAndUndefinedLabels) {
    EXPECT_FALSE(fnAssemble({"Loop: NONE", "LOOP: NONE"}));
    EXPECT_EQ(m_out.fnErrors(), QStringList{"Error LOOP: Label Name already Defined!"});
    EXPECT_EQ(m_out.m_lines[1].line, 1);
    EXPECT_EQ(m_out.m_lines[1].pou, &m_pou);

    // NULL is already taken, so no program can define it.
    EXPECT_FALSE(fnAssemble({"NULL: NONE"}));
    EXPECT_EQ(m_out.fnErrors(), QStringList{"Error NULL: Label Name already Defined!"});

    // The undefined label is reported by its name as written and linked to the line of the jump.
    EXPECT_FALSE(fnAssemble({" NONE", " JMP $Nowhere"}));
    EXPECT_EQ(m_out.fnErrors(), QStringList{"Error Label (Nowhere) Not Defined !"});
    EXPECT_EQ(m_out.m_lines[1].line, 1);
}

TEST_F(Assembler, RelativeJumpRange) {
    // Builds a program with a JR to T, placed before the leading NONEs when forward is false and
    // after the trailing ones when it is true.
    auto program = [](int nonesBefore, int nonesAfter, bool forward) {
        QStringList lines;
        if (!forward)
            lines << "T:";
        for (int i = 0; i < nonesBefore; ++i)
            lines << " NONE";
        lines << " JR $T";
        for (int i = 0; i < nonesAfter; ++i)
            lines << " NONE";
        if (forward)
            lines << "T: NONE";
        return lines;
    };
    // The jump is one word at address A; the target lies D words away.
    ASSERT_TRUE(fnAssemble(program(0, 126, true))); // D = 127
    // Forward: JR at 0, NONEs at 1 to 126, T at 127, so D = 127 and the low byte holds 0x7F.
    EXPECT_EQ(m_asm.fnGetCodeBuffer()[0], 0x107F);
    EXPECT_FALSE(fnAssemble(program(0, 127, true))); // D = 128
    EXPECT_EQ(m_out.fnErrors(), QStringList{"Error JMP too Long !"});
    // Backward: T: is at 0, the NONEs fill 0 to 127 and JR sits at 128, so D = -128, the byte 0x80
    // in the word at address 128; the displacement is thus a signed byte.
    ASSERT_TRUE(fnAssemble(program(128, 0, false))); // D = -128
    EXPECT_EQ(m_asm.fnGetCodeBuffer()[128], 0x1080);
    EXPECT_FALSE(fnAssemble(program(129, 0, false))); // D = -129
}

TEST_F(Assembler, FixUpsMoveOperandTwoAndCheckRegisters) {
    // JC and JCM keep their condition in the low byte and the label address in the next word; SWP
    // moves its second operand, 7, into the first word's low byte and puts 0x1234 after it.
    ASSERT_TRUE(fnAssemble({"L1: NONE", " JC $L1,ON", " JCM $L1,PLS", " SWP 0x1234,7"}));
    EXPECT_EQ(fnCodeWords(m_asm), (Words{0x2C00, 0x1101, 0, 0x4903, 0, 0x9B07, 0x1234}));
    // Only the JCM, at code address 3, goes into the ignore list.
    ASSERT_EQ(m_asm.fnGetIgnoreList().size(), 1u);
    EXPECT_EQ(m_asm.fnGetIgnoreList().front().nCodeAddr, 3);

    // MOVW with AL or ACC is refused with the long text while R6 is accepted, hence two errors.
    EXPECT_FALSE(fnAssemble({" MOVW AL", " MOVW ACC", " MOVW R6"}));
    const QString text =
        QStringLiteral("\"MOVW \\ MOVL \\ MOVF\" don't support \"AL \\ AH \\ ACC\",please use "
                       "\"LACCW \\ LACCL \\ LACCF\" instead.");
    EXPECT_EQ(text.size(), 94);
    EXPECT_EQ(m_out.fnErrors(), (QStringList{"Error " + text, "Error " + text}));
}

TEST_F(Assembler, ErrorLimitStopsTheFirstPass) {
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << " NOSUCH";
    // The first pass stops after 51 errors, and the summary then has another text, without Failed
    // !.
    EXPECT_FALSE(fnAssemble(lines));
    EXPECT_EQ(m_out.fnErrors().size(), 51);
    EXPECT_EQ(fnLastLine(), QStringLiteral("  51 Errors Found:Fail"));

    // Errors of different kinds count together: two unknown lines and the out-of-range CONW make
    // 3.
    EXPECT_FALSE(fnAssemble({" NOSUCH", " NONE", " NOSUCH", " CONW 99999", " NONE"}));
    EXPECT_EQ(m_out.fnErrors().size(), 3);
    EXPECT_EQ(fnLastLine(), QStringLiteral("  3 Errors Found: Failed !"));
    // After this failed compile the assembler still reports that it is assembling, unlike after
    // the successful one in the empty-POU test.
    EXPECT_TRUE(m_asm.fnIsAssembling());
}

TEST_F(Assembler, DeviceProgramErrorsCarryNoPou) {
    // For a device program the error link carries no POU, only the line index.
    m_pou.m_kind = IZqMPPou::kKindDeviceProgram;
    EXPECT_FALSE(fnAssemble({" NONE", " NOSUCH"}));
    ASSERT_TRUE(m_out.m_lines[1].linked);
    EXPECT_EQ(m_out.m_lines[1].pou, nullptr);
    EXPECT_EQ(m_out.m_lines[1].line, 1);
}

TEST_F(Assembler, OtherLanguagesAreRefusedSilently) {
    // With language 2 the compile fails and writes nothing at all, not even the header.
    m_pou.m_lang = 2;
    EXPECT_FALSE(fnAssemble({" NONE"}));
    EXPECT_TRUE(m_out.m_lines.empty());
}

TEST_F(Assembler, LongProgramsFailWithAClearLineAndNoOverrun) {
    // kMaxLines + 1 lines are refused with one error that names both counts.
    QStringList lines(CZqMP::kMaxLines + 1, QStringLiteral(" NONE"));
    EXPECT_FALSE(fnAssemble(lines));
    ASSERT_EQ(m_out.fnErrors().size(), 1);
    EXPECT_EQ(m_out.fnErrors()[0],
              QStringLiteral("Error Program too long: 20481 lines, at most 20480 lines allowed !"));
    EXPECT_EQ(fnLastLine(), QStringLiteral("  1 Errors Found: Failed !"));

    // Exactly the line limit, one word each: the last two words are the FCS's.
    lines.removeLast();
    lines[0] = QStringLiteral(" CONW 1"); // two words: the code no longer fits
    // 20480 lines of one word each, but the first of two, make 20481 code words, while at most
    // 20478 fit with two words of the buffer kept for the FCS.
    EXPECT_FALSE(fnAssemble(lines));
    EXPECT_EQ(m_out.fnErrors(), QStringList{"Error Program too long: more than 20478 code words !"});
    EXPECT_LE(m_asm.fnGetCodeLength(), CZqMP::kCodeCapacity);

    // 20478 one-word lines plus the two FCS words fill the buffer exactly, so kCodeCapacity is
    // 20480.
    lines = QStringList(CZqMP::kMaxLines - 2, QStringLiteral(" NONE"));
    ASSERT_TRUE(fnAssemble(lines));
    EXPECT_EQ(m_asm.fnGetCodeLength(), CZqMP::kCodeCapacity);

    // 10000 reals need 40000 words; the compile fails and what it wrote stays inside the buffer
    // with room left for the FCS.
    lines = QStringList(10000, QStringLiteral(" CONF 1.5")); // 4 words a line
    EXPECT_FALSE(fnAssemble(lines));
    EXPECT_LE(m_asm.fnGetCodeLength(), CZqMP::kCodeCapacity - 2);
}

TEST_F(Assembler, SuperUserListing) {
    // Without super-user mode the output is header, rule and result: three lines.
    ASSERT_TRUE(fnAssemble({" CONW 100"}));
    EXPECT_EQ(m_out.m_lines.size(), 3u);
    fnSetSuperUserMode(true);
    ASSERT_TRUE(fnAssemble({" CONW 100"}));
    fnSetSuperUserMode(false);
    const QStringList texts = m_out.fnTexts();
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts[1], QStringLiteral("0x00000000 : 0x2100"));
    EXPECT_EQ(texts[2], QStringLiteral("0x00000001 : 0x0064"));
    const std::uint16_t* w = m_asm.fnGetCodeBuffer();
    // The FCS line prints the high word first, then the low word, the reverse of their order in
    // the buffer.
    EXPECT_EQ(texts[3], QString::asprintf(" FCS : 0x%04X  0x%04X", w[3], w[2]));
    EXPECT_EQ(texts[4], QString(58, u'='));
}

TEST_F(Assembler, VariablesAreSubstitutedLocalFirst) {
    // Two locals are named Count: the first, V150, wins, and a local also hides the global of the
    // same name.
    m_pou.m_locals = {{"Count", "V150"}, {"Count", "DV0"}, {"Loc", "DV10"}};
    m_dev.m_globals = {{"Count", "DV100"}, {"Glob", "DV100"}};
    // Labels, comments and extra blanks around the name do not stop substitution; Glob maps to
    // DV100, address 4196.
    ASSERT_TRUE(fnAssemble({" VARW Count ;c", "L: VARW @Glob", " VARW   Loc  "}))
        << m_out.fnErrors().join(u'|').toStdString();
    EXPECT_EQ(fnCodeWords(m_asm), (Words{0x2140, 0x150, 0x2140, 4196, 0x2140, 4106}));
}

TEST_F(Assembler, LineWithSeparatorIsNotRewritten) {
    m_pou.m_locals = {{"Loc", "DV10"}};
    // A line whose operands hold a comma is left as written, so Loc is not replaced and the whole
    // text Loc,1 is looked up.
    EXPECT_FALSE(fnAssemble({" VARW2 Loc,1"}));
    // Every step runs on every line: the encoding also finds no operand.
    EXPECT_EQ(m_out.fnErrors(),
              (QStringList{"Error Loc,1 Not Defined or Not Allowed !", "Error  No Parameter !"}));
}

TEST_F(Assembler, DatabaseQueries) {
    // fnFindInst matches names exactly, case included.
    EXPECT_NE(m_asm.fnFindInst(QStringLiteral("CONW")), nullptr);
    EXPECT_EQ(m_asm.fnFindInst(QStringLiteral("conw")), nullptr);
    // fnIsInstEnabled ignores case and follows the user mode: REGW and unknown names are off for a
    // normal user, and super-user mode turns every name on, even NOSUCH.
    EXPECT_TRUE(m_asm.fnIsInstEnabled(QStringLiteral("conw")));
    EXPECT_FALSE(m_asm.fnIsInstEnabled(QStringLiteral("REGW")));
    EXPECT_FALSE(m_asm.fnIsInstEnabled(QStringLiteral("NOSUCH")));
    // The ladder check gives its own answer: REGW on, CONW off.
    EXPECT_TRUE(m_asm.fnIsInstEnabledInLadder(QStringLiteral("REGW")));
    EXPECT_FALSE(m_asm.fnIsInstEnabledInLadder(QStringLiteral("CONW")));
    fnSetSuperUserMode(true);
    EXPECT_TRUE(m_asm.fnIsInstEnabled(QStringLiteral("BYTE")));
    EXPECT_TRUE(m_asm.fnIsInstEnabled(QStringLiteral("NOSUCH")));
    fnSetSuperUserMode(false);
    // The read-only check matches case, as fnFindInst does.
    EXPECT_TRUE(m_asm.fnIsInstReadOnly(QStringLiteral("VARW")));
    EXPECT_FALSE(m_asm.fnIsInstReadOnly(QStringLiteral("varw")));
    // The DATA_TYPE number comes back as a type name, and as an empty text when the instruction
    // has none.
    EXPECT_EQ(m_asm.fnGetInstDataType(QStringLiteral("CONL")), QStringLiteral("DINT"));
    EXPECT_EQ(m_asm.fnGetInstDataType(QStringLiteral("CONF")), QStringLiteral("REAL48"));
    EXPECT_EQ(m_asm.fnGetInstDataType(QStringLiteral("NONE")), QString());
    // The CODE text is compared without regard to case, so 2a finds IND, but a 0X prefix finds
    // nothing in this table and gives Not Found.
    EXPECT_EQ(m_asm.fnGetInstNameByCode(QStringLiteral("2a")), QStringLiteral("IND"));
    EXPECT_EQ(m_asm.fnGetInstNameByCode(QStringLiteral("0X2A")), QStringLiteral("Not Found"));
    EXPECT_EQ(m_asm.fnGetInstNameByCode(QStringLiteral("21")), QStringLiteral("CONW"));
}

TEST_F(Assembler, UsedOpcodesAndFirmwareCheck) {
    // The use map is cleared so it holds only this build's opcodes.
    std::memset(&fnGetOpcodeUseMap(), 0, sizeof(stOpcodeUseMap));
    ASSERT_TRUE(fnAssemble({" CONW 1", " NONE", " BIG"}));
    const stOpcodeUseMap& map = fnGetOpcodeUseMap();
    // One bit per opcode: 0x21 = 33 is bit 1 of byte 4 (0x02), and 0x2C = 44 is bit 4 of byte 5
    // (0x10).
    EXPECT_TRUE(map.byUsed[4] & 0x02);
    EXPECT_TRUE(map.byUsed[5] & 0x10);
    std::int32_t op = -1;
    // 0x21 is not in the built-in map; 0x2C is.
    EXPECT_FALSE(fnFindUnsupportedInst(map, g_byBuiltInSupportedMap, &op));
    EXPECT_EQ(op, 0x21);
    std::uint8_t all[32];
    std::memset(all, 0xFF, sizeof all);
    // A map with all 256 bits set accepts any build.
    EXPECT_TRUE(fnFindUnsupportedInst(map, all, &op));
    int count = 0;
    // The built-in map has 181 opcode bits set.
    for (std::uint8_t b : g_byBuiltInSupportedMap)
        count += __builtin_popcount(b);
    EXPECT_EQ(count, 181);
}

TEST(AssemblerInstance, OneObjectPerProcessAndTheSuperUserHook) {
    // stFnGetInstance returns the same object until stFnDestroyInstance; the next call then
    // creates another one.
    CZqMP* first = CZqMP::stFnGetInstance();
    EXPECT_EQ(CZqMP::stFnGetInstance(), first);
    EXPECT_EQ(first->fnGetCodeLength(), 0);
    CZqMP::stFnDestroyInstance();
    CZqMP* second = CZqMP::stFnGetInstance();
    ASSERT_NE(second, nullptr);
    CZqMP::stFnDestroyInstance();

    int rebuilds = 0;
    // The hook runs on each call of fnSetSuperUserMode, so two calls give two rebuilds; it is
    // reset to an empty function so that no later call reaches this lambda and its local counter
    // after the test ends.
    fnSetSuperUserChangedHook([&] { ++rebuilds; });
    fnSetSuperUserMode(true);
    EXPECT_TRUE(fnIsSuperUserMode());
    fnSetSuperUserMode(false);
    EXPECT_FALSE(fnIsSuperUserMode());
    EXPECT_EQ(rebuilds, 2);
    fnSetSuperUserChangedHook({});
}

TEST(AssemblerInstance, UploadedCodeLengthIsBounded) {
    CZqMP asmb;
    // fnSetCodeLength clamps to 0 through kCodeCapacity: 100000 gives the capacity, -3 gives 0.
    asmb.fnSetCodeLength(100000);
    EXPECT_EQ(asmb.fnGetCodeLength(), CZqMP::kCodeCapacity);
    asmb.fnSetCodeLength(-3);
    EXPECT_EQ(asmb.fnGetCodeLength(), 0);
    // The assembler takes ownership of the holder, so the test does not delete it.
    auto* holder = new stDevInfoHolder;
    asmb.fnSetDevInfoHolder(holder);
    EXPECT_EQ(asmb.fnGetDevInfoHolder(), holder);
    auto* second = new stDevInfoHolder;
    asmb.fnSetDevInfoHolder(second); // frees the first one
    EXPECT_EQ(asmb.fnGetDevInfoHolder(), second);
}

// A POU that keeps its lines as one UTF-8 text (a compiled Structured Text body) assembles as the
// same lines would: empty lines are none, a tab stands for four blanks, a last line without a
// break counts, and an error links to the same line.
TEST_F(Assembler, Utf8TextAssemblesAsItsLines) {
    const struct {
        std::string text;
        QStringList lines;
    } cases[] = {
        {"\tLACCW 7\n\n\tSALW DV0\nL1:\n\tP_JMP $L1,OFF\n",
         {"    LACCW 7", "    SALW DV0", "L1:", "    P_JMP $L1,OFF"}},
        {"\n\n LACCW 1\n LACCW 2", {" LACCW 1", " LACCW 2"}},
        {"", {}},
        {"\tLACCW 7\n\n\tNOSUCH 1\n\tLACCW 8\n", {"    LACCW 7", "    NOSUCH 1", "    LACCW 8"}},
    };
    for (const auto& c : cases) {
        // Each case first assembles the text as a list of lines, to get the expected words and
        // output.
        m_pou.m_bUtf8 = false;
        const bool okLines = fnAssemble(c.lines);
        const std::vector<unsigned> words(m_asm.fnGetCodeBuffer(),
                                          m_asm.fnGetCodeBuffer() + m_asm.fnGetCodeLength());
        // A copy, since the next compile clears and refills the output.
        const auto outLines = m_out.m_lines;
        m_pou.fnSetUtf8Text(c.text);
        // A line that would change the words and the output if the compile read the list instead
        // of the UTF-8 text.
        m_pou.m_lines = {QStringLiteral("NOT READ")};
        m_out.m_lines.clear();
        EXPECT_EQ(m_asm.fnCompile(&m_pou), okLines) << c.text;
        EXPECT_EQ(
            std::vector<unsigned>(m_asm.fnGetCodeBuffer(), m_asm.fnGetCodeBuffer() + m_asm.fnGetCodeLength()),
            words)
            << c.text;
        ASSERT_EQ(m_out.m_lines.size(), outLines.size()) << c.text;
        for (std::size_t i = 0; i < outLines.size(); ++i) {
            EXPECT_EQ(m_out.m_lines[i].text, outLines[i].text);
            EXPECT_EQ(m_out.m_lines[i].line, outLines[i].line);
        }
    }
}
