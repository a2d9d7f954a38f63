// The compile entry of one POU and the label collection, without a device.

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"

#include <gtest/gtest.h>

namespace {

class CountingDevice : public IPouDevice {
public:
    bool fnVerifyPou(CPOU_BASE* pPou) override {
        m_verified << pPou->fnGetName();
        return true;
    }
    QStringList m_verified;
};

class PouCompileEntry : public ::testing::Test {
protected:
    void SetUp() override { fnResetCoreContext(); }
    void TearDown() override { fnResetCoreContext(); }
};

TEST_F(PouCompileEntry, LabelsOfTheTextAndOfTheErrorCatchPou) {
    CPOU_BASE pou(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, true, nullptr);
    pou.fnSetMsmText({QStringLiteral("START: LACCW 1"), QStringLiteral(" P_LD @X0.1"),
                      QStringLiteral("LOOP LACCW 2 ; c"), QStringLiteral("(* X: *)END_L:"),
                      QStringLiteral("; a comment"), QStringLiteral("NEXT;x")});
    pou.fnGetErrCatchList()->fnGetHead()->fnSetMsmText(
        {QStringLiteral("E1: LACCW 0"), QStringLiteral(" LACCW 1")});
    QStringList labels{QStringLiteral("before")};
    pou.fnCollectLabels(labels);
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("before"), QStringLiteral("START"), QStringLiteral("LOOP"),
                           QStringLiteral("END_L"), QStringLiteral("NEXT"), QStringLiteral("P_ERR_:E1")}));

    // An error POU gives its own labels only; a ladder gives none.
    CPOU_BASE* pCatch = pou.fnGetErrCatchList()->fnGetHead();
    labels.clear();
    pCatch->fnCollectLabels(labels);
    EXPECT_EQ(labels, QStringList{QStringLiteral("E1")});
    CPOU_BASE lad(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("L"), nullptr, CPOU_BASE::LANG_LD,
                  CPOU_BASE::LANG_LD, false, nullptr);
    labels.clear();
    lad.fnCollectLabels(labels);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(PouCompileEntry, StructuredTextIsTranslatedBeforeTheDeviceCompiles) {
    CountingDevice dev;
    CPOU_BASE st(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("S"), &dev, CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST, false, nullptr);
    st.fnSetMsmText({QStringLiteral("kept")});
    st.fnSetStText({QStringLiteral("x := ;")});
    // A body that does not translate fails before the device is asked; the bridge empties the lines.
    EXPECT_FALSE(st.fnCompile());
    EXPECT_TRUE(dev.m_verified.isEmpty());
    EXPECT_TRUE(st.fnGetMsmLines().isEmpty());
    // A failing translation leaves the lines as the bridge left them.
    fnGetCoreContext().stCompiler = [](CPOU_BASE& pou) {
        pou.fnSetMsmText({QStringLiteral("half")});
        return false;
    };
    EXPECT_FALSE(st.fnCompile());
    EXPECT_TRUE(dev.m_verified.isEmpty());
    EXPECT_EQ(st.fnGetMsmLines(), QStringList{QStringLiteral("half")});
    fnGetCoreContext().stCompiler = [](CPOU_BASE&) { return true; };
    EXPECT_TRUE(st.fnCompile());
    EXPECT_EQ(dev.m_verified, QStringList{QStringLiteral("S")});

    // A ladder always goes to the device; without a device a ladder with a model cannot be
    // converted, since the conversion sits above this library.
    CPOU_BASE lad(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("L"), &dev, CPOU_BASE::LANG_LD,
                  CPOU_BASE::LANG_LD, false, nullptr);
    EXPECT_TRUE(lad.fnCompile());
    EXPECT_EQ(dev.m_verified.last(), QStringLiteral("L"));
    CPOU_BASE alone(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("A"), nullptr, CPOU_BASE::LANG_LD,
                    CPOU_BASE::LANG_LD, false, nullptr);
    EXPECT_FALSE(alone.fnCompile());
}

} // namespace
