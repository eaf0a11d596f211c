// Where the external debug tools live: the IDE and the J-Link GDB server,
// each a folder kept in the user's settings, and whether a folder holds the
// expected program. Holds no data: every call reads or writes the settings.
#pragma once

#include "Bench/KestrelBuildExport.h"

#include <string>

namespace Bench
{

class KESTREL_BUILD_API BuildDebugger
{
public:
    // The programs looked for, by their names on Linux.
    static const char* const EclipseProgram;
    static const char* const JLinkProgram;

    std::string getEclipseLocation() const;
    void setEclipseLocation(const std::string& directory);
    std::string getJlinkLocation() const;
    void setJlinkLocation(const std::string& directory);

    // The Eclipse location + "/eclipse".
    std::string getEclipseApplicationPath() const;

    // Whether directory + "/" + the program exists (any kind of entry); an
    // empty directory holds nothing.
    bool checkEclipseLocation(const std::string& directory) const;
    bool checkJLinkLocation(const std::string& directory) const;

    bool hasEclipse() const;
    bool hasJLink() const;
};

} // namespace Bench
