// The basic panel plug-in loaded as the application loads it: its manifest,
// its types in pool order, its default style sheet in the project and on the
// widgets, the panels' sizes and what a saved project keeps of them.
#include "Bench/Testing/PanelTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectWriter.h"
#include "Bench/WidgetPanelView.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// The comparison is exact, down to the last newline. The version also appears in the fixture, the
// library's file name and the first check below, so all of them have to change together.
const char* const Manifest = "manifest.version: 1.0\n"
                             "plugin.name: BasicPanels\n"
                             "plugin.version: 3.6.0-dev1\n"
                             "bench.version: 3.6.0-dev1\n"
                             "weft.version: 0.10.0\n";

// GoogleTest builds a new fixture for each test, so each one starts with a newly loaded plug-in
// and a project without the panels of the others.
class BasicPanelsPluginTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so project is ready and the null default of
    // plugin cannot overwrite the result.
    BasicPanelsPluginTest() { plugin = project.loadPanels("BasicPanels", "3.6.0-dev1"); }

    PanelTestProject project{"BasicPanelsPluginTest"};
    PanelPluginElement* plugin = nullptr;
};

// Opens the library by hand and needs no project, hence a suite of its own without the fixture.
TEST(BasicPanelsEntryPointsTest, TheManifestIsExactlyItsFiveLines)
{
    // Checked first, because the path and the expected manifest spell the version out.
    ASSERT_EQ(std::string(QB_BENCH_VERSION), "3.6.0-dev1");
    const QString path =
        QCoreApplication::applicationDirPath() + "/BenchPluginBasicPanels-3.6.0-dev1.so";
    // RTLD_NOW resolves the symbols at once, so a missing one fails here with a message from
    // dlerror and not at a later call.
    void* library = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    // Looked up by its plain name, which works only if the library exports the function without
    // C++ name mangling.
    auto* manifest = reinterpret_cast<const char* (*)()>(dlsym(library, "pluginManifest"));
    ASSERT_TRUE(manifest);
    // Has to run before dlclose, since the returned text may lie inside the library.
    EXPECT_EQ(std::string(manifest()), Manifest);
    dlclose(library);
}

TEST_F(BasicPanelsPluginTest, TypesInPoolOrder)
{
    Names types;
    for (const PanelFactoryElement* factory : plugin->getFactories())
        types.push_back(factory->getElementName().toStdString());
    // Vectors compare element by element, so a missing, extra or misplaced type fails.
    EXPECT_EQ(types, (Names{"Color", "Compass", "Console", "Cube", "Image", "Sound", "Text", "Label"}));
}

TEST_F(BasicPanelsPluginTest, TheProjectStyleSheetHoldsThePluginRulesOnceAPanelExists)
{
    const std::string rule = "Bench--ConsoleWidget QHeaderView#TableVHeader {\n"
                             "    qproperty-defaultAlignment:AlignVCenter;\n}";
    // Without this check, the later find could not show that adding a panel brought the rule in.
    EXPECT_EQ(project.project()->getDefaultStyleSheet().find(rule), std::string::npos);
    project.addPanel("Text", "text");
    const std::string sheet = project.project()->getDefaultStyleSheet();
    EXPECT_NE(sheet.find(rule), std::string::npos);
    EXPECT_NE(sheet.find("Bench--TextWidget {\n    background-color:transparent;\n}"),
              std::string::npos);
    // The first and the last match are at the same place, so the rule occurs exactly once.
    EXPECT_EQ(sheet.find(rule), sheet.rfind(rule));
}

// Samples the middle column but row 2, near the top edge, where the background shows rather than
// vertically centred text.
QRgb centrePixel(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixel(image.width() / 2, 2);
}

TEST_F(BasicPanelsPluginTest, StyleRulesSelectTheLabelsByTheirClassNames)
{
    PanelElement* text = project.addPanel("Text", "text");
    std::unique_ptr<WidgetPanelView> view(text->getInternalPanel()->createWidgetView());
    QWidget* widget = view->getWidget();
    // Style sheets write the :: of a class name as --, so this is the name that Bench--TextWidget
    // selects. Without Q_OBJECT in the class, it would be the name of a Qt base class.
    EXPECT_STREQ(widget->metaObject()->className(), "Bench::TextWidget");

    struct Case
    {
        const char* sheet;
        QRgb pixel;
    };
    // The second sheet colours both classes. Blue proves that the rule for LabelWidget does not
    // reach a TextWidget, and that the green of the first case is gone.
    const Case cases[] = {
        {"Bench--TextWidget { background-color: #00ff00; }", qRgb(0, 255, 0)},
        {"Bench--LabelWidget { background-color: #00ff00; } Bench--TextWidget { "
         "background-color: #0000ff; }",
         qRgb(0, 0, 255)},
    };
    for (const Case& c : cases)
    {
        PanelTestProject::setProperty(text, "StyleSheet", c.sheet);
        // No viewer drives this view, so the test passes the changed sheet on itself.
        view->update(PanelBase::AllChanged);
        EXPECT_EQ(centrePixel(widget), c.pixel) << c.sheet;
    }
}

TEST_F(BasicPanelsPluginTest, SizesAndWhatASavedProjectKeeps)
{
    struct Case
    {
        const char* type;
        QSize size;
        Names saved;
        Names notSaved;
    };
    // Text and Label set their height to 30 in their constructors. The names in the last column
    // are current values and a command, which a saved project must not contain.
    const Case cases[] = {
        {"Color", {60, 50}, {"RangedColors", "DefaultColor"}, {"CurrentColor"}},
        {"Image", {60, 50}, {"RangedImages", "DefaultImage"}, {"CurrentImage"}},
        {"Sound",
         {60, 50},
         {"TriggerMode", "RangedSounds", "DefaultSound"},
         {"CurrentSound", "PlaySound"}},
        {"Text", {60, 30}, {"RangedTexts", "DefaultText"}, {"CurrentText"}},
        {"Label", {60, 30}, {"DefaultText"}, {"CurrentText"}},
    };
    for (const Case& c : cases)
    {
        PanelElement* panel = project.addPanel(c.type, QString(c.type) + "1");
        EXPECT_EQ(panel->getInternalPanel()->getSize(), c.size) << c.type;
        EXPECT_EQ(panel->getInternalPanel()->getType(), c.type);
    }
    std::ostringstream out;
    ProjectWriter(*project.project()).write(out);
    const std::string saved = out.str();
    for (const Case& c : cases)
    {
        // Searched with its quotes, so that a longer name which contains this one does not count.
        for (const std::string& name : c.saved)
            EXPECT_NE(saved.find("\"" + name + "\""), std::string::npos) << c.type << " " << name;
        // The project is searched as a whole, so no panel in the table may save such a name.
        for (const std::string& name : c.notSaved)
            EXPECT_EQ(saved.find("\"" + name + "\""), std::string::npos) << c.type << " " << name;
    }
    // No test step sets the colour ranges, so this is the Color panel's default list, each entry
    // written as value, lower bound and upper bound.
    EXPECT_NE(saved.find("{#ff0000;0;0.9}, {#00ff00;1;2}"), std::string::npos);
}

} // namespace
} // namespace Bench
