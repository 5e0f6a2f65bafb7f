#pragma once

#include "updates/MorvickReleaseNotes.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;
class QVariantAnimation;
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

    // Whether the desktop asks for no motion; none: motion is allowed.
    void setReduceMotion(std::function<bool()> reduceMotion) { m_reduceMotion = std::move(reduceMotion); }

    static QString title(MorvickReleaseSection::Kind kind);
    // The cards fade in one after another, once, on the panel's first
    // appearance; cards that come later show at once.
    void playEntrance();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    bool motionAllowed() const { return !m_reduceMotion || !m_reduceMotion(); }
    // Opens or closes a section's items in place, the chevron turning with them.
    void moveSection(const QString& id, bool collapse);

    struct SectionParts {
        QPointer<QPushButton> header;
        QPointer<QWidget> items;
        QPointer<QWidget> chevron;
        QPointer<QVariantAnimation> motion;
    };

    const Images& m_images;
    std::function<void(const QUrl&)> m_openURL;
    MorvickReleaseNotes m_notes;
    std::optional<QUrl> m_notesURL;
    QSet<QString> m_collapsed;
    bool m_appeared = false;
    QVBoxLayout* m_column = nullptr;
    std::function<bool()> m_reduceMotion;
    QHash<QString, SectionParts> m_sections;
};

} // namespace morvick
