#include "foundation/DriveWait.h"

#include "foundation/CoreContext.h"

void fnRunDriveWait(const std::function<void()>& work) {
    // A copy: the wait may run events that install another one.
    const DriveWait wait = fnGetCoreContext().driveWait;
    if (wait)
        wait(work);
    else
        work();
}

DriveWait fnSetDriveWait(DriveWait wait) {
    return std::exchange(fnGetCoreContext().driveWait, std::move(wait));
}
