// The QML module "QmlWidgetsAndLayouts" 1.0: classic widgets, layouts and
// actions described in QML, and the loader of a main window description.
#pragma once

#include "Bench/Export.h"

#include <QString>

class QMainWindow;
class QQmlEngine;

// Registers every type of the module; later calls do nothing.
BENCH_CORE_API void registerQmlWidgetsAndLayouts();

// Loads the document at url, whose root must be a MainWindow, into window and
// builds it. False, with nothing built, when the document has errors (logged
// as critical) or another root. The element tree lives on with the window.
BENCH_CORE_API bool loadQmlMainWindow(const QString& url, QQmlEngine* engine, QMainWindow* window);
