/*
 * Tests shared libraries at three levels: DynamicLibrary opens one file, DynamicLibraryManager
 * keeps one open library per path, and LibraryWrap binds exports to typed functors. The fixtures
 * are modules from the build. One exports a counter that rises with each call, which shows whether
 * two pointers share a loaded copy and whether an unload really discarded its state. That only
 * works if the module is not mapped when a test starts, so each test has to release what it loads.
 */
#include "Util/System/DynamicLibrary.h"
#include "Util/System/DynamicLibraryManager.h"
#include "Util/System/LibraryWrap.h"

#include "TestSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>

using Util::System::DynamicLibrary;
using Util::System::DynamicLibraryManager;
using Util::System::LibraryWrap;

namespace
{

using CounterNext = int (*)();

const std::string counterName = "UtilSystemCounterModule";

std::string counterPath()
{
    return TestSupport::modulePath(counterName);
}

// Whether the file is mapped in the process right now (asks without loading).
int callCounter(DynamicLibrary& library)
{
    // The cast has to match the export's real signature, since the symbol is only an address. Each
    // call advances the module's own counter, so the result depends on the calls made since it was
    // loaded.
    return reinterpret_cast<CounterNext>(library.getSymbol("utilSystemCounterNext"))();
}

TEST(DynamicLibraryTest, ModulesAreNamedWithTheBuildsSuffix)
{
    EXPECT_EQ(Util::System::getModuleSuffix(), ".so");
    EXPECT_TRUE(Poco::File(counterPath()).exists()) << counterPath();
}

TEST(DynamicLibraryTest, ManagerLoadsOnePathOnceAndReallyUnloads)
{
    const std::string path = counterPath();
    // Fatal, because a copy mapped earlier could have advanced the counter and would stay mapped
    // after the unload below.
    ASSERT_FALSE(TestSupport::isMapped(path));
    DynamicLibraryManager manager;
    DynamicLibrary* first = manager.load(path);
    DynamicLibrary* second = manager.load(path);
    EXPECT_EQ(first, second);
    EXPECT_EQ(callCounter(*first), 1);
    EXPECT_EQ(callCounter(*second), 2);

    // The preset entry shows that enumerate replaces the list and does not append to it.
    std::vector<std::string> paths{"stale"};
    manager.enumerate(paths);
    EXPECT_EQ(paths, std::vector<std::string>{path});

    // One unload releases the file completely: it was opened only once.
    EXPECT_TRUE(manager.unload(path));
    EXPECT_FALSE(TestSupport::isMapped(path));
    EXPECT_FALSE(manager.unload(path));

    // Loaded afresh, its state starts again.
    EXPECT_EQ(callCounter(*manager.load(path)), 1);
}

TEST(DynamicLibraryTest, ManagerDestructionUnloadsEverything)
{
    const std::string path = counterPath();
    {
        // The inner scope leaves the unloading to the manager's destructor alone.
        DynamicLibraryManager manager;
        manager.load(path);
        ASSERT_TRUE(TestSupport::isMapped(path));
    }
    EXPECT_FALSE(TestSupport::isMapped(path));
}

TEST(DynamicLibraryTest, FailedLoadRaisesAndRegistersNothing)
{
    TestSupport::TempDir dir;
    DynamicLibraryManager manager;
    // Two different failures, an absent file and one that is no library, must raise the same
    // exception type and leave no entry.
    EXPECT_THROW(manager.load(dir.file("Missing.so")), Poco::LibraryLoadException);
    const std::string notALibrary = dir.write("Text.so", "not a library");
    EXPECT_THROW(manager.load(notALibrary), Poco::LibraryLoadException);
    std::vector<std::string> paths;
    manager.enumerate(paths);
    EXPECT_TRUE(paths.empty());
}

// A missing symbol must fail the load, not a call much later.
TEST(DynamicLibraryTest, BindsImmediately)
{
    const std::string path = TestSupport::modulePath("UtilSystemUnresolvedModule");
    ASSERT_TRUE(Poco::File(path).exists()) << path;
    try
    {
        DynamicLibrary library(path);
        FAIL() << "a library with an unresolved symbol was loaded";
    }
    catch (const Poco::LibraryLoadException& e)
    {
        // The message must name the symbol; otherwise a load that failed for another reason would
        // pass. The check above that the file exists serves the same end.
        EXPECT_NE(e.message().find("utilSystemNowhereDefined"), std::string::npos) << e.message();
    }
    EXPECT_THROW(LibraryWrap wrap(path), Poco::LibraryLoadException);
    EXPECT_FALSE(TestSupport::isMapped(path));
}

// Symbols of a loaded library stay its own, so two versions of one plug-in
// can live side by side.
TEST(DynamicLibraryTest, KeepsSymbolsLocal)
{
    DynamicLibrary library(counterPath());
    EXPECT_NE(library.getSymbol("utilSystemCounterNext"), nullptr);
    // RTLD_DEFAULT searches the global scope. The library's own handle finds the name and this
    // search does not, so the library was opened with local symbols.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "utilSystemCounterNext"), nullptr);
}

// Binds the counter's export the way the system's wrappers bind theirs.
class CounterWrap : public LibraryWrap
{
public:
    explicit CounterWrap(const std::string& path) : LibraryWrap(path)
    {
        // The base has loaded the library by now, and a missing export makes the construction
        // fail.
        bindFunction("utilSystemCounterNext", next);
    }
    // Aims at the functor that is already bound, to show that a failed binding leaves it usable.
    void bindMissing() { bindFunction("utilSystemNoSuchExport", next); }

    Util::System::Functor<int> next;
};

TEST(LibraryWrapTest, BindsExportsAndNeverThrowsWhenDestroyed)
{
    const std::string path = counterPath();
    {
        CounterWrap wrap(path);
        EXPECT_EQ(wrap.next(), 1);
        try
        {
            wrap.bindMissing();
            FAIL() << "a missing export was bound";
        }
        catch (const Poco::NotFoundException& e)
        {
            EXPECT_NE(e.message().find("utilSystemNoSuchExport"), std::string::npos);
        }
        EXPECT_EQ(wrap.next(), 2) << "a failed binding keeps the previous one";
        // From here on next must not be called: the code it was bound to is no longer mapped.
        wrap.unload();
        EXPECT_FALSE(wrap.isLoaded());
        EXPECT_FALSE(TestSupport::isMapped(path));
    } // destroying an already unloaded wrapper raises nothing
    EXPECT_THROW(LibraryWrap(TestSupport::modulePath("Missing")), Poco::LibraryLoadException);
}

} // namespace
