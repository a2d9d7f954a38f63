// A ladder POU compiled by itself on a device, with what a machine builder's ladder uses beside
// contacts and coils: library calls in API boxes and in macros, triggers of other POUs, macros
// checked like the POUs they stand for.

#include "assembler/ZqMP.h"
#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "ladc/LadToIL.h"
#include "ladc/tests/LadText.h"
#include "ladder/Ladder.h"
#include "pou/ApiExpand.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"

#include <gtest/gtest.h>

namespace {

// Records each output line that is not marked super-user only, so a test can search the messages
// and print them all when an assertion fails. Line links are dropped.
class CLines : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        if (!bSuperUserOnly)
            m_all << text;
    }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    // Joins the lines with newlines for the failure output of ASSERT and EXPECT.
    QString text() const { return m_all.join(u'\n'); }
    QStringList m_all;
};

// Keeps message boxes as text instead of showing them. A yes/no question returns the default it
// was given, and a folder browse is always declined.
class CQuietUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList m_texts;
};

// The fourth argument of fnAddVar is true exactly when no address is passed. Every other argument
// is fixed, so a test gives only the name, class, type and optional address.
CVariableTableBase::Var_UserDB* addVar(CVariableTableBase& t, const QString& name, int cls,
                                       const QString& type, const QString& address = QString()) {
    return t.fnAddVar(false, name, cls, address.isEmpty(), address, QString(), false, type, QString(),
                      QString(), nullptr, 0, false, 0.0);
}

class LadderJointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Global context and ladder counters are reset first, so each test starts from the same
        // state whatever the previous one left.
        fnResetCoreContext();
        CLadCounters::fnReset();
        // TearDown undoes this by clearing the ILadderApiMap factory. That is why apiBox casts the
        // ladder's map to CAPI_LadderMap.
        CAPI_LadderMap::stFnInstall();
        fnSetZqMPOutput(&m_out);
        fnSetUiServices(&m_ui);
        m_pDev = std::make_unique<CDeviceBase>(0, QStringLiteral("D"));
        m_pDev->fnMakeCurrent();
        m_pDev->fnLoadDeviceDB(0);
        // A device of these tests has no task manager: the build the library calls write into.
        fnSetApiBuild(&m_build);
        // The library LIB with SCALE(IN1: INT; OUT1: INT).
        CAPI_Lib* pLib = nullptr;
        CAPI_Folder* pFolder = nullptr;
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(QStringLiteral("LIB"), pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
        pLib->fnGetOrAddFolder(QStringLiteral("Math"), pFolder);
        // A return of 0 is taken as success and fills m_pScale. The ASSERT stops SetUp before the
        // null pointer is used if the item was not added.
        ASSERT_EQ(pFolder->fnAddItem(QStringLiteral("SCALE"), QString(), CPOU_BASE::LANG_MSM, m_pScale), 0);
        addVar(*m_pScale->fnGetVarTable(), QStringLiteral("IN1"), CVarType::VT_VAR_INPUT,
               QStringLiteral("INT"));
        addVar(*m_pScale->fnGetVarTable(), QStringLiteral("OUT1"), CVarType::VT_VAR_OUTPUT,
               QStringLiteral("INT"));
        // SCALE reads IN1 and writes OUT1, so a box that binds speed and DV20 has one input and
        // one output to place.
        m_pScale->fnSetMsmText({QStringLiteral(" LACCW IN1"), QStringLiteral(" SALW OUT1")});

        m_pMain =
            std::make_unique<CPOU_BASE>(m_pDev.get(), CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"),
                                        m_pDev.get(), CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false, nullptr);
        addVar(*m_pMain->fnGetVarTable(), QStringLiteral("speed"), CVarType::VT_VAR, QStringLiteral("INT"),
               QStringLiteral("DV10"));
        // big is a global DINT. The macro type test loads it with LACCW and expects a type error
        // naming it.
        addVar(*m_pDev->fnGetGlobalVarTable(), QStringLiteral("big"), CVarType::VT_VAR,
               QStringLiteral("DINT"), QStringLiteral("DV12"));
    }
    // MAIN is released before the API build and the device because it was built with pointers to
    // the device.
    void TearDown() override {
        m_pMain.reset();
        fnSetApiBuild(nullptr);
        m_pDev.reset();
        fnSetZqMPOutput(nullptr);
        fnSetUiServices(nullptr);
        ILadderApiMap::stFnSetFactory(nullptr);
        fnResetCoreContext();
    }
    CLadder& lad() { return *m_pMain->fnGetLadder(); }
    // Returns the entry number that "[API:n" refers to. If the ladder's map is not a
    // CAPI_LadderMap it returns 0, so the caller's ASSERT_GT fails instead of crashing.
    int apiBox(const QString& lib, const QString& api, const QStringList& in, const QStringList& out) {
        auto* map = dynamic_cast<CAPI_LadderMap*>(lad().fnGetApiMap());
        return map ? map->fnSetEntry(-1, lib, api, in, out, {}, 0, -1, false, false) : 0;
    }
    // Adds the macro to MAIN, sets its body, and registers the name in the ladder's string map.
    // The returned string index is the n of "[MACRO:n", and 0 means the macro could not be added.
    int macroBox(const QString& name, const QStringList& body) {
        CPOU_BASE* macro = m_pMain->fnAddLadMacro(name, QString());
        if (!macro)
            return 0;
        macro->fnSetMsmText(body);
        return lad().fnGetStringMap()->fnAddString(name, 0, -1, 1, false);
    }
    // Joined with newlines so that contains() can match a run of several consecutive MSM lines.
    QString msm() const { return m_pMain->fnGetMsmLines().join(u'\n'); }

    CLines m_out;
    CQuietUi m_ui;
    CApiBuildRecord m_build;
    std::unique_ptr<CDeviceBase> m_pDev;
    std::unique_ptr<CPOU_BASE> m_pMain;
    // Not owned by the fixture: it points at the item the library folder created in SetUp.
    CPOU_BASE* m_pScale = nullptr;
};

TEST_F(LadderJointsTest, ApiBoxOfALibraryCompilesByItself) {
    const int entry = apiBox(QStringLiteral("LIB"), QStringLiteral("SCALE"), {QStringLiteral("speed")},
                             {QStringLiteral("DV20")});
    ASSERT_GT(entry, 0);
    // Input speed maps to IN1 and DV20 to OUT1, which the expected ARG_INW, CALL, ARG_OUW sequence
    // shows in order.
    fnFillLadder(lad(), QStringLiteral("X0.0 [API:%1").arg(entry));
    ASSERT_TRUE(m_pMain->fnCompile()) << m_out.text().toStdString();
    EXPECT_TRUE(msm().contains(QStringLiteral(" ARG_INW speed\n CALL $API:LIB:SCALE\n ARG_OUW DV20")))
        << msm().toStdString();
    EXPECT_TRUE(lad().fnUsesCalls());
    // The API is part of the program now.
    EXPECT_NE(CAPI_Mgr::stFnGetInstance()->fnFindUsedApi(QStringLiteral("LIB"), QStringLiteral("SCALE")),
              nullptr);

    // An API no library holds still fails the pre-check, naming the POU.
    const int gone = apiBox(QStringLiteral("LIB"), QStringLiteral("GONE"), {QStringLiteral("speed")}, {});
    // The row argument 1 comes back as row 2 in the message, so positions are reported starting
    // from one.
    fnFillLadder(lad(), QStringLiteral("X0.1 [API:%1").arg(gone), 1);
    // Cleared so that the contains check sees only this compile's messages.
    m_out.m_all.clear();
    EXPECT_FALSE(m_pMain->fnCompile());
    EXPECT_TRUE(m_out.m_all.contains(QStringLiteral("[MAIN]API:LIB:GONE is not existed:[列:1,行:2]")))
        << m_out.text().toStdString();
}

TEST_F(LadderJointsTest, MacroCallingALibraryCompilesByItself) {
    const int name = macroBox(QStringLiteral("MC"), {QStringLiteral(" LACCW 3"),
                                                     QStringLiteral(" CALL_API LIB:SCALE(speed, DV20)")});
    fnFillLadder(lad(), QStringLiteral("X0.0 [MACRO:%1").arg(name));
    ASSERT_TRUE(m_pMain->fnCompile()) << m_out.text().toStdString();
    EXPECT_TRUE(msm().contains(QStringLiteral(" P_MACRO $MAIN:API:SCALE_0_,ALWS\n ARG_INW speed\n"
                                              " CALL $API:LIB:SCALE\n ARG_OUW DV20")))
        << msm().toStdString();
    // The ladder's frame holds the API's data.
    EXPECT_EQ(lad().fnGetApiDataSize(), 2);
}

TEST_F(LadderJointsTest, TriggerOfAnotherPouCompilesByItself) {
    // Trigger slot 3 names the POU OTHER. The expected LAUNCH line carries that name.
    m_pMain->fnTrigger(3) = stTriggerEntry{1, QStringLiteral("OTHER"), 1};
    fnFillLadder(lad(), QStringLiteral("X0.0 [TRIGGER:3"));
    ASSERT_TRUE(m_pMain->fnCompile()) << m_out.text().toStdString();
    EXPECT_TRUE(msm().contains(QStringLiteral("    LAUNCH $OTHER,S1_T1"))) << msm().toStdString();

    // The ladder's own labels must still be there: a jump to a label it does not define fails.
    m_pMain->fnJump(2) = stJumpEntry{QStringLiteral("P7"), 1};
    fnFillLadder(lad(), QStringLiteral("X0.1 [JUMP:2"), 1);
    m_out.m_all.clear();
    EXPECT_FALSE(m_pMain->fnCompile());
    EXPECT_TRUE(m_out.m_all.contains(QStringLiteral("Error Label (MAIN:P7) Not Defined !")))
        << m_out.text().toStdString();
}

TEST_F(LadderJointsTest, MacroOperandOfTheWrongTypeIsRefused) {
    const int name = macroBox(QStringLiteral("MT"), {QStringLiteral(" LACCW big")});
    fnFillLadder(lad(), QStringLiteral("X0.0 [MACRO:%1").arg(name));
    // MAIN's MSM is set to "old" before the failing compile, so the last check shows that a
    // refused compile leaves the previous MSM in place.
    m_pMain->fnSetMsmText({QStringLiteral("old")});
    EXPECT_FALSE(m_pMain->fnCompile());
    EXPECT_TRUE(m_out.m_all.contains(QStringLiteral("[MT]Data Type is error: big")))
        << m_out.text().toStdString();
    EXPECT_EQ(msm(), QStringLiteral("old"));
}

} // namespace
