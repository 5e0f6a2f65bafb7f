#pragma once

#include "foundation/Localization.h"
#include "foundation/Observable.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace morvick {

class UserDefaults;

// The interface languages a user can choose; raw values are the codes.
enum class AppLanguage { system, en, pt, es, fr };

const QList<AppLanguage>& allAppLanguages();
QString rawValue(AppLanguage language);
std::optional<AppLanguage> appLanguageFromRawValue(const QString& raw);
// The picker's label: the language's own name, or the translated "Same as macOS".
QString label(AppLanguage language);

// The interface language of the whole program, switched while it runs. The
// choice lives in the program's own "AppleLanguages" default so the next start
// begins in it; switching installs that language's table, and Qt then tells
// every open window to retranslate. Main thread.
class AppLocalization final : public Observable {
    Q_OBJECT
public:
    static constexpr const char* languagesKey = "AppleLanguages";

    // `own` is the program's domain, `global` the system-wide one. Reads the
    // stored choice and installs its table at once.
    AppLocalization(UserDefaults& own, const UserDefaults& global, QObject* parent = nullptr);
    ~AppLocalization() override;

    AppLanguage language() const { return m_language; }
    int revision() const { return m_revision; }
    const QLocale& locale() const { return m_locale; }
    // The language whose table is in use ("en", "pt", "es", "fr").
    QString effectiveCode() const { return m_locale.name().section(QLatin1Char('_'), 0, 0); }

    // The only way to change the language.
    void select(AppLanguage language);

    // The first entry of the program's own stored list decides; anything
    // else (absent, not a list of strings, empty, unknown) is `system`.
    static AppLanguage storedLanguage(const UserDefaults& own);
    // For `system`: the best of our languages for the system-wide preferred
    // list (else the platform's), "en" when none fits.
    static QString effectiveLocalization(AppLanguage language, const UserDefaults& global);

private:
    void install(const QString& code);

    UserDefaults& m_own;
    const UserDefaults& m_global;
    Translations m_translations;
    AppLanguage m_language = AppLanguage::system;
    int m_revision = 0;
    QLocale m_locale;
};

} // namespace morvick
