// The project's slide show, its own panels and the style sheets it hands out.
#include "Bench/Project.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/SlideElement.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{

SlideElement* Project::createSlide(const QString& name)
{
    ElementHelpers::throwIfWrong(SlideElement::Type, name);
    if (hasSlide(name))
        throw Poco::ExistsException(
            ElementHelpers::existExceptionText(SlideElement::Type, name, nullptr));
    auto* slide = new SlideElement(name);
    _slides.append(slide);
    // onStyleSheetChanged reaches only the slides that exist when it runs, so a new slide has to
    // fetch the current style sheet itself, and does so before it is announced.
    slide->getStyleSheetProperty().setDefaultStyleSheet(_styleSheet.getStyleSheet());
    notifyChildAdded(slide);
    return slide;
}

// A slide that is not in the list, null included, is ignored without an exception.
void Project::removeSlide(SlideElement* slide)
{
    if (!_slides.contains(slide))
        return;
    ScopedDestroyChild destroy(slide);
    _slides.removeOne(slide);
}

void Project::moveSlide(SlideElement* slide, int index)
{
    const int previous = _slides.indexOf(slide);
    // The index is the position after the move, from 0 to size - 1. With slides A, B, C, moving A
    // to 2 gives B, C, A, while 3 is ignored.
    if (previous < 0 || index < 0 || index >= _slides.size() || index == previous)
        return;
    _slides.move(previous, index);
    // Sent after the move: the event carries the old position, and the new one can be read with
    // getSlideIndex.
    slide->sendEvent(ChangeIndexElementEvent(slide, previous));
}

// Returns -1 for a slide that is not in the list. The cast only matches the list's element type;
// the slide is not changed.
int Project::getSlideIndex(const SlideElement* slide) const
{
    return _slides.indexOf(const_cast<SlideElement*>(slide));
}

bool Project::hasSlide(const QString& name) const
{
    return std::any_of(_slides.begin(), _slides.end(),
                       [&name](const SlideElement* slide)
                       { return slide->getElementName() == name; });
}

SlideElement* Project::getSlide(const QString& name) const
{
    for (SlideElement* slide : _slides)
    {
        if (slide->getElementName() == name)
            return slide;
    }
    throw Poco::NotFoundException(
        ElementHelpers::notFoundExceptionText(SlideElement::Type, name, nullptr));
}

SlideElement* Project::getSlide(int index) const
{
    if (index >= 0 && index < _slides.size())
        return _slides.at(index);
    // An index out of range becomes a name for the lookup above: 7 in a show of three slides asks
    // for "#7", and the exception then names it.
    return getSlide("#" + QString::number(index));
}

// A plug-in is entered once however often this is called. The order of installation is the order
// of the texts in the combined style sheet, where later rules can override earlier ones.
void Project::installDefaultStyleSheet(const PanelPluginElement* plugin)
{
    if (std::find(_installedStyleSheets.begin(), _installedStyleSheets.end(), plugin) !=
        _installedStyleSheets.end())
        return;
    _installedStyleSheets.push_back(plugin);
    updateDefaultStyleSheet();
}

void Project::uninstallDefaultStyleSheet(const PanelPluginElement* plugin)
{
    const auto found =
        std::find(_installedStyleSheets.begin(), _installedStyleSheets.end(), plugin);
    if (found == _installedStyleSheets.end())
        return;
    _installedStyleSheets.erase(found);
    updateDefaultStyleSheet();
}

// Drops a plug-in's style sheet along with its last panel. Instances are added up over the
// plug-in's factories: 1 is the panel now going, so the sheet goes, while 1 + 1 means another
// panel still needs it.
void Project::onPanelDestroying(const PanelElement* panel)
{
    const PanelPluginElement* plugin = panel->getPanelFactory()->getPlugin();
    // The panel going still counts among the instances.
    int instances = 0;
    for (const FactoryElement* factory : plugin->getFactories())
    {
        instances += factory->getInstances().size();
        if (instances > 1)
            return;
    }
    uninstallDefaultStyleSheet(plugin);
}

void Project::updateDefaultStyleSheet()
{
    // A plug-in element removed since its panels were enabled is forgotten.
    _installedStyleSheets.erase(std::remove_if(_installedStyleSheets.begin(),
                                               _installedStyleSheets.end(),
                                               [this](const PanelPluginElement* plugin) {
                                                   // Pointers to removed elements are only compared
                                                   // here, not followed; this has to come before the
                                                   // loop below, which calls each plug-in left.
                                                   return !getPanelPlugins().contains(
                                                       const_cast<PanelPluginElement*>(plugin));
                                               }),
                                _installedStyleSheets.end());
    std::string styleSheet = std::string(StyleSheetHeader) + "\n";
    for (const PanelPluginElement* plugin : _installedStyleSheets)
        styleSheet += plugin->getDefaultStylesheet() + "\n";
    _styleSheet.setDefaultStyleSheet(styleSheet);
}

// Hands the project's style sheet down as the default of each slide, of the groups directly in
// each flow, and of the project itself. Groups nested deeper are not visited here.
void Project::onStyleSheetChanged()
{
    const std::string styleSheet = _styleSheet.getStyleSheet();
    for (SlideElement* slide : _slides)
    {
        slide->getStyleSheetProperty().setDefaultStyleSheet(styleSheet);
    }
    for (FilterManagerElement* flow : _filterManagers)
    {
        for (FilterGroupElement* group : flow->getGroups())
            group->setDefaultStyleSheet(styleSheet);
    }
    setDefaultStyleSheet(styleSheet);
}

} // namespace Bench
