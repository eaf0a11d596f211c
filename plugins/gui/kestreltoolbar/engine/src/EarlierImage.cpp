#include "EarlierImage.h"

#include "Bench/BuildConfiguration.h"
#include "TextFiles.h"

#include <Poco/File.h>
#include <Poco/Path.h>

namespace Bench
{

namespace
{

void removeIfThere(const std::string& path)
{
    Poco::File file(path);
    if (file.exists())
        file.remove();
}

// Beside the image, in its folder: a rename, and no name the flash dialog
// or an SDK's "*.<extension>" would take for an image.
std::string asideOf(const std::string& image)
{
    Poco::Path path(image);
    path.setFileName("." + path.getFileName() + ".earlier");
    return path.toString();
}

} // namespace

EarlierImage::EarlierImage(const BuildConfiguration& configuration)
    : _image(configuration.getBuildFirmwarePath()), _aside(asideOf(_image)),
      _mark(configuration.getUnfinishedBuildMarkPath())
{
    Poco::File(configuration.getBuildDirPath()).createDirectories();
    TextFiles::write(_mark, "");
    Poco::File image(_image);
    // One aside already is the image from before a build that never ended.
    if (Poco::File(_aside).exists())
        removeIfThere(_image);
    else if (image.exists())
        image.renameTo(_aside);
}

void EarlierImage::drop()
{
    removeIfThere(_aside);
    removeIfThere(_mark);
}

void EarlierImage::restore()
{
    Poco::File aside(_aside);
    if (aside.exists())
        aside.renameTo(_image);
    else
        removeIfThere(_image);
}

} // namespace Bench
