// A Butterworth low-pass over matrices, every element a channel of its own,
// as a cascade of direct-form II sections; or its complement, the input minus
// the low-pass. Every start fills the state with the steady state of the
// sample that triggers it, so the first output equals the input (0 for the
// high-pass).
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <vector>

namespace Weft
{
namespace Blocks
{

class ButterworthComputer
{
public:
    ButterworthComputer() = default;
    virtual ~ButterworthComputer();

    // Stores both and asks for a start at the next step.
    void setParameters(double relativeCutOff, int order);
    // Applies from the next step on, without a start.
    void setHighPass(bool highPass) { _highPass = highPass; }
    void requestInit() { _needInit = true; }

    // One step over all elements; order 0 passes the input through. A new
    // shape starts the filter again.
    void process(const CvxMatrixXd& input);
    const CvxMatrixXd& getOutput() const { return _output; }
    // The sections of the last start (see ButterworthSections.h).
    const CvxMatrixXd& getCoefficients() const { return _coefficients; }

private:
    void initialise(const CvxMatrixXd& input);
    // The low-pass of one element's sample through its sections' state.
    double lowPass(double x, CvxMatrixXd& state) const;

    int _order = 1;
    double _relativeCutOff = 0.05;
    CvxMatrixXd _output;
    // Per element in row-major order, 2 x sections: the section's internal
    // value one step back (row 0) and two steps back (row 1).
    std::vector<CvxMatrixXd> _states;
    CvxMatrixXd _coefficients;
    bool _needInit = true;
    int _sectionCount = 0;
    bool _highPass = false;
    // A design without a steady state (a cut-off of 0, or one so small that
    // its gain vanishes): the limit of a vanishing cut-off, the low-pass
    // holding each element's starting value.
    bool _holding = false;
    CvxMatrixXd _held;
};

} // namespace Blocks
} // namespace Weft
