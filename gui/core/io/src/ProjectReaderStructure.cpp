// The handlers of the elements that give a project its structure: roots,
// slides, flows, blocks, groups, shared and exported pins.
#include "Bench/Common.h"
#include "Bench/ElementNames.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Helpers.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Settings.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/UniqueName.h"
#include "QtUtil/ColorText.h"

#include <Poco/NumberParser.h>
#include <QDateTime>

namespace Bench
{
namespace
{

unsigned supportedVersion()
{
    return Helpers::parseVersion(Common::SavefileVersion.toStdString());
}

// Builds the one message used for a project file and for a snippet: the document word fills both
// %1 places, and the version is shown as the file spelled it, not as the parsed number.
QString tooNewText(const char* document, const std::string& version)
{
    return QString("Quillbench is not able to read this %1. This %1 requires the version %2 or "
                   "above.")
        .arg(document, QString::fromStdString(version));
}

} // namespace

void ProjectReader::startRoot()
{
    std::string version;
    // The test stops at the first attribute found, so "calvexlab" wins over "format" when a root
    // has both. With neither, _formatVersion keeps the value it had.
    if (fromAttr("calvexlab", version, Optional) || fromAttr("format", version, Optional))
        _formatVersion = Helpers::parseVersion(version);
    if (_formatVersion != 0 && _formatVersion > supportedVersion())
    {
        pushError(Error, tooNewText("project file", version), "");
        // The abort comes before the save date and the properties are touched, so a project that
        // is too new changes nothing in _project here.
        throw ParsingAbortException();
    }
    std::string date;
    unsigned seconds = 0;
    // The date is a count of seconds since the epoch in UTC, as ProjectWriter::buildDocument
    // writes it: "1700000000" becomes 2023/11/14 22:13:20 UTC. A date that is missing or is not an
    // unsigned number is passed over without a message.
    if (fromAttr("date", date, Optional) &&
        Poco::NumberParser::tryParseUnsigned(date, seconds, ','))
        _project->updateSaveDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
    for (const char* name : {"version", "description", "author"})
    {
        std::string value;
        if (fromAttr(name, value, Optional))
            _project->getProperty(Helpers::capitalize(name)).setIfChanged(value);
    }
}

// Unlike a project root, a snippet must carry "format"; it is asked for as Required and there is
// no second attribute to fall back on.
void ProjectReader::startSnippet()
{
    std::string version;
    fromAttr("format", version, Required);
    _formatVersion = Helpers::parseVersion(version);
    if (_formatVersion > supportedVersion())
    {
        pushError(Error, tooNewText("snippet", version), "");
        throw ParsingAbortException();
    }
}

void ProjectReader::startSlide()
{
    QString name;
    fromAttr("name", name, Required);
    const QString given = makeUniqueName(name, _project->getSlides());
    if (given != name)
    {
        // The rename is kept under the name the file uses, so that later references to the slide
        // by that name can be led to the one really created.
        _slideRenames[name] = given;
        pushError(Warning,
                  QString("renaming slide '%1' in '%2' (already used in project)").arg(name, given),
                  "");
    }
    pushCurrentElement(_project->createSlide(given), true);
}

// Shares an output pin of a block or a group with the slides. The flow and the pin's owner are
// looked up by name, so they must already be in the project; ProjectWriter writes the shared pins
// after the flows for that.
void ProjectReader::startSharedPin()
{
    QString flowName, filter, group, pin, name;
    fromAttr("filterManager", flowName, Required);
    fromExclusiveAttr("filter", filter, "group", group, Required);
    std::string probe;
    // Only the presence of "filter" matters here: it tells which of the two exclusive attributes
    // was given, and so whether the owner is a block or a group.
    const bool byFilter = fromAttr("filter", probe, Optional);
    fromAttr("pin", pin, Required);
    fromAttr("name", name, Optional);
    const QString owner = byFilter ? filter : group;
    // Without a name of its own the pin is called after its owner: block "Amp" and pin "out" give
    // "Amp:out", altered if a shared pin already has that name.
    if (name.isEmpty())
        name = makeUniqueName(owner + ":" + pin, _project->getSharedPins());
    try
    {
        FilterManagerElement* flow = _project->getFilterManager(flowName);
        // Both branches are cast to the common base because the two kinds of pin have different
        // types and a conditional expression needs one.
        OutputPinElement* shared =
            byFilter ? static_cast<OutputPinElement*>(flow->getFilter(filter)->getOutputPin(pin))
                     : static_cast<OutputPinElement*>(flow->getGroup(group)->getOutputPin(pin));
        _project->createSharedPin(name, shared);
    }
    catch (const Poco::Exception& e)
    {
        pushError(Error,
                  QString("cannot share the pin '%1' for slides (%2)")
                      .arg(QStringList{flowName, owner, pin}.join("."),
                           QString::fromStdString(e.message())),
                  "");
        // A failed lookup becomes a ParsingErrorException, not the ParsingAbortException used for
        // a version that is too new.
        throw ParsingErrorException();
    }
}

// Creates a flow or, when the name is taken, goes on with the existing one. Its colour and period
// are set in both cases, so the element read last decides them.
void ProjectReader::startFilterManager()
{
    QString name;
    fromAttr("name", name, Required);
    FilterManagerElement* flow = nullptr;
    if (_project->hasFilterManager(name))
    {
        flow = _project->getFilterManager(name);
        pushError(Warning,
                  QString("merging flow '%1' with previous (already used in project)").arg(name),
                  "");
    }
    int minPeriod = Settings::instance().get_weft_filterManagerMinPeriod();
    // The setting is the default; the spelling "MinPeriod" is tried only when "minPeriod" is
    // absent.
    if (!fromAttr("minPeriod", minPeriod, Optional))
        fromAttr("MinPeriod", minPeriod, Optional);
    QColor color;
    QString colorText;
    if (fromAttr("color", colorText, Optional))
    {
        color.setNamedColor(colorText);
        if (!color.isValid())
            pushError(Error, "wrong format for 'color' attribute", "");
    }
    // Reached both without a colour and with a malformed one: the latter is reported as an error,
    // yet the flow still gets a colour and is read on.
    if (!color.isValid())
        color = ElementHelpers::findFilterManagerColor();
    const bool created = flow == nullptr;
    try
    {
        if (created)
            flow = _project->createFilterManager(name);
        std::string text;
        Weft::Core::PropertyTextForm<QColor>::write(color, text);
        flow->getProperty("Color").setIfChanged(text);
        flow->getProperty("MinPeriod").setIfChanged(std::to_string(minPeriod));
        // The flag tells whether this element made the flow; it is false for a merged one, which
        // existed before.
        pushCurrentElement(flow, created);
    }
    // A Poco exception's what() is only its kind: its message says what was refused.
    catch (const Poco::Exception& e)
    {
        pushError(Error, QString("cannot create flow '%1' (%2)").arg(name, e.message().c_str()),
                  "");
        throw ParsingErrorException();
    }
    catch (const std::exception& e)
    {
        pushError(Error, QString("cannot create flow '%1' (%2)").arg(name, e.what()), "");
        throw ParsingErrorException();
    }
}

} // namespace Bench
