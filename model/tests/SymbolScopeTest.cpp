/*
 * Checks how a CSymbolScope answers queries by looking in its own table first and then in the
 * table of its parent scope. The queries cover addresses, types, comments, init values, operand
 * flags, names at an address and register offsets. The fixture chains a POU scope over a local
 * table to a LayoutScope device scope over the globals, and the device's override supplies the
 * register layout the POU scope defers to. A last test calls fnFindNonBoolVar on a single table.
 */
#include "model/SymbolScope.h"

#include <gtest/gtest.h>

namespace {
// Adds a VAR record with a fixed address, with auto-addressing and retain off; only name, type,
// address, comment and init text vary between calls.
void addSymbol(CVariableTableBase& t, const QString& name, const QString& type, const QString& addr,
               const QString& comment = QString(), const QString& init = "0") {
    t.fnAddVar(false, name, CVarType::VT_VAR, false, addr, comment, false, type, QString(), init, nullptr, 0,
               false, 0.0);
}

// A device scope with a register layout: DV from 4096, anything else unknown.
class LayoutScope : public CSymbolScope {
public:
    // The device scope's own table is the global one and it is given no parent, so the chain ends
    // here.
    explicit LayoutScope(const CVariableTableBase* pGlobals) : CSymbolScope(pGlobals, nullptr, true) {}
    // A bare DV address with no bit part maps to 4096 plus its number, so "DV10" gives 4106. A bit
    // address such as "DV20.1" contains a dot and falls through. A name is looked up in this
    // scope's table and re-entered with its address, and any other text gives -1.
    int fnGetRegisterOffset(const QString& text) const override {
        if (text.startsWith("DV") && !text.contains('.'))
            return 4096 + text.mid(2).toInt();
        // Names are compared exactly, so case matters, and BOOL entries are skipped; the first
        // non-BOOL match in table order answers.
        for (const CVariableTableBase::Var_UserDB* p : fnGetTable()->fnGetList())
            if (p->fnGetName() == text && p->strType != "BOOL")
                return fnGetRegisterOffset(p->strAddress);
        return -1;
    }
    int fnGetDVBase() const override { return 4096; }
};

// The scopes are built before SetUp fills the tables, so every query sees records added after
// construction. The members are declared tables first, so the addresses that device and pou take
// already refer to constructed tables.
struct ScopeTest : ::testing::Test {
    void SetUp() override {
        // Speed exists in both tables with different address, comment and init value, so each
        // query shows which table answered.
        addSymbol(local, "Speed", "INT", "DV10", "local speed", "7");
        addSymbol(local, "Flag", "BOOL", "DV20.1", "local flag");
        addSymbol(globals, "Speed", "INT", "DV99", "global speed", "3");
        addSymbol(globals, "Limit", "DINT", "DV30", "global limit", "12");
        addSymbol(globals, "Table", "ARRAY [3] OF INT", "DV40", "three words");
        addSymbol(globals, "Bit", "BOOL", "DV50.2");
    }
    CVariableTableBase local, globals;
    LayoutScope device{&globals};
    CSymbolScope pou{&local, &device};
};
} // namespace

// Table[2] gives DV42, the base DV40 plus two INT elements. Table[3] is past the end of an ARRAY
// [3] and resolves to nothing. The lower-case "speed" resolves to nothing because this look-up
// keeps case, while fnFindVar below finds "LIMIT" regardless of case.
TEST_F(ScopeTest, NamesAnswerFromThePouTableFirstThenTheGlobals) {
    struct Case {
        QString symbol, address, type;
        bool bGlobal;
    } cases[] = {
        {"Speed", "DV10", "INT", false},
        {"Limit", "DV30", "DINT", true},
        {"Table[2]", "DV42", "ARRAY [3] OF INT", true},
        {"Table[3]", "", "", false},
        {"speed", "", "", false},
        {"Nothing", "", "", false},
    };
    for (const Case& c : cases) {
        QString type;
        bool bGlobal = false;
        // An unresolved symbol leaves the type empty and bGlobal false.
        EXPECT_EQ(pou.fnResolveSymbol(c.symbol, &type, &bGlobal), c.address) << c.symbol.toStdString();
        EXPECT_EQ(type, c.type) << c.symbol.toStdString();
        EXPECT_EQ(bGlobal, c.bGlobal) << c.symbol.toStdString();
    }
    EXPECT_EQ(pou.fnGetComment("Speed"), "local speed");
    EXPECT_EQ(pou.fnGetComment("Limit"), "global limit");
    EXPECT_EQ(pou.fnGetInitValue("Speed"), 7.0);
    EXPECT_EQ(pou.fnGetInitValue("Limit"), 12.0);
    // A name found in neither table gives -1 as its init value.
    EXPECT_EQ(pou.fnGetInitValue("Nothing"), -1);
    bool bGlobal = true;
    ASSERT_NE(pou.fnFindVar("LIMIT", &bGlobal), nullptr);
    EXPECT_TRUE(bGlobal);
}

TEST_F(ScopeTest, OperandFlagsTellWhereTheNameWasFound) {
    // Only the bits under 0x600000 are compared: the POU's own table gives 0x200000 even for the
    // lower-case "speed", the globals give 0x400000, and an unknown name gives no flags at all.
    EXPECT_EQ(pou.fnGetOperandFlags("speed") & 0x600000, 0x200000);
    EXPECT_EQ(pou.fnGetOperandFlags("Limit") & 0x600000, 0x400000);
    EXPECT_EQ(pou.fnGetOperandFlags("Nothing"), 0);
}

// DV99 belongs only to the global Speed, so the name search reaches the globals when the POU table
// has nothing at that address; an address nobody uses, or an empty one, gives an empty name.
TEST_F(ScopeTest, AddressesAnswerWithTheFirstNameDeclaredThere) {
    EXPECT_EQ(pou.fnGetNameAt("DV10"), "Speed");
    EXPECT_EQ(pou.fnGetNameAt("DV99"), "Speed");
    EXPECT_EQ(pou.fnGetNameAt("DV50.2"), "Bit");
    EXPECT_EQ(pou.fnGetNameAt("DV11"), "");
    EXPECT_EQ(pou.fnGetNameAt(""), "");
}

TEST_F(ScopeTest, RegisterOffsetsComeFromTheDeviceLayoutAndPassOverBoolVariables) {
    // The local Speed at DV10 answers with 4106, not the global one at DV99, which would give
    // 4195.
    EXPECT_EQ(pou.fnGetRegisterOffset("Speed"), 4106) << "the POU's own Speed";
    EXPECT_EQ(pou.fnGetRegisterOffset("Limit"), 4126);
    EXPECT_EQ(pou.fnGetRegisterOffset("DV5"), 4101);
    // Both BOOL variables give -1: the device layout passes over BOOL records, and their bit
    // addresses have no offset either.
    EXPECT_EQ(pou.fnGetRegisterOffset("Flag"), -1);
    EXPECT_EQ(pou.fnGetRegisterOffset("Bit"), -1);
    EXPECT_EQ(pou.fnGetDVBase(), 4096);
    // The POU scope reports its parent's table as the global table.
    EXPECT_EQ(pou.fnGetGlobalTable(), &globals);
    // Without a device there is no layout.
    CSymbolScope alone(&local);
    // A scope with no parent has no layout, so the offset is -1, the DV base 0 and the global
    // table null.
    EXPECT_EQ(alone.fnGetRegisterOffset("Speed"), -1);
    EXPECT_EQ(alone.fnGetDVBase(), 0);
    EXPECT_EQ(alone.fnGetGlobalTable(), nullptr);
}

// The register look-up's search of one table: the name exactly as written, a BOOL passed over for
// a later entry of the same name that has a register.
TEST(FindNonBoolVar, ExactNameAndNotBool) {
    CVariableTableBase t;
    addSymbol(t, "Speed", "INT", "DV10");
    addSymbol(t, "Flag", "BOOL", "DV20.1");
    addSymbol(t, "Twice", "BOOL", "DV21.1");
    // "Twice" is declared first as BOOL and then as INT, so the search must go past the BOOL to
    // reach DV22.
    addSymbol(t, "Twice", "INT", "DV22");
    const struct {
        const char* name;
        const char* address;
    } cases[] = {
        {"Speed", "DV10"}, {"speed", nullptr}, {"Flag", nullptr}, {"Twice", "DV22"}, {"None", nullptr}};
    for (const auto& c : cases) {
        const CVariableTableBase::Var_UserDB* p = fnFindNonBoolVar(t, QString::fromLatin1(c.name));
        if (c.address) {
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_EQ(p->strAddress, QString::fromLatin1(c.address)) << c.name;
        } else {
            EXPECT_EQ(p, nullptr) << c.name;
        }
    }
}
