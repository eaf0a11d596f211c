// Elements over an item model the document hands them (not owned):
// ComboBox, ListView and TreeView.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListView>
#include <QTreeView>

class BENCH_CORE_API QmlComboBox : public QmlWrapper<QComboBox>
{
    Q_OBJECT
    QB_QML_PROPERTY(bool, editable, false)
    QB_QML_PROPERTY(int, currentIndex, -1)
    QB_QML_PROPERTY(QString, currentText, QString())
    QB_QML_PROPERTY(QAbstractItemModel*, model, nullptr)

public:
    QmlComboBox();
    // A non-negative index chooses the item and the text follows; with a
    // negative index the text chooses it.
    void applyProperties() override;

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlListView : public QmlWrapper<QListView>
{
    Q_OBJECT
    QB_QML_PROPERTY(QAbstractItemModel*, model, nullptr)

public:
    QmlListView();
    void applyProperties() override;

Q_SIGNALS:
    void clicked(const QModelIndex& index);
    void activated(const QModelIndex& index);
    void doubleClicked(const QModelIndex& index);

protected:
    void createObject() override;
};

class BENCH_CORE_API QmlTreeView : public QmlWrapper<QTreeView>
{
    Q_OBJECT
    QB_QML_PROPERTY(QAbstractItemModel*, model, nullptr)

public:
    QmlTreeView();
    void applyProperties() override;

Q_SIGNALS:
    void clicked(const QModelIndex& index);
    void activated(const QModelIndex& index);
    void doubleClicked(const QModelIndex& index);

protected:
    void createObject() override;
};
