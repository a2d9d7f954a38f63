// The Structured Text bridge against the real compiler library: the records the look-ups hand
// out, the pre-compile of used library routines, and the POU compile with its output.

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/DataTypeMgr.h"
#include "pou/PouBase.h"
#include "pou/StBridge.h"
#include "model/DataType.h"
#include "model/VariableTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Test device: serves `globals` to look-ups that fall through to global scope, and records the MSM
// lines of each POU it is asked to verify. It always accepts the POU, so a failed `fnCompile` can
// only come from the ST translation.
class CBridgeGlobalsDevice : public IPouDevice {
public:
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    bool fnVerifyPou(CPOU_BASE* pPou) override {
        verified.append(pPou->fnGetMsmLines());
        return true;
    }
    CVariableTableBase globals;
    QList<QStringList> verified;
};

// Collects every line the bridge writes to the ZqMP output, in order, so tests can count compile
// messages and match their prefixes. Line links are dropped.
class CLines : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { lines.append(text); }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    QStringList lines;
};

// Library items in the disk library manager; records the frame mappings (each built body text)
// in order.
class CLibraries {
public:
    // Installs a frame mapper that records each mapped item's name, with "(empty)" appended for an
    // empty body. It returns the lines unchanged, so function records in these tests carry the raw
    // body rather than stack-frame slots. `LibraryBodiesReachTheCompilerOnTheirStackFrame` shows
    // the unmapped form.
    CLibraries() {
        fnSetStApiFrameMapper([this](CPOU_BASE* pItem, const QStringList& lines) {
            mapped.append(pItem->fnGetName() + (lines.isEmpty() ? "(empty)" : ""));
            return lines;
        });
    }
    // Gets or creates `lib` as a device library and adds `name` in folder "F". ST items get the
    // text as ST, all others as MSM. `fnSetBasic` runs on every call, so a later add to the same
    // library with the default `bBasic` clears a basic flag set earlier.
    CPOU_BASE* fnAdd(const QString& lib, const QString& name, int subLang, const QStringList& text,
                     bool bBasic = false) {
        CAPI_Lib* pLib = nullptr;
        CAPI_Folder* pFolder = nullptr;
        CPOU_BASE* pItem = nullptr;
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(lib, pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
        pLib->fnSetBasic(bBasic);
        pLib->fnGetOrAddFolder("F", pFolder);
        EXPECT_EQ(pFolder->fnAddItem(name, "", subLang, pItem), 0);
        if (subLang == CPOU_BASE::LANG_ST)
            pItem->fnSetStText(text);
        else
            pItem->fnSetMsmText(text);
        return pItem;
    }
    // The build clears the compiled flags of every item at its start.
    void fnNewBuild() {
        // Shared bridge records are freed first. Then every item of every library type is marked
        // uncompiled, so the next POU compile pre-compiles used routines again; the second build
        // in `UsedRoutinesCompileInnermostFirstAndOncePerBuild` relies on this.
        fnStResetShared();
        for (int type = 0; type < CAPI_Mgr::LIB_TYPE_COUNT; ++type)
            for (CAPI_Lib* pLib : CAPI_Mgr::stFnGetInstance()->fnGetLibList(type))
                for (CAPI_Folder* pFolder : pLib->fnGetFolders())
                    for (CPOU_BASE* pItem : pFolder->fnGetItems())
                        pItem->fnSetCompiled(false);
    }
    // Item names in the order the mapper saw them. A second look-up of the same item adds nothing,
    // as the `SCALE` check shows.
    QStringList mapped;
};

// Adds a variable with only class, type, address and pointer type varying. The tests pass a
// non-empty pointer type for in-out parameters, and the look-up then reports `is_array` 1 for INT
// but 0 for BOOL.
CVariableTableBase::Var_UserDB* fnAdd(CVariableTableBase& t, const QString& name, int nClass,
                                      const QString& type, const QString& address,
                                      const QString& ptrType = QString()) {
    return t.fnAddVar(false, name, nClass, false, address, "", false, type, ptrType, "", nullptr, 0, false,
                      0);
}

// What a look-up must hand out for a name; a null name expects the name as asked.
struct stVarExpect {
    const char* asked;
    const char* name;
    // Compared in this order against `member_offset`, `is_array`, `dim`, `size` and `data_type`. A
    // null `typeName` expects a null `type_name`.
    int offset, isArray, dim, size, type;
    const char* typeName;
    int kind, scope;
};

// Looks the name up through the bridge and checks every field of the record. It returns null when
// the look-up produced no record, so callers can stop with `ASSERT_NE` instead of dereferencing.
var_info* fnExpectVar(CPOU_BASE* pPou, const stVarExpect& c) {
    SCOPED_TRACE(c.asked);
    var_info* v = nullptr;
    // The look-up takes a writable `char*`, so the name is copied into a buffer the test owns.
    QByteArray asked(c.asked);
    EXPECT_TRUE(fnStLookupVariable(pPou, asked.data(), &v));
    if (!v)
        return nullptr;
    EXPECT_STREQ(v->name, c.name ? c.name : c.asked);
    EXPECT_EQ(v->member_offset, c.offset);
    EXPECT_EQ(v->is_array, c.isArray);
    EXPECT_EQ(v->dim, c.dim);
    EXPECT_EQ(v->size, c.size);
    EXPECT_EQ(v->data_type, c.type);
    if (c.typeName)
        EXPECT_STREQ(v->type_name, c.typeName);
    else
        EXPECT_EQ(v->type_name, nullptr);
    EXPECT_EQ(v->param_kind, c.kind);
    EXPECT_EQ(v->scope, c.scope);
    return v;
}

class StBridgeTest : public ::testing::Test {
protected:
    // Each test starts from an empty core context. The class database must load or every test
    // stops here. `libs` is made after the reset because a reset leaves no mapper installed, as
    // the frame test relies on. Optimization is fixed at 0 so compared MSM text comes from the
    // same setting each time.
    void SetUp() override {
        fnResetCoreContext();
        CDataType_Mgr::stFnGetInstance();
        ASSERT_TRUE(CClassMgr::stFnGetInstance()->fnLoadClassDb(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T"));
        libs = std::make_unique<CLibraries>();
        fnSetZqMPOutput(&out);
        fnSetStOptimize(0);
    }
    // Resets again so libraries, compiled flags, the mapper and shared records do not carry into
    // the next test.
    void TearDown() override { fnResetCoreContext(); }
    // Builds a POU with MSM as the first language and ST as the second, bound to `device` so
    // global look-ups reach `device.globals`. The caller owns it.
    std::unique_ptr<CPOU_BASE> fnStPou(const QString& name, const QStringList& text,
                                       int kind = CPOU_BASE::KIND_PROGRAM) {
        auto p = std::make_unique<CPOU_BASE>(nullptr, kind, name, &device, CPOU_BASE::LANG_MSM,
                                             CPOU_BASE::LANG_ST, false, nullptr);
        p->fnSetStText(text);
        return p;
    }
    CBridgeGlobalsDevice device;
    std::unique_ptr<CLibraries> libs;
    CLines out;
};

} // namespace

TEST_F(StBridgeTest, VariableRecordsFollowTheDeclaredType) {
    auto pou = fnStPou("P", {});
    CVariableTableBase& t = *pou->fnGetVarTable();
    fnAdd(t, "flag", CVarType::VT_VAR, "BOOL", "MV3.4");
    fnAdd(t, "n", CVarType::VT_VAR_INPUT, "INT", "DV1");
    fnAdd(t, "d", CVarType::VT_VAR_OUTPUT, "DINT", "DV2");
    fnAdd(t, "r", CVarType::VT_VAR, "REAL48", "DV4");
    fnAdd(t, "arr", CVarType::VT_VAR, "ARRAY [5] OF INT", "DV10");
    fnAdd(t, "ab", CVarType::VT_VAR, "MY_AB", "DV20");
    fnAdd(t, "ax", CVarType::VT_VAR, "Axis_Cls", "DV40");
    fnAdd(t, "pin", CVarType::VT_VAR_IN_OUT, "INT", "DV50", "INT");
    fnAdd(t, "pbool", CVarType::VT_VAR_IN_OUT, "BOOL", "MV7.1", "BOOL");
    fnAdd(device.globals, "g", CVarType::VT_VAR, "INT", "DV60");
    // Worked cases. BOOL `flag` is named by its address "MV3.4". `ab` is named by its type. The
    // class instance `ax` is named by its address. `arr` of ARRAY [5] OF INT gives `isArray` 1,
    // dim 5, size 5. Input, output and in-out map to kinds 1, 2 and 3. Only the global `g` has
    // scope 1.
    const stVarExpect cases[] = {
        {"flag", "MV3.4", 0, 0, 0, 1, 0, nullptr, 0, 0},  {"n", nullptr, 0, 0, 0, 1, 1, nullptr, 1, 0},
        {"d", nullptr, 0, 0, 0, 2, 2, nullptr, 2, 0},     {"r", nullptr, 0, 0, 0, 3, 3, nullptr, 0, 0},
        {"arr", nullptr, 0, 1, 5, 5, 1, nullptr, 0, 0},   {"ab", "MY_AB", 0, 0, 0, 7, 4, "MY_AB", 0, 0},
        {"ax", "DV40", 0, 0, 0, 12, 7, "Axis_Cls", 0, 0}, {"pin", nullptr, 0, 1, 0, 1, 1, nullptr, 3, 0},
        {"pbool", "MV7.1", 0, 0, 0, 1, 0, nullptr, 3, 0}, {"g", nullptr, 0, 0, 0, 1, 1, nullptr, 0, 1},
    };
    for (const stVarExpect& c : cases) {
        var_info* v = fnExpectVar(pou.get(), c);
        ASSERT_NE(v, nullptr);
        // The same record every time, its texts kept where they did not change.
        var_info* again = nullptr;
        // The pointer is kept, not the text, so the check below proves the second look-up reuses
        // the very same string.
        const char* name = v->name;
        QByteArray asked(c.asked);
        ASSERT_TRUE(fnStLookupVariable(pou.get(), asked.data(), &again));
        EXPECT_EQ(again, v);
        EXPECT_EQ(again->name, name);
    }
    // Names compare exactly.
    var_info* v = nullptr;
    // Upper-case spelling of a declared lower-case name must miss.
    char upper[] = "FLAG";
    EXPECT_FALSE(fnStLookupVariable(pou.get(), upper, &v));
}

TEST_F(StBridgeTest, MemberRecordsCarryOffsetsAndLiveUntilTheNextBuild) {
    auto pou = fnStPou("P", {});
    fnAdd(*pou->fnGetVarTable(), "ab", CVarType::VT_VAR_IN_OUT, "MY_AB", "DV20", "MY_AB");
    fnAdd(device.globals, "ax", CVarType::VT_VAR, "Axis_Cls", "DV40");
    // `ab` is an in-out, so its members keep kind 3. Global `ax` members keep scope 1 and kind 0.
    // `ab.bb` is an array of MY_AB with dim 3. Indexing into it and taking `dd` yields offset 4.
    const stVarExpect cases[] = {
        {"ab.aa", nullptr, 0, 1, 0, 1, 1, nullptr, 3, 0},
        {"ab.bb", nullptr, 1, 1, 3, 2, 4, "MY_AB", 3, 0},
        {"ab.bb[1].dd", nullptr, 4, 1, 0, 1, 1, nullptr, 3, 0},
        {"ax.Mode", nullptr, 0, 0, 0, 1, 1, nullptr, 0, 1},
        {"ax.Pos", nullptr, 0, 0, 0, 2, 2, nullptr, 0, 1},
        {"ax.Gain", nullptr, 0, 0, 0, 3, 3, nullptr, 0, 1},
    };
    for (const stVarExpect& c : cases)
        fnExpectVar(pou.get(), c);
    // Each misses at a different step: an unknown member of a known struct, an unknown member of a
    // class instance, and an unknown base name.
    for (const char* missing : {"ab.zz", "ax.Nothing", "nobody.aa"}) {
        var_info* v = nullptr;
        QByteArray asked(missing);
        EXPECT_FALSE(fnStLookupVariable(pou.get(), asked.data(), &v)) << missing;
    }
    fnStResetShared(); // frees the member records (checked by the sanitizer stage)
}

TEST_F(StBridgeTest, FunctionRecordsOfApisAndObjectFunctions) {
    // The body holds a comment and a label, so the record text shows both stripping and label
    // handling.
    CPOU_BASE* item = libs->fnAdd("LIB", "SCALE", CPOU_BASE::LANG_MSM, {" LACCW (*load*) 1", "LBL: NOP"});
    CVariableTableBase& t = *item->fnGetVarTable();
    fnAdd(t, "in1", CVarType::VT_VAR_INPUT, "INT", "");
    fnAdd(t, "res", CVarType::VT_VAR_OUTPUT, "DINT", "");
    fnAdd(t, "io", CVarType::VT_VAR_IN_OUT, "INT", "", "INT");
    fnAdd(t, "tmp", CVarType::VT_VAR, "REAL48", "");
    fnAdd(t, "in2", CVarType::VT_VAR_INPUT, "BOOL", "");
    // Added to a separate basic library; its record is expected to be inline.
    libs->fnAdd("BASIC", "ABS2", CPOU_BASE::LANG_MSM, {" NOP"}, true);
    auto pou = fnStPou("P", {});
    fnAdd(*pou->fnGetVarTable(), "ax", CVarType::VT_VAR, "Axis_Cls", "DV40");

    func_info* f = nullptr;
    char qualified[] = "LIB:SCALE";
    ASSERT_TRUE(fnStLookupFunction(pou.get(), qualified, &f));
    EXPECT_EQ(f->st_flag, 0);
    EXPECT_STREQ(f->text, "\tLACCW  1\nLBL:\tNOP"); // comments gone, the first blank a tab
    // Inputs come out in declaration order, `in1` then `in2`, skipping the output, in-out and
    // plain variable declared between them.
    ASSERT_EQ(f->input_count, 2);
    EXPECT_STREQ(f->inputs[0].name, "in1");
    EXPECT_STREQ(f->inputs[1].name, "in2");
    EXPECT_EQ(f->inputs[1].param_kind, 1);
    ASSERT_EQ(f->output_count, 1);
    EXPECT_EQ(f->outputs[0].data_type, 2);
    EXPECT_EQ(f->outputs[0].param_kind, 2);
    ASSERT_EQ(f->in_out_count, 1);
    EXPECT_EQ(f->in_outs[0].is_array, 1);
    EXPECT_EQ(f->in_outs[0].param_kind, 3);
    EXPECT_EQ(f->var_count, 1);
    // The sum of sizes as the first test lists them, grouped as inputs `in1` 1 and `in2` 1, output
    // `res` 2, in-out `io` 1, and variable `tmp` 3, giving 8.
    EXPECT_EQ(f->stack_words, 1 + 1 + 2 + 1 + 3);
    EXPECT_EQ(f->is_inline, 0);
    EXPECT_EQ(f->is_object_function, 0);
    // The record is the item's: built once, handed out again.
    func_info* again = nullptr;
    ASSERT_TRUE(fnStLookupFunction(pou.get(), qualified, &again));
    EXPECT_EQ(again, f);
    // The mapper ran once even though `SCALE` was looked up twice, since the record is built once
    // per item.
    EXPECT_EQ(libs->mapped, QStringList{"SCALE"});

    // The basic item is found by its bare name, with no library prefix.
    char basic[] = "ABS2";
    ASSERT_TRUE(fnStLookupFunction(pou.get(), basic, &f));
    EXPECT_EQ(f->is_inline, 1);
    EXPECT_STREQ(f->text, "\tNOP");

    // Instance name, dot, class function: resolved through `ax`'s class rather than a library.
    char object[] = "ax.MoveAbs";
    ASSERT_TRUE(fnStLookupFunction(pou.get(), object, &f));
    EXPECT_EQ(f->is_object_function, 1);
    EXPECT_STREQ(f->text, "196609"); // class 3 * 65536 + function 1
    ASSERT_EQ(f->input_count, 3);
    EXPECT_STREQ(f->inputs[0].name, "pos");
    EXPECT_EQ(f->inputs[0].data_type, 2);
    EXPECT_EQ(f->inputs[2].data_type, 1);
    EXPECT_EQ(f->stack_words, 5);
    EXPECT_EQ(f->output_count, 0);
    func_info* other = nullptr;
    ASSERT_TRUE(fnStLookupFunction(pou.get(), object, &other));
    EXPECT_NE(other, f); // a record per look-up, freed by the next build's reset
    // An unknown item in a known library, an unknown bare name, an unknown class function, an
    // unknown instance, and an empty item after the colon must all fail.
    for (const char* missing : {"LIB:NONE", "NONE", "ax.Nothing", "nobody.MoveAbs", "X:"}) {
        QByteArray name(missing);
        EXPECT_FALSE(fnStLookupFunction(pou.get(), name.data(), &f)) << missing;
    }
}

TEST_F(StBridgeTest, UsedRoutinesCompileInnermostFirstAndOncePerBuild) {
    CPOU_BASE* inner = libs->fnAdd("LIB", "INNER", CPOU_BASE::LANG_ST, {"o := i + 1;"});
    fnAdd(*inner->fnGetVarTable(), "i", CVarType::VT_VAR_INPUT, "INT", "");
    fnAdd(*inner->fnGetVarTable(), "o", CVarType::VT_VAR_OUTPUT, "INT", "");
    // OUTER calls INNER inside a loop, while MAIN calls both, with a blank middle line, to
    // exercise nesting and the line tables.
    CPOU_BASE* outer = libs->fnAdd("LIB", "OUTER", CPOU_BASE::LANG_ST,
                                   {"FOR k := 1 TO 3 DO", "o := LIB:INNER(i);", "END_FOR;"});
    fnAdd(*outer->fnGetVarTable(), "i", CVarType::VT_VAR_INPUT, "INT", "");
    fnAdd(*outer->fnGetVarTable(), "o", CVarType::VT_VAR_OUTPUT, "INT", "");
    fnAdd(*outer->fnGetVarTable(), "k", CVarType::VT_VAR, "INT", "");
    auto pou = fnStPou("MAIN", {"x := LIB:OUTER(2);", "", "y := LIB:INNER(x);"});
    fnAdd(*pou->fnGetVarTable(), "x", CVarType::VT_VAR, "INT", "DV1");
    fnAdd(device.globals, "y", CVarType::VT_VAR, "INT", "DV2");

    // Starts a build so both routines are uncompiled before MAIN's compile pre-compiles them.
    libs->fnNewBuild();
    ASSERT_TRUE(pou->fnCompileST()) << out.lines.join("\n").toStdString();
    // No output means no message at all, not even a warning.
    EXPECT_TRUE(out.lines.isEmpty());
    // OUTER's compile looked INNER up after INNER had been compiled.
    ASSERT_FALSE(libs->mapped.isEmpty());
    EXPECT_EQ(libs->mapped.first(), "INNER");
    EXPECT_TRUE(inner->fnIsCompiled());
    EXPECT_TRUE(outer->fnIsCompiled());
    // The routines are part of the program: the build writes their blocks.
    EXPECT_NE(CAPI_Mgr::stFnGetInstance()->fnFindUsedApi("LIB", "OUTER"), nullptr);
    EXPECT_NE(CAPI_Mgr::stFnGetInstance()->fnFindUsedApi("LIB", "INNER"), nullptr);
    EXPECT_FALSE(inner->fnGetMsmLines().isEmpty());
    // Library labels carry the routine's name.
    EXPECT_TRUE(outer->fnGetMsmLines().join("\n").contains("_LIB_OUTER"));
    // Only library routine labels carry the prefix. MAIN's lines carry no tab, although the raw
    // compiler text does, as the kept-text test shows.
    EXPECT_FALSE(pou->fnGetMsmLines().join("\n").contains("_LIB_"));
    EXPECT_FALSE(pou->fnGetMsmLines().join("\n").contains('\t'));

    // The line tables map the POU's three lines and every MSM line.
    const CPouStState* state = fnStStateOf(pou.get());
    ASSERT_EQ(state->st2msm.size(), 3u);
    EXPECT_EQ(state->st2msm[0], 0);
    EXPECT_EQ(state->st2msm[1], -1);
    EXPECT_GT(state->st2msm[2], 0);
    ASSERT_EQ(state->msm2st.size(), static_cast<std::size_t>(pou->fnGetMsmLines().size()));
    EXPECT_EQ(state->msm2st.front(), 0);
    EXPECT_EQ(state->msm2st[static_cast<std::size_t>(state->st2msm[2])], 2);
    EXPECT_EQ(fnStStateOf(outer)->st2msm.size(), 3u);

    // A second POU of the same build does not compile them again.
    outer->fnSetMsmText({" MARK"});
    auto second = fnStPou("SECOND", {"x := LIB:OUTER(3);"});
    fnAdd(*second->fnGetVarTable(), "x", CVarType::VT_VAR, "INT", "DV3");
    ASSERT_TRUE(second->fnCompileST());
    EXPECT_EQ(outer->fnGetMsmLines(), QStringList{" MARK"});
    // The next build does.
    libs->fnNewBuild();
    ASSERT_TRUE(second->fnCompileST());
    EXPECT_NE(outer->fnGetMsmLines(), QStringList{" MARK"});
}

TEST_F(StBridgeTest, UsedRoutineFailures) {
    struct Case {
        const char* title;
        QStringList body;
        QString line;
    };
    CPOU_BASE* a = libs->fnAdd("LIB", "A", CPOU_BASE::LANG_ST, {"LIB:B();"});
    libs->fnAdd("LIB", "B", CPOU_BASE::LANG_ST, {"LIB:A();"});
    libs->fnAdd("LIB", "BAD", CPOU_BASE::LANG_ST, {"q := ;"});
    // Each failure writes one line starting with the given text. A missing item is named as
    // written. A cycle lists the call chain from the first routine back to itself. A compile error
    // is prefixed with the routine's qualified name and the zero-based line.
    const Case cases[] = {
        // One character on each side of the ":" is a library call too.
        {"missing", {"L:X(1);"}, "api ('L:X') not exist!"},
        {"cycle", {"LIB:A();"}, "api call cycle: LIB:A -> LIB:B -> LIB:A"},
        {"error", {"LIB:BAD();"}, "LIB:BAD(0): error : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Every case starts a new build so flags left by an earlier case cannot hide a compile.
        libs->fnNewBuild();
        out.lines.clear();
        auto pou = fnStPou("MAIN", c.body);
        // A failure inside a used routine leaves the POU's previous MSM text as it was, unlike a
        // failure in the POU's own text.
        pou->fnSetMsmText({" KEPT"});
        EXPECT_FALSE(pou->fnCompileST());
        ASSERT_EQ(out.lines.size(), 1);
        EXPECT_TRUE(out.lines.first().startsWith(c.line)) << out.lines.first().toStdString();
        EXPECT_EQ(pou->fnGetMsmLines(), QStringList{" KEPT"});
    }
    // The cycle is reported before A finishes, so A stays uncompiled.
    EXPECT_FALSE(a->fnIsCompiled());
}

TEST_F(StBridgeTest, ARoutineCallingItselfCompilesOnce) {
    CPOU_BASE* self =
        libs->fnAdd("LIB", "SELF", CPOU_BASE::LANG_ST, {"IF n > 0 THEN LIB:SELF(n - 1); END_IF;"});
    fnAdd(*self->fnGetVarTable(), "n", CVarType::VT_VAR_INPUT, "INT", "");
    auto pou = fnStPou("MAIN", {"LIB:SELF(3);"});
    libs->fnNewBuild();
    // Recursion through the routine's own name must not be reported as a call cycle.
    ASSERT_TRUE(pou->fnCompileST()) << out.lines.join("\n").toStdString();
    EXPECT_TRUE(self->fnIsCompiled());
}

TEST_F(StBridgeTest, AFailedCompileNamesThePouOnEveryLine) {
    // The error is on the second line, index 1, and every message line carries "MAIN(1)".
    auto pou = fnStPou("MAIN", {"x := 1;", "x := nothing;"});
    fnAdd(*pou->fnGetVarTable(), "x", CVarType::VT_VAR, "INT", "DV1");
    pou->fnSetMsmText({" OLD"});
    libs->fnNewBuild();
    EXPECT_FALSE(pou->fnCompileST());
    // A failure in the POU's own text empties the MSM lines that were there before.
    EXPECT_TRUE(pou->fnGetMsmLines().isEmpty());
    ASSERT_FALSE(out.lines.isEmpty());
    for (const QString& line : out.lines)
        EXPECT_TRUE(line.startsWith("MAIN(1)")) << line.toStdString();
}

TEST_F(StBridgeTest, ATextWithoutCallsGoesStraightToTheCompiler) {
    auto pou = fnStPou("MAIN", {"x := 1;"});
    fnAdd(*pou->fnGetVarTable(), "x", CVarType::VT_VAR, "INT", "DV1");
    libs->fnNewBuild();
    ASSERT_TRUE(pou->fnCompileST());
    // No library call means no look-up of any library item, so the mapper never runs.
    EXPECT_TRUE(libs->mapped.isEmpty());
    EXPECT_EQ(pou->fnGetMsmLines(), (QStringList{"    LACCW 1", "    SALW x", "__END"}));
}

// The compiled MSM text stays the compiler's UTF-8 text, which the assembler reads, until lines
// are asked for; a compile that fails leaves none.
TEST_F(StBridgeTest, TheCompiledTextIsKeptAsTheCompilersText) {
    auto pou = fnStPou("MAIN", {"x := 1;", "IF x > 2 THEN", "  x := 3;", "END_IF;"});
    fnAdd(*pou->fnGetVarTable(), "x", CVarType::VT_VAR, "INT", "DV1");
    libs->fnNewBuild();
    ASSERT_TRUE(pou->fnCompileST());
    // The compiler's UTF-8 text and its byte length, handed out once.
    std::shared_ptr<const char> text;
    std::size_t size = 0;
    ASSERT_TRUE(pou->fnZqmpUtf8Text(text, size));
    QStringList fromText;
    fnUtf8ToStringArray(QByteArray(text.get(), static_cast<qsizetype>(size)), fromText);
    EXPECT_TRUE(QByteArray(text.get(), static_cast<qsizetype>(size)).contains('\t'));
    // Converting the raw text yields the same lines the POU reports, with tabs replaced in the
    // lines the test reads.
    EXPECT_EQ(pou->fnZqmpLines(), fromText);
    EXPECT_EQ(pou->fnGetMsmLines().first(), QStringLiteral("    LACCW 1"));
    // Asking for lines above used up the kept text, so it is no longer available.
    EXPECT_FALSE(pou->fnZqmpUtf8Text(text, size));
    pou->fnSetStText({"x := ;"});
    EXPECT_FALSE(pou->fnCompileST());
    EXPECT_FALSE(pou->fnZqmpUtf8Text(text, size));
    EXPECT_TRUE(pou->fnGetMsmLines().isEmpty());
}

TEST_F(StBridgeTest, ThePouCompileTranslatesFirstAndThenAsksTheDevice) {
    auto pou = fnStPou("MAIN", {"x := 1;"});
    fnAdd(*pou->fnGetVarTable(), "x", CVarType::VT_VAR, "INT", "DV1");
    libs->fnNewBuild();
    // `fnCompile` translates ST first, then passes exactly the resulting MSM lines to the device
    // for verification.
    EXPECT_TRUE(pou->fnCompile());
    ASSERT_EQ(device.verified.size(), 1);
    EXPECT_EQ(device.verified.first(), pou->fnGetMsmLines());
    // A failed translation empties the MSM lines and never reaches the device.
    pou->fnSetStText({"x := ;"});
    // The failed translation stops before the device, so `verified` still holds one entry.
    EXPECT_FALSE(pou->fnCompile());
    EXPECT_EQ(device.verified.size(), 1);
    EXPECT_TRUE(pou->fnGetMsmLines().isEmpty());
}

// Without any installed mapping the bridge hands the compiler a library item's body on its stack
// frame, as the build lays it out (the program never installs one of its own).
TEST(StBridgeFrame, LibraryBodiesReachTheCompilerOnTheirStackFrame) {
    // Runs without the fixture, so after the reset no mapper is installed and the bridge lays out
    // the body itself.
    fnResetCoreContext();
    {
        CAPI_Lib* pLib = nullptr;
        CAPI_Folder* pFolder = nullptr;
        CPOU_BASE* pItem = nullptr;
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib("LIB", pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
        pLib->fnGetOrAddFolder("F", pFolder);
        ASSERT_EQ(pFolder->fnAddItem("SCALE", "", CPOU_BASE::LANG_MSM, pItem), 0);
        fnAdd(*pItem->fnGetVarTable(), "IN1", CVarType::VT_VAR_INPUT, "INT", "");
        fnAdd(*pItem->fnGetVarTable(), "OUT1", CVarType::VT_VAR_OUTPUT, "INT", "");
        pItem->fnSetMsmText({" LACCW IN1", " SALW OUT1"});
        CBridgeGlobalsDevice device;
        CPOU_BASE pou(nullptr, CPOU_BASE::KIND_PROGRAM, "P", &device, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST,
                      false, nullptr);
        func_info* f = nullptr;
        char name[] = "LIB:SCALE";
        ASSERT_TRUE(fnStLookupFunction(&pou, name, &f));
        // The body's parameter names are replaced by stack-frame slots: `IN1` at SP[17] and `OUT1`
        // at SP[18], in declaration order.
        EXPECT_STREQ(f->text, "\tLACCW *SP[17]\n\tSALW *SP[18]");
    }
    fnResetCoreContext();
}
