#pragma once

#include "integrations/jw_library/JWMusicVideo.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace morvick {

class DockCardLimitedLabel;
class DockCardSearchField;
class JWMusicVideoService;

// The music-video section of the JW Library card: the now-playing panel with
// its position slider and transport, a search over the catalogue's titles
// with "Shuffle", and the list (or why there is none). It keeps only view
// state: the query and the slider's position while it is dragged.
class JWMusicVideoSection final : public QWidget {
    Q_OBJECT
public:
    enum class Content { list, noMatch, loading, unavailable };

    JWMusicVideoSection(JWMusicVideoService& videos, bool animationsEnabled, QWidget* parent = nullptr);

    // Whether a title matches the trimmed query, ignoring case and accents;
    // an empty query matches everything.
    static bool matches(const QString& title, const QString& query);
    static QList<JWMusicVideo> filtered(const QList<JWMusicVideo>& videos, const QString& query);
    // The list's height for a number of rows.
    static int listHeight(int rows, bool playing);

    void setQuery(const QString& query);
    QString query() const { return m_query; }
    Content content() const { return m_content; }
    const QList<JWMusicVideo>& shown() const { return m_shown; }
    bool showsNowPlaying() const;
    QString elapsedText() const;
    QString remainingText() const;
    // A press of a list row, by position in the shown list.
    void pressRow(int index);
    // The slider: a drag to `seconds`, and its end.
    void dragTo(double seconds);
    void finishSeeking();
    std::optional<double> seekDraft() const { return m_seekDraft; }
    // The search's text field, whose focus the card reports as editing.
    QWidget* searchField() const;

public slots:
    void refresh();

private:
    void rebuildRows();
    void refreshProgress();
    void setPlaySymbol(const QString& symbol);

    QPointer<JWMusicVideoService> m_videos;
    bool m_animations = true;
    QString m_query;
    std::optional<double> m_seekDraft;
    Content m_content = Content::loading;
    QList<JWMusicVideo> m_shown;
    QList<JWMusicVideo> m_rowsBuiltFor;
    std::optional<JWMusicVideo> m_rowsCurrent;
    bool m_rowsPlaying = false;

    QWidget* m_nowPlaying = nullptr;
    QLabel* m_artwork = nullptr;
    DockCardLimitedLabel* m_title = nullptr;
    QWidget* m_progress = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_remaining = nullptr;
    QToolButton* m_shuffleToggle = nullptr;
    QToolButton* m_playPause = nullptr;
    QLabel* m_message = nullptr;
    DockCardSearchField* m_search = nullptr;
    QPushButton* m_shuffle = nullptr;
    QStackedWidget* m_contents = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_unavailable = nullptr;
    QTimer m_tick;
    QString m_playSymbol;
    QVariantAnimation m_playSwap;
};

} // namespace morvick
