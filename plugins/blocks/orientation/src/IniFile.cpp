/*
 * Reads sectioned name = value text from a file or a string and answers lookups as text, numbers
 * or matrices. setFileName and setText only choose the source; readFile parses it and stores
 * entries through setValue, so a repeated name keeps its last value and a second read merges into
 * what is held until clear is called. The getters go through getValue, which reports a missing
 * section or entry on standard output and returns an empty string.
 */
#include "Orientation/IniFile.h"

#include <Poco/LineEndingConverter.h>

#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

namespace
{

const char* const Blanks = " \t\r\n";

std::string trim(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(Blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

void IniFile::setFileName(const std::string& path)
{
    _source = path;
    _sourceIsFile = true;
}

void IniFile::setText(const std::string& text)
{
    _source = text;
    _sourceIsFile = false;
}

void IniFile::clear()
{
    _sections.clear();
}

bool IniFile::readFile()
{
    if (_sourceIsFile)
    {
        std::ifstream file(_source);
        if (!file.is_open() || !file.good())
            return false;
        // Brings CRLF and CR line ends to a single \n, so that a carriage return can't upset the
        // test on a line's last character in parse.
        Poco::InputLineEndingConverter lines(file, "\n");
        parse(lines);
    }
    else
    {
        std::istringstream text(_source);
        Poco::InputLineEndingConverter lines(text, "\n");
        parse(lines);
    }
    return true;
}

void IniFile::parse(std::istream& in)
{
    std::string section;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || startsWith(trim(line), "//"))
            continue;
        // A header must fill the line from its first to its last character. [[a]] names section a,
        // and [] names the empty section, which also holds entries that come before a header.
        if (line.front() == '[' && line.back() == ']')
        {
            const std::string::size_type first = line.find_first_not_of('[');
            const std::string::size_type last = line.find_last_not_of(']');
            section = (first == std::string::npos || last == std::string::npos || last < first)
                          ? std::string()
                          : line.substr(first, last - first + 1);
            continue;
        }
        const std::string::size_type equals = line.find('=');
        // Neither a header nor an entry: nothing to store, and no following
        // lines are taken for it.
        if (equals == std::string::npos)
            continue;
        const std::string name = trim(line.substr(0, equals));
        std::string value = trim(line.substr(equals + 1));
        long long following = 0;
        // The stars stay part of the stored name. "**M = 3 3" takes the next three lines as they
        // are, so the value becomes "3 3" plus three rows, the form getMatrix reads; a single star
        // takes one line.
        if (startsWith(line, "**"))
        {
            std::istringstream count(value);
            if (!(count >> following))
                following = 0;
        }
        else if (line.front() == '*')
            following = 1;
        std::string more;
        for (long long i = 0; i < following && std::getline(in, more); ++i)
            value += "\n" + more;
        setValue(section, name, value, true);
    }
}

int IniFile::findSection(const std::string& name) const
{
    for (std::size_t i = 0; i < _sections.size(); ++i)
        if (_sections[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int IniFile::findEntry(int sectionIndex, const std::string& name) const
{
    // Accepts the -1 of a failed findSection, so getValue can look up both before it tests either.
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(_sections.size()))
        return -1;
    const std::vector<std::string>& names = _sections[sectionIndex].names;
    for (std::size_t j = 0; j < names.size(); ++j)
        if (names[j] == name)
            return static_cast<int>(j);
    return -1;
}

std::string IniFile::getValue(std::string section, std::string entry) const
{
    const int i = findSection(section);
    const int j = findEntry(i, entry);
    if (i == -1)
    {
        std::cout << "Unable to locate specified key: " << section << "\n"
                  << "(keyfile is " << _source << " )" << std::endl;
        return "";
    }
    if (j == -1)
    {
        std::cout << "Unable to locate specified value: " << entry << "\n"
                  << "(but Key:" << section << " exist.)\n"
                  << "(keyfile is " << _source << " )" << std::endl;
        return "";
    }
    return _sections[i].values[j];
}

double IniFile::getDouble(std::string section, std::string entry) const
{
    // A missing entry and one that is not numeric both give 0.0, so callers can't tell them from a
    // stored zero.
    std::istringstream text(getValue(section, entry));
    double value = 0.0;
    if (!(text >> value))
        return 0.0;
    return value;
}

CvxMatrixXd IniFile::getMatrix(std::string section, std::string entry) const
{
    std::istringstream text(getValue(section, entry));
    int rows = 0, cols = 0;
    if (!(text >> rows >> cols) || rows < 0 || cols < 0)
        return CvxMatrixXd();
    // Dividing instead of multiplying rows by cols keeps the size check itself from overflowing;
    // the zero test guards the division.
    if (rows != 0 && cols != 0 && rows > maxMatrixElements / cols)
        throw std::bad_alloc();
    CvxMatrixXd result = CvxMatrixXd::Zero(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            // Missing or unreadable numbers end the fill, and the remaining elements stay zero.
            double value = 0.0;
            if (!(text >> value))
                return result;
            result(r, c) = value;
        }
    return result;
}

bool IniFile::setValue(std::string section, std::string entry, std::string value, bool create)
{
    int i = findSection(section);
    if (i == -1)
    {
        if (!create)
            return false;
        _sections.push_back(Section{section, {}, {}});
        i = static_cast<int>(_sections.size()) - 1;
    }
    // Taken after the push_back, which may move the sections and would leave an earlier reference
    // dangling.
    Section& target = _sections[i];
    const int j = findEntry(i, entry);
    if (j != -1)
    {
        target.values[j] = value;
        return true;
    }
    if (!create)
        return false;
    // names and values are parallel, so both must grow together.
    target.names.push_back(entry);
    target.values.push_back(value);
    return true;
}
