// The text editor's engine on a 20,000-line MSM text: one typed character, one Enter, one undo
// and one find (a search that walks the whole text) each must stay well below a millisecond, so
// that typing never lags; a replace-all of 10,000 occurrences (each its own undoable edit) must
// stay below 50 ms. The editor runs with a parent, an observer and an owner, as in the program.
#include "editors/text/ColorEditModel.h"
#include "editors/text/ColorEditModelST.h"
#include "editors/text/ColorizerST.h"
#include "editors/text/FindReplace.h"
#include "foundation/UiServices.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kLines = 20000;

class CParent : public IColorEditParent {
public:
    int fnOnEditNotify(CColorEditModel*, int code, int, int) override {
        ++count;
        return code == CEN_KEYDOWN ? 1 : 0;
    }
    long count = 0;
};

// Collects the rows to repaint, as the widget does.
class CObserver : public IColorEditObserver {
public:
    void fnOnEditEvent(CColorEditModel*, const stColorEditEvent& ev) override {
        first = std::min(first, ev.first);
        last = std::max(last, ev.last);
    }
    int first = 0, last = 0;
};

class COwner : public IColorEditOwner {
public:
    void fnMarkModified() override { ++marks; }
    long marks = 0;
};

class CQuietUi : public IUiServices {
public:
    void fnMessageBox(const QString&) override {}
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
};

// Every other line holds the operand X7 once: 10,000 occurrences.
QString fnMakeText() {
    QString text;
    for (int i = 0; i < kLines; ++i) {
        if (i % 50 == 1)
            text += QStringLiteral("L%1:\n").arg(i);
        else if (i % 2 == 0)
            text += QStringLiteral("        LD      X7        ; step %1 of the cycle\n").arg(i);
        else
            text += QStringLiteral("        ADDW    DV%1,DV2  ; accumulate\n").arg(i % 500);
    }
    return text;
}

// The MSM colouriser as the view loads it: a few hundred instruction names.
void fnLoadKeywords(CColorizer& col) {
    for (int i = 0; i < 500; ++i)
        col.m_lstInstructions.insert(QStringLiteral("INS%1").arg(i));
    col.m_lstInstructions.insert(QStringLiteral("LD"));
    col.m_lstInstructions.insert(QStringLiteral("ADDW"));
    col.m_lstCallApi.insert(QStringLiteral("CALL_API"));
    col.m_lstCallObjFun.insert(QStringLiteral("CALL_OBJ_FUN"));
}

struct CFixture {
    CFixture() : editor(&owner) {
        fnLoadKeywords(colorizer);
        editor.fnSetColorizer(&colorizer);
        editor.fnSetParent(&parent);
        editor.fnAddObserver(&observer);
        editor.fnSetText(fnMakeText());
    }
    ~CFixture() { editor.fnSetColorizer(nullptr); }
    CColorizer colorizer;
    COwner owner;
    CParent parent;
    CObserver observer;
    CColorEditModel editor;
};

template <typename F> double fnSeconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TypeCharacter(benchmark::State& state) {
    CFixture fx;
    int n = 0;
    for (auto _ : state) {
        if (++n % 2000 == 0) {
            // Keeps the line and the undo stack from growing without end.
            fx.editor.fnSetText(fnMakeText());
        }
        fx.editor.fnSetSel(10, kLines / 2, 10, kLines / 2);
        state.SetIterationTime(fnSeconds([&] { fx.editor.fnTypeChar(u'x'); }));
    }
}
BENCHMARK(BM_TypeCharacter)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_Enter(benchmark::State& state) {
    CFixture fx;
    int n = 0;
    for (auto _ : state) {
        if (++n % 2000 == 0)
            fx.editor.fnSetText(fnMakeText());
        fx.editor.fnSetSel(16, kLines / 2, 16, kLines / 2);
        state.SetIterationTime(fnSeconds([&] { fx.editor.fnTypeEnter(); }));
    }
}
BENCHMARK(BM_Enter)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMicrosecond);

void BM_UndoKeystroke(benchmark::State& state) {
    CFixture fx;
    for (auto _ : state) {
        fx.editor.fnSetSel(10, kLines / 2, 10, kLines / 2);
        fx.editor.fnTypeChar(u'x');
        state.SetIterationTime(fnSeconds([&] { fx.editor.fnUndo(); }));
    }
}
BENCHMARK(BM_UndoKeystroke)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_UndoEnter(benchmark::State& state) {
    CFixture fx;
    for (auto _ : state) {
        fx.editor.fnSetSel(16, kLines / 2, 16, kLines / 2);
        fx.editor.fnTypeEnter();
        state.SetIterationTime(fnSeconds([&] { fx.editor.fnUndo(); }));
    }
}
BENCHMARK(BM_UndoEnter)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The only occurrence lies just above the caret: the search walks to the end, wraps and walks
// down again, through the whole text. Without match case (the dialog's default).
void BM_FindNextWholeText(benchmark::State& state) {
    CFixture fx;
    fx.editor.fnSetSel(0, kLines / 2 - 1, 0, kLines / 2 - 1);
    fx.editor.fnBeginEdit();
    fx.editor.fnInsertText(QStringLiteral("UNIQUE_MARK "));
    fx.editor.fnEndEdit();
    CFindReplace find(&fx.editor);
    find.fnSetFindText(QStringLiteral("unique_mark"));
    find.fnSetMatchCase(state.range(0) != 0);
    if (state.range(0))
        find.fnSetFindText(QStringLiteral("UNIQUE_MARK"));
    for (auto _ : state) {
        fx.editor.fnSetSel(0, kLines / 2, 0, kLines / 2);
        bool found = false;
        state.SetIterationTime(fnSeconds([&] { found = find.fnFindNext(true); }));
        if (!found || fx.editor.fnGetCaretLine() != kLines / 2 - 1)
            state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindNextWholeText)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_ReplaceAll10000(benchmark::State& state) {
    CQuietUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    const QString text = fnMakeText();
    for (auto _ : state) {
        CFixture fx;
        fx.editor.fnSetText(text);
        fx.editor.fnSetSel(0, kLines / 3, 0, kLines / 3);
        CFindReplace find(&fx.editor);
        find.fnSetFindText(QStringLiteral("x7"));
        find.fnSetReplaceText(QStringLiteral("Y12"));
        int n = 0;
        state.SetIterationTime(fnSeconds([&] { n = find.fnOnReplaceAll(); }));
        if (n != 10000)
            state.SkipWithError("wrong count");
    }
    fnSetUiServices(prev);
}
BENCHMARK(BM_ReplaceAll10000)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_SetText(benchmark::State& state) {
    CFixture fx;
    const QString text = fnMakeText();
    for (auto _ : state)
        fx.editor.fnSetText(text);
}
BENCHMARK(BM_SetText)->Unit(benchmark::kMillisecond);

// A Structured Text of the given length; with comments, that many block comments spread evenly
// through it, every other one over three lines.
QString fnMakeStText(int lines, int comments) {
    QString text;
    const int step = comments > 0 ? lines / comments : lines + 1;
    for (int i = 0; i < lines; ++i) {
        const int k = i % step - 10, b = i / step; // the first comment ten lines down
        if (comments > 0 && k == 0 && b % 2 == 0)
            text += QStringLiteral("x := x + 1; (* note %1 *)\n").arg(b);
        else if (comments > 0 && k == 0)
            text += QStringLiteral("(* note %1, written\n").arg(b);
        else if (comments > 0 && k == 1 && b % 2 == 1)
            text += QStringLiteral("   over three lines\n");
        else if (comments > 0 && k == 2 && b % 2 == 1)
            text += QStringLiteral("   of text *)\n");
        else
            text += QStringLiteral("IF counter%1 > 10 THEN x := x + 1; END_IF; // step\n").arg(i % 100);
    }
    return text;
}

// Typing "(*" at the top of a Structured Text turns the lines below into comment as far as the
// first "*)"; the keystrokes alone, without a repaint (bench_text_editor_paint has key to
// repaint). Arguments: lines, block comments (0: none, so every line below changes).
void BM_StOpenCommentAtTop(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int comments = static_cast<int>(state.range(1));
    const QString text = fnMakeStText(lines, comments);
    COwner owner;
    CColorizerST col;
    CColorEditModelST editor(&owner);
    editor.fnSetColorizer(&col);
    editor.fnSetText(text);
    for (auto _ : state) {
        editor.fnSetSel(0, 0, 0, 0);
        state.SetIterationTime(fnSeconds([&] {
            editor.fnTypeChar(u'(');
            editor.fnTypeChar(u'*');
        }));
        const int probe = comments > 0 ? 5 : lines - 1;
        if (editor.fnGetLineColours(probe).front() != CColorizerST::kComment)
            state.SkipWithError("not recoloured");
        editor.fnTypeBackspace();
        editor.fnTypeBackspace();
    }
}
BENCHMARK(BM_StOpenCommentAtTop)
    ->ArgNames({"lines", "comments"})
    ->Args({10000, 300})
    ->Args({100000, 3000})
    ->Args({100000, 0})
    ->UseManualTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
