/*
 * Shows one block of a flow and keeps its painter in step with the block element. The kind of
 * painter is chosen once, at construction. reset() loads the whole state from the element, while
 * elementEvent() refreshes just the part an event touches. Both use _bUpdating, the flag that
 * keeps position changes from echoing between item and element.
 */
#include "Bench/FilterGraphicItem.h"

#include "Bench/BlockGraphicItemPainter.h"
#include "Bench/ElementEvents.h"
#include "Bench/ExportPinGraphicItemPainter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/GroupLevels.h"
#include "Bench/ItemColors.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/ScopedModifier.h"

namespace Bench
{

namespace
{

QString factoryName(const FilterElement* block)
{
    // A block without a factory yields an empty string, which gives it an empty subtitle and lets
    // makePainter() fall through to the ordinary block look.
    const FilterFactoryElement* factory = block->getFactory();
    return factory ? factory->getElementName() : QString();
}

// An exported pin block placed directly in a flow looks like a group's export pin.
GraphicItemPainter* makePainter(FilterElement* block)
{
    // Both conditions must hold: an "ExportPin" block whose parent is a flow gets the arrow, while
    // the same block inside a group gets the ordinary painter.
    const ElementBase* parent = block->tryGetParent();
    const QString type = factoryName(block);
    if (parent && parent->is(ElementType::FilterManager) &&
        (type == "ExportPin" || type == "StringExportPin"))
        return new ExportPinGraphicItemPainter();
    return new BlockGraphicItemPainter(false);
}

} // namespace

// makePainter() runs before the base class is constructed, so it works from the element alone. A
// later factory change updates the subtitle but not the kind of painter.
FilterGraphicItem::FilterGraphicItem(FilterElement* block)
    : BlockGraphicItemBase(block, block, block, block->getFilterManager(), makePainter(block))
{
}

FilterGraphicItem::~FilterGraphicItem() = default;

int FilterGraphicItem::type() const
{
    return GraphicItemType::Filter;
}

FilterElement* FilterGraphicItem::getElement() const
{
    // The cast holds because the constructor accepts nothing but a FilterElement.
    return static_cast<FilterElement*>(GraphicItemBase::getElement());
}

void FilterGraphicItem::updateBorder()
{
    _pPainter->setBorderColor(flowColor(getElement()->getFilterManager()));
}

void FilterGraphicItem::reset()
{
    ScopedModifier<1> updating(_bUpdating);
    FilterElement* block = getElement();
    // Qt has to hear of a geometry change while the old bounds are still in force, so this
    // precedes the painter updates.
    prepareGeometryChange();
    // Escaping makes a name such as a<b show literally instead of being read as markup.
    _pPainter->setName(block->getElementName().toHtmlEscaped());
    // Placeholder factories of missing plug-ins take their name from the
    // project file: escaped like the name, or markup in it would show.
    _pPainter->setSubtitle(factoryName(block).toHtmlEscaped());
    updateBorder();
    _pPainter->setDisabled(block->getInternal() == nullptr);
    setPos(block->getPosition());
    // No relayout is requested here because updateLayout() follows anyway.
    updateIcon(false);
    updateLayout();
    update();
}

void FilterGraphicItem::updateIcon(bool relayout)
{
    FilterElement* block = getElement();
    const QPair<QChar, QString> icon = block->getMetadata().getFontIcon();
    // Must be worked out before setIcon() overwrites the glyph and font it compares with.
    const bool changed =
        icon.first != _pPainter->getIconGlyph() || icon.second != _pPainter->getIconFontFamily();
    _pPainter->setIcon(icon.first, icon.second);
    // The fill follows the running mode, so it is set even when the icon is unchanged.
    _pPainter->setFillColor(runningModeColor(block->getRunningMode()));
    if (changed && relayout)
        updateLayout();
    update();
}

void FilterGraphicItem::updateTooltip()
{
    // Runs when the scene asks for help on the item, so the text is built on demand and needs no
    // refresh on element events.
    setToolTip(FilterLevel().getData(getElement(), 0, Qt::ToolTipRole).toString());
}

void FilterGraphicItem::elementEvent(const ElementEvent& event)
{
    FilterElement* block = getElement();
    ElementBase* element = event.getElement();
    if (element == block)
    {
        switch (event.type())
        {
        case RenameEventType:
            prepareGeometryChange();
            _pPainter->setName(block->getElementName().toHtmlEscaped());
            updateLayout();
            break;
        case ChangeFactoryEventType:
            prepareGeometryChange();
            _pPainter->setSubtitle(factoryName(block).toHtmlEscaped());
            updateLayout();
            break;
        case ChangeEventType:
            if (static_cast<const ChangeElementEvent&>(event).hint() == MoveChangeHint)
                followPosition(block, _bUpdating);
            break;
        case EnabledEventType:
            _pPainter->setDisabled(false);
            // Lays out again only if the glyph or its font family differs from what the painter
            // holds.
            updateIcon(true);
            break;
        case DisablingEventType:
            _pPainter->setDisabled(true);
            update();
            break;
        default:
            break;
        }
        return;
    }
    if (!isPropertyChange(event))
        return;
    // The border takes its colour from the flow, so a property change on the flow matters here
    // too. A block without a flow matches nothing.
    const ElementBase* flow = block->getFilterManager();
    if (isPropertyChangeOf(event, flow))
    {
        updateBorder();
        update();
    }
}

} // namespace Bench
