/*
 * Exercises CVariableTableBase: how adding a record sets its area and marks the open project,
 * case-insensitive name look-ups against exact address look-ups, and symbol flag words. It also
 * covers init values, declaration lists, class word counts, object and copy names, column sorting,
 * and saving to and loading from storage streams. FakeProject counts modification marks, add
 * creates records with auto-addressing when no address is given, and referenceSort is the expected
 * order for the grid sort. Sort directions are static and shared between tables, so the sorting
 * tests reset them before and after.
 */
#include "model/VariableTable.h"

#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/StorageRoundTrip.h"
#include "model/DevAddr.h"
#include "model/tests/TypeFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {
using Rec = CVariableTableBase::Var_UserDB;

struct FakeProject : IOpenProject {
    int nModified = 0;
    FakeProject() { fnSetOpenProject(this); }
    ~FakeProject() override { fnSetOpenProject(nullptr); }
    // A bool adds 0 or 1, so only calls that mark the project as modified are counted.
    void fnSetModified(bool b) override { nModified += b; }
    void fnSetNeedCompile(bool) override {}
};

Rec* add(CVariableTableBase& t, const QString& name, const QString& type = "INT",
         const QString& addr = QString(), bool bRetain = false, const QString& init = "0") {
    // An empty address turns auto-addressing on; the area is then chosen by the table from type
    // and retain.
    return t.fnAddVar(false, name, CVarType::VT_VAR, addr.isEmpty(), addr, QString(), bRetain, type,
                      QString(), init, nullptr, 0, false, 0.0);
}

QStringList names(const CVariableTableBase& t) {
    QStringList l;
    for (const Rec* r : t.fnGetList())
        l << r->fnGetName();
    return l;
}
} // namespace

TEST(VariableTable, AddSetsAreaAndMarksProject) {
    FakeProject project;
    // Clears the toolbar state so that no monitor mode left by another test suppresses the
    // modification marks counted here.
    CToolbarStatus::stFnResetInstance();
    CVariableTableBase t;
    struct Case {
        const char* type;
        const char* addr;
        bool retain;
        int area;
    };
    // Retained BOOL goes to MH and other retained types to DH, while anything not retained goes to
    // DV. An explicit address sets the area from its prefix, with the lower-case "x1.2" still
    // giving X, and "R1" gives -1.
    const Case cases[] = {
        {"BOOL", "", true, DEV_AREA_MH},    {"INT", "", true, DEV_AREA_DH},
        {"BOOL", "", false, DEV_AREA_DV},   {"DINT", "", false, DEV_AREA_DV},
        {"BOOL", "x1.2", true, DEV_AREA_X}, {"INT", "R1", false, -1},
    };
    int i = 0;
    for (const Case& c : cases) {
        Rec* r = add(t, QStringLiteral("v%1").arg(i++), c.type, c.addr, c.retain);
        EXPECT_EQ(r->nArea, c.area) << c.type << " " << c.addr << " " << c.retain;
        EXPECT_EQ(r->fnGetTable(), &t);
    }
    // Each of the six adds marked the project once.
    EXPECT_EQ(project.nModified, 6);
    // With the monitor on, adding a record leaves the project unmarked.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    add(t, "quiet");
    EXPECT_EQ(project.nModified, 6) << "values change under the monitor without an edit";
    CToolbarStatus::stFnResetInstance();
    t.fnRemoveVar(nullptr);
    EXPECT_EQ(project.nModified, 7) << "removing marks the project even when nothing is removed";
}

TEST(VariableTable, CaseInsensitiveNamesExactAddressLookups) {
    CVariableTableBase t;
    Rec* motor = add(t, "MOTOR_1", "ARRAY [5] OF INT", "DV10");
    // fnFindVar ignores case and strips an index suffix, so "Motor_1[3]" finds the array record,
    // while a mere prefix such as "Motor" finds nothing.
    EXPECT_EQ(t.fnFindVar("Motor_1[3]"), motor);
    EXPECT_EQ(t.fnFindVar("motor_1"), motor);
    EXPECT_EQ(t.fnGetVarAddress("motor_1"), QString()) << "addresses are looked up by the exact name";
    EXPECT_EQ(t.fnGetVarAddress("MOTOR_1"), "DV10");
    // The second argument is a record to leave out, so a name used only by that record counts as
    // free.
    EXPECT_TRUE(t.fnIsNameUsed("Motor_1", nullptr));
    EXPECT_FALSE(t.fnIsNameUsed("Motor_1", motor));
    EXPECT_EQ(t.fnFindVar("Motor"), nullptr);

    // Renaming moves the record in the index.
    motor->fnSetName("Drive");
    // After a rename the old name no longer finds the record and the new one does in any case.
    EXPECT_EQ(t.fnFindVar("MOTOR_1"), nullptr);
    EXPECT_EQ(t.fnFindVar("DRIVE"), motor);
    motor->fnSetName("DRIVE");
    EXPECT_EQ(t.fnGetVarAddress("DRIVE"), "DV10");

    // With two records of one name in different case, the earlier one in table order answers.
    Rec* b = add(t, "speed", "INT", "DV1");
    Rec* a = add(t, "Speed", "INT", "DV2");
    // Both names fold to SPEED, so the record earlier in table order answers, while the exact-name
    // address look-up still tells them apart.
    EXPECT_EQ(t.fnFindVar("SPEED"), b);
    EXPECT_EQ(t.fnGetVarAddress("Speed"), "DV2");
    // Upper-case letters sort before lower-case, so after this sort "Speed" comes before "speed"
    // and now answers the folded look-up.
    t.fnSortByColumn(1, false); // "DRIVE" < "Speed" < "speed"
    EXPECT_EQ(t.fnFindVar("SPEED"), a);
    t.fnRemoveVar(a);
    EXPECT_EQ(t.fnFindVar("SPEED"), b);
    EXPECT_EQ(t.fnGetCount(), 2);
    // Deleting a record takes it out of its table, so the count falls from 2 to 1 and the name
    // stops answering.
    delete b;
    EXPECT_EQ(t.fnFindVar("SPEED"), nullptr);
    EXPECT_EQ(t.fnGetCount(), 1);
    t.fnDeleteAll();
    EXPECT_EQ(t.fnFindVar("speed"), nullptr);
}

// Moving a record keeps the list and the look-up order together: of two names in different case
// the one now earlier answers.
TEST(VariableTable, MoveRecordOnePlace) {
    CVariableTableBase t;
    CVariableTableBase other;
    Rec* b = add(t, "speed");
    Rec* x = add(t, "x");
    Rec* a = add(t, "Speed");
    // Moves that would leave the list fail: the first record up, the last down, a record of
    // another table, and x from index 1 by two to index 3 of a three-record list.
    EXPECT_FALSE(t.fnMoveVar(b, -1));
    EXPECT_FALSE(t.fnMoveVar(a, +1));
    EXPECT_FALSE(other.fnMoveVar(a, -1));
    EXPECT_FALSE(t.fnMoveVar(x, 2));
    // Trace: [speed, x, Speed] becomes [speed, Speed, x] and then [Speed, speed, x]. Once Speed is
    // first it answers SPEED, and moving it back down hands the answer to speed again.
    EXPECT_TRUE(t.fnMoveVar(a, -1));
    EXPECT_EQ(names(t), (QStringList{"speed", "Speed", "x"}));
    EXPECT_TRUE(t.fnMoveVar(a, -1));
    EXPECT_EQ(names(t), (QStringList{"Speed", "speed", "x"}));
    EXPECT_EQ(t.fnFindVar("SPEED"), a);
    EXPECT_TRUE(t.fnMoveVar(a, +1));
    EXPECT_EQ(t.fnFindVar("SPEED"), b);
    EXPECT_EQ(t.fnGetList().fnGetAt(1), a);
}

TEST(VariableTable, ResolveSymbolFlagWords) {
    CVariableTableBase t;
    struct Case {
        const char* type;
        const char* addr;
        int flags;
    };
    // Each row pairs a type and address with the whole flag word fnResolveSymbol is expected to
    // return for it.
    const Case cases[] = {
        {"BOOL", "MV1.2", 0x4000 + 0x8000 + 0x800000 + 0x100008},
        {"INT", "MV1", 0x4000 + 0x10000 + 0x800000 + 0x80},
        {"BOOL", "MH1.2", 0xC000 + 0x2000 + 0x100004},
        {"DINT", "MH1", 0x4000 + 0x20000 + 0x2000 + 0x80},
        {"BOOL", "X0.1", 0xC000 + 0x100010},
        {"BOOL", "Y0.1", 0xC000 + 0x100020},
        {"BOOL", "DH3.1", 0xC000 + 0x100000 + 0x802},
        {"REAL48", "DH3", 0x4000 + 0x40000 + 0x100000 + 0x880},
        {"BOOL", "DV3.1", 0xC000 + 0x1000 + 0x100001},
        {"INT", "DV3", 0x4000 + 0x10000 + 0x1000 + 0x80},
        {"ARRAY [4] OF BOOL", "DV3.0", 0xC000 + 0x1000 + 0x80}, // "BOOL" of the area means the whole type
        {"BOOL", "SM1.1", 0xC000 + 0x100040},
        {"INT", "T1", 0xC000 + 0x100100},
        {"DINT", "CU1", 0xC000 + 0x100200},
        {"INT", "CD1", 0xC000 + 0x100400},
        {"INT", "K1", 0x4000 + 0x10000},
        {"MY_CD", "DV9", 0x4000 + 0x1000 + 0x80},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Var%1").arg(i++);
        add(t, name, c.type, c.addr);
        // The symbol is passed lower-cased and is rewritten in place to the declared spelling, so
        // both the case-insensitive find and the rewrite are checked.
        QString sym = name.toLower();
        EXPECT_EQ(t.fnResolveSymbol(sym, nullptr), c.flags) << c.type << " " << c.addr;
        EXPECT_EQ(sym, name);
    }
    Rec* arr = add(t, "Arr", "ARRAY [5] OF INT", "DV100");
    QString sym = "arr[4]";
    // A valid element of an ARRAY [5] OF INT at DV gives the same word as a plain INT at DV, and
    // the index is kept in the rewritten "Arr[4]".
    EXPECT_EQ(t.fnResolveSymbol(sym, nullptr), 0x4000 + 0x10000 + 0x1000 + 0x80);
    EXPECT_EQ(sym, "Arr[4]");
    // Index 5 is past the end, so the result is 0 and the symbol is left as written.
    sym = "Arr[5]";
    EXPECT_EQ(t.fnResolveSymbol(sym, nullptr), 0) << "index out of range";
    EXPECT_EQ(sym, "Arr[5]");
    // Index 0 resolves, and the rewritten symbol drops the index and keeps only "Arr".
    sym = "arr[0]";
    EXPECT_NE(t.fnResolveSymbol(sym, nullptr), 0);
    EXPECT_EQ(sym, "Arr");
    sym = "arr";
    // With the only matching record passed as the one to ignore, nothing resolves.
    EXPECT_EQ(t.fnResolveSymbol(sym, arr), 0) << "the record to ignore";
    sym = "nobody";
    EXPECT_EQ(t.fnResolveSymbol(sym, nullptr), 0);
}

TEST(VariableTable, InitValuesDeclarationsAndClassWords) {
    CFakeUserTypes userTypes;
    CFakeClasses classes;
    CVariableTableBase t;
    // Init texts are comma-separated items with zero-based indexes. A name without an index reads
    // the first item, an index past the element count gives -1, and the name must match exactly.
    add(t, "Arr", "ARRAY [3] OF INT", "DV1", false, "1,2(7)");
    add(t, "Gain", "ARRAY [2] OF REAL48", "DV10", false, "1.5,2.25");
    Rec* axis = add(t, "Ax", "Axis_Cls", "DV20", false, "0");
    // A comment of spaces only counts as blank and adds no suffix to the declaration list below.
    axis->strComment = "  ";
    Rec* p = t.fnAddVar(false, "Ptr", CVarType::VT_VAR_IN_OUT, true, QString(), "by ref", false,
                        "ARRAY [4] OF DINT", "DINT", "0", nullptr, 0, false, 0.0);
    p->strComment = "by ref";
    EXPECT_DOUBLE_EQ(t.fnGetInitValue("Arr[2]"), 7.0);
    EXPECT_DOUBLE_EQ(t.fnGetInitValue("Arr"), 1.0);
    EXPECT_DOUBLE_EQ(t.fnGetInitValue("Arr[3]"), -1.0);
    EXPECT_DOUBLE_EQ(t.fnGetInitValue("arr[1]"), -1.0) << "exact name";
    EXPECT_DOUBLE_EQ(t.fnGetInitValue("Gain[1]"), 2.25);

    QStringList decl;
    // The list is replaced on each call, so the second call leaves only two names in it. A
    // non-blank comment is appended in (* *).
    t.fnGetDeclList(decl, QString());
    EXPECT_EQ(decl, (QStringList{"Arr", "Gain", "Ax", "Ptr(*by ref*)"}));
    // The INT filter keeps Arr, whose elements are INT, and the object instance Ax. It leaves out
    // Gain and Ptr, whose types are REAL48 and DINT arrays.
    t.fnGetDeclList(decl, "INT");
    EXPECT_EQ(decl, (QStringList{"Arr", "Ax"})) << "object instances are always listed";
    // The base type is found inside an ARRAY ... OF type and compared with case kept.
    EXPECT_TRUE(t.fnIsBaseTypeUsed("REAL48"));
    EXPECT_FALSE(t.fnIsBaseTypeUsed("real48"));

    // Words of the VAR records in table order: 3 for three INT elements, 6 for two REAL48
    // elements, and 12, the size of Axis_Cls as reported by CFakeClasses.
    EXPECT_EQ(t.fnGetClassWords(CVarType::VT_VAR), 3 + 6 + 12);
    EXPECT_EQ(t.fnGetClassWords(CVarType::VT_VAR_IN_OUT), 4) << "element count, not words";
    EXPECT_EQ(t.fnGetClassWords(CVarType::VT_VAR_INPUT), 0);
}

TEST(VariableTable, ObjectInstancesAndCopyNames) {
    CVariableTableBase device, pou;
    add(device, "c_1");
    add(pou, "C_2");
    // The lowest free suffix from 1 up is taken, checked against both tables without case: c_1 and
    // C_2 are taken, so C_3. Without the device table C_1 is free.
    EXPECT_EQ(pou.fnAddObjectVar("C", &device), "C_3");
    const Rec* r = pou.fnFindVar("C_3");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nClass, CVarType::VT_VAR);
    EXPECT_TRUE(r->bAutoAddr);
    EXPECT_EQ(r->strComment, "C");
    EXPECT_EQ(r->strType, "C");
    EXPECT_EQ(r->nSavedInt, 1);
    EXPECT_EQ(r->nArea, DEV_AREA_DV);
    EXPECT_EQ(r->strInitValue, "0");
    EXPECT_EQ(pou.fnAddObjectVar("C", nullptr), "C_1");

    CVariableTableBase t;
    Rec* speed = add(t, "Speed");
    // A name used only by the record itself is kept.
    EXPECT_EQ(t.fnMakeCopyName("Speed", speed), "Speed");
    const QString first = t.fnMakeCopyName("Speed", nullptr);
    EXPECT_EQ(first, "Speed_CopyOf_1");
    add(t, first);
    // "SPEED_CopyOf_1" clashes with "Speed_CopyOf_1" once case is ignored, so the next free
    // number, 2, is used.
    EXPECT_EQ(t.fnMakeCopyName("SPEED", nullptr), "SPEED_CopyOf_2");
}

TEST(VariableTable, RecordOperationsAndClassNames) {
    CVariableTableBase t;
    Rec* a = add(t, "A", "ARRAY [3] OF INT", "DV1", false, "1,2,3");
    a->defs.fnAddTail(new VAR_DEF("ON", "1"));
    a->nUseCount = 4;
    a->bApiBool = true;
    Rec* b = add(t, "B");
    // The copy takes the name and every field of a, and gets its own VAR_DEF nodes rather than
    // a's. The table index follows the rename, so "B" no longer finds it.
    b->fnCopyFrom(*a);
    EXPECT_EQ(b->fnGetName(), "A");
    EXPECT_EQ(b->strInitValue, "1,2,3");
    EXPECT_EQ(b->nUseCount, 4);
    EXPECT_TRUE(b->bApiBool);
    ASSERT_EQ(b->defs.fnGetCount(), 1);
    EXPECT_NE(b->defs.fnGetHead(), a->defs.fnGetHead());
    EXPECT_EQ(b->defs.fnGetHead()->strFirst, "ON");
    EXPECT_EQ(t.fnFindVar("B"), nullptr);

    // Items are replaced by zero-based index and may become empty. An index at or past the item
    // count fails and leaves the text as it was.
    EXPECT_TRUE(a->fnSetInitItem(2, "9"));
    EXPECT_EQ(a->strInitValue, "1,2,9");
    EXPECT_TRUE(a->fnSetInitItem(0, ""));
    EXPECT_EQ(a->strInitValue, ",2,9");
    EXPECT_FALSE(a->fnSetInitItem(3, "4"));
    EXPECT_EQ(a->strInitValue, ",2,9");

    a->strComment = "(*PrTable*)";
    EXPECT_TRUE(a->fnIsPrTableVar());
    EXPECT_FALSE(a->fnIsPrIdxVar());
    a->strComment = "(*PrIdx*)";
    EXPECT_TRUE(a->fnIsPrIdxVar());

    const char* classNames[] = {"VAR", "VAR_INPUT", "VAR_OUTPUT", "VAR_IN_OUT", "VAR_DEVICE"};
    // Class numbers 1 to 5 map to these names and back. The name match keeps case, and numbers
    // outside 1 to 5 give an empty name.
    for (int v = 1; v <= 5; ++v) {
        EXPECT_EQ(fnGetVarTypeByName(classNames[v - 1]), v);
        EXPECT_EQ(fnGetVarTypeName(v), classNames[v - 1]);
    }
    EXPECT_EQ(fnGetVarTypeByName("var"), 0);
    EXPECT_EQ(fnGetVarTypeName(0), QString());
    EXPECT_EQ(fnGetVarTypeName(6), QString());
}

namespace {
// The grid's sort written out as the insertion it is: each record moves before the first
// earlier record it is out of order with.
QStringList referenceSort(const CVariableTableBase& t, bool descending,
                          const std::function<bool(const Rec*, const Rec*)>& greater) {
    std::vector<const Rec*> v;
    for (const Rec* r : t.fnGetList())
        v.push_back(r);
    for (size_t i = 1; i < v.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            // Ascending moves a record before the first earlier one that is greater, which keeps
            // equal records in order. Descending moves it before the first earlier one that is not
            // greater, so equal records swap: keys [1, 1] sorted descending put the second first.
            const bool outOfOrder = descending ? !greater(v[j], v[i]) : greater(v[j], v[i]);
            if (outOfOrder) {
                const Rec* r = v[i];
                v.erase(v.begin() + static_cast<long>(i));
                v.insert(v.begin() + static_cast<long>(j), r);
                break;
            }
        }
    }
    QStringList l;
    for (const Rec* r : v)
        l << r->fnGetName();
    return l;
}
} // namespace

TEST(VariableTable, SortingMatchesTheInsertionOrder) {
    CVariableTableBase::stFnResetSortDirections();
    // The fixed seed gives the same 60 records on every run, with random areas, auto-addressing,
    // comments, retain, types, use counts and the thirteenth fnAddVar argument.
    std::mt19937 rng(7);
    CVariableTableBase t;
    const char* areas[] = {"DV", "DH", "MV", "X", "R"};
    for (int i = 0; i < 60; ++i) {
        const int k = static_cast<int>(rng() % 5);
        const bool bAuto = rng() % 4 == 0;
        Rec* r = t.fnAddVar(false, QStringLiteral("n%1").arg(i), 1, bAuto,
                            QStringLiteral("%1%2").arg(areas[k]).arg(rng() % 4),
                            QStringLiteral("c%1").arg(rng() % 3), rng() % 2, rng() % 2 ? "INT" : "DINT",
                            QString(), "0", nullptr, 0, rng() % 3 == 0, 0.0);
        r->nUseCount = static_cast<int>(rng() % 3);
    }
    // One strict greater-than per column 0 to 6. Column 0 orders on bNotSaved, and column 2
    // compares auto-addressed records as if their address were empty.
    const std::function<bool(const Rec*, const Rec*)> greater[] = {
        [](const Rec* a, const Rec* b) { return !a->bNotSaved && b->bNotSaved; },
        [](const Rec* a, const Rec* b) { return a->fnGetName() > b->fnGetName(); },
        [](const Rec* a, const Rec* b) {
            return fnDevAddrGreater(a->bAutoAddr ? QString() : a->strAddress,
                                    b->bAutoAddr ? QString() : b->strAddress);
        },
        [](const Rec* a, const Rec* b) { return a->strType > b->strType; },
        [](const Rec* a, const Rec* b) { return a->bRetain && !b->bRetain; },
        [](const Rec* a, const Rec* b) { return a->nUseCount > b->nUseCount; },
        [](const Rec* a, const Rec* b) { return a->strComment > b->strComment; },
    };
    // The direction after each call: toggles flip it, and it starts at 0.
    int dir[7] = {};
    for (int col = 0; col < 7; ++col) {
        // Each column is sorted once with its current direction and then twice with a toggle.
        // Directions are kept per column, so each column starts ascending however the others were
        // left.
        for (bool toggle : {false, true, true}) {
            if (toggle)
                dir[col] ^= 1;
            // The expected order is taken from the current order before sorting, because ties keep
            // or reverse the order the table already has.
            const QStringList want = referenceSort(t, dir[col] == 1, greater[col]);
            t.fnSortByColumn(col, toggle);
            EXPECT_EQ(names(t), want) << "column " << col << " direction " << dir[col];
        }
    }
    // Leaves the static directions ascending for any later test.
    CVariableTableBase::stFnResetSortDirections();
}

TEST(VariableTable, SortingTwiceWithToggleReverses) {
    CVariableTableBase::stFnResetSortDirections();
    CVariableTableBase t;
    for (const char* n : {"b", "d", "a", "c"})
        add(t, n);
    t.fnSortByColumn(1, false);
    EXPECT_EQ(names(t), (QStringList{"a", "b", "c", "d"}));
    // A toggle flips the column's direction before sorting, so two toggles return to ascending.
    t.fnSortByColumn(1, true);
    EXPECT_EQ(names(t), (QStringList{"d", "c", "b", "a"}));
    t.fnSortByColumn(1, true);
    EXPECT_EQ(names(t), (QStringList{"a", "b", "c", "d"}));
    t.fnSortByColumn(9, true); // no such column: nothing changes
    EXPECT_EQ(names(t), (QStringList{"a", "b", "c", "d"}));
    CVariableTableBase::stFnResetSortDirections();
}

namespace {
void fillEveryField(CVariableTableBase& t) {
    const int classes[] = {CVarType::VT_VAR, CVarType::VT_VAR_INPUT, CVarType::VT_VAR_OUTPUT,
                           CVarType::VT_VAR_IN_OUT, CVarType::VT_VAR_DEVICE};
    int i = 0;
    for (int c : classes) {
        // Five records, one per variable class, each with a non-ASCII name, the ARRAY [2] OF INT
        // type and init "1,2". Only record 1 is auto-addressed and records 0 and 3 are retained.
        // Only the VAR_IN_OUT record gets the pointer type BOOL, and record i carries i VAR_DEF
        // pairs, so record 4 has four.
        Rec* r =
            t.fnAddVar(i % 2, QStringLiteral("変数_%1").arg(i), c, i == 1, QStringLiteral("DV%1").arg(i * 10),
                       QStringLiteral("comment %1").arg(i), i % 3 == 0, "ARRAY [2] OF INT",
                       c == CVarType::VT_VAR_IN_OUT ? "BOOL" : QString(), "1,2", nullptr, i * 7, false, 1.5);
        for (int k = 0; k < i; ++k)
            r->defs.fnAddTail(new VAR_DEF(QStringLiteral("K%1").arg(k), QStringLiteral("%1").arg(k * 100)));
        ++i;
    }
}

void expectSameSaved(const CVariableTableBase& a, const CVariableTableBase& b) {
    // Only the saved records of the first table are compared, in order, with every record of the
    // loaded one. An auto-addressed address must come back empty, and no loaded record may be
    // marked unsaved.
    QList<const Rec*> la, lb;
    for (const Rec* r : a.fnGetList())
        if (!r->bNotSaved)
            la << r;
    for (const Rec* r : b.fnGetList())
        lb << r;
    ASSERT_EQ(la.size(), lb.size());
    for (qsizetype i = 0; i < la.size(); ++i) {
        const Rec& x = *la[i];
        const Rec& y = *lb[i];
        EXPECT_EQ(x.fnGetName(), y.fnGetName());
        EXPECT_EQ(x.nClass, y.nClass);
        EXPECT_EQ(x.bAutoAddr, y.bAutoAddr);
        EXPECT_EQ(x.bAutoAddr ? QString() : x.strAddress, y.strAddress);
        EXPECT_EQ(x.strComment, y.strComment);
        EXPECT_EQ(x.bRetain, y.bRetain);
        EXPECT_EQ(x.nArea, y.nArea);
        EXPECT_EQ(x.strType, y.strType);
        EXPECT_EQ(x.strInitValue, y.strInitValue);
        EXPECT_EQ(x.nSavedInt, y.nSavedInt);
        EXPECT_EQ(x.strPtrType, y.strPtrType);
        EXPECT_EQ(x.bApiBool, y.bApiBool);
        EXPECT_FALSE(y.bNotSaved);
        ASSERT_EQ(x.defs.fnGetCount(), y.defs.fnGetCount());
        for (int k = 0; k < x.defs.fnGetCount(); ++k) {
            EXPECT_EQ(x.defs.fnGetAt(k)->strFirst, y.defs.fnGetAt(k)->strFirst);
            EXPECT_EQ(x.defs.fnGetAt(k)->strSecond, y.defs.fnGetAt(k)->strSecond);
        }
    }
}
} // namespace

TEST(VariableTableStorage, RoundTripOfGlobalAndLocalTables) {
    CVariableTableBase global;
    fillEveryField(global);
    Rec* hidden = add(global, "Generated");
    hidden->bNotSaved = true;
    // The auto-addressed record's allocated address is not written, so it must load as empty.
    global.fnFindVar("変数_1")->strAddress = "DV300"; // filled by the allocation, saved empty

    // A device keeps its global table in its own storage, a POU its local table in "VarMap";
    // both go through a whole compound file here.
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(global.fnSave(root.get()), S_OK);
    CStoragePtr varMap;
    ASSERT_EQ(fnCreateStorage(root.get(), "VarMap", varMap), S_OK);
    CVariableTableBase local;
    add(local, "Local1", "DINT", "DH4", true, "-5");
    ASSERT_EQ(local.fnSave(varMap.get()), S_OK);
    CStoragePtr back;
    // fnThroughFile writes the whole compound file out and reads it back into back, including the
    // VarMap substorage.
    ASSERT_EQ(fnThroughFile(*root, back), S_OK);
    CVariableTableBase global2;
    ASSERT_EQ(global2.fnLoad(back.get(), nullptr), S_OK);
    expectSameSaved(global, global2);
    EXPECT_EQ(global2.fnFindVar("変数_1")->strAddress, QString());
    EXPECT_EQ(global2.fnFindVar("Generated"), nullptr);
    // This name differs from the stored one in a single character variant, and the
    // case-insensitive look-up does not treat the two as equal.
    EXPECT_EQ(global2.fnFindVar("变数_4"), nullptr);
    EXPECT_NE(global2.fnFindVar("変数_4"), nullptr);

    CStoragePtr varMap2;
    ASSERT_EQ(fnOpenStorage(back.get(), "VarMap", varMap2), S_OK);
    CVariableTableBase local2;
    ASSERT_EQ(local2.fnLoad(varMap2.get(), nullptr), S_OK);
    expectSameSaved(local, local2);

    // Saving again gives the same bytes.
    CStoragePtr again = CStorage::fnCreateRoot();
    // Saving the loaded table must give the four streams byte for byte as the first save did.
    ASSERT_EQ(global2.fnSave(again.get()), S_OK);
    for (const char* s : {"Variable", "VAR_DEF", "VAR_PtrType", "VAR_API_BOOL"}) {
        QByteArray x, y;
        ASSERT_EQ(root->fnReadStream(s, x), S_OK);
        ASSERT_EQ(again->fnReadStream(s, y), S_OK);
        EXPECT_EQ(x, y) << s;
    }
    // Saving with no storage fails with E_FAIL.
    EXPECT_EQ(global.fnSave(nullptr), E_FAIL);
}

TEST(VariableTableStorage, OnlyUnsavedRecordsWriteEmptyStreams) {
    CVariableTableBase t;
    add(t, "a")->bNotSaved = true;
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(t.fnSave(root.get()), S_OK);
    QByteArray b;
    ASSERT_EQ(root->fnReadStream("Variable", b), S_OK);
    // The unsaved record is left out entirely, so the stream holds only four zero bytes and the
    // other three streams are empty.
    EXPECT_EQ(b, QByteArray(4, '\0'));
    for (const char* s : {"VAR_DEF", "VAR_PtrType", "VAR_API_BOOL"}) {
        ASSERT_EQ(root->fnReadStream(s, b), S_OK) << s;
        EXPECT_TRUE(b.isEmpty()) << s;
    }
}

// A record with every text empty is the smallest one stored (34 bytes); a table of such
// records is as valid as any other.
TEST(VariableTableStorage, RecordsWithEmptyTextsRoundTrip) {
    CVariableTableBase t;
    for (int i = 0; i < 3; ++i)
        t.fnAddVar(false, QString(), CVarType::VT_VAR, true, QString(), QString(), false, QString(),
                   QString(), QString(), nullptr, 0, false, 0.0);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(t.fnSave(root.get()), S_OK);
    QByteArray b;
    ASSERT_EQ(root->fnReadStream("Variable", b), S_OK);
    // Four bytes before the records, then 34 bytes for each empty record.
    EXPECT_EQ(b.size(), 4 + 3 * 34);
    CVariableTableBase back;
    ASSERT_EQ(back.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_EQ(back.fnGetCount(), 3);
}

TEST(VariableTableStorage, OlderFilesWithoutLaterStreams) {
    CVariableTableBase t;
    fillEveryField(t);
    CStoragePtr full = CStorage::fnCreateRoot();
    ASSERT_EQ(t.fnSave(full.get()), S_OK);
    auto copyStreams = [&](std::initializer_list<const char*> streams) {
        CStoragePtr s = CStorage::fnCreateRoot();
        for (const char* n : streams) {
            QByteArray b;
            EXPECT_EQ(full->fnReadStream(n, b), S_OK);
            EXPECT_EQ(s->fnWriteStream(n, b), S_OK);
        }
        return s;
    };

    CVariableTableBase a;
    // With only the Variable stream, the records load with no VAR_DEF pairs, an empty pointer type
    // and bApiBool off.
    ASSERT_EQ(a.fnLoad(copyStreams({"Variable"}).get(), nullptr), S_OK);
    ASSERT_EQ(a.fnGetCount(), 5);
    for (const Rec* r : a.fnGetList()) {
        EXPECT_TRUE(r->defs.fnIsEmpty());
        EXPECT_EQ(r->strPtrType, QString());
        EXPECT_FALSE(r->bApiBool);
    }
    CVariableTableBase b;
    ASSERT_EQ(b.fnLoad(copyStreams({"Variable", "VAR_DEF"}).get(), nullptr), S_OK);
    ASSERT_EQ(b.fnGetCount(), 5);
    EXPECT_EQ(b.fnGetList().fnGetAt(4)->defs.fnGetCount(), 4);
    // When VAR_DEF is present but VAR_PtrType is not, every record loads with pointer type INT.
    for (const Rec* r : b.fnGetList())
        EXPECT_EQ(r->strPtrType, "INT");
    CVariableTableBase c;
    ASSERT_EQ(c.fnLoad(copyStreams({"Variable", "VAR_DEF", "VAR_PtrType"}).get(), nullptr), S_OK);
    EXPECT_EQ(c.fnGetList().fnGetAt(3)->strPtrType, "BOOL");
    for (const Rec* r : c.fnGetList())
        EXPECT_FALSE(r->bApiBool);

    CVariableTableBase none;
    // A storage with no Variable stream fails with STG_E_FILENOTFOUND.
    EXPECT_EQ(none.fnLoad(CStorage::fnCreateRoot().get(), nullptr), STG_E_FILENOTFOUND);
}

TEST(VariableTableStorage, DamagedStreamsAreRejectedWithoutChange) {
    CVariableTableBase t;
    fillEveryField(t);
    CStoragePtr full = CStorage::fnCreateRoot();
    ASSERT_EQ(t.fnSave(full.get()), S_OK);
    QByteArray variable, varDef;
    ASSERT_EQ(full->fnReadStream("Variable", variable), S_OK);
    ASSERT_EQ(full->fnReadStream("VAR_DEF", varDef), S_OK);

    auto withStream = [&](const char* name, const QByteArray& bytes) {
        CStoragePtr s = CStorage::fnCreateRoot();
        for (const char* n : {"Variable", "VAR_DEF", "VAR_PtrType", "VAR_API_BOOL"}) {
            QByteArray b;
            full->fnReadStream(n, b);
            // Copies all four streams from the good save and swaps in the given bytes for the one
            // named stream.
            s->fnWriteStream(n, qstrcmp(n, name) == 0 ? bytes : b);
        }
        return s;
    };
    // The first four bytes, which hold zero for an empty table, are overwritten here to give a
    // huge and a negative record count.
    QByteArray hugeCount = variable;
    hugeCount[0] = '\xff';
    hugeCount[1] = '\xff';
    hugeCount[2] = '\xff';
    hugeCount[3] = '\x7f';
    QByteArray negative = variable;
    negative[3] = '\x80';
    QByteArray hugePairs = varDef;
    hugePairs[0] = '\x00';
    hugePairs[1] = '\x00';
    hugePairs[2] = '\x00';
    hugePairs[3] = '\x10';
    const struct {
        const char* stream;
        QByteArray bytes;
    } cases[] = {
        {"Variable", hugeCount},
        {"Variable", negative},
        {"Variable", variable.left(variable.size() - 1)},
        {"Variable", variable.left(40)},
        {"VAR_DEF", hugePairs},
        {"VAR_DEF", varDef.left(varDef.size() - 2)},
        {"VAR_PtrType", QByteArray(3, '\0')},
        {"VAR_API_BOOL", QByteArray(2, '\0')},
    };
    for (const auto& c : cases) {
        CVariableTableBase target;
        add(target, "Existing");
        // Every damaged load must fail and leave the table's existing record as the only one, so
        // nothing is replaced before the streams check out.
        EXPECT_TRUE(fnFailed(target.fnLoad(withStream(c.stream, c.bytes).get(), nullptr))) << c.stream;
        EXPECT_EQ(names(target), QStringList{"Existing"}) << c.stream;
    }
}

TEST(VariableTableStorage, TenThousandVariables) {
    CVariableTableBase t;
    for (int i = 0; i < 10000; ++i)
        t.fnAddVar(false, QStringLiteral("Var_%1").arg(i), CVarType::VT_VAR, i % 2,
                   QStringLiteral("DV%1").arg(i), QStringLiteral("row %1").arg(i), false,
                   i % 3 ? "INT" : "ARRAY [4] OF DINT", QString(), "0", nullptr, 0, false, 0.0);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(t.fnSave(root.get()), S_OK);
    CStoragePtr back;
    ASSERT_EQ(fnThroughFile(*root, back), S_OK);
    CVariableTableBase t2;
    ASSERT_EQ(t2.fnLoad(back.get(), nullptr), S_OK);
    ASSERT_EQ(t2.fnGetCount(), 10000);
    // The look-up ignores case, so "VAR_9999" finds Var_9999.
    EXPECT_EQ(t2.fnFindVar("VAR_9999")->strComment, "row 9999");
    EXPECT_EQ(t2.fnGetVarAddress("Var_4000"), "DV4000");
    // Odd-numbered records are auto-addressed and their addresses are not saved, so Var_4001 comes
    // back empty while Var_4000 keeps DV4000.
    EXPECT_EQ(t2.fnGetVarAddress("Var_4001"), QString());
}

// A loaded table is searched first after changes: renames, removals, records moved in or out and
// records added before that first look-up are all found as they stand, and so are later ones.
TEST(VariableTableStorage, ChangesBeforeTheFirstLookupOfALoadedTable) {
    CVariableTableBase t;
    for (const char* name : {"MOTOR_1", "speed", "gone", "leaving"})
        add(t, name);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(t.fnSave(root.get()), S_OK);
    CVariableTableBase back, other;
    ASSERT_EQ(back.fnLoad(root.get(), nullptr), S_OK);
    auto at = [&back](int i) { return back.fnGetList().fnGetAt(i); };
    Rec* motor = at(0);
    Rec* speed = at(1);
    Rec* leaving = at(3);
    motor->fnSetName("Drive");
    // Deleting a loaded record takes it out of its table before any look-up has run.
    delete at(2);
    // Appending a record to another table takes it out of this one, so leaving is found only in
    // other and Moved only in back.
    other.fnAppendVar(leaving);
    Rec* moved = add(other, "Moved");
    back.fnAppendVar(moved);

    EXPECT_EQ(back.fnFindVar("MOTOR_1"), nullptr);
    EXPECT_EQ(back.fnFindVar("drive"), motor);
    EXPECT_EQ(back.fnFindVar("GONE"), nullptr);
    EXPECT_EQ(back.fnFindVar("leaving"), nullptr);
    EXPECT_EQ(other.fnFindVar("LEAVING"), leaving);
    EXPECT_EQ(back.fnFindVar("MOVED"), moved);
    EXPECT_EQ(other.fnFindVar("moved"), nullptr);

    // A rename after the first look-up must also update the index.
    speed->fnSetName("Rate");
    EXPECT_EQ(back.fnFindVar("SPEED"), nullptr);
    EXPECT_EQ(back.fnFindVar("rate"), speed);
    back.fnDeleteAll();
    EXPECT_EQ(back.fnFindVar("rate"), nullptr);
    // After fnDeleteAll the table still accepts records and finds them.
    Rec* again = add(back, "again");
    EXPECT_EQ(back.fnFindVar("AGAIN"), again);
}
