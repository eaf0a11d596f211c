#include "Bench/FilterMetadata.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/PropertyElement.h"

#include <Poco/Exception.h>

namespace Bench
{

FilterMetadata::FilterMetadata(const ElementBase* block) : ElementMetadata(block) {}

bool FilterMetadata::isConsumer() const
{
    return getBool("consumer");
}

bool FilterMetadata::isProducer() const
{
    return getBool("producer");
}

bool FilterMetadata::isResetable() const
{
    return getBool("resetable");
}

bool FilterMetadata::isEmbeddable() const
{
    return getBool("embeddable");
}

bool FilterMetadata::isSensor() const
{
    return getBool("sensor");
}

bool FilterMetadata::isFeedback() const
{
    return getBool("feedback");
}

bool FilterMetadata::isUnaryWiseOp() const
{
    return getBool("unary-wise-op");
}

bool FilterMetadata::isOptionalState() const
{
    return getBool("state-optional");
}

bool FilterMetadata::isStaticBlock() const
{
    return getBool("static-block");
}

QString FilterMetadata::getHeaderFile() const
{
    return getString("header-file");
}

QString FilterMetadata::getSelfClass() const
{
    return getString("self-class");
}

QString FilterMetadata::getMacroDefinition() const
{
    return getString("macro-definition");
}

QString FilterMetadata::getDataSizeCondition() const
{
    return getString("data-size-condition");
}

QString FilterMetadata::getInitFunction() const
{
    return getString("init-function.name");
}

QStringList FilterMetadata::getUpdateFunctions() const
{
    return getList("update-function[*].name");
}

QStringList FilterMetadata::getObjectFiles() const
{
    return getList("object-file");
}

int FilterMetadata::getSensorEventPadding() const
{
    return getInt("sensor-event-padding", 0);
}

QString FilterMetadata::getConstantValue(const QString& name) const
{
    return getString("constant[@name='" + name + "'].value");
}

DataTypeMetadata FilterMetadata::getConstantDataType(const QString& name) const
{
    return DataTypeMetadata(_element, _prefix + "constant[@name='" + name + "'].");
}

BufferMetadata FilterMetadata::getBuffer(const QString& name) const
{
    return BufferMetadata(_element, name);
}

PropertyElement* FilterMetadata::getPropertyRef(const QString& key) const
{
    const QString name = getString(key);
    return name.isEmpty() ? nullptr : &_element->getProperty(name);
}

PropertyElement* FilterMetadata::getStateFromProperty() const
{
    return getPropertyRef("state-from-property");
}

RunningMode FilterMetadata::getRunningMode() const
{
    const QString mode = getString("running-mode");
    if (mode == "embedded-only")
        return EmbeddedOnlyRunningMode;
    if (mode == "host-and-embedded")
        return HostAndEmbeddedRunningMode;
    if (!mode.isEmpty())
        qWarning("%s", (std::string("Unknown running-mode format: ") + mode.toStdString() +
                        " for " + _element)
                           .c_str());
    return HostOnlyRunningMode;
}

QString FilterMetadata::getSensorType() const
{
    const QString property = getString("sensor-type-property");
    if (!property.isEmpty())
        return "custom" + QString::fromStdString(_element->getPropertyValue(property));
    return getString("sensor-type").remove("VLT_SENSOR_TYPE_").toLower();
}

QString FilterMetadata::getSensorFormat() const
{
    const QString property = getString("sensor-format-property");
    if (!property.isEmpty())
        return QString::fromStdString(_element->getPropertyValue(property));
    return getString("sensor-format");
}

template <std::size_t N>
FilterMetadata::Arguments FilterMetadata::readArgs(const QString& base,
                                                   const ArgPrefix (&kinds)[N]) const
{
    Arguments arguments;
    for (const QString& key : _element->getHelpKeys(_prefix + base))
    {
        for (const ArgPrefix& kind : kinds)
        {
            if (key.startsWith(kind.prefix))
            {
                arguments.append(qMakePair(kind.type, getString(base + "." + key + "[@name]")));
                break;
            }
        }
    }
    return arguments;
}

FilterMetadata::Arguments FilterMetadata::getInitFunctionArgs() const
{
    static const ArgPrefix kinds[] = {
        {"property", PropertyArg}, {"buffer", BufferArg}, {"constant", ConstantArg}};
    return readArgs("init-function", kinds);
}

FilterMetadata::Arguments FilterMetadata::getUpdateFunctionArgs(int index) const
{
    static const ArgPrefix kinds[] = {{"inputpin", InputPinArg}, {"outputpin", OutputPinArg}};
    return readArgs("update-function[" + QString::number(index) + "]", kinds);
}

FilterMetadata::BinaryWiseOperation FilterMetadata::getBinaryWiseOp() const
{
    const QString operation = getString("binary-wise-op");
    if (operation.isEmpty())
        return NoWiseOp;
    const QStringList names = {"coeff", "row", "column", "array"};
    const int found = names.indexOf(operation);
    if (found < 0)
        throw Poco::SyntaxException("Unknown wise-operation value '" + operation.toStdString() +
                                    "'");
    return static_cast<BinaryWiseOperation>(found + 1);
}

QString FilterMetadata::getOperationName() const
{
    const QString op = getString("operator-name");
    if (!op.isEmpty())
        return op;
    const QString function = getString("function-name");
    if (!function.isEmpty())
        return function;
    throw Poco::NotFoundException(std::string("undefined math operator to compute ") + _element);
}

FilterMetadata::OperationType FilterMetadata::getOperationType() const
{
    if (!getString("operator-name").isEmpty())
        return OperatorOperation;
    if (!getString("function-name").isEmpty())
        return FunctionOperation;
    throw Poco::NotFoundException(std::string("undefined math operation type to compute ") +
                                  _element);
}

} // namespace Bench
