#include "Weft/Core/ScopedLinkSaver.h"

#include "FlowOf.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/PinManagerFinder.h"
#include "Weft/Core/PinType.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <atomic>
#include <typeinfo>

namespace Weft
{
namespace Core
{

namespace
{

std::atomic<const PinManagerFinder*> defaultFinder{nullptr};

const PinManagerFinder& requireDefaultFinder()
{
    const PinManagerFinder* finder = defaultFinder.load();
    if (!finder)
        throw Poco::IllegalStateException("No flow manager to find blocks by name");
    return *finder;
}

// A record that cannot be handled is skipped with one log line naming the
// exception's class ("NotFoundException: ..."); the others go on.
void report(const char* what, const Poco::Exception& e)
{
    std::string kind = readableTypeName(typeid(e));
    const std::string prefix = "Poco::";
    if (kind.compare(0, prefix.size(), prefix) == 0)
        kind.erase(0, prefix.size());
    Weft::log().warning() << what << " - " << kind << ": " << e.displayText();
}

void report(const char* what, const std::exception& e)
{
    Weft::log().warning() << what << " - " << e.what();
}

AbstractInputPin& findInputPin(const PinManagerFinder& finder, const Pin::CompletePinName& name)
{
    return finder.findPinManager(name.layoutManagerName, name.pinManagerName)
        .getInputPin(name.pinName);
}

AbstractOutputPin& findOutputPin(const PinManagerFinder& finder, const Pin::CompletePinName& name)
{
    return finder.findPinManager(name.layoutManagerName, name.pinManagerName)
        .getOutputPin(name.pinName);
}

} // namespace

ScopedLinkSaver::ScopedLinkSaver(const PinManager& pm, bool restoreFlags)
    : ScopedLinkSaver(pm, restoreFlags, requireDefaultFinder())
{
}

ScopedLinkSaver::ScopedLinkSaver(const PinManager& pm, bool restoreFlags,
                                 const PinManagerFinder& finder)
    : _finder(&finder), _restoreFlags(restoreFlags)
{
    save(pm);
}

ScopedLinkSaver::~ScopedLinkSaver()
{
    restore();
}

void ScopedLinkSaver::setDefaultFinder(const PinManagerFinder* finder)
{
    defaultFinder.store(finder);
}

const PinManagerFinder* ScopedLinkSaver::getDefaultFinder()
{
    return defaultFinder.load();
}

void ScopedLinkSaver::save(const PinManager& pm)
{
    const LayoutManager* flow = pm.getManager();
    if (!flow)
        throw Poco::IllegalStateException("Cannot save the links of '" + pm.getName() +
                                          "': it is in no flow");
    _flowName = flow->getName();
    _ownerName = pm.getName();

    std::vector<std::string> names;
    pm.getInputPins().enumerate(names);
    for (const std::string& name : names)
    {
        try
        {
            const AbstractInputPin& input = pm.getInputPin(name);
            if (!input.isAttached())
                continue;
            std::optional<Pin::CompletePinName> source =
                Private::completeNameOf(*input.getSource());
            if (!source)
                throw Poco::NotFoundException("The source of " + name + " in " + _ownerName +
                                              " is in no flow");
            _inputLinks.push_back({name, std::move(*source), input.getIsBlocking()});
        }
        catch (const Poco::NotFoundException& e)
        {
            report("Save input links", e);
        }
    }

    pm.getOutputPins().enumerate(names);
    for (const std::string& name : names)
    {
        try
        {
            const AbstractOutputPin& output = pm.getOutputPin(name);
            if (!output.isAttached())
                continue;
            OutputLink link{name, {}};
            for (const Pin::CompletePinName& target : output.targetsName())
            {
                link.targets.push_back({target, findInputPin(*_finder, target).getIsBlocking()});
            }
            _outputLinks.push_back(std::move(link));
        }
        catch (const Poco::NotFoundException& e)
        {
            report("Save output links", e);
        }
    }
}

void ScopedLinkSaver::restore()
{
    // Runs in a destructor, also while an exception unwinds: nothing escapes.
    for (const InputLink& link : _inputLinks)
    {
        try
        {
            AbstractInputPin& input =
                _finder->findPinManager(_flowName, _ownerName).getInputPin(link.pinName);
            AbstractOutputPin& source = findOutputPin(*_finder, link.source);
            if (!input.isAttached())
                source.addTarget(input, _restoreFlags && link.flag);
        }
        catch (const Poco::Exception& e)
        {
            report("Restore input links", e);
        }
        catch (const std::exception& e)
        {
            report("Restore input links", e);
        }
    }

    for (const OutputLink& link : _outputLinks)
    {
        try
        {
            AbstractOutputPin& output =
                _finder->findPinManager(_flowName, _ownerName).getOutputPin(link.pinName);
            for (const TargetLink& target : link.targets)
            {
                AbstractInputPin& input = findInputPin(*_finder, target.target);
                if (!input.isAttached())
                    output.addTarget(input, _restoreFlags && target.flag);
            }
        }
        catch (const Poco::Exception& e)
        {
            report("Restore output links", e);
        }
        catch (const std::exception& e)
        {
            report("Restore output links", e);
        }
    }
}

} // namespace Core
} // namespace Weft
