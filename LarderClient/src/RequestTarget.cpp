#include "Larder/Client/RequestTarget.h"

#include <Poco/URI.h>

namespace Larder
{
namespace Client
{

namespace
{
// Poco::URI's own sets for a path and a query, each with the separators
// that would otherwise split a segment or a pair.
const std::string reservedPath = "?#";
const std::string reservedSegment = reservedPath + "/";
const std::string reservedQueryParam = "?#/:;+@&=";
} // namespace

RequestTarget::RequestTarget(const std::string& path)
{
    Poco::URI::encode(path, reservedPath, _path);
}

RequestTarget& RequestTarget::addSegment(const std::string& segment)
{
    _path += '/';
    Poco::URI::encode(segment, reservedSegment, _path);
    return *this;
}

void RequestTarget::setQuery(const Metadatas& pairs)
{
    _query.clear();
    for (const auto& pair : pairs)
    {
        if (!_query.empty())
            _query += '&';
        Poco::URI::encode(pair.first, reservedQueryParam, _query);
        _query += '=';
        Poco::URI::encode(pair.second, reservedQueryParam, _query);
    }
}

std::string RequestTarget::toString() const
{
    return _query.empty() ? _path : _path + "?" + _query;
}

} // namespace Client
} // namespace Larder
