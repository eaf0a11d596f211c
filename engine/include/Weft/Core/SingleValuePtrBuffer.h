// A buffer that keeps only a pointer to the producer's latest value, without
// copying. Only for a consumer that reads in the same thread and pass as the
// producer writes, before the producer writes again.
#pragma once

#include <cstddef>

namespace Weft
{
namespace Core
{

template <class TSD> class SingleValuePtrBuffer
{
public:
    void push(const TSD& value)
    {
        _value = &value;
        _empty = false;
    }

    bool pop(const TSD*& out)
    {
        if (_empty)
            return false;
        _empty = true;
        out = _value;
        return true;
    }

    void clear() { _empty = true; }
    std::size_t getBufferSize() const { return 1; }
    bool isEmpty() const { return _empty; }
    std::size_t getCount() const { return _empty ? 0 : 1; }

private:
    const TSD* _value = nullptr;
    bool _empty = true;
};

} // namespace Core
} // namespace Weft
