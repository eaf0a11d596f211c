// A buffer that keeps only the latest value, as a copy. Its two slots are
// reused, so a steady stream of values allocates nothing once warmed up.
#pragma once

#include <cstddef>
#include <utility>

namespace Weft
{
namespace Core
{

template <class TSD> class SingleValueBuffer
{
public:
    void push(const TSD& value)
    {
        _stored = value;
        _empty = false;
    }

    bool pop(const TSD*& out)
    {
        if (_empty)
            return false;
        _current = std::move(_stored);
        _empty = true;
        out = &_current;
        return true;
    }

    void clear() { _empty = true; }
    std::size_t getBufferSize() const { return 1; }
    bool isEmpty() const { return _empty; }
    std::size_t getCount() const { return _empty ? 0 : 1; }

private:
    TSD _stored{};
    TSD _current{};
    bool _empty = true;
};

} // namespace Core
} // namespace Weft
