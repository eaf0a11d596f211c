// A record block whose activation input starts a new numbered file for each
// period in which its first element is 1: <file name>_<index>.
#pragma once

#include "Weft/Blocks/IoFile/FilterRecord.h"

namespace Weft
{
namespace Blocks
{

class FilterAutoRecord : public FilterRecord
{
public:
    explicit FilterAutoRecord(const std::string& name);

    WEFT_BLOCK_TYPE(FilterAutoRecord)
    void processData() override;

private:
    // Opens, keeps or closes the numbered file for the activation value.
    void switchFile(const CvxMatrixXd& activation);

    Core::InputPin<CvxMatrixXd> _activate;
    Core::ValueProperty<bool> _autoRecord;

    int _fileIndex = 0;
    bool _openedForActivation = false;
};

} // namespace Blocks
} // namespace Weft
