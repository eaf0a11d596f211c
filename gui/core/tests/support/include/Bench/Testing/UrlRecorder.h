// Stands in for the desktop's handler of a URL scheme: put it in place with
// QDesktopServices::setUrlHandler(scheme, &recorder, "open") and read what
// would have been opened.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace Bench
{
namespace Testing
{

class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

} // namespace Testing
} // namespace Bench
