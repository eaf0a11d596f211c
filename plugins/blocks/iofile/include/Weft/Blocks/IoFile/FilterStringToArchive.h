// Writes each string it receives into a gzip or zlib compressed file while
// "write" is on, followed by "\n" and a sync flush with "endl". The archive is
// complete once "write" is switched off or the block destroyed.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/DeflatingStream.h>
#include <Poco/FileStream.h>

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringToArchive : public Core::Filter
{
public:
    explicit FilterStringToArchive(const std::string& name);
    ~FilterStringToArchive() override;

    WEFT_BLOCK_TYPE(FilterStringToArchive)
    void processData() override;

private:
    void onFileName(const std::string& name);
    // Opens the archive (its Poco::FileException when it cannot) or
    // completes and closes it.
    void onWrite(const bool& write);
    void finish();
    void checkWritten();

    Core::ValueProperty<bool> _write;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _endl;
    Core::InputPin<std::string> _message;

    std::unique_ptr<Poco::FileOutputStream> _file;
    // None while not writing.
    std::unique_ptr<Poco::DeflatingOutputStream> _deflater;
    std::string _path;
    bool _failureLogged = false;
};

} // namespace Blocks
} // namespace Weft
