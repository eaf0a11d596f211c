// The skeleton of the IIR designer blocks: a band mode, an order and two band
// edges kept consistent by their callbacks; every element of "in" filtered as
// a channel of its own; and each new design published on "gain" and "coeffs"
// with the first output it filters. Subclasses add their family's
// properties, in their order, and hand the values to their designer.
#pragma once

#include "Weft/Blocks/SignalProcessing/IirDesigner.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{

class IirDesignerBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    // Name, bounds, step and value of one edge property.
    struct Edge
    {
        const char* name;
        double minimum;
        double maximum;
        double step;
        double value;
    };

    IirDesignerBlock(const std::string& name, const Edge& lowEdge, const Edge& highEdge);

    virtual IirDesigner& designer() = 0;
    // Reads the family's own properties and sets the designer's parameters.
    virtual void setDesign(std::uint32_t bandType, std::uint32_t order, double lowEdge,
                           double highEdge) = 0;

    // Callbacks: a property of the design changed; "Reset" ran.
    void onDesignChanged() { _designRequested = true; }
    void onReset() { _resetRequested = true; }
    // Attaches onDesignChanged to a subclass's property.
    void redesignOnChange(const Core::AbstractProperty& property);
    // Attaches onReset to the subclass's "Reset", made last.
    void resetOnCommand(const Core::CommandProperty& reset);

private:
    void onModeChanged();
    void onLowEdgeChanged();
    void onHighEdgeChanged();
    void publishDesign();

    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::OutputPin<CvxMatrixXd> _gain;
    Core::OutputPin<CvxMatrixXd> _coeffs;
    Core::EnumProperty<std::string> _mode;
    Core::RangeProperty<int> _order;
    Core::RangeProperty<double> _lowEdge;
    Core::RangeProperty<double> _highEdge;
    // Set by callbacks (run with the flow paused) and the "reset" input;
    // both start set so the first input is filtered with a fresh design.
    bool _resetRequested = true;
    bool _designRequested = true;
};

} // namespace Blocks
} // namespace Weft
