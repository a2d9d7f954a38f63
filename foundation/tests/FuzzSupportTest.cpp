// The fuzz harness's own files: written and checked, but never synced (a sync per input would
// take most of a fuzz run's time).
#include "foundation/SafeFile.h"
#include "foundation/fuzz/FuzzSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

TEST(FuzzHarnessDeathTest, ScratchFilesAreWrittenWithoutSyncing) {
    // Every sync fails: a scratch write that went through the checked write helper would fail
    // and end the run.
    EXPECT_EXIT(
        {
            fnSetWriteFault(EWriteFaultAt::Sync, EIO);
            const QString path =
                fuzz::fnWriteScratch(QStringLiteral("scratch.csv"), QByteArray("a,b\n1,2\n"));
            QFile f(path);
            std::exit(f.open(QIODevice::ReadOnly) && f.readAll() == QByteArray("a,b\n1,2\n") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
