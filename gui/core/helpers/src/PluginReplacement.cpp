#include "Bench/PluginReplacement.h"

#include "Bench/DialogPresenter.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/FactoryElement.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"

#include "Util/System/ExceptionText.h"

#include <QMessageBox>
#include <QPair>
#include <QPushButton>
#include <QSet>

#include <exception>

namespace Bench
{
namespace ElementHelpers
{

namespace
{

using Pair = QPair<PluginElement*, PluginElement*>;

QString currentFailure()
{
    return QString::fromStdString(Util::System::describeException(std::current_exception()));
}

// The map's own order follows addresses: the pairs are taken in project order
// so that a run gives the same lines and the same dialog every time.
QList<Pair> inProjectOrder(const PluginReplacements& replacements)
{
    QList<Pair> pairs;
    for (PluginElement* plugin : Project::instance().getPlugins())
    {
        const auto found = replacements.find(plugin);
        if (found != replacements.end())
            pairs.append(Pair(found.key(), found.value()));
    }
    for (auto it = replacements.begin(); it != replacements.end(); ++it)
    {
        if (!pairs.contains(Pair(it.key(), it.value())))
            pairs.append(Pair(it.key(), it.value()));
    }
    return pairs;
}

// Moves the instances of one missing plug-in; the ones moved are appended.
void replacePlugin(QStringList& errors, PluginElement* missing, PluginElement* replacement,
                   QSet<const FactoryElement*>& reported, QList<PinManagerElement*>& moved)
{
    replacement->load();
    for (FactoryElement* factory : missing->getFactories())
    {
        // A copy: every move takes an instance out of the set.
        const FactoryElement::Instances instances = factory->getInstances();
        for (PinManagerElement* instance : instances)
        {
            FactoryElement* target = replacement->findFactory(factory->getElementName());
            if (!target)
            {
                if (!reported.contains(factory))
                {
                    reported.insert(factory);
                    errors.append("Error: Cannot find " + whatIsIt(factory, 0, ".") + " from " +
                                  whatIsIt(replacement, 0, "."));
                }
                continue;
            }
            instance->disable();
            try
            {
                instance->setFactory(target);
                moved.append(instance);
            }
            catch (...)
            {
                errors.append(currentFailure());
            }
        }
    }
}

QString iconOf(const PluginElement* plugin)
{
    return plugin->is(ElementType::FilterPlugin) ? ":/Bench/Plugin" : ":/Bench/PluginPanel";
}

// Names and versions come from project files: they are text, never markup.
QString autoresolverText(const QList<PluginElement*>& unresolved, const QList<Pair>& pairs)
{
    const QString indent = "&nbsp;&nbsp;&nbsp; ";
    QString text = "<html>Some plugins required in the flow are missing";
    text += unresolved.isEmpty() ? "." : ":";
    text += "<br/>";
    for (const PluginElement* plugin : unresolved)
        text += indent + "<img src=\":/Bench/PluginMissing\"/> " +
                plugin->getDisplayName().toHtmlEscaped() + "<br/>";
    text += "<br/>The following plugins can be switched:<br/>";
    for (const Pair& pair : pairs)
        text += indent + "<img src=\"" + iconOf(pair.first) + "\"/> " +
                pair.first->getDisplayName().toHtmlEscaped() + " &rarr; <b>" +
                pair.second->getVersionName().toHtmlEscaped() + "</b><br/>";
    return text;
}

} // namespace

bool findReplacementPlugins(QStringList& errors, const QList<PluginElement*>& missing,
                            QList<PluginElement*>& unresolved, PluginReplacements& replacements)
{
    QList<PluginElement*> notReplaced;
    int found = 0;
    for (PluginElement* plugin : missing)
    {
        PluginElement* best = nullptr;
        for (PluginElement* candidate : plugin->getCompatiblePlugins())
        {
            if (candidate->isLoaded() && (!best || best->getVersion() < candidate->getVersion()))
                best = candidate;
        }
        if (!best)
        {
            notReplaced.append(plugin);
            continue;
        }
        replacements.insert(plugin, best);
        ++found;
    }
    unresolved.append(notReplaced);
    if (found > 0)
        return true;
    for (const PluginElement* plugin : notReplaced)
        errors.append("Error: The plugin " + plugin->getDisplayName() + " is not found/loaded");
    return false;
}

void replaceCompatiblePlugins(QStringList& errors, const PluginReplacements& replacements)
{
    QSet<const FactoryElement*> reported;
    QList<PinManagerElement*> moved;
    for (const Pair& pair : inProjectOrder(replacements))
    {
        try
        {
            replacePlugin(errors, pair.first, pair.second, reported, moved);
        }
        catch (...)
        {
            errors.append(currentFailure());
        }
    }
    for (PinManagerElement* instance : moved)
    {
        try
        {
            instance->enable();
        }
        catch (...)
        {
            errors.append(currentFailure());
        }
    }
}

bool showPluginAutoresolver(QWidget* parent, QStringList& errors)
{
    QList<PluginElement*> missing;
    identifyMissingPlugins(missing);
    QList<PluginElement*> unresolved;
    PluginReplacements replacements;
    if (!findReplacementPlugins(errors, missing, unresolved, replacements))
        return false;

    const bool visible = parent && parent->testAttribute(Qt::WA_WState_Visible);
    QMessageBox box(visible ? parent : nullptr);
    box.setWindowTitle("Missing plugins");
    box.setTextFormat(Qt::RichText);
    box.setText(autoresolverText(unresolved, inProjectOrder(replacements)));
    box.setIcon(QMessageBox::Information);
    QPushButton* apply = box.addButton("Apply", QMessageBox::AcceptRole);
    box.addButton("Ignore", QMessageBox::NoRole);
    box.setDefaultButton(apply);
    DialogPresenter::current().exec(box);
    if (box.clickedButton() != apply)
        return false;
    replaceCompatiblePlugins(errors, replacements);
    return true;
}

} // namespace ElementHelpers
} // namespace Bench
