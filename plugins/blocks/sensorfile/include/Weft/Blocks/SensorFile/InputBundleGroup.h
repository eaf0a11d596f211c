// The numbered inputs of one kind of a recording block ("input#1", "input#2",
// ... with "ColNames#n" and "ColTypes#n") and the count property that sets
// how many there are. Inputs are added and removed at the end; the ones that
// stay keep their links and settings.
#pragma once

#include "Weft/Blocks/SensorFile/InputBundle.h"
#include "Weft/Core/RangeProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class InputBundleGroup
{
public:
    // prefixes hold the names without their number.
    InputBundleGroup(Core::Filter& owner, Core::RangeProperty<int>& count,
                     InputBundle::Names prefixes, std::vector<std::string> labels);

    std::size_t size() const { return _inputs.size(); }
    InputBundle& operator[](std::size_t index) { return *_inputs[index]; }
    const InputBundle& operator[](std::size_t index) const { return *_inputs[index]; }

    // New inputs register their properties at the end of the bag.
    void addInput();
    // Nothing when there is none.
    void removeLastInput();
    // Adds or removes inputs at the end until there are count.
    void resize(std::size_t count);
    // Takes the inputs' properties out of the bag, then the count property;
    // putBack registers them again in the opposite order, so that a loaded
    // flow sets the count before the inputs' settings.
    void takeOut() const;
    void putBack() const;
    void setWritable(bool writable) const;

private:
    Core::Filter& _owner;
    Core::RangeProperty<int>& _count;
    const InputBundle::Names _prefixes;
    const std::vector<std::string> _labels;
    std::vector<std::unique_ptr<InputBundle>> _inputs;
};

} // namespace Blocks
} // namespace Weft
