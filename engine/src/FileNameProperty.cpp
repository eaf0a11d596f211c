#include "Weft/Core/FileNameProperty.h"

namespace Weft
{
namespace Core
{

FileNameProperty::FileNameProperty(const std::string& name, PropertyBag* bag)
    : StringProperty(name, bag), _filter("*")
{
}

FileNameProperty::~FileNameProperty() = default;

void FileNameProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        AbstractProperty::accept(visitor);
}

void FileNameProperty::setFilter(const std::string& filter) const
{
    setAttribute(_filter, filter);
}

std::string FileNameProperty::getFilter() const
{
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    return _filter;
}

void FileNameProperty::setIsDirectory(bool directory) const
{
    _directory = directory;
    notifyAttributeChanged();
}

void FileNameProperty::setIsInput(bool input) const
{
    _input = input;
    notifyAttributeChanged();
}

void FileNameProperty::setIsOutput(bool output) const
{
    _output = output;
    notifyAttributeChanged();
}

} // namespace Core
} // namespace Weft
