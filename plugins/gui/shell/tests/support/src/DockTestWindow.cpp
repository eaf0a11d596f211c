#include "Bench/Testing/DockTestWindow.h"

#include "Bench/SelectionSynchronizer.h"
#include "Bench/SelectionableObject.h"

#include <QMainWindow>

namespace Bench
{

class PropertyElement;

namespace
{

// The installer finds the main window by its class name. Declared in an
// unnamed namespace, so that it never meets the symbols of the real window.
class MainWindow : public QMainWindow, public SelectionableObject
{
    Q_OBJECT

public:
    MainWindow() { _selection.setHandler(this); }
    ~MainWindow() override { _selection.detachAll(); }

    void onSelectionChanged(const QSet<ElementBase*>&) override {}

    SelectionSynchronizer _selection;

signals:
    // Spelled as the application's window spells it.
    void currentPropertyChanged(Bench::PropertyElement* property);
    void showHelpTriggered();
};

} // namespace

namespace Testing
{

struct DockTestWindow::Window
{
    MainWindow window;
};

DockTestWindow::DockTestWindow() : _window(std::make_unique<Window>())
{
    _window->window.resize(800, 600);
}

DockTestWindow::~DockTestWindow() = default;

QMainWindow* DockTestWindow::window() const
{
    return &_window->window;
}

SelectionSynchronizer& DockTestWindow::selection() const
{
    return _window->window._selection;
}

void DockTestWindow::triggerHelp()
{
    emit _window->window.showHelpTriggered();
}

void DockTestWindow::setCurrentProperty(PropertyElement* property)
{
    emit _window->window.currentPropertyChanged(property);
}

} // namespace Testing
} // namespace Bench

#include "DockTestWindow.moc"
