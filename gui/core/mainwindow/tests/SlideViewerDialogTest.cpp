// The slide show window without scripts: its bars and size hint for each
// status bar mode, the letterbox of the slide, status messages and their
// timer, "player" links (also to a slide that is not there, and after a
// nested window went), and the shown slide going away.
#include "Bench/SlideViewerDialog.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideView.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/Testing/WarningCapture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

// Drives a SlideViewerDialog over a project of three slides and checks its widgets, geometry,
// messages and links from outside, through public calls and child lookups. The fixture creates the
// slides at once but the window only on demand, because the window takes its bars and its state
// from project properties that a test sets first. closeWindow() drops the window, so that the next
// window() call builds one from changed properties. Resizes and links take effect through events,
// so tests run the event loop before they check the outcome. Rectangles are compared as text,
// which makes a failed comparison print its numbers.
std::string describe(const QRect& rect)
{
    return QString("(%1, %2, %3, %4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

// The window's own size hint is protected, as its base's is public.
QSize hint(const QWidget& window)
{
    // Access is checked against the reference's type, so this compiles through QWidget, while the
    // virtual call still reaches the viewer's own hint.
    return window.sizeHint();
}

// Googletest builds a new fixture for each test, so neither a window nor a property carries over
// from one test to the next.
class SlideViewerDialogTest : public ::testing::Test
{
protected:
    SlideViewerDialogTest()
    {
        // Three slides give a first, a middle and a last position, which next and previous treat
        // differently.
        for (const char* name : {"s0", "s1", "s2"})
            project->createSlide(name);
    }

    // Made once the project's properties are set.
    SlideViewerDialog& window()
    {
        // Only the first call, or the first after closeWindow(), builds a window. A property
        // changed between two calls reaches the window that already exists.
        if (!_window)
            _window = std::make_unique<SlideViewerDialog>();
        return *_window;
    }
    // A reference obtained from window() dangles after this call, so it has to be fetched again.
    void closeWindow() { _window.reset(); }

    // Mode 0 has no status bar, 1 the classic QStatusBar and 2 a minimal label. Call this before
    // window(), as the bars are chosen when the window is built.
    void setBars(const char* statusBar, bool buttons)
    {
        project->setProperty("StatusBar", statusBar);
        project->setProperty("SlideButtons", buttons ? "1" : "0");
    }
    SlideElement* slide(int index) const { return project->getSlide(index); }
    // Gives -1 when no slide is shown. It goes through window(), so it builds a window if there is
    // none.
    int shownIndex() { return window().currentSlide() ? window().currentSlide()->getIndex() : -1; }

    // Works for each status bar mode: the minimal label wins, then the classic bar is searched,
    // and without either the result is null.
    QLabel* statusLabel()
    {
        if (auto* minimal = window().findChild<QLabel*>("statusBarMinimal"))
            return minimal;
        auto* bar = window().findChild<QStatusBar*>("statusBar");
        // The message label is the one without the counter's text.
        for (QLabel* label : bar ? bar->findChildren<QLabel*>() : QList<QLabel*>())
            if (!label->text().startsWith("Slide "))
                return label;
        return nullptr;
    }

    Testing::TestProject project{"SlideViewerDialogTest"};

private:
    // Declared after the project so that it is destroyed first: the window must not outlive the
    // slides it shows.
    std::unique_ptr<SlideViewerDialog> _window;
};

TEST_F(SlideViewerDialogTest, BarsAndSizeHintFollowTheProject)
{
    struct Case
    {
        const char* statusBar;
        bool buttons;
        int width, height;
        bool classic, minimal;
    };
    // Each of the three modes meets both button settings. The slide sizes vary between the rows,
    // so that a hint with fixed numbers could not pass.
    const Case cases[] = {
        {"0", false, 800, 600, false, false}, {"0", true, 640, 480, false, false},
        {"1", false, 1024, 768, true, false}, {"1", true, 1024, 768, true, false},
        {"2", false, 1024, 768, false, true}, {"2", true, 300, 200, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("StatusBar ") + c.statusBar + (c.buttons ? " with" : " without") +
                     " buttons");
        setBars(c.statusBar, c.buttons);
        slide(0)->setProperty("width", std::to_string(c.width));
        slide(0)->setProperty("height", std::to_string(c.height));
        SlideViewerDialog& viewer = window();
        // QSize(-1, -1) is Qt's invalid size: without a slide there is nothing to derive a hint
        // from.
        EXPECT_EQ(hint(viewer), QSize(-1, -1));
        ASSERT_TRUE(viewer.setSlide(slide(0)));

        auto* classic = viewer.findChild<QStatusBar*>("statusBar");
        auto* navigation = viewer.findChild<QWidget*>("navbar");
        EXPECT_EQ(classic != nullptr, c.classic);
        EXPECT_EQ(viewer.findChild<QLabel*>("statusBarMinimal") != nullptr, c.minimal);
        EXPECT_EQ(navigation != nullptr, c.buttons);
        EXPECT_EQ(viewer.findChild<QProgressBar*>() != nullptr, c.classic);
        // Only the classic bar and the navigation bar add height. The minimal label lies over the
        // slide, so mode 2 without buttons gives exactly 1024 by 768.
        const int bars =
            (classic ? classic->height() : 0) + (navigation ? navigation->height() : 0);
        EXPECT_EQ(hint(viewer), QSize(c.width, c.height + bars));
        EXPECT_EQ(viewer.minimumSize(), hint(viewer));

        // Without the widgets they act on, the calls change nothing.
        viewer.setStatusMessage("busy", 3);
        viewer.setProgressBarEnabled(true);
        viewer.setProgressBarRange(0, 10);
        viewer.setProgressBarProgress(4);
        QLabel* label = statusLabel();
        // The text (none) stands for a missing label, so that one comparison covers all three
        // modes.
        EXPECT_EQ(label ? label->text() : QString("(none)"),
                  c.classic || c.minimal ? "busy" : "(none)");
        auto* progress = viewer.findChild<QProgressBar*>();
        // Here -1 means that there is no progress bar. The value 4 lies inside the range 0 to 10
        // set before, so an existing bar keeps it.
        EXPECT_EQ(progress ? progress->value() : -1, c.classic ? 4 : -1);
        // The next case needs bars of its own, and window() would otherwise hand back this window
        // with the old ones.
        closeWindow();
    }
}

TEST_F(SlideViewerDialogTest, ClassicBarCountsSlidesAndLiesAtTheBottom)
{
    setBars("1", true);
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    auto* bar = viewer.findChild<QStatusBar*>("statusBar");
    ASSERT_NE(bar, nullptr);
    // The pointer is kept for the rest of the test, so the later checks also show that the same
    // label is updated in place.
    QLabel* counter = nullptr;
    for (QLabel* label : bar->findChildren<QLabel*>())
        if (label->text().startsWith("Slide "))
            counter = label;
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), "Slide 1 of 3");

    viewer.show();
    // This must be larger than the 1024 by 768 slide plus both bars, or the minimum size would
    // hold the resize back. The size assertion below stops the test in that case.
    viewer.resize(1200, 900);
    QCoreApplication::processEvents();
    ASSERT_EQ(viewer.size(), QSize(1200, 900));
    auto* navigation = viewer.findChild<QWidget*>("navbar");
    // The bars are stacked from the bottom edge upwards over the full width: the status bar ends
    // at 900 and the navigation bar ends where the status bar starts.
    EXPECT_EQ(describe(bar->geometry()),
              describe(QRect(0, 900 - bar->height(), 1200, bar->height())));
    EXPECT_EQ(describe(navigation->geometry()),
              describe(QRect(0, bar->y() - navigation->height(), 1200, navigation->height())));
    // The slide is letterboxed above both bars.
    const int available = 900 - bar->height() - navigation->height();
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge that
    // may touch the bars.
    EXPECT_LE(viewer.findChild<SlideView*>()->geometry().bottom() + 1, available);

    viewer.gotoNextSlide();
    EXPECT_EQ(counter->text(), "Slide 2 of 3");
    project->createSlide("s3");
    // The total is checked only after the shown slide has changed too, so the test does not claim
    // that adding a slide is enough to move it from 3 to 4.
    slide(1)->setProperty("width", "800");
    EXPECT_EQ(counter->text(), "Slide 2 of 4");
}

TEST_F(SlideViewerDialogTest, MinimalLabelIsAsWideAsItsTextUpToTheWindow)
{
    setBars("2", false);
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    viewer.show();
    QLabel* label = statusLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());

    viewer.setStatusMessage("short");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->width(), label->sizeHint().width());
    viewer.setStatusMessage(QString(400, 'x'));
    // Checks the premise first: if the text did not want more room than the window has, the limit
    // on the label's width would not be put to the test.
    EXPECT_GT(label->sizeHint().width(), viewer.width());
    EXPECT_EQ(label->width(), viewer.width());

    // Over the bottom of the slide: the view keeps the whole height.
    viewer.resize(1024, 768);
    QCoreApplication::processEvents();
    // Rows count from 0, so the last row of a window 768 pixels high is 767.
    EXPECT_EQ(label->geometry().bottom(), 767);
    EXPECT_EQ(viewer.findChild<SlideView*>()->height(), 768);
}

TEST_F(SlideViewerDialogTest, SlideIsLetterboxedInTheWindow)
{
    setBars("0", false);
    struct Case
    {
        QSize window;
        QRect view;
    };
    // The slide of 1024 by 768 is scaled to the largest fit and centred. At 2000 by 768 the spare
    // width of 976 leaves 488 on each side, and at 1024 by 1000 the spare height of 232 leaves 116
    // above. At 1300 by 800 the height decides: the width 1066.67 is cut to 1066, and the offset
    // 116.67, taken from the uncut width, is cut to 116.
    const Case cases[] = {
        {{2000, 768}, {488, 0, 1024, 768}},
        {{1024, 1000}, {0, 116, 1024, 768}},
        {{1300, 800}, {116, 0, 1066, 800}},
    };
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    // None of the window sizes above goes below this minimum, so each resize can be carried out in
    // full.
    EXPECT_EQ(viewer.minimumSize(), QSize(1024, 768));
    viewer.show();
    for (const Case& c : cases)
    {
        viewer.resize(c.window);
        QCoreApplication::processEvents();
        ASSERT_EQ(viewer.size(), c.window);
        EXPECT_EQ(describe(viewer.findChild<SlideView*>()->geometry()), describe(c.view))
            << c.window.width() << " x " << c.window.height();
    }
}

TEST_F(SlideViewerDialogTest, SlideSizeChangesResizeTheWindowUnlessMaximized)
{
    setBars("0", false);
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    EXPECT_EQ(viewer.size(), QSize(1024, 768));
    // The window follows the slide downwards as well, and the height that was not touched stays
    // 768.
    slide(0)->setProperty("width", "900");
    EXPECT_EQ(viewer.size(), QSize(900, 768));

    viewer.setWindowState(Qt::WindowMaximized);
    // Read after the state change, since a platform may resize the window when it is maximized.
    const QSize maximized = viewer.size();
    slide(0)->setProperty("width", "800");
    // The lower limit still follows the slide, while the current size is left to the maximized
    // state.
    EXPECT_EQ(viewer.minimumSize(), QSize(800, 768));
    EXPECT_EQ(viewer.size(), maximized);
}

TEST_F(SlideViewerDialogTest, NavigationButtonsAndWindowStates)
{
    struct Case
    {
        const char* slideState;
        Qt::WindowStates states;
    };
    // The property is applied when the window is built, so each case closes its window before the
    // next state is set.
    const Case cases[] = {
        {"0", Qt::WindowNoState}, {"1", Qt::WindowMaximized}, {"2", Qt::WindowFullScreen}};
    for (const Case& c : cases)
    {
        project->setProperty("SlideState", c.slideState);
        EXPECT_EQ(window().windowState(), c.states) << c.slideState;
        closeWindow();
    }

    project->setProperty("SlideState", "0");
    SlideViewerDialog& viewer = window();
    // Starts on the middle slide, so that both directions have somewhere to go.
    ASSERT_TRUE(viewer.setSlide(slide(1)));
    viewer.show();
    QMap<QString, QPushButton*> buttons;
    for (QPushButton* button : viewer.findChild<QWidget*>("navbar")->findChildren<QPushButton*>())
        buttons[button->toolTip()] = button;
    // QMap returns its keys sorted, so this list is alphabetical and says nothing about the order
    // in the bar.
    ASSERT_EQ(buttons.keys(), QStringList({"Close demo", "Full Screen Mode", "Next Slide",
                                           "Previous Slide", "Show help"}));
    // Flat buttons without text: a missing icon leaves them invisible.
    for (QPushButton* button : buttons)
    {
        const QImage picture = button->icon().pixmap(QSize(16, 16)).toImage();
        EXPECT_FALSE(picture.isNull()) << button->toolTip().toStdString();
        // A pixmap can have the right size and still be fully transparent, so the loops look for
        // one pixel with some opacity and stop at the first.
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << button->toolTip().toStdString();
    }
    buttons["Next Slide"]->click();
    EXPECT_EQ(shownIndex(), 2);
    buttons["Previous Slide"]->click();
    // The second click is needed because the window stands on slide 2: the first leads to 1, this
    // one to 0.
    buttons["Previous Slide"]->click();
    EXPECT_EQ(shownIndex(), 0);
    buttons["Full Screen Mode"]->click();
    // The state is a set of flags and may hold others, such as the active one, so the single bit
    // is tested and not equality.
    EXPECT_TRUE(viewer.windowState() & Qt::WindowFullScreen);
    buttons["Full Screen Mode"]->click();
    EXPECT_FALSE(viewer.windowState() & Qt::WindowFullScreen);
    buttons["Show help"]->click();
    // The help window is a child of the viewer, so Qt destroys it together with the viewer.
    auto* help = viewer.findChild<QDialog*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    buttons["Close demo"]->click();
    EXPECT_FALSE(viewer.isVisible());
}

// A project shown full screen without buttons still has a way out: F11 (or
// Ctrl and the keypad's Enter) leaves full screen, and takes it back.
TEST_F(SlideViewerDialogTest, FullScreenWithoutButtonsIsLeftWithTheKeyboard)
{
    project->setProperty("SlideState", "2");
    project->setProperty("SlideButtons", "0");
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    viewer.show();
    QApplication::setActiveWindow(&viewer);
    // Qt matches window shortcuts only in the active window, so no key is sent before activation
    // is confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    EXPECT_EQ(viewer.findChild<QWidget*>("navbar"), nullptr);
    // Qt reports the keypad's key as Key_Enter with the keypad modifier, while the main keyboard's
    // is Key_Return, so both modifiers have to be sent.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_F11, Qt::NoModifier},
                {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier}};
    for (const auto& k : keys)
    {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        // Each pass leaves full screen and returns to it, so the next key starts from the same
        // state.
        ASSERT_TRUE(viewer.windowState() & Qt::WindowFullScreen);
        QTest::keyClick(&viewer, k.key, k.modifiers);
        EXPECT_FALSE(viewer.windowState() & Qt::WindowFullScreen);
        QTest::keyClick(&viewer, k.key, k.modifiers);
        EXPECT_TRUE(viewer.windowState() & Qt::WindowFullScreen);
    }
    project->setProperty("SlideButtons", "1");
}

TEST_F(SlideViewerDialogTest, WindowTakesTheSlidesStyleSheet)
{
    // The ID becomes the window's object name, which is what an ID selector such as #intro in a
    // style sheet is matched against.
    slide(0)->setProperty("StyleSheetID", "intro");
    slide(0)->setProperty("StyleSheet", "QLabel { color: red; }");
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    EXPECT_EQ(viewer.objectName(), "intro");
    // Only the end is compared, so the window may put rules of its own before the slide's.
    EXPECT_TRUE(viewer.styleSheet().endsWith("QLabel { color: red; }"))
        << viewer.styleSheet().toStdString();

    slide(0)->setProperty("StyleSheet", "QLabel { color: blue; }");
    EXPECT_TRUE(viewer.styleSheet().endsWith("QLabel { color: blue; }"));
    ASSERT_TRUE(viewer.setSlide(slide(1)));
    // The rules of the slide just left must not linger on one that has no sheet of its own.
    EXPECT_FALSE(viewer.styleSheet().contains("color: blue"));
}

TEST_F(SlideViewerDialogTest, StatusMessageTimerClearsTheMessage)
{
    setBars("1", false);
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    viewer.show();
    QLabel* label = statusLabel();
    ASSERT_NE(label, nullptr);
    auto* timer = label->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // A repeating timer would go on firing after its message is gone.
    EXPECT_TRUE(timer->isSingleShot());

    viewer.setStatusMessage("saved", 2);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "saved");
    EXPECT_TRUE(timer->isActive());
    // The duration is given in seconds and the interval in milliseconds, so 2 becomes 2000.
    EXPECT_EQ(timer->interval(), 2000);

    // A new message stops the timer; a new duration starts it again.
    viewer.setStatusMessage("still saving");
    EXPECT_FALSE(timer->isActive());
    viewer.setStatusMessage("almost", 5);
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());

    // An empty message hides the label at once.
    viewer.setStatusMessage(QString());
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(timer->isActive());

    // The timer's end clears the message.
    viewer.setStatusMessage("gone soon", 0);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([label] { return !label->isVisible(); }));
}

TEST_F(SlideViewerDialogTest, PlayerLinksAreFollowedFromTheEventLoop)
{
    struct Case
    {
        int from;
        const char* link;
        int to;
    };
    // A goto with a text that is no number ends at slide 0; starting from 1 tells this apart from
    // staying put. Next on the last slide stays at 2, and an unknown command or another scheme
    // leaves the slide alone.
    const Case cases[] = {
        {0, "player://goto/2", 2}, {1, "player://goto/abc", 0}, {2, "player://next", 2},
        {1, "player://next", 2},   {1, "player://previous", 0}, {1, "player://jump/2", 1},
        {1, "other://goto/2", 1},
    };
    SlideViewerDialog& viewer = window();
    for (const Case& c : cases)
    {
        ASSERT_TRUE(viewer.setSlide(slide(c.from)));
        QDesktopServices::openUrl(QUrl(c.link));
        // The slide must not change inside openUrl(): the code that opened the link gets to return
        // before its slide is replaced.
        EXPECT_EQ(shownIndex(), c.from) << c.link << ": followed at once";
        QCoreApplication::processEvents();
        EXPECT_EQ(shownIndex(), c.to) << c.link;
    }
}

TEST_F(SlideViewerDialogTest, LinkToAMissingSlideIsLoggedAndChangesNothing)
{
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(1)));
    // Created after the first slide is set, so only warnings caused by the link count towards the
    // one expected.
    Testing::WarningCapture warnings;
    QDesktopServices::openUrl(QUrl("player://goto/7"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownIndex(), 1);
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_NE(warnings.texts[0].find("goto slide 7"), std::string::npos) << warnings.texts[0];
    EXPECT_NE(warnings.texts[0].find("#7"), std::string::npos) << warnings.texts[0];

    // Asked directly, the failure is the caller's.
    EXPECT_THROW(viewer.setSlide(QString("nowhere")), Poco::NotFoundException);
    EXPECT_THROW(viewer.setSlideIndex(-1), Poco::NotFoundException);
    // The lookup has to fail before any state changes, so slide 1 is still shown after both
    // exceptions.
    EXPECT_EQ(shownIndex(), 1);
}

TEST_F(SlideViewerDialogTest, LinksGoBackToTheParentWhenANestedWindowCloses)
{
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(0)));
    {
        // While the nested window lives it receives the links, so goto/2 moves it and leaves its
        // parent on slide 0. The end of this scope destroys it, after which the parent must
        // receive them again.
        SlideViewerDialog nested(&viewer);
        ASSERT_TRUE(nested.setSlide(slide(0)));
        QDesktopServices::openUrl(QUrl("player://goto/2"));
        QCoreApplication::processEvents();
        EXPECT_EQ(nested.currentSlide(), slide(2));
        EXPECT_EQ(viewer.currentSlide(), slide(0));
        // The parent slide is the one shown by the parent window, and is null for a window without
        // a parent, as checked at the end.
        EXPECT_EQ(nested.parentSlide(), slide(0));
    }
    QDesktopServices::openUrl(QUrl("player://goto/1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer.currentSlide(), slide(1));
    EXPECT_EQ(viewer.parentSlide(), nullptr);
}

TEST_F(SlideViewerDialogTest, RemovingTheShownSlideClosesTheWindow)
{
    SlideViewerDialog& viewer = window();
    ASSERT_TRUE(viewer.setSlide(slide(1)));
    viewer.show();
    QSignalSpy closed(&viewer, &SlideViewerDialog::closed);
    // The window shows index 1. Removing the slide before it shifts the shown slide to index 0 and
    // must not disturb the window, so the same call made again below removes the shown slide
    // itself.
    project->removeSlide(slide(0));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(closed.count(), 0);

    project->removeSlide(slide(0));
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Must be null, as the slide it pointed to is no longer part of the project.
    EXPECT_EQ(viewer.currentSlide(), nullptr);
}

} // namespace
} // namespace Bench
