#include "Weft/Blocks/Flow/FilterMatrixStringExportPin.h"

#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

FilterMatrixStringExportPin::FilterMatrixStringExportPin(const std::string& name)
    : ExportPinBlock(name), _pinsName("PinsName", &properties()),
      _autoRename("AutoRename", &properties()), _blocking("Blocking", &properties())
{
    _blocking.set(true);
    _pinsName.setValidator(
        Core::ValueProperty<std::string>::Validator(&FilterMatrixStringExportPin::checkPinsName));
    _pinsName.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterMatrixStringExportPin::onPinsName));
    _pinsName.set(name);
    _autoRename.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterMatrixStringExportPin::onAutoRename));
    _blocking.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterMatrixStringExportPin::onBlocking));
}

FilterMatrixStringExportPin::~FilterMatrixStringExportPin()
{
    releaseFromAdopter();
}

void FilterMatrixStringExportPin::checkPinsName(const std::string& name)
{
    if (name.empty())
        throw Poco::DataFormatException("New pins name can't be empty.");
}

void FilterMatrixStringExportPin::onPinsName()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _rebuilding = true;
    }
    try
    {
        // The old pins go with their links; a composite must not keep them.
        releaseFromAdopter();
        const std::string name = _pinsName.get();
        _in.reset();
        _in = std::make_unique<Core::InputPin<Pair>>(name, this);
        _in->setIsBlocking(_blocking.get());
        _out.reset();
        _out = std::make_unique<Core::OutputPin<Pair>>(name, this);
    }
    catch (...)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _rebuilding = false;
        throw;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _rebuilding = false;
}

void FilterMatrixStringExportPin::onAutoRename()
{
    std::string name;
    if (const Core::AbstractOutputPin* source = _in->getSource())
    {
        const Core::PinManager* block = source->getManager();
        if (!block || !block->getManager())
            throw Poco::IllegalStateException("Cannot rename the pins of '" + getName() +
                                              "': its source block is in no flow");
        name = block->getManager()->getName() + block->getName() + source->getName();
    }
    else
    {
        if (!getManager())
            throw Poco::IllegalStateException("Cannot rename the pins of '" + getName() +
                                              "': the block is in no flow");
        name = getManager()->getName() + getName();
    }
    _pinsName.set(name);
}

void FilterMatrixStringExportPin::onBlocking()
{
    _in->setIsBlocking(_blocking.get());
}

void FilterMatrixStringExportPin::processData()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_rebuilding || !_in->updateData())
        return;
    const double when = _in->getWhen();
    _out->data() = _in->data(true);
    _out->flush(when);
}

} // namespace Blocks
} // namespace Weft
