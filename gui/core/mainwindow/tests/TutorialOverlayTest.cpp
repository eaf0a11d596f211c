// A fixture tutorial played over a plain window with buttons: clicks let
// through or not, shortcuts held back, steps that move on by themselves, the
// bubble's placement and dragging, and the end of the tutorial.
#include "Bench/TutorialOverlayWidget.h"

#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace Bench
{
namespace
{

// Runs the event loop until the condition holds; false after ten seconds.
bool eventually(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// The three lookups a tutorial asks the main window for.
class WindowLookups : public QObject
{
    Q_OBJECT

public:
    explicit WindowLookups(QWidget* window) : _window(window) {}

    Q_INVOKABLE QWidget* getWidgetByObjectName(const QString& name) const
    {
        return _window->findChild<QWidget*>(name);
    }
    Q_INVOKABLE QObject* getQuickItemByObjectName(const QString&) const { return nullptr; }
    Q_INVOKABLE QRect getObjectAbsoluteGeometry(QObject* object) const
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return QRect();
        return QRect(widget->mapTo(_window, QPoint(0, 0)), widget->size());
    }

private:
    QWidget* _window;
};

class TutorialOverlayTest : public ::testing::Test
{
protected:
    TutorialOverlayTest()
    {
        _window.resize(800, 600);
        auto* central = new QWidget(&_window);
        central->setObjectName("centralView");
        _window.setCentralWidget(central);
        addButton("usableButton", QRect(40, 40, 120, 40));
        addButton("blockedButton", QRect(240, 40, 120, 40));
        addButton("sideButton", QRect(10, 280, 80, 40));
        _engine.rootContext()->setContextProperty("MainWindowHelper", &_lookups);
        _overlay = new TutorialOverlayWidget(&_engine, &_window);
        _overlay->hide();
        auto* save = new QShortcut(QKeySequence("Ctrl+S"), &_window);
        save->setContext(Qt::ApplicationShortcut);
        QObject::connect(save, &QShortcut::activated, [this] { ++_saves; });
        // The main window's Escape ends a running tutorial.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &_window);
        escape->setContext(Qt::ApplicationShortcut);
        QObject::connect(escape, &QShortcut::activated, _overlay,
                         &TutorialOverlayWidget::unloadTutorial);
        _window.show();
        _window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&_window));
        _overlay->setGeometry(_window.rect());
    }

    void addButton(const char* name, const QRect& geometry)
    {
        auto* button = new QPushButton(name, _window.centralWidget());
        button->setObjectName(name);
        button->setGeometry(geometry.translated(0, -_window.centralWidget()->y()));
        QObject::connect(button, &QPushButton::clicked, [this, name] { ++_clicks[name]; });
    }

    void start()
    {
        _overlay->loadTutorial(QUrl::fromLocalFile(TUTORIAL_DATA_FOLDER "/fixture.qml"));
        ASSERT_NE(root(), nullptr) << _overlay->errors().size();
        waitForStep(0);
    }

    QQuickItem* root() const { return _overlay->rootObject(); }
    QQuickItem* named(const char* name) const { return root()->findChild<QQuickItem*>(name); }
    int step() const { return root()->property("currentStepIdx").toInt(); }

    // The step is current and its bubble placed.
    void waitForStep(int index)
    {
        ASSERT_TRUE(eventually(
            [&]
            { return step() == index && (index < 0 || root()->property("bubbleReady").toBool()); }))
            << "step " << step() << " instead of " << index;
    }

    void next() { QMetaObject::invokeMethod(root(), "next"); }

    void clickWindowAt(const QPoint& position)
    {
        QTest::mouseClick(_window.windowHandle(), Qt::LeftButton, Qt::NoModifier, position);
    }

    QPoint centreOf(const char* name) const
    {
        QWidget* widget = _window.findChild<QWidget*>(name);
        return _lookups.getObjectAbsoluteGeometry(widget).center();
    }

    void pressEscape() { QTest::keyClick(&_window, Qt::Key_Escape); }

    QMainWindow _window;
    WindowLookups _lookups{&_window};
    QQmlEngine _engine;
    TutorialOverlayWidget* _overlay = nullptr;
    std::map<std::string, int> _clicks;
    int _saves = 0;
};

TEST_F(TutorialOverlayTest, UsableStepLetsClicksThroughOnlyInsideTheHighlight)
{
    start();
    clickWindowAt(centreOf("usableButton"));
    EXPECT_EQ(_clicks["usableButton"], 1);
    clickWindowAt(centreOf("blockedButton"));
    EXPECT_EQ(_clicks["blockedButton"], 0);

    next();
    waitForStep(1);
    clickWindowAt(centreOf("blockedButton"));
    clickWindowAt(centreOf("usableButton"));
    EXPECT_EQ(_clicks["blockedButton"], 0);
    EXPECT_EQ(_clicks["usableButton"], 1);
}

TEST_F(TutorialOverlayTest, ShortcutsWaitUntilEscapeEndsTheTutorial)
{
    start();
    EXPECT_TRUE(_overlay->isVisible());
    QTest::keyClick(&_window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(_saves, 0);
    pressEscape();
    ASSERT_TRUE(eventually([&] { return !_overlay->isVisible(); }));
    EXPECT_EQ(_overlay->rootObject(), nullptr);
    QTest::keyClick(&_window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(_saves, 1);
}

TEST_F(TutorialOverlayTest, DelayedStepMovesOnByItself)
{
    start();
    next();
    waitForStep(1);
    next();
    ASSERT_TRUE(eventually([&] { return step() == 3; }));
}

TEST_F(TutorialOverlayTest, SmartPlacementTakesTheStrictlyLargestSide)
{
    start();
    for (int i = 0; i < 3; ++i)
        next();
    // The button sits at the left edge: the free area to its right wins.
    waitForStep(3);
    QQuickItem* bubble = named("bubble");
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->x(), 10 + 80 + 20);
    EXPECT_TRUE(named("bubbleArrow")->isVisible());
    EXPECT_EQ(root()->property("arrowSide").toString(), "left");
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(_overlay->grabFramebuffer().save(SCREENSHOT_FOLDER "/tutorial-overlay.png"));

    // A name that finds nothing highlights a point at the origin: the areas
    // right and below tie, so the bubble is not placed.
    next();
    ASSERT_TRUE(eventually([&] { return step() == 4; }));
    QTest::qWait(100);
    EXPECT_FALSE(root()->property("bubbleReady").toBool());
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(TutorialOverlayTest, DraggedBubbleStaysWhereDroppedWithoutArrow)
{
    start();
    QQuickItem* bubble = named("bubble");
    const QPoint grip = bubble->mapToScene(QPointF(20, 10)).toPoint();
    const QPointF before = bubble->position();
    QWindow* window = _window.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grip);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(window, grip + QPoint(10 * i, 8 * i));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grip + QPoint(100, 80));
    EXPECT_TRUE(root()->property("bubbleMoved").toBool());
    const QPointF dropped = bubble->position();
    EXPECT_NE(dropped, before);
    // The placement timers keep running; the bubble stays.
    QTest::qWait(150);
    EXPECT_EQ(bubble->position(), dropped);
    EXPECT_FALSE(named("bubbleArrow")->isVisible());
}

TEST_F(TutorialOverlayTest, AfterTheLastStepTheWindowStaysDimmedUntilEscape)
{
    start();
    for (int i = 0; i < 6; ++i)
        next();
    waitForStep(-1);
    EXPECT_TRUE(_overlay->isVisible());
    EXPECT_FALSE(named("bubble")->isVisible());
    clickWindowAt(centreOf("usableButton"));
    EXPECT_EQ(_clicks["usableButton"], 0);
    pressEscape();
    ASSERT_TRUE(eventually([&] { return !_overlay->isVisible(); }));
    clickWindowAt(centreOf("usableButton"));
    EXPECT_EQ(_clicks["usableButton"], 1);
}

} // namespace
} // namespace Bench

#include "TutorialOverlayTest.moc"
