/*
 * Writes an enumeration with its items as one line of text and reads it back. serialize escapes
 * each item and deSerialize undoes this after the tokenizer has split the line. Index and items
 * change under the property's lock, while change notices go out after each locked block has ended.
 */
#include "QtUtil/CustomEnumProperty.h"

#include "Util/System/QuotedStringTokenizer.h"

#include <Poco/NumberParser.h>

namespace QtUtil
{

namespace
{

// The item a"b\c becomes a\"b\\c, so a quote inside an item cannot end it.
std::string escaped(const std::string& item)
{
    std::string text;
    text.reserve(item.size() + 2);
    for (char c : item)
    {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

// Only the two escapes serialize writes; any other backslash stays.
std::string unescaped(const std::string& token)
{
    std::string item;
    item.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i)
    {
        // The length test lets a trailing backslash through as itself, and in C:\dir the backslash
        // stays because a "d" follows it.
        if (token[i] == '\\' && i + 1 < token.size() &&
            (token[i + 1] == '"' || token[i + 1] == '\\'))
            ++i;
        item += token[i];
    }
    return item;
}

} // namespace

CustomEnumProperty::CustomEnumProperty(const std::string& name, Weft::Core::PropertyBag* bag)
    : EnumProperty<std::string>(name, bag)
{
}

CustomEnumProperty::~CustomEnumProperty() = default;

void CustomEnumProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        AbstractProperty::accept(visitor);
}

void CustomEnumProperty::serialize(std::string& text) const
{
    // One lock covers index and items, so the text cannot mix two states.
    Weft::Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    text = std::to_string(_value);
    for (const std::string& item : _choices)
        text += " \"" + escaped(item) + "\"";
}

void CustomEnumProperty::deSerialize(const std::string& text) const
{
    {
        Weft::Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        _choices.clear();
        _value = 0;
    }
    notifyEnumChanged();
    const Util::System::QuotedStringTokenizer tokens(text, " ");
    // Token 0 is the index, so items start at 1; listeners hear of each item as it arrives.
    for (std::size_t i = 1; i < tokens.count(); ++i)
    {
        {
            Weft::Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
            _choices.push_back(unescaped(tokens[i]));
        }
        notifyEnumChanged();
    }
    if (tokens.count() == 0)
        throw Poco::RangeException("No index in the text of '" + getName() + "'");
    const int index = Poco::NumberParser::parse(tokens[0], ',');
    // Tested before the cast, which would turn -1 into a huge unsigned index.
    if (index < 0)
        throw Poco::RangeException("Negative index in the text of '" + getName() + "'");
    set(static_cast<unsigned int>(index));
}

} // namespace QtUtil
