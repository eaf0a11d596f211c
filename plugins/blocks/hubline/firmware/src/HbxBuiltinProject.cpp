// The built-in project's files: the placeholder map, the Makefile fragments
// and the Eclipse preference file.
#include "Hub/HbxBuiltinProject.h"

#include "Hub/ProjectFiles.h"
#include "Hub/SdkLocations.h"

#include "Util/System/AtomicFileWriter.h"
#include "Util/System/BuildText.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/String.h>

#include <utility>
#include <vector>

namespace Hub
{

namespace
{

using Define = std::pair<std::string, std::string>;

// Names are appended to this directly, so the trailing slash is part of it.
const char* const kPreferencePrefix = "environment/project/0.895866102/";

std::string escapeBlanks(const std::string& text)
{
    return Poco::replace(text, std::string(" "), std::string("\\ "));
}

// One entry: after a blank on the template's line, in double quotes; or on a
// continuation line of its own, as it is.
std::string listEntry(const HbxBoard& board, const std::string& prefix, const std::string& entry)
{
    // Each entry brings its own separator in front, so entries are joined by plain appending and
    // an empty list gives an empty text. Quoted, "-I" and "/a b" make -I"/a b" after a blank.
    if (board.listStyle == HbxBoard::ListStyle::ContinuationLines)
        return " \\\n\t" + prefix + entry;
    return " " + prefix + "\"" + entry + "\"";
}

// Keeps the order of the container: a vector's entries stay as given, which matters for search
// paths, while a set's come out sorted and without duplicates.
template <class List>
std::string formatPrefixedQuotedList(const HbxBoard& board, const std::string& prefix,
                                     const List& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += listEntry(board, prefix, entry);
    return text;
}

std::string formatQuotedList(const HbxBoard& board, const FirmwareFileSet& entries)
{
    return formatPrefixedQuotedList(board, "", entries);
}

// Each define on a continuation line of its own.
std::string formatDefines(const std::vector<Define>& defines)
{
    // A define with an empty value is written as -DNAME alone, without the "=".
    std::string text;
    for (const auto& [name, value] : defines)
        text += " \\\n\t-D" + name + (value.empty() ? "" : "=" + value);
    return text;
}

// Both files are generated, and writeFileIfChanged leaves an unchanged one untouched, so as
// prerequisites they cause no rebuilding when a project is configured again with the same input.
std::string dependencies(const HbxBoard& board, const std::string& sourceDirectory)
{
    const std::string folder = escapeBlanks(sourceDirectory);
    const std::string separator =
        board.listStyle == HbxBoard::ListStyle::ContinuationLines ? " \\\n\t" : " ";
    return separator + folder + "/Makefile" + separator + folder + "/HbxExtConfig.h";
}

// A rule and a list entry per source, the object named after the source's
// file name; make reads a blank in a target or prerequisite as "\ ". The
// paths hold nothing the shell expands inside the quotes (checkProjectText).
void objectRules(const FirmwareFileSet& sources, std::string& rules, std::string& objects)
{
    for (const std::string& source : sources)
    {
        // The source's own extension stays in the name, so start.c and start.s get the separate
        // objects start.c.o and start.s.o.
        const std::string object = Poco::Path(source).getFileName() + ".o";
        rules += "$(OUTPUT_LOCAL)/objs/" + escapeBlanks(object) + ": $(OUTPUT_LOCAL)/objs " +
                 escapeBlanks(source) + " $(DEPS)\n";
        rules += "\t$(GCC) -c $(CFLAGS) $(IDIRS) $(DEFS) \"" + source +
                 "\" -o \"$(OUTPUT_LOCAL)/objs/" + object + "\"\n";
        // Spelled just like the target in the rule, since make finds the rule for an object by its
        // name.
        objects += " $(OUTPUT_LOCAL)/objs/" + escapeBlanks(object);
    }
}

void instantiateEclipseTemplate(const PlaceholderMap& placeholders,
                                const std::string& sourceDirectory, const std::string& templatePath,
                                const std::string& outputName)
{
    writeFileIfChanged(Poco::Path(Poco::Path::forDirectory(sourceDirectory), outputName).toString(),
                       replacePlaceholders(readWholeFile(templatePath), placeholders));
}

// The result ends with a slash: "/usr/bin/openocd" gives "/usr/bin/".
std::string toolDirectory(const std::string& tool)
{
    return Poco::Path(tool).parent().toString();
}

// The user's changes to an existing file stay.
void writeEclipsePreferences(const std::string& sourceDirectory)
{
    const Poco::Path settings(Poco::Path::forDirectory(sourceDirectory), ".settings/");
    const std::string path = Poco::Path(settings, "org.eclipse.cdt.core.prefs").toString();
    // Tested before any tool is looked up, so a project that has the file needs none of the
    // lookups below.
    if (Poco::File(path).exists())
        return;
    const std::string sdk = getCurrentSdkPath();
    // This and the SDK path stand outside the try block: an SDK path that is not set ends the
    // configuration, and only the missing flasher is tolerated.
    const std::string make = toForwardSlashPath(getHbxMakePath());
    std::string openOcd;
    try
    {
        openOcd = toForwardSlashPath(toolDirectory(getHbxOpenOcdPath()));
    }
    catch (const Poco::NotFoundException& e)
    {
        // Configuring a build does not need the flasher.
        Weft::Core::Weft::log().warning()
            << e.message() << ": the project's OpenOCD folder is left empty";
    }
    const std::string toolchain = toForwardSlashPath(getHbxToolchainPath());
    // The table points at the local strings, so openOcd has to have its final value, perhaps
    // empty, before the loop reads it.
    const std::pair<const char*, const std::string*> variables[] = {
        {"VLTN_HBX_SDK_PATH", &sdk},
        {"VLTN_MAKE_EXE", &make},
        {"VLTN_OPENOCD_PATH", &openOcd},
        {"VLTN_TOOLCHAIN_PATH", &toolchain},
    };
    std::string text = "eclipse.preferences.version=1\n";
    for (const auto& [name, value] : variables)
    {
        const std::string key = std::string(kPreferencePrefix) + name;
        text +=
            key + "/delimiter=;\n" + key + "/operation=append\n" + key + "/value=" + *value + "\n";
    }
    text += std::string(kPreferencePrefix) + "append=true\n";
    text += std::string(kPreferencePrefix) + "appendContributed=true\n";
    // A new project may have no .settings folder yet; createDirectories accepts one that is
    // already there.
    Poco::File(settings).createDirectories();
    Util::System::AtomicFileWriter::save(path, text);
}

} // namespace

// Works in three stages: the checks, then all generated text in memory, then the files. A refused
// name or path therefore leaves the source folder as it was.
void configureHbxProject(const HbxBoard& board, const std::string& projectName,
                         const std::string& version, const std::string& sourceDirectory,
                         const FirmwareOptions& options, const FirmwareFileSet& cSources,
                         const FirmwareFileList& includeDirectories,
                         const FirmwareFileSet& libraries)
{
    // One entry a line, unquoted, splits at a blank: there, no path holds one.
    const Util::System::BuildText::Blanks blanks =
        board.listStyle == HbxBoard::ListStyle::ContinuationLines
            ? Util::System::BuildText::Blanks::Refused
            : Util::System::BuildText::Blanks::Allowed;
    checkProjectText(projectName, version, sourceDirectory, options, cSources, includeDirectories,
                     libraries, blanks);
    // The SDK folder is not among the arguments checkProjectText sees, yet it goes into the same
    // lists, so it is checked here under the same rule for blanks.
    const std::string sdk = getCurrentSdkPath();
    Util::System::BuildText::checkArgument(sdk, "SDK folder '" + sdk + "'", blanks);
    // The compiler searches -I folders in order, so a header in the project's folder is found
    // before one of the same name in the SDK. The same list also serves as the -L folders.
    FirmwareFileList directories = {sourceDirectory, sdk + "/sources/HBX-Core/ExtFwk",
                                    sdk + "/sources/HBX-Core/Vltn/VSensor"};
    directories.insert(directories.end(), includeDirectories.begin(), includeDirectories.end());
    // Only the exact texts "ON" and "ENABLED" switch debugging on; "on", "1" or a missing option
    // give "no".
    const auto debug = options.find("CFG_DEBUG");
    const bool debugOn =
        debug != options.end() && (debug->second == "ON" || debug->second == "ENABLED");
    std::string rules;
    std::string objects;
    objectRules(cSources, rules, objects);

    // The backslashes in the HBX_EXTERNAL_CONFIG_FILE value reach the Makefile as
    // \"HbxExtConfig.h\"; the shell removes them and the compiler sees a quoted name. Placeholders
    // are replaced one entry after another in key order, so text put in by an earlier entry is
    // searched again for the later ones.
    PlaceholderMap placeholders = {
        {"_PROJECT_OUTPUT_DIR_", "bin"},
        {"_PROJECT_NAME_", projectName},
        {"_PROJECT_VERSION_", "\"" + version + "\""},
        {"_PROJECT_DEBUG_", debugOn ? "yes" : "no"},
        {"_PROJECT_EXTRA_DEFS_",
         formatDefines({{"HBX_EXTERNAL_CONFIG_FILE", "\\\"HbxExtConfig.h\\\""}})},
        {"_PROJECT_EXTRA_FLAGS_", ""},
        {"_PROJECT_EXTRA_DEPS_", dependencies(board, sourceDirectory)},
        {"_PROJECT_EXTRA_IDIRS_", formatPrefixedQuotedList(board, "-I", directories)},
        {"_PROJECT_EXTRA_CSRCS_", formatQuotedList(board, cSources)},
        {"_PROJECT_EXTRA_LIBS_", formatQuotedList(board, libraries)},
        {"_PROJECT_EXTRA_LDIRS_", formatPrefixedQuotedList(board, "-L", directories)},
        {"_PROJECT_EXTRA_RULES_", rules},
        {"_PROJECT_EXTRA_OBJS_", objects},
    };
    // Options never replace the entries above.
    placeholders.insert(options.begin(), options.end());

    const std::string templates = sdk + "/config/" + board.boardDirectory + "/eclipse/template/";
    // "_PROJECT_NAME_" in the launch template's name is literal, as the SDK stores it; only the
    // output carries the project's name, for example Debug-Demo-(no-load).launch. After a change
    // of name the earlier launch file stays beside the new one.
    const std::pair<std::string, std::string> files[] = {
        {".cproject.in", ".cproject"},
        {".project.in", ".project"},
        {"Debug-_PROJECT_NAME_-(no-load).launch.in", "Debug-" + projectName + "-(no-load).launch"},
        {"Makefile.in", "Makefile"},
        {"HbxExtConfig.h.in", "HbxExtConfig.h"},
    };
    // The files are written one by one, so when a template cannot be read those before it are
    // already in place; a later run rewrites only what differs.
    for (const auto& [templateName, output] : files)
        instantiateEclipseTemplate(placeholders, sourceDirectory, templates + templateName, output);
    // Comes last: if a template fails, no preference file exists yet and the next run still
    // creates it.
    writeEclipsePreferences(sourceDirectory);
}

} // namespace Hub
