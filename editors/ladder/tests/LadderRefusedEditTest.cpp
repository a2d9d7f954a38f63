// A refused edit: its message names the network the edit was made in, and it leaves the grid,
// the undo steps and the project's modified mark as they were.

#include "editors/ladder/LadderClip.h"
#include "editors/ladder/LadderCommandEntry.h"
#include "editors/ladder/tests/LadderEditFixture.h"

#include <functional>

namespace {

using Op = std::function<bool(CLadderEditModel&)>;

class LadderRefusedEdit : public LadderEditFixture {
protected:
    // Lines typed into the command entry one after the other, from the cursor on.
    void type(std::initializer_list<const char*> lines) {
        CLadderCommandEntry entry(m_pModel.get());
        entry.fnSetMode(CLadderCommandEntry::MODE_COMMAND);
        for (const char* l : lines)
            ASSERT_TRUE(entry.fnAccept(QString::fromLatin1(l)))
                << l << m_boxes.m_texts.join(',').toStdString();
    }
    static QString wrong(int first, int last) {
        return QStringLiteral("列%1 ~ %2 為錯誤的圖形").arg(first).arg(last);
    }
    // Runs op at (row, col) and checks that it was refused with the messages given and changed
    // nothing: neither the grid, nor the undo steps, nor the project's modified mark.
    void expectRefused(const char* what, int row, int col, const Op& op, const QStringList& messages) {
        const QByteArray grid = bytes();
        const int undo = m().fnGetUndoStack().fnUndoCount();
        m_boxes.m_texts.clear();
        m_host.m_nModified = 0;
        m().fnSetCursor(row, col < 0 ? -8 : col * 8);
        EXPECT_FALSE(op(m())) << what << " at " << row << "," << col;
        EXPECT_EQ(m_boxes.m_texts, messages) << what << " at " << row << "," << col;
        EXPECT_EQ(bytes(), grid) << what << " at " << row << "," << col;
        EXPECT_EQ(m().fnGetUndoStack().fnUndoCount(), undo) << what << " at " << row << "," << col;
        EXPECT_EQ(m_host.m_nModified, 0) << what << " at " << row << "," << col;
    }
};

Op simple(int cls) {
    return [cls](CLadderEditModel& m) { return m.fnInsertSimple(cls); };
}

Op typed(const char* line) {
    return [line](CLadderEditModel& m) {
        m.fnSetTyped(QString::fromLatin1(line));
        return m.fnCheckTypedCommand() && m.fnInsertElement();
    };
}

// Pastes the cells of the notation from the byte offset of row 0 to the end of its last row, as a
// copy of them gives them.
Op paste(const char* text, int off) {
    return [text, off](CLadderEditModel& m) {
        auto src = fnMakeLadder(QString::fromUtf8(text), 10, nullptr, 20);
        const STLadderClipInfo info = fnComputeClipInfo(0, off, src->fnGetLastUsedRow(), 80, 80);
        return m.fnPaste(fnEncodeClipBlock(fnMakeClipBlock(*src, info, 0, off, 1)));
    };
}

TEST_F(LadderRefusedEdit, AnElementAtTheRailOfATypedSecondRungNamesThatRung) {
    // Two rungs typed in the command entry, compiled and online with the program stopped.
    make("");
    m().fnSetCursor(0, 0);
    type({"LD X0.2", "OUT Y0.1", "LDI X0.3", "OUT MV0.5"});
    ASSERT_EQ(dump(0, 2), "X0.2 - - - - - - - - (Y0.1)\n/X0.3 - - - - - - - - (MV0.5)\n");
    m_host.m_bOnline = true;
    // A line or an inverter in place of the second rung's contact leaves the rung without a
    // condition: the message names rows 1 ~ 1, not the rung above whose cells were recomputed.
    const std::pair<const char*, Op> keys[] = {
        {"F8", simple(LE_HLINE)},
        {"F11", simple(LE_INV)},
        {"Alt+F3", simple(LE_NP)},
        {"Alt+F4", simple(LE_PN)},
        {"F9", [](CLadderEditModel& e) { return e.fnVerticalLine(false); }},
    };
    for (const auto& [key, op] : keys)
        expectRefused(key, 1, key[1] == '9' ? 1 : 0, op, {wrong(1, 1)});
    // After the refusals an edit that goes through marks the project, once.
    m().fnSetCursor(1, 0);
    m().fnSetPending(LE_LD, QStringLiteral("LD X0.4"));
    ASSERT_TRUE(m().fnInsertElement());
    EXPECT_EQ(m_host.m_nModified, 1);
}

TEST_F(LadderRefusedEdit, TheMessageNamesTheFirstAndLastRowOfTheEditsNetwork) {
    // Rungs of one, two and three rows: 0, 1 ~ 2, 3 ~ 5.
    const char* grid = "X0.2 - - - - - - - - (Y0.1)\n"
                       "X0.3 |X0.6 - - - - - - - (MV0.5)\n"
                       "X0.4\n"
                       "X0.5 |X1.0 - - - - - - - (Y0.2)\n"
                       "X0.7 |X1.1\n"
                       "X1.2";
    const Op del = [](CLadderEditModel& e) { return e.fnDeleteElement(); };
    const Op lineToCoil = paste("X0.1 - - - - - - - - (Y0.3)", 8);
    struct Case {
        const char* what;
        int row, col;
        Op op;
        int first, last;
    };
    const Case cases[] = {
        {"F8 on a rung's first row", 1, 0, simple(LE_HLINE), 1, 2},
        {"F8 on a rung's first row", 3, 0, simple(LE_HLINE), 3, 5},
        {"F8 on a branch row", 2, 0, simple(LE_HLINE), 1, 2},
        {"F8 on a rung's last row", 5, 0, simple(LE_HLINE), 3, 5},
        {"F11", 1, 0, simple(LE_INV), 1, 2},
        {"typed INV", 3, 0, typed("INV"), 3, 5},
        {"delete", 3, 0, del, 3, 5},
        {"paste", 1, 0, lineToCoil, 1, 2},
        {"paste", 4, 0, lineToCoil, 3, 5},
    };
    for (const Case& c : cases) {
        make(grid);
        expectRefused(c.what, c.row, c.col, c.op, {wrong(c.first, c.last)});
    }
    // A paste over two rungs names both: its first part ends rung 0, its second row replaces rung 1
    // with a line.
    make("X0.2 - - - - - - - - (Y0.1)\n"
         "X0.5 - - - - - - - - (Y0.2)\n"
         "X0.7 - - - - - - - - (Y0.3)");
    expectRefused("paste of two rows", 0, 9,
                  paste("X0.1 - - - - - - - - (Y0.4)\n- - - - - - - - - (Y0.5)", 72), {wrong(0, 1)});
    // In insert mode too: an inverter opened at the rail of the rung on rows 3 ~ 5.
    make(grid);
    CLadderEditModel::stFnSetInsertMode(true);
    expectRefused("F11 in insert mode", 3, 0, simple(LE_INV), {wrong(3, 5)});
}

TEST_F(LadderRefusedEdit, NoRefusedCommandMarksTheProject) {
    const char* wrapped = "X0.2 - - - - - - - - (Y0.1)\n"
                          "X0.0 - - - - - - - - &0\n"
                          "&0 - - - - - - - - (Y0.0)";
    const char* twoRungs = "X0.2 - - - - - - - - (Y0.1)\n"
                           "/X0.3 - - - - - - - - (MV0.5)";
    const char* branch = "X0.2 - - - - - - - - (Y0.1)\n"
                         "X0.0 |X0.1 - - - - - - - (Y0.0)\n"
                         ". X0.3 - - - - - - - (Y0.3)";
    struct Case {
        const char* what;
        const char* grid;
        int row, col;
        Op op;
        QStringList messages;
    };
    const Case cases[] = {
        {"contact on a wrap connector",
         wrapped,
         2,
         0,
         typed("LD X1.0"),
         {QStringLiteral("此位置無法插入1!2,0,112")}},
        {"contact in the label column",
         wrapped,
         1,
         -1,
         [](CLadderEditModel& e) {
             e.fnSetPending(LE_LD, QStringLiteral("LD X1.0"));
             return e.fnInsertElement();
         },
         {QStringLiteral("禁止插入裝置命令!!")}},
        {"typed text that names no element",
         wrapped,
         1,
         1,
         [](CLadderEditModel& e) {
             e.fnSetPending(LE_BOX, QStringLiteral("P"));
             return e.fnInsertElement();
         },
         {QStringLiteral("輸入錯誤!!")}},
        {"Alt+F9 into an empty row",
         twoRungs,
         1,
         1,
         [](CLadderEditModel& e) { return e.fnVerticalLine(true); },
         {QStringLiteral("列1 ~ 1 為錯誤的圖形")}},
        {"delete row inside a wrapped rung",
         wrapped,
         1,
         0,
         [](CLadderEditModel& e) { return e.fnDeleteRow(); },
         {QStringLiteral("列1 ~ 2 為錯誤的圖形")}},
        {"delete vertical line",
         branch,
         1,
         1,
         [](CLadderEditModel& e) { return e.fnDeleteVerticalLine(false); },
         {QStringLiteral("列1 ~ 2 為錯誤的圖形")}},
        {"delete",
         branch,
         1,
         0,
         [](CLadderEditModel& e) { return e.fnDeleteElement(); },
         {QStringLiteral("列1 ~ 2 為錯誤的圖形")}},
    };
    for (const Case& c : cases) {
        make(c.grid);
        expectRefused(c.what, c.row, c.col, c.op, c.messages);
    }
    // Delete vertical line and move down: the cursor moves, the project stays unmarked.
    make(branch);
    expectRefused("delete vertical line and move down", 1, 1,
                  [](CLadderEditModel& e) { return e.fnDeleteVerticalLine(true); },
                  {QStringLiteral("列1 ~ 2 為錯誤的圖形")});
    EXPECT_EQ(m().fnGetCurRow(), 2);
    // A refused insertion is counted, so a dialog that ends in one can tell.
    const int refused = m().fnGetRefusedInserts();
    expectRefused("F8", 1, 0, simple(LE_HLINE), {QStringLiteral("列1 ~ 2 為錯誤的圖形")});
    EXPECT_EQ(m().fnGetRefusedInserts(), refused + 1);
}

} // namespace
