#include "Bench/PropertyReading.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/PropertyElement.h"
#include "Bench/TypedProperty.h"
#include "QtUtil/PropertyToVariantVisitor.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

namespace Bench
{

const Weft::Core::AbstractProperty& getEnabledProperty(const PropertyElement& element)
{
    const Weft::Core::AbstractProperty* property = element.getInternal();
    if (!property)
        throw Poco::IllegalStateException(std::string("Cannot retrieve ") + &element +
                                          "from disabled " + element.tryGetParent());
    return *property;
}

double readPropertyNumber(const PropertyElement& element)
{
    const QVariant value = QtUtil::propertyToVariant(getEnabledProperty(element));
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        throw Poco::IllegalStateException(std::string("Cannot convert ") + &element + " as number");
    return number;
}

CvxMatrixXd readPropertyMatrix(const PropertyElement& element)
{
    const QVariant value = QtUtil::propertyToVariant(getEnabledProperty(element));
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber)
        return CvxMatrixXd::Constant(1, 1, number);
    if (value.canConvert<CvxMatrixXd>())
        return value.value<CvxMatrixXd>();
    throw Poco::IllegalStateException(std::string("Cannot convert ") + &element + " as matrix");
}

CvxMatrixXd getPropertyMatrix(const PropertyElement& element)
{
    const Weft::Core::AbstractProperty* property = element.getInternal();
    if (!property)
        throw Poco::IllegalStateException(
            "Cannot get property '" + element.getElementName().toStdString() + "' (not enabled)");
    return readPropertyValueMatrix(*property);
}

CvxMatrixXd readPropertyValueMatrix(const Weft::Core::AbstractProperty& property)
{
    const Weft::Core::ValueProperty<CvxMatrixXd>& matrix = typedProperty<CvxMatrixXd>(property);
    // The flow's worker may be changing the value: no pass runs meanwhile.
    Weft::Core::Synchronizer::DisablerLocker pause(property.getSynchronizer(), nullptr);
    return matrix.unsafeGet();
}

} // namespace Bench
