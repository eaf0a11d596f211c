#include "Hub/BlockDesignerBase.h"

#include "Hub/sensor_types.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

namespace Hub
{
namespace
{

// An empty path is accepted; any other must name an existing directory.
void checkDirectory(const char* word, const std::string& path)
{
    if (path.empty())
        return;
    const std::string start = std::string(word) + " \"" + path + "\" ";
    const Poco::File file(path);
    if (!file.exists())
        throw Poco::PathNotFoundException(start + "does not exist");
    if (!file.isDirectory())
        throw Poco::PathNotFoundException(start + "is not a directory");
}

// Read as a folder, so "." and "dir/.." name folders too.
std::string absoluteDirectory(const std::string& path)
{
    return Poco::Path::forDirectory(path).absolute().toString();
}

} // namespace

BlockDesignerBase::BlockDesignerBase(const std::string& name)
    : Filter(name, true), _includeDir("IncludeDir", &properties()),
      _sourceDir("SourceDir", &properties())
{
    using Validator = Weft::Core::ValueProperty<std::string>::Validator;
    for (const Weft::Core::FileNameProperty* directory : {&_includeDir, &_sourceDir})
    {
        directory->setFilter("*");
        directory->setExpandVariables(true);
        directory->setIsDirectory(true);
    }
    _includeDir.setValidator(Validator(this, &BlockDesignerBase::checkIncludeDir));
    _sourceDir.setValidator(Validator(this, &BlockDesignerBase::checkSourceDir));
}

BlockDesignerBase::~BlockDesignerBase() = default;

void BlockDesignerBase::checkIncludeDir(const std::string& path)
{
    checkDirectory("include directory", path);
}

void BlockDesignerBase::checkSourceDir(const std::string& path)
{
    checkDirectory("source directory", path);
}

Weft::Core::AbstractInputPin& BlockDesignerBase::getInputPin()
{
    // Stands for "no pin", so that callers never get a null one.
    static Weft::Core::InputPin<int> none("", nullptr);
    return none;
}

Weft::Core::AbstractOutputPin& BlockDesignerBase::getOutputPin()
{
    static Weft::Core::OutputPin<int> none("", nullptr);
    return none;
}

std::string BlockDesignerBase::getSensorTypeName() const
{
    return sensor_type_name(getSensorId());
}

void BlockDesignerBase::getIncludeDirectories(std::vector<std::string>& directories) const
{
    for (const Weft::Core::FileNameProperty* directory : {&_includeDir, &_sourceDir})
    {
        const std::string path = directory->get();
        if (!path.empty())
            directories.push_back(absoluteDirectory(path));
    }
}

void BlockDesignerBase::getSourceFiles(std::vector<std::string>& files) const
{
    const std::string folder = _sourceDir.get();
    if (folder.empty())
        return;
    std::vector<std::string> names;
    Poco::File(folder).list(names);
    for (const std::string& name : names)
    {
        const std::string::size_type dot = name.rfind('.');
        if (dot != std::string::npos && name.compare(dot + 1, std::string::npos, "c") == 0)
            files.push_back(absoluteDirectory(folder) + name);
    }
}

} // namespace Hub
