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
    const QString file = QStringLiteral("%1/morvick_%2.qm").arg(m_tableFolder, language);
    // English is the language of the source texts: it needs no table, and an
    // empty translator stands for it.
    Status loaded;
    if (language != supportedLanguages().first() && !translator->load(file)) {
        qCWarning(lcLocalisation) << "No translation table at" << file;
        loaded = fail(QString::fromLatin1(localisationErrorDomain), 1,
            QCoreApplication::translate("Translations", "The %1 translation could not be loaded.").arg(language));
    }
    const QString installed = loaded ? language : supportedLanguages().first();
    if (!loaded && m_translator && m_language == installed)
        return loaded;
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
    if (!notified)
        sendLanguageChange();
    m_language = installed;
    ++m_revision;
    emit languageChanged(m_language);
    return loaded;
}

void Translations::announce()
{
    sendLanguageChange();
    ++m_revision;
    emit languageChanged(m_language);
}

void Translations::sendLanguageChange()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(app, &event);
    }
}

} // namespace morvick
