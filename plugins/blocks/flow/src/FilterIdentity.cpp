/*
 * Forwards its input unchanged, while two properties let the user decide whether the input blocks
 * and how many values it buffers. Changes to them reach the pin through callbacks, so processData
 * does not need to look at them.
 */
#include "Weft/Blocks/Flow/FilterIdentity.h"

#include "Weft/Blocks/Flow/PassThrough.h"

namespace Weft
{
namespace Blocks
{

FilterIdentity::FilterIdentity(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _blocking("Blocking", &properties()),
      _bufferSize("BufferSize", &properties())
{
    // The defaults equal the input's own settings, so the callbacks come after them.
    _blocking.set(true);
    _blocking.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterIdentity::onBlocking));
    _bufferSize.setMinimum(1);
    _bufferSize.setMaximum(200);
    _bufferSize.setStep(1);
    _bufferSize.set(1);
    _bufferSize.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterIdentity::onBufferSize));
}

void FilterIdentity::onBlocking()
{
    _in.setIsBlocking(_blocking.get());
}

void FilterIdentity::onBufferSize()
{
    // The minimum of 1 on the property keeps the cast to an unsigned size from wrapping.
    _in.setBufferProperties(static_cast<std::size_t>(_bufferSize.get()), false);
}

void FilterIdentity::processData()
{
    passThrough(_in, _out);
}

} // namespace Blocks
} // namespace Weft
