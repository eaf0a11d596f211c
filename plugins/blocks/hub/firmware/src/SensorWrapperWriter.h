// The C wrapper the hub firmware compiles around one designer's code: the
// virtual sensor's registration, its configuration record (format and name)
// and, for a custom sensor, the listeners of its dependency sensors.
#pragma once

#include "Hub/FirmwareGeneratorBase.h"
#include "Util/IndentOutputStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hub
{

class SensorWrapperWriter
{
public:
    // The first line of every generated C file.
    static const char* const sGeneratedComment;

    // cName is the designer's C identifier; out must outlive the writer.
    SensorWrapperWriter(Util::IndentOutputStream& out, BlockDesignerBase& designer,
                        const std::string& cName);

    // designers: the whole list being generated, which must hold every
    // custom designer this one depends on.
    void writeCustom(const BlockDesignerList& designers);
    void writeAuxiliary();

private:
    struct Dependency
    {
        std::string name;
        std::uint32_t id;
    };

    void line(const std::string& text);
    void writeHead();
    void writeNotify();
    void writeDependencyFunctions();
    void writeDefaultFunction(const std::string& header, const std::string& call);
    void writeIncludeImplementation();
    void writeListenerCallback(const Dependency& dependency);
    void writeConfigHead();
    void writeBuffer(const std::string& format, bool withFormat);
    void writeConfigTail();
    void writeEvent(bool custom);
    void writeEntry();

    Util::IndentOutputStream& _out;
    BlockDesignerBase& _designer;
    std::string _cName;
    std::vector<Dependency> _dependencies;
};

} // namespace Hub
