#include "messages/MsgCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "TestUtil.h"

namespace korvat {
namespace {

const std::filesystem::path kSources = std::filesystem::path(KORVAT_FIXTURES) / "..";

// Every named code is a message of the table: a constant whose message was renumbered or
// dropped would show the "no text" form of the reporter instead of its text.
TEST(MsgCodes, EveryNamedCodeHasItsTextInTheMessageTable) {
    std::map<int, std::string> table;
    std::istringstream msg(test::ReadAll(kSources / "messages" / "Pelnor.utf8.msg"));
    const std::regex entry(R"(^(\d+)=(.*)$)");
    for (std::string line; std::getline(msg, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, entry)) table[std::stoi(m[1])] = m[2];
    }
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

}  // namespace
}  // namespace korvat
