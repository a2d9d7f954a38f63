/*
 * Exercises CLadder, a grid of 10000 rows of 80 bytes in eight-byte cells, together with the label
 * tables, row comments, symbol map and API map that travel with it. The tests cover cell fields
 * and bounds, device and operand texts, allowed operand areas, and the save and load of its
 * storage streams, including the rejection of damaged streams. They also cover API call
 * references, symbol refresh and sync against an owner's variable table, and the rows the grid
 * holds only once written. FakeOwner and FakeApiMap serve as the ladder's owner and API map, while
 * fnPutBox and fnPutOperand write cells by column index. One test covers the clipboard's private
 * temporary folder and the files passed through it.
 */
#include "ladder/Ladder.h"
#include "ladder/LadderClipboard.h"
#include "ladder/LadderCompare.h"
#include "foundation/TempFolder.h"
#include "foundation/Storage.h"
#include "foundation/StringListMap.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/StorageRoundTrip.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace {
// Code words of the boxes the tests place.
constexpr int CODE_SET = 0xD000;
constexpr int CODE_RST = 0x0007;
constexpr int CODE_TIM100 = 0x0003;
constexpr int CODE_CNTU = 0x0005;
constexpr int CODE_MACRO = 0x002B;
constexpr int CODE_MOV = 0x0028;
constexpr int CODE_LD_EQ = 0x01D2;

// A POU stand-in: a symbol map and a variable table of its own, looked up as a POU does.
class FakeOwner : public ILadderOwner {
public:
    // The symbol map collects through the ladder, as a POU's map does.
    FakeOwner() {
        // The collect callback asks the ladder for its symbol entries only once pLadder is set;
        // SymbolRefresh sets it just before it wants names freed.
        symbols.fnInit(40, 0, this, [](void* pOwner, tagStringMapEntry* pEntries, int nCapacity) {
            if (CLadder* pLadder = static_cast<FakeOwner*>(pOwner)->pLadder)
                pLadder->fnCollectSymbolEntries(pEntries, nCapacity);
        });
    }
    CStringListMap* fnGetSymbolMap() override { return &symbols; }
    const ISymbolScope* fnGetSymbolScope() override { return &scope; }
    // Adds a VT_VAR variable with this name, address, type and initial value to table, where scope
    // finds it.
    void declare(const char* name, const char* address, const char* type, const char* init = "") {
        table.fnAddVar(false, name, CVarType::VT_VAR, false, address, QString(), false, type, QString(), init,
                       nullptr, 0, false, 0.0);
    }
    // Records every "lib.api" the ladder asks for and refuses any api listed in missing;
    // ApiReferences checks both lists.
    bool fnUseApi(const QString& lib, const QString& api) override {
        used.append(lib + "." + api);
        return !missing.contains(api);
    }

    CStringListMap symbols;
    CLadder* pLadder = nullptr;
    CVariableTableBase table;
    // Built on table, so it must stay declared after table for the member initialisation order to
    // give it a constructed table.
    CSymbolScope scope{&table};
    QStringList used;
    QStringList missing;
};

// An API map with a few fixed entries.
class FakeApiMap : public ILadderApiMap {
public:
    // A fixed size of 200, so a box naming entry 250 lies beyond the map.
    int fnGetSize() const override { return 200; }
    // An entry counts only while its api name is non-empty; fnFreeEntry clears just that name, so
    // a freed entry reads as absent though its library name stays.
    bool fnGetCallNames(int i, QString& lib, QString& api) const override {
        auto it = calls.find(i);
        if (it == calls.end() || it->second.second.isEmpty())
            return false;
        lib = it->second.first;
        api = it->second.second;
        return true;
    }
    void fnSetCallNames(int i, const QString& lib, const QString& api) override { calls[i] = {lib, api}; }
    void fnFreeEntry(int i) override { calls[i].second.clear(); }
    HRESULT fnLoad(CStorage*) override { return S_OK; }
    HRESULT fnSave(CStorage*) override { return S_OK; }
    std::map<int, std::pair<QString, QString>> calls;
};

// Gives the ladder a fake API map; the ladder owns it, the test keeps a pointer to fill it.
FakeApiMap* fnGiveApiMap(CLadder& lad) {
    // The ladder takes ownership; the returned pointer stays valid only while the ladder lives.
    auto map = std::make_unique<FakeApiMap>();
    FakeApiMap* p = map.get();
    lad.fnSetApiMap(std::move(map));
    return p;
}

// col is a cell index, so the byte column is col * 8. The box kind goes in byte 1, the code goes
// through fnSetCellWord, and param goes low byte first into bytes 5 and 6. For example, param 250
// gives 250 and 0.
void fnPutBox(CLadder& lad, int row, int col, int code, int param = 0) {
    uint8_t* p = lad.fnGetCell(row, col * 8);
    p[1] = CLadder::KIND_BOX;
    lad.fnSetCellWord(row, col * 8, code);
    p[5] = static_cast<uint8_t>(param & 0xFF);
    p[6] = static_cast<uint8_t>(param >> 8);
}

// The kind is written before the address so fnSetCellDevice sees the cell's kind. A failing
// ASSERT_TRUE here returns from this helper only, and the calling test goes on.
void fnPutOperand(CLadder& lad, int row, int col, const QString& address, int kind = CLadder::KIND_OPERAND) {
    lad.fnGetCell(row, col * 8)[1] = static_cast<uint8_t>(kind);
    ASSERT_TRUE(lad.fnSetCellDevice(row, col * 8, address)) << address.toStdString();
}

// Every stream of a storage tree, by path.
void fnCollect(CStorage* s, const QString& prefix, std::map<QString, QByteArray>& out) {
    // Recurses into sub-storages, so a stream inside storage "S" is keyed "S/name"; the maps of
    // two saves can then be compared whole.
    for (const CStorageChild& c : s->fnListChildren()) {
        if (c.bStorage) {
            CStoragePtr sub;
            ASSERT_EQ(s->fnOpenStorage(c.strName, STGM_OPEN_READ, sub), S_OK);
            fnCollect(sub.get(), prefix + c.strName + "/", out);
        } else {
            QByteArray b;
            ASSERT_EQ(s->fnReadStream(c.strName, b), S_OK);
            out[prefix + c.strName] = b;
        }
    }
}

// Four bytes, low byte first, as the streams store counts: 480 gives E0 01 00 00 and -1 gives FF
// FF FF FF.
QByteArray fnInt(int32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return b;
}

class LadderTest : public ::testing::Test {
protected:
};
} // namespace

// The grid is 10000 rows × 80 bytes = 800000 bytes, all zero. Every label is -1 and no row is
// used. fnFindOutputCol gives the row width 80 on an empty row.
TEST_F(LadderTest, NewLadderHasItsInitialState) {
    CLadder lad;
    EXPECT_EQ(lad.fnGetRows(), 10000);
    EXPECT_EQ(lad.fnGetRowWidth(), 80);
    EXPECT_EQ(lad.fnGetGridBytes(), 800000);
    EXPECT_TRUE(std::all_of(lad.fnGetCells(), lad.fnGetCells() + lad.fnGetGridBytes(),
                            [](uint8_t b) { return b == 0; }));
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(lad.fnGetPLabelRow(n), -1);
    for (int n = 0; n < 900; ++n)
        EXPECT_EQ(lad.fnGetILabelRow(n), -1);
    EXPECT_EQ(lad.fnGetLastUsedRow(), -1);
    EXPECT_EQ(lad.fnFindOutputCol(0), 80);
    EXPECT_TRUE(lad.fnCollectUsedApis());
    EXPECT_TRUE(lad.fnGetUsedMacroNames().isEmpty());
    // Label numbers outside the tables are refused.
    EXPECT_FALSE(lad.fnSetPLabelRow(256, 3));
    EXPECT_FALSE(lad.fnSetILabelRow(900, 3));
    // 899 is the last interrupt label the default table takes.
    EXPECT_TRUE(lad.fnSetILabelRow(899, 3));
}

TEST_F(LadderTest, CellFields) {
    CLadder lad;
    // Row 2 at byte column 16, the third cell of the row.
    uint8_t* p = lad.fnGetCell(2, 16);
    // The kind byte carries extra low bits; fnGetCellKind masks them off, so the 0x07 does not
    // change the kind read back.
    p[1] = CLadder::KIND_OPERAND | 0x07;
    p[5] = 0x05; // bit 5
    EXPECT_EQ(lad.fnGetCellKind(2, 16), CLadder::KIND_OPERAND);
    // The symbol index has 12 bits: 4095 fits, while 4096 is refused and leaves the old index in
    // place.
    EXPECT_TRUE(lad.fnSetCellSymbolIndex(2, 16, 4095));
    EXPECT_EQ(lad.fnGetCellSymbolIndex(2, 16), 4095);
    EXPECT_EQ(lad.fnGetCellBitNo(2, 16), 5);
    EXPECT_FALSE(lad.fnSetCellSymbolIndex(2, 16, 4096));
    EXPECT_EQ(lad.fnGetCellSymbolIndex(2, 16), 4095);
    EXPECT_TRUE(lad.fnSetCellSymbolIndex(2, 16, 0x123));
    // The parameter is the word of bytes 5 and 6, low byte first. Byte 5 is 0x15: index bits 8–11
    // (1) sit in its high nibble and bit number 5 in its low nibble. Byte 6 is 0x23, the index's
    // low byte, so 0x123 with bit 5 gives 0x2315.
    EXPECT_EQ(lad.fnGetCellParam(2, 16), 0x2315);
    // The writes above make row 2 the last row with non-zero bytes.
    EXPECT_EQ(lad.fnGetLastUsedRow(), 2);
    // Cell access never leaves the grid.
    EXPECT_EQ(lad.fnGetCell(10000, 0), nullptr);
    // Column 80 is one past the row, and column 3 is not on a cell boundary, so both give null.
    EXPECT_EQ(lad.fnGetCell(0, 80), nullptr);
    EXPECT_EQ(lad.fnGetCell(0, 3), nullptr);
    EXPECT_EQ(lad.fnGetCellKind(-1, 0), 0);
    EXPECT_TRUE(lad.fnSetCellWord(2, 16, 0x1234));
    EXPECT_EQ(lad.fnGetCellWord(2, 16), 0x1234);
    EXPECT_FALSE(lad.fnSetCellWord(10000, 0, 1));
    EXPECT_FALSE(lad.fnSetCellWord(0, 3, 1));
}

// A MOV operand followed by a KIND_CONT cell is 32 bits wide. The operand's word is the low half
// and the continuation's word the high half, so 0x5678 and 0x0012 give 0x00125678.
TEST_F(LadderTest, ThirtyTwoBitOperandJoinsItsContinuationCell) {
    CLadder lad;
    fnPutBox(lad, 0, 0, CODE_MOV);
    fnPutOperand(lad, 0, 1, "K1");
    lad.fnSetCellWord(0, 8, 0x5678);
    lad.fnGetCell(0, 16)[1] = CLadder::KIND_CONT;
    lad.fnSetCellWord(0, 16, 0x0012);
    EXPECT_EQ(lad.fnGetCellLong(0, 8), 0x00125678);
    EXPECT_EQ(lad.fnGetCellOperandText(0, 8, true), QString("K%1").arg(0x00125678));
    // Followed by anything else only the 16-bit word counts.
    lad.fnGetCell(0, 16)[1] = CLadder::KIND_OPERAND;
    EXPECT_EQ(lad.fnGetCellLong(0, 8), 0x5678);
    EXPECT_EQ(lad.fnGetCellOperandText(0, 8, true), QString("K%1").arg(0x5678));
    // A negative constant.
    ASSERT_TRUE(lad.fnSetCellDevice(0, 24, "K-5"));
    lad.fnGetCell(0, 24)[1] = CLadder::KIND_OPERAND;
    EXPECT_EQ(lad.fnGetCellOperandText(0, 24, true), "K-5");
    // 100000 needs more than 16 bits, so fnSetCellDeviceLong spreads it over column 32 and its
    // continuation at 40. The value reads back only once column 40 is marked KIND_CONT.
    ASSERT_TRUE(lad.fnSetCellDeviceLong(0, 32, "K100000"));
    lad.fnGetCell(0, 32)[1] = CLadder::KIND_OPERAND;
    lad.fnGetCell(0, 40)[1] = CLadder::KIND_CONT;
    EXPECT_EQ(lad.fnGetCellLong(0, 32), 100000);
}

TEST_F(LadderTest, DeviceTextsAndWrites) {
    CLadder lad;
    // The lower-case address is accepted and shown in upper case; byte 7 holds area code 4 for it.
    fnPutOperand(lad, 0, 0, "x1.2", CLadder::KIND_LD);
    EXPECT_EQ(lad.fnGetCellArea(0, 0), 4);
    EXPECT_EQ(lad.fnGetCellDeviceText(0, 0), "X1.2");
    fnPutOperand(lad, 0, 1, "T5");
    EXPECT_EQ(lad.fnGetCellDeviceText(0, 8), "T5");
    EXPECT_EQ(lad.fnGetCellOperandText(0, 8, false), "T5");
    // A text that is no address leaves the cell as it was.
    EXPECT_FALSE(lad.fnSetCellDevice(0, 8, "R7"));
    EXPECT_FALSE(lad.fnSetCellDevice(0, 8, "DV"));
    EXPECT_EQ(lad.fnGetCellDeviceText(0, 8), "T5");
    // An area code beyond the table names no device.
    lad.fnGetCell(0, 16)[7] = 21;
    EXPECT_EQ(lad.fnGetCellDeviceText(0, 16), "");
    EXPECT_EQ(lad.fnGetCellOperandText(0, 16, true), "");
    // A cell never written gives an empty device text.
    EXPECT_EQ(lad.fnGetCellDeviceText(1, 0), "");
}

TEST_F(LadderTest, OutputBoxTexts) {
    FakeOwner owner;
    CLadder lad(&owner);
    fnPutBox(lad, 0, 7, CODE_TIM100);
    fnPutOperand(lad, 0, 8, "T5");
    fnPutOperand(lad, 0, 9, "K100");
    // The output text is the box's mnemonic followed by the texts of the operand cells after it in
    // the row.
    EXPECT_EQ(lad.fnGetOutputCmdText(0, 56), "TIM100  T5 K100");
    // The first operand shows its symbol's name when it has one.
    fnPutBox(lad, 1, 8, CODE_SET);
    fnPutOperand(lad, 1, 9, "Y0.1");
    const int idx = owner.symbols.fnAddString("Lamp", 0, -1, 1, 0);
    lad.fnSetCellSymbolIndex(1, 72, idx);
    // The SET operand has symbol "Lamp", so its name replaces the address in the text.
    EXPECT_EQ(lad.fnGetOutputCmdText(1, 64), "SET Lamp");
    fnPutBox(lad, 2, 8, CODE_RST);
    fnPutOperand(lad, 2, 9, "MV3.4");
    EXPECT_EQ(lad.fnGetOutputCmdText(2, 64), "RST MV3.4");
    fnPutBox(lad, 3, 8, CODE_MOV);
    // A MOV box gives no output text, and column 72 of row 2 holds an operand, not a box, so it
    // gives none either.
    EXPECT_EQ(lad.fnGetOutputCmdText(3, 64), "");
    EXPECT_EQ(lad.fnGetOutputCmdText(2, 72), "");
    // Row 3 has a box at column 64, so the search finds that column instead of the row width.
    EXPECT_EQ(lad.fnFindOutputCol(3), 64);
}

TEST_F(LadderTest, AllowedAreaMasks) {
    CLadder lad;
    lad.fnGetCell(0, 0)[1] = CLadder::KIND_LD;
    lad.fnGetCell(0, 8)[1] = CLadder::KIND_OUT;
    // A contact and an output coil take different masks, decided by the cell's kind alone.
    EXPECT_EQ(lad.fnGetAllowedAreaMask(0, 0), 0x77D);
    EXPECT_EQ(lad.fnGetAllowedAreaMask(0, 8), 0x3F);
    struct Case {
        int code;
        int mask1, mask2;
    } cases[] = {
        {CODE_CNTU, 0x200, 0x87}, {CODE_TIM100, 0x100, 0x87}, {CODE_SET, 0x2D, 0},
        {CODE_RST, 0x72D, 0},     {CODE_LD_EQ, 0x7AF, 0x7AF}, {CODE_MOV, 0, 0},
    };
    // Each pass rewrites the same box at cell 2 and operands at cells 3 and 4, so only the box
    // code changes between cases.
    for (const Case& c : cases) {
        fnPutBox(lad, 1, 2, c.code);
        lad.fnGetCell(1, 24)[1] = CLadder::KIND_OPERAND;
        lad.fnGetCell(1, 32)[1] = CLadder::KIND_OPERAND;
        EXPECT_EQ(lad.fnGetAllowedAreaMask(1, 24), c.mask1) << std::hex << c.code;
        EXPECT_EQ(lad.fnGetAllowedAreaMask(1, 32), c.mask2) << std::hex << c.code;
    }
    // The area test on texts.
    EXPECT_TRUE(fnIsAddrTextAllowed("CU3", 0x200));
    EXPECT_FALSE(fnIsAddrTextAllowed("CD3", 0x200));
    EXPECT_TRUE(fnIsAddrTextAllowed("K100", 0x87));
    // An operand cell with no head before it in its row allows nothing.
    lad.fnGetCell(2, 0)[1] = CLadder::KIND_OPERAND;
    EXPECT_EQ(lad.fnGetAllowedAreaMask(2, 0), 0);
    EXPECT_EQ(lad.fnGetAllowedAreaMask(2, 8), 0);
}

TEST_F(LadderTest, ConnectedCells) {
    uint8_t cells[24] = {};
    // Only byte 1 of each eight-byte cell is looked at; an all-zero row has no connection.
    EXPECT_FALSE(CLadder::fnHasConnectedCell(cells, 24));
    cells[8 + 1] = CLadder::KIND_OPERAND | 0x01; // operand cells carry no connection code
    EXPECT_FALSE(CLadder::fnHasConnectedCell(cells, 24));
    cells[1] = CLadder::KIND_ROWLINK | 0x06; // a row link on the rail
    EXPECT_FALSE(CLadder::fnHasConnectedCell(cells, 24));
    // The low bits of the kind byte decide the connection: the same LD cell counts with 0x0B and
    // not with 0x0C.
    cells[16 + 1] = CLadder::KIND_LD | 0x0B;
    EXPECT_TRUE(CLadder::fnHasConnectedCell(cells, 24));
    cells[16 + 1] = CLadder::KIND_LD | 0x0C;
    EXPECT_FALSE(CLadder::fnHasConnectedCell(cells, 24));
}

// Fills every stream a save writes, then checks each value after a load, and that a second save
// gives the same bytes.
TEST_F(LadderTest, SaveLoadRoundTripIsByteIdentical) {
    FakeOwner owner;
    CLadder lad(&owner);
    fnPutBox(lad, 0, 8, CODE_SET);
    fnPutOperand(lad, 0, 9, "Y0.1");
    fnPutBox(lad, 4, 8, CODE_MACRO, lad.fnGetStringMap()->fnAddString("Macro1", 0, -1, 1, 0));
    // TEXT_ROW in byte 0 makes row 5 a used row though its cells are empty, so the grid is stored
    // through row 5.
    lad.fnGetCell(5, 0)[0] = CLadder::TEXT_ROW;
    lad.fnSetPLabelRow(3, 4);
    lad.fnSetILabelRow(899, 5);
    lad.fnGetLineCmt().fnSetText(1, "first row");
    // Comment rows are numbered from 1, so 10000 is ladder row 9999.
    lad.fnGetLineCmt().fnSetText(10000, "last row");

    CStoragePtr a = CStorage::fnCreateRoot();
    ASSERT_EQ(lad.fnSave(a.get()), S_OK);
    std::map<QString, QByteArray> first;
    fnCollect(a.get(), "", first);
    // The grid is stored up to its last used row.
    EXPECT_EQ(first["LadderMem"].size(), 4 + 6 * 80);
    // The leading count is 480, the bytes of rows 0 to 5.
    EXPECT_EQ(first["LadderMem"].left(4), fnInt(6 * 80));
    // One four-byte row per label and no count: (256 + 900) × 4 = 4624.
    EXPECT_EQ(first["LadderLabel"].size(), 4624);
    // The comment of ladder row 0 is stored under row number 1.
    EXPECT_EQ(first["LineCmt"].mid(0, 8), fnInt(2) + fnInt(1));
    for (const char* name : {"StringMap", "InfoMap", "API_StringMap", "API_StringMapExt", "API_InfoMap"})
        EXPECT_EQ(first.count(name), 1u) << name;

    FakeOwner owner2;
    CLadder back(&owner2);
    // The second owner starts with an empty symbol map, so the macro name must come from the
    // ladder's own streams.
    ASSERT_EQ(back.fnLoad(a.get()), S_OK);
    EXPECT_EQ(back.fnGetLastUsedRow(), 5);
    EXPECT_EQ(back.fnGetPLabelRow(3), 4);
    EXPECT_EQ(back.fnGetILabelRow(899), 5);
    EXPECT_EQ(back.fnGetLineCmt().fnGetText(10000), "last row");
    EXPECT_EQ(back.fnGetUsedMacroNames(), QStringList{"Macro1"});
    CStoragePtr b = CStorage::fnCreateRoot();
    ASSERT_EQ(back.fnSave(b.get()), S_OK);
    std::map<QString, QByteArray> second;
    fnCollect(b.get(), "", second);
    // Every stream is compared by path, so any stream that loads and saves differently shows here.
    EXPECT_EQ(first, second);

    // The whole compound file survives a trip through its bytes.
    CStoragePtr reopened;
    // The storage is written to compound-file bytes and opened again, and the grid read from it
    // must match the original's 800000 bytes.
    ASSERT_EQ(fnThroughFile(*a, reopened), S_OK);
    CLadder third(&owner2);
    ASSERT_EQ(third.fnLoad(reopened.get()), S_OK);
    EXPECT_TRUE(std::equal(lad.fnGetCells(), lad.fnGetCells() + 800000, third.fnGetCells()));

    // A device with larger label tables: the labels beyond the stored ones are not placed.
    stLadderSize wide;
    wide.nPLabels = 300;
    // With 300 P labels the table is longer than the 256 stored entries.
    CLadder larger(&owner2, &wide);
    ASSERT_TRUE(larger.fnSetPLabelRow(280, 9));
    ASSERT_EQ(larger.fnLoad(a.get()), S_OK);
    // Label 280, set before the load, reads -1 after it, so the load resets the whole table and
    // fills only the stored entries.
    EXPECT_EQ(larger.fnGetPLabelRow(280), -1);
    EXPECT_EQ(larger.fnGetPLabelRow(3), 4);
}

TEST_F(LadderTest, FullGridSavesAndLoads) {
    CLadder lad;
    for (int i = 0; i < lad.fnGetGridBytes(); ++i)
        lad.fnGetCells()[i] = static_cast<uint8_t>((i * 7 + 1) & 0xFF);
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(lad.fnSave(s.get()), S_OK);
    CStoragePtr r;
    ASSERT_EQ(fnThroughFile(*s, r), S_OK);
    CLadder back;
    ASSERT_EQ(back.fnLoad(r.get()), S_OK);
    EXPECT_EQ(back.fnGetLastUsedRow(), 9999);
    EXPECT_TRUE(std::equal(lad.fnGetCells(), lad.fnGetCells() + lad.fnGetGridBytes(), back.fnGetCells()));
}

// Each case overwrites one stream of a good save. Loading it into a ladder with content of its own
// must fail, and the ladder must keep its row 7, label 1 and comment 8 while taking nothing from
// the good save. This means every stream is checked before the ladder changes.
TEST_F(LadderTest, DamagedLadderIsRejectedAndChangesNothing) {
    CLadder good;
    good.fnGetCell(0, 0)[1] = CLadder::KIND_LD;
    good.fnGetLineCmt().fnSetText(1, "kept");
    CStoragePtr base = CStorage::fnCreateRoot();
    ASSERT_EQ(good.fnSave(base.get()), S_OK);
    QByteArray label;
    ASSERT_EQ(base->fnReadStream("LadderLabel", label), S_OK);

    struct Case {
        const char* what;
        const char* stream;
        QByteArray bytes;
        // A second stream to write beside the first, used when a case needs both to agree.
        QByteArray infoMap = QByteArray();
    } cases[] = {
        {"grid larger than a ladder", "LadderMem", fnInt(800008) + QByteArray(800008, '\1')},
        {"negative grid size", "LadderMem", fnInt(-1)},
        {"grid cut short", "LadderMem", fnInt(800000) + QByteArray(100, '\1')},
        {"label row outside", "LadderLabel", fnInt(10000) + label.mid(4)},
        {"label below -1", "LadderLabel", label.left(8) + fnInt(-2) + label.mid(12)},
        {"label tables cut short", "LadderLabel", label.left(label.size() - 4)},
        {"last interrupt label outside", "LadderLabel", label.left(label.size() - 4) + fnInt(10000)},
        {"comment count beyond the rows", "LineCmt", fnInt(10001)},
        {"comment row 0", "LineCmt", fnInt(1) + fnInt(0) + fnInt(0)},
        {"comment row beyond", "LineCmt", fnInt(1) + fnInt(10001) + fnInt(0)},
        {"macro name index beyond the map", "StringMap",
         fnInt(500) + fnInt(0) + fnInt(1) + QByteArray("M\0", 2), fnInt(200) + fnInt(1)},
    };
    for (const Case& c : cases) {
        CStoragePtr s = CStorage::fnCreateRoot();
        ASSERT_EQ(good.fnSave(s.get()), S_OK);
        // Overwriting after the save replaces just this stream; the others stay as good wrote
        // them.
        ASSERT_EQ(s->fnWriteStream(c.stream, c.bytes), S_OK);
        if (!c.infoMap.isEmpty()) {
            ASSERT_EQ(s->fnWriteStream("InfoMap", c.infoMap), S_OK);
        }
        CLadder lad;
        lad.fnGetCell(7, 0)[1] = CLadder::KIND_OUT;
        lad.fnSetPLabelRow(1, 7);
        lad.fnGetLineCmt().fnSetText(8, "mine");
        const HRESULT hr = lad.fnLoad(s.get());
        EXPECT_TRUE(fnFailed(hr)) << c.what;
        EXPECT_EQ(lad.fnGetLastUsedRow(), 7) << c.what;
        EXPECT_EQ(lad.fnGetCellKind(0, 0), 0) << c.what;
        EXPECT_EQ(lad.fnGetPLabelRow(1), 7) << c.what;
        EXPECT_EQ(lad.fnGetLineCmt().fnGetText(8), "mine") << c.what;
        // Nothing from good's comment "kept" on row 1 may appear.
        EXPECT_EQ(lad.fnGetLineCmt().fnGetText(1), "") << c.what;
    }
    // A shorter grid is read into the start of the grid; the rows after it are empty.
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(good.fnSave(s.get()), S_OK);
    // A count of 8 followed by one cell whose byte 1, 0x30, reads back as KIND_OUT.
    ASSERT_EQ(s->fnWriteStream("LadderMem", fnInt(8) + QByteArray("\0\x30\0\0\0\0\0\0", 8)), S_OK);
    CLadder lad;
    lad.fnGetCell(9999, 72)[1] = CLadder::KIND_OUT;
    // Loading the short grid succeeds. Row 9999, written before the load, is empty after it,
    // because the load clears the rows past the stored ones.
    ASSERT_EQ(lad.fnLoad(s.get()), S_OK);
    EXPECT_EQ(lad.fnGetCellKind(0, 0), CLadder::KIND_OUT);
    EXPECT_EQ(lad.fnGetLastUsedRow(), 0);
    // An empty ladder stores the count 0 alone.
    CStoragePtr e = CStorage::fnCreateRoot();
    ASSERT_EQ(CLadder().fnSave(e.get()), S_OK);
    QByteArray mem;
    ASSERT_EQ(e->fnReadStream("LadderMem", mem), S_OK);
    // A ladder with no used row writes LadderMem as a count of 0 with no grid bytes.
    EXPECT_EQ(mem, fnInt(0));
}

TEST_F(LadderTest, MissingStreamEndsTheLoad) {
    CStoragePtr s = CStorage::fnCreateRoot();
    CLadder lad;
    // An empty storage has none of the ladder's streams, so the load fails; a null storage gives
    // E_FAIL for both load and save.
    EXPECT_TRUE(fnFailed(lad.fnLoad(s.get())));
    EXPECT_EQ(lad.fnLoad(nullptr), E_FAIL);
    EXPECT_EQ(lad.fnSave(nullptr), E_FAIL);
}

TEST_F(LadderTest, ApiStreamsOfAnUnknownMapAreKept) {
    CStoragePtr s = CStorage::fnCreateRoot();
    const QByteArray map =
        fnInt(3) + fnInt(0) + fnInt(1) + QByteArray("F\0", 2) + fnInt(0) + fnInt(0) + fnInt(0) + fnInt(0);
    CLadder writer;
    ASSERT_EQ(writer.fnSave(s.get()), S_OK);
    QByteArray info;
    ASSERT_EQ(s->fnReadStream("API_InfoMap", info), S_OK);
    // A ladder with no API map writes an info stream of 200 and 0.
    EXPECT_EQ(info, fnInt(200) + fnInt(0));
    ASSERT_EQ(s->fnWriteStream("API_StringMap", map), S_OK);
    ASSERT_EQ(s->fnWriteStream("API_InfoMap", fnInt(200) + fnInt(1)), S_OK);
    CLadder lad;
    // This ladder has no API map either, so the load keeps the API stream bytes as they are, and
    // the save writes them back unchanged.
    ASSERT_EQ(lad.fnLoad(s.get()), S_OK);
    CStoragePtr out = CStorage::fnCreateRoot();
    ASSERT_EQ(lad.fnSave(out.get()), S_OK);
    QByteArray back;
    ASSERT_EQ(out->fnReadStream("API_StringMap", back), S_OK);
    EXPECT_EQ(back, map);
}

TEST_F(LadderTest, ApiReferences) {
    FakeOwner owner;
    CLadder lad(&owner);
    FakeApiMap* pMap = fnGiveApiMap(lad);
    pMap->fnSetCallNames(1, "LIB", "F1");
    pMap->fnSetCallNames(2, "LIBX", "F1");
    pMap->fnSetCallNames(3, "LIB", "F2");
    pMap->fnSetCallNames(4, "LIB", "F4");
    // Boxes with code 0x5F carry the API map index in their parameter.
    fnPutBox(lad, 0, 8, 0x5F, 1);
    fnPutBox(lad, 1, 8, 0x5F, 2);
    fnPutBox(lad, 2, 8, 0x5F, 3);
    fnPutBox(lad, 3, 8, 0x5F, 0);   // no entry
    fnPutBox(lad, 3, 9, 0x5F, 250); // beyond the map
    // Entry 0 and entry 250, which lies beyond the map's 200, are skipped without failing. The
    // other boxes are asked for in row order: entries 1, 2 and 3.
    EXPECT_TRUE(lad.fnCollectUsedApis());
    EXPECT_EQ(owner.used, (QStringList{"LIB.F1", "LIBX.F1", "LIB.F2"}));

    // Only entries that a box names are renamed, and only where the library is "LIB"; entry 2's
    // "LIBX" is a different name.
    EXPECT_TRUE(lad.fnReplaceApiLibName("LIB", "NEW"));
    EXPECT_EQ(pMap->calls[1].first, "NEW");
    EXPECT_EQ(pMap->calls[2].first, "LIBX");
    EXPECT_EQ(pMap->calls[3].first, "NEW");
    EXPECT_EQ(pMap->calls[4].first, "LIB"); // no box names entry 4

    // Only the entry whose library and API match both names changes.
    EXPECT_TRUE(lad.fnRenameApiRef("NEW", "F2", "OTHER", "G2"));
    EXPECT_EQ(pMap->calls[3], std::make_pair(QString("OTHER"), QString("G2")));
    EXPECT_EQ(pMap->calls[1], std::make_pair(QString("NEW"), QString("F1")));

    owner.used.clear();
    owner.missing = QStringList{"F1"};
    // "F1" is refused, so the collect returns false after asking for NEW.F1 alone; it stops at the
    // first refusal.
    EXPECT_FALSE(lad.fnCollectUsedApis());
    EXPECT_EQ(owner.used.size(), 1);

    // Entries that no API box names are freed by the collect.
    lad.fnCollectApiMap();
    EXPECT_TRUE(pMap->calls[4].second.isEmpty());
    EXPECT_EQ(pMap->calls[1].second, "F1");
}

TEST_F(LadderTest, SymbolRefresh) {
    FakeOwner owner;
    CLadder lad(&owner);
    owner.declare("Lamp", "Y0.3", "BOOL");
    owner.declare("Speed", "DV10", "INT", "7");
    owner.declare("Flag", "MV3.4", "BOOL");
    owner.declare("Preset", "K12", "INT", "12");
    // Adds or finds a name in the symbol map and returns its index. In this test Lamp is 1, Speed
    // 2, Gone 3 and Preset 4; the refresh adds Flag as 5.
    auto sym = [&](const char* name) { return owner.symbols.fnAddString(name, 0, -1, 1, 0); };

    // A bit variable's address follows the variable.
    fnPutOperand(lad, 0, 0, "Y0.1", CLadder::KIND_LD);
    lad.fnSetCellSymbolIndex(0, 0, sym("Lamp"));
    // A word variable as a timer's set value keeps its address and its name.
    fnPutBox(lad, 1, 7, CODE_TIM100);
    fnPutOperand(lad, 1, 8, "T1");
    fnPutOperand(lad, 1, 9, "DV10");
    lad.fnSetCellSymbolIndex(1, 72, sym("Speed"));
    // A symbol whose variable is gone, on an address where nothing is declared.
    fnPutOperand(lad, 2, 0, "X0.0", CLadder::KIND_LD);
    lad.fnSetCellSymbolIndex(2, 0, sym("Gone"));
    // A plain address where a variable is declared gets its symbol.
    fnPutOperand(lad, 3, 0, "MV3.4", CLadder::KIND_LD);
    // A constant as a counter's set value takes its initial value.
    fnPutBox(lad, 4, 7, CODE_CNTU);
    fnPutOperand(lad, 4, 8, "CU2");
    fnPutOperand(lad, 4, 9, "K0");
    lad.fnSetCellSymbolIndex(4, 72, sym("Preset"));

    // The refresh moves Lamp's contact from Y0.1 to Y0.3 and leaves Speed on DV10 (word 10). It
    // drops Gone's symbol to 0, gives MV3.4 the symbol Flag, and shows Preset's constant as its
    // initial value K12.
    lad.fnRefreshSymbols();
    EXPECT_EQ(lad.fnGetCellDeviceText(0, 0), "Y0.3");
    EXPECT_EQ(lad.fnGetCellWord(1, 72), 10);
    EXPECT_EQ(lad.fnGetCellOperandText(1, 72, true), "Speed");
    EXPECT_EQ(lad.fnGetCellSymbolIndex(2, 0), 0);
    QString name;
    ASSERT_TRUE(lad.fnGetCellSymbolEntry(3, 0, name));
    EXPECT_EQ(name, "Flag");
    EXPECT_EQ(lad.fnGetCellOperandText(3, 0, true), "Flag");
    EXPECT_EQ(lad.fnGetCellOperandText(3, 0, false), "MV3.4");
    EXPECT_EQ(lad.fnGetCellDeviceText(4, 72), "K12");
    EXPECT_EQ(lad.fnGetCellOperandText(4, 72, true), "Preset");

    // The check address: a constant checks as one, a word variable by its address.
    EXPECT_EQ(lad.fnGetCellCheckAddress(4, 72), "K0");
    EXPECT_EQ(lad.fnGetCellCheckAddress(1, 72), "DV10.0");
    EXPECT_EQ(lad.fnGetCellCheckAddress(0, 0), "Y0.3");
    EXPECT_EQ(lad.fnGetCellCheckAddress(1, 64), "T1");

    // The symbol collect empties the names no cell uses.
    ASSERT_EQ(sym("Unused"), 6);
    owner.pLadder = &lad;
    // "Gone" (3) and "Unused" (6) are freed; the first free entry is 3 again.
    EXPECT_EQ(owner.symbols.fnGetFreeIndex(true), 3);
    EXPECT_EQ(owner.symbols.fnGetAt(6)->strText, "");
    EXPECT_EQ(owner.symbols.fnGetAt(4)->strText, "Preset");
    EXPECT_EQ(owner.symbols.fnGetAt(5)->strText, "Flag");
    // The freed index 3 is reused for the name added again.
    EXPECT_EQ(sym("Unused"), 3);
}

// The name a plain address gets depends on what the cell stands for: a word operand (compare
// operands, set values) names the word, every other cell the bit it shows.
TEST_F(LadderTest, SymbolSyncNamesWordsAndBits) {
    FakeOwner owner;
    owner.declare("Speed", "DV10", "INT", "7");
    owner.declare("Low", "DV11.0", "BOOL");
    owner.declare("Flag", "MV3.4", "BOOL");
    struct Case {
        const char* what;
        int headCode; // 0: no box, the cell is a contact
        bool compare;
        int col; // the operand's column
        const char* address;
        const char* name;
    };
    // headCode places a box at cell 0 with a first operand at cell 1; compare places a compare
    // cell with two K5 operands; otherwise the cell at col is a contact.
    const Case cases[] = {
        {"timer set value", CODE_TIM100, false, 2, "DV10", "Speed"},
        {"counter set value", CODE_CNTU, false, 2, "DV10", "Speed"},
        {"compare operand", 0, true, 1, "DV10", "Speed"},
        {"second compare operand", 0, true, 2, "DV10", "Speed"},
        {"word operand on a bit variable", CODE_TIM100, false, 2, "DV11", ""},
        {"contact on bit 0 of a word", 0, false, 0, "DV10.0", ""},
        {"contact on a bit variable", 0, false, 0, "DV11.0", "Low"},
        {"SET on bit 0 of a word", CODE_SET, false, 1, "DV10.0", ""},
        {"SET on a bit variable", CODE_SET, false, 1, "MV3.4", "Flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLadder lad(&owner);
        if (c.compare) {
            uint8_t* p = lad.fnGetCell(0, 0);
            p[1] = CLadder::KIND_COMPARE;
            lad.fnSetCellWord(0, 0, fnGetCompareInstId(0));
            fnPutOperand(lad, 0, 1, "K5");
            fnPutOperand(lad, 0, 2, "K5");
        } else if (c.headCode) {
            fnPutBox(lad, 0, 0, c.headCode);
            fnPutOperand(lad, 0, 1, c.headCode == CODE_SET ? "Y0.0" : "T1");
        }
        fnPutOperand(lad, 0, c.col, c.address,
                     c.headCode || c.compare ? CLadder::KIND_OPERAND : CLadder::KIND_LD);
        // Kept to show that the sync only names the cell and never changes its stored operand.
        const QString stored = lad.fnGetCellRawOperandText(0, c.col * 8);
        lad.fnSyncCellSymbol(0, c.col * 8);
        QString name;
        lad.fnGetCellSymbolEntry(0, c.col * 8, name);
        EXPECT_EQ(name, c.name);
        // The look-up names the cell; it never rewrites what the cell holds.
        EXPECT_EQ(lad.fnGetCellRawOperandText(0, c.col * 8), stored);
    }
}

// A symbol map without room for the name: the cell keeps no symbol and the user is told in the
// language tables' words.
TEST_F(LadderTest, AFullSymbolMapLeavesTheCellWithoutSymbolAndSaysSo) {
    FakeOwner owner;
    owner.declare("Flag", "MV3.4", "BOOL");
    // Indices 1 to kLimit-1 are filled, so the map has no room left for "Flag".
    for (int i = 1; i < CStringListMap::kLimit; ++i)
        ASSERT_GT(owner.symbols.fnAddString(QStringLiteral("s%1").arg(i), 0, -1, 1, false), 0);
    CLadder lad(&owner);
    fnPutOperand(lad, 0, 0, "MV3.4", CLadder::KIND_LD);
    CNumberedUi ui;
    // Messages go to ui during the sync. The previous services are restored before any assertion,
    // so a failure cannot leave ui installed.
    IUiServices* prev = fnSetUiServices(&ui);
    lad.fnSyncCellSymbol(0, 0);
    fnSetUiServices(prev);
    // ui records the numbered message that the sync shows.
    EXPECT_EQ(ui.m_messages, QStringList{QStringLiteral("<62085>")});
    QString name;
    lad.fnGetCellSymbolEntry(0, 0, name);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(LadderTest, TextRowsAreSkipped) {
    FakeOwner owner;
    CLadder lad(&owner);
    FakeApiMap* pMap = fnGiveApiMap(lad);
    pMap->fnSetCallNames(1, "LIB", "F1");
    fnPutBox(lad, 0, 8, 0x5F, 1);
    // Row 0 becomes a text row, so its API box is not collected.
    lad.fnGetCell(0, 0)[0] = CLadder::TEXT_ROW;
    EXPECT_TRUE(lad.fnCollectUsedApis());
    EXPECT_TRUE(owner.used.isEmpty());
}

TEST(LadderClipboardTest, SideFilesLiveInAPrivateFolder) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The temporary folder is placed under XDG_RUNTIME_DIR, so the test points it at its own
    // directory and restores the old value at the end.
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QString error;
    const QString folder = fnGetTempFolder(&error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    EXPECT_TRUE(folder.startsWith(runtime.path()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(fnGetTempFilePath("VarMap.tmp"), folder + "/VarMap.tmp");

    CStringListMap pool;
    pool.fnInit(40, 0, nullptr, nullptr);
    pool.fnAddString("Motor", 0, -1, 1, 0);
    ASSERT_EQ(pool.fnSaveToTempFile("VarMap.tmp"), S_OK);
    CStringListMap back;
    back.fnInit(40, 0, nullptr, nullptr);
    ASSERT_EQ(back.fnLoadFromTempFile("VarMap.tmp"), S_OK);
    ASSERT_NE(back.fnGetAt(1), nullptr);
    EXPECT_EQ(back.fnGetAt(1)->strText, "Motor");
    // The loaded pool already has "Motor" at 1, so adding it again gives 1 back.
    EXPECT_EQ(back.fnAddString("Motor", 0, -1, 1, 0), 1);

    // The API map of a copy passes through "API_LAD_MAP.tmp" with its streams unchanged.
    const QByteArray apiMap =
        fnInt(3) + fnInt(0) + fnInt(1) + QByteArray("F\0", 2) + fnInt(0) + fnInt(0) + fnInt(0) + fnInt(0);
    CStoragePtr src = CStorage::fnCreateRoot();
    ASSERT_EQ(src->fnWriteStream("API_InfoMap", fnInt(200) + fnInt(1)), S_OK);
    ASSERT_EQ(src->fnWriteStream("API_StringMap", apiMap), S_OK);
    CLadderApiStreams copied;
    ASSERT_EQ(copied.fnLoad(src.get()), S_OK);
    ASSERT_EQ(fnSaveClipboardApiMap(copied), S_OK);
    EXPECT_TRUE(QFileInfo::exists(folder + "/API_LAD_MAP.tmp"));
    CLadderApiStreams pasted;
    ASSERT_EQ(fnLoadClipboardApiMap(pasted), S_OK);
    CStoragePtr out = CStorage::fnCreateRoot();
    ASSERT_EQ(pasted.fnSave(out.get()), S_OK);
    QByteArray backMap;
    ASSERT_EQ(out->fnReadStream("API_StringMap", backMap), S_OK);
    EXPECT_EQ(backMap, apiMap);

    // A folder opened to others is refused, and nothing is written through it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_TRUE(fnGetTempFolder(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(fnFailed(pool.fnSaveToTempFile("MacroMap.tmp")));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // So is a link planted in its place.
    QDir(folder).removeRecursively();
    // A symbolic link at the folder's path is refused too.
    ASSERT_TRUE(QFile::link(runtime.path(), folder));
    EXPECT_TRUE(fnGetTempFolder().isEmpty());
    QFile::remove(folder);
    // Restores XDG_RUNTIME_DIR as it was, including unset.
    if (old.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", old);
}

// The grid holds memory only for rows up to the highest row written. Reads past the held rows see
// zeros and hold nothing, whether they go through a const or a non-const ladder.
TEST_F(LadderTest, GridHoldsOnlyTheRowsWrittenTo) {
    CLadder lad;
    EXPECT_EQ(lad.fnGetHeldRows(), 0);
    const CLadder& read = lad;
    // Reads of any row, including the last one, hold nothing and see empty cells.
    ASSERT_NE(read.fnGetCell(9999, 72), nullptr);
    EXPECT_EQ(read.fnGetCellKind(9999, 72), 0);
    EXPECT_EQ(read.fnGetCellLong(5000, 0), 0);
    EXPECT_EQ(read.fnGetLastUsedRow(), -1);
    EXPECT_EQ(lad.fnGetCellKind(7000, 8), 0);
    EXPECT_EQ(lad.fnGetHeldRows(), 0);

    // A write holds the rows up to the one it reaches; the rows after it stay empty.
    ASSERT_TRUE(lad.fnSetCellWord(41, 16, 0x1234));
    // The write reaches row 41, so rows 0 to 41 are held, 42 of them.
    EXPECT_EQ(lad.fnGetHeldRows(), 42);
    EXPECT_EQ(read.fnGetCellWord(41, 16), 0x1234);
    EXPECT_EQ(read.fnGetCellWord(42, 16), 0);
    EXPECT_EQ(lad.fnGetLastUsedRow(), 41);
    EXPECT_EQ(lad.fnGetCell(10000, 0), nullptr);
    EXPECT_EQ(lad.fnGetHeldRows(), 42);
    // Asking for fewer rows than are held does not shrink the grid.
    lad.fnGetRowsForWrite(20);
    EXPECT_EQ(lad.fnGetHeldRows(), 42);
    // The held rows' read access holds nothing; the whole grid's read access holds every row.
    EXPECT_EQ(read.fnGetHeldCells()[41 * 80 + 16 + 3], 0x34);
    EXPECT_EQ(lad.fnGetHeldRows(), 42);
    EXPECT_EQ(read.fnGetCells()[9999 * 80 + 79], 0);
    // fnGetCells hands out the whole grid, so it must hold all 10000 rows first.
    EXPECT_EQ(lad.fnGetHeldRows(), 10000);

    // A load holds the stored rows only, whatever the ladder held before.
    lad.fnGetCells()[9999 * 80 + 1] = CLadder::KIND_LD;
    EXPECT_EQ(lad.fnGetHeldRows(), 10000);
    CLadder small;
    small.fnGetCell(99, 0)[1] = CLadder::KIND_OUT;
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(small.fnSave(s.get()), S_OK);
    ASSERT_EQ(lad.fnLoad(s.get()), S_OK);
    // The saved ladder's last used row is 99, so the load holds 100 rows and lets go of the 10000
    // held before it.
    EXPECT_EQ(lad.fnGetHeldRows(), 100);
    EXPECT_EQ(lad.fnGetLastUsedRow(), 99);
    EXPECT_EQ(read.fnGetCellKind(9999, 0), 0);
    EXPECT_EQ(read.fnGetCellKind(99, 0), CLadder::KIND_OUT);
}
