/*
 * Creates, finds and removes the links between a project's output and input pins. A link is listed
 * in three places, the project's _links and both of its pins, and creating or removing one has to
 * update all three. Lookups go through the input pin, and createLink uses them to refuse
 * duplicates.
 */
#include "Bench/ElementExceptionTexts.h"
#include "Bench/LinkElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"

#include <Poco/Exception.h>

#include <memory>

namespace Bench
{

// May throw although the link was made: when the engine refuses it, the link is registered and
// announced first. A caller that catches this can still get it from getLink.
LinkElement* Project::createLink(OutputPinElement* out, InputPinElement* in, bool asynchronous)
{
    if (!out)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(OutputPinElement::Type));
    if (!in)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(InputPinElement::Type));
    if (in->isAttached())
        throw Poco::ExistsException(
            ElementHelpers::formatText("The @ is already attached", in, nullptr));
    if (tryGetLink(out, in))
        throw Poco::ExistsException(std::string("Already existing link from ") + out + " to " + in);
    if (!LinkElement::scopeOf(out, in))
        throw Poco::IllegalStateException(std::string("Incompatible scope for link from ") + out +
                                          " to " + in);
    // Until release() below, an exception that is not Poco's frees the link before a pin or the
    // list knows it.
    std::unique_ptr<LinkElement> owned(new LinkElement(out, in, asynchronous));
    // A link the engine refuses stays, inactive, like one whose block is
    // disabled; the refusal still reaches the caller.
    std::unique_ptr<Poco::Exception> refused;
    try
    {
        owned->updateAttach(false);
    }
    catch (const Poco::Exception& e)
    {
        // The caught exception ends with this block, so a copy is kept; rethrow() throws it with
        // its real type.
        refused.reset(e.clone());
    }
    LinkElement* link = owned.release();
    in->registerLink(link);
    out->registerLink(link);
    _links.append(link);
    notifyChildAdded(link);
    if (refused)
        refused->rethrow();
    return link;
}

void Project::removeLink(LinkElement* link)
{
    if (!link)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(LinkElement::Type));
    // Searched from the end: a project is emptied last link first.
    if (_links.lastIndexOf(link) < 0)
        throw Poco::NotFoundException(ElementHelpers::notFoundExceptionText(
            LinkElement::Type, link->getDisplayName(), nullptr));
    // Set up before the link leaves the pins and the list, and in scope until after that.
    ScopedDestroyChild destroy(link);
    link->getOutputPin()->unregisterLink(link);
    link->getInputPin()->unregisterLink(link);
    // Again: observers told of the destruction may have changed the list.
    const int at = _links.lastIndexOf(link);
    if (at >= 0)
        _links.removeAt(at);
}

// Does nothing when the pins are not linked, whereas the overload taking a link throws for one it
// does not know.
void Project::removeLink(OutputPinElement* out, InputPinElement* in)
{
    if (LinkElement* link = tryGetLink(out, in))
        removeLink(link);
}

LinkElement* Project::tryGetLink(const OutputPinElement* out, const InputPinElement* in) const
{
    // Every link is registered with its input pin, which holds few.
    if (!in)
        return nullptr;
    const LinkElement::PinPredicate between{out, in};
    for (LinkElement* link : in->getLinks())
    {
        if (between(link))
            return link;
    }
    return nullptr;
}

LinkElement* Project::getLink(const OutputPinElement* out, const InputPinElement* in) const
{
    if (LinkElement* link = tryGetLink(out, in))
        return link;
    throw Poco::NotFoundException(std::string("Unexisting link from output ") + out + " to input " +
                                  in);
}

void Project::removeLinks()
{
    // Reads the list afresh on each turn, as observers may change it during a removal.
    while (!_links.isEmpty())
        removeLink(_links.last());
}

} // namespace Bench
