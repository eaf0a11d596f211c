// What the build model's tests share: a fake kit for the generator double's
// device, the environment put back after each test, and an environment
// over the kit made on demand; with KxTestFixture, a project with the test
// device plug-in.
#pragma once

#include "Bench/BuildEnvironment.h"
#include "Bench/Testing/EnvironmentGuard.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/KxTestProject.h"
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

class KxTestFixture : public KestrelBuildFixture
{
protected:
    // A device block in flow with its sensor blocks, none linked yet.
    FilterElement* device(FilterManagerElement* flow, const QString& name = "D")
    {
        return _kx.add(flow, name, "KXTEST");
    }

    KxTestProject _kx{"KestrelBuildTests"};
};

} // namespace Testing
} // namespace Bench
