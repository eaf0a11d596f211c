// Minimises a criterion the flow computes: each pass outputs the next point
// to evaluate and takes the criterion of the point fed back on "Xinitial".
// "diagnostic" 0: vertices evaluated, 2: a step point, 4: the search ended
// and the best point is out.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/MinimizerContext.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterMinimizer : public Core::Filter
{
public:
    enum MIN_ALGOMODE
    {
        Amoeba
    };

    WEFT_BLOCK_TYPE(FilterMinimizer)
    explicit FilterMinimizer(const std::string& name);
    void processData() override;

private:
    bool shapesFit(const CvxMatrixXd& initial, const CvxMatrixXd& range,
                   const CvxMatrixXd& resolution) const;
    void startSearch(const CvxMatrixXd& range, const CvxMatrixXd& resolution);

    Core::InputPin<CvxMatrixXd> _initial;
    Core::InputPin<CvxMatrixXd> _criterion;
    Core::InputPin<CvxMatrixXd> _range;
    Core::InputPin<CvxMatrixXd> _resolution;
    Core::OutputPin<CvxMatrixXd> _estimation;
    Core::OutputPin<CvxMatrixXd> _diagnostic;
    Core::ValueProperty<double> _minCrit;
    Core::ValueProperty<int> _maxNbIteration;
    Core::EnumEnumProperty<MIN_ALGOMODE, std::string> _mode;
    MinimizerContext _context;
};

} // namespace Blocks
} // namespace Weft
