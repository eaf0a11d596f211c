#include "Util/System/Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Util::System::Registry;

namespace
{

// Counts its live objects, to see which ones a registry deletes.
struct Item
{
    explicit Item(int* live) : _live(live) { ++*_live; }
    ~Item() { --*_live; }
    int* _live;
};

using OwningRegistry = Registry<std::string, Item, 1>;
using PlainRegistry = Registry<std::string, Item, 0>;

std::vector<std::string> keysOf(const OwningRegistry& registry)
{
    std::vector<std::string> keys{"stale"};
    registry.enumerate(keys);
    return keys;
}

TEST(RegistryTest, KeepsInsertionOrderAcrossRemoval)
{
    int live = 0;
    OwningRegistry registry;
    for (const char* key : {"c", "a", "b"})
        ASSERT_TRUE(registry.registerItem(key, new Item(&live)));
    EXPECT_EQ(keysOf(registry), (std::vector<std::string>{"c", "a", "b"}));

    EXPECT_TRUE(registry.unregisterItem("c"));
    EXPECT_EQ(keysOf(registry), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(live, 2);

    // Re-registering moves a key to the end.
    EXPECT_TRUE(registry.registerItem("c", new Item(&live)));
    std::vector<std::string> iterated;
    for (const auto& entry : registry)
        iterated.push_back(entry.first);
    EXPECT_EQ(iterated, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RegistryTest, DuplicateKeyIsRefusedAndTheRefusedItemStaysTheCallers)
{
    int live = 0;
    OwningRegistry registry;
    Item* first = new Item(&live);
    ASSERT_TRUE(registry.registerItem("Filter", first));

    auto refused = std::make_unique<Item>(&live);
    EXPECT_FALSE(registry.registerItem("Filter", refused.get()));
    EXPECT_EQ(live, 2) << "the refused item must not be deleted";
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.findKey("Filter")->second, first);

    // Keys are compared exactly.
    EXPECT_EQ(registry.findKey("filter"), registry.end());
    EXPECT_TRUE(registry.registerItem("filter", refused.release()));
    EXPECT_EQ(registry.size(), 2u);
}

TEST(RegistryTest, OwningRegistryDeletesAndPlainOneNever)
{
    int live = 0;
    {
        OwningRegistry registry;
        registry.registerItem("a", new Item(&live));
        registry.registerItem("b", new Item(&live));
        registry.registerItem("c", new Item(&live));
        EXPECT_TRUE(registry.unregisterItem("a"));
        EXPECT_EQ(live, 2);
        EXPECT_FALSE(registry.unregisterItem("a"));
        registry.clear();
        EXPECT_EQ(live, 0);
        EXPECT_TRUE(registry.empty());
        registry.registerItem("d", new Item(&live));
    }
    EXPECT_EQ(live, 0) << "destruction deletes what is left";

    Item kept(&live);
    {
        PlainRegistry registry;
        registry.registerItem("kept", &kept);
        EXPECT_TRUE(registry.unregisterItem("kept"));
        registry.registerItem("kept", &kept);
        registry.clear();
        registry.registerItem("kept", &kept);
    }
    EXPECT_EQ(live, 1);
}

} // namespace
