// What the build model's tests share: a fake kit for the generator double's
// device, the environment put back after each test, and an environment
// over the kit made on demand.
#pragma once

#include "Bench/BuildEnvironment.h"
#include "Bench/Testing/EnvironmentGuard.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "FailureOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace Testing
{

class KestrelBuildFixture : public ::testing::Test
{
protected:
    // An environment over the kit's SDK folder.
    std::unique_ptr<BuildEnvironment> makeEnvironment(const std::string& extension = "*.bin")
    {
        return std::make_unique<BuildEnvironment>(&_generator, _kit.getHome(), extension,
                                                  _kit.getSdkDir());
    }
    // The same with the options loaded.
    std::unique_ptr<BuildEnvironment> loadEnvironment()
    {
        auto environment = makeEnvironment();
        environment->loadOptions();
        return environment;
    }

    EnvironmentGuard _environment;
    GeneratorDouble _generator{"kx5199", "1.0.0"};
    FakeKit _kit{"kx5199", "1.0.0"};
};

} // namespace Testing
} // namespace Bench
