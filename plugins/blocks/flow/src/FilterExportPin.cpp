#include "Weft/Blocks/Flow/FilterExportPin.h"

namespace Weft
{
namespace Blocks
{

template class ExportPin<CvxMatrixXd>;
template class ExportPin<std::string>;

} // namespace Blocks
} // namespace Weft
