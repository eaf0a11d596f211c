/*
 * Turns sensor reports into rows of doubles, with the report time last, and publishes them to the
 * handler's clients. For the five built-in types the tables of sensorFields() decide which fields
 * go into the row and in what order, so one template serves them all. Custom sensors have their
 * own handler, whose row length depends on the sensor's description and whose time comes from a
 * counter in the report. supportedHandlerCreators() gives the factories by which the event sink
 * makes these handlers.
 */
#include "WindowsSensor/WindowsSensorHandler.h"

#include "WindowsSensor/SensorFields.h"

#include <array>
#include <optional>

namespace WindowsSensor
{

namespace
{

// A number of any numeric kind; none for other values.
std::optional<double> numberOf(const PropertyValue& value)
{
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* number = std::get_if<std::uint32_t>(&value))
        return *number;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    // A double holds integers exactly only up to 2^53, so larger values are rounded here.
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
    // Ten million ticks make one second. Without a readable 64-bit timestamp the time is 0.0, and
    // the caller gets the result of the read.
    seconds = succeeded(result) && ticks ? static_cast<double>(*ticks) * 1e-7 : 0.0;
    return result;
}

} // namespace

template <SensorType Type>
HRESULT WindowsSensorHandler<Type>::onDataUpdated(const DataReport* report)
{
    // The longest row, that of the device orientation, has 14 values and the time, which fills the
    // array exactly. A longer slot list needs a larger array.
    std::array<double, 15> values{};
    int count = 0;
    PropertyValue value;
    for (const ReportSlot& slot : sensorFields(Type).report)
    {
        const bool read = succeeded(report->getSensorValue(slot.field, value));
        // A slot without elements stands for a single number. Other slots pick elements from a
        // vector of floats, in the order of their list.
        if (slot.elements.empty())
        {
            values[count++] = read ? numberOf(value).value_or(0.0) : 0.0;
            continue;
        }
        const auto* floats = read ? std::get_if<std::vector<float>>(&value) : nullptr;
        for (int element : slot.elements)
        {
            // A missing field or a vector that is too short gives 0.0 rather than a shorter row,
            // so the later columns keep their places.
            const bool present = floats && element < static_cast<int>(floats->size());
            values[count++] = present ? (*floats)[element] : 0.0;
        }
    }
    // The time takes the last place and is counted in the published length. Only its read decides
    // the returned result; a data field that could not be read shows just as 0.0.
    const HRESULT result = readReportTime(*report, values[count++]);
    publish(count, values.data());
    return result;
}

template <SensorType Type>
HRESULT WindowsSensorHandler<Type>::onEvent(SensorEvent event, const PropertyValues* data)
{
    // Types other than the 3D accelerometer leave their events to the base handler. For the
    // accelerometer a shake raises flag 1, and other events are accepted without effect.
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
    // The base subscription is enough unless this is an accelerometer that is attached and
    // confirms that it supports shakes. A failed query counts as no support.
    if (Type != SensorType::Accelerometer3D || !held ||
        !succeeded(held->supportsEvent(SENSOR_EVENT_ACCELEROMETER_SHAKE, shake)) || !shake)
        return SensorHandler::subscribeData();
    // This call takes the place of the base subscription, so the list has to name the state and
    // data events as well as the shake.
    return held->setEventInterest(
        {SENSOR_EVENT_STATE_CHANGED, SENSOR_EVENT_DATA_UPDATED, SENSOR_EVENT_ACCELEROMETER_SHAKE});
}

// The change sensitivity is held per data field, but callers see one number: that of the first
// field. This matches setNumberProperty(), which writes the same value to all of them. A null
// result means that there is no sensor or that it does not give the property, which differs from a
// sensitivity of 0.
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
    // The list of fields must not be empty, since front() has no defined result then.
    const DataField first = sensorFields(Type).changeSensitivity.front();
    const bool present = fields && fields->count(first);
    return cacheNumber(key, present ? fields->at(first) : 0.0);
}

template <SensorType Type>
HRESULT WindowsSensorHandler<Type>::setNumberProperty(PropertyKey key, double value)
{
    if (key != SENSOR_PROPERTY_CHANGE_SENSITIVITY)
        return SensorHandler::setNumberProperty(key, value);
    FieldValues fields;
    for (DataField field : sensorFields(Type).changeSensitivity)
        fields[field] = static_cast<float>(value);
    return applyProperty(key, fields);
}

// The template's methods are defined in this source file, so each type used elsewhere needs its
// instantiation here. A new type also needs an entry in the map below, or its sensors get the
// plain base handler.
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

// The base attaches first, so the description is read from the sensor now attached. It is kept
// because each report needs it to choose the row length. The counter state starts afresh, so a
// sensor that returns does not carry on the wraps of its earlier connection.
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
        // Values above 32767 are the negative half of the 16-bit range: 65535 becomes -1 and 40000
        // becomes 40000 - 65536 = -25536. Smaller values stay as they are.
        double number = read ? numberOf(value).value_or(0.0) : 0.0;
        // The device sends signed 16-bit numbers.
        if (number > 32767)
            number = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(static_cast<std::uint64_t>(number) & 0xffffu));
        values[i] = number;
    }
    // The counter follows the last value: it is the fourth custom field after three values and the
    // tenth after nine.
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
