#include "Bench/TestPanel.h"

#include "Bench/TruncatedInt.h"

#include <QBrush>
#include <QColor>
#include <QGraphicsRectItem>
#include <QRadialGradient>

#include <cmath>
#include <cstdlib>

namespace Bench
{

namespace
{
// Update flag of an animation step.
const unsigned Animate = 0x1;
} // namespace

TestPanel::TestPanel(const std::string& name) : TimerPanelBase(name, 100)
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    _pinNumber.setMinimum(0);
    _pinNumber.setMaximum(MaxPinNumber);
    _pinNumber.setCallback(Callback(this, &TestPanel::onPinNumberChanged));
    _hintWidth.set(250);
    _hintHeight.set(150);
    _fixedSize.setCallback(Callback(this, &TestPanel::onSizeModeChanged));
    _scaledSize.setCallback(Callback(this, &TestPanel::onSizeModeChanged));
    _hintResize.setCallback(Callback(this, &TestPanel::onHintResize));
    _resize.setIsBlocking(false);
}

TestPanel::~TestPanel() = default;

void TestPanel::processData()
{
    CvxMatrixXd& random = _random.data();
    random.resize(1, 1);
    // RAND_MAX is far above 32767 here; the value stays within [0, 1].
    random(0, 0) = std::rand() / static_cast<double>(RAND_MAX);
    _random.flush();

    updateViews(Animate);

    if (!_resize.updateData())
        return;
    const CvxMatrixXd& size = _resize.data(true);
    if (size.size() != 2)
        return;
    const double width = size.data()[0];
    const double height = size.data()[1];
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    resize(truncatedToInt(width), truncatedToInt(height));
}

GraphicPanelView* TestPanel::createGraphicView()
{
    return new GraphicView(this);
}

QSize TestPanel::drawnSize() const
{
    if (_fixedSize.get())
        return QSize(_hintWidth.get(), _hintHeight.get());
    if (_scaledSize.get())
    {
        const int width = getSize().width();
        const int hintWidth = _hintWidth.get();
        // No aspect without a hint width: the panel's own height then.
        if (hintWidth <= 0)
            return QSize(width, getSize().height());
        const float aspect = static_cast<float>(_hintHeight.get()) / static_cast<float>(hintWidth);
        return QSize(width, truncatedToInt(width * aspect));
    }
    return getSize();
}

void TestPanel::onPinNumberChanged()
{
    const std::size_t n = static_cast<std::size_t>(_pinNumber.get());
    std::size_t i = _inputs.size();
    if (n == i)
        return;
    while (i < n)
    {
        ++i;
        auto pin =
            std::make_shared<Weft::Core::InputPin<CvxMatrixXd>>("input#" + std::to_string(i), this);
        pin->setIsBlocking(false);
        _inputs.push_back(pin);
    }
    _inputs.resize(n);
    onPropertyChanged();
}

void TestPanel::onHintResize()
{
    resize(_hintWidth.get(), _hintHeight.get());
}

void TestPanel::onSizeModeChanged()
{
    updateViews(SizeChanged);
}

TestPanel::GraphicView::GraphicView(TestPanel* panel)
    : GraphicPanelView(panel), _panel(panel), _item(std::make_unique<QGraphicsRectItem>())
{
}

TestPanel::GraphicView::~GraphicView() = default;

QGraphicsItem* TestPanel::GraphicView::getGraphicItem() const
{
    return _item.get();
}

void TestPanel::GraphicView::updateView()
{
    _phase += 0.1;
    const double t = (std::cos(_phase) + 1.0) * 0.5;
    const double dy = std::sin(_phase * 0.5 + 0.3);
    const double dx = std::cos(_phase * 0.7);
    const QRectF r = _item->rect();
    const QPointF centre(r.x() + r.width() * 0.5, r.y() + r.height() * 0.5);
    QRadialGradient gradient(centre, 15.0, centre + QPointF(dx, dy));
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0.0, QColor(0xDD, 0xDD, 0xDD));
    gradient.setColorAt(0.8 * t + 0.1, QColor(0x33, 0x33, 0x33));
    gradient.setColorAt(1.0, QColor(0xDD, 0xDD, 0xDD));
    _item->setBrush(QBrush(gradient));
    GraphicPanelView::updateView();
}

void TestPanel::GraphicView::resizeView()
{
    const QSize size = _panel->drawnSize();
    _item->setRect(0, 0, size.width(), size.height());
}

} // namespace Bench
