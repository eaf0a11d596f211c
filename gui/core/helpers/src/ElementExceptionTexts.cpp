#include "Bench/ElementExceptionTexts.h"

#include "Bench/Common.h"
#include "Bench/ElementBase.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"

namespace Bench
{
namespace ElementHelpers
{
namespace
{

const char* const ExistsTemplate = "Already existing @[ in @*]";
const char* const NotFoundTemplate = "The @ doesn't exist[ from @*]";

// kind 'name'
std::string describe(unsigned type, const QString& name)
{
    return std::string(itypeToString(type)) + " '" + name.toStdString() + "'";
}

} // namespace

std::string formatText(const QString& textTemplate, unsigned type, const QString& name,
                       const ElementBase* container)
{
    std::string text = textTemplate.toStdString();
    const std::size_t mark = text.find('@');
    if (mark == std::string::npos)
        return text;
    // The project is the root of every search: it is never named as a container.
    const bool named = container && container->getType() != ElementType::Project;
    const std::size_t open = text.find('[', mark + 1);
    const std::size_t close = open == std::string::npos ? open : text.find(']', open + 1);
    if (named)
    {
        if (close != std::string::npos)
        {
            text.erase(close, 1);
            text.erase(open, 1);
        }
        const std::size_t second = text.find('@', mark + 1);
        if (second != std::string::npos)
        {
            const bool path = second + 1 < text.size() && text[second + 1] == '*';
            text.replace(second, path ? 2 : 1,
                         describe(container->getType(), fullNameOf(container, path ? 1 : 0, ".")));
        }
    }
    else if (close != std::string::npos)
    {
        text.erase(open, close - open + 1);
    }
    return text.replace(mark, 1, describe(type, name));
}

std::string formatText(const QString& textTemplate, const ElementBase* element,
                       const ElementBase* container)
{
    return formatText(textTemplate, element->getType(), element->getDisplayName(), container);
}

std::string nullExceptionText(unsigned type)
{
    return std::string("Invalid pointer of ") + itypeToString(type);
}

std::string existExceptionText(unsigned type, const QString& name, const ElementBase* container)
{
    return formatText(ExistsTemplate, type, name, container);
}

std::string notFoundExceptionText(unsigned type, const QString& name, const ElementBase* container)
{
    return formatText(NotFoundTemplate, type, name, container);
}

void throwExistsException(const ElementBase* element, const ElementBase* container)
{
    throw Poco::ExistsException(
        existExceptionText(element->getType(), element->getDisplayName(), container));
}

Poco::NotFoundException NotFoundException(const ElementBase* element, const ElementBase* container)
{
    return Poco::NotFoundException(
        notFoundExceptionText(element->getType(), element->getDisplayName(), container));
}

void throwIfWrong(unsigned type, const QString& name)
{
    const std::string kind = itypeToString(type);
    if (name.isEmpty())
        throw Poco::IllegalStateException("The name of " + kind + " element cannot be empty");
    if ((type == ElementType::Filter || type == ElementType::FilterGroup) &&
        name.contains(Common::FilterNameSeparator))
        throw Poco::IllegalStateException("The name of " + kind + " element cannot contains '" +
                                          Common::FilterNameSeparator.toStdString() + "'");
}

} // namespace ElementHelpers

std::string operator+(const std::string& text, const ElementBase* element)
{
    return text + ElementHelpers::itypeToString(element->getType()) + " '" +
           element->getDisplayName().toStdString() + "'";
}

QString operator+(const QString& text, const ElementBase* element)
{
    return text + ElementHelpers::whatIsIt(element, 0, ".");
}

} // namespace Bench
