// The elliptic (Cauer) design: analog poles and zeros from elliptic
// integrals and functions, the bilinear transform, and polynomials whose
// numerator carries the gain. Filtering takes the input unscaled and
// subtracts the recursion terms.
#pragma once

#include "Weft/Blocks/SignalProcessing/IirDesigner.h"
#include "Weft/Blocks/SignalProcessing/PoleZeroSet.h"

#include <cstdint>

namespace Weft
{
namespace Blocks
{

class EllipticIirDesigner : public IirDesigner
{
public:
    // passRipple in dB, positive; stopLevel in dB, negative; frequencies
    // relative to the Nyquist frequency, highFrequency for the band types
    // only. Poco::InvalidArgumentException for a band type or order
    // checkIirSpecification refuses.
    EllipticIirDesigner(std::uint32_t bandType, std::uint32_t order, double lowFrequency,
                        double passRipple, double stopLevel, double highFrequency);

    void setParameters(std::uint32_t bandType, std::uint32_t order, double lowFrequency,
                       double passRipple, double stopLevel, double highFrequency);

    // The analog roots of the last design, one entry per conjugate pair or
    // real root, and its digital poles and zeros.
    const PoleZeroSet& getSPlane() const { return _sPlane; }
    const PoleZeroSet& getZPlane() const { return _zPlane; }

protected:
    std::size_t getInputHistoryLength() const override;
    std::size_t getOutputHistoryLength() const override;
    void design() override;

private:
    bool isBand() const { return _bandType == IirBandPass || _bandType == IirBandStop; }
    // The band types whose edges are inverted: high-pass and band-stop.
    bool isInverted() const { return _bandType == IirHighPass || _bandType == IirBandStop; }
    std::size_t getZOrder() const { return isBand() ? 2 * _order : _order; }
    void findEdges();
    void addAnalogRoots();
    void addDigitalRoots(const PoleZeroSet::Root& entry, bool pole);
    double normalisingGain(const std::vector<double>& numerator,
                           const std::vector<double>& denominator) const;

    std::uint32_t _bandType = IirLowPass;
    std::uint32_t _order = 1;
    double _lowFrequency = 0.0;
    double _passRipple = 0.0;
    double _stopLevel = 0.0;
    double _highFrequency = 0.0;
    // Intermediate values of the design.
    double _eps = 0.0;
    double _scale = 1.0;
    double _c = 0.0;
    double _cgam = 0.0;
    double _wr = 0.0;
    PoleZeroSet _sPlane;
    PoleZeroSet _zPlane;
};

} // namespace Blocks
} // namespace Weft
