#include "QmlWidgetsAndLayouts/QmlWidgetsAndLayouts.h"

#include "QmlWidgetsAndLayouts/QmlButtonElements.h"
#include "QmlWidgetsAndLayouts/QmlItemElements.h"
#include "QmlWidgetsAndLayouts/QmlLayoutElements.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"
#include "QmlWidgetsAndLayouts/QmlPlacementAttached.h"
#include "QmlWidgetsAndLayouts/QmlRangeElements.h"
#include "QmlWidgetsAndLayouts/QmlTextElements.h"
#include "QmlWidgetsAndLayouts/QmlWidgetAttached.h"
#include "QmlWidgetsAndLayouts/QmlWindowElements.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>
#include <QtDebug>
#include <qqml.h>

namespace
{

const char* const Uri = "QmlWidgetsAndLayouts";
const QString NotCreatable = QStringLiteral("!!!");

template <class T> void registerUncreatable(const char* name)
{
    qmlRegisterUncreatableType<T>(Uri, 1, 0, name, NotCreatable);
}

template <class T> void registerCreatable(const char* name)
{
    qmlRegisterType<T>(Uri, 1, 0, name);
}

void registerAll()
{
    registerUncreatable<QObject>("AbstractObject");
    registerUncreatable<QLayout>("AbstractLayout");
    registerUncreatable<QWidget>("AbstractWidget");
    registerUncreatable<QAbstractItemModel>("AbstractModel");
    registerUncreatable<QmlAbstractWrapperBase>("Wrapper");
    registerUncreatable<QmlSubIcon>("SubIcon");

    // Attached-only: the engine finds each factory through the type.
    registerUncreatable<QmlStyleSheet>("StyleSheet");
    registerUncreatable<QmlGeometry>("Geometry");
    registerUncreatable<QmlSizeHints>("SizeHints");
    registerUncreatable<QmlToolTip>("ToolTip");
    registerUncreatable<QmlCursor>("Cursor");
    registerUncreatable<QmlLayout>("Layout");
    registerUncreatable<QmlFlags>("Flags");
    registerUncreatable<QmlMeta>("Meta");
    registerUncreatable<QmlDock>("Dock");
    registerUncreatable<QmlTab>("Tab");

    registerCreatable<QTimer>("Timer");
    registerCreatable<QmlIcon>("Icon");
    registerCreatable<QmlMainWindow>("MainWindow");
    registerCreatable<QmlPushButton>("PushButton");
    registerCreatable<QmlBoxLayout>("BoxLayout");
    registerCreatable<QmlGridLayout>("GridLayout");
    registerCreatable<QmlFrame>("Frame");
    registerCreatable<QmlLabel>("Label");
    registerCreatable<QmlLineEdit>("LineEdit");
    registerCreatable<QmlTextEdit>("TextEdit");
    registerCreatable<QmlMenuBar>("MenuBar");
    registerCreatable<QmlMenu>("Menu");
    registerCreatable<QmlMenuReference>("MenuRef");
    registerCreatable<QmlAction>("Action");
    registerCreatable<QmlActionReference>("ActionRef");
    registerCreatable<QmlActionGroup>("ActionGroup");
    registerCreatable<QmlSection>("Section");
    registerCreatable<QmlSeparator>("Separator");
    registerCreatable<QmlToolBar>("ToolBar");
    registerCreatable<QmlProgressBar>("ProgressBar");
    registerCreatable<QmlSlider>("Slider");
    registerCreatable<QmlCheckBox>("CheckBox");
    registerCreatable<QmlRadioButton>("RadioButton");
    registerCreatable<QmlComboBox>("ComboBox");
    registerCreatable<QmlSpinBox>("SpinBox");
    registerCreatable<QmlGroupBox>("GroupBox");
    registerCreatable<QmlDockWidget>("DockWidget");
    registerCreatable<QmlTabWidget>("TabWidget");
    registerCreatable<QmlStackedWidget>("StackedWidget");
    registerCreatable<QmlSplitter>("Splitter");
    registerCreatable<QmlListView>("ListView");
    registerCreatable<QmlTreeView>("TreeView");
}

} // namespace

void registerQmlWidgetsAndLayouts()
{
    // Registering twice would only add duplicate type entries.
    static const bool registered = (registerAll(), true);
    Q_UNUSED(registered)
}

bool loadQmlMainWindow(const QString& url, QQmlEngine* engine, QMainWindow* window)
{
    registerQmlWidgetsAndLayouts();
    QQmlComponent component(engine, QUrl(url), QQmlComponent::PreferSynchronous);
    if (!component.isReady())
    {
        qCritical().noquote() << component.errorString();
        return false;
    }
    QObject* root = component.create();
    if (!root)
        return false;
    auto* mainWindow = qobject_cast<QmlMainWindow*>(root);
    if (!mainWindow)
    {
        root->deleteLater();
        return false;
    }
    // The tree lives as long as the window it fills, and goes with it.
    mainWindow->setParent(window);
    mainWindow->set_reuseTopLevel(window);
    mainWindow->build();
    return true;
}
