// A file or directory path. The filter ("*.gz *.zlib") and the three flags
// only tell a user interface how to offer the path; the engine reads none.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/StringProperty.h"

#include <atomic>
#include <string>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API FileNameProperty : public StringProperty
{
public:
    explicit FileNameProperty(const std::string& name, PropertyBag* bag = nullptr);
    ~FileNameProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;

    // Blank-separated patterns; "*" at first.
    void setFilter(const std::string& filter) const;
    std::string getFilter() const;

    // A directory rather than a file (a source or include directory).
    void setIsDirectory(bool directory) const;
    bool isDirectory() const { return _directory; }
    // The block opens the path for reading (a file to load, a directory to scan).
    void setIsInput(bool input) const;
    bool isInput() const { return _input; }
    // The block writes the file (a recording or output file).
    void setIsOutput(bool output) const;
    bool isOutput() const { return _output; }

private:
    mutable std::string _filter;
    mutable std::atomic<bool> _directory{false};
    mutable std::atomic<bool> _input{false};
    mutable std::atomic<bool> _output{false};
};

} // namespace Core
} // namespace Weft
