// Tool buttons on dark backgrounds get dark grey disabled icons instead of the
// light disabled look Qt derives, for the buttons that exist when the window
// is built and for every tool button created later.
#pragma once

#include "Bench/Export.h"

#include <QIcon>
#include <QObject>

class QToolButton;
class QWidget;

namespace Bench
{

class BENCH_CORE_API DarkenToolButtonHelper
{
public:
    // Once per window: darkens the tool buttons under root and watches the
    // application for tool buttons and tool bars created afterwards.
    static void init(QWidget* root);
    // The button then paints itself with a darkened icon when its parent is dark.
    static void attach(QToolButton* button);

    // Plain event filters without meta-objects: moc does not read nested classes.
    // Application-wide; never consumes an event.
    class BENCH_CORE_API ToolButtonCreationListener : public QObject
    {
    public:
        explicit ToolButtonCreationListener(QObject* parent) : QObject(parent) {}
        bool eventFilter(QObject* object, QEvent* event) override;
    };

    // Owned by its button: paints the button with the icon it holds.
    class BENCH_CORE_API PaintEventListener : public QObject
    {
    public:
        explicit PaintEventListener(QToolButton* button);
        bool eventFilter(QObject* object, QEvent* event) override;
        void setIcon(const QIcon& icon);
        const QIcon& getIcon() const { return _icon; }

    private:
        QIcon _icon;
    };
};

} // namespace Bench
