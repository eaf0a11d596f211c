// Typed, read-only views of the metadata entries of one element: its brief,
// icon and the descriptions that the embedded code generator reads. They hold
// no data: every read asks the element's help through getHelpContent and
// getHelpKeys, with a prefix in front of each key. Missing entries are never
// errors: empty texts, false, the default number.
#pragma once

#include "Bench/Export.h"

#include <QChar>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Bench
{

class ElementBase;
class PropertyElement;
class DataTypeMetadata;
class DataSizeMetadata;

class BENCH_CORE_API ElementMetadata
{
public:
    explicit ElementMetadata(const ElementBase* element, const QString& prefix = QString());

    // The entry, trimmed; empty without one.
    QString getString(const QString& key) const;
    // "1" or "true" in any case.
    bool getBool(const QString& key) const;
    // A decimal integer; fallback when empty or not a number.
    int getInt(const QString& key, int fallback) const;
    // The non-empty indexed entries from index 0 up to the first empty one:
    // "a[*].b" reads a[0].b, a[1].b, ...; "a" reads a[0], a[1], ...
    int getCount(const QString& key) const;
    QStringList getList(const QString& key) const;
    QString getBrief() const;
    QPair<QChar, QString> getFontIcon() const;

    const ElementBase* getElement() const { return _element; }
    const QString& getPrefix() const { return _prefix; }

    static bool isGeneric(const QString& text);
    // "<family> 0x<hex>" or "<family> U+<hex>"; the family may be a file name
    // ("awesome.ttf") and an alias. The empty pair, with a warning, when the
    // entry cannot be used.
    static QPair<QChar, QString> parseFontIcon(const QString& text);
    // An empty family removes the alias.
    static void registerFontIconAlias(const QString& alias, const QString& family);
    // The key of one entry of an indexed list.
    static QString indexedKey(const QString& key, int index);

protected:
    const ElementBase* _element; // not owned
    QString _prefix;

private:
    static QMap<QString, QString> _fontIconAliases;
};

// The C type of a value (pin, property, buffer or constant).
class BENCH_CORE_API DataTypeMetadata : public ElementMetadata
{
public:
    DataTypeMetadata(const ElementBase* element, const QString& prefix);
    explicit DataTypeMetadata(const ElementMetadata& metadata);

    QString getDataCType() const;
    bool isBooleanType() const;
    // -1 without an entry.
    int getFixedPointPrecision() const;
    QString getEnumType() const;
};

// The shape of a value: scalar, vector or matrix; sizes are texts (a number,
// a property reference or an expression) that the code generator reads.
class BENCH_CORE_API DataSizeMetadata : public ElementMetadata
{
public:
    explicit DataSizeMetadata(const ElementMetadata& metadata);

    bool isScalar() const;
    QString getVectorSize() const;
    QString getMatrixRows() const;
    QString getMatrixCols() const;
    bool hasGenericSize() const;
};

// A view that has a data type and a data size of its own entries.
class BENCH_CORE_API ValueMetadata : public ElementMetadata
{
public:
    using ElementMetadata::ElementMetadata;

    DataTypeMetadata getDataType() const { return DataTypeMetadata(*this); }
    DataSizeMetadata getDataSize() const { return DataSizeMetadata(*this); }
};

class BENCH_CORE_API PropertyMetadata : public ValueMetadata
{
public:
    explicit PropertyMetadata(const PropertyElement* property);
};

class BENCH_CORE_API BufferMetadata : public ValueMetadata
{
public:
    BufferMetadata(const ElementBase* element, const QString& name);
};

// A pin's own entries; the pin rewrites keys into its owner's document.
class BENCH_CORE_API PinMetadata : public ValueMetadata
{
public:
    explicit PinMetadata(const ElementBase* pin);

    bool isOptional() const;
    // Null without an entry; raises when the owner has no such property.
    PropertyElement* getVariadicProperty() const;
};

class BENCH_CORE_API InputPinMetadata : public PinMetadata
{
public:
    using PinMetadata::PinMetadata;

    bool isSignal() const;
};

class BENCH_CORE_API OutputPinMetadata : public PinMetadata
{
public:
    using PinMetadata::PinMetadata;

    QString getStaticValue() const;
    QStringList getDataCTypes() const;
    // "{input:<name>}" gives the name; anything else an empty text.
    static QString extractInputPinName(const QString& text);
};

class BENCH_CORE_API PluginMetadata : public ElementMetadata
{
public:
    explicit PluginMetadata(const ElementBase* plugin);
};

} // namespace Bench
