/*
 * Checks that print and systemLog write to separate sinks and that fatalError aborts with its
 * message.
 */
#include <gtest/gtest.h>

#include "foundation/Console.h"
#include "support/TestEnvironment.h"

TEST(Console, PrintAndSystemLogGoToSeparateSinks) {
    auto systemLog = std::make_shared<testing_support::CapturingSink>();
    // setSystemLogSink returns the sink it replaces, which is put back after the console capture
    // ends.
    auto previous = foundation::setSystemLogSink(systemLog);
    {
        testing_support::ConsoleCapture console;
        foundation::print("Started updating location");
        foundation::systemLog("Connectivity lost");
        EXPECT_EQ(console.lines(), std::vector<std::string>{"Started updating location"});
    }
    foundation::setSystemLogSink(previous);
    EXPECT_EQ(systemLog->lines(), std::vector<std::string>{"Connectivity lost"});
}

TEST(ConsoleDeathTest, FatalErrorStopsWithItsMessage) {
    EXPECT_DEATH(foundation::fatalError("Wrong initializer used"), "Wrong initializer used");
}
