/*
 * Gives each typed level its acceptance test by handing the element class's own type to
 * acceptType(), which lets a root element, if set, take precedence over the type.
 */
#include "Bench/Level.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/SlideElement.h"

namespace Bench
{

template <class T> bool Level<T>::acceptChild(ElementBase* element) const
{
    return acceptType(element, T::Type);
}

// The template body is visible only here, so a level for another element class needs its own line
// in this list to link.
template class Level<Project>;
template class Level<FilterManagerElement>;
template class Level<FilterGroupElement>;
template class Level<FilterElement>;
template class Level<InputPinElement>;
template class Level<OutputPinElement>;
template class Level<PanelElement>;
template class Level<SlideElement>;
template class Level<FilterFactoryElement>;
template class Level<PanelFactoryElement>;
template class Level<FilterPluginElement>;
template class Level<PanelPluginElement>;

} // namespace Bench
