// Undo and redo, the clipboard block with the tables it names, paste with rebinding, and row
// insert and delete of the ladder editing model.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderClip.h"
#include "editors/ladder/LadderElementEdit.h"
#include "editors/ladder/tests/LadderEditFixture.h"
#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "ladc/LadToIL.h"
#include "pou/ApiLadderMap.h"
#include "pou/PouBase.h"

#include <QtEndian>

using namespace ldcell;

namespace {

using LadderBlocks = LadderEditFixture;

// With 80-byte rows, the first part runs from the start offset to the row end, whole rows between
// are the middle and the last part ends at the end offset. For (3,40)-(5,24) that gives 40 bytes,
// one 80-byte middle row at 40 and 24 bytes at 120, 144 in all. An end offset of 80 closes a whole
// row, so (3,40)-(5,80) has two middle rows and an empty last part. On one row, (2,16)-(2,48) is a
// single first part of 48-16=32 bytes.
TEST(LadderClipInfo, LayoutOfTheSelections) {
    struct Case {
        int s, so, e, eo;
        STLadderClipInfo want; // first off, first len, mid off, mid len, last off, last len, total, mid rows
    };
    const Case cases[] = {
        {2, 16, 2, 48, {0, 32, 0, 0, 0, 0, 32, 0}},       {3, 40, 4, 24, {0, 40, 0, 0, 40, 24, 64, 0}},
        {3, 40, 5, 24, {0, 40, 40, 80, 120, 24, 144, 1}}, {3, 40, 5, 80, {0, 40, 40, 160, 200, 0, 200, 2}},
        {0, 0, 0, 80, {0, 80, 0, 0, 0, 0, 80, 0}},
    };
    // The coordinates are streamed on failure because the table alone does not say which case
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(fnComputeClipInfo(c.s, c.so, c.e, c.eo, 80), c.want)
            << c.s << "," << c.so << " " << c.e << "," << c.eo;
}

// The cells start at byte 40, so the header is ten 32-bit words; word 0 is 72, the header plus the
// 32 cell bytes, even though a tables part follows them.
TEST(LadderClipBlock, HeaderWordsAndRoundTrip) {
    STLadderClipBlock b;
    b.info = fnComputeClipInfo(2, 16, 2, 48, 80);
    // The cell bytes must be exactly as long as the first part computed for (2,16)-(2,48).
    b.cells = QByteArray(32, '\x11');
    b.nViewId = 77;
    b.bHasTables = true;
    // The table entries sit at scattered indexes so that the round trip must keep each index, not
    // just the order.
    b.tables.symbols[5] = {QStringLiteral("start"), 0};
    b.tables.apis[2] = {
        QStringLiteral("Motion"), QStringLiteral("Move"), {QStringLiteral("DV1")}, {}, {}, 3, 1};
    b.tables.triggers[9] = {2, QStringLiteral("Pou9"), 3};
    const QByteArray data = fnEncodeClipBlock(b);
    // Reads header word i as a little-endian 32-bit value at byte 4*i.
    auto word = [&](int i) { return qFromLittleEndian<qint32>(data.constData() + 4 * i); };
    EXPECT_EQ(word(0), 72);
    EXPECT_EQ(word(3), 32);
    // A one-row selection has no middle or last part, so these words stay zero while word 3
    // carries the first length.
    for (int i : {1, 2, 4, 5, 6, 7})
        EXPECT_EQ(word(i), 0) << i;
    EXPECT_EQ(word(9), 77);
    EXPECT_EQ(data.mid(40, 32), b.cells);
    STLadderClipBlock back;
    // The row width given to the reader must match the width the layout was computed with.
    ASSERT_TRUE(fnDecodeClipBlock(data, 80, back));
    EXPECT_EQ(back.info, b.info);
    EXPECT_EQ(back.cells, b.cells);
    EXPECT_TRUE(back.bHasTables);
    EXPECT_EQ(back.tables, b.tables);
}

// A layout of (3,40)-(5,24) gives 144 cell bytes, so a good block needs 40+144 bytes before its
// tables. The patched words follow the case labels: word 1 is the middle row count, word 5 the
// middle length and word 7 the last length.
TEST(LadderClipBlock, ReaderRefusesWhatDoesNotFit) {
    STLadderClipBlock b;
    b.info = fnComputeClipInfo(3, 40, 5, 24, 80);
    b.cells = QByteArray(b.info.nTotal, '\0');
    b.bHasTables = true;
    b.tables.symbols[1] = {QStringLiteral("x"), 0};
    const QByteArray good = fnEncodeClipBlock(b);
    auto patched = [&](int word, qint32 v) {
        QByteArray d = good;
        qToLittleEndian(v, d.data() + 4 * word);
        return d;
    };
    struct Case {
        const char* why;
        QByteArray data;
        int rowBytes;
    };
    const Case cases[] = {
        {"short header", good.left(30), 80},
        {"size beyond the data", patched(0, 100000), 80},
        {"size below the header", patched(0, 20), 80},
        {"rows of another width", good, 96},
        {"middle length not whole rows", patched(5, 72), 80},
        {"negative middle rows", patched(1, -1), 80},
        {"last part beyond a row", patched(7, 96), 80},
        {"cells cut short", good.left(100), 80},
    };
    // One output block is reused for every refused case, since only the return value is checked.
    STLadderClipBlock out;
    for (const Case& c : cases)
        EXPECT_FALSE(fnDecodeClipBlock(c.data, c.rowBytes, out)) << c.why;
    // A broken tables part leaves a block that cannot be bound, never half a table.
    QByteArray torn = good;
    // Cutting the last bytes damages only the tables part, so the cells still decode but the
    // tables are dropped whole.
    torn.chop(3);
    ASSERT_TRUE(fnDecodeClipBlock(torn, 80, out));
    EXPECT_FALSE(out.bHasTables);
    EXPECT_TRUE(out.tables.symbols.empty());
    // The cells are kept and a tables part built from a few fixed bytes is appended; the reader
    // must take the block and still report no tables.
    QByteArray huge = good.left(40 + b.info.nTotal) + QByteArray("MVKL", 4);
    const char big[] = {1, 0, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
    huge.append(big, 8);
    ASSERT_TRUE(fnDecodeClipBlock(huge, 80, out));
    EXPECT_FALSE(out.bHasTables);
}

// Eleven row inserts leave only ten undo records, because the oldest is dropped once the limit is
// reached.
TEST_F(LadderBlocks, ElevenEditsKeepTenUndoRecords) {
    make("X0.0 - - - - - - - - (Y0.0)");
    for (int i = 0; i < 11; ++i) {
        m().fnSetCursor(0, 0);
        ASSERT_TRUE(m().fnInsertRow()) << i;
    }
    EXPECT_EQ(m().fnGetUndoStack().fnUndoCount(), 10);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m().fnUndo()) << i;
    // The first edit's record was the one dropped, so an eleventh undo fails.
    EXPECT_FALSE(m().fnUndo());
    // Back to the state after the first edit: the network one row down.
    EXPECT_EQ(dump(0, 1), "\nX0.0 - - - - - - - - (Y0.0)");
    EXPECT_EQ(m().fnGetUndoStack().fnRedoCount(), 10);
    // One redo replays the second insert, putting the network two rows down.
    ASSERT_TRUE(m().fnRedo());
    EXPECT_EQ(dump(0, 2), "\n\nX0.0 - - - - - - - - (Y0.0)");
    // A new edit empties the redo list.
    m().fnSetCursor(0, 0);
    // Any new edit after undos clears the redo list.
    ASSERT_TRUE(m().fnInsertRow());
    EXPECT_EQ(m().fnGetUndoStack().fnRedoCount(), 0);
}

// Label 4 sits on row 1 and comment key 2 holds "second"; an insert at row 1 moves them to row 2
// and key 3, and undo must move them back.
TEST_F(LadderBlocks, UndoRestoresCursorLabelsCommentsAndRanges) {
    make("X0.0 - - - - - - - - (Y0.0)\nX0.1 - - - - - - - - (Y0.1)");
    lad().fnSetPLabelRow(4, 1);
    lad().fnGetLineCmt().fnSetText(2, QStringLiteral("second"));
    const QByteArray before = bytes();
    m().fnSetCursor(1, 16);
    ASSERT_TRUE(m().fnInsertRow());
    EXPECT_EQ(lad().fnGetPLabelRow(4), 2);
    EXPECT_EQ(lad().fnGetLineCmt().fnGetText(3), QStringLiteral("second"));
    // The cursor is moved away first, so that restoring (1,16) proves undo brings back the cursor
    // of the edit.
    m().fnSetCursor(5, 0);
    ASSERT_TRUE(m().fnUndo());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(lad().fnGetPLabelRow(4), 1);
    EXPECT_EQ(lad().fnGetLineCmt().fnGetText(2), QStringLiteral("second"));
    EXPECT_EQ(lad().fnGetLineCmt().fnGetText(3), QString());
    EXPECT_TRUE(lad().fnGetModifiedRanges().fnGetRanges().empty());
    EXPECT_EQ(m().fnGetCurRow(), 1);
    EXPECT_EQ(m().fnGetCurOff(), 16);
}

// The delete frees entry 3, and the next macro added with index -1 takes it. Undo must restore
// entry 3 as it was, not keep the newer name.
TEST_F(LadderBlocks, AnUndoneBoxNamesTheEntryItNamedBefore) {
    // Deleting the box frees its macro entry for the next macro; undo must bring the box back
    // with its own name, not the newer macro's.
    make("X0.0 [MACRO:3\nX0.1 [MACRO:1\nX0.2 [MACRO:2");
    CStringListMap& map = *lad().fnGetStringMap();
    // fnAddString returns the index used, which must equal the one asked for here.
    ASSERT_EQ(map.fnAddString(QStringLiteral("MacOne"), 0, 1, 0, false), 1);
    ASSERT_EQ(map.fnAddString(QStringLiteral("MacTwo"), 0, 2, 0, false), 2);
    ASSERT_EQ(map.fnAddString(QStringLiteral("MacA"), 0, 3, 0, false), 3);
    m().fnSetCursor(0, 0);
    ASSERT_TRUE(m().fnDeleteRow());
    ASSERT_EQ(map.fnAddString(QStringLiteral("MacB"), 0, -1, 0, true), 3);
    ASSERT_TRUE(m().fnUndo());
    QString name;
    // Offset 8 is the box cell right after X0.0 on row 0.
    ASSERT_TRUE(lad().fnGetCellStringEntry(0, 8, name));
    EXPECT_EQ(name, QStringLiteral("MacA"));
    // The untouched box on row 1 still names entry 1.
    EXPECT_TRUE(lad().fnGetCellStringEntry(1, 8, name));
    EXPECT_EQ(name, QStringLiteral("MacOne"));
}

TEST_F(LadderBlocks, AnUndoneApiBoxNamesItsOwnCall) {
    // The factory is installed only while this ladder is made, so that its API map is a
    // CAPI_LadderMap, as the cast checks.
    CAPI_LadderMap::stFnInstall();
    make("X0.0 - - - - - - - - [API:1");
    ILadderApiMap::stFnSetFactory(nullptr);
    auto* map = dynamic_cast<CAPI_LadderMap*>(lad().fnGetApiMap());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->fnSetEntry(-1, QStringLiteral("Motion"), QStringLiteral("Home"), {QStringLiteral("DV1")},
                              {}, {}, 0, 1, false, false),
              1);
    m().fnSetCursor(0, 0);
    ASSERT_TRUE(m().fnDeleteRow());
    // Asked with -1, the freed index 1 is reused for "Jog" after the delete.
    ASSERT_EQ(
        map->fnSetEntry(-1, QStringLiteral("Motion"), QStringLiteral("Jog"), {}, {}, {}, 0, -1, false, true),
        1);
    ASSERT_TRUE(m().fnUndo());
    QString library, api;
    // After undo the box at the row end (offset 72) names the call it had before, and the call's
    // input argument DV1 comes back too.
    ASSERT_TRUE(lad().fnGetCellApiEntry(0, 72, library, api));
    EXPECT_EQ(api, QStringLiteral("Home"));
    QStringList in, out, inOut;
    ASSERT_TRUE(map->fnGetCallArgs(1, in, out, inOut));
    EXPECT_EQ(in, QStringList{QStringLiteral("DV1")});
}

// Each case starts from a freshly made ladder with the modified counter zeroed, and must mark the
// project modified and push exactly one undo record.
TEST_F(LadderBlocks, CutAndRowOperationsMarkTheProjectModified) {
    struct Case {
        const char* what;
        std::function<bool(CLadderEditModel&)> op;
    };
    const Case cases[] = {
        {"cut",
         [](CLadderEditModel& m) {
             m.fnSetCursor(0, 8);
             // A shifted right-arrow press extends the selection from offset 8, so the cut has
             // cells to take.
             m.fnKeyDown(LDK_RIGHT, true);
             QByteArray block;
             return m.fnCut(block) && !block.isEmpty();
         }},
        {"insert row",
         [](CLadderEditModel& m) {
             m.fnSetCursor(0, 0);
             return m.fnInsertRow();
         }},
        {"delete row",
         [](CLadderEditModel& m) {
             m.fnSetCursor(1, 0);
             return m.fnDeleteRow();
         }},
    };
    for (const Case& c : cases) {
        make("X0.0 X0.1 - - - - - - - (Y0.0)\nX0.2 - - - - - - - - (Y0.1)");
        m_host.m_nModified = 0;
        const int undo = m().fnGetUndoStack().fnUndoCount();
        // The message box texts are printed so that a refusal shows its reason.
        ASSERT_TRUE(c.op(m())) << c.what << m_boxes.m_texts.join(',').toStdString();
        EXPECT_GT(m_host.m_nModified, 0) << c.what;
        EXPECT_EQ(m().fnGetUndoStack().fnUndoCount(), undo + 1) << c.what;
    }
}

// With ten rows and row 9 in use, an insert would push that row out, so it is refused with one
// message box. The cells and the undo stack stay unchanged.
TEST_F(LadderBlocks, RowInsertNeverDropsTheLastRows) {
    make("X0.0 - - - - - - - - (Y0.0)\n\n\n\n\n\n\n\nX0.1 - - - - - - - - (Y0.1)", 10);
    const QByteArray before = bytes();
    m().fnSetCursor(1, 0);
    EXPECT_FALSE(m().fnInsertRow());
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("空間不足")});
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(m().fnGetUndoStack().fnUndoCount(), 0);
}

// The vertical line below X0.0 crosses into row 1, so the inserted row carries it on (". |").
TEST_F(LadderBlocks, RowInsertCarriesVerticalLinesAndRowDeleteBelowTheUsedRows) {
    make("X0.0 |- - - - - - - - (Y0.0)\nX0.1 -\nX0.2 - - - - - - - - (Y0.2)");
    m().fnSetCursor(1, 0);
    ASSERT_TRUE(m().fnInsertRow());
    EXPECT_EQ(dump(0, 3), "X0.0 |- - - - - - - - (Y0.0)\n. |\nX0.1 -\nX0.2 - - - - - - - - (Y0.2)");
    // Below the last used row no cell changes, but the labels and comments below move up.
    lad().fnSetPLabelRow(7, 9);
    lad().fnGetLineCmt().fnSetText(10, QStringLiteral("nine"));
    const QByteArray cells = bytes();
    // Row 6 lies below the last used row (3 after the insert); the cells stay the same while label
    // 7 moves from row 9 to 8 and comment key 10 moves to 9.
    m().fnSetCursor(6, 0);
    ASSERT_TRUE(m().fnDeleteRow());
    EXPECT_EQ(bytes(), cells);
    EXPECT_EQ(lad().fnGetPLabelRow(7), 8);
    EXPECT_EQ(lad().fnGetLineCmt().fnGetText(9), QStringLiteral("nine"));
}

// A block of the cells given in the notation, as a copy from (row 0, off) would make it.
QByteArray blockOf(const char* text, int off, bool tables = true) {
    auto src = fnMakeLadder(QString::fromUtf8(text), 10, nullptr, 20);
    // The end offset is one cell past the last non-empty cell of the last used row; a text row
    // counts every cell, which gives 80.
    const int last = src->fnGetLastUsedRow();
    int endOff = 0;
    for (int x = 0; x < 80; x += 8)
        if (src->fnGetCellKind(last, x) != 0 || src->fnIsTextRow(last))
            endOff = x + 8;
    // The selection runs from (0, off) to the end of the used content.
    const STLadderClipInfo info = fnComputeClipInfo(0, off, last, last ? endOff : endOff, 80);
    STLadderClipBlock b = fnMakeClipBlock(*src, info, 0, off, 1);
    // The tables flag is overwritten so that tests can build a block that carries no tables.
    b.bHasTables = tables;
    return fnEncodeClipBlock(b);
}

// A one-row block holding a contact and a coil is pasted at row 2; the coil lands at the row end
// and one undo record is pushed.
TEST_F(LadderBlocks, PasteOfOneRowPutsTheCoilAtTheRowEnd) {
    make("X0.0 - - - - - - - - (Y0.0)");
    m().fnSetCursor(2, 0);
    ASSERT_TRUE(m().fnPaste(blockOf("X0.1 (Y0.1)", 0)));
    EXPECT_EQ(dump(2, 2), "X0.1 - - - - - - - - (Y0.1)");
    EXPECT_GT(m_host.m_nModified, 0);
    EXPECT_EQ(m().fnGetUndoStack().fnUndoCount(), 1);
}

// The copied first part began at offset 40, so pasting a multi-row block at offset 0 is refused
// with a message. The ladder and the undo stack stay as they were.
TEST_F(LadderBlocks, PasteOfSeveralRowsWantsTheCursorWhereTheFirstPartBegan) {
    make("X0.0 - - - - - - - - (Y0.0)");
    const QByteArray block =
        blockOf("X0.0 X0.1 X0.2 X0.3 X0.4 - - - - (Y0.0)\nX0.5 - - - - - - - - (Y0.1)", 40);
    const QByteArray before = bytes();
    m().fnSetCursor(3, 0);
    EXPECT_FALSE(m().fnPaste(block));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("請將游標移至 (行6)的位置再做貼上的功能")});
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(m().fnGetUndoStack().fnUndoCount(), 0);
}

// A block without its tables is refused with a single message, and so is a block whose MACRO:4
// entry is not in its tables.
TEST_F(LadderBlocks, PasteRefusesABlockWithoutItsTables) {
    make("X0.0 - - - - - - - - (Y0.0)");
    const QByteArray before = bytes();
    m().fnSetCursor(2, 0);
    EXPECT_FALSE(m().fnPaste(blockOf("X0.1 (Y0.1)", 0, false)));
    ASSERT_EQ(m_boxes.m_texts.size(), 1);
    EXPECT_EQ(bytes(), before);
    // A box whose entry did not come with the block is refused the same way.
    m_boxes.m_texts.clear();
    EXPECT_FALSE(m().fnPaste(blockOf("X0.1 [MACRO:4", 0)));
    ASSERT_EQ(m_boxes.m_texts.size(), 1);
    EXPECT_EQ(bytes(), before);
}

// Row 1 of the target already uses the source's symbol index for "other". The pasted cells must
// get new indexes naming "start" and "MacA", while row 1 keeps its own.
TEST_F(LadderBlocks, PasteBindsNamesIntoTheTargetsTables) {
    // The source names X0.1 "start" and calls macro "MacA"; the target's tables hold other
    // entries at those indexes. (A MACRO box whose POU is missing does not compile, so the block
    // goes over a row that did not compile before.)
    CLadTextOwner srcOwner, dstOwner;
    auto src = fnMakeLadder(QStringLiteral("X0.1'start [MACRO:1"), 10, &srcOwner, 20);
    ASSERT_EQ(src->fnGetStringMap()->fnAddString(QStringLiteral("MacA"), 0, 1, 0, false), 1);
    STLadderClipBlock b = fnMakeClipBlock(*src, fnComputeClipInfo(0, 0, 0, 16, 80), 0, 0, 1);
    const int srcSym = src->fnGetCellSymbolIndex(0, 0);
    ASSERT_GT(srcSym, 0);
    // The model is dropped before its ladder is replaced, and then rebuilt on the new one.
    m_pModel.reset();
    m_pLad = fnMakeLadder(QStringLiteral("X0.5 [MACRO:1\nX0.0'other [MACRO:1"), 10, &dstOwner, 40);
    m_pModel = std::make_unique<CLadderEditModel>(m_pLad.get(), &m_host);
    ASSERT_EQ(lad().fnGetStringMap()->fnAddString(QStringLiteral("MacZ"), 0, 1, 0, false), 1);
    // This holds only if both ladders give out the same first symbol index, so that the test
    // really has a collision.
    ASSERT_EQ(lad().fnGetCellSymbolIndex(1, 0), srcSym);
    m().fnSetCursor(0, 0);
    ASSERT_TRUE(m().fnPaste(fnEncodeClipBlock(b))) << m_boxes.m_texts.join(',').toStdString();
    QString name;
    ASSERT_TRUE(lad().fnGetCellSymbolEntry(0, 0, name));
    EXPECT_EQ(name, QStringLiteral("start"));
    // The MACRO box copied from offset 8 lands at the row end, offset 72, as coils do.
    ASSERT_TRUE(lad().fnGetCellStringEntry(0, 72, name));
    EXPECT_EQ(name, QStringLiteral("MacA"));
    // The target's own cells keep theirs.
    ASSERT_TRUE(lad().fnGetCellSymbolEntry(1, 0, name));
    EXPECT_EQ(name, QStringLiteral("other"));
    ASSERT_TRUE(lad().fnGetCellStringEntry(1, 8, name));
    EXPECT_EQ(name, QStringLiteral("MacZ"));
}

TEST_F(LadderBlocks, PastingACommentRowCanBeUndone) {
    make("X0.0 - - - - - - - - (Y0.0)\n; a note");
    const QByteArray before = bytes();
    const QByteArray block = blockOf("; a note", 0);
    // Pasting a comment row at (3,24) turns row 3 into a text row; its undo must restore the bytes
    // exactly.
    m().fnSetCursor(3, 24);
    ASSERT_TRUE(m().fnPaste(block)) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_TRUE(lad().fnIsTextRow(3));
    EXPECT_EQ(m().fnGetUndoStack().fnUndoCount(), 1);
    ASSERT_TRUE(m().fnUndo());
    EXPECT_EQ(bytes(), before);
}

TEST_F(LadderBlocks, CopyOfTheSelectionAndTheLabelColumn) {
    make("X0.0 X0.1 - - - - - - - (Y0.0)");
    m().fnSetCursor(0, 0);
    // With no selection, a copy yields an empty block.
    EXPECT_TRUE(m().fnCopy().isEmpty()); // no selection: nothing
    m().fnKeyDown(LDK_RIGHT, true);
    // A shifted right-arrow press from (0,0) selects two cells, so the copy holds the first 16
    // cell bytes.
    const QByteArray data = m().fnCopy(5);
    STLadderClipBlock b;
    ASSERT_TRUE(fnDecodeClipBlock(data, 80, b));
    EXPECT_EQ(b.info.nFirstLen, 16);
    EXPECT_EQ(b.cells, bytes().left(16));
    // Offset -8 is the label column; copy, paste and cut there each fail and show one message, in
    // that order.
    m().fnSetCursor(0, -8);
    m_boxes.m_texts.clear();
    EXPECT_TRUE(m().fnCopy().isEmpty());
    EXPECT_FALSE(m().fnPaste(data));
    QByteArray cut;
    EXPECT_FALSE(m().fnCut(cut));
    EXPECT_EQ(m_boxes.m_texts, (QStringList{QStringLiteral("禁止複製"), QStringLiteral("禁止貼上"),
                                            QStringLiteral("禁止剪下")}));
}

} // namespace

namespace {

// A ladder of a POU: the trigger table and the conversion need one.
class LadderPouBlocks : public LadderPouFixture {
protected:
    // The edit model is built on the POU's ladder, so trigger entries live in the POU.
    void SetUp() override {
        LadderPouFixture::SetUp();
        m_pModel = std::make_unique<CLadderEditModel>(m_pPou->fnGetLadder(), &m_host);
    }
    void TearDown() override {
        // The model goes before the fixture's teardown, which owns the POU it points into.
        m_pModel.reset();
        LadderPouFixture::TearDown();
    }

    std::unique_ptr<CLadderEditModel> m_pModel;
};

// Deleting the row frees trigger 1, and the new trigger added next takes index 1. Undo must
// restore PouA on task 2, and redo must give PouB back.
TEST_F(LadderPouBlocks, AnUndoneTriggerBoxNamesItsOwnTrigger) {
    fnFillLadder(lad(), QStringLiteral("X0.0 - - - - - - - - [TRIGGER:1"));
    m_pPou->fnTrigger(1) = stTriggerEntry{2, QStringLiteral("PouA"), 1};
    m_pModel->fnSetCursor(0, 0);
    ASSERT_TRUE(m_pModel->fnDeleteRow());
    ASSERT_EQ(m_pPou->fnAddTrigger(3, QStringLiteral("PouB"), 2, true), 1);
    ASSERT_TRUE(m_pModel->fnUndo());
    EXPECT_EQ(m_pPou->fnGetTrigger(1).strPou, QStringLiteral("PouA"));
    EXPECT_EQ(m_pPou->fnGetTrigger(1).nTask, 2);
    // Redo gives the later state back, with its own entry.
    ASSERT_TRUE(m_pModel->fnRedo());
    EXPECT_EQ(m_pPou->fnGetTrigger(1).strPou, QStringLiteral("PouB"));
}

TEST_F(LadderPouBlocks, PasteGivesATriggerBoxAnEntryOfItsOwn) {
    fnFillLadder(lad(), QStringLiteral("X0.0 - - - - - - - - [TRIGGER:1"));
    m_pPou->fnTrigger(1) = stTriggerEntry{2, QStringLiteral("PouA"), 1};
    m_pModel->fnSetCursor(0, 0);
    // A shifted End press selects from (0,0) to the row end, taking the trigger box with it.
    m_pModel->fnKeyDown(LDK_END, true);
    const QByteArray block = m_pModel->fnCopy();
    ASSERT_FALSE(block.isEmpty());
    m_pModel->fnSetCursor(2, 0);
    ASSERT_TRUE(m_pModel->fnPaste(block)) << m_boxes.m_texts.join(',').toStdString();
    // The pasted box at row 2, offset 72, gets an index other than 1, holding a copy of PouA on
    // task 2.
    const int index = lad().fnGetCellParam(2, 72);
    EXPECT_NE(index, 1);
    EXPECT_EQ(m_pPou->fnGetTrigger(index).strPou, QStringLiteral("PouA"));
    EXPECT_EQ(m_pPou->fnGetTrigger(index).nTask, 2);
}

// Compiling resets the macro counter from 7 to 0, clears the old output, shows the output once,
// and starts it with the conversion line.
TEST_F(LadderPouBlocks, TheCompileCommandStartsTheCountersAndTheOutputAfresh) {
    fnFillLadder(lad(), QStringLiteral("X0.0 - - - - - - - - (Y0.0)"));
    CLadCounters::nMacro = 7;
    m_out.m_lines << QStringLiteral("an old line");
    EXPECT_TRUE(fnLadderCompileCommand(lad()));
    EXPECT_EQ(CLadCounters::nMacro, 0);
    EXPECT_EQ(m_out.m_nShown, 1);
    ASSERT_FALSE(m_out.m_lines.isEmpty());
    EXPECT_EQ(m_out.m_lines.first(), QStringLiteral("Convert [MAIN] to MSM..."));
}

} // namespace
