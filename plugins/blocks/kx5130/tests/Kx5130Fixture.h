// The driver record of a KX5130 on the chip fake in its KX5130 variant,
// through the stand-in adapter on SPI or I2C, on simulated time.
#pragma once

#include "Hub/kx5130.h"
#include "HubTest/DriverFixture.h"

namespace Kx5130Test
{

class Kx5130Fixture : public HubDriverTest::DriverFixture
{
protected:
    explicit Kx5130Fixture(HubFake::FakeKx5170::Bus bus = HubFake::FakeKx5170::Bus::Spi)
        : DriverFixture(bus, kx51xx_kx5130_variant, HubFake::ChipVariant::Kx5130)
    {
    }
};

} // namespace Kx5130Test
