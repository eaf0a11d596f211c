// Writes each string it receives to a file while "opened" is on, followed by
// "\n" and a flush with "endl"; a file is created or emptied at each opening.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/FileStateSwitch.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/FileStream.h>

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringToFile : public Core::Filter
{
public:
    explicit FilterStringToFile(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringToFile)
    void processData() override;

private:
    // Opens the file (its Poco::FileException when it cannot) or closes it.
    void onOpened(const bool& opened);

    Core::InputPin<std::string> _message;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<bool> _opened;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _endl;
    Core::ValueProperty<bool> _flushEach;
    FileStateSwitch _states;

    // None while closed.
    std::unique_ptr<Poco::FileOutputStream> _file;
    std::string _path;
    bool _failureLogged = false;
};

} // namespace Blocks
} // namespace Weft
