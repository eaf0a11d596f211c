// Descriptors: the chain of parents below the project, equality and swap.
#include "Bench/ElementDescriptor.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::TestElement;

// The base supplies a small tree below a project: the flow Main, in it the group Group, and in
// that the block Gain.
class ElementDescriptorTest : public ::testing::Test, protected Testing::TestTree
{
};

TEST_F(ElementDescriptorTest, ChainStopsBelowTheProject)
{
    const ElementDescriptor descriptor(block);

    EXPECT_EQ(descriptor.getName(), "Gain");
    EXPECT_EQ(descriptor.getType(), ElementType::Filter);
    EXPECT_TRUE(descriptor.getVersion().isNull());
    const ElementDescriptor& groupLevel = descriptor.getParent();
    EXPECT_EQ(groupLevel.getName(), "Group");
    EXPECT_EQ(groupLevel.getType(), ElementType::FilterGroup);
    const ElementDescriptor& flowLevel = groupLevel.getParent();
    EXPECT_EQ(flowLevel.getName(), "Main");
    // The project isn't part of the chain, so the flow is its last level. Asking for the parent
    // there is still allowed and gives a nameless descriptor of type Project.
    EXPECT_FALSE(flowLevel.hasParent());
    // Past the last level: the project.
    EXPECT_EQ(flowLevel.getParent().getType(), ElementType::Project);
    EXPECT_EQ(flowLevel.getParent().getName(), "");

    const ElementDescriptor flowDescriptor(flow);
    EXPECT_FALSE(flowDescriptor.hasParent());
    // Where a level was reached from makes no difference: the flow described directly equals the
    // last level of the block's chain.
    EXPECT_EQ(flowDescriptor, flowLevel);
}

TEST_F(ElementDescriptorTest, EqualityFollowsNamesTypesAndParents)
{
    TestElement* other = flow->addChild("Other", ElementType::FilterGroup);
    // Has the block's name and type and differs in its parent group alone, so the chain has to be
    // part of the comparison.
    TestElement* namesake = other->addChild("Gain", ElementType::Filter);
    TestElement* groupNamedGain = group->addChild("Gain2", ElementType::FilterGroup);

    // The descriptor holds names and types rather than the element, which is why it can still be
    // compared after the block is destroyed below.
    const ElementDescriptor descriptor(block);
    EXPECT_EQ(descriptor, ElementDescriptor(block));
    EXPECT_NE(descriptor, ElementDescriptor(namesake));
    EXPECT_NE(descriptor, ElementDescriptor(groupNamedGain));
    EXPECT_NE(descriptor, ElementDescriptor(group));

    // Recreated under the same name in the same group: the same description.
    group->destroyChild(block);
    TestElement* recreated = group->addChild("Gain", ElementType::Filter);
    EXPECT_EQ(descriptor, ElementDescriptor(recreated));

    // A renamed group no longer matches the old chain.
    group->setElementName("Renamed");
    // The descriptor keeps the group's name as it was when described. The recreated block now sits
    // under "Renamed", so the chains differ one level up.
    EXPECT_NE(descriptor, ElementDescriptor(recreated));
}

TEST_F(ElementDescriptorTest, SwapExchangesNameTypeAndParentAndSetElementRebuilds)
{
    ElementDescriptor first(block);
    ElementDescriptor second(flow);

    first.swap(second);

    EXPECT_EQ(first, ElementDescriptor(flow));
    EXPECT_EQ(second, ElementDescriptor(block));

    // The old contents described a flow, which has no parent. Setting a group must build the chain
    // anew, with Main above it.
    first.setElement(group);
    EXPECT_EQ(first, ElementDescriptor(group));
    EXPECT_EQ(first.getParent().getName(), "Main");
}

} // namespace
} // namespace Bench
