#include "foundation/tests/AppEnvironment.h"

namespace {
// The system's library folders lie beside the program.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new CAppEnvironment("pou_tests"));
} // namespace
