#include "Bench/ElementMetadata.h"

#include "Bench/ElementBase.h"
#include "Bench/PropertyElement.h"

#include <QFontDatabase>

namespace Bench
{

QMap<QString, QString> ElementMetadata::_fontIconAliases;

ElementMetadata::ElementMetadata(const ElementBase* element, const QString& prefix)
    : _element(element), _prefix(prefix)
{
}

QString ElementMetadata::getString(const QString& key) const
{
    return _element->getHelpContent(_prefix + key).trimmed();
}

bool ElementMetadata::getBool(const QString& key) const
{
    const QString text = getString(key);
    return text == "1" || text.compare("true", Qt::CaseInsensitive) == 0;
}

int ElementMetadata::getInt(const QString& key, int fallback) const
{
    bool parsed = false;
    const int value = getString(key).toInt(&parsed, 10);
    return parsed ? value : fallback;
}

QString ElementMetadata::indexedKey(const QString& key, int index)
{
    const QString position = "[" + QString::number(index) + "]";
    if (key.contains("[*]"))
        return QString(key).replace("[*]", position);
    return key + position;
}

int ElementMetadata::getCount(const QString& key) const
{
    return getList(key).size();
}

QStringList ElementMetadata::getList(const QString& key) const
{
    QStringList values;
    for (int index = 0;; ++index)
    {
        const QString value = getString(indexedKey(key, index));
        if (value.isEmpty())
            return values;
        values.append(value);
    }
}

QString ElementMetadata::getBrief() const
{
    return getString("brief");
}

QPair<QChar, QString> ElementMetadata::getFontIcon() const
{
    return parseFontIcon(getString("icon"));
}

bool ElementMetadata::isGeneric(const QString& text)
{
    return text == "{generic}";
}

QPair<QChar, QString> ElementMetadata::parseFontIcon(const QString& text)
{
    const QPair<QChar, QString> none{QChar(), QString()};
    if (text.isEmpty())
        return none;
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 2)
    {
        qWarning("Invalid icon format %s", qUtf8Printable(text));
        return none;
    }
    QString family = parts[0];
    const int dot = family.lastIndexOf('.');
    if (dot > 0)
        family.truncate(dot);
    family = _fontIconAliases.value(family, family);
    if (!QFontDatabase().hasFamily(family))
    {
        qWarning("Not found icon font family name %s from format %s", qUtf8Printable(family),
                 qUtf8Printable(text));
        return none;
    }
    const QString& token = parts[1];
    bool parsed = false;
    ushort code = 0;
    if (token.startsWith("0x") || token.startsWith("U+"))
        code = token.mid(2).toUShort(&parsed, 16);
    if (!parsed || code == 0)
    {
        qWarning("Invalid icon token format %s", qUtf8Printable(text));
        return none;
    }
    return qMakePair(QChar(code), family);
}

void ElementMetadata::registerFontIconAlias(const QString& alias, const QString& family)
{
    qDebug("font icon alias: %s->%s", qUtf8Printable(alias), qUtf8Printable(family));
    if (family.isEmpty())
        _fontIconAliases.remove(alias);
    else
        _fontIconAliases.insert(alias, family);
}

DataTypeMetadata::DataTypeMetadata(const ElementBase* element, const QString& prefix)
    : ElementMetadata(element, prefix)
{
}

DataTypeMetadata::DataTypeMetadata(const ElementMetadata& metadata)
    : ElementMetadata(metadata.getElement(), metadata.getPrefix())
{
}

QString DataTypeMetadata::getDataCType() const
{
    return getString("data-ctype");
}

bool DataTypeMetadata::isBooleanType() const
{
    return getBool("boolean");
}

int DataTypeMetadata::getFixedPointPrecision() const
{
    return getInt("fixed-point[@precision]", -1);
}

QString DataTypeMetadata::getEnumType() const
{
    return getString("enum[@name]");
}

DataSizeMetadata::DataSizeMetadata(const ElementMetadata& metadata)
    : ElementMetadata(metadata.getElement(), metadata.getPrefix())
{
}

bool DataSizeMetadata::isScalar() const
{
    return getBool("scalar");
}

QString DataSizeMetadata::getVectorSize() const
{
    return getString("vector-size");
}

QString DataSizeMetadata::getMatrixRows() const
{
    return getString("matrix-rows");
}

QString DataSizeMetadata::getMatrixCols() const
{
    return getString("matrix-cols");
}

bool DataSizeMetadata::hasGenericSize() const
{
    return isGeneric(getString("data-size"));
}

PropertyMetadata::PropertyMetadata(const PropertyElement* property) : ValueMetadata(property) {}

BufferMetadata::BufferMetadata(const ElementBase* element, const QString& name)
    : ValueMetadata(element, "buffer[@name='" + name + "'].")
{
}

PinMetadata::PinMetadata(const ElementBase* pin) : ValueMetadata(pin) {}

bool PinMetadata::isOptional() const
{
    return getBool("optional-data");
}

PropertyElement* PinMetadata::getVariadicProperty() const
{
    const QString name = getString("variadic-property");
    return name.isEmpty() ? nullptr : &_element->getParent()->getProperty(name);
}

bool InputPinMetadata::isSignal() const
{
    return getBool("signal");
}

QString OutputPinMetadata::getStaticValue() const
{
    return getString("static-value");
}

QStringList OutputPinMetadata::getDataCTypes() const
{
    return getList("data-ctype");
}

QString OutputPinMetadata::extractInputPinName(const QString& text)
{
    const QString start = "{input:";
    if (!text.startsWith(start) || !text.endsWith('}'))
        return QString();
    return text.mid(start.size(), text.size() - start.size() - 1);
}

PluginMetadata::PluginMetadata(const ElementBase* plugin) : ElementMetadata(plugin) {}

} // namespace Bench
