/*
 * Checks how a panel turns changes of its size, name, texts and style into calls on its observer
 * and its views. The observer counts resizes, while the recording views append their steps to a
 * log, so that tests can compare the exact order. A change reaches the views as a bit mask: a
 * resize sends 8, a style change 32, a tooltip 2 and a name 4. A view logs the mask, runs the
 * steps that match its bits and ends with "view". The last tests cover views that are deleted,
 * copied or resize the panel, some of them in the middle of an update.
 */
#include "Bench/PanelBase.h"
#include "Bench/Testing/TestPanel.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Bench::PanelBase;
using Bench::Testing::CountingObserver;
using Bench::Testing::RecordingView;
using Bench::Testing::TestPanel;
using Log = std::vector<std::string>;

namespace
{

// The cast is to a reference, so a property of another type throws std::bad_cast instead of
// yielding null. Although the result is const, set() can be called on it, and the tests change the
// panel that way.
const Weft::Core::ValueProperty<int>& intProperty(const PanelBase& panel, const std::string& name)
{
    return dynamic_cast<const Weft::Core::ValueProperty<int>&>(panel.properties().get(name));
}

const Weft::Core::ValueProperty<std::string>& textProperty(const PanelBase& panel,
                                                           const std::string& name)
{
    return dynamic_cast<const Weft::Core::ValueProperty<std::string>&>(
        panel.properties().get(name));
}

// Tests declare their views as locals, so the views are gone before the panel and the log they
// refer to.
struct PanelFixture : ::testing::Test
{
    PanelFixture() { panel.setObserver(&observer); }

    TestPanel panel;
    CountingObserver observer;
    Log log;
};

} // namespace

TEST(PanelBaseTest, NewPanelHasTheDefaultProperties)
{
    TestPanel panel("gauge");
    EXPECT_EQ(panel.getSize(), QSize(60, 50));
    EXPECT_EQ(panel.getName(), "gauge");
    EXPECT_FALSE(panel.hasViews());
    EXPECT_EQ(panel.requiredViewport(), "");
    EXPECT_EQ(panel.scriptContext(), nullptr);
    EXPECT_EQ(panel.createWidgetView(), nullptr);
    EXPECT_EQ(panel.createGraphicView(), nullptr);

    std::vector<std::string> names;
    panel.properties().enumerate(names);
    // The vectors are compared element by element, so the order of the properties counts as well
    // as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Visible", "X", "Y", "Width", "Height",
                                               "StyleSheetID", "StyleSheet", "Tooltip"}));
    EXPECT_TRUE(
        dynamic_cast<const Weft::Core::ValueProperty<bool>&>(panel.properties().get("Visible"))
            .get());
    for (const char* name : {"X", "Y"})
    {
        // The position can be read but is neither writable nor saved through these properties.
        EXPECT_EQ(intProperty(panel, name).get(), 0) << name;
        EXPECT_FALSE(intProperty(panel, name).isWritable()) << name;
        EXPECT_FALSE(intProperty(panel, name).isSerializable()) << name;
    }
    for (const char* name : {"StyleSheetID", "StyleSheet", "Tooltip"})
        EXPECT_EQ(textProperty(panel, name).get(), "") << name;
}

// A negative width or height voids the whole request, while a value above 2000 is cut to 2000.
// Zero is a valid size, and asking for the current size does nothing.
TEST_F(PanelFixture, ResizeClampsIgnoresNegativeAndUpdatesOnce)
{
    RecordingView view(&panel, log);
    struct Case
    {
        QSize asked;
        QSize expected;
        Log steps;
        int observed;
    };
    // The cases share one panel and build on each other: the size stays 60 x 50 through the first
    // three, becomes 2000 x 10 and then 0 x 2000. The last case changes both dimensions and still
    // causes a single update.
    const std::vector<Case> cases = {
        {QSize(-1, 10), QSize(60, 50), {}, 0},
        {QSize(10, -1), QSize(60, 50), {}, 0},
        {QSize(60, 50), QSize(60, 50), {}, 0},
        {QSize(3000, 10), QSize(2000, 10), {"update 8", "resize", "view"}, 1},
        {QSize(0, 2001), QSize(0, 2000), {"update 8", "resize", "view"}, 1},
    };
    for (const Case& c : cases)
    {
        log.clear();
        observer.resized = 0;
        panel.resize(c.asked);
        EXPECT_EQ(panel.getSize(), c.expected) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(log, c.steps) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(observer.resized, c.observed) << c.asked.width() << "x" << c.asked.height();
    }
    panel.resize(7, 8);
    EXPECT_EQ(panel.getSize(), QSize(7, 8));
}

// Unlike resize(), the properties do not clamp: a value outside 0 to 2000 throws before the panel
// or a view is touched.
TEST_F(PanelFixture, SizePropertiesAreRangeCheckedAndEachResizes)
{
    RecordingView view(&panel, log);
    try
    {
        intProperty(panel, "Width").set(2001);
        FAIL() << "2001 was accepted";
    }
    catch (const Poco::RangeException& e)
    {
        EXPECT_EQ(e.message(), "2001 does not fit in [0;2000], (step : 0)");
    }
    EXPECT_THROW(intProperty(panel, "Height").set(-1), Poco::RangeException);
    EXPECT_EQ(panel.getSize(), QSize(60, 50));
    EXPECT_TRUE(log.empty());

    intProperty(panel, "Width").set(2000);
    intProperty(panel, "Height").set(0);
    EXPECT_EQ(panel.getSize(), QSize(2000, 0));
    // Each property resizes on its own, first to 2000 x 50 and then to 2000 x 0, hence two full
    // rounds and two observed resizes.
    EXPECT_EQ(log, (Log{"update 8", "resize", "view", "update 8", "resize", "view"}));
    EXPECT_EQ(observer.resized, 2);
}

TEST_F(PanelFixture, StyleSheetIdIsValidatedAndChangesRestyle)
{
    RecordingView view(&panel, log);
    const auto& id = textProperty(panel, "StyleSheetID");
    for (const std::string accepted : {"gauge-1", "", "_x"})
    {
        log.clear();
        id.set(accepted);
        EXPECT_EQ(id.get(), accepted);
        EXPECT_EQ(log, (Log{"update 32", "style", "view"})) << accepted;
    }
    // A value other than the empty default shows that a refused id leaves the old one in place.
    // Setting it restyles the view too, so the log is cleared afterwards.
    id.set("kept");
    log.clear();
    for (const std::string refused : {"my id", "a.b", "x#"})
    {
        try
        {
            id.set(refused);
            FAIL() << refused << " was accepted";
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            EXPECT_EQ(e.message(), "id " + refused + " is not a valid css id");
        }
        EXPECT_EQ(id.get(), "kept");
    }
    EXPECT_TRUE(log.empty());

    textProperty(panel, "StyleSheet").set("QLabel { color: red; }");
    EXPECT_EQ(log, (Log{"update 32", "style", "view"}));
}

TEST_F(PanelFixture, EachChangeRunsOnlyItsOwnViewSteps)
{
    RecordingView view(&panel, log);
    textProperty(panel, "Tooltip").set("tip");
    EXPECT_EQ(log, (Log{"update 2", "properties", "view"}));

    log.clear();
    panel.setName("renamed");
    EXPECT_EQ(panel.getName(), "renamed");
    // No view step belongs to the name, so only the closing one runs.
    EXPECT_EQ(log, (Log{"update 4", "view"}));

    log.clear();
    // 0x100 is 256, a bit that no step answers to; it is still handed on to the view unchanged.
    panel.updateViews(0x100);
    EXPECT_EQ(log, (Log{"update 256", "view"}));

    log.clear();
    panel.updateViews(PanelBase::AllChanged);
    // All 32 bits are set, which also shows the fixed order of the steps.
    EXPECT_EQ(log, (Log{"update 4294967295", "resize", "properties", "style", "view"}));
}

TEST_F(PanelFixture, ViewsRegisterOnceAndAreUpdatedInOrder)
{
    // Constructing a view registers it with the panel, so the explicit registerView() below is the
    // second one and throws.
    RecordingView first(&panel, log, "1 ");
    auto second = std::make_unique<RecordingView>(&panel, log, "2 ");
    EXPECT_TRUE(panel.hasViews());
    try
    {
        panel.registerView(&first);
        FAIL() << "registered twice";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ(e.message(), "panel view is already regitered");
    }
    panel.updateViews(4);
    EXPECT_EQ(log, (Log{"1 update 4", "1 view", "2 update 4", "2 view"}));

    // The destructor of a view removes it from the panel, so the next update reaches only the
    // first.
    second.reset();
    log.clear();
    panel.updateViews(4);
    EXPECT_EQ(log, (Log{"1 update 4", "1 view"}));
}

TEST_F(PanelFixture, AViewDeletedDuringAnUpdateIsNotReached)
{
    RecordingView first(&panel, log, "1 ");
    auto second = std::make_unique<RecordingView>(&panel, log, "2 ");
    RecordingView third(&panel, log, "3 ");
    // The second view disappears while the panel is going through its views. It must not be called
    // after that, and the third must not be skipped because of the gap.
    first.onResize = [&] { second.reset(); };
    panel.updateViews(8);
    EXPECT_EQ(log, (Log{"1 update 8", "1 resize", "1 view", "3 update 8", "3 resize", "3 view"}));
}

TEST_F(PanelFixture, AViewThatResizesItsPanelIgnoresTheEchoAndOthersFollow)
{
    RecordingView follower(&panel, log, "f ");
    // SizeFromView makes the panel take over the size the view reports.
    follower.setModes(Bench::PanelView::SizeFromView | 2);
    follower.size = QSize(120, 90);
    RecordingView other(&panel, log, "o ");

    panel.updateViews(8);
    EXPECT_EQ(panel.getSize(), QSize(120, 90));
    EXPECT_EQ(observer.resized, 1);
    // The resize step of f reports 120 x 90, and the panel resizes and starts a nested update. For
    // f this is an echo, logged but without steps, which keeps the two from resizing each other
    // endlessly. The other view therefore gets two complete rounds.
    EXPECT_EQ(log, (Log{"f update 8", "f resize",
                        // the panel's resize reaches both views while f is updating
                        "f update 8", "o update 8", "o resize", "o view",
                        // then f goes on, and o gets the original update
                        "f view", "o update 8", "o resize", "o view"}));

    // Without bit 0 the view's size does not matter.
    log.clear();
    other.size = QSize(5, 5);
    other.notifySizeChanged();
    EXPECT_EQ(panel.getSize(), QSize(120, 90));
}

TEST(PanelBaseTest, AViewOutlivingItsPanelIsLeftWithout)
{
    Log log;
    auto panel = std::make_unique<TestPanel>();
    RecordingView view(panel.get(), log);
    panel.reset();
    EXPECT_EQ(view.getPanel(), nullptr);
    // Without a panel the view still logs the mask but runs no step.
    view.update(PanelBase::AllChanged);
    EXPECT_EQ(log, (Log{"update 4294967295"}));
}

TEST(PanelBaseTest, ACopiedViewIsRegisteredLikeAnyOther)
{
    Log log;
    TestPanel panel;
    RecordingView view(&panel, log, "a ");
    view.setModes(3);
    {
        // The copy takes over the modes, log and prefix and registers itself, so each update is
        // logged twice under "a " until the copy goes out of scope.
        RecordingView copy(view);
        EXPECT_EQ(copy.getPanel(), &panel);
        EXPECT_EQ(copy.viewModes(), 3);
        panel.updateViews(4);
        EXPECT_EQ(log, (Log{"a update 4", "a view", "a update 4", "a view"}));
    }
    log.clear();
    panel.updateViews(4);
    EXPECT_EQ(log, (Log{"a update 4", "a view"}));
}
