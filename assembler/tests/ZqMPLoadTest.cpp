/*
 * Tests how CZqMP loads a model's five CSV files: the rows and booleans it reads, what a failing
 * or absent file does to the tables, line-end handling, and the records shared between assemblers
 * that load the same folder. Each test writes its own folder in a QTemporaryDir from the minimal
 * tables below, changing single files through the map that fnGoodFiles returns. The loader reads
 * the files in a fixed order and stops at the first one that fails: that table is left empty,
 * tables read before it hold the new rows and tables after it keep what they held.
 */
#include "AsmTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Two instructions: NONE, with no operand, and CONW, with rule 16 and data type 1, which the tests
// below read back.
const char* const kIns = "CODE,NAME,ALIAS,GRP,OP1_GRP,RULE,LENGTH,OP2_LEN,LEVEL,DATA_TYPE,READ_ONLY\n"
                         "2C,NONE,,0,0,0,0,0,1,0,0\n"
                         "21,CONW,,0,0,16,1,0,1,1,0\n";
const char* const kDefine = "GRP,NAME,VAL,OP,COMMENT\n1,ON,1,4,on\n";
const char* const kLabel = "NAME,DECLARED,IDX,ADDR\n";
// The AS_PTR column spells true in three cases and adds yes, so the test can show which spellings
// read as true.
const char* const kReg = "S_NO,NAME,ADDR,SIZE,AS_PTR\n1,SP,8,1,TRUE\n2,R1,1,1,true\n3,R2,2,1,True\n"
                         "4,R3,3,1,yes\n5,R4,4,1,FALSE\n";
// Label.csv and Op1_GRP.csv hold headers only, so their tables load empty.
const char* const kOp1 = "GRP,NAME,VAL,COMMENT\n";

// Writes a database folder; a null content leaves the file out.
QString fnWriteDb(const QTemporaryDir& dir, const QString& name, std::map<std::string, const char*> files) {
    // mkpath creates the folder and any parents and succeeds when it exists already, so a folder
    // can be written again to change its files.
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    for (const auto& [file, content] : files) {
        if (!content)
            continue;
        // WriteOnly truncates an existing file, so a rewrite replaces its content, while a null
        // entry leaves any older file in the folder as it was.
        QFile f(QDir(folder).filePath(QString::fromStdString(file)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    return folder;
}

// Returned by value, so each test can change entries without touching another test's files.
std::map<std::string, const char*> fnGoodFiles() {
    return {{"INS.csv", kIns},
            {"DefineID.csv", kDefine},
            {"Label.csv", kLabel},
            {"Reg.csv", kReg},
            {"Op1_GRP.csv", kOp1}};
}

} // namespace

TEST(ZqMPLoad, LoadsAllFiveAndReadsBooleans) {
    QTemporaryDir dir;
    CZqMP asmb;
    ASSERT_TRUE(asmb.fnLoadDB(fnWriteDb(dir, "A", fnGoodFiles())));
    EXPECT_EQ(static_cast<int>(asmb.fnGetInsList().size()), 2);
    EXPECT_EQ(static_cast<int>(asmb.fnGetDefineList().size()), 1);
    EXPECT_EQ(static_cast<int>(asmb.fnGetLabelList().size()), 0);
    EXPECT_EQ(static_cast<int>(asmb.fnGetOp1GrpList().size()), 0);
    ASSERT_EQ(static_cast<int>(asmb.fnGetRegList().size()), 5);
    // TRUE, true and True read as true, yes and FALSE as false: only the word true, in any case,
    // counts.
    const bool expected[] = {true, true, true, false, false};
    int i = 0;
    for (const tagReg_DB& r : asmb.fnGetRegList())
        EXPECT_EQ(r.bAsPtr, expected[i++]) << r.strName;
    const tagINS_DB* conw = asmb.fnFindInst(QStringLiteral("CONW"));
    ASSERT_NE(conw, nullptr);
    EXPECT_EQ(conw->nRule, 16);
    EXPECT_EQ(conw->nDataType, 1);
    // The folder is kept exactly as it was given to fnLoadDB.
    EXPECT_EQ(asmb.fnGetDbFolder(), dir.filePath("A"));
}

TEST(ZqMPLoad, StopsAtTheFirstFailingFileInOrder) {
    QTemporaryDir dir;
    CZqMP asmb;
    ASSERT_TRUE(asmb.fnLoadDB(fnWriteDb(dir, "A", fnGoodFiles())));

    // DefineID.csv without a COMMENT column fails; the files after it keep the earlier model's
    // rows, INS.csv before it holds the new rows.
    auto files = fnGoodFiles();
    // Same opcode 2C under another name, so looking up CONW tells whether the old INS rows
    // survived.
    files["INS.csv"] = "CODE,NAME,ALIAS,GRP,OP1_GRP,RULE,LENGTH,OP2_LEN,LEVEL,DATA_TYPE,READ_ONLY\n"
                       "2C,HALT,,0,0,0,0,0,1,0,0\n";
    files["DefineID.csv"] = "GRP,NAME,VAL,OP\n1,ON,1,4\n1,OFF,0,4\n";
    files["Reg.csv"] = "S_NO,NAME,ADDR,SIZE,AS_PTR\n";
    EXPECT_FALSE(asmb.fnLoadDB(fnWriteDb(dir, "B", files)));
    // One row, HALT found and CONW gone: the new INS.csv replaced the old table rather than adding
    // to it.
    EXPECT_EQ(static_cast<int>(asmb.fnGetInsList().size()), 1);
    EXPECT_NE(asmb.fnFindInst(QStringLiteral("HALT")), nullptr);
    EXPECT_EQ(asmb.fnFindInst(QStringLiteral("CONW")), nullptr);
    EXPECT_EQ(static_cast<int>(asmb.fnGetDefineList().size()), 0);
    // Five rows, not the zero of the new Reg.csv, so that file was never read.
    EXPECT_EQ(static_cast<int>(asmb.fnGetRegList().size()), 5);

    // A missing file fails as well.
    files = fnGoodFiles();
    files["Reg.csv"] = nullptr;
    // Folder C has no Reg.csv, so the load fails at it.
    EXPECT_FALSE(asmb.fnLoadDB(fnWriteDb(dir, "C", files)));
    // The table of the file that could not be read is left empty, not holding folder A's five
    // rows.
    EXPECT_EQ(static_cast<int>(asmb.fnGetRegList().size()), 0);
    EXPECT_EQ(static_cast<int>(asmb.fnGetOp1GrpList().size()), 0);
}

TEST(ZqMPLoad, CrLfFilesAndALastLineWithoutBreakLoad) {
    QTemporaryDir dir;
    CZqMP asmb;
    auto files = fnGoodFiles();
    // The last row ends without a line break and still counts, giving CONW its READ_ONLY of 1.
    files["INS.csv"] = "CODE,NAME,ALIAS,GRP,OP1_GRP,RULE,LENGTH,OP2_LEN,LEVEL,DATA_TYPE,READ_ONLY\r\n"
                       "2C,NONE,,0,0,0,0,0,1,0,0\r\n"
                       "21,CONW,,0,0,16,1,0,1,1,1";
    files["Reg.csv"] = "S_NO,NAME,ADDR,SIZE,AS_PTR\r\n1,SP,8,1,TRUE\r\n";
    ASSERT_TRUE(asmb.fnLoadDB(fnWriteDb(dir, "A", files)));
    EXPECT_EQ(static_cast<int>(asmb.fnGetInsList().size()), 2);
    const tagINS_DB* conw = asmb.fnFindInst(QStringLiteral("CONW"));
    ASSERT_NE(conw, nullptr);
    EXPECT_EQ(conw->nReadOnly, 1);
    const tagReg_DB* sp = asmb.fnFindReg(QStringLiteral("SP"), true);
    ASSERT_NE(sp, nullptr);
    EXPECT_TRUE(sp->bAsPtr);

    CFakeOutput out;
    CFakeDevice dev;
    CFakePou pou(&dev, {" CONW 7", " NONE"});
    // The loaded tables then drive encoding: CONW 7 gives the opcode word and the constant, NONE a
    // single word.
    ASSERT_TRUE(asmb.fnCompile(&pou));
    EXPECT_EQ(fnCodeWords(asmb), (std::vector<unsigned>{0x2100, 7, 0x2C00}));
}

TEST(ZqMPLoad, EmptyDatabasesMakeEveryInstructionUnknown) {
    CZqMP asmb;
    CFakeOutput out;
    CFakeDevice dev;
    CFakePou pou(&dev, {" NONE", "LBL:", " CONW 1"});
    // Without fnLoadDB all tables are empty, so each instruction line errors while the label line
    // LBL: adds none.
    EXPECT_FALSE(asmb.fnCompile(&pou));
    EXPECT_EQ(out.fnErrors(),
              (QStringList{"Error NONE Unknown Instruction !", "Error CONW Unknown Instruction !"}));
}

TEST(ZqMPLoad, AFolderReadOnceIsSharedAndAChangedFileIsReadAgain) {
    QTemporaryDir dir;
    const QString folder = fnWriteDb(dir, "A", fnGoodFiles());
    CZqMP first, second;
    ASSERT_TRUE(first.fnLoadDB(folder));
    ASSERT_TRUE(second.fnLoadDB(folder));
    // The file read once gives both assemblers the same records, equal to the file's.
    ASSERT_EQ(static_cast<int>(second.fnGetRegList().size()), 5);
    // Equal pointers show that both assemblers use the very records read from the folder once.
    EXPECT_EQ(first.fnFindReg(QStringLiteral("SP"), true), second.fnFindReg(QStringLiteral("SP"), true));
    EXPECT_EQ(second.fnFindReg(QStringLiteral("SP"), true)->nAddr, 8);

    // A file that changed is read again: here INS.csv loses a row, and Reg.csv loses a column,
    // so that it fails for every assembler that loads it.
    auto files = fnGoodFiles();
    files["INS.csv"] = "CODE,NAME,ALIAS,GRP,OP1_GRP,RULE,LENGTH,OP2_LEN,LEVEL,DATA_TYPE,READ_ONLY\n"
                       "2C,HALT,,0,0,0,0,0,1,0,0\n";
    files["Reg.csv"] = "S_NO,NAME,ADDR,SIZE\n1,SP,8,1\n";
    // Rewrites the files of the same folder; the change shows at the next load.
    fnWriteDb(dir, "A", files);
    EXPECT_FALSE(second.fnLoadDB(folder));
    EXPECT_EQ(static_cast<int>(second.fnGetInsList().size()), 1);
    EXPECT_NE(second.fnFindInst(QStringLiteral("HALT")), nullptr);
    EXPECT_EQ(static_cast<int>(second.fnGetRegList().size()), 0);
    // first has not loaded since the change, yet its load fails too and gives the new rows, so the
    // shared records are not left as they were for it.
    EXPECT_FALSE(first.fnLoadDB(folder));
    EXPECT_EQ(static_cast<int>(first.fnGetInsList().size()), 1);
    EXPECT_EQ(static_cast<int>(first.fnGetRegList().size()), 0);
}

TEST(ZqMPLoad, ALoadOfUnchangedFilesKeepsTheRecordsAndTheDatabaseLabels) {
    QTemporaryDir dir;
    auto files = fnGoodFiles();
    files["Label.csv"] = "NAME,DECLARED,IDX,ADDR\nSTART,TRUE,1,0\n";
    const QString folder = fnWriteDb(dir, "A", files);
    CZqMP asmb;
    ASSERT_TRUE(asmb.fnLoadDB(folder));
    const tagReg_DB* sp = asmb.fnFindReg(QStringLiteral("SP"), true);
    ASSERT_NE(sp, nullptr);

    // An assembly leaves its own label table; a load of the same files gives back the file's,
    // and the records of the other tables stay as they were.
    CFakeOutput out;
    CFakeDevice dev;
    CFakePou pou(&dev, {"HERE:", " NONE"});
    // The compile replaces the label table with the POU's labels, HERE among them.
    ASSERT_TRUE(asmb.fnCompile(&pou));
    const auto labelNames = [&asmb] {
        QStringList names;
        for (const tagLabel_DB& r : asmb.fnGetLabelList())
            names.append(QString::fromStdString(r.strName));
        return names;
    };
    EXPECT_TRUE(labelNames().contains(QStringLiteral("HERE")));
    // The unchanged files give back the very same register record, and the label table is the
    // file's START again.
    ASSERT_TRUE(asmb.fnLoadDB(folder));
    EXPECT_EQ(asmb.fnFindReg(QStringLiteral("SP"), true), sp);
    EXPECT_EQ(labelNames(), QStringList{QStringLiteral("START")});

    // A changed file gives new records.
    files["Reg.csv"] = "S_NO,NAME,ADDR,SIZE,AS_PTR\n1,SP,9,1,TRUE\n";
    fnWriteDb(dir, "A", files);
    // Reg.csv now gives SP the address 9, and the load returns a new record in a table of one row.
    ASSERT_TRUE(asmb.fnLoadDB(folder));
    ASSERT_NE(asmb.fnFindReg(QStringLiteral("SP"), true), nullptr);
    EXPECT_EQ(asmb.fnFindReg(QStringLiteral("SP"), true)->nAddr, 9);
    EXPECT_EQ(static_cast<int>(asmb.fnGetRegList().size()), 1);
}
