#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

class CPOU_BASE;

// The rest of the text rewriting of MSM blocks on their way into the device program (the operand
// and label forms are in pou/MsmBuildText.h): object members, stack frames, the expansion of the
// call lines of a block and the line bookkeeping. The build's POU emission and the library body
// emission share them.

// References to the members of an object variable (name "." member) become the members'
// addresses: the object's address plus the member's word offset.
void fnQualifyMemberRefs(QStringList& lines, const QString& classType, const QString& name,
                         const QString& address);
// The largest number of argument words that one call sequence of the block passes.
int fnMaxCallArgWords(const QStringList& lines);
// A ladder POU whose ladder calls macros, libraries or triggers gets its frame (its API data size
// and the base words) around its compiled block, and its ladder's code lines move down by one.
// Other POUs stay as they are.
void fnWrapStackFrame(CPOU_BASE* pPou, QStringList& lines);

// The words every stack frame reserves below its arguments.
inline constexpr int kStackFrameBaseWords = 17;

// Expands one CALL_API line: the call number (unique labels), the line, its expansion, the label
// prefix (the calling POU's name), the stack words the call needs beyond its arguments, the
// calling POU. fnExpandCallApi unless another one is installed (tests).
using FnCallApiExpander = std::function<bool(int nCall, const QString& line, QStringList& out,
                                             const QString& prefix, int& nFrameWords, CPOU_BASE* pPou)>;
void fnSetCallApiExpander(FnCallApiExpander expander);
const FnCallApiExpander& fnGetCallApiExpander();

// The indices, within the block being emitted, of the lines that have no source line of their
// own (expansion lines after the first of each call, frame lines, lines put in front of the
// block). Process-wide; the POU emission empties it before each POU.
std::vector<int>& fnGetInsertedLines();
// The line in the POU's own text of each of a block's nLines lines, from the inserted-line list
// (sorted here): -1 for an inserted line, which has none.
std::vector<int> fnBlockSourceLines(int nLines);

// Replaces every CALL_API and CALL_OBJ_FUN line of the block by its expansion and gives the block
// one stack frame when it calls library APIs; the POU's call reserve becomes the frame size (0
// without one). keep is the index of the last entry of the inserted-line list that belongs to
// lines the caller placed in front of the block, -1 for none. A call line that cannot be
// expanded stays as it is (the assembler then refuses it) and the result is false.
bool fnExpandBlockCalls(QStringList& lines, CPOU_BASE* pPou, int keep);

// The code-line map of the device program: one entry per program line, {POU, line in that
// POU's text (the row of a ladder POU)}; an entry without a POU links nowhere. The build resets
// it; the emitters and the ladders fill it; the output pane reads it.
struct stCodeLine {
    CPOU_BASE* pPou = nullptr;
    int nLine = 0;
};
class CCodeLineMap {
public:
    static constexpr int kCapacity = 20480;
    CCodeLineMap() : m_entries(kCapacity) {}
    void fnReset() { std::fill(m_entries.begin(), m_entries.end(), stCodeLine{}); }
    // False (nothing kept) for a line beyond the map.
    bool fnSet(int line, CPOU_BASE* pPou, int pouLine);
    stCodeLine fnGet(int line) const;
    int fnGetCount() const { return kCapacity; }

private:
    std::vector<stCodeLine> m_entries;
};
CCodeLineMap& fnGetCodeLineMap();
