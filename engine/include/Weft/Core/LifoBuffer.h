// A bounded buffer read newest first; when full it still drops the oldest.
#pragma once

#include "Weft/Core/QueueBuffer.h"

namespace Weft
{
namespace Core
{

template <class TSD> class LifoBuffer : public QueueBuffer<TSD>
{
public:
    explicit LifoBuffer(std::size_t capacity) : QueueBuffer<TSD>(capacity) {}

    bool pop(const TSD*& out) { return this->popNewest(out); }
};

} // namespace Core
} // namespace Weft
