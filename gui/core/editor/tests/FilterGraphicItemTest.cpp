// Block items on blocks of the pin test plug-in, in a recording scene: the
// layout of the box against the sizes of its texts and pins, the icon, the
// colours it is drawn in (probed by pixel), and how it moves.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/BlockGraphicItemPainter.h"
#include "Bench/ElementEvents.h"
#include "Bench/ExportPinGraphicItemPainter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupGraphicItem.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/Settings.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/SceneImage.h"
#include "Bench/Testing/SceneViewer.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <QFontMetricsF>
#include <QStaticText>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// This font and the next must equal those the painter uses, as the expected sizes in the tests are
// measured with them. A change of the painter's fonts has to be repeated here.
QFont nameFont()
{
    QFont font("Segoe UI", 12);
    font.setWeight(QFont::Bold);
    return font;
}

QFont typeFont()
{
    return QFont("Segoe UI", 11);
}

// Measures a text as the box is expected to, in the fonts of the machine at hand, so the tests
// need no fixed text sizes. The rich text format makes line breaks and escaped characters count as
// they are shown.
QSizeF textSize(const QString& html, const QFont& font)
{
    QStaticText text(html);
    text.setTextFormat(Qt::RichText);
    // The layout must be prepared with the font before the size is read; otherwise the size would
    // be that of a default font.
    text.prepare(QTransform(), font);
    return text.size();
}

class FilterGraphicItemTest : public ::testing::Test
{
protected:
    // Adds a block straight to the flow. The default type takes its pins from the properties
    // Inputs and Outputs, as lists of names separated by commas.
    FilterElement* add(const QString& name, const QString& type = "FilterPinList")
    {
        return _engine.add(_engine.flow(), name, type);
    }

    FilterGraphicItem* show(FilterElement* block)
    {
        auto* item = new FilterGraphicItem(block);
        _scene.addItem(item);
        return item;
    }

    FilterGroupGraphicItem* showGroup(FilterGroupElement* group)
    {
        auto* item = new FilterGroupGraphicItem(group);
        _scene.addItem(item);
        return item;
    }

    // Yields null when the item is drawn by another kind of painter, as an export pin in a flow
    // is. Tests that use the result unchecked rely on an ordinary box.
    static BlockGraphicItemPainter* painterOf(const FilterGraphicItem* item)
    {
        return dynamic_cast<BlockGraphicItemPainter*>(item->getPainter());
    }

    // The engine comes first so that the scene, and the items in it, are destroyed before the
    // elements they show.
    PinTestProject _engine{"FilterGraphicItemTest"};
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(FilterGraphicItemTest, EnteringTheSceneBuildsTheItemFromTheBlock)
{
    FilterElement* block = add("Accelerometer");
    // Properties and position are set before the item exists, so the checks below concern what it
    // reads on entering the scene, not its reaction to changes.
    block->setProperty("Inputs", "x,y");
    block->setPosition(QPoint(40, 30));
    FilterGraphicItem* item = show(block);

    EXPECT_EQ(item->type(), QGraphicsItem::UserType + 2);
    EXPECT_EQ(item->pos(), QPointF(40, 30));
    EXPECT_EQ(item->zValue(), 2);
    EXPECT_EQ(item->getPainter()->getName(), "Accelerometer");
    // The type is the factory's name.
    EXPECT_EQ(item->getPainter()->getSubtitle(), "PinList");
    EXPECT_EQ(item->getInputBag()->getPinItems().size(), 2);
    EXPECT_EQ(item->getOutputBag()->getPinItems().size(), 1);
    // The scene learns of every pin item.
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "scene: 1004 x"), 1);
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "scene: 1004 out"), 1);
}

TEST_F(FilterGraphicItemTest, BoxWithoutPinsFitsItsTextsCentredOnTheBody)
{
    FilterElement* block = add("Accelerometer");
    // Empty lists remove the pins, which could otherwise set the height of the box.
    block->setProperty("Inputs", "");
    block->setProperty("Outputs", "");
    FilterGraphicItem* item = show(block);
    BlockGraphicItemPainter* painter = painterOf(item);

    const QSizeF name = textSize("Accelerometer", nameFont());
    const QSizeF type = textSize("PinList", typeFont());
    // The wider text sets the width. With a name of 100 by 20 and a type of 60 by 18 the box is
    // 120 by 58, the name starts at (58 - 38) / 2 = 10 and the type follows at 30 without a gap.
    const double w = 10 + std::max(name.width(), type.width()) + 10;
    const double h = name.height() + type.height() + 20;
    EXPECT_EQ(painter->size(), QSizeF(w, h));
    EXPECT_DOUBLE_EQ(painter->nameGeometry().center().x(), w / 2);
    EXPECT_DOUBLE_EQ(painter->nameGeometry().top(), (h - name.height() - type.height()) / 2);
    EXPECT_DOUBLE_EQ(painter->typeGeometry().top(), painter->nameGeometry().bottom());
    // The bounding rectangle reaches 5 units beyond the body on each side.
    EXPECT_EQ(item->boundingRect(), QRectF(-5, -5, w + 10, h + 10));
}

TEST_F(FilterGraphicItemTest, AnIconStripShiftsTheTextsRightOfIt)
{
    FilterGraphicItem* item = show(add("Icon", "FilterIcon"));
    BlockGraphicItemPainter* painter = painterOf(item);

    const QSizeF name = textSize("Icon", nameFont());
    const QSizeF type = textSize("Icon", typeFont());
    const QSizeF icon = textSize(QString(QChar(0xF1B2)), QFont("FontAwesome", 14));
    // The strip is a margin of 8 plus the glyph. With a glyph 20 wide and texts 40 wide the strip
    // is 28 and the box 28 + 10 + 40 + 10 = 88. The texts then centre on (88 + 28) / 2 = 58, the
    // middle of what the strip leaves free.
    const double strip = icon.width() + 8;
    const double w = strip + 10 + std::max(name.width(), type.width()) + 10;
    EXPECT_DOUBLE_EQ(painter->size().width(), w);
    EXPECT_DOUBLE_EQ(painter->nameGeometry().center().x(), (w + strip) / 2);
    EXPECT_DOUBLE_EQ(painter->iconGeometry().left(), 8);
    EXPECT_DOUBLE_EQ(painter->iconGeometry().center().y(), painter->size().height() / 2);
}

TEST_F(FilterGraphicItemTest, TheIconIsTheGlyphOfTheBlocksHelpOrAPlaceholderWhenItsFontLacksIt)
{
    struct Case
    {
        // An empty text stands for a block without an icon, which must also take no width.
        const char* type;
        QString text; // shown in the strip
    } cases[] = {
        {"FilterIcon", QString(QChar(0xF1B2))},
        {"FilterMissingGlyph", QString(QChar(0xF128))},
        {"FilterPinList", QString()},
    };
    for (const Case& c : cases)
    {
        // The type is part of the name, so that each block in the flow gets a name of its own.
        BlockGraphicItemPainter* painter = painterOf(show(add(QString("b") + c.type, c.type)));
        EXPECT_EQ(painter->iconText(), c.text) << c.type;
        if (!c.text.isEmpty())
            EXPECT_EQ(painter->iconFont().family(), "FontAwesome") << c.type;
        else
            EXPECT_EQ(painter->iconGeometry().width(), 0) << c.type;
    }
}

TEST_F(FilterGraphicItemTest, ManyPinsMakeTheBoxTallerThanItsTexts)
{
    FilterElement* block = add("b");
    block->setProperty("Inputs", "a,b,c,d,e,f");
    FilterGraphicItem* item = show(block);

    // Six pins at margin 15 with spacing 5.
    EXPECT_EQ(item->getPainter()->size().height(), 2 * 15 + 6 * 10 + 5 * 5);
    // A pin added later grows the box again.
    block->setProperty("Inputs", "a,b,c,d,e,f,g");
    // With seven pins it is 30 + 70 + 30 = 130. The item is already in the scene, so the change of
    // the property alone has to trigger the new layout.
    EXPECT_EQ(item->getPainter()->size().height(), 2 * 15 + 7 * 10 + 6 * 5);
    EXPECT_EQ(item->getInputBag()->getHeight(), item->getPainter()->size().height());
    // The output bag starts at the right edge of the box, so it has to move when the width
    // changes. The input bag stands 10 units left of the box.
    EXPECT_EQ(item->getOutputBag()->pos(), QPointF(item->getPainter()->size().width(), 0));
    EXPECT_EQ(item->getInputBag()->pos(), QPointF(-10, 0));
}

TEST_F(FilterGraphicItemTest, ATypeWiderThanTheNameIsWrappedBeforeItsCapitals)
{
    FilterGraphicItem* item = show(add("x", "FilterHostAndEmbedded"));
    BlockGraphicItemPainter* painter = painterOf(item);

    // The name is a single letter, so the type is the wider text. The breaks come before each
    // capital but the first, giving three lines.
    EXPECT_EQ(painter->typeGeometry().size(), textSize("Host<br/>And<br/>Embedded", typeFont()));
}

TEST_F(FilterGraphicItemTest, ATypeNamedInAProjectFileShowsItsMarkupAsText)
{
    // The placeholder factory of a plug-in that is missing.
    FilterPluginElement* missing =
        _engine.project()->createFilterPlugin("Missing", Weft::Core::ComponentVersion("1.0.0"));
    // The name holds both a tag and an entity. Unescaped, the word would turn italic and the
    // entity would shrink to a bare ampersand.
    FilterFactoryElement* placeholder = missing->createFactory("<i>Odd</i>&amp;");
    // The long block name keeps the type narrower than the name, so the type is not wrapped and
    // can be compared with the size of one line.
    FilterElement* block =
        _engine.flow()->createFilter("ABlockNameLongEnoughForItsTypeOnOneLine", placeholder);
    BlockGraphicItemPainter* painter = painterOf(show(block));

    const QString escaped = QString("<i>Odd</i>&amp;").toHtmlEscaped();
    EXPECT_EQ(painter->getSubtitle(), escaped);
    EXPECT_EQ(painter->typeGeometry().size(), textSize(escaped, typeFont()));
    // A block made from a placeholder factory counts as disabled from the start.
    EXPECT_TRUE(painter->isDisabled());
}

TEST_F(FilterGraphicItemTest, ARenameLaysTheItemOutAgain)
{
    FilterElement* block = add("ab");
    block->setProperty("Inputs", "");
    block->setProperty("Outputs", "");
    FilterGraphicItem* item = show(block);
    // The width has to be stored as a number now, since the painter lays itself out again on the
    // rename.
    const double before = item->getPainter()->size().width();

    block->setElementName("A much longer name<&>");
    const QSizeF name = textSize(QString("A much longer name<&>").toHtmlEscaped(), nameFont());
    EXPECT_EQ(item->getPainter()->getName(), "A much longer name&lt;&amp;&gt;");
    EXPECT_GT(item->getPainter()->size().width(), before);
    // Without pins or icon the name alone sets the width, plus a margin of 10 on each side.
    EXPECT_DOUBLE_EQ(item->getPainter()->size().width(), name.width() + 20);
    // The scene's index knows the new extent.
    const QPointF farRight(item->getPainter()->size().width() - 3, 10);
    // The point lies 3 units inside the new right edge. A scene that still used the old, narrower
    // extent would not find the item there.
    EXPECT_TRUE(_scene.items(farRight).contains(item));
}

// Blocks of the four fill colours, side by side, each shown by its item.
TEST_F(FilterGraphicItemTest, TheFillFollowsWhereTheBlockRuns)
{
    const Settings& settings = Settings::instance();
    // A group counts as mixed through its contents, one host block and one embedded block. That is
    // a different colour from a single block whose type runs on both.
    FilterGroupElement* mixed = _engine.flow()->createGroup("mixed");
    _engine.add(mixed, "host", "FilterPinList");
    _engine.add(mixed, "embedded", "FilterIntPins");
    // The base class is used because the cases hold both block items and a group item.
    struct Case
    {
        QGraphicsItem* item;
        QColor fill;
    } cases[] = {
        {show(add("host", "FilterPinList")), settings.get_colors_defaultPureHostFilter()},
        {show(add("embedded", "FilterIntPins")), settings.get_colors_defaultPureEmbeddedFilter()},
        {show(add("both", "FilterHostAndEmbedded")),
         settings.get_colors_defaultHostAndEmbeddedFilter()},
        {showGroup(mixed), settings.get_colors_defaultMixedFilter()},
    };
    double y = 0;
    for (const Case& c : cases)
    {
        // The items would all sit at the origin. Stacking them with a gap of 20 keeps one from
        // covering the probed pixel of another, so all are placed before the first picture is
        // taken.
        c.item->setPos(0, y);
        y += c.item->boundingRect().height() + 20;
    }
    for (const Case& c : cases)
    {
        const Testing::SceneImage image(_scene, c.item->sceneBoundingRect());
        // Inside the frame, below the texts.
        const QSizeF body = c.item->shape().boundingRect().size();
        // The probe is 8 units left of and 7 above the lower right corner. Item coordinates are
        // mapped to the scene because the items are stacked.
        EXPECT_EQ(image.at(c.item->mapToScene(body.width() - 8, body.height() - 7)), c.fill)
            << c.item->type() << " at " << c.item->y();
    }
}

TEST_F(FilterGraphicItemTest, TextsAreBlackOnALightFillAndLightGreyOnADarkOne)
{
    const QColor black(0, 0, 0);
    const QColor grey(230, 230, 230);
    // The text turns black only when the brightness is above 127.5. For (22, 206, 0) it is 6.578 +
    // 120.922 = 127.5, which still gives grey; one more step of red gives 127.799 and black.
    struct Case
    {
        QColor fill;
        QColor text;
    } cases[] = {
        {QColor(255, 255, 179), black},
        {QColor(0, 0, 128), grey},
        // 0.299 R + 0.587 G + 0.114 B is exactly half of 255 here.
        {QColor(22, 206, 0), grey},
        {QColor(23, 206, 0), black},
    };
    FilterGraphicItem* item = show(add("Name", "FilterPinList"));
    BlockGraphicItemPainter* painter = painterOf(item);
    for (const Case& c : cases)
    {
        // The colour is set on the painter directly, so one item serves all cases whatever the
        // settings say.
        painter->setFillColor(c.fill);
        const Testing::SceneImage image(_scene, item->sceneBoundingRect());
        // Smoothed glyph edges blend text and fill. The pixel farthest from the fill is therefore
        // taken as the text colour, with a small tolerance.
        EXPECT_PRED3(Testing::sameColor, image.farthestFrom(c.fill, painter->nameGeometry()),
                     c.text, 2)
            << c.fill.name().toStdString();
    }
}

TEST_F(FilterGraphicItemTest, TheFrameTakesTheFlowColourOrTheSelectionColour)
{
    FilterManagerElement* flow = _engine.flow();
    // The flow keeps its colour within bounds: what it keeps is what shows.
    const auto flowColour = [flow] { return QColor(flow->getPropertyValue("Color").c_str()); };
    flow->setProperty("Color", "#3060c0");
    const QColor blue = flowColour();
    FilterGraphicItem* first = show(add("first"));
    FilterGraphicItem* second = show(add("second"));
    // Moved down so that the two blocks do not overlap and each frame can be probed.
    second->setPos(0, 150);
    // Probes the middle of the top edge, 1 unit inside the box. The scene is rendered anew on each
    // call, so every check sees the current state.
    const auto frameOf = [this](FilterGraphicItem* item)
    {
        const Testing::SceneImage image(_scene, item->sceneBoundingRect());
        return image.at(item->mapToScene(item->getPainter()->size().width() / 2, 1));
    };
    EXPECT_EQ(frameOf(first), blue);

    first->setSelected(true);
    EXPECT_EQ(frameOf(first), Settings::instance().get_colors_selection());
    // Selection also raises the item from 2 to 6, above blocks that are not selected.
    EXPECT_EQ(first->zValue(), 6);

    // One change of the flow's colour recolours every block of the flow.
    flow->setProperty("Color", "#20a050");
    const QColor green = flowColour();
    // The flow may adjust the colours it is given. If both ended up equal, the checks below could
    // not tell a recoloured frame from an old one.
    ASSERT_NE(green, blue);
    EXPECT_EQ(frameOf(second), green);
    first->setSelected(false);
    // The first block was selected while the flow changed colour, so its frame must come back in
    // the new colour and not in the blue it had before.
    EXPECT_EQ(frameOf(first), green);
    EXPECT_EQ(first->zValue(), 2);
}

TEST_F(FilterGraphicItemTest, ABlockWithoutEngineBlockIsHatchedUntilItIsEnabled)
{
    FilterElement* block = add("block");
    FilterGraphicItem* item = show(block);
    BlockGraphicItemPainter* painter = painterOf(item);
    const QColor fill = Settings::instance().get_colors_defaultPureHostFilter();
    // A patch of the body away from frame and texts, one hatch period wide.
    const auto patch = [&]
    {
        const QSizeF body = painter->size();
        // The patch ends 6 units from the right edge and 5 from the bottom, which keeps it clear
        // of the frame. Its size is read on each call, so it follows the box.
        return QRectF(body.width() - 18, body.height() - 17, 12, 12);
    };
    const auto hatched = [&]
    {
        const Testing::SceneImage image(_scene, item->sceneBoundingRect());
        // Both conditions are needed: the lighter colour has to appear and the plain fill has to
        // be gone from the patch.
        return image.contains(fill.light(120), patch()) && !image.contains(fill, patch(), 0);
    };
    // Checked first, so that the result after disabling is known to come from disabling.
    EXPECT_FALSE(hatched());

    block->disable();
    EXPECT_TRUE(painter->isDisabled());
    EXPECT_TRUE(hatched());

    block->enable();
    EXPECT_FALSE(painter->isDisabled());
    EXPECT_FALSE(hatched());
}

TEST_F(FilterGraphicItemTest, AnExportPinBlockInAFlowIsDrawnAsAnArrow)
{
    FilterGraphicItem* inFlow = show(add("pin", "ExportPin"));
    FilterGroupElement* group = _engine.flow()->createGroup("g");
    // The same type is shown twice, and only the parent differs: directly in the flow it becomes
    // an arrow, in a group it stays an ordinary box.
    FilterGraphicItem* inGroup = show(_engine.add(group, "pin", "ExportPin"));

    auto* arrow = dynamic_cast<ExportPinGraphicItemPainter*>(inFlow->getPainter());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getLabelPlacement(), ExportPinGraphicItemPainter::LabelBelow);
    EXPECT_EQ(arrow->size(), QSizeF(36, 36));
    EXPECT_NE(painterOf(inGroup), nullptr);
}

// Writes the moves of one element into the log that the scene also writes to, so that the order
// between the two can be read from a single list. The element and the log must outlive it.
class MoveLog : public ElementObserver
{
public:
    MoveLog(ElementBase* element, EventLog& log) : _element(element), _log(log)
    {
        _element->attachObserver(this);
    }
    // Without this the element would go on notifying an observer that no longer exists.
    ~MoveLog() override { _element->detachObserver(this); }

    void elementEvent(const ElementEvent& event) override
    {
        // The tests run from left to right, and each cast depends on the one before: the hint is
        // read only from a change event, and the move event below is assumed only after the move
        // hint.
        if (event.getElement() == _element && event.type() == ChangeEventType &&
            static_cast<const ChangeElementEvent&>(event).hint() == MoveChangeHint)
        {
            const QPoint p =
                static_cast<const MoveElementEvent&>(event).getMoveableElement()->getPosition();
            _log.push_back("element: " + std::to_string(p.x()) + "," + std::to_string(p.y()));
        }
    }

private:
    ElementBase* _element;
    EventLog& _log;
};

// The move reports and the element's moves, in order.
EventLog moves(const EventLog& log)
{
    // Searching backwards from position 0 can match only at the start, which makes it a test for a
    // prefix. Other scene reports are dropped, so reports and moves can be compared pairwise.
    EventLog kept;
    for (const std::string& entry : log)
        if (entry == "scene: 1000" || entry.rfind("element:", 0) == 0)
            kept.push_back(entry);
    return kept;
}

TEST_F(FilterGraphicItemTest, ADragMovesTheBlockToWholeNumbersAndAnUndoMovesItBack)
{
    FilterElement* block = add("block");
    QUndoStack stack;
    // The block is added before the undo engine exists, so the drag is the only step on the stack
    // later.
    UndoEngine undo(_engine.project(), stack);
    FilterGraphicItem* item = show(block);
    MoveLog moved(block, _log);
    // Each view pixel is 2/3 of a scene unit.
    Testing::SceneViewer viewer(_scene, 1.5);
    _log.clear();

    const QPointF grip(20, 20);
    // The drag covers 20 by 10 view pixels, about 13.33 by 6.67 scene units, so a position that
    // was not rounded would not be whole.
    viewer.drag({grip, grip + QPointF(20 / 1.5, 10 / 1.5)});
    const QPointF after = item->pos();
    EXPECT_EQ(after, QPointF(after.toPoint()));
    EXPECT_NE(after, QPointF(0, 0));
    EXPECT_EQ(block->getPosition(), after.toPoint());
    // The scene hears of each step before the element takes it.
    const EventLog steps = moves(_log);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(steps.empty());
    // The entries come in pairs, the report at an even index and the element's move right after
    // it. The size is asserted before the second entry is read, as a report without its move would
    // end the list early.
    for (std::size_t i = 0; i < steps.size(); i += 2)
    {
        EXPECT_EQ(steps[i], "scene: 1000");
        ASSERT_LT(i + 1, steps.size());
        EXPECT_EQ(steps[i + 1].rfind("element:", 0), 0u);
    }

    // One step, as the drag moved once.
    ASSERT_EQ(stack.count(), 1);
    _log.clear();
    stack.undo();
    EXPECT_EQ(item->pos(), QPointF(0, 0));
    // The undo moves the element and the item follows, but no move is reported to the scene,
    // unlike during a drag.
    EXPECT_EQ(moves(_log), (EventLog{"element: 0,0"}));
    // The count stays at one and the index drops to 0: the step is kept for a redo, and the undo
    // has not recorded a step of its own.
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.index(), 0);
}

} // namespace
} // namespace Bench
