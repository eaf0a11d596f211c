// A first-order Butterworth low-pass over matrices (or its complement), every
// element a channel of its own, whose cut-off can move from sample to sample
// without a restart; coefficient sets may be kept per cut-off and order so
// that cut-offs seen before cost no design. A start fills each element's
// state with its current value.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <map>
#include <utility>
#include <vector>

namespace Weft
{
namespace Blocks
{

class ButterworthComputer_v2
{
public:
    ButterworthComputer_v2() = default;
    virtual ~ButterworthComputer_v2();

    // Stores the values as given: needInit false drops a pending start.
    void setParameters(double relativeCutOff, int order, bool needInit, bool memorize);
    // Stores both and asks for a start.
    void setParameters(double relativeCutOff, int order);
    // A new cut-off: with a start pending (or reinit) it waits for it;
    // otherwise it designs at once and keeps the running state. The current
    // cut-off changes nothing.
    void setCutOff(double relativeCutOff, bool reinit, bool memorize);
    void setHighPass(bool highPass) { _highPass = highPass; }
    void requestInit() { _needInit = true; }

    double getRelativeCutOff() const { return _relativeCutOff; }
    int getOrder() const { return _order; }
    bool isHighPass() const { return _highPass; }

    // One step over all elements for orders 0 and 1; order 0 passes the
    // input through. Higher orders run the first section's recursion only.
    void process(const CvxMatrixXd& input);
    const CvxMatrixXd& getOutput() const { return _output; }
    const CvxMatrixXd& getCoefficients() const { return _coefficients; }
    // The coefficient sets kept.
    std::size_t getCachedCount() const { return _coefficientCache.size(); }

private:
    void computeCoefficients();
    void initialise(const CvxMatrixXd& input);

    int _order = 1;
    double _relativeCutOff = 0.05;
    CvxMatrixXd _output;
    // Per element, 2 x sections: the previous input (row 0) and output (row 1).
    std::vector<CvxMatrixXd> _states;
    // Keyed by cut-off (compared exactly) and order.
    std::map<std::pair<double, int>, CvxMatrixXd> _coefficientCache;
    CvxMatrixXd _coefficients;
    bool _needInit = true;
    bool _memorizeCoefficients = false;
    int _sectionCount = 0;
    bool _highPass = false;
};

} // namespace Blocks
} // namespace Weft
