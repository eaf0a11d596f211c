// The element operations QML code (a tutorial) runs on the main window: add a
// block, a panel or a link and select an element, each named by an element
// query. Query problems are warnings; failures of the model show a box.
#include "Bench/MainWindow.h"

#include "Bench/ElementQuery.h"
#include "Bench/ElementRole.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"

#include "Weft/Core/ComponentVersion.h"

#include <QDebug>

namespace Bench
{

void MainWindow::addBlockElementOnScene(QString plugin, QString type, QString name, QVariant parent,
                                        QPoint pos)
{
    runCommand("Error", QString("Couldn't add block %1.%2 '%3' on scene !").arg(plugin, type, name),
               [&]
               {
                   const ElementQuery query = toElementQuery(parent);
                   ElementBase* container =
                       query.isEmpty() ? getCurrentFilterManager() : queryElement(query, _project);
                   if (!container || !container->is(ElementType::FilterGroupBase))
                   {
                       qWarning().noquote()
                           << QString("Can't add block %1.%2 '%3' in a parent that is not a block "
                                      "container !")
                                  .arg(plugin, type, name);
                       return;
                   }
                   FilterPluginElement* pluginElement =
                       _project->getFilterPlugin(plugin, Weft::Core::ComponentVersion());
                   FilterElement* block =
                       static_cast<FilterGroupElementBase*>(container)->createFilter(
                           name, pluginElement->getFactory(type));
                   block->setPosition(pos);
                   block->enable();
               });
}

void MainWindow::addPanelElementOnScene(QString plugin, QString type, QString name, QVariant parent,
                                        QPoint pos, QSize size)
{
    runCommand("Error", QString("Couldn't add panel %1.%2 '%3' on scene !").arg(plugin, type, name),
               [&]
               {
                   const ElementQuery query = toElementQuery(parent);
                   ElementBase* found = query.isEmpty() ? _project : queryElement(query, _project);
                   auto* container = dynamic_cast<PanelManager*>(found);
                   if (!container)
                   {
                       qWarning().noquote()
                           << QString("Can't add panel %1.%2 '%3' in a parent that is not a panel "
                                      "container !")
                                  .arg(plugin, type, name);
                       return;
                   }
                   PanelPluginElement* pluginElement =
                       _project->getPanelPlugin(plugin, Weft::Core::ComponentVersion());
                   PanelElement* panel =
                       container->createPanel(name, pluginElement->getFactory(type));
                   panel->setPosition(pos);
                   panel->setSize(size);
                   panel->enable();
               });
}

void MainWindow::addLinkOnScene(QVariant sourcePinElementQuery, QVariant destPinElementQuery)
{
    runCommand(
        "Error", "Couldn't add link on scene !",
        [&]
        {
            ElementBase* out = queryElement(toElementQuery(sourcePinElementQuery), _project);
            ElementBase* in = queryElement(toElementQuery(destPinElementQuery), _project);
            if (!out || !in || !out->is(ElementType::OutputPin) || !in->is(ElementType::InputPin))
            {
                qWarning() << "Missing output or input pin !";
                return;
            }
            static_cast<OutputPinElement*>(out)->attachTo(static_cast<InputPinElement*>(in), false);
        });
}

void MainWindow::selectElement(QVariant elementQuery)
{
    if (ElementBase* element = queryElement(toElementQuery(elementQuery), _project))
        notifySelectionChanged(element, true);
    else
        qWarning() << "Can't select element with the given query !";
}

} // namespace Bench
