// The C text a custom sensor designer compiles around the user's code: the
// prelude that emulates the hub's virtual-sensor interface on the desktop,
// the entry points after the user's code, the stubs of the data event
// functions it leaves out, and the default implementation.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace Hub
{
namespace CustomSensorCode
{

// "accelerometer" for 1, "uncal_gyroscope" for 16, "custom0" for 49; "" for
// 29, 0 and ids above 63, which have no C name.
std::string sensorCName(std::uint32_t type);

// Before the user's code: headers, subscriptions, the declarations.
const std::string& getPrelude();
// After it: the entry points the designer calls.
const std::string& getTrailer();

// The C names of the data event functions a message of the compiler names
// as undefined ("undefined symbol 'gravity_data_event'").
std::set<std::string> undefinedDataEvents(const std::string& message);
// A data event function that ends the call with "<name>_data_event() not implemented".
std::string dataEventStub(const std::string& name);

const std::string& getSample();

} // namespace CustomSensorCode
} // namespace Hub
