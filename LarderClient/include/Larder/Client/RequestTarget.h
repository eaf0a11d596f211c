// Builds a request's encoded path and query, so that a "/", "&" or "=" inside
// a name or value stays data. Text without such characters is encoded exactly
// as a Poco::URI would encode it.
#pragma once

#include "Larder/Client/Artifact.h"

#include <string>

namespace Larder
{
namespace Client
{

class RequestTarget
{
public:
    explicit RequestTarget(const std::string& path);

    // Appends "/" and the encoded segment.
    RequestTarget& addSegment(const std::string& segment);
    void setQuery(const Metadatas& pairs);

    // The path, and "?" and the query when there is one.
    std::string toString() const;

private:
    std::string _path;
    std::string _query;
};

} // namespace Client
} // namespace Larder
