#include "QtUtil/PropertyToVariantVisitor.h"

#include "QtUtil/CssProperty.h"
#include "QtUtil/CustomEnumProperty.h"
#include "QtUtil/HtmlProperty.h"
#include "QtUtil/RangeListProperties.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ScriptProperty.h"
#include "Weft/Core/VectorProperty.h"

namespace QtUtil
{

namespace
{

void registerMetaTypes()
{
    // The vector's sequential-iterable converter comes with its registration.
    static const bool registered = []
    {
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<std::vector<double>>("std::vector<double>");
        qRegisterMetaType<CvxMatrixXd>("CvxMatrixXd");
        qRegisterMetaType<std::vector<RangeValue<QColor>>>(
            "std::vector<QtUtil::RangeValue<QColor>>");
        qRegisterMetaType<std::vector<RangeValue<std::string>>>(
            "std::vector<QtUtil::RangeValue<std::string>>");
        return true;
    }();
    (void)registered;
}

// Writes in place when the variant already holds a T of its own.
template <typename T> void store(QVariant& target, const T& value)
{
    target.setValue(value);
}

} // namespace

PropertyToVariantVisitor::PropertyToVariantVisitor(QVariant& target) : _target(target)
{
    registerMetaTypes();
}

void PropertyToVariantVisitor::visit(const Weft::Core::ValueProperty<bool>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::ValueProperty<std::string>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::ValueProperty<int>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::ValueProperty<double>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::ValueProperty<QColor>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::ValueProperty<CvxMatrixXd>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const CssProperty& property)
{
    // The own text, without the default style sheet.
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::RangeProperty<int>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::RangeProperty<double>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::VectorProperty<double>& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::EnumProperty<std::string>& property)
{
    store(_target, property.get());
}

// Its items belong to the value: the whole text form.
void PropertyToVariantVisitor::visit(const CustomEnumProperty& property)
{
    store(_target, QString::fromStdString(property.serialize()));
}

void PropertyToVariantVisitor::visit(const Weft::Core::FileNameProperty& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::CommandProperty&) {}

void PropertyToVariantVisitor::visit(const HtmlProperty& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::ScriptProperty& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const ColorRangeListProperty& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const ImageRangeListProperty& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const SoundRangeListProperty& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const TextRangeListProperty& property)
{
    store(_target, property.get());
}

void PropertyToVariantVisitor::visit(const Weft::Core::AbstractProperty& property)
{
    store(_target, QString::fromStdString(property.serialize()));
}

QVariant propertyToVariant(const Weft::Core::AbstractProperty& property)
{
    QVariant value;
    PropertyToVariantVisitor visitor(value);
    property.accept(visitor);
    return value;
}

} // namespace QtUtil
