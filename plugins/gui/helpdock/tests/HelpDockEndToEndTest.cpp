// The application with every plug-in of the build and the documents they
// ship, on the sample: the help dock describes the sample's generator and a
// signal-processing block added beside it, and the pool finds a block by a
// word of its help. Leaves the screenshot help-dock-block.png (run it under
// xvfb-run to see it drawn by a real window system).
#include "Bench/Testing/FirstRunWindow.h"

#include "Bench/CentralView.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>

namespace Bench
{
namespace
{

class HelpDockEndToEndTest : public ::testing::Test
{
protected:
    HelpDockEndToEndTest()
    {
        window.resize(1600, 1000);
        window.show();
        QCoreApplication::processEvents();
    }

    FilterElement* blockOfType(const QString& type) const
    {
        FilterManagerElement* flow = run.mainFlow();
        if (!flow)
            return nullptr;
        for (FilterElement* block : flow->getFilters())
        {
            auto* factory = dynamic_cast<FilterFactoryElement*>(block->getFactory());
            if (factory && factory->getFullName() == type)
                return block;
        }
        return nullptr;
    }

    FilterFactoryElement* factory(const QString& plugin, const QString& type) const
    {
        for (FilterPluginElement* candidate : window.getProject()->getFilterPlugins())
        {
            if (candidate->getElementName() == plugin && candidate->isLoaded())
                return candidate->getFactory(type);
        }
        return nullptr;
    }

    // The help dock's page for the element, once it is the selection.
    QString pageOf(ElementBase* block)
    {
        window.getCurrentSelection()->synchronizeSelection({block}, nullptr);
        QCoreApplication::processEvents();
        QDockWidget* dock = run.dock("HelpDock");
        const QTextEdit* text = dock ? dock->findChild<QTextEdit*>() : nullptr;
        return text ? text->toPlainText() : QString();
    }

    Testing::FirstRunWindow run{"HelpDockEndToEndTest"};
    MainWindow& window = run.window();
    QTemporaryDir mine;
};

TEST_F(HelpDockEndToEndTest, TheSampleBlocksAndASignalBlockAreDescribedAndFoundByKeyword)
{
    const QString sample = mine.filePath("demo.flow");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/samples/demo.flow", sample));
    window.openFile(sample);
    QCoreApplication::processEvents();

    FilterElement* generator = blockOfType("FilterConstantGenerator");
    ASSERT_NE(generator, nullptr);
    FilterFactoryElement* wave = factory("SignalProcessing", "WaveGenerator");
    ASSERT_NE(wave, nullptr);
    // Below the sample's blocks, enabled as a dropped block is.
    int lowest = generator->getPosition().y();
    for (FilterElement* block : run.mainFlow()->getFilters())
        lowest = std::max(lowest, block->getPosition().y());
    FilterElement* signal = run.mainFlow()->createFilter("Wave", wave);
    signal->enable();
    signal->setPosition(QPoint(generator->getPosition().x(), lowest + 250));

    const struct
    {
        FilterElement* block;
        const char* brief;
        const char* detail;
    } cases[] = {
        {generator, "Sends a constant number at every pass.", "changing it changes the next"},
        {signal, "Generates a sinusoid, triangle or square wave, one value per pass.",
         "\"period\" is counted in passes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.brief);
        const QString page = pageOf(c.block);
        EXPECT_TRUE(page.contains(c.brief)) << page.toStdString();
        EXPECT_TRUE(page.contains(c.detail)) << page.toStdString();
        EXPECT_FALSE(page.contains("This item is not documented")) << page.toStdString();
    }

    // A custom sensor flow says what it is and what feeds its input.
    EmbeddableGroupElement* custom = run.mainFlow()->createEmbeddableGroup("Custom sensor flow");
    const QString page = pageOf(custom);
    EXPECT_FALSE(page.contains("This item is not documented")) << page.toStdString();
    EXPECT_TRUE(page.contains("A group whose blocks run on the sensor hub")) << page.toStdString();
    EXPECT_TRUE(page.contains("Sensor (matrix): Fed from a sensor block's output \"data\""))
        << page.toStdString();
    run.mainFlow()->removeGroup(custom);

    // A word only the help has finds the block in the pool.
    QTreeView* pool = run.poolView();
    ASSERT_NE(pool, nullptr);
    auto* filterEdit = run.dock("PoolDock")->findChild<QLineEdit*>("filterEdit");
    ASSERT_NE(filterEdit, nullptr);
    QTest::keyClicks(filterEdit, "sinusoid");
    QCoreApplication::processEvents();
    const QModelIndexList found =
        pool->model()->match(pool->model()->index(0, 0), Qt::DisplayRole, "WaveGenerator", 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_FALSE(found.isEmpty());
    if (!found.isEmpty())
        pool->scrollTo(found.first());

    window.get_centralView()->fitInSceneContent();
    QCoreApplication::processEvents();
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(window.grab().save(SCREENSHOT_FOLDER "/help-dock-block.png"));
}

} // namespace
} // namespace Bench
