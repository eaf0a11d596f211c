// The firmware image an earlier build left in the build's output folder,
// moved aside while a build runs so that only an image this build writes
// counts, and put back when the build fails: a device block may name it and
// load it when it connects. From the start of the build until it succeeds,
// the build folder's mark says that the image there is not the last build's.
#pragma once

#include <string>

namespace Bench
{

class BuildConfiguration;

class EarlierImage
{
public:
    // Marks the build folder, then moves the image aside; Poco's file
    // exceptions when either cannot be done.
    explicit EarlierImage(const BuildConfiguration& configuration);
    EarlierImage(const EarlierImage&) = delete;
    EarlierImage& operator=(const EarlierImage&) = delete;

    // The build succeeded: the earlier image and the mark go.
    void drop();
    // The build failed: the image is the one from before the build, or none
    // when there was none; the mark stays.
    void restore();

private:
    std::string _image;
    std::string _aside;
    std::string _mark;
};

} // namespace Bench
