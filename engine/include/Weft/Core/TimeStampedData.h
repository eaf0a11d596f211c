// The unit that travels from an output pin to an input pin: a value and the
// time it stands for, in seconds (by default since 1582-10-15 00:00:00 UTC).
#pragma once

namespace Weft
{
namespace Core
{

template <class T> struct TimeStampedData
{
    T data{};
    double time = 0.0;
};

} // namespace Core
} // namespace Weft
