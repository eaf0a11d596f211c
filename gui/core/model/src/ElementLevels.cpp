#include "Bench/ElementLevels.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"

#include "QtUtil/ColorText.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace Bench
{

namespace
{

const Qt::ItemFlags EditableFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
const Qt::ItemFlags SelectableFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

template <class T> QList<ElementBase*> toElements(const QList<T*>& list)
{
    QList<ElementBase*> elements;
    elements.reserve(list.size());
    for (T* element : list)
        elements.append(element);
    return elements;
}

// "name (type t of size s in u): brief", size and unit only when known.
QString pinToolTip(const ElementBase* pin)
{
    QString text = pin->getElementName() + " (type " + pin->getHelpContent("datatype");
    const QString size = pin->getHelpContent("datasize");
    if (!size.isEmpty())
        text += " of size " + size;
    const QString unit = pin->getHelpContent("dataunit");
    if (!unit.isEmpty())
        text += " in " + unit;
    return text + "): " + pin->getHelpContent("brief");
}

QVariant pinData(const ElementBase* element, int column, int role, const char* icon,
                 const QVariant& foreground)
{
    if (!element || column != 0)
        return QVariant();
    switch (role)
    {
    case Qt::DisplayRole:
        return element->getElementName();
    case Qt::DecorationRole:
        return QIcon(icon);
    case Qt::ToolTipRole:
        return pinToolTip(element);
    case Qt::ForegroundRole:
        return foreground;
    default:
        return QVariant();
    }
}

QList<ElementBase*> pinsOf(const ElementBase* parent, bool inputs)
{
    if (!parent || !(parent->is(ElementType::Filter) || parent->is(ElementType::Panel)))
        return QList<ElementBase*>();
    const auto* owner = static_cast<const PinManagerElement*>(parent);
    return inputs ? toElements(owner->getInputPins()) : toElements(owner->getOutputPins());
}

} // namespace

// Project

ProjectLevel::ProjectLevel() = default;

QList<ElementBase*> ProjectLevel::getElements(ElementBase*) const
{
    return {&Project::instance()};
}

QVariant ProjectLevel::getData(const ElementBase* element, int column, int role) const
{
    if (!element || column != 0)
        return QVariant();
    switch (role)
    {
    case Qt::DisplayRole:
    {
        const QString name = element->getElementName();
        return name.isEmpty() ? tr("New project") : name;
    }
    case Qt::DecorationRole:
        return QIcon(":/Bench/Project");
    default:
        return QVariant();
    }
}

bool ProjectLevel::setData(ElementBase* element, int column, const QVariant& value, int role)
{
    return renameElement(element, column, value, role, "Renaming project");
}

Qt::ItemFlags ProjectLevel::getFlags(ElementBase*, int) const
{
    return SelectableFlags;
}

// Flows

FilterManagerLevel::FilterManagerLevel(FilterManagerElement* root) : Level(root) {}

QList<ElementBase*> FilterManagerLevel::getElements(ElementBase*) const
{
    return toElements(Project::instance().getFilterManagers());
}

QVariant FilterManagerLevel::getData(const ElementBase* element, int column, int role) const
{
    if (!element || column != 0)
        return QVariant();
    const auto* flow = static_cast<const FilterManagerElement*>(element);
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return flow->getElementName();
    case Qt::DecorationRole:
    {
        const QIcon icon(":/Bench/FilterManager");
        if (!getRootElement())
            return icon;
        const QPixmap image(":/Bench/FilterManager");
        return icon.pixmap(image.size(), QIcon::Disabled);
    }
    case Qt::ToolTipRole:
        return tr("flow %1 (%2)")
            .arg(flow->getElementName(), flow->isStarted() ? tr("started") : tr("stopped"));
    case Qt::ForegroundRole:
    {
        std::string text;
        QColor color;
        if (flow->tryGetPropertyValue("Color", text))
            Weft::Core::PropertyTextForm<QColor>::read(text, color);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool FilterManagerLevel::setData(ElementBase* element, int column, const QVariant& value, int role)
{
    return renameElement(element, column, value, role, "Renaming block manager");
}

Qt::ItemFlags FilterManagerLevel::getFlags(ElementBase*, int) const
{
    return EditableFlags;
}

// Pins

InputPinLevel::InputPinLevel() = default;

QList<ElementBase*> InputPinLevel::getElements(ElementBase* parent) const
{
    return pinsOf(parent, true);
}

QVariant InputPinLevel::getData(const ElementBase* element, int column, int role) const
{
    return pinData(element, column, role, ":/Bench/InputPin", QColor(Qt::gray));
}

Qt::ItemFlags InputPinLevel::getFlags(ElementBase*, int) const
{
    return SelectableFlags;
}

OutputPinLevel::OutputPinLevel() = default;

QList<ElementBase*> OutputPinLevel::getElements(ElementBase* parent) const
{
    return pinsOf(parent, false);
}

QVariant OutputPinLevel::getData(const ElementBase* element, int column, int role) const
{
    // The colour enumerator, as views of output pins have always received it.
    return pinData(element, column, role, ":/Bench/OutputPin", QVariant::fromValue(Qt::gray));
}

Qt::ItemFlags OutputPinLevel::getFlags(ElementBase*, int) const
{
    return SelectableFlags;
}

// Panels

PanelLevel::PanelLevel() = default;

QList<ElementBase*> PanelLevel::getElements(ElementBase* parent) const
{
    if (!parent || !parent->is(PanelContainerRole))
        return QList<ElementBase*>();
    const auto* manager = dynamic_cast<const PanelManager*>(parent);
    return manager ? toElements(manager->getPanels()) : QList<ElementBase*>();
}

QVariant PanelLevel::getData(const ElementBase* element, int column, int role) const
{
    if (!element || column != 0)
        return QVariant();
    const auto* panel = static_cast<const PanelElement*>(element);
    switch (role)
    {
    case Qt::DisplayRole:
        return QString("%1 : %2").arg(panel->getElementName(),
                                      panel->getPanelFactory()->getElementName());
    case Qt::EditRole:
        return panel->getElementName();
    case Qt::DecorationRole:
        return QIcon(":/Bench/Panel");
    case Qt::ToolTipRole:
    {
        const PanelFactoryElement* factory = panel->getPanelFactory();
        return QString("%1: %2").arg(factory->getElementName(), factory->getHelpContent("brief"));
    }
    default:
        return QVariant();
    }
}

bool PanelLevel::setData(ElementBase* element, int column, const QVariant& value, int role)
{
    return renameElement(element, column, value, role, "Renaming panel");
}

Qt::ItemFlags PanelLevel::getFlags(ElementBase*, int) const
{
    return EditableFlags | Qt::ItemIsDragEnabled;
}

bool PanelLevel::lessThan(const ElementBase* a, const ElementBase* b, int column) const
{
    const ElementBase* parent = a->tryGetParent();
    if (parent && parent->is(ElementType::Slide) && parent == b->tryGetParent())
        return static_cast<const PanelElement*>(a)->getStackIndex() >
               static_cast<const PanelElement*>(b)->getStackIndex();
    return Level::lessThan(a, b, column);
}

// Slides

SlideLevel::SlideLevel() = default;

QList<ElementBase*> SlideLevel::getElements(ElementBase*) const
{
    return toElements(Project::instance().getSlides());
}

QVariant SlideLevel::getData(const ElementBase* element, int column, int role) const
{
    if (!element || column != 0)
        return QVariant();
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return element->getElementName();
    case Qt::DecorationRole:
        return QIcon(":/Bench/Slide");
    case Qt::ToolTipRole:
        return tr("Slide %1").arg(element->getElementName());
    default:
        return QVariant();
    }
}

bool SlideLevel::setData(ElementBase* element, int column, const QVariant& value, int role)
{
    return renameElement(element, column, value, role, "Renaming panel");
}

Qt::ItemFlags SlideLevel::getFlags(ElementBase*, int) const
{
    return EditableFlags;
}

bool SlideLevel::lessThan(const ElementBase* a, const ElementBase* b, int) const
{
    return static_cast<const SlideElement*>(a)->getIndex() <
           static_cast<const SlideElement*>(b)->getIndex();
}

// Labels

LabelLevel::LabelLevel(const QString& label) : _label(label) {}

QList<ElementBase*> LabelLevel::getElements(ElementBase*) const
{
    return QList<ElementBase*>();
}

QVariant LabelLevel::getData(const ElementBase*, int column, int role) const
{
    return column == 0 && role == Qt::DisplayRole ? QVariant(_label) : QVariant();
}

} // namespace Bench
