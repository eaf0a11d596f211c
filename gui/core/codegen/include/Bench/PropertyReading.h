// Block property values read by the code generator as numbers and matrices,
// with the messages used when a property cannot be read.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Core
{
class AbstractProperty;
}
} // namespace Weft

namespace Bench
{

class PropertyElement;

// The engine property; Poco::IllegalStateException while the block is disabled.
BENCH_CORE_API const Weft::Core::AbstractProperty&
getEnabledProperty(const PropertyElement& element);
// Poco::IllegalStateException when disabled or not a number.
BENCH_CORE_API double readPropertyNumber(const PropertyElement& element);
// A number becomes a 1 x 1 matrix; Poco::IllegalStateException when disabled
// or neither a number nor a matrix.
BENCH_CORE_API CvxMatrixXd readPropertyMatrix(const PropertyElement& element);
// readPropertyValueMatrix of the engine property; Poco::IllegalStateException
// while the block is disabled.
BENCH_CORE_API CvxMatrixXd getPropertyMatrix(const PropertyElement& element);
// A copy read with the property's flow paused; Poco::BadCastException when the
// property does not hold a matrix.
BENCH_CORE_API CvxMatrixXd readPropertyValueMatrix(const Weft::Core::AbstractProperty& property);

} // namespace Bench
