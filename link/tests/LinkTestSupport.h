#pragma once

// Small helpers shared by the command set and parameter tests.

#include "link/ParaMgr.h"

#include "foundation/MsgException.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>

// Runs f, which must throw, and returns the thrown text.
inline QString thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const CMsgException& e) {
        return e.fnText();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

// Collects the progress lines of a parameter run.
struct CProgressLines : IParaProgress {
    QStringList lines;
    void fnOnParaProgress(const QString& t) override { lines << t; }
    void fnOnParaEvent(int, int) override {}
};
