// A block of bytes read from a file, held without copying. Large blocks live in their own
// memory mapping with transparent huge pages, so that loading a table of hundreds of
// megabytes costs a few hundred page faults instead of a hundred thousand.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace korvat {

class ByteBlock {
  public:
    explicit ByteBlock(size_t size);
    ~ByteBlock();
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    void Shrink(size_t size) { size_ = size < size_ ? size : size_; }
    std::string_view View() const { return std::string_view(data_, size_); }

  private:
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // bytes mapped, 0 when allocated on the heap
};

// The whole file; nullptr when it cannot be read (or is a folder).
std::shared_ptr<ByteBlock> ReadFileBlock(std::string_view path);

}  // namespace korvat
