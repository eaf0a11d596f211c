/*
 * Opens links through the desktop after checking their scheme, and routes the links clicked in a
 * label through the same check.
 */
#include "Bench/LinkOpener.h"

#include "Weft/Core/Weft.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

namespace Bench
{

bool LinkOpener::open(const QString& link)
{
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    // A link without a scheme is refused too, as is a file link.
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto"))
    {
        Weft::Core::Weft::logger().warning("Link not opened, only http, https and mailto are: " +
                                           link.toStdString());
        return false;
    }
    if (!QDesktopServices::openUrl(url))
    {
        Weft::Core::Weft::logger().warning("The desktop could not open the link " +
                                           link.toStdString());
        return false;
    }
    return true;
}

void LinkOpener::attach(QLabel& label)
{
    // Otherwise the label would open links by itself, bypassing open().
    label.setOpenExternalLinks(false);
    // With the label as context, the connection ends when the label is destroyed.
    QObject::connect(&label, &QLabel::linkActivated, &label,
                     [](const QString& link) { open(link); });
}

} // namespace Bench
