// A main window for the docks' tests: a plain QMainWindow that the dock
// installer accepts as the application's main window, with the signals the
// docks listen to and a selection synchronizer of which it is the handler.
#pragma once

#include <QString>

#include <memory>

class QMainWindow;

namespace Bench
{

class PropertyElement;
class SelectionSynchronizer;

namespace Testing
{

class DockTestWindow
{
public:
    DockTestWindow();
    ~DockTestWindow();
    DockTestWindow(const DockTestWindow&) = delete;
    DockTestWindow& operator=(const DockTestWindow&) = delete;

    QMainWindow* window() const;
    SelectionSynchronizer& selection() const;

    // The window's signals, as its actions would emit them.
    void triggerHelp();
    void setCurrentProperty(PropertyElement* property);

private:
    struct Window;
    std::unique_ptr<Window> _window;
};

} // namespace Testing
} // namespace Bench
