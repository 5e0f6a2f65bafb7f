#pragma once

#include "updates/MorvickReleaseNotes.h"

#include <QSet>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace morvick {

class Images;

// The release notes of the offered update: the summary, one collapsible card
// per kind of change and a link to the full notes. Which kinds are collapsed
// lasts as long as the view, across updates.
class ReleaseNotesView final : public QWidget {
    Q_OBJECT
public:
    ReleaseNotesView(const Images& images, std::function<void(const QUrl&)> openURL, QWidget* parent = nullptr);

    void show(const MorvickReleaseNotes& notes, const std::optional<QUrl>& notesURL);
    bool isCollapsed(MorvickReleaseSection::Kind kind) const;
    void toggle(MorvickReleaseSection::Kind kind);

    static QString title(MorvickReleaseSection::Kind kind);
    // The cards fade in one after another, once, on the panel's first
    // appearance; cards that come later show at once.
    void playEntrance();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    const Images& m_images;
    std::function<void(const QUrl&)> m_openURL;
    MorvickReleaseNotes m_notes;
    std::optional<QUrl> m_notesURL;
    QSet<QString> m_collapsed;
    bool m_appeared = false;
    QVBoxLayout* m_column = nullptr;
};

} // namespace morvick
