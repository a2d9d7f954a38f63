// The watch list's rules: the rows a variable adds, the texts of a read against the simulator, the
// set values written, the HEX box, the sort and the stored list.

#include "foundation/tests/RecordingUi.h"
#include "monitor/WatchRows.h"
#include "monitor/WatchAddRules.h"
#include "monitor/WatchCycle.h"
#include "monitor/tests/MonitorSimSupport.h"

#include "foundation/CoreContext.h"
#include "foundation/MsgException.h"
#include "foundation/OpenProject.h"
#include "foundation/Storage.h"
#include "foundation/ToolbarStatus.h"
#include "link/DriveCmdSet.h"
#include "model/DataType.h"
#include "model/DevAddr.h"
#include "model/RelayOper.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace WatchRows;
using namespace monitortest;

MonitorItem fnItem(const QString& address, const QString& type, int length = -1, int decimal = 1) {
    MonitorItem m;
    m.strComment = address;
    m.strAddress = address;
    m.strType = type;
    m.nLength = length;
    m.nDecimal = decimal;
    return m;
}

class WatchRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
    }
    void TearDown() override {
        if (m_pDev && m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        m_pProject.reset();
        fnResetCoreContext();
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }
    void fnConnect(const QStringList& args = {}) {
        ASSERT_TRUE(fnStartSim(m_sim, args));
        ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
    }
    CDriveCmdSet& fnCmd() { return *m_pDev->fnGetCmdSet(); }
    void fnPut(const QString& address, std::initializer_list<std::uint16_t> words) {
        std::vector<std::uint16_t> w(words);
        for (std::size_t i = 0; i < w.size(); ++i)
            ASSERT_TRUE(fnCmd().fnWriteDevValue(fnOffsetAddress(address, static_cast<int>(i)), &w[i],
                                                QString(), 0, 0, 1));
    }
    std::uint16_t fnWord(const QString& address) {
        std::uint16_t w = 0;
        EXPECT_TRUE(fnCmd().fnReadDevValue(address, &w, QString(), nullptr, 1));
        return w;
    }
    int fnBlockReads() { return static_cast<int>(fnBlockWritesOrReads(0xF6)); }
    std::size_t fnBlockWritesOrReads(int function) {
        std::size_t n = 0;
        for (const QString& hex : m_sim.fnLog(QStringLiteral("REQ"))) {
            const QByteArray b = QByteArray::fromHex(hex.toLatin1());
            if (b.size() > 2 && static_cast<quint8>(b[1]) == function)
                ++n;
        }
        return n;
    }

    CPeerProcess m_sim;
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
};

TEST_F(WatchRowsTest, AVariableAddsOneRowPerElementAtConsecutiveAddresses) {
    struct Case {
        const char* type;
        std::vector<std::pair<QString, QString>> rows; // comment, address
        const char* element;
    };
    const Case cases[] = {
        {"ARRAY [3] OF INT", {{"x[0]", "DV10"}, {"x[1]", "DV11"}, {"x[2]", "DV12"}}, "INT"},
        {"ARRAY [2] OF DINT", {{"x[0]", "DV10"}, {"x[1]", "DV12"}}, "DINT"},
        {"ARRAY [2] OF REAL48", {{"x[0]", "DV10"}, {"x[1]", "DV13"}}, "REAL48"},
        {"INT", {{"x", "DV10"}}, "INT"},
    };
    for (const Case& c : cases) {
        const std::vector<MonitorItem> rows = fnExpandVariable(QStringLiteral("x"), QStringLiteral("dv10"),
                                                               QString::fromLatin1(c.type), -1, 0, false);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.type;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].strComment, c.rows[i].first) << c.type;
            EXPECT_EQ(rows[i].strAddress, c.rows[i].second) << c.type;
            EXPECT_EQ(rows[i].strType, QLatin1String(c.element));
            EXPECT_EQ(rows[i].nLength, -1);
            EXPECT_EQ(rows[i].nDecimal, 1);
        }
    }
    // Hexadecimal rows start with the box ticked.
    EXPECT_EQ(
        fnExpandVariable(QStringLiteral("y"), QStringLiteral("DV1"), QStringLiteral("INT"), -1, 0, true)[0]
            .nDecimal,
        0);

    // The entry for the editors appends to the open project's list and tells the pane.
    fnSetOpenProject(m_pProject.get());
    int told = -2;
    fnSetWatchListListener([&told](int first, bool) { told = first; });
    m_pProject->fnGetWatchList().fnItems().push_back(fnItem(QStringLiteral("MV1"), QStringLiteral("BOOL")));
    EXPECT_EQ(
        fnAddWatchVariable(QStringLiteral("x"), QStringLiteral("DV10"), QStringLiteral("ARRAY [3] OF INT")),
        3);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(m_pProject->fnGetWatchList().fnItems().size(), 4u);
    fnSetWatchListListener({});
    fnSetOpenProject(nullptr);
}

// Rows an editor adds are changes of the project like the pane's own: the next autosave keeps
// them, so that a crash does not lose them.
TEST_F(WatchRowsTest, RowsAddedFromAnEditorAreKeptByTheNextAutosave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    m_pProject->fnSetFolder(dir.path());
    m_pProject->fnSetFileName(QStringLiteral("W.qpf"));
    ASSERT_EQ(m_pProject->fnSaveToFile(false), S_OK);
    ASSERT_FALSE(m_pProject->fnIsModified());
    fnSetOpenProject(m_pProject.get());
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("x"), QStringLiteral("DV10"), QStringLiteral("INT")), 1);
    EXPECT_TRUE(m_pProject->fnIsModified());
    ASSERT_TRUE(m_pProject->fnAutoSave());
    QString error;
    std::unique_ptr<CProject> back = CProject::stFnOpenFile(m_pProject->fnGetAutoSavePath(), error);
    ASSERT_NE(back, nullptr) << error.toStdString();
    ASSERT_EQ(back->fnGetWatchList().fnItems().size(), 1u);
    EXPECT_EQ(back->fnGetWatchList().fnItems()[0].strAddress, QStringLiteral("DV10"));
    back.reset();
    m_pProject->fnActivate();
    m_pProject->fnDeleteAutoSaveFile();
}

TEST_F(WatchRowsTest, DialogRowsAndColumnTexts) {
    const std::vector<MonitorItem> rows =
        fnItemsFromDialog(QStringLiteral("DH4"), QStringLiteral("c"), TYPE_DINT, 2, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].strAddress, QStringLiteral("DH8"));
    EXPECT_TRUE(fnItemsFromDialog(QStringLiteral("DH4"), QString(), TYPE_INT, 1, 0).empty());
    struct Case {
        const char* type;
        int length;
        const char* shown;
        const char* size;
        bool hexBox;
    };
    for (const Case& c : {Case{"BOOL", -1, "BOOL", "bit", false}, Case{"INT", -1, "INT", "1", true},
                          Case{"DINT", -1, "DINT", "2", true}, Case{"REAL48", -1, "REAL48", "3", false},
                          Case{"", 7, "NONE", "7", false}}) {
        const MonitorItem m = fnItem(QStringLiteral("DV1"), QString::fromLatin1(c.type), c.length);
        EXPECT_EQ(fnTypeShown(m), QLatin1String(c.shown));
        EXPECT_EQ(fnSizeText(m), QLatin1String(c.size));
        EXPECT_EQ(fnHasHexBox(m), c.hexBox);
    }
    EXPECT_EQ(fnLocationText(0, 0x10), QStringLiteral("0x00008010"));
    EXPECT_EQ(fnLocationText(2, 0x10), QStringLiteral("0x00008010"));
    EXPECT_EQ(fnLocationText(1, 0x10), QStringLiteral("0x0000C010"));
    EXPECT_EQ(fnLocationText(-1, 0x10), QStringLiteral("0x00000010"));
}

// Each kind of row as the value column shows it, and what reaches the drive.
TEST_F(WatchRowsTest, ReadTextsAgainstTheDrive) {
    fnConnect();
    fnPut(QStringLiteral("DV20"), {0xFFFE, 0x1234, 0x0001, 0x8000, 0x0000, 0x0003});
    struct Case {
        MonitorItem item;
        const char* text;
    };
    const Case cases[] = {
        {fnItem(QStringLiteral("DV20"), QStringLiteral("INT")), "-2"},
        {fnItem(QStringLiteral("DV20"), QStringLiteral("INT"), -1, 0), "0xFFFE"},
        {fnItem(QStringLiteral("DV21"), QStringLiteral("INT"), -1, 0), "0x1234"},
        {fnItem(QStringLiteral("DV21"), QStringLiteral("DINT"), -1, 0), "0x00011234"},
        {fnItem(QStringLiteral("DV21"), QStringLiteral("DINT")), "70196"},
        {fnItem(QStringLiteral("DV20"), QString(), 3), "fffe,1234,0001,"},
        {fnItem(QStringLiteral("DV20.1"), QStringLiteral("BOOL")), "TRUE"},
        {fnItem(QStringLiteral("DV20.0"), QStringLiteral("BOOL")), "FALSE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnReadValueText(fnCmd(), c.item), QLatin1String(c.text)) << c.item.strAddress.toStdString();

    // Above 50 words nothing is asked; a row without a word count says that it reads nothing.
    const int before = fnBlockReads();
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV20"), QString(), 51)), fnTooManyWordsText());
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV20"), QString(), 0)), fnNoWordsText());
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV20"), QString(), -1)), fnNoWordsText());
    EXPECT_EQ(fnBlockReads(), before);

    // A drive that does not answer.
    m_pDev->fnGetLink()->fnClose(false);
    for (const char* type : {"INT", "DINT", "REAL48", "BOOL", ""})
        EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV20"), QString::fromLatin1(type), 2)),
                  fnReadErrorText())
            << type;
    // Those texts are the language tables'.
    CNumberedUi numbered;
    IUiServices* pPrev = fnSetUiServices(&numbered);
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV20"), QString(), 51)),
              QStringLiteral("<62789>"));
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV20"), QString(), 0)),
              QStringLiteral("<62790>"));
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV20"), QStringLiteral("INT"), 2)),
              QStringLiteral("<62788>"));
    EXPECT_EQ(fnOverflowText(), QStringLiteral("<61084>"));
    fnSetUiServices(pPrev);
}

TEST_F(WatchRowsTest, SetValuesWrittenAndRefused) {
    fnConnect();
    // "0x10" typed into an INT row is written as 16.
    const MonitorItem i = fnItem(QStringLiteral("DV30"), QStringLiteral("INT"));
    EXPECT_EQ(fnNormalSetValue(i, QStringLiteral("0x10")), QStringLiteral("16"));
    EXPECT_EQ(fnNormalSetValue(i, QStringLiteral("false")), QStringLiteral("FALSE"));
    ASSERT_TRUE(fnWriteValue(fnCmd(), i, fnNormalSetValue(i, QStringLiteral("0x10"))));
    EXPECT_EQ(fnWord(QStringLiteral("DV30")), 16);
    ASSERT_TRUE(fnWriteValue(fnCmd(), i, QStringLiteral("-32768")));
    EXPECT_EQ(fnWord(QStringLiteral("DV30")), 0x8000);

    // Refused values reach no drive.
    const std::size_t writes = fnBlockWritesOrReads(0xF5);
    const struct {
        MonitorItem item;
        const char* text;
    } refused[] = {
        {i, "50000"},
        {i, "-32769"},
        {i, "12ab"},
        {fnItem(QStringLiteral("DV30"), QStringLiteral("DINT")), "4294967296"},
        {fnItem(QStringLiteral("DV30"), QString(), 2), "1234"},
        {fnItem(QStringLiteral("DV30"), QString(), 1), "12"},
        {fnItem(QStringLiteral("DV30"), QStringLiteral("REAL48")), "x"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(fnWriteValue(fnCmd(), r.item, QString::fromLatin1(r.text))) << r.text;
    EXPECT_EQ(fnBlockWritesOrReads(0xF5), writes);
    EXPECT_EQ(fnWord(QStringLiteral("DV30")), 0x8000);

    // BOOL: TRUE, ON and 1 set the bit, FALSE, OFF and 0 clear it, in any case.
    const MonitorItem b = fnItem(QStringLiteral("DV31.2"), QStringLiteral("BOOL"));
    for (const auto& [text, word] : std::vector<std::pair<const char*, int>>{{"true", 4},
                                                                             {"false", 0},
                                                                             {"1", 4},
                                                                             {"FALSE", 0},
                                                                             {"On", 4},
                                                                             {"off", 0},
                                                                             {" TRUE ", 4},
                                                                             {"0", 0}}) {
        ASSERT_TRUE(fnWriteValue(fnCmd(), b, QString::fromLatin1(text))) << text;
        EXPECT_EQ(fnWord(QStringLiteral("DV31")), word) << text;
    }
    // One raw word from four hexadecimal digits, which keep their "0x" (it is no decimal value);
    // DINT and REAL48 by their values.
    const MonitorItem raw = fnItem(QStringLiteral("DV32"), QString(), 1);
    ASSERT_TRUE(fnWriteValue(fnCmd(), raw, QStringLiteral("beef")));
    EXPECT_EQ(fnWord(QStringLiteral("DV32")), 0xBEEF);
    ASSERT_TRUE(fnWriteValue(fnCmd(), raw, fnNormalSetValue(raw, QStringLiteral("0x12ab"))));
    EXPECT_EQ(fnWord(QStringLiteral("DV32")), 0x12AB);
    ASSERT_TRUE(fnWriteValue(fnCmd(), fnItem(QStringLiteral("DV33"), QStringLiteral("DINT")),
                             QStringLiteral("-70000")));
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV33"), QStringLiteral("DINT"))),
              QStringLiteral("-70000"));
    ASSERT_TRUE(fnWriteValue(fnCmd(), fnItem(QStringLiteral("DV40"), QStringLiteral("REAL48")),
                             QStringLiteral("2.5")));
    EXPECT_EQ(fnReadValueText(fnCmd(), fnItem(QStringLiteral("DV40"), QStringLiteral("REAL48"))).trimmed(),
              QStringLiteral("2.5000000000"));
}

TEST_F(WatchRowsTest, HexBoxSortAndStoredList) {
    const struct {
        const char* type;
        const char* in;
        bool hex;
        const char* out;
        int decimal;
    } cases[] = {
        {"INT", "16", true, "0x0010", 0},      {"INT", "-2", true, "0xFFFE", 0},
        {"DINT", "16", true, "0x00000010", 0}, {"INT", "0xFFFE", false, "-2", 1},
        {"INT", "FFFE", false, "-2", 1},       {"DINT", "0x00011234", false, "70196", 1},
        {"BOOL", "TRUE", true, "TRUE", 1},
    };
    for (const auto& c : cases) {
        MonitorItem m = fnItem(QStringLiteral("DV1"), QString::fromLatin1(c.type));
        EXPECT_EQ(fnApplyHexFlag(m, QString::fromLatin1(c.in), c.hex), QLatin1String(c.out)) << c.in;
        EXPECT_EQ(m.nDecimal, c.decimal) << c.in;
    }

    std::vector<MonitorItem> items = {fnItem(QStringLiteral("DV2"), QStringLiteral("INT")),
                                      fnItem(QStringLiteral("DH1"), QStringLiteral("BOOL")),
                                      fnItem(QStringLiteral("DV10"), QString(), 2)};
    items[0].strComment = QStringLiteral("b");
    items[1].strComment = QStringLiteral("a");
    items[2].strComment = QStringLiteral("B");
    fnSortItems(items, 0);
    EXPECT_EQ(items[0].strComment + items[1].strComment + items[2].strComment, QStringLiteral("Bab"));
    fnSortItems(items, 1);
    EXPECT_EQ(items[0].strAddress + items[1].strAddress + items[2].strAddress, QStringLiteral("DH1DV10DV2"));
    fnSortItems(items, 2);
    EXPECT_EQ(items[0].strType + items[1].strType + items[2].strType, QStringLiteral("BOOLINT"));

    // The stream keeps every field; an empty list writes none.
    CWatchList list;
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    EXPECT_TRUE(root->fnListChildren().isEmpty());
    list.fnItems() = items;
    list.fnItems()[0].nReserved = 1;
    list.fnItems()[1].strComment = QString::fromUtf8("數值");
    list.fnItems()[2].nDecimal = 0;
    ASSERT_EQ(list.fnSave(root.get()), S_OK);
    CWatchList back;
    ASSERT_EQ(back.fnLoad(root.get()), S_OK);
    EXPECT_EQ(back.fnItems(), list.fnItems());
}

// The watch cycle reads (while online) the rows it was given and keeps each text under the row's
// values.
TEST_F(WatchRowsTest, WatchCycleKeepsATextPerRow) {
    fnConnect();
    CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    fnPut(QStringLiteral("DV50"), {7, 8});
    CWatchCycle& cycle = CWatchCycle::stFnGetInstance();
    int notices = 0;
    cycle.fnSetNotify([&notices] { ++notices; });
    const MonitorItem a = fnItem(QStringLiteral("DV50"), QStringLiteral("INT"));
    MonitorItem b = fnItem(QStringLiteral("DV51"), QStringLiteral("INT"));
    cycle.fnSetRows({a, b});
    cycle.fnRun(fnCmd());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(cycle.fnValueOf(a), QStringLiteral("7"));
    EXPECT_EQ(cycle.fnValueOf(b), QStringLiteral("8"));
    // A removed row is not read again and its value is gone after the next pass.
    cycle.fnSetRows({a});
    cycle.fnRun(fnCmd());
    EXPECT_TRUE(cycle.fnValueOf(b).isEmpty());
    // Another display form is another request.
    b.nDecimal = 0;
    EXPECT_TRUE(cycle.fnValueOf(b).isEmpty());
    cycle.fnReset();
}

// A row whose read gets no answer ends the watch cycle with the link's failure: the rows after it
// are not read (each would wait out its tries), and every row keeps the value read last, never the
// read error. Offline, a cycle reads nothing.
TEST_F(WatchRowsTest, ARowWithoutAnswerEndsTheWatchCycleAndTheRowsKeepTheirValues) {
    // DV51 is answered once, never again.
    fnConnect({QStringLiteral("--fault"), QStringLiteral("noreply"), QStringLiteral("--fault-match"),
               QStringLiteral("F60401003301"), QStringLiteral("--fault-skip"), QStringLiteral("1")});
    CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    fnPut(QStringLiteral("DV50"), {7, 8, 9});
    auto readsOf = [this](int word) {
        int n = 0;
        for (const QString& hex : m_sim.fnLog(QStringLiteral("REQ"))) {
            const QByteArray b = QByteArray::fromHex(hex.toLatin1());
            // Station, 0xF6, 4, the area (1: DV), the word's index, the count.
            if (b.size() > 6 && static_cast<quint8>(b[1]) == 0xF6 && b[3] == 1 && b[4] == 0 && b[5] == word)
                ++n;
        }
        return n;
    };
    CWatchCycle& cycle = CWatchCycle::stFnGetInstance();
    int notices = 0;
    cycle.fnSetNotify([&notices] { ++notices; });
    const MonitorItem rows[] = {fnItem(QStringLiteral("DV50"), QStringLiteral("INT")),
                                fnItem(QStringLiteral("DV51"), QStringLiteral("INT")),
                                fnItem(QStringLiteral("DV52"), QStringLiteral("INT"))};
    cycle.fnSetRows({rows[0], rows[1], rows[2]});
    cycle.fnRun(fnCmd());
    ASSERT_EQ(notices, 1);
    EXPECT_EQ(cycle.fnValueOf(rows[1]), QStringLiteral("8"));

    fnPut(QStringLiteral("DV50"), {70});
    const int dv52Reads = readsOf(52);
    QString thrown;
    try {
        cycle.fnRun(fnCmd());
    } catch (const CMsgException& e) {
        thrown = e.fnText();
    }
    EXPECT_FALSE(thrown.isEmpty());
    EXPECT_EQ(thrown, fnCmd().fnGetLastError());
    EXPECT_TRUE(fnCmd().fnLastFailureUnanswered());
    EXPECT_EQ(readsOf(52), dv52Reads);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(cycle.fnValueOf(rows[0]), QStringLiteral("7"));
    EXPECT_EQ(cycle.fnValueOf(rows[1]), QStringLiteral("8"));
    EXPECT_EQ(cycle.fnValueOf(rows[2]), QStringLiteral("9"));

    const int dv50Reads = readsOf(50);
    CToolbarStatus::stFnGetInstance()->fnSetOnline(false);
    cycle.fnRun(fnCmd());
    EXPECT_EQ(readsOf(50), dv50Reads);
    EXPECT_EQ(notices, 1);
    cycle.fnReset();
}

TEST_F(WatchRowsTest, AddDialogRules) {
    using namespace WatchAddRules;
    const struct {
        const char* address;
        int before;
        int after;
    } typed[] = {
        {"X1.2", TYPE_INT, TYPE_BOOL},  {"X1", TYPE_BOOL, TYPE_INT},     {"DV3", TYPE_REAL48, TYPE_REAL48},
        {"T1", TYPE_REAL48, TYPE_DINT}, {"T1", TYPE_BOOL, TYPE_BOOL},    {"CU2", TYPE_INT, TYPE_DINT},
        {"K5", TYPE_INT, TYPE_INT},     {"MV1,3", TYPE_NONE, TYPE_BOOL},
    };
    for (const auto& t : typed)
        EXPECT_EQ(fnTypeAfterAddress(QString::fromLatin1(t.address), t.before), t.after) << t.address;
    EXPECT_EQ(fnTypeAfterTypeChange(QStringLiteral("MV1,3"), TYPE_INT), TYPE_BOOL);
    EXPECT_EQ(fnTypeAfterTypeChange(QStringLiteral("MV1.3"), TYPE_INT), TYPE_INT);
    EXPECT_EQ(fnLengthOfType(TYPE_REAL48, 9), 3);
    EXPECT_EQ(fnLengthOfType(TYPE_NONE, 9), 9);
    EXPECT_EQ(fnTypeOnOk(QStringLiteral("T3"), TYPE_REAL48), TYPE_DINT);
    EXPECT_EQ(fnTypeOnOk(QStringLiteral("DV3"), TYPE_REAL48), TYPE_REAL48);
    for (const auto& [text, count] :
         std::vector<std::pair<const char*, int>>{{"3", 3}, {"3a", 1}, {"0", 0}, {"", 0}, {"20", 20}})
        EXPECT_EQ(fnParseCount(QString::fromLatin1(text)), count) << text;

    QString address = QStringLiteral("dv3");
    EXPECT_EQ(fnCheckAddress(m_pDev, address), 0);
    EXPECT_EQ(address, QStringLiteral("DV3"));
    QString empty;
    EXPECT_EQ(fnCheckAddress(m_pDev, empty), -3);
    for (const char* bad : {"K3", "abc", "DV999999"}) {
        QString a = QString::fromLatin1(bad);
        EXPECT_EQ(fnCheckAddress(m_pDev, a), -2) << bad;
    }
    const int dvSize = m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_DV)->fnGetSize();
    const QString last2 = QStringLiteral("DV%1").arg(dvSize - 2);
    EXPECT_TRUE(fnCheckRange(m_pDev, last2, TYPE_DINT, 0));
    EXPECT_FALSE(fnCheckRange(m_pDev, last2, TYPE_REAL48, 0));
    EXPECT_FALSE(fnCheckRange(m_pDev, last2, TYPE_NONE, 3));
    EXPECT_TRUE(fnCheckRange(m_pDev, QStringLiteral("DV%1.3").arg(dvSize - 1), TYPE_BOOL, 0));
    EXPECT_FALSE(fnCheckRange(m_pDev, QString(), TYPE_INT, 0));
}

// Every row a count adds is checked against its area, not only the first; the count is bounded.
TEST_F(WatchRowsTest, EveryRowOfACountFitsItsArea) {
    using namespace WatchAddRules;
    const int dh = m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_DH)->fnGetSize();
    const int dv = m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_DV)->fnGetSize();
    const QString lastDh = QStringLiteral("DH%1").arg(dh - 1);
    // The first row fits, the next two do not.
    ASSERT_TRUE(fnCheckRange(m_pDev, lastDh, TYPE_INT, 0));
    const QString why = fnCheckRows(m_pDev, lastDh, TYPE_INT, 1, 3);
    EXPECT_EQ(why, QStringLiteral("Address is overflow! DH%1 is outside DH, which holds DH0 to DH%2.")
                       .arg(dh)
                       .arg(dh - 1));
    EXPECT_EQ(fnCheckRows(m_pDev, QStringLiteral("DH%1").arg(dh - 3), TYPE_INT, 1, 3), QString());
    EXPECT_EQ(fnCheckRows(m_pDev, QStringLiteral("DH%1").arg(dh - 4), TYPE_DINT, 2, 2), QString());
    EXPECT_NE(fnCheckRows(m_pDev, QStringLiteral("DH%1").arg(dh - 4), TYPE_DINT, 2, 3), QString());
    EXPECT_EQ(fnCheckRows(m_pDev, QStringLiteral("DV1"), TYPE_INT, 1, kMaxAddCount), QString());
    EXPECT_EQ(fnCheckRows(m_pDev, QStringLiteral("DV1"), TYPE_INT, 1, kMaxAddCount + 1),
              QStringLiteral("%1 rows cannot be added at once: the count must be 0 to %2.")
                  .arg(kMaxAddCount + 1)
                  .arg(kMaxAddCount));
    EXPECT_EQ(fnCheckRows(m_pDev, QStringLiteral("DV1"), TYPE_INT, 1, 0), QString());

    // Rows of any origin: a row of a project's watch list that lies outside its area.
    const struct {
        MonitorItem item;
        bool fits;
    } rows[] = {
        {fnItem(QStringLiteral("DV%1").arg(dv - 1), QStringLiteral("INT")), true},
        {fnItem(QStringLiteral("DV%1").arg(dv - 1), QStringLiteral("DINT")), false},
        {fnItem(QStringLiteral("DV%1").arg(dv), QStringLiteral("INT")), false},
        {fnItem(QStringLiteral("DV65536"), QStringLiteral("INT")), false},
        {fnItem(QStringLiteral("DV%1").arg(dv - 3), QString(), 3), true},
        {fnItem(QStringLiteral("DV%1").arg(dv - 3), QString(), 4), false},
        {fnItem(QStringLiteral("DV%1.15").arg(dv - 1), QStringLiteral("BOOL")), true},
        {fnItem(QStringLiteral("DV%1.0").arg(dv), QStringLiteral("BOOL")), false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(fnRowInArea(m_pDev, r.item), r.fits) << r.item.strAddress.toStdString();
}

// A row outside its area reads and writes nothing in the drive: not another word of the area, not
// the word its index would wrap to. Refused values say the value and its range.
TEST_F(WatchRowsTest, RowsOutsideTheirAreaAndRefusedValuesSayWhyAndReachNoDrive) {
    fnConnect();
    fnSetOpenProject(m_pProject.get());
    fnPut(QStringLiteral("DV0"), {0x1111});
    const int dv = m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_DV)->fnGetSize();
    const std::size_t reads = fnBlockWritesOrReads(0xF6), writes = fnBlockWritesOrReads(0xF5);
    for (const QString& address : {QStringLiteral("DV65536"), QStringLiteral("DV%1").arg(dv)}) {
        const MonitorItem row = fnItem(address, QStringLiteral("INT"));
        EXPECT_EQ(fnReadValueText(fnCmd(), row), fnOverflowText());
        QString why;
        EXPECT_FALSE(fnWriteValue(fnCmd(), row, QStringLiteral("5"), &why));
        EXPECT_TRUE(why.startsWith(fnOverflowText())) << why.toStdString();
    }
    EXPECT_EQ(fnBlockWritesOrReads(0xF6), reads);
    EXPECT_EQ(fnBlockWritesOrReads(0xF5), writes);
    fnSetOpenProject(nullptr);
    // Below the rows, the command set itself never cuts a word index to 16 bits.
    std::uint16_t w = 0;
    EXPECT_FALSE(fnCmd().fnReadDevValue(QStringLiteral("DV65536"), nullptr, QStringLiteral("INT"), &w, 1));
    EXPECT_FALSE(fnCmd().fnWriteDevValue(QStringLiteral("DV65536"), &w, QStringLiteral("INT"), 0, 0, 1));
    EXPECT_EQ(fnBlockWritesOrReads(0xF5), writes);
    EXPECT_EQ(fnWord(QStringLiteral("DV0")), 0x1111);

    const MonitorItem i = fnItem(QStringLiteral("DV30"), QStringLiteral("INT"));
    const struct {
        MonitorItem item;
        const char* text;
        const char* why;
    } refused[] = {
        {i, "abc",
         "abc is no INT value: type a whole number from -32768 to 32767, or 0x and one to 4 hexadecimal "
         "digits."},
        {i, "70000",
         "70000 is no INT value: type a whole number from -32768 to 32767, or 0x and one to 4 "
         "hexadecimal digits."},
        {fnItem(QStringLiteral("DV30"), QStringLiteral("DINT")), "4294967296",
         "4294967296 is no DINT value: type a whole number from -2147483648 to 2147483647, or 0x and one to "
         "8 "
         "hexadecimal digits."},
        {fnItem(QStringLiteral("DV30"), QString(), 1), "12",
         "12 is no raw word: type four hexadecimal digits, 0000 to FFFF."},
        {fnItem(QStringLiteral("DV30"), QStringLiteral("REAL48")), "x",
         "x is no REAL48 value: type 0 or a number from 1E-38 to 1E38 in size, such as 2.5 or -1E3."},
    };
    for (const auto& r : refused) {
        QString why;
        EXPECT_FALSE(fnWriteValue(fnCmd(), r.item, QString::fromLatin1(r.text), &why));
        EXPECT_EQ(why, QString::fromLatin1(r.why));
    }
}

// A text that is not exactly a value of the row's type and range writes nothing and says the
// text, the type and its range; nothing the user did not type is guessed.
TEST_F(WatchRowsTest, TextsThatAreNoValueOfTheRowAreRefusedAndWriteNothing) {
    fnConnect();
    fnPut(QStringLiteral("DV31"), {0x0000});
    fnPut(QStringLiteral("DV32"), {0x5555});
    const MonitorItem b = fnItem(QStringLiteral("DV31.2"), QStringLiteral("BOOL"));
    const MonitorItem raw = fnItem(QStringLiteral("DV32"), QString(), 1);
    const MonitorItem i = fnItem(QStringLiteral("DV33"), QStringLiteral("INT"));
    const MonitorItem d = fnItem(QStringLiteral("DV34"), QStringLiteral("DINT"));
    const MonitorItem r = fnItem(QStringLiteral("DV40"), QStringLiteral("REAL48"));
    const struct {
        MonitorItem item;
        const char* texts[13];
        const char* type; // what the refusal names
    } cases[] = {
        {b, {"no", "F", "abc", "", "00", "0.0", "-1", "2", "FALSE;", "fasle", "yes", "TRUE1", "0x"}, "BOOL"},
        {raw, {"12345", "1234XYZ", "12", "beefxx", "0x123", "", "-123", "12 34"}, "raw word"},
        {i, {"1e3", "+", "0x", "1.0", "12ab", "", "--1", "0x1G"}, "INT"},
        {d, {"2147483648", "-2147483649", "1.5", "1,5", "abc"}, "DINT"},
        {r, {"nan", "inf", "-inf", "1e300", "-1e39", "1e-300", "0x", "1,5", "", "2.5x", "e5", "."}, "REAL48"},
    };
    const std::size_t writes = fnBlockWritesOrReads(0xF5);
    for (const auto& c : cases)
        for (const char* text : c.texts) {
            if (!text)
                break;
            const QString typed = fnNormalSetValue(c.item, QString::fromLatin1(text));
            QString why;
            EXPECT_FALSE(fnWriteValue(fnCmd(), c.item, typed, &why)) << text << " as " << c.type;
            EXPECT_TRUE(why.startsWith(typed + QStringLiteral(" is no "))) << why.toStdString();
            EXPECT_TRUE(why.contains(QLatin1String(c.type))) << why.toStdString();
        }
    EXPECT_EQ(fnBlockWritesOrReads(0xF5), writes);
    EXPECT_EQ(fnWord(QStringLiteral("DV31")), 0);
    EXPECT_EQ(fnWord(QStringLiteral("DV32")), 0x5555);
    // The ranges are named.
    QString why;
    fnWriteValue(fnCmd(), r, QStringLiteral("1e300"), &why);
    EXPECT_EQ(why, QStringLiteral("1e300 is no REAL48 value: type 0 or a number from 1E-38 to 1E38 in size, "
                                  "such as 2.5 or -1E3."));
    fnWriteValue(fnCmd(), b, QStringLiteral("OFFF"), &why);
    EXPECT_EQ(why, QStringLiteral("OFFF is no BOOL value: type TRUE or FALSE (ON or OFF, 1 or 0)."));
    // The largest values that are values are written.
    ASSERT_TRUE(fnWriteValue(fnCmd(), r, QStringLiteral("-1E38")));
    EXPECT_EQ(fnReadValueText(fnCmd(), r).trimmed().left(6), QStringLiteral("-99999"));
    ASSERT_TRUE(fnWriteValue(fnCmd(), d, fnNormalSetValue(d, QStringLiteral("0xFFFFFFFF"))));
    EXPECT_EQ(fnReadValueText(fnCmd(), d), QStringLiteral("-1"));

    // The refusals are the language tables' texts.
    CNumberedUi numbered;
    IUiServices* pPrev = fnSetUiServices(&numbered);
    for (const auto& [item, id] : std::vector<std::pair<MonitorItem, int>>{
             {b, 60580}, {raw, 60422}, {i, 60423}, {d, 60424}, {r, 60425}}) {
        EXPECT_FALSE(fnWriteValue(fnCmd(), item, QStringLiteral("x"), &why));
        EXPECT_EQ(why, QStringLiteral("<%1>").arg(id));
    }
    fnSetUiServices(pPrev);
}

// A BOOL row of a whole word shows the word's top bit, and setting it sets that bit; the contact
// of a timer is the drive's own and is not set.
TEST_F(WatchRowsTest, BoolRowOfAWholeWordSetsTheBitItShows) {
    fnConnect();
    fnPut(QStringLiteral("DV8"), {0x0012});
    const MonitorItem w = fnItem(QStringLiteral("DV8"), QStringLiteral("BOOL"));
    ASSERT_TRUE(fnWriteValue(fnCmd(), w, QStringLiteral("1")));
    EXPECT_EQ(fnWord(QStringLiteral("DV8")), 0x8012);
    EXPECT_EQ(fnReadValueText(fnCmd(), w), QStringLiteral("TRUE"));
    ASSERT_TRUE(fnWriteValue(fnCmd(), w, QStringLiteral("false")));
    EXPECT_EQ(fnWord(QStringLiteral("DV8")), 0x0012);
    EXPECT_EQ(fnReadValueText(fnCmd(), w), QStringLiteral("FALSE"));
    const std::size_t writes = fnBlockWritesOrReads(0xF5);
    QString why;
    EXPECT_FALSE(fnWriteValue(fnCmd(), fnItem(QStringLiteral("T3"), QStringLiteral("BOOL")),
                              QStringLiteral("1"), &why));
    EXPECT_TRUE(why.contains(QLatin1String("T3"))) << why.toStdString();
    EXPECT_EQ(fnBlockWritesOrReads(0xF5), writes);
}

// A value the row shows in hexadecimal is taken back as it is shown: the pattern of the row's own
// type, four digits for an INT (0xFFFF is -1), eight for a DINT. A hexadecimal text wider than the
// type is refused as such and reaches no drive, never cut or read as another number.
TEST_F(WatchRowsTest, AHexValueIsTheTypesPatternAndNoWider) {
    fnConnect();
    const MonitorItem i = fnItem(QStringLiteral("DV30"), QStringLiteral("INT"), -1, 0);
    const MonitorItem d = fnItem(QStringLiteral("DV32"), QStringLiteral("DINT"), -1, 0);
    const struct {
        MonitorItem item;
        const char* value; // written in decimal, then shown in hexadecimal and typed back
        const char* shown;
    } shown[] = {
        {i, "-1", "0xFFFF"},        {i, "-32768", "0x8000"}, {i, "32767", "0x7FFF"},
        {i, "-2", "0xFFFE"},        {d, "-1", "0xFFFFFFFF"}, {d, "-2147483648", "0x80000000"},
        {d, "70196", "0x00011234"},
    };
    for (const auto& c : shown) {
        ASSERT_TRUE(fnWriteValue(fnCmd(), c.item, QString::fromLatin1(c.value))) << c.value;
        const QString text = fnReadValueText(fnCmd(), c.item);
        EXPECT_EQ(text, QLatin1String(c.shown)) << c.value;
        MonitorItem decimal = c.item;
        EXPECT_EQ(fnApplyHexFlag(decimal, QString::fromLatin1(c.value), true), text) << c.value;
        // Typed back, as the set-value column takes it: the same value again.
        ASSERT_TRUE(fnWriteValue(fnCmd(), c.item, QStringLiteral("0")));
        const QString typed = fnNormalSetValue(c.item, text);
        EXPECT_EQ(typed, QLatin1String(c.value)) << c.shown;
        QString why;
        ASSERT_TRUE(fnWriteValue(fnCmd(), c.item, typed, &why)) << c.shown << ": " << why.toStdString();
        EXPECT_EQ(fnReadValueText(fnCmd(), c.item), text);
        // The hexadecimal text itself is the same value.
        ASSERT_TRUE(fnWriteValue(fnCmd(), c.item, QStringLiteral("0")));
        ASSERT_TRUE(fnWriteValue(fnCmd(), c.item, text, &why)) << c.shown << ": " << why.toStdString();
        EXPECT_EQ(fnReadValueText(fnCmd(), c.item), text);
    }

    // Wider than the type: refused with the reason, nothing written.
    ASSERT_TRUE(fnWriteValue(fnCmd(), i, QStringLiteral("5")));
    ASSERT_TRUE(fnWriteValue(fnCmd(), d, QStringLiteral("5")));
    const std::size_t writes = fnBlockWritesOrReads(0xF5);
    const struct {
        MonitorItem item;
        const char* text;
        int digits;
    } wide[] = {{i, "0xFFFFFFFF", 4}, {i, "0x10000", 4}, {i, "0x0FFFF", 4}, {d, "0x123456789", 8}};
    for (const auto& c : wide) {
        // The column shows the text upper-cased, as typed otherwise; the refusal names it.
        const QString typed = fnNormalSetValue(c.item, QString::fromLatin1(c.text));
        EXPECT_EQ(typed, QString::fromLatin1(c.text).toUpper());
        QString why;
        EXPECT_FALSE(fnWriteValue(fnCmd(), c.item, typed, &why)) << c.text;
        EXPECT_EQ(why, QStringLiteral("%1 is too wide for %2: type 0x and at most %3 hexadecimal digits.")
                           .arg(typed, c.item.strType)
                           .arg(c.digits));
    }
    EXPECT_EQ(fnBlockWritesOrReads(0xF5), writes);
    EXPECT_EQ(fnReadValueText(fnCmd(), i), QStringLiteral("0x0005"));
    EXPECT_EQ(fnReadValueText(fnCmd(), d), QStringLiteral("0x00000005"));
}

// A write the drive acknowledges is written, whatever its program makes of the value at once:
// what the drive holds then is told as a note, never as a failure. Only a write without an answer
// is judged by what the drive holds, and a refused one says what the drive answered.
TEST_F(WatchRowsTest, AnAcknowledgedWriteIsWrittenAndADifferentValueIsANote) {
    // DV5 and DV50 keep their values whatever is written, as words a running program rewrites;
    // writes of one word to DV60 are refused.
    fnConnect({"--keep-word", "1:5", "--keep-word", "1:50", "--fault", "exception:4", "--fault-match",
               "F50501003C"});
    fnPut(QStringLiteral("DV61"), {0});
    const struct {
        MonitorItem item;
        const char* text;
        const char* held; // what the drive holds afterwards; nullptr: the value written
    } rows[] = {
        {fnItem(QStringLiteral("DV5"), QStringLiteral("INT")), "5000", "0"},
        {fnItem(QStringLiteral("DV50"), QStringLiteral("INT")), "7", "0"},
        {fnItem(QStringLiteral("DV50.1"), QStringLiteral("BOOL")), "ON", "FALSE"},
        {fnItem(QStringLiteral("DV50"), QString(), 1), "ABCD", "0000"},
        {fnItem(QStringLiteral("DV49"), QStringLiteral("DINT")), "-70000", "61072"},
        {fnItem(QStringLiteral("DV61"), QStringLiteral("INT")), "5", nullptr},
    };
    for (const auto& r : rows) {
        const std::size_t writesBefore = fnBlockWritesOrReads(0xF5);
        QString why, note;
        EXPECT_TRUE(fnWriteValue(fnCmd(), r.item, QString::fromLatin1(r.text), &why, &note))
            << r.text << ": " << why.toStdString();
        EXPECT_EQ(fnBlockWritesOrReads(0xF5), writesBefore + 1) << r.text;
        EXPECT_EQ(note, r.held ? QStringLiteral("%1 was written into %2; the drive now holds %3.")
                                     .arg(QString::fromLatin1(r.text), r.item.strAddress,
                                          QString::fromLatin1(r.held))
                               : QString())
            << r.text;
        // Without a note asked for, nothing is read back after the acknowledgement.
        const int readsBefore = fnBlockReads();
        EXPECT_TRUE(fnWriteValue(fnCmd(), r.item, QString::fromLatin1(r.text), &why)) << r.text;
        EXPECT_EQ(fnBlockReads() - readsBefore, r.item.strType == QLatin1String("BOOL") ? 1 : 0) << r.text;
    }
    EXPECT_EQ(fnWord(QStringLiteral("DV61")), 5);
    // A refusal is no acknowledgement: the drive's answer and what it holds.
    QString why, note;
    EXPECT_FALSE(fnWriteValue(fnCmd(), fnItem(QStringLiteral("DV60"), QStringLiteral("INT")),
                              QStringLiteral("9"), &why, &note));
    EXPECT_TRUE(why.endsWith(QStringLiteral("\n9 was not taken by DV60: the drive holds 0.")))
        << why.toStdString();
    EXPECT_TRUE(note.isEmpty());
}

// A write without an answer counts by what the drive holds: done when it took the value, refused
// with what it holds when it did not.
TEST_F(WatchRowsTest, AWriteWhoseReplyIsLostCountsByWhatTheDriveHolds) {
    const struct {
        const char* kept; // a word that keeps its value, or nullptr
        const char* text;
        bool bDone;
        const char* why;
    } cases[] = {
        {nullptr, "11", true, nullptr},
        {"1:60", "11", false, "11 was not taken by DV60: the drive holds 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept ? c.kept : "taken");
        if (m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        m_sim.fnStop();
        // The replies to the writes of DV60 are lost; the drive carries them out.
        QStringList args{"--fault", "noreply", "--fault-match", "F50501003C"};
        if (c.kept)
            args << "--keep-word" << QString::fromLatin1(c.kept);
        fnConnect(args);
        QString why, note;
        EXPECT_EQ(fnWriteValue(fnCmd(), fnItem(QStringLiteral("DV60"), QStringLiteral("INT")),
                               QString::fromLatin1(c.text), &why, &note),
                  c.bDone)
            << why.toStdString();
        if (c.bDone)
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        else
            EXPECT_TRUE(why.endsWith(QString::fromLatin1(c.why))) << why.toStdString();
        EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        EXPECT_EQ(fnWord(QStringLiteral("DV60")), c.bDone ? 11 : 0);
    }
}

} // namespace
