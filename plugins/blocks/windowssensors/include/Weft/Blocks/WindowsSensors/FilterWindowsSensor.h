// A block that sends the reports of one system sensor as rows on "out": it
// lists the sensors the sensor manager knows, shows the chosen one's
// properties, applies its report interval and change sensitivity, and
// subscribes to its handler while "enableData" is on.
//
// Locking: _dataLock guards the pending row (the pin's value), _timeStamp
// and _eventFlags between the sensor service's thread and the flow's
// worker; _dataReady tells the worker that a row is pending. Everything
// else runs under the engine's disabler locks of the properties.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"
#include "WindowsSensor/SensorClient.h"

#include <Poco/Event.h>
#include <Poco/Mutex.h>

#include <string>

namespace WindowsSensor
{
class SensorHandler;
}

class FilterWindowsSensor : public Weft::Core::Filter, public WindowsSensor::SensorClient
{
public:
    WEFT_BLOCK_TYPE(FilterWindowsSensor)

    explicit FilterWindowsSensor(const std::string& name);
    ~FilterWindowsSensor() override;

    // Sends the newest pending report, waiting at most 5 ms for one.
    void processData() override;

    // A sensor the manager lists; index is its list position.
    virtual void addSensorEntry(const std::string& name, unsigned index);

    void onSensorData(int count, const double* values) override;
    void onSensorEvent(unsigned flags) override;

private:
    void refreshSensorProperties();
    void applyChangeSensitivity();
    void applyReportInterval();
    void onEnableDataChanged();
    // The handler of choice "id" (from 1); null for 0 or a position without one.
    WindowsSensor::SensorHandler* handlerOf(unsigned id) const;
    void showText(const Weft::Core::ValueProperty<std::string>& property, const std::string* text);
    void showNumbers(WindowsSensor::SensorHandler* handler);

    Weft::Core::OutputPin<CvxMatrixXd> _out;

    // Properties in the order they are saved and shown.
    Weft::Core::EnumProperty<std::string> _id;
    Weft::Core::ValueProperty<bool> _enableData;
    Weft::Core::CommandProperty _readProperties;
    Weft::Core::RangeProperty<double> _effectiveCS;
    Weft::Core::CommandProperty _requestCS;
    Weft::Core::RangeProperty<int> _effectiveRI;
    Weft::Core::CommandProperty _requestRI;
    Weft::Core::ValueProperty<int> _minimumRI;
    Weft::Core::ValueProperty<std::string> _manufacturer;
    Weft::Core::ValueProperty<std::string> _model;
    Weft::Core::ValueProperty<std::string> _serial;
    Weft::Core::ValueProperty<std::string> _friendlyName;
    Weft::Core::ValueProperty<std::string> _description;
    Weft::Core::ValueProperty<std::string> _type;
    Weft::Core::ValueProperty<int> _sensorCount;

    // The "id" the last refresh acted on.
    unsigned _previousId = 0;
    bool _hasEventColumn = false;

    Poco::Mutex _dataLock;
    Poco::Event _dataReady{Poco::Event::EVENT_AUTORESET};
    double _timeStamp = 0;
    unsigned _eventFlags = 0;
};
