// The handlers of links: names read are translated through the rename
// records first, since the elements they name may have been given other
// names while reading.
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace
{

using Renames = QMap<QString, QString>;
using PinRenames = QMap<QString, QMap<QString, QMap<QString, QString>>>;

// One end of a link as the file names it; translated in place.
struct LinkEnd
{
    QString manager, filter, group, panel, slide, pin;
    bool isPanel = false;
    bool hasSlide = false;

    // A block or group end first takes its new name, then the pin its own.
    void translate(const Renames& filters, const Renames& groups, const Renames& panels,
                   const PinRenames& pins, const QString& context)
    {
        if (!filter.isEmpty())
        {
            filter = filters.value(filter, filter);
            pin = pins.value(context).value("filter:" + filter).value(pin, pin);
        }
        else if (!group.isEmpty())
            group = groups.value(group, group);
        else if (isPanel)
        {
            panel = panels.value(panel, panel);
            pin = pins.value(context).value("panel:" + panel).value(pin, pin);
        }
    }

    QString elementName() const { return filter.isEmpty() ? group : filter; }

    // In the project: its flow, block or group, pin; a panel with its slide when given.
    QString describe() const
    {
        if (!isPanel && (!filter.isEmpty() || !group.isEmpty()))
            return "block '" + manager + "." + elementName() + "." + pin + "'";
        return "panel '" + (hasSlide ? slide + "." : QString()) + panel + "." + pin + "'";
    }
};

bool liesIn(const PinElement* pin, unsigned type)
{
    const ElementBase* owner = pin->tryGetParent();
    const ElementBase* place = owner ? owner->tryGetParent() : nullptr;
    return place && place->is(type);
}

QString cannotConnect(const QString& out, const QString& in, const Poco::Exception& e)
{
    return QString("cannot connect link from %1 to %2 (%3)")
        .arg(out, in, QString::fromStdString(e.displayText()));
}

} // namespace

bool ProjectReader::readLinkEnd(const char* side, QString& filter, QString& group, QString& panel,
                                bool& isPanel, AttributeOption option)
{
    const std::string prefix(side);
    const bool named = fromExclusiveAttr(prefix + "Filter", filter, prefix + "Group", group,
                                         prefix + "Panel", panel, option);
    std::string probe;
    isPanel = named && fromAttr(prefix + "Panel", probe, Optional);
    return named;
}

void ProjectReader::startLink()
{
    const QString tag = currentMarkup();
    if (currentElement() != _project)
    {
        pushError(Syntax, "Cannot manage '" + tag + "' node", "");
        throw ParsingErrorException();
    }
    // Newer files carry their links as CrossLink and ScopedLink elements.
    if (tag == "Link" && _formatVersion > 0x207FF)
        return;

    bool synchronous = false;
    fromAttr("synchronous", synchronous, Required);
    LinkEnd in, out;
    fromAttr("inPin", in.pin, Required);
    readLinkEnd("in", in.filter, in.group, in.panel, in.isPanel, Required);
    if (in.isPanel)
        in.hasSlide = fromAttr("inSlide", in.slide, Optional);
    else
        fromAttr("inManager", in.manager, Required);
    fromAttr("outPin", out.pin, Required);
    // Only an input on a slide may take its data from a shared pin named by outPin alone.
    const bool outNamed = readLinkEnd("out", out.filter, out.group, out.panel, out.isPanel,
                                      in.hasSlide ? Optional : Required);
    if (out.isPanel)
        out.hasSlide = fromAttr("outSlide", out.slide, Optional);
    else if (outNamed)
        fromAttr("outManager", out.manager, Required);
    if (!outNamed)
        out.isPanel = true;

    // Slides may have been renamed; flows never are (they merge).
    for (LinkEnd* end : {&in, &out})
        if (end->hasSlide)
            end->slide = _slideRenames.value(end->slide, end->slide);
    in.translate(_filterRenames.value(in.manager), _groupRenames.value(in.manager),
                 _panelRenames.value(in.slide), _inputPinRenames, in.slide);
    out.translate(_filterRenames.value(out.manager), _groupRenames.value(out.manager),
                  _panelRenames.value(out.slide), _outputPinRenames, out.slide);

    try
    {
        InputPinElement* input = nullptr;
        if (!in.filter.isEmpty())
            input =
                _project->getFilterManager(in.manager)->getFilter(in.filter)->getInputPin(in.pin);
        else if (!in.group.isEmpty())
            input = _project->getFilterManager(in.manager)->getGroup(in.group)->getInputPin(in.pin);
        else
        {
            PanelManager* panels =
                in.hasSlide ? static_cast<PanelManager*>(_project->getSlide(in.slide)) : _project;
            input = panels->getPanel(in.panel)->getInputPin(in.pin);
        }

        OutputPinElement* output = nullptr;
        if (!outNamed)
            output = _project->getSharedPin(out.pin);
        else if (!out.filter.isEmpty())
            output = _project->getFilterManager(out.manager)
                         ->getFilter(out.filter)
                         ->getOutputPin(out.pin);
        else if (!out.group.isEmpty())
            output =
                _project->getFilterManager(out.manager)->getGroup(out.group)->getOutputPin(out.pin);
        else
        {
            PanelManager* panels =
                out.hasSlide ? static_cast<PanelManager*>(_project->getSlide(out.slide)) : _project;
            output = panels->getPanel(out.panel)->getOutputPin(out.pin);
        }

        // Older files linked a flow straight to a slide; the shared pin stands between now.
        if (_formatVersion < 0x20800 && liesIn(output, ElementType::FilterManager) &&
            liesIn(input, ElementType::Slide))
            output = _project->getSharedPin(output);

        _addedElements.push_back(_project->createLink(output, input, !synchronous));
    }
    catch (const Poco::Exception& e)
    {
        pushError(Error, cannotConnect(out.describe(), in.describe(), e), "");
        throw ParsingErrorException();
    }
}

void ProjectReader::startScopedLink()
{
    ElementBase* current = currentElement();
    auto* container = current && current->is(FilterContainerRole)
                          ? dynamic_cast<FilterGroupElementBase*>(current)
                          : nullptr;
    if (!container || _scopedFilterRenames.isEmpty())
    {
        pushError(Syntax,
                  "Cannot manage 'ScopedLink' node outside of 'FilterManager' or 'Group' nodes",
                  "");
        throw ParsingErrorException();
    }
    bool synchronous = false;
    fromAttr("synchronous", synchronous, Required);
    LinkEnd in, out;
    fromAttr("outPin", out.pin, Required);
    readLinkEnd("out", out.filter, out.group, out.panel, out.isPanel, Required);
    fromAttr("inPin", in.pin, Required);
    readLinkEnd("in", in.filter, in.group, in.panel, in.isPanel, Required);

    in.translate(_scopedFilterRenames.back(), _scopedGroupRenames.back(), _panelRenames.value(""),
                 _inputPinRenames, "");
    out.translate(_scopedFilterRenames.back(), _scopedGroupRenames.back(), _panelRenames.value(""),
                  _outputPinRenames, "");

    // A panel end is described by its own name in place of a block's.
    const QString where = ElementHelpers::fullNameOf(container, 1, ".") + ".";
    const auto describe = [&where](const LinkEnd& end)
    { return "'" + where + (end.isPanel ? end.panel : end.elementName()) + "." + end.pin + "'"; };
    try
    {
        InputPinElement* input = nullptr;
        if (!in.filter.isEmpty())
            input = container->getFilter(in.filter)->getInputPin(in.pin);
        else if (!in.group.isEmpty())
            input = container->getGroup(in.group)->getInputPin(in.pin);
        else
            input = currentPanelManager()->getPanel(in.panel)->getInputPin(in.pin);
        OutputPinElement* output = nullptr;
        if (!out.filter.isEmpty())
            output = container->getFilter(out.filter)->getOutputPin(out.pin);
        else if (!out.group.isEmpty())
            output = container->getGroup(out.group)->getOutputPin(out.pin);
        else
            output = currentPanelManager()->getPanel(out.panel)->getOutputPin(out.pin);
        _addedElements.push_back(_project->createLink(output, input, !synchronous));
    }
    catch (const Poco::Exception& e)
    {
        pushError(Error, cannotConnect(describe(out), describe(in), e), "");
        throw ParsingErrorException();
    }
}

} // namespace Bench
