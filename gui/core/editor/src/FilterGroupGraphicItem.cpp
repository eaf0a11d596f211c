/*
 * Shows a nested group as a single block in the scene of its container. reset() loads name,
 * colours, icon, enabled state and position from the group element, and elementEvent() then
 * applies single changes. The border colour comes from the owning flow and the fill from the
 * group's own running mode, so events from two different elements have to be watched.
 */
#include "Bench/FilterGroupGraphicItem.h"

#include "Bench/BlockGraphicItemPainter.h"
#include "Bench/ElementEvents.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/GroupLevels.h"
#include "Bench/ItemColors.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/ScopedModifier.h"

namespace Bench
{

namespace
{

// Both glyphs are private-use code points, so they mean something only together with the
// "FontAwesome" family passed to setIcon().
const char16_t GroupGlyph = 0xF247;
const char16_t EmbeddableGroupGlyph = 0xF0C3;
const double InputBagMargin = 18;

} // namespace

FilterGroupGraphicItem::FilterGroupGraphicItem(FilterGroupElement* group)
    : BlockGraphicItemBase(group, group, group, group->getFilterManager(),
                           new BlockGraphicItemPainter(true))
{
    _pInputBag->setMargin(InputBagMargin);
}

FilterGroupGraphicItem::~FilterGroupGraphicItem() = default;

int FilterGroupGraphicItem::type() const
{
    return GraphicItemType::FilterGroup;
}

FilterGroupElement* FilterGroupGraphicItem::getElement() const
{
    return static_cast<FilterGroupElement*>(GraphicItemBase::getElement());
}

void FilterGroupGraphicItem::updateColors()
{
    // Only reset() needs both colours at once. elementEvent() sets the one that its event affects.
    FilterGroupElement* group = getElement();
    _pPainter->setBorderColor(flowColor(group->getFilterManager()));
    _pPainter->setFillColor(runningModeColor(group->getRunningMode()));
}

void FilterGroupGraphicItem::reset()
{
    // Keeps followPosition() from acting on a move event that arrives while the state is being
    // loaded.
    ScopedModifier<1> updating(_bUpdating);
    FilterGroupElement* group = getElement();
    prepareGeometryChange();
    updateColors();
    _pPainter->setName(group->getElementName().toHtmlEscaped());
    _pPainter->setDisabled(!group->isDeeplyEnabled());
    // The glyph is chosen only here, so the kind of group is taken as fixed between resets.
    const bool embeddable = group->is(ElementType::EmbeddableGroup);
    _pPainter->setIcon(QChar(embeddable ? EmbeddableGroupGlyph : GroupGlyph), "FontAwesome");
    setPos(group->getPosition());
    updateLayout();
}

void FilterGroupGraphicItem::updateTooltip()
{
    setToolTip(FilterGroupLevel().getData(getElement(), 0, Qt::ToolTipRole).toString());
}

void FilterGroupGraphicItem::elementEvent(const ElementEvent& event)
{
    FilterGroupElement* group = getElement();
    ElementBase* element = event.getElement();
    if (element == group)
    {
        if (event.type() == RenameEventType)
        {
            // A new name can change the space the text needs, hence the layout pass after it.
            _pPainter->setName(group->getElementName().toHtmlEscaped());
            updateLayout();
        }
        else if (event.type() == ChangeEventType)
        {
            // A move touches nothing but the position. Every other change hint refreshes the fill
            // and the disabled state, which need a repaint but no new layout.
            if (static_cast<const ChangeElementEvent&>(event).hint() == MoveChangeHint)
            {
                followPosition(group, _bUpdating);
            }
            else
            {
                _pPainter->setFillColor(runningModeColor(group->getRunningMode()));
                _pPainter->setDisabled(!group->isDeeplyEnabled());
                update();
            }
        }
        return;
    }
    if (!isPropertyChange(event))
        return;
    // From here on the event belongs to another element, and only a property whose parent is this
    // group's flow is of interest, since the border shows that flow's colour.
    const ElementBase* flow = group->getFilterManager();
    if (isPropertyChangeOf(event, flow))
    {
        _pPainter->setBorderColor(flowColor(flow));
        update();
    }
}

} // namespace Bench
