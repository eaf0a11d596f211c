// The updater's "manifest.json": caches, per server, the repository id of
// each installed artifact, as servers -> server -> type -> name -> version
// -> id, written as compact one-line JSON.
#pragma once

#include "Bench/Export.h"

#include <string>

namespace Bench
{

class BENCH_CORE_API UpdaterManifest
{
public:
    explicit UpdaterManifest(const std::string& path);

    // 0 when the file or the entry is missing. A file without "servers"
    // (also text that is not JSON) is deleted with the warning "Corrupted
    // manifest, removing and recreating it".
    int find(const std::string& server, const std::string& type, const std::string& name,
             const std::string& version) const;
    // Sets the entry beside the others (a broken file counts as empty) and
    // replaces the file.
    void store(const std::string& server, const std::string& type, const std::string& name,
               const std::string& version, int id) const;

private:
    std::string _path;
};

} // namespace Bench
