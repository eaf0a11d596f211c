/*
 * Turns the help entries of an element into small HTML fragments and hands them to a sink in page
 * order. The write methods read entries by key, colour them and pass them to paragraph, bullet or
 * iconLine, which drop empty text. A section's title waits in _pendingTitle until the first line
 * of the section is written, so a section without lines leaves no title. _paragraphWritten tells
 * whether the next paragraph needs a line break before it. Both fields outlive a call, so a writer
 * that is reused needs clear() before a new page.
 */
#include "Bench/HelpPageWriter.h"

#include "Bench/DialogPresenter.h"
#include "Bench/ElementBase.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/HelpEngine.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"

#include "Util/Scripting/ScriptDescriptorParser.h"
#include "Util/System/ExceptionText.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <vector>

namespace Bench
{

namespace
{

const char* const HelpColor = "#DDDDDD";
const char* const WarningColor = "red";
const char* const FunctionIcon = ":/Bench/Function";
const char* const OutputPinIcon = ":/Bench/OutputPin";

QString help(const ElementBase& element, const QString& key)
{
    return element.getHelpContent(key);
}

// The format holds one %1 for the zero-based index: "inputpins.pin[%1]" with 0 gives
// "inputpins.pin[0]".
QString entryKey(const QString& format, int index)
{
    return format.arg(index);
}

// Entries without a valid position first, in file order; then by position,
// ties in file order.
qint64 sortKey(const QString& position, int index)
{
    bool ok = false;
    const int value = position.toInt(&ok);
    // The factor exceeds any int index, so the index only decides between equal positions.
    // Position "2" at index 0 gives 8589934590, "1" at index 1 gives 4294967296 and "1" at index 3
    // gives 4294967298, which sorts them 1, 3, 0. INT_MIN puts text that is no number in front,
    // and even that product still fits in 64 bits.
    return qint64(ok ? value : INT_MIN) * 4294967295LL + index;
}

} // namespace

// One pin or property line, kept back until the whole list is read, because the order on the page
// can differ from the order in the help document.
struct HelpPageWriter::Entry
{
    qint64 key;
    QString line;
};

HelpPageWriter::HelpPageWriter(Sink sink) : _sink(std::move(sink)) {}

// Resets only the writer's own state; nothing goes to the sink, so text already delivered stays
// where it is.
void HelpPageWriter::clear()
{
    _paragraphWritten = false;
    _pendingTitle.clear();
}

// The order of the calls is the order on the page. Only a project has exported functions, and
// dialogParent is used only there, as parent of the warning shown when the script can't be parsed.
void HelpPageWriter::writeSections(const ElementBase& element, QWidget* dialogParent)
{
    writeDescription(element);
    writeData(element);
    writeRunningMode(element);
    writeKeywords(element);
    writeInputPins(element);
    writeOutputPins(element);
    writeProperties(element);
    if (const auto* project = dynamic_cast<const Project*>(&element))
        writeExportedFunctions(*project, dialogParent);
}

// Empty text stays empty instead of becoming an empty font tag; paragraph and bullet rely on this
// to skip missing help. The text goes in as HTML, so a caller with plain text escapes it first.
QString HelpPageWriter::colored(const QString& text, const QString& color)
{
    if (text.isEmpty())
        return QString();
    return "<font color=\"" + color + "\">" + text + "</font>";
}

// Matching is by case-sensitive prefix or full name: "EnumProperty<Mode>" gives "Enum",
// "Weft::Core::ValueProperty<double>" gives "double", and an unknown type comes back unchanged. It
// needs the raw type, since escaping would replace the angle brackets it looks for.
QString HelpPageWriter::displayType(const QString& type)
{
    if (type.startsWith("Enum"))
        return "Enum";
    if (type.startsWith("Weft::Core::ValueProperty"))
    {
        QString shown = type;
        return shown.remove("Weft::Core::ValueProperty<").remove('>');
    }
    if (type == "Weft::Core::StringProperty")
        return "string";
    return type;
}

void HelpPageWriter::paragraph(const QString& html)
{
    if (html.isEmpty())
        return;
    // The break goes before a paragraph, not after it, so the last one leaves no trailing break.
    if (_paragraphWritten)
        _sink("<br>");
    _sink(html);
    _paragraphWritten = true;
}

void HelpPageWriter::openSection(const QString& title)
{
    _pendingTitle = title;
}

// Drops a title that no line has claimed; otherwise the next bullet or icon line would print it.
void HelpPageWriter::closeSection()
{
    _pendingTitle.clear();
}

void HelpPageWriter::flushTitle()
{
    if (!_pendingTitle.isEmpty())
    {
        _sink("<table><tr><td style=\"margin:0px; padding:0px; padding-top:2px;\"><b>" +
              _pendingTitle + ":</b></td></tr></table>");
    }
    _pendingTitle.clear();
    // Reset for every table line, with or without a title: a paragraph that follows a table gets
    // no line break before it.
    _paragraphWritten = false;
}

void HelpPageWriter::bullet(const QString& html)
{
    if (html.isEmpty())
        return;
    flushTitle();
    _sink("<table><tr><td width=\"10\" style=\"padding-left:5px;\">&bull;</td>"
          "<td style=\"padding-left:4px;\">" +
          html + "</td></tr></table>");
}

void HelpPageWriter::iconLine(const QString& icon, const QString& html)
{
    if (html.isEmpty())
        return;
    flushTitle();
    _sink("<table><tr><td width=\"10\" style=\"padding-left:5px;\"><img src=\"" + icon +
          "\" height=\"14\" ></td><td style=\"padding-left:4px;\">" + html + "</td></tr></table>");
}

// Builds for example "Period (int in ms): Pause between passes". The unit stands inside the
// parentheses of the type, so without a type it is not shown. The description is inserted as HTML
// and keeps its tags.
QString HelpPageWriter::entryLine(const QString& name, const QString& type, const QString& unit,
                                  const QString& description)
{
    QString line = name;
    if (!type.isEmpty())
        line +=
            colored(" (" + type + (unit.isEmpty() ? QString() : " in " + unit) + ")", HelpColor);
    if (!description.isEmpty())
        line += colored(": " + description, HelpColor);
    return line;
}

void HelpPageWriter::writeDescription(const ElementBase& element)
{
    const QString brief = help(element, "brief");
    if (brief.isEmpty())
        paragraph(colored("This item is not documented", WarningColor));
    // With no brief this adds nothing, as paragraph skips empty text; the detailed and deprecated
    // texts still follow the warning.
    paragraph(colored(brief, HelpColor));
    paragraph(colored(help(element, "detailed"), HelpColor));
    const QString deprecated = help(element, "deprecated");
    if (!deprecated.isEmpty())
        paragraph(colored("DEPRECATED: " + deprecated, WarningColor));
}

void HelpPageWriter::writeData(const ElementBase& element)
{
    openSection("Data");
    const QString type = displayType(help(element, "datatype")).toHtmlEscaped();
    const QString size = help(element, "datasize").toHtmlEscaped();
    const QString unit = help(element, "dataunit").toHtmlEscaped();
    const QString optional = help(element, "optional").toHtmlEscaped();
    const QString defaultValue = help(element, "defaultvalue").toHtmlEscaped();
    const QString range = help(element, "datarange").toHtmlEscaped();
    if (!type.isEmpty())
        bullet("Type: " + colored(type, HelpColor));
    if (!size.isEmpty())
        bullet("Size: " + colored(size, HelpColor));
    if (!unit.isEmpty())
        bullet("Unit: " + colored(unit, HelpColor));
    // Only the exact lower-case word counts; "True" writes no line.
    if (optional == "true")
        bullet(colored("Optional", HelpColor));
    if (!defaultValue.isEmpty())
        bullet("Default value: " + colored(defaultValue, HelpColor));
    if (!range.isEmpty())
        bullet("Range: " + colored(range, HelpColor));
    closeSection();
}

void HelpPageWriter::writeRunningMode(const ElementBase& element)
{
    const RunningMode mode = element.getRunningMode();
    // Zero is the unknown mode, which gets no sentence.
    if (mode == 0)
        return;
    const QString text = QString(ElementHelpers::runningModeToString(mode)).toHtmlEscaped();
    paragraph("This block can run on " + colored(text, HelpColor));
}

void HelpPageWriter::writeKeywords(const ElementBase& element)
{
    openSection("Keywords");
    QStringList words = element.getMetadata().getList("keywords.keyword");
    for (QString& word : words)
        word = word.toHtmlEscaped();
    // Without keywords the joined text is empty, so neither the bullet nor the title is written.
    bullet(colored(words.join(", "), HelpColor));
    closeSection();
}

void HelpPageWriter::writeInputPins(const ElementBase& element)
{
    openSection("Input pins");
    writePins(element, "inputpins", ElementHelpers::typeToIcon(ElementType::InputPin));
    closeSection();
}

void HelpPageWriter::writeOutputPins(const ElementBase& element)
{
    openSection("Output pins");
    writePins(element, "outputpins", OutputPinIcon);
    closeSection();
}

void HelpPageWriter::writePins(const ElementBase& element, const QString& list, const QString& icon)
{
    QList<Entry> entries;
    QStringList names;
    // The list ends at the first index whose name attribute is empty, so entries behind such a gap
    // are not reached. The attribute only drives the loop; the line shows dynamicname.
    for (int i = 0; !help(element, entryKey(list + ".pin[%1][@name]", i)).isEmpty(); ++i)
    {
        const QString key = entryKey(list + ".pin[%1]", i);
        // Numbered pins of one family ("acc#1", "acc#2") show as one line.
        const QString name = HelpEngine::formatPinName(help(element, key + "[@dynamicname]"));
        // The first pin of a family supplies the type, brief and position of the shared line. A
        // pin without a dynamic name is skipped but does not end the list.
        if (name.isEmpty() || names.contains(name))
            continue;
        names.append(name);
        const QString type = help(element, key + ".datatype").toHtmlEscaped();
        entries.append({sortKey(help(element, key + ".position"), i),
                        entryLine(name, type, QString(), help(element, key + ".brief"))});
    }
    writeEntries(entries, icon);
}

void HelpPageWriter::writeProperties(const ElementBase& element)
{
    openSection("Properties");
    QList<Entry> entries;
    for (int i = 0; !help(element, entryKey("properties.property[%1][@name]", i)).isEmpty(); ++i)
    {
        const QString key = entryKey("properties.property[%1]", i);
        const QString name = help(element, key + "[@dynamicname]").toHtmlEscaped();
        if (name.isEmpty())
            continue;
        // Hidden entries are left out here, yet still use up an index, so the positions of the
        // others in the file are unaffected.
        if (!PropertyElement::isVisible(help(element, key + ".hidden").toHtmlEscaped()))
            continue;
        const QString type = displayType(help(element, key + ".datatype")).toHtmlEscaped();
        const QString unit = help(element, key + ".dataunit").toHtmlEscaped();
        entries.append({sortKey(help(element, key + ".position"), i),
                        entryLine(name, type, unit, help(element, key + ".brief"))});
    }
    writeEntries(entries, ElementHelpers::typeToIcon(ElementType::Property));
    closeSection();
}

void HelpPageWriter::writeEntries(QList<Entry>& entries, const QString& icon)
{
    // Sorts the caller's list in place.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (const Entry& entry : entries)
        iconLine(icon, entry.line);
}

void HelpPageWriter::writeExportedFunctions(const Project& project, QWidget* dialogParent)
{
    openSection("Exported functions");
    std::vector<Util::Scripting::FunctionDescriptor> functions;
    // The whole script is parsed before any function is written, so a failure can't leave half a
    // section on the page.
    try
    {
        Util::Scripting::ScriptDescriptorParser(functions).parse(
            project.getPropertyValue("Exported Script"), "lua");
    }
    catch (...)
    {
        // The title is still pending here and is dropped, while sections written earlier stay.
        closeSection();
        DialogPresenter::warning(dialogParent, "Parsing documentation of exported script",
                                 QString::fromStdString(Util::System::describeException(
                                     std::current_exception(), "Unknown error")));
        return;
    }
    using Util::Scripting::ScriptValue;
    for (const Util::Scripting::FunctionDescriptor& function : functions)
    {
        QStringList arguments;
        for (const Util::Scripting::ArgumentDescriptor& argument : function.getArgs())
        {
            arguments.append(QString::fromStdString(argument.getName()) + " : <i>" +
                             ScriptValue::typeToString(argument.getType()) + "</i>");
        }
        // HTML ignores plain newlines, so each one in the description becomes a line break tag.
        const QString description =
            QString::fromStdString(function.getDescription()).replace('\n', "<br>");
        iconLine(FunctionIcon, "<html><b>" + QString::fromStdString(function.getName()) + "</b>(" +
                                   arguments.join(", ") + ") : <i>" +
                                   ScriptValue::typeToString(function.getReturnType()) +
                                   "</i><br>" + colored(description, HelpColor) + "\n");
    }
    closeSection();
}

} // namespace Bench
