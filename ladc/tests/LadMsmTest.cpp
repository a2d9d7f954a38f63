// The ladder compiler's MSM text, its network loop and the conversion driver with its pre-check.

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "ladder/LadderApiMap.h"
#include "ladder/LadderCompare.h"
#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "foundation/tests/RecordingUi.h"
#include "ladc/LadConvert.h"
#include "ladc/LadMsmCompile.h"
#include "ladc/LadServices.h"
#include "ladc/tests/LadText.h"
#include "pou/PouText.h"
#include "pou/PouBase.h"
#include "model/DevAddr.h"
#include "model/VariableTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

// Stands in for the output pane and keeps a (POU, line) link for every line. Lines marked for
// SuperUser only are dropped unless SuperUser mode is on. Each kept line starts with the link
// (nullptr, -1), which the converter may then replace to point at a ladder row.
class COutputRecorder : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        if (bSuperUserOnly && !fnIsSuperUserMode())
            return;
        m_lines << text;
        m_links.push_back({nullptr, -1});
    }
    // The link always applies to the most recently kept line, and is ignored while the pane is
    // empty.
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        if (!m_links.empty())
            m_links.back() = {pPou, line};
    }
    // Clears are counted so tests can tell whether a conversion emptied the pane on success.
    void fnClear() override {
        ++m_nClears;
        m_lines.clear();
        m_links.clear();
    }
    QStringList m_lines;
    std::vector<std::pair<IZqMPPou*, int>> m_links;
    int m_nClears = 0;
};

// Collects message box texts. Yes/no questions get their default answer and folder browsing always
// fails.
class CBoxRecorder : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList m_texts;
};

// The device side of a POU as far as the conversion reaches it: the assembly check of the text.
class CCheckDevice : public IPouDevice {
public:
    // Stands in for the assembly check. It keeps the lines and their row list (empty when no rows
    // are passed) and returns m_bAssembles, so a test can make the check fail.
    bool fnCompilePouAsProgram(const QStringList& lines, CPOU_BASE*, const std::vector<int>* rows) override {
        m_lines = lines;
        m_rows = rows ? *rows : std::vector<int>();
        return m_bAssembles;
    }
    // Resolves only the single configured target name. Every other name gives null.
    CPOU_BASE* fnFindPouByName(const QString& name) override {
        return name == m_strTarget ? m_pTarget : nullptr;
    }
    // Records each registered task trigger as "task:POU name".
    void fnRegisterTaskTrigger(int task, CPOU_BASE* pTriggered, CPOU_BASE*) override {
        m_registered << QStringLiteral("%1:%2").arg(task).arg(pTriggered->fnGetName());
    }
    QStringList m_lines;
    std::vector<int> m_rows;
    bool m_bAssembles = true;
    QString m_strTarget;
    CPOU_BASE* m_pTarget = nullptr;
    QStringList m_registered;
};

// An API map with calls of its own, for the API boxes of the tests.
class CTestApiMap : public ILadderApiMap {
public:
    // One API box entry: library and API names, the stored condition and the argument lists.
    struct Call {
        QString lib, api;
        int condition = 0;
        QStringList in, out, inOut;
    };
    // Reports 200 entries whatever is stored; only the entries in m_calls have names.
    int fnGetSize() const override { return 200; }
    // A free index answers false and leaves library and api untouched.
    bool fnGetCallNames(int index, QString& library, QString& api) const override {
        auto it = m_calls.find(index);
        if (it == m_calls.end())
            return false;
        library = it->second.lib;
        api = it->second.api;
        return true;
    }
    void fnSetCallNames(int index, const QString& library, const QString& api) override {
        m_calls[index].lib = library;
        m_calls[index].api = api;
    }
    // A free entry reads condition 0.
    int fnGetCallCondition(int index) const override {
        auto it = m_calls.find(index);
        return it == m_calls.end() ? 0 : it->second.condition;
    }
    bool fnGetCallArgs(int index, QStringList& in, QStringList& out, QStringList& inOut) const override {
        auto it = m_calls.find(index);
        if (it == m_calls.end())
            return false;
        in = it->second.in;
        out = it->second.out;
        inOut = it->second.inOut;
        return true;
    }
    // Freeing erases the entry. Loading and saving do nothing, since the tests fill m_calls
    // directly.
    void fnFreeEntry(int index) override { m_calls.erase(index); }
    HRESULT fnLoad(CStorage*) override { return S_OK; }
    HRESULT fnSave(CStorage*) override { return S_OK; }
    std::map<int, Call> m_calls;
};

// A library with one API SCALE(IN: INT, OUT: INT).
class CTestLibrary : public CLadcServices {
public:
    // Knows only SCALE; any other API is missing. The call is launched when m_nLaunchTask is
    // positive. The body has a local label AGAIN and a jump to LIB:X, so the tests can see which
    // labels get a prefix (API_0_AGAIN) and which stay. m_extraCall is appended after the call's
    // own lines.
    int fnPrepareApiCall(const CLadder&, int, const QString&, const QString& api,
                         stLadApiCall& call) override {
        if (api != QLatin1String("SCALE"))
            return API_MISSING;
        call.bLaunch = m_nLaunchTask > 0;
        call.nLaunchTask = m_nLaunchTask;
        call.nLocalDataSize = 4;
        call.callLines = {QStringLiteral(" LACCW 1"), QStringLiteral("AGAIN: P_JMP $AGAIN,ALWS"),
                          QStringLiteral(" P_JMP $LIB:X,ALWS"), QStringLiteral(" P_MACRO_END 0")};
        call.callLines << m_extraCall;
        return API_OK;
    }
    // Describes SCALE for the argument pre-check. IN accepts the named value FAST besides numbers
    // and addresses, and OUT takes a copy of IN without its named values.
    bool fnFindApi(const QString&, const QString& api, std::vector<stLadApiParam>& params) override {
        if (api != QLatin1String("SCALE"))
            return false;
        stLadApiParam in;
        in.nClass = stLadApiParam::CLASS_INPUT;
        in.strName = QStringLiteral("IN");
        in.strType = QStringLiteral("INT");
        in.defs = {{QStringLiteral("FAST"), QStringLiteral("3")}};
        stLadApiParam out = in;
        out.nClass = stLadApiParam::CLASS_OUTPUT;
        out.strName = QStringLiteral("OUT");
        out.defs.clear();
        params = {in, out};
        return true;
    }
    // Each added launch line records the launch source current at that moment. A test can then
    // check that every line of the launch section belongs to one POU and row.
    void fnAddLaunchLines(const QStringList& lines) override {
        m_launch << lines;
        m_launchSources.insert(m_launchSources.end(), lines.size(), m_source);
    }
    bool fnIsBatchBuild() override { return m_bBatch; }
    // Expands a CALL_API line into a block labelled with the counter, such as $CALL0 for the first
    // one. It remembers the launch source current at that moment.
    bool fnExpandCallApi(const QString&, int counter, QStringList& out) override {
        out = {QStringLiteral(" P_MACRO $CALL%1,ALWS").arg(counter), QStringLiteral(" ARG_INW 1"),
               QStringLiteral(" P_MACRO_END 0")};
        m_expandSources.push_back(m_source);
        return true;
    }
    // The converter sets the source before adding launch lines or expanding calls. The tests
    // expect it back at (nullptr, -1) once the conversion ends.
    void fnSetLaunchSource(CPOU_BASE* pPou, int line) override { m_source = {pPou, line}; }
    // The launch source when launch lines were added and when calls were expanded.
    using Source = std::pair<CPOU_BASE*, int>;
    Source m_source{nullptr, -1};
    std::vector<Source> m_launchSources;
    std::vector<Source> m_expandSources;
    int m_nLaunchTask = 0;
    QStringList m_extraCall; // lines after the call's own
    QStringList m_launch;
    bool m_bBatch = false;
};

class LadMsmTest : public ::testing::Test {
protected:
    // The core context and counters are reset so label numbers start at 0 in every test. The
    // factory is installed before the POU is made. m_pApiMap is set only when the factory runs, so
    // it points at the map of the ladder made through it. Output and UI are redirected to the
    // recorders, and MAIN uses m_device for its checks.
    void SetUp() override {
        fnResetCoreContext();
        CLadCounters::fnReset();
        ILadderApiMap::stFnSetFactory([this](CLadder*) {
            auto map = std::make_unique<CTestApiMap>();
            m_pApiMap = map.get();
            return map;
        });
        m_pPou =
            std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"), &m_device,
                                        CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false, nullptr);
        fnSetZqMPOutput(&m_out);
        fnSetUiServices(&m_boxes);
        // A macro's lines are checked against the drive's instructions before they are placed.
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    }
    // The hooks are unhooked and the POU destroyed before the factory and core context are reset.
    // Nothing then still refers to the recorders or the test map.
    void TearDown() override {
        fnSetZqMPOutput(nullptr);
        fnSetUiServices(nullptr);
        m_pPou.reset();
        ILadderApiMap::stFnSetFactory(nullptr);
        fnResetCoreContext();
    }
    CLadder& lad() { return *m_pPou->fnGetLadder(); }
    // The grid is cleared first so cells of an earlier layout cannot stay behind the new text.
    void fill(const QString& text) {
        clearGrid();
        fnFillLadder(lad(), text);
    }
    void clearGrid() {
        // Zeroes rows × row width bytes, the ladder's whole cell array.
        std::memset(lad().fnGetCells(), 0, static_cast<size_t>(lad().fnGetRows()) * lad().fnGetRowWidth());
    }
    // Returns the string map index of the text; tests use it as a MACRO box's name operand.
    int addText(const QString& text) { return lad().fnGetStringMap()->fnAddString(text, 0, -1, 1, false); }
    QString msm() const { return m_pPou->fnGetMsmLines().join(u'\n'); }
    // The ladder's line records, "line:source:position" each (source -1: the ladder's row).
    std::string records() {
        QStringList out;
        for (const CLadderMSM_Info* p : lad().fnGetMsmInfo())
            out << QStringLiteral("%1:%2:%3").arg(p->nLine).arg(p->nFirst).arg(p->nSecond);
        return out.join(u' ').toStdString();
    }

    COutputRecorder m_out;
    CBoxRecorder m_boxes;
    CCheckDevice m_device;
    CTestApiMap* m_pApiMap = nullptr;
    std::unique_ptr<CPOU_BASE> m_pPou;
};

// Two networks separated by a comment row. The comment row gives no lines, and the label on row 3
// opens the second network with the line P3.
TEST_F(LadMsmTest, ConvertsTheNetworksOfAPou) {
    fill(QStringLiteral("X0.1 |/X0.2 (Y0.0)\n"
                        "X0.3 |.\n"
                        "; a comment row\n"
                        "^X1.0 (Y0.1)"));
    // Puts label 3 on row 3. The same call with row -1 takes it off again, as the failure test
    // does.
    ASSERT_TRUE(lad().fnSetPLabelRow(3, 3));
    ASSERT_TRUE(fnConvertToMSM(lad(), false)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(m_out.m_lines.value(0), QStringLiteral("Convert [MAIN] to MSM..."));
    EXPECT_EQ(msm(), QStringLiteral("    P_LD @X0.1\n"
                                    "    P_OR @X0.3\n"
                                    "    P_AND_NOT @X0.2\n"
                                    "    P_OUT @Y0.0\n"
                                    "P3\n"
                                    "    P_LD_P @X1.0\n"
                                    "    P_OUT @Y0.1"))
        << msm().toStdString();
    // The check assembles the labels made local to the POU; the rows follow the lines.
    EXPECT_EQ(m_device.m_lines.value(4), QStringLiteral("MAIN:P3"));
    // Each checked line carries its ladder row. For example P_OR @X0.3 comes from row 1 and the P3
    // label from row 3.
    EXPECT_EQ(m_device.m_rows, (std::vector<int>{0, 1, 0, 0, 3, 3, 3}));
    // The ladder keeps the row of every line for the build's code-line map.
    EXPECT_EQ(records(), "0:-1:0 1:-1:1 2:-1:0 3:-1:0 4:-1:3 5:-1:3 6:-1:3");
    // With clear-on-success off, the pane is never cleared.
    EXPECT_EQ(m_out.m_nClears, 0);
    // Neither macro nor library calls were met, so the ladder does not use calls.
    EXPECT_FALSE(lad().fnUsesCalls());

    // With clear-on-success the pane is emptied; in SuperUser mode each line is shown numbered.
    fnSetSuperUserMode(true);
    ASSERT_TRUE(fnConvertToMSM(lad(), true));
    EXPECT_EQ(m_out.m_nClears, 1);
    fnSetSuperUserMode(false);
    m_out.fnClear();
    fnSetSuperUserMode(true);
    ASSERT_TRUE(fnConvertToMSM(lad(), false));
    fnSetSuperUserMode(false);
    EXPECT_TRUE(m_out.m_lines.contains(QStringLiteral("(0)    P_LD @X0.1")));
    EXPECT_TRUE(m_out.m_lines.contains(QStringLiteral("(6)    P_OUT @Y0.1")));
}

// An empty ladder, and one with only a comment row, both succeed. They replace the old MSM text
// with no lines at all.
TEST_F(LadMsmTest, EmptyAndCommentOnlyLaddersGiveNoLines) {
    m_pPou->fnSetMsmText({QStringLiteral("old")});
    ASSERT_TRUE(fnConvertToMSM(lad(), false));
    EXPECT_TRUE(m_pPou->fnGetMsmLines().isEmpty());
    fill(QStringLiteral("; only a comment"));
    m_pPou->fnSetMsmText({QStringLiteral("old")});
    ASSERT_TRUE(fnConvertToMSM(lad(), false));
    EXPECT_TRUE(m_pPou->fnGetMsmLines().isEmpty());
}

// When the assembly check fails the conversion reports false. The pane is not cleared and the POU
// keeps its previous MSM text.
TEST_F(LadMsmTest, TextThatDoesNotAssembleIsNoCompiledLadder) {
    fill(QStringLiteral("X0.1 (Y0.0)"));
    m_device.m_bAssembles = false;
    m_pPou->fnSetMsmText({QStringLiteral("old")});
    EXPECT_FALSE(fnConvertToMSM(lad(), true));
    EXPECT_EQ(m_out.m_nClears, 0);
    EXPECT_EQ(msm(), QStringLiteral("old"));
}

// The pre-check goes on past the first failure and reports every failing cell. In the message, 列
// is the row counted from 0 and 行 the column counted from 1. For example, DH3.0, the second cell
// of row 0, gives "列:0,行:2". Rows 6 and 7 pass, so they produce no line.
TEST_F(LadMsmTest, PreCheckReportsEveryFailingCellAtItsRowAndColumn) {
    const int macro = addText(QStringLiteral("NOPE"));
    m_pApiMap->m_calls[7] = {QStringLiteral("LIB"), QStringLiteral("GONE"), 0, {}, {}, {}};
    fill(QStringLiteral("X0.1 DH3.0 (Y0.0)\n"
                        "X0.2 (T5)\n"
                        "DH1.0 DH2.0 (Y0.1)\n"
                        "; comment rows are not checked\n"
                        "X0.3 [MACRO:%1\n"
                        "X0.4 . [API:7\n"
                        "X0.5 [MACRO:0\n"
                        "X0.6 ?= @DV1 @K5 (Y0.2)")
             .arg(macro));
    m_pPou->fnSetMsmText({QStringLiteral("old")});
    EXPECT_FALSE(fnConvertToMSM(lad(), false));
    const QStringList expected = {QStringLiteral("Convert [MAIN] to MSM..."),
                                  QStringLiteral("Type error:[列:0,行:2]"),
                                  QStringLiteral("Type error:[列:1,行:2]"),
                                  QStringLiteral("Type error:[列:2,行:1]"),
                                  QStringLiteral("Type error:[列:2,行:2]"),
                                  QStringLiteral("Macro Name is not existed:[列:4,行:2]"),
                                  QStringLiteral("[MAIN]API:LIB:GONE is not existed:[列:5,行:3]")};
    EXPECT_EQ(m_out.m_lines, expected);
    // The link of each reported line (the pane's line i + 1, after the header) points at MAIN and
    // the failing row.
    const std::vector<int> rows = {0, 1, 2, 2, 4, 5};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(m_out.m_links[i + 1].first, m_pPou.get());
        EXPECT_EQ(m_out.m_links[i + 1].second, rows[i]);
    }
    // Failing cells carry the mark, passing ones lose it; the compiled lines stay.
    EXPECT_EQ(lad().fnGetCell(0, 8)[0] & 0x0F, 1);
    EXPECT_EQ(lad().fnGetCell(0, 0)[0] & 0x0F, 0);
    // A failed pre-check ends the conversion before any text is made, so the old MSM text stays.
    EXPECT_EQ(msm(), QStringLiteral("old")) << msm().toStdString();

    // An ASCII operand (the name operand of a box) is never checked.
    fill(QStringLiteral("X0.1 [MACRO:0 @DV1"));
    EXPECT_FALSE(fnCheckCells(lad()));
    lad().fnGetCell(0, 16)[7] = DEV_AREA_ASCII;
    EXPECT_TRUE(fnCheckCells(lad()));

    // Mended cells pass and lose their mark.
    fill(QStringLiteral("X0.1 X0.0 (Y0.0)"));
    // A mark set by hand on a cell that now passes is cleared by the check.
    lad().fnGetCell(0, 0)[0] |= 0x01;
    EXPECT_TRUE(fnCheckCells(lad()));
    EXPECT_EQ(lad().fnGetCell(0, 8)[0] & 0x0F, 0);
    EXPECT_EQ(lad().fnGetCell(0, 0)[0] & 0x0F, 0);
}

// Only arguments that are given are checked. Each must be a plain or signed decimal number, a
// parameter's named value, or an address. "0x10" passes while "0x1F" and "1A" do not, so
// hexadecimal letters are refused.
TEST_F(LadMsmTest, PreCheckOfApiArguments) {
    CTestLibrary lib;
    struct Case {
        QStringList in, out;
        bool ok;
    };
    const Case cases[] = {
        {{QStringLiteral("0x10")}, {QStringLiteral("DV2")}, true},
        {{QStringLiteral("-12.5")}, {}, true},
        {{QStringLiteral("FAST")}, {}, true},  // a named value of the parameter
        {{QStringLiteral("0x1F")}, {}, false}, // no hexadecimal letters, and no address either
        {{QStringLiteral("1A")}, {}, false},
        {{QStringLiteral("DV3")}, {QStringLiteral("nowhere")}, false},
        {{}, {}, true}, // fewer arguments than parameters: only the given ones are checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.join(u',').toStdString());
        // Entry 3 is replaced before each case so the cases do not mix.
        m_pApiMap->m_calls[3] = {QStringLiteral("LIB"), QStringLiteral("SCALE"), 0, c.in, c.out, {}};
        fill(QStringLiteral("X0.1 [API:3"));
        // The pane is cleared so each case's expected lines are its own.
        m_out.fnClear();
        EXPECT_EQ(fnCheckCells(lad(), &lib), c.ok);
        if (!c.ok) {
            // A bad argument is reported as a type error at the API box cell: row 0, column 2
            // counted from 1.
            EXPECT_EQ(m_out.m_lines, QStringList{QStringLiteral("Type error:[列:0,行:2]")});
        }
    }
}

// What the conversion tells the user, on the output pane and in its message box, is the
// language tables' text.
TEST_F(LadMsmTest, ConversionReportsComeFromTheLanguageTables) {
    // Under CNumberedUi every fixed phrase shows as a table id. The header, each error kind and
    // the location suffix (62076) are all looked up. Only the API's names stay literal.
    CNumberedUi ui;
    fnSetUiServices(&ui);
    const int macro = addText(QStringLiteral("NOPE"));
    m_pApiMap->m_calls[7] = {QStringLiteral("LIB"), QStringLiteral("GONE"), 0, {}, {}, {}};
    fill(QStringLiteral("X0.1 DH3.0 (Y0.0)\nX0.3 [MACRO:%1\nX0.4 . [API:7").arg(macro));
    EXPECT_FALSE(fnConvertToMSM(lad(), false));
    EXPECT_EQ(m_out.m_lines, (QStringList{QStringLiteral("<62072>"), QStringLiteral("<62073><62076>"),
                                          QStringLiteral("<62074><62076>"),
                                          QStringLiteral("[MAIN]API:LIB:GONE <62075><62076>")}));
    // A coil that opens a network.
    clearGrid();
    // A coil opening a network gives its own failure line and a message box, both from the tables.
    fill(QStringLiteral("X0.0 (Y0.0)\n(Y0.1)"));
    m_out.fnClear();
    EXPECT_FALSE(fnConvertToMSM(lad(), false));
    ASSERT_FALSE(m_out.m_lines.isEmpty());
    EXPECT_EQ(m_out.m_lines.last(), QStringLiteral("<62081>"));
    EXPECT_EQ(ui.m_messages, QStringList{QStringLiteral("<62082>")});
    // The recorder of the fixture takes back the message boxes for later checks.
    fnSetUiServices(&m_boxes);
}

// Each structural failure names its rows on the last pane line, linked to MAIN. A coil opening a
// network and a label inside a network also show the failure message box. A row link left open
// shows none. The old MSM text stays every time.
TEST_F(LadMsmTest, NetworkFailuresNameTheirRows) {
    struct Case {
        const char* grid;
        int pLabelRow; // -1: none
        const char* message;
        bool box;
    };
    const Case cases[] = {
        {"X0.0 (Y0.0)\n(Y0.1)", -1, "錯誤位址: 列 1 ~ 1", true},      // a coil opens the network
        {"X0.0 |X0.1 (Y0.0)\nX0.2 -", 1, "錯誤位址: 列 1", true},     // a label inside a network
        {"X0.0 - - - - - - - - &0", -1, "錯誤位址: 列 0 ~ 0", false}, // a row link left open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        clearGrid();
        fill(QString::fromUtf8(c.grid));
        if (c.pLabelRow >= 0) {
            ASSERT_TRUE(lad().fnSetPLabelRow(0, c.pLabelRow));
        }
        m_pPou->fnSetMsmText({QStringLiteral("old")});
        m_out.fnClear();
        m_boxes.m_texts.clear();
        EXPECT_FALSE(fnConvertToMSM(lad(), false));
        ASSERT_FALSE(m_out.m_lines.isEmpty());
        EXPECT_EQ(m_out.m_lines.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(m_out.m_links.back().first, m_pPou.get());
        EXPECT_EQ(m_boxes.m_texts, c.box ? QStringList{QStringLiteral("程式編譯失敗!")} : QStringList());
        EXPECT_EQ(msm(), QStringLiteral("old")) << msm().toStdString();
        // The label is taken off again so the next case starts without it.
        if (c.pLabelRow >= 0)
            lad().fnSetPLabelRow(0, -1);
    }
    // The batch build shows no message box.
    CTestLibrary batch;
    batch.m_bBatch = true;
    clearGrid();
    fill(QStringLiteral("(Y0.1)"));
    m_boxes.m_texts.clear();
    EXPECT_FALSE(fnConvertToMSM(lad(), false, &batch));
    EXPECT_TRUE(m_boxes.m_texts.isEmpty());
    // An END box may open a network.
    clearGrid();
    // A lone END box is allowed to open a network and converts.
    fill(QStringLiteral("[END"));
    EXPECT_TRUE(fnConvertToMSM(lad(), false));
}

TEST_F(LadMsmTest, RowLinksLayRowsSideBySide) {
    // Row 0 ends with link &0 and row 1 starts with &0, so row 1 continues row 0 as one series.
    // The lines keep rows 0, 0, 1, 1.
    fill(QStringLiteral("X0.0 X0.1 - - - - - - - &0\n"
                        "&0 X0.2 - - - - - - - (Y0.0)"));
    ASSERT_TRUE(fnConvertToMSM(lad(), false)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(msm(), QStringLiteral("    P_LD @X0.0\n"
                                    "    P_AND @X0.1\n"
                                    "    P_AND @X0.2\n"
                                    "    P_OUT @Y0.0"))
        << msm().toStdString();
    EXPECT_EQ(m_device.m_rows, (std::vector<int>{0, 0, 1, 1}));

    // A row hanging below a continued row follows it on its segment.
    fill(QStringLiteral("X0.0 X0.1 - - - - - - - &0\n"
                        "&0 |X0.2 - - - - - - - (Y0.0)\n"
                        ". (Y0.1)"));
    ASSERT_TRUE(fnConvertToMSM(lad(), false)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(msm(), QStringLiteral("    P_LD @X0.0\n"
                                    "    P_AND @X0.1\n"
                                    "    P_OUT_TR 0\n"
                                    "    P_AND @X0.2\n"
                                    "    P_OUT @Y0.0\n"
                                    "    P_LD_TR 0\n"
                                    "    P_OUT @Y0.1"))
        << msm().toStdString();
    EXPECT_EQ(m_device.m_rows, (std::vector<int>{0, 0, 0, 1, 1, 0, 2}));
    EXPECT_EQ(records(), "0:-1:0 1:-1:0 2:-1:0 3:-1:1 4:-1:1 5:-1:0 6:-1:2");

    // A row link that continues no row fails the network with the message box.
    fill(QStringLiteral("X0.0 X0.1 - - - - - - - &0\n"
                        "&3 X0.2 - - - - - - - (Y0.0)"));
    m_boxes.m_texts.clear();
    EXPECT_FALSE(fnConvertToMSM(lad(), false));
}

// Every compare form loads the first operand, compares it with the second and reads flags. It uses
// W for plain forms and L for the D forms. AND with two flags is built as a load and an OR joined
// by P_ANB. The spacing of each flag line is part of the expected text. An unknown operator such
// as & expands to nothing.
TEST_F(LadMsmTest, ComparisonsExpandForEveryFormAndOperator) {
    CLadMsmCompile comp;
    struct Case {
        const char* text;
        QStringList flags;
    };
    const QString ld = QStringLiteral(" P_LDSR "), orr = QStringLiteral(" P_ORSR  "),
                  andd = QStringLiteral(" P_ANDSR  ");
    const QString G = QStringLiteral("@SM6.5"), E = QStringLiteral("@SM6.6"), L = QStringLiteral("@SM6.7");
    const Case cases[] = {
        {"LD=", {ld + E}},
        {"LD>", {ld + G}},
        {"LD<", {ld + L}},
        {"LD<>", {ld + G, orr + L}},
        {"LD>=", {ld + G, orr + E}},
        {"LD<=", {ld + L, orr + E}},
        {"OR=", {orr + E}},
        {"OR>", {orr + G}},
        {"OR<", {orr + L}},
        {"OR<>", {orr + G, orr + L}},
        {"OR>=", {orr + G, orr + E}},
        {"OR<=", {orr + L, orr + E}},
        {"AND=", {andd + E}},
        {"AND>", {andd + G}},
        {"AND<", {andd + L}},
        {"AND<>", {ld + L, orr + G, QStringLiteral(" P_ANB")}},
        {"AND>=", {ld + G, orr + E, QStringLiteral(" P_ANB")}},
        {"AND<=", {ld + L, orr + E, QStringLiteral(" P_ANB")}},
    };
    for (const Case& c : cases) {
        for (bool wide : {false, true}) {
            const QString mn = (wide ? QStringLiteral("D") : QString()) + QLatin1String(c.text);
            SCOPED_TRACE(mn.toStdString());
            const QString w = wide ? QStringLiteral("L") : QStringLiteral("W");
            const QStringList expected =
                QStringList{QStringLiteral("  LACC%1 DV1").arg(w), QStringLiteral("  CMP%1 5").arg(w)} +
                c.flags;
            EXPECT_EQ(comp.fnExpandCompare(mn + QStringLiteral(" @DV1 5")), expected);
        }
    }
    EXPECT_TRUE(comp.fnExpandCompare(QStringLiteral("LD& @DV1 5")).isEmpty());
}

// The compare takes its width from the variable's type: cnt is DINT, so CMPL is used although DV10
// was written. The constant is loaded first, so the operands swap and >= reads the <= flags:
// P_LDSR @SM6.7 then P_ORSR @SM6.6.
TEST_F(LadMsmTest, ComparisonWidthsFollowTheVariables) {
    auto* table = m_pPou->fnGetVarTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->fnAddVar(false, QStringLiteral("cnt"), CVarType::VT_VAR, false, QStringLiteral("DV10"),
                              QString(), false, QStringLiteral("DINT"), QString(), QString(), nullptr, 0,
                              false, 0.0),
              nullptr);
    const int cnt = lad().fnGetOwner()->fnGetSymbolMap()->fnAddString(QStringLiteral("cnt"), 0, -1, 1, false);
    ASSERT_GT(cnt, 0);
    fill(QStringLiteral("?>= @DV10'cnt @K5 (Y0.0)"));
    ASSERT_TRUE(fnConvertToMSM(lad(), false)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(msm(), QStringLiteral("  LACCW 5\n"
                                    "  CMPL cnt\n"
                                    " P_LDSR @SM6.7\n"
                                    " P_ORSR  @SM6.6\n"
                                    "    P_OUT @Y0.0"))
        << msm().toStdString();
}

// An edit refreshes the symbols of the ladder: a word variable as a timer's set value keeps its
// address and its name, and the timer compiles with the variable.
TEST_F(LadMsmTest, WordVariableSetValueSurvivesAnEdit) {
    auto* table = m_pPou->fnGetVarTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->fnAddVar(false, QStringLiteral("preset"), CVarType::VT_VAR, false, QStringLiteral("DV3"),
                              QString(), false, QStringLiteral("INT"), QString(), QStringLiteral("7"),
                              nullptr, 0, false, 0.0),
              nullptr);
    ASSERT_GT(lad().fnGetOwner()->fnGetSymbolMap()->fnAddString(QStringLiteral("preset"), 0, -1, 1, false),
              0);
    fill(QStringLiteral("X0.0 [P_TIM100MS @T5 @DV3'preset"));
    m_pPou->fnSetModified();
    EXPECT_EQ(lad().fnGetCellWord(0, 24), 3);
    EXPECT_EQ(lad().fnGetCellOperandText(0, 24, true), QStringLiteral("preset"));
    ASSERT_TRUE(fnConvertToMSM(lad(), false)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_TRUE(msm().contains(QStringLiteral("P_TIM100MS @preset,5"))) << msm().toStdString();
}

// Each operator is placed twice: once as a branch under row 0 and once in series, to reach both
// its OR and its AND instruction. D forms get a ~ after their operands and one more line cell.
// Operators that are not arithmetic compares must fail with "compare operator" in the reason.
TEST_F(LadMsmTest, EveryCompareOperatorReachesItsInstruction) {
    for (int op = 0; op < kCompareOperatorCount; ++op) {
        SCOPED_TRACE(op);
        const int id = fnGetCompareInstId(op);
        clearGrid();
        const bool wide = fnGetCompareOperatorText(op).startsWith(u'D');
        const QString operands = wide ? QStringLiteral("@DV1 @K5 ~") : QStringLiteral("@DV1 @K5");
        const QString line = wide ? QStringLiteral("- - -") : QStringLiteral("- -");
        fill(QStringLiteral("X0.0 %3 |(Y0.0)\n"
                            "?#%1 %2 .\n"
                            "X0.2 ?#%1 %2 (Y0.1)")
                 .arg(id)
                 .arg(operands, line));
        QString il, reason;
        const bool ok = fnConvertLadder(lad(), il, reason);
        const QString text = fnGetCompareOperatorText(op);
        if (!fnIsArithmeticCompare(id)) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(reason.contains(QStringLiteral("compare operator")));
            continue;
        }
        ASSERT_TRUE(ok) << reason.toStdString();
        const QString bare = wide ? text.mid(1) : text;
        const QString d = wide ? QStringLiteral("D") : QString();
        EXPECT_TRUE(il.contains(d + QStringLiteral("AND") + bare + QStringLiteral(" @DV1 5")))
            << il.toStdString();
        EXPECT_TRUE(il.contains(d + QStringLiteral("OR") + bare + QStringLiteral(" @DV1 5")))
            << il.toStdString();
    }
}

// The macro's body labels get the counter's current value (LOOP5), and its block label takes the
// next one (M1_6_), leaving the counter at 7. Jumps naming LIB:X are left alone. The "(* note *)"
// comment is removed while "; again" stays.
TEST_F(LadMsmTest, MacroCallsAreBlocksWithTheirOwnLabels) {
    CPOU_BASE* macro = m_pPou->fnAddLadMacro(QStringLiteral("M1"), QString());
    ASSERT_NE(macro, nullptr);
    macro->fnSetMsmText({QStringLiteral("LOOP: LACCW 1 (* note *)"),
                         QStringLiteral(" P_JMP $LOOP,ALWS ; again"), QStringLiteral(" P_JMP $LIB:X,ALWS")});
    const int name = addText(QStringLiteral("M1"));
    CLadCounters::nMacro = 5;
    fill(QStringLiteral("X0.0 [MACRO:%1").arg(name));
    ASSERT_TRUE(fnConvertToMSM(lad(), false)) << m_out.m_lines.join(u'\n').toStdString();
    // The converter numbers the macro's labels with one counter value, the block takes the next.
    EXPECT_EQ(msm(), QStringLiteral("    P_LD @X0.0\n"
                                    "    P_MACRO $MAIN:M1_6_,ALWS\n"
                                    "LOOP5: LACCW 1\n"
                                    " P_JMP $LOOP5,ALWS ; again\n"
                                    " P_JMP $LIB:X,ALWS\n"
                                    " P_MACRO_END 0\n"
                                    "M1_6_:"))
        << msm().toStdString();
    EXPECT_EQ(CLadCounters::nMacro, 7);
    EXPECT_TRUE(lad().fnUsesCalls());
    // Every line of the body maps back to the macro (the owner's first) and its line, every other
    // line to the row of the MACRO box.
    EXPECT_EQ(records(), "0:-1:0 1:-1:0 2:0:0 3:0:1 4:0:2 5:-1:0 6:-1:0");
    // The check assembles the block with its labels local to the POU.
    EXPECT_TRUE(m_device.m_lines.contains(QStringLiteral("MAIN:M1_6_:")));
    // For the check, the block label and the renumbered jump target get the POU's prefix "MAIN:".
    EXPECT_TRUE(m_device.m_lines.contains(QStringLiteral(" P_JMP $MAIN:LOOP5,ALWS ; again")));
}

// A library call in a macro's body stands for its whole expansion: the first line of the
// expansion leads to the call line, the others have no record and follow it.
TEST_F(LadMsmTest, TheExpansionOfACallInAMacroLeadsToTheCallLine) {
    CPOU_BASE* macro = m_pPou->fnAddLadMacro(QStringLiteral("M1"), QString());
    ASSERT_NE(macro, nullptr);
    macro->fnSetMsmText({QStringLiteral(" LACCW 1"), QStringLiteral(" CALL_API LIB:SCALE(1,DV2)"),
                         QStringLiteral(" LACCW 2")});
    const int name = addText(QStringLiteral("M1"));
    fill(QStringLiteral("X0.0 (Y0.0)\nX0.1 [MACRO:%1").arg(name));
    CTestLibrary lib;
    ASSERT_TRUE(fnConvertToMSM(lad(), false, &lib)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(m_pPou->fnGetMsmLines().mid(4, 5),
              QStringList({" LACCW 1", " P_MACRO $CALL0,ALWS", " ARG_INW 1", " P_MACRO_END 0", " LACCW 2"}))
        << msm().toStdString();
    EXPECT_EQ(records(), "0:-1:0 1:-1:0 2:-1:1 3:-1:1 4:0:0 5:0:1 8:0:2 9:-1:1 10:-1:1");
    // A call that is launched puts its block into the launch section: the block belongs to the
    // call line, and nothing after it does.
    EXPECT_EQ(lib.m_expandSources, std::vector<CTestLibrary::Source>(1, {macro, 1}));
    EXPECT_EQ(lib.m_source, CTestLibrary::Source(nullptr, -1));
}

// A macro in Structured Text is compiled before its lines are placed. Here the compile reports
// "M1(0): error" and the conversion fails, keeping the old text. Once the core context's compiler
// hook is set, the lines it writes are used instead.
TEST_F(LadMsmTest, StructuredTextMacrosCompileFirst) {
    CPOU_BASE* macro = m_pPou->fnAddLadMacro(QStringLiteral("M1"), QString());
    ASSERT_NE(macro, nullptr);
    macro->fnSetSubLang(CPOU_BASE::LANG_ST);
    const int name = addText(QStringLiteral("M1"));
    fill(QStringLiteral("X0.0 [MACRO:%1").arg(name));
    macro->fnSetStText({QStringLiteral("nothing := 1;")});
    m_pPou->fnSetMsmText({QStringLiteral("old")});
    EXPECT_FALSE(fnConvertToMSM(lad(), false));
    EXPECT_TRUE(m_out.m_lines.join(u'\n').contains(QStringLiteral("M1(0): error : ")))
        << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(msm(), QStringLiteral("old"));
    // Through the bridge the macro's lines are those the compiler made.
    fnGetCoreContext().stCompiler = [](CPOU_BASE& pou) {
        pou.fnSetMsmText({QStringLiteral(" LACCW 9")});
        return true;
    };
    ASSERT_TRUE(fnConvertToMSM(lad(), false));
    EXPECT_TRUE(m_pPou->fnGetMsmLines().contains(QStringLiteral(" LACCW 9")));
}

// Conditions 0, 1 and 2 map to modes 1, 3 and 4, written ON, PLS and PLF in the P_MACRO line; any
// other condition maps to -1. Body labels get the API counter's prefix (API_0_AGAIN), while LIB:X
// is left alone. The counter ends at 1, and the ladder keeps the local data size 4.
TEST_F(LadMsmTest, ApiBoxConditionsBecomeModes) {
    EXPECT_EQ(fnGetApiCallMode(0), 1);
    EXPECT_EQ(fnGetApiCallMode(1), 3);
    EXPECT_EQ(fnGetApiCallMode(2), 4);
    EXPECT_EQ(fnGetApiCallMode(3), -1);
    EXPECT_EQ(fnGetApiCallMode(-1), -1);
    CTestLibrary lib;
    const char* const forms[] = {"ON", "PLS", "PLF"};
    for (int condition = 0; condition < 3; ++condition) {
        SCOPED_TRACE(condition);
        CLadCounters::fnReset();
        m_pApiMap->m_calls[2] = {QStringLiteral("LIB"), QStringLiteral("SCALE"), condition, {}, {}, {}};
        fill(QStringLiteral("X0.0 [API:2"));
        ASSERT_TRUE(fnConvertToMSM(lad(), false, &lib)) << m_out.m_lines.join(u'\n').toStdString();
        EXPECT_EQ(msm(), QStringLiteral("    P_LD @X0.0\n"
                                        "    P_MACRO $MAIN:SCALE_0_,%1\n"
                                        " LACCW 1\n"
                                        "API_0_AGAIN: P_JMP $API_0_AGAIN,ALWS\n"
                                        " P_JMP $LIB:X,ALWS\n"
                                        " P_MACRO_END 0\n"
                                        "SCALE_0_:")
                             .arg(QLatin1String(forms[condition])))
            << msm().toStdString();
        EXPECT_EQ(CLadCounters::nApi, 1);
        EXPECT_EQ(lad().fnGetApiDataSize(), 4);
    }
    // A stored condition that is no choice of the dialog fails the conversion.
    m_pApiMap->m_calls[2].condition = 7;
    EXPECT_FALSE(fnConvertToMSM(lad(), false, &lib));
}

// A launched call leaves only a LAUNCH line for task 2 (S2_T2) in the block. Its body goes to the
// launch section, framed by STK_GET 21 and STK_FREE 21, which is the local data size 4 plus 17.
TEST_F(LadMsmTest, LaunchedApiCallsRunInTheirTask) {
    CTestLibrary lib;
    lib.m_nLaunchTask = 2;
    m_pApiMap->m_calls[2] = {QStringLiteral("LIB"), QStringLiteral("SCALE"), 1, {}, {}, {}};
    fill(QStringLiteral("X0.0 [API:2"));
    ASSERT_TRUE(fnConvertToMSM(lad(), false, &lib)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(msm(), QStringLiteral("    P_LD @X0.0\n"
                                    "    P_MACRO $MAIN:SCALE_0_,PLS\n"
                                    "    LAUNCH $API_TRIGGER:MAIN:SCALE_0_,S2_T2\n"
                                    " P_MACRO_END 0\n"
                                    "SCALE_0_:"))
        << msm().toStdString();
    EXPECT_EQ(lib.m_launch.value(0), QStringLiteral("API_TRIGGER:MAIN:SCALE_0_:"));
    EXPECT_EQ(lib.m_launch.value(1), QStringLiteral(" STK_GET 21"));
    EXPECT_EQ(lib.m_launch.value(2), QStringLiteral("    P_MACRO $API_LAUNCH_MACRO:MAIN:SCALE_0_,ALWS"));
    EXPECT_EQ(lib.m_launch.mid(lib.m_launch.size() - 3),
              (QStringList{QStringLiteral("API_LAUNCH_MACRO:MAIN:SCALE_0_:"), QStringLiteral(" STK_FREE 21"),
                           QStringLiteral(" END")}));
    // The launched block runs outside the POU: the POU's locals take their global form.
    m_pPou->fnGetVarTable()->fnAddVar(false, QStringLiteral("cnt"), CVarType::VT_VAR, true, QString(),
                                      QString(), false, QStringLiteral("INT"), QString(), QString(), nullptr,
                                      0, false, 0.0);
    lib.m_extraCall = {QStringLiteral(" ARG_OUW cnt"), QStringLiteral(" ARG_OUW DV7")};
    lib.m_launch.clear();
    CLadCounters::fnReset();
    ASSERT_TRUE(fnConvertToMSM(lad(), false, &lib)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_TRUE(lib.m_launch.contains(QStringLiteral(" ARG_OUW MAIN:cnt")))
        << lib.m_launch.join(u'\n').toStdString();
    EXPECT_TRUE(lib.m_launch.contains(QStringLiteral(" ARG_OUW DV7")));
    // A task without a launch form fails.
    lib.m_nLaunchTask = 4;
    EXPECT_FALSE(fnConvertToMSM(lad(), false, &lib));
}

// The block of a launched API box goes to the launch section; its lines belong to the box's row.
TEST_F(LadMsmTest, TheLaunchedBlockOfAnApiBoxBelongsToItsRow) {
    CTestLibrary lib;
    lib.m_nLaunchTask = 2;
    m_pApiMap->m_calls[2] = {QStringLiteral("LIB"), QStringLiteral("SCALE"), 1, {}, {}, {}};
    // The API box sits on row 1, so every launch line is recorded with (MAIN, 1). The source is
    // cleared once the conversion ends.
    fill(QStringLiteral("X0.1 (Y0.1)\nX0.0 [API:2"));
    ASSERT_TRUE(fnConvertToMSM(lad(), false, &lib)) << m_out.m_lines.join(u'\n').toStdString();
    ASSERT_FALSE(lib.m_launch.isEmpty());
    EXPECT_EQ(lib.m_launchSources,
              std::vector<CTestLibrary::Source>(static_cast<size_t>(lib.m_launch.size()), {m_pPou.get(), 1}));
    EXPECT_EQ(lib.m_source, CTestLibrary::Source(nullptr, -1));
}

TEST_F(LadMsmTest, TriggersAndJumps) {
    CPOU_BASE target(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("T1POU"), nullptr, CPOU_BASE::LANG_MSM,
                     CPOU_BASE::LANG_MSM, false, nullptr);
    m_device.m_strTarget = QStringLiteral("T1POU");
    m_device.m_pTarget = &target;
    // The trigger is task 1 with mode 3, written PLS in the P_MACRO line and S1_T1 in the LAUNCH
    // line. The jump's mode 2 is written OFF. The target POU is found through m_device, and its
    // task trigger is registered there.
    const int trig = m_pPou->fnAddTrigger(1, QStringLiteral("T1POU"), 3, false);
    const int jump = m_pPou->fnAddJump(QStringLiteral("P7"), 2);
    ASSERT_GE(trig, 0);
    ASSERT_GE(jump, 0);
    fill(QStringLiteral("X0.0 [TRIGGER:%1\nX0.1 [JUMP:%2").arg(trig).arg(jump));
    ASSERT_TRUE(fnConvertToMSM(lad(), false)) << m_out.m_lines.join(u'\n').toStdString();
    EXPECT_EQ(msm(), QStringLiteral("    P_LD @X0.0\n"
                                    "    P_MACRO $MAIN:TRIGGER_LABEL_0_,PLS\n"
                                    "    LAUNCH $T1POU,S1_T1\n"
                                    "TRIGGER_LABEL_0_:\n"
                                    "    P_LD @X0.1\n"
                                    "    P_JMP $P7,OFF"))
        << msm().toStdString();
    EXPECT_EQ(m_device.m_registered, QStringList{QStringLiteral("1:T1POU")});
}

// A trigger to a task that cannot be launched is refused on the output pane in the language
// tables' words.
TEST_F(LadMsmTest, ATriggerToATaskThatCannotBeLaunchedIsRefusedInTheLanguageTablesWords) {
    CPOU_BASE target(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("T1POU"), nullptr, CPOU_BASE::LANG_MSM,
                     CPOU_BASE::LANG_MSM, false, nullptr);
    m_device.m_strTarget = QStringLiteral("T1POU");
    m_device.m_pTarget = &target;
    // A trigger to task 4 cannot be launched. With the tables attached the refusal reads <62869>;
    // otherwise it names the task and POU in English.
    const int trig = m_pPou->fnAddTrigger(4, QStringLiteral("T1POU"), 3, false);
    ASSERT_GE(trig, 0);
    fill(QStringLiteral("X0.0 [TRIGGER:%1").arg(trig));
    for (const bool bNumbered : {false, true}) {
        SCOPED_TRACE(bNumbered);
        CNumberedUi ui;
        if (bNumbered)
            fnSetUiServices(&ui);
        m_out.fnClear();
        EXPECT_FALSE(fnConvertToMSM(lad(), false));
        fnSetUiServices(&m_boxes);
        EXPECT_TRUE(m_out.m_lines.contains(bNumbered ? QStringLiteral("<62869>")
                                                     : QStringLiteral("ERROR LAUNCH task 4: T1POU")))
            << m_out.m_lines.join(u'\n').toStdString();
    }
}

TEST(LadMsmText, RenumberedMacroLabels) {
    // A label definition, a bare word line, and jump targets without a colon all get the suffix
    // 12, and trailing spaces are trimmed. LAUNCH targets, targets with a colon, empty lines and
    // comment lines stay as they are. The colon inside "; comment: x" is not taken for a label.
    QStringList lines = {QStringLiteral("START"),
                         QStringLiteral("LOOP: LACCW 1   "),
                         QStringLiteral(" P_JMP $LOOP,ALWS"),
                         QStringLiteral(" P_JMP $LOOP ; comment: x"),
                         QStringLiteral(" P_JMP $LIB:SUB,ALWS"),
                         QStringLiteral("    LAUNCH $TASK_A,S1_T1"),
                         QStringLiteral(""),
                         QStringLiteral("; a comment line")};
    fnRenumberMacroLabels(lines, 12);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("START12"), QStringLiteral("LOOP12: LACCW 1"),
                         QStringLiteral(" P_JMP $LOOP12,ALWS"), QStringLiteral(" P_JMP $LOOP12 ; comment: x"),
                         QStringLiteral(" P_JMP $LIB:SUB,ALWS"), QStringLiteral("    LAUNCH $TASK_A,S1_T1"),
                         QString(), QStringLiteral("; a comment line")}));
}

} // namespace
