#include "Weft/Core/AbstractFilterFactory.h"

namespace Weft
{
namespace Core
{

template class AbstractFactory<Filter>;

// Out of line so the vtable and type information live in WeftCore only.
AbstractFilterFactory::~AbstractFilterFactory() = default;

} // namespace Core
} // namespace Weft
