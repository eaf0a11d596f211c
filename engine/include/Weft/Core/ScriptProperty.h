// A script text, saved as it is, with the name of its language ("lua").
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API ScriptProperty : public ValueProperty<std::string>
{
public:
    explicit ScriptProperty(const std::string& name, PropertyBag* bag = nullptr);
    ~ScriptProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;

    // Empty at first.
    void setLanguage(const std::string& language) const;
    std::string getLanguage() const;

private:
    mutable std::string _language;
};

} // namespace Core
} // namespace Weft
