/*
 * Remembers integer ids in a JSON file, nested under "servers" by server, type, name and version.
 * A look-up reads the file anew and answers 0 as soon as a level is missing; a file without a
 * "servers" object is deleted on the way. Storing reads the document, sets one entry and writes it
 * all back through the atomic writer, so entries of other servers survive.
 */
#include "Bench/UpdaterManifest.h"

#include "Larder/Client/JsonText.h"
#include "Util/System/AtomicFileWriter.h"

#include <Poco/File.h>

#include <QtGlobal>

#include <json/json.h>

#include <fstream>
#include <sstream>

namespace Bench
{

namespace
{

// What the file holds; a parse error leaves null.
Json::Value readDocument(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text.str());
    if (!Json::parseFromStream(builder, in, &root, &errors))
        return Json::Value();
    return root;
}

bool hasServers(const Json::Value& root)
{
    return root.isObject() && root.isMember("servers") && root["servers"].isObject();
}

} // namespace

UpdaterManifest::UpdaterManifest(const std::string& path) : _path(path) {}

int UpdaterManifest::find(const std::string& server, const std::string& type,
                          const std::string& name, const std::string& version) const
{
    if (!Poco::File(_path).exists())
        return 0;
    const Json::Value root = readDocument(_path);
    if (!hasServers(root))
    {
        qWarning("Corrupted manifest, removing and recreating it");
        Poco::File(_path).remove();
        return 0;
    }
    const Json::Value* node = &root["servers"];
    for (const std::string* key : {&server, &type, &name, &version})
    {
        // The object check comes first because jsoncpp's isMember must not be asked of a string or
        // number.
        if (!node->isObject() || !node->isMember(*key))
            return 0;
        node = &(*node)[*key];
    }
    return node->isIntegral() ? node->asInt() : 0;
}

void UpdaterManifest::store(const std::string& server, const std::string& type,
                            const std::string& name, const std::string& version, int id) const
{
    Json::Value root = Poco::File(_path).exists() ? readDocument(_path) : Json::Value();
    // A missing or unparsable file arrives here as null and starts over as an empty object.
    if (!hasServers(root))
        root = Json::Value(Json::objectValue);
    Json::Value* node = &root["servers"];
    for (const std::string* key : {&server, &type, &name})
    {
        // Creates a missing level and replaces one that is not an object, so the next step can
        // index it.
        if (!(*node)[*key].isObject())
            (*node)[*key] = Json::Value(Json::objectValue);
        node = &(*node)[*key];
    }
    (*node)[version] = id;
    Util::System::AtomicFileWriter::save(_path, Larder::Client::compactJson(root));
}

} // namespace Bench
