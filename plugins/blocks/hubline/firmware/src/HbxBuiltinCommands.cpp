// The tools of the built-in project and the commands that build and flash it.
#include "Hub/HbxBuiltinProject.h"

#include "Hub/SdkLocations.h"
#include "Util/System/BuildText.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <thread>

namespace Hub
{

namespace
{

// False for a folder too, so a directory called tools/make does not pass for the tool. exists()
// and isFile() look at the disk separately, and the second can throw although the first said yes.
bool isFile(const std::string& path)
{
    try
    {
        Poco::File file(path);
        return file.exists() && file.isFile();
    }
    catch (const Poco::FileException&)
    {
        return false; // a dangling link
    }
}

// "/opt/sdk" and "/opt/sdk/" both give "/opt/sdk/tools/make"; an empty folder gives the child
// alone, a relative path.
std::string joinPath(std::string folder, const std::string& child)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + child;
}

// The tool's path on PATH, "" when it is on none.
std::string findOnPath(const std::string& name)
{
    Poco::Path found;
    if (Poco::Path::find(Poco::Environment::get("PATH", ""), name, found))
        return found.toString();
    return "";
}

} // namespace

std::string getHbxDefaultImagePath(const HbxBoard& board)
{
    return std::string("bin/") + board.boardDirectory + "/hubline.elf.bin";
}

std::string getHbxImageExtension()
{
    return ".bin";
}

// The variable's value is returned without a look at the disk, and so is the /usr/bin fallback;
// only the bundled folder is tested.
std::string getHbxToolchainPath()
{
    if (Poco::Environment::has("VLTN_DEVICE_HBX_TOOLCHAIN_PATH"))
        return Poco::Environment::get("VLTN_DEVICE_HBX_TOOLCHAIN_PATH");
    const std::string bundled = joinPath(getSdkRootDirectory(), "toolchain/linaro/bin");
    // The order matters below: isDirectory() throws for a path that does not exist, so exists()
    // has to guard it.
    const Poco::File folder(bundled);
    return folder.exists() && folder.isDirectory() ? bundled : "/usr/bin";
}

std::string getHbxMakePath()
{
    // The SDK path is needed even when the variable names the tool.
    const std::string bundled = joinPath(getCurrentSdkPath(), "tools/make");
    if (Poco::Environment::has("VLTN_DEVICE_HBX_MAKE_PATH"))
        return Poco::Environment::get("VLTN_DEVICE_HBX_MAKE_PATH");
    if (isFile(bundled))
        return bundled;
    const std::string onPath = findOnPath("make");
    return onPath.empty() ? bundled : onPath;
}

// Unlike getHbxMakePath, this ends with a file check whatever the source of the path. A variable
// naming a missing file therefore throws; it does not fall back to the SDK or PATH.
std::string getHbxOpenOcdPath()
{
    std::string path;
    if (Poco::Environment::has("VLTN_DEVICE_HBX_OPENOCD_PATH"))
        path = Poco::Environment::get("VLTN_DEVICE_HBX_OPENOCD_PATH");
    else if (!findOpenOcdTool(getCurrentSdkPath(), path))
        path = findOnPath("openocd");
    if (path.empty() || !isFile(path))
        throw Poco::NotFoundException("OpenOCD tool could not be found");
    return path;
}

void getHbxBuildCommand(const std::string&, const std::string& sourceDirectory,
                        std::string& executable, FirmwareFileList& arguments,
                        std::string& workingDirectory)
{
    executable = getHbxMakePath();
    // hardware_concurrency() may return 0 when the count is unknown, and make refuses "-j0".
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // make reads a variable given on its command line as make text.
    const std::string sdk = getCurrentSdkPath();
    // Both folders are checked before they enter the arguments, because make would expand a
    // "$(NAME)" inside them.
    const std::string toolchain = getHbxToolchainPath();
    Util::System::BuildText::check(sdk, "SDK folder '" + sdk + "'");
    Util::System::BuildText::check(toolchain, "Toolchain folder '" + toolchain + "'");
    // Replaces whatever the list held, where getHbxFlashCommand appends. Variables given on make's
    // command line win over plain assignments in the Makefile.
    arguments = {"-j" + std::to_string(cores), "VLTN_HBX_SDK_PATH=" + sdk,
                 "VLTN_TOOLCHAIN_PATH=" + toolchain};
    workingDirectory = sourceDirectory;
}

void checkHbxImagePath(const HbxBoard& board, const std::string& imagePath)
{
    for (const char c : imagePath)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as a control
        // character; as unsigned it is 195 and passes.
        const auto byte = static_cast<unsigned char>(c);
        const bool special = c == '"' || c == '{' || c == '}' || c == '[' || c == ']' || c == '$' ||
                             c == '\\' || byte < 0x20 || byte == 0x7F;
        // Unquoted, a blank ends the Tcl word and ";" the command.
        const bool separator = !board.quoteImage && (c == ' ' || c == ';');
        if (special || separator)
            throw Poco::InvalidArgumentException("Unsupported character in firmware image path");
    }
}

void getHbxFlashCommand(const HbxBoard& board, const std::string& imagePath,
                        std::string& executable, FirmwareFileList& arguments,
                        std::string& workingDirectory)
{
    // The flasher runs in the SDK folder, where a relative path would mean another file. The check
    // comes after this step, so that it also covers the current folder's name, now part of the
    // path.
    const Poco::Path image = Poco::Path(imagePath).absolute();
    const std::string path = image.toString();
    checkHbxImagePath(board, path);
    const std::string quoted = board.quoteImage ? "\"" + path + "\"" : path;
    // For /tmp/a.bin on a quoting board this is: flash write_image "/tmp/a.bin" 0x08000000 bin.
    // The extension is compared exactly, so anything but a lower-case "elf" is written as a raw
    // image.
    const std::string write =
        "flash write_image " + quoted + (image.getExtension() == "elf" ? "" : " 0x08000000 bin");
    // OpenOCD works through its options in order: the board file and adapter settings come before
    // init, and the halt before the erase. The last "-c" belongs to the write command appended
    // next.
    for (const char* argument :
         {"-c", "gdb_port pipe", "-f", "board/st_nucleo_f4.cfg", "-c", "adapter_khz 1800", "-c",
          "reset_config connect_assert_srst", "-c", "init", "-c", "reset halt", "-c",
          "flash erase_sector 0 0 last", "-c"})
        arguments.push_back(argument);
    arguments.push_back(write);
    // Without the shutdown OpenOCD would keep running as a server and the flash command would not
    // end.
    for (const char* argument : {"-c", "reset run", "-c", "shutdown"})
        arguments.push_back(argument);
    executable = getHbxOpenOcdPath();
    workingDirectory = getCurrentSdkPath();
}

} // namespace Hub
