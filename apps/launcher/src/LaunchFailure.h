// The box that ends a launcher's start-up, and the refusal of a command-line
// script in a project that is not trusted.
#pragma once

#include <exception>

class QWidget;

namespace Bench
{
namespace Launcher
{

// A critical box titled "Fatal error" with the failure's text and one OK
// button.
void showFatalError(QWidget* parent, std::exception_ptr failure);

// False, telling why on the standard error, while the open project is not
// trusted: a --lua script would run in its script engine.
bool mayRunCommandLineScript();

} // namespace Launcher
} // namespace Bench
