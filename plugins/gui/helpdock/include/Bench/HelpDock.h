// The "Help" dock: a short page about what the user looks at, the single
// selected element, the property current in the property editor, or else
// the project. The page is built from the help files through the elements.
// When the main window asks for help the dock shows itself and blinks its
// title bar three times. GUI thread only.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/HelpPageWriter.h"
#include "Bench/SelectionableObject.h"

#include <QDockWidget>
#include <QPixmap>
#include <QTimer>

class QLabel;
class QTextEdit;

namespace Bench
{

class ElementBase;
class PropertyElement;

class HelpDock : public QDockWidget, public SelectionableObject, public ElementObserver
{
    Q_OBJECT

public:
    // Needs the main window, whose help and current-property signals it follows.
    explicit HelpDock(QWidget* parent = nullptr);
    ~HelpDock() override;

    void onSelectionChanged(const QSet<ElementBase*>& elements) override;

    // The picture scaled down, smoothly and keeping its aspect, to fit 20 x 20.
    static QPixmap fitIcon(const QPixmap& picture);

public slots:
    void blink();
    void hideHelp();
    void showDefaultHelp();
    void showHelp(ElementBase* element);
    // Spelled as the main window's signal, which it is connected to by name.
    void onCurrentPropertyChanged(Bench::PropertyElement* pProperty);

protected:
    void closeEvent(QCloseEvent* event) override;
    void elementEvent(const ElementEvent& event) override;

private:
    void setTitle(const QString& html);

    ElementBase* _current = nullptr; // not owned; null on the default page
    int _blinkCount = 0;
    QTimer _blinkTimer; // the next blink step
    QString _baseStyleSheet;
    ElementObserverHandler _handler;
    QTextEdit* _text = nullptr; // the widgets: children of the dock
    QLabel* _title = nullptr;
    QLabel* _icon = nullptr;
    HelpPageWriter _writer;
};

} // namespace Bench
