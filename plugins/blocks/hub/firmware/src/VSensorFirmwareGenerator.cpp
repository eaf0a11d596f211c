#include "Hub/VSensorFirmwareGenerator.h"

#include "SensorWrapperWriter.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/DesignerLookup.h"
#include "Hub/PluginConfig.h"
#include "Hub/SensorCatalogue.h"
#include "Hub/sensor_types.h"
#include "Util/CIdentifier.h"
#include "Util/IndentBlock.h"

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace Hub
{
namespace
{

// A designer with its C identifier, the stem of its files and symbols.
using NamedDesigner = std::pair<std::string, BlockDesignerBase*>;

void checkSensorIds(const BlockDesignerList& designers)
{
    std::map<std::uint32_t, const BlockDesignerBase*> seen;
    for (const BlockDesignerBase* designer : designers)
    {
        const std::uint32_t id = designer->getSensorId();
        const auto earlier = seen.emplace(id, designer);
        if (!earlier.second)
            throw Poco::IllegalStateException(
                "Conflict about sensor ID #" + std::to_string(id) + " ('" + designer->getName() +
                "' and '" + earlier.first->second->getName() + "' blocks are using the same ID)");
    }
}

void checkCSymbols(const BlockDesignerList& designers)
{
    std::map<std::string, const BlockDesignerBase*> seen;
    for (const BlockDesignerBase* designer : designers)
    {
        const std::string symbol = Util::toCIdentifier(designer->getName());
        const auto earlier = seen.emplace(symbol, designer);
        if (!earlier.second)
            throw Poco::SyntaxException("Conflict about sensor function symbol '" + symbol +
                                        "'  ('" + designer->getName() + "' and '" +
                                        earlier.first->second->getName() +
                                        "' blocks are using the same C-symbol)");
    }
}

// Every custom designer reached from the first one walked counts once: a
// second path to it is refused like a loop back.
void visitDependencies(Weft::Core::Filter& designer, std::set<const Weft::Core::Filter*>& visited)
{
    visited.insert(&designer);
    std::vector<Weft::Core::Filter*> dependencies;
    collectDesignerDependencies(designer, dependencies);
    for (Weft::Core::Filter* dependency : dependencies)
    {
        if (!asCustomSensorDesigner(*dependency))
            continue;
        if (visited.count(dependency))
            throw Poco::IllegalStateException("Cannot connect '" + dependency->getName() +
                                              "' to '" + designer.getName() +
                                              "' (feedback links are not allowed)");
        visitDependencies(*dependency, visited);
    }
}

void checkFeedback(const BlockDesignerList& designers)
{
    for (BlockDesignerBase* designer : designers)
    {
        if (!asCustomSensorDesigner(*designer))
            continue;
        std::set<const Weft::Core::Filter*> visited;
        visitDependencies(*designer, visited);
    }
}

class GeneratedFile
{
public:
    GeneratedFile(const Poco::Path& directory, const std::string& name)
        : _path(Poco::Path(directory, name).toString()), _stream(_path)
    {
    }

    std::ostream& stream() { return _stream; }

    // Adds the file to files once all of it is written.
    void close(FirmwareGeneratorBase::FileSet& files)
    {
        _stream.close();
        if (!_stream.good())
            throw Poco::WriteFileException(_path);
        files.insert(_path);
    }

private:
    std::string _path;
    Poco::FileOutputStream _stream;
};

void writeDesigner(const Poco::Path& directory, const NamedDesigner& designer,
                   const BlockDesignerList& designers, FirmwareGeneratorBase::FileSet& files)
{
    const std::string& cName = designer.first;
    BlockDesignerBase& block = *designer.second;
    {
        GeneratedFile code(directory, cName + ".inc");
        code.stream() << block.getImplCodeProperty().get();
        code.close(files);
    }
    GeneratedFile wrapper(directory, cName + "_wrap.c");
    {
        Util::IndentOutputStream out(wrapper.stream());
        SensorWrapperWriter writer(out, block, cName);
        if (asCustomSensorDesigner(block))
            writer.writeCustom(designers);
        else if (asAuxiliarySensorDesigner(block))
            writer.writeAuxiliary();
    }
    wrapper.close(files);
}

void writeEntryFile(const Poco::Path& directory, const std::vector<NamedDesigner>& designers,
                    FirmwareGeneratorBase::FileSet& files)
{
    GeneratedFile entry(directory, "entry.c");
    {
        Util::IndentOutputStream out(entry.stream());
        out << SensorWrapperWriter::sGeneratedComment << "\n\n";
        for (const NamedDesigner& designer : designers)
            out << "extern void vext_" << designer.first << "_entry(void);\n";
        out << '\n';
        {
            Util::IndentBlock block(out, "void vlt_shext_entry(void)");
            for (const NamedDesigner& designer : designers)
                out << "vext_" << designer.first << "_entry();\n";
        }
        out << '\n';
    }
    entry.close(files);
}

} // namespace

VSensorFirmwareGenerator::VSensorFirmwareGenerator() = default;

VSensorFirmwareGenerator::~VSensorFirmwareGenerator() = default;

const char* VSensorFirmwareGenerator::getDeviceName() const
{
    return Config::chipName;
}

const char* VSensorFirmwareGenerator::getVersion() const
{
    return Config::pluginVersion;
}

std::string VSensorFirmwareGenerator::getSensorTypeName(int type) const
{
    return sensor_type_name(static_cast<std::uint32_t>(type));
}

int VSensorFirmwareGenerator::getSensorTypeId(const std::string& name) const
{
    return static_cast<int>(sensor_type_from_name(name.c_str()));
}

std::string VSensorFirmwareGenerator::getSensorDisplayName(int type) const
{
    return sensorDisplayName(type);
}

std::string VSensorFirmwareGenerator::getIncludeFileName(const BlockDesignerBase& designer) const
{
    return Util::toCIdentifier(designer.getName()) + ".inc";
}

void VSensorFirmwareGenerator::generate(const BlockDesignerList& designers,
                                        const std::string& outputDirectory, FileSet& files)
{
    BlockDesignerList list;
    std::unique_copy(designers.begin(), designers.end(), std::back_inserter(list));
    for (const BlockDesignerBase* designer : list)
        poco_check_ptr(designer);
    checkSensorIds(list);
    checkCSymbols(list);
    checkFeedback(list);

    std::vector<NamedDesigner> named;
    for (BlockDesignerBase* designer : list)
        named.emplace_back(Util::toCIdentifier(designer->getName()), designer);
    std::sort(named.begin(), named.end(),
              [](const NamedDesigner& a, const NamedDesigner& b) { return a.first < b.first; });

    Poco::Path directory(outputDirectory);
    directory.makeDirectory();
    for (const NamedDesigner& designer : named)
        writeDesigner(directory, designer, list, files);
    writeEntryFile(directory, named, files);
}

void VSensorFirmwareGenerator::configureFirmware(const std::string&, const std::string&,
                                                 const std::string&, const FirmwareOptionMap&,
                                                 const FileSet&, const FileList&, const FileSet&)
{
    throw Poco::NotImplementedException("VSensorFirmwareGenerator::configureFirmware()");
}

void VSensorFirmwareGenerator::getFirmwareBuildCommand(const std::string&, const std::string&,
                                                       std::string&, FileList&, std::string&)
{
    throw Poco::NotImplementedException("VSensorFirmwareGenerator::getFirmwareBuildCommand()");
}

} // namespace Hub
