// The full-screen grid window of a Pointing panel: the trail of the last 16
// positions, drawn as a round 8-pixel stroke over the grid picture. A right
// click hides it; keys do nothing (Escape does not close it).
#pragma once

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QVector>
#include <QWidget>

namespace Bench
{

class PointingScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TrailLength = 16;

    explicit PointingScreen(QWidget* parent = nullptr);

    const QVector<QPoint>& trail() const { return _trail; }

public slots:
    void onMotion(int x, int y);
    void clear();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<QPoint> _trail; // oldest first
    QPainterPathStroker _stroker;
    QLinearGradient _gradient{0, -200, 0, 800};
};

} // namespace Bench
