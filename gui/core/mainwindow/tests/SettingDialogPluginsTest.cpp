// The plug-in table of the settings dialog: toggling plug-ins with the mouse
// on the table's cells, loading or unloading all of a kind through the
// label's links, and how failures are reported.
#include "SettingDialogFixture.h"

#include "Bench/CustomModel.h"
#include "Bench/ElementNames.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <iostream>

namespace Bench
{
namespace
{

using Rows = std::vector<std::string>;

// Each test starts with three unloaded plug-ins and works through the real table and label. The
// outcome is read from the project's elements, not from the table.
class SettingDialogPluginsTest : public Testing::SettingDialogFixture
{
protected:
    // Two block plug-ins and a GUI plug-in, listed in the table.
    void SetUp() override
    {
        const QString blocks =
            folder("blocks", {Testing::pinTestPlugin(), Testing::checkBlocksPlugin()});
        const QString panels = folder("panels", {Testing::checkPanelsPlugin()});
        // The folders are stored before the dialog is first made, and the click on the synchronize
        // button then fills the project and the table.
        Settings::instance().set_plugins_locations({blocks, panels});
        // The dialog is shown because the tests aim the mouse at positions of laid-out rows.
        dialog().show();
        dialog().findChild<QPushButton*>("btnSynchronize")->click();
        // The tests count on this order: plugin(0) is CheckBlocks, plugin(1) PinTest and plugin(2)
        // CheckPanels. PinTest was copied first, so the order does not come from the copying.
        ASSERT_EQ(plugins(), (Rows{"CheckBlocks-1.0.0 unloaded", "PinTest-1.0.0 unloaded",
                                   "CheckPanels-1.0.0 unloaded"}));
        _view = dialog().findChild<QTreeView*>("pluginsView");
    }

    PluginElement* plugin(int index) const { return project->getPlugins().at(index); }

    // Finds the element in the source model, maps that index to the proxy the view shows, and then
    // takes the wanted column of the same row. The row's parent is passed on, so it also works for
    // rows nested under another one.
    QModelIndex cell(PluginElement* element, int column) const
    {
        auto* proxy = static_cast<QAbstractProxyModel*>(_view->model());
        auto* model = static_cast<CustomModel*>(proxy->sourceModel());
        const QModelIndex row = proxy->mapFromSource(model->indexFromElement(element));
        return proxy->index(row.row(), column, row.parent());
    }

    // Asks the style where it draws the check box, so the tests hold no fixed pixel positions. The
    // rectangle is set after initFrom(), which would overwrite it with that of the whole view, and
    // without the check feature the style has no reason to reserve a place for the box.
    QRect checkIndicator(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(_view);
        option.rect = _view->visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return _view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                              _view);
    }

    void activate(const QString& link)
    {
        // Emits the label's signal as a click on the link would, without having to find the link's
        // position in the text.
        emit dialog().findChild<QLabel*>("lblLoadUnloadAll")->linkActivated(link);
    }

    QTreeView* _view = nullptr;
};

TEST_F(SettingDialogPluginsTest, ReleaseOnTheIndicatorTogglesTheSelectedRows)
{
    for (PluginElement* element : project->getPlugins())
        element->load();
    _view->selectAll();
    // One row for each plug-in. The release below hits only the row of PinTest, so the other two
    // can change only through the selection.
    ASSERT_EQ(_view->selectionModel()->selectedRows().size(), 3);

    const QModelIndex pinLoaded = cell(plugin(1), 0);
    const QRect indicator = checkIndicator(pinLoaded);
    const QRect cellRect = _view->visualRect(pinLoaded);
    ASSERT_TRUE(cellRect.contains(indicator.center()));

    // Beside the indicator, still in column 0: nothing.
    QPoint beside;
    // Takes a corner of the cell outside the indicator; the last one that fits wins. If none fits,
    // the point stays (0, 0), which isNull() reports.
    for (const QPoint corner :
         {cellRect.topLeft(), cellRect.topRight(), cellRect.bottomLeft(), cellRect.bottomRight()})
        if (!indicator.contains(corner))
            beside = corner;
    ASSERT_FALSE(beside.isNull());
    // Only a release is sent. A press could make the view change the selection, and all three rows
    // must stay selected for the next check.
    QTest::mouseRelease(_view->viewport(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(plugins(), (Rows{"CheckBlocks-1.0.0 loaded", "PinTest-1.0.0 loaded",
                               "CheckPanels-1.0.0 loaded"}));

    // The same release on the indicator unloads all three selected plug-ins.
    QTest::mouseRelease(_view->viewport(), Qt::LeftButton, {}, indicator.center());
    EXPECT_EQ(plugins(), (Rows{"CheckBlocks-1.0.0 unloaded", "PinTest-1.0.0 unloaded",
                               "CheckPanels-1.0.0 unloaded"}));
    EXPECT_TRUE(presenter.presented().empty());

    // The name column of an unselected row is not a toggle for a release.
    _view->clearSelection();
    // Column 2 holds the name. The plug-in is unloaded by now, so a wrong toggle would show as
    // loaded.
    QTest::mouseRelease(_view->viewport(), Qt::LeftButton, {},
                        _view->visualRect(cell(plugin(1), 2)).center());
    EXPECT_FALSE(plugin(1)->isLoaded());
}

TEST_F(SettingDialogPluginsTest, DoubleClickOnTheNameTogglesThatRowOnly)
{
    // All rows are selected so that the double-click shows it ignores the selection: only
    // CheckPanels changes.
    _view->selectAll();
    QTest::mouseDClick(_view->viewport(), Qt::LeftButton, {},
                       _view->visualRect(cell(plugin(2), 2)).center());
    EXPECT_EQ(plugins(), (Rows{"CheckBlocks-1.0.0 unloaded", "PinTest-1.0.0 unloaded",
                               "CheckPanels-1.0.0 loaded"}));
    // Column 3 works like the name column, and a second double-click takes the plug-in back to
    // unloaded.
    QTest::mouseDClick(_view->viewport(), Qt::LeftButton, {},
                       _view->visualRect(cell(plugin(2), 3)).center());
    EXPECT_FALSE(plugin(2)->isLoaded());
}

TEST_F(SettingDialogPluginsTest, LinksLoadAllOfAKindOrUnloadThemAll)
{
    // Starts the block plug-ins in a mixed state, one loaded and one not. The first link must then
    // load the missing one and leave this one loaded.
    plugin(1)->load();
    struct Step
    {
        const char* link;
        Rows after;
    };
    // The steps build on each other. A link loads its kind while one of them is unloaded, and
    // unloads it when all are loaded: "#WeftPlugin" loads in the first step and unloads in the
    // fourth. An unknown link changes nothing, and the other kind is left alone.
    const Step steps[] = {
        {"#WeftPlugin",
         {"CheckBlocks-1.0.0 loaded", "PinTest-1.0.0 loaded", "CheckPanels-1.0.0 unloaded"}},
        {"#Other",
         {"CheckBlocks-1.0.0 loaded", "PinTest-1.0.0 loaded", "CheckPanels-1.0.0 unloaded"}},
        {"#BenchPlugin",
         {"CheckBlocks-1.0.0 loaded", "PinTest-1.0.0 loaded", "CheckPanels-1.0.0 loaded"}},
        {"#WeftPlugin",
         {"CheckBlocks-1.0.0 unloaded", "PinTest-1.0.0 unloaded", "CheckPanels-1.0.0 loaded"}},
        {"#BenchPlugin",
         {"CheckBlocks-1.0.0 unloaded", "PinTest-1.0.0 unloaded", "CheckPanels-1.0.0 unloaded"}},
    };
    for (const Step& step : steps)
    {
        activate(step.link);
        EXPECT_EQ(plugins(), step.after) << step.link;
    }
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(SettingDialogPluginsTest, FailedLoadIsReportedOnceAndTheOthersStillLoad)
{
    // Not a library at all, but named like a block plug-in.
    QFile broken(folder("blocks") + "/WeftPluginBroken-1.0.0.so");
    // The file is written and closed before the next synchronisation, so the plug-in search finds
    // it complete in the existing folder.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    // SetUp synchronised before this file existed, so a second click is needed to list it.
    dialog().findChild<QPushButton*>("btnSynchronize")->click();
    PluginElement* brokenPlugin = nullptr;
    // Found by its display name, "Broken-1.0.0", which is the file name without its prefix and
    // ending. Its place among the others is not assumed.
    for (PluginElement* element : project->getPlugins())
        if (element->getDisplayName() == "Broken-1.0.0")
            brokenPlugin = element;
    ASSERT_NE(brokenPlugin, nullptr);

    // The link tries all block plug-ins. The failure of one must neither stop the others nor give
    // more than one box.
    activate("#WeftPlugin");
    EXPECT_TRUE(plugin(0)->isLoaded());
    ASSERT_EQ(presenter.presented().size(), 1u);
    const Testing::PresentedDialog& box = presenter.presented()[0];
    EXPECT_EQ(box.title, "Loading/unloading plugins error");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    // The expected text uses the same helper that names elements elsewhere, so a change in how
    // they are named does not break the test.
    EXPECT_TRUE(box.text.contains("Cannot load " + ElementHelpers::whatIsIt(brokenPlugin, 0, ".")))
        << box.text.toStdString();
}

} // namespace
} // namespace Bench
