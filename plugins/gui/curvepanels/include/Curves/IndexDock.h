// The legend table of a curves view: one row per curve, its name with a
// colour swatch, in the order the curves were first listed. GUI thread only.
#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QTableWidget>

class IndexDock : public QTableWidget
{
public:
    explicit IndexDock(QWidget* parent = nullptr);
    ~IndexDock() override;

    // Adds the curve's row, or updates it, without emitting cellChanged.
    void setCurveRow(const QString& name, const QColor& color);
    void removeCurveRow(const QString& name);
    // The row of a curve, -1 without one.
    int rowOf(const QString& name) const { return _rows.value(name, -1); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMap<QString, int> _rows;
};
