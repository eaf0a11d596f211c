// What every designer block has: a block that holds the C implementation of
// a sensor the hub firmware runs, with a folder of the user's own headers
// and one of C sources. Tools that generate and build firmware find
// designers by dynamic type test and read them through this interface.
#pragma once

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ScriptProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hub
{

class SensorIdProperty;

class BlockDesignerBase : public Weft::Core::Filter
{
public:
    explicit BlockDesignerBase(const std::string& name);
    ~BlockDesignerBase() override;

    using Weft::Core::PinManager::getInputPin;
    using Weft::Core::PinManager::getOutputPin;

    // The designer's pins; a pin of no block when the designer has none.
    virtual Weft::Core::AbstractInputPin& getInputPin();
    virtual Weft::Core::AbstractOutputPin& getOutputPin();
    virtual const Weft::Core::ValueProperty<bool>& getEnabledProperty() const = 0;
    virtual const Weft::Core::ScriptProperty& getImplCodeProperty() const = 0;
    virtual const SensorIdProperty& getSensorIdProperty() const = 0;
    virtual std::uint32_t getSensorId() const = 0;
    // The catalogue's name of getSensorId ("CUSTOM_0").
    virtual std::string getSensorTypeName() const;

    // Appends IncludeDir, then SourceDir, each absolute, when not empty.
    void getIncludeDirectories(std::vector<std::string>& directories) const;
    // Appends the absolute path of every "*.c" entry of SourceDir, in listing
    // order; a missing SourceDir fails with the listing's exception.
    void getSourceFiles(std::vector<std::string>& files) const;

    const Weft::Core::FileNameProperty& getIncludeDirProperty() const { return _includeDir; }
    const Weft::Core::FileNameProperty& getSourceDirProperty() const { return _sourceDir; }

private:
    void checkIncludeDir(const std::string& path);
    void checkSourceDir(const std::string& path);

    Weft::Core::FileNameProperty _includeDir;
    Weft::Core::FileNameProperty _sourceDir;
};

} // namespace Hub
