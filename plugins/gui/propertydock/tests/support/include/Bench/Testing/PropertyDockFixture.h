// The fixture of the property dock's tests: the dock loaded as the
// application loads it, beside the help dock, in the application's own main
// window, showing a block of the property test plug-in (one property of
// every class the dock edits) in the flow "Main". GUI thread only.
#pragma once

#include "Bench/MainWindow.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

class QDockWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Bench
{

class FilterElement;
class FilterManagerElement;
class FilterPluginElement;

namespace Testing
{

// What a row's editor shows, as text: a check box "1" or "0", a choice its
// index, a number or a line its text, a button its label.
QString shown(QWidget* editor);
// Types a new text into an editor's line or spin box, as a user does, and
// presses Return.
void type(QWidget* editor, const QString& text);

class PropertyDockFixture : public ::testing::Test
{
protected:
    PropertyDockFixture();
    ~PropertyDockFixture() override;

    QStringList rowNames() const;
    QTreeWidgetItem* item(const QString& name) const;
    // The editor of a row; null without one.
    QWidget* editor(const QString& name) const;
    std::string engineText(const char* name) const;
    // A block plug-in of the build (beside the test), loaded into the project.
    FilterPluginElement* loadBuiltPlugin(const char* plugin, const char* version);

    QTemporaryDir applicationFolder;
    TestProject project{"PropertyDockTest"};
    AnsweringPresenter presenter;
    MainWindow window{project.get(), nullptr};
    QUndoStack& stack = window.undoStack();
    FilterManagerElement* flow = nullptr;
    FilterElement* block = nullptr; // selected at the start
    QDockWidget* dock = nullptr;
    QTreeWidget* view = nullptr;
    int undoCount = 0; // the undo steps before the test
};

} // namespace Testing
} // namespace Bench
