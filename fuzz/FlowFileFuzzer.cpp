// The flow file reader on any bytes, into an engine that knows two block
// types with properties of every text form. Whatever it builds is written,
// read into a fresh engine without a complaint, and written again: the two
// files are the same.
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterFactory.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/StringProperty.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>


using namespace Weft::Core;

namespace
{

// Loads the input into one engine, saves the result as text, loads that text into a second engine
// and compares the two saves. Source and Sink process nothing: they supply the properties and pins
// a flow file can name. Engine registers a factory for each with its flow manager, and written()
// takes a flow manager's content out through a file.
constexpr const char* Component = "Fuzz";
constexpr const char* Version = "1.0.0";

class Source : public Filter
{
public:
    explicit Source(const std::string& name) : Filter(name, true), out("out", this) {}
    static const char* getTypeName() { return "Source"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}

    // The property set belongs to the Filter base, which is constructed before any member, so its
    // address can be handed out here.
    ValueProperty<bool> on{"on", &properties()};
    ValueProperty<int> count{"count", &properties()};
    ValueProperty<unsigned int> size{"size", &properties()};
    ValueProperty<short> small{"small", &properties()};
    ValueProperty<unsigned short> port{"port", &properties()};
    ValueProperty<long> big{"big", &properties()};
    ValueProperty<float> gain{"gain", &properties()};
    ValueProperty<double> rate{"rate", &properties()};
    OutputPin<double> out;
};

class Sink : public Filter
{
public:
    explicit Sink(const std::string& name)
        : Filter(name, true), in("in", this), other("other", this), out("out", this)
    {
        // The choices are added in the body, once mode itself is constructed; one key is negative,
        // so signed keys are covered.
        mode.addChoice(1, "one");
        mode.addChoice(-2, "minus two");
    }
    static const char* getTypeName() { return "Sink"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override {}

    StringProperty label{"label", &properties()};
    ValueProperty<CvxMatrixXd> matrix{"matrix", &properties()};
    VectorProperty<std::string> names{"names", &properties()};
    VectorProperty<double> values{"values", &properties()};
    EnumKeyProperty<int, std::string> mode{"mode", &properties()};
    InputPin<double> in;
    InputPin<double> other;
    OutputPin<double> out;
};

// An engine with the two block types, made again for every input.
class Engine
{
public:
    Engine()
    {
        _flowManager.getFilterFactory().registerFactory(_sources);
        _flowManager.getFilterFactory().registerFactory(_sinks);
    }
    FlowManager& flowManager() { return _flowManager; }

private:
    // Declared before the manager they are registered with, so the factories are destroyed after
    // it.
    FilterFactory<Source> _sources{Component, Version};
    FilterFactory<Sink> _sinks{Component, Version};
    FlowManager _flowManager;
};

std::string written(const FlowManager& flowManager)
{
    // One folder serves the whole run and each call writes the same file again, so the text is
    // returned as a copy.
    static const FuzzFolder folder("qb-flow-fuzz");
    const std::string file = folder.file("flow.xml");
    // The writer is a temporary, gone at the end of this statement, before the file is opened for
    // reading.
    FlowManagerWriter(flowManager).write(file);
    Poco::FileInputStream input(file);
    std::string text;
    Poco::StreamCopier::copyToString(input, text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string first;
    {
        Engine engine;
        FlowManagerReader reader(engine.flowManager());
        std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
        try
        {
            reader.read(input);
        }
        catch (const Poco::Exception&)
        {
            // Malformed XML or a bad date: refused as a whole.
            return 0;
        }
        // Errors the reader only collected are not looked at here: what it did build from a partly
        // bad input still goes through the comparison.
        first = written(engine.flowManager());
    }

    std::string second;
    {
        // The first engine is already destroyed; only the text in first passes from one round to
        // the next.
        Engine engine;
        FlowManagerReader reader(engine.flowManager());
        std::istringstream input(first);
        // Outside any try block, unlike the first read: an exception over a file the writer
        // produced ends the run as a failure.
        reader.read(input);
        // Printed before the check, which aborts and shows only its condition, not the messages.
        for (const std::string& error : reader.getErrors())
            std::fprintf(stderr, "reading the written file: %s\n", error.c_str());
        FUZZ_CHECK(reader.getErrors().empty());
        second = written(engine.flowManager());
    }
    if (first != second)
        std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", first.c_str(), second.c_str());
    FUZZ_CHECK(first == second);
    return 0;
}
