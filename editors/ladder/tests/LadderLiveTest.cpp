// The hand-over of live values between the monitor reader and the ladder views.

#include "editors/ladder/LadderLive.h"
#include "editors/ladder/LadderLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Tests the hand-over between a registry of slots and a monitor reader: each view's slot names the
// keys it wants, the reader walks the open slots through fnForEachSlot and stores one value per
// wanted key, and the view copies the values out after its changed handler fires. A closed slot
// leaves the registry. The second test runs the reader on its own thread while slots are created
// and destroyed.
TEST(LadderLive, ReaderFillsWhatTheViewWantsAndAClosedSlotIsGone) {
    CLadderLiveRegistry registry;
    CLadderLiveSlot a(registry), b(registry);
    int changed = 0;
    a.fnSetChangedHandler([&] { ++changed; });
    a.fnSetWanted({fnLadderLiveKey("X0.0", "BOOL"), fnLadderLiveKey("DV3", "INT")});
    registry.fnForEachSlot([](CLadderLiveSlot& s) {
        for (const QString& key : s.fnGetWanted())
            s.fnStore(key, 7);
    });
    // One pass storing two keys calls the handler once.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(a.fnCopyValues().size(), 2u);
    EXPECT_TRUE(b.fnCopyValues().empty()); // b wanted nothing
    a.fnClose();
    EXPECT_FALSE(a.fnIsOpen());
    EXPECT_TRUE(a.fnCopyValues().empty());
    EXPECT_EQ(registry.fnGetSlotCount(), 1);
    // A closed slot takes no keys and no handler any more.
    a.fnSetWanted({fnLadderLiveKey("X0.1", "BOOL")});
    int seen = 0;
    registry.fnForEachSlot([&](CLadderLiveSlot& s) { seen += &s == &a; });
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(changed, 1);
}

TEST(LadderLive, ViewsComeAndGoWhileTheReaderRuns) {
    CLadderLiveRegistry registry;
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::thread reader([&] {
        while (!stop) {
            registry.fnForEachSlot([](CLadderLiveSlot& s) {
                for (const QString& key : s.fnGetWanted())
                    s.fnStore(key, 1);
            });
            ++passes;
        }
    });
    while (passes == 0)
        std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
        auto slot = std::make_unique<CLadderLiveSlot>(registry);
        slot->fnSetWanted({fnLadderLiveKey(QStringLiteral("MV%1.0").arg(i), "BOOL")});
        slot->fnCopyValues();
    }
    stop = true;
    reader.join();
    // Each slot is destroyed at the end of its loop pass, so after 2000 slots none remain
    // registered.
    EXPECT_EQ(registry.fnGetSlotCount(), 0);
}

} // namespace
