#pragma once

// The monitor reader: the link's monitor slot (stThreadSlot::kMonitorSlot) runs the monitor cycle
// of the monitor transfer (CTransData::fnRunCycle) while the editor is online and the monitor is on;
// after a good cycle it rests 800 ms, after a failed one 50 ms, and 400 ms while there is
// nothing to read. Its rests end early when it is told to stop.
//
// Starting while a reader runs ends that one first, so at most one reader runs. Stopping returns
// only after the reader's thread has ended: no cycle runs after stFnStop returns.

#include <chrono>

class CTransData;

class CMonitorReader {
public:
    // Starts the reader on the process-wide monitor transfer.
    static void stFnStart();
    // Stops the reader; the values it read are no longer current and the views drop them
    // (CTransData::fnDropValues).
    static void stFnStop();
    // Stops the reader when it serves that registry (the registry goes away).
    static void stFnStopFor(const CTransData* pRegistry);
    static bool stFnIsRunning();
    // The rests after a good cycle, a failed one, and while offline or without monitor.
    static void stFnSetPauses(std::chrono::milliseconds ok, std::chrono::milliseconds failed,
                              std::chrono::milliseconds idle);
    // Makes the online state's polling flag start and stop the reader.
    static void stFnInstall();
    // One pass of the reader: a cycle when online and monitoring, then its rest; 0 after a good
    // cycle, 1 otherwise.
    static int stFnCallbackPass(CTransData& registry);
};
