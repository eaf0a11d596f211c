// The serial-port choice of the tool bar: the ports sysfs lists, the default
// FTDI adapter, the stored choice and the device block's "SerialPort".
#include "Bench/KestrelToolbar.h"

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

void KestrelToolbar::refreshSerialPorts()
{
    _pSerialPortMenu->clear();
    addEntry(_pSerialPortMenu, tr("None"), QIcon(), "None");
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
            addEntry(_pSerialPortMenu, product + " (" + device + ")", portIcon, id);
        }
    }
    catch (...)
    {
        DialogPresenter::warning(
            this, tr("Find serial ports list fail"),
            tr("<b>Cannot list serial ports:</b>\n") +
                QString::fromStdString(exceptionMessage(std::current_exception())));
    }
    addEntry(_pSerialPortMenu, tr("Refresh"), QIcon(":/KestrelToolbar/Refresh"), "Refresh");
    _pSerialPortButton->setText(tr("None"));
    _pSerialPortButton->setToolTip(tr("Switch serial port..."));
    _pSerialPortButton->setMenu(_pSerialPortMenu);

    const QString stored = QSettings().value(sSerialPortKey, QString()).toString();
    QAction* candidate = nullptr;
    for (QAction* entry : _pSerialPortMenu->actions())
    {
        const QString id = serialPortIdOf(entry);
        if (!candidate && id.contains("VID_0403") && id.contains("PID_6001"))
            candidate = entry;
        if (entry->text() == stored)
        {
            on_SerialPort_triggered(entry);
            return;
        }
    }
    if (candidate)
        on_SerialPort_triggered(candidate);
}

void KestrelToolbar::on_SerialPort_triggered(QAction* pAction)
{
    const QString text = pAction->text();
    if (text == _serialPortText)
        return;
    const QString id = serialPortIdOf(pAction);
    if (id == "Refresh")
    {
        _serialPortText.clear();
        _serialPort.clear();
        updateSerialPortProperty();
        refreshSerialPorts();
        return;
    }
    if (id == "None")
    {
        _serialPortText.clear();
        _serialPort.clear();
        _pSerialPortButton->setText(tr("None"));
        _pSerialPortButton->setToolTip(
            tr("<html>Switch serial port...<br/>Current port: <b>None</b>"));
        updateSerialPortProperty();
        storeSerialPort(QString());
        return;
    }
    _serialPortText = text;
    _serialPort = portOf(text);
    _pSerialPortButton->setText(_serialPort);
    _pSerialPortButton->setToolTip(tr("<html>Switch serial port...<br/>Current port: <b>") + text +
                                   "</b>");
    updateSerialPortProperty();
    storeSerialPort(text);
}

void KestrelToolbar::updateSerialPortProperty()
{
    bool accepted = false;
    if (_pDeviceBlock)
    {
        try
        {
            _pDeviceBlock->getProperty("SerialPort").set(_serialPort.toLocal8Bit().toStdString());
            accepted = true;
        }
        catch (...)
        {
            // A block that refuses the port keeps the button disabled.
        }
    }
    _pSerialPortButton->setEnabled(accepted);
}

} // namespace Bench
