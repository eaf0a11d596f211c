// The plot panel plug-in loaded as the application loads it: its manifest
// and entry points, its six panel types with their settings, the inputs that
// follow "pinNumber" (pins and links), and the "Colors" text form.
#include "Bench/Testing/PanelTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/LinkElement.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/TestPanel.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/PinManager.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// The version macros must expand to string literals, since adjacent literals are joined at compile
// time. The tests compare the whole text, so the order of the lines and the last newline count
// too.
const char* const Manifest = "manifest.version: 1.0\n"
                             "plugin.name: PlotPanels\n"
                             "plugin.version: 1.2.1-dev1\n"
                             "bench.version: " QB_BENCH_VERSION "\n"
                             "weft.version: " QB_WEFT_VERSION "\n";

// The version is part of the file name and is spelled out again in Manifest and in the
// loadPanels() call of the fixture, so the three have to change together. The folder is that of
// the test executable, not the working directory.
QString pluginPath()
{
    return QCoreApplication::applicationDirPath() + "/BenchPluginPlotPanels-1.2.1-dev1.so";
}

// The library opened beside whoever else holds it.
class Library
{
public:
    // RTLD_NOW resolves the functions the library needs at once, so a missing one fails here and
    // not at a later call. dlopen counts its users: opening a library that is already loaded gives
    // the same one with one more reference.
    Library() : _handle(dlopen(pluginPath().toUtf8().constData(), RTLD_NOW | RTLD_LOCAL)) {}
    // Gives back this object's reference only; the code stays mapped while another holder has the
    // library open.
    ~Library()
    {
        if (_handle)
            dlclose(_handle);
    }

    bool isOpen() const { return _handle != nullptr; }
    // F is a function type such as const char*(), and the result is null for a name the library
    // does not export. Ask isOpen() first: with glibc a null handle makes dlsym search the default
    // scope instead of failing.
    template <class F> F* entry(const char* name) const
    {
        return reinterpret_cast<F*>(dlsym(_handle, name));
    }

private:
    void* _handle;
};

// The inputs as the project's elements list them, in their order; enginePinNames() reads the same
// panel from the engine's side, so a test can tell when the two disagree.
Names inputNames(const PanelElement* panel)
{
    Names names;
    for (const RealInputPinElement* pin : panel->getInputPins())
        names.push_back(pin->getElementName().toStdString());
    return names;
}

Names enginePinNames(const PanelElement* panel)
{
    Names names;
    for (const auto& entry : panel->getInternal()->getInputPins())
        names.push_back(entry.second->getName());
    return names;
}

// Each test gets its own project with the plug-in already loaded. Tests that must start without
// that load use plain TEST instead.
class PlotPanelsPluginTest : public ::testing::Test
{
protected:
    PlotPanelsPluginTest() { plugin = project.loadPanels("PlotPanels", "1.2.1-dev1"); }

    PanelTestProject project{"PlotPanelsPluginTest"};
    PanelPluginElement* plugin = nullptr;
};

TEST(PlotPanelsEntryPointsTest, TheManifestIsFixedAndUninstallWithoutInstallDoesNothing)
{
    Library library;
    ASSERT_TRUE(library.isOpen()) << dlerror();
    auto* manifest = library.entry<const char*()>("pluginManifest");
    auto* uninstall = library.entry<void()>("uninstallPlugin");
    // installPlugin is only looked up, never called: the calls below must be an uninstall with no
    // install before it.
    ASSERT_TRUE(manifest && uninstall && library.entry<void()>("installPlugin"));
    // Wrapped in std::string so that the characters are compared and not the two pointers.
    EXPECT_EQ(std::string(manifest()), Manifest);
    uninstall();
    uninstall();
    // Read again to show that the library still answers after two needless uninstalls.
    EXPECT_EQ(std::string(manifest()), Manifest);
}

TEST_F(PlotPanelsPluginTest, SixTypesInPoolOrderEachNamingThePlugin)
{
    Names types;
    for (const PanelFactoryElement* factory : plugin->getFactories())
        types.push_back(factory->getElementName().toStdString());
    // Names is a vector, so a type in another place fails just as a missing one does.
    EXPECT_EQ(types,
              (Names{"Oscilloscope", "Plot1D", "Plot2D", "Sliding", "BarChart", "Histogram"}));
    EXPECT_EQ(plugin->getElementName(), "PlotPanels");
}

TEST_F(PlotPanelsPluginTest, UninstallingTwiceAfterTheUnloadDoesNothing)
{
    // Opened before the unload: this second reference keeps the code mapped, so the entry points
    // can still be called once the plug-in element has let go.
    Library library;
    ASSERT_TRUE(library.isOpen());
    plugin->unload();
    EXPECT_FALSE(plugin->isLoaded());
    // The entry point of the same library, still open here.
    library.entry<void()>("uninstallPlugin")();
    EXPECT_EQ(std::string(library.entry<const char*()>("pluginManifest")()), Manifest);
    // Loading again after the extra uninstall must give the six factories once, with none lost or
    // doubled.
    plugin->load();
    EXPECT_EQ(plugin->getFactories().size(), 6);
}

TEST_F(PlotPanelsPluginTest, ANewPanelOfEachTypeHasOneInputAndItsSettings)
{
    // Settings are compared as "name=value" in order, these four first and then the type's own. An
    // Oscilloscope therefore has 4 + 7 = 11 entries. "Colors=" is the empty list.
    const Names common{"Enabled=1", "RefreshRate=50", "pinNumber=1", "Colors="};
    const Names xy{"showLegend=1",    "XAxisMin=-2", "XAxisMax=2",       "XAxisAutoScale=1",
                   "XAxisLogScale=0", "YAxisMin=-2", "YAxisMax=2",       "YAxisAutoScale=1",
                   "YAxisLogScale=0", "showGrid=1",  "showThresholds=0", "thresholdMin=-1",
                   "thresholdMax=1"};
    struct Case
    {
        const char* type;
        Names own;
        Names inputs;
    };
    // Histogram has two inputs although its pinNumber is 1: "intervals" is not counted by that
    // setting and comes ahead of the numbered ones.
    const Case cases[] = {
        {"Oscilloscope",
         {"samplesNumber=1000", "YAxisMin=0", "YAxisMax=1", "showGrid=1", "showThresholds=0",
          "thresholdMin=0", "thresholdMax=1"},
         {"input#1"}},
        {"Plot1D",
         {"showLegend=1", "YAxisMin=-2", "YAxisMax=2", "autoScale=1", "YAxisLogScale=0",
          "showGrid=1", "showThresholds=0", "thresholdMin=-1", "thresholdMax=1"},
         {"input#1"}},
        {"Plot2D", xy, {"input#1"}},
        {"Sliding",
         {"samplesNumber=1000", "showLegend=1", "YAxisMin=0", "YAxisMax=1", "autoScale=1",
          "YAxisLogScale=0", "showGrid=1", "showThresholds=0", "thresholdMin=-1", "thresholdMax=1"},
         {"input#1"}},
        {"BarChart", xy, {"input#1"}},
        {"Histogram", xy, {"intervals", "input#1"}},
    };
    for (const Case& c : cases)
    {
        PanelElement* panel = project.addPanel(c.type, QString(c.type) + "1", project.slide());
        Names expected = common;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        // EXPECT with the type as message, so one wrong type is named and the remaining ones are
        // still checked.
        EXPECT_EQ(PanelTestProject::settingsOf(panel), expected) << c.type;
        EXPECT_EQ(inputNames(panel), c.inputs) << c.type;
        EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(300, 200)) << c.type;
        EXPECT_EQ(panel->getInternalPanel()->getType(), c.type);
    }
}

TEST_F(PlotPanelsPluginTest, InputsFollowThePinNumberWithTheirPinsAndLinks)
{
    // Added without a slide, because panels on a slide take no project links and this test counts
    // them.
    PanelElement* panel = project.addPanel("Plot1D", "plot");
    FilterElement* feeder = project.addFeeder("feeder");
    project.feed(feeder, panel, "input#1");

    PanelTestProject::setProperty(panel, "pinNumber", "3");
    EXPECT_EQ(inputNames(panel), (Names{"input#1", "input#2", "input#3"}));
    EXPECT_EQ(enginePinNames(panel), (Names{"input#1", "input#2", "input#3"}));
    FilterElement* other = project.addFeeder("other");
    project.feed(other, panel, "input#3");
    // One link on input#1 and one on input#3; input#2 stays free.
    ASSERT_EQ(project.project()->getLinks().size(), 2);

    // Going from 3 to 1 removes input#2 and input#3, and the link to input#3 has to go with its
    // pin. The link made before the first change must outlive both changes.
    PanelTestProject::setProperty(panel, "pinNumber", "1");
    EXPECT_EQ(inputNames(panel), (Names{"input#1"}));
    EXPECT_EQ(enginePinNames(panel), (Names{"input#1"}));
    ASSERT_EQ(project.project()->getLinks().size(), 1);
    EXPECT_EQ(project.project()->getLinks().first()->getInputPin()->getElementName(), "input#1");
    // The project's list could be right while the engine had lost the link, so the pin itself is
    // asked as well.
    EXPECT_TRUE(panel->getInternal()->getInputPin("input#1").isAttached());
}

TEST_F(PlotPanelsPluginTest, APinNumberOutsideItsRangeIsRefusedAndTheSameOneOnlyUpdatesTheViews)
{
    PanelElement* panel = project.addPanel("Oscilloscope", "scope");
    PanelTestProject::setProperty(panel, "pinNumber", "2");
    // The nearest values on either side of the range 1 to 20.
    for (const char* refused : {"0", "21"})
    {
        EXPECT_EQ(Testing::failureOf<Poco::RangeException>(
                      [&] { PanelTestProject::setProperty(panel, "pinNumber", refused); }),
                  std::string(refused) + " does not fit in [1;20], (step : 1)");
        // A refused value leaves both the setting and the inputs as they were.
        EXPECT_EQ(PanelTestProject::property(panel, "pinNumber"), "2");
        EXPECT_EQ(inputNames(panel), (Names{"input#1", "input#2"}));
    }

    std::vector<std::string> log;
    // Attached after the earlier changes, so the log holds only what the next one causes.
    Testing::RecordingView view(panel->getInternalPanel(), log);
    // The address is kept, not the name: a pin removed and made again would carry the same name.
    const Weft::Core::AbstractInputPin* second = &panel->getInternal()->getInputPin("input#2");
    PanelTestProject::setProperty(panel, "pinNumber", "2");
    EXPECT_EQ(log, (Names{"update 2", "properties", "view"}));
    EXPECT_EQ(&panel->getInternal()->getInputPin("input#2"), second);
}

TEST_F(PlotPanelsPluginTest, ColoursAsText)
{
    PanelElement* panel = project.addPanel("Plot2D", "plot");
    struct Case
    {
        const char* text;
        const char* stored;
    };
    // Eight digits are alpha first: "#80ff0000" is red with alpha 128. Alpha 0 is stored as
    // "transparent", so the 123456 of "#00123456" is lost. An opaque colour comes back as six
    // digits even when given by name, as "blue" does.
    const Case cases[] = {
        {"#ff0000", "#ff0000"},
        {"#80ff0000", "#80ff0000"},
        {"#00123456", "transparent"},
        {"transparent", "transparent"},
        {"blue", "#0000ff"},
        {"#ff0000,#0000ff", "#ff0000,#0000ff"},
        {"#ff0000,#80ff0000,transparent", "#ff0000,#80ff0000,transparent"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        PanelTestProject::setProperty(panel, "Colors", c.text);
        EXPECT_EQ(PanelTestProject::property(panel, "Colors"), c.stored) << c.text;
    }

    // A known list to compare with after each refusal.
    PanelTestProject::setProperty(panel, "Colors", "#ff0000,#0000ff");
    // The two messages differ in their first letter, by the kind of bad text. A trailing comma
    // leaves an empty last part, which is refused, and a blank after a comma is not trimmed.
    const struct
    {
        const char* text;
        const char* error;
    } refused[] = {
        {"#ff00zz00", "Invalid color format"},
        {"nocolour", "invalid color format"},
        {"#ff0000,", "invalid color format"},
        {"#ff0000, #0000ff", "invalid color format"},
    };
    for (const auto& c : refused)
    {
        EXPECT_EQ(Testing::failureOf<Poco::DataFormatException>(
                      [&] { PanelTestProject::setProperty(panel, "Colors", c.text); }),
                  c.error)
            << c.text;
        // "#ff0000," begins with a good colour, yet nothing of it is applied: the list changes as
        // a whole or not at all.
        EXPECT_EQ(PanelTestProject::property(panel, "Colors"), "#ff0000,#0000ff") << c.text;
    }
}

TEST_F(PlotPanelsPluginTest, AColourChangeOutsideATickDropsTheWaitingValues)
{
    PanelElement* panel = project.addPanel("Oscilloscope", "scope");
    PanelTestProject::holdTimer(panel);
    FilterElement* feeder = project.addFeeder("feeder");
    project.feed(feeder, panel, "input#1");
    // Two 1 by 1 matrices, 5 and 6. The two passes bring them to the panel, where they wait
    // because no tick follows yet.
    PanelTestProject::queue(feeder, "1 1 5;1 1 6");
    project.runPasses(2);
    std::vector<std::string> log;
    Testing::RecordingView view(panel->getInternalPanel(), log);

    PanelTestProject::setProperty(panel, "Colors", "red");
    // The colour change may itself tell the view something; only what the tick does is of
    // interest.
    log.clear();
    PanelTestProject::tick(panel);
    // Had 5 or 6 still been waiting, this tick would have logged an update.
    EXPECT_TRUE(log.empty());

    // A fresh value shows that only the waiting ones were dropped and that the input still works.
    PanelTestProject::queue(feeder, "1 1 7");
    project.runPass();
    PanelTestProject::tick(panel);
    EXPECT_EQ(log, (Names{"update 1", "view"}));
}

} // namespace
} // namespace Bench
