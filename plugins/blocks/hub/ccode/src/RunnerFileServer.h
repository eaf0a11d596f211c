// The engine's side of what root's runner reads beyond its own user's
// rights. A file it asks for is read here, with this process's rights, when
// it is a regular file below a folder served for the request: while the
// runner compiles, the compile's folders (its include and library folders,
// those of the files it adds, its working folder), the project's and the
// runner's own headers; during a call, and any other request, the project's
// and the runner's headers alone, so that user C never reads through this
// what only its compile was given. The file is found from the folder's
// descriptor without leaving it (a link that leads out is not followed) and
// without opening anything (a pipe, a device or a file outside is never
// opened); only a regular file whose real path lies below a served folder is
// then opened for reading. Anything else is refused as the runner's own open
// was.
#pragma once

#include "Hub/CCodeProtocol.h"

#include <string>
#include <vector>

namespace Hub
{

class RunnerFileServer
{
public:
    enum class Scope
    {
        Compile, // Compile and AddFile, which compiles the file it adds
        Call,    // every other request
    };

    // The scope of a request, from its type.
    static Scope scopeOf(CCodeProtocol::Message request);

    // The compile's folders are forgotten.
    void clear();
    void addFolder(const std::string& folder);
    // Where the compile reads its quoted includes from: its latest only.
    void setWorkingFolder(const std::string& folder);
    // The Served answer to a Read request during a request of scope.
    std::string answer(CCodeProtocol::Reader& request, Scope scope) const;

private:
    // The folders served in scope, each as named and once links are resolved.
    std::vector<std::string> servedFolders(Scope scope) const;

    // Absolute and clean, as named and once links are resolved.
    std::vector<std::string> _folders;
    std::vector<std::string> _workingFolder;
};

} // namespace Hub
