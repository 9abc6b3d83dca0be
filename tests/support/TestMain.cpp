#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/Locale.h"

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

// fontconfig keeps its caches for the life of the process and never frees them, which the leak checker
// of sanitizer builds reports at exit; everything else it still checks. Every test program that lays out
// text meets this, so it lives here. OpenSSL's error-state allocation for a thread that made a TLS-capable
// request through libcurl is the same kind of process-lifetime state.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcrypto.so\n";
}

// Every test program gets a private device: its storage lives in a scratch folder that is removed at
// exit, so no test reads or writes the developer's own data. Its zone and locale are fixed too, so
// formatted dates do not depend on the machine.
int main(int argc, char** argv) {
    // A test that starts this program again as a child: it shares the parent's storage and runs no test.
    if (const auto status = testing_support::runChildRole(argc, argv)) {
        return *status;
    }
    const auto scratch = testing_support::processScratchDirectory();
    for (const char* folder : {"data", "config", "tmp"}) {
        std::filesystem::create_directories(scratch / folder);
    }
    ::setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    ::setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
    ::setenv("TZ", "America/Los_Angeles", 1);
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    return RUN_ALL_TESTS();
}
