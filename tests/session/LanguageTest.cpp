#include "session/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestUtil.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MsgLibrary.h"

namespace korvat {
namespace {

// Every reporter made in a test starts from Russian again.
class LanguageTest : public ::testing::Test {
  protected:
    void TearDown() override { VError::SetShownLanguage(""); }
};

TEST_F(LanguageTest, TheCommandLineWinsOverTheIniAndRussianIsTheDefault) {
    const struct {
        std::optional<std::string> cmd;
        std::string ini;
        ELanguage lang;
        bool known;
    } cases[] = {
        {std::nullopt, "", ELanguage::Russian, true},
        {std::nullopt, "  ", ELanguage::Russian, true},
        {std::nullopt, "en", ELanguage::English, true},
        {std::nullopt, " EN ", ELanguage::English, true},
        {std::nullopt, "ru", ELanguage::Russian, true},
        {"en", "", ELanguage::English, true},
        {"ru", "en", ELanguage::Russian, true},
        {"en", "ru", ELanguage::English, true},
        {"en", "fr", ELanguage::English, true},
        {"de", "en", ELanguage::Russian, false},
        {"", "en", ELanguage::Russian, false},
        {std::nullopt, "english", ELanguage::Russian, false},
    };
    for (const auto& c : cases) {
        const auto got = ChooseLanguage(c.cmd, c.ini);
        const std::string what =
            (c.cmd ? "--lang '" + *c.cmd + "'" : "no --lang") + ", ini '" + c.ini + "'";
        EXPECT_EQ(got.lang, c.lang) << what;
        EXPECT_EQ(got.known, c.known) << what;
        if (!c.known) EXPECT_EQ(got.unknown, c.cmd ? *c.cmd : c.ini) << what;
    }
}

TEST_F(LanguageTest, TheIniKeyIsReadFromComWithoutTouchingTheFile) {
    test::TempDir dir;
    const auto ini = dir.Path() / "Korvat.ini";
    const std::string text = "[meteo]\r\nLanguage=ru\r\n[COM]\r\nTitle=x\r\nLanguage=en\r\n";
    test::WriteAll(ini, text);
    EXPECT_EQ(ConfiguredLanguage(dir.Engine("Korvat.ini")), "en");
    EXPECT_EQ(test::ReadAll(ini), text);
    EXPECT_EQ(ConfiguredLanguage(dir.Engine("missing.ini")), "");
    // A folder where the file should be is no configuration.
    EXPECT_EQ(ConfiguredLanguage(dir.Engine("")), "");
}

// The shipped tables: the window and the error stream get the English text, a protocol and a
// buffer (what is stored) get the Russian one; an unknown language is reported in Russian.
TEST_F(LanguageTest, EnglishIsShownWhileStoredTextsStayRussian) {
    const std::string lib = std::string(KORVAT_BIN) + "/Pelnor.dll";
    std::string shown;
    auto hook = [&](int, const std::string& text, const MsgLibrary*) { shown = ToUtf8(text); };

    ApplyLanguage(ChooseLanguage(std::string("en"), ""), nullptr);
    VError en(lib, kParmSep, hook);
    en.PutErr(kMsgFileNotFound, "a.txt");
    EXPECT_EQ(shown, "File not found:\na.txt");
    en.MsgErr(kMsgTableWiderThanPage, 3, "Osadki");
    EXPECT_EQ(shown, "Table 3: Osadki is wider than the printed page");
    ASSERT_NE(en.ShownLibrary(), nullptr);
    EXPECT_EQ(en.ShownLibrary()->Get(kMsgOk), "OK");
    std::string stored;
    VError toBuffer(lib, &stored, kParmSep);
    toBuffer.PutErr(kMsgFileNotFound, "a.txt");
    EXPECT_EQ(ToUtf8(stored), "\n\n*** Trovik:  Файл не найден:\na.txt");

    shown.clear();
    // As the programs do: the reporter of the choice is made in the language of the start.
    VError::SetShownLanguage("");
    VError reporter(lib, kParmSep, hook);
    ApplyLanguage(ChooseLanguage(std::string("xx"), ""), &reporter);
    EXPECT_EQ(shown,
              "Неизвестный язык интерфейса: \"xx\" (известны ru и en)\n"
              "Тексты программы показаны на русском языке");
    VError ru(lib, kParmSep, hook);
    ru.PutErr(kMsgFileNotFound, "a.txt");
    EXPECT_EQ(shown, "Файл не найден:\na.txt");
}

// Without its table beside the library the language falls back to the library's texts.
TEST_F(LanguageTest, AMissingEnglishTableShowsTheLibrarysTexts) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "Pelnor.msg", W("2102=Файл не найден:\\n#1\r\n"));
    VError::SetShownLanguage("en");
    std::string shown;
    VError err(dir.Engine("Pelnor.dll"), kParmSep,
               [&](int, const std::string& text, const MsgLibrary*) { shown = ToUtf8(text); });
    err.PutErr(kMsgFileNotFound, "b");
    EXPECT_EQ(shown, "Файл не найден:\nb");
}

}  // namespace
}  // namespace korvat
