/*
 * Follows a language choice from the selector to the texts the application shows. The installed
 * languages and the current one are shared by the whole process: every selector reports them, and
 * a change through one is signalled by the others. For this reason the tests install the
 * catalogues they need and end with English in force. They check the fallback to the default, the
 * number of change signals and retranslations, and what remains visible when a catalogue cannot be
 * used.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "framework/RQFramework.h"
#include "framework/RQLanguageSelector.h"

// The test catalogues hold one message, "greeting" in context LanguageTest, for en_US and
// ja_JP. zh_CN is offered but has no catalogue.

namespace {

const QVariantMap kLanguages{{"en_US", "English"}, {"ja_JP", "Japanese"}, {"zh_CN", "Chinese"}};

// Returns the source text itself when no installed catalogue translates it, so the word "greeting"
// as a result means untranslated.
QString greeting() {
    return QCoreApplication::translate("LanguageTest", "greeting");
}

TEST(LanguageSelector, SelectionFallsBackStopsOnTheSameCodeAndKeepsACodeWithoutCatalogue) {
    RQLanguageSelector selector;
    QSignalSpy changed(&selector, &RQLanguageSelector::currentLanguageChanged);

    // Before anything is offered every choice falls back to the empty default: no change.
    selector.setCurrentLanguage("ja_JP");
    // Holds only while no languages have been installed in this process, so this test has to run
    // before those that install some.
    EXPECT_EQ(selector.currentLanguage(), QString());
    EXPECT_EQ(changed.count(), 0);

    RQFramework::installLanguages("en_US", ":/testlang", kLanguages);
    EXPECT_EQ(selector.currentLanguage(), QString("en_US"));
    EXPECT_EQ(selector.languages(), kLanguages);
    // Installing reaches a selector that already exists: its language goes from empty to the
    // default, which counts as one change.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(greeting(), QString("Hello"));

    // The emitted number is a running total that starts from the one signal of the installation.
    // The steps therefore depend on their order, and a new one shifts the totals after it.
    struct Step { const char* ask; const char* inForce; int emitted; QString shows; };
    const Step steps[] = {
        {"en_US", "en_US", 1, "Hello"},               // already in force
        {"fr_FR", "en_US", 1, "Hello"},               // not offered: the default, already in force
        {"ja_JP", "ja_JP", 2, QString::fromUtf8("こんにちは")},
        {"zh_CN", "zh_CN", 3, "greeting"},            // no catalogue: stored, source texts show
        {"zh_CN", "zh_CN", 3, "greeting"},
        {"xx", "en_US", 4, "Hello"},                  // unknown code selects the default
    };
    for (const Step& s : steps) {
        selector.setCurrentLanguage(s.ask);
        EXPECT_EQ(selector.currentLanguage(), QString(s.inForce)) << s.ask;
        EXPECT_EQ(changed.count(), s.emitted) << s.ask;
        EXPECT_EQ(greeting(), s.shows) << s.ask;
    }
}

TEST(LanguageSelector, TwoSelectorsInOneEngineRetranslateItOnceAndBothSignal) {
    RQFramework::initialize(QCoreApplication::instance(), nullptr, QUrl());
    RQFramework::installLanguages("en_US", ":/testlang", kLanguages);
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    QQmlComponent component(&engine);
    // The text binding counts its own evaluations. The count sits inside a plain object, where a
    // change emits no property signal, so counting does not trigger the binding again.
    component.setData("import QtQml\n"
                      "import ruvaka.rqframework 1.0\n"
                      "QtObject {\n"
                      "  property var counter: ({ evaluations: 0 })\n"
                      "  property string text: { counter.evaluations += 1; return qsTr('greeting') }\n"
                      "  property RQLanguageSelector first: RQLanguageSelector {}\n"
                      "  property RQLanguageSelector second: RQLanguageSelector {}\n"
                      "}\n",
                      QUrl("qrc:/LanguageTest.qml"));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* first = root->property("first").value<QObject*>();
    auto* second = root->property("second").value<QObject*>();
    QSignalSpy firstChanged(first, SIGNAL(currentLanguageChanged()));
    QSignalSpy secondChanged(second, SIGNAL(currentLanguageChanged()));
    auto evaluations = [&] { return root->property("counter").toMap().value("evaluations").toInt(); };
    const int before = evaluations();

    first->setProperty("currentLanguage", "ja_JP");
    // One more evaluation, not two: if each selector retranslated the engine by itself, the
    // binding would run twice.
    EXPECT_EQ(evaluations(), before + 1);
    EXPECT_EQ(root->property("text").toString(), QString::fromUtf8("こんにちは"));
    EXPECT_EQ(firstChanged.count(), 1);
    EXPECT_EQ(secondChanged.count(), 1);
    EXPECT_EQ(second->property("currentLanguage").toString(), QString("ja_JP"));
    // The current language outlives this test, so English is put back for the next one.
    first->setProperty("currentLanguage", "en_US");
}

// A catalogue that is cut short or is not a catalogue at all leaves the source texts showing;
// the selection still goes through, and a good catalogue loads again afterwards.
TEST(LanguageSelector, DamagedCatalogueShowsTheSourceTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile japanese(":/testlang/lang_ja_JP.qm");
    ASSERT_TRUE(japanese.open(QIODevice::ReadOnly));
    const QByteArray whole = japanese.readAll();
    // The English catalogue is copied intact, so that only the Japanese one is damaged and there
    // is a good one to return to.
    ASSERT_TRUE(QFile::copy(":/testlang/lang_en_US.qm", dir.filePath("lang_en_US.qm")));
    // Three kinds of damage: cut off in the middle, foreign content and an empty file.
    const QByteArray damaged[] = {whole.left(whole.size() / 2), QByteArray("not a catalogue"), QByteArray()};
    for (const QByteArray& bytes : damaged) {
        QFile file(dir.filePath("lang_ja_JP.qm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out the buffered bytes before the catalogue is loaded from this path.
        file.close();
        RQLanguageSelector selector;
        RQFramework::installLanguages("en_US", dir.path(), kLanguages);
        selector.setCurrentLanguage("en_US");
        // Proves that a translation is in force beforehand. Without this, seeing the source text
        // later would say nothing about the damaged file.
        ASSERT_EQ(greeting(), QString("Hello"));
        selector.setCurrentLanguage("ja_JP");
        EXPECT_EQ(selector.currentLanguage(), QString("ja_JP")) << bytes.size();
        // The source text, not "Hello": the previous English translation must be gone too when the
        // new catalogue fails to load.
        EXPECT_EQ(greeting(), QString("greeting")) << bytes.size();
        selector.setCurrentLanguage("en_US");
        EXPECT_EQ(greeting(), QString("Hello")) << bytes.size();
    }
    // The temporary directory disappears at the end of this test, so the shared settings must not
    // go on pointing to it.
    RQFramework::installLanguages("en_US", ":/testlang", kLanguages);
}

}  // namespace
