// Blocks that read image files: one file on every pass, one file on demand,
// and a numbered series, one file per pass.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// Reads the file named on "filename", or else "LoadFile", on every pass.
class FilterImagingLoadImage : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingLoadImage)
    explicit FilterImagingLoadImage(const std::string& name);
    void processData() override;

private:
    void load(const std::string& file);

    Core::InputPin<std::string> _filename;
    ImageOutputPin _out;
    Core::FileNameProperty _loadFile;
};

// Reads a file when its name changes and sends it once per set of "Replay".
class FilterImagingReplayImage : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingReplayImage)
    explicit FilterImagingReplayImage(const std::string& name);
    void processData() override;

private:
    void onFileChanged();

    Core::InputPin<std::string> _filename;
    ImageOutputPin _out;
    Core::FileNameProperty _loadFile;
    Core::ValueProperty<bool> _replay;
    // Set on the setting thread while the flow is held.
    bool _fileChanged = false;
};

// Reads folder/<firstNamePart><number><lastNamePart> for the numbers from
// "firstIndex" to "lastIndex", one per pass while "connect" is set.
class FilterImagingLoadSeveralImages : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingLoadSeveralImages)
    explicit FilterImagingLoadSeveralImages(const std::string& name);
    void processData() override;

private:
    ImageOutputPin _out;
    Core::OutputPin<std::string> _filename;
    Core::OutputPin<CvxMatrixXd> _index;
    Core::ValueProperty<bool> _connect;
    Core::ValueProperty<std::string> _firstNamePart;
    Core::ValueProperty<std::string> _lastNamePart;
    Core::FileNameProperty _folder;
    Core::RangeProperty<int> _nbDigits;
    Core::RangeProperty<int> _firstIndex;
    Core::RangeProperty<int> _lastIndex;
    // The number of the next file.
    int _counter = 0;
};

} // namespace Blocks
} // namespace Weft
