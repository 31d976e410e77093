#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <QVariantMap>
#include <memory>

class RQLanguageSelector;

// The language state of the process: the language in force, the one translator the
// framework installs, and every living selector. GUI thread only.
class RQLanguageSelectorService {
public:
    static RQLanguageSelectorService& instance();

    // Stores the offer and selects the default language.
    void install(const QString& defaultLanguage, const QString& translationDirectory,
                 const QVariantMap& languages);

    QString currentLanguage() const { return m_currentLanguage; }
    // Falls back to the default for a code that is not offered; selecting the language in
    // force changes nothing and emits nothing.
    void setCurrentLanguage(const QString& code);
    QVariantMap languages() const { return m_languages; }

    void addSelector(RQLanguageSelector* selector);
    void removeSelector(RQLanguageSelector* selector);

private:
    RQLanguageSelectorService() = default;

    QString m_currentLanguage;
    QList<RQLanguageSelector*> m_selectors;
    std::unique_ptr<QTranslator> m_translator;
    bool m_translatorInstalled = false;
    QString m_defaultLanguage;
    QString m_translationDirectory;
    QVariantMap m_languages;
};
