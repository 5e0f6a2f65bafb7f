#pragma once

#include "foundation/Observable.h"
#include "settings/SettingsSection.h"

namespace morvick {

// The page the settings window shows. One for the whole process, shared by
// every settings window, so the page last shown survives closing the window.
class SettingsNavigation final : public Observable {
    Q_OBJECT
public:
    explicit SettingsNavigation(SettingsSection selection = SettingsSection::appearance, QObject* parent = nullptr)
        : Observable(parent), m_selection(selection)
    {
    }

    SettingsSection selection() const { return m_selection; }
    void setSelection(SettingsSection selection) { set(m_selection, selection); }

private:
    SettingsSection m_selection;
};

} // namespace morvick
