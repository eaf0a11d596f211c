/*
 * Computes the coefficients of three cosine-sum windows from an index and the angle between
 * neighbouring samples. All three reach 1 where index times angleStep is pi.
 */
#include "Weft/Blocks/SignalProcessing/WindowBlocks.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterBlackmanWindow::FilterBlackmanWindow(const std::string& name) : BlockWindowBase(name) {}
FilterBlackmanWindow::~FilterBlackmanWindow() = default;

// The second cosine runs at twice the angle. At index 0 the terms 0.42 - 0.5 + 0.08 cancel to
// about 0.
double FilterBlackmanWindow::windowCoefficient(int index, double angleStep) const
{
    return 0.42 - 0.5 * std::cos(index * angleStep) +
           0.08 * std::cos((angleStep + angleStep) * index);
}

FilterHammingWindow::FilterHammingWindow(const std::string& name) : BlockWindowBase(name) {}
FilterHammingWindow::~FilterHammingWindow() = default;

// Starts at 0.08 for index 0, where the other two start at about 0.
double FilterHammingWindow::windowCoefficient(int index, double angleStep) const
{
    return 0.54 - 0.46 * std::cos(index * angleStep);
}

FilterHanningWindow::FilterHanningWindow(const std::string& name) : BlockWindowBase(name) {}
FilterHanningWindow::~FilterHanningWindow() = default;

double FilterHanningWindow::windowCoefficient(int index, double angleStep) const
{
    return 0.5 - 0.5 * std::cos(index * angleStep);
}

} // namespace Blocks
} // namespace Weft
