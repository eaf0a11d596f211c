#include "SensorWrapperWriter.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/CustomSensorCode.h"
#include "Hub/DesignerLookup.h"
#include "Hub/sensor_types.h"
#include "Util/IndentBlock.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Hub
{
namespace
{

// The configuration record the hub asks for: 64 bytes, 60 of them data.
constexpr int kConfigSize = 64;
constexpr int kBufferSize = 60;
constexpr int kLastIndex = kBufferSize - 1;

const char* const kEventHeader = "static int vext_event(struct vlt_shext_vsensor * sensor, enum "
                                 "vlt_shext_vsensor_event event, const void * data, uint16_t size)";

// The events after INIT, each with the one call before "return 0;".
const char* const kEventCases[][2] = {
    {"case VLT_SHEXT_VSENSOR_EVENT_SUBSCRIBE:", "subscribe_event();"},
    {"case VLT_SHEXT_VSENSOR_EVENT_UNSUBSCRIBE:", "unsubscribe_event();"},
    {"case VLT_SHEXT_VSENSOR_EVENT_UPDATE_PERIOD:",
     "period_event(*(const uint32_t *)data / 1000);"},
    {"case VLT_SHEXT_VSENSOR_EVENT_GET_CONFIG:", "get_config(data, size);"}};

std::string idMacro(std::uint32_t id)
{
    const std::string name = sensor_type_name(id);
    if (name.empty())
        throw Poco::IllegalStateException("Sensor ID #" + std::to_string(id) +
                                          " not supported in code generator");
    return "VSENSOR_ID_" + name;
}

// A byte that may stand in a character constant as itself; any other (a
// quote, a backslash, a control or non-ASCII byte) is written as its value.
bool isPlainCharacter(unsigned char c)
{
    return c >= 0x20 && c < 0x7F && c != '\'' && c != '\\';
}

// Lines one level deeper, with nothing written around them.
class Deeper
{
public:
    explicit Deeper(Util::IndentOutputStream& out) : _out(out) { _out.getBuffer().indent(); }
    ~Deeper() { _out.getBuffer().unindent(); }

    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;

private:
    Util::IndentOutputStream& _out;
};

} // namespace

const char* const SensorWrapperWriter::sGeneratedComment =
    "/* Auto-generated source file with Veltrion Bench: do not edit! */";

SensorWrapperWriter::SensorWrapperWriter(Util::IndentOutputStream& out, BlockDesignerBase& designer,
                                         const std::string& cName)
    : _out(out), _designer(designer), _cName(cName)
{
}

void SensorWrapperWriter::line(const std::string& text)
{
    _out << text << '\n';
}

void SensorWrapperWriter::writeCustom(const BlockDesignerList& designers)
{
    std::vector<Weft::Core::Filter*> sources;
    collectDesignerDependencies(_designer, sources);
    for (Weft::Core::Filter* source : sources)
    {
        if (asCustomSensorDesigner(*source) &&
            std::find(designers.begin(), designers.end(), source) == designers.end())
            throw Poco::IllegalStateException(
                "Cannot generate custom sensor '" + _designer.getName() +
                "' because its dependency sensor '" + source->getName() + "' is missing");
    }
    for (Weft::Core::Filter* source : sources)
    {
        const std::uint32_t id = getSensorIdOfBlock(*source);
        _dependencies.push_back({CustomSensorCode::sensorCName(id), id});
    }

    writeHead();
    line("#define gyrometer_subscribe   gyroscope_subscribe");
    line("#define gyrometer_unsubscribe gyroscope_unsubscribe");
    line("#define gyrometer_set_period  gyroscope_set_period");
    line("#define gyrometer_data_event  gyroscope_data_event");
    line("#define gyrometer_period_event  gyroscope_period_event");
    line("");
    line("#define uncal_gyrometer_subscribe   uncal_gyroscope_subscribe");
    line("#define uncal_gyrometer_unsubscribe uncal_gyroscope_unsubscribe");
    line("#define uncal_gyrometer_set_period  uncal_gyroscope_set_period");
    line("#define uncal_gyrometer_data_event  uncal_gyroscope_data_event");
    line("#define uncal_gyrometer_period_event  uncal_gyroscope_period_event");
    line("");
    line("#define dbg_trace(...) do { } while(0)");
    line("#define dbg_printf(...) do { } while(0)");
    line("static struct vlt_shext_vsensor vext;");
    for (const Dependency& dependency : _dependencies)
        line("static struct vlt_shext_vsensor_listener listener_" + dependency.name + ";");
    line("");
    line("/* helper functions */");
    writeNotify();
    writeDependencyFunctions();
    writeDefaultFunction("static void default_subscribe()", "_subscribe();");
    writeDefaultFunction("static void default_unsubscribe()", "_unsubscribe();");
    writeDefaultFunction("static void default_set_period(uint32_t period_ms)",
                         "_set_period(period_ms);");
    line("");
    writeIncludeImplementation();
    for (const Dependency& dependency : _dependencies)
        writeListenerCallback(dependency);

    writeConfigHead();
    const std::string format = _designer.getProperty("Format").serialize();
    if (format.size() > static_cast<std::size_t>(kLastIndex))
        throw Poco::RangeException("For Custom Sensor Designer '" + _designer.getName() +
                                   "', format data size out of range. (" +
                                   std::to_string(format.size()) + " for Max " +
                                   std::to_string(kLastIndex) + ")");
    writeBuffer(format, true);
    writeConfigTail();
    writeEvent(true);
    writeEntry();
}

void SensorWrapperWriter::writeAuxiliary()
{
    writeHead();
    line("static struct vlt_shext_vsensor vext;");
    line("");
    line("/* helper functions */");
    writeNotify();
    line("");
    writeIncludeImplementation();
    writeConfigHead();
    writeBuffer("", false);
    writeConfigTail();
    writeEvent(false);
    writeEntry();
}

void SensorWrapperWriter::writeHead()
{
    line(sGeneratedComment);
    line("");
    line("/* API */");
    line("#include \"SensorHubExt.h\"");
    line("#include \"VSensorId.h\"");
    line("#include <assert.h>");
    line("");
}

void SensorWrapperWriter::writeNotify()
{
    Util::IndentBlock block(_out,
                            "static void notify(uint32_t timestamp, void* data, uint16_t size)");
    line("vlt_shext_vsensor_notify(&vext, timestamp, data, size);");
}

void SensorWrapperWriter::writeDependencyFunctions()
{
    for (const Dependency& dependency : _dependencies)
    {
        const std::string& dep = dependency.name;
        {
            Util::IndentBlock block(_out, "static void " + dep + "_set_period(uint32_t period_ms)");
            line("vlt_shext_vsensor_listener_set_period(&listener_" + dep + ", period_ms);");
        }
        {
            Util::IndentBlock block(_out, "static void " + dep + "_subscribe()");
            line("vlt_shext_vsensor_listener_subscribe(&listener_" + dep + ");");
        }
        Util::IndentBlock block(_out, "static void " + dep + "_unsubscribe()");
        line("vlt_shext_vsensor_listener_unsubscribe(&listener_" + dep + ");");
    }
}

void SensorWrapperWriter::writeDefaultFunction(const std::string& header, const std::string& call)
{
    Util::IndentBlock block(_out, header);
    for (const Dependency& dependency : _dependencies)
        line(dependency.name + call);
}

void SensorWrapperWriter::writeIncludeImplementation()
{
    line("/* include implementation */");
    line("#include \"" + _cName + ".inc\"");
    line("");
}

void SensorWrapperWriter::writeListenerCallback(const Dependency& dependency)
{
    const std::string& dep = dependency.name;
    {
        Util::IndentBlock block(
            _out, "static void vext_listener_" + dep +
                      "_callback(vlt_shext_vsensor_listener * listener, enum "
                      "vlt_shext_vsensor_listener_event event, uint32_t timestamp, const void * "
                      "data, uint16_t size)");
        line("(void) listener;");
        line("switch (event)");
        line("{");
        line("case VLT_SHEXT_VSENSOR_LISTENER_EVENT_NEW_DATA:");
        line("\t" + dep + "_data_event(timestamp, (void*)data, size);");
        line("\tbreak;");
        line("case VLT_SHEXT_VSENSOR_LISTENER_EVENT_PERIOD_UPDATED:");
        line("\t" + dep + "_period_event(*(const uint32_t *)data / 1000);");
        line("\tbreak;");
        line("default:");
        line("\tbreak;");
        line("}");
    }
    line("");
}

void SensorWrapperWriter::writeConfigHead()
{
    line("static void get_config(const void * data, uint16_t size)");
    line("{");
    _out.getBuffer().indent();
    line("if (size == " + std::to_string(kConfigSize) + ")");
    line("{");
    line("\ttypedef struct vlt_shext_vsensor_config {");
    line("\t\tuint8_t spare[3];");
    line("\t\tuint8_t size;");
    line("\t\tuint8_t buffer[" + std::to_string(kBufferSize) + "];");
    line("\t} vlt_shext_vsensor_config;");
    line("\tvlt_shext_vsensor_config *_pDataConfig = (vlt_shext_vsensor_config*)data;");
}

// Format size, format, name size, name, cut at the end of the buffer.
void SensorWrapperWriter::writeBuffer(const std::string& format, bool withFormat)
{
    const std::string& name = _designer.getName();
    const int formatSize = static_cast<int>(format.size());
    const int nameSize = static_cast<int>(std::min<std::size_t>(name.size(), kBufferSize));
    const int used = withFormat ? formatSize + nameSize + 2 : nameSize + 2;
    line("\t_pDataConfig->size = " + std::to_string(std::min(used, kBufferSize)) + ";");
    line("\t// Serialisation : Format size <- Format data <- Name size <- Name data");

    std::vector<std::string> values;
    values.push_back(std::to_string(formatSize));
    for (char c : format)
        values.push_back(std::string(1, c));
    values.push_back(std::to_string(std::min(nameSize, kLastIndex - 1 - formatSize)));
    for (char c : name)
        values.push_back(std::string(1, c));

    const std::size_t characters = 1 + format.size();
    for (std::size_t index = 0; index < values.size() && index <= kLastIndex; ++index)
    {
        const bool isCharacter = index != 0 && index != characters;
        const unsigned char c = static_cast<unsigned char>(values[index][0]);
        std::string value = values[index];
        if (isCharacter)
            value = isPlainCharacter(c) ? "'" + value + "'" : std::to_string(c);
        line("\t_pDataConfig->buffer[" + std::to_string(index) + "] = " + value + ";");
    }
}

void SensorWrapperWriter::writeConfigTail()
{
    line("}");
    _out.getBuffer().unindent();
    line("}");
    line("");
}

// The auxiliary sensor's own init answers INIT; a custom sensor attaches
// its listeners first.
void SensorWrapperWriter::writeEvent(bool custom)
{
    line(kEventHeader);
    line("{");
    {
        Deeper body(_out);
        line("(void) sensor;");
        line("switch(event)");
        line("{");
        line("case VLT_SHEXT_VSENSOR_EVENT_INIT:");
        {
            Deeper statements(_out);
            if (custom)
            {
                for (const Dependency& dependency : _dependencies)
                {
                    line("if (vlt_shext_vsensor_listener_attach(&listener_" + dependency.name +
                         ", " + idMacro(dependency.id) + ", &vext, vext_listener_" +
                         dependency.name + "_callback))");
                    line("\treturn -1;");
                }
                line("init();");
                line("return 0;");
            }
            else
                line("return init();");
        }
        for (const auto& entry : kEventCases)
        {
            line(entry[0]);
            Deeper statements(_out);
            line(entry[1]);
            line("return 0;");
        }
        line("default:");
        line("\tbreak;");
        line("}");
        line("return 0;");
    }
    line("}");
    line("");
}

void SensorWrapperWriter::writeEntry()
{
    {
        Util::IndentBlock block(_out, "void vext_" + _cName + "_entry(void)");
        line("vlt_shext_vsensor_register(&vext, vext_event, " + idMacro(_designer.getSensorId()) +
             ");");
    }
    line("");
}

} // namespace Hub
