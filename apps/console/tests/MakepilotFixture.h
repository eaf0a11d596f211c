// What the tests of makepilot share: projects on the test device plug-in
// and the tool run from a folder of the test's.
#pragma once

#include "ConsoleToolRun.h"

#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TextFile.h"
#include "Bench/Testing/VersionedPluginProject.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <map>
#include <string>
#include <vector>

namespace ConsoleTest
{

// A project on the test device plug-in: the device block "Dev" unless
// without, and a sensor of each type fed by it.
inline QByteArray kxTestProject(const QList<int>& sensorTypes, bool withDevice = true)
{
    QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project format=\"3.0.0\">\n"
                   "\t<Plugins>\n\t\t<Plugin name=\"KXTEST\" type=\"Filter\" version=\"1.0.0\"/>\n"
                   "\t</Plugins>\n\t<FilterManager name=\"Main\">\n";
    const QString plugin = " pluginName=\"KXTEST\" pluginVersion=\"1.0.0\"";
    if (withDevice)
        text += "\t\t<Filter type=\"BlockKXTEST\"" + plugin + " name=\"Dev\"/>\n";
    QString links;
    for (int i = 0; i < sensorTypes.size(); ++i)
    {
        const QString name = QString("Sensor%1").arg(i);
        text +=
            "\t\t<Filter type=\"BlockTestSensor\"" + plugin + " name=\"" + name + "\">\n" +
            QString("\t\t\t<Property name=\"SensorType\" value=\"%1\"/>\n").arg(sensorTypes[i]) +
            "\t\t</Filter>\n";
        if (withDevice)
            links += "\t<CrossLink synchronous=\"false\" outManager=\"Main\" outFilter=\"Dev\" "
                     "outPin=\"deviceHandle\" inManager=\"Main\" inFilter=\"" +
                     name + "\" inPin=\"deviceHandle\"/>\n";
    }
    return (text + "\t</FilterManager>\n" + links + "</Project>\n").toUtf8();
}

class MakepilotTest : public ConsoleTest::ToolTest
{
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(path("kit/devices")));
        Bench::Testing::writeTextFile(path("empty.flow"), Bench::Testing::projectText({}).toUtf8());
    }

    TestSupport::SeparateProcessResult run(const std::vector<std::string>& args,
                                           const QString& folder = QString(),
                                           const std::map<std::string, std::string>& variables = {})
    {
        return runIn(MAKEPILOT, args, folder.isEmpty() ? _folder.path() : folder, variables);
    }

    // The folder of the test plug-ins, where the test device plug-in lies.
    static std::string testPlugins()
    {
        return QFileInfo(Bench::Testing::testPluginPath("x")).absolutePath().toStdString();
    }
};

} // namespace ConsoleTest
