// The four ranged panels fed by a real flow: what each value shows (or
// plays), the default shown at once and left at the next value, and what
// their views load and draw.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/ImagePanelViews.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/SoundPlayer.h"
#include "Bench/TextWidget.h"
#include "Bench/WidgetPanelView.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// Runs each of the four panel types that pick an entry by range, and checks what a number fed
// through the flow makes them show or play. add() creates a panel with a feeder of its own, and
// send() passes one matrix through and ticks the panel once. The fixture remembers only the latest
// feeder, so send() reaches the panel added last, and each test adds just one. Setting a default
// acts at once, whereas an edited list counts from the next value on.
class RangedPanelsTest : public ::testing::Test
{
protected:
    RangedPanelsTest() { project.loadPanels("BasicPanels", "3.6.0-dev1"); }

    PanelElement* add(const QString& type)
    {
        PanelElement* panel = project.addPanel(type, type);
        PanelTestProject::holdTimer(panel);
        feeder = project.addFeeder(type + "Feeder");
        project.feed(feeder, panel, "input#1");
        return panel;
    }

    // One matrix through the flow, then one tick of the panel.
    void send(PanelElement* panel, const std::string& matrix)
    {
        PanelTestProject::queue(feeder, matrix);
        project.runPass();
        PanelTestProject::tick(panel);
    }

    PanelTestProject project{"RangedPanelsTest"};
    FilterElement* feeder = nullptr;
};

TEST_F(RangedPanelsTest, ColorShowsTheColourOfTheRangeOrTheDefault)
{
    PanelElement* panel = add("Color");
    std::unique_ptr<WidgetPanelView> view(panel->getInternalPanel()->createWidgetView());
    view->update(PanelBase::AllChanged);
    // Reads the colour from the widget's palette, so the check covers the view and not just the
    // property.
    auto shown = [&]
    { return view->getWidget()->palette().color(QPalette::Window).name().toStdString(); };
    EXPECT_EQ(shown(), "#ffffff");

    struct Case
    {
        const char* matrix;
        const char* colour;
    };
    // Both 0.9 and 1 belong to a range, while 0.95 falls in the gap between them and gives the
    // default. In a larger matrix only the first element counts. An empty matrix changes nothing,
    // so "0 0" expects the green left by the row before it and depends on that order.
    const Case cases[] = {
        {"1 1 0.5", "#ff0000"},
        {"1 1 1.5", "#00ff00"},
        {"1 1 0.95", "#ffffff"},
        {"1 1 0.9", "#ff0000"},
        {"1 1 1", "#00ff00"},
        {"3 3 0.2 5 5 5 5 5 5 5 5", "#ff0000"},
        {"3 3 1.2 0 0 0 0 0 0 0 0", "#00ff00"},
        {"0 0", "#00ff00"},
        {"1 1 nan", "#ffffff"},
    };
    for (const Case& c : cases)
    {
        send(panel, c.matrix);
        EXPECT_EQ(PanelTestProject::property(panel, "CurrentColor"), c.colour) << c.matrix;
        EXPECT_EQ(shown(), c.colour) << c.matrix;
    }

    // Puts the panel on green first, so that the default set next is seen to replace a colour that
    // came from a range.
    send(panel, "1 1 1.5");
    PanelTestProject::setProperty(panel, "DefaultColor", "blue");
    EXPECT_EQ(shown(), "#0000ff");
    // A list edit waits for the next value.
    PanelTestProject::setProperty(panel, "RangedColors", "{yellow;1;2}");
    EXPECT_EQ(shown(), "#0000ff");
    send(panel, "1 1 1.5");
    // The value is the same 1.5 as before, yet it is looked up again in the new list.
    EXPECT_EQ(shown(), "#ffff00");
}

TEST_F(RangedPanelsTest, ColorGraphicViewFillsThePanelSize)
{
    PanelElement* panel = add("Color");
    std::unique_ptr<GraphicPanelView> view(panel->getInternalPanel()->createGraphicView());
    view->update(PanelBase::AllChanged);
    auto* item = dynamic_cast<QGraphicsRectItem*>(view->getGraphicItem());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->rect(), QRectF(0, 0, 60, 50));
    send(panel, "1 1 0.5");
    EXPECT_EQ(item->brush().color(), QColor(255, 0, 0));
    // An outline would be drawn partly outside the rectangle and make the item larger than the
    // panel.
    EXPECT_EQ(item->pen().style(), Qt::NoPen);
}

// Writes test pictures into a temporary folder that is deleted with this object, so it must
// outlive the panels' use of the paths it returns.
class ImageFiles
{
public:
    // A w x h picture of one colour; TIFF when the name says so.
    std::string make(const char* name, int w, int h, QColor colour)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = _folder.filePath(name);
        EXPECT_TRUE(image.save(path)) << name;
        return path.toStdString();
    }

private:
    QTemporaryDir _folder;
};

TEST_F(RangedPanelsTest, ImageLoadsAPathOnceAndFitsItInThePanel)
{
    PanelElement* panel = add("Image");
    ImageFiles files;
    const std::string red = files.make("red.png", 100, 50, Qt::red);
    const std::string blue = files.make("blue.tif", 30, 60, Qt::blue);
    // Set before the list is used, because the variable is expanded when the picture is read.
    qputenv("BASIC_PANELS_TEST_RED", QByteArray::fromStdString(red));
    // The range for the blue picture runs downwards, from -1 to -2, which is the order this panel
    // needs to match a negative value.
    PanelTestProject::setProperty(panel, "RangedImages",
                                  "{${BASIC_PANELS_TEST_RED};0;2}, {" + blue + ";-1;-2}");
    PanelTestProject::setProperty(panel, "DefaultImage", "");
    // Both kinds of view are attached to the same panel, and each keeps its own count of loads.
    std::unique_ptr<WidgetPanelView> widgetView(panel->getInternalPanel()->createWidgetView());
    std::unique_ptr<GraphicPanelView> graphicView(panel->getInternalPanel()->createGraphicView());
    auto* widget = dynamic_cast<ImageWidgetPanelView*>(widgetView.get());
    auto* graphic = dynamic_cast<ImageGraphicPanelView*>(graphicView.get());
    graphicView->setModes(3);
    auto* item = static_cast<QGraphicsPixmapItem*>(graphic->getGraphicItem());

    struct Case
    {
        const char* matrix;
        std::string path;
        int loads;
        double scale;
    };
    // Stored as given, read expanded.
    const std::string redText = "${BASIC_PANELS_TEST_RED}";
    // Loads add up over the cases. Only the current path is remembered, so returning to red after
    // blue reads the file again, and going to the empty default counts as a load too. Blue is 30 x
    // 60 in a panel of 60 x 50, so its scale is min(60/30, 50/60) = 50/60.
    const Case cases[] = {
        {"1 1 1", redText, 1, 0.6},   // min(60/100, 50/50)
        {"1 1 1.5", redText, 1, 0.6}, // the same path: not read again
        {"1 1 -1.5", blue, 2, 50 / 60.0},
        {"1 1 0.5", redText, 3, 0.6},
        {"1 1 3", "", 4, 1.0}, // the default: nothing
    };
    for (const Case& c : cases)
    {
        send(panel, c.matrix);
        EXPECT_EQ(PanelTestProject::property(panel, "CurrentImage"), c.path) << c.matrix;
        EXPECT_EQ(widget->loads(), c.loads) << c.matrix;
        EXPECT_EQ(graphic->loads(), c.loads) << c.matrix;
        EXPECT_NEAR(item->scale(), c.scale, 1e-6) << c.matrix;
        // The picture is fitted to the panel and never the other way round.
        EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(60, 50)) << c.matrix;
    }
    send(panel, "1 1 1");
    // The pixmap keeps the size of the file; fitting is done by the item's scale alone.
    EXPECT_EQ(item->pixmap().size(), QSize(100, 50));
    send(panel, "1 1 -1.5");
    EXPECT_EQ(item->pixmap().size(), QSize(30, 60));
    EXPECT_EQ(item->pixmap().toImage().pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(graphicView->viewSize(), QSize(60, 50));
    qunsetenv("BASIC_PANELS_TEST_RED");
}

TEST_F(RangedPanelsTest, ImageNegativeValuesOnlyMatchDescendingBounds)
{
    PanelElement* panel = add("Image");
    struct Case
    {
        const char* list;
        const char* matrix;
        const char* shown;
    };
    // The order of the bounds matters here: 1 is found in 0 to 2 but not in 2 to 0, and -1.5 in -1
    // to -2 but not in -2 to -1. The Sound and Text panels match differently: there 1.5 is found
    // in 2 to 1, and -1.5 in -5 to 0.
    const Case cases[] = {
        {"{asc;-2;-1}", "1 1 -1.5", "default"},
        {"{desc;-1;-2}", "1 1 -1.5", "desc"},
        {"{asc;0;2}", "1 1 1", "asc"},
        {"{desc;2;0}", "1 1 1", "default"},
    };
    for (const Case& c : cases)
    {
        // Goes back to the default before each case, so an image matched earlier cannot pass for
        // the result of this one.
        PanelTestProject::setProperty(panel, "DefaultImage", "default");
        PanelTestProject::setProperty(panel, "RangedImages", c.list);
        send(panel, c.matrix);
        EXPECT_EQ(PanelTestProject::property(panel, "DefaultImage"), "default");
        // CurrentImage is not saved, so it is read from the engine property.
        EXPECT_EQ(panel->getPropertyValue("CurrentImage"), c.shown) << c.list;
    }
}

// Takes the place of the sound player for as long as it exists and notes paths instead of playing
// them. It installs itself when created and removes itself when destroyed, so only one should
// exist at a time.
class RecordingPlayer : public SoundPlayer
{
public:
    RecordingPlayer() { SoundPlayer::install(this); }
    ~RecordingPlayer() override { SoundPlayer::install(nullptr); }

    void play(const QString& path) override { played.push_back(path.toStdString()); }

    Names played;
};

TEST_F(RangedPanelsTest, SoundPlaysOncePerValueOnEntryOrOnExit)
{
    RecordingPlayer player;
    PanelElement* panel = add("Sound");
    PanelTestProject::setProperty(panel, "RangedSounds", "{a.wav;0;0.9}, {b.wav;2;1}");
    struct Case
    {
        const char* mode;
        Names played;
    };
    // Values 0.5, 0.5, 1.5 (descending bounds hold it), 5 (default, empty).
    const Case cases[] = {
        {"0", {"a.wav", "a.wav", "b.wav"}},
        {"1", {"a.wav", "a.wav", "b.wav"}},
    };
    for (const Case& c : cases)
    {
        PanelTestProject::setProperty(panel, "DefaultSound", "");
        PanelTestProject::setProperty(panel, "TriggerMode", c.mode);
        // Cleared after the settings are made, so that only the four values below count.
        player.played.clear();
        for (const char* matrix : {"1 1 0.5", "1 1 0.5", "1 1 1.5", "1 1 5"})
            send(panel, matrix);
        EXPECT_EQ(player.played, c.played) << c.mode;
    }

    // On exit the first value plays what was current until then.
    PanelTestProject::setProperty(panel, "DefaultSound", "d.wav");
    player.played.clear();
    send(panel, "1 1 0.5");
    send(panel, "1 1 7");
    EXPECT_EQ(player.played, (Names{"d.wav", "a.wav"}));
    EXPECT_EQ(panel->getPropertyValue("CurrentSound"), "d.wav");

    PanelTestProject::setProperty(panel, "TriggerMode", "0");
    player.played.clear();
    send(panel, "1 1 7");
    // Setting PlaySound plays the current sound once more without a new value, hence the second
    // d.wav.
    panel->getInternalPanel()->properties().get("PlaySound").set();
    EXPECT_EQ(player.played, (Names{"d.wav", "d.wav"}));
}

TEST_F(RangedPanelsTest, TextShowsTheRangeTextFormattedAndTheDefaultAtOnce)
{
    PanelElement* panel = add("Text");
    // A doubled semicolon stands for one semicolon inside the text, so the second entry reads
    // "cold;x" with the range -5 to 0.
    PanelTestProject::setProperty(panel, "RangedTexts", "{<b>Hot</b>;1;2}, {cold;;x;-5;0}");
    std::unique_ptr<WidgetPanelView> view(panel->getInternalPanel()->createWidgetView());
    auto* label = dynamic_cast<TextWidget*>(view->getWidget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label->wordWrap());

    send(panel, "1 1 1.5");
    EXPECT_EQ(label->text(), "<b>Hot</b>");
    // Formatted: narrower than the markup shown as plain text.
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(label->text());
    // Wrapping is turned off for the comparison, since a wrapped label's size hint need not be the
    // width of its text on one line.
    label->setWordWrap(false);
    EXPECT_LT(label->sizeHint().width(), plain.sizeHint().width());
    label->setWordWrap(true);

    send(panel, "1 1 -1.5");
    EXPECT_EQ(label->text(), "cold;x");
    send(panel, "1 1 -1.5");
    PanelTestProject::setProperty(panel, "DefaultText", "none");
    // The value -1.5 is still in the range of "cold;x", but the new default is shown at once and
    // stays until the next value.
    EXPECT_EQ(label->text(), "none");
    send(panel, "1 1 9");
    EXPECT_EQ(label->text(), "none");
    // The upper bound belongs to the range, so 2 still finds the first text.
    send(panel, "1 1 2");
    EXPECT_EQ(label->text(), "<b>Hot</b>");
    send(panel, "0 0");
    // An empty matrix leaves the last text in place instead of returning to the default.
    EXPECT_EQ(label->text(), "<b>Hot</b>");
}

} // namespace
} // namespace Bench
