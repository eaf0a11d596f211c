// The pop-up updater the main window owns, with a plain widget as its parent:
// the input blocker during a change, the "PopupLoader" busy window once the
// watchdog fired, and the "Property error" box. The change is FilterLatched's
// "Open" command, which waits on a latch that a timer on the GUI thread opens
// once it has looked at what is shown.
#include "Weft/Core/FilterManager.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PopupAsyncPropertyUpdater.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertySetters.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/CommandLatch.h"
#include "Bench/Testing/PinTestProject.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

// Member order matters here: block is created from engine, so engine comes first, and updater,
// declared last, is destroyed before the parent widget it points to.
class PopupAsyncPropertyUpdaterTest : public ::testing::Test
{
protected:
    PopupAsyncPropertyUpdaterTest() : block(engine.add(engine.flow(), "b", "FilterLatched"))
    {
        // Only a visible widget can grab mouse and keyboard, and the children of a hidden parent
        // stay hidden, so the grab checks need the parent shown.
        parent.show();
    }

    // Opens "Open" with the latch closed; look runs on the GUI thread during
    // the change until it returns true, then the latch opens.
    void openWhile(const std::function<bool()>& look,
                   const AsyncPropertyUpdater::Options& options = {})
    {
        // Closed before the change starts, so the command cannot finish before look has seen the
        // state in between.
        latch.close();
        QTimer ticker;
        // The timer fires inside the event handling that update keeps going while it waits. That
        // is how look can run on the GUI thread although update has not returned.
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&]
                         {
                             if (look())
                             {
                                 // Stopped before the latch opens, so look is not called again
                                 // while the change finishes. If look never returned true, the
                                 // latch would stay closed and the change would not end.
                                 ticker.stop();
                                 latch.open();
                             }
                         });
        ticker.start();
        // Returns only once the command is done. Until then the ticker, and the locals that its
        // lambda holds by reference, have to stay alive.
        updater.update(block, CommandPropertySetter(block->getProperty("Open")), options);
    }

    Testing::PinTestProject engine{"PopupAsyncPropertyUpdaterTest"};
    // Reached through the library file of the plug-in, so that the test controls the latch
    // FilterLatched waits on.
    Testing::CommandLatch latch{Testing::PinTestProject::pluginPath("1.0.0").toStdString()};
    FilterElement* block;
    QWidget parent;
    PopupAsyncPropertyUpdater updater{&parent};
};

TEST_F(PopupAsyncPropertyUpdaterTest, AShortChangeOnlyBlocksInput)
{
    // A minute is far longer than the change takes, so the watchdog cannot fire and no busy window
    // may appear.
    updater.setWatchdogTimeout(60000);
    QWidget* blocker = nullptr;
    // Starts with the value the test does not want, as does grabbed, so a look that never ran
    // makes the test fail.
    bool busyWindow = true;
    bool grabbed = false;
    openWhile(
        [&]
        {
            blocker = updater.getPopup();
            busyWindow = parent.findChild<QWidget*>("PopupLoader") != nullptr;
            grabbed = QWidget::mouseGrabber() == blocker && QWidget::keyboardGrabber() == blocker;
            return true;
        });
    // Checked first, because with no blocker and no grabber both sides of the comparison above
    // would be null and grabbed would still be true.
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(busyWindow);
    EXPECT_TRUE(grabbed);
    // When update returns, the pop-up is gone and both grabs are released. A grab left behind
    // would keep input from the rest of the application.
    EXPECT_EQ(updater.getPopup(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(updater.parentWidget(), &parent);
}

TEST_F(PopupAsyncPropertyUpdaterTest, ALateChangeShowsTheBusyWindowWithItsTexts)
{
    struct Case
    {
        const char* what;
        QString title;
        QString text;
        QString expectedTitle;
        QString expectedText;
    };
    // An empty title or text selects the default, which names the property. The second row spells
    // out both defaults.
    const Case cases[] = {
        {"given texts", "Opening", "Opening the device", "Opening", "Opening the device"},
        {"default texts", "", "", "Updating property",
         "<html>" + QCoreApplication::applicationName() +
             " is busy updating property <b>Open</b>.<br/>Please wait."},
    };
    // Short enough to fire while the latch still holds the command back.
    updater.setWatchdogTimeout(5);
    for (const Case& c : cases)
    {
        AsyncPropertyUpdater::Options options;
        options.title = c.title;
        options.text = c.text;
        QString title, text, windowTitle;
        bool window = false, grabbed = false, busy = false;
        openWhile(
            [&]
            {
                QWidget* loader = parent.findChild<QWidget*>("PopupLoader");
                // Until the watchdog has fired there is just the input blocker. Returning false
                // leaves the latch closed and looks again at the next tick.
                if (!loader)
                    return false;
                title = loader->findChild<QLabel*>("title")->text();
                text = loader->findChild<QLabel*>("text")->text();
                windowTitle = loader->windowTitle();
                // By now getPopup returns the busy window in place of the blocker, and the next
                // check expects both grabs to have moved to it.
                window = loader->isWindow() && loader == updater.getPopup() &&
                         (loader->windowFlags() & Qt::FramelessWindowHint);
                grabbed = QWidget::mouseGrabber() == loader && QWidget::keyboardGrabber() == loader;
                const auto* bar = loader->findChild<QProgressBar*>();
                // A progress bar whose minimum and maximum are both 0 shows a busy indicator
                // without a percentage.
                busy = bar && bar->maximum() == 0;
                return true;
            },
            options);
        EXPECT_EQ(title, c.expectedTitle) << c.what;
        EXPECT_EQ(text, c.expectedText) << c.what;
        // The window title names the property in both cases. The title in the options changes only
        // the label inside the window.
        EXPECT_EQ(windowTitle, "Updating property 'Open'") << c.what;
        EXPECT_TRUE(window) << c.what;
        EXPECT_TRUE(grabbed) << c.what;
        EXPECT_TRUE(busy) << c.what;
        EXPECT_EQ(parent.findChild<QWidget*>("PopupLoader"), nullptr) << c.what;
        EXPECT_EQ(updater.getPopup(), nullptr) << c.what;
    }
}

TEST_F(PopupAsyncPropertyUpdaterTest, SafeUpdateShowsTheErrorOnceThePopupIsGone)
{
    Testing::AnsweringPresenter presenter;
    // Makes the "Open" command fail with this text. The angle brackets show where the text is
    // escaped for HTML and where it is passed on as it is.
    block->setProperty("Failure", "device <busy>");
    // Starts as a non-null pointer, so the null expected below proves both that the answer
    // function ran and that the pop-up had gone by then.
    QWidget* popupAtTheBox = &parent;
    presenter.answer(
        [&](QDialog&)
        {
            popupAtTheBox = updater.getPopup();
            return 0;
        });
    EXPECT_FALSE(updater.safeUpdate(block, CommandPropertySetter(block->getProperty("Open"))));
    ASSERT_EQ(presenter.presented().size(), 1u);
    const auto& box = presenter.presented().front();
    EXPECT_EQ(box.title, "Property error");
    // The box shows rich text, so the message has to be escaped, or the word in angle brackets
    // would be taken for a tag.
    EXPECT_EQ(box.text, "<html>An error occurred when updating property <b>Open</b>:<br/>"
                        "I/O error: device &lt;busy&gt;");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons.size(), 1);
    EXPECT_EQ(box.parent, &parent);
    EXPECT_EQ(popupAtTheBox, nullptr);

    // With an error text the caller shows it: no box.
    QString error;
    EXPECT_FALSE(updater.update(block, CommandPropertySetter(block->getProperty("Open")), error));
    // Plain text, with neither the HTML around it nor the escaping.
    EXPECT_EQ(error, "I/O error: device <busy>");
    // Still the one box from safeUpdate.
    EXPECT_EQ(presenter.presented().size(), 1u);
}

TEST_F(PopupAsyncPropertyUpdaterTest, ANestedChangeGivesTheInputBackToTheOneAroundIt)
{
    // Keeps the busy window out of the test, so getPopup returns the blocker of whichever change
    // is innermost.
    updater.setWatchdogTimeout(60000);
    FilterElement* inner = engine.add(engine.flow(), "c", "FilterLatched");
    QWidget* outerBlocker = nullptr;
    QWidget* innerBlocker = nullptr;
    bool innerGrabbed = false;
    bool outerGrabbedAgain = false;
    latch.close();
    // Fires once the outer update handles events. The second timer is queued before the inner
    // update starts and so fires inside that one, where the inner blocker is in place.
    QTimer::singleShot(0,
                       [&]
                       {
                           outerBlocker = updater.getPopup();
                           QTimer::singleShot(0,
                                              [&]
                                              {
                                                  innerBlocker = updater.getPopup();
                                                  innerGrabbed =
                                                      QWidget::mouseGrabber() == innerBlocker;
                                                  // Lets the outer command finish, and then the inner
                                                  // one that waits behind it on the worker.
                                                  latch.open();
                                              });
                           // Waits behind the outer change on the worker.
                           updater.update(inner, CommandPropertySetter(inner->getProperty("Open")));
                           // The outer update is still on the call stack below this lambda and
                           // cannot return before it, even if its command is already done. Its
                           // blocker must therefore be the current one again and hold both grabs.
                           outerGrabbedAgain = updater.getPopup() == outerBlocker &&
                                               QWidget::mouseGrabber() == outerBlocker &&
                                               QWidget::keyboardGrabber() == outerBlocker;
                       });
    updater.update(block, CommandPropertySetter(block->getProperty("Open")));
    ASSERT_NE(outerBlocker, nullptr);
    EXPECT_NE(innerBlocker, nullptr);
    // Each change has a blocker of its own, so ending the inner one cannot take away the outer
    // one's.
    EXPECT_NE(innerBlocker, outerBlocker);
    EXPECT_TRUE(innerGrabbed);
    EXPECT_TRUE(outerGrabbedAgain);
    EXPECT_EQ(updater.getPopup(), nullptr);
}

} // namespace
} // namespace Bench
