#include "Weft/Blocks/IoFile/FilterListFiles.h"

#include "Weft/Blocks/IoFile/FileTreeWalk.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/RegularExpression.h>

#include <algorithm>
#include <vector>

namespace Weft
{
namespace Blocks
{

FilterListFiles::FilterListFiles(const std::string& name)
    : Filter(name, true), _path("path", this), _directory("directory", &properties()),
      _recursively("recursively", &properties()), _regex("regex", &properties()),
      _insensitiveCase("insensitiveCase", &properties()), _sorted("sorted", &properties()),
      _scan("scan", &properties())
{
    _directory.setFilter("");
    _directory.setIsDirectory(true);
    _directory.setIsInput(true);
    _directory.setExpandVariables(true);
    _recursively.set(false);
    _regex.set(".*");
    _insensitiveCase.set(false);
    _sorted.set(false);
    _scan.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterListFiles::onScan));
}

void FilterListFiles::processData()
{
    if (!_scanRequested.exchange(false))
        return;
    std::vector<std::string> paths;
    try
    {
        int options =
            Poco::RegularExpression::RE_UTF8 | Poco::RegularExpression::RE_NO_AUTO_CAPTURE;
        if (_insensitiveCase.get())
            options |= Poco::RegularExpression::RE_CASELESS;
        const Poco::RegularExpression pattern(_regex.get(), options);
        FileTreeWalk walk(_recursively.get());
        walk.walk(_directory.get(),
                  [&](const std::string& found)
                  {
                      std::string path = found;
                      std::replace(path.begin(), path.end(), '\\', '/');
                      Poco::RegularExpression::Match match;
                      if (pattern.match(path, 0, match) > 0)
                          paths.push_back(path);
                  });
        if (_sorted.get())
            std::sort(paths.begin(), paths.end());
    }
    catch (const Poco::Exception& error)
    {
        Core::Weft::log().error() << "Filter " << getName() << ": " << error.displayText();
    }
    std::string& listing = _path.data();
    listing.clear();
    for (const std::string& path : paths)
    {
        if (!listing.empty())
            listing += "\n";
        listing += path;
    }
    _path.flush();
}

} // namespace Blocks
} // namespace Weft
