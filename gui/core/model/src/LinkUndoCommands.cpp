/*
 * Undo commands for linking, exporting and sharing pins and for destroying empty ones. They keep
 * references that are resolved again at each run instead of element pointers, since an element may
 * be destroyed and recreated between undo and redo. Link and export commands toggle: swap() looks
 * at the present state and does the opposite. The share and unshare commands call the same two
 * helpers in opposite order. Texts are composed in the constructors, while the elements are known
 * to exist.
 */
#include "Bench/LinkUndoCommands.h"

#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/LinkElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinManagerElement.h"
#include "Bench/Project.h"
#include "Bench/SharedOutputPinElement.h"

#include "Bench/ExportPinElements.h"
#include <Poco/Exception.h>

namespace Bench
{

LinkCommandBase::LinkCommandBase(LinkElement* link)
    : _input(link->getInputPin()), _output(link->getOutputPin()),
      _synchronous(link->isSynchronous())
{
    setCommandText("Link " + ElementHelpers::whatIsIt(link, 0, "."));
}

// The pattern's places are, in order, the output's owner, the output, the input's owner and the
// input, as in "Link pin Source.out to Sink.in". The four-argument arg() fills them in one pass,
// so a "%2" inside a name is not taken for a place.
QString LinkCommandBase::linkText(const QString& pattern, const LinkElement* link) const
{
    const PinElement* output = link->getOutputPin();
    const PinElement* input = link->getInputPin();
    return pattern.arg(output->getParent()->getElementName(), output->getElementName(),
                       input->getParent()->getElementName(), input->getElementName());
}

// Serves both directions, which works only if undo and redo alternate and the link has not been
// changed outside the history.
void LinkCommandBase::swap()
{
    auto& input = resolve<InputPinElement>(_input);
    auto& output = resolve<OutputPinElement>(_output);
    Project& project = Project::instance();
    if (input.isAttachedTo(&output))
        project.removeLink(&output, &input);
    else
        project.createLink(&output, &input, !_synchronous);
}

AttachLinkCommand::AttachLinkCommand(LinkElement* link) : LinkCommandBase(link)
{
    setCommandText(linkText("Link pin %1.%2 to %3.%4", link));
}

DetachLinkCommand::DetachLinkCommand(LinkElement* link) : LinkCommandBase(link)
{
    setCommandText(linkText("Unlink pin %1.%2 from %3.%4", link));
}

ExportLinkCommandBase::ExportLinkCommandBase(ExportLinkElement* link)
    : _exportPin(link->getExportPin()), _pin(link->getPin())
{
}

void ExportLinkCommandBase::swap()
{
    auto& exportPin = resolve<ExportPinElement>(_exportPin);
    PinElement& pin = resolve<PinElement>(_pin);
    if (exportPin.tryGetExportedPin() == &pin)
        exportPin.setExportedPin(nullptr);
    else
        exportPin.setExportedPin(&pin);
}

namespace
{

// The action must end with a space, as nothing is put between it and the pin's name.
QString exportText(const char* action, const ExportLinkElement* link)
{
    return action + ElementHelpers::whatIsIt(link->getPin(), 0, ".") + " as " +
           ElementHelpers::whatIsIt(link->getExportPin(), 0, ".");
}

} // namespace

AttachExportLinkCommand::AttachExportLinkCommand(ExportLinkElement* link)
    : ExportLinkCommandBase(link)
{
    setCommandText(exportText("Export ", link));
}

DetachExportLinkCommand::DetachExportLinkCommand(ExportLinkElement* link)
    : ExportLinkCommandBase(link)
{
    setCommandText(exportText("Unexport ", link));
}

namespace
{

// A null cast covers both a source that no longer exists and one that is not an output pin; either
// way nothing is shared.
void share(const ElementDescriptor& shared, const ElementDescriptor& source)
{
    auto* pin = dynamic_cast<OutputPinElement*>(source.toElement());
    if (!pin)
        throw Poco::NotFoundException("The output pin '" + source.getName().toStdString() +
                                      "' doesn't exist");
    Project::instance().createSharedPin(shared.getName(), pin);
}

// Goes by name, because the shared pin may be a different object after an earlier undo or redo.
void unshare(const ElementDescriptor& shared)
{
    Project& project = Project::instance();
    project.removeSharedPin(project.getSharedPin(shared.getName()));
}

} // namespace

SharePinCommand::SharePinCommand(SharedOutputPinElement* pin)
    : _shared(pin), _source(pin->getSharedPin())
{
    setCommandText("Share output pin " + pin->getSharedPin()->getParent()->getElementName() + "." +
                   pin->getSharedPin()->getElementName() + " as " + pin->getElementName());
}

void SharePinCommand::doUndo()
{
    unshare(_shared);
}

void SharePinCommand::doRedo()
{
    share(_shared, _source);
}

UnsharePinCommand::UnsharePinCommand(SharedOutputPinElement* pin)
    : _shared(pin), _source(pin->getSharedPin())
{
    setCommandText("Unshare output pin " + pin->getElementName());
}

void UnsharePinCommand::doUndo()
{
    share(_shared, _source);
}

void UnsharePinCommand::doRedo()
{
    unshare(_shared);
}

DestroyEmptyPinCommmand::DestroyEmptyPinCommmand(PinElement* pin) : _pin(pin)
{
    setCommandText("Destroy empty pin " + ElementHelpers::whatIsIt(pin, 0, "."));
}

// Puts the empty pin back only while its owner is disabled. The recorded type picks the input or
// output side; a pin of another type is not restored.
void DestroyEmptyPinCommmand::doUndo()
{
    auto& owner = resolve<PinManagerElement>(_pin.getParent());
    if (owner.isEnabled())
        return;
    if (_pin.getType() == ElementType::RealInputPin)
        owner.prepareEmptyInputPin(_pin.getName());
    else if (_pin.getType() == ElementType::RealOutputPin)
        owner.prepareEmptyOutputPin(_pin.getName());
}

} // namespace Bench
