// The close button of a group tab: an icon, greyed until the mouse is over it.
#pragma once

#include "Bench/Export.h"

#include <QAbstractButton>
#include <QIcon>

namespace Bench
{

class ElementBase;

class BENCH_CORE_API CloseButton : public QAbstractButton
{
    Q_OBJECT

public:
    CloseButton(const QIcon& icon, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon _icon;
};

// Tells which group's tab a close button closes.
class BENCH_CORE_API CloseButtonUserData : public QObjectUserData
{
public:
    explicit CloseButtonUserData(ElementBase* group) : _pGroup(group) {}

    ElementBase* group() const { return _pGroup; }

    // The user-data slot of close buttons, taken once for the program.
    static uint slot();

private:
    ElementBase* _pGroup;
};

} // namespace Bench
