/*
 * Turns matrices arriving at an input pin into runs of a Lua script, each with the matrix
 * published as a global table. Ticks and the "Run" command both enter through processData(), which
 * takes values from the pin and passes them one at a time to runWith(). That method flattens the
 * matrix into Lua values and leaves the hand-over and the failure handling to the base class.
 */
#include "Bench/InputPinPanel.h"

#include "Bench/IconGraphicPanelView.h"
#include "Bench/IconWidgetPanelView.h"

#include "Util/Scripting/ScriptValue.h"

#include <vector>

namespace Bench
{

namespace
{

const char* const DefaultScript =
    "if data ~= nil then\n\tprint(data.rows .. 'x' .. data.cols .. ':' .. data[0][0])\nend";

// Builds the table from the shape and the row-major elements, which arrive
// as Lua numbers.
const ScriptHandOver HandOver{"function _InputPinHandOver(rows, cols, elements)\n"
                              "    if rows == nil then\n"
                              "        data = nil\n"
                              "        return\n"
                              "    end\n"
                              "    local value = {rows = rows, cols = cols, size = rows * cols}\n"
                              "    for r = 0, rows - 1 do\n"
                              "        local row = {}\n"
                              "        for c = 0, cols - 1 do\n"
                              "            row[c] = elements[r * cols + c + 1]\n"
                              "        end\n"
                              "        value[r] = row\n"
                              "    end\n"
                              "    data = value\n"
                              "end\n",
                              "_InputPinHandOver"};

} // namespace

InputPinPanel::InputPinPanel(const std::string& name) : ScriptTimerPanel(name, DefaultScript)
{
    dynamic_cast<const Weft::Core::ValueProperty<bool>&>(properties().get("Visible")).set(false);
    // A tick runs on the GUI thread and must not wait there for data.
    _input.setIsBlocking(false);
    _onAvailableData.set(false);
    _run.setCallback(Callback(this, &InputPinPanel::processData));
}

InputPinPanel::~InputPinPanel() = default;

WidgetPanelView* InputPinPanel::createWidgetView()
{
    return new IconWidgetPanelView(this, ":/Script/Gear", nullptr);
}

GraphicPanelView* InputPinPanel::createGraphicView()
{
    return new IconGraphicPanelView(this, ":/Script/Gear", nullptr);
}

void InputPinPanel::clearInputs()
{
    _input.clearData();
}

void InputPinPanel::processData()
{
    // Leaves before the pin is touched, so without a script no value is taken.
    if (!hasScript())
        return;
    if (!_input.updateData())
    {
        if (!_onAvailableData.get())
            runWith(nullptr);
        return;
    }
    // Limits the runs of one call: with a buffer size of 2 the loop ends after the second run,
    // while 0 sets no limit.
    std::size_t bufferSize = 1;
    bool lifo = false;
    _input.getBufferProperties(bufferSize, lifo);
    for (std::size_t ran = 0;;)
    {
        const CvxMatrixXd matrix = _input.data(true);
        _lastDataTime = _input.getWhen();
        // A failed run has already disabled the panel, so no further matrix is tried.
        if (!runWith(&matrix))
            return;
        ++ran;
        // The next value stays pending for the next tick.
        if (!_input.updateData() || (bufferSize != 0 && ran == bufferSize))
            return;
    }
}

bool InputPinPanel::runWith(const CvxMatrixXd* matrix)
{
    using Util::Scripting::ScriptValue;
    std::vector<ScriptValue> values;
    // Without a matrix the list stays empty, so the Lua function sees rows as nil and sets data to
    // nil.
    if (matrix)
    {
        // Row by row, as the prelude expects: in a 2x3 matrix data[1][2] comes from elements[1 * 3
        // + 2 + 1], the sixth element, since Lua lists start at 1.
        const std::vector<double> elements(matrix->data(), matrix->data() + matrix->size());
        values = {ScriptValue(int(matrix->rows())), ScriptValue(int(matrix->cols())),
                  ScriptValue(elements)};
    }
    return runScript(HandOver, "InputPin panel " + getName(), values);
}

} // namespace Bench
