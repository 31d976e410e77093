/*
 * Switches the application's language: it resolves the requested code, swaps the one translator,
 * has the QML engines translate again and then notifies the registered selectors. The swap has to
 * come first, because retranslated bindings read whatever catalogue is installed at that moment.
 * The engines are found through the selectors, which add and remove themselves.
 */
#include "framework/RQLanguageSelectorService.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include "framework/RQLanguageSelector.h"

RQLanguageSelectorService& RQLanguageSelectorService::instance() {
    static RQLanguageSelectorService service;
    return service;
}

void RQLanguageSelectorService::install(const QString& defaultLanguage, const QString& translationDirectory,
                                        const QVariantMap& languages) {
    m_defaultLanguage = defaultLanguage;
    m_translationDirectory = translationDirectory;
    m_languages = languages;
    // Runs last, because it resolves the code against the list and default stored above.
    setCurrentLanguage(defaultLanguage);
}

void RQLanguageSelectorService::setCurrentLanguage(const QString& requested) {
    // An unlisted code becomes the default, so requesting one while the default is active changes
    // nothing.
    const QString code = m_languages.contains(requested) ? requested : m_defaultLanguage;
    if (code == m_currentLanguage)
        return;

    if (!m_translator)
        m_translator = std::make_unique<QTranslator>();
    // Taken out before loading, so the translator's contents are not replaced while it is in use.
    if (m_translatorInstalled) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translatorInstalled = false;
    }
    // A missing catalogue leaves none installed: the source texts show.
    if (m_translator->load(QStringLiteral("lang_") + code, m_translationDirectory) &&
        QCoreApplication::instance()) {
        m_translatorInstalled = QCoreApplication::installTranslator(m_translator.get());
    }

    QList<QQmlEngine*> engines;
    for (RQLanguageSelector* selector : std::as_const(m_selectors)) {
        QQmlEngine* engine = qmlEngine(selector);
        // Skips selectors that belong to no engine and lists an engine with several selectors
        // once, so it is retranslated once.
        if (engine && !engines.contains(engine))
            engines.append(engine);
    }
    for (QQmlEngine* engine : std::as_const(engines))
        engine->retranslate();

    m_currentLanguage = code;

    // A handler may destroy selectors; only those still alive are told.
    QList<QPointer<RQLanguageSelector>> selectors;
    // The loop below runs over this copy because a destroyed selector removes itself from
    // m_selectors, which would upset a loop over that list.
    for (RQLanguageSelector* selector : std::as_const(m_selectors))
        selectors.append(selector);
    for (const QPointer<RQLanguageSelector>& selector : std::as_const(selectors)) {
        if (selector)
            emit selector->currentLanguageChanged();
    }
}

void RQLanguageSelectorService::addSelector(RQLanguageSelector* selector) {
    m_selectors.append(selector);
}

void RQLanguageSelectorService::removeSelector(RQLanguageSelector* selector) {
    m_selectors.removeAll(selector);
}
