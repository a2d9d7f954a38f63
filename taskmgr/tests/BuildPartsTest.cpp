// The parts of the build below the program skeleton: section lengths, the device-memory image,
// the address allocation, the POU emission and the project API snapshot.

#include "taskmgr/TaskMgr.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/UtilFunc.h"
#include "foundation/Storage.h"
#include "foundation/UiServices.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "model/DataType.h"
#include "foundation/tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Var = CVariableTableBase::Var_UserDB;

// One captured output line; pPou stays null and nLine -1 unless fnSetLastLineLink is called after
// the line is added.
struct stLink {
    QString strText;
    IZqMPPou* pPou = nullptr;
    int nLine = -1;
};

// SetUp registers this object as both the UI services and the ZqMP output, so tests read messages
// from m_messages and build output lines, with their links, from m_lines.
class CBuildUi : public CRecordingUi, public IZqMPOutput {
public:
    // Each added line starts unlinked; the bool argument is ignored.
    void fnAddLine(const QString& text, bool) override { m_lines.push_back({text}); }
    // Links only the most recently added line, so it is expected to follow an fnAddLine call.
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        m_lines.back().pPou = pPou;
        m_lines.back().nLine = line;
    }
    std::vector<stLink> m_lines;
};

// Exactly one user type, MyT, of 4 words; any other name is not a user type and has size 0. In the
// image test, u of type MyT takes DV1037 to DV1040, so flag can use DV1041.
class CUserTypes : public IUserDataTypes {
public:
    bool fnIsUserType(const QString& name) const override { return name == QLatin1String("MyT"); }
    int fnGetTypeSize(const QString& name) const override { return fnIsUserType(name) ? 4 : 0; }
};

// Writes one class file as the drive maker's tools do: UTF-16 with a byte-order mark, CR LF.
void fnWriteClassFile(const QString& folder, const char* name, const QString& text) {
    QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name));
    // ASSERT_TRUE in a void helper returns from this helper only; the calling SetUp carries on and
    // later fails at fnLoadClassDb.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // FF FE is the little-endian UTF-16 byte-order mark; the text's UTF-16 units follow in the
    // order utf16() holds them.
    QByteArray bytes("\xFF\xFE", 2);
    // The copy is needed because replace changes its QString in place; the literals in SetUp can
    // then be written with plain \n.
    const QString crlf = QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Two bytes per UTF-16 unit, so the byte count is size() * 2.
    bytes.append(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2);
    f.write(bytes);
}

class BuildPartsTest : public ::testing::Test {
protected:
    // Context reset, factory and service registration all come before the device is made, so the
    // device and its task manager are created against this fixture's UI, output, user types and
    // class database.
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_ui);
        fnSetZqMPOutput(&m_ui);
        fnSetUserDataTypes(&m_types);
        ASSERT_TRUE(m_dir.isValid());
        // One object class of 10 words: the 4 header words, a DINT position, an INT speed and a
        // mode without initial value.
        fnWriteClassFile(m_dir.path(), "Class.csv",
                         QStringLiteral("ID,NAME,SIZE,VERSION\n3,Axis_Cls,10,2\n"));
        // Pos is a DINT at word offsets 4 and 5, Vel an INT at 6, and Mode an INT at 7. Words 8
        // and 9 of the 10-word class carry no attribute.
        fnWriteClassFile(m_dir.path(), "Class_ATTR.csv",
                         QStringLiteral("REF_ID,NAME,OFFSET,DATA_TYPE,ATTR,CMT\n3,Pos,4,DINT,2,p\n"
                                        "3,Vel,6,INT,2,v\n3,Mode,7,INT,0,m\n"));
        // Once loaded, Axis_Cls is a known type of 10 words for the address allocation and for the
        // image.
        ASSERT_TRUE(CClassMgr::stFnGetInstance()->fnLoadClassDb(m_dir.path()));
        // The data-type check of an emitted POU reads the model's instruction database.
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
        // The device is of model 0; the task manager it creates is used through m_pTm.
        m_pDev = std::make_unique<CDeviceBase>(0, QStringLiteral("Device"));
        m_pTm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        // The address expectations of the tests, such as DV1024 for the first automatic variable,
        // follow from this start.
        fnDvInfo()->m_nAutoAllocStart = 1024;
        // The model's system variables are not what these tests are about.
        m_pDev->fnGetGlobalVarTable()->fnDeleteAll();
    }
    // The device goes first, while the context it was built in still exists.
    void TearDown() override {
        m_pDev.reset();
        fnResetCoreContext();
    }

    // The DV area's record holds both the automatic start and the bound that the tests change.
    CRelayInfo* fnDvInfo() { return m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_DV); }
    CVariableTableBase& fnGlobals() { return *m_pDev->fnGetGlobalVarTable(); }

    // Automatic variable: the fourth argument true and an empty address. With bRetain true, the
    // variable lands in DH, as VariablesThatKeepTheirFirstAddress checks.
    static Var* fnAuto(CVariableTableBase& t, const QString& name, const QString& type,
                       const QString& init = QString(), bool bRetain = false) {
        return t.fnAddVar(false, name, CVarType::VT_VAR, true, QString(), QString(), bRetain, type, QString(),
                          init, nullptr, 0, false, 0.0);
    }
    // Fixed variable: the fourth argument false and the given address, which may be a word such as
    // DV10 or a bit such as DV5.3.
    static Var* fnFixed(CVariableTableBase& t, const QString& name, const QString& type,
                        const QString& address, const QString& init = QString()) {
        return t.fnAddVar(false, name, CVarType::VT_VAR, false, address, QString(), false, type, QString(),
                          init, nullptr, 0, false, 0.0);
    }
    // A new program POU whose languages are both MSM, so its body is set with fnSetMsmText.
    CPOU_BASE* fnProgram(const QString& name) {
        return m_pTm->fnNewPou(CPOU_BASE::KIND_PROGRAM, name, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false,
                               nullptr, nullptr);
    }
    // The per-area word buffer, indexed by the DEV_AREA_ value; it is empty until
    // fnAllocAreaImages or a build fills it.
    const std::vector<std::uint16_t>& fnImage(int nKind) { return m_pDev->fnGetAreaImage()[nKind]; }

    // Members are destroyed in reverse order, so m_pDev would go before m_ui, m_types and m_dir;
    // TearDown resets it earlier anyway.
    CBuildUi m_ui;
    CUserTypes m_types;
    QTemporaryDir m_dir;
    std::unique_ptr<CDeviceBase> m_pDev;
    // Not owned: the task manager belongs to m_pDev and is valid only while m_pDev lives.
    CTaskMgrBase* m_pTm = nullptr;
};

// --- section lengths -------------------------------------------------------------------------

TEST_F(BuildPartsTest, SectionLengthsComeFromTheAreasAndCounters) {
    CRelayOperImple& relay = m_pDev->fnGetRelayOper();
    // Each section length is compared with the size of the matching area as the relay records
    // report it.
    auto size = [&](int k) { return relay.fnGetRelayInfo(k)->fnGetSize(); };
    EXPECT_EQ(m_pTm->fnGetDvSectionLen(), size(DEV_AREA_DV));
    EXPECT_EQ(m_pTm->fnGetDhSectionLen(), size(DEV_AREA_DH));
    EXPECT_EQ(m_pTm->fnGetMvSectionLen(), size(DEV_AREA_MV));
    EXPECT_EQ(m_pTm->fnGetMhSectionLen(), size(DEV_AREA_MH));
    EXPECT_EQ(m_pTm->fnGetXSectionLen(), size(DEV_AREA_X));
    EXPECT_EQ(m_pTm->fnGetYSectionLen(), size(DEV_AREA_Y));
    EXPECT_EQ(m_pTm->fnGetTSectionLen(), size(DEV_AREA_T));
    EXPECT_EQ(m_pTm->fnGetCuSectionLen(), size(DEV_AREA_CU));
    // Two words per timer and counter entry of T, CU and CD together; for example, sizes of 100,
    // 50 and 50 would give 400.
    EXPECT_EQ(m_pTm->fnGetTcSectionLen(), 2 * (size(DEV_AREA_T) + size(DEV_AREA_CU) + size(DEV_AREA_CD)));
    EXPECT_EQ(m_pTm->fnGetAutoDvStart(), 1024);
    // Before any build, there is neither a program nor a DV image.
    EXPECT_EQ(m_pTm->fnGetProgramLen(), 0);
    EXPECT_EQ(m_pTm->fnGetDvImage(), nullptr);
    // An area whose own range is empty has size 0.
    ASSERT_TRUE(relay.fnGetRelayInfo(DEV_AREA_CD)->fnSetBound(0, 0, -1));
    // After CD's bound is emptied, only T and CU remain in the sum.
    EXPECT_EQ(m_pTm->fnGetTcSectionLen(), 2 * (size(DEV_AREA_T) + size(DEV_AREA_CU)));
    // No automatic DV word used: 0 whatever the start.
    m_pDev->fnDvHighEnd() = 0;
    fnDvInfo()->m_nAutoAllocStart = 3000;
    // A high end of 0 below a start of 3000 gives 0, not a negative length.
    EXPECT_EQ(m_pTm->fnGetActualAutoDvLen(), 0);
    m_pDev->fnDvHighEnd() = 3005;
    m_pDev->fnDvLowEnd() = 17;
    // The automatic length is the high end minus the start: 3005 - 3000 = 5.
    EXPECT_EQ(m_pTm->fnGetActualAutoDvLen(), 5);
    // The fixed length is the low end as it stands, 17.
    EXPECT_EQ(m_pTm->fnGetActualDvLen(), 17);
}

// --- device-memory image ---------------------------------------------------------------------

TEST_F(BuildPartsTest, InitialValuesStoredOneByOne) {
    // Stores go into these buffers, so they must be allocated first.
    ASSERT_TRUE(m_pTm->fnAllocAreaImages());
    const auto& mv = fnImage(DEV_AREA_MV);
    ASSERT_FALSE(mv.empty());
    EXPECT_TRUE(
        m_pTm->fnStoreInitValue(QStringLiteral("MV10.3"), QStringLiteral("BOOL"), QStringLiteral("1")));
    // Bit 3 of MV10 set: 1 << 3 = 0x0008.
    EXPECT_EQ(mv[10], 0x0008);
    EXPECT_TRUE(
        m_pTm->fnStoreInitValue(QStringLiteral("MV10.3"), QStringLiteral("BOOL"), QStringLiteral("0")));
    EXPECT_EQ(mv[10], 0);
    m_pTm->fnStoreInitValue(QStringLiteral("MV10.3"), QStringLiteral("BOOL"), QStringLiteral("1"));
    EXPECT_TRUE(
        m_pTm->fnStoreInitValue(QStringLiteral("MV10.3"), QStringLiteral("BOOL"), QStringLiteral("-1")));
    // "-1" is accepted, yet it leaves the bit cleared after it had been set by "1".
    EXPECT_EQ(mv[10], 0);
    EXPECT_TRUE(
        m_pTm->fnStoreInitValue(QStringLiteral("DV7"), QStringLiteral("DINT"), QStringLiteral("70000")));
    // 70000 is 0x11170: the low word 0x1170 goes into DV7 and the high word 0x0001 into DV8, low
    // word first.
    EXPECT_EQ(fnImage(DEV_AREA_DV)[7], 0x1170);
    EXPECT_EQ(fnImage(DEV_AREA_DV)[8], 0x0001);

    const int dvSize = m_pTm->fnGetDvSectionLen();
    // A copy of the buffer, so the end of the test can show that no refused store wrote anything.
    const std::vector<std::uint16_t> before = fnImage(DEV_AREA_DV);
    struct Refused {
        const char* address;
        const char* type;
        const char* value;
    };
    const Refused refused[] = {
        {"DV3", "BOOL", "1"},    // a BOOL value for a word address
        {"QQ3", "INT", "1"},     // no address
        {"DV4", "INT", "0xZZ"},  // a value that does not convert
        {"DV4", "INT", "70000"}, // out of its type's range
    };
    // Each case must return false; the address and value go into the failure output.
    for (const Refused& r : refused)
        EXPECT_FALSE(m_pTm->fnStoreInitValue(QString::fromLatin1(r.address), QString::fromLatin1(r.type),
                                             QString::fromLatin1(r.value)))
            << r.address << " " << r.value;
    // Elements at or running past the end of the buffer are refused, not written beyond it.
    EXPECT_FALSE(m_pTm->fnStoreInitValue(QStringLiteral("DV%1").arg(dvSize), QStringLiteral("INT"),
                                         QStringLiteral("1")));
    // A REAL48 takes three words (see r15.w[0..2] below), so starting at the last word it would
    // run two words past the end.
    EXPECT_FALSE(m_pTm->fnStoreInitValue(QStringLiteral("DV%1").arg(dvSize - 1), QStringLiteral("REAL48"),
                                         QStringLiteral("1.5")));
    EXPECT_FALSE(m_pTm->fnStoreInitValue(QStringLiteral("DV%1.2").arg(dvSize + 40), QStringLiteral("BOOL"),
                                         QStringLiteral("1")));
    // Whole-buffer comparison: none of the refused stores changed any word.
    EXPECT_EQ(fnImage(DEV_AREA_DV), before);

    // An area whose range is empty gets no buffer.
    ASSERT_TRUE(m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_MH)->fnSetBound(0, 0, -1));
    // Reallocating after the bound change rebuilds the buffers, so MH now gets none.
    ASSERT_TRUE(m_pTm->fnAllocAreaImages());
    EXPECT_TRUE(fnImage(DEV_AREA_MH).empty());
    EXPECT_FALSE(
        m_pTm->fnStoreInitValue(QStringLiteral("MH2.1"), QStringLiteral("BOOL"), QStringLiteral("1")));
}

TEST_F(BuildPartsTest, ImageHoldsTheInitialValuesOfEveryTypeAtTheAllocatedAddresses) {
    CVariableTableBase& g = fnGlobals();
    // Allocation trace from 1024: a at 1 word, b at 2, r at 3, arr at 3 and darr at 4, so 1024 +
    // 13 words ends at 1036. u then takes 1037 to 1040.
    Var* a = fnAuto(g, QStringLiteral("a"), QStringLiteral("INT"), QStringLiteral("-5"));
    Var* b = fnAuto(g, QStringLiteral("b"), QStringLiteral("DINT"), QStringLiteral("70000"));
    Var* r = fnAuto(g, QStringLiteral("r"), QStringLiteral("REAL48"), QStringLiteral("1.5"));
    Var* arr =
        fnAuto(g, QStringLiteral("arr"), QStringLiteral("ARRAY [3] OF INT"), QStringLiteral("1,2,0x10"));
    Var* darr =
        fnAuto(g, QStringLiteral("darr"), QStringLiteral("ARRAY [2] OF DINT"), QStringLiteral("2(-1)"));
    Var* u = fnAuto(g, QStringLiteral("u"), QStringLiteral("MyT"), QString());
    // Axis_Cls takes 10 words and must start on an even word, so it skips 1041 and takes 1042 to
    // 1051. The skipped word then takes the BOOL flag as DV1041.0.
    Var* o = fnAuto(g, QStringLiteral("o"), QStringLiteral("Axis_Cls"), QStringLiteral("100,7,0"));
    Var* flag = fnAuto(g, QStringLiteral("flag"), QStringLiteral("BOOL"), QStringLiteral("1"));
    fnFixed(g, QStringLiteral("f"), QStringLiteral("DINT"), QStringLiteral("DV10"), QStringLiteral("-2"));
    fnFixed(g, QStringLiteral("fb"), QStringLiteral("BOOL"), QStringLiteral("DV5.3"), QStringLiteral("1"));
    fnFixed(g, QStringLiteral("mb"), QStringLiteral("BOOL"), QStringLiteral("MV10.3"), QStringLiteral("1"));
    CPOU_BASE* pMain = fnProgram(QStringLiteral("Main"));
    // The program's local is placed after the globals, at 1052, and its two REAL48 values take 6
    // words, up to 1057.
    Var* loc = fnAuto(*pMain->fnGetVarTable(), QStringLiteral("loc"), QStringLiteral("ARRAY [2] OF REAL48"),
                      QStringLiteral("0.5,-2"));
    // On failure the UI messages are printed, so the reason shows in the test output.
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_ui.m_messages.isEmpty());

    EXPECT_EQ(a->strAddress, QStringLiteral("DV1024"));
    EXPECT_EQ(b->strAddress, QStringLiteral("DV1025"));
    EXPECT_EQ(r->strAddress, QStringLiteral("DV1027"));
    EXPECT_EQ(arr->strAddress, QStringLiteral("DV1030"));
    EXPECT_EQ(darr->strAddress, QStringLiteral("DV1033"));
    EXPECT_EQ(u->strAddress, QStringLiteral("DV1037"));
    EXPECT_EQ(o->strAddress, QStringLiteral("DV1042")); // objects start on even words
    EXPECT_EQ(flag->strAddress, QStringLiteral("DV1041.0"));
    EXPECT_EQ(loc->strAddress, QStringLiteral("DV1052"));

    std::vector<std::uint16_t> expected(fnImage(DEV_AREA_DV).size(), 0);
    // Writes consecutive words from at, mirroring how the image lays out multi-word values.
    auto put = [&](int at, std::initializer_list<std::uint16_t> words) {
        for (std::uint16_t w : words)
            expected[static_cast<size_t>(at++)] = w;
    };
    const REAL48 r15 = fnDoubleToReal48(1.5);
    const REAL48 r05 = fnDoubleToReal48(0.5);
    const REAL48 rm2 = fnDoubleToReal48(-2);
    // fb's bit 3 of DV5, and then f's -2 as a DINT: 0xFFFE low word, 0xFFFF high word.
    put(5, {0x0008});
    put(10, {0xFFFE, 0xFFFF});
    // -5 gives 0xFFFB. The hex element 0x10 is accepted. "2(-1)" repeats -1 twice, and as two
    // DINTs that makes four 0xFFFF words. u has no initial value, so 1037 to 1040 stay 0.
    put(1024,
        {0xFFFB, 0x1170, 0x0001, r15.w[0], r15.w[1], r15.w[2], 1, 2, 0x10, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    put(1041, {0x0001});
    // The object header holds class ID 3, VERSION 2, SIZE 10 and a 0. Then Pos 100 as a DINT (100,
    // 0) at offsets 4 and 5, Vel 7 at offset 6, and Mode stays 0 at offset 7.
    put(1042, {3, 2, 10, 0, 100, 0, 7, 0, 0, 0});
    put(1052, {r05.w[0], r05.w[1], r05.w[2], rm2.w[0], rm2.w[1], rm2.w[2]});
    EXPECT_EQ(fnImage(DEV_AREA_DV), expected);
    EXPECT_EQ(fnImage(DEV_AREA_MV)[10], 0x0008);
    // After a build, the DV image pointer is the DV buffer's data.
    EXPECT_EQ(m_pTm->fnGetDvImage(), fnImage(DEV_AREA_DV).data());
    // The counters: fixed words below the automatic start, automatic ones above it.
    EXPECT_EQ(m_pTm->fnGetActualDvLen(), 12);
    // The automatic end is 1058, one past loc's last word, so 1058 - 1024 = 34 words.
    EXPECT_EQ(m_pTm->fnGetActualAutoDvLen(), 1058 - 1024);
}

// --- address allocation ----------------------------------------------------------------------

TEST_F(BuildPartsTest, AutomaticAddressesAroundFixedOnes) {
    CVariableTableBase& g = fnGlobals();
    Var* d1 = fnAuto(g, QStringLiteral("d1"), QStringLiteral("DINT"));
    Var* d2 = fnAuto(g, QStringLiteral("d2"), QStringLiteral("DINT"));
    Var* b1 = fnAuto(g, QStringLiteral("b1"), QStringLiteral("BOOL"));
    Var* b2 = fnAuto(g, QStringLiteral("b2"), QStringLiteral("BOOL"));
    Var* i = fnAuto(g, QStringLiteral("i"), QStringLiteral("INT"));
    Var* fixedBit = fnFixed(g, QStringLiteral("fb"), QStringLiteral("BOOL"), QStringLiteral("DV5.3"));
    // Trace: d1 takes 1024 and 1025, and d2 takes 1026 and 1027. Both BOOLs pack into bits 0 and 1
    // of 1028.
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
    EXPECT_EQ(d1->strAddress, QStringLiteral("DV1024"));
    EXPECT_EQ(d2->strAddress, QStringLiteral("DV1026"));
    EXPECT_EQ(b1->strAddress, QStringLiteral("DV1028.0"));
    EXPECT_EQ(b2->strAddress, QStringLiteral("DV1028.1"));
    // A word that holds a BOOL bit is not free for an INT.
    EXPECT_EQ(i->strAddress, QStringLiteral("DV1029"));
    // The fixed bit takes only bit 3 of DV5 and raises the fixed end to 6.
    EXPECT_EQ(fixedBit->strAddress, QStringLiteral("DV5.3"));
    // Only fb is fixed, in DV5, so the fixed end is 5 + 1 = 6. The automatic end is 1030, past i
    // at 1029, so 1030 - 1024 = 6.
    EXPECT_EQ(m_pTm->fnGetActualDvLen(), 6);
    EXPECT_EQ(m_pTm->fnGetActualAutoDvLen(), 6);
    // Plain DV variables stay automatic.
    EXPECT_TRUE(d1->bAutoAddr);
}

TEST_F(BuildPartsTest, CountersFollowTheVariablesOfEachBuild) {
    CVariableTableBase& g = fnGlobals();
    Var* f = fnFixed(g, QStringLiteral("f"), QStringLiteral("DINT"), QStringLiteral("DV100"));
    fnAuto(g, QStringLiteral("a"), QStringLiteral("ARRAY [10] OF INT"));
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
    // f covers DV100 and DV101, so the fixed end is 102; the ten INT words from 1024 give an
    // automatic length of 10.
    EXPECT_EQ(m_pTm->fnGetActualDvLen(), 102);
    EXPECT_EQ(m_pTm->fnGetActualAutoDvLen(), 10);
    // Deleted variables no longer count.
    g.fnDeleteAll();
    // The counters are worked out again on each build: with no variables, both drop back to 0
    // rather than keeping the earlier values.
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
    EXPECT_EQ(m_pTm->fnGetActualDvLen(), 0);
    EXPECT_EQ(m_pTm->fnGetActualAutoDvLen(), 0);
    (void)f;
}

TEST_F(BuildPartsTest, FixedWordsAboveTheAutomaticStartCountAsAutomatic) {
    fnFixed(fnGlobals(), QStringLiteral("hi"), QStringLiteral("DINT"), QStringLiteral("DV2000"));
    fnFixed(fnGlobals(), QStringLiteral("lo"), QStringLiteral("INT"), QStringLiteral("DV3"));
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
    // lo at DV3 gives a fixed end of 4. hi, as a DINT at DV2000, ends at 2002, which is above the
    // start, so it counts as automatic: 2002 - 1024 = 978.
    EXPECT_EQ(m_pTm->fnGetActualDvLen(), 4);
    EXPECT_EQ(m_pTm->fnGetActualAutoDvLen(), 2002 - 1024);
}

TEST_F(BuildPartsTest, VariablesThatKeepTheirFirstAddress) {
    CVariableTableBase& g = fnGlobals();
    // A retained automatic variable is put in DH, not DV.
    Var* dh = fnAuto(g, QStringLiteral("dh"), QStringLiteral("INT"), QString(), true);
    ASSERT_EQ(dh->nArea, DEV_AREA_DH);
    Var* fun = fnAuto(g, QStringLiteral("fun"), QStringLiteral("ARRAY [4] OF INT"));
    fun->strComment = QStringLiteral("(*FunTable*)");
    Var* idx = fnAuto(g, QStringLiteral("idx"), QStringLiteral("INT"));
    idx->strComment = QStringLiteral("(*PrIdx*)");
    Var* obj = fnAuto(g, QStringLiteral("obj"), QStringLiteral("Axis_Cls"));
    Var* plain = fnAuto(g, QStringLiteral("plain"), QStringLiteral("INT"));
    // After the build, the DH variable, the two commented variables and the class-typed one are no
    // longer automatic; the plain INT still is.
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
    for (Var* v : {dh, fun, idx, obj})
        EXPECT_FALSE(v->bAutoAddr) << v->fnGetName().toStdString();
    EXPECT_TRUE(plain->bAutoAddr);
    const QString objAt = obj->strAddress;
    // The next build treats them as fixed at the same place, even with a new variable in front.
    fnAuto(g, QStringLiteral("first"), QStringLiteral("ARRAY [40] OF INT"));
    // The new 40-word array and the removed INT would both move an automatic variable; obj must
    // stay at its first address anyway.
    g.fnRemoveVar(plain);
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
    EXPECT_EQ(obj->strAddress, objAt);
}

TEST_F(BuildPartsTest, AllocationFailuresAndTheirMessages) {
    // fill is a captureless lambda converted to a plain function pointer; message is the single UI
    // message expected.
    struct Case {
        const char* name;
        void (*fill)(CVariableTableBase&);
        const char* message;
    };
    const Case cases[] = {
        {"word in MV",
         [](CVariableTableBase& t) {
             // An automatic variable moved into MV after it is added is refused with the range
             // message, for a word and for a bit alike.
             t.fnAddVar(false, QStringLiteral("m"), CVarType::VT_VAR, true, QString(), QString(), false,
                        QStringLiteral("INT"), QString(), QString(), nullptr, 0, false, 0.0)
                 ->nArea = DEV_AREA_MV;
         },
         "[m]MV range is too small!"},
        {"bit in MV",
         [](CVariableTableBase& t) {
             t.fnAddVar(false, QStringLiteral("m"), CVarType::VT_VAR, true, QString(), QString(), false,
                        QStringLiteral("BOOL"), QString(), QString(), nullptr, 0, false, 0.0)
                 ->nArea = DEV_AREA_MV;
         },
         "[m]MV range is too small!"},
        {"array past the end",
         [](CVariableTableBase& t) {
             // Eight words from DV4090 reach DV4097, past the end of the DV range, so the fixed
             // address is refused.
             fnFixed(t, QStringLiteral("f"), QStringLiteral("ARRAY [8] OF INT"), QStringLiteral("DV4090"));
         },
         "Address range[f:DV4090] is error!"},
        {"too large",
         [](CVariableTableBase& t) {
             // 4000 words from the automatic start at 1024 do not fit in DV.
             fnAuto(t, QStringLiteral("big"), QStringLiteral("ARRAY [4000] OF INT"));
         },
         "[big]DV range is too small!"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty global table with no earlier messages, and must leave
        // exactly one message.
        fnGlobals().fnDeleteAll();
        c.fill(fnGlobals());
        m_ui.m_messages.clear();
        EXPECT_FALSE(m_pTm->fnAllocVarAddresses()) << c.name;
        EXPECT_EQ(m_ui.m_messages, QStringList{QString::fromLatin1(c.message)}) << c.name;
    }
}

TEST_F(BuildPartsTest, ABoolWithoutAFreeBitIsReported) {
    // DV ends two words after the automatic start, and both are taken.
    ASSERT_TRUE(fnDvInfo()->fnSetBound(0, 0, 1025));
    fnFixed(fnGlobals(), QStringLiteral("w"), QStringLiteral("ARRAY [2] OF INT"), QStringLiteral("DV1024"));
    Var* b = fnAuto(fnGlobals(), QStringLiteral("b"), QStringLiteral("BOOL"));
    // An address preset on an automatic variable is not taken as its place: b still finds no free
    // bit and is reported.
    b->strAddress = QStringLiteral("DV7.7");
    EXPECT_FALSE(m_pTm->fnAllocVarAddresses());
    EXPECT_EQ(m_ui.m_messages, QStringList{QStringLiteral("[b]DV range is too small!")});
}

TEST_F(BuildPartsTest, ProgramTablesFailWithAnOutputLineAndDisabledOnesAreNotChecked) {
    CPOU_BASE* pOff = fnProgram(QStringLiteral("Off"));
    // With attribute A at 0, the program's table skips the address check. Its DV99999 does not
    // fail the build, yet its automatic variable is still placed at DV1024.
    pOff->fnSetAttrA(0);
    fnFixed(*pOff->fnGetVarTable(), QStringLiteral("bad"), QStringLiteral("INT"), QStringLiteral("DV99999"));
    Var* placed = fnAuto(*pOff->fnGetVarTable(), QStringLiteral("placed"), QStringLiteral("INT"));
    ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
    EXPECT_EQ(placed->strAddress, QStringLiteral("DV1024"));
    EXPECT_TRUE(m_ui.m_lines.empty());

    CPOU_BASE* pOn = fnProgram(QStringLiteral("On"));
    // A DINT at DV8191 needs DV8192 as well; in an enabled program this fails the build.
    fnFixed(*pOn->fnGetVarTable(), QStringLiteral("bad"), QStringLiteral("DINT"), QStringLiteral("DV8191"));
    EXPECT_FALSE(m_pTm->fnAllocVarAddresses());
    EXPECT_EQ(m_ui.m_messages, QStringList{QStringLiteral("Address range[bad:DV8191] is error!")});
    ASSERT_EQ(m_ui.m_lines.size(), 1u);
    EXPECT_EQ(m_ui.m_lines[0].strText, QStringLiteral("Address error!"));
    EXPECT_EQ(m_ui.m_lines[0].pPou, static_cast<IZqMPPou*>(pOn));
    EXPECT_EQ(m_ui.m_lines[0].nLine, 0);
}

TEST_F(BuildPartsTest, ObjectInitialisationLines) {
    // Two Axis_Cls objects of 10 words each: DV100 to DV109 and DV110 to DV119. One OBJ_CALL is
    // emitted per element, 10 words apart.
    Var* o = fnFixed(fnGlobals(), QStringLiteral("axes"), QStringLiteral("ARRAY [2] OF Axis_Cls"),
                     QStringLiteral("DV100"));
    // An INT is not an object, so no line is emitted for it.
    fnFixed(fnGlobals(), QStringLiteral("n"), QStringLiteral("INT"), QStringLiteral("DV90"));
    m_pTm->fnEmitObjInitCallsOfTable(&fnGlobals());
    // 196608 is 3 × 65536, the class ID 3 from Class.csv in the upper 16 bits.
    EXPECT_EQ(
        m_pTm->fnGetDebugPou()->fnGetMsmLines(),
        (QStringList{QStringLiteral(" OBJ_CALL  DV100,196608"), QStringLiteral(" OBJ_CALL  DV110,196608")}));
    (void)o;
}

// --- POU emission ----------------------------------------------------------------------------

class CApiLibFixture {
public:
    // A library LIB with FN (one input, one output), NOARG (no parameters) and LAUNCHED (one input,
    // launched into a task).
    static void fnMake() {
        CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
        CAPI_Lib* pLib = nullptr;
        // The library is added to list 0 of the global manager, which the snapshot tests treat as
        // the libraries on disk.
        ASSERT_EQ(pMgr->fnGetOrAddLib(QStringLiteral("LIB"), pLib, 0), CAPI_Mgr::R_DONE);
        CAPI_Folder* pFolder = nullptr;
        pLib->fnGetOrAddFolder(QStringLiteral("General"), pFolder);
        ASSERT_NE(pFolder, nullptr);
        // ASSERT_ macros inside the lambda return from the lambda only, so a failed add stops only
        // that item.
        auto add = [&](const QString& name, int nParams, bool bLaunched) {
            CPOU_BASE* pItem = nullptr;
            pFolder->fnAddItem(name, QString(), CPOU_BASE::LANG_MSM, pItem);
            ASSERT_NE(pItem, nullptr);
            // Attribute E at 1 marks the item as launched into a task. Such a call then needs an
            // @T suffix, as the next test shows.
            pItem->fnSetAttrE(bLaunched ? 1 : 0);
            pItem->fnSetMsmText({QStringLiteral(" LD MV0.0")});
            // The first parameter is an input and every other one an output; FN with 2 gets P0 as
            // input and P1 as output.
            for (int i = 0; i < nParams; ++i)
                pItem->fnGetVarTable()->fnAddVar(false, QStringLiteral("P%1").arg(i),
                                                 i == 0 ? CVarType::VT_VAR_INPUT : CVarType::VT_VAR_OUTPUT,
                                                 true, QString(), QString(), false, QStringLiteral("INT"),
                                                 QString(), QString(), nullptr, 0, false, 0.0);
            // Each item also gets one local INT word, which is counted in the call frame: 1 + 1 +
            // 17 + 1 = 20 for FN.
            pItem->fnGetVarTable()->fnAddVar(false, QStringLiteral("LOC"), CVarType::VT_VAR, true, QString(),
                                             QString(), false, QStringLiteral("INT"), QString(), QString(),
                                             nullptr, 0, false, 0.0);
        };
        add(QStringLiteral("FN"), 2, false);
        add(QStringLiteral("NOARG"), 0, false);
        add(QStringLiteral("LAUNCHED"), 1, true);
    }
};

TEST_F(BuildPartsTest, CallLinesAreCheckedAgainstTheLibraries) {
    CApiLibFixture::fnMake();
    CPOU_BASE* pMain = fnProgram(QStringLiteral("Main"));
    struct Case {
        const char* line;
        int result;
    };
    // 0 means accepted, -1 means no such library or API (or no colon), and -2 means a parameter or
    // form error. Names match regardless of case (Lib:Fn finds LIB/FN). A launched API needs @T,
    // and others refuse it. Text after ';' is ignored.
    const Case cases[] = {
        {" CALL_API Lib:Fn(A,B)", 0},
        {" CALL_API Lib:Fn(A)", -2},
        {" CALL_API Lib:NoArg()", 0},
        {" CALL_API Lib:NoArg( )", 0},
        {" CALL_API Lib:NoArg(A)", -2},
        {" CALL_API LibFn(A)", -1},
        {" CALL_API Lib:Fn A", -2},
        {" CALL_API Lib:Fn(A,B", -2},
        {" CALL_API Other:Fn(A,B)", -1},
        {" CALL_API Lib:Launched(A)", -2},
        {" CALL_API Lib:Launched(A)@T1", 0},
        {" CALL_API Lib:Fn(A,B)@T1", -2},
        // An argument that begins with "@T" is an argument, not a task suffix.
        {" CALL_API Lib:Fn(@T1,B)", 0},
        {" CALL_API Lib:Fn(A,B) ; @T1", 0},
        {" LD MV0.0", 0},
    };
    for (const Case& c : cases) {
        // Each case line is placed second, after a valid LD, so a faulty one must be reported at
        // index 1.
        int line = -1;
        EXPECT_EQ(CTaskMgrBase::fnCheckCallApiLines(
                      pMain, {QStringLiteral(" LD MV0.0"), QString::fromLatin1(c.line)}, line),
                  c.result)
            << c.line;
        if (c.result) {
            EXPECT_EQ(line, 1) << c.line;
        }
    }
}

TEST_F(BuildPartsTest, AFaultyCallStopsTheEmissionWithItsLine) {
    CApiLibFixture::fnMake();
    CPOU_BASE* pMain = fnProgram(QStringLiteral("Main"));
    pMain->fnSetMsmText({QStringLiteral(" CALL_API LIB:FN(A)"), QStringLiteral(" P_LD MV0.0")});
    const QStringList before = m_pTm->fnGetDebugPou()->fnGetMsmLines();
    EXPECT_FALSE(m_pTm->fnEmitTextPou(pMain));
    ASSERT_EQ(m_ui.m_lines.size(), 1u);
    // Output lines read Error(source line):POU name:text.
    EXPECT_EQ(m_ui.m_lines[0].strText, QStringLiteral("Error(0):Main:Parameter Error!"));
    EXPECT_EQ(m_ui.m_lines[0].pPou, static_cast<IZqMPPou*>(pMain));
    EXPECT_EQ(m_ui.m_lines[0].nLine, 0);
    // The unknown library is now on the second line, so the error carries index 1.
    pMain->fnSetMsmText({QStringLiteral(" P_LD MV0.0"), QStringLiteral(" CALL_API NOLIB:FN(A)")});
    EXPECT_FALSE(m_pTm->fnEmitTextPou(pMain));
    EXPECT_EQ(m_ui.m_lines.back().strText, QStringLiteral("Error(1):Main:API is nost existed!"));
    // A failed emission adds no lines to the debug POU and records no POU position.
    EXPECT_EQ(m_pTm->fnGetDebugPou()->fnGetMsmLines(), before);
    EXPECT_TRUE(m_pTm->fnGetPouPositions().empty());
}

TEST_F(BuildPartsTest, TextPouIsEmittedWithQualifiedNamesAndLineLinks) {
    CApiLibFixture::fnMake();
    // The stub replaces the expansion of CALL_API with fixed lines built from the given prefix,
    // and reports one word for the call itself.
    fnSetCallApiExpander(
        [](int, const QString&, QStringList& out, const QString& prefix, int& words, CPOU_BASE*) {
            out = {QStringLiteral(" P_MACRO $%1:API:FN_0_,ALWS").arg(prefix),
                   QStringLiteral(" ARG_INW Main:Cnt"), QStringLiteral(" CALL $API:LIB:FN"),
                   QStringLiteral(" ARG_OUW D0"), QStringLiteral("%1:API:FN_0_:").arg(prefix)};
            words = 1;
            return true;
        });
    Var* g = fnFixed(fnGlobals(), QStringLiteral("ax"), QStringLiteral("Axis_Cls"), QStringLiteral("DV200"));
    CPOU_BASE* pMain = fnProgram(QStringLiteral("Main"));
    fnFixed(*pMain->fnGetVarTable(), QStringLiteral("Cnt"), QStringLiteral("INT"), QStringLiteral("DV300"));
    fnFixed(*pMain->fnGetVarTable(), QStringLiteral("obj"), QStringLiteral("Axis_Cls"),
            QStringLiteral("DV100"));
    // The trace to the output below: the label and local names get the Main: prefix, and the
    // comment is dropped. obj.Pos gives DV100 + 4 = DV104, and #ax.Vel gives DV200 + 6 = DV206.
    // *SP[2] moves up by the frame to SP[22].
    pMain->fnSetMsmText({QStringLiteral("LOOP: LACCW @Cnt (* count *)"),
                         QStringLiteral(" CALL_API LIB:FN(Cnt,DV0)"), QStringLiteral(" MOVL obj.Pos,#ax.Vel"),
                         QStringLiteral(" MOVW *SP[2],DV1"), QStringLiteral(" JMP_AL $LOOP")});
    // One line already in the debug POU, so the emitted POU begins at index 1.
    m_pTm->fnGetDebugPou()->fnAddMsmLine(QStringLiteral(" ; set-up"));
    // The map is cleared so the indexes checked below refer only to this emission.
    fnGetCodeLineMap().fnReset();
    ASSERT_TRUE(m_pTm->fnEmitTextPou(pMain));
    const QStringList program = m_pTm->fnGetDebugPou()->fnGetMsmLines();
    // The POU's lines come normalised: one blank on either side of each instruction word.
    const int frame = 2 + 17 + 1; // two argument words, the base words, the call's own
    EXPECT_EQ(
        program,
        (QStringList{QStringLiteral(" ; set-up"), QStringLiteral(" STK_GET %1").arg(frame),
                     QStringLiteral("Main:LOOP:  LACCW  @Main:Cnt "),
                     QStringLiteral(" P_MACRO $Main:API:FN_0_,ALWS"), QStringLiteral(" ARG_INW Main:Cnt"),
                     QStringLiteral(" CALL $API:LIB:FN"), QStringLiteral(" ARG_OUW D0"),
                     QStringLiteral("Main:API:FN_0_:"), QStringLiteral("  MOVL  DV104,#DV206"),
                     QStringLiteral("  MOVW  *SP[%1],DV1").arg(2 + frame),
                     QStringLiteral("  JMP_AL  $Main:LOOP"), QStringLiteral(" STK_FREE %1").arg(frame)}));
    // Every line with a source line links to it; frame and expansion lines link nowhere.
    const int links[] = {-1, 0, 1, -1, -1, -1, -1, 2, 3, 4, -1};
    // Indexes 1 to 11 cover STK_GET through STK_FREE. Only the first line of the expansion
    // (P_MACRO) links to the CALL_API line, 1; the rest link nowhere.
    for (int i = 0; i < 11; ++i) {
        const stCodeLine e = fnGetCodeLineMap().fnGet(1 + i);
        EXPECT_EQ(e.pPou, links[i] < 0 ? nullptr : pMain) << i;
        if (links[i] >= 0) {
            EXPECT_EQ(e.nLine, links[i]) << i;
        }
    }
    // The locals became variables of the program.
    EXPECT_NE(m_pTm->fnGetDebugPou()->fnGetVarTable()->fnFindVarExact(QStringLiteral("Main:Cnt")), nullptr);
    EXPECT_NE(m_pTm->fnGetDebugPou()->fnGetVarTable()->fnFindVarExact(QStringLiteral("Main:obj")), nullptr);
    // One position for Main: from index 1 (STK_GET) to 12, one past STK_FREE at index 11.
    ASSERT_EQ(m_pTm->fnGetPouPositions().size(), 1u);
    EXPECT_EQ(m_pTm->fnGetPouPositions()[0].nFirstLine, 1);
    EXPECT_EQ(m_pTm->fnGetPouPositions()[0].nEnd, 12);
    (void)g;
}

TEST_F(BuildPartsTest, LibraryCallsExpandThroughTheLibraryServices) {
    CApiLibFixture::fnMake();
    // No expander stub is set here, so the call goes through the library's own expansion with this
    // device as the current one.
    m_pDev->fnMakeCurrent();
    CPOU_BASE* pMain = fnProgram(QStringLiteral("Main"));
    pMain->fnSetMsmText({QStringLiteral(" CALL_API LIB:FN(DV1,DV2)")});
    ASSERT_TRUE(m_pTm->fnEmitTextPou(pMain));
    const QStringList program = m_pTm->fnGetDebugPou()->fnGetMsmLines();
    // One input and one output word, the 17 base words, FN's one local word.
    ASSERT_FALSE(program.isEmpty());
    EXPECT_EQ(program.front(), QStringLiteral(" STK_GET 20"));
    EXPECT_EQ(program.back(), QStringLiteral(" STK_FREE 20"));
    EXPECT_TRUE(program.contains(QStringLiteral(" CALL $API:LIB:FN")));
    // The POU keeps the same 20-word frame as its call reserve.
    EXPECT_EQ(pMain->fnGetCallReserve(), 20);
    // Emitting the call records FN as a used API.
    EXPECT_NE(CAPI_Mgr::stFnGetInstance()->fnFindUsedApi(QStringLiteral("LIB"), QStringLiteral("FN")),
              nullptr);
}

// A launched call's block runs in the launch section, far from its POU: every line of it leads
// back to the call line.
TEST_F(BuildPartsTest, LaunchSectionLinesLeadToTheirCallLine) {
    CApiLibFixture::fnMake();
    m_pDev->fnMakeCurrent();
    CPOU_BASE* pMain = fnProgram(QStringLiteral("Main"));
    pMain->fnSetMsmText({QStringLiteral(" P_LD MV0.0"), QStringLiteral(" CALL_API LIB:LAUNCHED(DV1)@T1"),
                         QStringLiteral(" P_OUT MV0.1")});
    // The map is cleared so the launch section's indexes refer only to this emission.
    m_pTm->fnResetCodeLines();
    ASSERT_TRUE(m_pTm->fnEmitTextPou(pMain));
    const QStringList launch = m_pTm->fnGetLaunchLines();
    ASSERT_FALSE(launch.isEmpty());
    // The section is appended after the debug POU's lines, so its header lands at index first and
    // its lines from first + 1.
    const int first = static_cast<int>(m_pTm->fnGetDebugPou()->fnGetMsmLines().size());
    ASSERT_TRUE(m_pTm->fnEmitApiLaunch());
    // The section's own header has no source.
    EXPECT_EQ(fnGetCodeLineMap().fnGet(first).pPou, nullptr);
    for (int i = 0; i < launch.size(); ++i) {
        SCOPED_TRACE(launch[i].toStdString());
        const stCodeLine e = fnGetCodeLineMap().fnGet(first + 1 + i);
        EXPECT_EQ(e.pPou, pMain);
        EXPECT_EQ(e.nLine, 1);
    }
}

// --- project API snapshot --------------------------------------------------------------------

class ApiSnapshotTest : public BuildPartsTest {
protected:
    void SetUp() override {
        BuildPartsTest::SetUp();
        CApiLibFixture::fnMake();
        // A project of model -1, which has no device; it is set as the open project so the merge
        // can set its library conflict flags.
        m_pProject = std::make_unique<CProject>(-1, QString(), QString());
        fnSetOpenProject(m_pProject.get());
        // Main calls both FN and NOARG, so the snapshot saved below holds those two APIs as they
        // stand at set-up.
        CPOU_BASE* pMain = fnProgram(QStringLiteral("Main"));
        pMain->fnSetMsmText(
            {QStringLiteral(" CALL_API LIB:FN(A,B)"), QStringLiteral(" CALL_API LIB:NOARG()")});
        m_root = CStorage::fnCreateRoot();
        // The snapshot is taken before any test changes the disk library, so each test compares
        // the disk against this state.
        ASSERT_EQ(m_pTm->fnSaveApiSnapshot(m_root.get()), S_OK);
    }
    void TearDown() override {
        // The open project is cleared before the project it points to is destroyed.
        fnSetOpenProject(nullptr);
        m_pProject.reset();
        BuildPartsTest::TearDown();
    }
    // Looks the API up in the global manager, the copy the tests treat as on disk.
    static CPOU_BASE* fnDiskApi(const char* api) {
        return CAPI_Mgr::stFnGetInstance()->fnFindApi(QStringLiteral("LIB"), QString::fromLatin1(api));
    }

    std::unique_ptr<CProject> m_pProject;
    CStoragePtr m_root;
};

TEST_F(ApiSnapshotTest, UnchangedApisChangeNothingOnDisk) {
    ASSERT_EQ(m_pTm->fnMergeApiSnapshotToLibraries(m_root.get()), S_OK);
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    // Lists 3 and 4 hold the marked and added libraries; with nothing changed, both stay empty and
    // both conflict flags stay 0.
    EXPECT_EQ(pMgr->fnGetLibList(3).fnGetCount(), 0);
    EXPECT_EQ(pMgr->fnGetLibList(4).fnGetCount(), 0);
    EXPECT_EQ(m_pProject->fnGetLibConflictFlag(0), 0);
    EXPECT_EQ(m_pProject->fnGetLibConflictFlag(1), 0);
    // The project's own manager holds the two APIs as the project saw them.
    ASSERT_EQ(m_pTm->fnLoadApiSnapshotToProject(m_root.get()), S_OK);
    CAPI_Lib* pLib = CAPI_Mgr::stFnGetProjectInstance()->fnFindLib(QStringLiteral("LIB"), 0);
    ASSERT_NE(pLib, nullptr);
    // In the project's manager, the snapshot's APIs sit in the MISC folder, not in General as on
    // disk.
    ASSERT_NE(pLib->fnFindFolder(QStringLiteral("MISC")), nullptr);
    EXPECT_NE(pLib->fnFindItem(QStringLiteral("FN")), nullptr);
    EXPECT_NE(pLib->fnFindItem(QStringLiteral("NOARG")), nullptr);
}

// A build gives the library's own parameters automatic addresses; the project's copy, saved
// before or after, is still the same API and needs no marked library.
TEST_F(ApiSnapshotTest, AddressesABuildGaveTheLibrarysParametersAreNoConflict) {
    // A build is simulated: each automatic parameter gets an address (DV2049 plus its nClass),
    // which the disk copy then has and the snapshot does not.
    for (CVariableTableBase::Var_UserDB* v : fnDiskApi("FN")->fnGetVarTable()->fnGetList())
        if (v->bAutoAddr && !v->strAddress.isEmpty())
            ADD_FAILURE() << "the fixture's parameters start without an address";
        else if (v->bAutoAddr)
            v->strAddress = QStringLiteral("DV%1").arg(2049 + v->nClass);
    ASSERT_EQ(m_pTm->fnMergeApiSnapshotToLibraries(m_root.get()), S_OK);
    EXPECT_EQ(CAPI_Mgr::stFnGetInstance()->fnGetLibList(3).fnGetCount(), 0);
    EXPECT_EQ(m_pProject->fnGetLibConflictFlag(0), 0);
}

TEST_F(ApiSnapshotTest, ChangedApisGoIntoOneMarkedLibrary) {
    // Both disk APIs now differ from the snapshot, which still holds " LD MV0.0" for each.
    fnDiskApi("FN")->fnSetMsmText({QStringLiteral(" LD MV1.0")});
    fnDiskApi("NOARG")->fnSetMsmText({QStringLiteral(" LD MV2.0")});
    ASSERT_EQ(m_pTm->fnMergeApiSnapshotToLibraries(m_root.get()), S_OK);
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    ASSERT_EQ(pMgr->fnGetLibList(3).fnGetCount(), 1);
    // The marked copy is named after the library with a star and sits in list 3. It keeps the
    // project's version, in the disk library's folder layout.
    CAPI_Lib* pMarked = pMgr->fnFindLib(QStringLiteral("LIB*"), 3);
    ASSERT_NE(pMarked, nullptr);
    CAPI_Folder* pGeneral = pMarked->fnFindFolder(QStringLiteral("General"));
    ASSERT_NE(pGeneral, nullptr);
    ASSERT_NE(pGeneral->fnFindItem(QStringLiteral("FN")), nullptr);
    EXPECT_EQ(pGeneral->fnFindItem(QStringLiteral("FN"))->fnGetMsmLines(),
              QStringList{QStringLiteral(" LD MV0.0")});
    EXPECT_NE(pGeneral->fnFindItem(QStringLiteral("NOARG")), nullptr);
    // Flag 0 records the marked library; flag 1, for added libraries, stays 0.
    EXPECT_EQ(m_pProject->fnGetLibConflictFlag(0), 1);
    EXPECT_EQ(m_pProject->fnGetLibConflictFlag(1), 0);

    // A used API of the marked library is stored under its library's own name.
    CPOU_BASE* pMain = m_pTm->fnFindPouByName(QStringLiteral("Main"));
    // The call names the marked library; the new snapshot must still store it under LIB.
    pMain->fnSetMsmText({QStringLiteral(" CALL_API LIB*:FN(A,B)")});
    CStoragePtr again = CStorage::fnCreateRoot();
    ASSERT_EQ(m_pTm->fnSaveApiSnapshot(again.get()), S_OK);
    CStreamPtr prop;
    ASSERT_EQ(fnOpenStream(again.get(), QStringLiteral("API_Prop"), prop), S_OK);
    QString lib, api;
    ASSERT_EQ(fnReadString(prop.get(), lib), S_OK);
    ASSERT_EQ(fnReadString(prop.get(), api), S_OK);
    EXPECT_EQ(lib, QStringLiteral("LIB"));
    EXPECT_EQ(api, QStringLiteral("FN"));
}

TEST_F(ApiSnapshotTest, MissingApisAndLibrariesAreAdded) {
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    // With LIB gone from list 0, the merge must add the snapshot's copy as a new library.
    pMgr->fnRemoveLib(pMgr->fnFindLib(QStringLiteral("LIB"), 0), 0);
    ASSERT_EQ(m_pTm->fnMergeApiSnapshotToLibraries(m_root.get()), S_OK);
    CAPI_Lib* pAdded = pMgr->fnFindLib(QStringLiteral("LIB"), 4);
    ASSERT_NE(pAdded, nullptr);
    ASSERT_NE(pAdded->fnFindFolder(QStringLiteral("MISC")), nullptr);
    EXPECT_NE(pAdded->fnFindFolder(QStringLiteral("MISC"))->fnFindItem(QStringLiteral("FN")), nullptr);
    EXPECT_EQ(m_pProject->fnGetLibConflictFlag(1), 1);
    EXPECT_EQ(pMgr->fnGetLibList(3).fnGetCount(), 0);
    // A second merge starts from scratch.
    ASSERT_EQ(m_pTm->fnMergeApiSnapshotToLibraries(m_root.get()), S_OK);
    // A second merge replaces list 4 instead of adding to it, so there is still one library.
    EXPECT_EQ(pMgr->fnGetLibList(4).fnGetCount(), 1);
}

TEST_F(ApiSnapshotTest, DuplicatesKeepTheFirst) {
    CStoragePtr root = CStorage::fnCreateRoot();
    // Store FN twice by hand: the project manager keeps the first copy.
    CStreamPtr prop, counter;
    // The layout written by hand: API_Prop holds library and API name pairs, API_Counter holds the
    // count, and API000, API001 and so on hold one saved item each.
    ASSERT_EQ(fnCreateStream(root.get(), QStringLiteral("API_Prop"), prop), S_OK);
    ASSERT_EQ(fnCreateStream(root.get(), QStringLiteral("API_Counter"), counter), S_OK);
    for (int i = 0; i < 2; ++i) {
        CPOU_BASE* pItem = fnDiskApi("FN");
        // The two copies differ only in their text: " LD MV0.0" first, then " LD MV1.0".
        pItem->fnSetMsmText({QStringLiteral(" LD MV%1.0").arg(i)});
        ASSERT_EQ(fnWriteString(prop.get(), QStringLiteral("LIB")), S_OK);
        ASSERT_EQ(fnWriteString(prop.get(), QStringLiteral("FN")), S_OK);
        CStoragePtr sub;
        // The index is zero-padded to three digits: 0 gives API000.
        ASSERT_EQ(fnCreateStorage(root.get(), QStringLiteral("API%1").arg(i, 3, 10, QLatin1Char('0')), sub),
                  S_OK);
        ASSERT_EQ(pItem->fnSave(sub.get()), S_OK);
    }
    ASSERT_EQ(fnWriteInt(counter.get(), 2), S_OK);
    ASSERT_EQ(m_pTm->fnLoadApiSnapshotToProject(root.get()), S_OK);
    CPOU_BASE* pKept =
        CAPI_Mgr::stFnGetProjectInstance()->fnFindApi(QStringLiteral("LIB"), QStringLiteral("FN"));
    ASSERT_NE(pKept, nullptr);
    // The first stored copy is the one kept.
    EXPECT_EQ(pKept->fnGetMsmLines(), QStringList{QStringLiteral(" LD MV0.0")});
}

TEST(LibNameList, UpperCaseAndUnique) {
    CLibNameList names;
    // The library name is stored in upper case, and so is the marked name: "Lib*" is stored as
    // LIB*.
    ASSERT_NE(names.fnAddUnique(QStringLiteral("Lib"), QStringLiteral("Lib*")), nullptr);
    const CLibNameItem* p = names.fnFindByName(QStringLiteral("LIB"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->strLibName, QStringLiteral("LIB"));
    EXPECT_EQ(p->strMarkedName, QStringLiteral("LIB*"));
    // "lib" is LIB once in upper case, so it is a duplicate and nothing is added.
    EXPECT_EQ(names.fnAddUnique(QStringLiteral("lib"), QStringLiteral("x")), nullptr);
    EXPECT_EQ(names.fnFindByName(QStringLiteral("other")), nullptr);
}

} // namespace
