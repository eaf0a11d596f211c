/*
 * Records Qt warnings as text while a capture object exists, by installing a message handler in
 * its constructor and restoring the previous one in its destructor.
 */
#include "Bench/Testing/WarningCapture.h"

#include <QString>
#include <QtGlobal>

namespace Bench
{
namespace Testing
{

namespace
{

WarningCapture* currentCapture = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && currentCapture)
        currentCapture->texts.push_back(text.toStdString());
    // Passes every message on, including captured warnings, so normal output stays.
    previousHandler(type, context, text);
}

} // namespace

WarningCapture::WarningCapture()
{
    currentCapture = this;
    previousHandler = qInstallMessageHandler(captureWarning);
}

WarningCapture::~WarningCapture()
{
    qInstallMessageHandler(previousHandler);
    currentCapture = nullptr;
}

} // namespace Testing
} // namespace Bench
