#pragma once

#include "integrations/clipboard/ClipboardItem.h"

#include <QHash>
#include <QImage>
#include <QUuid>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace morvick {

class ClipboardHistoryService;
class FileThumbnailService;
class Images;
class ClipboardPasteService;
class DockCardSearchField;

// The clipboard history card: search, pin, delete and clear what was
// copied, pause recording, and paste an entry into the application that was
// in front when the card opened (Alt-click only copies). Pinned entries come
// first. Holds only the search text and whether a confirmation shows; the
// rest belongs to the two services. Main thread.
class ClipboardHistoryCard final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        ClipboardHistoryService& history;
        ClipboardPasteService& paste;
        // Whether the copy-only modifier is held now.
        std::function<bool()> copyOnlyHeld = {};
        // Closes the card (none: the card window it sits in).
        std::function<void()> dismiss = {};
        // The icons of files' types, shown until a thumbnail comes (none: a symbol).
        const Images* images = nullptr;
        // Where thumbnails come from (none: the shared cache).
        FileThumbnailService* thumbnails = nullptr;
    };

    // Where the rows' pictures come from.
    struct Previews {
        FileThumbnailService& thumbnails;
        // The icon of a file's type, or a folder's; null when none is known.
        std::function<QImage(const QUrl&)> fileIcon;
    };
    // Rows are made as they come into view, this many at a time.
    static constexpr int rowBatch = 12;

    explicit ClipboardHistoryCard(Dependencies dependencies, QWidget* parent = nullptr);

    // The entries listed for `query`: those whose title or source holds it
    // (case-insensitive, accents kept), pinned ones first, each group newest first.
    static QList<ClipboardItem> visibleItems(const QList<ClipboardItem>& items, const QString& query);
    // An entry's title as a row shows it in `width` pixels of `font`: its own
    // line breaks kept, wrapped at words, at most `titleLineLimit` lines, the
    // last ending in an ellipsis when the text goes on.
    static constexpr int titleLineLimit = 2;
    static QStringList titleLines(const QString& title, const QFont& font, int width);

    void setQuery(const QString& query);
    // What a click on an entry does.
    void chooseItem(const ClipboardItem& item);
    bool isConfirmingClear() const { return m_confirming == Confirming::clear; }
    bool isConfirmingReset() const { return m_confirming == Confirming::reset; }
    void askToClear();
    void askToReset();
    // The confirmation's own buttons.
    void keep();
    void confirm();
    // The rows made now, in order, for tests and assistive tools.
    QList<QWidget*> rows() const;
    // The button of a row that chooses its entry.
    static QAbstractButton* chooseButton(QWidget* row);

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Confirming { none, clear, reset };
    void refresh();
    // Makes the rows of what is listed now, keeping those whose entry did not
    // change; `more` makes the next batch of a long list.
    void rebuildRows(bool more = false);
    void updateConfirmation();
    void dismiss();
    // Whether changes move: the dock's animations on and reduced motion off.
    bool animates() const;
    void showAnimated(QWidget* widget, bool shown);

    Dependencies m_deps;
    QString m_query;
    Confirming m_confirming = Confirming::none;
    QLabel* m_pausedBadge;
    QToolButton* m_pauseButton;
    QToolButton* m_clearButton;
    QWidget* m_confirmation;
    QLabel* m_confirmationTitle;
    QLabel* m_confirmationText;
    QPushButton* m_confirmButton;
    DockCardSearchField* m_search;
    QLabel* m_pasteError;
    QLabel* m_historyError;
    QPushButton* m_resetButton;
    QStackedWidget* m_listArea;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    QLabel* m_emptyTitle;
    QLabel* m_emptyText;
    QScrollArea* m_scroll;
    QList<ClipboardItem> m_shown;
    QHash<QUuid, QWidget*> m_rowsById;
    qsizetype m_made = 0; // how many of the listed entries have rows
    FileThumbnailService* m_thumbnails;
    std::function<QImage(const QUrl&)> m_fileIcon;
};

} // namespace morvick
