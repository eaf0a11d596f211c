/*
 * Puts attributes and child elements into a Poco DOM tree. Text is checked before the node is
 * touched, and a refusal throws Poco::DataFormatException saying where the text was going; the
 * QString overload converts to UTF-8 and takes the same path. Booleans and integers skip the
 * check, as their text is plain ASCII.
 */
#include "Bench/XmlAttributes.h"

#include "Util/System/Xml/TextCheck.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

#include <cstdio>

namespace Bench
{
namespace Xml
{

namespace
{

using Poco::XML::Element;

// "attribute 'value' of Property 'Gain'": where a refused text was going.
std::string placeOf(const Element& node, const std::string& attribute)
{
    std::string place = "attribute '" + attribute + "' of " + node.tagName();
    if (attribute != "name" && node.hasAttribute("name"))
        place += " '" + node.getAttribute("name") + "'";
    return place;
}

} // namespace

void setText(Element& node, const std::string& attribute, const std::string& value)
{
    const long fault = Util::System::Xml::findUnwritableText(value);
    if (fault == Util::System::Xml::TextIsNotUtf8)
        throw Poco::DataFormatException("Invalid UTF-8 encoding: " + placeOf(node, attribute));
    // Past the two marker values the result is the code point itself, so a fault of 1 is printed
    // as U+0001.
    if (fault != Util::System::Xml::TextIsWritable)
    {
        char code[16];
        std::snprintf(code, sizeof(code), "U+%04lX", static_cast<unsigned long>(fault));
        throw Poco::DataFormatException("Invalid XML character " + std::string(code) + " in " +
                                        placeOf(node, attribute));
    }
    node.setAttribute(attribute, value);
}

void setText(Element& node, const std::string& attribute, const QString& value)
{
    setText(node, attribute, value.toUtf8().toStdString());
}

void setBool(Element& node, const std::string& attribute, bool value)
{
    node.setAttribute(attribute, value ? "true" : "false");
}

void setNumber(Element& node, const std::string& attribute, int value)
{
    node.setAttribute(attribute, Poco::NumberFormatter::format(value));
}

Element& appendChild(Element& parent, const std::string& tag)
{
    // The AutoPtr drops its reference on return; the one the parent took in appendChild keeps the
    // returned child alive.
    Poco::AutoPtr<Element> child = parent.ownerDocument()->createElement(tag);
    parent.appendChild(child);
    return *child;
}

} // namespace Xml
} // namespace Bench
