// A main window on a project of pin test blocks and test panels, for the
// tests of its editing element, selection, commands and element queries.
#pragma once

#include "Bench/Testing/PinTestProject.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/WarningCapture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace Bench
{
namespace Testing
{

class MainWindowEditingFixture : public ::testing::Test
{
protected:
    QAction* action(const char* name) { return window.findChild<QAction*>(name); }
    // The shared selection, as the handler left it.
    QSet<ElementBase*> selected() const { return window.getCurrentSelection()->getElements(); }
    // Selected in the current scene, as a click would.
    void select(const QSet<ElementBase*>& elements)
    {
        window.getCurrentBuilderScene()->notifySelectionChanged(elements, true);
    }

    PinTestProject project{"MainWindowEditingTest"};
    PanelPluginElement* panels = loadFixturePanels(project.project(), FIXTURE_PANELS_FOLDER);
    AnsweringPresenter presenter;
    MainWindow window{project.project(), nullptr};
};

} // namespace Testing
} // namespace Bench
