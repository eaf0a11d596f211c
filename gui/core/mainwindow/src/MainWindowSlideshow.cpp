// The slideshow window of the main window: opened on the edited (or first)
// slide while the action is checked, forgotten on the next trigger.
#include "Bench/MainWindow.h"

#include "Bench/DialogPresenter.h"
#include "Bench/ElementRole.h"
#include "Bench/PlayerManager.h"
#include "Bench/Project.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerDialog.h"

namespace Bench
{

// Any earlier slideshow is removed first, whether the action was checked or unchecked. The flag
// shown stays false unless showSlideshow() reaches its end, so a refusal or failure also removes a
// half-prepared dialog and unchecks the action.
void MainWindow::onActionSlideViewerTriggered()
{
    forgetSlideshow();
    if (!get_viewer())
        return;
    bool shown = false;
    runCommand("Slideshow", QString(), [&] { shown = showSlideshow(); });
    if (!shown)
    {
        forgetSlideshow();
        set_viewer(false);
    }
}

bool MainWindow::showSlideshow()
{
    if (_project->getSlides().isEmpty())
    {
        if (DialogPresenter::question(
                this, "Slideshow unexisting",
                "Your project does not contain any slide, do you want to create one?",
                QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::NoButton) != QMessageBox::Yes)
            return false;
        _project->createSlide("Slide");
    }
    // Slide 0 exists at this point, because an empty project either got a slide above or left the
    // method.
    SlideElement* slide = _editingElement && _editingElement->is(ElementType::Slide)
                              ? static_cast<SlideElement*>(_editingElement)
                              : _project->getSlide(0);
    // The dialog has no parent, so forgetSlideshow() must delete it. The player manager is
    // detached there first and never keeps a pointer to a deleted dialog.
    _slideViewer = new SlideViewerDialog(nullptr);
    _playerManager.setPlayerDialog(_slideViewer);
    if (!_slideViewer->setSlide(slide))
        return false;
    _slideViewer->show();
    connect(_slideViewer, &SlideViewerDialog::closed, this, &MainWindow::onSlideViewerClosed);
    return true;
}

void MainWindow::forgetSlideshow()
{
    if (!_slideViewer)
        return;
    _playerManager.setPlayerDialog(nullptr);
    delete _slideViewer;
    _slideViewer = nullptr;
}

// Only unchecks the action. The dialog is the sender of this signal, so it is not deleted here but
// stays until forgetSlideshow() runs.
void MainWindow::onSlideViewerClosed()
{
    set_viewer(false);
}

} // namespace Bench
