#include "Bench/SdkMap.h"

#include "Hub/SdkEnvironment.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace Bench
{

const char* const SdkMap::SettingsKey = "KestrelToolbar/SdkManager/SdkList";

SdkMap::SdkMap(const SdkMap& other) : _entries(other._entries)
{
    for (auto& [name, entry] : _entries)
        entry.isExported = false;
}

SdkMap& SdkMap::operator=(const SdkMap& other)
{
    if (this != &other)
    {
        unexportAll();
        _entries = other._entries;
        for (auto& [name, entry] : _entries)
            entry.isExported = false;
    }
    return *this;
}

SdkMap::~SdkMap()
{
    try
    {
        unexportAll();
    }
    catch (...)
    {
        // removing a variable fails only for a name that was never set
    }
}

void SdkMap::load(bool exportEntries)
{
    const QVariantList items = QSettings().value(SettingsKey, QVariant()).toList();
    for (const QVariant& item : items)
    {
        const QStringList fields = item.toStringList();
        if (fields.size() < 2)
            continue; // never written by save(): nothing to read
        SdkEntry entry;
        entry.sdkName = fields[0].toStdString();
        entry.sdkLocation = fields[1].toStdString();
        if (!contains(entry.sdkName))
            add(entry, exportEntries);
    }
}

void SdkMap::save() const
{
    QVariantList items;
    for (const auto& [name, entry] : _entries)
        if (entry.isPersistent)
            items.append(QStringList{QString::fromStdString(entry.sdkName),
                                     QString::fromStdString(entry.sdkLocation)});
    QSettings().setValue(SettingsKey, items);
}

bool SdkMap::add(const SdkEntry& entry, bool exportEntries)
{
    const auto [position, inserted] = _entries.emplace(entry.sdkName, entry);
    if (!inserted)
        return false;
    position->second.changeFlags = 0;
    position->second.isExported = false;
    if (entry.isExported || exportEntries)
        exportEntry(position);
    return true;
}

bool SdkMap::remove(const std::string& name)
{
    const auto position = _entries.find(name);
    if (position == _entries.end())
        return false;
    if (position->second.isExported)
        unexportEntry(position);
    _entries.erase(position);
    return true;
}

bool SdkMap::contains(const std::string& name) const
{
    return _entries.count(name) != 0;
}

SdkEntry& SdkMap::get(const std::string& name)
{
    const auto position = _entries.find(name);
    if (position == _entries.end())
        throw Poco::NotFoundException("SDK '" + name + "' not found in map.");
    return position->second;
}

const SdkEntry& SdkMap::get(const std::string& name) const
{
    return const_cast<SdkMap&>(*this).get(name);
}

void SdkMap::exportEntry(iterator position)
{
    Poco::Environment::set(Hub::makeSdkPathVariableName(position->second.sdkName),
                           position->second.sdkLocation);
    position->second.isExported = true;
}

void SdkMap::unexportEntry(iterator position)
{
    Hub::unsetEnvironmentVariable(Hub::makeSdkPathVariableName(position->second.sdkName));
    position->second.isExported = false;
}

void SdkMap::unexportAll()
{
    for (auto position = _entries.begin(); position != _entries.end(); ++position)
        if (position->second.isExported)
            unexportEntry(position);
}

} // namespace Bench
