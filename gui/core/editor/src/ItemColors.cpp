#include "Bench/ItemColors.h"

#include "Bench/ElementBase.h"
#include "Bench/PropertyElement.h"
#include "Bench/RunningMode.h"
#include "Bench/Settings.h"
#include "QtUtil/ColorText.h"

#include <QLinearGradient>

namespace Bench
{

QColor flowColor(const ElementBase* flow)
{
    static const QString name = QStringLiteral("Color");
    const PropertyElement* property = flow ? flow->tryGetProperty(name) : nullptr;
    if (!property)
        return QColor();
    // A repaint asks at every pin: the typed value spares writing the colour
    // as text and reading it back, and becomes the same colour that text gives.
    if (const auto* typed =
            dynamic_cast<const Weft::Core::ValueProperty<QColor>*>(property->getInternal()))
    {
        const QColor color = typed->get();
        return color.alpha() == 0 ? QColor(Qt::transparent) : QColor::fromRgba(color.rgba());
    }
    return QColor(QString::fromStdString(property->get()));
}

QColor runningModeColor(int runningMode)
{
    const Settings& settings = Settings::instance();
    switch (runningMode)
    {
    case HostOnlyRunningMode:
        return settings.get_colors_defaultPureHostFilter();
    case EmbeddedOnlyRunningMode:
        return settings.get_colors_defaultPureEmbeddedFilter();
    case HostAndEmbeddedRunningMode:
        return settings.get_colors_defaultHostAndEmbeddedFilter();
    default:
        return settings.get_colors_defaultMixedFilter();
    }
}

QColor textColorOn(const QColor& fill)
{
    // 1 - luma / 255 < 0.5, in whole numbers so that exactly half stays dark.
    const long luma = 299L * fill.red() + 587L * fill.green() + 114L * fill.blue();
    return luma > 127500L ? QColor(0, 0, 0) : QColor(230, 230, 230);
}

QBrush diagonalStripes(const QColor& ground, const QColor& stripe)
{
    QLinearGradient gradient(0, 0, 10, 10);
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0, ground);
    gradient.setColorAt(0.01, stripe);
    gradient.setColorAt(0.5, stripe);
    gradient.setColorAt(0.51, ground);
    return QBrush(gradient);
}

} // namespace Bench
