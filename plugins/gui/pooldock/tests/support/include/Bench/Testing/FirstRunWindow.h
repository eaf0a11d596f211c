// The desktop application's first run, in-process: nothing stored (settings,
// home and user folders are temporary), an application folder holding every
// GUI plug-in the build made, the pin test block plug-in and the tour, and the main
// window that loads them all, applies the default layout once their docks
// exist and starts a new project; block plug-ins the build ships may join
// the application folder with their help documents. Also what a block
// dropped from the pool must have done, for the in-process and the
// window-system drags alike.
#pragma once

#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include <QModelIndex>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

class QDockWidget;
class QTreeView;
class QWidget;

namespace Bench
{

class FilterManagerElement;
class MainWindow;

namespace Testing
{

class FirstRunWindow
{
public:
    // The type dragged from the pool, as its row and the undo text show it.
    static const char* const DraggedType;

    // blockPlugins: file stems of shipped block plug-ins to put in the
    // application folder ("WeftPluginFlowEmbeddable"), whatever their version.
    explicit FirstRunWindow(const char* applicationName, const QStringList& blockPlugins = {});
    ~FirstRunWindow();
    FirstRunWindow(const FirstRunWindow&) = delete;
    FirstRunWindow& operator=(const FirstRunWindow&) = delete;

    MainWindow& window() const { return *_window; }
    // Where the application looks for plug-ins and their help documents.
    QString applicationFolder() const { return _applicationFolder.path(); }
    AnsweringPresenter& presenter() { return _presenter; }
    // The new project's flow, "Main".
    FilterManagerElement* mainFlow() const;
    QDockWidget* dock(const char* objectName) const;
    QTreeView* poolView() const;
    // The pool's row of the dragged type.
    QModelIndex draggedRow() const;
    // Where drops land: the central view's viewport.
    QWidget* dropTarget() const;
    // The pool's row of a type under the plug-in row whose text starts with
    // plugin and "-" ("SignalProcessing"); with no plugin, a row of the top
    // level ("Custom sensor flow").
    QModelIndex poolRow(const QString& plugin, const QString& type) const;
    // Drags that row onto the drop target at pos, as the offscreen platform
    // delivers a drag (entering, moving, dropping); true when the view took it.
    bool dropFromPool(const QString& plugin, const QString& type, const QPoint& pos) const;

    // What is wrong after a drop of the dragged type at pos (drop-target
    // coordinates) that followed undoCount undo steps; empty when all holds.
    QStringList checkDrop(const QPoint& pos, int undoCount) const;

private:
    std::map<std::string, QByteArray> _environment; // put back at the end
    QTemporaryDir _home;
    QTemporaryDir _applicationFolder;
    // The test block plug-in, in a plug-in folder of the user's.
    QTemporaryDir _blockFolder;
    TestProject _project;
    AnsweringPresenter _presenter;
    std::unique_ptr<ScopedDialogPresenter> _scopedPresenter;
    std::unique_ptr<MainWindow> _window;
};

} // namespace Testing
} // namespace Bench
