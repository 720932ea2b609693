#include "messages/MsgCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestUtil.h"

namespace korvat {
namespace {

const std::filesystem::path kSources = std::filesystem::path(KORVAT_FIXTURES) / "..";

// The texts of a table by code.
std::map<int, std::string> ReadTable(const std::string& name) {
    std::map<int, std::string> table;
    std::istringstream msg(test::ReadAll(kSources / "messages" / name));
    const std::regex entry(R"(^(\d+)=(.*)$)");
    for (std::string line; std::getline(msg, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, entry)) table[std::stoi(m[1])] = m[2];
    }
    return table;
}

// Every named code is a message of the table: a constant whose message was renumbered or
// dropped would show the "no text" form of the reporter instead of its text.
TEST(MsgCodes, EveryNamedCodeHasItsTextInTheMessageTable) {
    const auto table = ReadTable("Pelnor.utf8.msg");
    ASSERT_GT(table.size(), 50u);

    std::istringstream header(test::ReadAll(kSources / "messages" / "MsgCodes.h"));
    const std::regex constant(R"(^inline constexpr int (kMsg\w+) = (\d+);$)");
    std::set<std::string> names;
    std::set<int> codes;
    int lineNo = 0;
    for (std::string line; std::getline(header, line);) {
        ++lineNo;
        if (line.find("constexpr") == std::string::npos) continue;
        std::smatch m;
        // A constant written in another form would escape the check below.
        ASSERT_TRUE(std::regex_match(line, m, constant)) << "line " << lineNo << ": " << line;
        const int code = std::stoi(m[2]);
        EXPECT_TRUE(names.insert(m[1]).second) << m[1] << " named twice";
        EXPECT_TRUE(codes.insert(code).second) << code << " has two names";
        const auto it = table.find(code);
        EXPECT_TRUE(it != table.end() && !it->second.empty())
            << m[1] << " = " << code << " is not in the message table";
    }
    EXPECT_GT(codes.size(), 50u);
    // The parse reads the constants the code uses.
    EXPECT_TRUE(codes.count(kMsgRegionInvalid) && codes.count(kMsgDataFileNotFound) &&
                codes.count(kMsgDdlOffsetOutOfRange));
}

// The parameter parts of a text in their order: #1..#3 and printf conversions with their
// flags, width and precision ("%%" is no conversion).
std::vector<std::string> Placeholders(const std::string& text) {
    static const std::regex part(R"(#[1-3]|%%|%[-+ #0]*(\*|\d+)?(\.(\*|\d+))?[hlLqjzt]*[a-zA-Z])");
    std::vector<std::string> parts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), part);
         it != std::sregex_iterator(); ++it) {
        if (it->str() != "%%") parts.push_back(it->str());
    }
    return parts;
}

// The English table is a twin of the Russian one: a code missing there would show nothing
// under English, and a placeholder moved or changed in kind would show a wrong argument.
TEST(MsgCodes, TheEnglishTableHasTheSameCodesAndPlaceholders) {
    const auto ru = ReadTable("Pelnor.utf8.msg");
    const auto en = ReadTable("Pelnor.en.utf8.msg");
    ASSERT_GT(ru.size(), 50u);
    std::set<int> ruCodes, enCodes;
    for (const auto& [code, text] : ru) ruCodes.insert(code);
    for (const auto& [code, text] : en) enCodes.insert(code);
    EXPECT_EQ(ruCodes, enCodes);
    for (const auto& [code, text] : ru) {
        const auto e = en.find(code);
        if (e == en.end()) continue;
        EXPECT_EQ(Placeholders(text), Placeholders(e->second)) << code;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n') == 0,
                  std::count(e->second.begin(), e->second.end(), '\n') == 0)
            << code;
        // Untranslated Russian left in the English table.
        EXPECT_TRUE(std::all_of(e->second.begin(), e->second.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            << code << ": " << e->second;
    }
    // The check sees the parts it compares.
    EXPECT_EQ(Placeholders("a #1 %-5.2f %% %s #2"),
              (std::vector<std::string>{"#1", "%-5.2f", "%s", "#2"}));
}

}  // namespace
}  // namespace korvat
