/*
 * Runs the shipped model databases under data/DB against every mnemonic that the editor's code
 * generators write. Each generated line is compiled alone, together with the label lines it may
 * jump to, on a fake device that knows the few symbols those lines name. A second test walks the
 * VRKA_K-T instruction table to check that each entry is generated, has its own one-byte opcode
 * that the built-in support map allows, and carries rule bit 0x2000 exactly on the listed opcodes;
 * it then assembles all lines as one program and checks the used-opcode map against the firmware
 * map. The last tests cover refused accumulator stores, jump encodings and a Structured Text
 * fragment with local variables.
 */
#include "AsmTestSupport.h"

#include "assembler/MsmText.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One line of every mnemonic that the editor's code generators write: the ladder compiler
// (contacts, coils, timers, comparisons, macro, library and trigger calls, box heads), the
// library-call and object-call expansions, the Structured Text compiler (statements,
// expressions, calls, copy routines, optimiser) and the device program skeleton.
const char* const kGeneratedLines[] = {
    // ladder networks
    " P_LD @X0.1",
    " P_LD_NOT @X0.1",
    " P_AND @X0.1",
    " P_AND_NOT @MV0.2",
    " P_OR @Y0.0",
    " P_OR_NOT @X0.1",
    " P_LD_P @X0.1",
    " P_LD_F @X0.1",
    " P_AND_P @X0.1",
    " P_AND_F @X0.1",
    " P_OR_P @X0.1",
    " P_OR_F @X0.1",
    " P_OUT @Y0.0",
    " P_SET @Y0.1",
    " P_RST @MV0.3",
    " P_PLS @MV0.4",
    " P_PLF @MV0.5",
    " P_OUT_NOT @Y0.2",
    " P_LDSR @SM6.5",
    " P_LDSR_N @SM6.6",
    " P_ANDSR  @SM6.7",
    " P_ANDSR_N @SM6.1",
    " P_ORSR  @SM6.5",
    " P_ORSR_N @SM6.2",
    " P_LDSR_P @SM6.3",
    " P_LDSR_F @SM6.4",
    " P_ANDSR_P @SM6.0",
    " P_ANDSR_F @SM6.8",
    " P_ORSR_P @SM6.9",
    " P_ORSR_F @SM6.10",
    " P_LDTC 3",
    " P_LDTC_N 3",
    " P_ANDTC 260",
    " P_ANDTC_N 4",
    " P_ORTC 5",
    " P_ORTC_N 6",
    " P_LDTC_P 7",
    " P_LDTC_F 8",
    " P_ANDTC_P 9",
    " P_ANDTC_F 10",
    " P_ORTC_P 11",
    " P_ORTC_F 12",
    " P_RST_TC 390",
    " P_TIM100MS 100,5",
    " P_TIM10MS @DV5,6",
    " P_CLK 10,400",
    " P_CNTU @DV0,300",
    " P_CNTD 7,390",
    " P_INV",
    " P_NP",
    " P_PN",
    " P_ANB",
    " P_ORB",
    " P_OUT_TR 0",
    " P_LD_TR 0",
    "  LACCW 100",
    "  CMPL @DV0",
    "  LACCF @DV0",
    "  CMPW 5",
    "  LACCL 70000",
    "  CMPF 1.5",
    "    P_MACRO $MAIN:MAC_1_,ON",
    " P_MACRO_END 0",
    "    LAUNCH $API_TRIGGER:MAIN:F_0_,S1_T1",
    " STK_GET 23",
    " STK_FREE 23",
    " END",
    "    P_JMP $DEST,PLF",
    " RST_BIT @MV0.1",
    " SET_BIT @MV0.1",
    " FOR 10",
    " NEXT",
    " MCR",
    " SRET",
    " IRET",
    " EI",
    " DI",
    " FEND",
    // library calls
    " ARG_INW @DV0",
    " ARG_INW #DV0",
    " ARG_INB @MV0.3",
    " ARG_INB #DV0",
    " ARG_INB *SP[2]",
    " ARG_INL @DV0",
    " ARG_INF @DV0",
    " CALL $API:LIB:SCALE",
    " ARG_OUW @DV0",
    " ARG_OUB @MV0.3",
    " ARG_OUL @DV0",
    " ARG_OUF @DV0",
    " P_MACRO $MAIN:API:SCALE_0_,ALWS",
    " MOVW *SP[3],100",
    " MOVL *SP[4],70000",
    " MOVF *SP[6],1.500000",
    " MOVF *SP[6],-1.500000",
    " RET",
    " PUSH ACC, 2",
    " POP AR0,1",
    // object-function calls
    " PARA_B 0",
    " OBJ_CALL  DV200,196610",
    // Structured Text
    " LACCB PLC_STK,0",
    " LACCB @MV0.3",
    " LACCB *SP[3],0",
    " SALB @MV0.3",
    " SALB *AR5,0",
    " LACCW #DV0",
    " SALW AR0",
    " SALW AR5",
    " SALW *AR5",
    " POP AR5, 1",
    " LACCW *AR5",
    " SACCL XAR0",
    " SACCF @DV0",
    " JMP_C $__N0,UNC",
    " JMP_C $__N1,GT",
    " JMP_AL $__C0, 5",
    " P_JMP $__F0,OFF",
    " ADDW *SP[2]",
    " SUBL XAR0",
    " MULF *SP[0]",
    " DIVW 3",
    " ADDL @DV0",
    " ADDF 2.5",
    " SUBW @DV0",
    " SUBF *SP[0]",
    " MULL 7",
    " MULW -1",
    " DIVL XAR0",
    " DIVF *SP[0]",
    " STK_FREE 3",
    " MATH_ACC 2.0,POWER",
    " MATH_ACC *SP[0],POWER",
    " MODL XAR0",
    " P_XOR_LD",
    " P_NOT_LD",
    " ADDW AR0",
    " ADDW 0",
    " ADDW 2",
    " ADDW SP",
    " ARG_INB AL,0",
    " ARG_INW AL",
    " ARG_INL ACC",
    " ARG_INF ACC",
    " ARG_OUW AL",
    " ARG_OUL ACC",
    " ARG_OUF ACC",
    " ARG_OUB AL,0",
    " REG_CPYW @AR5,@AR0",
    " REG_ADDW AR1,-1",
    " REG_ADDW AR0,1",
    " LACCW AR1",
    " MOVW AR1,10",
    " MOVL XAR0, 70000",
    " MOVF DAR0, 1.5",
    " CMPF *SP[0]",
    " CMPL XAR0",
    " CMPW AR0",
    " P_LDSR @<>",
    " P_LDSR @>=",
    " P_LDSR @=",
    " P_LDSR @<",
    " P_LDSR @>",
    " P_LDSR @<=",
    " PARA_ADD 10",
    " CALL $ST:__C_CPY",
    " JMP_C $ST:__C_CPY,NZ",
    " PUSH ACC,1",
    " PUSH ACC, 3",
    " POP ACC,3",
    " POP XAR0, 2",
    " LACCL @DV0",
    " LACCF 1.5",
    " LACCW *AR0",
    " LACCW *SP[0]",
    " SALW *SP[1]",
    " SACCL *AR5",
    " SACCF DAR0",
    // device program skeleton
    "    PLC_BEGIN 0 ;I/O不刷新",
    "    PLC_BEGIN 1",
    "    PLC_END 0",
    "T0_END_:    PLC_END 1 ;跳回PLC_BEGIN",
    "    SAMP %d",
    "T1_BEGIN_CYCLE_:    SAMP 10",
    "    JMP_C $T0_TOUT_,CA  ;Sampling period is too short if CARRY",
    "    JMP_C $T0_BEGIN_CYCLE_,UNC",
    "    LAUNCH    $T4_BEGIN_,S0_T4",
    "    LAUNCH    $T3_BEGIN_,S3_T3",
    "    SET_SLOT 0x01,TASK_0",
    "    SET_BTASK 0x04,TASK_4   ;",
    "X_TOUT_: ERR_CATCH $NULL",
};

// Labels that the lines above refer to.
const char* const kLabels[] = {
    "MAIN:MAC_1_:",
    "API_TRIGGER:MAIN:F_0_:",
    "DEST:",
    "API:LIB:SCALE:",
    "MAIN:API:SCALE_0_:",
    "__N0",
    "__N1",
    "__C0",
    "__F0",
    "ST:__C_CPY",
    "T0_TOUT_:",
    "T4_BEGIN_:",
    "T3_BEGIN_:",
    "T0_BEGIN_CYCLE_:",
};

// Every generated line must assemble under each of these three model folders.
const char* const kModels[] = {"VRKA_K-T", "VRKA_Q7", "VRKA_K-T-W"};

// MOVIK_SOURCE_DIR is a string macro naming the source tree, so the test reads the databases where
// they ship rather than copies of them.
QString fnModelFolder(const char* model) {
    return QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/") + model;
}

// Adds addresses for the symbols the generated lines name on top of the fake device's own, so Y0,
// DV5, DV200 and PLC_STK resolve as operands.
class CShippedDevice : public CFakeDevice {
public:
    CShippedDevice() {
        m_symbols.insert("Y0", 9088);
        m_symbols.insert("DV5", 4101);
        m_symbols.insert("DV200", 4296);
        m_symbols.insert("PLC_STK", 0xFFFF);
    }
};

// The instruction field, upper-cased, so a generated line and a table name compare as the same
// mnemonic whatever case the line was written in.
QString fnInstructionOf(const QString& line) {
    QString f[4];
    fnSplitMsmLine(line, f);
    return f[1].toUpper();
}

} // namespace

TEST(ShippedDatabases, EveryGeneratedMnemonicAssembles) {
    CFakeOutput out;
    CShippedDevice dev;
    for (const char* model : kModels) {
        // A fresh assembler per model keeps one model's tables from answering for another's.
        CZqMP asmb;
        ASSERT_TRUE(asmb.fnLoadDB(fnModelFolder(model))) << model;
        for (const char* text : kGeneratedLines) {
            QString line = QString::fromUtf8(text);
            // The SAMP line's %d is replaced with 4 before the line is assembled.
            line.replace(QLatin1String("%d"), QLatin1String("4"));
            QStringList lines{line};
            // Label lines give no code, so appending all of them lets any jump in the line resolve
            // without adding words.
            for (const char* l : kLabels)
                lines << QString::fromLatin1(l);
            CFakePou pou(&dev, lines);
            // Clearing the output keeps the failure message to this line's errors.
            out.m_lines.clear();
            EXPECT_TRUE(asmb.fnCompile(&pou))
                << model << ": " << text << " " << out.fnErrors().join(u'|').toStdString();
            // Two words are the FCS, so more than two means the line itself produced code.
            EXPECT_GT(asmb.fnGetCodeLength(), 2) << text;
        }
    }
}

TEST(ShippedDatabases, EveryInstructionIsGeneratedAndFitsTheDrive) {
    CZqMP asmb;
    ASSERT_TRUE(asmb.fnLoadDB(fnModelFolder("VRKA_K-T")));
    QSet<QString> generated;
    // The set holds each mnemonic once, however many generated lines use it.
    for (const char* text : kGeneratedLines)
        generated.insert(fnInstructionOf(QString::fromUtf8(text)));

    // fixups lists the opcodes whose rule must carry bit 0x2000; labelFixups, a subset of it, also
    // need bit 0x0008.
    const QSet<int> fixups = {0x09, 0x10, 0x11, 0x12, 0x13, 0x18, 0x49, 0x4A,
                              0x4B, 0x4C, 0x90, 0x9B, 0xA0, 0x7E, 0x7F, 0xB1};
    const QSet<int> labelFixups = {0x09, 0x10, 0x11, 0x12, 0x13, 0x18, 0x49, 0x4B, 0x4C, 0x90, 0xA0};
    QSet<int> opcodes;
    // Each record's CODE text is read as hex and must fit in a byte, since the support map holds
    // one bit per opcode: byte op/8, bit op%8, so 0x21 is bit 1 of byte 4.
    for (const tagINS_DB& r : asmb.fnGetInsList()) {
        const QString name = QString::fromStdString(r.strName);
        EXPECT_TRUE(generated.contains(name)) << r.strName << " is written by no generator";
        bool ok = false;
        const int op = QString::fromStdString(r.strCode).toInt(&ok, 16);
        ASSERT_TRUE(ok && op >= 0 && op <= 255) << r.strName;
        EXPECT_TRUE((g_byBuiltInSupportedMap[op / 8] >> (op % 8)) & 1) << r.strName;
        EXPECT_EQ(bool(r.nRule & 0x2000), fixups.contains(op)) << r.strName;
        if (labelFixups.contains(op)) {
            EXPECT_TRUE(r.nRule & 0x0008) << r.strName;
        }
        // The download names an opcode the drive lacks by asking with "0X%X".
        EXPECT_EQ(asmb.fnGetInstNameByCode(QString::asprintf("0X%X", op)), name);
        // opcodes gathers the codes seen so far, so a second record with the same code fails here.
        EXPECT_FALSE(opcodes.contains(op)) << r.strName;
        opcodes.insert(op);
        // Both low bits of the level must be set on each record.
        EXPECT_EQ(r.nLevel & 3, 3);
    }
    // With each record's name in the generated set, equal counts leave no generated mnemonic
    // without a record, as long as no name appears twice in the table.
    EXPECT_EQ(static_cast<qsizetype>(asmb.fnGetInsList().size()), generated.size());

    // A whole build's opcodes pass the firmware check against the built-in map.
    std::memset(&fnGetOpcodeUseMap(), 0, sizeof(stOpcodeUseMap));
    CFakeOutput out;
    CShippedDevice dev;
    QStringList lines;
    for (const char* text : kGeneratedLines)
        lines << QString::fromUtf8(text).replace(QLatin1String("%d"), QLatin1String("4"));
    for (const char* l : kLabels)
        lines << QString::fromLatin1(l);
    CFakePou pou(&dev, lines);
    ASSERT_TRUE(asmb.fnCompile(&pou)) << out.fnErrors().join(u'|').toStdString();
    std::int32_t op = -1;
    // When a used opcode lacks its bit the check fails and op is set to that opcode, which the
    // message then prints.
    EXPECT_TRUE(fnFindUnsupportedInst(fnGetOpcodeUseMap(), g_byBuiltInSupportedMap, &op)) << op;
}

TEST(ShippedDatabases, AccumulatorStoresAreRefusedAndJumpsResolve) {
    CZqMP asmb;
    ASSERT_TRUE(asmb.fnLoadDB(fnModelFolder("VRKA_Q7")));
    CFakeOutput out;
    CShippedDevice dev;
    // On the Q7 model MOVW and MOVL with AL, ACC or AH are refused, one error per line.
    CFakePou pou(&dev, {" MOVW AL,1", " MOVL ACC,1", " MOVW AH,1"});
    EXPECT_FALSE(asmb.fnCompile(&pou));
    EXPECT_EQ(out.fnErrors().size(), 3);

    // The label is written L0 and referred to as $l0, so case does not matter; L0 sits at address
    // 0, hence each jump's second word is 0.
    CFakePou jumps(&dev, {"L0: P_LD @X0.1", "    P_JMP $L0,PLF", " JMP_C $l0,NZ", " CALL $L0"});
    ASSERT_TRUE(asmb.fnCompile(&jumps)) << out.fnErrors().join(u'|').toStdString();
    const std::uint16_t* w = asmb.fnGetCodeBuffer();
    // P_LD is two words; each jump keeps its condition in the low byte and the label's address
    // in its second word.
    EXPECT_EQ(w[2], 0x1104);
    EXPECT_EQ(w[3], 0);
    // Only the low byte of JMP_C's first word is compared: NZ gives 2 there.
    EXPECT_EQ(w[4] & 0xFF, 2);
    EXPECT_EQ(w[5], 0);
    // CALL names no condition, and its low byte is 0.
    EXPECT_EQ(w[6], 0x1200);
    EXPECT_EQ(w[7], 0);
}

TEST(ShippedDatabases, StructuredTextExamplesAssembleWithTheirVariables) {
    CZqMP asmb;
    ASSERT_TRUE(asmb.fnLoadDB(fnModelFolder("VRKA_K-T")));
    CFakeOutput out;
    CShippedDevice dev;
    // IF a THEN x := 1; END_IF;  WHILE a DO END_WHILE;  b := x AND y;  (tabs already expanded)
    CFakePou pou(&dev, {"    LACCB a",
                        "    P_LDSR @<>",
                        "    P_JMP $__F0,OFF",
                        "__T0",
                        "    LACCW 1",
                        "    SALW x",
                        "__F0",
                        "__T1",
                        "    LACCB a",
                        "    P_LDSR @<>",
                        "    P_JMP $__N1,OFF",
                        "    JMP_C $__T1,UNC",
                        "__N1",
                        "    LACCB y",
                        "    P_LDSR @<>",
                        "    LACCB c",
                        "    P_LDSR @<>",
                        "    P_ANB",
                        "    LACCB PLC_STK,0",
                        "    SALB b",
                        "__END"});
    // Each local maps a name used in the lines to a device variable, so a, x, y, c and b assemble
    // as MV and DV operands.
    pou.m_locals = {{"a", "MV0.0"}, {"x", "DV0"}, {"y", "MV0.1"}, {"c", "MV0.2"}, {"b", "MV0.3"}};
    ASSERT_TRUE(asmb.fnCompile(&pou)) << out.fnErrors().join(u'|').toStdString();
    // The forward jump to __F0 lands on the line after the store of x.
    EXPECT_EQ(asmb.fnGetLineInfo(2).nCodeAddr, 3);
    EXPECT_EQ(asmb.fnFindLabel(QStringLiteral("__F0"))->nAddr, asmb.fnGetLineInfo(8).nCodeAddr);
    EXPECT_EQ(asmb.fnGetCodeBuffer()[asmb.fnGetLineInfo(2).nCodeAddr + 1],
              asmb.fnFindLabel(QStringLiteral("__F0"))->nAddr);
}
