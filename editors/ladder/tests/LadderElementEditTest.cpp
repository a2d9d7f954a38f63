// The devices a ladder view registers with the monitor, the instruction line of an element and
// what a double-click on an element does.

#include "editors/ladder/LadderElementEdit.h"
#include "editors/ladder/tests/LadderEditFixture.h"

#include <ostream>

// Tests three queries on a ladder built from a text grid by fnMakeLadder: the monitor keys a range
// of rows registers, the instruction-list text of the element at a row and offset, and the action
// a double-click on a cell resolves to offline or online. Each table-driven test runs every case
// in turn and streams the grid and position into the failure message, so a failing case can be
// found in its table. A fixture test then checks that a zoom rescales the scroll and cursor so the
// same rows and cells stay in view. PrintTo lets gtest print a monitor key as name/type when a
// comparison fails.
inline void PrintTo(const STLadderMonitorKey& k, std::ostream* os) {
    *os << k.strName.toStdString() << "/" << k.strType.toStdString();
}

namespace {

// Builds the expected key list from name/type literal pairs, keeping their order, so expectations
// compare element by element, order and duplicates included.
std::vector<STLadderMonitorKey> keys(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<STLadderMonitorKey> out;
    for (const auto& [n, t] : list)
        out.push_back({QString::fromLatin1(n), QString::fromLatin1(t)});
    return out;
}

// Keys come in the order the elements stand, left to right and row by row, and one name may give
// several keys that differ only in type, as T0 does with BOOL and DINT.
TEST(LadderVisibleMonitors, DevicesOfTheVisibleRowsByKind) {
    struct Case {
        const char* grid;
        std::vector<STLadderMonitorKey> want;
    };
    const Case cases[] = {
        {"X0.0 /X0.1 - - - - - - - (Y0.0)", keys({{"X0.0", "BOOL"}, {"X0.1", "BOOL"}, {"Y0.0", "BOOL"}})},
        // A timer: its number as bit and count, its set value as bit and word (operand cells read
        // with their bit number).
        {"X0.0 - - - - - - [P_TIM100MS @T0 @DV5",
         keys({{"X0.0", "BOOL"}, {"T0", "BOOL"}, {"T0", "DINT"}, {"DV5.0", "BOOL"}, {"DV5", "INT"}})},
        // A compare operand with a bit number is read as its word; a contact's is not cut.
        {"X0.0 ?= @DV5.3 @DV6 - - - - - (Y0.0)\n^DV7.2 - - - - - - - - (Y0.1)", keys({{"X0.0", "BOOL"},
                                                                                      {"DV5.3", "BOOL"},
                                                                                      {"DV5", "INT"},
                                                                                      {"DV6.0", "BOOL"},
                                                                                      {"DV6", "INT"},
                                                                                      {"Y0.0", "BOOL"},
                                                                                      {"DV7.2", "BOOL"},
                                                                                      {"DV7.2", "INT"},
                                                                                      {"Y0.1", "BOOL"}})},
        // A double-word compare reads both operands as double words.
        {"X0.0 ?D>= @DV10 ~ @DV20 ~ - - - (Y0.0)", keys({{"X0.0", "BOOL"},
                                                         {"DV10.0", "BOOL"},
                                                         {"DV10", "DINT"},
                                                         {"DV20.0", "BOOL"},
                                                         {"DV20", "DINT"},
                                                         {"Y0.0", "BOOL"}})},
        {"; a comment row is passed over", {}},
    };
    for (const Case& c : cases) {
        // Each case gets a ladder of its own, so no grid sees another case's rows.
        auto lad = fnMakeLadder(QString::fromLatin1(c.grid), 10, nullptr, 20);
        EXPECT_EQ(fnLadderVisibleMonitors(*lad, 0, 3), c.want) << c.grid;
    }
    // Only the visible rows.
    auto lad = fnMakeLadder(QStringLiteral("X0.0 - - - - - - - - (Y0.0)\nX0.1 - - - - - - - - (Y0.1)"), 10,
                            nullptr, 20);
    // With row 1 alone, the keys of row 0, X0.0 and Y0.0, must not appear.
    EXPECT_EQ(fnLadderVisibleMonitors(*lad, 1, 1), keys({{"X0.1", "BOOL"}, {"Y0.1", "BOOL"}}));
}

// Each cell is 8 offset units wide, so in the first grid the seven elements sit at 0 to 48, the
// wires at 56 and 64, and the coil in the tenth cell at 72; a wire and a compare's operand cell
// both give empty text, while the compare head names both operands with any bit number dropped, as
// DV1.2 becomes DV1.
TEST(LadderElementIlText, EveryElementKind) {
    struct Case {
        const char* grid;
        int off;
        const char* want;
    };
    const Case cases[] = {
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 0, "LD X0.0"},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 8, "LDI X0.1"},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 16, "LDP X0.2"},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 24, "LDF X0.3"},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 32, "INV"},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 40, "NP"},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 48, "PN"},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 56, ""},
        {"X0.0 /X0.1 ^X0.2 vX0.3 INV NP PN - - (Y0.0)", 72, "OUT Y0.0"},
        {"X0.0 ?D>= @DV10 ~ @DV20 ~ - - - (Y0.0)", 8, "DLD>= DV10 DV20"},
        {"X0.0 ?D>= @DV10 ~ @DV20 ~ - - - (Y0.0)", 16, ""},
        {"X0.0 ?<> @DV1.2 @DV3 - - - - - (Y0.0)", 8, "LD<> DV1 DV3"},
        {"X0.0 ?#105 @DV0 @DV1 - - - - - (Y0.0)", 8, "LD& DV0 DV1"},
        {"X0.0 ?#106 @DV0 ~ @DV2 ~ - - - (Y0.0)", 8, "DLD& DV0 DV2"},
        {"X0.0 ?D= @DV0 ~ @DV2 ~ - - - (Y0.0)", 8, "DLD= DV0 DV2"},
    };
    for (const Case& c : cases) {
        auto lad = fnMakeLadder(QString::fromLatin1(c.grid), 10, nullptr, 20);
        EXPECT_EQ(fnLadderElementIlText(*lad, 0, c.off), QString::fromLatin1(c.want))
            << c.grid << " @" << c.off;
    }
    // Symbol names in place of addresses.
    CLadTextOwner owner;
    auto lad = fnMakeLadder(QStringLiteral("/X0.1'guard - - - - - - - - (Y0.0)'lamp"), 10, &owner, 20);
    EXPECT_EQ(fnLadderElementIlText(*lad, 0, 0), QStringLiteral("LDI guard"));
    // Offset 72 is the coil in the tenth cell, as in the table above.
    EXPECT_EQ(fnLadderElementIlText(*lad, 0, 72), QStringLiteral("OUT lamp"));
}

TEST(LadderEditAction, DoubleClickOfflineAndOnline) {
    auto lad = fnMakeLadder(QStringLiteral("/X0.3 - - - - - - - - (Y0.0)\n"
                                           "X0.0 - - - - - - - [P_SET @Y0.1\n"
                                           "X0.0 - - - - - - - - [MACRO:1\n"
                                           "; notes\n"
                                           "X0.0 - - - - - - - - [API:1\n"
                                           "X0.0 - - - - - - - - [TRIGGER:1\n"
                                           "X0.0 - - - - - - - - [JUMP:1"),
                            10, nullptr, 20);
    lad->fnGetLineCmt().fnSetText(4, QStringLiteral("notes"));
    // strText is what the action carries, such as the IL line for a command entry, the address for
    // a bit toggle or the comment text; bSelect says whether that text starts selected.
    struct Case {
        int row, off;
        bool online;
        E_LD_EDIT_ACTION want;
        const char* text;
        bool select;
    };
    // Offline, a contact opens command entry with its IL line selected, and online it toggles its
    // bit instead; the label cell at offset -8 opens row comments in either mode; the P_SET box at
    // 64 enters as "SET Y0.1" without selection offline and does nothing online; a macro opens in
    // both modes, the API box and the comment row only offline, while a wire cell offline opens an
    // empty, selected entry.
    const Case cases[] = {
        {0, 0, false, LEA_COMMAND_ENTRY, "LDI X0.3", true},
        {0, 0, true, LEA_TOGGLE_BIT, "X0.3", false},
        {0, 72, true, LEA_NONE, "", false},
        {0, 16, false, LEA_COMMAND_ENTRY, "", true},
        {0, -8, false, LEA_ROW_COMMENTS, "", false},
        {0, -8, true, LEA_ROW_COMMENTS, "", false},
        {1, 64, false, LEA_COMMAND_ENTRY, "SET Y0.1", false},
        {1, 64, true, LEA_NONE, "", false},
        {2, 72, false, LEA_MACRO, "", false},
        {2, 72, true, LEA_MACRO, "", false},
        {3, 0, false, LEA_NETWORK_COMMENT, "notes", false},
        {3, 0, true, LEA_NONE, "", false},
        {4, 72, false, LEA_API, "", false},
        {4, 72, true, LEA_NONE, "", false},
        {5, 72, true, LEA_TRIGGER, "", false},
        {6, 72, false, LEA_JUMP, "", false},
    };
    for (const Case& c : cases) {
        // All three fields of the returned action are checked, each with the row and offset in its
        // message.
        const STLadderEditAction a = fnLadderEditAction(*lad, c.row, c.off, c.online);
        EXPECT_EQ(a.eAction, c.want) << c.row << "," << c.off << " online " << c.online;
        EXPECT_EQ(a.strText, QString::fromLatin1(c.text)) << c.row << "," << c.off;
        EXPECT_EQ(a.bSelect, c.select) << c.row << "," << c.off;
    }
}

} // namespace

namespace {

TEST_F(LadderEditFixture, AZoomKeepsTheSameRowsAndCellsInView) {
    make("X0.0 - - - - - - - - (Y0.0)");
    // Rows 1 to 119 are filled so that a scroll to row 20 still has rows below it to show.
    for (int r = 1; r < 120; ++r)
        fnFillLadder(lad(), QStringLiteral("X0.1 - - - - - - - - (Y0.1)"), r);
    m().fnSetGeometry(75, 50, 400, 300, 150);
    // Row 20 at the top at 50 pixels a row; the horizontal scroll is three cells of 75.
    m().fnSetVScroll(50 * 20);
    m().fnSetHScroll(75 * 3);
    m().fnSetCursor(22, 32);
    // Every size is doubled, 75, 50 and 150 becoming 150, 100 and 300, with the client left as it
    // was.
    m().fnSetGeometry(150, 100, 400, 300, 300);
    EXPECT_EQ(m().fnGetVScroll(), 100 * 20);
    EXPECT_EQ(m().fnGetHScroll(), 150 * 3);
    // The cursor on row 22 sits two rows below top row 20, each now 100 high: 200.
    EXPECT_EQ(m().fnGetCurY(), 2 * 100);
    // Offset 32 is cell 4, plus one for the label column gives cell 5; at 150 wide that is 750,
    // less the scroll of 450: 300.
    EXPECT_EQ(m().fnGetCurX(), (32 / 8 + 1) * 150 - 150 * 3);
    // A resize of the window alone moves nothing.
    m().fnSetGeometry(150, 100, 500, 400, 300);
    EXPECT_EQ(m().fnGetVScroll(), 100 * 20);
}

} // namespace
