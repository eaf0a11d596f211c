// The firmware tool bar's module as the application loads it: the real tool
// bar in the main window, on a project with the test device plug-in, the
// Lua engine plug-in and a fake kit whose SDK has one sensor option "acc"
// and one firmware option "rate". Once the device block "D" (with a sensor
// block "S") is adopted, the tool bar has loaded the module into the
// project's Lua engine and published its configuration as "build".
#pragma once

#include "LuaRunner.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/KestrelToolbar.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/EnvironmentGuard.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/KxTestProject.h"
#include "Bench/Testing/LuaPlugin.h"
#include "DeviceIOTest/FakeSysfs.h"
#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptEngine.h"

#include <Poco/Environment.h>

#include <gtest/gtest.h>

#include <string>

// Outside any namespace: the resource functions are declared where they are named.
inline void registerKestrelToolbarResourcesForBindings()
{
    Q_INIT_RESOURCE(KestrelToolbar);
}

namespace BindingTesting
{

inline const char* const KitOptions = "fw-config.version = 1\n"
                                      "fw-config.fw.rate.type.definition = CFG_RATE\n"
                                      "fw-config.fw.rate.name = Rate\n"
                                      "fw-config.fw.rate.values = 10;50\n"
                                      "fw-config.sensor.acc.type.definition = CFG_ACC\n"
                                      "fw-config.sensor.acc.values = OFF;ON\n";

class KestrelToolbarTest : public ::testing::Test
{
protected:
    KestrelToolbarTest()
    {
        registerKestrelToolbarResourcesForBindings();
        Poco::Environment::set("QB_SYSFS_ROOT", _sysfs.root());
        _kit.exportHome();
        _kit.writeSdkProperties(KitOptions);
    }
    ~KestrelToolbarTest() override { delete _toolbar; }

    Bench::Project& project() const { return _kx.project(); }

    // The Lua engine plug-in, which the project's Lua engine comes with.
    void loadLua()
    {
        Bench::Testing::loadLuaPlugin(project(), LUA_PLUGIN_PATH);
        _engine = project().createScriptEngine("lua");
        ASSERT_TRUE(_engine->execute(RunnerCode));
    }

    Bench::KestrelToolbar& toolbar()
    {
        if (!_toolbar)
        {
            _toolbar = new Bench::KestrelToolbar(nullptr);
            _window.addToolBar(_toolbar);
        }
        return *_toolbar;
    }

    // The device block and a sensor block in Main, adopted by the tool bar.
    Bench::BuildConfiguration& adoptDevice()
    {
        _device = _kx.add(_kx.main(), "D", "KXTEST");
        _sensor = _kx.add(_kx.main(), "S", "TestSensor");
        Bench::Testing::KxTestProject::linkDevice(_device, _sensor);
        return *toolbar().getBuildConfiguration();
    }

    // Publishes object to the project's scripts, as the application would.
    template <typename T> void publish(T* object, const char* name)
    {
        project().scriptContext().attachElement(object, typeid(T*), name);
    }

    // After a run, which publishes the context's objects as any script run does.
    std::string run(const std::string& code)
    {
        EXPECT_TRUE(_engine->execute("local _ = 0"));
        return runSnippet(*_engine, code);
    }

    Bench::Testing::EnvironmentGuard _environment;
    Bench::Testing::AnsweringPresenter _presenter;
    DeviceIOTest::FakeSysfs _sysfs;
    Bench::Testing::FakeKit _kit{"kxtest", "1.0.0"};
    Bench::Testing::KxTestProject _kx{"KestrelToolbarBindingTests"};
    Bench::MainWindow _window{&_kx.project(), nullptr};
    Bench::KestrelToolbar* _toolbar = nullptr;
    Util::Scripting::ScriptEngine* _engine = nullptr;
    Bench::FilterElement* _device = nullptr;
    Bench::FilterElement* _sensor = nullptr;
};

} // namespace BindingTesting
