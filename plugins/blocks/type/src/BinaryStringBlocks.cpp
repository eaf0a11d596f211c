#include "Weft/Blocks/BinaryStringBlocks.h"

#include "Weft/Blocks/ElementOrder.h"

namespace Weft
{
namespace Blocks
{

namespace
{

// Raises the block's reconfiguring flag for its lifetime, so passes that
// start meanwhile do nothing.
class Reconfiguring
{
public:
    Reconfiguring(Poco::FastMutex& mutex, bool& flag) : _mutex(mutex), _flag(flag)
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _flag = true;
    }
    ~Reconfiguring()
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _flag = false;
    }

private:
    Poco::FastMutex& _mutex;
    bool& _flag;
};

} // namespace

FilterBinaryStringDecoder::FilterBinaryStringDecoder(const std::string& name)
    : Filter(name, true), _format("formatString", &properties()),
      _bigEndian("bigEndian", &properties()), _order("elementOrder", &properties()),
      _input("inputString", this)
{
    _format.set("s32En0@1x1");
    _format.setValidator(
        Core::ValueProperty<std::string>::Validator(this, &FilterBinaryStringDecoder::checkFormat));
    _format.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterBinaryStringDecoder::reconfigure));
    _bigEndian.set(false);
    addElementOrderChoices(_order);
    _order.set(Row);
    _bigEndian.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterBinaryStringDecoder::copySettings));
    _order.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterBinaryStringDecoder::copySettings));
    copySettings();
    checkFormat(_format.get());
    reconfigure();
}

// Runs inside the set, under the flow's disabler lock, so no pass runs meanwhile.
void FilterBinaryStringDecoder::copySettings()
{
    _readBigEndian = _bigEndian.unsafeGet();
    _readColumnByColumn = _order.unsafeGet() == Row;
    prepareSteps();
}

void FilterBinaryStringDecoder::prepareSteps()
{
    _steps.clear();
    for (const BinaryFormatItem& item : _items)
    {
        Step step;
        step.read = binaryRunReader(item.byteWidth, item.kind, _readBigEndian);
        // Exact: the scale is a power of two.
        step.factor = 1.0 / binaryScale(item.fractionBits);
        step.byteWidth = item.byteWidth;
        _steps.push_back(step);
    }
}

void FilterBinaryStringDecoder::checkFormat(const std::string& text)
{
    auto pending = std::make_unique<Pending>();
    pending->format = scanDecoderFormat(text);
    for (const BinaryFormatItem& item : pending->format.items)
        pending->values.emplace_back(item.rows, item.cols);
    _pending = std::move(pending);
}

void FilterBinaryStringDecoder::reconfigure()
{
    if (!_pending)
        return;
    const std::unique_ptr<Pending> pending = std::move(_pending);
    // Deleting a pin cuts its links.
    _outputs.clear();
    for (std::size_t i = 0; i < pending->values.size(); ++i)
    {
        _outputs.push_back(std::make_unique<Core::OutputPin<CvxMatrixXd>>(
            "output#" + std::to_string(i + 1), this));
        _outputs.back()->data().swap(pending->values[i]);
    }
    _items = std::move(pending->format.items);
    _recordLength = pending->format.recordLength;
    prepareSteps();
}

void FilterBinaryStringDecoder::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const std::string& record = _input.data(true);

    // The pass holds the flow's run lock and a format or setting changes only
    // under its disabler lock, so the items, steps and record length read
    // here always belong together and a new format never reads past the record.
    if (record.size() != static_cast<std::size_t>(_recordLength))
        return;
    const char* bytes = record.data();
    for (std::size_t i = 0; i < _steps.size(); ++i)
    {
        const Step& step = _steps[i];
        Core::OutputPin<CvxMatrixXd>& output = *_outputs[i];
        CvxMatrixXd& value = output.data();
        const Eigen::Index rows = value.rows();
        const Eigen::Index cols = value.cols();
        // Row-major storage is the element order, also column by column when
        // the matrix is a single row or column. An empty matrix reads nothing,
        // however many columns it has.
        if (!_readColumnByColumn || rows == 1 || cols == 1)
            step.read(bytes, step.factor, value.data(), value.size(), 1);
        else if (value.size() != 0)
            for (Eigen::Index c = 0; c < cols; ++c)
                step.read(bytes + c * rows * step.byteWidth, step.factor, value.data() + c, rows,
                          cols);
        bytes += value.size() * step.byteWidth;
        output.flush(when);
    }
}

FilterBinaryStringFormater::FilterBinaryStringFormater(const std::string& name)
    : Filter(name, true), _format("formatString", &properties()),
      _bigEndian("bigEndian", &properties()), _order("elementOrder", &properties()),
      _output("outString", this)
{
    _format.set("s32En0");
    _format.setValidator(Core::ValueProperty<std::string>::Validator(
        this, &FilterBinaryStringFormater::checkFormat));
    _format.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterBinaryStringFormater::reconfigure));
    _bigEndian.set(false);
    addElementOrderChoices(_order);
    _order.set(Row);
    checkFormat(_format.get());
    reconfigure();
}

void FilterBinaryStringFormater::checkFormat(const std::string& text)
{
    _pending = std::make_unique<std::vector<BinaryFormatItem>>(scanFormatterFormat(text));
}

void FilterBinaryStringFormater::reconfigure()
{
    if (!_pending)
        return;
    const std::unique_ptr<std::vector<BinaryFormatItem>> pending = std::move(_pending);
    Reconfiguring flag(_mutex, _reconfiguring);
    _inputs.clear();
    for (std::size_t i = 0; i < pending->size(); ++i)
        _inputs.push_back(
            std::make_unique<Core::InputPin<CvxMatrixXd>>("input#" + std::to_string(i + 1), this));
    _items = std::move(*pending);
}

void FilterBinaryStringFormater::processData()
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    if (_reconfiguring)
        return;
    // A record needs every input; values already taken wait for the others.
    for (const auto& input : _inputs)
        if (!input->updateData())
            return;
    const bool bigEndian = _bigEndian.get();
    const bool columnByColumn = _order.get() == Col;
    std::string& record = _output.data();
    record.clear();
    const double when = _inputs.empty() ? 0.0 : _inputs.front()->getWhen();
    for (std::size_t i = 0; i < _inputs.size(); ++i)
    {
        const BinaryFormatItem& item = _items[i];
        const CvxMatrixXd& value = _inputs[i]->data(true);
        const double scale = binaryScale(item.fractionBits);
        const Eigen::Index outer = columnByColumn ? value.cols() : value.rows();
        const Eigen::Index inner = columnByColumn ? value.rows() : value.cols();
        for (Eigen::Index o = 0; o < outer; ++o)
            for (Eigen::Index n = 0; n < inner; ++n)
                writeBinaryElement(record, (columnByColumn ? value(n, o) : value(o, n)) * scale,
                                   item.byteWidth, item.kind, bigEndian);
    }
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
