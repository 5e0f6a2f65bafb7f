#pragma once

#include "foundation/Observable.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace morvick {

// The recent projects of code editors. For now it keeps which editors it
// retains; reading their workspace storage comes with the projects widget.
class EditorProjectsService : public Observable {
    Q_OBJECT
public:
    explicit EditorProjectsService(QString home, QObject* parent = nullptr)
        : Observable(parent), m_home(std::move(home))
    {
    }

    // Bundle identifier → display name of every editor this service reads.
    static const QMap<QString, QString>& knownEditors()
    {
        static const QMap<QString, QString> editors = {
            {QStringLiteral("com.microsoft.VSCode"), QStringLiteral("Code")},
            {QStringLiteral("com.microsoft.VSCodeInsiders"), QStringLiteral("Code - Insiders")},
            {QStringLiteral("com.todesktop.230313mzl4w4u92"), QStringLiteral("Cursor")},
            {QStringLiteral("com.exafunction.windsurf"), QStringLiteral("Windsurf")},
            {QStringLiteral("com.vscodium"), QStringLiteral("VSCodium")},
            {QStringLiteral("com.google.antigravity"), QStringLiteral("Antigravity")},
        };
        return editors;
    }

    const QString& home() const { return m_home; }
    // Keeps the projects of exactly these editors; an equal set does nothing.
    void retainEditors(const QSet<QString>& bundleIdentifiers) { set(m_retained, bundleIdentifiers); }
    const QSet<QString>& retained() const { return m_retained; }

private:
    QString m_home;
    QSet<QString> m_retained;
};

} // namespace morvick
