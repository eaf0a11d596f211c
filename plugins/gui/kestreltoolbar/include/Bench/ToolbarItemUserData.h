// What the tool bar's menu entries carry: the device plug-in of a device-type
// entry, the port identifier of a serial-port entry. Each kind has its own
// user-data slot, taken when the library is loaded.
#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace Bench
{

class FilterPluginElement;

class DeviceTypeItemUserData : public QObjectUserData
{
public:
    explicit DeviceTypeItemUserData(FilterPluginElement* plugin) : _pPlugin(plugin) {}

    FilterPluginElement* _pPlugin; // not owned
    static const uint s_userDataId;
};

class SerialPortItemUserData : public QObjectUserData
{
public:
    explicit SerialPortItemUserData(const QString& id) : _id(id) {}

    // "USB\VID_xxxx&PID_yyyy\<serial>" for a USB port; "None" and "Refresh"
    // for the two fixed entries.
    QString _id;
    static const uint s_userDataId;
};

// The data of an entry, kept in its kind's slot; null or empty when it has none.
void setDeviceTypeData(QAction* entry, FilterPluginElement* plugin);
FilterPluginElement* deviceTypeOf(const QAction* entry);
void setSerialPortData(QAction* entry, const QString& id);
QString serialPortIdOf(const QAction* entry);

} // namespace Bench
