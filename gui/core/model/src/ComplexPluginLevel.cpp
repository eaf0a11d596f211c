/*
 * Supplies the rows and cell data for the project's plugins in an item model. getElements lists
 * the plugins, and getData answers for one plugin by column and Qt role, reading its state at the
 * time of the call. Values under Qt::UserRole serve as sort keys: CustomModel's sorting proxy
 * prefers them to the displayed text. The helpers at the top build the kind icon and the rich-text
 * tooltip.
 */
#include "Bench/ComplexPluginLevel.h"

#include "Bench/ElementRole.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include "Weft/Core/PluginMetaData.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QIcon>

namespace Bench
{

namespace
{

// Gives the resource path rather than an icon because the tooltip embeds the path in its text
// while getData builds a QIcon from it. Other element types yield a null string.
QString kindIcon(const PluginElement* plugin)
{
    if (plugin->is(ElementType::FilterPlugin))
        return QStringLiteral(":/Bench/Plugin");
    if (plugin->is(ElementType::PanelPlugin))
        return QStringLiteral(":/Bench/PluginPanel");
    return QString();
}

// Ends with a line break, so callers can simply chain the results.
QString line(const QString& key, const QString& value)
{
    return "<b>" + key + ":</b> " + value + "<br/>";
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Grows with the plugin's state: name and icon for any plugin, file and path once it is found,
// contents and metadata once it is loaded.
QString toolTip(const PluginElement* plugin)
{
    QString text = "<img src=\"" + kindIcon(plugin) + "\"/> <b><big>" + plugin->getElementName() +
                   "</big></b><br/>";
    if (!plugin->isFound())
        return text;
    const QFileInfo file(plugin->getPath());
    text += line("File", file.fileName()) + line("Path", file.path());
    if (!plugin->isLoaded())
        return text;
    const int factories = plugin->getFactories().size();
    if (plugin->is(ElementType::FilterPlugin))
    {
        // The cast relies on the type test just above; panel plugins take the other branch and
        // show no metadata.
        const Weft::Core::PluginMetaData& meta =
            static_cast<const FilterPluginElement*>(plugin)->getInternalMetaData();
        text += line("Version", fromUtf8(meta.getVersion())) +
                line("Build Date", fromUtf8(meta.getBuildDate())) +
                line("Build Platform", fromUtf8(meta.getPlatform())) +
                line("Engine Version", fromUtf8(meta.getWeftVersion())) +
                line("Description", fromUtf8(meta.getDescription()));
        if (factories > 0)
            text += line("Content", Helpers::pluralize("%n block[s]", factories));
    }
    else if (plugin->is(ElementType::PanelPlugin) && factories > 0)
        text += line("Content", Helpers::pluralize("%n panel[s]", factories));
    return text;
}

} // namespace

ComplexPluginLevel::ComplexPluginLevel(ElementBase* root) : LevelBase(root) {}

bool ComplexPluginLevel::acceptChild(ElementBase* element) const
{
    return acceptType(element, PluginRole);
}

// The parent is ignored, since the list belongs to the project. The copy is needed because a list
// of PluginElement pointers does not convert to a list of ElementBase pointers.
QList<ElementBase*> ComplexPluginLevel::getElements(ElementBase*) const
{
    QList<ElementBase*> plugins;
    for (PluginElement* plugin : Project::instance().getPlugins())
        plugins.append(plugin);
    return plugins;
}

QVariant ComplexPluginLevel::getData(const ElementBase* element, int column, int role) const
{
    // The role test is what makes the cast below valid.
    if (!element || !element->is(PluginRole))
        return QVariant();
    const auto* plugin = static_cast<const PluginElement*>(element);
    // Answered before the columns are told apart, so the whole row shares one tooltip.
    if (role == Qt::ToolTipRole)
        return toolTip(plugin);
    const bool loaded = plugin->isLoaded();
    const bool required = plugin->isRequired();
    switch (column)
    {
    case LoadedColumn:
        if (role == Qt::CheckStateRole)
            return static_cast<int>(loaded ? Qt::Checked : Qt::Unchecked);
        // The proxy compares booleans as the texts "false" and "true", so the negation puts loaded
        // plugins first in ascending order.
        if (role == Qt::UserRole)
            return !loaded;
        break;
    case KindColumn:
        if (role == Qt::DecorationRole)
            return QIcon(kindIcon(plugin));
        // An icon has no order of its own, so the column sorts by plugin type.
        if (role == Qt::UserRole)
            return plugin->getType();
        break;
    case NameColumn:
        if (role == Qt::DisplayRole)
            return plugin->getElementName();
        if (role == Qt::FontRole && required)
        {
            QFont font;
            font.setWeight(QFont::Bold);
            return font;
        }
        // A required plugin that is not loaded stands out in red; the next case gives the colour
        // for the selected row.
        if (role == Qt::ForegroundRole && required && !loaded)
            return QColor(0xCC0000);
        if (role == SelectedForegroundRole && required && !loaded)
            return QColor(0xFFD42A);
        break;
    case VersionColumn:
        if (role == Qt::DisplayRole)
            return plugin->getVersionName();
        // An unsigned key makes the proxy compare numbers, where 9 precedes 10; as text "10" would
        // come first.
        if (role == Qt::UserRole)
            return static_cast<unsigned>(plugin->getVersion().toNumber());
        break;
    case RequiredColumn:
        if (role == Qt::DecorationRole)
            return required ? QIcon(":/Bench/Checked") : QIcon();
        // Negated as in the loaded column, so required plugins sort first.
        if (role == Qt::UserRole)
            return !required;
        break;
    case DirectoryColumn:
        if (role == Qt::DisplayRole)
            return plugin->isFound() ? QFileInfo(plugin->getPath()).absolutePath()
                                     : QStringLiteral("?");
        break;
    default:
        break;
    }
    return QVariant();
}

// Without the user-checkable flag, the check box in the loaded column only displays state in a
// standard view.
Qt::ItemFlags ComplexPluginLevel::getFlags(ElementBase*, int) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

} // namespace Bench
