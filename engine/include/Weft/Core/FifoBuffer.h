// A bounded buffer read oldest first.
#pragma once

#include "Weft/Core/QueueBuffer.h"

namespace Weft
{
namespace Core
{

template <class TSD> class FifoBuffer : public QueueBuffer<TSD>
{
public:
    explicit FifoBuffer(std::size_t capacity) : QueueBuffer<TSD>(capacity) {}

    bool pop(const TSD*& out) { return this->popOldest(out); }
};

} // namespace Core
} // namespace Weft
