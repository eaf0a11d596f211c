/*
 * Keeps a numbered row of inputs as long as the count asks for. resize() adds and removes at the
 * end, while takeOut() and putBack() move the count property and those of the inputs together.
 */
#include "Weft/Blocks/SensorFile/InputBundleGroup.h"

#include "Weft/Core/PropertyBag.h"

namespace Weft
{
namespace Blocks
{

InputBundleGroup::InputBundleGroup(Core::Filter& owner, Core::RangeProperty<int>& count,
                                   InputBundle::Names prefixes, std::vector<std::string> labels)
    : _owner(owner), _count(count), _prefixes(std::move(prefixes)), _labels(std::move(labels))
{
}

void InputBundleGroup::addInput()
{
    // Numbers start at 1. Since removal is from the end, they stay unique and without gaps.
    const std::string number = std::to_string(_inputs.size() + 1);
    _inputs.push_back(std::make_unique<InputBundle>(
        _owner,
        InputBundle::Names{_prefixes.pin + number, _prefixes.nameProperty + number,
                           _prefixes.typeProperty + number},
        _labels));
}

void InputBundleGroup::removeLastInput()
{
    if (!_inputs.empty())
        _inputs.pop_back();
}

void InputBundleGroup::resize(std::size_t count)
{
    // Going from 3 to 1 and back to 2 keeps input 1 and makes a fresh input 2.
    while (_inputs.size() > count)
        removeLastInput();
    while (_inputs.size() < count)
        addInput();
}

void InputBundleGroup::takeOut() const
{
    for (const auto& input : _inputs)
        input->takeOut(_owner.properties());
    _owner.properties().unregisterProperty(_count);
}

void InputBundleGroup::putBack() const
{
    // The count goes in first, so it is listed ahead of its inputs.
    _owner.properties().registerProperty(_count);
    for (const auto& input : _inputs)
        input->putBack(_owner.properties());
}

void InputBundleGroup::setWritable(bool writable) const
{
    for (const auto& input : _inputs)
        input->setWritable(writable);
}

} // namespace Blocks
} // namespace Weft
