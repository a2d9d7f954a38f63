#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

class CPOU_BASE;

// Text rewriting of MSM blocks on their way into the device program: names qualified with their
// POU, library-call arguments, stack frames and the expansion of the call lines of a block. The
// build's POU emission and the library body emission share them.

// True when the name is not empty, occurs in the text, and its first occurrence ends the text or
// is followed by ",", "[", ";" or a blank.
bool fnIsWholeNameIn(const QString& name, const QString& text);
// True when the operand field of the line, without one leading "@" or "#", starts with the name
// as a whole name.
bool fnCallHasArgName(const QString& line, const QString& name);
// On a CALL_API or CALL_OBJ_FUN line (comment cut, trailing blanks removed): the arguments equal
// to the old text become the new one; empty arguments are dropped. Other lines stay as they are.
void fnReplaceCallArg(QString& line, const QString& oldText, const QString& newText);
// Labels of the block and jump targets become prefix ":" label; targets that already name a POU
// and global launch targets stay.
void fnQualifyLabels(QStringList& lines, const QString& prefix);
// References to a local variable become prefix ":" name (after "@", "#" or a blank, and as a
// library-call argument).
void fnQualifyOperands(QStringList& lines, const QString& name, const QString& prefix);
void fnQualifyCallApiArgs(QString& line, const QString& name, const QString& prefix);
// References to the members of an object variable (name "." member) become the members'
// addresses: the object's address plus the member's word offset.
void fnQualifyMemberRefs(QStringList& lines, const QString& classType, const QString& name, const QString& address);
// Adds the word count to the first stack operand ("*SP[n]") of every line.
void fnShiftStackRefs(QStringList& lines, int nWords);
// The largest number of argument words that one call sequence of the block passes.
int fnMaxCallArgWords(const QStringList& lines);
// A ladder POU whose ladder uses stack locals gets its frame around its compiled block, and its
// ladder's code lines move down by one. Other POUs stay as they are.
void fnWrapStackFrame(CPOU_BASE* pPou, QStringList& lines);

// The words every stack frame reserves below its arguments.
inline constexpr int kStackFrameBaseWords = 17;

// Expands one CALL_API line: the call number (unique labels), the line, its expansion, the label
// prefix (the calling POU's name), the stack words the call needs beyond its arguments, the
// calling POU. The library services install theirs; without one a call expands to nothing.
using FnCallApiExpander =
    std::function<bool(int nCall, const QString& line, QStringList& out, const QString& prefix, int& nFrameWords,
                       CPOU_BASE* pPou)>;
void fnSetCallApiExpander(FnCallApiExpander expander);
const FnCallApiExpander& fnGetCallApiExpander();

// The indices, within the block being emitted, of the lines that have no source line of their
// own (expansion lines after the first of each call, frame lines, lines put in front of the
// block). Process-wide; the POU emission empties it before each POU.
std::vector<int>& fnGetInsertedLines();

// Replaces every CALL_API and CALL_OBJ_FUN line of the block by its expansion and gives the block
// one stack frame when it calls library APIs; the POU's call reserve becomes the frame size (0
// without one). keep is the index of the last entry of the inserted-line list that belongs to
// lines the caller placed in front of the block, -1 for none.
void fnExpandBlockCalls(QStringList& lines, CPOU_BASE* pPou, int keep);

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
