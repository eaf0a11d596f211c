// A project for builds with custom sensor flows: the test device plug-in,
// whose "TestSensor" is a sensor of "s16@3" events for the code generator,
// and the test embeddable plug-in's BlockIdentity as the flows' content.
// Each group passes its one input through to its output, or through blocks
// of the embeddable plug-ins the application ships.
#pragma once

#include "Bench/Common.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/Testing/CodegenProject.h"
#include "Bench/Testing/KxTestProject.h"
#include "Bench/Testing/TestPlugins.h"

#include <Poco/Exception.h>

#include <QCoreApplication>
#include <QDir>

#include <functional>

namespace Bench
{
namespace Testing
{

class GroupProject
{
public:
    // identityMetadata: more code-generation keys of BlockIdentity
    // ("<object-file>x.o</object-file>").
    explicit GroupProject(const QString& identityMetadata = QString())
        : project("KestrelBuildTests", "<help></help>", "<primitives></primitives>")
    {
        kxtest = project.loadPlugin(
            "KXTEST", "1.0.0", KxTestProject::pluginPath(),
            "<help><filter name='BlockTestSensor'><sensor>true</sensor>"
            "<sensor-type-property>SensorType</sensor-type-property>"
            "<sensor-format>s16@3</sensor-format><sensor-event-padding>0</sensor-event-padding>"
            "</filter></help>",
            "<primitives></primitives>");
        const auto [path, version] = applicationPlugin("TestEmbeddable", testPluginFolder());
        embeddable = project.loadPlugin(
            "TestEmbeddable", version, path, "<help></help>",
            "<primitives><primitive block-name='BlockIdentity'><embeddable>true</embeddable>" +
                identityMetadata +
                "<inputpin name='data'><data-ctype>{generic}</data-ctype>"
                "<data-size>{generic}</data-size></inputpin>"
                "<outputpin name='data'><data-ctype>{input:data}</data-ctype>"
                "<matrix-rows>{input:data:rows}</matrix-rows>"
                "<matrix-cols>{input:data:cols}</matrix-cols></outputpin>"
                "</primitive></primitives>");
        device = project.add(project.flow(), "D", "KXTEST", kxtest);
        sensor = project.add(project.flow(), "S", "TestSensor", kxtest);
        KxTestProject::linkDevice(device, sensor);
    }

    // A custom sensor flow of flow (Main when null) fed by from's output
    // ("data" of a sensor, the output of another group).
    EmbeddableGroupElement* group(const QString& name, OutputPinElement* from, int sensorId,
                                  FilterManagerElement* flow = nullptr)
    {
        return group(
            name, from, sensorId, "f@3",
            [](EmbeddableGroupElement*, FilterElement* identity)
            { return identity->getOutputPin("data"); },
            flow);
    }
    // The same whose identity's output goes through the blocks wire places in
    // the group; the pin wire returns leaves it in format.
    using Wiring = std::function<OutputPinElement*(EmbeddableGroupElement*, FilterElement*)>;
    EmbeddableGroupElement* group(const QString& name, OutputPinElement* from, int sensorId,
                                  const char* format, const Wiring& wire,
                                  FilterManagerElement* flow = nullptr)
    {
        EmbeddableGroupElement* group = (flow ? flow : project.flow())->createEmbeddableGroup(name);
        FilterElement* identity = project.add(group, "Id", "BlockIdentity", embeddable);
        CodegenProject::link(
            from, CodegenProject::exportInput(group, "In", identity->getInputPin("data")));
        CodegenProject::exportOutput(group, wire(group, identity));
        group->setProperty("Format", format);
        group->setSensorIdProperty(sensorId);
        return group;
    }
    // The block plug-in of that name the application folder holds
    // ("AlgebraMatrixEmbeddable"), with the help documents beside it.
    FilterPluginElement* loadShipped(const QString& name)
    {
        const auto [path, version] = applicationPlugin(name);
        return project.loadPlugin(name, version, path);
    }
    static OutputPinElement* outputOf(EmbeddableGroupElement* group)
    {
        return group->getOutputPins().front();
    }
    // The path and version of the one plug-in of that name beside the
    // program (or in folder).
    static std::pair<QString, QString>
    applicationPlugin(const QString& name,
                      const QString& folder = QCoreApplication::applicationDirPath())
    {
        const QString stem = Common::LibraryFilterPluginPrefix + name + "-";
        const QStringList files =
            QDir(folder).entryList({stem + "*" + Common::LibraryPluginPostfix}, QDir::Files);
        if (files.size() != 1)
            throw Poco::NotFoundException("the plug-in " + name.toStdString() + " in " +
                                          folder.toStdString());
        return {
            folder + "/" + files.front(),
            files.front().mid(stem.size()).chopped(QString(Common::LibraryPluginPostfix).size())};
    }

    CodegenProject project;
    FilterPluginElement* kxtest = nullptr;
    FilterPluginElement* embeddable = nullptr;
    FilterElement* device = nullptr;
    FilterElement* sensor = nullptr;
};

} // namespace Testing
} // namespace Bench
