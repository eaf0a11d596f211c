// The application's first run with the embeddable plug-ins the build ships: a
// custom sensor flow and its blocks dropped from the pool (gain and offset on
// an accelerometer vector into a norm), fed by the sensor hub's accelerometer
// block;
// Generate code into a folder says so in the Console, and gcc compiles the
// files and runs them on one sample. Leaves generate-code.png (run it under
// xvfb-run -a to see it drawn by a real window system).
#include "Bench/Testing/EmbeddableFlow.h"
#include "Bench/Testing/FirstRunWindow.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/CentralView.h"
#include "Bench/Common.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PinElement.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace Bench
{
namespace
{

QStringList blockPlugins()
{
    QStringList stems;
    for (const std::string& name : Testing::shippedEmbeddablePlugins())
        stems << Common::LibraryFilterPluginPrefix + QString::fromStdString(name);
    // The sensor hub's, with its sensor blocks.
    return stems << Common::LibraryFilterPluginPrefix + "KX5170";
}

class GenerateCodeEndToEndTest : public ::testing::Test
{
protected:
    GenerateCodeEndToEndTest()
    {
        window.resize(1600, 1000);
        window.show();
        QCoreApplication::processEvents();
    }

    // The block of that name in the container, once dropped and renamed.
    FilterElement* dropBlock(FilterGroupElementBase* container, const QString& plugin,
                             const QString& type, const QString& name, const QPoint& pos)
    {
        const int before = container->getFilters().size();
        if (!run.dropFromPool(plugin, type, pos) || container->getFilters().size() != before + 1)
            return nullptr;
        FilterElement* block = container->getFilters().back();
        block->setElementName(name);
        return block;
    }

    static void link(FilterElement* from, const char* out, FilterElement* to, const char* in)
    {
        to->getInputPin(in)->attachTo(from->getOutputPin(out), false);
    }

    // The Console's lines.
    QStringList console() const
    {
        QDockWidget* dock = run.dock("LoggerDock");
        const auto* list = dock ? dock->findChild<QListWidget*>("logwidget") : nullptr;
        QStringList lines;
        for (int row = 0; list && row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }

    Testing::FirstRunWindow run{"GenerateCodeEndToEndTest", blockPlugins()};
    MainWindow& window = run.window();
    QTemporaryDir out;
};

TEST_F(GenerateCodeEndToEndTest, AFlowFromThePoolIsGeneratedCompiledAndRun)
{
    // The accelerometer outside, the custom sensor flow and, inside it, its
    // blocks: all from the pool.
    FilterManagerElement* main = run.mainFlow();
    ASSERT_NE(main, nullptr);
    const QPoint middle = run.dropTarget()->rect().center();
    ASSERT_TRUE(run.dropFromPool("KX5170", "Accelerometer", middle - QPoint(250, 0)));
    ASSERT_EQ(main->getFilters().size(), 1);
    FilterElement* accelerometer = main->getFilters().front();
    ASSERT_TRUE(run.dropFromPool(QString(), "Custom sensor flow", middle));
    ASSERT_EQ(main->getGroups().size(), 1);
    auto* norm = dynamic_cast<EmbeddableGroupElement*>(main->getGroups().front());
    ASSERT_NE(norm, nullptr);
    norm->setElementName("Norm");
    window.setEditingElement(norm);
    QCoreApplication::processEvents();
    const struct
    {
        const char* plugin;
        const char* type;
        const char* name;
        const char* value; // of a BlockValue
    } dropped[] = {
        {"TypeArrayEmbeddable", "ColSlice", "In", nullptr}, // x, y, z without the accuracy
        {"FlowEmbeddable", "Value", "G", "1 3 0.01 0.0125 -0.01"},
        {"ArrayMathEmbeddable", "Mult", "Gain", nullptr},
        {"FlowEmbeddable", "Value", "O", "1 3 0.1 -0.2 0.05"},
        {"ArrayMathEmbeddable", "Add", "Offset", nullptr},
        {"ArrayMathEmbeddable", "Sqr", "Squares", nullptr},
        {"ArrayStatsEmbeddable", "ArraySum", "Sum", nullptr},
        {"ArrayMathEmbeddable", "Sqrt", "Length", nullptr},
    };
    std::map<std::string, FilterElement*> blocks;
    QPoint at(80, 80);
    for (const auto& d : dropped)
    {
        SCOPED_TRACE(d.name);
        FilterElement* block = dropBlock(norm, d.plugin, d.type, d.name, at);
        ASSERT_NE(block, nullptr);
        if (d.value)
            block->setProperty("value", d.value);
        if (std::string(d.name) == "In")
        {
            block->setProperty("index", "0");
            block->setProperty("count", "3");
        }
        blocks[d.name] = block;
        at += QPoint(110, at.y() > 300 ? -240 : 80);
    }
    link(blocks["In"], "out", blocks["Gain"], "a");
    link(blocks["G"], "data", blocks["Gain"], "b");
    link(blocks["Gain"], "out", blocks["Offset"], "a");
    link(blocks["O"], "data", blocks["Offset"], "b");
    link(blocks["Offset"], "out", blocks["Squares"], "in");
    link(blocks["Squares"], "out", blocks["Sum"], "in");
    link(blocks["Sum"], "out", blocks["Length"], "in");
    // The border pins the new flow came with.
    ASSERT_EQ(norm->getInputPins().size(), 1);
    ASSERT_EQ(norm->getOutputPins().size(), 1);
    ExportInputPinElement* input = norm->getInputPins().front();
    input->setExportedPin(blocks["In"]->getInputPin("in"));
    input->attachTo(accelerometer->getOutputPin("data"), false);
    norm->getOutputPins().front()->setExportedPin(blocks["Length"]->getOutputPin("out"));
    norm->setProperty("Format", "f");

    // Generate code of the selected flow into a folder.
    window.setEditingElement(main);
    window.getCurrentBuilderScene()->notifySelectionChanged({norm}, true);
    const QString folder = out.filePath("generated");
    run.presenter().answerFile(folder);
    const std::size_t boxes = run.presenter().presented().size();
    window.onActionGenerateCode();
    ASSERT_EQ(run.presenter().presented().size(), boxes + 1) << "a box besides the folder's";
    const QString done = "Generated the C of custom sensor flow 'Norm' in " + folder + ": norm.inc";
    QTest::qWait(300); // the Console shows its lines on a timer
    EXPECT_EQ(console().filter(done).size(), 1) << console().join("\n").toStdString();
    window.get_centralView()->fitInSceneContent();
    QCoreApplication::processEvents();
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(window.grab().save(SCREENSHOT_FOLDER "/generate-code.png"));

    // gcc compiles it with the hub's block library and runs it on a sample.
    std::ifstream file((folder + "/norm.inc").toStdString());
    ASSERT_TRUE(file.good());
    std::ostringstream flow;
    flow << file.rdbuf();
    const std::string body = "init(); subscribe_event(); unsubscribe_event(); period_event(50);\n"
                             "accelerometer_period_event(20);\n"
                             // x, y, z, the bias the flow skips, the accuracy.
                             "{\n\tconst float v[6] = {1.0f, -2.0f, 9.81f, 0.5f, 0.5f, 0.5f};\n"
                             "\tuint8_t event[25];\n\tmemcpy(event, v, 24);\n\tevent[24] = 3;\n"
                             "\taccelerometer_data_event(7, event, sizeof event);\n}\n";
    const Testing::ProcessResult ran = Testing::runOnHost(flow.str(), std::string(), body, false);
    ASSERT_EQ(ran.status, 0) << ran.output;
    const Testing::Answers answers = Testing::decodeNotifications("f", ran.output);
    ASSERT_EQ(answers.size(), 8u) << ran.output;
    ASSERT_TRUE(answers[7]) << ran.output;
    const double x = 1.0 * 0.01 + 0.1, y = -2.0 * 0.0125 - 0.2, z = 9.81 * -0.01 + 0.05;
    EXPECT_NEAR(answers[7]->at(0), std::sqrt(x * x + y * y + z * z), 1e-4);
}

} // namespace
} // namespace Bench
