// A program a benchmark starts, as it starts the drive simulator or the editor: it saves a link
// setting in the profile its environment names, and nothing of the benchmarks' own set-up.

#include "foundation/Profile.h"

int main() {
    CProfile profile;
    profile.setValue(QStringLiteral("CHCT_COMM/CN"), 4);
    profile.sync();
    return profile.status() == QSettings::NoError ? 0 : 1;
}
