// A small busy indicator: twelve rounded spokes around the centre, each one
// more transparent than the one before, turning one step per tick while a
// caller's work runs. Knows nothing of the work. GUI thread only.
#pragma once

#include <QColor>
#include <QWidget>

class ProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit ProgressIndicator(QWidget* parent = nullptr);

    int animationDelay() const { return _delay; }
    bool isAnimated() const { return _timerId != -1; }
    bool isDisplayedWhenStopped() const { return _displayedWhenStopped; }
    const QColor& color() const { return _color; }
    // Degrees, 0 to 330 in steps of 30.
    int angle() const { return _angle; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

public slots:
    void startAnimation();
    void stopAnimation();
    // Restarts a running timer with the new period; a stopped one stays stopped.
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(const QColor& color);

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int _angle = 0;
    int _timerId = -1;
    int _delay = 100;
    bool _displayedWhenStopped = false;
    QColor _color = Qt::black;
};
