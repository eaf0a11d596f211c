// A block's list of pins named by a prefix and their position (from 1, or
// from the first number given), whose length follows a count property. Pins
// that stay keep their links.
#pragma once

#include "Weft/Core/PinManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

template <class P> class NumberedPins
{
public:
    NumberedPins(Core::PinManager& owner, std::string prefix, std::size_t first = 1)
        : _owner(owner), _prefix(std::move(prefix)), _first(first)
    {
    }

    // Removes the last pins (a pin unlinks itself as it goes) or appends new
    // ones until count are left; each new pin is handed to prepare.
    template <class Prepare> void resize(std::size_t count, Prepare prepare)
    {
        while (_pins.size() > count)
            _pins.pop_back();
        while (_pins.size() < count)
        {
            _pins.push_back(
                std::make_unique<P>(_prefix + std::to_string(_pins.size() + _first), &_owner));
            prepare(*_pins.back());
        }
    }
    void resize(std::size_t count)
    {
        resize(count, [](P&) {});
    }

    // Removes every pin, last first; their links go with them.
    void clear() { resize(0); }

    std::size_t size() const { return _pins.size(); }

    // For merged inputs: the index of the first input with a new value, or
    // size() when none has one. With consumeAll every later input also gives
    // up a new value, which is lost; otherwise later inputs keep theirs.
    std::size_t takeFirstNew(bool consumeAll)
    {
        std::size_t first = _pins.size();
        for (std::size_t i = 0; i < _pins.size(); ++i)
        {
            if (!_pins[i]->forceUpdateNewData())
                continue;
            if (first < _pins.size())
                _pins[i]->data(true);
            else
                first = i;
            if (!consumeAll)
                break;
        }
        return first;
    }
    // For selecting inputs: every input but the selected one gives up one
    // value, which is lost.
    void dropOneExcept(std::size_t selected)
    {
        for (std::size_t i = 0; i < _pins.size(); ++i)
        {
            if (i != selected && _pins[i]->updateData())
                _pins[i]->data(true);
        }
    }
    P& operator[](std::size_t index) { return *_pins[index]; }

private:
    Core::PinManager& _owner;
    const std::string _prefix;
    const std::size_t _first;
    std::vector<std::unique_ptr<P>> _pins;
};

} // namespace Blocks
} // namespace Weft
