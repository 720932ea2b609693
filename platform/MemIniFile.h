// An INI file held in memory, with the platform's semantics:
// - sections keep the order of the file; section and key names compare without case;
// - a line "[name]" opens a section; lines before the first section and lines that are
//   neither a section nor hold '=' carry no value (they are kept and written back);
// - a value is the text after the first '=', with blanks around the '=' trimmed;
// - a section named twice is one section for reading (the later lines are appended); a key
//   named twice: the first one counts, and writing changes the first one. Written back, every
//   "[name]" of the file stands where it stood with its own lines; keys added since go to the
//   first one, so any reader finds them where this one does;
// - integers are read with the platform's integer reader, booleans as integer != 0,
//   written as 1 and 0; the file is written back with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/NativeFile.h"

namespace korvat {

class MemIniFile {
  public:
    MemIniFile() = default;
    // Reads the file when it exists; a missing file gives an empty INI. Only a regular
    // file of at most kMaxSmallFile bytes is read; Fault() tells why one was not.
    explicit MemIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }
    bool Loaded() const { return loaded_; }
    ReadFault Fault() const { return fault_; }

    void SetText(std::string_view text);
    std::string Text() const;
    bool UpdateFile() const;  // writes back to FileName()
    bool SaveToFile(std::string_view path) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;        // key names
    std::vector<std::string> ReadSectionValues(std::string_view section) const;  // "key=value"

  private:
    struct Line {
        std::string name;   // key name, empty for a line without '='
        std::string value;  // value, or the whole line when it holds no '='
        bool isKey = false;
        int part = 0;  // which "[name]" of its section the line was under (0: the first)
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
        bool erased = false;  // left in place so that erasing is not a shift of the rest
        size_t id = 0;        // stays the same when erased sections are dropped
        int parts = 1;        // how many times the file names it
    };
    // One "[name]" as it is written back: the section, which of its parts, the name as
    // that line spelt it.
    struct Block {
        size_t id;
        int part;
        std::string name;
    };

    const Section* Find(std::string_view section) const;
    Section* Find(std::string_view section);
    static const Line* FindKey(const Section& s, std::string_view key);
    Section& Add(std::string name);
    void Reindex();

    std::string fileName_;
    bool loaded_ = false;
    ReadFault fault_ = ReadFault::None;
    std::vector<std::string> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    // Live sections by their name's case-free key: a lookup per key read must not walk
    // every section (a section list file may hold thousands).
    std::unordered_map<std::string, size_t> index_;
    size_t erased_ = 0;
    std::vector<Block> blocks_;  // in the order they are written back
    size_t nextId_ = 0;
};

}  // namespace korvat
