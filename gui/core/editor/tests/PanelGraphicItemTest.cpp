// Panel items of the flow editor on panels of the GUI test plug-in: the box
// around the live view, its minimum size, the corner handles and the undo
// step of a resize drag, the hatch of a panel without instance.
// Before the Qt headers: the engine's graph has members named like Qt's keywords.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelGraphicItem.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PanelView.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/Project.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/TestPanelsPlugin.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

class PanelGraphicItemTest : public ::testing::Test
{
protected:
    PanelElement* addPanel(const QString& name, const QString& type, const QSize& size,
                           bool enabled = true)
    {
        PanelElement* panel = _engine.project()->createPanel(name, _plugin->getFactory(type));
        if (enabled)
            panel->enable();
        panel->setSize(size);
        return panel;
    }

    PanelGraphicItem* show(PanelElement* panel)
    {
        auto* item = new PanelGraphicItem(panel);
        _scene.addItem(item);
        return item;
    }

    PinTestProject _engine{"PanelGraphicItemTest"};
    PanelPluginElement* _plugin = Testing::loadTestPanels(_engine.project(), TEST_PANELS_FOLDER);
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(PanelGraphicItemTest, EnteringTheSceneHostsTheViewInTheFlowEditorMode)
{
    struct Case
    {
        const char* type;
        bool widget;
    } cases[] = {{"Box", false}, {"Label", true}, {"Button", true}};
    for (const Case& c : cases)
    {
        PanelElement* panel = addPanel(QString("p") + c.type, c.type, QSize(120, 80));
        panel->setPosition(QPoint(10, 20));
        PanelGraphicItem* item = show(panel);

        EXPECT_EQ(item->type(), QGraphicsItem::UserType + 4) << c.type;
        EXPECT_EQ(item->pos(), QPointF(10, 20)) << c.type;
        ASSERT_NE(item->getView(), nullptr) << c.type;
        EXPECT_EQ(item->getView()->viewModes(), 1) << c.type;
        ASSERT_NE(item->getContentItem(), nullptr) << c.type;
        EXPECT_EQ(item->getContentItem()->parentItem(), item) << c.type;
        EXPECT_EQ(item->getProxy() != nullptr, c.widget) << c.type;
        EXPECT_EQ(item->getSize(), QSizeF(120, 80)) << c.type;
    }
}

TEST_F(PanelGraphicItemTest, TheBoxIsAtLeastAsWideAsItsTitleAndAsTallAsItsPinsWithTheViewCentred)
{
    PanelElement* panel = addPanel("A rather long panel title", "Label", QSize(20, 6));
    PanelGraphicItem* item = show(panel);

    QFont title("Segoe UI");
    title.setPixelSize(13);
    const QRectF text = QFontMetricsF(title).boundingRect("A rather long panel title");
    // One pin at a margin of 14 on each side.
    const double pins = 14 * 2 + 10;
    const QSizeF minimum(int(text.width()), int(pins - text.height() - 2));
    EXPECT_EQ(item->getSize(), minimum.expandedTo(QSizeF(20, 6)).expandedTo(QSizeF(5, 5)));
    EXPECT_EQ(item->getContentItem()->pos(), QPointF(int(item->getSize().width() - 20) / 2,
                                                     int(item->getSize().height() - 6) / 2));
}

} // namespace
} // namespace Bench
