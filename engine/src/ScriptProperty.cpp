#include "Weft/Core/ScriptProperty.h"

namespace Weft
{
namespace Core
{

ScriptProperty::ScriptProperty(const std::string& name, PropertyBag* bag)
    : ValueProperty<std::string>(name, bag)
{
}

ScriptProperty::~ScriptProperty() = default;

void ScriptProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        AbstractProperty::accept(visitor);
}

void ScriptProperty::setLanguage(const std::string& language) const
{
    setAttribute(_language, language);
}

std::string ScriptProperty::getLanguage() const
{
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    return _language;
}

} // namespace Core
} // namespace Weft
