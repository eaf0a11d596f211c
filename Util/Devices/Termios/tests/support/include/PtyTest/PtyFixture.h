// A test with a pseudo-terminal pair to open as its serial port.
//
// Timing policy: a wait is checked against its lower bound only, since a
// loaded machine may always take longer; the watchdog ends a read that would
// wait for ever by hanging the device up.
#pragma once

#include "PtyTest/PtyPair.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>

namespace PtyTest
{

class PtyFixture : public ::testing::Test
{
protected:
    static constexpr std::chrono::seconds kMustHappen{10};

    PtyPair _pty;
    Watchdog _watchdog{kMustHappen, "a serial port transfer", [this] { _pty.hangUp(); }};
};

} // namespace PtyTest
