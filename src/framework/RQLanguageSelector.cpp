/*
 * Passes a QML object's reads and writes straight to the process-wide language service, which
 * holds all the state. Registering in the constructor and unregistering in the destructor keeps
 * the service's list free of dangling pointers.
 */
#include "framework/RQLanguageSelector.h"

#include "framework/RQLanguageSelectorService.h"

RQLanguageSelector::RQLanguageSelector(QObject* parent) : QObject(parent) {
    RQLanguageSelectorService::instance().addSelector(this);
}

RQLanguageSelector::~RQLanguageSelector() {
    RQLanguageSelectorService::instance().removeSelector(this);
}

QString RQLanguageSelector::currentLanguage() const {
    return RQLanguageSelectorService::instance().currentLanguage();
}

// currentLanguageChanged is emitted by the service, not here.
void RQLanguageSelector::setCurrentLanguage(const QString& code) {
    RQLanguageSelectorService::instance().setCurrentLanguage(code);
}

QVariantMap RQLanguageSelector::languages() const {
    return RQLanguageSelectorService::instance().languages();
}
