#pragma once

#include <QString>

#include <cstdint>

// What the three online rows above the project tree show, from the online state the poller read.
namespace prjonline {

// A slot cell from its run-state pair (the slot's task, the task that runs in it): " >>" for a
// slot task above 4, "T0".."T3"/"TB" with ",Tn" when the second differs, "Error" for anything
// else (also before the first reading, both -1).
QString fnSlotText(int slotTask, int runningTask);

// An RGB colour without Qt Gui.
struct stRgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const stRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
struct stLamp {
    QString text;
    stRgb fore;
    stRgb back;
};
// The alarm lamp of an axis: "AL%03X" red on yellow, or "--" on the idle colours for code 0.
stLamp fnAlarmLamp(int code);
stLamp fnServoLamp(bool bOn);
// The number of axes of a drive by its series code (3 for series 6, else 1).
int fnAxisCount(int series);

// The tip of task k's hold button.
QString fnTaskTip(int task);

// A task caption's times while monitoring: counts of 20 microseconds in milliseconds.
QString fnScanSuffix(std::uint16_t cur, std::uint16_t max);

// The task button of task k: enabled, checked and its image among the 20 of its bar.
struct stTaskButton {
    bool bEnabled = false;
    bool bChecked = false;
    int image = 0;
};
stTaskButton fnTaskButton(int task, bool bMonitoring, bool bRunning, bool bHeld, int status);

} // namespace prjonline
