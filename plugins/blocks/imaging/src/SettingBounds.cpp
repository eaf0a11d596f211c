/*
 * Checks property values and refuses bad ones by throwing a Poco::RangeException that names the
 * property. refuseSetting() builds every such exception, and since it never returns, the checks
 * need no return after it.
 */
#include "Weft/Blocks/Imaging/SettingBounds.h"

#include <Poco/Exception.h>

#include <cmath>
#include <utility>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

void refuseSetting(const std::string& name, const std::string& why)
{
    throw Poco::RangeException("Property '" + name + "': " + why);
}

void checkImageBytes(const std::string& name, std::int64_t rows, std::int64_t cols,
                     std::int64_t pixelBytes)
{
    const std::string size = std::to_string(rows) + " x " + std::to_string(cols) + " x " +
                             std::to_string(pixelBytes) + " bytes";
    // Each factor is below 2^31, so two products fit in 64 bits unless the
    // first one already passes the limit.
    if (rows < 0 || cols < 0 || pixelBytes < 0)
        refuseSetting(name, size + " is not an image");
    if (rows * cols > maxSettingImageBytes || rows * cols * pixelBytes > maxSettingImageBytes)
        refuseSetting(name, size + " is over the limit of " + std::to_string(maxSettingImageBytes) +
                                " bytes");
}

// Installs a check on the property. It runs later, after this call has ended, so it holds copies
// of the name, limits and extra check.
void boundInt(const Core::ValueProperty<int>& property, int minimum, int maximum, bool odd,
              std::function<void(int)> also)
{
    const std::string name = property.getName();
    setCheck<int>(property,
                  [=](const int& value)
                  {
                      if (value < minimum || value > maximum)
                          refuseSetting(name, std::to_string(value) + " does not fit in [" +
                                                  std::to_string(minimum) + ";" +
                                                  std::to_string(maximum) + "]");
                      // With limits 1 and 31 and odd set, 5 passes, 4 is refused here and 33
                      // above. Negative odd values pass, as their remainder is -1.
                      if (odd && value % 2 == 0)
                          refuseSetting(name, std::to_string(value) + " is not odd");
                      // The extra check sees only values that passed the range and parity tests.
                      if (also)
                          also(value);
                  });
}

// Applies only when the kernel size is left to be derived from sigma. With perSigma 6, a sigma of
// 50 means a side of 301, which is compared with the limit.
void checkSigmaKernel(const std::string& name, int size, double sigma, double perSigma)
{
    // Written as a negation so that NaN returns here along with zero and negative sigmas.
    if (size > 0 || !(sigma > 0))
        return;
    if (!std::isfinite(sigma) || sigma * perSigma + 1 > maxKernelSide)
        refuseSetting(name, "a sigma of " + std::to_string(sigma) + " makes a kernel wider than " +
                                std::to_string(maxKernelSide));
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
