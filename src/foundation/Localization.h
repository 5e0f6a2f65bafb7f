#pragma once

#include "foundation/Error.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

namespace morvick {

inline constexpr const char* localisationErrorDomain = "Morvick.Localisation";

// Installs the translation table for one language at a time and swaps it at
// run time. Qt then sends QEvent::LanguageChange to every widget; objects
// that are not widgets listen to languageChanged() instead.
class Translations : public QObject {
    Q_OBJECT
public:
    explicit Translations(QObject* parent = nullptr);
    ~Translations() override;

    // The languages we ship tables for; the first is the fallback.
    static QStringList supportedLanguages();
    // The code that asks for the best match of the system's UI languages.
    static QString systemCode() { return QStringLiteral("system"); }

    // The supported language that best matches a list of BCP 47 names in
    // order of preference ("pt-BR" picks "pt"); "en" when none does.
    static QString bestMatch(const QStringList& uiLanguages);
    // Turns a stored code into a supported language: "system" picks from the
    // system's UI languages, anything unknown becomes "en".
    static QString resolve(const QString& code);

    // Installs the table for `code` in place of the current one. Asking for
    // the language already installed changes nothing and notifies nobody.
    // When the table cannot be loaded the texts fall back to English (the
    // source texts), never the language that was in use, and the error says why.
    Status setLanguage(const QString& code);
    // Tells every window and listener to look its texts up again, as a
    // switch does, with the table unchanged.
    void announce();

    // Where the tables are looked for (the built-in resources by default).
    void setTableFolder(const QString& folder) { m_tableFolder = folder; }

    // The installed language ("en", "pt", ...), empty before the first set.
    const QString& language() const { return m_language; }
    // Goes up by one on every switch, so caches of translated text can tell
    // they are stale.
    quint64 revision() const { return m_revision; }

signals:
    void languageChanged(const QString& language);

private:
    static void sendLanguageChange();

    std::unique_ptr<QTranslator> m_translator;
    QString m_language;
    quint64 m_revision = 0;
    QString m_tableFolder = QStringLiteral(":/i18n");
};

} // namespace morvick
