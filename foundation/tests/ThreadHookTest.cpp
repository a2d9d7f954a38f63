// A thread's own hooks: the thread that opens a scope sees its own, every other thread the
// process-wide ones, and a set-and-restore inside the scope stays on its thread.
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "foundation/tests/RecordingUi.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadHookTest, AThreadsOwnServicesLeaveTheProcessWideOnesAlone) {
    fnResetCoreContext();
    CRecordingUi processWide;
    CRecordingUi own;
    CRecordingUi replaced;
    fnSetUiServices(&processWide);
    IUiServices* seenInScope = nullptr;
    IUiServices* previousOnWorker = nullptr;
    IUiServices* seenAfterReplace = nullptr;
    IUiServices* restoredOnWorker = nullptr;
    IUiServices* seenAfterScope = nullptr;
    IUiServices* seenWithNull = nullptr;
    std::thread worker([&] {
        {
            CThreadUiServices scope(&own);
            seenInScope = fnGetUiServices();
            // A set-and-restore on the worker changes the worker's own only.
            previousOnWorker = fnSetUiServices(&replaced);
            seenAfterReplace = fnGetUiServices();
            fnSetUiServices(previousOnWorker);
            restoredOnWorker = fnGetUiServices();
            {
                // Null is the headless default on this thread, not the process-wide one.
                CThreadUiServices inner(nullptr);
                seenWithNull = fnGetUiServices();
            }
        }
        seenAfterScope = fnGetUiServices();
    });
    worker.join();
    EXPECT_EQ(seenInScope, &own);
    EXPECT_EQ(previousOnWorker, &own);
    EXPECT_EQ(seenAfterReplace, &replaced);
    EXPECT_EQ(restoredOnWorker, &own);
    EXPECT_NE(seenWithNull, &processWide);
    EXPECT_NE(seenWithNull, &own);
    EXPECT_EQ(seenAfterScope, &processWide);
    EXPECT_EQ(fnGetUiServices(), &processWide);
    fnResetCoreContext();
}
