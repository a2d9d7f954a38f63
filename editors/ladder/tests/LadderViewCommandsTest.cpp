// The ladder view's command table, its update rules, the display cycle and the status texts.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderViewCommands.h"
#include "editors/ladder/tests/LadderEditFixture.h"

#include <set>

namespace {

using LadderViewCommands = LadderEditFixture;

// std::set::insert reports false in .second for an id already seen, so a repeated command id fails
// and prints that id.
TEST(LadderCommandTable, IdsAreUniqueAndKeysMatchTheAccelerators) {
    std::set<int> ids;
    for (const STLadderCommand& c : fnLadderCommands())
        EXPECT_TRUE(ids.insert(c.nId).second) << c.nId;
    struct Case {
        int id;
        const char* key;
    };
    // A sample of plain, Shift, Alt, Ctrl and combined accelerators; each id must be found and its
    // szKey must match the text exactly.
    const Case keys[] = {
        {ID_LD_LD, "F1"},         {ID_LD_OUTI, "Shift+F7"},         {ID_LD_VLINE_DOWN, "Alt+F9"},
        {ID_EDIT_UNDO, "Ctrl+Z"}, {ID_LD_CYCLE_DISPLAY, "Ctrl+Q"},  {ID_LD_ZOOM_IN, "Shift+Alt+I"},
        {ID_ADD_WATCH, "Ctrl+1"}, {ID_LD_ROW_COMMENT, "Ctrl+Alt+L"}};
    for (const Case& k : keys) {
        const STLadderCommand* c = fnFindLadderCommand(k.id);
        ASSERT_NE(c, nullptr) << k.id;
        EXPECT_STREQ(c->szKey, k.key);
    }
    EXPECT_EQ(fnFindLadderCommand(ID_LD_HLINE)->strText, QStringLiteral("水平線"));
    // An id no command carries yields null, not a default entry.
    EXPECT_EQ(fnFindLadderCommand(12345), nullptr);
}

// Row 0 holds contact X0.0 at column 0, inverted contact /X0.1 at column 1, lines, and the coil at
// column 9; row 1 puts the MACRO box at column 8; row 2 is a comment.
TEST_F(LadderViewCommands, UpdateRules) {
    make("X0.0 /X0.1 - - - - - - - (Y0.0)\n"
         "X0.2 - - - - - - - [MACRO:1 @X0.0\n"
         "; a comment\n"
         "X2.0 - - - - - - - - (Y0.0)");
    STLadderCmdContext ctx;
    ctx.pLadder = &lad();
    // Columns become byte offsets at 8 per column, so column -1 is offset -8, the label column.
    auto state = [&](int id, int row, int col) {
        ctx.nCurRow = row;
        ctx.nCurOff = col * 8;
        return fnLadderCommandState(id, ctx);
    };
    EXPECT_TRUE(state(ID_LD_LD, 0, 0).bEnabled);
    // With monitoring on, editing commands such as LD and DELETE are disabled.
    ctx.bMonitoring = true;
    EXPECT_FALSE(state(ID_LD_LD, 0, 0).bEnabled);
    EXPECT_FALSE(state(ID_LD_DELETE, 0, 0).bEnabled);
    EXPECT_TRUE(state(ID_ADD_WATCH, 0, 0).bEnabled); // watching needs no editing
    ctx.bMonitoring = false;
    // The label column gives no verdict.
    EXPECT_FALSE(state(ID_LD_LD, 0, -1).bVerdict);
    // Contact kind commands: enabled on a contact, ticked for its own kind.
    EXPECT_TRUE(state(ID_LD_KIND_LDI, 0, 1).bChecked);
    // /X0.1 is an LDI contact, so only the LDI kind is ticked, while LD stays enabled to switch
    // to; column 2 is a line, not a contact.
    EXPECT_FALSE(state(ID_LD_KIND_LD, 0, 1).bChecked);
    EXPECT_TRUE(state(ID_LD_KIND_LD, 0, 1).bEnabled);
    EXPECT_FALSE(state(ID_LD_KIND_LD, 0, 2).bEnabled);
    // Open a MACRO box; live operands; undo needs records.
    EXPECT_TRUE(state(ID_LD_SELECT_CALL, 1, 8).bEnabled);
    // Column 7 is the line before the box and row 2 is the comment, so neither opens a call.
    EXPECT_FALSE(state(ID_LD_SELECT_CALL, 1, 7).bEnabled);
    EXPECT_FALSE(state(ID_LD_SELECT_CALL, 2, 0).bEnabled);
    // SET_ON works on the coil Y0.0 at column 9, not on the line at column 2.
    EXPECT_TRUE(state(ID_LD_SET_ON, 0, 9).bEnabled);
    EXPECT_FALSE(state(ID_LD_SET_ON, 0, 2).bEnabled);
    EXPECT_FALSE(state(ID_EDIT_UNDO, 0, 0).bEnabled);
    ctx.bUndo = true;
    EXPECT_TRUE(state(ID_EDIT_UNDO, 0, 0).bEnabled);
    // Forcing works on inputs X0.0 .. X2.5 only.
    EXPECT_TRUE(state(ID_LD_FORCE_ON, 0, 0).bEnabled);
    // Row 3 column 0 is X2.0, inside the forcing range; column 9 of row 0 is an output coil.
    EXPECT_TRUE(state(ID_LD_FORCE_ON, 3, 0).bEnabled);
    EXPECT_FALSE(state(ID_LD_FORCE_ON, 0, 9).bEnabled);
    // Zoom and detail limits.
    ctx.nStyle = 35;
    // Style 35 is where zoom-in stops, and a detail height of 795 is where detail-up stops.
    EXPECT_FALSE(state(ID_LD_ZOOM_IN, 0, 0).bEnabled);
    EXPECT_TRUE(state(ID_LD_ZOOM_OUT, 0, 0).bEnabled);
    ctx.nDetailH = 795;
    EXPECT_FALSE(state(ID_LD_DETAIL_UP, 0, 0).bEnabled);
    EXPECT_TRUE(state(ID_LD_DETAIL_DOWN, 0, 0).bEnabled);
    // Select all has no rule.
    EXPECT_FALSE(state(ID_SELECT_ALL, 0, 0).bVerdict);
}

// The display mode cycles 0, 1, 2 and back to 0.
TEST_F(LadderViewCommands, DisplayCycleAndTexts) {
    bool symbol = true, both = false;
    EXPECT_EQ(fnLadderDisplayMode(symbol, both), 0);
    fnLadderCycleDisplay(symbol, both);
    EXPECT_EQ(fnLadderDisplayMode(symbol, both), 1);
    fnLadderCycleDisplay(symbol, both);
    EXPECT_EQ(fnLadderDisplayMode(symbol, both), 2);
    fnLadderCycleDisplay(symbol, both);
    EXPECT_EQ(fnLadderDisplayMode(symbol, both), 0);

    make("X0.0 - (Y0.3)\n"
         "; comment");
    // The column shown is offset / 8 + 1: offset 0 gives Col:1, 16 gives Col:3, and -8, the label
    // column, gives Col:0.
    EXPECT_EQ(fnLadderStatusText(lad(), 0, 0), "Row:0,Col:1 [X0.0]");
    EXPECT_EQ(fnLadderStatusText(lad(), 0, 8), "Row:0,Col:2 []");
    EXPECT_EQ(fnLadderStatusText(lad(), 0, 16), "Row:0,Col:3 [Y0.3]");
    EXPECT_EQ(fnLadderStatusText(lad(), 0, -8), "Row:0,Col:0 []");
    // The comment row shows NULL as its element, and a negative row yields an empty status text.
    EXPECT_EQ(fnLadderStatusText(lad(), 1, 0), "Row:1,Col:1 [NULL]");
    EXPECT_EQ(fnLadderStatusText(lad(), -1, 0), "");
    EXPECT_EQ(fnLadderInsertModeText(true), "Insert");
    EXPECT_EQ(fnLadderInsertModeText(false), "Overwrite");
    // A style above 35 is clamped to 35; 34 passes unchanged.
    EXPECT_EQ(fnLadderProfileStyle(40), 35);
    EXPECT_EQ(fnLadderProfileStyle(34), 34);
}

} // namespace
