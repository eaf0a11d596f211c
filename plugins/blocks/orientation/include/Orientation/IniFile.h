// Reader of the attitude fusion's parameter files (".par"): sections of
// "name = value" entries, with "**" entries that take a counted number of
// following lines (matrices) and "*" entries that take one. Reads a file or
// the same content given as text; lookups that miss print a note on the
// standard output and yield an empty value.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <istream>
#include <string>
#include <vector>

class IniFile
{
public:
    // A matrix entry asking for more elements than this is refused: a short
    // text must not be able to claim gigabytes.
    static const long long maxMatrixElements = 1LL << 20;

    IniFile() = default;
    virtual ~IniFile() = default;

    void setFileName(const std::string& path);
    void setText(const std::string& text);
    void clear();
    // Adds the source's sections and entries to those read before; false only
    // when the file cannot be opened.
    bool readFile();

    int findSection(const std::string& name) const;
    int findEntry(int sectionIndex, const std::string& name) const;

    std::string getValue(std::string section, std::string entry) const;
    // The number at the start of the value; 0 when there is none.
    double getDouble(std::string section, std::string entry) const;
    // "rows cols" then the elements row by row; 0 x 0 when the counts are
    // missing or negative, zeros where elements are missing. std::bad_alloc
    // beyond maxMatrixElements.
    CvxMatrixXd getMatrix(std::string section, std::string entry) const;
    bool setValue(std::string section, std::string entry, std::string value, bool create);

private:
    struct Section
    {
        std::string name;
        std::vector<std::string> values;
        std::vector<std::string> names;
    };

    void parse(std::istream& in);

    std::string _source;
    std::vector<Section> _sections;
    bool _sourceIsFile = true;
};
