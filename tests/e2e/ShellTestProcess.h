#pragma once

#include "model/DockPreferences.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace morvick::test {

// The real program in a home folder of its own, with its stored defaults at
// hand.
struct ShellProcess {
    TempFolder home;
    QProcess process;
    // Where the program's error output goes (forwarded unless a test reads it).
    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel;

    // Whether it shows the simulated desktop, whose dock keeps its own preferences.
    bool simulated = false;

    QString preferencesFolder() const
    {
        if (simulated)
            return home.path() + QStringLiteral("/.local/share/morvick/simulated-desktop/home/Library/Preferences");
        return home.path() + QStringLiteral("/.config/morvick");
    }
    QString domainPath(const QString& domain) const { return preferencesFolder() + "/" + domain + ".plist"; }

    PlistDictionary domain(const QString& name) const
    {
        auto value = readPropertyListFile(domainPath(name));
        if (!value)
            return {};
        return value->toDictionary().value_or(PlistDictionary{});
    }
    void writeDomain(const QString& name, const PlistDictionary& values) const
    {
        QDir().mkpath(preferencesFolder());
        QFile file(domainPath(name));
        file.open(QIODevice::WriteOnly);
        file.write(serializePropertyList(PlistValue(values), PlistFormat::Xml).value());
    }
    std::optional<DockPreferences> preferences() const
    {
        const auto data = domain("app.morvick.Morvick").value("dock.preferences").toData();
        if (!data)
            return std::nullopt;
        auto decoded = DockPreferences::fromJsonData(*data);
        return decoded ? std::optional(*decoded) : std::nullopt;
    }

    void start(const QStringList& arguments, const QString& platform = QStringLiteral("offscreen"),
               const QProcessEnvironment& extra = {})
    {
        simulated = simulated || arguments.contains(QStringLiteral("--simulated-desktop"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
        environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        // Its own runtime folder: a program running elsewhere is not the one it hands over to.
        environment.insert("XDG_RUNTIME_DIR", home.path());
        // No platform named: none at all, as on a machine without a display.
        if (platform.isEmpty()) {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                environment.remove(QString::fromLatin1(name));
        } else {
            environment.insert("QT_QPA_PLATFORM", platform);
        }
        for (const QString& key : extra.keys())
            environment.insert(key, extra.value(key));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(channels);
        process.start(QStringLiteral(MORVICK_BINARY), arguments);
    }
};

} // namespace morvick::test
