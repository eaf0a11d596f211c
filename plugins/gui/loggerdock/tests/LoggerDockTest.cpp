// The logger dock: messages of the project's loggers reach the list at the
// dock's ticks, which the tests drive themselves (the dock's own timer only
// runs while a test spins the event loop, and none does).
#include "Bench/LoggerDock.h"

#include "Bench/Testing/DockTestWindow.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/DateTime.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

namespace Bench
{
namespace
{

class LoggerDockTest : public ::testing::Test
{
protected:
    QListWidget& list() const { return *dock->findChild<QListWidget*>("logwidget"); }
    void tick() { ASSERT_TRUE(QMetaObject::invokeMethod(dock.get(), "onTimeout")); }

    // Through the engine's logger and the script engine's, in turn.
    void log(int count, const std::string& prefix = "m")
    {
        for (int i = 0; i < count; ++i)
            Poco::Logger::get(i % 2 ? "Lua" : "Weft").information(prefix + std::to_string(_next++));
    }

    // The texts of the list, without the time in front.
    QStringList texts() const
    {
        QStringList shown;
        for (int row = 0; row < list().count(); ++row)
        {
            const QString line = list().item(row)->text();
            shown.append(line.startsWith("lost") ? line : line.mid(line.indexOf(": ") + 2));
        }
        return shown;
    }

    static QStringList numbered(int first, int last, const QString& prefix = "m")
    {
        QStringList lines;
        for (int i = first; i <= last; ++i)
            lines.append(prefix + QString::number(i));
        return lines;
    }

    QAction& action(const QString& text) const
    {
        for (QAction* action : dock->findChildren<QAction*>())
        {
            if (action->text() == text)
                return *action;
        }
        throw std::runtime_error("no action " + text.toStdString());
    }

    Testing::TestProject project{"LoggerDockTest"};
    std::unique_ptr<LoggerDock> dock = std::make_unique<LoggerDock>();

private:
    int _next = 0;
};

TEST_F(LoggerDockTest, AFloodWithinOneTickShowsSixtyLinesAndAMarker)
{
    log(100);
    tick();
    EXPECT_EQ(texts(), numbered(0, 59) << "lost data...");

    // The messages after the tick appear normally.
    log(2);
    tick();
    EXPECT_EQ(texts().mid(61), numbered(100, 101));
}

TEST_F(LoggerDockTest, TheListKeepsTheLast201LinesInOrder)
{
    for (int shown = 0; shown < 250; shown += 50)
    {
        log(50);
        tick();
    }
    EXPECT_EQ(texts(), numbered(49, 249));
}

TEST_F(LoggerDockTest, ClearEmptiesTheListButNotTheQueue)
{
    log(3);
    tick();
    log(1);
    action("Clear").trigger();
    EXPECT_EQ(list().count(), 0);
    tick();
    EXPECT_EQ(texts(), numbered(3, 3));
}

// A POSIX rule, so that no zone file is needed: one hour east of UTC.
class LocalTimeZone
{
public:
    explicit LocalTimeZone(const char* zone)
    {
        if (const char* before = std::getenv("TZ"))
            _before = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (_before.empty())
            unsetenv("TZ");
        else
            setenv("TZ", _before.c_str(), 1);
        tzset();
    }

private:
    std::string _before;
};

TEST_F(LoggerDockTest, ALineStartsWithTheLocalTimeAndKeepsTheTextWhole)
{
    LocalTimeZone zone("CET-1");
    Poco::Message message("test", "a <b>text</b> & more\nsecond line", Poco::Message::PRIO_WARNING);
    message.setTime(Poco::DateTime(2021, 1, 15, 23, 59, 59, 999).timestamp());
    Poco::Logger::get("Weft").log(message);
    tick();
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(list().item(0)->text(), "00:59:59.999: a <b>text</b> & more\nsecond line");
}

TEST_F(LoggerDockTest, AutoscrollFollowsOnlyWhileChecked)
{
    QScrollBar& bar = *list().verticalScrollBar();
    dock->resize(300, 150);
    dock->show();
    log(50);
    tick();
    log(50);
    tick();
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), bar.maximum());

    bar.setValue(0);
    action("Autoscroll").setChecked(false);
    log(10);
    tick();
    EXPECT_EQ(bar.value(), 0);

    // Checking it again scrolls nothing until lines arrive.
    action("Autoscroll").setChecked(true);
    tick();
    EXPECT_EQ(bar.value(), 0);
    log(1);
    tick();
    EXPECT_EQ(bar.value(), bar.maximum());
}

TEST_F(LoggerDockTest, CopyPutsTheSelectedLinesInListOrder)
{
    log(5);
    tick();
    for (int row : {3, 0, 1})
        list().item(row)->setSelected(true);
    QApplication::clipboard()->setText("before");
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::sendEvent(&list(), &copy));
    EXPECT_EQ(QApplication::clipboard()->text(), list().item(0)->text() + "\n" +
                                                     list().item(1)->text() + "\n" +
                                                     list().item(3)->text() + "\n");

    // With nothing selected the clipboard keeps what it had.
    list().clearSelection();
    QApplication::clipboard()->setText("kept");
    EXPECT_TRUE(QApplication::sendEvent(&list(), &copy));
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST_F(LoggerDockTest, ADockGoneTakesNoMoreMessages)
{
    dock.reset();
    // A second dock sees only what is logged after it came.
    log(1, "before");
    dock = std::make_unique<LoggerDock>();
    log(1, "after");
    tick();
    EXPECT_EQ(texts(), QStringList{"after1"});
}

TEST_F(LoggerDockTest, Screenshot)
{
    Testing::DockTestWindow window;
    // The window owns the dock from here on.
    LoggerDock* shown = dock.release();
    window.window()->addDockWidget(Qt::BottomDockWidgetArea, shown);
    window.window()->resize(640, 300);
    window.window()->show();
    Poco::Logger::get("Weft").information("Flow 'Main' started");
    Poco::Logger::get("Lua").warning("Script panel Gauge: value out of range\nclamped to 100");
    Poco::Logger::get("Weft").error("Filter Reader: cannot open 'samples/run.csv'");
    ASSERT_TRUE(QMetaObject::invokeMethod(shown, "onTimeout"));
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    EXPECT_TRUE(shown->grab().save(QString(SCREENSHOT_FOLDER) + "/logger-dock.png"));
}

// A dock may go after the project; its channel is then closed, not detached.
TEST(LoggerDockLifetimeTest, ADockThatOutlivesTheProjectGoesQuietly)
{
    auto project = std::make_unique<Testing::TestProject>("LoggerDockLifetimeTest");
    auto dock = std::make_unique<LoggerDock>();
    project.reset();
    EXPECT_NO_THROW(dock.reset());
}

} // namespace
} // namespace Bench
