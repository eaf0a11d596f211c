// Turns any engine property into a QVariant by double dispatch; the code
// generator and the property editors read block properties this way. Values
// are read under the property's own lock. Strings stay std::string (meta-type
// "std::string"), ranged lists their entries; a class without a visit of
// its own gives its text as a QString; a command leaves the variant as it was.
#pragma once

#include "Bench/Export.h"

#include "QtUtil/ColorText.h"
#include "QtUtil/RangeValue.h"

#include "Util/System/Visitor.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <QColor>
#include <QMetaType>
#include <QVariant>

#include <string>
#include <vector>

namespace Weft
{
namespace Core
{
// Only names are needed here, because the visitors use these classes as template arguments and
// reference parameters. A source file that reads a value from one of them has to include the full
// header.
class AbstractProperty;
class CommandProperty;
class FileNameProperty;
class ScriptProperty;
template <typename T> class ValueProperty;
template <typename T> class RangeProperty;
template <typename T> class VectorProperty;
template <typename T> class EnumProperty;
} // namespace Core
} // namespace Weft

// These declarations stand at global scope because the macro specialises a Qt template there. A
// type must be declared before any code stores it in a QVariant or calls value() for it, and a
// second declaration of the same type in one translation unit does not compile.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(CvxMatrixXd)
Q_DECLARE_METATYPE(std::vector<QtUtil::RangeValue<QColor>>)
Q_DECLARE_METATYPE(std::vector<QtUtil::RangeValue<std::string>>)

namespace QtUtil
{

// ColorRangeListProperty is absent from this list because it is an alias of a VectorProperty,
// which cannot be declared as a class; it comes from RangeValue.h.
class CssProperty;
class CustomEnumProperty;
class HtmlProperty;
class ImageRangeListProperty;
class SoundRangeListProperty;
class TextRangeListProperty;

// Joins one Visitor base per property class, so that a property's accept can find out whether its
// own class is handled and otherwise fall back to a more general one. The using lines below are
// needed as well: visit comes from many bases, and without them a call on this class would be
// ambiguous. A new property class therefore needs both a base and a using line.
class BENCH_CORE_API PropertyVisitor
    : public Util::System::AbstractVisitor,
      public Util::System::Visitor<Weft::Core::ValueProperty<bool>>,
      public Util::System::Visitor<Weft::Core::ValueProperty<std::string>>,
      public Util::System::Visitor<Weft::Core::ValueProperty<int>>,
      public Util::System::Visitor<Weft::Core::ValueProperty<double>>,
      public Util::System::Visitor<Weft::Core::ValueProperty<QColor>>,
      public Util::System::Visitor<Weft::Core::ValueProperty<CvxMatrixXd>>,
      public Util::System::Visitor<CssProperty>,
      public Util::System::Visitor<Weft::Core::RangeProperty<int>>,
      public Util::System::Visitor<Weft::Core::RangeProperty<double>>,
      public Util::System::Visitor<Weft::Core::VectorProperty<double>>,
      public Util::System::Visitor<Weft::Core::EnumProperty<std::string>>,
      public Util::System::Visitor<CustomEnumProperty>,
      public Util::System::Visitor<Weft::Core::FileNameProperty>,
      public Util::System::Visitor<Weft::Core::CommandProperty>,
      public Util::System::Visitor<HtmlProperty>,
      public Util::System::Visitor<Weft::Core::ScriptProperty>,
      public Util::System::Visitor<ColorRangeListProperty>,
      public Util::System::Visitor<ImageRangeListProperty>,
      public Util::System::Visitor<SoundRangeListProperty>,
      public Util::System::Visitor<TextRangeListProperty>,
      public Util::System::Visitor<Weft::Core::AbstractProperty>
{
public:
    using Util::System::Visitor<Weft::Core::ValueProperty<bool>>::visit;
    using Util::System::Visitor<Weft::Core::ValueProperty<std::string>>::visit;
    using Util::System::Visitor<Weft::Core::ValueProperty<int>>::visit;
    using Util::System::Visitor<Weft::Core::ValueProperty<double>>::visit;
    using Util::System::Visitor<Weft::Core::ValueProperty<QColor>>::visit;
    using Util::System::Visitor<Weft::Core::ValueProperty<CvxMatrixXd>>::visit;
    using Util::System::Visitor<CssProperty>::visit;
    using Util::System::Visitor<Weft::Core::RangeProperty<int>>::visit;
    using Util::System::Visitor<Weft::Core::RangeProperty<double>>::visit;
    using Util::System::Visitor<Weft::Core::VectorProperty<double>>::visit;
    using Util::System::Visitor<Weft::Core::EnumProperty<std::string>>::visit;
    using Util::System::Visitor<CustomEnumProperty>::visit;
    using Util::System::Visitor<Weft::Core::FileNameProperty>::visit;
    using Util::System::Visitor<Weft::Core::CommandProperty>::visit;
    using Util::System::Visitor<HtmlProperty>::visit;
    using Util::System::Visitor<Weft::Core::ScriptProperty>::visit;
    using Util::System::Visitor<ColorRangeListProperty>::visit;
    using Util::System::Visitor<ImageRangeListProperty>::visit;
    using Util::System::Visitor<SoundRangeListProperty>::visit;
    using Util::System::Visitor<TextRangeListProperty>::visit;
    using Util::System::Visitor<Weft::Core::AbstractProperty>::visit;
};

// Writes through a reference to the caller's variant, so that variant must outlive the visitor.
// Which overload runs is decided inside the property's accept, not by the static type the caller
// holds.
class BENCH_CORE_API PropertyToVariantVisitor : public PropertyVisitor
{
public:
    // Registers the meta-types on first use.
    explicit PropertyToVariantVisitor(QVariant& target);

    void visit(const Weft::Core::ValueProperty<bool>& property) override;
    // Read the result with value<std::string>(); toString() gives an empty string for such a
    // variant unless a converter has been registered.
    void visit(const Weft::Core::ValueProperty<std::string>& property) override;
    void visit(const Weft::Core::ValueProperty<int>& property) override;
    void visit(const Weft::Core::ValueProperty<double>& property) override;
    void visit(const Weft::Core::ValueProperty<QColor>& property) override;
    void visit(const Weft::Core::ValueProperty<CvxMatrixXd>& property) override;
    // CssProperty::accept falls back to AbstractProperty, not to a string property, so without
    // this overload a style sheet would end in the general visit.
    void visit(const CssProperty& property) override;
    void visit(const Weft::Core::RangeProperty<int>& property) override;
    void visit(const Weft::Core::RangeProperty<double>& property) override;
    void visit(const Weft::Core::VectorProperty<double>& property) override;
    void visit(const Weft::Core::EnumProperty<std::string>& property) override;
    // A custom enumeration derives from EnumProperty<std::string>, yet its accept never tries that
    // class. This overload is thus the only one that treats it as an enumeration.
    void visit(const CustomEnumProperty& property) override;
    void visit(const Weft::Core::FileNameProperty& property) override;
    void visit(const Weft::Core::CommandProperty& property) override;
    // HtmlProperty::accept falls back to ValueProperty<std::string>, so a visitor without this
    // overload sees the HTML as an ordinary string.
    void visit(const HtmlProperty& property) override;
    void visit(const Weft::Core::ScriptProperty& property) override;
    // The parameter is VectorProperty<RangeValue<QColor>> itself, whereas the three string lists
    // below are classes derived from their list type.
    void visit(const ColorRangeListProperty& property) override;
    // Image, sound and text lists hold the same entry type and differ in class alone;
    // RangeListPropertyOf::accept picks the overload through its Self parameter.
    void visit(const ImageRangeListProperty& property) override;
    void visit(const SoundRangeListProperty& property) override;
    void visit(const TextRangeListProperty& property) override;
    // The end of the fallback chain, which CssProperty and CustomEnumProperty reach directly when
    // their own class is not handled.
    void visit(const Weft::Core::AbstractProperty& property) override;

private:
    // A reference member also rules out assigning one visitor to another.
    QVariant& _target;
};

// Returns the variant by value, so the caller has no target to keep alive.
BENCH_CORE_API QVariant propertyToVariant(const Weft::Core::AbstractProperty& property);

} // namespace QtUtil
