#include "Bench/SerialPortChoice.h"

#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/ToolbarItemUserData.h"
#include "ExceptionMessage.h"

#include "Poco/DeviceIO/Serial/SerialPortInfo.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

#include <exception>

namespace Bench
{

namespace
{

const char* const sSerialPortKey = "KestrelToolbar/SerialPort";

QAction* addEntry(QMenu* menu, const QString& text, const QIcon& icon, const QString& id)
{
    QAction* entry = menu->addAction(icon, text);
    setSerialPortData(entry, id);
    entry->setEnabled(true);
    return entry;
}

// As the system names a USB port's device: what the FTDI rule looks for.
QString usbId(const Poco::DeviceIO::Serial::SerialPortInfo& port)
{
    const auto hex = [](unsigned id) { return QString("%1").arg(id, 4, 16, QChar('0')).toUpper(); };
    return "USB\\VID_" + hex(port.vendorId) + "&PID_" + hex(port.productId) + "\\" +
           QString::fromStdString(port.serialNumber);
}

// The port of an entry text: inside its last parentheses, else all of it.
QString portOf(const QString& text)
{
    const int open = text.lastIndexOf('(');
    if (open < 0)
        return text;
    const int close = text.indexOf(')', open + 1);
    return text.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

// Written only when it changes: a refresh reselects the same port each time.
void storeSerialPort(const QString& text)
{
    QSettings settings;
    if (settings.value(sSerialPortKey, QString()).toString() != text)
        settings.setValue(sSerialPortKey, text);
}

} // namespace

SerialPortChoice::SerialPortChoice(QToolButton* button, QMenu* menu, QWidget* owner)
    : QObject(owner), _pButton(button), _pMenu(menu), _pOwner(owner)
{
}

void SerialPortChoice::refresh(FilterElement* deviceBlock)
{
    _pMenu->clear();
    addEntry(_pMenu, tr("None"), QIcon(), "None");
    // One picture for all: made per entry it would be read again each time.
    const QIcon portIcon(":/KestrelToolbar/Connect");
    try
    {
        const std::string root = Poco::Environment::get("QB_SYSFS_ROOT", "/");
        for (const auto& port : Poco::DeviceIO::Serial::listSerialPorts(root))
        {
            const QString device = QString::fromStdString(port.devicePath);
            const QString product =
                QString::fromStdString(port.product.empty() ? port.tty : port.product);
            const QString id = port.isUsb ? usbId(port) : device;
            addEntry(_pMenu, product + " (" + device + ")", portIcon, id);
        }
    }
    catch (...)
    {
        DialogPresenter::warning(
            _pOwner, tr("Find serial ports list fail"),
            tr("<b>Cannot list serial ports:</b>\n") +
                QString::fromStdString(exceptionMessage(std::current_exception())));
    }
    addEntry(_pMenu, tr("Refresh"), QIcon(":/KestrelToolbar/Refresh"), "Refresh");
    _pButton->setText(tr("None"));
    _pButton->setToolTip(tr("Switch serial port..."));
    _pButton->setMenu(_pMenu);

    const QString stored = QSettings().value(sSerialPortKey, QString()).toString();
    QAction* candidate = nullptr;
    for (QAction* entry : _pMenu->actions())
    {
        const QString id = serialPortIdOf(entry);
        if (!candidate && id.contains("VID_0403") && id.contains("PID_6001"))
            candidate = entry;
        if (entry->text() == stored)
        {
            choose(entry, deviceBlock);
            return;
        }
    }
    if (candidate)
        choose(candidate, deviceBlock);
}

void SerialPortChoice::choose(QAction* entry, FilterElement* deviceBlock)
{
    const QString text = entry->text();
    if (text == _serialPortText)
        return;
    const QString id = serialPortIdOf(entry);
    if (id == "Refresh")
    {
        _serialPortText.clear();
        _serialPort.clear();
        updateProperty(deviceBlock);
        refresh(deviceBlock);
        return;
    }
    if (id == "None")
    {
        _serialPortText.clear();
        _serialPort.clear();
        _pButton->setText(tr("None"));
        _pButton->setToolTip(tr("<html>Switch serial port...<br/>Current port: <b>None</b>"));
        updateProperty(deviceBlock);
        storeSerialPort(QString());
        return;
    }
    _serialPortText = text;
    _serialPort = portOf(text);
    _pButton->setText(_serialPort);
    _pButton->setToolTip(tr("<html>Switch serial port...<br/>Current port: <b>") + text + "</b>");
    updateProperty(deviceBlock);
    storeSerialPort(text);
}

void SerialPortChoice::chooseNone(FilterElement* deviceBlock)
{
    for (QAction* entry : _pMenu->actions())
        if (serialPortIdOf(entry) == "None")
        {
            choose(entry, deviceBlock);
            return;
        }
}

void SerialPortChoice::updateProperty(FilterElement* deviceBlock)
{
    bool accepted = false;
    if (deviceBlock)
    {
        try
        {
            deviceBlock->getProperty("SerialPort").set(_serialPort.toLocal8Bit().toStdString());
            accepted = true;
        }
        catch (...)
        {
            // A block that refuses the port keeps the button disabled.
        }
    }
    _pButton->setEnabled(accepted);
}

} // namespace Bench
