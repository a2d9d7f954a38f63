#pragma once

#include <QString>
#include <QStringList>

class CCodeLineMap;

// The text rules of the MSM and Structured Text views, without a window: splitting an MSM line
// into its words, the indentation of a new call line, writing and reading call lines, the operand
// at the caret and the identifier before the caret.

// The four words of an MSM line: label, instruction, first operand, the rest (or the comment).
struct stMsmWords {
    QString w[4];
};

// Splits a line (or the text before the caret) into its words. The result is the index of the
// last word started: 0 a label only, 1 in or after the mnemonic, 2 in the first operand, 3 after
// it or in a comment; -1 when no word started.
int fnSplitViewLine(const QString& text, stMsmWords& words);

// The indentation of the nearest line above `line` that is not blank once its column-0 label is
// blanked out, followed by the word; five blanks and the word when there is none.
QString fnGetIndentPrefix(const QStringList& lines, int line, const QString& word);

// The arguments of a call line in their classes.
struct stCallArgs {
    QStringList inputs;
    QStringList outputs;
    QStringList inOuts;
};

// "lib:name(a,b,c)" with "@T<n>" for a trigger number other than -1, after the prefix.
QString fnBuildCallText(const QString& prefix, const QString& library, const QString& name,
                        const stCallArgs& args, int trigger);

// A "CALL_API lib:api(args)[@Tn]" or "CALL_OBJ_FUN object:function(args)" line as written.
struct stParsedCall {
    bool bObjFun = false;
    QString strLib;   // library, or the object
    QString strName;  // API, or the function
    QStringList args; // trimmed, empty ones dropped
    int nTrigger = -1;
    bool bHasTrigger = false;
};
// False when the line holds neither instruction or is not a well-formed call.
bool fnParseCallLine(const QString& line, stParsedCall& call);
// Divides the arguments in order: nInputs inputs, nOutputs outputs, the rest in-outs.
stCallArgs fnDivideCallArgs(const QStringList& args, int nInputs, int nOutputs);

// The name of the first operand of a line: trimmed, cut at ",", without a leading "@", cut at
// "[" ("@Var1[2],K3" gives "Var1").
QString fnGetOperandOfLine(const QString& line);

// The Structured Text identifier (letters, digits, "_", "-") that ends at character index i,
// after blanks skipped back from i; its start index in `start`.
QString fnStIdentifierBefore(const QString& text, int i, int* start = nullptr);
bool fnIsStIdentChar(QChar c);

// Whether a line of the device program came from Structured Text: the POU of the line, or of
// the nearest POU lines before and after it, is written in Structured Text.
bool fnIsStCodeAt(const CCodeLineMap& map, int n, int last);
bool fnIsStCodeAt(int n, int last);
