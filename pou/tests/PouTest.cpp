/*
 * Exercises the program-unit class CPOU_BASE and its list CPouList without real hardware or
 * editors: construction by language, naming rules, per-language descriptions, ladder macros, the
 * trigger and jump tables, line marks, password hashing, the exact bytes of saved storages, editor
 * frames and observers, and variable lookup. The small helper classes at the top and before
 * several tests implement the device, editor-host, project and class-info interfaces by recording
 * each call they get, and the tests assert on those records. fnStreams flattens a saved storage
 * tree into a path-to-bytes map, and fnInt and fnText build the expected little-endian records.
 * Several tests install process-wide hooks and must remove them before returning, and the fixture
 * resets the UI language and the current debug POU around every test.
 */
#include "ladder/Ladder.h"
#include "foundation/OpenProject.h"
#include "foundation/Storage.h"
#include "foundation/StringListMap.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/StorageRoundTrip.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "foundation/PasswordHash.h"
#include "pou/ZqMPScope.h"
#include "model/DataType.h"
#include "model/VariableTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {
// A device stand-in with a task manager that knows a set of POUs by name.
class FakeDevice : public IPouDevice {
public:
    // Turning bTaskMgr off makes the POU skip the device-wide name check, so a rename to a name
    // already in pous then succeeds.
    bool fnHasTaskMgr() override { return bTaskMgr; }
    // A linear search over pous that passes over pSkip, so a POU renamed to its own current name
    // is never counted as a clash.
    bool fnIsPouNameUsed(const QString& name, const CPOU_BASE* pSkip) override {
        for (CPOU_BASE* p : pous)
            if (p != pSkip && p->fnGetName() == name)
                return true;
        return false;
    }
    // Returns the first POU with the name or nullptr; an unknown name such as "Nobody" makes
    // fnApplyTriggers register nothing for that entry.
    CPOU_BASE* fnFindPouByName(const QString& name) override {
        for (CPOU_BASE* p : pous)
            if (p->fnGetName() == name)
                return p;
        return nullptr;
    }
    // Keeps every registration in call order so a test can check the task number and both POUs.
    void fnRegisterTaskTrigger(int task, CPOU_BASE* pTriggered, CPOU_BASE* pTriggering) override {
        triggers.push_back({task, pTriggered, pTriggering});
    }
    // Counts each call and answers with bAcceptBreakpoint, letting a test make the device refuse a
    // breakpoint.
    bool fnApplyBreakpoint() override {
        ++breakpointCalls;
        return bAcceptBreakpoint;
    }
    // The value 2 is written as the model-index field of "PouProp", which is why the expected
    // records in the storage tests contain fnInt(2) in that place.
    int fnGetModelIndex() override { return 2; }

    bool bTaskMgr = true;
    bool bAcceptBreakpoint = true;
    int breakpointCalls = 0;
    // Only POUs pushed here are visible to the name checks and lookups above; nothing adds to it
    // on its own.
    std::vector<CPOU_BASE*> pous;
    // One recorded fnRegisterTaskTrigger call: the task number, the POU to be triggered, and the
    // POU whose ladder holds the trigger.
    struct Trig {
        int task;
        CPOU_BASE* triggered;
        CPOU_BASE* triggering;
    };
    std::vector<Trig> triggers;
};

// Puts a box into the raw grid: each column is 8 bytes wide, so column 9 starts at byte 72, which
// is why tests read cells at (row, 72). Byte 1 holds the kind, the cell word holds the box code,
// and bytes 5 and 6 hold the parameter low byte first, e.g. 4095 gives 0xFF then 0x0F. Only 16
// bits of the parameter are kept.
void fnPutBox(CLadder& lad, int row, int col, int code, int param) {
    uint8_t* p = lad.fnGetCell(row, col * 8);
    p[1] = CLadder::KIND_BOX;
    lad.fnSetCellWord(row, col * 8, code);
    p[5] = static_cast<uint8_t>(param & 0xFF);
    p[6] = static_cast<uint8_t>(param >> 8);
}

// Walks the storage tree depth-first. A sub-storage is entered as "name/" with empty bytes, so a
// sub-storage that exists but is empty still shows up in the map. A stream is entered under its
// full path. A failed ASSERT only returns from this call.
void fnCollect(CStorage* s, const QString& prefix, std::map<QString, QByteArray>& out) {
    for (const CStorageChild& c : s->fnListChildren()) {
        if (c.bStorage) {
            CStoragePtr sub;
            ASSERT_EQ(s->fnOpenStorage(c.strName, STGM_OPEN_READ, sub), S_OK);
            out[prefix + c.strName + "/"] = QByteArray();
            fnCollect(sub.get(), prefix + c.strName + "/", out);
        } else {
            QByteArray b;
            ASSERT_EQ(s->fnReadStream(c.strName, b), S_OK);
            out[prefix + c.strName] = b;
        }
    }
}

// Saves into a fresh root and flattens it, so two POUs can be compared as byte-identical by
// comparing the returned maps.
std::map<QString, QByteArray> fnStreams(CPOU_BASE& pou) {
    CStoragePtr s = CStorage::fnCreateRoot();
    EXPECT_EQ(pou.fnSave(s.get()), S_OK);
    std::map<QString, QByteArray> out;
    fnCollect(s.get(), "", out);
    return out;
}

// Four bytes, low byte first. The cast to uint32_t makes negative values come out in two's
// complement, e.g. -1 gives FF FF FF FF and 4095 gives FF 0F 00 00.
QByteArray fnInt(int32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return b;
}

// A count of UTF-16 code units followed by each unit low byte first, e.g. "P5" gives 02 00 00 00
// 50 00 35 00. An empty string is just fnInt(0), so fnText("") and fnInt(0) are the same bytes.
QByteArray fnText(const QString& t) {
    QByteArray b = fnInt(static_cast<int32_t>(t.size()));
    for (QChar c : t) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b;
}

class PouTest : public ::testing::Test {
protected:
    // Descriptions are read and written through a static UI language. Setting language 1 here
    // stops one test's choice from reaching the next test.
    void SetUp() override { CPOU_BASE::stFnSetUiLanguage(1); }
    // The current debug POU is static. Clearing it keeps a pointer to a POU that a test has
    // already destroyed from outliving that test.
    void TearDown() override { CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1); }
    // Kind 1, language LD with sub-language MSM, bound to the fixture's device. The ladder grid
    // exists only for this language.
    std::unique_ptr<CPOU_BASE> fnLadderPou(const QString& name = "Main") {
        return std::make_unique<CPOU_BASE>(nullptr, 1, name, &device, CPOU_BASE::LANG_LD, CPOU_BASE::LANG_MSM,
                                           false, nullptr);
    }
    // Kind 9, textual MSM by default. Passing LANG_ST as subLang gives a Structured Text POU that
    // still reports its kind name as MSM.
    std::unique_ptr<CPOU_BASE> fnTextPou(const QString& name = "Text", int subLang = CPOU_BASE::LANG_MSM) {
        return std::make_unique<CPOU_BASE>(nullptr, 9, name, &device, CPOU_BASE::LANG_MSM, subLang, false,
                                           nullptr);
    }
    FakeDevice device;
};
} // namespace

TEST_F(PouTest, NewPousByLanguage) {
    auto lad = fnLadderPou();
    ASSERT_NE(lad->fnGetLadder(), nullptr);
    // A new grid has no used row, so -1 is returned.
    EXPECT_EQ(lad->fnGetLadder()->fnGetLastUsedRow(), -1);
    // Every entry of both tables starts empty: a trigger with task -1 and a jump with an empty
    // label.
    for (int i = 0; i < CPOU_BASE::TABLE_SIZE; ++i) {
        EXPECT_EQ(lad->fnGetTrigger(i).nTask, -1);
        EXPECT_TRUE(lad->fnGetJump(i).strLabel.isEmpty());
    }
    EXPECT_EQ(lad->fnGetLangName(), "LD");
    EXPECT_EQ(lad->fnGetLangKindName(), "LADDER");
    EXPECT_FALSE(lad->fnIsEditable());

    auto msm = fnTextPou();
    EXPECT_EQ(msm->fnGetLadder(), nullptr);
    // The sub-language 6 is the MSM one; it is also stored in "ST" and passed to the editor host
    // as the frame language.
    EXPECT_EQ(msm->fnGetSubLang(), 6);
    EXPECT_EQ(msm->fnGetLangName(), "MSM");
    EXPECT_EQ(msm->fnGetLangKindName(), "MSM");
    // The frame title is the name followed by the language name in brackets.
    EXPECT_EQ(msm->fnGetFrameTitle(), "Text[MSM]");
    auto st = fnTextPou("StPou", CPOU_BASE::LANG_ST);
    EXPECT_EQ(st->fnGetLangName(), "ST");
    EXPECT_EQ(st->fnGetLangKindName(), "MSM");

    // Kind 12 prefixes the title with "API:". No device is needed to build the title.
    CPOU_BASE api(nullptr, 12, "F1", nullptr, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false, nullptr);
    EXPECT_EQ(api.fnGetFrameTitle(), "API:F1[ST]");
}

TEST_F(PouTest, KindsAndGeneratedNames) {
    // The true flag creates exactly one error-catch POU. It is named after its owner plus "_ERR_",
    // takes the owner's language and has no catch list of its own.
    CPOU_BASE pou(nullptr, 3, "Motion", &device, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, true, nullptr);
    ASSERT_EQ(pou.fnGetErrCatchList()->fnGetCount(), 1);
    CPOU_BASE* pCatch = pou.fnGetErrCatchList()->fnGetHead();
    EXPECT_EQ(pCatch->fnGetName(), "Motion_ERR_");
    EXPECT_EQ(pCatch->fnGetKind(), CPOU_BASE::KIND_ERR_CATCH);
    EXPECT_EQ(pCatch->fnGetOwnerPou(), &pou);
    EXPECT_EQ(pCatch->fnGetLang(), CPOU_BASE::LANG_MSM);
    EXPECT_EQ(pCatch->fnGetErrCatchList()->fnGetCount(), 0);
    EXPECT_EQ(CPOU_BASE::stFnTimeoutPouName(2), "T2_TOUT_");
    EXPECT_EQ(CPOU_BASE::stFnTaskErrPouName(0), "T0_ERR_");
    EXPECT_EQ(CPOU_BASE::stFnDebugPouName(), "DebugPou");
}

// Names are checked against every POU the device knows, but only while the device reports a task
// manager.
TEST_F(PouTest, NamesTakenInTheDeviceAreRefused) {
    auto a = fnTextPou("A");
    auto b = fnTextPou("B");
    device.pous = {a.get(), b.get()};
    // A refused rename leaves the old name in place.
    EXPECT_FALSE(b->fnSetName("A"));
    EXPECT_EQ(b->fnGetName(), "B");
    // Renaming to its own name succeeds because the POU itself is passed as the one to skip.
    EXPECT_TRUE(b->fnSetName("B"));
    EXPECT_TRUE(b->fnSetName("C"));
    device.bTaskMgr = false;
    EXPECT_TRUE(b->fnSetName("A"));
}

TEST_F(PouTest, DescriptionsPerLanguage) {
    auto pou = fnTextPou();
    CPOU_BASE::stFnSetUiLanguage(0);
    pou->fnSetDescription("conveyor");
    // A description set under language 0 reads back the same from all three text slots.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pou->fnGetDescriptionText(i), "conveyor");
    CPOU_BASE::stFnSetUiLanguage(1);
    pou->fnSetDescription("輸送帶");
    EXPECT_EQ(pou->fnGetDescription(), "輸送帶");
    CPOU_BASE::stFnSetUiLanguage(2);
    // The Simplified Chinese slot still holds the English text written under language 0.
    EXPECT_EQ(pou->fnGetDescription(), "conveyor");
    pou->fnSetDescription("输送带");
    CPOU_BASE::stFnSetUiLanguage(0);
    EXPECT_EQ(pou->fnGetDescription(), "conveyor");
    CPOU_BASE::stFnSetUiLanguage(7); // any other language reads the Traditional Chinese text
    EXPECT_EQ(pou->fnGetDescription(), "輸送帶");
    // The slots map to UI languages as 0 for Traditional Chinese (language 1), 1 for Simplified
    // Chinese (language 2) and 2 for English (language 0).
    EXPECT_EQ(pou->fnGetDescriptionText(0), "輸送帶");
    EXPECT_EQ(pou->fnGetDescriptionText(1), "输送带");
    EXPECT_EQ(pou->fnGetDescriptionText(2), "conveyor");
}

TEST_F(PouTest, LadderMacroNames) {
    auto pou = fnLadderPou();
    // An empty requested name makes the POU pick "Macro" plus the lowest free number, so the three
    // calls give Macro1 to Macro3.
    CPOU_BASE* m1 = pou->fnAddLadMacro("", "one");
    CPOU_BASE* m2 = pou->fnAddLadMacro("", "two");
    CPOU_BASE* m3 = pou->fnAddLadMacro("", "three");
    EXPECT_EQ(m1->fnGetName(), "Macro1");
    EXPECT_EQ(m2->fnGetName(), "Macro2");
    EXPECT_EQ(m3->fnGetName(), "Macro3");
    EXPECT_EQ(m2->fnGetKind(), CPOU_BASE::KIND_LAD_MACRO);
    EXPECT_EQ(m2->fnGetOwnerPou(), pou.get());
    EXPECT_EQ(m2->fnGetLadder(), nullptr);
    // Also covers the Macro4 case that follows: with 1 to 3 taken, a requested "Macro1" falls back
    // to the next free number, 4.
    EXPECT_EQ(pou->fnFindLadderMacro("Macro3"), m3);
    // A taken name is replaced by a free one.
    EXPECT_EQ(pou->fnAddLadMacro("Macro1", "")->fnGetName(), "Macro4");
    // A freed number is used again.
    pou->fnGetLadMacroList()->fnRemoveAt(pou->fnGetLadMacroList()->fnFind(m2));
    // After fnRemoveAt the test owns m2 and deletes it. Number 2 is then the lowest free one and
    // is handed out again.
    delete m2;
    EXPECT_EQ(pou->fnAddLadMacro("", "")->fnGetName(), "Macro2");
    // Renaming a macro to a sibling's name fails; to its own name it succeeds.
    EXPECT_FALSE(m3->fnSetName("Macro1"));
    EXPECT_TRUE(m3->fnSetName("Macro3"));
    EXPECT_TRUE(m3->fnSetName("Ramp"));
    // When all 999 numbers are taken there is no name.
    for (int n = 1; n <= 999; ++n)
        if (!pou->fnFindLadMacro(QString("Macro%1").arg(n)))
            pou->fnAddLadMacro(QString("Macro%1").arg(n), "");
    // m3 was renamed to "Ramp", so Macro3 was free and the loop filled it too. Once all 999
    // numbers are used the generator returns an empty string.
    EXPECT_EQ(pou->fnMakeMacroName(), "");
}

TEST_F(PouTest, TriggerFreeIndexRules) {
    auto pou = fnLadderPou();
    CLadder& lad = *pou->fnGetLadder();
    // Returns the index the entry was stored at, the lowest free one. A box with code 0xA1 and the
    // same parameter then refers to it.
    EXPECT_EQ(pou->fnAddTrigger(1, "Sub", 1, false), 1);
    fnPutBox(lad, 0, 9, 0xA1, 1);
    EXPECT_EQ(pou->fnAddTrigger(2, "Sub2", 2, false), 2);
    fnPutBox(lad, 1, 9, 0xA1, 2);
    // The box of index 1 goes away: without collect the next free task is handed out.
    lad.fnGetCell(0, 72)[1] = 0;
    // Clearing byte 1 of cell (0,72) removed the box. Without collecting, entry 1 still holds task
    // 1 and counts as used, so the search gives 3.
    EXPECT_EQ(pou->fnFindFreeTrigger(false), 3);
    EXPECT_EQ(pou->fnGetTrigger(1).nTask, 1);
    // With collect entry 1 is emptied and handed out again.
    EXPECT_EQ(pou->fnFindFreeTrigger(true), 1);
    EXPECT_EQ(pou->fnGetTrigger(1).nTask, -1);
    EXPECT_EQ(pou->fnGetTrigger(2).nTask, 2);
    // A MACRO box's parameter keeps that index from triggers and jumps alike.
    fnPutBox(lad, 2, 9, 0x2B, 1);
    // The 0x2B box on row 2 holds parameter 1, and index 2 is still taken, so both the trigger
    // search and the jump search come out at 3.
    EXPECT_EQ(pou->fnFindFreeTrigger(true), 3);
    EXPECT_EQ(pou->fnFindFreeJump(), 3);
}

TEST_F(PouTest, TablesAtTheirLimit) {
    auto pou = fnLadderPou();
    CLadder& lad = *pou->fnGetLadder();
    // Every index from 1 to 4094 is referenced by some box.
    for (int i = 1; i < 4095; ++i)
        fnPutBox(lad, i / 10, i % 10, i % 2 ? 0xA3 : 0x5F, i);
    // The loop filled every index from 1 to 4094, placing index i at row i/10, column i%10 (4094
    // lands at row 409, column 4), with odd indices as 0xA3 and even ones as 0x5F. Only 4095 is
    // left for the jump.
    EXPECT_EQ(pou->fnAddJump("P1", 1), 4095);
    // The box that takes index 4095 sits where the loop would have put it: row 409, column 5.
    fnPutBox(lad, 409, 5, 0xA3, 4095);
    EXPECT_EQ(pou->fnGetJump(4095).strLabel, "P1");
    // With no free index the call returns -1, and the message text quotes the table size, 4095.
    EXPECT_EQ(pou->fnAddJump("P2", 3), -1);
    EXPECT_EQ(CPOU_BASE::stFnJumpFullText(), "Exceed the jump setting size:4095!");
    for (int i = 1; i < 4096; ++i)
        pou->fnTrigger(i).nTask = 0;
    // Setting nTask to 0 marks an entry as used, since only -1 means empty. Every index is also
    // referred to by a box, so collecting cannot free one either.
    EXPECT_EQ(pou->fnAddTrigger(0, "X", 0, false), -1);
    EXPECT_EQ(pou->fnAddTrigger(0, "X", 0, true), -1);
    EXPECT_EQ(CPOU_BASE::stFnTriggerFullText(), "Exceed the trigger setting size:4095!");
    {
        // Both texts are the language tables'.
        CNumberedUi ui;
        // CNumberedUi renders each text as its message number in angle brackets, which shows which
        // table entries the two texts come from. The previous UI services are put back afterwards.
        IUiServices* prev = fnSetUiServices(&ui);
        EXPECT_EQ(CPOU_BASE::stFnJumpFullText(), "<62686>");
        EXPECT_EQ(CPOU_BASE::stFnTriggerFullText(), "<62685>");
        fnSetUiServices(prev);
    }
    // Parameters beyond the table name no entry.
    fnPutBox(lad, 500, 0, 0xA1, 5000);
    // A parameter of 5000 lies outside the table, so it neither takes an index nor frees one; the
    // result stays -1.
    EXPECT_EQ(pou->fnFindFreeJump(), -1);
}

TEST_F(PouTest, TriggerModeTexts) {
    const char* const names[] = {"ALWS", "ON", "OFF", "PLS", "PLF"};
    const char* const views[] = {"TRIG_ALW", "TRIG_ON", "TRIG_OFF", "TRIG_PLS", "TRIG_PLF"};
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(CPOU_BASE::stFnTriggerModeName(m), names[m]);
        EXPECT_EQ(CPOU_BASE::stFnTriggerViewText(m), views[m]);
    }
    // View texts outside modes 0 to 4 fall back to "ERR" on both sides of the range, while a mode
    // name out of range is empty.
    EXPECT_EQ(CPOU_BASE::stFnTriggerViewText(5), "ERR");
    EXPECT_EQ(CPOU_BASE::stFnTriggerViewText(-1), "ERR");
    EXPECT_EQ(CPOU_BASE::stFnTriggerModeName(5), "");
}

TEST_F(PouTest, TriggersAreApplied) {
    auto main = fnLadderPou("Main");
    auto sub = fnTextPou("Sub");
    device.pous = {main.get(), sub.get()};
    // Entry i names a POU the device knows, entry j names one it does not, and the third box
    // refers to index 4096, beyond the table.
    const int i = main->fnAddTrigger(3, "Sub", 1, false);
    fnPutBox(*main->fnGetLadder(), 0, 9, 0xA1, i);
    const int j = main->fnAddTrigger(2, "Nobody", 1, false);
    fnPutBox(*main->fnGetLadder(), 1, 9, 0xA1, j);
    fnPutBox(*main->fnGetLadder(), 2, 9, 0xA1, 4096);
    main->fnGetLadder()->fnApplyTriggers();
    // Only the entry whose POU resolves is registered. The unknown name and the out-of-table index
    // are passed over without a call.
    ASSERT_EQ(device.triggers.size(), 1u);
    EXPECT_EQ(device.triggers[0].task, 3);
    EXPECT_EQ(device.triggers[0].triggered, sub.get());
    EXPECT_EQ(device.triggers[0].triggering, main.get());
}

TEST_F(PouTest, LineMarks) {
    auto a = fnTextPou("A");
    auto b = fnTextPou("B");
    a->fnSetMsmText({" LD X0.0", "", " OUT Y0.0"});
    // Setting a mark makes this POU and line the current debug position and has the device apply
    // breakpoints once.
    ASSERT_NE(a->fnSetLineMark(2, "bp"), nullptr);
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), a.get());
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugLine(), 2);
    EXPECT_EQ(device.breakpointCalls, 1);
    // A mark in a second POU removes the first one's current mark: that removal applies the
    // breakpoints anew before the new one is applied.
    ASSERT_NE(b->fnSetLineMark(0, ""), nullptr);
    EXPECT_TRUE(a->fnGetLineMarks().empty());
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), b.get());
    // The count of 3 is the first call plus two for the switch: removing A's mark applies once,
    // and setting B's mark applies once more.
    EXPECT_EQ(device.breakpointCalls, 3);
    // A refused breakpoint leaves no mark and no current POU.
    device.bAcceptBreakpoint = false;
    // When the device refuses, the call returns nullptr and the current debug POU is cleared.
    EXPECT_EQ(a->fnSetLineMark(0, ""), nullptr);
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), nullptr);
    device.bAcceptBreakpoint = true;
    // Removing a mark from a line that has none returns false.
    EXPECT_FALSE(a->fnRemoveLineMark(7));
    // Deleting the current debug POU leaves none.
    ASSERT_NE(a->fnSetLineMark(2, ""), nullptr);
    // Destroying the POU that holds the current debug mark clears the static POU and sets the line
    // to -1.
    a.reset();
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), nullptr);
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugLine(), -1);
}

TEST_F(PouTest, MarksOnEmptiedLinesMoveDown) {
    auto a = fnTextPou("A");
    a->fnSetMsmText({" LD X0.0", "   ", "", " OUT Y0.0", ""});
    ASSERT_NE(a->fnSetLineMark(1, "x"), nullptr);
    a->fnRevalidateLineMarks();
    ASSERT_EQ(a->fnGetLineMarks().size(), 1u);
    EXPECT_EQ(a->fnGetLineMarks()[0].nLine, 3);
    a->fnSetMsmText({" LD X0.0", "", "", "", ""});
    a->fnRevalidateLineMarks();
    EXPECT_TRUE(a->fnGetLineMarks().empty());
}

TEST_F(PouTest, PasswordsAreStoredAsSaltedHashes) {
    auto pou = fnTextPou();
    EXPECT_TRUE(pou->fnIsEditable());
    pou->fnSetPassword("secret");
    // The stored value is a hash that does not contain the plain text, and checking is
    // case-sensitive.
    const QString stored = pou->fnGetPassword();
    EXPECT_TRUE(fnIsPasswordHash(stored));
    EXPECT_FALSE(stored.contains("secret"));
    EXPECT_TRUE(pou->fnCheckPassword("secret"));
    EXPECT_FALSE(pou->fnCheckPassword("Secret"));
    // A POU protected by a password is no longer editable.
    EXPECT_FALSE(pou->fnIsEditable());
    // Two hashes of one password differ by their salt.
    EXPECT_NE(fnHashPassword("secret"), fnHashPassword("secret"));
    // A stored hash handed over (a library's password) is kept as it is.
    auto other = fnTextPou("Other");
    // A value that already has the form of a hash is stored as given rather than hashed again.
    other->fnSetPassword(stored);
    EXPECT_EQ(other->fnGetPassword(), stored);

    // A legacy plain password opens the POU and is upgraded by the next save.
    std::map<QString, QByteArray> streams = fnStreams(*pou);
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    QByteArray prop;
    ASSERT_EQ(s->fnReadStream("PouProp", prop), S_OK);
    // The hash is saved in "PouProp" as a text record. Swapping that record for fnText("legacy")
    // builds a file with a plain password stored the old way.
    const QByteArray hashed = fnText(stored);
    ASSERT_TRUE(prop.contains(hashed));
    prop.replace(hashed, fnText("legacy"));
    ASSERT_EQ(s->fnWriteStream("PouProp", prop), S_OK);
    // CPOU_BASE_ForLoad builds an empty POU that takes all of its state from fnLoad.
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    ASSERT_EQ(back->fnLoad(s.get(), &device), S_OK);
    // A plain password is loaded as it is and still passes the check.
    EXPECT_EQ(back->fnGetPassword(), "legacy");
    EXPECT_TRUE(back->fnCheckPassword("legacy"));
    CStoragePtr again = CStorage::fnCreateRoot();
    // Saving turns the plain password into a hash, so neither the POU nor the new "PouProp" keeps
    // the plain text.
    ASSERT_EQ(back->fnSave(again.get()), S_OK);
    EXPECT_TRUE(fnIsPasswordHash(back->fnGetPassword()));
    EXPECT_TRUE(back->fnCheckPassword("legacy"));
    ASSERT_EQ(again->fnReadStream("PouProp", prop), S_OK);
    EXPECT_FALSE(prop.contains(fnText("legacy")));
}

TEST_F(PouTest, TextualPouStorage) {
    auto pou = fnTextPou("Text");
    // The star in "LIB*:" inside CALL_API is dropped on save, while the star in the label "L1*:"
    // is kept. The tab survives the save but not the load.
    pou->fnSetMsmText({" CALL_API LIB*:F1(a)", "L1*: LD X0.0", " OUT\tY0.0"});
    pou->fnSetPrVar("PR1");
    pou->fnSetAttrC(1);
    pou->fnSetAttrD(2);
    pou->fnSetAttrE(3);
    CPOU_BASE::stFnSetUiLanguage(1);
    pou->fnSetDescription("說明");
    auto streams = fnStreams(*pou);
    // A textual POU has no "Ladder" sub-storage but still writes empty Ladder_VarMap,
    // Ladder_Trigger and Ladder_Jump streams.
    EXPECT_EQ(streams.count("Ladder/"), 0u);
    EXPECT_TRUE(streams.at("Ladder_VarMap").isEmpty());
    EXPECT_TRUE(streams.at("Ladder_Trigger").isEmpty());
    EXPECT_TRUE(streams.at("Ladder_Jump").isEmpty());
    // For a textual POU, "ST" holds just the sub-language, 6 for MSM.
    EXPECT_EQ(streams.at("ST"), fnInt(6));
    // The whole "PouProp" record for this POU, with only the joined MSM text left open. The lines
    // are joined with "\n" into a single text record.
    auto fnProp = [](const QString& msm) {
        return fnText("Text") + fnInt(6) + fnText("說明") + fnInt(9) + fnInt(1) + fnInt(2) + fnInt(1) +
               fnText(msm) + fnText("") + fnInt(2) + fnInt(3) + fnText("說明") + fnText("說明");
    };
    EXPECT_EQ(streams.at("PouProp"), fnProp(" CALL_API LIB:F1(a)\nL1*: LD X0.0\n OUT\tY0.0"));
    // These streams and storages are written even when empty; fnCollect enters a storage with a
    // trailing "/".
    for (const char* name : {"DataTime", "PR_Var", "ErrCatchPouList/", "LadMacroList/", "VarMap/"})
        EXPECT_EQ(streams.count(name), 1u) << name;

    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    ASSERT_EQ(back->fnLoad(s.get(), &device), S_OK);
    EXPECT_EQ(back->fnGetName(), "Text");
    // The tab in the third line is loaded back as four spaces.
    EXPECT_EQ(back->fnGetMsmLines(), (QStringList{" CALL_API LIB:F1(a)", "L1*: LD X0.0", " OUT    Y0.0"}));
    EXPECT_EQ(back->fnGetPrVar(), "PR1");
    EXPECT_EQ(back->fnGetTimeStamp(), pou->fnGetTimeStamp());
    // Saved again, only the text differs: its tab came back expanded.
    auto again = fnStreams(*back);
    EXPECT_EQ(again.at("PouProp"), fnProp(" CALL_API LIB:F1(a)\nL1*: LD X0.0\n OUT    Y0.0"));
    again.erase("PouProp");
    streams.erase("PouProp");
    EXPECT_EQ(again, streams);

    // A Structured Text POU stores its text in "ST".
    auto st = fnTextPou("St", CPOU_BASE::LANG_ST);
    st->fnSetStText({"a := 1;", "b := 2;"});
    // For an ST POU, "ST" holds the sub-language 4 followed by the ST lines joined with "\n".
    EXPECT_EQ(fnStreams(*st).at("ST"), fnInt(4) + fnText("a := 1;\nb := 2;"));
}

TEST_F(PouTest, LadderPouSaveLoadIsByteIdentical) {
    auto pou = fnLadderPou("Main");
    CLadder& lad = *pou->fnGetLadder();
    // Fields are task, POU name, mode. Index 4000 checks that entries far into the table
    // round-trip.
    pou->fnTrigger(3) = stTriggerEntry{1, "Sub", 2};
    pou->fnTrigger(4000) = stTriggerEntry{0, "Other", 4};
    pou->fnJump(7) = stJumpEntry{"P5", 3};
    fnPutBox(lad, 0, 9, 0xA1, 3);
    lad.fnGetLineCmt().fnSetText(1, "start");
    pou->fnAddLadMacro("", "macro")->fnSetMsmText({" LD X0.0"});
    pou->fnGetSymbolMap()->fnAddString("Motor", 0, -1, 1, 0);
    pou->fnSetDescription("main program");

    const auto first = fnStreams(*pou);
    EXPECT_EQ(first.count("Ladder/"), 1u);
    EXPECT_EQ(first.count("Ladder/LadderMem"), 1u);
    // Each trigger record is index, mode, task, POU name, a different order from the fields of
    // stTriggerEntry. Each jump record is index, mode, label.
    EXPECT_EQ(first.at("Ladder_Trigger"), fnInt(3) + fnInt(2) + fnInt(1) + fnText("Sub") + fnInt(4000) +
                                              fnInt(4) + fnInt(0) + fnText("Other"));
    EXPECT_EQ(first.at("Ladder_Jump"), fnInt(7) + fnInt(3) + fnText("P5"));
    // Fields 1 to 7, then the two counts.
    const QByteArray head = fnText("Main") + fnInt(2) + fnText("main program") + fnInt(1) + fnInt(1) +
                            fnInt(2) + fnInt(0) + fnInt(2) + fnInt(1);
    EXPECT_EQ(first.at("PouProp").left(head.size()), head);

    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    CStoragePtr r;
    // fnThroughFile writes the storage out and reads it back, so the load below reads what a real
    // file would give.
    ASSERT_EQ(fnThroughFile(*s, r), S_OK);
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    ASSERT_EQ(back->fnLoad(r.get(), &device), S_OK);
    EXPECT_EQ(back->fnGetTrigger(4000).strPou, "Other");
    // Unsaved entries come back empty, and the macro is reattached to the loaded POU as its owner.
    EXPECT_EQ(back->fnGetTrigger(5).nTask, -1);
    EXPECT_EQ(back->fnGetJump(7).nMode, 3);
    ASSERT_EQ(back->fnGetLadMacroList()->fnGetCount(), 1);
    EXPECT_EQ(back->fnGetLadMacroList()->fnGetHead()->fnGetOwnerPou(), back.get());
    // A second save of the loaded POU gives exactly the first save's bytes.
    EXPECT_EQ(fnStreams(*back), first);
}

TEST_F(PouTest, OptionalStreamsMayBeMissing) {
    auto pou = fnTextPou("Old");
    pou->fnSetMsmText({" NOP"});
    CStoragePtr full = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(full.get()), S_OK);
    // A copy without "DataTime", "PR_Var" and "ST", and with an empty Simplified Chinese text.
    CStoragePtr s = CStorage::fnCreateRoot();
    for (const CStorageChild& c : full->fnListChildren()) {
        if (c.strName == "DataTime" || c.strName == "PR_Var" || c.strName == "ST")
            continue;
        if (c.bStorage) {
            CStoragePtr from, to;
            ASSERT_EQ(full->fnOpenStorage(c.strName, STGM_OPEN_READ, from), S_OK);
            ASSERT_EQ(s->fnCreateStorage(c.strName, STGM_CREATE_RW, to), S_OK);
            // Only streams directly inside each sub-storage are copied; deeper sub-storages are
            // not.
            for (const CStorageChild& g : from->fnListChildren()) {
                QByteArray b;
                if (!g.bStorage && from->fnReadStream(g.strName, b) == S_OK)
                    to->fnWriteStream(g.strName, b);
            }
        } else {
            QByteArray b;
            ASSERT_EQ(full->fnReadStream(c.strName, b), S_OK);
            s->fnWriteStream(c.strName, b);
        }
    }
    // A hand-built "PouProp" with an empty Simplified Chinese text in the last fields.
    QByteArray prop = fnText("Old") + fnInt(6) + fnText("舊") + fnInt(9) + fnInt(1) + fnInt(0) + fnInt(0) +
                      fnText(" NOP") + fnText("") + fnInt(0) + fnInt(0) + fnText("") + fnText("old");
    ASSERT_EQ(s->fnWriteStream("PouProp", prop), S_OK);
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    // The stale value shows that a load without "PR_Var" clears it instead of keeping what the POU
    // held.
    back->fnSetPrVar("stale");
    ASSERT_EQ(back->fnLoad(s.get(), &device), S_OK);
    // Without "DataTime" the load still sets a time stamp, and without "ST" the sub-language
    // defaults to MSM, 6.
    EXPECT_FALSE(back->fnGetTimeStamp().isEmpty());
    EXPECT_EQ(back->fnGetPrVar(), "");
    EXPECT_EQ(back->fnGetSubLang(), 6);
    EXPECT_EQ(back->fnGetDescriptionText(1), "舊");
    EXPECT_EQ(back->fnGetDescriptionText(2), "old");

    // A stored sub-language 1 loads as MSM.
    ASSERT_EQ(s->fnWriteStream("ST", fnInt(1)), S_OK);
    // Reloads the same storage after "ST" was rewritten to hold the sub-language 1.
    std::unique_ptr<CPOU_BASE> one(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    ASSERT_EQ(one->fnLoad(s.get(), &device), S_OK);
    EXPECT_EQ(one->fnGetSubLang(), 6);
    // A missing "PouProp" ends the load.
    CStoragePtr none = CStorage::fnCreateRoot();
    // An empty root has no "PouProp", so the load fails at once.
    std::unique_ptr<CPOU_BASE> bad(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    EXPECT_TRUE(fnFailed(bad->fnLoad(none.get(), &device)));
}

TEST_F(PouTest, DamagedTriggerAndJumpRecordsAreRejected) {
    auto pou = fnLadderPou("Main");
    pou->fnTrigger(3) = stTriggerEntry{1, "Sub", 2};
    pou->fnJump(7) = stJumpEntry{"P5", 3};
    CStoragePtr good = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(good.get()), S_OK);
    QByteArray prop;
    ASSERT_EQ(good->fnReadStream("PouProp", prop), S_OK);
    // Name, language, description, kind, attribute A, model index, attribute C.
    const int countsAt = fnText("Main").size() + 6 * 4;
    // Replaces the 8 bytes of the trigger and jump counts and keeps the rest of the record
    // unchanged.
    auto fnWithCounts = [&](int t, int j) {
        return prop.left(countsAt) + fnInt(t) + fnInt(j) + prop.mid(countsAt + 8);
    };
    // The saved POU has one trigger and one jump, so splicing in (1, 1) must reproduce the record
    // exactly.
    ASSERT_EQ(fnWithCounts(1, 1), prop);

    // Each case damages "PouProp", "Ladder_Trigger" or "Ladder_Jump" in one way; an empty field
    // leaves that stream as it was saved.
    struct Case {
        const char* what;
        QByteArray pouProp, trigger, jump;
    } cases[] = {
        {"trigger index beyond the table", prop, fnInt(4096) + fnInt(0) + fnInt(1) + fnText("A"),
         QByteArray()},
        {"negative trigger index", prop, fnInt(-1) + fnInt(0) + fnInt(1) + fnText("A"), QByteArray()},
        {"jump index beyond the table", prop, QByteArray(), fnInt(5000) + fnInt(1) + fnText("P")},
        {"trigger count beyond the data", fnWithCounts(1000, 1), QByteArray(), QByteArray()},
        {"trigger count beyond the table", fnWithCounts(5000, 1), QByteArray(), QByteArray()},
        {"negative jump count", fnWithCounts(1, -1), QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        CStoragePtr s = CStorage::fnCreateRoot();
        ASSERT_EQ(pou->fnSave(s.get()), S_OK);
        // Every case starts from a fresh good save and overwrites only the streams it damages.
        s->fnWriteStream("PouProp", c.pouProp);
        if (!c.trigger.isEmpty())
            s->fnWriteStream("Ladder_Trigger", c.trigger);
        if (!c.jump.isEmpty())
            s->fnWriteStream("Ladder_Jump", c.jump);
        std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
        EXPECT_EQ(back->fnLoad(s.get(), &device), LADDER_E_INVALIDDATA) << c.what;
        EXPECT_FALSE(back->fnGetLoadError().isEmpty()) << c.what;
        // A POU that held something before the failed load holds exactly that afterwards.
        auto held = fnLadderPou("Held");
        // A POU that already holds a trigger, a variable and a macro loads the same damaged
        // storage. Its grid pointer and every saved byte must be unchanged afterwards.
        held->fnTrigger(9) = stTriggerEntry{2, "Other", 1};
        held->fnGetVarTable()->fnAddVar(false, "Speed", 1, false, "DV10", "", false, "INT", "", "", nullptr,
                                        0, false, 0);
        held->fnAddLadMacro("Macro1", "kept");
        const auto before = fnStreams(*held);
        CLadder* pLadder = held->fnGetLadder();
        EXPECT_EQ(held->fnLoad(s.get(), &device), LADDER_E_INVALIDDATA) << c.what;
        EXPECT_EQ(held->fnGetLadder(), pLadder) << c.what;
        EXPECT_EQ(fnStreams(*held), before) << c.what;
    }
    // A damaged grid is reported through the POU.
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    CStoragePtr ladder;
    ASSERT_EQ(s->fnOpenStorage("Ladder", STGM_CREATE_RW, ladder), S_OK);
    // The grid stream declares 900000 bytes and carries them as zeros; the load refuses it and the
    // error text quotes the number.
    ASSERT_EQ(ladder->fnWriteStream("LadderMem", fnInt(900000) + QByteArray(900000, '\0')), S_OK);
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    EXPECT_EQ(back->fnLoad(s.get(), &device), LADDER_E_INVALIDDATA);
    EXPECT_TRUE(back->fnGetLoadError().contains("900000"));

    // In a list, the error names the POU's place.
    CStoragePtr l = CStorage::fnCreateRoot();
    // The list record is a count of 2 and two empty texts, since fnInt(0) is the same bytes as
    // fnText("").
    CStoragePtr second;
    ASSERT_EQ(l->fnWriteStream("PouProp", fnInt(2) + fnInt(0) + fnInt(0)), S_OK);
    CStoragePtr first;
    ASSERT_EQ(l->fnCreateStorage("M_Pou_000", STGM_CREATE_RW, first), S_OK);
    ASSERT_EQ(fnLadderPou("Ok")->fnSave(first.get()), S_OK);
    ASSERT_EQ(l->fnCreateStorage("M_Pou_001", STGM_CREATE_RW, second), S_OK);
    ASSERT_EQ(pou->fnSave(second.get()), S_OK);
    // Only the second POU is damaged, with a trigger index of 4096, just beyond the table.
    second->fnWriteStream("Ladder_Trigger", fnInt(4096) + fnInt(0) + fnInt(1) + fnText("A"));
    CPouList list(true);
    list.fnSetTexts("kept first", "kept second");
    CPOU_BASE* pKept = fnLadderPou("Kept").release();
    list.fnAddTail(pKept);
    // The failure is reported with the storage name of the failing POU, "M_Pou_001", as prefix.
    EXPECT_EQ(list.fnLoad(l.get(), &device), LADDER_E_INVALIDDATA);
    EXPECT_TRUE(list.fnGetLoadError().startsWith("M_Pou_001: ")) << list.fnGetLoadError().toStdString();
    // The POU that did read does not join the list; the list is as it was.
    ASSERT_EQ(list.fnGetCount(), 1);
    EXPECT_EQ(list.fnGetHead(), pKept);
    EXPECT_EQ(list.fnGetFirstText(), "kept first");
    EXPECT_EQ(list.fnGetSecondText(), "kept second");
}

TEST_F(PouTest, ClipboardTriggerFile) {
    QTemporaryDir runtime;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    // The trigger file is written under XDG_RUNTIME_DIR, in a folder named with the effective user
    // id; pointing it at a temporary folder keeps the run away from the real one.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    auto pou = fnLadderPou();
    pou->fnTrigger(3) = stTriggerEntry{1, "Sub", 2};
    pou->fnTrigger(4095) = stTriggerEntry{4, "Last", 0};
    ASSERT_EQ(pou->fnSaveTriggersTemp(), S_OK);
    EXPECT_TRUE(QFile::exists(runtime.path() + QString("/movik-%1/TriggerInfo").arg(geteuid())));
    auto& table = CPOU_BASE::stFnGetClipboardTriggers();
    // The clipboard table is static; this entry was left by an earlier paste.
    table[1] = stTriggerEntry{7, "Stale", 0}; // left from an earlier paste
    ASSERT_EQ(CPOU_BASE::fnLoadTriggersTemp(), S_OK);
    // Loading clears the table first, so only the two saved entries remain and index 1 is gone.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.count(1), 0u);
    EXPECT_EQ(table[3].strPou, "Sub");
    EXPECT_EQ(table[3].nMode, 2);
    EXPECT_EQ(table[4095].nTask, 4);
    // The POU's own table is not touched by a paste.
    EXPECT_EQ(pou->fnGetTrigger(3).strPou, "Sub");
    // Restores the variable exactly, unsetting it if it was not set before.
    if (old.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", old);
}

TEST_F(PouTest, ListStorage) {
    CPouList empty(true);
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(empty.fnSave(s.get()), S_OK);
    ASSERT_EQ(s->fnListChildren().size(), 1);
    QByteArray prop;
    ASSERT_EQ(s->fnReadStream("PouProp", prop), S_OK);
    // An empty list writes only its record: a zero count and two empty texts.
    EXPECT_EQ(prop, fnInt(0) + fnInt(0) + fnInt(0));

    CPouList list(true);
    list.fnSetNames("PrgPouProp", "PrgPouStorage");
    list.fnSetTexts("first", "second");
    for (const char* name : {"A", "B", "C"})
        list.fnAddTail(new CPOU_BASE(nullptr, 9, name, nullptr, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM,
                                     false, nullptr));
    CStoragePtr t = CStorage::fnCreateRoot();
    ASSERT_EQ(list.fnSave(t.get()), S_OK);
    QStringList names;
    for (const CStorageChild& c : t->fnListChildren())
        names << c.strName;
    // Sub-storage names are the given prefix plus the position with three digits, listed after the
    // record.
    EXPECT_EQ(names, (QStringList{"PrgPouProp", "PrgPouStorage000", "PrgPouStorage001", "PrgPouStorage002"}));
    CPouList back(true);
    back.fnSetNames("PrgPouProp", "PrgPouStorage");
    ASSERT_EQ(back.fnLoad(t.get(), &device), S_OK);
    ASSERT_EQ(back.fnGetCount(), 3);
    EXPECT_EQ(back.fnGetAt(2)->fnGetName(), "C");
    EXPECT_EQ(back.fnGetFirstText(), "first");
    EXPECT_EQ(back.fnGetSecondText(), "second");

    // A count beyond the sub-storages ends with the open's error and leaves the list as it was
    // (the POUs that did read are not taken).
    ASSERT_EQ(t->fnWriteStream("PrgPouProp", fnInt(4) + fnInt(0) + fnInt(0)), S_OK);
    // The record now claims 4 POUs but only three sub-storages exist, so opening the fourth fails.
    CPouList more(true);
    more.fnSetNames("PrgPouProp", "PrgPouStorage");
    EXPECT_TRUE(fnFailed(more.fnLoad(t.get(), &device)));
    // A failed load leaves a fresh list empty with its texts unset, and a filled list keeps its
    // three POUs and texts.
    EXPECT_EQ(more.fnGetCount(), 0);
    EXPECT_EQ(more.fnGetFirstText(), "");
    ASSERT_EQ(back.fnGetCount(), 3);
    EXPECT_TRUE(fnFailed(back.fnLoad(t.get(), &device)));
    ASSERT_EQ(back.fnGetCount(), 3);
    EXPECT_EQ(back.fnGetAt(2)->fnGetName(), "C");
    EXPECT_EQ(back.fnGetFirstText(), "first");
    // A negative count is a damaged list, not an empty one.
    ASSERT_EQ(t->fnWriteStream("PrgPouProp", fnInt(-1) + fnInt(0) + fnInt(0)), S_OK);
    // A count of -1 gives LADDER_E_INVALIDDATA with a message instead of loading as an empty list.
    CPouList negative(true);
    negative.fnSetNames("PrgPouProp", "PrgPouStorage");
    EXPECT_EQ(negative.fnLoad(t.get(), &device), LADDER_E_INVALIDDATA);
    EXPECT_FALSE(negative.fnGetLoadError().isEmpty());
    EXPECT_EQ(negative.fnGetCount(), 0);

    // Positions from 1000 on get four digits.
    EXPECT_EQ(list.fnGetStorageName(999), "PrgPouStorage999");
    EXPECT_EQ(list.fnGetStorageName(1000), "PrgPouStorage1000");
    EXPECT_EQ(CPouList(false).fnGetStorageName(1000), "M_Pou_1000");
}

TEST_F(PouTest, SavingAListIntoAFile) {
    CPouList list(true);
    list.fnAddTail(fnLadderPou("Main").release());
    list.fnAddTail(fnTextPou("Text").release());
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    QByteArray file;
    // The same tree can be written to memory and to a file, and the file opens again.
    EXPECT_EQ(root->fnSaveToMemory(file), S_OK);
    QTemporaryDir dir;
    EXPECT_EQ(root->fnSaveToFile(dir.filePath("list.pou")), S_OK);
    CStoragePtr back;
    EXPECT_EQ(CStorage::fnOpenFile(dir.filePath("list.pou"), back), S_OK);
}

TEST_F(PouTest, ListOfMoreThanAThousandPous) {
    CPouList list(true);
    for (int i = 0; i < 1001; ++i)
        list.fnAddTail(new CPOU_BASE(nullptr, 9, QString("P%1").arg(i), nullptr, CPOU_BASE::LANG_MSM,
                                     CPOU_BASE::LANG_MSM, false, nullptr));
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(list.fnSave(s.get()), S_OK);
    CStoragePtr last;
    // The 1001st POU, at position 1000, is saved under a four-digit name.
    EXPECT_EQ(s->fnOpenStorage("M_Pou_1000", STGM_OPEN_READ, last), S_OK);
    CPouList back(true);
    // The load also works with no device.
    ASSERT_EQ(back.fnLoad(s.get(), nullptr), S_OK);
    ASSERT_EQ(back.fnGetCount(), 1001);
    EXPECT_EQ(back.fnGetAt(1000)->fnGetName(), "P1000");
}

namespace {
class FakeFrame : public IPouFrame {
public:
    void fnActivate() override { ++activations; }
    void fnSetTitle(const QString& t) override { title = t; }
    void fnSetText(const QString& t) override { text = t; }
    // Splits the frame's text on "\n", so a save that takes its lines from the frame gets whatever
    // a test wrote into text.
    QStringList fnGetLines() override { return text.split('\n'); }
    void fnShowMarks(const std::vector<_MarkLineInfo>& m) override { marks = m; }
    void fnSetMsmEditorState(int s) override { state = s; }
    void fnDetachAndClose() override { closed = true; }
    void fnRefreshVarView() override { ++refreshes; }
    // Keeps each hint in order, so a test can check which changes reached which view.
    void fnDocumentChanged(CDocument*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
    int activations = 0;
    int refreshes = 0;
    QString title, text;
    std::vector<_MarkLineInfo> marks;
    int state = -1;
    bool closed = false;
};

class FakeHost : public IPouEditorHost {
public:
    // Each call makes a new frame owned by the host and records the language it was asked for.
    IPouFrame* fnCreatePouFrame(CPOU_BASE*, int lang) override {
        langs.push_back(lang);
        frames.push_back(std::make_unique<FakeFrame>());
        return frames.back().get();
    }
    // Checks the preset answer against the POU; with no answer set the check fails and nothing
    // opens.
    bool fnAskPouPassword(CPOU_BASE* pPou) override { return pPou->fnCheckPassword(answer); }
    QString answer;
    std::vector<int> langs;
    std::vector<std::unique_ptr<FakeFrame>> frames;
};

class AddressDevice : public FakeDevice {
public:
    int fnGetLineCodeAddress(const CPOU_BASE*, int line) override { return line == 1 ? -1 : 0x100 + line; }
};
} // namespace

TEST_F(PouTest, EditorFrames) {
    FakeHost host;
    CPOU_BASE::stFnSetEditorHost(&host);
    auto pou = fnTextPou("Text");
    pou->fnSetMsmText({" LD X0.0", " OUT Y0.0"});
    pou->fnSetEditorState(5);
    pou->fnSetPassword("pw");
    // The password check fails, so no frame is created.
    pou->fnOpen(true); // no password given: nothing opens
    EXPECT_TRUE(host.frames.empty());
    host.answer = "pw";
    pou->fnOpen(true);
    ASSERT_EQ(host.frames.size(), 1u);
    FakeFrame& frame = *host.frames[0];
    // The frame gets the sub-language 6, the title, the lines joined with "\n", and the editor
    // state set before it opened.
    EXPECT_EQ(host.langs[0], 6);
    EXPECT_EQ(frame.title, "Text[MSM]");
    EXPECT_EQ(frame.text, " LD X0.0\n OUT Y0.0");
    EXPECT_EQ(frame.state, 5);
    EXPECT_EQ(frame.activations, 1);
    // An open frame is only activated again.
    pou->fnOpen(true);
    // A second open reuses the frame and only activates it again.
    EXPECT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(frame.activations, 2);
    // Renaming retitles it; the save takes the text back from the editor.
    EXPECT_TRUE(pou->fnSetName("Renamed"));
    // A rename retitles the open frame.
    EXPECT_EQ(frame.title, "Renamed[MSM]");
    // Saving takes the lines from the frame, so the POU's MSM lines become what the editor held.
    frame.text = " NOP\n NOP";
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    EXPECT_EQ(pou->fnGetMsmLines(), (QStringList{" NOP", " NOP"}));
    // Deleting the POU closes its frame.
    pou.reset();
    // Destroying the POU closes its frame.
    EXPECT_TRUE(frame.closed);

    AddressDevice dev;
    CPOU_BASE msm(nullptr, 9, "M", &dev, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    msm.fnSetMsmText({" LD X0.0", "; note", " OUT Y0.0"});
    msm.fnOpen(false);
    msm.fnLoadEditor(true);
    EXPECT_EQ(host.frames.back()->text, "[0x0100] LD X0.0\n[------]; note\n[0x0102] OUT Y0.0");
    auto st = fnTextPou("S", CPOU_BASE::LANG_ST);
    st->fnSetStText({"a := 1;"});
    st->fnOpen(false);
    // An ST POU opens with language 4 and shows its ST text, not MSM lines.
    EXPECT_EQ(host.langs.back(), 4);
    EXPECT_EQ(host.frames.back()->text, "a := 1;");
    EXPECT_EQ(host.frames.back()->title, "S[ST]");
    CPOU_BASE::stFnSetEditorHost(nullptr);
}

namespace {
struct Counter : IDocumentObserver {
    // When pDetachFrom is set, the observer removes itself from inside the notification, so it is
    // told only once.
    void fnDocumentChanged(CDocument*, int) override {
        ++count;
        if (pDetachFrom)
            pDetachFrom->fnRemoveObserver(this);
    }
    int count = 0;
    CDocument* pDetachFrom = nullptr;
};
} // namespace

TEST_F(PouTest, DocumentsTellTheirViewsOfChanges) {
    FakeHost host;
    CPOU_BASE::stFnSetEditorHost(&host);
    auto pou = fnLadderPou("Main");
    pou->fnOpen(false);
    // A second frame is another view of the same document. fnGetFrame still returns the first one.
    pou->fnOpenFrame(); // a second view of the same POU
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(pou->fnGetViews().size(), 2u);
    EXPECT_EQ(pou->fnGetFrame(), host.frames[0].get());
    // A modification reaches every view: the ladder's repaint and the content change.
    pou->fnSetModified();
    // One modification sends each attached view HINT_REPAINT and then HINT_CONTENT.
    for (const auto& f : host.frames)
        EXPECT_EQ(f->hints, (std::vector<int>{CDocument::HINT_REPAINT, CDocument::HINT_CONTENT}));
    // A rename reaches every view, so the second frame is retitled as well.
    EXPECT_TRUE(pou->fnSetName("Renamed"));
    EXPECT_EQ(host.frames[1]->title, "Renamed[LD]");
    // A view that closes hears nothing more.
    pou->fnDetachView(host.frames[1].get());
    // After detaching, only frame 0 gets the new pair of hints, 4 in all, while frame 1 stays at
    // 2.
    pou->fnSetModified();
    EXPECT_EQ(host.frames[0]->hints.size(), 4u);
    EXPECT_EQ(host.frames[1]->hints.size(), 2u);

    // The ladder tells its observers of a load; the table of each record added, renamed,
    // reordered or removed, and of a load.
    Counter ladderSeen, tableSeen;
    // The ladder is reloaded from the POU's own save, so the load succeeds and notifies once.
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    CStoragePtr ladderStorage;
    ASSERT_EQ(s->fnOpenStorage("Ladder", STGM_OPEN_READ, ladderStorage), S_OK);
    pou->fnGetLadder()->fnAddObserver(&ladderSeen);
    ASSERT_EQ(pou->fnGetLadder()->fnLoad(ladderStorage.get(), &device), S_OK);
    EXPECT_EQ(ladderSeen.count, 1);
    CVariableTableBase* table = pou->fnGetVarTable();
    table->fnAddObserver(&tableSeen);
    // Adding, renaming, sorting and removing notify once each, which gives the count of 4 below.
    auto* r = table->fnAddVar(false, "A", 1, false, "DV1", "", false, "INT", "", "", nullptr, 0, false, 0);
    r->fnSetName("B");
    table->fnSortByColumn(1, false);
    table->fnRemoveVar(r);
    EXPECT_EQ(tableSeen.count, 4);
    CVariableTableBase loaded;
    Counter loadSeen;
    loaded.fnAddObserver(&loadSeen);
    // A separate table loaded from the POU's root notifies its observer once.
    ASSERT_EQ(loaded.fnLoad(s.get()), S_OK);
    EXPECT_EQ(loadSeen.count, 1);
    // An observer may detach itself while it is told.
    Counter once;
    // The first fnDeleteAll notifies "once" and it detaches itself; the second call no longer
    // reaches it.
    once.pDetachFrom = table;
    table->fnAddObserver(&once);
    table->fnDeleteAll();
    table->fnDeleteAll();
    EXPECT_EQ(once.count, 1);
    table->fnRemoveObserver(&tableSeen);

    // The POU going away closes every view it still has.
    pou.reset();
    // Destroying the POU closes the views still attached; frame 1 was detached earlier and stays
    // open.
    EXPECT_TRUE(host.frames[0]->closed);
    EXPECT_FALSE(host.frames[1]->closed);
    CPOU_BASE::stFnSetEditorHost(nullptr);
}

TEST_F(PouTest, VariableViewsOfMacrosAndOwner) {
    FakeHost host;
    CPOU_BASE::stFnSetEditorHost(&host);
    auto pou = fnLadderPou();
    CPOU_BASE* m1 = pou->fnAddLadMacro("", "");
    CPOU_BASE* m2 = pou->fnAddLadMacro("", "");
    pou->fnOpen(false);
    m1->fnOpen(false);
    m2->fnOpen(false);
    ASSERT_EQ(host.frames.size(), 3u);
    // The related refresh reaches the owner and every macro, so each of the three frames is
    // refreshed once.
    m1->fnRefreshRelatedVarViews();
    for (const auto& f : host.frames)
        EXPECT_EQ(f->refreshes, 1);
    // The plain refresh reaches only the macro's own frame, frame 1.
    m1->fnRefreshVarViews();
    EXPECT_EQ(host.frames[1]->refreshes, 2);
    EXPECT_EQ(host.frames[0]->refreshes, 1);
    CPOU_BASE::stFnSetEditorHost(nullptr);
}

TEST_F(PouTest, LocalVariables) {
    auto pou = fnLadderPou("Main");
    ASSERT_NE(pou->fnGetVarTable(), nullptr);
    pou->fnGetVarTable()->fnAddVar(false, "Speed", 1, false, "DV10", "speed", false, "INT", "", "7", nullptr,
                                   0, false, 0.0);
    // The lowercase "speed" is still found; its flags include 0x4000 and 0x200000, and an unknown
    // name gives 0.
    const int flags = pou->fnGetOperandFlags("speed");
    EXPECT_TRUE(flags & 0x4000);
    EXPECT_TRUE(flags & 0x200000);
    EXPECT_EQ(pou->fnGetOperandFlags("Nothing"), 0);
    // The initial value text "7" is read as the number 7.0.
    EXPECT_EQ(pou->fnGetVarInitValue("Speed"), 7.0);
    // A ladder macro shares the table.
    CPOU_BASE* macro = pou->fnAddLadMacro("", "");
    // A macro has no table of its own and uses its owner's, also after a load.
    EXPECT_EQ(macro->fnGetVarTable(), pou->fnGetVarTable());

    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    QByteArray variable;
    // Local variables are saved in the "Variable" stream.
    EXPECT_EQ(s->fnReadStream("Variable", variable), S_OK);
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    ASSERT_EQ(back->fnLoad(s.get(), &device), S_OK);
    ASSERT_NE(back->fnGetVarTable(), nullptr);
    EXPECT_EQ(back->fnGetVarTable()->fnGetCount(), 1);
    EXPECT_EQ(back->fnGetLadMacroList()->fnGetHead()->fnGetVarTable(), back->fnGetVarTable());
    EXPECT_EQ(fnStreams(*back), fnStreams(*pou));
}

TEST_F(PouTest, APouReadOverWithAMacrosRecordsKeepsNoTableOfItsOwn) {
    // A macro's records (a crafted or damaged file can put them where a POU stands) read into a
    // POU with local variables: it becomes a macro without an owner, and its old table neither
    // stays behind to be written again nor is lost track of.
    auto owner = fnLadderPou("Owner");
    owner->fnGetVarTable()->fnAddVar(false, "Speed", 1, false, "DV10", "", false, "INT", "", "", nullptr, 0,
                                     false, 0.0);
    CStoragePtr macroRecords = CStorage::fnCreateRoot();
    // One macro of the owner is saved alone into its own root.
    ASSERT_EQ(owner->fnAddLadMacro("", "")->fnSave(macroRecords.get()), S_OK);

    auto pou = fnLadderPou("Main");
    pou->fnGetVarTable()->fnAddVar(false, "Motor", 1, false, "DV11", "", false, "INT", "", "", nullptr, 0,
                                   false, 0.0);
    // Loading the macro's records turns the POU into a macro with no owner, so it has no table and
    // its save writes no "Variable".
    ASSERT_EQ(pou->fnLoad(macroRecords.get(), &device), S_OK);
    EXPECT_EQ(pou->fnGetKind(), CPOU_BASE::KIND_LAD_MACRO);
    EXPECT_EQ(pou->fnGetVarTable(), nullptr);
    const auto first = fnStreams(*pou);
    EXPECT_EQ(first.count("Variable"), 0u);
    CStoragePtr s = CStorage::fnCreateRoot();
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &device));
    ASSERT_EQ(back->fnLoad(s.get(), &device), S_OK);
    // A second round trip keeps exactly the same bytes.
    EXPECT_EQ(fnStreams(*back), first);
}

TEST_F(PouTest, UsedMacrosFollowTheMacroList) {
    auto pou = fnLadderPou();
    CLadder& lad = *pou->fnGetLadder();
    CPOU_BASE* m1 = pou->fnAddLadMacro("", "first macro");
    pou->fnAddLadMacro("", "");
    CPOU_BASE* m3 = pou->fnAddLadMacro("", "");
    CStringListMap& strings = *lad.fnGetStringMap();
    // The box parameter is the string-map index of the macro name. Macro1 is used twice, Macro3
    // once, and Macro2 not at all.
    fnPutBox(lad, 0, 9, 0x2B, strings.fnAddString("Macro3", 0, -1, 1, false));
    fnPutBox(lad, 1, 9, 0x2B, strings.fnAddString("Macro1", 0, -1, 1, false));
    fnPutBox(lad, 2, 9, 0x2B, strings.fnAddString("Macro1", 0, -1, 1, false));
    // Index 4000 names no string, so the cell resolves to no macro.
    fnPutBox(lad, 3, 9, 0x2B, 4000); // beyond the string map
    CPouList used(false);
    // The result follows the order of the macro list, not the order of the boxes, and lists each
    // macro once: m1, then m3.
    pou->fnGetUsedMacros(used);
    ASSERT_EQ(used.fnGetCount(), 2);
    EXPECT_EQ(used.fnGetAt(0), m1);
    EXPECT_EQ(used.fnGetAt(1), m3);
    EXPECT_EQ(lad.fnGetCellMacroPou(1, 72), m1);
    EXPECT_EQ(lad.fnGetCellMacroComment(1, 72), "first macro");
    EXPECT_EQ(lad.fnGetCellMacroPou(3, 72), nullptr);
    // A macro that gets a new name is renamed in the string map.
    EXPECT_TRUE(lad.fnReplaceString("Macro1", "Ramp"));
    // The string is renamed before the macro, so the box on row 1 still resolves to m1 after the
    // rename.
    EXPECT_TRUE(m1->fnSetName("Ramp"));
    EXPECT_EQ(lad.fnGetCellMacroPou(1, 72), m1);
    // Replacing a string the map does not hold returns false.
    EXPECT_FALSE(lad.fnReplaceString("Macro9", "X"));
}

namespace {
class FakeProject : public IOpenProject {
public:
    // Records the last flag set so the test can read it after the hook is removed.
    void fnSetModified(bool b) override { modified = b; }
    void fnSetNeedCompile(bool b) override { needCompile = b; }
    bool modified = false;
    bool needCompile = false;
};
} // namespace

TEST_F(PouTest, ModifiedMarkingRefreshesLadderSymbols) {
    auto pou = fnLadderPou();
    pou->fnGetVarTable()->fnAddVar(false, "Lamp", 1, false, "Y0.3", "", false, "BOOL", "", "", nullptr, 0,
                                   false, 0.0);
    CLadder& lad = *pou->fnGetLadder();
    lad.fnGetCell(0, 0)[1] = CLadder::KIND_LD;
    ASSERT_TRUE(lad.fnSetCellDevice(0, 0, "Y0.1"));
    // The cell holds address Y0.1 and refers to the symbol "Lamp", which is declared with address
    // Y0.3.
    lad.fnSetCellSymbolIndex(0, 0, pou->fnGetSymbolMap()->fnAddString("Lamp", 0, -1, 1, false));
    FakeProject project;
    // The project hook is installed only around the call; fnSetModified marks the project both
    // modified and in need of a compile.
    fnSetOpenProject(&project);
    pou->fnSetModified();
    fnSetOpenProject(nullptr);
    EXPECT_TRUE(pou->fnIsModified());
    EXPECT_TRUE(project.modified);
    EXPECT_TRUE(project.needCompile);
    // "Lamp" is a declared bit variable: the cell follows its address.
    EXPECT_EQ(lad.fnGetCellDeviceText(0, 0), "Y0.3");
}

namespace {
class FakeClasses : public IObjectClassInfo {
public:
    // Only the type "AXIS" is known, with Pos at offset 0 and Speed at offset 4.
    bool fnGetClassInfo(const QString& typeText, stClassInfo& info) const override {
        if (typeText != "AXIS")
            return false;
        info.strName = "AXIS";
        info.attrs = {stClassAttrInfo{"Pos", 0, "DINT", 0}, stClassAttrInfo{"Speed", 4, "INT", 0}};
        return true;
    }
    int fnGetAttrCount(const QString&) const override { return 2; }
    int fnGetClassSize(const QString&) const override { return 6; }
    QString fnGetInitValue(const QString&) const override { return "0"; }
    void fnAddUsedObj(int, int) override {}
};

class GlobalDevice : public FakeDevice {
public:
    // Gives the POU a global table to fall back on after its own.
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    CVariableTableBase globals;
};
} // namespace

TEST_F(PouTest, ObjectAttributeOperands) {
    FakeClasses classes;
    fnSetObjectClassInfo(&classes);
    GlobalDevice dev;
    CPOU_BASE pou(nullptr, 9, "P", &dev, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    pou.fnGetVarTable()->fnAddVar(false, "Axis1", 1, false, "DV100", "", false, "AXIS", "", "", nullptr, 0,
                                  false, 0);
    dev.globals.fnAddVar(false, "Axis2", 1, false, "DV200", "", false, "AXIS", "", "", nullptr, 0, false, 0);
    dev.globals.fnAddVar(false, "Plain", 1, false, "DV300", "", false, "INT", "", "", nullptr, 0, false, 0);
    // The address is the variable's base plus the attribute offset, e.g. axis1.speed gives DV100 +
    // 4 = DV104, with name and attribute matched regardless of case. A failing case returns false
    // and leaves the text unchanged: an unknown attribute, a non-object type, an unknown variable,
    // or no dot.
    struct Case {
        QString in, out;
        bool ok;
    } cases[] = {
        {"axis1.speed", "DV104", true},      {"Axis2.Pos", "DV200", true},
        {"Axis1.Acc", "Axis1.Acc", false},   {"Plain.Pos", "Plain.Pos", false},
        {"Nobody.Pos", "Nobody.Pos", false}, {"DV10", "DV10", false},
    };
    for (const Case& c : cases) {
        QString text = c.in;
        EXPECT_EQ(fnResolveObjAttrOperand(&pou, text), c.ok) << c.in.toStdString();
        EXPECT_EQ(text, c.out) << c.in.toStdString();
    }
    // Removes the class hook so later tests do not see it.
    fnSetObjectClassInfo(nullptr);
}

TEST_F(PouTest, LadderAndAssemblerLookUpsShareThePouScope) {
    GlobalDevice dev;
    auto pou = std::make_unique<CPOU_BASE>(nullptr, 9, "P", &dev, CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD,
                                           false, nullptr);
    pou->fnGetVarTable()->fnAddVar(false, "Speed", 1, false, "DV10", "local", false, "INT", "", "7", nullptr,
                                   0, false, 0);
    dev.globals.fnAddVar(false, "Speed", 1, false, "DV99", "global", false, "INT", "", "", nullptr, 0, false,
                         0);
    dev.globals.fnAddVar(false, "Limit", 1, false, "DV30", "limit", false, "DINT", "", "", nullptr, 0, false,
                         0);
    ILadderOwner& owner = *pou;
    QString type;
    // The local Speed at DV10 hides the global one at DV99, and a name only in the global table,
    // Limit, is found there.
    EXPECT_EQ(owner.fnGetVarAddress("Speed", type), "DV10");
    EXPECT_EQ(type, "INT");
    EXPECT_EQ(owner.fnGetVarAddress("Limit"), "DV30");
    EXPECT_EQ(owner.fnGetVarComment("Speed"), "local");
    EXPECT_EQ(owner.fnGetVarComment("Limit"), "limit");
    EXPECT_EQ(owner.fnGetVarNameAt("DV30"), "Limit");
    // Limit comes from the global table; its flags include 0x400000.
    EXPECT_EQ(owner.fnGetOperandFlags("Limit") & 0x400000, 0x400000);
    // A loaded table replaces the POU's own; the scope follows it.
    CStoragePtr s = CStorage::fnCreateRoot();
    // The loaded POU's new table is the one its scope uses, so the local Speed is found again.
    ASSERT_EQ(pou->fnSave(s.get()), S_OK);
    std::unique_ptr<CPOU_BASE> back(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, &dev));
    ASSERT_EQ(back->fnLoad(s.get(), &dev), S_OK);
    EXPECT_EQ(back->fnGetVarAddress("Speed"), "DV10");

    CZqMPScopeSymbols symbols(pou->fnGetSymbolScope());
    // Lists the global variables in the order they were added, so Limit is second.
    QList<stZqMPVar> globals = symbols.fnZqmpGlobalVars();
    ASSERT_EQ(globals.size(), 2);
    EXPECT_EQ(globals[1].strName, "Limit");
    EXPECT_EQ(globals[1].strAddress, "DV30");
    // With no register layout available, the lookup fails with -1 and the DV base is 0.
    EXPECT_EQ(symbols.fnLookupSymbol("Speed", nullptr), -1)
        << "no register layout without a device of a model";
    EXPECT_EQ(symbols.fnGetDVBase(), 0);
}
