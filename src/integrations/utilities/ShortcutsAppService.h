#pragma once

#include "foundation/Observable.h"
#include "platform/UserDefaults.h"

#include <QList>
#include <QPair>
#include <QString>

namespace morvick {

// Lists and runs Shortcuts through their command-line tool. For now it records
// the runs asked for; running the tool comes with the Shortcuts widget.
class ShortcutsAppService : public Observable {
    Q_OBJECT
public:
    ShortcutsAppService(UserDefaults& defaults, QString toolPath, QObject* parent = nullptr)
        : Observable(parent), m_defaults(defaults), m_toolPath(std::move(toolPath))
    {
    }

    const QString& toolPath() const { return m_toolPath; }
    void run(const QString& identifier, const QString& name)
    {
        m_runs.append({identifier, name});
        notifyChanged();
    }
    const QList<QPair<QString, QString>>& runs() const { return m_runs; }

private:
    UserDefaults& m_defaults;
    QString m_toolPath;
    QList<QPair<QString, QString>> m_runs;
};

} // namespace morvick
