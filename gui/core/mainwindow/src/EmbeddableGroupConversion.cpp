/*
 * Turns a plain group into an embeddable one by creating a new group in the same container, moving
 * the content over and removing the old one. All refusals are thrown before the undo macro opens,
 * so a refused group is left unchanged.
 */
#include "Bench/EmbeddableGroupConversion.h"

#include "Bench/ElementGrouping.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/UndoEngine.h"
#include "Bench/UniqueName.h"

#include <Poco/Exception.h>

namespace Bench
{

bool containsEmbeddableGroup(const FilterGroupElementBase* container)
{
    // Searches nested groups at any depth but does not test the container itself, which is why
    // convertToEmbeddableGroup() checks the group separately.
    for (const FilterGroupElement* group : container->getGroups())
    {
        if (group->isEmbeddable() || containsEmbeddableGroup(group))
            return true;
    }
    return false;
}

EmbeddableGroupElement* convertToEmbeddableGroup(FilterGroupElement* group)
{
    const QString oldName = group->getElementName();
    if (group->isEmbeddable())
        throw Poco::IllegalStateException(
            ("The group '" + oldName + "' is already a custom sensor flow").toStdString());
    if (containsEmbeddableGroup(group))
        throw Poco::IllegalStateException(
            ("The group '" + oldName + "' already contains a custom sensor flow").toStdString());
    if (group->getOutputPins().size() > 1)
        throw Poco::IllegalStateException("The group must have only one output pin");

    FilterGroupElementBase* container = group->getParent();
    QString newName = oldName;
    static const QString plainPrefix = "Group";
    // A name that starts with the plain prefix gets the new one and keeps its ending: "Group 3"
    // becomes "Custom sensor flow 3", made unique among the container's groups. Other names are
    // kept.
    if (newName.startsWith(plainPrefix))
        newName = makeUniqueName("Custom sensor flow" + newName.mid(plainPrefix.size()),
                                 container->getGroups());

    UndoEngine::ScopedMacro macro(
        "Convert group '" + oldName + "' to custom sensor flow '" + newName + "'", true);
    // Missing pins are added to the old group, before its content is moved.
    if (group->getOutputPins().isEmpty())
        group->createOutputPin("Emulated")->setPosition(QPoint(5300, 5000));
    if (group->getInputPins().isEmpty())
        group->createInputPin("Sensor#1")->setPosition(QPoint(4700, 5000));

    // The old group still holds its name here, so the new one starts under a unique substitute and
    // gets its final name after the old group is gone.
    EmbeddableGroupElement* converted =
        container->createEmbeddableGroup(makeUniqueName(oldName, container->getGroups()));
    converted->setPosition(group->getPosition());
    ElementHelpers::moveGroupContent(group, converted);
    container->removeGroup(group);
    converted->setElementName(newName);
    return converted;
}

} // namespace Bench
