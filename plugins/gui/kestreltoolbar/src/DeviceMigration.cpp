#include "Bench/DeviceMigration.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/ToolbarNames.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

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

DeviceMigration::DeviceMigration(FilterPluginElement* previous, FilterPluginElement* next)
    : _pPrevious(previous), _pNext(next)
{
}

void DeviceMigration::moveBlocks(QStringList& errors)
{
    for (FilterFactoryElement* factory : _pPrevious->getFactories())
        for (PinManagerElement* instance : factory->getInstances())
            static_cast<FilterElement*>(instance)->disable();

    std::list<MigrationRecord> records;
    for (FilterFactoryElement* factory : _pPrevious->getFactories())
    {
        try
        {
            const bool device = factory->getElementName() == _pPrevious->getElementName();
            FilterFactoryElement* target =
                _pNext->getFactory(device ? _pNext->getElementName() : factory->getElementName());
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
            // Settings only the old chip has are no loss to report.
            record.element->restoreKnownPropertiesOnly();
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
}

} // namespace Bench
