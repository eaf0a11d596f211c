/*
 * Keeps a tab bar in step with the project: tab 0 is the main scene, then come the opened groups
 * in _groups order, then the slides in index order. User actions leave through elementSelected or
 * setIndex(), while project changes arrive through elementEvent() and the select methods.
 * _bUpdating is shared by both directions and stops a change made here from being answered as if
 * the user had made it. Tab numbers are computed from groupCount(), so _groups and the group tabs
 * have to change together.
 */
#include "Bench/SceneTabView.h"

#include "Bench/CloseButton.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementNames.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/Project.h"
#include "Bench/ScopedModifier.h"
#include "Bench/SlideElement.h"

#include <QMouseEvent>

namespace Bench
{

namespace
{

using ScopedFlag = ScopedModifier<sizeof(bool)>;

const int DragMargin = 10;

} // namespace

SceneTabView::SceneTabView(QWidget* parent)
    : QTabBar(parent), _projectObserver(*this, Project::instancePtr())
{
    setExpanding(false);
    setDocumentMode(true);
    setMovable(true);
    setAutoHide(true);
    setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
    setDrawBase(false);
    setObjectName("sceneTabs");
    ensurePolished();
    addTab(QIcon(":/Bench/FilterManager"), "Flows");
    // Connected only after the first tab exists, because adding it makes it current and would
    // otherwise emit elementSelected during construction.
    connect(this, &QTabBar::tabMoved, this, &SceneTabView::onTabMoved);
    connect(this, &QTabBar::currentChanged, this, &SceneTabView::onCurrentChanged);
}

// With two groups open, the slide at index 0 sits at tab 3. The result holds only while the
// slide's index and its tab agree.
int SceneTabView::slideTab(const SlideElement* slide) const
{
    return slide->getIndex() + groupCount() + 1;
}

void SceneTabView::selectMainScene()
{
    if (_bUpdating)
        return;
    ScopedFlag updating(_bUpdating);
    setCurrentIndex(0);
}

// A null slide selects the main scene. The flag keeps onCurrentChanged() from announcing a
// selection that came from outside.
void SceneTabView::selectSlide(SlideElement* slide)
{
    if (_bUpdating)
        return;
    ScopedFlag updating(_bUpdating);
    setCurrentIndex(slide ? slideTab(slide) : 0);
}

void SceneTabView::setGroupTexts(int tab, const FilterGroupElement* group)
{
    setTabText(tab, group->getElementName());
    setTabToolTip(tab, ElementHelpers::fullNameOf(group, 1, "."));
}

void SceneTabView::selectGroup(FilterGroupElement* pGroup)
{
    if (_bUpdating)
        return;
    ScopedFlag updating(_bUpdating);
    if (!pGroup)
    {
        setCurrentIndex(0);
        return;
    }
    const int position = _groups.indexOf(pGroup);
    if (position >= 0)
    {
        setCurrentIndex(position + 1);
        return;
    }
    _groups.append(pGroup);
    // Counted after the append, so the new tab lands behind the other groups and before the first
    // slide: a third group gets tab 3.
    const int tab = groupCount();
    insertTab(tab, QIcon(":/Bench/FilterGroup"), pGroup->getElementName());
    setGroupTexts(tab, pGroup);
    auto* button = new CloseButton(QIcon(QPixmap(":/Bench/dock-close")), this);
    // The button carries the group itself and not a tab number, which would go stale once tabs are
    // moved or closed.
    button->setUserData(CloseButtonUserData::slot(), new CloseButtonUserData(pGroup));
    connect(button, &QAbstractButton::clicked, this, &SceneTabView::onTabCloseClicked);
    setTabButton(tab, QTabBar::RightSide, button);
    setCurrentIndex(tab);
}

void SceneTabView::removeGroupTab(int position)
{
    const int tab = position + 1;
    // The list must shrink before removeTab(), which may call onCurrentChanged() with numbers that
    // already lack this tab. If the only group closes and the first slide becomes current, index 1
    // would otherwise still be read as that group.
    _groups.removeAt(position);
    // Another tab staying current shows the same element: nothing to announce.
    if (tab == currentIndex())
    {
        removeTab(tab);
        return;
    }
    ScopedFlag updating(_bUpdating);
    removeTab(tab);
}

void SceneTabView::closeGroup(FilterGroupElement* pGroup)
{
    const int position = _groups.indexOf(pGroup);
    if (position >= 0)
        removeGroupTab(position);
}

// Rebuilds the slide tabs only; group tabs stay open. The main scene is made current first, so
// removing tabs cannot make one slide after another current. Slides are added in getSlides()
// order, which has to match their indices for slideTab() to work.
void SceneTabView::reset()
{
    {
        ScopedFlag updating(_bUpdating);
        setCurrentIndex(0);
    }
    ScopedFlag updating(_bUpdating);
    for (int tab = count() - 1; tab > groupCount(); --tab)
        removeTab(tab);
    for (SlideElement* slide : Project::instance().getSlides())
        addTab(QIcon(":/Bench/Slide"), slide->getElementName());
}

void SceneTabView::moveTabQuietly(int from, int to)
{
    ScopedFlag updating(_bUpdating);
    moveTab(from, to);
}

// Puts a tab dropped outside its own section back at the nearest valid place, then records the new
// order in _groups or in the project. The flag is needed because moveTab() emits tabMoved again.
void SceneTabView::onTabMoved(int from, int to)
{
    if (_bUpdating)
        return;
    ScopedFlag updating(_bUpdating);
    const int groups = groupCount();
    if (from == 0)
    {
        moveTab(to, 0);
        return;
    }
    if (from <= groups)
    {
        // Sent back to the nearest end of the group tabs, the group keeps
        // the place its tab shows.
        if (to == 0)
        {
            moveTab(0, 1);
            to = 1;
        }
        else if (to > groups)
        {
            // With groups A and B at tabs 1 and 2, moving A to tab 4 leaves B at 1; this call
            // brings A back to 2, and _groups becomes B, A.
            moveTab(to, groups);
            to = groups;
        }
        _groups.move(from - 1, to - 1);
        return;
    }
    if (to <= groups)
    {
        moveTab(to, groups + 1);
        to = groups + 1;
    }
    // The first slide dropped among the groups returns to where it started, so its index needs no
    // change.
    if (from == to)
        return;
    const Project& project = Project::instance();
    SlideElement* moved = project.getSlide(from - groups - 1);
    SlideElement* destination = project.getSlide(to - groups - 1);
    // The project still has the old order here, so both lookups use positions from before the
    // move. _bUpdating is still set, which keeps a ChangeIndex event sent meanwhile from moving
    // the tab a second time.
    if (moved && destination)
        moved->setIndex(destination->getIndex());
}

void SceneTabView::onTabCloseClicked()
{
    if (auto* data = static_cast<CloseButtonUserData*>(
            sender() ? sender()->userData(CloseButtonUserData::slot()) : nullptr))
        closeGroup(static_cast<FilterGroupElement*>(data->group()));
}

// Qt reports -1 when no tab is left. The flag stays set while the signal runs, so a receiver that
// calls a select method does not change the tab again.
void SceneTabView::onCurrentChanged(int index)
{
    if (_bUpdating || index < 0)
        return;
    ScopedFlag updating(_bUpdating);
    const int groups = groupCount();
    if (index == 0)
        emit elementSelected(Project::instancePtr());
    else if (index <= groups)
        emit elementSelected(_groups[index - 1]);
    else
        emit elementSelected(Project::instance().getSlide(index - groups - 1));
}

void SceneTabView::mousePressEvent(QMouseEvent* event)
{
    QTabBar::mousePressEvent(event);
    const int tab = tabAt(event->pos());
    if (event->button() != Qt::LeftButton || tab < 0)
        return;
    const int groups = groupCount();
    _bDragging = true;
    const QRect grabbed = tabRect(tab);
    _dragOffset = event->pos().x() - grabbed.left();
    _dragTabWidth = grabbed.width();
    int first = tab;
    int last = tab;
    // A group may travel only among groups and a slide only among slides. The main tab keeps a
    // range of just itself, without the extra margin.
    if (tab > 0 && tab <= groups)
    {
        first = 1;
        last = groups;
    }
    else if (tab > groups)
    {
        first = groups + 1;
        last = count() - 1;
    }
    _dragRangeLeft = tabRect(first).left();
    _dragRangeRight = tabRect(last).right();
    if (last > first)
    {
        _dragRangeLeft -= DragMargin;
        _dragRangeRight += DragMargin;
    }
}

void SceneTabView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_bDragging || !(event->buttons() & Qt::LeftButton))
    {
        QTabBar::mouseMoveEvent(event);
        return;
    }
    // Limits the tab's edges, not the pointer. With a left limit of 40 and the tab grabbed 15 from
    // its edge, a pointer at 45 would put the edge at 30, so x becomes 55.
    int x = event->pos().x();
    const int left = x - _dragOffset;
    if (left < _dragRangeLeft)
        x = _dragRangeLeft + _dragOffset;
    else if (left + _dragTabWidth > _dragRangeRight)
        x = _dragRangeRight - _dragTabWidth + _dragOffset;
    if (x == event->pos().x())
    {
        QTabBar::mouseMoveEvent(event);
        return;
    }
    // QTabBar places the dragged tab from the local position, so it gets a copy of the event with
    // only that x changed.
    QMouseEvent kept(event->type(), QPointF(x, event->localPos().y()), event->windowPos(),
                     event->screenPos(), event->button(), event->buttons(), event->modifiers());
    QTabBar::mouseMoveEvent(&kept);
}

void SceneTabView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        _bDragging = false;
    if (event->button() == Qt::MiddleButton)
    {
        const int tab = tabAt(event->pos());
        // Middle click closes group tabs only; the main scene and the slides are left alone.
        if (tab > 0 && tab <= groupCount())
            closeGroup(_groups[tab - 1]);
    }
    QTabBar::mouseReleaseEvent(event);
}

void SceneTabView::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    if (!element)
        return;
    const bool isSlide = element->is(ElementType::Slide);
    const int groupPosition = element->is(ElementType::FilterGroup)
                                  ? _groups.indexOf(static_cast<FilterGroupElement*>(element))
                                  : -1;
    switch (event.type())
    {
    case CreateEventType:
        if (isSlide)
        {
            // Inserting before the current tab shifts its number and emits currentChanged,
            // although the same element stays selected.
            ScopedFlag updating(_bUpdating);
            auto* slide = static_cast<SlideElement*>(element);
            insertTab(slideTab(slide), QIcon(":/Bench/Slide"), slide->getElementName());
        }
        break;
    case DestroyingEventType:
        if (isSlide)
        {
            const int tab = slideTab(static_cast<SlideElement*>(element));
            // Has to run before the flag is set, since selectMainScene() returns at once while
            // _bUpdating is true.
            if (tab == currentIndex())
                selectMainScene();
            ScopedFlag updating(_bUpdating);
            removeTab(tab);
        }
        else if (groupPosition >= 0)
        {
            // A group going away is never announced as the new current one.
            if (groupPosition + 1 == currentIndex())
                selectMainScene();
            removeGroupTab(groupPosition);
        }
        break;
    case RenameEventType:
        if (isSlide)
            setTabText(slideTab(static_cast<SlideElement*>(element)), element->getElementName());
        else
            // A flow or group renamed changes the paths of the groups below it.
            for (int position = 0; position < groupCount(); ++position)
                setGroupTexts(position + 1, _groups[position]);
        break;
    case ChangeIndexEventType:
        if (isSlide && !_bUpdating)
        {
            const int groups = groupCount();
            // The slide already has its new index, so the old tab comes from previousIndex(). With
            // two groups, a slide going from index 0 to 2 moves from tab 3 to tab 5.
            moveTabQuietly(groups + 1 +
                               static_cast<const ChangeIndexElementEvent&>(event).previousIndex(),
                           slideTab(static_cast<SlideElement*>(element)));
        }
        break;
    case ResetEventType:
        if (isSlide)
            reset();
        break;
    default:
        break;
    }
}

} // namespace Bench
