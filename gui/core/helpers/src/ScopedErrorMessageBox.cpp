/*
 * Collects error texts during a scope and shows them together in one warning box when the object
 * is destroyed. Without any text no box appears.
 */
#include "Bench/ScopedErrorMessageBox.h"

#include "Bench/DialogPresenter.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

namespace Bench
{

ScopedErrorMessageBox::ScopedErrorMessageBox(QWidget* parent, const QString& title,
                                             QMessageBox::Icon icon)
    : _parent(parent), _title(title), _icon(icon)
{
}

ScopedErrorMessageBox::~ScopedErrorMessageBox()
{
    if (_text.isEmpty())
        return;
    // The box may be shown while an exception unwinds: nothing may escape.
    try
    {
        DialogPresenter::warning(_parent, _title, _text, QMessageBox::Ok, QMessageBox::NoButton);
    }
    catch (...)
    {
        qWarning("Cannot show the errors of '%s': %s", qUtf8Printable(_title),
                 Util::System::describeException(std::current_exception()).c_str());
    }
}

void ScopedErrorMessageBox::pushError(const QString& context, const QString& message)
{
    if (!_text.isEmpty())
        _text += "\n";
    // Context "Load" with the message "a\nb" gives "Load:" and then "a" and "b" on lines of their
    // own, each indented by three spaces. If either part is empty, the other stands alone without
    // a colon.
    if (!context.isEmpty() && !message.isEmpty())
        _text += context + ":\n   " + QString(message).replace("\n", "\n   ");
    else
        _text += message.isEmpty() ? context : message;
}

void ScopedErrorMessageBox::pushException(const Poco::Exception& exception, const QString& context)
{
    // The bare message comes first because displayText puts the exception's name in front; it
    // serves only when the message is empty.
    const std::string& message = exception.message();
    pushError(context, QString::fromStdString(message.empty() ? exception.displayText() : message));
}

void ScopedErrorMessageBox::pushException(const std::exception& exception, const QString& context)
{
    pushError(context, QString::fromUtf8(exception.what()));
}

} // namespace Bench
