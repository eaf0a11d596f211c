// The serial-port button: the ports of a fake sysfs tree, the first FTDI
// adapter by default, the stored choice winning, and what is written where.
#include "ToolbarWindowFixture.h"

#include <QSettings>

namespace Bench
{
namespace
{

class SerialPortChoiceTest : public Testing::ToolbarWindowFixture
{
public:
    // A USB serial port below its interface, as the ftdi_sio driver shows it.
    void usbPort(const std::string& tty, const std::string& device, const std::string& vendor,
                 const std::string& product, const std::string& text,
                 const std::string& serial = "")
    {
        const auto folder = _sysfs.usbDevice(device, vendor, product);
        _sysfs.deviceFile(folder, "product", text);
        _sysfs.deviceFile(folder, "serial", serial);
        _sysfs.tty(tty, _sysfs.interfaceOf(folder, device + ":1.0") / tty);
    }
    static QString stored() { return QSettings().value("KestrelToolbar/SerialPort").toString(); }
};

TEST_F(SerialPortChoiceTest, TheMenuListsEveryPortAndPicksTheFirstFtdiUnlessOneIsStored)
{
    struct Case
    {
        const char* what;
        QString stored;
        QString chosen; // the button's text
    };
    const Case cases[] = {
        {"nothing stored: the first FTDI adapter", "", "/dev/ttyUSB1"},
        {"the stored port wins, also after an FTDI one", "Board (/dev/ttyACM0)", "/dev/ttyACM0"},
        {"a stored port that is gone: the FTDI rule", "Gone (/dev/ttyUSB9)", "/dev/ttyUSB1"},
    };
    usbPort("ttyUSB1", "1-2", "0403", "6001", "FT232R USB UART", "A5XK3RJT");
    usbPort("ttyUSB2", "1-3", "0403", "6001", "FT232R USB UART", "B7");
    usbPort("ttyACM0", "1-1", "0483", "a027", "Board");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QSettings().setValue("KestrelToolbar/SerialPort", c.stored);
        dropToolbar();
        EXPECT_EQ((QStringList{"None", "Board (/dev/ttyACM0)", "FT232R USB UART (/dev/ttyUSB1)",
                               "FT232R USB UART (/dev/ttyUSB2)", "Refresh"}),
                  texts(button("SerialPort").menu()));
        EXPECT_EQ(c.chosen, button("SerialPort").text());
        EXPECT_EQ(c.chosen, toolbar().getSerialPort());
        // No device block takes it: the button stays disabled.
        EXPECT_FALSE(button("SerialPort").isEnabled());
    }
}

TEST_F(SerialPortChoiceTest, NoneAndRefreshAndTheEntryAlreadyChosen)
{
    KestrelToolbar& bar = toolbar();
    QMenu* menu = button("SerialPort").menu();
    EXPECT_EQ((QStringList{"None", "Refresh"}), texts(menu));
    EXPECT_EQ("None", button("SerialPort").text());
    EXPECT_EQ("Switch serial port...", button("SerialPort").toolTip());

    // A port plugged in meanwhile appears after Refresh and is chosen.
    usbPort("ttyUSB0", "1-2", "0403", "6001", "FT232R USB UART");
    emit button("SerialPort").triggered(menu->actions().last());
    EXPECT_EQ((QStringList{"None", "FT232R USB UART (/dev/ttyUSB0)", "Refresh"}), texts(menu));
    EXPECT_EQ("/dev/ttyUSB0", bar.getSerialPort());
    EXPECT_EQ("<html>Switch serial port...<br/>Current port: <b>FT232R USB UART "
              "(/dev/ttyUSB0)</b>",
              button("SerialPort").toolTip());
    EXPECT_EQ("FT232R USB UART (/dev/ttyUSB0)", stored());

    // Choosing it again writes nothing.
    QSettings().setValue("KestrelToolbar/SerialPort", "marker");
    emit button("SerialPort").triggered(menu->actions()[1]);
    EXPECT_EQ("marker", stored());

    emit button("SerialPort").triggered(menu->actions().first());
    EXPECT_EQ("None", button("SerialPort").text());
    EXPECT_EQ("<html>Switch serial port...<br/>Current port: <b>None</b>",
              button("SerialPort").toolTip());
    EXPECT_EQ("", bar.getSerialPort());
    EXPECT_EQ("", stored());
    EXPECT_TRUE(_presenter.presented().empty());
}

} // namespace
} // namespace Bench
