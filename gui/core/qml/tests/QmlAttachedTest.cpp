// Attached properties, icons and the style-sheet loader.
#include "QmlTesting/QmlDocument.h"
#include "QmlWidgetsAndLayouts/QmlIcon.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"
#include "QmlWidgetsAndLayouts/QmlPlacementAttached.h"
#include "QmlWidgetsAndLayouts/QmlWidgetAttached.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{

using QmlTesting::LogCatcher;
using QmlTesting::QmlDocument;

// The checks read the built QWidget and not the attached objects, so a value that the document
// holds but nobody applies fails here.
TEST(QmlAttachedTest, DocumentValuesReachTheWidget)
{
    QmlDocument document("Attached.qml");
    // A failed load stops the test at once and prints what the loader logged, which is the only
    // clue left when no element exists to look up.
    ASSERT_TRUE(document.isLoaded()) << document.log().join('\n').toStdString();
    auto* frame = document.object<QWidget>("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pos(), QPoint(100, 0));
    EXPECT_EQ(frame->minimumWidth(), 40);
    EXPECT_EQ(frame->toolTip(), "tip");
    EXPECT_EQ(frame->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(frame->styleSheet(), "color: red");
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(frame->acceptDrops());

    // Flags shows its widget again once visible is set.
    auto* flags = qobject_cast<QmlFlags*>(
        qmlAttachedPropertiesObject<QmlFlags>(document.element<QObject>("frame"), false));
    // The lookup passes false for its create argument, so null here means that the document itself
    // attached no QmlFlags to the element.
    ASSERT_NE(flags, nullptr);
    flags->set_visible(true);
    EXPECT_FALSE(frame->isHidden());
}

TEST(QmlAttachedTest, GeometryKeepsWhatIsNotPositive)
{
    QmlFrame element;
    auto* geometry = new QmlGeometry(&element);
    // The attached object exists before the build and its setters run after it, so the test covers
    // changes to a live widget.
    element.build();
    QWidget* frame = element.typed();
    ASSERT_NE(frame, nullptr);
    frame->setGeometry(5, 7, 30, 20);

    // The rows build on each other, because nothing resets the widget between them. The last row
    // still expects x 100 from the first and y 9 and width 50 from the third, while its height
    // goes from 20 to 60. Moving or removing a row changes what the later ones must expect.
    const struct
    {
        int x, y, width, height;
        QRect expected;
    } steps[] = {
        {100, -1, -1, -1, QRect(100, 7, 30, 20)}, // y unset: only x moves
        {0, -1, -1, -1, QRect(100, 7, 30, 20)},   // x 0 keeps the current x
        {0, 9, 50, 0, QRect(100, 9, 50, 20)},
        {-3, -1, -1, 60, QRect(100, 9, 50, 60)},
    };
    for (const auto& s : steps)
    {
        geometry->set_x(s.x);
        geometry->set_y(s.y);
        geometry->set_width(s.width);
        geometry->set_height(s.height);
        // Compared after all four setters, so a row describes their joint result: in the third, x
        // 0 and height 0 leave 100 and 20 as they were, while y and width become 9 and 50.
        EXPECT_EQ(frame->geometry(), s.expected)
            << s.x << "," << s.y << " " << s.width << "x" << s.height;
    }
}

TEST(QmlAttachedTest, AttachedToANonWrapperStaysInert)
{
    QObject plain;
    auto* geometry = new QmlGeometry(&plain);
    auto* meta = new QmlMeta(&plain);
    // The setters must also cope with an owner that is a bare QObject: the calls return, no target
    // appears and the owner's name stays empty.
    geometry->set_x(10);
    meta->set_objName("name");
    EXPECT_EQ(geometry->target(), nullptr);
    EXPECT_TRUE(plain.objectName().isEmpty());

    // Geometry on an action: the object is no widget.
    QmlAction action;
    auto* onAction = new QmlGeometry(&action);
    // Building first gives the action its object, so the null target below cannot be put down to
    // an element that is not built yet.
    action.build();
    EXPECT_EQ(onAction->target(), nullptr);
}

// Paints one solid image per colour, so a single pixel of an icon tells which file it came from.
class QmlIconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs on missing
        // images.
        ASSERT_TRUE(_dir.isValid());
        for (const auto& colour : {"red", "green", "blue", "yellow", "cyan"})
        {
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(QColor(colour));
            // QImage::save picks the format from the suffix, which path() adds: "red" becomes
            // red.png in the temporary directory.
            ASSERT_TRUE(image.save(path(colour)));
        }
    }

    QString path(const QString& colour) const { return _dir.filePath(colour + ".png"); }

    // Each test has its own fixture, so the images last until that test ends and are removed with
    // the directory.
    QTemporaryDir _dir;
};

TEST_F(QmlIconTest, ToIconAddsTheGivenImagesOnly)
{
    using Images = std::map<std::pair<QIcon::Mode, QIcon::State>, QString>;
    const struct
    {
        const char* name;
        // The lambdas capture the fixture for path(), as the files' directory is only known at run
        // time.
        std::function<void(QmlIcon&)> describe;
        Images expected; // the colour of each mode and state that has its own image
    } cases[] = {
        {"all only",
         [this](QmlIcon& i) { i.set_all(path("red")); },
         {{{QIcon::Normal, QIcon::On}, "red"}, {{QIcon::Normal, QIcon::Off}, "red"}}},
        {"normal on both sub-icons",
         [this](QmlIcon& i)
         {
             // The more specific image wins: with red for all, green for on and blue for off, red
             // must show up in neither state.
             i.set_all(path("red"));
             i.getOn()->set_normal(path("green"));
             i.getOff()->set_normal(path("blue"));
         },
         {{{QIcon::Normal, QIcon::On}, "green"}, {{QIcon::Normal, QIcon::Off}, "blue"}}},
        {"extra modes",
         [this](QmlIcon& i)
         {
             // The general image fills only the Normal mode, in both states. Yellow and cyan then
             // add one entry each, which gives four images in all and none for Selected.
             i.set_all(path("red"));
             i.getOn()->set_active(path("yellow"));
             i.getOff()->set_disabled(path("cyan"));
             i.getOn()->set_selected(QString()); // empty adds nothing
         },
         {{{QIcon::Normal, QIcon::On}, "red"},
          {{QIcon::Normal, QIcon::Off}, "red"},
          {{QIcon::Active, QIcon::On}, "yellow"},
          {{QIcon::Disabled, QIcon::Off}, "cyan"}}},
        {"nothing", [](QmlIcon&) {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QmlIcon description;
        c.describe(description);
        const QIcon icon = description.toIcon();
        EXPECT_EQ(icon.isNull(), c.expected.empty());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled})
        {
            for (QIcon::State state : {QIcon::On, QIcon::Off})
            {
                const auto found = c.expected.find({mode, state});
                const bool own = found != c.expected.end();
                // QIcon falls back to another mode's image when asked for a missing one, so a
                // pixmap alone proves nothing. The list of available sizes is empty unless this
                // exact mode and state has an image.
                EXPECT_EQ(!icon.availableSizes(mode, state).isEmpty(), own) << mode << "/" << state;
                if (own)
                {
                    // The icon is asked for the images' own 4x4 size, and every pixel of an image
                    // has the same colour, so (1, 1) stands for the whole.
                    EXPECT_EQ(icon.pixmap(QSize(4, 4), mode, state).toImage().pixelColor(1, 1),
                              QColor(found->second))
                        << mode << "/" << state;
                }
            }
        }
    }
    EXPECT_TRUE(QmlIcon::toIcon(nullptr).isNull());
}

TEST(QmlStyleSheetTest, LoadTextFileReadsUtf8OrWarns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString css = dir.filePath("style.css");
    QFile file(css);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal's bytes go to disk unchanged. Each accented letter takes two bytes in UTF-8, so
    // a loader that read Latin-1 would return two characters for it and fail the comparison.
    file.write(u8"QLabel { font-family: \"D\u00e9j\u00e0\"; }");
    // Closing writes out the buffered bytes before the loader opens the same path.
    file.close();
    EXPECT_EQ(QmlStyleSheet::loadTextFile(css),
              QString::fromUtf8(u8"QLabel { font-family: \"D\u00e9j\u00e0\"; }"));

    // Catching starts after the successful load, so the single warning counted below can only come
    // from the missing file.
    LogCatcher catcher;
    const QString missing = dir.filePath("missing.css");
    EXPECT_TRUE(QmlStyleSheet::loadTextFile(missing).isEmpty());
    const QStringList warnings = catcher.messages().filter("warning: ");
    ASSERT_EQ(warnings.size(), 1);
    // Only the start of the message is fixed, and whatever follows the exclamation mark is free to
    // differ.
    EXPECT_TRUE(warnings.first().startsWith("warning: Couldn't load file " + missing + "!"))
        << warnings.first().toStdString();
}

} // namespace
