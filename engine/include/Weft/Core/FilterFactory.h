// The factory a block plug-in makes for each of its block classes X. X names
// its type with a static getTypeName(), which its getType() also returns:
//
//   class FilterGain : public Weft::Core::Filter
//   {
//   public:
//       static const char* getTypeName() { return "FilterGain"; }
//       const char* getType() const override { return getTypeName(); }
//       ...
//   };
//   addFactory(std::make_unique<Weft::Core::FilterFactory<FilterGain>>(getName(), getVersion()));
#pragma once

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Core
{

template <class X> class FilterFactory : public AbstractFilterFactory
{
public:
    using AbstractFilterFactory::AbstractFilterFactory;

    void destroyInstance(Filter* object) override { delete object; }
    const char* getType() const override { return X::getTypeName(); }

protected:
    Filter* createImpl(const std::string& name) override { return new X(name); }
};

} // namespace Core
} // namespace Weft
