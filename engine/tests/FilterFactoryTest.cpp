/*
 * Registers block factories with a DynamicFilterFactory and checks which one each request reaches.
 * A request gives type, component, version and policy; hasFactory answers whether it resolves, and
 * createInstance resolves it the same way, then builds a block whose factory getFactory can name
 * afterwards. Destruction goes back through the registry by the block's address, so registration
 * and the record of living blocks are tested as separate state. Failures are checked by exception
 * type, and for unknown or duplicate entries by exact text too.
 */
#include "FlowTestSupport.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <map>

namespace FlowTest
{
namespace
{

using Policy = FactoryResolver::VersionPolicy;

// A block whose constructor fails.
class Unbuildable : public Filter
{
public:
    // Throws once the Filter base is built, so createInstance is left by an exception and has no
    // block to return.
    explicit Unbuildable(const std::string& name) : Filter(name, true)
    {
        throw Poco::IOException("device missing");
    }
    static const char* getTypeName() { return "Unbuildable"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}
};

// Factories of one type from two plug-ins: Q at 1.1.0, then P at 1.0.0 and 1.2.0.
class ResolutionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory registered first, 1.1.0, is neither the lowest nor the highest version, so a
        // resolver that merely took the first entry would fail the UseLowest and UseHighest rows
        // that span components.
        for (AbstractFilterFactory* f : {&q110, &p100, &p120})
            factory.registerFactory(*f);
    }

    // The registry takes factories by reference, and members are destroyed in reverse order, so
    // declaring these before it keeps them alive for as long as it exists.
    FilterFactory<Block> q110{"Q", "1.1.0"};
    FilterFactory<Block> p100{"P", "1.0.0"};
    FilterFactory<Block> p120{"P", "1.2.0"};
    DynamicFilterFactory factory;
};

struct Request
{
    const char* type;
    const char* component;
    const char* version;
    Policy policy;
    const char* expected; // "q110", "p100", "p120" or nullptr for none
};

TEST_F(ResolutionTest, PoliciesPickTheFactoryTheyName)
{
    // The requested version does not bound the policy's choice: P 1.1.0 with UseLowest gives
    // 1.0.0, below the request, while R 0.1.0 with AnyComponent and UseLowest gives 1.0.0, above
    // it. Without AnyComponent the component still binds, so Q 9.0.0 with UseHighest stops at
    // 1.1.0 although P has 1.2.0.
    const Request requests[] = {
        {"Block", "P", "1.0.0", FactoryResolver::Exact, "p100"},
        {"Block", "P", "1.2.0", FactoryResolver::Exact, "p120"},
        {"Block", "P", "1.1.0", FactoryResolver::Exact, nullptr},
        {"Block", "P", "1.1.0", FactoryResolver::UseLowest, "p100"},
        {"Block", "P", "1.1.0", FactoryResolver::UseHighest, "p120"},
        // An exact match wins over the policy's choice.
        {"Block", "P", "1.2.0", FactoryResolver::UseLowest, "p120"},
        {"Block", "P", "1.2.0-dev1", FactoryResolver::Exact, nullptr},
        {"Block", "P", "1.2.0-dev1", FactoryResolver::IgnoreSuffix, "p120"},
        {"Block", "P", "1.1.0", FactoryResolver::AnyComponent, "q110"},
        {"Block", "Q", "1.1.0", FactoryResolver::Exact, "q110"},
        {"Block", "Q", "1.2.0", FactoryResolver::Exact, nullptr},
        {"Block", "Q", "9.0.0", FactoryResolver::UseHighest, "q110"},
        {"Block", "R", "1.0.0", FactoryResolver::Exact, nullptr},
        {"Block", "R", "1.0.0", FactoryResolver::UseHighest, nullptr},
        {"Block", "R", "1.0.0", FactoryResolver::AnyComponent, "p100"},
        {"Block", "R", "9.0.0", FactoryResolver::AnyComponent | FactoryResolver::UseHighest,
         "p120"},
        {"Block", "R", "0.1.0", FactoryResolver::AnyComponent | FactoryResolver::UseLowest, "p100"},
        {"Block", "R", "0.1.0", FactoryResolver::AnyComponent, nullptr},
        // Type names match exactly, case included.
        {"block", "P", "1.0.0", FactoryResolver::Exact, nullptr},
        {"Other", "P", "1.0.0", FactoryResolver::UseHighest, nullptr},
    };
    // A misspelt expected name makes at() throw below, so it cannot pass unnoticed.
    const std::map<std::string, AbstractFilterFactory*> byName = {
        {"q110", &q110}, {"p100", &p100}, {"p120", &p120}};

    for (const Request& r : requests)
    {
        // All rows share the same expectations, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(r.type) + " " + r.component + "-" + r.version + " policy " +
                     std::to_string(r.policy));
        EXPECT_EQ(factory.hasFactory(r.type, r.component, r.version, r.policy),
                  r.expected != nullptr);
        if (!r.expected)
        {
            // The text repeats the request as it was made, suffix included: P, 1.2.0-dev1 and
            // Block give 'P-1.2.0-dev1/Block'.
            expectFailure(
                [&] { factory.createInstance("b", r.type, r.component, r.version, r.policy); },
                "Not found",
                std::string("Factory for filter type '") + r.component + "-" + r.version + "/" +
                    r.type + "' not registered");
            continue;
        }
        Filter& block = factory.createInstance("b", r.type, r.component, r.version, r.policy);
        EXPECT_EQ(block.getName(), "b");
        // Compares addresses, since the block must lead back to the very factory object that was
        // registered.
        EXPECT_EQ(&factory.getFactory(&block), byName.at(r.expected));
        factory.destroyInstance(&block);
        EXPECT_FALSE(factory.hasFactory(&block));
    }
}

// Neither 3.0.0 nor 1.0.0 is registered, so no exact match hides the ordering and the policy alone
// decides.
TEST(VersionOrderTest, SuffixedVersionIsLowerUnlessSuffixesAreIgnored)
{
    FilterFactory<Block> rc{"P", "2.0.0-rc1"};
    FilterFactory<Block> release{"P", "2.0.0"};
    DynamicFilterFactory factory;
    factory.registerFactory(rc);
    factory.registerFactory(release);

    Filter& highest =
        factory.createInstance("a", "Block", "P", "3.0.0", FactoryResolver::UseHighest);
    EXPECT_EQ(&factory.getFactory(&highest), &release);
    Filter& lowest = factory.createInstance("b", "Block", "P", "1.0.0", FactoryResolver::UseLowest);
    EXPECT_EQ(&factory.getFactory(&lowest), &rc);
    // Equal numbers: the earlier factory stays the choice.
    Filter& first = factory.createInstance(
        "c", "Block", "P", "3.0.0", FactoryResolver::UseHighest | FactoryResolver::IgnoreSuffix);
    // With suffixes ignored both factories count as 2.0.0, and rc was registered first. Swapping
    // the two registrations would change this result.
    EXPECT_EQ(&factory.getFactory(&first), &rc);

    for (Filter* f : {&highest, &lowest, &first})
        factory.destroyInstance(f);
}

TEST(DynamicFilterFactoryTest, RegistrationRefusesDuplicatesWithTheirTexts)
{
    FilterFactory<Block> p100{"P", "1.0.0"};
    // A separate object with the same type, component and version: the clash is decided by these
    // three, not by the object's address.
    FilterFactory<Block> sameAgain{"P", "1.0.0"};
    FilterFactory<Block> dev{"P", "1.0.0-dev1"};
    FilterFactory<Block> stranger{"S", "2.1.0"};
    DynamicFilterFactory factory;
    factory.registerFactory(p100);

    expectFailure([&] { factory.registerFactory(p100); }, "Exists",
                  "Factory for filter type 'P-1.0.0/Block' already "
                  "registered");
    expectFailure([&] { factory.registerFactory(sameAgain); }, "Exists",
                  "Factory for filter type 'P-1.0.0/Block' already "
                  "registered");
    // Another suffix is another version.
    factory.registerFactory(dev);
    expectFailure([&] { factory.unregisterFactory(stranger); }, "Not found",
                  "Factory for filter type 'S-2.1.0/Block' not "
                  "registered");

    // The old entry must be gone afterwards, which shows that the call replaces the vector's
    // contents instead of appending.
    std::vector<std::string> types{"stale"};
    factory.enumerateFactoryTypes(types);
    EXPECT_EQ(types, (std::vector<std::string>{"P-1.0.0/Block", "P-1.0.0-dev1/Block"}));

    factory.unregisterFactory(p100);
    factory.enumerateFactoryTypes(types);
    EXPECT_EQ(types, (std::vector<std::string>{"P-1.0.0-dev1/Block"}));
    expectFailure([&] { factory.unregisterFactory(p100); }, "Not found",
                  "Factory for filter type 'P-1.0.0/Block' not "
                  "registered");
}

TEST(DynamicFilterFactoryTest, BlocksNotMadeHereAreRefused)
{
    DynamicFilterFactory factory;
    // Lives on the stack, so a registry that deleted it would corrupt memory; the refusal has to
    // come before any delete.
    Block stray("stray");
    const int destroyed = Block::destroyed;

    // Null is accepted silently, unlike an unknown block, which throws.
    factory.destroyInstance(nullptr);
    EXPECT_FALSE(factory.hasFactory(&stray));
    expectFailure([&] { factory.getFactory(&stray); }, "Not found",
                  "Unexisting factory for this filter");
    expectFailure([&] { factory.destroyInstance(&stray); }, "Not found",
                  "Factory for filter 'stray' not registered");
    EXPECT_EQ(Block::destroyed, destroyed);
}

// Unregistering only ends the lookup for new blocks. The living block stays tied to p100, so the
// factory object must outlive the blocks it made, not just its own registration.
TEST(DynamicFilterFactoryTest, BlocksOutliveTheirFactorysRegistration)
{
    FilterFactory<Block> p100{"P", "1.0.0"};
    DynamicFilterFactory factory;
    factory.registerFactory(p100);
    Filter& block = factory.createInstance("b", "Block", "P", "1.0.0", FactoryResolver::Exact);

    factory.unregisterFactory(p100);
    EXPECT_FALSE(factory.hasFactory("Block", "P", "1.0.0", FactoryResolver::Exact));
    EXPECT_EQ(&factory.getFactory(&block), &p100);

    // The counter is static and other tests raise it too, so only the difference means anything.
    const int before = Block::destroyed;
    factory.destroyInstance(&block);
    EXPECT_EQ(Block::destroyed, before + 1);
}

TEST(DynamicFilterFactoryTest, FailingConstructorLeavesNothingRecorded)
{
    FilterFactory<Unbuildable> unbuildable{"P", "1.0.0"};
    DynamicFilterFactory factory;
    factory.registerFactory(unbuildable);
    // The constructor's own exception type must come through, not one wrapped by the registry.
    EXPECT_THROW(factory.createInstance("u", "Unbuildable", "P", "1.0.0", FactoryResolver::Exact),
                 Poco::IOException);
    // Registered factories stay usable.
    EXPECT_TRUE(factory.hasFactory("Unbuildable", "P", "1.0.0", FactoryResolver::Exact));
}

TEST(DynamicFilterFactoryTest, BadVersionTextIsRefused)
{
    FilterFactory<Block> p100{"P", "1.0.0"};
    DynamicFilterFactory factory;
    factory.registerFactory(p100);
    // An out-of-range number throws instead of counting as no match. This holds under UseHighest
    // too, where p100 could otherwise have been chosen whatever version was asked.
    EXPECT_THROW(factory.hasFactory("Block", "P", "1.256.0", FactoryResolver::Exact),
                 Poco::RangeException);
    EXPECT_THROW(factory.createInstance("b", "Block", "P", "1.256.0", FactoryResolver::UseHighest),
                 Poco::RangeException);
}

TEST(FilterFactoryTest, FactoryNamesItsTypeAndMakesNamedBlocks)
{
    FilterFactory<Source> source{"P", ComponentVersion(1, 2, 3, "dev")};
    EXPECT_STREQ(source.getType(), "Source");
    EXPECT_EQ(source.getComponentName(), "P");
    // The suffix is appended as given, with no dash added: 1, 2, 3 and "dev" make 1.2.3dev.
    EXPECT_EQ(source.getVersion().toString(), "1.2.3dev");

    std::unique_ptr<Filter> block(source.createInstance("s1"));
    EXPECT_EQ(block->getName(), "s1");
    EXPECT_STREQ(block->getType(), source.getType());
    // release() gives up ownership first, otherwise the block would be deleted twice.
    source.destroyInstance(block.release());
    source.destroyInstance(nullptr);

    // The version is checked when the factory is constructed, before any registry sees it.
    EXPECT_THROW(FilterFactory<Source>("P", "1.300.0"), Poco::RangeException);
}

} // namespace
} // namespace FlowTest
