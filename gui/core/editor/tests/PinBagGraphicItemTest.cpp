// Pin bags on blocks of the pin test plug-in: the pin items follow the
// block's pins and are spread along the edge.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/FilterElement.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/RecordingScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// For 3 this gives "in0,in1,in2", the comma-separated form the "Inputs" property takes.
QString pinNames(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QString("in%1").arg(i);
    return names.join(",");
}

QStringList itemNames(const PinBagGraphicItem& bag)
{
    QStringList names;
    for (PinGraphicItem* item : bag.getPinItems())
        names << item->getElement()->getElementName();
    return names;
}

// Only what the bag reports of its pin items' lives.
EventLog lifeEvents(const EventLog& log)
{
    // rfind with start 0 can match only at the beginning, so this is a test for the prefix. In the
    // tests below 1004 appears when a pin item is added and 1005 when one goes.
    EventLog kept;
    for (const std::string& entry : log)
        if (entry.rfind("scene: 1004", 0) == 0 || entry.rfind("scene: 1005", 0) == 0)
            kept.push_back(entry);
    return kept;
}

class PinBagGraphicItemTest : public ::testing::Test
{
protected:
    // An enabled block with the given input names, and its input bag in the scene.
    PinBagGraphicItem* bagWithInputs(const QString& inputs)
    {
        // Assigning here destroys the block of an earlier call. A test calling this repeatedly has
        // to clear the scene first, so that the old bag goes before its block.
        _block = _engine.block("b");
        // The pins are named before the block is enabled and the bag built, so the bag finds them
        // from the start.
        _block->setProperty("Inputs", inputs.toStdString());
        _block->enable();
        auto* bag = new PinBagGraphicItem(_block.get(), PinBagGraphicItem::InputSide);
        _scene.addItem(bag);
        return bag;
    }

    // The scene comes last and is destroyed first, taking the bags with it while the block and the
    // project still exist.
    PinTestProject _engine{"PinBagGraphicItemTest"};
    std::unique_ptr<FilterElement> _block;
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(PinBagGraphicItemTest, RequiredHeightGrowsWithPinsAndMargins)
{
    // Without pins the height is 0, margins included. Otherwise it is twice the margin, 10 for
    // each pin and the spacing between neighbours: 3 pins with margin 18 need 36 + 30 + 10 = 76.
    struct Case
    {
        int pins;
        double margin;
        double expected; // with a spacing of 5
    } cases[] = {
        {0, 15, 0},  {1, 15, 40}, {2, 15, 55}, {3, 15, 70}, {0, 14, 0},
        {1, 14, 38}, {3, 14, 68}, {2, 18, 61}, {3, 18, 76},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pins << " pins, margin " << c.margin);
        _scene.clear();
        PinBagGraphicItem* bag = bagWithInputs(pinNames(c.pins));
        bag->setMargin(c.margin);
        EXPECT_EQ(bag->requiredHeight(5), c.expected);
        EXPECT_EQ(bag->getPinItems().size(), c.pins);
    }
}

TEST_F(PinBagGraphicItemTest, PinsAreSpreadBetweenTheMargins)
{
    // The first and last centre lie one margin from the ends, normally 15, and the rest are spread
    // evenly: 5 pins on 200 are (185 - 15) / 4 = 42.5 apart. A single pin sits in the middle. On
    // 40 the margin stops at 5, so the step is 30 / 4 = 7.5 and the pins, 10 high, overlap.
    struct Case
    {
        int pins;
        double height;
        std::vector<double> centres;
    } cases[] = {
        {1, 200, {100}},
        {2, 200, {15, 185}},
        {5, 200, {15, 57.5, 100, 142.5, 185}},
        {1, 30, {15}},
        {2, 34, {7, 27}},             // margins shrink to (34 - 20) / 2
        {5, 30, {5, 10, 15, 20, 25}}, // but never below 5
        {5, 40, {5, 12.5, 20, 27.5, 35}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pins << " pins on " << c.height);
        _scene.clear();
        PinBagGraphicItem* bag = bagWithInputs(pinNames(c.pins));
        bag->placeInRect(QRectF(50, 20, 80, c.height));
        // The input bag lies left of the rectangle by the width of a pin: 50 - 10 = 40.
        EXPECT_EQ(bag->pos(), QPointF(40, 20));
        std::vector<double> centres;
        for (PinGraphicItem* item : bag->getPinItems())
        {
            EXPECT_EQ(item->x(), 0);
            centres.push_back(item->y() + item->boundingRect().height() / 2);
        }
        // Comparing doubles exactly works because all centres are multiples of 0.5, which binary
        // fractions hold exactly.
        EXPECT_EQ(centres, c.centres);
    }
}

TEST_F(PinBagGraphicItemTest, ResetGivesAnEmptyBagItsRequiredHeight)
{
    PinBagGraphicItem* bag = bagWithInputs("a,b");
    // Nothing has placed the bag yet, so this is the height it gave itself when built.
    EXPECT_EQ(bag->getHeight(), bag->requiredHeight(5));
    EXPECT_EQ(itemNames(*bag), (QStringList{"a", "b"}));
    EXPECT_EQ(lifeEvents(_log), (EventLog{"scene: 1004 a", "scene: 1004 b"}));
    PinBagGraphicItem outputs(_block.get(), PinBagGraphicItem::OutputSide);
    _scene.addItem(&outputs);
    ASSERT_EQ(outputs.getPinItems().size(), 1);
    EXPECT_EQ(outputs.getPinItems()[0]->getPinType(), PinGraphicItem::OutputPin);
    // The bag is a local variable, so it is taken back from the scene, which owns whatever is
    // added to it.
    _scene.removeItem(&outputs);
}

TEST_F(PinBagGraphicItemTest, PinsCreatedAndDestroyedInTheOwnerGainAndLoseItems)
{
    PinBagGraphicItem* bag = bagWithInputs("a,b");
    // With a height of 100 the outer centres must be 15 and 85. The 5 added to y() below is half a
    // pin's height.
    bag->setHeight(100);
    // Drops the events of a and b being added, so the log holds only what the two changes cause.
    _log.clear();

    _block->setProperty("Inputs", "a,b,c");
    EXPECT_EQ(itemNames(*bag), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(bag->getPinItems()[2]->y() + 5, 85);
    EXPECT_EQ(bag->getPinItems()[2]->parentItem(), bag);
    // With a gone, b moves up to the first place and must also be moved to the first position.
    _block->setProperty("Inputs", "b,c");
    EXPECT_EQ(itemNames(*bag), (QStringList{"b", "c"}));
    EXPECT_EQ(bag->getPinItems()[0]->y() + 5, 15);
    // The dying pin item reports itself, then the bag reports the pin.
    EXPECT_EQ(lifeEvents(_log), (EventLog{"scene: 1004 c", "scene: 1005 a", "scene: 1005 a"}));
}

TEST_F(PinBagGraphicItemTest, ItemsFollowTheBlocksPinOrderNotItsLookUpList)
{
    _block = _engine.block("b");
    // Preparing a and c early puts them in the look-up list before b. A bag that followed that
    // list would show a, c, b.
    _block->prepareEmptyInputPin("a");
    _block->prepareEmptyInputPin("c");
    _block->setProperty("Inputs", "a,b,c");
    _block->enable();
    PinBagGraphicItem bag(_block.get(), PinBagGraphicItem::InputSide);
    _scene.addItem(&bag);
    EXPECT_EQ(itemNames(bag), (QStringList{"a", "b", "c"}));
    _scene.removeItem(&bag);
}

} // namespace
} // namespace Bench
