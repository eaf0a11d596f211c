// The levels of the factory pool: block and GUI plug-ins, their factories,
// which drag in the factory formats while their plug-in is loaded, and fixed
// rows that carry prepared drag data.
#pragma once

#include "Bench/Level.h"

#include <QByteArray>
#include <QMap>

namespace Bench
{

// Hidden while neither loaded nor required.
class BENCH_CORE_API FilterPluginLevel : public Level<FilterPluginElement>
{
public:
    FilterPluginLevel();
    bool hiddingChild(ElementBase* element) const override;
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

// Hidden without factories, or while neither loaded nor required.
class BENCH_CORE_API PanelPluginLevel : public Level<PanelPluginElement>
{
public:
    PanelPluginLevel();
    bool hiddingChild(ElementBase* element) const override;
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

// Under a block plug-in its factories; under a row without element, those
// of every block plug-in.
class BENCH_CORE_API FilterFactoryLevel : public Level<FilterFactoryElement>
{
public:
    FilterFactoryLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
    QMimeData* getMimeData(ElementBase* element) const override;
    QStringList getMimeTypes() const override;
};

class BENCH_CORE_API PanelFactoryLevel : public Level<PanelFactoryElement>
{
public:
    PanelFactoryLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
    QMimeData* getMimeData(ElementBase* element) const override;
    QStringList getMimeTypes() const override;
};

// One fixed row that drags a payload of one MIME type.
class BENCH_CORE_API MimeDataLevel : public LevelBase
{
public:
    MimeDataLevel(const QString& label, const QString& mimeType, const QByteArray& data);
    ~MimeDataLevel() override;

    void setDataRole(Qt::ItemDataRole role, const QVariant& value);

    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
    QMimeData* getMimeData(ElementBase* element) const override;
    QStringList getMimeTypes() const override;
    bool isUnique() const override { return true; }

private:
    QMap<int, QVariant> _roleData;
    QString _mimeType;
    QByteArray _data;
};

} // namespace Bench
