/*
 * Cuts frames out of a byte stream whose pieces may break anywhere. Input is gathered in a buffer;
 * while not synced, the block seeks the header and erases what comes before it. Once synced, the
 * buffer starts with a header and cutFrame looks for the frame's end by the next header, a footer
 * or a fixed length. Each run takes one step, either finding the header or trying to cut one
 * frame. Property callbacks only raise a flag, and the next run reloads the settings and starts
 * over with an empty buffer.
 */
#include "Weft/Blocks/StringUnwrapper.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/ByteText.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

} // namespace

FilterStringUnwrapper::FilterStringUnwrapper(const std::string& name)
    : Filter(name, true), _dataIn("dataIn", this), _dataOut("dataOut", this),
      _reset("reset", &properties()), _hexInput("hexInput", &properties()),
      _frameHeader("frameHeader", &properties()), _keepHeader("keepHeader", &properties()),
      _syncType("syncType", &properties()), _frameFooter("frameFooter", &properties()),
      _frameLength("frameLength", &properties()), _onlyValidFrame("onlyValidFrame", &properties())
{
    // Defaults are set before validators and callbacks are attached, so they trigger neither.
    _hexInput.set(true);
    _frameHeader.set("FF");
    _keepHeader.set(true);
    _syncType.addChoice("header");
    _syncType.addChoice("header+footer");
    _syncType.addChoice("header+length");
    _syncType.set(Header);
    _frameFooter.set("FF");
    _frameLength.setMinimum(1);
    _frameLength.setMaximum(65536);
    _frameLength.setStep(1);
    _frameLength.set(4);
    _onlyValidFrame.set(false);
    // Only the default sync type's properties are writable.
    _frameFooter.setIsWritable(false);
    _frameLength.setIsWritable(false);
    _onlyValidFrame.setIsWritable(false);

    const Core::ValueProperty<std::string>::Validator check(this,
                                                            &FilterStringUnwrapper::checkFrameText);
    _frameHeader.setValidator(check);
    _frameFooter.setValidator(check);
    const Callback changed(this, &FilterStringUnwrapper::onSettingsChanged);
    _reset.setCallback(changed);
    _hexInput.setCallback(Callback(this, &FilterStringUnwrapper::onHexInput));
    _frameHeader.setCallback(changed);
    _keepHeader.setCallback(changed);
    _syncType.setCallback(Callback(this, &FilterStringUnwrapper::onSyncType));
    _frameFooter.setCallback(changed);
    _frameLength.setCallback(changed);
    _onlyValidFrame.setCallback(changed);
}

void FilterStringUnwrapper::checkFrameText(const std::string& text)
{
    // The footer's refusals name the header too: users know these texts.
    const std::string headline = "frameHeader invalid format.";
    // An empty header would match at offset 0, and header sync would then cut empty frames without
    // ever shortening the buffer.
    if (text.empty())
        throw Poco::InvalidArgumentException(headline + "\nEmpty string");
    if (_hexInput.get())
        checkHexText(text, headline, "0x[0-9A-F]");
}

void FilterStringUnwrapper::onSyncType()
{
    const auto sync = static_cast<SyncType>(_syncType.get());
    _frameFooter.setIsWritable(sync == HeaderFooter);
    _frameLength.setIsWritable(sync == HeaderLength);
    _onlyValidFrame.setIsWritable(sync == HeaderLength);
    _settingsChanged = true;
}

void FilterStringUnwrapper::onHexInput()
{
    // Turning it on rewrites the texts as hexadecimal, so they keep their bytes. Turning it off
    // converts nothing: FF then means the two characters F and F.
    const bool on = _hexInput.get();
    // Setting it on again must not re-express texts already in hexadecimal.
    const bool turnedOn = on && !_hexWasOn;
    _hexWasOn = on;
    if (turnedOn)
    {
        // The property is already on here, so the new text has to pass checkFrameText as
        // hexadecimal.
        _frameHeader.set(hexFromBytes(_frameHeader.get()));
        if (_frameFooter.isWritable())
            _frameFooter.set(hexFromBytes(_frameFooter.get()));
    }
    _settingsChanged = true;
}

// Copies the properties into the members that processData and cutFrame work with, so one run sees
// one set of values. Returns false when the hexadecimal text cannot be converted; the block then
// idles until a setting changes.
bool FilterStringUnwrapper::reload()
{
    // Cleared before the properties are read, so a change made during the reload causes another
    // one.
    _settingsChanged = false;
    _synced = false;
    _buffer.clear();
    try
    {
        const bool hex = _hexInput.get();
        const std::string header = _frameHeader.get();
        const std::string footer = _frameFooter.get();
        _header = hex ? bytesFromHex(header) : header;
        _footer = hex ? bytesFromHex(footer) : footer;
    }
    catch (const Poco::Exception& e)
    {
        logBlockError(*this, e.displayText());
        return false;
    }
    _length = static_cast<std::size_t>(_frameLength.get());
    _sync = static_cast<SyncType>(_syncType.get());
    _onlyValid = _onlyValidFrame.get();
    _keep = _keepHeader.get();
    return true;
}

void FilterStringUnwrapper::dropOverflow()
{
    // Called only when no frame end was found. The header is dropped with the rest, so the sync is
    // lost too.
    if (_buffer.size() <= MaxPendingBytes)
        return;
    logBlockError(*this, "No frame end in " + std::to_string(_buffer.size()) +
                             " bytes: dropped, seeking the header again");
    _buffer.clear();
    _synced = false;
}

void FilterStringUnwrapper::processData()
{
    if (_settingsChanged)
        _idle = !reload();
    if (_dataIn.updateData())
    {
        // Input is read even while idle, so it is consumed and dropped.
        const std::string& chunk = _dataIn.data(true);
        if (!_idle)
            _buffer.append(chunk);
    }
    if (_idle)
        return;

    const std::size_t h = _header.size();
    if (!_synced)
    {
        if (_buffer.size() < h)
            return;
        const std::size_t at = _buffer.find(_header);
        // The last h - 1 bytes may be the beginning of a split header. With header AA 55 and
        // buffer 01 02 AA, two bytes go and AA waits for 55. The size check above keeps the
        // subtraction from wrapping.
        if (at == std::string::npos)
        {
            // No header can start before the last h - 1 bytes.
            _buffer.erase(0, _buffer.size() - (h - 1));
            return;
        }
        _buffer.erase(0, at);
        _synced = true;
        // Cutting starts with the next run, which needs no new input.
        return;
    }

    const double when = _dataIn.getWhen();
    std::string frame;
    if (cutFrame(frame))
    {
        _dataOut.data().swap(frame);
        _dataOut.flush(when);
    }
}

// Requires a synced buffer, that is, one that starts with the header. Returns true when frame is
// to be sent; false means either that more bytes are needed or that bytes were dropped.
bool FilterStringUnwrapper::cutFrame(std::string& frame)
{
    const std::size_t n = _buffer.size();
    const std::size_t h = _header.size();
    switch (_sync)
    {
    case Header:
    {
        if (n < 2 * h)
            return false;
        // The search starts behind the first header so as not to find it again. With header FF,
        // the buffer FF 01 02 FF 03 gives FF 01 02, or 01 02 without the header.
        const std::size_t next = _buffer.find(_header, h);
        if (next == std::string::npos)
        {
            dropOverflow();
            return false;
        }
        const std::size_t begin = _keep ? 0 : h;
        frame.assign(_buffer, begin, next - begin);
        // The next header stays at the front, so the buffer remains synced.
        _buffer.erase(0, next);
        return true;
    }
    case HeaderFooter:
    {
        const std::size_t f = _footer.size();
        if (n < h + f)
            return false;
        const std::size_t end = _buffer.find(_footer, h);
        if (end == std::string::npos)
        {
            dropOverflow();
            return false;
        }
        // Keeping the header keeps the footer as well: with header FF and footer FE, FF 01 FE is
        // sent whole, otherwise just 01.
        if (_keep)
            frame.assign(_buffer, 0, end + f);
        else
            frame.assign(_buffer, h, end - h);
        _buffer.erase(0, end + f);
        // What follows a footer need not be a header, so it is sought again.
        _synced = false;
        return true;
    }
    case HeaderLength:
    {
        // A valid frame is known only once the next header is here too.
        if (n < _length + (_onlyValid ? h : 0))
            return false;
        // A frame shorter than its header has no payload.
        const std::size_t begin = _keep ? 0 : std::min(h, _length);
        bool send = true;
        // The length counts the header. With length 4, the frame is valid if another header starts
        // at offset 4; the sync then holds. Otherwise the four bytes are dropped and the header is
        // sought again. Without this check, each frame is sent and followed by a new search.
        if (_onlyValid)
            send = _buffer.compare(_length, h, _header) == 0;
        else
            _synced = false;
        if (send)
            frame.assign(_buffer, begin, _length - begin);
        else
            _synced = false;
        _buffer.erase(0, _length);
        return send;
    }
    }
    return false;
}

} // namespace Blocks
} // namespace Weft
