// The outside message library: texts looked up by numeric code. A real PE resource-only
// DLL is read for its string table; otherwise a text table of the same base name
// ("Pelnor.msg": CP1251 lines "code=text", "\n" for a line break inside a text).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/NativeFile.h"

namespace korvat {

class MsgLibrary {
  public:
    // name: a file name (taken from the program folder) or a path. Tries the name itself
    // when it is a PE image, then the same base name with ".msg". Only regular files of at
    // most kMaxSmallFile bytes are read. nullptr when neither can be read; fault then says
    // why (of the named file when it is a device, pipe or too large, else of the table).
    static std::unique_ptr<MsgLibrary> Load(std::string_view name, ReadFault* fault = nullptr);

    // From the bytes of a text table (CP1251, or UTF-8 which is converted).
    static std::unique_ptr<MsgLibrary> FromMsgText(std::string_view text);

    explicit MsgLibrary(std::map<uint32_t, std::string> texts, std::string source = {})
        : texts_(std::move(texts)), source_(std::move(source)) {}

    // The text of a code (CP1251), empty when the library has none.
    std::string Get(uint32_t id) const;
    bool Has(uint32_t id) const { return texts_.count(id) != 0; }
    size_t Size() const { return texts_.size(); }
    // The file the texts came from.
    const std::string& Source() const { return source_; }

  private:
    std::map<uint32_t, std::string> texts_;
    std::string source_;
};

}  // namespace korvat
