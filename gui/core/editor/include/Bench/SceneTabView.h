// The tab bar over the central view: the main flows view, the open groups and
// the slides. The user switches between them, reorders them within their own
// kind and closes group tabs.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"

#include <QList>
#include <QTabBar>

namespace Bench
{

class ElementBase;
class FilterGroupElement;
class SlideElement;

class BENCH_CORE_API SceneTabView : public QTabBar, public ElementObserver
{
    Q_OBJECT

public:
    explicit SceneTabView(QWidget* parent = nullptr);

    const QList<FilterGroupElement*>& getGroups() const { return _groups; }

signals:
    void elementSelected(Bench::ElementBase* pElement);

public slots:
    void selectMainScene();
    void selectSlide(Bench::SlideElement* slide);
    void selectGroup(Bench::FilterGroupElement* pGroup);
    void closeGroup(Bench::FilterGroupElement* pGroup);
    void reset();
    void onTabMoved(int from, int to);
    void onTabCloseClicked();
    void onCurrentChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void elementEvent(const ElementEvent& event) override;

private:
    int groupCount() const { return _groups.size(); }
    int slideTab(const SlideElement* slide) const;
    void setGroupTexts(int tab, const FilterGroupElement* group);
    void moveTabQuietly(int from, int to);
    void removeGroupTab(int position);

    QList<FilterGroupElement*> _groups;
    bool _bUpdating = false;
    int _dragRangeLeft = 0;
    int _dragRangeRight = 0;
    int _dragTabWidth = 0;
    int _dragOffset = 0;
    bool _bDragging = false;
    ElementObserverHandler _projectObserver;
};

} // namespace Bench
