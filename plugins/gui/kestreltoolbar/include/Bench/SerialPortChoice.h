// The tool bar's serial-port choice: the ports sysfs lists in the button's
// menu, the default FTDI adapter, the stored choice, and the port written to
// the device block's "SerialPort". GUI thread only.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace Bench
{

class FilterElement;

class SerialPortChoice : public QObject
{
    Q_OBJECT

public:
    // The button and menu belong to the tool bar; owner parents the boxes shown.
    SerialPortChoice(QToolButton* button, QMenu* menu, QWidget* owner);

    // The chosen port's device path; empty for none.
    const QString& getSerialPort() const { return _serialPort; }

    // Lists the ports again and chooses the stored one, else the first FTDI adapter.
    void refresh(FilterElement* deviceBlock);
    // An entry of the menu: a port, "None" or "Refresh".
    void choose(QAction* entry, FilterElement* deviceBlock);
    void chooseNone(FilterElement* deviceBlock);
    // Writes the port to the device block; the button is enabled only when it takes it.
    void updateProperty(FilterElement* deviceBlock);

private:
    QToolButton* _pButton;
    QMenu* _pMenu;
    QWidget* _pOwner;
    QString _serialPortText; // the chosen entry's text
    QString _serialPort;
};

} // namespace Bench
