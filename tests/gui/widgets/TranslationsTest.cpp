#include "gui/widgets/Translations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "WindowTestUtil.h"
#include "gui/messages/MsgYNC.h"
#include "gui/messages/WaitMsg.h"
#include "gui/widgets/Controls.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"

namespace korvat {
namespace {

// Every window folder has its translation embedded: a folder left out of the build would
// stay Russian under English without a word.
TEST(Translations, EveryWindowFolderHasItsEnglishTranslation) {
    const QStringList files = QDir(QStringLiteral(":/i18n/en")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"engine.qm", "gui_charts.qm", "gui_map.qm", "gui_messages.qm",
                                  "gui_query.qm", "gui_results.qm", "gui_selection.qm",
                                  "gui_shell.qm", "gui_table.qm", "gui_widgets.qm"}));
    EXPECT_EQ(InstallTranslations(""), 0);
    EXPECT_EQ(InstallTranslations("xx"), 0);
}

struct SCaptions {
    QString ok, cancel, help, yes, all, no, refuse, waitTitle, waitText;
};

SCaptions Build() {
    QWidget dialog;
    auto* lay = new QVBoxLayout(&dialog);
    const SDialogButtons b = AddDialogButtons(&dialog, lay, {});
    TMsgYNCForm question(nullptr, false);
    TWaitMsgForm wait(nullptr);
    return {b.ok->text(),
            b.cancel->text(),
            b.help->text(),
            question.BT_Yes->text(),
            question.BT_All->text(),
            question.BT_No->text(),
            question.BT_Cancel->text(),
            wait.windowTitle(),
            wait.findChild<QLabel*>()->text()};
}

// The captions of the shared helpers and message windows: Russian as written without a
// translation, English with it, Russian again once it is removed.
TEST(Translations, CaptionsAreEnglishUnderEnglishAndRussianWithout) {
    const SCaptions ru = Build();
    EXPECT_EQ(ru.cancel, QString::fromUtf8("Отмена"));
    EXPECT_EQ(ru.help, QString::fromUtf8("Справка"));
    EXPECT_EQ(ru.yes, QString::fromUtf8("&Да"));
    EXPECT_EQ(ru.all, QString::fromUtf8("Да для &всех"));
    EXPECT_EQ(ru.refuse, QString::fromUtf8("&Отказ"));
    EXPECT_EQ(ru.waitTitle, QString::fromUtf8("Подождите, пожалуйста"));
    {
        test::EnglishScope english;
        // A folder with no text yet has an empty translation, which Qt does not install.
        EXPECT_GE(english.installed, 2);
        const SCaptions en = Build();
        EXPECT_EQ(en.ok, "OK");
        EXPECT_EQ(en.cancel, "Cancel");
        EXPECT_EQ(en.help, "Help");
        EXPECT_EQ(en.yes, "&Yes");
        EXPECT_EQ(en.all, "Yes to &all");
        EXPECT_EQ(en.no, "&No");
        EXPECT_EQ(en.refuse, "&Cancel");
        EXPECT_EQ(en.waitTitle, "Please wait");
        EXPECT_EQ(en.waitText, "The catalogue is being initialised");
        EXPECT_EQ(U("Текст без перевода"), QString::fromUtf8("Текст без перевода"));
        // An engine text marked for translation, and one that is not (a user's own title).
        EXPECT_EQ(UE(W("Trovik - Просмотр табличных данных")), "Trovik - Tabular data viewer");
        EXPECT_EQ(UE(W("Мой заголовок")), QString::fromUtf8("Мой заголовок"));
    }
    const SCaptions again = Build();
    EXPECT_EQ(again.cancel, ru.cancel);
    EXPECT_EQ(again.waitText, ru.waitText);
}

}  // namespace
}  // namespace korvat
