#include "Bench/PopupAsyncPropertyUpdater.h"

#include "Bench/DialogPresenter.h"
#include "Bench/PropertyElement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Bench
{

namespace
{

QWidget* createBusyWindow(QWidget* parent, const QString& name, const QString& title,
                          const QString& text)
{
    auto* window =
        new QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setWindowTitle("Updating property '" + name + "'");
    window->setCursor(Qt::WaitCursor);
    window->resize(300, 100);
    window->setObjectName("PopupLoader");
    auto* layout = new QVBoxLayout(window);
    auto* titleLabel = new QLabel(title.isEmpty() ? QString("Updating property") : title, window);
    titleLabel->setObjectName("title");
    layout->addWidget(titleLabel);
    auto* textLabel =
        new QLabel(text.isEmpty() ? "<html>" + QCoreApplication::applicationName() +
                                        " is busy updating property <b>" + name.toHtmlEscaped() +
                                        "</b>.<br/>Please wait."
                                  : text,
                   window);
    textLabel->setObjectName("text");
    layout->addWidget(textLabel);
    auto* busy = new QProgressBar(window);
    busy->setMaximum(0);
    layout->addWidget(busy, 0, Qt::AlignCenter);
    return window;
}

} // namespace

PopupAsyncPropertyUpdater::PopupAsyncPropertyUpdater(QWidget* parent) : AsyncPropertyUpdater(parent)
{
}

PopupAsyncPropertyUpdater::~PopupAsyncPropertyUpdater()
{
    while (!_popups.empty())
    {
        release(_popups.back());
        _popups.pop_back();
    }
}

QWidget* PopupAsyncPropertyUpdater::getPopup() const
{
    return _popups.empty() ? nullptr : _popups.back().widget.data();
}

void PopupAsyncPropertyUpdater::onStartAsyncUpdate(PropertyElement& property)
{
    auto* blocker = new QWidget(parentWidget());
    blocker->setAttribute(Qt::WA_NoSystemBackground);
    _popups.push_back(Popup{&property, nullptr});
    show(_popups.back(), blocker);
}

void PopupAsyncPropertyUpdater::onStopAsyncUpdate(PropertyElement& property)
{
    auto popup = find(property);
    if (popup == _popups.end())
        return;
    release(*popup);
    const bool innermost = popup + 1 == _popups.end();
    _popups.erase(popup);
    // The change around it takes the input grabs back.
    if (innermost && !_popups.empty() && _popups.back().widget)
        show(_popups.back(), _popups.back().widget);
}

void PopupAsyncPropertyUpdater::onUpdateWatchdog(PropertyElement& property, const QString& title,
                                                 const QString& text)
{
    auto popup = find(property);
    if (popup == _popups.end())
        return;
    release(*popup);
    show(*popup, createBusyWindow(parentWidget(), property.getElementName(), title, text));
}

void PopupAsyncPropertyUpdater::onUpdateError(PropertyElement& property, const QString& message)
{
    DialogPresenter::warning(parentWidget(), "Property error",
                             "<html>An error occurred when updating property <b>" +
                                 property.getElementName().toHtmlEscaped() + "</b>:<br/>" +
                                 message.toHtmlEscaped(),
                             QMessageBox::Ok);
}

std::vector<PopupAsyncPropertyUpdater::Popup>::iterator
PopupAsyncPropertyUpdater::find(const PropertyElement& property)
{
    for (auto popup = _popups.end(); popup != _popups.begin();)
    {
        --popup;
        if (popup->property == &property)
            return popup;
    }
    return _popups.end();
}

void PopupAsyncPropertyUpdater::show(Popup& popup, QWidget* widget)
{
    popup.widget = widget;
    widget->show();
    // Only the innermost change holds the input.
    if (&popup != &_popups.back())
        return;
    widget->setFocus(Qt::OtherFocusReason);
    widget->grabMouse(Qt::WaitCursor);
    widget->grabKeyboard();
}

void PopupAsyncPropertyUpdater::release(Popup& popup)
{
    if (!popup.widget)
        return;
    popup.widget->releaseMouse();
    popup.widget->releaseKeyboard();
    delete popup.widget.data();
    popup.widget = nullptr;
}

} // namespace Bench
