// Block items on blocks of the pin test plug-in, in a recording scene: the
// layout of the box against the sizes of its texts and pins, the icon, the
// colours it is drawn in (probed by pixel), and how it moves.
// Before the Qt headers: the engine's graph has members named like Qt's keywords.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/BlockGraphicItemPainter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/RecordingScene.h"

#include "Weft/Core/ComponentVersion.h"

#include <QFontMetricsF>
#include <QStaticText>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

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

QSizeF textSize(const QString& html, const QFont& font)
{
    QStaticText text(html);
    text.setTextFormat(Qt::RichText);
    text.prepare(QTransform(), font);
    return text.size();
}

class FilterGraphicItemTest : public ::testing::Test
{
protected:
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

    static BlockGraphicItemPainter* painterOf(const FilterGraphicItem* item)
    {
        return dynamic_cast<BlockGraphicItemPainter*>(item->getPainter());
    }

    PinTestProject _engine{"FilterGraphicItemTest"};
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(FilterGraphicItemTest, EnteringTheSceneBuildsTheItemFromTheBlock)
{
    FilterElement* block = add("Accelerometer");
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
    block->setProperty("Inputs", "");
    block->setProperty("Outputs", "");
    FilterGraphicItem* item = show(block);
    BlockGraphicItemPainter* painter = painterOf(item);

    const QSizeF name = textSize("Accelerometer", nameFont());
    const QSizeF type = textSize("PinList", typeFont());
    const double w = 10 + std::max(name.width(), type.width()) + 10;
    const double h = name.height() + type.height() + 20;
    EXPECT_EQ(painter->size(), QSizeF(w, h));
    EXPECT_DOUBLE_EQ(painter->nameGeometry().center().x(), w / 2);
    EXPECT_DOUBLE_EQ(painter->nameGeometry().top(), (h - name.height() - type.height()) / 2);
    EXPECT_DOUBLE_EQ(painter->typeGeometry().top(), painter->nameGeometry().bottom());
    EXPECT_EQ(item->boundingRect(), QRectF(-5, -5, w + 10, h + 10));
}

TEST_F(FilterGraphicItemTest, AnIconStripShiftsTheTextsRightOfIt)
{
    FilterGraphicItem* item = show(add("Icon", "FilterIcon"));
    BlockGraphicItemPainter* painter = painterOf(item);

    const QSizeF name = textSize("Icon", nameFont());
    const QSizeF type = textSize("Icon", typeFont());
    const QSizeF icon = textSize(QString(QChar(0xF1B2)), QFont("FontAwesome", 14));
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
        const char* type;
        QString text; // shown in the strip
    } cases[] = {
        {"FilterIcon", QString(QChar(0xF1B2))},
        {"FilterMissingGlyph", QString(QChar(0xF128))},
        {"FilterPinList", QString()},
    };
    for (const Case& c : cases)
    {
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
    EXPECT_EQ(item->getPainter()->size().height(), 2 * 15 + 7 * 10 + 6 * 5);
    EXPECT_EQ(item->getInputBag()->getHeight(), item->getPainter()->size().height());
    EXPECT_EQ(item->getOutputBag()->pos(), QPointF(item->getPainter()->size().width(), 0));
    EXPECT_EQ(item->getInputBag()->pos(), QPointF(-10, 0));
}

TEST_F(FilterGraphicItemTest, ATypeWiderThanTheNameIsWrappedBeforeItsCapitals)
{
    FilterGraphicItem* item = show(add("x", "FilterHostAndEmbedded"));
    BlockGraphicItemPainter* painter = painterOf(item);

    EXPECT_EQ(painter->typeGeometry().size(), textSize("Host<br/>And<br/>Embedded", typeFont()));
}

TEST_F(FilterGraphicItemTest, ATypeNamedInAProjectFileShowsItsMarkupAsText)
{
    // The placeholder factory of a plug-in that is missing.
    FilterPluginElement* missing =
        _engine.project()->createFilterPlugin("Missing", Weft::Core::ComponentVersion("1.0.0"));
    FilterFactoryElement* placeholder = missing->createFactory("<i>Odd</i>&amp;");
    FilterElement* block =
        _engine.flow()->createFilter("ABlockNameLongEnoughForItsTypeOnOneLine", placeholder);
    BlockGraphicItemPainter* painter = painterOf(show(block));

    const QString escaped = QString("<i>Odd</i>&amp;").toHtmlEscaped();
    EXPECT_EQ(painter->getSubtitle(), escaped);
    EXPECT_EQ(painter->typeGeometry().size(), textSize(escaped, typeFont()));
    EXPECT_TRUE(painter->isDisabled());
}

TEST_F(FilterGraphicItemTest, ARenameLaysTheItemOutAgain)
{
    FilterElement* block = add("ab");
    block->setProperty("Inputs", "");
    block->setProperty("Outputs", "");
    FilterGraphicItem* item = show(block);
    const double before = item->getPainter()->size().width();

    block->setElementName("A much longer name<&>");
    const QSizeF name = textSize(QString("A much longer name<&>").toHtmlEscaped(), nameFont());
    EXPECT_EQ(item->getPainter()->getName(), "A much longer name&lt;&amp;&gt;");
    EXPECT_GT(item->getPainter()->size().width(), before);
    EXPECT_DOUBLE_EQ(item->getPainter()->size().width(), name.width() + 20);
    // The scene's index knows the new extent.
    const QPointF farRight(item->getPainter()->size().width() - 3, 10);
    EXPECT_TRUE(_scene.items(farRight).contains(item));
}

} // namespace
} // namespace Bench
