// An action shown as a property: setting it runs its callback. It has no
// value, so it is never saved.
#pragma once

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/Export.h"

#include <atomic>
#include <string>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API CommandProperty : public AbstractProperty
{
public:
    explicit CommandProperty(const std::string& name, PropertyBag* bag = nullptr);
    ~CommandProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;
    bool isWritable() const override { return _writable; }
    bool isSerializable() const override { return false; }
    // Both throw Poco::DataFormatException.
    void serialize(std::string& text) const override;
    void deSerialize(const std::string& text) const override;
    using AbstractProperty::serialize;

    // Under the lock: runs the callback; tells no observer.
    void execute() const;
    void operator()() const { execute(); }

    void setIsWritable(bool writable) const;
    void setWritable(bool writable) const { setIsWritable(writable); }

protected:
    void setAny(const Poco::Any& value) const override;
    Poco::Any getAny() const override { return Poco::Any(); }

private:
    mutable std::atomic<bool> _writable{true};
};

} // namespace Core
} // namespace Weft
