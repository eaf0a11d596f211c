// Bounds on the settings of the blocks that make or filter images, checked in
// the properties' validators: one typed value must neither allocate
// gigabytes nor reach OpenCV outside what it accepts. A refused value leaves
// the property as it was.
#pragma once

#include "Weft/Core/ValueProperty.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// The most bytes an image made from settings may take (256 MiB).
constexpr std::int64_t maxSettingImageBytes = std::int64_t(256) << 20;
// The widest filter kernel: its buffers stay far below that on large images.
constexpr int maxKernelSide = 1023;
// OpenCV's derivative kernels go up to this aperture.
constexpr int maxApertureSize = 31;

// Installs check as the property's validator.
template <class T>
void setCheck(const Core::ValueProperty<T>& property, std::function<void(const T&)> check)
{
    struct Holder
    {
        std::function<void(const T&)> check;
        void call(const T& value) const { check(value); }
    };
    property.setValidator(typename Core::ValueProperty<T>::Validator(
        std::make_shared<const Holder>(Holder{std::move(check)}), &Holder::call));
}

// Poco::RangeException "Property '<name>': " followed by why.
[[noreturn]] void refuseSetting(const std::string& name, const std::string& why);

// Poco::RangeException "Property '<name>': <rows> x <cols> x <bytes per
// pixel> bytes is over the limit of <limit> bytes" when the image is larger
// (or a side is negative).
void checkImageBytes(const std::string& name, std::int64_t rows, std::int64_t cols,
                     std::int64_t pixelBytes);

// Refuses values outside [minimum; maximum] ("Property '<name>': <value> does
// not fit in [<minimum>;<maximum>]"), even values when odd is set, and what
// also refuses (a check of the value with the block's other settings).
void boundInt(const Core::ValueProperty<int>& property, int minimum, int maximum, bool odd = false,
              std::function<void(int)> also = {});

// The kernel side OpenCV derives from a sigma when no size is given (at most
// 8 sigma + 1, odd), as a bound for the sigma-driven filters.
void checkSigmaKernel(const std::string& name, int size, double sigma, double perSigma);

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
