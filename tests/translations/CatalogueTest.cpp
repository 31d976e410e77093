/*
 * Checks the three translation catalogues against each other and against the tables written out
 * here: messages per context, texts left in English, exact English wordings, and links. The suite
 * reads each file once into a static map that the tests share and only look things up in. Because
 * the expected numbers and texts are fixed, adding, removing or translating a message means
 * changing the matching table or total along with the catalogue.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "TsCatalogue.h"

namespace {

using Key = QPair<QString, QString>;  // context, source

// Each code selects the file to read, is the key in the shared map and must equal the language the
// file declares. en_US is also the reference the others are compared with.
const char* const kLanguages[] = {"en_US", "ja_JP", "zh_CN"};

// Every screen's texts, by the component that shows them.
const QMap<QString, int> kMessagesPerContext = {
    {"TK1KnobButton", 2}, {"TKReverbButton", 1}, {"TKSoundTestButton", 1}, {"AlertWindow", 1},
    {"AppMainView", 5}, {"ConfirmWindow", 3}, {"ConsoleFiles", 17}, {"DriverSettingsMacOS", 12},
    {"DriverSettingsWindows", 13}, {"EULAScreen", 5}, {"FirmwareUpdateWindowLauncher", 2}, {"Language", 3},
    {"MainMenuList", 8}, {"MicrophoneArea", 4}, {"TextEditWindow", 2}, {"VocalPitchArea", 4},
    {"NavigationBar", 1}, {"NextButton", 1}, {"Privacy", 2}, {"ProgressWindow", 1}, {"RenameWindow", 1},
    {"SettingsMenuList", 9}, {"SoundCheckButton", 1}, {"SoundCheckMain", 15}, {"SoundCheckRecordingSession", 4},
    {"SoundCheckWindowLauncher", 2}, {"SoundEditWindow", 9}, {"SoundPadFiles", 17}, {"SoundTestInputMeter", 3},
    {"StereoPair", 2}, {"UseCaseSettingsArea", 3}, {"main", 6}, {"DialogSupport", 3}, {"FileFailureText", 10},
    {"ReplaceConfirmWindow", 4}, {"TK46::AudioSampleSynchronizerAPI", 8},
};

// Texts that stay in their English source in one language: product and format names, and
// words the users of that language read in English on the device and in its documents.
const QSet<Key> kUntranslatedJapanese = {
    {"ConfirmWindow", "OK"},
    {"ConsoleFiles", "Export"}, {"ConsoleFiles", "Export Console Files"},
    {"ConsoleFiles", "Import"}, {"ConsoleFiles", "Import Console Files"},
    {"MainMenuList", "Developer"}, {"SettingsMenuList", "STEREO PAIR"},
    {"SoundEditWindow", "Audio files (*.wav *.flac *.mp3)"}, {"SoundEditWindow", "OK"},
    {"SoundPadFiles", "Export"}, {"SoundPadFiles", "Export Sound Pad Files"},
    {"SoundPadFiles", "Import"}, {"SoundPadFiles", "Import Sound Pad Files"},
    {"TextEditWindow", "Enter name"}, {"main", "TK46 Controller"},
};
// Both halves of an entry are lookup keys and must equal the catalogue's context and source letter
// for letter.
const QSet<Key> kUntranslatedChinese = {
    {"ConsoleFiles", "Export"}, {"ConsoleFiles", "Import"},
    {"EULAScreen", "End User Licenese Agreement"}, {"EULAScreen", "I agree"}, {"EULAScreen", "Privacy Policy"},
    {"MainMenuList", "Developer"}, {"Privacy", "Allow Data To Be Send"}, {"SettingsMenuList", "STEREO PAIR"},
    {"SoundEditWindow", "Audio files (*.wav *.flac *.mp3)"},
    {"SoundPadFiles", "Export"}, {"SoundPadFiles", "Import"}, {"main", "TK46 Controller"},
};

// True for at least two lower-case words joined by hyphens, such as "retry-gain-settings". "OK"
// fails for its capitals, and a single word fails because the hyphenated group must occur at least
// once.
bool isKey(const QString& source) {
    static const QRegularExpression key(QStringLiteral("^[a-z]+(-[a-z]+)+$"));
    return key.match(source).hasMatch();
}

class CatalogueFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* code : kLanguages)
            catalogues()[code] = readTsFile(catalogueFile(code));
    }
    // A static inside a function is built on first use and kept for the whole run, so the static
    // set-up and every test instance reach the same map.
    static QMap<QString, TsCatalogue>& catalogues() {
        static QMap<QString, TsCatalogue> all;
        return all;
    }
    // The [] of a non-const map inserts an empty catalogue for an unknown code instead of failing,
    // so a mistyped code shows up as missing messages.
    static const TsCatalogue& catalogue(const QString& code) { return catalogues()[code]; }
};

TEST_F(CatalogueFiles, EveryLanguageHoldsTheSameMessagesPerContext) {
    // Filled before the loop, because every language is compared with it. If en_US could not be
    // read the set stays empty, and the error check stops the test on the loop's first pass.
    QSet<Key> english;
    for (const TsMessage& m : catalogue("en_US").messages)
        english.insert({m.context, m.source});
    for (const char* code : kLanguages) {
        const TsCatalogue& c = catalogue(code);
        ASSERT_TRUE(c.error.isEmpty()) << code << ": " << c.error.toStdString();
        EXPECT_EQ(c.language, QString(code));
        // 185 is the sum of the numbers in kMessagesPerContext; the two have to change together.
        EXPECT_EQ(c.messages.size(), 185) << code;
        QMap<QString, int> counts;
        QSet<Key> keys;
        for (const TsMessage& m : c.messages) {
            // A context seen for the first time starts at zero, so ones absent from the table are
            // counted as well.
            ++counts[m.context];
            keys.insert({m.context, m.source});
            // A retired or obsolete entry is not compiled, and a source location churns the file.
            EXPECT_TRUE(m.type.isEmpty() || m.type == "unfinished")
                << code << " " << m.context.toStdString() << " \"" << m.source.toStdString() << "\" is " << m.type.toStdString();
            EXPECT_FALSE(m.hasLocation) << code << " " << m.source.toStdString();
        }
        // Comparing whole maps catches a context that is missing, one that is new, and one whose
        // number differs.
        EXPECT_EQ(counts, kMessagesPerContext) << code;
        // The set keeps one copy of each context and source pair, so a repeated message makes it
        // smaller than the list.
        EXPECT_EQ(keys.size(), c.messages.size()) << code << " holds a message twice";
        EXPECT_EQ(keys, english) << code;
    }
}

TEST_F(CatalogueFiles, JapaneseAndChineseTranslateAllButTheirSourceShownTexts) {
    const QPair<const char*, const QSet<Key>*> languages[] = {{"ja_JP", &kUntranslatedJapanese},
                                                              {"zh_CN", &kUntranslatedChinese}};
    for (const auto& [code, untranslated] : languages) {
        const TsCatalogue& c = catalogue(code);
        // Stops on an empty catalogue, which would otherwise only show as a long difference
        // between the sets below.
        ASSERT_FALSE(c.messages.isEmpty()) << code;
        QSet<Key> unfinished;
        for (const TsMessage& m : c.messages) {
            if (!m.finished()) {
                unfinished.insert({m.context, m.source});
                // An unfinished entry with a text would show it once someone marks it done.
                EXPECT_TRUE(m.translation.isEmpty()) << code << " " << m.source.toStdString();
            } else {
                // Trimmed, so a translation of spaces alone counts as empty. English holds one
                // such text, listed in the rows further down, but is not checked here.
                EXPECT_FALSE(m.translation.trimmed().isEmpty()) << code << " " << m.source.toStdString();
            }
        }
        // Equality works both ways: a text newly left untranslated fails, and so does one that has
        // been translated but is still in the list.
        EXPECT_EQ(unfinished, *untranslated) << code;
    }
}

TEST_F(CatalogueFiles, EnglishRewritesOnlyKeysAndItsOwnWordings) {
    const TsCatalogue& en = catalogue("en_US");
    ASSERT_FALSE(en.messages.isEmpty());
    int finished = 0;
    for (const TsMessage& m : en.messages) {
        // An unfinished English entry has no wording of its own, and the source text is what users
        // see.
        if (!m.finished())
            continue;
        ++finished;
        // The prefix covers both driver settings contexts, macOS and Windows. From SoundPadFiles
        // only the overwrite message may differ from its source; another finished text there has
        // to be a key.
        const bool ownWording = m.context.startsWith("DriverSettings") || m.context == "EULAScreen" ||
                                (m.context == "SoundPadFiles" && m.source.startsWith("It will overwrite"));
        EXPECT_TRUE(isKey(m.source) || ownWording) << m.context.toStdString() << " " << m.source.toStdString();
    }
    // Counts keys and own wordings together, so finishing or dropping any English entry changes
    // this number.
    EXPECT_EQ(finished, 40);

    // The wordings that a careless edit or tool most easily spoils: links, typographic quotes,
    // straight quotes, the blank line, and the one message that shows blank.
    struct Row { const char* context; const char* source; const char* english; };
    // Each row gives context, source and the exact English text; the comparison is character by
    // character, line breaks and quote style included.
    const Row rows[] = {
        {"EULAScreen", "I agree to the End User License Agreement.",
         "I agree to <a href=\"https://www.ruvaka.example/tk46/eula/\">the End User License Agreement</a>, "
         "which I have read and understand."},
        {"EULAScreen", "I agree to the Privacy Policy.",
         "I agree to <a href=\"https://www.ruvaka.example/tk46/privacy/\">the Privacy Policy</a>, "
         "which I have read and understand."},
        {"AppMainView", "device-connection-alert-title", "The configuration is different from your \"TK46\"."},
        {"DriverSettingsMacOS", "[Ruvaka TK46 Streaming / CH3-4] will appear.",
         "Once you’ve finished above steps, the mic and speaker icons at the bottom right of "
         "“Ruvaka TK46 Streaming / CH3-4” in the list will appear."},
        {"DriverSettingsMacOS", "Open Audio MIDI Setup", "Open [Audio MIDI Setup]"},
        {"main", "app-exit-desc-on-device-offline",
         "The settings and values will be lost.\n\nIf you need to keep the settings, please save the settings "
         "to a console file and SoundPad file from the menu."},
        {"SoundCheckMain", "retry-gain-settings",
         "HEADSET MIC connection has changed. Please retry the microphone's gain setting."},
        {"SoundPadFiles", "It will overwrite the configuration of your TK.", " "},
    };
    for (const Row& r : rows) {
        const TsMessage* m = en.find(r.context, r.source);
        // Has to stop the test, as the next lines dereference the pointer.
        ASSERT_NE(m, nullptr) << r.source;
        EXPECT_TRUE(m->finished()) << r.source;
        // The literals are UTF-8 bytes, and the curly quotes take several bytes each, so they are
        // decoded as UTF-8 before comparing.
        EXPECT_EQ(m->translation, QString::fromUtf8(r.english)) << r.source;
    }
}

TEST_F(CatalogueFiles, KeysAndLinksReachEveryLanguage) {
    const QRegularExpression href(QStringLiteral("href=\"[^\"]*\""));
    for (const TsMessage& m : catalogue("en_US").messages) {
        // Returns every href attribute in order of appearance. Comparing two such lists therefore
        // catches a changed address, a lost link and two links that swapped places.
        const auto links = [&](const QString& text) {
            QStringList found;
            for (auto it = href.globalMatch(text); it.hasNext();)
                found << it.next().captured();
            return found;
        };
        for (const char* code : kLanguages) {
            const TsMessage* t = catalogue(code).find(m.context, m.source);
            ASSERT_NE(t, nullptr) << code << " " << m.source.toStdString();
            // A key shown untranslated is a bare identifier on the screen.
            if (isKey(m.source)) {
                EXPECT_TRUE(t->finished() && !t->translation.isEmpty()) << code << " " << m.source.toStdString();
                // A translation that itself looks like a key would still put an identifier on the
                // screen.
                EXPECT_FALSE(isKey(t->translation)) << code << " " << m.source.toStdString();
            }
            // An unfinished entry carries no text and so no links; comparing it would report a
            // difference where the source is simply shown.
            if (t->finished() && m.finished()) {
                EXPECT_EQ(links(t->translation), links(m.translation)) << code << " " << m.source.toStdString();
            }
        }
    }
}

}  // namespace
