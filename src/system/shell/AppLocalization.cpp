/*
 * Maps the interface languages to codes and labels, and keeps the stored choice, the translation
 * table and the default locale in step. Construction reads the stored choice and installs the
 * language it resolves to. A later selection stores the choice, installs its language, makes sure
 * the translations announce a change, and notifies observers last.
 */
#include "system/shell/AppLocalization.h"
#include "foundation/DesktopWords.h"

#include "foundation/Logging.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>

namespace morvick {

// A new language has to be added here as well as to the switches below; otherwise neither lookup
// by raw value nor the stored choice can find it.
const QList<AppLanguage>& allAppLanguages()
{
    static const QList<AppLanguage> languages = {AppLanguage::system, AppLanguage::en, AppLanguage::pt,
                                                 AppLanguage::es, AppLanguage::fr};
    return languages;
}

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system: return QStringLiteral("system");
    case AppLanguage::en: return QStringLiteral("en");
    case AppLanguage::pt: return QStringLiteral("pt");
    case AppLanguage::es: return QStringLiteral("es");
    case AppLanguage::fr: return QStringLiteral("fr");
    }
    return QStringLiteral("system");
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString& raw)
{
    // Needs an exact code: "pt-BR" finds nothing here, while storedLanguage() accepts it as
    // Portuguese.
    for (AppLanguage language : allAppLanguages()) {
        if (rawValue(language) == raw)
            return language;
    }
    return std::nullopt;
}

QString label(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return desktopWords() == DesktopWords::thisDesktop
                   ? QCoreApplication::translate("AppLanguage", "Same as the system", "Language")
                   : QCoreApplication::translate("AppLanguage", "Same as macOS", "Language");
    case AppLanguage::en: return QStringLiteral("English");
    case AppLanguage::pt: return QStringLiteral("Português");
    case AppLanguage::es: return QStringLiteral("Español");
    case AppLanguage::fr: return QStringLiteral("Français");
    }
    return {};
}

AppLocalization::AppLocalization(UserDefaults& own, const UserDefaults& global, QObject* parent)
    : Observable(parent), m_own(own), m_global(global)
{
    m_language = storedLanguage(m_own);
    install(effectiveLocalization(m_language, m_global));
}

AppLocalization::~AppLocalization() = default;

AppLanguage AppLocalization::storedLanguage(const UserDefaults& own)
{
    const auto list = own.persistentValue(QString::fromLatin1(languagesKey)).toStringList();
    if (!list || list->isEmpty())
        return AppLanguage::system;
    const QString& first = list->first();
    for (AppLanguage language : allAppLanguages()) {
        // Matching by prefix lets an entry with a region count, so "pt-BR" gives pt. Later entries
        // are not tried: "de" followed by "fr" gives `system`.
        if (language != AppLanguage::system && first.startsWith(rawValue(language)))
            return language;
    }
    return AppLanguage::system;
}

QString AppLocalization::effectiveLocalization(AppLanguage language, const UserDefaults& global)
{
    if (language != AppLanguage::system)
        return rawValue(language);
    const auto preferred = global.persistentValue(QString::fromLatin1(languagesKey)).toStringList();
    // The platform's list steps in only when the global value is not a list of strings; an empty
    // list is passed on as it is.
    return Translations::bestMatch(preferred ? *preferred : QLocale::system().uiLanguages());
}

void AppLocalization::install(const QString& code)
{
    // A failure is only logged, and the locale below still changes to the requested code.
    if (Status installed = m_translations.setLanguage(code); !installed)
        qCWarning(lcApp) << "interface language" << code << "not installed:" << installed.error().message;
    // A bare code gains a territory, as "pt" becomes "pt_BR", which is why effectiveCode() cuts
    // the name at the underscore.
    m_locale = QLocale(code);
    // Numbers, dates and sorting follow the interface language too.
    QLocale::setDefault(m_locale);
}

void AppLocalization::select(AppLanguage language)
{
    // Choosing the current language again must not make every window rebuild.
    if (language == m_language)
        return;
    const QString key = QString::fromLatin1(languagesKey);
    // `system` is stored as the absence of the key, which storedLanguage() reads back as `system`.
    if (language == AppLanguage::system)
        m_own.remove(key);
    else
        m_own.set(key, PlistValue(PlistArray{PlistValue(rawValue(language))}));
    m_language = language;
    // Has to be taken before install(), or the comparison below could not tell whether the table
    // changed.
    const quint64 tableRevision = m_translations.revision();
    install(effectiveLocalization(language, m_global));
    // The table in effect may be the one just chosen (the system's language,
    // then that same language by name): the windows rebuild all the same, as
    // on every revision.
    if (m_translations.revision() == tableRevision)
        m_translations.announce();
    // Counts selections, not table changes, and is raised before observers are notified so that
    // they read the new number.
    ++m_revision;
    notifyChanged();
}

} // namespace morvick
