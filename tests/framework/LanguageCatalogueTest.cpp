/*
 * Loads the language catalogues from the program's resources and checks their tags and a few
 * English texts. Each test uses a translator of its own and never installs it in the application,
 * so nothing carries over to other tests.
 */
#include <gtest/gtest.h>

#include <QTranslator>

// The application's own catalogues, as RQFramework::installLanguages finds them.
namespace {

TEST(LanguageCatalogue, EveryOfferedLanguageLoadsTaggedWithItsCode) {
    for (const char* code : {"en_US", "ja_JP", "zh_CN"}) {
        QTranslator translator;
        // QTranslator also tries shorter file names when the full one is not found, so loading
        // alone does not prove that the right catalogue was taken. The language stored inside it
        // does.
        ASSERT_TRUE(translator.load(QStringLiteral("lang_") + code, ":/Language")) << code;
        EXPECT_EQ(translator.language(), QString(code));
    }
}

TEST(LanguageCatalogue, EnglishTurnsKeysIntoSentences) {
    QTranslator english;
    ASSERT_TRUE(english.load("lang_en_US", ":/Language"));
    struct Row { const char* context; const char* source; QString expected; };
    // A translation of a single space is not empty, so it replaces its source text. An absent one
    // comes back as a null string, which equals the QString() expected in the last row.
    const Row rows[] = {
        {"SoundCheckMain", "adjust-volume",
         "Adjust the volume of your headphones while playing back the recorded sound."},
        {"AppMainView", "device-connection-alert-title", "The configuration is different from your \"TK46\"."},
        {"SoundPadFiles", "It will overwrite the configuration of your TK.", " "},
        {"main", "app-exit-desc-on-device-offline",
         "The settings and values will be lost.\n\nIf you need to keep the settings, please save the settings "
         "to a console file and SoundPad file from the menu."},
        {"DriverSettingsWindows", "Open Sound Settings", QString::fromUtf8("Open “Sound Settings”")},
        // Texts that are not translated show their source.
        {"ConsoleFiles", "Export", QString()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(english.translate(r.context, r.source), r.expected) << r.source;
    // The translation contains link markup, so only the end of the sentence is compared.
    EXPECT_TRUE(english.translate("EULAScreen", "I agree to the Privacy Policy.")
                    .contains(QStringLiteral(">the Privacy Policy</a>, which I have read and understand.")));
}

}  // namespace
