#include "Bench/ToolbarItemUserData.h"

#include <QAction>

// Qt keeps object user data only for compatibility; the entries' data are
// read and written here alone.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace Bench
{

const uint DeviceTypeItemUserData::s_userDataId = QObject::registerUserData();
const uint SerialPortItemUserData::s_userDataId = QObject::registerUserData();

void setDeviceTypeData(QAction* entry, FilterPluginElement* plugin)
{
    entry->setUserData(DeviceTypeItemUserData::s_userDataId, new DeviceTypeItemUserData(plugin));
}

FilterPluginElement* deviceTypeOf(const QAction* entry)
{
    const auto* data =
        static_cast<DeviceTypeItemUserData*>(entry->userData(DeviceTypeItemUserData::s_userDataId));
    return data ? data->_pPlugin : nullptr;
}

void setSerialPortData(QAction* entry, const QString& id)
{
    entry->setUserData(SerialPortItemUserData::s_userDataId, new SerialPortItemUserData(id));
}

QString serialPortIdOf(const QAction* entry)
{
    const auto* data =
        static_cast<SerialPortItemUserData*>(entry->userData(SerialPortItemUserData::s_userDataId));
    return data ? data->_id : QString();
}

} // namespace Bench

QT_WARNING_POP
