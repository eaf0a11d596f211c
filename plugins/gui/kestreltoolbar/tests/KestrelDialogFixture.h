// What the tests of the build, configuration, flash and debug dialogs
// share: the tool bar's window fixture with a KXTEST device block, an
// environment over the fake kit for the device's generator, and a
// configuration read from the project on demand.
#pragma once

#include "ToolbarWindowFixture.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/Testing/KxTestProject.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/SensorIdProperty.h"

#include <QComboBox>
#include <QStringList>

#include <memory>

namespace Bench
{
namespace Testing
{

class KestrelDialogFixture : public ToolbarWindowFixture
{
public:
    KestrelDialogFixture() : _plugin(kxtest()), _device(block(_plugin, "KXTEST", "KXTEST")) {}
    ~KestrelDialogFixture() override { KxTestProject::setConnectBehaviour(""); }

    template <class T> static T& child(QWidget& dialog, const QString& name)
    {
        T* found = dialog.findChild<T*>(name);
        if (!found)
            throw std::logic_error("no child " + name.toStdString());
        return *found;
    }

    // The texts of a flash dialog's image list.
    static QStringList entries(QWidget& flashDialog)
    {
        QComboBox& list = child<QComboBox>(flashDialog, "lstFirmware");
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts.append(list.itemText(i));
        return texts;
    }

    Hub::BlockDeviceBase& device() const
    {
        return dynamic_cast<Hub::BlockDeviceBase&>(KxTestProject::engine(_device));
    }
    static Hub::BlockDesignerBase& designer(const FilterElement* element)
    {
        return dynamic_cast<Hub::BlockDesignerBase&>(KxTestProject::engine(element));
    }
    // A sensor of the given type on the device.
    FilterElement* sensor(const QString& name, unsigned int type)
    {
        FilterElement* element = block(_plugin, "TestSensor", name);
        dynamic_cast<const Weft::Core::ValueProperty<unsigned int>&>(
            KxTestProject::engine(element).getProperty("SensorType"))
            .set(type);
        KxTestProject::linkDevice(_device, element);
        return element;
    }
    // A custom sensor designer fed by from, with its row and state.
    FilterElement* customSensor(const QString& name, const FilterElement* from,
                                unsigned int sensorId = 0, bool enabled = true)
    {
        FilterElement* element = block(_plugin, "CustomSensorDesigner", name);
        KxTestProject::link(from, "sensorHandle", element, "sensorHandle#0");
        designer(element).getSensorIdProperty().set(sensorId);
        designer(element).getEnabledProperty().set(enabled);
        return element;
    }

    // The configuration of the device block, made and read on first use.
    BuildConfiguration& configuration()
    {
        if (!_configuration)
        {
            _environment = std::make_unique<BuildEnvironment>(
                device().getFirmwareGenerator(), _kit.getHome(), "*.bin", _kit.getSdkDir());
            _configuration = std::make_unique<BuildConfiguration>(_environment.get());
            _configuration->initialize(_device);
        }
        return *_configuration;
    }
    BuildEnvironment& environment()
    {
        configuration();
        return *_environment;
    }

    FilterPluginElement* _plugin;
    FilterElement* _device;
    std::unique_ptr<BuildEnvironment> _environment;
    std::unique_ptr<BuildConfiguration> _configuration;
};

} // namespace Testing
} // namespace Bench
