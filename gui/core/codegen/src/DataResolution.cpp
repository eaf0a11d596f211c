/*
 * Works out the concrete type and size of a piece of data from an element's metadata. A size may
 * be given as scalar, vector, matrix or generic, and exactly one of these forms must apply;
 * generic dimensions are copied from a reference size supplied by the caller. Errors are thrown
 * with the display name of the element or block concerned.
 */
#include "Bench/AST/DataResolution.h"

#include "Bench/AST/DataNode.h"
#include "Bench/CTypeName.h"
#include "Bench/ElementMetadata.h"
#include "Bench/ObjectToString.h"
#include "Bench/PinManagerElement.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace AST
{

namespace
{

// A "{generic}" dimension, to be taken from the reference.
constexpr int Generic = -1;

int readDimension(const QString& text, const DataNode& node)
{
    if (ElementMetadata::isGeneric(text))
        return Generic;
    const int n = evaluateExpression(text.toStdString(), node);
    // Evaluated sizes start at 1, so they can never be mistaken for the Generic marker, which is
    // -1.
    if (n < 1)
        throw Poco::RangeException("Invalid size range '" + std::to_string(n) + "' about " +
                                   embDisplayName(node.getBlock()));
    return n;
}

// The reference is optional for callers and is needed only once a generic dimension is met.
const DataSize& requireReference(const DataSize* reference, const DataSizeMetadata& metadata)
{
    if (!reference)
        throw Poco::IllegalStateException("Unsupported generic size in data size definition of " +
                                          embDisplayName(metadata.getElement()));
    return *reference;
}

// Each size form marks the size defined; a second one is refused.
class SizeForms
{
public:
    explicit SizeForms(const DataSizeMetadata& metadata) : _metadata(metadata) {}

    void define()
    {
        if (_defined)
            throw Poco::ExistsException("Already exists a definition of data size for " +
                                        embDisplayName(_metadata.getElement()));
        _defined = true;
    }

    bool isDefined() const { return _defined; }

private:
    // Held by reference, so the metadata must outlive this object.
    const DataSizeMetadata& _metadata;
    bool _defined = false;
};

} // namespace

// A non-empty explicitText replaces the C type named in the metadata.
void resolveDataType(DataType& type, const DataTypeMetadata& metadata, bool allowEnum,
                     const std::string& explicitText)
{
    const std::string text =
        explicitText.empty() ? metadata.getDataCType().toStdString() : explicitText;
    // An enum's name is kept as text and not parsed, because parseCTypeName would refuse it. The
    // boolean and fixed-point settings are skipped too.
    if (allowEnum && !metadata.getEnumType().isEmpty())
    {
        type.word = EnumWord;
        type.cTypeName = text;
        return;
    }
    type = parseCTypeName(text);
    // Only the kind changes; the storage size of the parsed type is kept.
    if (metadata.isBooleanType())
        type.word = (type.word & ~TypeKindMask) | Boolean;
    // A negative precision means that none was given. Zero is a real value and still makes the
    // type fixed-point.
    const int precision = metadata.getFixedPointPrecision();
    if (precision < 0)
        return;
    if (precision > 31)
        throw Poco::RangeException("Fixed-point precision out of range (maximum is 31)");
    // The old kind and fraction are cleared before the new ones are ORed in, while size and sign
    // stay: int32 with precision 16 remains 4 bytes wide.
    type.word = (type.word & ~(TypeKindMask | FractionMask)) | FixedPoint |
                (static_cast<std::uint32_t>(precision) << FractionShift);
}

void resolveDataSize(DataSize& size, const DataSizeMetadata& metadata, const DataNode& node,
                     const DataSize* reference)
{
    SizeForms forms(metadata);
    if (metadata.isScalar())
    {
        forms.define();
        size.set(1, 1);
    }

    const QString vector = metadata.getVectorSize();
    if (!vector.isEmpty())
    {
        forms.define();
        int n = readDimension(vector, node);
        if (n == Generic)
        {
            const DataSize& from = requireReference(reference, metadata);
            size.genericVector = true;
            // A matrix reference is flattened: 3x4 gives a vector of 12.
            n = from.rows * from.cols;
        }
        // The kind is set directly, not through DataSize::set, so a vector of length 1 stays a
        // vector.
        size.kind = Vector;
        size.rows = 1;
        size.cols = n;
    }

    const QString rowsText = metadata.getMatrixRows();
    if (!rowsText.isEmpty())
    {
        int rows = readDimension(rowsText, node);
        const QString colsText = metadata.getMatrixCols();
        // Rows without columns define nothing; unless another form applies, the missing definition
        // is reported at the end.
        if (!colsText.isEmpty())
        {
            forms.define();
            int cols = readDimension(colsText, node);
            // Rows and columns are resolved separately, so one may be generic while the other is
            // fixed.
            if (rows == Generic)
            {
                rows = requireReference(reference, metadata).rows;
                size.genericRows = true;
            }
            if (cols == Generic)
            {
                cols = requireReference(reference, metadata).cols;
                size.genericCols = true;
            }
            size.kind = Matrix;
            size.rows = rows;
            size.cols = cols;
        }
    }

    if (metadata.hasGenericSize())
    {
        forms.define();
        // The whole reference is copied, kind included, so the flag must be set after it.
        size = requireReference(reference, metadata);
        size.genericVector = true;
    }

    // None of the forms applied, so the size has not been set.
    if (!forms.isDefined())
        throw Poco::NotFoundException("Missing data size definition of " +
                                      embDisplayName(metadata.getElement()));
}

} // namespace AST
} // namespace Bench
