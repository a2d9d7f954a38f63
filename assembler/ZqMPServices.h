#pragma once

#include "foundation/ThreadHook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>

// What the assembler needs of its neighbours, as narrow interfaces that the assembler owns:
// the POU it assembles (implemented by the POU model), the device's symbol services
// (implemented by the device) and the output pane (implemented by the application).

class IZqMPSymbols;

// One variable as the assembler's substitution sees it: its name and its address text.
struct stZqMPVar {
    QString strName;
    QString strAddress;
};

// A POU as the assembler sees it.
class IZqMPPou {
public:
    virtual ~IZqMPPou() = default;

    static constexpr int kLangTextual = 6;        // MSM text (also compiled Structured Text)
    static constexpr int kKindDeviceProgram = 13; // the generated device program

    virtual QString fnZqmpName() const = 0;
    // The POU kind (0..15) and its language (2 ladder, 6 textual).
    virtual int fnZqmpKind() const = 0;
    virtual int fnZqmpLanguage() const = 0;
    // The MSM lines to assemble.
    virtual QStringList fnZqmpLines() const = 0;
    // The same lines as one UTF-8 text (a line a "\n"; empty lines are none, a tab stands for
    // four blanks) when the POU keeps them so, as a compiled Structured Text body does: the
    // assembler then reads the text as it is. False to be asked for the lines.
    virtual bool fnZqmpUtf8Text(std::shared_ptr<const char>& /*text*/, std::size_t& /*size*/) const {
        return false;
    }
    // The POU's own variables in table order.
    virtual QList<stZqMPVar> fnZqmpLocalVars() const = 0;
    // Refreshes the variable views of the POU and of its macros.
    virtual void fnZqmpRefreshVarViews() {}
    // The device whose symbols the POU's operands name; null for none.
    virtual IZqMPSymbols* fnZqmpSymbols() const = 0;
    // Whether a label that the text uses without defining it is one that only the whole device
    // program defines (the text is assembled by itself as a check of one part of that program);
    // such a label is no error. None is, unless the POU says so.
    virtual bool fnZqmpIsProgramLabel(const QString& /*label*/) const { return false; }
};

// The device's symbol and address services.
class IZqMPSymbols {
public:
    virtual ~IZqMPSymbols() = default;
    // Register offset of a device address or of a non-BOOL variable visible in the POU; -1 when
    // there is none.
    virtual int fnLookupSymbol(const QString& text, IZqMPPou* pPou) = 0;
    // Relative base of the DV area.
    virtual int fnGetDVBase() = 0;
    // The device's global variables in table order.
    virtual QList<stZqMPVar> fnZqmpGlobalVars() const = 0;
};

// The build tab of the output pane.
class IZqMPOutput {
public:
    virtual ~IZqMPOutput() = default;
    // Appends a line; a SuperUser-only line is dropped while the SuperUser mode is off.
    virtual void fnAddLine(const QString& text, bool bSuperUserOnly) = 0;
    // Attaches {POU, line} to the last line; a null POU for the generated device program.
    virtual void fnSetLastLineLink(IZqMPPou* pPou, int line) = 0;
    // Shows the output pane and activates it.
    virtual void fnShowOutputPane() {}
    // Scrolls the list so that its last line is the top line shown.
    virtual void fnScrollToLastLine() {}
    // Empties the pane (a ladder conversion that succeeded clears its messages).
    virtual void fnClear() {}
};

// The output pane the assembler writes to; without one the lines are dropped. A thread with its
// own (a CThreadZqMPOutput lives on it) writes to that one.
IZqMPOutput* fnGetZqMPOutput();
// Installs the output pane (null restores the silent one) for the process, or for the calling
// thread alone while it has its own; returns the previous one.
IZqMPOutput* fnSetZqMPOutput(IZqMPOutput* pOutput);
// Gives the calling thread its own output pane for the object's life.
using CThreadZqMPOutput = CThreadHook<IZqMPOutput>;

// The process-wide hidden SuperUser mode, off at start.
bool fnIsSuperUserMode();
// Sets the mode and, when the application registered one, runs the project pane rebuild.
void fnSetSuperUserMode(bool bOn);
// The application registers the rebuild of its project pane here (empty to remove it).
void fnSetSuperUserChangedHook(std::function<void()> hook);
