/*
 * Shows a plotting panel as a graphics view beside a legend. updateProperties() sizes the
 * per-input curve lists and passes the settings on; updateView() applies the input states,
 * recolours if the set of curves changed, and refreshes the scene. The scene owns the curves,
 * while _curvesByInput holds plain pointers to them grouped by input, so adding and removing must
 * go through addCurve() and removeCurves() to keep scene, lists and legend in step.
 */
#include "Bench/PlotWidgetPanelViewBase.h"

#include "Bench/PlotGraphicView.h"
#include "Bench/PlotPanelBase.h"
#include "Curves/CurveItem.h"
#include "Curves/IndexDock.h"

#include <Poco/Exception.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QSignalBlocker>
#include <QSplitter>

#include <algorithm>

namespace Bench
{

PlotWidgetPanelViewBase::PlotWidgetPanelViewBase(PlotPanelBase* panel, QWidget* parent)
    : QObject(nullptr), WidgetPanelView(panel), _scene(std::make_unique<PlotGraphicView>(this)),
      _splitter(new QSplitter(Qt::Horizontal, parent))
{
    _scene->setGraduations(panel->graduationX(), panel->graduationY());
    _scene->setSampleNumber(panel->sampleNumber());

    _view = new QGraphicsView;
    _view->setFrameShape(QFrame::NoFrame);
    _view->setMinimumSize(10, 10);
    _view->setScene(_scene.get());
    _view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Moves without a button reach the scene too ("MouseMove" trigger).
    _view->viewport()->setMouseTracking(true);
    _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->fitInView(_scene->sceneRect(), Qt::IgnoreAspectRatio);

    _index = new IndexDock;
    _index->setMinimumSize(10, 10);

    _splitter->addWidget(_view);
    _splitter->addWidget(_index);
    _splitter->setSizes({400, 100});
    _splitter->setContentsMargins(0, 0, 0, 0);
    _splitter->setHandleWidth(2);

    _view->viewport()->installEventFilter(this);
    connect(_splitter, &QSplitter::splitterMoved, this,
            &PlotWidgetPanelViewBase::onSplitterResized);
    connect(_index, &QTableWidget::cellChanged, this, &PlotWidgetPanelViewBase::onCellChanged);
    // A view made after ticks draws the last one once.
    _appliedTick = panel->tickCount() > 0 ? panel->tickCount() - 1 : 0;
}

PlotWidgetPanelViewBase::~PlotWidgetPanelViewBase()
{
    _curvesByInput.clear();
    // The splitter deletes the graphics view with it, and the view still refers to the scene, so
    // the scene goes last.
    delete _splitter;
    _scene.reset();
}

QWidget* PlotWidgetPanelViewBase::getWidget() const
{
    return _splitter;
}

QSplitter* PlotWidgetPanelViewBase::splitter() const
{
    return _splitter;
}

PlotPanelBase* PlotWidgetPanelViewBase::plotPanel() const
{
    return static_cast<PlotPanelBase*>(getPanel());
}

CurveItem* PlotWidgetPanelViewBase::addCurve(int input, int component, const QString& label)
{
    // Input 0, component 1 and label out give "#1.2 out". The two numbers keep names unique even
    // when labels repeat. The label is filled in last, so a percent sign in it is not taken for a
    // placeholder.
    const QString name = QString("#%1.%2 %3").arg(input + 1).arg(component + 1).arg(label);
    CurveItem* curve = _scene->addCurve(name);
    _curvesByInput[input].append(curve);
    _curvesChanged = true;
    return curve;
}

void PlotWidgetPanelViewBase::removeCurves(int input)
{
    for (CurveItem* curve : qAsConst(_curvesByInput[input]))
    {
        // The legend row is found by the curve's name, so it goes while the curve still exists;
        // removeCurve() deletes the curve.
        _index->removeCurveRow(curve->name());
        _scene->removeCurve(curve);
    }
    _curvesByInput[input].clear();
    _curvesChanged = true;
}

CurveItem* PlotWidgetPanelViewBase::curveAt(int input, int component) const
{
    return _curvesByInput[input][component];
}

int PlotWidgetPanelViewBase::curveCount(int input) const
{
    return input < _curvesByInput.size() ? _curvesByInput[input].size() : 0;
}

int PlotWidgetPanelViewBase::maxPointCount() const
{
    int most = 0;
    for (const QList<CurveItem*>& curves : _curvesByInput)
        for (const CurveItem* curve : curves)
            most = std::max(most, curve->pointCount());
    return most;
}

void PlotWidgetPanelViewBase::updateProperties()
{
    const PlotPanelBase& panel = *plotPanel();
    _curvesChanged = true;
    const int n = panel.pinNumber();
    if (n < _curvesByInput.size())
    {
        // Curves of dropped inputs go before the lists shrink, since the lists are what leads to
        // them.
        for (int i = n; i < _curvesByInput.size(); ++i)
            removeCurves(i);
        _curvesByInput.resize(n);
    }
    while (_curvesByInput.size() < n)
        _curvesByInput.append(QList<CurveItem*>());

    // isHidden() tells whether the legend itself was hidden; isVisible() would also be false while
    // the window has not been shown.
    const bool was = !_index->isHidden();
    const bool show = panel.showLegend();
    _index->setVisible(show);
    if (show != was)
    {
        // Lets the splitter lay out its children first, so that the fit below uses the new
        // viewport size.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        fitScene();
    }
    _scene->setAxisVisible(panel.showAxis());
    _scene->setGridVisible(panel.showGrid());
    _scene->setGraduations(panel.graduationX(), panel.graduationY());
}

void PlotWidgetPanelViewBase::applyInputs()
{
    const PlotPanelBase& panel = *plotPanel();
    const auto& inputs = panel.inputs();
    // Values and repeats belong to a tick: an update between ticks (a resize,
    // a setting) must not draw them again.
    const bool newTick = panel.tickCount() != _appliedTick;
    _appliedTick = panel.tickCount();
    // The panel may already have more inputs than updateProperties() has made lists for; those
    // wait.
    for (int i = 0; i < inputs.size() && i < _curvesByInput.size(); ++i)
    {
        const PlotPanelBase::InputInfo& input = inputs[i];
        switch (input.state)
        {
        case PlotPanelBase::InputInfo::NewData:
            if (newTick && input.data)
                processInputData(i, *input.data, input.label);
            break;
        case PlotPanelBase::InputInfo::RepeatLast:
            if (newTick)
                for (CurveItem* curve : qAsConst(_curvesByInput[i]))
                {
                    curve->setCapacity(panel.sampleNumber());
                    curve->repeatLast();
                }
            break;
        case PlotPanelBase::InputInfo::Cleared:
            // Not tied to a tick, so a clear takes effect at the next update even between ticks.
            removeCurves(i);
            break;
        default:
            break;
        }
    }
}

void PlotWidgetPanelViewBase::applyColors()
{
    const PlotPanelBase& panel = *plotPanel();
    // Colours depend on a curve's place among all curves, so one added or removed recolours all of
    // them.
    if (panel.autoColors())
        _scene->assignAutoColors(40);
    else
    {
        QList<QColor> colors;
        for (const std::string& name : panel.colors())
            colors.append(QColor(QString::fromStdString(name)));
        _scene->setColors(colors);
    }
    for (const QList<CurveItem*>& curves : qAsConst(_curvesByInput))
        for (const CurveItem* curve : curves)
            _index->setCurveRow(curve->name(), curve->color());
}

void PlotWidgetPanelViewBase::updateView()
{
    if (!plotPanel())
        return;
    // Inputs come first, since they may add or remove curves; colours then reach the new ones, and
    // refresh() fits the window to the new points.
    applyInputs();
    if (_curvesChanged)
    {
        applyColors();
        _curvesChanged = false;
    }
    _scene->refresh();
}

void PlotWidgetPanelViewBase::resizeView()
{
    WidgetPanelView::resizeView();
    fitScene();
}

void PlotWidgetPanelViewBase::fitScene()
{
    _view->fitInView(_scene->sceneRect(), Qt::IgnoreAspectRatio);
}

bool PlotWidgetPanelViewBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _view->viewport() && event->type() == QEvent::Resize)
        fitScene();
    return QObject::eventFilter(watched, event);
}

void PlotWidgetPanelViewBase::onSplitterResized()
{
    fitScene();
}

void PlotWidgetPanelViewBase::onCellChanged(int row, int)
{
    QTableWidgetItem* item = _index->item(row, 0);
    if (!item)
        return;
    const bool on = item->checkState() == Qt::Checked;
    CurveItem* curve = nullptr;
    try
    {
        // curve() throws for a name it does not hold, which is how a renamed row shows.
        curve = _scene->curve(item->text());
    }
    catch (const Poco::ExistsException&)
    {
        // The user renamed the row: give it back the name of its curve.
        const QSignalBlocker blocker(_index);
        for (const QList<CurveItem*>& curves : qAsConst(_curvesByInput))
            for (const CurveItem* known : curves)
                if (_index->rowOf(known->name()) == row)
                    item->setText(known->name());
        return;
    }
    curve->setVisible(on);
    QFont font = item->font();
    font.setStrikeOut(!on);
    // setFont() would emit cellChanged and call this slot again.
    const QSignalBlocker blocker(_index);
    item->setFont(font);
}

} // namespace Bench
