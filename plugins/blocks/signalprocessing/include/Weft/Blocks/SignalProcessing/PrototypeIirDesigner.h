// The Bessel, Butterworth and Chebyshev (type I) designs: an analog low-pass
// prototype moved to the band and discretised by the bilinear transform with
// pre-warping or by the matched-z transform. Filtering divides the input by
// the design's gain.
#pragma once

#include "Weft/Blocks/SignalProcessing/IirDesigner.h"
#include "Weft/Blocks/SignalProcessing/PoleZeroSet.h"

#include <cstdint>

namespace Weft
{
namespace Blocks
{

enum class IirPrototype
{
    Bessel,
    Butterworth,
    Chebyshev
};

class PrototypeIirDesigner : public IirDesigner
{
public:
    // Frequencies relative to the Nyquist frequency; ripple in dB, negative,
    // used by the Chebyshev design only. Poco::InvalidArgumentException for
    // a band type or order checkIirSpecification refuses.
    PrototypeIirDesigner(IirPrototype prototype, std::uint32_t bandType, std::uint32_t order,
                         bool matchedZ, double lowFrequency, double highFrequency,
                         double ripple = -0.5);

    void setParameters(std::uint32_t bandType, std::uint32_t order, bool matchedZ,
                       double lowFrequency, double highFrequency);
    void setParameters(std::uint32_t bandType, std::uint32_t order, bool matchedZ,
                       double lowFrequency, double highFrequency, double ripple);

    // The roots of the last design, analog and digital.
    const PoleZeroSet& getSPlane() const { return _sPlane; }
    const PoleZeroSet& getZPlane() const { return _zPlane; }

protected:
    std::size_t getInputHistoryLength() const override;
    std::size_t getOutputHistoryLength() const override;
    void design() override;

private:
    void addPrototypePoles();
    void transformBand(double w1, double w2);
    void discretise();
    void expand();

    const IirPrototype _prototype;
    std::uint32_t _order = 1;
    std::uint32_t _bandType = IirLowPass;
    bool _matchedZ = false;
    double _ripple = -0.5;
    double _lowFrequency = 0.0;
    double _highFrequency = 0.0;
    PoleZeroSet _sPlane;
    PoleZeroSet _zPlane;
};

} // namespace Blocks
} // namespace Weft
