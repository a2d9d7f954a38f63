#pragma once

#include "foundation/ThreadHook.h"

#include <QString>

// What the core folders need of the user interface. The application installs a widget
// implementation; without one (tests, batch runs) messages go to standard error and
// questions take their default answer.
class IUiServices {
public:
    virtual ~IUiServices() = default;
    virtual void fnMessageBox(const QString& text) = 0;
    // Yes/no question; returns true for yes.
    virtual bool fnAskYesNo(const QString& text, bool bDefault) = 0;
    // A notice that closes by itself after the given time unless the user closes it first;
    // without a window it is an ordinary message.
    virtual void fnShowNotice(const QString& text, int /*closeAfterMs*/) { fnMessageBox(text); }
    // The folder selection dialog; false and an empty path when cancelled.
    virtual bool fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) = 0;
    // The text of a string of the active language module; empty when there is none (the caller
    // then uses its own text).
    virtual QString fnLoadString(int /*id*/) { return QString(); }
};

// The calling thread's services: its own while a CThreadUiServices lives on it, else the
// process-wide ones.
IUiServices* fnGetUiServices();
// Installs an implementation (null restores the headless one) for the process, or for the
// calling thread alone while it has its own. Returns the previous one.
IUiServices* fnSetUiServices(IUiServices* pUi);
// Gives the calling thread its own services for the object's life (a worker's queued ones).
using CThreadUiServices = CThreadHook<IUiServices>;
