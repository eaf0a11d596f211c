// The two layout elements, BoxLayout and GridLayout. Their children say
// where they go through the attached Layout properties.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QBoxLayout>
#include <QGridLayout>

class BENCH_CORE_API QmlBoxLayout : public QmlWrapper<QBoxLayout>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, spacing, 0)
    // Read at creation, then applied live and read again at each insertion.
    QB_QML_PROPERTY(int, direction, QBoxLayout::LeftToRight)
    QB_QML_PROPERTY(int, paddingTop, 0)
    QB_QML_PROPERTY(int, paddingLeft, 0)
    QB_QML_PROPERTY(int, paddingRight, 0)
    QB_QML_PROPERTY(int, paddingBottom, 0)

public:
    enum Directions
    {
        LeftToRight = QBoxLayout::LeftToRight,
        RightToLeft = QBoxLayout::RightToLeft,
        TopToBottom = QBoxLayout::TopToBottom,
        BottomToTop = QBoxLayout::BottomToTop
    };
    Q_ENUM(Directions)

    QmlBoxLayout();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlGridLayout : public QmlWrapper<QGridLayout>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, verticalSpacing, 0)
    QB_QML_PROPERTY(int, horizontalSpacing, 0)
    QB_QML_PROPERTY(int, paddingTop, 0)
    QB_QML_PROPERTY(int, paddingLeft, 0)
    QB_QML_PROPERTY(int, paddingRight, 0)
    QB_QML_PROPERTY(int, paddingBottom, 0)

public:
    QmlGridLayout();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

protected:
    void createObject() override;
};
