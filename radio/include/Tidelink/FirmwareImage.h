// A firmware image file (Intel HEX) as 16-bit EEPROM words, each beside what
// a device holds, so that callers can tell whether the device holds the image
// and list both. A file is accepted only when its ".md5" companion holds the
// keyed digest of its bytes: an integrity check against damaged or mismatched
// files, not a proof of where the file came from.
#pragma once

#include "Tidelink/Register.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace Tidelink
{

class FirmwareImage
{
public:
    struct Word
    {
        Word(int address, std::uint16_t value, bool singleByte);

        // Fields {0: bits 8..15, 1: bits 0..7}; every value given counts as read back.
        Register fileWord;
        // Filled by the caller with what the device holds.
        Register deviceWord;
        // The image gives only the high byte at this address.
        bool singleByte;
    };
    using Words = std::map<int, Word>;

    // Loads the file; addressOffset is added to every record address (modulo
    // 0x10000). A digest mismatch or a damaged file leaves the image invalid
    // and empty; a missing file or companion raises Poco's file exceptions.
    FirmwareImage(const std::string& path, int addressOffset);
    virtual ~FirmwareImage();

    bool isValid() const { return _valid; }
    std::size_t size() const { return _words.size(); }
    Words::iterator begin() { return _words.begin(); }
    Words::iterator end() { return _words.end(); }
    Words::const_iterator begin() const { return _words.begin(); }
    Words::const_iterator end() const { return _words.end(); }

    // Valid, not empty, and every device word equal to its image word (the
    // high byte only for a single-byte word).
    bool isInstalled() const;
    // "File is valid"/"File not valid", then per word an "eeprom @<address>\t<value>"
    // and a "file @<address>\t<value>" line; leaves the stream in hexadecimal.
    void printDiff(std::ostream& out) const;

    // HMAC-MD5 of the file's bytes with the key, as 32 lowercase hexadecimal digits.
    static void digest(const std::string& path, const std::string& key, std::string& out);
    // The key of the companions: QB_FIRMWARE_IMAGE_KEY when set, else the built-in one.
    static std::string imageKey();

private:
    void load(const std::string& path);

    Words _words;
    bool _valid = false;
    int _addressOffset;
};

} // namespace Tidelink
