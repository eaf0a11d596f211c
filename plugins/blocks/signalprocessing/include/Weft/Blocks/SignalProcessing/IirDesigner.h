// Designs an IIR filter from its parameters and filters matrices with it,
// every element a channel of its own. The design runs lazily: a change of
// the parameters or of the input's shape designs anew at the next step and
// starts from a zero state. Each family supplies its design step.
#pragma once

#include "Weft/Blocks/SignalProcessing/IirRecurrence.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Weft
{
namespace Blocks
{

// Band types as bit values, as the designer blocks hand them over.
enum IirBandType : std::uint32_t
{
    IirLowPass = 1,
    IirHighPass = 2,
    IirBandPass = 4,
    IirBandStop = 8
};

class IirDesigner
{
public:
    virtual ~IirDesigner();
    IirDesigner(const IirDesigner&) = delete;
    IirDesigner& operator=(const IirDesigner&) = delete;

    // Zero histories of the lengths the current parameters give, each rows x
    // cols; rows or cols below 1 keep the current shape.
    void reset(int rows, int cols);
    // One step on input; the result is also getOutput().
    const CvxMatrixXd& filter(const CvxMatrixXd& input);

    double getGain() const { return _gain; }
    std::vector<double> getXCoefficients() const { return _xCoefficients; }
    std::vector<double> getYCoefficients() const { return _yCoefficients; }
    const CvxMatrixXd& getOutput() const { return _recurrence.output(); }
    // Whether the gain and every coefficient of the last design are finite;
    // cut-offs at the ends of their ranges give designs that are not.
    bool isDesignFinite() const;

protected:
    // Filtering divides the input by the gain and adds the recursion terms
    // (Added), or takes the input as it is and subtracts them (Subtracted,
    // for designs whose numerator carries the gain).
    explicit IirDesigner(IirRecurrence::Recursion recursion);

    void setDirty() { _dirty = true; }
    // The coefficient counts nb and na of the design the parameters give.
    virtual std::size_t getInputHistoryLength() const = 0;
    virtual std::size_t getOutputHistoryLength() const = 0;
    // Sets _gain, _xCoefficients and _yCoefficients.
    virtual void design() = 0;

    double _gain = 1.0;
    std::vector<double> _xCoefficients;
    std::vector<double> _yCoefficients;

private:
    void resetHistories(Eigen::Index rows, Eigen::Index cols);

    const IirRecurrence::Recursion _recursion;
    bool _dirty = true;
    IirRecurrence _recurrence;
};

// Poco::InvalidArgumentException unless bandType is one of the four and
// order lies in 1 to 10.
void checkIirSpecification(std::uint32_t bandType, std::uint32_t order);

} // namespace Blocks
} // namespace Weft
