/*
 * Checks that widget and graphic views follow their panel's size, style properties and name, and
 * that icon views keep the icon's own size. The tests mostly change the panel and then look at the
 * widget or item, so the update travels from the panel to its views. Two small view classes supply
 * the widget or item the base classes ask for; the icon views load a picture from a temporary
 * folder. Views emptied by a move or by the death of the label's parent must survive further
 * updates. Each test declares the panel before its views, so the views go first.
 */
#include "Bench/GraphicPanelView.h"
#include "Bench/IconGraphicPanelView.h"
#include "Bench/IconWidgetPanelView.h"
#include "Bench/Testing/TestPanel.h"
#include "Bench/WidgetPanelView.h"

#include "QtUtil/CssProperty.h"

#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using Bench::PanelBase;
using Bench::PanelView;
using Bench::Testing::TestPanel;

namespace
{

// Counts its updates. The label is created only after the base constructor has run, so it can't be
// reached from there.
class LabelView : public Bench::WidgetPanelView
{
public:
    explicit LabelView(PanelBase* panel) : WidgetPanelView(panel) {}
    QWidget* getWidget() const override { return _label.get(); }

    int repaints = 0;

protected:
    // The base class does the real work, so the call has to be passed on or the label would keep
    // its old style.
    void updateView() override
    {
        ++repaints;
        WidgetPanelView::updateView();
    }

private:
    std::unique_ptr<QLabel> _label = std::make_unique<QLabel>("42");
};

// The scene owns the rectangle and deletes it together with the view. The item is added in the
// constructor's body, when both members exist.
class RectView : public Bench::GraphicPanelView
{
public:
    explicit RectView(PanelBase* panel) : GraphicPanelView(panel) { _scene.addItem(_item); }
    QGraphicsItem* getGraphicItem() const override { return _item; }

    // The fractions make rounding visible: 10.6 becomes 11 and 20.4 becomes 20.
    QGraphicsRectItem* _item = new QGraphicsRectItem(0, 0, 10.6, 20.4);

protected:
    void resizeView() override
    {
        const QSize size = getPanel()->getSize();
        _item->setRect(0, 0, size.width(), size.height());
    }

private:
    QGraphicsScene _scene;
};

// The cast to a reference throws std::bad_cast if the named property doesn't hold a string, so a
// wrong name or type ends the test at once.
const Weft::Core::ValueProperty<std::string>& viewTextProperty(const PanelBase& panel,
                                                               const std::string& name)
{
    return dynamic_cast<const Weft::Core::ValueProperty<std::string>&>(
        panel.properties().get(name));
}

// A 24 x 16 icon in a temporary folder.
struct IconFile
{
    // The folder is deleted with this object, so it has to live until the view has loaded the
    // icon.
    IconFile()
    {
        QImage image(24, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        path = dir.filePath("icon.png");
        image.save(path);
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST(WidgetPanelViewTest, TheWidgetTakesThePanelsSizeAndStyle)
{
    TestPanel panel;
    LabelView view(&panel);
    QWidget* label = view.getWidget();

    panel.resize(120, 30);
    EXPECT_EQ(label->minimumSize(), QSize(120, 30));
    EXPECT_EQ(label->maximumSize(), QSize(120, 30));

    // The panel hands out its properties as const, while setting the default style sheet needs
    // write access.
    auto& styleSheet = const_cast<QtUtil::CssProperty&>(
        dynamic_cast<const QtUtil::CssProperty&>(panel.properties().get("StyleSheet")));
    styleSheet.setDefaultStyleSheet("QLabel { color: blue; }");
    viewTextProperty(panel, "StyleSheetID").set("answer");
    styleSheet.set("QLabel#answer { color: rgb(1, 2, 3); }");
    EXPECT_EQ(label->objectName(), "answer");
    EXPECT_EQ(label->styleSheet(),
              "QLabel { color: blue; }\nQLabel#answer { color: rgb(1, 2, 3); }");

    // A rename repaints and changes nothing else.
    const int before = view.repaints;
    // A size the panel never had. If the rename resized the label, it would jump back to 120 x 30.
    label->setFixedSize(5, 5);
    panel.setName("other");
    EXPECT_EQ(view.repaints, before + 1);
    EXPECT_EQ(label->size(), QSize(5, 5));
}

TEST(GraphicPanelViewTest, TheItemsSceneRectangleIsTheViewSize)
{
    TestPanel panel;
    RectView view(&panel);
    // A pen of width 1 would add half its width on each side and turn 10.6 x 20.4 into 11.6 x
    // 21.4, which rounds differently.
    view._item->setPen(Qt::NoPen);
    EXPECT_EQ(view.viewSize(), QSize(11, 20));
    view.setModes(PanelView::SizeFromView);
    panel.resize(30, 40);
    EXPECT_EQ(view.viewSize(), QSize(30, 40));
    EXPECT_EQ(panel.getSize(), QSize(30, 40));

    // Style sheets do not reach graphic views.
    EXPECT_NO_THROW(viewTextProperty(panel, "StyleSheetID").set("x"));
}

TEST(IconPanelViewTest, TheIconWidgetIsACentredLabelOfTheIconsSize)
{
    IconFile icon;
    TestPanel panel;
    QWidget parent;
    Bench::IconWidgetPanelView view(&panel, icon.path, &parent);
    auto* label = qobject_cast<QLabel*>(view.getWidget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), &parent);
    // 132 is Qt::AlignCenter, AlignHCenter (4) plus AlignVCenter (128).
    EXPECT_EQ(int(label->alignment()), 132);
    EXPECT_EQ(label->pixmap()->size(), QSize(24, 16));
    EXPECT_EQ(label->minimumSize(), QSize(24, 16));
    EXPECT_EQ(label->maximumSize(), QSize(24, 16));

    // The icon stays as it is whatever the panel's size.
    panel.resize(200, 100);
    EXPECT_EQ(label->size(), QSize(24, 16));

    // The move takes over the same label, and the source is left without one.
    Bench::IconWidgetPanelView moved(std::move(view));
    EXPECT_EQ(moved.getWidget(), label);
    EXPECT_EQ(view.getWidget(), nullptr);
    // The emptied view still gets the panel's updates and does nothing.
    viewTextProperty(panel, "StyleSheetID").set("icon");
    EXPECT_EQ(label->objectName(), "icon");
}

TEST(IconPanelViewTest, TheLabelMayGoWithItsParentFirst)
{
    IconFile icon;
    TestPanel panel;
    auto parent = std::make_unique<QWidget>();
    Bench::IconWidgetPanelView view(&panel, icon.path, parent.get());
    // The parent deletes its child label. The view has to notice, both for this update and so as
    // not to delete the label again in its destructor.
    parent.reset();
    EXPECT_EQ(view.getWidget(), nullptr);
    panel.updateViews(PanelBase::AllChanged);
}

TEST(IconPanelViewTest, TheIconItemIsASmoothPixmapChild)
{
    IconFile icon;
    TestPanel panel;
    // Declared before the views so that it outlives them: a graphics item deletes its children
    // when it dies.
    QGraphicsRectItem parent(0, 0, 100, 100);
    Bench::IconGraphicPanelView view(&panel, icon.path, &parent);
    auto* item = dynamic_cast<QGraphicsPixmapItem*>(view.getGraphicItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parentItem(), &parent);
    EXPECT_EQ(item->pixmap().size(), QSize(24, 16));
    EXPECT_EQ(item->transformationMode(), Qt::SmoothTransformation);
    EXPECT_EQ(item->shapeMode(), QGraphicsPixmapItem::BoundingRectShape);
    EXPECT_EQ(view.viewSize(), QSize(24, 16));

    Bench::IconGraphicPanelView other(&panel, icon.path, nullptr);
    // The target already holds an item of its own, which the moved one replaces. The moved item
    // keeps its parent.
    other = std::move(view);
    EXPECT_EQ(other.getGraphicItem(), item);
    EXPECT_EQ(view.getGraphicItem(), nullptr);
    panel.updateViews(PanelBase::AllChanged);
    EXPECT_EQ(item->parentItem(), &parent);
}
