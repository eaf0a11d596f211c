/*
 * Supplies the rows of item-view levels for the plug-ins and factories of a project, and for fixed
 * rows that only carry drag data. getElements lists the elements under a row, while getData,
 * getFlags and getMimeData answer for one element. The plug-in and factory levels hold no rows of
 * their own: they read the lists from the Project singleton at each call and share the helpers in
 * the unnamed namespace, so filter and panel rows treat a missing plug-in alike. MimeDataLevel is
 * the exception, since it answers from values stored in itself.
 */
#include "Bench/PluginLevels.h"

#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"

#include <QIcon>
#include <QMimeData>

namespace Bench
{

namespace
{

// Rows of plug-ins that are not loaded get these flags too, so they can still be selected; only
// dragging is withheld, in factoryFlags.
const Qt::ItemFlags PluginSelectableFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

// Accepts plug-in and factory elements only: whatever is not a plug-in is cast to a factory
// without a check. The result can be null for a factory, which isLoaded allows for.
const PluginElement* pluginOf(const ElementBase* element)
{
    return element->is(ElementType::Plugin)
               ? static_cast<const PluginElement*>(element)
               : static_cast<const FactoryElement*>(element)->getPlugin();
}

// A factory counts as loaded when its plug-in is, and a factory without plug-in counts as not
// loaded.
bool isLoaded(const ElementBase* element)
{
    const PluginElement* plugin = pluginOf(element);
    return plugin && plugin->isLoaded();
}

// Decides which plug-ins are hidden. One that is not loaded but required returns false here, so
// its row stays visible with the disabled icon and the colour from missingColor; one neither
// loaded nor required returns true and disappears.
bool isMissing(const PluginElement* plugin)
{
    return !plugin->isLoaded() && !plugin->isRequired();
}

QVariant icon(const ElementBase* element, const char* path)
{
    return isLoaded(element) ? QIcon(path) : Helpers::disabledIcon(path);
}

QVariant missingColor(const ElementBase* element)
{
    // An invalid QVariant leaves the text colour to the view's own default.
    if (isLoaded(element))
        return QVariant();
    return Settings::instance().get_colors_requiredMissingPlugin();
}

// The plug-in rows of both kinds answer alike but for their icon.
QVariant pluginData(const ElementBase* element, int column, int role, const char* iconPath)
{
    // Data exists for the first column only; a null element stands for a row without one and gets
    // no data either.
    if (!element || column != 0)
        return QVariant();
    // The cast is unchecked, so this helper must only be given plug-in elements; factory rows go
    // through factoryData.
    const auto* plugin = static_cast<const PluginElement*>(element);
    switch (role)
    {
    case Qt::DisplayRole:
        return PluginElement::pluginName(plugin->getElementName(), plugin->getVersionName());
    case Qt::DecorationRole:
        return icon(element, iconPath);
    case Qt::ForegroundRole:
        return missingColor(element);
    default:
        return QVariant();
    }
}

QVariant factoryData(const ElementBase* element, int column, int role, const char* iconPath,
                     const QString& toolTip)
{
    // The tool tip arrives ready made because filters and panels word it differently; the other
    // roles are answered the same way for both.
    if (!element || column != 0)
        return QVariant();
    switch (role)
    {
    case Qt::DisplayRole:
        return element->getElementName();
    case Qt::DecorationRole:
        return icon(element, iconPath);
    case Qt::ToolTipRole:
        return toolTip;
    case Qt::ForegroundRole:
        return missingColor(element);
    default:
        return QVariant();
    }
}

Qt::ItemFlags factoryFlags(const ElementBase* element)
{
    // The conditional binds more loosely than && and |, so a row is draggable only if it has an
    // element and that element's plug-in is loaded.
    return element && isLoaded(element) ? PluginSelectableFlags | Qt::ItemIsDragEnabled
                                        : PluginSelectableFlags;
}

// Under a plug-in of the kind its factories; under a row without element,
// the factories of every plug-in of the kind.
template <class P>
QList<ElementBase*> factoriesUnder(const ElementBase* parent, const QList<P*>& plugins)
{
    QList<ElementBase*> factories;
    if (!parent)
    {
        // The qualified call picks the getFactories of PluginElement, whatever P itself declares
        // under that name, so both kinds of plug-in give lists of the common FactoryElement type.
        for (const P* plugin : plugins)
            for (FactoryElement* factory : plugin->PluginElement::getFactories())
                factories.append(factory);
    }
    else if (parent->is(P::Type))
    {
        // The type test above makes this cast valid. A parent of another kind, such as a panel
        // plug-in when P is the filter plug-in, falls through both branches and yields an empty
        // list.
        for (FactoryElement* factory : static_cast<const P*>(parent)->PluginElement::getFactories())
            factories.append(factory);
    }
    return factories;
}

template <class P> QList<ElementBase*> pluginsOf(const QList<P*>& plugins)
{
    // A QList of P pointers does not convert to a QList of ElementBase pointers, although the
    // single pointers do, hence the copy. The order of the plug-ins is kept.
    QList<ElementBase*> elements;
    for (P* plugin : plugins)
        elements.append(plugin);
    return elements;
}

} // namespace

// Block plug-ins

FilterPluginLevel::FilterPluginLevel() = default;

bool FilterPluginLevel::hiddingChild(ElementBase* element) const
{
    return isMissing(static_cast<const PluginElement*>(element));
}

QList<ElementBase*> FilterPluginLevel::getElements(ElementBase*) const
{
    // The parent is ignored, so the level gives the same full list under whichever row it is
    // placed.
    return pluginsOf(Project::instance().getFilterPlugins());
}

QVariant FilterPluginLevel::getData(const ElementBase* element, int column, int role) const
{
    return pluginData(element, column, role, ":/Bench/Plugin");
}

Qt::ItemFlags FilterPluginLevel::getFlags(ElementBase*, int) const
{
    return PluginSelectableFlags;
}

// GUI plug-ins

PanelPluginLevel::PanelPluginLevel() = default;

bool PanelPluginLevel::hiddingChild(ElementBase* element) const
{
    const auto* plugin = static_cast<const PluginElement*>(element);
    // Unlike the filter level, this one also hides a panel plug-in that has no factories, even
    // when it is loaded.
    return plugin->getFactories().isEmpty() || isMissing(plugin);
}

QList<ElementBase*> PanelPluginLevel::getElements(ElementBase*) const
{
    return pluginsOf(Project::instance().getPanelPlugins());
}

QVariant PanelPluginLevel::getData(const ElementBase* element, int column, int role) const
{
    return pluginData(element, column, role, ":/Bench/PluginPanel");
}

Qt::ItemFlags PanelPluginLevel::getFlags(ElementBase*, int) const
{
    return PluginSelectableFlags;
}

// Block factories

FilterFactoryLevel::FilterFactoryLevel() = default;

QList<ElementBase*> FilterFactoryLevel::getElements(ElementBase* parent) const
{
    return factoriesUnder(parent, Project::instance().getFilterPlugins());
}

QVariant FilterFactoryLevel::getData(const ElementBase* element, int column, int role) const
{
    // The text is built for the tool tip role alone, which spares the help lookup on requests for
    // other roles. The suffix is the third argument but stands right after the name, before the
    // colon. Passing all three to one arg() call keeps a "%1" inside a name or help text from
    // being substituted again.
    QString toolTip;
    if (element && role == Qt::ToolTipRole)
        toolTip = QString("%1%3: %2")
                      .arg(element->getElementName(), element->getHelpContent("brief"),
                           runningModeSuffix(element));
    return factoryData(element, column, role, ":/Bench/Filter", toolTip);
}

Qt::ItemFlags FilterFactoryLevel::getFlags(ElementBase* element, int) const
{
    return factoryFlags(element);
}

QMimeData* FilterFactoryLevel::getMimeData(ElementBase* element) const
{
    // A row without element has nothing to export, so the result is null and callers must expect
    // that.
    return element ? MimeDataHelper::exportFilterFactory(
                         static_cast<const FilterFactoryElement*>(element))
                   : nullptr;
}

QStringList FilterFactoryLevel::getMimeTypes() const
{
    return {MimeDataHelper::MimeType::blockFactory};
}

// Panel factories

PanelFactoryLevel::PanelFactoryLevel() = default;

QList<ElementBase*> PanelFactoryLevel::getElements(ElementBase* parent) const
{
    return factoriesUnder(parent, Project::instance().getPanelPlugins());
}

QVariant PanelFactoryLevel::getData(const ElementBase* element, int column, int role) const
{
    // Left empty for roles other than the tool tip, as factoryData reads it for that role only.
    QString toolTip;
    if (element && role == Qt::ToolTipRole)
        toolTip =
            QString("%1: %2").arg(element->getElementName(), element->getHelpContent("brief"));
    return factoryData(element, column, role, ":/Bench/Panel", toolTip);
}

Qt::ItemFlags PanelFactoryLevel::getFlags(ElementBase* element, int) const
{
    return factoryFlags(element);
}

QMimeData* PanelFactoryLevel::getMimeData(ElementBase* element) const
{
    return element ? MimeDataHelper::exportPanelFactory(
                         static_cast<const PanelFactoryElement*>(element))
                   : nullptr;
}

QStringList PanelFactoryLevel::getMimeTypes() const
{
    return {MimeDataHelper::MimeType::panelFactory};
}

// Fixed drag rows

MimeDataLevel::MimeDataLevel(const QString& label, const QString& mimeType, const QByteArray& data)
    : _mimeType(mimeType), _data(data)
{
    // The label is stored like the other role values, so getData needs no special case for it.
    _roleData.insert(Qt::DisplayRole, label);
}

MimeDataLevel::~MimeDataLevel() = default;

void MimeDataLevel::setDataRole(Qt::ItemDataRole role, const QVariant& value)
{
    // Replaces an earlier value of the same role; setting Qt::DisplayRole therefore overwrites the
    // label given to the constructor.
    _roleData.insert(role, value);
}

QList<ElementBase*> MimeDataLevel::getElements(ElementBase*) const
{
    // This level has no elements behind it, which is why its other methods ignore the element they
    // are given.
    return QList<ElementBase*>();
}

QVariant MimeDataLevel::getData(const ElementBase*, int column, int role) const
{
    // A role that was never set gives an invalid QVariant, the usual answer for no data.
    return column == 0 ? _roleData.value(role) : QVariant();
}

Qt::ItemFlags MimeDataLevel::getFlags(ElementBase*, int) const
{
    // Dragging does not depend on a loaded plug-in here, because the data is fixed at
    // construction.
    return PluginSelectableFlags | Qt::ItemIsDragEnabled;
}

QMimeData* MimeDataLevel::getMimeData(ElementBase*) const
{
    // Each call makes a new object and keeps no pointer to it, so the caller has to take
    // ownership.
    auto* data = new QMimeData;
    data->setData(_mimeType, _data);
    return data;
}

QStringList MimeDataLevel::getMimeTypes() const
{
    return {_mimeType};
}

} // namespace Bench
