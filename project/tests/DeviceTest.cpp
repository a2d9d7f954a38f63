/*
 * Exercises CDeviceBase and CDeviceList against the model files beside the test program. It covers
 * the address areas and register layout of each model, the link and station chosen from the user
 * profile, symbol lookup and name rules, automatic address allocation, the default system
 * variables, a save-and-load round trip through a memory storage, and assembling and compiling
 * POUs with the device's symbols. The last test covers stopping the monitor worker when a device
 * is destroyed. Each test starts from a fresh core context and text alias table, with a recording
 * UI installed so that the messages a device shows can be asserted.
 */
#include "assembler/ZqMP.h"
#include "project/DeviceBase.h"
#include "project/DeviceList.h"
#include "foundation/CoreContext.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/CsvReader.h"
#include "foundation/FileIO.h"
#include "foundation/KeySettings.h"
#include "foundation/Storage.h"
#include "foundation/UiServices.h"
#include "foundation/tests/AppEnvironment.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"
#include "link/ThreadSlot.h"
#include "pou/PouBase.h"
#include "model/DataType.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The device reads its model's files beside the program.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new CAppEnvironment("device_tests"));

// The same user-scope native settings the device reads on construction; tests write here to steer
// the link and station a device picks.
QSettings fnProfile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

class DeviceTest : public ::testing::Test {
protected:
    // The core context is reset first and m_ui is installed after it, so the messages of the test
    // reach m_ui.
    void SetUp() override {
        fnResetCoreContext();
        fnResetTextAliasTable();
        fnSetUiServices(&m_ui);
        // Clearing the CHCT_COMM group keeps a connector or station written by an earlier test, or
        // by real use, from changing which link a device gets.
        fnProfile().remove(QStringLiteral("CHCT_COMM"));
    }
    // The group is removed again so that the values written by the station and connector tests do
    // not stay in the user's profile.
    void TearDown() override {
        fnProfile().remove(QStringLiteral("CHCT_COMM"));
        fnResetTextAliasTable();
        fnResetCoreContext();
    }

    // A variable with an automatic address in DV (not retained).
    static CVariableTableBase::Var_UserDB* fnAddAuto(CVariableTableBase& t, const QString& name,
                                                     const QString& type) {
        // The fourth argument true with an empty address leaves the address for
        // fnAllocateAddresses to fill in.
        return t.fnAddVar(false, name, CVarType::VT_VAR, true, QString(), QString(), false, type, QString(),
                          QString(), nullptr, 0, false, 0.0);
    }
    static CVariableTableBase::Var_UserDB* fnAddFixed(CVariableTableBase& t, const QString& name,
                                                      const QString& type, const QString& address) {
        // The fourth argument false with a given address makes the variable fixed: the allocator
        // must place automatic variables around it.
        return t.fnAddVar(false, name, CVarType::VT_VAR, false, address, QString(), false, type, QString(),
                          QString(), nullptr, 0, false, 0.0);
    }

    // It keeps every message shown while it is installed. Tests expect it to be empty, or to hold
    // exactly the expected texts.
    CRecordingUi m_ui;
};

// --- model set-up ------------------------------------------------------------------------------

TEST_F(DeviceTest, AreaRangesPerModel) {
    // One area with its expected bounds, one entry per model in the order of models below.
    struct Case {
        int kind;
        int ends[4]; // K-T, Q7, K-T-W, unsupported
        int autoStart[4];
        int wordsPerIndex;
        bool bit, word;
    };
    // Worked example: DV on K-T ends at 4095 and allocates automatically from 2048, while on Q7 it
    // ends at 255 and allocates from 0. T, CU and CD take two words per index. For model 7 every
    // end is 0, and K and PLC_STK end at -1 on every model.
    const Case cases[] = {
        {DEV_AREA_NONE, {13707, 4192, 13707, 0}, {0, 0, 0, 0}, 1, false, false},
        {DEV_AREA_MV, {511, 15, 511, 0}, {0, 0, 0, 0}, 1, true, true},
        {DEV_AREA_MH, {127, 0, 127, 0}, {0, 0, 0, 0}, 1, true, true},
        {DEV_AREA_X, {255, 7, 255, 0}, {0, 0, 0, 0}, 1, true, true},
        {DEV_AREA_Y, {255, 7, 255, 0}, {0, 0, 0, 0}, 1, true, true},
        {DEV_AREA_DH, {4095, 1599, 4095, 0}, {2048, 0, 2048, 0}, 1, false, true},
        {DEV_AREA_DV, {4095, 255, 4095, 0}, {2048, 0, 2048, 0}, 1, true, true},
        {DEV_AREA_SM, {15, 15, 15, 0}, {0, 0, 0, 0}, 1, true, true},
        {DEV_AREA_T, {255, 23, 255, 0}, {0, 0, 0, 0}, 2, false, true},
        {DEV_AREA_CU, {127, 19, 127, 0}, {0, 0, 0, 0}, 2, false, true},
        {DEV_AREA_CD, {127, 19, 127, 0}, {0, 0, 0, 0}, 2, false, true},
        {DEV_AREA_K, {-1, -1, -1, -1}, {0, 0, 0, 0}, 1, false, false},
        {DEV_AREA_PLC_STK, {-1, -1, -1, -1}, {0, 0, 0, 0}, 1, false, false},
    };
    const int models[4] = {0, 1, 2, 7};
    for (int m = 0; m < 4; ++m) {
        CDeviceBase dev(models[m], QStringLiteral("D"));
        for (const Case& c : cases) {
            const CRelayInfo* area = dev.fnGetRelayOper().fnGetRelayInfo(c.kind);
            SCOPED_TRACE(testing::Message() << "model " << models[m] << " area " << c.kind);
            // Even the unsupported model and the K and PLC_STK areas must have a bound found for 0
            // that starts at 0.
            const stRelayBound* b = area->fnFindBound(0);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->nStart, 0);
            EXPECT_EQ(b->nEnd, c.ends[m]);
            EXPECT_EQ(area->m_nAutoAllocStart, c.autoStart[m]);
            EXPECT_EQ(area->m_nWordsPerIndex, c.wordsPerIndex);
            EXPECT_EQ(area->m_bBitAddr, c.bit);
            EXPECT_EQ(area->m_bWordAddr, c.word);
        }
    }
    // Devices made with only a model index.
    CDeviceBase kt(0), q7(1), other(7);
    EXPECT_EQ(kt.fnGetTimerCount(), 256);
    EXPECT_EQ(kt.fnGetCounterCount(), 128);
    EXPECT_EQ(q7.fnGetTimerCount(), 24);
    EXPECT_EQ(q7.fnGetCounterCount(), 20);
    // Model 7 is not supported: it has no link and only the placeholder name.
    EXPECT_EQ(other.fnGetModelNameText(), QStringLiteral("NotSupport"));
    EXPECT_EQ(other.fnGetLink(), nullptr);
    EXPECT_EQ(q7.fnGetModelNameText(), QStringLiteral("VRKA_Q7"));
    // The last device made sets the process-wide current identity.
    EXPECT_EQ(fnGetCurDevInfo()->fnGetModelIndex(), -1);
}

TEST_F(DeviceTest, LinkFollowsModelAndConnector) {
    {
        // No connector is set in the profile yet, so the K-T and K-T-W devices get the plain
        // CHCT_COMM link.
        CDeviceBase kt(0), q7(1), ktw(2);
        EXPECT_NE(dynamic_cast<CHCT_COMM*>(kt.fnGetLink()), nullptr);
        EXPECT_NE(dynamic_cast<CHCT_COMM_Q7*>(q7.fnGetLink()), nullptr);
        EXPECT_NE(dynamic_cast<CHCT_COMM*>(ktw.fnGetLink()), nullptr);
        // The command set works through the device's own link and uses the device as its device
        // info.
        EXPECT_EQ(kt.fnGetCmdSet()->fnGetLink(), kt.fnGetLink());
        EXPECT_EQ(kt.fnGetCmdSet()->fnGetDevInfo(), static_cast<CDevInfo*>(&kt));
    }
    // With the connector set to 3, a K-T device gets the CHCT_COMM_NORMAL link. Q7 keeps its own
    // link whatever the connector.
    fnProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 3);
    CDeviceBase kt(0), q7(1);
    EXPECT_NE(dynamic_cast<CHCT_COMM_NORMAL*>(kt.fnGetLink()), nullptr);
    EXPECT_NE(dynamic_cast<CHCT_COMM_Q7*>(q7.fnGetLink()), nullptr);
}

TEST_F(DeviceTest, StationFromProfile) {
    CDeviceBase dev(0);
    // With nothing in the profile the station is 127.
    EXPECT_EQ(dev.fnGetStationNo(), 127);
    dev.fnSetStationNo(5);
    // The station is written to the profile as text, and a device of another model made afterwards
    // reads 5. The station is the profile's, not each device's own.
    EXPECT_EQ(fnProfile().value(QStringLiteral("CHCT_COMM/Station")).toString(), QStringLiteral("5"));
    CDeviceBase other(1);
    EXPECT_EQ(other.fnGetStationNo(), 5);
    // Stored texts go through the station text rule; one that is no number counts as absent.
    const struct {
        const char* stored;
        int station;
    } cases[] = {{"0x7F", 127}, {"0X10", 16}, {"16", 16}, {"0x", 127}, {"abc", 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fnProfile().setValue(QStringLiteral("CHCT_COMM/Station"), QString::fromLatin1(c.stored));
        // other was made before each value was written yet sees it, so fnGetStationNo reads the
        // profile on every call.
        EXPECT_EQ(other.fnGetStationNo(), c.station);
    }
}

// --- register layout ---------------------------------------------------------------------------

TEST_F(DeviceTest, RegisterOffsetsOfBothLayouts) {
    // The first register word of an area in the K-T and Q7 layouts.
    struct Base {
        int kind;
        int kt, q7;
    };
    // Each base follows the previous area's words. On K-T, DH covers 0..4095, so DV starts at
    // 4096. T starts at 9344 and takes 256 indexes of two words, so CU starts at 9856. On Q7 MV
    // shares 1856 with MH.
    const Base bases[] = {
        {DEV_AREA_DH, 0, 0},          {DEV_AREA_DV, 4096, 1600}, {DEV_AREA_MH, 8192, 1856},
        {DEV_AREA_MV, 8320, 1856},    {DEV_AREA_X, 8832, 1872},  {DEV_AREA_Y, 9088, 1880},
        {DEV_AREA_T, 9344, 1888},     {DEV_AREA_CU, 9856, 1936}, {DEV_AREA_CD, 10112, 1976},
        {DEV_AREA_NONE, 10368, 2016}, {DEV_AREA_K, 0, 0},
    };
    // K-T-W uses the K-T layout.
    CDeviceBase kt(0), q7(1), ktw(2);
    for (const Base& b : bases) {
        EXPECT_EQ(kt.fnGetAreaBase(b.kind, true), b.kt) << b.kind;
        EXPECT_EQ(ktw.fnGetAreaBase(b.kind, true), b.kt) << b.kind;
        EXPECT_EQ(q7.fnGetAreaBase(b.kind, true), b.q7) << b.kind;
    }
    struct Offset {
        const char* address;
        int kt, q7;
    };
    // DV10 gives 4096+10 = 4106 on K-T and 1600+10 = 1610 on Q7. T3 gives 9344+3*2 = 9350, or
    // 1888+6 = 1894 on Q7. A bit address gives its word (MV0.3 gives MV's base). Lower-case names
    // are accepted. The comma form, constants and unknown texts give -1, and PLC_STK gives 0xFFFF.
    const Offset offsets[] = {
        {"DV10", 4106, 1610}, {"T3", 9350, 1894},           {"SM5", 5, 5},  {"MV0.3", 8320, 1856},
        {"X1,2", -1, -1},     {"PLC_STK0", 0xFFFF, 0xFFFF}, {"K5", -1, -1}, {"dh7", 7, 7},
        {"CD1", 10114, 1978}, {"nothing", -1, -1},
    };
    for (const Offset& o : offsets) {
        EXPECT_EQ(kt.fnGetWordOffset(QString::fromLatin1(o.address)), o.kt) << o.address;
        EXPECT_EQ(q7.fnGetWordOffset(QString::fromLatin1(o.address)), o.q7) << o.address;
    }
    EXPECT_EQ(kt.fnGetDVBase(), 4096);
    EXPECT_EQ(q7.fnGetDVBase(), 1600);
    // The last word of CD is 10112+2*127+1 = 10367, one below the base 10368 of the area that
    // follows.
    EXPECT_EQ(kt.fnGetCDEnd(), 10112 + 2 * 127 + 1);
    // The layout is the device's own; the base register is the current identity's.
    kt.fnMakeCurrent();
    EXPECT_EQ(q7.fnGetAreaBase(DEV_AREA_DV, false), 1600 + 0x8000);
    q7.fnMakeCurrent();
    EXPECT_EQ(q7.fnGetAreaBase(DEV_AREA_DV, false), 1600 + 0xC000);
}

TEST_F(DeviceTest, SymbolLookUpsGoLocalFirstAndPassOverBool) {
    CDeviceBase dev(0, QStringLiteral("D"));
    CVariableTableBase* g = dev.fnGetGlobalVarTable();
    fnAddFixed(*g, QStringLiteral("speed"), QStringLiteral("INT"), QStringLiteral("DV10"));
    fnAddFixed(*g, QStringLiteral("flag"), QStringLiteral("BOOL"), QStringLiteral("DV11.0"));
    fnAddFixed(*g, QStringLiteral("arr"), QStringLiteral("ARRAY [3] OF INT"), QStringLiteral("DV20"));
    CPOU_BASE pou(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), &dev, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    // A local variable with the same name as the global one, at a different address.
    fnAddFixed(*pou.fnGetVarTable(), QStringLiteral("speed"), QStringLiteral("INT"), QStringLiteral("DV30"));

    // The POU's local speed at DV30 wins: 4096+30. Without a POU the global DV10 is found.
    EXPECT_EQ(dev.fnLookupSymbol(QStringLiteral("speed"), &pou), 4096 + 30);
    EXPECT_EQ(dev.fnLookupSymbol(QStringLiteral("speed"), nullptr), 4096 + 10);
    // A BOOL variable has no word offset here and gives -1. A plain address resolves directly (DV5
    // gives 4101).
    EXPECT_EQ(dev.fnLookupSymbol(QStringLiteral("flag"), &pou), -1);
    EXPECT_EQ(dev.fnLookupSymbol(QStringLiteral("DV5"), &pou), 4101);
    QString type;
    bool bGlobal = false;
    // arr starts at DV20 with one word per INT, so arr[2] is DV22. The type reported is the whole
    // array's, and bGlobal tells where the name was found.
    EXPECT_EQ(dev.fnResolveSymbolType(QStringLiteral("arr[2]"), &pou, type, bGlobal), QStringLiteral("DV22"));
    EXPECT_EQ(type, QStringLiteral("ARRAY [3] OF INT"));
    EXPECT_TRUE(bGlobal);
    // ARRAY [3] has indexes 0..2, so arr[3] resolves to nothing.
    EXPECT_EQ(dev.fnResolveSymbolInfo(QStringLiteral("arr[3]"), &pou), QString());
    // The reverse lookup also prefers the POU's table but still finds the global variable at DV10.
    EXPECT_EQ(dev.fnGetVarNameByAddr(QStringLiteral("DV30"), &pou), QStringLiteral("speed"));
    EXPECT_EQ(dev.fnGetVarNameByAddr(QStringLiteral("DV10"), &pou), QStringLiteral("speed"));
}

// --- names and addresses -----------------------------------------------------------------------

TEST_F(DeviceTest, SymbolNameRule) {
    CDeviceBase dev(0);
    // Names that are an area name, with or without an index and in any case, are refused, as are
    // numbers, a hyphen, a double underscore, a space and the empty name.
    const char* refused[] = {"X10", "x10", "T",    "MV", "mv", "K3",  "12",
                             "-12", "a-b", "A__B", "",   "DV", "Cu5", "a b"};
    for (const char* name : refused)
        EXPECT_FALSE(dev.fnIsValidSymbolName(QString::fromLatin1(name))) << name;
    // An area prefix followed by letters ("XA", "DVX1") is a valid name.
    const char* accepted[] = {"XA", "Motor_1", "Speed", "DVX1", "Axis_2_Pos"};
    for (const char* name : accepted)
        EXPECT_TRUE(dev.fnIsValidSymbolName(QString::fromLatin1(name))) << name;
}

TEST_F(DeviceTest, OperandAndTypeChecks) {
    // The Q7 limits decide every case: DV ends at 255, X at 7 and T at 23.
    CDeviceBase q7(1);
    struct Fit {
        const char* address;
        const char* type;
        bool fits;
    };
    // A DINT needs two words, so it fits at DV254 but not at DV255. A BOOL needs a bit 0..15. An
    // array of six INTs at DV250 covers 250..255, and a seventh element would pass the end. A T
    // address takes only INT. The empty address fits.
    const Fit fits[] = {
        {"", "INT", true},
        {"DV255", "INT", true},
        {"DV255", "DINT", false},
        {"DV254", "DINT", true},
        {"DV0.15", "BOOL", true},
        {"DV0.16", "BOOL", false},
        {"DV0", "BOOL", false},
        {"X7.0", "BOOL", true},
        {"X8.0", "BOOL", false},
        {"X1", "INT", false},
        {"T23", "INT", true},
        {"T24", "INT", false},
        {"T1", "DINT", false},
        {"DV250", "ARRAY [6] OF INT", true},
        {"DV250", "ARRAY [7] OF INT", false},
        {"K1", "INT", true},
    };
    for (const Fit& f : fits)
        EXPECT_EQ(q7.fnIsAddrFitForType(QString::fromLatin1(f.address), QString::fromLatin1(f.type)), f.fits)
            << f.address << " " << f.type;
    // MV and T (in any case) are operand addresses, while DH and K are not.
    EXPECT_TRUE(q7.fnIsOperandAddr(QStringLiteral("MV1.2")));
    EXPECT_TRUE(q7.fnIsOperandAddr(QStringLiteral("t3")));
    EXPECT_FALSE(q7.fnIsOperandAddr(QStringLiteral("DH3")));
    EXPECT_FALSE(q7.fnIsOperandAddr(QStringLiteral("K3")));
    EXPECT_EQ(q7.fnGetAreaLastIndex(DEV_AREA_MH), 0);
    EXPECT_EQ(q7.fnGetAreaLastIndex(DEV_AREA_K), 0);
    QStringList names;
    // The names come out area by area, one per index up to the area's last index: MH's last is 0
    // and X's is 7 on Q7.
    q7.fnListAreaNames(names, 0x4 | 0x10 | 0x1);
    EXPECT_EQ(names, QStringList({"MH0", "X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7"}));
}

TEST_F(DeviceTest, AddressOverlap) {
    CDeviceBase dev(0);
    CVariableTableBase t;
    // The DINT covers DV10 and DV11.
    auto* a = fnAddFixed(t, QStringLiteral("a"), QStringLiteral("DINT"), QStringLiteral("DV10"));
    fnAddFixed(t, QStringLiteral("b"), QStringLiteral("BOOL"), QStringLiteral("MV3.4"));
    fnAddFixed(t, QStringLiteral("c"), QStringLiteral("INT"), QStringLiteral("T5"));
    struct Case {
        const char* address;
        bool collides;
    };
    // A word collides with a bit inside it (DV11.3 lies in the DINT), and a whole word collides
    // with a bit variable in it (MV3). Neighbouring addresses do not collide. An unparsable
    // address counts as a collision, while the empty one does not.
    const Case cases[] = {
        {"", false},     {"SM1.0", false}, {"DV10", true}, {"DV11", true}, {"DV12", false}, {"DV11.3", true},
        {"MV3.4", true}, {"MV3.5", false}, {"MV3", true},  {"T5", true},   {"T6", false},   {"??", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dev.fnCheckAddrOverlap(QString::fromLatin1(c.address), &t, nullptr), c.collides)
            << c.address;
    // The third argument leaves that variable out, so its own address does not collide with
    // itself.
    EXPECT_FALSE(dev.fnCheckAddrOverlap(QStringLiteral("DV10"), &t, a));
}

// --- automatic allocation --------------------------------------------------------------------

TEST_F(DeviceTest, FirstAutomaticAddressesOfEachModel) {
    struct Case {
        int model;
        const char* firstInt;
        const char* firstBool;
    };
    // K-T and K-T-W start automatic DV addresses at 2048, Q7 at 0.
    const Case cases[] = {{0, "DV2048", "DV2048.0"}, {1, "DV0", "DV0.0"}, {2, "DV2048", "DV2048.0"}};
    for (const Case& c : cases) {
        // Each pass makes a fresh device and table, so the order of adding is the only difference.
        for (bool boolFirst : {false, true}) {
            CDeviceBase dev(c.model);
            CVariableTableBase t;
            auto* i = boolFirst ? nullptr : fnAddAuto(t, QStringLiteral("i"), QStringLiteral("INT"));
            auto* b = fnAddAuto(t, QStringLiteral("b"), QStringLiteral("BOOL"));
            auto* b2 = fnAddAuto(t, QStringLiteral("b2"), QStringLiteral("BOOL"));
            if (boolFirst)
                i = fnAddAuto(t, QStringLiteral("i"), QStringLiteral("INT"));
            ASSERT_TRUE(dev.fnAllocateAddresses(&t, nullptr)) << c.model;
            const QString word = QString::fromLatin1(c.firstInt);
            if (boolFirst) {
                // BOOLs are packed into one word, .0 then .1, and an INT added after them takes a
                // different word.
                EXPECT_EQ(b->strAddress, QString::fromLatin1(c.firstBool)) << c.model;
                EXPECT_EQ(b2->strAddress, word + QStringLiteral(".1"));
                EXPECT_NE(i->strAddress, word);
            } else {
                EXPECT_EQ(i->strAddress, word) << c.model;
                // An INT added first takes the first word, so the BOOLs do not start at its bit 0.
                EXPECT_NE(b->strAddress, QString::fromLatin1(c.firstBool));
            }
        }
    }
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
}

TEST_F(DeviceTest, AllocationAroundFixedAddresses) {
    // Both tables share Q7's one DV area.
    CDeviceBase dev(1);
    CVariableTableBase a, b;
    fnAddFixed(a, QStringLiteral("f0"), QStringLiteral("INT"), QStringLiteral("DV0"));
    fnAddFixed(b, QStringLiteral("f2"), QStringLiteral("DINT"), QStringLiteral("DV2"));
    auto* x = fnAddAuto(a, QStringLiteral("x"), QStringLiteral("INT"));
    auto* y = fnAddAuto(b, QStringLiteral("y"), QStringLiteral("REAL48"));
    // Parameters of a routine get no address here.
    auto* in = b.fnAddVar(false, QStringLiteral("in"), CVarType::VT_VAR_INPUT, true, QString(), QString(),
                          false, QStringLiteral("INT"), QString(), QString(), nullptr, 0, false, 0.0);
    ASSERT_TRUE(dev.fnAllocateAddresses(&a, &b));
    // x fills the free word DV1 between the fixed DV0 and the DINT at DV2..3. y does not fit there
    // and lands at DV4.
    EXPECT_EQ(x->strAddress, QStringLiteral("DV1"));
    EXPECT_EQ(y->strAddress, QStringLiteral("DV4"));
    // An input parameter marked automatic still gets no address.
    EXPECT_EQ(in->strAddress, QString());
    EXPECT_EQ(dev.fnGetDvLowEnd(), 0);
    EXPECT_EQ(dev.fnGetDvHighEnd(), 7);
}

// Stands in for the class information: a type ending in "AXIS" is three words, and every other
// type and query gives nothing.
class ObjectClasses : public IObjectClassInfo {
public:
    bool fnGetClassInfo(const QString&, stClassInfo&) const override { return false; }
    int fnGetAttrCount(const QString&) const override { return 0; }
    int fnGetClassSize(const QString& t) const override { return t.endsWith(QLatin1String("AXIS")) ? 3 : 0; }
    QString fnGetInitValue(const QString&) const override { return QString(); }
    void fnAddUsedObj(int, int) override {}
};

// The fixed INT holds DV0. o1 cannot start on the odd DV1, so it takes DV2..4. The INT added after
// it fills the gap at DV1. o2 skips the odd DV5 and starts at DV6.
TEST_F(DeviceTest, ObjectsStartOnEvenWords) {
    ObjectClasses classes;
    fnSetObjectClassInfo(&classes);
    CDeviceBase dev(1);
    CVariableTableBase t;
    fnAddFixed(t, QStringLiteral("f"), QStringLiteral("INT"), QStringLiteral("DV0"));
    auto* o1 = fnAddAuto(t, QStringLiteral("o1"), QStringLiteral("AXIS"));
    auto* i = fnAddAuto(t, QStringLiteral("i"), QStringLiteral("INT"));
    auto* o2 = fnAddAuto(t, QStringLiteral("o2"), QStringLiteral("AXIS"));
    ASSERT_TRUE(dev.fnAllocateAddresses(&t, nullptr));
    EXPECT_EQ(o1->strAddress, QStringLiteral("DV2"));
    EXPECT_EQ(i->strAddress, QStringLiteral("DV1"));
    EXPECT_EQ(o2->strAddress, QStringLiteral("DV6"));
}

TEST_F(DeviceTest, AllocationFailuresReportAndReturnFalse) {
    struct Case {
        const char* fixedType;
        const char* fixedAddress;
        const char* autoType;
        const char* message;
        // Under CNumberedUi the text id appears in place of the text, so each case also checks the
        // id the message comes from.
        const char* numbered; // the message under a table that answers each id with "<id>"
    };
    // Q7's DV holds 256 words, DV0..255. An array of 256 INTs at DV0 leaves no room. An array of
    // 300 is larger than the area. A DINT at DV255 would need DV256. Bit 40 is beyond a word's
    // bits.
    const Case cases[] = {
        // The area is full below the automatic variable.
        {"ARRAY [256] OF INT", "DV0", "INT", "[v]DV range is too small!", "<62099>"},
        {"ARRAY [256] OF INT", "DV0", "BOOL", "[v]DV range is too small!", "<62099>"},
        // The variable is larger than the area.
        {nullptr, nullptr, "ARRAY [300] OF INT", "[v]DV range is too small!", "<62099>"},
        // A fixed address outside its area.
        {"DINT", "DV255", "INT", "Address range is error!", "<62084>"},
        {"BOOL", "DV3.40", "INT", "Address range is error!", "<62084>"},
    };
    CNumberedUi numbered;
    for (const Case& c : cases) {
        // The cast gives the list one element type. Each case runs under both UIs.
        for (CRecordingUi* ui : {&m_ui, static_cast<CRecordingUi*>(&numbered)}) {
            fnSetUiServices(ui);
            CDeviceBase dev(1);
            CVariableTableBase t;
            if (c.fixedType)
                fnAddFixed(t, QStringLiteral("f"), QString::fromLatin1(c.fixedType),
                           QString::fromLatin1(c.fixedAddress));
            fnAddAuto(t, QStringLiteral("v"), QString::fromLatin1(c.autoType));
            // Messages from building the table are dropped, so only the allocation's message is
            // compared.
            ui->m_messages.clear();
            EXPECT_FALSE(dev.fnAllocateAddresses(&t, nullptr)) << c.autoType;
            EXPECT_EQ(ui->m_messages, QStringList{QString::fromLatin1(ui == &m_ui ? c.message : c.numbered)})
                << c.autoType;
        }
    }
    // m_ui is installed again because numbered is a local that ends with the test.
    fnSetUiServices(&m_ui);
}

// --- default data ------------------------------------------------------------------------------

TEST_F(DeviceTest, DefaultCommentsAndSystemVariables) {
    CDeviceBase kt(0, QStringLiteral("K"));
    const CVariableTableBase* g = kt.fnGetGlobalVarTable();
    // A K-T device comes with default comments on known bits.
    EXPECT_EQ(kt.fnGetRelayOper().fnGetComment(QStringLiteral("MV0.1")), QStringLiteral("SERVO_ON"));
    EXPECT_EQ(kt.fnGetRelayOper().fnGetComment(QStringLiteral("SM0.2")), QStringLiteral("SYS_FIRST_SCAN"));
    struct Var {
        const char* name;
        const char* address;
        const char* comment;
    };
    // The default variables follow the device's bits: SERVO_ON_1 at MV0.1 and SERVO_ON_2 at
    // MV20.1, DI16 at X0.15 and DO12 at Y0.11.
    const Var vars[] = {{"SERVO_ON_1", "MV0.1", "SERVO_ON"},
                        {"SERVO_ON_2", "MV20.1", "SERVO_ON"},
                        {"HOME_DONE_3", "MV40.3", "HOME_DONE"},
                        {"SYS_ALWAYS_ON", "SM0.0", "SYS_ALWAYS_ON"},
                        {"DI16", "X0.15", "DI16"},
                        {"DO12", "Y0.11", "DO12"}};
    for (const Var& v : vars) {
        const CVariableTableBase::Var_UserDB* p = g->fnFindVarExact(QString::fromLatin1(v.name));
        ASSERT_NE(p, nullptr) << v.name;
        EXPECT_EQ(p->strAddress, QString::fromLatin1(v.address));
        EXPECT_EQ(p->strType, QStringLiteral("BOOL"));
        EXPECT_EQ(p->strComment, QString::fromLatin1(v.comment));
        // They are marked not to be saved and have fixed addresses.
        EXPECT_TRUE(p->bNotSaved);
        EXPECT_FALSE(p->bAutoAddr);
    }
    CDeviceBase q7(1, QStringLiteral("Q"));
    EXPECT_NE(q7.fnGetGlobalVarTable()->fnFindVarExact(QStringLiteral("SERVO_ON_1")), nullptr);
    // Q7's defaults have SERVO_ON_1 but neither SERVO_ON_2 nor DI9.
    EXPECT_EQ(q7.fnGetGlobalVarTable()->fnFindVarExact(QStringLiteral("SERVO_ON_2")), nullptr);
    EXPECT_EQ(q7.fnGetGlobalVarTable()->fnFindVarExact(QStringLiteral("DI9")), nullptr);
    EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(u'|').toStdString();
}

// --- storage -------------------------------------------------------------------------------------

// A task manager that keeps one number in its storage.
class CFakeTaskMgr : public ITaskMgr {
public:
    // The creation flag is kept so the tests can tell a new device (CREATE_NEW) from a loaded one
    // (CREATE_FOR_LOAD).
    explicit CFakeTaskMgr(int flag) : m_nFlag(flag) {}
    HRESULT fnLoad(CStorage* pStorage, CDeviceBase*) override {
        CStreamPtr s;
        // A missing "Fake" stream makes the load fail before anything is read.
        RETURN_IF_FAILED(fnOpenStream(pStorage, QStringLiteral("Fake"), s));
        return fnReadInt(s.get(), m_nValue);
    }
    HRESULT fnSave(CStorage* pStorage) override {
        CStreamPtr s;
        RETURN_IF_FAILED(fnCreateStream(pStorage, QStringLiteral("Fake"), s));
        return fnWriteInt(s.get(), m_nValue);
    }
    CPouList* fnGetPouList(int, int, CPOU_BASE*) override { return nullptr; }
    CPOU_BASE* fnFindPouByName(const QString&) override { return nullptr; }
    bool fnIsPouNameUsed(const QString&, const CPOU_BASE*) override { return false; }
    // Counts refreshes: a loaded device is expected to refresh its POU views exactly once.
    void fnRefreshPouViews() override { ++m_nRefreshed; }
    int m_nFlag;
    std::int32_t m_nValue = 0;
    int m_nRefreshed = 0;
};

TEST_F(DeviceTest, DeviceListSavesAndLoadsOrderAndCurrentDevice) {
    // Every device made while this maker is installed gets a CFakeTaskMgr. The TearDown reset
    // removes it.
    fnGetCoreContext().taskMgrFactory = [](CDeviceBase&, int flag) -> ITaskMgr* {
        return new CFakeTaskMgr(flag);
    };
    QByteArray file;
    int systemVars[3] = {};
    {
        CDeviceList list;
        // The models are not in ascending order, so the load must keep the list's order.
        const int models[] = {1, 0, 2};
        for (int k = 0; k < 3; ++k) {
            auto* d = new CDeviceBase(models[k], QStringLiteral("Drive%1").arg(k));
            // The test never deletes these devices: they are left to the list.
            list.fnAddTail(d);
            ASSERT_EQ(static_cast<CFakeTaskMgr*>(d->fnGetTaskMgr())->m_nFlag, ITaskMgr::CREATE_NEW);
            static_cast<CFakeTaskMgr*>(d->fnGetTaskMgr())->m_nValue = 100 + k;
            d->fnSetMachineKey(QStringLiteral("key%1").arg(k));
            d->fnSetCfgPassword(QStringLiteral("pw%1").arg(k));
            fnAddFixed(*d->fnGetGlobalVarTable(), QStringLiteral("user%1").arg(k), QStringLiteral("INT"),
                       QStringLiteral("DV%1").arg(k));
            // The count includes the default system variables and the one user variable. After the
            // load it must be the same, so the defaults are not added twice.
            systemVars[k] = d->fnGetGlobalVarTable()->fnGetCount();
            // A stored comment on a bit the defaults name, and one on a bit they do not.
            d->fnGetRelayOper().fnSetComment(QStringLiteral("SM0.0"), QStringLiteral("mine"));
            d->fnGetRelayOper().fnSetComment(QStringLiteral("DV3"), QStringLiteral("level"));
            d->fnGetFunPouList().fnAddTail(
                new CPOU_BASE(d, CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("Fun%1").arg(k), d,
                              CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr));
        }
        CStoragePtr root = CStorage::fnCreateRoot();
        ASSERT_EQ(list.fnSave(root.get()), S_OK);
        ASSERT_EQ(root->fnSaveToMemory(file), S_OK);
    }
    CStoragePtr root;
    ASSERT_EQ(CStorage::fnOpenMemory(file, root), S_OK);
    {
        CStreamPtr s;
        ASSERT_EQ(fnOpenStream(root.get(), QStringLiteral("DeviceListProp"), s), S_OK);
        // The property stream is compared byte for byte. Each device is stored in its own storage,
        // named by its position with three digits.
        EXPECT_EQ(s->fnReadAll(), QByteArray::fromHex("03000000010000000000000002000000"));
        for (const char* name : {"Device000", "Device001", "Device002"}) {
            CStoragePtr sub;
            EXPECT_EQ(fnOpenStorage(root.get(), QString::fromLatin1(name), sub), S_OK) << name;
        }
    }
    m_ui.m_messages.clear();
    CDeviceList loaded;
    // The load makes each device anew, with its task manager created for loading and read back
    // from storage.
    ASSERT_EQ(loaded.fnLoad(root.get()), S_OK);
    ASSERT_EQ(loaded.fnGetCount(), 3);
    const int models[] = {1, 0, 2};
    int k = 0;
    for (CDeviceBase* d : loaded) {
        SCOPED_TRACE(k);
        EXPECT_EQ(d->fnGetModelIndex(), models[k]);
        EXPECT_EQ(d->fnGetName(), QStringLiteral("Drive%1").arg(k));
        EXPECT_EQ(d->fnGetMachineKey(), QStringLiteral("key%1").arg(k));
        EXPECT_EQ(d->fnGetCfgPassword(), QStringLiteral("pw%1").arg(k));
        auto* tm = static_cast<CFakeTaskMgr*>(d->fnGetTaskMgr());
        ASSERT_NE(tm, nullptr);
        EXPECT_EQ(tm->m_nFlag, ITaskMgr::CREATE_FOR_LOAD);
        EXPECT_EQ(tm->m_nValue, 100 + k);
        EXPECT_EQ(tm->m_nRefreshed, 1);
        // The loaded task manager takes its device as command provider.
        EXPECT_EQ(tm->fnGetCmdProvider(), d);
        // The system variables come back once, beside the user's own.
        EXPECT_EQ(d->fnGetGlobalVarTable()->fnGetCount(), systemVars[k]);
        EXPECT_NE(d->fnGetGlobalVarTable()->fnFindVarExact(QStringLiteral("user%1").arg(k)), nullptr);
        // Stored comments win over the defaults, which fill the rest.
        EXPECT_EQ(d->fnGetRelayOper().fnGetComment(QStringLiteral("SM0.0")), QStringLiteral("mine"));
        EXPECT_EQ(d->fnGetRelayOper().fnGetComment(QStringLiteral("SM0.1")),
                  QStringLiteral("SYS_ALWAYS_OFF"));
        EXPECT_EQ(d->fnGetRelayOper().fnGetComment(QStringLiteral("DV3")), QStringLiteral("level"));
        // The function POUs come back with their device.
        CPOU_BASE* fun = d->fnFindFunPouByName(QStringLiteral("FUN%1").arg(k), nullptr);
        ASSERT_NE(fun, nullptr);
        EXPECT_EQ(fun->fnGetDevice(), static_cast<IPouDevice*>(d));
        // Passing the found POU as the second argument leaves it out, and no other POU of that
        // name is left.
        EXPECT_EQ(d->fnFindFunPouByName(QStringLiteral("FUN%1").arg(k), fun), nullptr);
        ++k;
    }
    // The last device loaded is current, and the databases are its model's.
    CDeviceBase* last = loaded.fnGetAtPos(loaded.fnGetTailPosition());
    EXPECT_EQ(fnGetCurDeviceIdentitySource(), last);
    EXPECT_EQ(fnGetCurDevInfo()->fnGetModelIndex(), 2);
    EXPECT_TRUE(CZqMP::stFnGetInstance()->fnGetDbFolder().endsWith(QStringLiteral("/data/DB/VRKA_K-T")));
    EXPECT_EQ(fnGetTextAliasTable().fnGetList().fnGetCount(), 4);
    // Every model found all its files.
    EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(u'|').toStdString();

    // Clearing the list also leaves no current identity source.
    loaded.fnClearData();
    EXPECT_EQ(loaded.fnGetCount(), 0);
    EXPECT_EQ(fnGetCurDeviceIdentitySource(), nullptr);
}

// A comment given to the device of a system variable is that variable's comment: it shows
// at once, and it comes back after a save and a reopen although the variable itself is not
// stored (the comment is kept with the device's comments). An emptied comment gives the
// default back.
TEST_F(DeviceTest, ACommentOfASystemVariableIsKeptWithTheDevice) {
    fnGetCoreContext().taskMgrFactory = [](CDeviceBase&, int flag) -> ITaskMgr* {
        return new CFakeTaskMgr(flag);
    };
    QByteArray file;
    {
        CDeviceList list;
        auto* d = new CDeviceBase(0, QStringLiteral("Drive"));
        list.fnAddTail(d);
        // A comment set on the device's address goes into the system variable at that address at
        // once.
        d->fnSetDeviceComment(QStringLiteral("SM0.0"), QStringLiteral("always on, mine"));
        d->fnSetDeviceComment(QStringLiteral("X0.15"), QStringLiteral("door closed"));
        d->fnSetDeviceComment(QStringLiteral("SM0.1"), QStringLiteral("gone soon"));
        // Emptying the comment gives the variable its default comment back (SYS_ALWAYS_OFF).
        d->fnSetDeviceComment(QStringLiteral("SM0.1"), QString());
        const CVariableTableBase* g = d->fnGetGlobalVarTable();
        EXPECT_EQ(g->fnFindVarExact(QStringLiteral("SYS_ALWAYS_ON"))->strComment,
                  QStringLiteral("always on, mine"));
        EXPECT_EQ(g->fnFindVarExact(QStringLiteral("DI16"))->strComment, QStringLiteral("door closed"));
        EXPECT_EQ(g->fnFindVarExact(QStringLiteral("SYS_ALWAYS_OFF"))->strComment,
                  QStringLiteral("SYS_ALWAYS_OFF"));
        CStoragePtr root = CStorage::fnCreateRoot();
        ASSERT_EQ(list.fnSave(root.get()), S_OK);
        ASSERT_EQ(root->fnSaveToMemory(file), S_OK);
    }
    CStoragePtr root;
    ASSERT_EQ(CStorage::fnOpenMemory(file, root), S_OK);
    CDeviceList loaded;
    ASSERT_EQ(loaded.fnLoad(root.get()), S_OK);
    ASSERT_EQ(loaded.fnGetCount(), 1);
    CDeviceBase* d = loaded.fnGetAtPos(loaded.fnGetTailPosition());
    const CVariableTableBase* g = d->fnGetGlobalVarTable();
    const struct {
        const char* var;
        const char* address;
        const char* comment;
    } cases[] = {{"SYS_ALWAYS_ON", "SM0.0", "always on, mine"},
                 {"DI16", "X0.15", "door closed"},
                 {"SYS_ALWAYS_OFF", "SM0.1", "SYS_ALWAYS_OFF"},
                 {"SERVO_ON_1", "MV0.1", "SERVO_ON"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.var);
        const CVariableTableBase::Var_UserDB* v = g->fnFindVarExact(QString::fromLatin1(c.var));
        ASSERT_NE(v, nullptr);
        // The variables are still not saved: their comments came back through the device's
        // comments.
        EXPECT_TRUE(v->bNotSaved);
        EXPECT_EQ(v->strComment, QString::fromUtf8(c.comment));
        EXPECT_EQ(d->fnGetRelayOper().fnGetComment(QString::fromLatin1(c.address)),
                  QString::fromUtf8(c.comment));
    }
    loaded.fnClearData();
}

TEST_F(DeviceTest, DeviceListEdgeCases) {
    CStoragePtr root = CStorage::fnCreateRoot();
    CDeviceList list;
    // A null storage fails both ways with E_FAIL.
    EXPECT_EQ(list.fnLoad(nullptr), E_FAIL);
    EXPECT_EQ(list.fnSave(nullptr), E_FAIL);
    // An empty root has no "DeviceListProp" stream, so the load fails. An empty list saved and
    // loaded again gives no devices.
    EXPECT_LT(list.fnLoad(root.get()), 0);
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    EXPECT_EQ(list.fnLoad(root.get()), S_OK);
    EXPECT_EQ(list.fnGetCount(), 0);
    // A count larger than the stream holds is refused before any device is made.
    {
        CStreamPtr s;
        ASSERT_EQ(fnCreateStream(root.get(), QStringLiteral("DeviceListProp"), s), S_OK);
        // A count of 1000000 followed by a single int: the stream is too short for it, so no
        // device is made.
        ASSERT_EQ(fnWriteInt(s.get(), 1000000), S_OK);
        ASSERT_EQ(fnWriteInt(s.get(), 0), S_OK);
    }
    EXPECT_LT(list.fnLoad(root.get()), 0);
    EXPECT_EQ(list.fnGetCount(), 0);
    // A device whose storage is missing ends the load and stays in the list.
    {
        CStreamPtr s;
        ASSERT_EQ(fnCreateStream(root.get(), QStringLiteral("DeviceListProp"), s), S_OK);
        // A count of 1 with no "Device000" storage: the load fails after the device has been
        // added, so the list keeps one device.
        ASSERT_EQ(fnWriteInt(s.get(), 1), S_OK);
        ASSERT_EQ(fnWriteInt(s.get(), 0), S_OK);
    }
    EXPECT_LT(list.fnLoad(root.get()), 0);
    EXPECT_EQ(list.fnGetCount(), 1);
}

// --- assembling with the device's symbols ---------------------------------------------------------

class CLinkRecorder : public IZqMPOutput {
public:
    void fnAddLine(const QString&, bool) override {}
    // Records the POU each output line links to, through dynamic_cast.
    void fnSetLastLineLink(IZqMPPou* pPou, int) override { m_linked.append(dynamic_cast<CPOU_BASE*>(pPou)); }
    QList<CPOU_BASE*> m_linked;
};

TEST_F(DeviceTest, EachModelAssemblesWithItsOwnSymbols) {
    struct Case {
        int model;
        int speedOffset, localOffset;
    };
    // The expected code words are the models' DV bases plus 10 and 12: 4106 and 4108 on K-T and
    // K-T-W, 1610 and 1612 on Q7.
    const Case cases[] = {{0, 4096 + 10, 4096 + 12}, {1, 1600 + 10, 1600 + 12}, {2, 4096 + 10, 4096 + 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CDeviceBase dev(c.model, QStringLiteral("D"));
        // The device is made current before its database is loaded.
        dev.fnMakeCurrent();
        dev.fnLoadDeviceDB(c.model);
        fnAddFixed(*dev.fnGetGlobalVarTable(), QStringLiteral("speed"), QStringLiteral("DINT"),
                   QStringLiteral("DV10"));
        CPOU_BASE pou(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), &dev, CPOU_BASE::LANG_MSM,
                      CPOU_BASE::LANG_MSM, false, nullptr);
        fnAddFixed(*pou.fnGetVarTable(), QStringLiteral("level"), QStringLiteral("DINT"),
                   QStringLiteral("DV12"));
        // "@" refers to the global speed and to the POU's local level, and both must appear in the
        // code as their word offsets.
        pou.fnSetMsmText({QStringLiteral(" LACCL @speed"), QStringLiteral(" LACCL @level")});
        ASSERT_TRUE(dev.fnVerifyPou(&pou));
        CZqMP* pAsm = CZqMP::stFnGetInstance();
        // The databases are held for the device's database identity: K-T-W's own, K-T's for the others.
        ASSERT_NE(pAsm->fnGetDevInfoHolder(), nullptr);
        EXPECT_EQ(pAsm->fnGetDevInfoHolder()->pDevInfo, &dev.fnGetDbDevInfo());
        EXPECT_EQ(dev.fnGetDbDevInfo().fnGetModelIndex(), c.model == 2 ? 2 : 0);
        const std::uint16_t* code = pAsm->fnGetCodeBuffer();
        const int n = pAsm->fnGetCodeLength();
        // The code words are 16 bits and the offsets are compared as ints. Every expected value is
        // below 65536.
        EXPECT_NE(std::find(code, code + n, c.speedOffset), code + n);
        EXPECT_NE(std::find(code, code + n, c.localOffset), code + n);
        // An error line links back to the POU itself.
        CLinkRecorder out;
        fnSetZqMPOutput(&out);
        // An unknown name fails verification, and an output line links to the POU.
        pou.fnSetMsmText({QStringLiteral(" LACCL @nowhere")});
        EXPECT_FALSE(dev.fnVerifyPou(&pou));
        fnSetZqMPOutput(nullptr);
        EXPECT_TRUE(out.m_linked.contains(&pou));
        // Without a device the names mean nothing.
        CPOU_BASE alone(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("A"), nullptr, CPOU_BASE::LANG_MSM,
                        CPOU_BASE::LANG_MSM, false, nullptr);
        // A POU without a device cannot resolve speed, though the device passed to fnVerifyPou has
        // it.
        alone.fnSetMsmText({QStringLiteral(" LACCL @speed")});
        EXPECT_FALSE(dev.fnVerifyPou(&alone));
    }
    // A device that goes away leaves the assembler no identity to point at.
    EXPECT_EQ(CZqMP::stFnGetInstance()->fnGetDevInfoHolder(), nullptr);
}

class CLineRecorder : public IZqMPOutput {
public:
    // Keeps every output line, printed when a compile fails and used to check the last error.
    void fnAddLine(const QString& text, bool) override { m_lines.append(text); }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    QStringList m_lines;
};

TEST_F(DeviceTest, StructuredTextPousOfEveryKindCompileIntoCodeWords) {
    CLineRecorder out;
    // The previous output is kept and put back at the end of the test.
    IZqMPOutput* pPrev = fnSetZqMPOutput(&out);
    // The body uses IF and ELSIF, FOR with RETURN, WHILE, CASE with a range and ELSE, a REAL48
    // times 2.5 and a DINT constant beyond 16 bits.
    const QStringList body = {
        "(* every statement kind *)",
        "IF flag AND speed > 10 THEN",
        "    total := total + 1;",
        "ELSIF NOT flag THEN",
        "    total := 0;",
        "END_IF;",
        "FOR i := 1 TO 5 DO",
        "    IF i = limit THEN RETURN; END_IF;",
        "    total := total + i * 2;",
        "END_FOR;",
        "WHILE speed < 100 DO speed := speed + 5; END_WHILE;",
        "CASE speed OF 1: flag := TRUE; 2..4: flag := FALSE; ELSE total := total - 1; END_CASE;",
        "ratio := ratio * 2.5;",
        "big := big + 100000;",
    };
    for (int model : {0, 1, 2}) {
        CDeviceBase dev(model, QStringLiteral("D"));
        dev.fnMakeCurrent();
        dev.fnLoadDeviceDB(model);
        CVariableTableBase& g = *dev.fnGetGlobalVarTable();
        fnAddFixed(g, QStringLiteral("speed"), QStringLiteral("INT"), QStringLiteral("DV10"));
        fnAddFixed(g, QStringLiteral("flag"), QStringLiteral("BOOL"), QStringLiteral("DV11.0"));
        fnAddFixed(g, QStringLiteral("ratio"), QStringLiteral("REAL48"), QStringLiteral("DV20"));
        // Every kind from the initial POU to API must compile with every model.
        for (int kind : std::initializer_list<int>{
                 CPOU_BASE::KIND_INIT, CPOU_BASE::KIND_TASK0, CPOU_BASE::KIND_TASK0 + 4,
                 CPOU_BASE::KIND_TIMEOUT, CPOU_BASE::KIND_TASK_ERR, CPOU_BASE::KIND_ERR_CATCH,
                 CPOU_BASE::KIND_PROGRAM, CPOU_BASE::KIND_MACRO, CPOU_BASE::KIND_API}) {
            SCOPED_TRACE(QStringLiteral("model %1 kind %2").arg(model).arg(kind).toStdString());
            CPOU_BASE pou(&dev, kind, QStringLiteral("ST%1").arg(kind), &dev, CPOU_BASE::LANG_MSM,
                          CPOU_BASE::LANG_ST, false, nullptr);
            CVariableTableBase& t = *pou.fnGetVarTable();
            fnAddFixed(t, QStringLiteral("total"), QStringLiteral("INT"), QStringLiteral("DV30"));
            fnAddFixed(t, QStringLiteral("big"), QStringLiteral("DINT"), QStringLiteral("DV34"));
            fnAddFixed(t, QStringLiteral("i"), QStringLiteral("INT"), QStringLiteral("DV32"));
            fnAddFixed(t, QStringLiteral("limit"), QStringLiteral("INT"), QStringLiteral("DV33"));
            pou.fnSetStText(body);
            // On failure, the output lines and the MSM text produced so far are printed.
            ASSERT_TRUE(pou.fnCompile()) << out.m_lines.join(QLatin1Char('\n')).toStdString() << "\n"
                                         << pou.fnGetMsmLines().join(QLatin1Char('\n')).toStdString();
            EXPECT_GT(CZqMP::stFnGetInstance()->fnGetCodeLength(), 0);
            EXPECT_FALSE(pou.fnGetMsmLines().isEmpty());
        }
        // A body that does not translate never reaches the assembler.
        CPOU_BASE bad(&dev, CPOU_BASE::KIND_PROGRAM, QStringLiteral("BAD"), &dev, CPOU_BASE::LANG_MSM,
                      CPOU_BASE::LANG_ST, false, nullptr);
        // nothing is declared in no table.
        bad.fnSetStText({QStringLiteral("nothing := 1;")});
        EXPECT_FALSE(bad.fnCompile());
        EXPECT_TRUE(bad.fnGetMsmLines().isEmpty());
        // The error line begins with the POU's name and a number in parentheses.
        EXPECT_TRUE(out.m_lines.last().startsWith(QStringLiteral("BAD(0)")));
    }
    fnSetZqMPOutput(pPrev);
}

// --- destruction -----------------------------------------------------------------------------------

std::atomic<bool> g_release{false};
// Shared with the callbacks, which run on the monitor thread.
std::atomic<int> g_calls{0};

// Does not return until the test sets g_release, so the worker cannot stop by itself.
void fnHangingCallback(void*) {
    ++g_calls;
    while (!g_release.load())
        std::this_thread::yield();
}

// Returns at once, so the worker can be stopped in time.
void fnQuickCallback(void*) {
    ++g_calls;
    std::this_thread::yield();
}

TEST_F(DeviceTest, DestructionWaitsABoundedTimeForTheMonitorReader) {
    // The limit is process-wide. It is saved here and put back at the end so that later tests keep
    // the default.
    const auto oldLimit = CDeviceBase::stFnGetWorkerStopLimit();
    {
        auto* dev = new CDeviceBase(0);
        g_calls = 0;
        stThreadSlot::fnStartSlot(stThreadSlot::kMonitorSlot, dev, &fnQuickCallback);
        // Waits until the callback has run, so the device is deleted while its worker is live.
        while (g_calls.load() == 0)
            std::this_thread::yield();
        delete dev;
        // A worker that stops in time leaves the slot without a thread and shows no message.
        EXPECT_FALSE(stThreadSlot::stFnGetSlots()[stThreadSlot::kMonitorSlot].fnHasThread());
        EXPECT_TRUE(m_ui.m_messages.isEmpty());
    }
    // A reader that never returns is given up on after the limit.
    CDeviceBase::stFnSetWorkerStopLimit(std::chrono::milliseconds(50));
    {
        auto* dev = new CDeviceBase(0, QStringLiteral("Stuck"));
        g_release = false;
        g_calls = 0;
        stThreadSlot::fnStartSlot(stThreadSlot::kMonitorSlot, dev, &fnHangingCallback);
        while (g_calls.load() == 0)
            std::this_thread::yield();
        // With the hanging callback, the destructor waits 50 ms and gives up.
        delete dev;
        // Giving up shows one message that names the device, and the thread is left running.
        ASSERT_EQ(m_ui.m_messages.size(), 1);
        EXPECT_TRUE(m_ui.m_messages[0].contains(QStringLiteral("Stuck")));
        EXPECT_TRUE(stThreadSlot::stFnGetSlots()[stThreadSlot::kMonitorSlot].fnHasThread());
        // The reader is released and the slot stopped so that no thread is left for the tests that
        // follow.
        g_release = true;
        stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
    }
    CDeviceBase::stFnSetWorkerStopLimit(oldLimit);
}

} // namespace
