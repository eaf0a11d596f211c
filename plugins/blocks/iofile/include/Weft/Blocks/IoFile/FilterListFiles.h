// Lists, once per "scan", the files under "directory" whose path matches
// "regex", as one text of paths separated by "\n".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <atomic>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterListFiles : public Core::Filter
{
public:
    explicit FilterListFiles(const std::string& name);

    WEFT_BLOCK_TYPE(FilterListFiles)
    void processData() override;

private:
    void onScan() { _scanRequested = true; }

    Core::OutputPin<std::string> _path;
    Core::FileNameProperty _directory;
    Core::ValueProperty<bool> _recursively;
    Core::ValueProperty<std::string> _regex;
    Core::ValueProperty<bool> _insensitiveCase;
    Core::ValueProperty<bool> _sorted;
    Core::CommandProperty _scan;

    std::atomic<bool> _scanRequested{false};
};

} // namespace Blocks
} // namespace Weft
