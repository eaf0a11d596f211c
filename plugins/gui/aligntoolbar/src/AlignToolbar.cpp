#include "Bench/AlignToolbar.h"

#include "Bench/AlignHelper.h"
#include "Bench/CommandGuard.h"
#include "Bench/Helpers.h"
#include "Bench/MainWindow.h"
#include "Bench/ResizeableItem.h"
#include "Bench/UndoEngine.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeySequence>

namespace Bench
{

namespace
{

struct ActionRow
{
    const char* text;
    const char* icon;
    const char* property; // the operation, read back by onActionTriggered
    int value;
    int key; // with Ctrl+Shift; 0 for none
    bool separatorBefore;
};

const ActionRow actionRows[] = {
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Align to left"), ":/AlignToolbar/AlignLeft", "align",
     AlignHelper::Left, Qt::Key_Left, false},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Align horizontally to center"),
     ":/AlignToolbar/AlignHCenter", "align", AlignHelper::HorizontalCenter, 0, false},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Align to right"), ":/AlignToolbar/AlignRight",
     "align", AlignHelper::Right, Qt::Key_Right, false},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Align to top"), ":/AlignToolbar/AlignTop", "align",
     AlignHelper::Top, Qt::Key_Up, true},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Align vertically to center"),
     ":/AlignToolbar/AlignVCenter", "align", AlignHelper::VerticalCenter, 0, false},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Align to bottom"), ":/AlignToolbar/AlignBottom",
     "align", AlignHelper::Bottom, Qt::Key_Down, false},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Distribute horizontally"),
     ":/AlignToolbar/DistributeH", "distribute", AlignHelper::Horizontally, 0, true},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Distribute vertically"),
     ":/AlignToolbar/DistributeV", "distribute", AlignHelper::Vertically, 0, false},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Match width"), ":/AlignToolbar/MatchWidth", "match",
     0, 0, true},
    {QT_TRANSLATE_NOOP("Bench::AlignToolbar", "Match height"), ":/AlignToolbar/MatchHeight",
     "match", 1, 0, false},
};

// Widths (which 0) or heights (which 1) of the resizeable items to the
// largest of all the items; the others stay as they are.
void matchSizes(const QList<QGraphicsItem*>& items, unsigned which)
{
    QSizeF largest(-1, -1);
    for (const QGraphicsItem* item : items)
        largest = Helpers::cwiseMax(largest, item->sceneBoundingRect().size());
    for (QGraphicsItem* item : items)
    {
        auto* resizeable = dynamic_cast<ResizeableItem*>(item);
        if (!resizeable)
            continue;
        const QSizeF own = item->boundingRect().size();
        if (which == 0)
            resizeable->resizeItem(QSizeF(largest.width(), own.height()));
        else if (which == 1)
            resizeable->resizeItem(QSizeF(own.width(), largest.height()));
    }
}

} // namespace

AlignToolbar::AlignToolbar(QWidget* parent) : QToolBar(parent)
{
    setWindowTitle(tr("Alignment"));
    setObjectName("AlignToolbar");
    for (const ActionRow& row : actionRows)
    {
        if (row.separatorBefore)
            addSeparator();
        auto* action = new QAction(QIcon(row.icon), tr(row.text), this);
        action->setProperty(row.property, row.value);
        // Built from keys, not from a text: a modifier's name only parses
        // under the translation that spells it.
        if (row.key)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | row.key));
        addAction(action);
    }
    connect(this, &QToolBar::actionTriggered, this, &AlignToolbar::onActionTriggered);
}

void AlignToolbar::onActionTriggered(QAction* action)
{
    MainWindow* window = MainWindow::instancePtr();
    QGraphicsScene* scene = window ? window->getCurrentScene() : nullptr;
    if (!scene || !action)
        return;
    QList<QGraphicsItem*> items;
    for (QGraphicsItem* item : scene->selectedItems())
    {
        if (item->flags() & QGraphicsItem::ItemIsMovable)
            items.append(item);
    }
    if (items.size() < 2)
        return;

    CommandGuard::run(this, action->text(), QString(),
                      [&]
                      {
                          AlignHelper helper(items);
                          // Closed however the work ends.
                          UndoEngine::ScopedMacro macro(tr("Align items"), true);
                          const QVariant align = action->property("align");
                          const QVariant distribute = action->property("distribute");
                          const QVariant match = action->property("match");
                          if (align.isValid())
                              helper.align(align.toUInt());
                          else if (distribute.isValid())
                              helper.distribute(distribute.toInt());
                          else if (match.isValid())
                              matchSizes(items, match.toUInt());
                      });
}

} // namespace Bench
