// One more pin on each selected element of a real project with running
// flows: exported pins on groups, numbered pins on blocks, nothing elsewhere.
#include "Weft/Core/FilterManager.h"

#include "Bench/ElementPins.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Bench
{
namespace
{

template <class Pin> QStringList pinNamesOf(const QList<Pin*>& pins)
{
    QStringList names;
    for (const Pin* pin : pins)
        names << pin->getElementName();
    return names;
}

TEST(ElementPinsTest, EachElementGetsOneMorePinOfItsKind)
{
    const struct
    {
        const char* what;
        std::function<void(const QList<ElementBase*>&)> add;
        bool outputs;
        QStringList groupPins;
        QStringList blockPins;
        QStringList plainPins;
        const char* newPin;
    } cases[] = {
        {"inputs",
         ElementHelpers::addInputPinOnElements,
         false,
         {"in", "in2", "in3"},
         {"gate", "in#1", "aux#1", "in#2", "in#3"},
         {"in"},
         "in#3"},
        {"outputs",
         ElementHelpers::addOutputPinOnElements,
         true,
         {"out", "out2"},
         {"total", "out#1", "tap#1", "out#2"},
         {"out"},
         "out#2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Testing::PinTestProject pins("BenchElementPinsTest");
        pins.startFlows();
        FilterGroupElement* group = pins.flow()->createGroup("G");
        group->createInputPin("in");
        group->createInputPin("in2");
        group->createOutputPin("out");
        FilterElement* numbered = pins.add(pins.flow(), "v", "FilterVariadic");
        numbered->setProperty("InputCount", "2");
        FilterElement* plain = pins.add(pins.flow(), "p");
        SlideElement* slide = pins.project()->createSlide("S");

        c.add({group, numbered, plain, slide, pins.project()});

        if (c.outputs)
        {
            EXPECT_EQ(pinNamesOf(group->getOutputPins()), c.groupPins);
            EXPECT_EQ(pinNamesOf(numbered->getOutputPins()), c.blockPins);
            EXPECT_EQ(pinNamesOf(plain->getOutputPins()), c.plainPins);
            EXPECT_EQ(numbered->getPropertyValue("TapCount"), "1");
        }
        else
        {
            EXPECT_EQ(pinNamesOf(group->getInputPins()), c.groupPins);
            EXPECT_EQ(pinNamesOf(numbered->getInputPins()), c.blockPins);
            EXPECT_EQ(pinNamesOf(plain->getInputPins()), c.plainPins);
            EXPECT_EQ(numbered->getPropertyValue("AuxCount"), "1");
        }
        // The engine block made the pin.
        if (c.outputs)
            EXPECT_TRUE(numbered->getOutputPin(c.newPin)->isValid());
        else
            EXPECT_TRUE(numbered->getInputPin(c.newPin)->isValid());
        EXPECT_TRUE(pins.main().isStarted());
    }
}

} // namespace
} // namespace Bench
