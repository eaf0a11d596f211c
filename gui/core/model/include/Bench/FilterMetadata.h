// The metadata entries of a block: its kind flags, running mode, sensor
// description and everything the embedded code generator turns into C
// (header, init and update functions with their arguments, buffers,
// constants, element-wise operations).
#pragma once

#include "Bench/ElementMetadata.h"
#include "Bench/RunningMode.h"

#include <QList>

#include <cstddef>

namespace Bench
{

class BufferMetadata;

class BENCH_CORE_API FilterMetadata : public ElementMetadata
{
public:
    enum ArgType
    {
        InputPinArg = 0,
        OutputPinArg = 1,
        PropertyArg = 2,
        BufferArg = 3,
        ConstantArg = 4
    };

    enum BinaryWiseOperation
    {
        NoWiseOp = 0,
        CoeffWiseOp = 1,
        RowWiseOp = 2,
        ColumnWiseOp = 3,
        ArrayWiseOp = 4
    };

    enum OperationType
    {
        OperatorOperation = 0,
        FunctionOperation = 1
    };

    using Arguments = QList<QPair<ArgType, QString>>;

    explicit FilterMetadata(const ElementBase* block);

    bool isConsumer() const;
    bool isProducer() const;
    bool isResetable() const;
    bool isEmbeddable() const;
    bool isSensor() const;
    bool isFeedback() const;
    bool isUnaryWiseOp() const;
    bool isOptionalState() const;
    bool isStaticBlock() const;
    QString getHeaderFile() const;
    QString getSelfClass() const;
    QString getMacroDefinition() const;
    QString getDataSizeCondition() const;
    QString getInitFunction() const;
    QStringList getUpdateFunctions() const;
    QStringList getObjectFiles() const;
    int getSensorEventPadding() const;
    QString getConstantValue(const QString& name) const;
    DataTypeMetadata getConstantDataType(const QString& name) const;
    BufferMetadata getBuffer(const QString& name) const;
    // Null without an entry; raises when the block has no such property.
    PropertyElement* getPropertyRef(const QString& key) const;
    PropertyElement* getStateFromProperty() const;

    // Host only without an entry, and (with a warning) for an unknown one.
    RunningMode getRunningMode() const;
    // "custom" + the property's value when "sensor-type-property" names one;
    // else "sensor-type" without its "VLT_SENSOR_TYPE_" prefix, in lower case.
    QString getSensorType() const;
    QString getSensorFormat() const;
    Arguments getInitFunctionArgs() const;
    Arguments getUpdateFunctionArgs(int index) const;
    // Raises Poco::SyntaxException for an unknown entry.
    BinaryWiseOperation getBinaryWiseOp() const;
    // Raise Poco::NotFoundException when neither an operator nor a function is named.
    QString getOperationName() const;
    OperationType getOperationType() const;

private:
    struct ArgPrefix
    {
        const char* prefix;
        ArgType type;
    };
    template <std::size_t N>
    Arguments readArgs(const QString& base, const ArgPrefix (&kinds)[N]) const;
};

} // namespace Bench
