// One dynamic input of a recording block: a matrix pin with the property that
// names the file column(s) it feeds and the property that chooses their type.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class InputBundle
{
public:
    struct Names
    {
        std::string pin;
        std::string nameProperty;
        std::string typeProperty;
    };

    // A non-blocking pin and the two properties, registered in the owner's bag:
    // an empty name and the first of the type labels, both writable and saved.
    InputBundle(Core::Filter& owner, const Names& names, const std::vector<std::string>& labels);
    // The pin goes first (it leaves its source), then the name, then the type.
    virtual ~InputBundle();

    InputBundle(const InputBundle&) = delete;
    InputBundle& operator=(const InputBundle&) = delete;

    Core::InputPin<CvxMatrixXd>& pin() { return *_pin; }
    const Core::ValueProperty<std::string>& nameProperty() const { return *_nameProperty; }
    const Core::EnumProperty<std::string>& typeProperty() const { return *_typeProperty; }

    // For keeping the bag's order: out type first, back name first.
    void takeOut(Core::PropertyBag& bag) const;
    void putBack(Core::PropertyBag& bag) const;
    void setWritable(bool writable) const;

private:
    std::unique_ptr<Core::InputPin<CvxMatrixXd>> _pin;
    std::unique_ptr<Core::ValueProperty<std::string>> _nameProperty;
    std::unique_ptr<Core::EnumProperty<std::string>> _typeProperty;
};

} // namespace Blocks
} // namespace Weft
