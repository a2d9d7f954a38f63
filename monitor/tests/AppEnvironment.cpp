// The devices of these tests read their model's files beside the program, which needs the
// application object.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "monitor_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

[[maybe_unused]] const auto* g_env = ::testing::AddGlobalTestEnvironment(new CAppEnvironment);

} // namespace
