// The factory of one block type, as the dynamic filter factory sees it.
#pragma once

#include "Weft/Core/AbstractFactory.h"
#include "Weft/Core/Export.h"
#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Core
{

// One copy of the base, in WeftCore, for every plug-in.
extern template class AbstractFactory<Filter>;

class WEFT_CORE_API AbstractFilterFactory : public AbstractFactory<Filter>
{
public:
    using AbstractFactory<Filter>::AbstractFactory;
    AbstractFilterFactory(const AbstractFilterFactory&) = default;
    AbstractFilterFactory& operator=(const AbstractFilterFactory&) = default;
    ~AbstractFilterFactory() override;
};

} // namespace Core
} // namespace Weft
