// The factory pool's plug-in, factory and fixed drag rows, and the plug-in
// table with its sorting proxy, over plug-in libraries built by the tests,
// with Qt's item model tester attached throughout.
#include "PluginTestSupport.h"

#include "Bench/ComplexPluginLevel.h"
#include "Bench/CustomModel.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PluginLevels.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"
#include "Bench/Testing/ModelChecker.h"
#include "Bench/Testing/TestProject.h"

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::ModelChecker;
using Testing::rowTexts;
using Testing::TestInstance;
using Testing::TestProject;
using Weft::Core::ComponentVersion;
using Rows = std::vector<std::string>;

// Checks how the pool and table models show plug-ins in each state: loaded, required by an
// instance but not loaded, or merely created. The fixture's helpers load test-built libraries into
// the project, then a test attaches levels to a CustomModel and compares its rows, roles and drag
// data. A ModelChecker watches each model from before its levels are attached, so row insertions,
// unloading and reloading happen under it as well. Expected rows are plain texts in which a
// leading space marks a factory below its plug-in.
class PluginLevelsTest : public ::testing::Test
{
protected:
    // The variant names the fixture folder, so one plug-in name and version can stand for
    // libraries with different contents. The path must be set before load(), which has no other
    // hint where the file is.
    FilterPluginElement* loadBlocks(const char* variant)
    {
        FilterPluginElement* plugin =
            project->createFilterPlugin("CheckBlocks", ComponentVersion("1.0.0"));
        plugin->setPath(Testing::fixturePath(variant, "WeftPluginCheckBlocks-1.0.0.so"));
        plugin->load();
        return plugin;
    }
    PanelPluginElement* loadPanels()
    {
        PanelPluginElement* plugin =
            project->createPanelPlugin("CheckPanels", ComponentVersion("1.0.0"));
        plugin->setPath(Testing::fixturePath("good", "BenchPluginCheckPanels-1.0.0.so"));
        plugin->load();
        return plugin;
    }
    // The pool: plug-ins with their factories, then a fixed row.
    static void buildPool(CustomModel& model)
    {
        // Each factory level is nested under its plug-in level before setModel() ties the tree to
        // the model. The levels are handed on through raw pointers and nothing is kept here.
        auto* blocks = new FilterPluginLevel;
        blocks->addLevel(new FilterFactoryLevel);
        auto* panels = new PanelPluginLevel;
        panels->addLevel(new PanelFactoryLevel);
        // The last argument is the drag payload: a dragged Group row yields the bytes "G" under
        // the groupFactory type.
        auto* group = new MimeDataLevel("Group", MimeDataHelper::MimeType::groupFactory, "G");
        group->setDataRole(Qt::ToolTipRole, "drag a group");
        // The order of these calls gives the order of the top rows: filter plug-ins, panel
        // plug-ins, then Group.
        blocks->setModel(&model);
        panels->setModel(&model);
        group->setModel(&model);
    }

    // As a fixture member the project outlives the models and checkers local to a test body, so
    // the elements they show are still there while they are torn down.
    TestProject project{"PluginLevelsTest"};
};

TEST_F(PluginLevelsTest, PoolShowsLoadedAndRequiredPluginsWithTheirFactories)
{
    FilterPluginElement* blocks = loadBlocks("full");
    loadPanels();
    // Neither of these two is loaded or has a factory in use, so the pool gives them no row. An
    // instance of one factory is enough to change that, as
    // RequiredMissingPluginIsShownButCannotBeDragged shows.
    FilterPluginElement* ghost = project->createFilterPlugin("Ghost", ComponentVersion("2.0.0"));
    PanelPluginElement* empty = project->createPanelPlugin("Empty", ComponentVersion("1.0.0"));

    CustomModel model;
    ModelChecker check(&model);
    buildPool(model);
    EXPECT_EQ(rowTexts(model), (Rows{"CheckBlocks-1.0.0", " Alpha", " Mid", " Zeta",
                                     "CheckPanels-1.0.0", " Dial", " Gauge", "Group"}));
    // A hidden plug-in is still known to the model; it just has no valid index. Code that needs a
    // row must test the index, not hasElement().
    EXPECT_TRUE(model.hasElement(ghost));
    EXPECT_FALSE(model.indexFromElement(ghost).isValid());
    EXPECT_FALSE(model.indexFromElement(empty).isValid());

    const QModelIndex zeta = model.indexFromElement(blocks->getFactory("Zeta"));
    EXPECT_EQ(model.flags(zeta), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    // The text ends in a colon and a space because nothing follows them for this factory.
    EXPECT_EQ(model.data(zeta, Qt::ToolTipRole).toString(), "Zeta (running on host only): ");
    // An invalid value leaves the colour to the view; a colour is given for required plug-ins that
    // are missing.
    EXPECT_FALSE(model.data(zeta, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.data(model.indexFromElement(blocks), Qt::ForegroundRole).isValid());
    // Top rows count without their children: CheckBlocks is 0, CheckPanels 1, Group 2.
    const QModelIndex group = model.index(2, 0);
    EXPECT_EQ(model.data(group, Qt::ToolTipRole).toString(), "drag a group");
    EXPECT_EQ(model.flags(group), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    // The list comparison is order-sensitive, and the types come in the reverse of the order in
    // which buildPool() attached the levels.
    EXPECT_EQ(model.mimeTypes(), (QStringList{MimeDataHelper::MimeType::groupFactory,
                                              MimeDataHelper::MimeType::panelFactory,
                                              MimeDataHelper::MimeType::blockFactory}));

    // Unloading hides the plug-in's row; loading it again brings back its
    // factories (the level's run of rows, empty meanwhile, starts at the end).
    blocks->unload();
    EXPECT_EQ(rowTexts(model), (Rows{"CheckPanels-1.0.0", " Dial", " Gauge", "Group"}));
    blocks->load();
    EXPECT_EQ(rowTexts(model), (Rows{"CheckPanels-1.0.0", " Dial", " Gauge", "Group",
                                     "CheckBlocks-1.0.0", " Alpha", " Mid", " Zeta"}));
}

TEST_F(PluginLevelsTest, MimeDataCarriesTheFirstRowOnly)
{
    FilterPluginElement* blocks = loadBlocks("full");
    CustomModel model;
    ModelChecker check(&model);
    buildPool(model);
    const QModelIndex zeta = model.indexFromElement(blocks->getFactory("Zeta"));
    const QModelIndex alpha = model.indexFromElement(blocks->getFactory("Alpha"));

    // Zeta is passed first although Alpha stands above it in the model, so the order of the given
    // list decides, not the row order. The caller owns the returned object.
    std::unique_ptr<QMimeData> data(model.mimeData({zeta, alpha}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList{MimeDataHelper::MimeType::blockFactory});
    QDataStream stream(data->data(MimeDataHelper::MimeType::blockFactory));
    QString factory, plugin, version;
    // The payload is three strings in this fixed order; the atEnd() check below fails if a fourth
    // value is ever appended.
    stream >> factory >> plugin >> version;
    EXPECT_EQ(stream.status(), QDataStream::Ok);
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ((QStringList{factory, plugin, version}),
              (QStringList{"Zeta", "CheckBlocks", "1.0.0"}));
    // The helper gets from those strings back to the very same element, so the names and version
    // must identify the factory within the project.
    EXPECT_EQ(MimeDataHelper::extractFilterFactory(*data), blocks->getFactory("Zeta"));

    // No panels are loaded here, so Group is row 1 and not row 2 as in the test above.
    std::unique_ptr<QMimeData> fixed(model.mimeData({model.index(1, 0), zeta}));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->data(MimeDataHelper::MimeType::groupFactory), "G");
    EXPECT_EQ(model.mimeData({}), nullptr);
    // An invalid first index ends the search: the valid one behind it is not used instead.
    EXPECT_EQ(model.mimeData({QModelIndex(), zeta}), nullptr);
}

TEST_F(PluginLevelsTest, RequiredMissingPluginIsShownButCannotBeDragged)
{
    FilterPluginElement* ghost = project->createFilterPlugin("Ghost", ComponentVersion("2.0.0"));
    // With no library behind it, the factory is created by hand. Its row shows "Wisp", without the
    // leading "Filter".
    FilterFactoryElement* factory = ghost->createFactory("FilterWisp");
    // Constructing the instance attaches it to the factory, which makes the plug-in required. It
    // is never enabled, as there is no implementation to run, and it detaches itself when
    // destroyed after both models.
    TestInstance instance(factory);

    CustomModel model;
    ModelChecker check(&model);
    buildPool(model);
    EXPECT_EQ(rowTexts(model), (Rows{"Ghost-2.0.0", " Wisp", "Group"}));
    // Read from the settings, so a changed default colour does not break the test.
    const QColor missing = Settings::instance().get_colors_requiredMissingPlugin();
    EXPECT_EQ(model.data(model.indexFromElement(ghost), Qt::ForegroundRole).value<QColor>(),
              missing);
    const QModelIndex wisp = model.indexFromElement(factory);
    EXPECT_EQ(model.data(wisp, Qt::ForegroundRole).value<QColor>(), missing);
    // The drag flag is missing here, while selecting the row still works.
    EXPECT_EQ(model.flags(wisp), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    CustomModel table;
    ModelChecker checkTable(&table);
    (new ComplexPluginLevel)->setModel(&table);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.columnCount(), 6);
    const auto cell = [&table](int column, int role) { return table.index(0, column).data(role); };
    // The check mark stands for the loaded state; a loaded plug-in gives Qt::Checked in the next
    // test.
    EXPECT_EQ(cell(0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(cell(2, Qt::DisplayRole).toString(), "Ghost");
    // Font and colour are set for the missing plug-in, whereas the next test expects no value in
    // either role for a loaded one.
    EXPECT_EQ(cell(2, Qt::FontRole).value<QFont>().weight(), 75);
    EXPECT_EQ(cell(2, Qt::ForegroundRole).value<QColor>(), QColor(0xCC0000));
    EXPECT_EQ(cell(2, Qt::UserRole + 1).value<QColor>(), QColor(0xFFD42A));
    EXPECT_FALSE(cell(2, Qt::UserRole + 2).isValid());
    EXPECT_EQ(cell(3, Qt::DisplayRole).toString(), "2.0.0");
    // The user role holds the version as a number, so it can be sorted: 2.0.0 gives 0x20000, which
    // is 2 shifted left by 16 bits.
    EXPECT_EQ(cell(3, Qt::UserRole).toUInt(), 0x20000u);
    EXPECT_FALSE(cell(4, Qt::UserRole).toBool());
    EXPECT_EQ(cell(5, Qt::DisplayRole).toString(), "?");
    // Without a library the tooltip stops after the name; the file, path, version and content
    // lines appear for loaded plug-ins.
    EXPECT_EQ(cell(4, Qt::ToolTipRole).toString(),
              "<img src=\":/Bench/Plugin\"/> <b><big>Ghost</big></b><br/>");
}

TEST_F(PluginLevelsTest, TableRowsOfLoadedPlugins)
{
    loadBlocks("full");
    loadPanels();
    CustomModel model;
    ModelChecker check(&model);
    (new ComplexPluginLevel)->setModel(&model);
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex blocks = model.index(0, 0);
    EXPECT_EQ(blocks.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(blocks.siblingAtColumn(2).data(Qt::FontRole).isValid());
    EXPECT_FALSE(blocks.siblingAtColumn(2).data(Qt::ForegroundRole).isValid());
    // The user role of column 1 is a number that differs between a filter plug-in and a panel
    // plug-in, here rows 0 and 1.
    EXPECT_EQ(blocks.siblingAtColumn(1).data(Qt::UserRole).toUInt(), 0x180u);
    EXPECT_EQ(model.index(1, 1).data(Qt::UserRole).toUInt(), 0x280u);
    // The path column shows the folder without the file name.
    EXPECT_EQ(blocks.siblingAtColumn(5).data().toString(),
              QString(BENCH_PLUGIN_FIXTURES) + "/full");
    // Just the end of the tooltip is compared; the two panels are Dial and Gauge. The full text is
    // checked in CountsTheBlocks.
    EXPECT_TRUE(model.index(1, 3)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .endsWith("<b>Content:</b> 2 panels<br/>"));
}

TEST(PluginTableTooltipTest, CountsTheBlocks)
{
    // Each pair is a fixture folder and the expected count text; "single" is there for the
    // singular form.
    const char* const cases[][2] = {{"single", "1 block"}, {"full", "3 blocks"}};
    for (const auto& c : cases)
    {
        // Both variants carry the same plug-in name and version, so each round gets a project of
        // its own.
        TestProject project("PluginTableTooltipTest");
        FilterPluginElement* plugin =
            project->createFilterPlugin("CheckBlocks", ComponentVersion("1.0.0"));
        plugin->setPath(Testing::fixturePath(c[0], "WeftPluginCheckBlocks-1.0.0.so"));
        plugin->load();

        CustomModel model;
        ModelChecker check(&model);
        (new ComplexPluginLevel)->setModel(&model);
        const std::string dir = std::string(BENCH_PLUGIN_FIXTURES) + "/" + c[0];
        // The whole text is compared, including build date, platform and engine version, so these
        // fixtures must be built with exactly those values.
        EXPECT_EQ(model.index(0, 2).data(Qt::ToolTipRole).toString().toStdString(),
                  "<img src=\":/Bench/Plugin\"/> <b><big>CheckBlocks</big></b><br/>"
                  "<b>File:</b> WeftPluginCheckBlocks-1.0.0.so<br/><b>Path:</b> " +
                      dir +
                      "<br/><b>Version:</b> 1.0.0<br/><b>Build Date:</b> Thu 12/17/2026<br/>"
                      "<b>Build Platform:</b> linux<br/><b>Engine Version:</b> 0.10.0<br/>"
                      "<b>Description:</b> This is the plugin that wraps CheckBlocks elements.<br/>"
                      "<b>Content:</b> " +
                      c[1] + "<br/>");
    }
}

TEST_F(PluginLevelsTest, ProxySortsByKeyThenByShownText)
{
    // Of the four plug-ins one is loaded and none is required, yet the table lists them all,
    // unlike the pool.
    FilterPluginElement* loaded = loadBlocks("full");
    project->createFilterPlugin("Math", ComponentVersion("0.10.0"));
    project->createFilterPlugin("Stats", ComponentVersion("0.9.0"));
    project->createPanelPlugin("dials", ComponentVersion("0.9.1"));
    CustomModel model;
    ModelChecker check(&model);
    (new ComplexPluginLevel)->setModel(&model);
    CustomModel::SortProxyModel proxy(&model, nullptr);
    ModelChecker checkProxy(&proxy);

    // Reads one column from top to bottom through the proxy, so the result shows the sorted order
    // and not that of the source model.
    const auto column = [&proxy](int column, int role)
    {
        QStringList texts;
        for (int row = 0; row < proxy.rowCount(); ++row)
            texts << proxy.index(row, column).data(role).toString();
        return texts;
    };
    // Sorting by text would put 0.10.0 before 0.9.0; the numeric key from the user role puts it
    // after 0.9.1.
    proxy.sort(3);
    EXPECT_EQ(column(3, Qt::DisplayRole), (QStringList{"0.9.0", "0.9.1", "0.10.0", "1.0.0"}));
    // Case is ignored: "dials" stands between CheckBlocks and Math, where a plain byte order would
    // place it last.
    proxy.sort(2);
    EXPECT_EQ(column(2, Qt::DisplayRole), (QStringList{"CheckBlocks", "dials", "Math", "Stats"}));
    // Rows are ordered by check state. CheckBlocks is the single loaded plug-in, so it comes first
    // ascending and last, at row 3, descending.
    proxy.sort(0);
    EXPECT_EQ(proxy.index(0, 2).data().toString(), "CheckBlocks");
    proxy.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(proxy.index(3, 2).data().toString(), "CheckBlocks");
    // Unloading while the proxy is sorted sends the change through both models with their checkers
    // still attached.
    loaded->unload();
}

} // namespace
} // namespace Bench
