// The language of korvat-cli's messages, and the files it stores being the same in either.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "messages/VError.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;

class LanguageCli : public test::ProgramFolderTest {
  protected:
    // The shown language is set through a static call and outlives the test object, so it is put
    // back to the default after each test.
    void TearDown() override { VError::SetShownLanguage(""); }
    const std::string demo = std::string(KORVAT_BIN) + "/../demo";
    // The config file does not exist, so a run always fails with message 2002, and the tests
    // compare the wording of that message.
    const std::vector<std::string> missing{"tables", "--config", "/nonexistent/Korvat.ini",
                                           "--section", "X"};
};

// The first list is taken by value, so the caller's stays as it was. Its arguments come first,
// which puts --lang before the command name.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LanguageCli, MessagesAreRussianUnlessEnglishIsAskedForWhateverTheLocale) {
    const char* old = std::getenv("LANG");
    // The text is copied because setenv may make the pointer from getenv invalid. Afterwards the
    // pointer serves only to tell whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("LANG", "en_US.UTF-8", 1);
    // The result is kept and checked after LANG is restored, so a failing check cannot leave the
    // changed locale behind.
    const auto ru = test::RunCliCaptured(missing);
    if (old)
        setenv("LANG", saved.c_str(), 1);
    else
        unsetenv("LANG");
    EXPECT_EQ(ru.status, 1);
    EXPECT_NE(ru.err.find("[2002] Не найден файл или папка:"), std::string::npos) << ru.err;

    const auto en = test::RunCliCaptured(With({"--lang", "en"}, missing));
    EXPECT_EQ(en.status, 1);
    EXPECT_NE(en.err.find("[2002] File or folder not found:"), std::string::npos) << en.err;
    // The choice is the run's: the next run without --lang is Russian again.
    EXPECT_NE(test::RunCliCaptured(missing).err.find("Не найден"), std::string::npos);

    // An unknown language does not end the run. It is reported as 2003 in Russian, and the command
    // then goes on in Russian to its own error, 2002.
    const auto bad = test::RunCliCaptured(With({"--lang", "fr"}, missing));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("[2003] Неизвестный язык интерфейса: \"fr\""), std::string::npos)
        << bad.err;
    EXPECT_NE(bad.err.find("[2002] Не найден файл или папка:"), std::string::npos) << bad.err;
}

// A selection saved in every format, and a description compiled with its protocol of errors,
// give the same bytes in both languages.
TEST_F(LanguageCli, StoredFilesAndProtocolsAreTheSameBytesInEitherLanguage) {
    for (const char* format : {"text", "html", "csv"}) {
        // New folders for each format, so the names compared below belong to that format alone.
        test::TempDir ru, en;
        const std::vector<std::string> select{"select",
                                              "--config",
                                              demo + "/Korvat.ini",
                                              "--section",
                                              "Метеостанции",
                                              "--all",
                                              "--table",
                                              "2",
                                              "--table",
                                              "3",
                                              "--format",
                                              format};
        const auto a = test::RunCliCaptured(With(select, {"--out", ru.Path().string()}));
        // The nesting gives --lang en, then the selection, then --out. Apart from the language,
        // the two runs differ just in their folder.
        const auto b = test::RunCliCaptured(
            With({"--lang", "en"}, With(select, {"--out", en.Path().string()})));
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        const auto names = test::FolderNames(ru.Path());
        // Two tables were chosen, so two files are expected. Stopping here keeps the loop from
        // passing over an empty list.
        ASSERT_EQ(names.size(), 2u) << format;
        ASSERT_EQ(names, test::FolderNames(en.Path())) << format;
        for (const auto& n : names) {
            const std::string bytes = test::ReadAll(ru.Path() / n);
            // Two empty files would also be equal, so a minimum size is asked for first.
            EXPECT_GT(bytes.size(), 100u) << n;
            // With EXPECT_TRUE a failure reports the file's name; EXPECT_EQ would print both
            // contents in full.
            EXPECT_TRUE(bytes == test::ReadAll(en.Path() / n)) << format << " " << n;
        }
    }

    test::TempDir ru, en;
    // The record is opened as R but closed as Q, and its field line has no name, so compiling it
    // has to give errors.
    const std::string bad = "RECORD R;\r\n  FIELD ;;\r\nEND Q;\r\n";
    for (const auto* d : {&ru, &en}) {
        test::WriteAll(d->Path() / "BAD.ddl", bad);
        fs::copy_file(demo + "/meteo/tdl/STATIONS.ddl", d->Path() / "STATIONS.ddl");
    }
    // No --dir is passed, so each compiled file lands in the folder of its own language and can be
    // compared afterwards.
    const auto compile = [](const test::TempDir& d, bool english, const char* name) {
        std::vector<std::string> args{"tdl", "compile", (d.Path() / name).string()};
        return test::RunCliCaptured(english ? With({"--lang", "en"}, args) : args);
    };
    const auto a = compile(ru, false, "BAD.ddl"), b = compile(en, true, "BAD.ddl");
    EXPECT_NE(a.status, 0);
    EXPECT_NE(a.err.find("Строка"), std::string::npos) << a.err;
    // The two sources are in different folders, so equal texts also mean that the protocol does
    // not show the full path.
    EXPECT_EQ(a.err, b.err);
    EXPECT_EQ(a.status, b.status);
    ASSERT_EQ(compile(ru, false, "STATIONS.ddl").status, 0);
    ASSERT_EQ(compile(en, true, "STATIONS.ddl").status, 0);
    const std::string tdl = test::ReadAll(ru.Path() / "STATIONS.tdl");
    EXPECT_GT(tdl.size(), 100u);
    EXPECT_TRUE(tdl == test::ReadAll(en.Path() / "STATIONS.tdl"));
}

}  // namespace
}  // namespace korvat
