// The updater the main window owns: while a change runs on the worker, user
// input is blocked; when the watchdog fires, a busy window ("PopupLoader")
// takes the place of the blocker; errors are shown in a "Property error"
// warning box. Nested changes each have a pop-up of their own, and the
// innermost one holds the input grabs. GUI thread only.
#pragma once

#include "Bench/AsyncPropertyUpdater.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace Bench
{

class BENCH_CORE_API PopupAsyncPropertyUpdater : public AsyncPropertyUpdater
{
    Q_OBJECT

public:
    explicit PopupAsyncPropertyUpdater(QWidget* parent);
    // Deletes the pop-ups still shown.
    ~PopupAsyncPropertyUpdater() override;

    QWidget* parentWidget() const { return static_cast<QWidget*>(parent()); }
    // The pop-up of the innermost running change, null when idle.
    QWidget* getPopup() const;

protected:
    void onStartAsyncUpdate(PropertyElement& property) override;
    void onStopAsyncUpdate(PropertyElement& property) override;
    void onUpdateWatchdog(PropertyElement& property, const QString& title,
                          const QString& text) override;
    void onUpdateError(PropertyElement& property, const QString& message) override;

private:
    struct Popup
    {
        PropertyElement* property;
        QPointer<QWidget> widget; // owned; the parent widget may delete it first
    };

    // The innermost pop-up of the property's change.
    std::vector<Popup>::iterator find(const PropertyElement& property);
    void show(Popup& popup, QWidget* widget);
    static void release(Popup& popup);

    std::vector<Popup> _popups; // one per running change, innermost last
};

} // namespace Bench
