/*
 * Builds an embeddable group fed by sensors, then runs the same events through the desktop flow
 * and through the C code generated from it. The constructor loads the blocks and creates the first
 * input; a test adds and links further blocks and calls output() to connect the recorder.
 * generate() must succeed before runOnHost(), runOnCortexM() or run(), which use the text it
 * stores. runDesktop() hands the events over as text streams, while body() writes them as C byte
 * arrays. decodeNotifications() turns the C program's output back into Answers, and agree()
 * compares these with the desktop's.
 */
#include "Bench/Testing/EmbeddableFlow.h"
#include "Bench/Testing/TestPlugins.h"

#include "Bench/BenchVersion.h"
#include "Bench/Common.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Util/DataFormat.h"

#include "Weft/Core/FilterManager.h"

#include <Poco/Exception.h>

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Bench
{
namespace Testing
{

namespace
{

const char* const EmbeddablePlugin = "TestEmbeddable";

// The inner text is inserted as it is, so callers must pass valid XML; name must not contain a
// single quote.
std::string pin(const char* kind, const std::string& name, const std::string& inner)
{
    return std::string("<") + kind + " name='" + name + "'>" + inner + "</" + kind + ">";
}

std::string generic(const std::string& name, bool optional = false)
{
    return pin("inputpin", name,
               std::string("<data-ctype>{generic}</data-ctype><data-size>{generic}</data-size>") +
                   (optional ? "<optional-data>true</optional-data>" : ""));
}

// The type, rows and cols may be plain values or placeholders in braces that refer to an input or
// a property, such as "{input:a:rows}".
std::string sized(const std::string& name, const std::string& type, const std::string& rows,
                  const std::string& cols)
{
    return pin("outputpin", name,
               "<data-ctype>" + type + "</data-ctype><matrix-rows>" + rows +
                   "</matrix-rows><matrix-cols>" + cols + "</matrix-cols>");
}

// Shaped and typed like the input from.
std::string like(const std::string& name, const std::string& from)
{
    return sized(name, "{input:" + from + "}", "{input:" + from + ":rows}",
                 "{input:" + from + ":cols}");
}

std::string embeddablePrimitive(const std::string& type, const std::string& inner)
{
    return "<primitive block-name='" + type + "'><embeddable>true</embeddable>" + inner +
           "</primitive>\n";
}

// The operator goes into the XML unescaped, which is why the greater-than block passes "&gt;". The
// result takes its shape from input a alone; b does not influence it.
std::string elementWise(const std::string& type, const std::string& op, const char* result)
{
    return embeddablePrimitive(type, "<binary-wise-op>coeff</binary-wise-op><operator-name>" + op +
                                         "</operator-name>" + generic("a") + generic("b") +
                                         sized("out", result, "{input:a:rows}", "{input:a:cols}"));
}

// What the blocks the tests use compute, as code-generation metadata.
std::string primitives()
{
    // Shared by the delay and re-emit blocks: both take their state from the data input and have
    // an optional reset.
    const std::string memory =
        "<state-from-input>data</state-from-input>" + generic("data") + generic("reset", true);
    return "<primitives>\n" + elementWise("BlockAdd", "+", "float") +
           elementWise("BlockSub", "-", "float") + elementWise("BlockMult", "*", "float") +
           elementWise("BlockGreater", "&gt;", "bool") +
           embeddablePrimitive("BlockValue", "<producer>true</producer>" +
                                                 sized("data", "float", "{property:value:rows}",
                                                       "{property:value:cols}")) +
           embeddablePrimitive("BlockIdentity", generic("data") + like("data", "data")) +
           embeddablePrimitive("BlockIf",
                               generic("cond") + generic("data") + like("data", "data")) +
           embeddablePrimitive("BlockSwitch", generic("cond") + generic("true") + generic("false") +
                                                  like("data", "true")) +
           // Numbered pins ("data#0") share the metadata of their stem.
           embeddablePrimitive("BlockJoin", generic("data", true) + like("data", "data#0")) +
           embeddablePrimitive(
               "BlockFeedback",
               "<feedback>true</feedback><feedback-input>data</feedback-input>"
               "<state-from-input>data</state-from-input>" +
                   pin("inputpin", "data",
                       "<data-ctype>float</data-ctype><matrix-rows>{property:initial:rows}"
                       "</matrix-rows><matrix-cols>{property:initial:cols}</matrix-cols>") +
                   generic("reset", true) +
                   sized("data", "float", "{property:initial:rows}", "{property:initial:cols}")) +
           embeddablePrimitive("BlockDelay", memory + like("data", "data")) +
           embeddablePrimitive("BlockReemit", memory + like("data", "data")) +
           embeddablePrimitive(
               "BlockRowSlice",
               generic("in") + sized("out", "{input:in}", "{property:count}", "{input:in:cols}")) +
           embeddablePrimitive(
               "BlockColSlice",
               generic("in") + sized("out", "{input:in}", "{input:in:rows}", "{property:count}")) +
           embeddablePrimitive("BlockHConcat",
                               generic("data1") + generic("data2") +
                                   sized("data", "{input:data1}", "{input:data1:rows}",
                                         "{input:data1:cols} + {input:data2:cols}")) +
           embeddablePrimitive("BlockReshape",
                               generic("data") + sized("data", "{input:data}", "{property:rows}",
                                                       "{property:cols}")) +
           "</primitives>";
}

// Turns a failed parse into an exception, so callers can use the returned items without a check of
// their own.
Util::DataFormat parsed(const std::string& format)
{
    Util::DataFormat items;
    if (!items.parse(format))
        throw Poco::SyntaxException("format " + format);
    return items;
}

// Little-endian bytes of the value as the item stores it.
std::uint64_t encode(const Util::DataFormat::Item& item, double value)
{
    if (item.kind == Util::DataFormat::Float)
    {
        // Narrowed to float first, because the item holds the bits of a 32-bit float: 1.0 becomes
        // 0x3f800000.
        const float f = static_cast<float>(value);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    // Scales by two to the power of fractionBits and drops the rest toward zero: 1.5 with 8
    // fraction bits gives 384. The step through a signed integer gives negative values their two's
    // complement form, since converting a negative double straight to unsigned is undefined. The
    // caller takes just the low item.size bytes.
    return static_cast<std::uint64_t>(
        static_cast<std::int64_t>(std::trunc(std::ldexp(value, item.fractionBits))));
}

// Reverses encode(), apart from what narrowing and truncation lost. The bits above the item's size
// must be zero.
double decode(const Util::DataFormat::Item& item, std::uint64_t bits)
{
    if (item.kind == Util::DataFormat::Float)
    {
        float f;
        const std::uint32_t word = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &word, sizeof f);
        return f;
    }
    std::int64_t value = static_cast<std::int64_t>(bits);
    const int width = item.size * 8;
    // Extends the sign of narrow items: one byte 0xff is read as 255, has its top bit set, and
    // becomes 255 - 256 = -1. A 64-bit item already has its sign from the cast, and a shift by 64
    // would be undefined.
    if (item.kind == Util::DataFormat::Signed && width < 64 && (bits >> (width - 1)) & 1)
        value -= std::int64_t(1) << width;
    return std::ldexp(static_cast<double>(value), -item.fractionBits);
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid.
const std::vector<std::string>& shippedEmbeddablePlugins()
{
    static const std::vector<std::string> names = {
        "ArrayMathEmbeddable",         "ArrayStatsEmbeddable",      "AlgebraMatrixEmbeddable",
        "AlgebraQuaternionEmbeddable", "TypeArrayEmbeddable",       "FlowEmbeddable",
        "SignalProcessingEmbeddable",  "OrientationUtilsEmbeddable"};
    return names;
}

// The sensor format is pasted into the help XML and also kept for body(), so that the desktop
// sensor and the C event bytes follow one description. The output format likewise goes to the
// group's "Format" property and to decode().
EmbeddableFlow::EmbeddableFlow(const std::string& sensorFormat, const std::string& outputFormat,
                               Blocks blocks, const QString& group)
    : project("EmbeddableFlow",
              QString::fromStdString("<help><filter name='StreamSensor'><sensor>true</sensor>"
                                     "<sensor-type-property>Id</sensor-type-property>"
                                     "<sensor-format>" +
                                     sensorFormat +
                                     "</sensor-format><sensor-event-padding>0"
                                     "</sensor-event-padding></filter></help>"),
              "<primitives></primitives>"),
      fusion(project.flow()->createEmbeddableGroup(group)), in(nullptr),
      _recorder(project.add(project.flow(), "Rec", "Recorder")), _sensorFormat(sensorFormat),
      _outputFormat(outputFormat)
{
    const QString folder = QCoreApplication::applicationDirPath();
    if (blocks == Blocks::Test)
        _blocks.push_back(project.loadPlugin(
            EmbeddablePlugin, BenchVersionName(),
            testPluginFolder() + "/" + Common::LibraryFilterPluginPrefix + EmbeddablePlugin + "-" +
                BenchVersionName() + Common::LibraryPluginPostfix,
            "<help></help>", QString::fromStdString(primitives())));
    for (const std::string& name :
         blocks == Blocks::Shipped ? shippedEmbeddablePlugins() : std::vector<std::string>())
    {
        // The version is the one the application folder holds.
        const QString stem = Common::LibraryFilterPluginPrefix + QString::fromStdString(name) + "-";
        const QStringList files =
            QDir(folder).entryList({stem + "*" + Common::LibraryPluginPostfix}, QDir::Files);
        // No match and several matches both throw, because with several versions in the folder the
        // choice would be ambiguous.
        if (files.size() != 1)
            throw Poco::NotFoundException("one shipped plug-in " + stem.toStdString());
        // Cuts the version out of the file name. If the stem were "Flow-" and the postfix ".so",
        // the file "Flow-1.2.so" would give "1.2".
        const QString version =
            files.front().mid(stem.size()).chopped(QString(Common::LibraryPluginPostfix).size());
        _blocks.push_back(project.loadPlugin(QString::fromStdString(name), version,
                                             folder + "/" + files.front()));
    }
    // The remaining steps need the loaded plug-ins: addInput() looks up "BlockIdentity" in _blocks
    // and throws if none of them offers it.
    fusion->setProperty("Format", outputFormat.c_str());
    in = addInput("In", 1);
}

// The position in _sensors is what Event::input refers to, while id counts from one. Ids must
// therefore be handed out in order: the first sensor is event input 0 with id 1.
FilterElement* EmbeddableFlow::addInput(const QString& name, int id)
{
    FilterElement* sensor =
        project.add(project.flow(), "Sensor" + QString::number(id), "StreamSensor");
    sensor->setProperty("Id", std::to_string(id));
    _sensors.push_back(sensor);
    // One border input per sensor: the blocks share it through the identity.
    FilterElement* identity = add(name, "BlockIdentity");
    // Two pins meet here: the identity's input is exported to the group's border under the same
    // name, and the sensor outside is linked to that border pin.
    CodegenProject::link(sensor->getOutputPin("data"),
                         CodegenProject::exportInput(fusion, name, identity->getInputPin("data")));
    return identity;
}

// Events for this sensor carry input 1, and body() sends them to custom2_data_event(). Calling it
// twice would repeat both the name and the id.
FilterElement* EmbeddableFlow::secondInput()
{
    return addInput("In2", 2);
}

// Searches the plug-ins in the order they were loaded, and the first with a matching factory wins.
// The block goes inside the group, unlike the sensors and the recorder, which sit in the
// surrounding flow.
FilterElement* EmbeddableFlow::add(const QString& name, const QString& type)
{
    for (FilterPluginElement* plugin : _blocks)
    {
        for (const FilterFactoryElement* factory : plugin->getFactories())
        {
            if (factory->getElementName() == FilterFactoryElement::filterRefToName(type))
                return project.add(fusion, name, type, plugin);
        }
    }
    throw Poco::NotFoundException("block type " + type.toStdString());
}

void EmbeddableFlow::link(FilterElement* from, const char* out, FilterElement* to, const char* in)
{
    CodegenProject::link(from->getOutputPin(out), to->getInputPin(in));
}

// Exports the block's pin through the group's "Out" pin and links that to the recorder, whose
// "Record" property runDesktop() reads.
void EmbeddableFlow::output(FilterElement* from, const char* out)
{
    CodegenProject::link(CodegenProject::exportOutput(fusion, from->getOutputPin(out)),
                         _recorder->getInputPin("in"));
}

// Feeds the events through the flow one at a time and reads the recorder's lines back, one answer
// for each line. The flow is stopped first, so that the properties are set and the events
// processed from here.
Answers EmbeddableFlow::runDesktop(const std::vector<Event>& events)
{
    Weft::Core::FilterManager& flow = *project.flow()->getInternalManager();
    flow.stop();
    for (std::size_t s = 0; s < _sensors.size(); ++s)
    {
        std::ostringstream stream;
        // Seventeen significant digits are enough for a double to survive the trip through text
        // unchanged.
        stream.precision(17);
        for (const Event& event : events)
        {
            // Each sensor gets one entry per event, left empty when the event belongs to another
            // sensor. With events (input 0: 1, 2) and (input 1: 3), the first sensor's stream is
            // "1 2 ;;" and the second's is ";3 ;". This keeps the streams in step.
            if (event.input == static_cast<int>(s))
            {
                for (double value : event.values)
                    stream << value << " ";
            }
            stream << ";";
        }
        _sensors[s]->setProperty("Stream", stream.str().c_str());
    }
    _recorder->setProperty("Record", "");
    flow.enableBlocking(false);
    // One step per event, matching the one stream entry per event written above.
    for (std::size_t i = 0; i < events.size(); ++i)
        flow.processOne();
    Answers answers;
    std::istringstream record(_recorder->getProperty("Record").get());
    for (std::string line; std::getline(record, line);)
    {
        // A dash marks an event without an answer and is stored as an empty optional. That differs
        // from a line without numbers, which gives an answer holding no values.
        if (line == "-")
        {
            answers.emplace_back();
            continue;
        }
        std::istringstream values(line);
        Values row;
        for (double v; values >> v;)
            row.push_back(v);
        answers.emplace_back(row);
    }
    return answers;
}

// Returns an empty string on success and the exception's text on failure. After a failure
// _generated keeps what it held before.
std::string EmbeddableFlow::generate()
{
    project.start();
    QTemporaryDir folder;
    QMap<QString, QVariant> io;
    try
    {
        fusion->generateSourceCode(folder.path(), io);
    }
    catch (const Poco::Exception& e)
    {
        return e.displayText();
    }
    // The generator reports the path of its file through the io map. The text has to be read now,
    // because the temporary folder is deleted when this function returns.
    std::ifstream file(io["GENERATED_INC_FILE"].toString().toStdString());
    std::ostringstream text;
    text << file.rdbuf();
    _generated = text.str();
    return std::string();
}

// Writes the statements of the harness's main function: the start-up calls first, then one block
// per event with its bytes in a static array.
std::string EmbeddableFlow::body(const std::vector<Event>& events) const
{
    const Util::DataFormat format = parsed(_sensorFormat);
    std::ostringstream out;
    out << "init(); subscribe_event(); unsubscribe_event(); period_event(50);\n";
    // The generated entry points count the sensors from one, hence the loop bounds here and the
    // input + 1 below.
    for (std::size_t s = 1; s <= _sensors.size(); ++s)
        out << "custom" << s << "_period_event(20);\n";
    for (std::size_t e = 0; e < events.size(); ++e)
    {
        out << "{\n\tstatic const uint8_t event[] = {";
        std::size_t v = 0;
        const char* separator = "";
        for (const Util::DataFormat::Item& item : format.items)
        {
            // Prefixed items are sent as zero and use up no value, so events list values for the
            // other items only. Too few values make at() throw.
            const std::uint64_t bits = item.prefixed ? 0 : encode(item, events[e].values.at(v++));
            for (int b = 0; b < item.size; ++b)
            {
                // Low byte first: 384 in a two-byte item is written as "128, 1".
                out << separator << ((bits >> (8 * b)) & 0xff);
                separator = ", ";
            }
        }
        // The first argument is the event's index. decodeNotifications() expects to find it again
        // as the first number of a notify line, which ties an answer to its event.
        out << "};\n\tcustom" << events[e].input + 1 << "_data_event(" << e
            << ", (void*)event, sizeof event);\n}\n";
    }
    return out.str();
}

ProcessResult EmbeddableFlow::runOnHost(const std::vector<Event>& events) const
{
    // The qualification is needed: the member function of the same name hides the free one. The
    // empty string means no block code of its own, and false leaves the sanitizers off.
    return Testing::runOnHost(_generated, std::string(), body(events), false);
}

ProcessResult EmbeddableFlow::runOnCortexM(const CortexMBoard& board,
                                           const std::vector<Event>& events) const
{
    return Testing::runOnCortexM(board, _generated, std::string(), body(events));
}

// Packs the flow with its events for the batch functions, which compile several flows into one
// program.
FlowRun EmbeddableFlow::run(const std::vector<Event>& events) const
{
    return {_generated, body(events)};
}

Answers EmbeddableFlow::decode(const std::string& output) const
{
    return decodeNotifications(_outputFormat, output);
}

// Reads the lines that the harness's notify() prints. For a single float item, "notify 2 4: 00 00
// 80 3f" sets answer 2 to 1.0 and leaves answers 0 and 1 empty if nothing else was printed for
// them.
Answers decodeNotifications(const std::string& outputFormat, const std::string& output)
{
    const Util::DataFormat format = parsed(outputFormat);
    Answers answers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string word;
        std::size_t event = 0;
        int length = 0;
        // Skips other output, such as "subscribe" or "period 50", and notify lines without both
        // numbers.
        if (!(words >> word) || word != "notify" || !(words >> event >> length))
            continue;
        std::vector<std::uint8_t> bytes;
        words >> word; // ":" after the length
        for (std::string hex; words >> hex;)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
        Values values;
        std::size_t at = 0;
        for (const Util::DataFormat::Item& item : format.items)
        {
            std::uint64_t bits = 0;
            // Bytes missing at the end count as zero, so a short notification still yields a value
            // for each item that is not prefixed.
            for (int b = 0; b < item.size && at < bytes.size(); ++b)
                bits |= std::uint64_t(bytes[at++]) << (8 * b);
            // A prefixed item still uses up its bytes, which keeps the following items aligned,
            // but gives no value.
            if (!item.prefixed)
                values.push_back(Testing::decode(item, bits));
        }
        if (answers.size() <= event)
            answers.resize(event + 1);
        // If an event notifies more than once, the last notification wins.
        answers[event] = values;
    }
    return answers;
}

::testing::AssertionResult agree(const std::string& outputFormat, const Answers& desktop,
                                 const Answers& generated)
{
    // Prefixed items are filtered out, as in decodeNotifications(), so that items[k] describes
    // value k of both answers.
    const Util::DataFormat format = parsed(outputFormat);
    std::vector<Util::DataFormat::Item> items;
    for (const Util::DataFormat::Item& item : format.items)
    {
        if (!item.prefixed)
            items.push_back(item);
    }
    // Runs to the longer of the two lists. An event past the end of one list counts as unanswered
    // there, so trailing empty answers make no difference.
    for (std::size_t e = 0; e < std::max(desktop.size(), generated.size()); ++e)
    {
        const bool onDesktop = e < desktop.size() && desktop[e];
        const bool inC = e < generated.size() && generated[e];
        if (onDesktop != inC)
            return ::testing::AssertionFailure()
                   << "event " << e << ": " << (onDesktop ? "only the desktop" : "only the C code")
                   << " answered";
        if (!onDesktop)
            continue;
        const Values& d = *desktop[e];
        const Values& c = *generated[e];
        // Both sides must have one value per item, otherwise the indexing below would run past the
        // end.
        if (d.size() != items.size() || c.size() != items.size())
            return ::testing::AssertionFailure() << "event " << e << ": " << d.size() << " and "
                                                 << c.size() << " values for " << items.size();
        for (std::size_t k = 0; k < items.size(); ++k)
        {
            const Util::DataFormat::Item& item = items[k];
            bool same;
            // The tolerance is relative to the desktop value, so a desktop result of exactly zero
            // requires zero from the C code as well.
            if (item.kind == Util::DataFormat::Float)
                same = std::fabs(c[k] - d[k]) <= 1e-5 * std::fabs(d[k]);
            else
            {
                // The generated code truncates when it converts.
                const double step = std::ldexp(1.0, -item.fractionBits);
                // With 8 fraction bits the step is 1/256. A desktop value of 0.3 is 76.8 steps and
                // is cut to 76, or 0.296875.
                const double expected = std::trunc(d[k] / step) * step;
                // Items without fraction bits must match exactly. Others may be one step off,
                // since a tiny difference before truncation can move the result to the
                // neighbouring step; in the example 75 and 77 steps pass too.
                same =
                    item.fractionBits == 0 ? c[k] == expected : std::fabs(c[k] - expected) <= step;
            }
            if (!same)
                return ::testing::AssertionFailure()
                       << "event " << e << " value " << k << ": desktop " << d[k] << ", C " << c[k];
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace Testing
} // namespace Bench
