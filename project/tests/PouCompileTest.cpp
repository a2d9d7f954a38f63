// Compiling one POU of each language on a device of each model, down to code words.

#include "assembler/ZqMP.h"
#include "project/DeviceBase.h"
#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "ladc/LadToIL.h"
#include "ladc/tests/LadText.h"
#include "pou/PouBase.h"

#include <gtest/gtest.h>

namespace {

class COutputRecorder : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        if (bSuperUserOnly)
            return;
        m_all << text;
        m_links.push_back({nullptr, -1});
    }
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        if (!m_links.empty())
            m_links.back() = {dynamic_cast<CPOU_BASE*>(pPou), line};
    }
    void fnClear() override { ++m_nClears; }
    // The link of the first line that starts with the text.
    std::pair<CPOU_BASE*, int> fnLinkOf(const QString& start) const {
        for (int i = 0; i < m_all.size(); ++i) {
            if (m_all[i].startsWith(start))
                return m_links[static_cast<size_t>(i)];
        }
        return {nullptr, -2};
    }
    QStringList m_all;
    std::vector<std::pair<CPOU_BASE*, int>> m_links;
    int m_nClears = 0;
};

class CSilentUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList m_texts;
};

class PouCompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        CLadCounters::fnReset();
        fnSetZqMPOutput(&m_out);
        fnSetUiServices(&m_ui);
    }
    void TearDown() override {
        fnSetZqMPOutput(nullptr);
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    // A stand-in for the Structured Text bridge: the POU's MSM lines become the given ones.
    void installBridge(const QStringList& lines) {
        fnGetCoreContext().stCompiler = [lines](CPOU_BASE& pou) {
            pou.fnSetMsmText(lines);
            return true;
        };
    }
    COutputRecorder m_out;
    CSilentUi m_ui;
};

const char* const kMainLadder = "X0.0 |/X0.1 - ?>= @DV1 @K5 (Y0.0)\n"
                                "X0.2 |.\n"
                                "; the timer\n"
                                "X0.3 [P_TIM100MS @T5 @K100\n"
                                "T5 (Y0.1)\n"
                                "CU3 (Y0.2)";

TEST_F(PouCompileTest, EachLanguageCompilesOnEachModel) {
    // Timers, up- and down-counters share one index range laid out by the model's area sizes.
    const int counterIndex[3] = {3 + 256, 3 + 24, 3 + 256};
    for (int model : {0, 1, 2}) {
        SCOPED_TRACE(model);
        CDeviceBase dev(model, QStringLiteral("D"));
        dev.fnMakeCurrent();
        dev.fnLoadDeviceDB(model);
        CZqMP* pAsm = CZqMP::stFnGetInstance();

        CPOU_BASE main(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"), &dev, CPOU_BASE::LANG_LD,
                       CPOU_BASE::LANG_LD, false, nullptr);
        fnFillLadder(*main.fnGetLadder(), QString::fromLatin1(kMainLadder));
        m_out = COutputRecorder();
        ASSERT_TRUE(main.fnCompile()) << m_out.m_all.join(u'\n').toStdString();
        EXPECT_EQ(m_out.m_all.value(0), QStringLiteral("Convert [MAIN] to MSM..."));
        EXPECT_TRUE(m_out.m_all.contains(QStringLiteral("Compiling...MAIN")));
        EXPECT_EQ(m_out.m_all.last(), QStringLiteral("Compile OK , No Errors Found !"));
        // The device's compile empties the pane after a converted ladder.
        EXPECT_EQ(m_out.m_nClears, 1);
        EXPECT_GT(pAsm->fnGetCodeLength(), 8);
        std::int32_t fcs[2] = {0, 0};
        pAsm->fnGetFCS(fcs);
        EXPECT_NE(fcs[0] | fcs[1], 0);
        EXPECT_TRUE(main.fnGetMsmLines().contains(QStringLiteral("    P_TIM100MS 100,5")));
        EXPECT_TRUE(main.fnGetMsmLines().contains(QStringLiteral("    P_LDTC %1").arg(counterIndex[model])))
            << main.fnGetMsmLines().join(u'\n').toStdString();

        CPOU_BASE msm(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), &dev, CPOU_BASE::LANG_MSM,
                      CPOU_BASE::LANG_MSM, false, nullptr);
        msm.fnSetMsmText({QStringLiteral(" LACCW 1"), QStringLiteral(" P_LD @X0.1")});
        EXPECT_TRUE(msm.fnCompile());

        // Structured Text is translated first: a body that does not translate never reaches the
        // assembler; once its variable is declared it translates and assembles.
        CPOU_BASE st(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("S"), &dev, CPOU_BASE::LANG_MSM,
                     CPOU_BASE::LANG_ST, false, nullptr);
        st.fnSetStText({QStringLiteral("x := 1;")});
        m_out = COutputRecorder();
        EXPECT_FALSE(st.fnCompile());
        EXPECT_TRUE(m_out.m_all.value(0).startsWith(QStringLiteral("S(0): error : ")))
            << m_out.m_all.value(0).toStdString();
        EXPECT_FALSE(m_out.m_all.contains(QStringLiteral("Compiling...S")));
        st.fnGetVarTable()->fnAddVar(false, QStringLiteral("x"), CVarType::VT_VAR, false,
                                     QStringLiteral("DV5"), QString(), false, QStringLiteral("INT"),
                                     QString(), QString(), nullptr, 0, false, 0.0);
        EXPECT_TRUE(st.fnCompile()) << m_out.m_all.join(u'\n').toStdString();
        EXPECT_TRUE(m_out.m_all.contains(QStringLiteral("Compiling...S")));
    }
}

TEST_F(PouCompileTest, AssemblerErrorsNameThePouAndItsLine) {
    CDeviceBase dev(0, QStringLiteral("D"));
    dev.fnMakeCurrent();
    dev.fnLoadDeviceDB(0);

    CPOU_BASE msm(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), &dev, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    msm.fnSetMsmText({QStringLiteral(" LACCW 1"), QStringLiteral(" BOGUS 3")});
    EXPECT_FALSE(msm.fnCompile());
    EXPECT_EQ(m_out.fnLinkOf(QStringLiteral("Error")), std::make_pair(&msm, 1));

    CPOU_BASE st(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("S"), &dev, CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST, false, nullptr);
    installBridge({QStringLiteral(" LACCW 1"), QStringLiteral(" LACCW 2"), QStringLiteral(" BOGUS")});
    m_out = COutputRecorder();
    EXPECT_FALSE(st.fnCompile());
    EXPECT_EQ(m_out.fnLinkOf(QStringLiteral("Error")), std::make_pair(&st, 2));

    // A ladder whose macro holds a line the assembler refuses: the message links to the ladder
    // row of the MACRO box, and the pane keeps it.
    CPOU_BASE main(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"), &dev, CPOU_BASE::LANG_LD,
                   CPOU_BASE::LANG_LD, false, nullptr);
    CPOU_BASE* macro = main.fnAddLadMacro(QStringLiteral("M1"), QString());
    ASSERT_NE(macro, nullptr);
    macro->fnSetMsmText({QStringLiteral(" LACCW 1"), QStringLiteral(" LACCW NOWHERE")});
    const int name = main.fnGetLadder()->fnGetStringMap()->fnAddString(QStringLiteral("M1"), 0, -1, 1, false);
    fnFillLadder(*main.fnGetLadder(), QStringLiteral("X0.0 (Y0.0)\n"
                                                     "X0.1 [MACRO:%1")
                                          .arg(name));
    m_out = COutputRecorder();
    EXPECT_FALSE(main.fnCompile());
    EXPECT_TRUE(m_out.m_all.contains(QStringLiteral("Compiling...MAIN")));
    EXPECT_EQ(m_out.fnLinkOf(QStringLiteral("Error")), std::make_pair(&main, 1));
    EXPECT_EQ(m_out.m_nClears, 0);

    // A command the drive does not know is refused by the macro's own check, before the ladder
    // is converted, and the message links to the macro's line.
    macro->fnSetMsmText({QStringLiteral(" LACCW 1"), QStringLiteral(" BOGUS 1")});
    m_out = COutputRecorder();
    EXPECT_FALSE(main.fnCompile());
    EXPECT_FALSE(m_out.m_all.contains(QStringLiteral("Compiling...MAIN")));
    EXPECT_EQ(m_out.fnLinkOf(QStringLiteral("Error command: BOGUS")), std::make_pair(macro, 1));
}

} // namespace
