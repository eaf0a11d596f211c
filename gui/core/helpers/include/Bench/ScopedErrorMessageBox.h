// Collects the failures of an operation over many items and shows them all in
// one warning box when the collector goes out of scope; nothing collected
// shows nothing. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QMessageBox>
#include <QString>

#include <exception>

class QWidget;

namespace Poco
{
class Exception;
}

namespace Bench
{

class BENCH_CORE_API ScopedErrorMessageBox
{
public:
    // The icon is kept with the collector; the box is always a warning box.
    ScopedErrorMessageBox(QWidget* parent, const QString& title, QMessageBox::Icon icon);
    ~ScopedErrorMessageBox();

    // With both texts: the context, ":" and the message indented below it;
    // otherwise whichever is not empty.
    void pushError(const QString& context, const QString& message);
    // The message, or the display text when the message is empty.
    void pushException(const Poco::Exception& exception, const QString& context);
    void pushException(const std::exception& exception, const QString& context);

    QMessageBox::Icon getIcon() const { return _icon; }

private:
    QWidget* _parent; // not owned
    QString _title;
    QMessageBox::Icon _icon;
    QString _text;
};

} // namespace Bench
