// One selection across several views: who is told, what the handler may
// change, nested reports, and views that come and go.
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SelectionableObject.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::TestElement;
using Log = std::vector<std::string>;

// Writes "name:count" for every selection it is told.
class View : public SelectionableObject
{
public:
    // The views of a test share one log, so the order of its lines is the order in which they were
    // told. The log is held by reference and must outlive the view.
    View(const std::string& name, Log& log) : _name(name), _log(log) {}

    void onChangingSelection(QSet<ElementBase*>& elements) override
    {
        // The hooks are optional, and calling an empty std::function throws, hence the check.
        if (onChanging)
            onChanging(elements);
    }

    void onSelectionChanged(const QSet<ElementBase*>& elements) override
    {
        // The line is written before the hook runs, so whatever the hook sets off appears after it
        // in the log.
        _log.push_back(_name + ":" + std::to_string(elements.size()));
        if (onChanged)
            onChanged(elements);
    }

    std::function<void(QSet<ElementBase*>&)> onChanging;
    std::function<void(const QSet<ElementBase*>&)> onChanged;

private:
    std::string _name;
    Log& _log;
};

class SelectionSynchronizerTest : public ::testing::Test
{
protected:
    SelectionSynchronizerTest()
    {
        // setHandler also attaches the handler, which puts it first in the list, ahead of scene
        // and tree. The expected logs rely on this order.
        synchronizer.setHandler(&handler);
        synchronizer.attach(&scene);
        synchronizer.attach(&tree);
    }

    // Members are destroyed in reverse order: the views go first, while the synchronizer they are
    // attached to and the log they refer to still exist.
    Testing::TestTree tree_;
    Log log;
    SelectionSynchronizer synchronizer;
    View handler{"handler", log};
    View scene{"scene", log};
    View tree{"tree", log};
};

TEST_F(SelectionSynchronizerTest, SenderIsToldOnlyWhenItAsks)
{
    // With false the reporting view is left out and remembered as the sender. With true, further
    // down, it is told in its usual place and no sender is kept.
    scene.notifySelectionChanged(tree_.block, false);
    EXPECT_EQ(log, (Log{"handler:1", "tree:1"}));
    EXPECT_EQ(synchronizer.getSender(), &scene);

    log.clear();
    scene.notifySelectionChanged(QSet<ElementBase*>{tree_.block, tree_.group}, true);
    EXPECT_EQ(log, (Log{"handler:2", "scene:2", "tree:2"}));
    EXPECT_EQ(synchronizer.getSender(), nullptr);
}

TEST_F(SelectionSynchronizerTest, NestedReportIsDropped)
{
    // The nested report asks for tree itself to be told, so if it were accepted it would add lines
    // to the log and empty the selection.
    tree.onChanged = [this](const QSet<ElementBase*>&) { tree.notifySelectionCleared(true); };

    scene.notifySelectionChanged(tree_.block, false);

    EXPECT_EQ(log, (Log{"handler:1", "tree:1"}));
    EXPECT_EQ(synchronizer.tryGetOneElement(), tree_.block);
}

TEST_F(SelectionSynchronizerTest, HandlerCanShrinkTheSelection)
{
    // The change is made before anyone is told the result: two elements are reported, flow is
    // removed, and even the handler's own line counts 1.
    handler.onChanging = [this](QSet<ElementBase*>& elements) { elements.remove(tree_.flow); };

    scene.notifySelectionChanged(QSet<ElementBase*>{tree_.block, tree_.flow}, false);

    EXPECT_EQ(log, (Log{"handler:1", "tree:1"}));
    EXPECT_EQ(synchronizer.getElements(), QSet<ElementBase*>{tree_.block});
}

TEST_F(SelectionSynchronizerTest, TryGetOneElementNeedsExactlyOne)
{
    const std::vector<std::pair<QSet<ElementBase*>, ElementBase*>> cases = {
        {{}, nullptr}, {{tree_.block}, tree_.block}, {{tree_.block, tree_.group}, nullptr}};
    for (const auto& c : cases)
    {
        // Each report replaces the previous selection, so the last case has two elements, not
        // three.
        scene.notifySelectionChanged(c.first, false);
        EXPECT_EQ(synchronizer.tryGetOneElement(), c.second) << c.first.size();
    }
}

TEST_F(SelectionSynchronizerTest, AttachingTwiceListsOnce)
{
    synchronizer.attach(&scene);
    EXPECT_EQ(synchronizer.getAttachements(),
              (QList<SelectionableObject*>{&handler, &scene, &tree}));
    EXPECT_EQ(scene.getCurrentSelection(), &synchronizer);
}

TEST_F(SelectionSynchronizerTest, DetachingClearsSenderAndHandler)
{
    // The report makes scene the sender, so that detaching it has something to clear.
    scene.notifySelectionChanged(tree_.block, false);
    synchronizer.detach(&scene);
    synchronizer.detach(&handler);

    EXPECT_EQ(synchronizer.getSender(), nullptr);
    EXPECT_EQ(synchronizer.getHandler(), nullptr);
    EXPECT_EQ(scene.getCurrentSelection(), nullptr);

    // A detached view reports into nothing; the others go on without a handler.
    log.clear();
    // This adds no line to the log. The next call passes true, so tree, the one view left, hears
    // its own report.
    scene.notifySelectionCleared(false);
    tree.notifySelectionCleared(true);
    EXPECT_EQ(log, Log{"tree:0"});
}

TEST_F(SelectionSynchronizerTest, ViewDestroyedWhileTheOthersAreToldIsSkipped)
{
    // Attached last, dock would be told after scene, whose hook destroys it in the middle of the
    // round. The log therefore has no line for dock, and three of the four attachments remain.
    auto dock = std::make_unique<View>("dock", log);
    synchronizer.attach(dock.get());
    scene.onChanged = [&dock](const QSet<ElementBase*>&) { dock.reset(); };

    tree.notifySelectionCleared(false);

    EXPECT_EQ(log, (Log{"handler:0", "scene:0"}));
    EXPECT_EQ(synchronizer.getAttachements().size(), 3);
}

TEST(SelectionLifetimeTest, EitherSideMayGoFirst)
{
    Log log;
    // Declared outside the block, this view outlives the synchronizer, while the one in the inner
    // block dies first as its handler. Both orders must leave null behind and no dangling pointer.
    View survivor("survivor", log);
    {
        SelectionSynchronizer synchronizer;
        synchronizer.attach(&survivor);
        {
            View shortLived("short", log);
            synchronizer.setHandler(&shortLived);
        }
        EXPECT_EQ(synchronizer.getAttachements(), QList<SelectionableObject*>{&survivor});
        EXPECT_EQ(synchronizer.getHandler(), nullptr);
        survivor.notifySelectionCleared(true);
    }
    EXPECT_EQ(survivor.getCurrentSelection(), nullptr);
    EXPECT_EQ(log, Log{"survivor:0"});
}

} // namespace
} // namespace Bench
