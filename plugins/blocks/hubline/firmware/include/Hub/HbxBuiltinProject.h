// The built-in Hubline firmware project, for an SDK without sdk.properties:
// an Eclipse CDT project with its Makefile and configuration header made
// from the templates of the SDK's board folder, the tools that build it
// (make and an ARM GNU toolchain) and the flasher (OpenOCD on an ST Nucleo
// board). The SDK is the current SDK path (VLTN_CURRENT_SDK_PATH); every
// command is an argument list, never a shell line.
#pragma once

#include "Hub/FirmwareGeneratorBase.h"
#include "Hub/HbxBoard.h"

#include <string>

namespace Hub
{

using FirmwareOptions = FirmwareGeneratorBase::FirmwareOptionMap;
using FirmwareFileSet = FirmwareGeneratorBase::FileSet;
using FirmwareFileList = FirmwareGeneratorBase::FileList;

// "bin/<board>/hubline.elf.bin", relative to the SDK.
std::string getHbxDefaultImagePath(const HbxBoard& board);
// ".bin".
std::string getHbxImageExtension();

// VLTN_DEVICE_HBX_TOOLCHAIN_PATH, else the SDK root's toolchain/linaro/bin
// when it exists, else /usr/bin (Debian's gcc-arm-none-eabi).
std::string getHbxToolchainPath();
// VLTN_DEVICE_HBX_MAKE_PATH, else the SDK's tools/make when it exists, else
// make on PATH (else the SDK's path, which then fails to start).
// Poco::NotFoundException when the current SDK path is not set.
std::string getHbxMakePath();
// VLTN_DEVICE_HBX_OPENOCD_PATH, else the SDK's openocd/bin/openocd, else
// openocd on PATH; Poco::NotFoundException "OpenOCD tool could not be found"
// when no file is there.
std::string getHbxOpenOcdPath();

// make -j<cores> with the SDK and toolchain variables, in the source folder.
// make reads those variables as make text: a folder holding more than plain
// path characters is refused (Util::System::BuildText).
void getHbxBuildCommand(const std::string& projectName, const std::string& sourceDirectory,
                        std::string& executable, FirmwareFileList& arguments,
                        std::string& workingDirectory);

// Poco::InvalidArgumentException "Unsupported character in firmware image
// path" for a path that cannot be spliced into the flasher's command: a
// double quote, brace, bracket, "$", backslash or control character, and
// where the board does not quote the image, white space and ";" too.
void checkHbxImagePath(const HbxBoard& board, const std::string& imagePath);

// OpenOCD erasing bank 0 and writing the image (a raw one at 0x08000000, an
// ELF at its own addresses), in the SDK folder. The arguments are appended;
// the image path is checked first (checkHbxImagePath).
void getHbxFlashCommand(const HbxBoard& board, const std::string& imagePath,
                        std::string& executable, FirmwareFileList& arguments,
                        std::string& workingDirectory);

// Writes .cproject, .project, the launch file, Makefile and HbxExtConfig.h
// from the SDK's templates into the source folder (each only when its text
// changes), then the Eclipse preference file when there is none yet. A name
// or path make or the shell would read as syntax, or a tool as an option,
// is refused before the first file is written (checkProjectText); so is a
// path with a blank where the board writes its lists unquoted.
void configureHbxProject(const HbxBoard& board, const std::string& projectName,
                         const std::string& version, const std::string& sourceDirectory,
                         const FirmwareOptions& options, const FirmwareFileSet& cSources,
                         const FirmwareFileList& includeDirectories,
                         const FirmwareFileSet& libraries);

} // namespace Hub
