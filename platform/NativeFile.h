// Files and folders at the host file-system edge. Engine paths are CP1251 texts that
// may use '\' (as Windows-made configuration files do) or '/'. Here they become native
// paths: separators turn into '/', the text into the host's file-name encoding, and a
// component that does not exist with the exact spelling is looked up without case, so
// that sections made on Windows open unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvat {

std::filesystem::path NativePath(std::string_view path);

// A native path back into an engine text (CP1251, '/' separators).
std::string EnginePath(const std::filesystem::path& p);

bool FileExists(std::string_view path);       // a regular file (not a folder)
bool DirectoryExists(std::string_view path);  // a folder
// Both paths name one existing file: the same device and file number, so a hard link or a
// symbolic link to a file is that file. False when either does not exist.
bool SameFile(std::string_view a, std::string_view b);
// A path as the file system finds it, for comparing two names (CP1251): absolute, with "."
// and ".." resolved and the symbolic links of its existing part followed, without case (as
// the sections made on Windows are found).
std::string ComparablePath(std::string_view path);
// Why a file operation failed, for a person (CP1251): the common causes in the program's
// language, the system's own text for the rest.
std::string SystemErrorText(int error);
// A file that is there but may not be read (its permissions): "нет доступа на чтение"
// (CP1251), the reason message kMsgCannotRead gives. Empty when it can be opened for reading or is
// not there at all.
std::string ReadDeniedReason(std::string_view path);

// Whole-file reads and writes; nullopt / false when the file cannot be opened. A write
// goes through a temporary file renamed over the target, so it replaces the file whole or
// not at all.
std::optional<std::string> ReadFileBytes(std::string_view path);
bool WriteFileBytes(std::string_view path, std::string_view data);

// A file written in parts as they are made, with the guarantees of WriteFileBytes (a
// temporary file renamed over the target; a device written as it is). produce hands each
// part to put, which returns false once writing has failed; produce returns false to give up.
// With a set, the temporary file joins it and is placed by the set's Commit with the
// others, not here.
using FilePut = std::function<bool(std::string_view)>;
class AtomicFileSet;
bool WriteFileStream(std::string_view path, const std::function<bool(const FilePut& put)>& produce,
                     AtomicFileSet* set = nullptr);

// Why a bounded read failed.
enum class ReadFault { None, CannotOpen, NotRegular, TooLarge, ReadError };

// The whole of a regular file of at most maxBytes bytes: descriptions, key lists,
// configuration files and message libraries are read this way, so a device or a pipe
// named by mistake (/dev/zero) is refused instead of read without end.
std::optional<std::string> ReadRegularFile(std::string_view path, size_t maxBytes,
                                           ReadFault* fault = nullptr);

// Bounds for the small files a user names.
constexpr size_t kMaxSmallFile = size_t{64}
                                 << 20;  // configuration, descriptions, libraries, key lists

// The folder of the running program's executable, as an engine path ending in '/'. A
// program that keeps its files elsewhere (Korvat --home) carries that folder in its
// application context instead.
std::string ProgramFolder();
// The running program's file name without folder.
std::string ProgramFileName();

}  // namespace korvat
