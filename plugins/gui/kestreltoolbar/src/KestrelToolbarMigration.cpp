// Switching the project's device type: with blocks of the old plug-in in
// use, every one moves to the block type of the same name in the new plug-in
// (the device block to the new device block type), and the project becomes a
// new, unsaved one named after the new chip.
#include "Bench/KestrelToolbar.h"

#include "Bench/BuildEnvironment.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/KestrelHelper.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/ScopedModifier.h"
#include "Bench/SerialPortChoice.h"
#include "Bench/ToolbarItemUserData.h"
#include "Bench/ToolbarNames.h"
#include "Bench/UndoEngine.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <list>

namespace Bench
{

namespace
{

struct MigrationRecord
{
    FilterElement* element;
    FilterFactoryElement* target;
    bool defaultNamed; // named like its old block type before the move
};

// Errors naming these properties come from device settings that the new
// chip lacks or sets itself; they do not stop the block.
bool isIgnoredEnablingError(const Poco::Exception& e)
{
    for (const char* name :
         {"DMP3ImagePath", "SerialPort", "FirmwareImagePath", "FlashBridgeImage"})
        if (e.message().find(name) != std::string::npos)
            return true;
    return false;
}

QString describe(std::exception_ptr failure)
{
    return QString::fromUtf8(Util::System::describeException(failure).c_str());
}

QList<ElementBase*> blocksBeside(const FilterElement* element)
{
    QList<ElementBase*> blocks;
    if (const auto* container = dynamic_cast<const FilterGroupElementBase*>(element->getParent()))
        for (FilterElement* block : container->getFilters())
            blocks.append(block);
    return blocks;
}

} // namespace

void KestrelToolbar::on_DeviceType_triggered(QAction* pAction)
{
    FilterPluginElement* next = deviceTypeOf(pAction);
    FilterPluginElement* previous = _pDevicePlugin;
    if (!next || next == previous)
        return;
    try
    {
        if (!previous || !previous->isRequired())
        {
            setDevicePlugin(next);
            return;
        }
        const QString question =
            tr("<html>%3 will update current flow to use <b>%1</b> device instead of <b>%2</b>. As "
               "a result, a different flow will be created...")
                .arg(next->getElementName(), previous->getElementName(),
                     QCoreApplication::applicationName());
        if (DialogPresenter::information(this, tr("Device update"), question,
                                         QMessageBox::Ok | QMessageBox::Cancel,
                                         QMessageBox::Ok) != QMessageBox::Ok)
            return;
        MainWindow& window = MainWindow::instance();
        if (!window.checkProjectClosing())
            return;
        setDevicePlugin(next);

        const QString title =
            tr("Migrating %1 to %2").arg(previous->getElementName(), next->getElementName());
        Project& project = Project::instance();
        const QString chip = next->getElementName().toLower();
        project.setFileName(window.get_opened() ? project.getFileName() + "-" + chip
                                                : "New project - " + chip);
        window.updateAsNewProject();
        window.setWindowModified(true);

        UndoEngine::ScopedLocker undoLock;
        QStringList errors;
        migrateDevicePlugin(previous, next, errors);
        Helpers::showParserErrors(this, title, errors, false);
    }
    catch (...)
    {
        DialogPresenter::warning(
            this, tr("Switching to %1 device type").arg(next->getDisplayName()),
            tr("Cannot migrate the current device '%1' to '%2': %3")
                .arg(previous ? previous->getElementName() : QString(), next->getDisplayName(),
                     describe(std::current_exception())));
    }
}

void KestrelToolbar::migrateDevicePlugin(FilterPluginElement* previous, FilterPluginElement* next,
                                         QStringList& errors)
{
    next->load();
    ScopedModifier<sizeof(bool)> migrating(_bMigrating);

    for (FilterFactoryElement* factory : previous->getFactories())
        for (PinManagerElement* instance : factory->getInstances())
            static_cast<FilterElement*>(instance)->disable();

    std::list<MigrationRecord> records;
    for (FilterFactoryElement* factory : previous->getFactories())
    {
        try
        {
            const bool device = factory->getElementName() == previous->getElementName();
            FilterFactoryElement* target =
                next->getFactory(device ? next->getElementName() : factory->getElementName());
            for (PinManagerElement* instance : factory->getInstances())
            {
                auto* element = static_cast<FilterElement*>(instance);
                const MigrationRecord record{
                    element, target, element->getElementName() == factory->getElementName()};
                if (device)
                    records.push_front(record);
                else
                    records.push_back(record);
            }
        }
        catch (...)
        {
            errors.append(describe(std::current_exception()));
        }
    }

    QList<FilterElement*> moved;
    for (const MigrationRecord& record : records)
    {
        try
        {
            record.element->setFactory(record.target);
            moved.append(record.element);
        }
        catch (...)
        {
            errors.append(describe(std::current_exception()));
        }
        const QString name = record.target->getElementName();
        if (record.defaultNamed && record.element->getElementName() != name)
            record.element->setElementName(
                makeUniqueName(name, name, blocksBeside(record.element)));
    }

    for (FilterElement* element : moved)
    {
        try
        {
            element->enable();
        }
        catch (const Poco::Exception& e)
        {
            if (!isIgnoredEnablingError(e))
                errors.append(QString::fromUtf8(e.displayText().c_str()));
        }
        catch (...)
        {
            errors.append(describe(std::current_exception()));
        }
    }

    if (FilterElement* element = tryGetDeviceElement())
    {
        BuildEnvironment* environment = getBuildEnvironment();
        KestrelHelper::updateFlashImage(element, *environment,
                                        environment->getDefaultFirmwarePath());
        if (next->getElementName() != previous->getElementName())
            _pSerialPorts->chooseNone(element);
    }
    updateDeviceTypeMenu();
}

} // namespace Bench
