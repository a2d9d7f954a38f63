#pragma once

// The monitor reader: the link's monitor slot (stThreadSlot::kMonitorSlot) runs the monitor cycle
// of the monitor transfer (CTransData::fnRunCycle) while the editor is online and the monitor is on;
// after a good cycle it rests 800 ms, after a failed one 50 ms, and 400 ms while there is
// nothing to read. Its rests end early when it is told to stop.
//
// Starting while a reader runs ends that one first, so at most one reader runs. Stopping does not
// wait for a drive request the reader may be in (against a drive that has stopped answering it
// lasts until its tries are used up): the reader is told to end, and a cycle told to end keeps
// nothing of what it read. Its thread ends after that request; the slot's next stop or start, or
// the registry going away, waits for it.
//
// A request of the reader that gets no answer at all (or whose port fails) is kept for the online
// poller, which takes the device offline for it as for a read of its own: a drive that has
// stopped answering one thread has stopped answering.

#include "link/DriveCmdSet.h"

#include <chrono>

class CTransData;

class CMonitorReader {
public:
    // Starts the reader on the process-wide monitor transfer.
    static void stFnStart();
    // Tells the reader to end without waiting for it; the values it read are no longer current
    // and the views drop them (CTransData::fnDropValues).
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
    // The online poller: the failure of the reader's last request that got no answer, if one has
    // come since the reader started or since the last call (which clears it). A reader told to
    // end leaves none.
    static bool stFnTakeNoAnswer(CDriveCmdSet::CFailure& failure);
};
