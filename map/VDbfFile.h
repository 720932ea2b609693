// The attribute table of a shapefile (dBASE), read forward record by record: the owner
// names the wanted fields and may give a filter over field values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class VError;

class VDbfFile {
  public:
    struct Field {
        std::string Name;
        char Type = 'C';
        int32_t Offset = 0;  // in a record (byte 0 is the deletion flag)
        uint8_t Len = 0;
    };
    struct Cond {
        int32_t Offset = 0;
        uint8_t Len = 0;
        char Type = 'C';
        uint8_t Op = 0;  // 0 <, 1 <=, 2 ==, 3 !=, 4 >, 5 >=
        std::string Value;
        char Link = ';';
    };
    static constexpr int kMaxConds = 100;

    // Opens the file and reads its header and field descriptors. A damaged header is
    // reported (kMsgDbfUnreadable with the path) and the reader then has no records.
    VDbfFile(std::string_view path, VError* err);
    // A reader over the bytes of a file (the name is used in messages).
    VDbfFile(std::string bytes, std::string_view name, VError* err);

    bool Ok() const { return ok_; }
    void SetFilter(std::string_view filter);
    void SetFields(std::string_view list);
    bool CheckCond() const;
    // The index of the next record that passes the filter, or -1 at the end.
    int GetRec();
    // The same, with the raw bytes of the listed fields one after another.
    int GetRec(std::string& out);
    // The same, with one slot of the given width per listed field (numbers right-aligned).
    int GetRec(std::string& out, const std::vector<int>& widths);

    const std::vector<Field>& Fields() const { return fields_; }
    int NRec() const { return nrec_; }
    int Current() const { return cur_; }
    const std::vector<int>& FieldList() const { return list_; }
    const std::vector<Cond>& Conds() const { return conds_; }

  private:
    void Parse(std::optional<std::string> bytes);
    int FieldIndex(std::string_view name) const;
    std::string_view FieldText(int offset, int len) const;

    VError* err_;
    std::string path_;
    std::string data_;
    bool ok_ = false;
    std::vector<Field> fields_;
    std::vector<int> list_;
    std::vector<Cond> conds_;
    size_t first_ = 0;  // file offset of record 0
    int nrec_ = 0, reclen_ = 0, cur_ = -1;
    std::string_view rec_;  // the current record
};

}  // namespace korvat
