/*
 * Builds the C text that goes around a user's custom sensor code and helps fill the gaps in it.
 * getPrelude() and getTrailer() walk the same id range through sensorCName(), so a function
 * declared in the prelude has the same name where the trailer calls it. The trailer must come
 * after the prelude and the user's code, since it uses the static functions and the array
 * __subscribed_sensors declared before it. Handlers the user left out turn up as undefined symbols
 * in a compiler message; undefinedDataEvents() picks out their names, and dataEventStub() writes a
 * definition for one name.
 */
#include "Hub/CustomSensorCode.h"

#include "Hub/CCodeBlockSupport.h"
#include "Hub/sensor_types.h"

#include <Poco/String.h>

#include <functional>

namespace Hub
{
namespace CustomSensorCode
{
namespace
{

// Past the ids of every hub's table: the build's own table names no id beyond its own.
constexpr std::uint32_t SensorIdLimit = 128;

// One line per sensor that has a C name, in id order.
std::string perSensor(const std::function<std::string(const std::string&, int)>& line)
{
    std::string text;
    for (std::uint32_t id = 1; id < SensorIdLimit; ++id)
    {
        // Ids without a C name yield an empty string and add no line, so gaps in the table leave
        // no broken C functions behind.
        const std::string name = sensorCName(id);
        if (!name.empty())
            text += line(name, static_cast<int>(id));
    }
    return text;
}

const char* const kDataEventArguments = "(uint32_t timestamp, void* data, uint16_t len)";

} // namespace

std::string sensorCName(std::uint32_t type)
{
    // Bits outside the id are dropped first: 0x80000001 gives the same name as 1, and 0x80000000
    // counts as id 0.
    const std::uint32_t id = type & SENSOR_ID_MASK;
    // 29's enumerator would give a name that starts with a digit.
    if (id == 0 || id == 29)
        return "";
    const std::string name = sensor_type_enum_name(id);
    // The first seven characters of the enumerator are cut off; a name no longer than that has
    // nothing left, and substr(7) must not start past its end.
    if (name.size() <= 7)
        return "";
    return Poco::toLower(name.substr(7));
}

const std::string& getPrelude()
{
    // Built on the first call and kept, so later calls return a reference to the same string.
    static const std::string prelude = []
    {
        // The array is indexed by the raw sensor id, so an id that gets a name must be below 64.
        std::string text = getLibraryPrelude() + "#include \"VSensorId.h\"\n"
                                                 "#include \"VSensorData.h\"\n"
                                                 "static uint8_t __subscribed_sensors[64] = {0};\n";
        text += perSensor(
            [](const std::string& name, int id)
            {
                return "static void " + name + "_subscribe() { __subscribed_sensors[" +
                       std::to_string(id) + "] = 1; }\n";
            });
        text += perSensor(
            [](const std::string& name, int id)
            {
                return "static void " + name + "_unsubscribe() { __subscribed_sensors[" +
                       std::to_string(id) + "] = 0; }\n";
            });
        text += "void default_subscribe() {\n" +
                perSensor([](const std::string& name, int)
                          { return "\t" + name + "_subscribe();\n"; }) +
                "}\n";
        text += "void default_unsubscribe() {\n" +
                perSensor([](const std::string& name, int)
                          { return "\t" + name + "_unsubscribe();\n"; }) +
                "}\n";
        text += "static void subscribe_event();\n"
                "static void unsubscribe_event();\n"
                "void default_set_period(uint32_t period) { }\n";
        text += perSensor([](const std::string& name, int)
                          { return "static void " + name + "_set_period(uint32_t period) { }\n"; });
        // Declarations without bodies: the trailer calls each of these handlers, so one the user
        // does not define is left undefined.
        text += perSensor(
            [](const std::string& name, int)
            { return "static void " + name + "_data_event" + kDataEventArguments + ";\n"; });
        text += "static void init();\n";
        return text;
    }();
    return prelude;
}

const std::string& getTrailer()
{
    static const std::string trailer = []
    {
        // The newline ends the user's last line; without it, a closing // comment would swallow
        // the first wrapper.
        std::string text = "\n";
        text += perSensor(
            [](const std::string& name, int id)
            {
                // The flag is tested on each event, so unsubscribing takes effect at once. For id
                // 49 the wrapper calls custom0_data_event() only while __subscribed_sensors[49] is
                // set.
                return "void __" + name + "_data_event" + kDataEventArguments +
                       " { if (__subscribed_sensors[" + std::to_string(id) + "]) " + name +
                       "_data_event(timestamp, data, len); }\n";
            });
        // The user's functions are static; these wrappers give them names visible outside the
        // compiled unit.
        text += "void __subscribe_event() { subscribe_event(); }\n"
                "void __unsubscribe_event() { unsubscribe_event(); }\n"
                "void __init() { init(); }\n";
        return text;
    }();
    return trailer;
}

std::set<std::string> undefinedDataEvents(const std::string& message)
{
    static const std::string start = "undefined symbol '";
    static const std::string end = "_data_event'";
    std::set<std::string> names;
    for (std::size_t at = message.find(start); at != std::string::npos;
         at = message.find(start, at + 1))
    {
        const std::size_t first = at + start.size();
        // A message cut off inside a symbol ends the search, keeping the names found so far.
        const std::size_t quote = message.find('\'', first);
        if (quote == std::string::npos)
            break;
        // The closing quote stays in the symbol so that the suffix must end it:
        // 'gravity_data_event' gives gravity, while 'init' is passed over.
        const std::string symbol = message.substr(first, quote + 1 - first);
        if (symbol.size() > end.size() &&
            symbol.compare(symbol.size() - end.size(), end.size(), end) == 0)
            names.insert(symbol.substr(0, symbol.size() - end.size()));
    }
    return names;
}

std::string dataEventStub(const std::string& name)
{
    // The stub lets the code link; the missing handler is reported through error() only when an
    // event reaches it.
    return "static void " + name + "_data_event" + kDataEventArguments + " { error(\"" + name +
           "_data_event() not implemented\"); }\n";
}

} // namespace CustomSensorCode
} // namespace Hub
