#include "WindowsSensor/WindowsSensorHandler.h"

#include "WindowsSensor/IioDevice.h"

#include <array>

namespace WindowsSensor
{

namespace
{

// One entry of a report list: a field, or the elements of a float vector.
struct ReportSlot
{
    DataField field;
    // Vector elements taken, in list order; empty for a number.
    std::vector<int> elements;
};

const std::vector<ReportSlot>& reportLayout(SensorType type)
{
    static const std::vector<ReportSlot> accelerometer = {{SENSOR_DATA_TYPE_ACCELERATION_X_G, {}},
                                                          {SENSOR_DATA_TYPE_ACCELERATION_Y_G, {}},
                                                          {SENSOR_DATA_TYPE_ACCELERATION_Z_G, {}}};
    static const std::vector<ReportSlot> gyrometer = {
        {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_X_DEGREES_PER_SECOND, {}},
        {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Y_DEGREES_PER_SECOND, {}},
        {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Z_DEGREES_PER_SECOND, {}}};
    static const std::vector<ReportSlot> compass = {
        {SENSOR_DATA_TYPE_MAGNETIC_HEADING_COMPENSATED_MAGNETIC_NORTH_DEGREES, {}},
        {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_X_MILLIGAUSS, {}},
        {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Y_MILLIGAUSS, {}},
        {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Z_MILLIGAUSS, {}},
        {SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY, {}}};
    static const std::vector<ReportSlot> inclinometer = {
        {SENSOR_DATA_TYPE_TILT_X_DEGREES, {}},
        {SENSOR_DATA_TYPE_TILT_Y_DEGREES, {}},
        {SENSOR_DATA_TYPE_TILT_Z_DEGREES, {}},
        {SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY, {}}};
    // The quaternion's scalar part first.
    static const std::vector<ReportSlot> orientation = {
        {SENSOR_DATA_TYPE_QUATERNION, {3, 0, 1, 2}},
        {SENSOR_DATA_TYPE_ROTATION_MATRIX, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY, {}}};
    static const std::vector<ReportSlot> none;
    switch (type)
    {
    case SensorType::Accelerometer3D:
        return accelerometer;
    case SensorType::Gyrometer3D:
        return gyrometer;
    case SensorType::Compass3D:
        return compass;
    case SensorType::Inclinometer3D:
        return inclinometer;
    case SensorType::AggregatedDeviceOrientation:
        return orientation;
    default:
        return none;
    }
}

// A number of any numeric kind; none for other values.
std::optional<double> numberOf(const PropertyValue& value)
{
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* number = std::get_if<std::uint32_t>(&value))
        return *number;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    if (const auto* number = std::get_if<std::uint64_t>(&value))
        return static_cast<double>(*number);
    return std::nullopt;
}

// The engine's time base: 100-ns ticks since 15 October 1582.
HRESULT readReportTime(const DataReport& report, double& seconds)
{
    PropertyValue value;
    const HRESULT result = report.getSensorValue(SENSOR_DATA_TYPE_TIMESTAMP, value);
    const auto* ticks = std::get_if<std::uint64_t>(&value);
    seconds = succeeded(result) && ticks ? static_cast<double>(*ticks) * 1e-7 : 0.0;
    return result;
}

} // namespace

template <SensorType Type>
HRESULT WindowsSensorHandler<Type>::onDataUpdated(const DataReport* report)
{
    std::array<double, 15> values{};
    int count = 0;
    PropertyValue value;
    for (const ReportSlot& slot : reportLayout(Type))
    {
        const bool read = succeeded(report->getSensorValue(slot.field, value));
        if (slot.elements.empty())
        {
            values[count++] = read ? numberOf(value).value_or(0.0) : 0.0;
            continue;
        }
        const auto* floats = read ? std::get_if<std::vector<float>>(&value) : nullptr;
        for (int element : slot.elements)
        {
            const bool present = floats && element < static_cast<int>(floats->size());
            values[count++] = present ? (*floats)[element] : 0.0;
        }
    }
    const HRESULT result = readReportTime(*report, values[count++]);
    publish(count, values.data());
    return result;
}

template <SensorType Type>
HRESULT WindowsSensorHandler<Type>::onEvent(SensorEvent event, const PropertyValues* data)
{
    if (Type != SensorType::Accelerometer3D)
        return SensorHandler::onEvent(event, data);
    if (event == SENSOR_EVENT_ACCELEROMETER_SHAKE)
        notifyEventFlags(1);
    return S_OK;
}

template <SensorType Type> HRESULT WindowsSensorHandler<Type>::subscribeData()
{
    Sensor::Ptr held = sensor();
    bool shake = false;
    if (Type != SensorType::Accelerometer3D || !held ||
        !succeeded(held->supportsEvent(SENSOR_EVENT_ACCELEROMETER_SHAKE, shake)) || !shake)
        return SensorHandler::subscribeData();
    return held->setEventInterest(
        {SENSOR_EVENT_STATE_CHANGED, SENSOR_EVENT_DATA_UPDATED, SENSOR_EVENT_ACCELEROMETER_SHAKE});
}

template <SensorType Type>
const double* WindowsSensorHandler<Type>::getNumberProperty(PropertyKey key)
{
    if (key != SENSOR_PROPERTY_CHANGE_SENSITIVITY)
        return SensorHandler::getNumberProperty(key);
    Sensor::Ptr held = sensor();
    PropertyValue value;
    if (!held || !succeeded(held->getProperty(key, value)))
        return nullptr;
    const auto* fields = std::get_if<FieldValues>(&value);
    const DataField first = IioDevice::changeSensitivityFields(Type).front();
    const bool present = fields && fields->count(first);
    return cacheNumber(key, present ? fields->at(first) : 0.0);
}

template <SensorType Type>
HRESULT WindowsSensorHandler<Type>::setNumberProperty(PropertyKey key, double value)
{
    if (key != SENSOR_PROPERTY_CHANGE_SENSITIVITY)
        return SensorHandler::setNumberProperty(key, value);
    FieldValues fields;
    for (DataField field : IioDevice::changeSensitivityFields(Type))
        fields[field] = static_cast<float>(value);
    return applyProperty(key, fields);
}

template class WindowsSensorHandler<SensorType::Accelerometer3D>;
template class WindowsSensorHandler<SensorType::Gyrometer3D>;
template class WindowsSensorHandler<SensorType::Compass3D>;
template class WindowsSensorHandler<SensorType::Inclinometer3D>;
template class WindowsSensorHandler<SensorType::AggregatedDeviceOrientation>;

const std::map<SensorType, HandlerCreator>& supportedHandlerCreators()
{
    static const std::map<SensorType, HandlerCreator> creators = {
        {SensorType::Accelerometer3D,
         [] { return std::make_unique<WindowsSensorHandler<SensorType::Accelerometer3D>>(); }},
        {SensorType::Compass3D,
         [] { return std::make_unique<WindowsSensorHandler<SensorType::Compass3D>>(); }},
        {SensorType::Gyrometer3D,
         [] { return std::make_unique<WindowsSensorHandler<SensorType::Gyrometer3D>>(); }},
        {SensorType::Inclinometer3D,
         [] { return std::make_unique<WindowsSensorHandler<SensorType::Inclinometer3D>>(); }},
        {SensorType::AggregatedDeviceOrientation,
         [] {
             return std::make_unique<
                 WindowsSensorHandler<SensorType::AggregatedDeviceOrientation>>();
         }},
        {SensorType::Custom,
         [] { return std::make_unique<WindowsSensorHandler<SensorType::Custom>>(); }},
    };
    return creators;
}

void WindowsSensorHandler<SensorType::Custom>::attach(const SensorId& id, Sensor* sensor,
                                                      SensorEvents* sink)
{
    SensorHandler::attach(id, sensor, sink);
    const std::string* description = getStringProperty(SENSOR_PROPERTY_DESCRIPTION);
    _description = description ? *description : std::string();
    _lastCounter = 0;
    _wraps = 0;
}

HRESULT WindowsSensorHandler<SensorType::Custom>::onDataUpdated(const DataReport* report)
{
    const bool threeValues =
        _description == "CVX01" || _description == "CVX02" || _description == "CVX03";
    const int valueCount = threeValues ? 3 : 9;
    std::array<double, 10> values{};
    PropertyValue value;
    for (int i = 0; i < valueCount; ++i)
    {
        const auto field = static_cast<DataField>(SENSOR_DATA_TYPE_CUSTOM_VALUE1 + i);
        const bool read = succeeded(report->getSensorValue(field, value));
        double number = read ? numberOf(value).value_or(0.0) : 0.0;
        // The device sends signed 16-bit numbers.
        if (number > 32767)
            number = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(static_cast<std::uint64_t>(number) & 0xffffu));
        values[i] = number;
    }
    const auto counterField = static_cast<DataField>(SENSOR_DATA_TYPE_CUSTOM_VALUE1 + valueCount);
    const HRESULT result = report->getSensorValue(counterField, value);
    const double counter = succeeded(result) ? numberOf(value).value_or(0.0) : 0.0;
    // A 16-bit millisecond counter; a wrap counts 65535 ms.
    if (_lastCounter > counter)
        ++_wraps;
    _lastCounter = counter;
    values[valueCount] = _wraps * 65535 * 0.001 + counter * 0.001;
    publish(valueCount + 1, values.data());
    return result;
}

} // namespace WindowsSensor
