/*
 * Shows the pie in one half of a splitter and an optional table of its values in the other.
 * updateView copies values and colours from the panel into the pie item first and then into the
 * table. The chart is fitted to its view again when the splitter moves, the view is resized or the
 * legend appears or goes.
 */
#include "Bench/PieChartWidgetPanelView.h"

#include "Bench/PieChartItem.h"
#include "Bench/PieChartPanel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QSplitter>
#include <QTableWidget>

namespace Bench
{

PieChartWidgetPanelView::PieChartWidgetPanelView(PieChartPanel* panel)
    : WidgetPanelView(panel), _panel(panel), _container(new QWidget), _splitter(new QSplitter),
      _view(new QGraphicsView), _legend(new QTableWidget), _scene(new QGraphicsScene),
      _item(new PieChartItem)
{
    // The layout and the splitter make the container the direct or indirect parent of the widgets
    // added here.
    auto* layout = new QHBoxLayout(_container);
    layout->setSpacing(1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(_splitter);
    _splitter->setLineWidth(0);
    _splitter->addWidget(_view);
    _splitter->addWidget(_legend);
    _splitter->setSizes({500, 300});

    _scene->addItem(_item);
    _view->setScene(_scene);
    _view->setRenderHint(QPainter::Antialiasing);

    _legend->setColumnCount(1);
    _legend->horizontalHeader()->hide();
    _legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _legend->hide();

    _container->setAutoFillBackground(false);
    _splitter->setAutoFillBackground(false);
    _view->setAutoFillBackground(false);
    connect(_splitter, &QSplitter::splitterMoved, this,
            &PieChartWidgetPanelView::onSplitterResized);
}

PieChartWidgetPanelView::~PieChartWidgetPanelView()
{
    // Takes the splitter, the chart view and the table with it. The scene is not a child of the
    // container, so it is deleted separately and deletes the item it was given.
    delete _container;
    delete _scene;
}

QWidget* PieChartWidgetPanelView::getWidget() const
{
    return _container;
}

void PieChartWidgetPanelView::updateView()
{
    const bool showLegend = _panel->showLegend();
    const bool autoColors = _panel->autoColors();
    const std::vector<double>& values = _panel->values();
    // Values go first, because the item checks a colour list against the number of values it
    // holds.
    _item->setValues(values, autoColors);
    const std::vector<QColor> colors = _panel->colors();
    if (!autoColors)
        _item->setColors(colors);

    // isVisibleTo ignores whether the container itself is on screen. isVisible would be false in a
    // hidden container, and the legend would seem to need a change at each update.
    if (showLegend != _legend->isVisibleTo(_container))
    {
        _legend->setVisible(showLegend);
        // The splitter gives a child shown again no room of its own.
        if (showLegend && _splitter->sizes().value(1) == 0)
            _splitter->setSizes({500, 300});
        onSplitterResized();
    }
    if (showLegend)
    {
        const int rows = static_cast<int>(values.size());
        // Only new rows lack a cell: going from 3 values to 5 creates cells for rows 3 and 4. When
        // the count falls, setRowCount deletes the surplus rows with their cells.
        const int existing = _legend->rowCount();
        _legend->setRowCount(rows);
        for (int row = existing; row < rows; ++row)
        {
            auto* cell = new QTableWidgetItem;
            cell->setData(Qt::DisplayRole, 0.0);
            // The table owns the cell from here on.
            _legend->setItem(row, 0, cell);
        }
        for (int row = 0; row < rows; ++row)
        {
            QTableWidgetItem* cell = _legend->item(row, 0);
            cell->setData(Qt::DisplayRole, values[row]);
            // The list holds at least one colour per value once values arrived.
            if (static_cast<std::size_t>(row) < colors.size())
                cell->setData(Qt::DecorationRole, colors[row]);
        }
    }
    WidgetPanelView::updateView();
}

void PieChartWidgetPanelView::resizeView()
{
    WidgetPanelView::resizeView();
    onSplitterResized();
}

void PieChartWidgetPanelView::onSplitterResized()
{
    // fitInView sets the transform once for the present size, so it has to be repeated after each
    // change of size.
    _view->fitInView(_scene->sceneRect(), Qt::KeepAspectRatio);
}

} // namespace Bench
