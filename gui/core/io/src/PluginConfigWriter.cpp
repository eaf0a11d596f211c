/*
 * Writes the project's plug-ins, either as XML or as pairs of name and version. All three outputs
 * go through forEachSelected, so they agree on which plug-ins count and in which order: the
 * required ones when _saveOnlyRequired is set, otherwise the loaded ones. The method write wraps
 * what serialize produces in a Plugins root and saves it, and the attributes are those
 * PluginConfigReader::startPlugin reads.
 */
#include "Bench/PluginConfigWriter.h"

#include "Bench/FilterPluginElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include "Util/System/AtomicFileWriter.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/XML/XMLWriter.h>

#include <sstream>

namespace Bench
{

namespace
{

bool isSelected(const FilterPluginElement* plugin, bool onlyRequired)
{
    return onlyRequired ? plugin->isRequired() : plugin->isLoaded();
}

// A loaded script engine serves the project's scripts, which name no factory.
bool isSelected(const PanelPluginElement* plugin, bool onlyRequired)
{
    if (!onlyRequired)
        return plugin->isLoaded();
    // A loaded script engine counts even when nothing requires it; one that is not loaded counts
    // only when required.
    return plugin->isRequired() ||
           (plugin->isLoaded() && plugin->isCompatibleWith(PanelPluginElement::ScriptEnginePlugin));
}

// Block plug-ins first, then GUI plug-ins, each in project order.
template <class Visit> void forEachSelected(const Project& project, bool onlyRequired, Visit visit)
{
    for (const FilterPluginElement* plugin : project.getFilterPlugins())
    {
        // The visitor's first argument tells the kind: false for a filter plug-in, true for a
        // panel plug-in.
        if (isSelected(plugin, onlyRequired))
            visit(false, *plugin);
    }
    for (const PanelPluginElement* plugin : project.getPanelPlugins())
    {
        if (isSelected(plugin, onlyRequired))
            visit(true, *plugin);
    }
}

} // namespace

PluginConfigWriter::PluginConfigWriter(const Project* project) : _project(project) {}

// Appends to whatever the parent already holds, so it can fill an element of a larger document.
void PluginConfigWriter::serialize(const Project& project, Poco::XML::Element& parent)
{
    forEachSelected(project, _saveOnlyRequired,
                    [&](bool isPanel, const PluginElement& plugin)
                    {
                        // A DOM node must come from the document it is appended to, hence the
                        // parent's. The AutoPtr gives up the creator's reference at the end of the
                        // visit; the parent then keeps the element.
                        Poco::AutoPtr<Poco::XML::Element> element =
                            parent.ownerDocument()->createElement("Plugin");
                        element->setAttribute("type", isPanel ? "Panel" : "Filter");
                        element->setAttribute("name", plugin.getElementName().toStdString());
                        element->setAttribute("version", plugin.getVersion().toString());
                        parent.appendChild(element);
                    });
}

void PluginConfigWriter::write(const QString& path)
{
    Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    Poco::AutoPtr<Poco::XML::Element> root = document->createElement("Plugins");
    // The root can be filled before it is appended, since it knows its owner document from its
    // creation.
    serialize(*_project, *root);
    document->appendChild(root);

    Poco::XML::DOMWriter writer;
    writer.setNewLine("\n");
    writer.setOptions(Poco::XML::XMLWriter::PRETTY_PRINT);
    // The whole text is built in memory before the file is touched, so a failure while producing
    // the XML leaves an existing file as it was.
    std::ostringstream text;
    writer.writeNode(text, document);
    Util::System::AtomicFileWriter::save(path.toStdString(), text.str());
}

void PluginConfigWriter::list(const Project& project, Pairs& guiPlugins, Pairs& blockPlugins) const
{
    // Pairs are appended and the two lists are not cleared first, so entries the caller already
    // has stay in front.
    forEachSelected(project, _saveOnlyRequired,
                    [&](bool isPanel, const PluginElement& plugin)
                    {
                        (isPanel ? guiPlugins : blockPlugins)
                            .append({plugin.getElementName(),
                                     QString::fromStdString(plugin.getVersion().toString())});
                    });
}

} // namespace Bench
