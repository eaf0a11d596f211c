/*
 * Reads a list of plug-ins from XML and loads each accepted one into the project. The base class
 * calls startPlugin for every Plugin tag; it checks the attributes and hands name, version and
 * kind to add, which finds or creates the plug-in element and loads it. A plug-in that fails
 * becomes a recorded error instead of an exception, so the following ones still get their turn.
 * ProjectReader also calls startPlugin directly, with the attributes of its own document.
 */
#include "Bench/PluginConfigReader.h"

#include "Bench/Common.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"

#include "Util/System/ExceptionText.h"
#include "Util/System/Xml/ElementCallback.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>
#include <Poco/SAX/Attributes.h>
#include <Poco/SAX/SAXException.h>
#include <QMap>

namespace Bench
{

namespace
{

// Plug-ins that were renamed: old name to new name.
const QMap<QString, QString> RenamedPlugins = {{"ScriptPanel", "ScriptPanels"}};

// An absent attribute gives an empty text, so callers cannot tell it from an empty one.
QString attribute(const Poco::XML::Attributes& attributes, const char* name)
{
    return QString::fromStdString(attributes.getValue(name));
}

} // namespace

PluginConfigReader::PluginConfigReader(Project* project) : _project(project)
{
    // A null project is refused here, because add uses the pointer without checking it.
    poco_check_ptr(project);
    registerCallback("Plugin", Util::System::Xml::ElementCallback<PluginConfigReader>(
                                   this, &PluginConfigReader::startPlugin));
}

void PluginConfigReader::read(const QString& path)
{
    Deserializer::read(path.toStdString());
}

void PluginConfigReader::startPlugin(const Poco::XML::Attributes& attributes)
{
    const QString name = attribute(attributes, "name");
    if (name.isEmpty())
    {
        pushError("The 'name' attribute of 'Plugin' tag can't be empty", true);
        return;
    }
    const QString version = attribute(attributes, "version");
    // Only the exact text "false" skips the plug-in, and it does so without an error; an absent
    // attribute means load.
    if (attribute(attributes, "autoload") == "false")
        return;
    // No type at all means a filter plug-in. Any type other than Panel or Filter is recorded and
    // nothing is loaded.
    const QString type = attribute(attributes, "type");
    bool isPanel = false;
    if (type == "Panel")
        isPanel = true;
    else if (!type.isEmpty() && type != "Filter")
    {
        pushError("Cannot manage this kind of plugin type '" + type + "'", true);
        return;
    }
    const QString failure = add(name, version, isPanel);
    if (!failure.isEmpty())
        pushError(failure, true);
}

// Returns an empty text on success and the failure's text otherwise; it lets no exception out.
QString PluginConfigReader::add(const QString& name, const QString& version, bool isPanel)
{
    QString pluginName = name;
    // The prefix goes first, so that the table of renamed plug-ins is asked for the bare name:
    // ScriptPanel becomes ScriptPanels with or without the prefix.
    if (pluginName.startsWith(Common::LibraryFilterPluginPrefix))
        pluginName.remove(0, Common::LibraryFilterPluginPrefix.size());
    pluginName = RenamedPlugins.value(pluginName, pluginName);
    try
    {
        // Built inside the try, so that an exception caused by the version text is returned like a
        // loading failure.
        const Weft::Core::ComponentVersion parsed(version.toStdString());
        PluginElement* plugin = nullptr;
        if (isPanel)
        {
            // Searched before it is created, so that a plug-in the project already holds is
            // reused.
            plugin = _project->findPanelPlugin(pluginName, parsed);
            if (!plugin)
                plugin = _project->createPanelPlugin(pluginName, parsed);
        }
        else
        {
            plugin = _project->findFilterPlugin(pluginName, parsed);
            if (!plugin)
                plugin = _project->createFilterPlugin(pluginName, parsed);
        }
        ElementHelpers::loadPlugin(*_project, *plugin);
        return QString();
    }
    catch (const Poco::Exception& e)
    {
        return QString::fromStdString(Util::System::messageOf(e));
    }
    catch (const std::exception& e)
    {
        return QString::fromStdString(e.what());
    }
    catch (...)
    {
        // Never through the parser's C frames.
        return "Unknown error";
    }
}

QStringList PluginConfigReader::getErrors() const
{
    QStringList errors;
    // Errors recorded without a position end in line -1; that ending is dropped, while real line
    // numbers stay.
    for (const std::string& error : Deserializer::getErrors())
        errors.append(QString::fromStdString(error).remove(" | Line: -1"));
    return errors;
}

void PluginConfigReader::pushError(const QString& message, bool withLine)
{
    addError(message.toStdString(), withLine);
}

void PluginConfigReader::onError(const Poco::XML::SAXException& e, bool)
{
    addError(e.message(), true);
}

} // namespace Bench
