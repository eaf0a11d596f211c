// The engine's side of what root's runner reads beyond its own user's
// rights: a file it asks for is read here, with this process's rights, when
// it lies below a folder the compile was given (an include or library
// folder, that of an added file, its working folder), the project's folder
// or the runner's own headers, and is a regular file the protocol can carry. Anything else is
// refused as the runner's own open was, so user code never reaches through
// this what the compile was not given, nor a device. Checked on the file
// opened, so that a link cannot lead elsewhere.
#pragma once

#include "Hub/CCodeProtocol.h"

#include <string>
#include <vector>

namespace Hub
{

class RunnerFileServer
{
public:
    // The compile's folders are forgotten.
    void clear();
    void addFolder(const std::string& folder);
    // Where the compile reads its quoted includes from: its latest only.
    void setWorkingFolder(const std::string& folder);
    // The Served answer to a Read request.
    std::string answer(CCodeProtocol::Reader& request) const;

private:
    // The compile's folders, the project's and the runner's own headers,
    // each as named and once links are resolved.
    std::vector<std::string> servedFolders() const;
    // Whether path, made absolute and clean, lies below one of folders.
    static bool isServed(const std::string& path, const std::vector<std::string>& folders);

    // Absolute and clean, as named and once links are resolved.
    std::vector<std::string> _folders;
    std::vector<std::string> _workingFolder;
};

} // namespace Hub
