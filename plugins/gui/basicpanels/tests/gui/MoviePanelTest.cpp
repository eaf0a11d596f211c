// The Movie panel loaded from its plug-in: DefaultMovie and CurrentMovie,
// what is saved, the same path not restarting, a missing file left blank,
// and a two-frame GIF that plays.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/WidgetPanelView.h"

#include "Weft/Core/PropertyBag.h"

#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

// 2 x 2 pixels, a red frame then a blue one, 20 ms each, looping.
const unsigned char TwoFrameGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xf1, 0x00, 0x00, 0xff, 0x00, 0x00,
    0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53,
    0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04,
    0x04, 0x41, 0x10, 0x05, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x0c, 0xc3, 0x30, 0x05, 0x00, 0x3b};

// Drives the Movie panel through its properties alone, with no flow or tick, and reads the outcome
// from the QMovie held by the view's label. The constructor builds the panel and its view, then
// writes the GIF bytes into a temporary folder that lives as long as the fixture. Tests set a path
// with set() and look at the label straight after, because a changed path reaches the view without
// a further call.
class MoviePanelTest : public ::testing::Test
{
protected:
    MoviePanelTest()
    {
        plugin = project.loadPanels("BasicPanelsInternal", "3.6.0-dev1");
        panel = project.addPanel("Movie", "m")->getInternalPanel();
        view.reset(panel->createWidgetView());
        view->update(PanelBase::AllChanged);
        label = qobject_cast<QLabel*>(view->getWidget());
        gif = folder.filePath("two.gif");
        // The file object is local, so it is closed and its bytes are flushed when the constructor
        // ends, before a test body reads the path.
        QFile file(gif);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(TwoFrameGif), sizeof TwoFrameGif);
    }

    void set(const std::string& name, const QString& text)
    {
        panel->properties().get(name).deSerialize(text.toStdString());
    }
    std::string text(const std::string& name) const
    {
        return panel->properties().get(name).serialize();
    }

    PanelTestProject project{"MoviePanelTest"};
    PanelPluginElement* plugin = nullptr;
    PanelBase* panel = nullptr;
    std::unique_ptr<WidgetPanelView> view;
    QLabel* label = nullptr;
    QTemporaryDir folder;
    QString gif;
};

TEST_F(MoviePanelTest, TheWidgetIsAMovieWidget)
{
    ASSERT_TRUE(label);
    EXPECT_STREQ(label->metaObject()->className(), "Bench::MovieWidget");
}

// The link runs one way: setting DefaultMovie also sets CurrentMovie, while a new CurrentMovie
// leaves DefaultMovie alone. Only the default is serializable, so a movie chosen at run time is
// not saved.
TEST_F(MoviePanelTest, DefaultMovieSetsCurrentMovieAndOnlyItIsSaved)
{
    set("DefaultMovie", gif);
    EXPECT_EQ(text("CurrentMovie"), gif.toStdString());
    EXPECT_TRUE(panel->properties().get("DefaultMovie").isSerializable());
    EXPECT_FALSE(panel->properties().get("CurrentMovie").isSerializable());
    set("CurrentMovie", "/elsewhere.gif");
    EXPECT_EQ(text("DefaultMovie"), gif.toStdString());
}

TEST_F(MoviePanelTest, SamePathTwiceDoesNotRestart)
{
    set("CurrentMovie", gif);
    // The QMovie's address tells whether the movie was reloaded: the same object means it went on
    // playing.
    const QMovie* first = label->movie();
    ASSERT_TRUE(first);
    set("CurrentMovie", gif);
    // Even a request to update everything must not reload a path that has not changed.
    view->update(PanelBase::AllChanged);
    EXPECT_EQ(label->movie(), first);
    set("CurrentMovie", gif + "x");
    EXPECT_NE(label->movie(), first);
}

TEST_F(MoviePanelTest, MissingFileLeavesThePanelBlank)
{
    set("CurrentMovie", folder.filePath("missing.gif"));
    // A missing file still gives the label a QMovie, but an invalid one with a null pixmap, so
    // nothing is drawn.
    ASSERT_TRUE(label->movie());
    EXPECT_FALSE(label->movie()->isValid());
    EXPECT_TRUE(label->movie()->currentPixmap().isNull());
}

TEST_F(MoviePanelTest, TwoFrameGifPlays)
{
    set("DefaultMovie", gif);
    QMovie* movie = label->movie();
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->isValid());
    EXPECT_EQ(movie->state(), QMovie::Running);
    QSignalSpy frames(movie, &QMovie::frameChanged);
    std::set<QRgb> shown;
    // Waits at most 50 times 10 ms, far longer than the 40 ms of one loop, and stops as soon as
    // both colours were seen. qWait() runs the event loop, which the movie needs to change frames.
    for (int i = 0; i < 50 && shown.size() < 2; ++i)
    {
        QTest::qWait(10);
        if (!label->movie()->currentImage().isNull())
            shown.insert(label->movie()->currentImage().pixel(0, 0));
    }
    // Comparing the whole set also catches a wrong third colour, not just a missing one.
    EXPECT_EQ(shown, (std::set<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));
    // The spy was attached to a movie already running, so frames shown before that are not
    // counted.
    EXPECT_GE(frames.count(), 1);
}

} // namespace
} // namespace Bench
