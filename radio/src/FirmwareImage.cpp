#include "Tidelink/FirmwareImage.h"

#include "IntelHexReader.h"

#include <Poco/DigestEngine.h>
#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/HMACEngine.h>
#include <Poco/MD5Engine.h>
#include <Poco/StreamCopier.h>

#include <sstream>
#include <vector>

namespace Tidelink
{
namespace
{

// The companions of the images shipped so far were made with this key.
const char* const kBuiltInImageKey = "Tdl5K";
constexpr std::size_t kDigestBlock = 8192;
constexpr int kEndRecord = 1;
constexpr int kDataRecord = 0;

Register makeWordRegister(int address)
{
    Register word(address, 2);
    word.addField(0, 8, 15, true).addField(1, 0, 7, true);
    return word;
}

std::string firstLine(const std::string& path)
{
    Poco::FileInputStream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

FirmwareImage::Word::Word(int address, std::uint16_t value, bool singleByte_)
    : fileWord(makeWordRegister(address)), deviceWord(makeWordRegister(address)),
      singleByte(singleByte_)
{
    fileWord.setRaw(value, true);
}

FirmwareImage::FirmwareImage(const std::string& path, int addressOffset)
    : _addressOffset(addressOffset)
{
    std::string expected;
    digest(path, imageKey(), expected);
    if (firstLine(path + ".md5") != expected)
        return;
    load(path);
}

FirmwareImage::~FirmwareImage() = default;

void FirmwareImage::load(const std::string& path)
{
    std::string text;
    {
        Poco::FileInputStream in(path);
        Poco::StreamCopier::copyToString(in, text);
    }
    IntelHexReader reader(text);
    try
    {
        for (;;)
        {
            const IntelHexReader::Record record = reader.next();
            if (record.type == kEndRecord)
                break;
            if (record.type != kDataRecord)
                continue; // extended and start addresses have no effect
            unsigned address = (record.address + static_cast<unsigned>(_addressOffset)) & 0xFFFFu;
            const std::vector<std::uint8_t>& data = record.data;
            for (std::size_t i = 0; i < data.size();)
            {
                const bool single = data.size() - i == 1;
                const std::uint16_t value =
                    static_cast<std::uint16_t>(data[i] << 8 | (single ? 0 : data[i + 1]));
                // The first record for an address stays.
                _words.emplace(static_cast<int>(address),
                               Word(static_cast<int>(address), value, single));
                const unsigned step = single ? 1 : 2;
                address = (address + step) & 0xFFFFu;
                i += step;
            }
        }
    }
    catch (const Poco::DataFormatException&)
    {
        // The callers report an invalid image as "Invalid firmware file".
        _words.clear();
        return;
    }
    _valid = true;
}

bool FirmwareImage::isInstalled() const
{
    if (!_valid || _words.empty())
        return false;
    for (const auto& entry : _words)
    {
        const Word& word = entry.second;
        const bool equal = word.singleByte
                               ? word.deviceWord.getField(0).getValue(true) ==
                                     word.fileWord.getField(0).getValue(true)
                               : word.deviceWord.getRaw(true) == word.fileWord.getRaw(true);
        if (!equal)
            return false;
    }
    return true;
}

void FirmwareImage::printDiff(std::ostream& out) const
{
    out << (_valid ? "File is valid" : "File not valid") << "\n" << std::hex;
    for (const auto& entry : _words)
    {
        const Word& word = entry.second;
        const auto value = [&word](const Register& image)
        { return word.singleByte ? image.getField(0).getValue(true) : image.getRaw(true); };
        out << "eeprom @" << entry.first << "\t" << value(word.deviceWord) << "\n";
        out << "file @" << entry.first << "\t" << value(word.fileWord) << "\n";
    }
}

void FirmwareImage::digest(const std::string& path, const std::string& key, std::string& out)
{
    Poco::HMACEngine<Poco::MD5Engine> engine(key);
    Poco::FileInputStream in(path);
    std::vector<char> block(kDigestBlock);
    while (in)
    {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got > 0)
            engine.update(block.data(), static_cast<unsigned>(got));
    }
    if (in.bad())
        throw Poco::ReadFileException(path);
    out = Poco::DigestEngine::digestToHex(engine.digest());
}

std::string FirmwareImage::imageKey()
{
    return Poco::Environment::get("QB_FIRMWARE_IMAGE_KEY", kBuiltInImageKey);
}

} // namespace Tidelink
