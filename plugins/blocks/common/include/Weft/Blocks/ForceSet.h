// Sets a property that only its block changes (a read-only state shown to
// the user), whatever its writable flag, which it leaves as it was.
#pragma once

namespace Weft
{
namespace Blocks
{

template <class Property, class Value> void forceSet(const Property& property, const Value& value)
{
    const bool writable = property.isWritable();
    property.setIsWritable(true);
    try
    {
        property.set(value);
    }
    catch (...)
    {
        property.setIsWritable(writable);
        throw;
    }
    property.setIsWritable(writable);
}

} // namespace Blocks
} // namespace Weft
