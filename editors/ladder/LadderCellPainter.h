#pragma once

#include "editors/ladder/LadderLayout.h"

#include <QStringList>

// Text measures of the ladder font; the widget answers from its font metrics. The default
// measures every character as 0.6 of the font height wide and the font height high.
class ILadderTextMetrics {
public:
    virtual ~ILadderTextMetrics() = default;
    virtual int fnTextWidth(const QString& text, int fontH) const;
    virtual int fnTextHeight(int fontH) const { return fontH; }
};

// One API box's call as the painter shows it: the argument texts, the item's parameter names and
// declared types by kind (inputs, outputs, in-outs), the task (-1 none) and the condition mode
// (1 ON, 3 rising edge, 4 falling edge).
struct STLadderApiCall {
    QString strLib, strApi;
    QStringList inArgs, outArgs, inOutArgs;
    QStringList inNames, outNames, inOutNames;
    QStringList inTypes, outTypes, inOutTypes;
    int nTask = -1;
    int nCondition = 1;
};

// What the painter reads beside the grid: the POU's macros, triggers and jumps, the API calls
// with their items, the descriptions and comments. The defaults answer from the ladder itself
// (its API map and its owner); the POU window's source adds what only the POU and its device know.
class ILadderPaintSource {
public:
    virtual ~ILadderPaintSource() = default;
    // The ladder macro of the POU: its source lines and whether it has a password; false when the
    // macro POU does not exist.
    virtual bool fnGetMacro(const CLadder& lad, const QString& name, QStringList& source,
                            bool& password) const;
    virtual bool fnGetApiCall(const CLadder& lad, int index, STLadderApiCall& call) const;
    virtual bool fnGetTrigger(const CLadder& lad, int index, int& task, QString& pou, int& condition) const;
    // The triggered POU: whether it is textual, its text lines, its password and description;
    // false when the device has no POU of that name.
    virtual bool fnGetTriggerPou(const QString& /*name*/, bool& /*textual*/, QStringList& /*lines*/,
                                 bool& /*password*/, QString& /*description*/) const {
        return false;
    }
    // Jump entry: its text ("POU:label") and condition (1 ON, 3 rising, 4 falling).
    virtual bool fnGetJump(const CLadder& /*lad*/, int /*index*/, QString& /*text*/,
                           int& /*condition*/) const {
        return false;
    }
    virtual QString fnGetApiDescription(const QString& /*lib*/, const QString& /*api*/) const {
        return QString();
    }
    virtual QString fnGetMacroComment(const CLadder& lad, int row, int off) const;
    // The device comment of an address text.
    virtual QString fnGetDeviceComment(const QString& /*device*/) const { return QString(); }
    // The address of a variable of the POU (local table, then the device's globals); empty when
    // there is none. An object's attribute ("obj.attr") gives the attribute's address.
    virtual QString fnGetVarAddress(const CLadder& lad, const QString& name, QString* type = nullptr) const;
    // The POU's enabled flag (a disabled POU stays out of the build; its rows are painted grey).
    virtual bool fnIsPouEnabled() const { return true; }
};

// A "REAL48" live value (three words, the first in the low bits) as a number.
double fnLadderReal48(int64_t packed);

// The text shortened to a width: characters go from the end while it is too wide; when any went,
// the last one left becomes "~".
QString fnFitTextWithTilde(const QString& text, int width, int fontH, const ILadderTextMetrics& m);

// One cell's element, texts and live values as primitives, at the cell's top-left (x, y).
void fnLadderPaintCell(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int x,
                       int y, int row, int off, const ILadderTextMetrics& m);

// Comment mode: the comment lines under a cell (red, wrapped to the cells the comment may span).
void fnLadderPaintCellComment(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s,
                              int x, int y, int row, int off, const ILadderTextMetrics& m);

// A comment wrapped character by character against a width: a character that reaches the limit
// exactly ends its line; one that passes it starts the next. At most maxLine + 1 lines, and 30.
QStringList fnWrapCellComment(const QString& text, int limit, int maxLine, int fontH,
                              const ILadderTextMetrics& m);

// The primitives' cell painters bound to a ladder and its metrics (what a view puts into
// STLadderPaintState); the state, the ladder and the metrics must outlive the painting.
void fnLadderBindPainters(STLadderPaintState& s, const CLadder& lad, const ILadderTextMetrics& m);
