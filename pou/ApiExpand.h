#pragma once

#include "model/VariableTable.h"

#include <QString>
#include <QStringList>

#include <vector>

class CAPI_Mgr;
class CPOU_BASE;

// What the library-call expansion writes into besides its caller's lines: the current device's
// launch-section lines (the trigger blocks of triggered calls) and the build's code-line map
// with its running line number. The build implements it (CApiBuildRecord is a complete one it
// may hold) and installs it for the current device with fnSetApiBuild.
class IApiBuild {
public:
    virtual ~IApiBuild() = default;
    virtual void fnAppendLaunchLine(const QString& line) = 0;
    // The call that the launch lines appended from now on belong to: its POU and its line (a
    // ladder's row); a null POU for none. The build leads the launch section's lines back there.
    virtual void fnSetLaunchSource(CPOU_BASE* /*pPou*/, int /*line*/) {}
    // One line of the device program is written: the running line number advances by one and,
    // for a POU, that line maps back to {POU, line or position in the POU}.
    virtual void fnAddCodeLine(CPOU_BASE* pPou, int line) = 0;
};

// The launch-section lines and the code-line map as plain data.
class CApiBuildRecord : public IApiBuild {
public:
    struct stCodeLine {
        CPOU_BASE* pPou = nullptr;
        int nLine = -1;
    };
    void fnAppendLaunchLine(const QString& line) override { launchLines.append(line); }
    void fnAddCodeLine(CPOU_BASE* pPou, int line) override;
    // Empties both (the start of a build).
    void fnClear();

    QStringList launchLines;
    // Indexed by the line number of the device program; entries of lines that map to no POU
    // hold a null POU.
    std::vector<stCodeLine> codeLines;
    int nRunningLine = 0;
};

// The build that the expansion writes into; null when no device is current.
IApiBuild* fnGetApiBuild();
// Installs it (null removes it); returns the previous one.
IApiBuild* fnSetApiBuild(IApiBuild* pBuild);

// The words in front of an API's first parameter in its stack frame.
constexpr int kApiFrameBase = 17;

// Expands a "CALL_API lib:api(arguments)[@Tn]" line into the call-site text: a macro block that
// passes the arguments, calls the API's block and takes the results back; for a triggered call
// the launch of a trigger block, which goes into the launch-section lines. The labels are made
// unique by the prefix (the calling POU's name) and the sequence number. localWords receives the
// words of the API's local (VAR) variables.
//
// False, with out empty and nothing written anywhere, when no build is installed, the line is no
// well-formed CALL_API line, the API is unknown, or the arguments do not fit the API's
// parameters (then the output pane says why, naming the calling POU).
bool fnExpandCallApi(int number, const QString& line, QStringList& out, const QString& prefix,
                     int& localWords, CPOU_BASE* pCallingPou);

// The argument, call and result lines of one call. False, with out empty, when a parameter class
// got another number of arguments than it has parameters, or an output has a type a call cannot
// return; *pError (when given) says why.
bool fnEmitApiCallArgs(const QString& library, CPOU_BASE* pItem, QStringList& out, const QStringList& inputs,
                       const QStringList& outputs, const QStringList& inOuts, QString* pError = nullptr);
// The in-place expansion of an item marked for it: its lines with the parameter names replaced
// by the arguments. False, with out empty, when a class of parameters has another number of
// arguments; the message box then shows the language's text for it.
bool fnEmitInlineApi(CPOU_BASE* pItem, QStringList& out, const QStringList& inputs,
                     const QStringList& outputs, const QStringList& inOuts);
// Replaces the parameter, as a whole operand, by the argument in every line that names it.
void fnSubstituteArg(QStringList& lines, const QString& name, const QString& argument);

// Appends one block per used API of the manager: label "API:lib:api", the locals' initial values,
// the code with its parameters and variables on the stack frame, " RET". Writes the build's
// code-line map through the installed build.
void fnEmitApiBody(CAPI_Mgr& mgr, QStringList& out);

// Sets every parameter's and local's frame offset and rewrites their references in the lines.
void fnMapApiFrame(QStringList& lines, CVariableTableBase& table);
// Rewrites the references to one variable at frame offset n with element size s.
void fnRewriteApiVarRefs(QStringList& lines, int n, const CVariableTableBase::Var_UserDB& var,
                         int elementSize);
// "*SP[n][i]" (the first such operand of the line) becomes "*SP[s*i+n]".
void fnMergeSpIndex(QString& line, int n, int elementSize);
// The stack depth after the line (STK_GET, PUSH, STK_FREE, POP).
int fnTrackStackDepth(const QString& line, int depth);

// Expands in place every CALL_API line (numbering the calls from 0, the POU's name as label
// prefix) and every CALL_OBJ_FUN line of the lines. When a plain library call was expanded, the
// frame the calls need is reserved with " STK_GET n" after the line lastInserted (the last line
// the caller put in front of the POU's own lines, -1 for none) and freed with " STK_FREE n" at the
// end; n (0 without such a call) becomes the POU's call reserve. False when a call line could not
// be expanded (it then stays as it was, and the assembler refuses it).
bool fnExpandApiCalls(QStringList& lines, CPOU_BASE* pPou, int lastInserted);
