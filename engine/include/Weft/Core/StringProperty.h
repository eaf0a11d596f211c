// A text property that can expand ${NAME} and ${NAME|default} references to
// environment variables when read. The stored text is what gets saved.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/ValueProperty.h"

#include <atomic>
#include <string>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API StringProperty : public ValueProperty<std::string>
{
public:
    explicit StringProperty(const std::string& name, PropertyBag* bag = nullptr);
    ~StringProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;
    // The stored text, never expanded.
    void serialize(std::string& text) const override;
    void deSerialize(const std::string& text) const override;
    using AbstractProperty::serialize;

    void setExpandVariables(bool expand) const;
    bool expandedVariables() const { return _expandVariables; }

    // The value, expanded when expansion is on.
    std::string get() const;
    std::string unsafeGet() const;
    // The stored text.
    std::string getRaw() const;
    const std::string& unsafeGetRaw() const { return _value; }

    // Replaces ${NAME} and ${NAME|default} by the variable or the default;
    // \${...} stays literal without its backslash.
    static std::string expandVariable(const std::string& text);

protected:
    void validate(const std::string& value) const override;

private:
    mutable std::atomic<bool> _expandVariables{false};
};

} // namespace Core
} // namespace Weft
