// Paths and display names of elements inside a custom sensor flow, on a
// project tree built in code.
#include "Bench/ObjectToString.h"

#include "Bench/ElementRole.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::TestElement;

// Project / Main / Fusion (custom sensor flow) / Gain / out,
//                         Fusion / Inner (group) / Scale,
//          Main / Outside
struct FusionProject
{
    // Members initialise in declaration order and each one calls addChild on an earlier one, so a
    // parent has to stay above its children. The root is held by value; the rest are plain
    // pointers that nothing here deletes.
    TestElement project{"Project", ElementType::Project};
    TestElement* flow = project.addChild("Main", ElementType::FilterManager);
    TestElement* fusion = flow->addChild("Fusion", ElementType::EmbeddableGroup);
    TestElement* gain = fusion->addChild("Gain", ElementType::Filter);
    TestElement* out = gain->addChild("out", ElementType::RealOutputPin);
    TestElement* inner = fusion->addChild("Inner", ElementType::FilterGroup);
    TestElement* scale = inner->addChild("Scale", ElementType::Filter);
    TestElement* outside = flow->addChild("Outside", ElementType::Filter);
};

TEST(ObjectToStringTest, NamesRelativeToTheCustomSensorFlow)
{
    FusionProject p;
    const struct
    {
        const TestElement* element;
        // The short forms drop the name of the custom sensor flow and the long forms keep it:
        // Scale reads "Inner.Scale" against "Fusion.Inner.Scale". Fusion itself therefore has an
        // empty short path. Outside and Main have no such flow above them, so both forms agree,
        // and Outside is not prefixed with "Main".
        const char* shortPath;
        const char* path;
        const char* shortDisplayName;
        const char* displayName;
    } cases[] = {
        {p.gain, "Gain", "Fusion.Gain", "block 'Gain'", "block 'Fusion.Gain'"},
        {p.out, "Gain.out", "Fusion.Gain.out", "output pin 'Gain.out'",
         "output pin 'Fusion.Gain.out'"},
        {p.scale, "Inner.Scale", "Fusion.Inner.Scale", "block 'Inner.Scale'",
         "block 'Fusion.Inner.Scale'"},
        {p.fusion, "", "Fusion", "custom sensor flow ''", "custom sensor flow 'Fusion'"},
        {p.outside, "Outside", "Outside", "block 'Outside'", "block 'Outside'"},
        {p.flow, "Main", "Main", "flow 'Main'", "flow 'Main'"},
    };
    for (const auto& c : cases)
    {
        const QString name = c.element->getElementName();
        EXPECT_EQ(EmbShortPath(c.element).toString(), c.shortPath) << name.toStdString();
        EXPECT_EQ(EmbPath(c.element).toString(), c.path) << name.toStdString();
        const EmbShortDisplayName shortName(c.element);
        // Calling through the base reference checks that code knowing only ObjectToString still
        // gets the short display name.
        const ObjectToString& asBase = shortName;
        EXPECT_EQ(asBase.toString(), c.shortDisplayName) << name.toStdString();
        EXPECT_EQ(EmbDisplayName(c.element).toString(), c.displayName) << name.toStdString();
    }
}

TEST(ObjectToStringTest, FindsTheNearestCustomSensorFlow)
{
    FusionProject p;
    // A second custom sensor flow below Fusion: for Deep the search has to stop at Nested instead
    // of going on up to Fusion.
    TestElement* nested = p.inner->addChild("Nested", ElementType::EmbeddableGroup);
    TestElement* deep = nested->addChild("Deep", ElementType::Filter);
    // Element and expected result. A custom sensor flow is its own nearest one; an element outside
    // any, and a null element, give null.
    const std::pair<ElementBase*, ElementBase*> cases[] = {
        {p.scale, p.fusion}, {p.fusion, p.fusion}, {p.out, p.fusion},
        {deep, nested},      {p.outside, nullptr}, {nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findEmbeddableGroup(c.first), c.second);
    // Names start at the nearest flow, so neither Fusion nor Inner shows up.
    EXPECT_EQ(EmbDisplayName(deep).toString(), "block 'Nested.Deep'");
    EXPECT_EQ(EmbShortPath(nested).toString(), "");
}

} // namespace
} // namespace Bench
