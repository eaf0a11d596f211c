/*
 * Reads image files with OpenCV in three ways: again on each pass that has a name, once with the
 * image held back until a replay is asked for, or as a numbered series with one file per pass. A
 * file name arriving on a pin competes with one stored in a property, and the first two blocks
 * rank them differently. The series block keeps its position in a counter that is reset while it
 * is disconnected.
 */
#include "Weft/Blocks/Imaging/ImageReadBlocks.h"

#include "Weft/Blocks/Imaging/ImageFileNames.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdio>

namespace Weft
{
namespace Blocks
{

namespace
{

// Colour, three channels of 8 bits.
cv::Mat readColour(const std::string& file)
{
    // imread returns an empty matrix when it cannot read the file, so a failure shows only in
    // empty().
    return cv::imread(Imaging::storedPath(file), cv::IMREAD_COLOR);
}

} // namespace

FilterImagingLoadImage::FilterImagingLoadImage(const std::string& name)
    : Filter(name, true), _filename("filename", this), _out("out", this),
      _loadFile("LoadFile", &properties())
{
    Imaging::setUpFileName(_loadFile, true, false);
}

void FilterImagingLoadImage::load(const std::string& file)
{
    _out.setData(readColour(file));
    if (_out.data().empty())
        std::fprintf(stderr, "Can not load image %s\n", file.c_str());
    // The result is sent even when the read failed, so receivers can get an empty matrix.
    _out.flush();
}

void FilterImagingLoadImage::processData()
{
    // A name on the pin wins over the property, and an empty one does not fall back to it.
    if (_filename.updateData())
    {
        load(_filename.data(true));
        return;
    }
    const std::string file = _loadFile.get();
    if (!file.empty())
        load(file);
}

FilterImagingReplayImage::FilterImagingReplayImage(const std::string& name)
    : Filter(name, true), _filename("filename", this), _out("out", this),
      _loadFile("Load File", &properties()), _replay("Replay", &properties())
{
    Imaging::setUpFileName(_loadFile, true, false);
    _replay.set(false);
    _loadFile.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingReplayImage::onFileChanged));
}

void FilterImagingReplayImage::onFileChanged()
{
    // The file is read in the next processData, not in the callback.
    _fileChanged = true;
}

void FilterImagingReplayImage::processData()
{
    // Here a changed property wins, and the pin is not even asked in that pass.
    if (_fileChanged)
    {
        _out.setData(readColour(_loadFile.get()));
        _fileChanged = false;
    }
    else if (_filename.updateData())
        _out.setData(readColour(_filename.data(true)));
    if (!_replay.get())
        return;
    // One replay sends the held image once, then switches itself off; the image stays for the next
    // replay.
    _out.flush();
    _replay.set(false);
}

FilterImagingLoadSeveralImages::FilterImagingLoadSeveralImages(const std::string& name)
    : Filter(name, true), _out("out", this), _filename("filename", this), _index("index", this),
      _connect("connect", &properties()), _firstNamePart("firstNamePart", &properties()),
      _lastNamePart("lastNamePart", &properties()), _folder("folder", &properties()),
      _nbDigits("nbDigits", &properties()), _firstIndex("firstIndex", &properties()),
      _lastIndex("lastIndex", &properties())
{
    // Sized once here, because processData writes element (0, 0) directly.
    _index.data().setZero(1, 1);
    _connect.set(false);
    // Not being stored with the flow, the switch is off again after loading.
    _connect.setIsSerializable(false);
    _firstNamePart.set("image_");
    _lastNamePart.set(".bmp");
    Imaging::setUpFileName(_folder, true, true);
    _nbDigits.set(5);
    _firstIndex.setMinimum(0);
    _firstIndex.setMaximum(100000);
    _firstIndex.set(0);
    _lastIndex.setMinimum(-1);
    _lastIndex.setMaximum(100000);
    _lastIndex.set(-1);
}

void FilterImagingLoadSeveralImages::processData()
{
    if (!_connect.get())
    {
        _counter = _firstIndex.get();
        return;
    }
    const int last = _lastIndex.get();
    // -1 means no upper limit. The last index is included: with 0 to 2, three passes read files
    // and the fourth disconnects.
    if (last != -1 && _counter > last)
    {
        _connect.set(false);
        _counter = _firstIndex.get();
        return;
    }
    const std::string file =
        Imaging::seriesName(_folder.get(), _firstNamePart.get(),
                            Imaging::paddedNumber(_counter, _nbDigits.get()), _lastNamePart.get());
    _out.setData(cv::imread(file, cv::IMREAD_UNCHANGED));
    // A number without a readable file ends the series, which is how an unlimited one stops.
    if (_out.data().empty())
        _connect.set(false);
    else
    {
        _index.data()(0, 0) = _counter;
        _index.flush();
        _filename.setData(file);
        _filename.flush();
        _out.flush();
    }
    ++_counter;
}

} // namespace Blocks
} // namespace Weft
