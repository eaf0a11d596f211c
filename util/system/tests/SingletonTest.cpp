#include "Util/System/Singleton.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/LockableInstance.h"
#include "Util/System/Registry.h"

#include "TestSupport.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

namespace
{

struct Base
{
    virtual ~Base() = default;
    int _base = 0;
};

// The singleton base is not first, so its address differs from the object's.
class Service : public Base, public Util::System::Singleton<Service>
{
};

TEST(SingletonTest, PublishesTheOneObjectOnlyWhileItLives)
{
    EXPECT_EQ(Service::instancePtr(), nullptr);
    EXPECT_THROW(Service::instance(), Poco::NullPointerException);
    {
        Service service;
        EXPECT_EQ(Service::instancePtr(), &service);
        EXPECT_EQ(&Service::instance(), &service);
    }
    EXPECT_EQ(Service::instancePtr(), nullptr);
}

using HostCreate = void* (*)();
using HostDestroy = void (*)(void*);
using ProbeInstance = void* (*)();

TEST(SingletonTest, OneInstanceAcrossLibraries)
{
    // The host library owns the type; the probe is a module linked against it.
    Util::System::DynamicLibrary host(TestSupport::libraryPath("UtilSystemSingletonHost"));
    Util::System::DynamicLibrary probe(TestSupport::modulePath("UtilSystemSingletonProbe"));
    auto create = reinterpret_cast<HostCreate>(host.getSymbol("utilSystemHostCreate"));
    auto destroy = reinterpret_cast<HostDestroy>(host.getSymbol("utilSystemHostDestroy"));
    auto instance = reinterpret_cast<ProbeInstance>(probe.getSymbol("utilSystemProbeInstance"));

    EXPECT_EQ(instance(), nullptr);
    void* service = create();
    EXPECT_EQ(instance(), service);
    destroy(service);
    EXPECT_EQ(instance(), nullptr);
}

TEST(LockableInstanceTest, OwnerLockMakesAContainerSafeAcrossThreads)
{
    Util::System::InheritLockableInstance<std::vector<int>, Poco::Mutex> values;
    auto fill = [&values]()
    {
        for (int i = 0; i < 5000; ++i)
        {
            Poco::Mutex::ScopedLock lock(values.getMutex());
            values.push_back(i);
        }
    };
    std::thread first(fill), second(fill);
    first.join();
    second.join();
    EXPECT_EQ(values.size(), 10000u);
}

TEST(LockableInstanceTest, LockableContainerResolvesToTheOuterLock)
{
    // A registry is lockable itself (with a null mutex); the guard must be the real one.
    using Guarded =
        Util::System::InheritLockableInstance<Util::System::Registry<std::string, int>, Poco::Mutex>;
    Guarded registry;
    static_assert(std::is_same<decltype(registry.getMutex()), Poco::Mutex&>::value,
                  "getMutex must name the outer mutex");
    Guarded::ScopedLock lock(registry.getMutex());
    EXPECT_TRUE(registry.empty());
}

} // namespace
