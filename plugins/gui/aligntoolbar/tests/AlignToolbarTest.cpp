// The alignment tool bar loaded through the project's GUI plug-in element
// into the application's own main window, on the blocks of a flow and on
// items of the test's own in the scene the window edits: its actions, their
// shortcuts with no translation loaded, one undo step per click, what it
// leaves alone, and a failing move.
#include "Bench/Testing/PinTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/GraphicItemPainter.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/ResizeableItem.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <Poco/SharedLibrary.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsRectItem>
#include <QImage>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <QUndoView>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Bench
{
namespace
{

QString pluginFile(const char* name)
{
    return QCoreApplication::applicationDirPath() + "/BenchPlugin" + name +
           "-" QB_BENCH_VERSION ".so";
}

// A movable rectangle without a pen, selected, in the scene. The window
// does not hear of it: an item that stands for no element would otherwise
// leave the window's selection empty, which the window answers by
// selecting the edited flow in the scene instead.
template <class Item> Item* addRect(QGraphicsScene* scene, const QRectF& bounds)
{
    auto* item = new Item(QRectF(QPointF(0, 0), bounds.size()));
    item->setPen(Qt::NoPen);
    item->setPos(bounds.topLeft());
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    const QSignalBlocker quiet(scene);
    scene->addItem(item);
    item->setSelected(true);
    return item;
}

// Defined here, outside the GUI core and the plug-in: the plug-in finds the
// interface through its own cast.
class ResizeableRect : public QGraphicsRectItem, public ResizeableItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    void resizeItem(const QSizeF& outerSize) override
    {
        told.push_back(outerSize);
        setRect(QRectF(rect().topLeft(), outerSize));
    }
    std::vector<QSizeF> told;
};

// Refuses every move once stuck.
class FailingRect : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    void stick()
    {
        setFlag(ItemSendsGeometryChanges);
        _stuck = true;
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        if (_stuck && change == ItemPositionChange)
            throw Poco::IllegalStateException("the item is stuck");
        return QGraphicsRectItem::itemChange(change, value);
    }

private:
    bool _stuck = false;
};

class AlignToolbarTest : public ::testing::Test
{
protected:
    AlignToolbarTest()
    {
        plugin = load("AlignToolbar");
        toolBar = window.findChild<QToolBar*>("AlignToolbar");
        a = project.add(project.flow(), "A");
        b = project.add(project.flow(), "B");
        c = project.add(project.flow(), "C");
        a->setPosition(QPoint(0, 0));
        b->setPosition(QPoint(300, 120));
        c->setPosition(QPoint(120, 300));
        window.setEditingElement(project.flow());
        stack.clear();
    }

    ~AlignToolbarTest() override
    {
        for (PanelPluginElement* loaded : plugins)
            loaded->unload();
    }

    PanelPluginElement* load(const char* name)
    {
        PanelPluginElement* element = project.project()->createPanelPlugin(
            name, Weft::Core::ComponentVersion(QB_BENCH_VERSION));
        element->setPath(pluginFile(name));
        element->load();
        plugins.push_back(element);
        return element;
    }

    QAction* action(const QString& text) const
    {
        for (QAction* candidate : toolBar->actions())
            if (candidate->text() == text)
                return candidate;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    QGraphicsScene* scene() const { return window.getCurrentScene(); }
    QGraphicsItem* item(ElementBase* element) const
    {
        return window.getCurrentBuilderScene()->itemFromElement(element);
    }
    void selectBlocks(const QList<FilterElement*>& blocks)
    {
        for (FilterElement* block : blocks)
            item(block)->setSelected(true);
    }
    std::vector<QPoint> positions() const
    {
        return {a->getPosition(), b->getPosition(), c->getPosition()};
    }

    Testing::PinTestProject project{"AlignToolbarTest"};
    Testing::AnsweringPresenter presenter;
    ScopedDialogPresenter scoped{presenter};
    MainWindow window{project.project(), nullptr};
    QUndoStack& stack = window.undoStack();
    std::vector<PanelPluginElement*> plugins;
    PanelPluginElement* plugin = nullptr;
    QToolBar* toolBar = nullptr;
    FilterElement* a = nullptr;
    FilterElement* b = nullptr;
    FilterElement* c = nullptr;
};

TEST_F(AlignToolbarTest, TenActionsInFourGroupsWithTheirIconsAndOperations)
{
    struct Row
    {
        const char* text;
        const char* icon; // null for a separator
        const char* property;
        int value;
    } rows[] = {
        {"Align to left", "AlignLeft", "align", 0},
        {"Align horizontally to center", "AlignHCenter", "align", 1},
        {"Align to right", "AlignRight", "align", 2},
        {"", nullptr, nullptr, 0},
        {"Align to top", "AlignTop", "align", 3},
        {"Align vertically to center", "AlignVCenter", "align", 4},
        {"Align to bottom", "AlignBottom", "align", 5},
        {"", nullptr, nullptr, 0},
        {"Distribute horizontally", "DistributeH", "distribute", 1},
        {"Distribute vertically", "DistributeV", "distribute", 0},
        {"", nullptr, nullptr, 0},
        {"Match width", "MatchWidth", "match", 0},
        {"Match height", "MatchHeight", "match", 1},
    };
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->windowTitle(), "Alignment");
    const QList<QAction*> actions = toolBar->actions();
    ASSERT_EQ(actions.size(), int(std::size(rows)));
    for (int i = 0; i < actions.size(); ++i)
    {
        const Row& row = rows[i];
        QAction* action = actions[i];
        EXPECT_EQ(action->isSeparator(), !row.icon) << i;
        if (!row.icon)
            continue;
        EXPECT_EQ(action->text(), row.text);
        EXPECT_EQ(action->toolTip(), row.text);
        EXPECT_TRUE(action->isEnabled()) << row.text;
        EXPECT_EQ(action->property(row.property), QVariant(row.value)) << row.text;
        for (const char* other : {"align", "distribute", "match"})
            EXPECT_EQ(action->property(other).isValid(), other == std::string(row.property))
                << row.text << " " << other;
        const QImage image(QString(":/AlignToolbar/") + row.icon);
        EXPECT_EQ(image.size(), QSize(256, 256)) << row.icon;
        EXPECT_FALSE(action->icon().isNull()) << row.icon;
    }
}

TEST_F(AlignToolbarTest, CtrlShiftArrowsAlignWithNoTranslationLoaded)
{
    // Qt's own modifier names are untranslated here.
    ASSERT_EQ(QCoreApplication::translate("QShortcut", "Shift"), "Shift");
    const struct
    {
        Qt::Key key;
        const char* text;
        const char* sequence;
    } keys[] = {{Qt::Key_Right, "Align to right", "Ctrl+Shift+Right"},
                {Qt::Key_Left, "Align to left", "Ctrl+Shift+Left"},
                {Qt::Key_Down, "Align to bottom", "Ctrl+Shift+Down"},
                {Qt::Key_Up, "Align to top", "Ctrl+Shift+Up"}};
    for (QAction* other : toolBar->actions())
    {
        const bool bound = other->text() == "Align to left" || other->text() == "Align to right" ||
                           other->text() == "Align to top" || other->text() == "Align to bottom";
        EXPECT_EQ(other->shortcut().isEmpty(), !bound) << other->text().toStdString();
    }

    selectBlocks({a, b});
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& k : keys)
    {
        QAction* bound = action(k.text);
        EXPECT_EQ(bound->shortcut().toString(QKeySequence::PortableText), k.sequence);
        QSignalSpy triggered(bound, &QAction::triggered);
        const int steps = stack.count();
        QTest::keyClick(&window, k.key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(triggered.count(), 1) << k.sequence;
        EXPECT_EQ(stack.count(), steps + 1) << k.sequence;
    }
    // Right and bottom took A onto B, of the same size; left and top kept it there.
    EXPECT_EQ(a->getPosition(), QPoint(300, 120));
    EXPECT_EQ(b->getPosition(), QPoint(300, 120));
}

TEST_F(AlignToolbarTest, EachActionOnBlocksIsOneStepThatOneUndoReverts)
{
    selectBlocks({a, b, c});
    const std::vector<QPoint> start = positions();
    for (QAction* act : toolBar->actions())
    {
        if (act->isSeparator())
            continue;
        const std::string name = act->text().toStdString();
        act->trigger();
        ASSERT_EQ(stack.count(), 1) << name;
        EXPECT_EQ(stack.text(0), "Align items") << name;
        EXPECT_EQ(window.undoEngine().getPendingMacroCount(), 0) << name;
        if (act->property("match").isValid())
            EXPECT_EQ(positions(), start) << name; // blocks take no size from outside
        else
            EXPECT_NE(positions(), start) << name;
        stack.undo();
        EXPECT_EQ(positions(), start) << name;
        stack.clear();
    }
    // The blocks went where their items went.
    action("Align to top")->trigger();
    EXPECT_EQ(a->getPosition().y(), 0);
    EXPECT_EQ(item(b)->sceneBoundingRect().top(), item(a)->sceneBoundingRect().top());
}

// A source has no inputs, so no pins stand out of its left side: the boxes
// line up, not the outermost pins.
TEST_F(AlignToolbarTest, BlocksWithPinsOnOneSideOnlyLineUpTheirBoxes)
{
    FilterElement* source = project.add(project.flow(), "Source", "FilterDevice");
    source->setPosition(QPoint(40, 400));
    const auto box = [this](FilterElement* block)
    {
        auto* shown = static_cast<FilterGraphicItem*>(item(block));
        return shown->mapRectToScene(shown->getPainter()->boundingRect());
    };
    selectBlocks({a, source});
    action("Align to left")->trigger();
    EXPECT_EQ(box(a).left(), box(source).left());
}

TEST_F(AlignToolbarTest, WithoutTwoMovableItemsNothingHappens)
{
    const struct
    {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"nothing selected", [] {}},
        {"one block", [this] { selectBlocks({a}); }},
        {"one block and an item that does not move",
         [this]
         {
             selectBlocks({a});
             QGraphicsItem* fixed = addRect<QGraphicsRectItem>(scene(), QRectF(500, 500, 20, 20));
             fixed->setFlag(QGraphicsItem::ItemIsMovable, false);
             EXPECT_EQ(scene()->selectedItems().size(), 2);
         }},
        {"two blocks but no scene in slide preview",
         [this]
         {
             selectBlocks({a, b});
             window.set_preview(true);
             window.setEditingElement(project.project()->createSlide("S"));
             EXPECT_EQ(window.getCurrentScene(), nullptr);
         }},
    };
    for (const auto& c : cases)
    {
        window.setEditingElement(project.flow());
        scene()->clearSelection();
        c.arrange();
        stack.clear();
        const std::vector<QPoint> start = positions();
        for (const char* text : {"Align to right", "Distribute vertically", "Match width"})
            action(text)->trigger();
        EXPECT_EQ(stack.count(), 0) << c.name;
        EXPECT_EQ(positions(), start) << c.name;
        window.set_preview(false);
    }
}

TEST_F(AlignToolbarTest, MatchingSizesResizesOnlyWhatCanBeResized)
{
    auto* resizeable = addRect<ResizeableRect>(scene(), QRectF(600, 0, 20, 10));
    auto* plain = addRect<QGraphicsRectItem>(scene(), QRectF(700, 0, 50, 30));

    action("Match width")->trigger();
    ASSERT_EQ(resizeable->told.size(), 1u);
    EXPECT_EQ(resizeable->told[0], QSizeF(50, 10));
    EXPECT_EQ(plain->rect().size(), QSizeF(50, 30));

    action("Match height")->trigger();
    ASSERT_EQ(resizeable->told.size(), 2u);
    EXPECT_EQ(resizeable->told[1], QSizeF(50, 30));
    EXPECT_EQ(stack.count(), 2);
}

TEST_F(AlignToolbarTest, AMoveThatFailsClosesTheStepAndSaysWhy)
{
    selectBlocks({a, b});
    addRect<FailingRect>(scene(), QRectF(900, 900, 20, 20))->stick();
    const std::vector<QPoint> start = positions();

    EXPECT_NO_THROW(action("Align to top")->trigger());
    EXPECT_EQ(window.undoEngine().getPendingMacroCount(), 0);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Align to top");
    EXPECT_TRUE(presenter.presented()[0].text.contains("the item is stuck"))
        << presenter.presented()[0].text.toStdString();
    // The stack is out of the macro: whatever moved before the failure is
    // one step, and undoing it puts the blocks back.
    ASSERT_TRUE(stack.canUndo());
    EXPECT_EQ(stack.undoText(), "Align items");
    stack.undo();
    EXPECT_EQ(positions(), start);
}

TEST_F(AlignToolbarTest, TheIconsAreThereWhileTheToolBarIsInstalled)
{
    const QString icon = ":/AlignToolbar/AlignLeft";
    ASSERT_TRUE(QFile::exists(icon));
    // Held open here, so that only the uninstall can take the icons away.
    Poco::SharedLibrary held(pluginFile("AlignToolbar").toStdString());
    plugin->unload();
    EXPECT_EQ(window.findChild<QToolBar*>("AlignToolbar"), nullptr);
    EXPECT_FALSE(QFile::exists(icon));
    plugin->load();
    EXPECT_TRUE(QFile::exists(icon));
    EXPECT_NE(window.findChild<QToolBar*>("AlignToolbar"), nullptr);
    held.unload();
}

TEST_F(AlignToolbarTest, ScreenshotOfTheHistoryAfterTwoSteps)
{
    load("HistoryDock");
    selectBlocks({a, b, c});
    action("Align to top")->trigger();
    action("Distribute horizontally")->trigger();
    ASSERT_EQ(stack.count(), 2);
    auto* view = window.findChild<QDockWidget*>("HistoryDock")->findChild<QUndoView*>("undoview");
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(view->model()->index(2, 0).data().toString(), "Align items");

    window.resize(1440, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    EXPECT_TRUE(window.grab().save(QString(SCREENSHOT_FOLDER) + "/history-align.png"));
}

} // namespace
} // namespace Bench
