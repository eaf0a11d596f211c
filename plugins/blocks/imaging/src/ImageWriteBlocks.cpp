/*
 * Writes incoming images to disk under a fixed name, a name with a number from a pin, or a name
 * with a counter that advances by itself. The blocks share writeImage, which reports a failure,
 * and they go on to their outputs or counter only after it succeeds. A pass without an image
 * writes nothing.
 */
#include "Weft/Blocks/Imaging/ImageWriteBlocks.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/Imaging/ImageFileNames.h"

#include <opencv2/imgcodecs.hpp>

namespace Weft
{
namespace Blocks
{

namespace
{

// False, with one error line naming the file, when OpenCV could not write it.
bool writeImage(const Core::Filter& block, const std::string& file, const cv::Mat& image)
{
    // imwrite chooses the format from the file extension, so the name has to carry one.
    if (cv::imwrite(file, image))
        return true;
    logBlockError(block, "cannot write the image file " + file);
    return false;
}

} // namespace

FilterImagingSaveImage::FilterImagingSaveImage(const std::string& name)
    : Filter(name, true), _in("in", this), _filename("filename", this),
      _savedImage("savedImage", this), _saveFile("SaveFile", &properties())
{
    Imaging::setUpFileName(_saveFile, false, false);
}

void FilterImagingSaveImage::processData()
{
    if (!_in.updateData())
        return;
    std::string file;
    if (_filename.updateData())
        file = _filename.data(true);
    // The property is used both when the pin has no new name and when the name it brings is empty.
    if (file.empty())
        file = _saveFile.get();
    // The image waits for a name.
    if (file.empty())
        return;
    const CvMatDeriv_3_1_0& image = _in.data(true);
    if (!writeImage(*this, Imaging::storedPath(file), image))
        return;
    // Sent after a successful write, so an image on this pin means that the file was written.
    _savedImage.setData(image);
    _savedImage.flush();
}

FilterImagingSaveImageWithSuffix::FilterImagingSaveImageWithSuffix(const std::string& name)
    : Filter(name, true), _in("in", this), _suffixNumber("suffixNumber", this),
      _savedImage("savedImage", this), _saveBaseNameFile("SaveBaseNameFile", &properties())
{
    Imaging::setUpFileName(_saveBaseNameFile, false, false);
}

void FilterImagingSaveImageWithSuffix::processData()
{
    // Without a new image the number pin is not asked; without a new number nothing is written.
    if (!_in.updateData() || !_suffixNumber.updateData())
        return;
    const std::string base = _saveBaseNameFile.get();
    if (base.empty())
        return;
    const CvMatDeriv_3_1_0& image = _in.data(true);
    const CvxMatrixXd& suffix = _suffixNumber.data(true);
    // An empty, non-finite or too large number names no file.
    if (suffix.size() == 0)
        return;
    const std::optional<int> number = Imaging::truncatedInt(suffix(0, 0));
    if (!number)
        return;
    if (!writeImage(*this, Imaging::suffixedName(base, *number), image))
        return;
    _savedImage.setData(image);
    _savedImage.flush();
}

FilterImagingSaveSeveralImages::FilterImagingSaveSeveralImages(const std::string& name)
    : Filter(name, true), _in("in", this), _connected("connected", &properties()),
      _fileName("fileName", &properties()), _suffix("suffix", &properties()),
      _extention("extention", &properties())
{
    _connected.set(false);
    // The switch is not stored with the flow, so loading one does not bring back an active writer.
    _connected.setIsSerializable(false);
    Imaging::setUpFileName(_fileName, false, false);
    _suffix.setMinimum(0);
    _suffix.setMaximum(10000000);
    _suffix.set(0);
    _extention.set("jpg");
}

void FilterImagingSaveSeveralImages::processData()
{
    // While disconnected, the input pin is left untouched.
    if (!_connected.get() || !_in.updateData())
        return;
    const CvMatDeriv_3_1_0& image = _in.data(true);
    // If storedPath gives "shot", suffix 12 and "jpg" make "shot_12.jpg". The dot is added here,
    // so the extension property holds none.
    const std::string file = Imaging::storedPath(_fileName.get()) + "_" +
                             std::to_string(_suffix.get()) + "." + _extention.get();
    if (!writeImage(*this, file, image))
        return;
    // A failed write returns earlier and keeps the number, so the next image tries the same name
    // and the series has no gap.
    _suffix.set(_suffix.get() + 1);
}

} // namespace Blocks
} // namespace Weft
