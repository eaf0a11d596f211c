#include "Weft/Blocks/IoFile/FilterFileExists.h"

#include <filesystem>
#include <system_error>

namespace Weft
{
namespace Blocks
{

FilterFileExists::FilterFileExists(const std::string& name)
    : Filter(name, true), _path("path", this), _data("data", this)
{
    _data.setData(CvxMatrixXd::Zero(1, 1));
}

void FilterFileExists::processData()
{
    if (!_path.updateData())
        return;
    const double time = _path.getWhen();
    const std::string path = _path.data(true);
    // An inaccessible path reads as missing.
    std::error_code error;
    const bool exists = !path.empty() && std::filesystem::exists(path, error);
    _data.data()(0, 0) = exists ? 1.0 : 0.0;
    _data.flush(time);
}

} // namespace Blocks
} // namespace Weft
