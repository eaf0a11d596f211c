// The box that ends a launcher's start-up.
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

} // namespace Launcher
} // namespace Bench
