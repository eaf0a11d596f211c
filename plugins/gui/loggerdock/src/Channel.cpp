/*
 * Formats each logged message as a line of text and hands it to the queue.
 */
#include "Bench/Private/Channel.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/LocalDateTime.h>
#include <Poco/Message.h>

namespace Bench
{
namespace Private
{

Channel::Channel() = default;

Channel::~Channel() = default;

void Channel::log(const Poco::Message& message)
{
    // Capturing by reference is enough: push() runs the lambda before it returns, or not at all
    // when the queue is full or closed.
    _lines.push([&message] { return formatLine(message); });
}

QString Channel::formatLine(const Poco::Message& message)
{
    const Poco::LocalDateTime local{Poco::DateTime(message.getTime())};
    return QString::fromStdString(Poco::DateTimeFormatter::format(local, "%H:%M:%S.%i") + ": ") +
           QString::fromUtf8(message.getText().data(), static_cast<int>(message.getText().size()));
}

} // namespace Private
} // namespace Bench
