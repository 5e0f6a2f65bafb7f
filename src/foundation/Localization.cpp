#include "foundation/Localization.h"

#include "foundation/Logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QTranslator>

namespace morvick {

Translations::Translations(QObject* parent)
    : QObject(parent)
{
}

Translations::~Translations()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QStringList Translations::supportedLanguages()
{
    return { QStringLiteral("en"), QStringLiteral("pt"), QStringLiteral("es"), QStringLiteral("fr") };
}

QString Translations::bestMatch(const QStringList& uiLanguages)
{
    const QStringList supported = supportedLanguages();
    for (const QString& name : uiLanguages) {
        // Only the language part matters: every regional variant shares one table.
        const QString language
            = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (supported.contains(language))
            return language;
    }
    return supported.first();
}

QString Translations::resolve(const QString& code)
{
    if (code == systemCode())
        return bestMatch(QLocale::system().uiLanguages());
    return bestMatch({ code });
}

Status Translations::setLanguage(const QString& code)
{
    const QString language = resolve(code);
    if (m_translator && language == m_language)
        return {};

    auto translator = std::make_unique<QTranslator>();
    const QString file = QStringLiteral(":/i18n/morvick_%1.qm").arg(language);
    // English is the language of the source texts: it needs no table, and an
    // empty translator stands for it.
    if (language != supportedLanguages().first() && !translator->load(file)) {
        qCWarning(lcLocalisation) << "No translation table at" << file;
        return fail(QString::fromLatin1(localisationErrorDomain), 1,
            QCoreApplication::translate("Translations", "The %1 translation could not be loaded.").arg(language));
    }
    // Qt refuses to install a table with no entries (English needs none); it
    // is kept all the same so the language still counts as set.
    bool notified = false;
    if (!translator->isEmpty()) {
        if (!QCoreApplication::installTranslator(translator.get()))
            return fail(QString::fromLatin1(localisationErrorDomain), 2,
                QCoreApplication::translate("Translations", "The %1 translation could not be installed.").arg(language));
        notified = true;
    }
    if (m_translator && QCoreApplication::removeTranslator(m_translator.get()))
        notified = true;
    m_translator = std::move(translator);
    // Qt tells every widget through a LanguageChange event when a table comes
    // or goes; between two empty tables it says nothing, so we do.
    if (!notified) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QEvent event(QEvent::LanguageChange);
            QCoreApplication::sendEvent(app, &event);
        }
    }
    m_language = language;
    ++m_revision;
    emit languageChanged(m_language);
    return {};
}

} // namespace morvick
