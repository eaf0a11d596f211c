#include "Bench/PanelManager.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"

#include <Poco/Exception.h>

namespace Bench
{

PanelManager::~PanelManager() = default;

PanelElement* PanelManager::createPanel(const QString& name, PanelFactoryElement* factory)
{
    if (!factory)
        throw Poco::NullPointerException(
            ElementHelpers::nullExceptionText(ElementType::PanelFactory));
    ElementHelpers::throwIfWrong(PanelElement::Type, name);
    if (findPanel(name))
        throw Poco::ExistsException(
            ElementHelpers::existExceptionText(PanelElement::Type, name, nullptr));
    auto* panel = new PanelElement(name, factory);
    ElementBase::ScopedCreateChild create(panel, toElement());
    _panels.append(panel);
    return panel;
}

void PanelManager::removePanel(PanelElement* panel)
{
    if (!panel)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(PanelElement::Type));
    if (!_panels.contains(panel))
        throw ElementHelpers::NotFoundException(panel, nullptr);
    ElementBase::ScopedDestroyChild destroy(panel);
    _panels.removeOne(panel);
}

int PanelManager::getPanelIndex(const PanelElement* panel) const
{
    return _panels.indexOf(const_cast<PanelElement*>(panel));
}

PanelElement* PanelManager::findPanel(const QString& name) const
{
    for (PanelElement* panel : _panels)
    {
        if (panel->getElementName() == name)
            return panel;
    }
    return nullptr;
}

PanelElement* PanelManager::getPanel(const QString& name) const
{
    if (PanelElement* panel = findPanel(name))
        return panel;
    throw Poco::NotFoundException(
        ElementHelpers::notFoundExceptionText(PanelElement::Type, name, element()));
}

PanelElement* PanelManager::getPanel(int index) const
{
    if (index >= 0 && index < _panels.size())
        return _panels.at(index);
    return getPanel("#" + QString::number(index));
}

bool PanelManager::hasPanel(const QString& name) const
{
    return findPanel(name) != nullptr;
}

void PanelManager::removePanels()
{
    while (!_panels.isEmpty())
        removePanel(_panels.first());
}

void PanelManager::movePanel(PanelElement* panel, int index)
{
    if (!isPanelSortable())
        throw Poco::IllegalStateException(std::string("Cannot change the z-order of ") + panel);
    if (index < 0 || index >= _panels.size())
        return;
    const int previous = _panels.indexOf(panel);
    if (previous < 0)
        throw ElementHelpers::NotFoundException(panel, element());
    if (previous == index)
        return;
    _panels.move(previous, index);
    panel->sendEvent(ChangeIndexElementEvent(panel, previous));
}

void PanelManager::movePanelAfter(PanelElement* panel, PanelElement* other)
{
    if (panel == other)
        return;
    if (!other)
    {
        movePanel(panel, 0);
        return;
    }
    const int index = _panels.indexOf(other);
    if (index < 0)
        throw ElementHelpers::NotFoundException(other, element());
    // Taken out first, a panel from below would land one above other.
    const int current = _panels.indexOf(panel);
    movePanel(panel, current >= 0 && current < index ? index : index + 1);
}

void PanelManager::grabPanel(PanelElement* panel)
{
    if (_panels.contains(panel))
        throw Poco::ExistsException(std::string("Already grabbed ") + panel);
    if (findPanel(panel->getElementName()))
        throw Poco::ExistsException("Another panel has already the same name '" +
                                    panel->getElementName().toStdString() + "'");
    PanelManager* previous = panel->getContainer();
    {
        ElementBase::ScopedChangeParent move(panel, toElement());
        if (previous)
            previous->_panels.removeOne(panel);
        _panels.append(panel);
    }
    panel->notifyLinkScopeChanges();
}

void PanelManager::setDefaultStyleSheet(const std::string& styleSheet)
{
    for (PanelElement* panel : _panels)
    {
        if (panel->isEnabled())
            panel->setDefaultStyleSheet(styleSheet);
    }
}

} // namespace Bench
