// The scale that fits a picture inside a panel keeping its aspect ratio,
// computed in double precision and applied in single precision.
#pragma once

#include <QSize>

#include <algorithm>

namespace Bench
{

inline qreal fitScale(const QSize& panel, const QSize& picture)
{
    const double scale = std::min(static_cast<double>(panel.width()) / picture.width(),
                                  static_cast<double>(panel.height()) / picture.height());
    return static_cast<float>(scale);
}

} // namespace Bench
