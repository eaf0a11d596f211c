#include "HbxSdkProject.h"

#include "Util/System/BuildText.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/StringTokenizer.h>

#include <filesystem>

namespace Hub
{

namespace
{

std::string missingKey(const std::string& key)
{
    return "Missing required property '" + key + "' in sdk.properties file";
}

std::string nativePath(const std::string& path)
{
    return path.empty() ? path : Poco::Path(path).toString();
}

// The path taken against base when relative, in directory form.
std::string resolvedDirectory(const std::string& path, const std::string& base)
{
    Poco::Path parsed(path);
    if (parsed.isRelative())
        parsed = Poco::Path(Poco::Path::forDirectory(base)).resolve(parsed);
    return toDirectoryPath(parsed.toString());
}

std::string joinDirectoryList(const FirmwareFileList& directories)
{
    std::string text;
    for (const std::string& directory : directories)
        text += (text.empty() ? "" : ";") + toDirectoryPath(directory);
    return text;
}

std::string joinPathList(const FirmwareFileSet& paths)
{
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "" : ";") + nativePath(path);
    return text;
}

std::string removeSuffix(const std::string& text, const std::string& suffix)
{
    if (text.size() >= suffix.size() &&
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        return text.substr(0, text.size() - suffix.size());
    return text;
}

bool isInside(const std::string& path, const std::string& directory)
{
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    const std::filesystem::path folder = std::filesystem::path(directory).lexically_normal();
    const std::filesystem::path relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute() &&
           relative != ".";
}

void instantiateSdkTemplate(const PlaceholderMap& placeholders, const std::string& outputPath,
                            const std::string& sourcePath)
{
    const std::string text = replacePlaceholders(readWholeFile(sourcePath), placeholders);
    writeFileIfChanged(outputPath, SdkPropertiesReader::applySubstRules(text));
}

} // namespace

std::string toDirectoryPath(const std::string& path)
{
    if (path.empty())
        return path;
    return Poco::Path(path).makeDirectory().toString();
}

void addApplicationDirVariables(PlaceholderMap& placeholders)
{
    for (const char* name :
         {"BENCH_STARTUP_DIR", "BENCH_WORKING_DIR", "BENCH_APPLICATION_DIR", "BENCH_PROJECT_DIR"})
        placeholders[name] = toDirectoryPath(Poco::Environment::get(name, ""));
}

std::string HbxSdkProject::getSdkValue(const std::string& key, const std::string& fallback,
                                       const PlaceholderMap& placeholders) const
{
    return _sdk.hasProperty(key) ? _sdk.getValue(key, placeholders) : fallback;
}

std::string HbxSdkProject::sdkDirectoryPath(const std::string& path) const
{
    return resolvedDirectory(path, _sdk.getSdkDir());
}

std::string HbxSdkProject::getDefaultFirmwarePath() const
{
    return nativePath(getSdkValue("sdk.fw-image-default.path", "", {}));
}

std::string HbxSdkProject::getFirmwareExtension() const
{
    return getSdkValue("sdk.fw-image-suffix", ".bin", {});
}

std::string HbxSdkProject::getProjectOutputDir(const std::string& projectName,
                                               const std::string& sourceDirectory) const
{
    const std::string key = "sdk.project.output-dir";
    if (!_sdk.hasProperty(key))
        return resolvedDirectory("bin", sourceDirectory);
    PlaceholderMap placeholders;
    addApplicationDirVariables(placeholders);
    placeholders["_PROJECT_NAME_"] = projectName;
    placeholders["_PROJECT_SOURCE_DIR_"] = sourceDirectory;
    return resolvedDirectory(_sdk.getValue(key, placeholders), sourceDirectory);
}

std::string HbxSdkProject::getTemplateDir() const
{
    const std::string key = "sdk.template.dir";
    if (!_sdk.hasProperty(key))
        throw Poco::RuntimeException(missingKey(key));
    return sdkDirectoryPath(_sdk.getValue(key));
}

std::string HbxSdkProject::getTemplateGeneratedDir(const std::string& fallback,
                                                   const PlaceholderMap& placeholders) const
{
    // The SDK's folder is relative to the SDK; the fallback (the source
    // folder) stays where the caller named it.
    const std::string key = "sdk.template.generated-dir";
    if (!_sdk.hasProperty(key))
        return toDirectoryPath(fallback);
    return sdkDirectoryPath(_sdk.getValue(key, placeholders));
}

void HbxSdkProject::getSdkCommand(const std::string& name, std::string& executable,
                                  std::string& workingDirectory, FirmwareFileList& arguments,
                                  const PlaceholderMap& placeholders) const
{
    const std::string prefix = "sdk.command." + name;
    if (!_sdk.hasProperty(prefix + ".path"))
        throw Poco::RuntimeException(missingKey(prefix));
    executable = nativePath(_sdk.getValue(prefix + ".path", placeholders));
    for (int n = 1; _sdk.hasProperty(prefix + ".arg." + std::to_string(n)); ++n)
        arguments.push_back(_sdk.getValue(prefix + ".arg." + std::to_string(n), placeholders));
    if (_sdk.hasProperty(prefix + ".working-dir"))
        workingDirectory = sdkDirectoryPath(_sdk.getValue(prefix + ".working-dir", placeholders));
}

TemplateFiles HbxSdkProject::getTemplateFiles(const std::string& templateDirectory,
                                              const std::string& generatedDirectory,
                                              const PlaceholderMap& placeholders) const
{
    const std::string key = "sdk.template.files";
    if (!_sdk.hasProperty(key))
        throw Poco::RuntimeException(missingKey(key));
    TemplateFiles files;
    const Poco::StringTokenizer entries(_sdk.getValue(key), ";",
                                        Poco::StringTokenizer::TOK_TRIM |
                                            Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    for (const std::string& entry : entries)
    {
        const Poco::Path path(SdkPropertiesReader::expandVariables(entry, placeholders));
        std::string source;
        std::string output;
        if (path.isAbsolute())
        {
            source = path.toString();
            output = Poco::Path(Poco::Path::forDirectory(generatedDirectory), path.getFileName())
                         .toString();
        }
        else
        {
            source =
                Poco::Path(Poco::Path::forDirectory(templateDirectory)).resolve(path).toString();
            output =
                Poco::Path(Poco::Path::forDirectory(generatedDirectory)).resolve(path).toString();
        }
        if (!Poco::File(source).exists())
            continue;
        files.emplace_back(source, removeSuffix(output, ".in"));
    }
    return files;
}

void HbxSdkProject::getFirmwareBuildCommand(const std::string& projectName,
                                            const std::string& sourceDirectory,
                                            std::string& executable, FirmwareFileList& arguments,
                                            std::string& workingDirectory) const
{
    workingDirectory = sourceDirectory;
    const std::string source = toDirectoryPath(sourceDirectory);
    PlaceholderMap placeholders;
    addApplicationDirVariables(placeholders);
    placeholders["_PROJECT_NAME_"] = projectName;
    placeholders["_PROJECT_SOURCE_DIR_"] = source;
    placeholders["_PROJECT_OUTPUT_DIR_"] = getProjectOutputDir(projectName, source);
    getSdkCommand("build", executable, workingDirectory, arguments, placeholders);
}

void HbxSdkProject::getFirmwareFlashCommand(const std::string& imagePath, std::string& executable,
                                            FirmwareFileList& arguments,
                                            std::string& workingDirectory) const
{
    const Poco::Path image = Poco::Path(imagePath).absolute();
    // The SDK's flasher may read it as a command language's text.
    Util::System::BuildText::check(image.toString(),
                                   "Firmware image path '" + image.toString() + "'");
    PlaceholderMap placeholders;
    addApplicationDirVariables(placeholders);
    placeholders["_IMAGE_PATH_"] = image.toString();
    placeholders["_IMAGE_DIR_"] = toDirectoryPath(Poco::Path(image).makeParent().toString());
    placeholders["_IMAGE_EXTENSION_"] = image.getExtension();
    placeholders["_IMAGE_BASENAME_"] = image.getBaseName();
    placeholders["_IMAGE_FILENAME_"] = image.getFileName();
    workingDirectory = toDirectoryPath(Poco::Path::current());
    getSdkCommand("flash", executable, workingDirectory, arguments, placeholders);
}

void HbxSdkProject::configureFirmware(const std::string& projectName, const std::string& version,
                                      const std::string& sourceDirectory,
                                      const FirmwareOptions& options,
                                      const FirmwareFileSet& cSources,
                                      const FirmwareFileList& includeDirectories,
                                      const FirmwareFileSet& libraries) const
{
    // The SDK's templates write the lists in a form of their own, which may
    // split words at blanks.
    checkProjectText(projectName, version, sourceDirectory, options, cSources, includeDirectories,
                     libraries, Util::System::BuildText::Blanks::Refused);
    PlaceholderMap placeholders;
    addApplicationDirVariables(placeholders);
    const auto debug = options.find("CFG_DEBUG");
    const bool debugOn =
        debug != options.end() &&
        (debug->second == "ON" || debug->second == "ENABLED" || debug->second == "1" ||
         debug->second == "true" || debug->second == "TRUE");
    const std::string source = toDirectoryPath(sourceDirectory);
    placeholders["_PROJECT_SOURCE_DIR_"] = source;
    placeholders["_PROJECT_OUTPUT_DIR_"] = getProjectOutputDir(projectName, source);
    placeholders["_PROJECT_NAME_"] = projectName;
    placeholders["_PROJECT_VERSION_"] = version;
    placeholders["_PROJECT_DEBUG_"] = debugOn ? "yes" : "no";
    placeholders["_PROJECT_EXTRA_IDIRS_"] = joinDirectoryList(includeDirectories);
    placeholders["_PROJECT_EXTRA_CSRCS_"] = joinPathList(cSources);
    placeholders["_PROJECT_EXTRA_LIBS_"] = joinPathList(libraries);
    placeholders["_PROJECT_EXTRA_LDIRS_"] = joinDirectoryList(includeDirectories);
    placeholders.insert(options.begin(), options.end());
    for (const auto& [name, value] : _sdk.getVariables())
        placeholders[name] = _sdk.getVariable(name);

    const std::string templates = getTemplateDir();
    const std::string generated = getTemplateGeneratedDir(source, placeholders);
    TemplateFiles files = getTemplateFiles(templates, generated, placeholders);
    // Every output is checked before the first is written.
    const std::string generatedFolder = replacePlaceholders(generated, placeholders);
    for (auto& [templatePath, output] : files)
    {
        output = replacePlaceholders(output, placeholders);
        if (!isInside(output, generatedFolder))
            throw Poco::InvalidArgumentException("Template output '" + output +
                                                 "' is outside the generated directory");
    }
    for (const auto& [templatePath, output] : files)
    {
        Poco::File(Poco::Path(output).makeParent()).createDirectories();
        instantiateSdkTemplate(placeholders, output, templatePath);
    }
}

} // namespace Hub
